#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One of the fixed prefix codes of the PKWARE DCL compressed format. The codes
// are canonical codes built from the code lengths (shorter codes first, equal
// lengths in symbol order), sent first bit first with every bit inverted.
//
// A "pattern" is a code as it appears in the stream: the first bit sent is
// bit 0 of the pattern, which is how the bit writer and reader see it.
class DclPrefixCode {
 public:
  struct Entry {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0: no code starts with these bits
  };

  explicit DclPrefixCode(std::span<const std::uint8_t> lengths);

  int SymbolCount() const { return static_cast<int>(lengths_.size()); }
  int Length(int symbol) const { return lengths_[symbol]; }
  std::uint32_t Pattern(int symbol) const { return patterns_[symbol]; }
  int MaxLength() const { return maxLength_; }
  // The symbol whose code begins the given stream bits (at least MaxLength() of them).
  const Entry& Decode(std::uint32_t streamBits) const { return lookup_[streamBits & lookupMask_]; }

 private:
  std::vector<std::uint8_t> lengths_;
  std::vector<std::uint32_t> patterns_;
  std::vector<Entry> lookup_;
  std::uint32_t lookupMask_ = 0;
  int maxLength_ = 0;
};

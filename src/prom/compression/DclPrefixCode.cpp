/*
 * Turns a list of code lengths into two tables: the stream pattern of each symbol, for writing,
 * and a direct lookup from upcoming stream bits to symbol and length, for reading. The constructor
 * does all the work, and the lengths must not be empty.
 */
#include "prom/compression/DclPrefixCode.h"

#include <algorithm>

namespace {
// The code's bits in sending order: the canonical code is sent from its most
// significant bit down, each bit inverted.
std::uint32_t StreamPattern(std::uint32_t canonical, int length) {
  std::uint32_t pattern = 0;
  for (int i = 0; i < length; ++i) {
    const std::uint32_t bit = (canonical >> (length - 1 - i)) & 1u;
    pattern |= (bit ^ 1u) << i;
  }
  return pattern;
}
}  // namespace

DclPrefixCode::DclPrefixCode(std::span<const std::uint8_t> lengths)
    : lengths_(lengths.begin(), lengths.end()), patterns_(lengths.size(), 0) {
  maxLength_ = *std::max_element(lengths_.begin(), lengths_.end());
  std::uint32_t code = 0;
  for (int length = 1; length <= maxLength_; ++length) {
    for (std::size_t symbol = 0; symbol < lengths_.size(); ++symbol) {
      if (lengths_[symbol] != length) continue;
      patterns_[symbol] = StreamPattern(code, length);
      ++code;
    }
    code <<= 1;
  }

  lookup_.assign(std::size_t{1} << maxLength_, Entry{});
  lookupMask_ = (1u << maxLength_) - 1;
  for (std::size_t symbol = 0; symbol < lengths_.size(); ++symbol) {
    const int length = lengths_[symbol];
    if (length == 0) continue;
    // A short code owns each slot whose low bits equal its pattern. Lengths 1, 2, 2 give patterns
    // 1, 2, 0, so the first symbol fills slots 1 and 3.
    for (std::uint32_t bits = patterns_[symbol]; bits <= lookupMask_; bits += 1u << length)
      lookup_[bits] = Entry{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length)};
  }
}

/*
 * Decodes an imploded stream token by token, with its working state kept in the caller's work
 * buffer. Run checks that buffer and the two header bytes, then Expand takes literals and copies
 * from the bit buffer, which is topped up from input chunks fetched by the read callback. Expanded
 * bytes land in the window, where later copies find them, and Flush passes them to the write
 * callback in blocks. Running out of input before the end marker yields kBadData.
 */
#include "prom/compression/DclExplode.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

using namespace DclFormat;

namespace {

// Expanded bytes gather after a full dictionary of history; once the space
// after the history is full they are handed on and the newest dictionary's
// worth moves down to become the history of what follows.
constexpr unsigned kHistory = kMaxDictionarySize;
constexpr unsigned kFlushAt = 2 * kMaxDictionarySize;
constexpr unsigned kInputChunk = 2048;

struct ExplodeState {
  ReadFunction read;
  WriteFunction write;
  void* param;

  std::uint8_t input[kInputChunk];
  unsigned inputPos;
  unsigned inputCount;
  bool inputEnded;

  std::uint64_t bitBuffer;
  int bitCount;

  // A token starts only below kFlushAt, so the worst case is position 8191 plus a copy of 518
  // bytes, ending at 8709 of 8710. PutByte relies on this and checks no bound.
  std::uint8_t window[kFlushAt + kMaxCopyLength];
  unsigned windowPos;
  std::uint64_t produced;  // bytes expanded so far: how far back a copy may reach
};
static_assert(sizeof(ExplodeState) <= kWorkBufferSize);

bool RefillInput(ExplodeState& s) {
  if (s.inputEnded) return false;
  unsigned size = kInputChunk;
  unsigned delivered = s.read(reinterpret_cast<char*>(s.input), &size, s.param);
  if (delivered > kInputChunk) delivered = kInputChunk;  // never trust the reader's count
  if (delivered == 0) {
    s.inputEnded = true;
    return false;
  }
  s.inputPos = 0;
  s.inputCount = delivered;
  return true;
}

// Tops the bit buffer up to at least `wanted` bits if the input allows.
void LoadBits(ExplodeState& s, int wanted) {
  while (s.bitCount < wanted) {
    if (s.inputPos == s.inputCount && !RefillInput(s)) return;
    s.bitBuffer |= std::uint64_t{s.input[s.inputPos++]} << s.bitCount;
    s.bitCount += 8;
  }
}

// A count of 0 succeeds with value 0 and consumes nothing, as length symbols without extra bits
// need.
bool GetBits(ExplodeState& s, int count, unsigned& value) {
  LoadBits(s, count);
  if (s.bitCount < count) return false;
  value = static_cast<unsigned>(s.bitBuffer & ((std::uint64_t{1} << count) - 1));
  s.bitBuffer >>= count;
  s.bitCount -= count;
  return true;
}

bool GetSymbol(ExplodeState& s, const DclPrefixCode& code, unsigned& symbol) {
  LoadBits(s, code.MaxLength());
  const DclPrefixCode::Entry& entry = code.Decode(static_cast<std::uint32_t>(s.bitBuffer));
  // Near the end of input fewer bits than the longest code may be loaded. That is fine for a
  // shorter code, but a match using bits the stream did not supply is refused.
  if (entry.length == 0 || entry.length > s.bitCount) return false;
  symbol = entry.symbol;
  s.bitBuffer >>= entry.length;
  s.bitCount -= entry.length;
  return true;
}

bool GetHeaderByte(ExplodeState& s, unsigned& value) {
  if (s.inputPos == s.inputCount && !RefillInput(s)) return false;
  value = s.input[s.inputPos++];
  return true;
}

void Flush(ExplodeState& s) {
  unsigned size = s.windowPos - kHistory;
  if (size == 0) return;
  s.write(reinterpret_cast<char*>(s.window + kHistory), &size, s.param);
  // With windowPos 8200, 4104 bytes go out and offsets 4104 to 8199 become the history. After a
  // block shorter than the history the ranges overlap, hence memmove.
  std::memmove(s.window, s.window + s.windowPos - kHistory, kHistory);
  s.windowPos = kHistory;
}

void PutByte(ExplodeState& s, std::uint8_t byte) {
  s.window[s.windowPos++] = byte;
  ++s.produced;
}

Result Expand(ExplodeState& s, LiteralMode mode, int dictionaryBits) {
  for (;;) {
    unsigned isCopy = 0;
    if (!GetBits(s, 1, isCopy)) return kBadData;
    if (!isCopy) {
      unsigned literal = 0;
      const bool ok = mode == kBinary ? GetBits(s, 8, literal) : GetSymbol(s, LiteralCode(), literal);
      if (!ok) return kBadData;
      PutByte(s, static_cast<std::uint8_t>(literal));
    } else {
      unsigned lengthSymbol = 0, extra = 0;
      if (!GetSymbol(s, LengthCode(), lengthSymbol)) return kBadData;
      if (!GetBits(s, LengthExtraBits(static_cast<int>(lengthSymbol)), extra)) return kBadData;
      const unsigned length = LengthBase(static_cast<int>(lengthSymbol)) + extra + kMinCopyLength;
      // Tested before any distance is read, because the end marker has none. It is symbol 15 with
      // extra bits 255: 262 + 255 + 2 = 519; extra bits 254 give the longest copy, 518.
      if (length == kEndOfStreamLength) return kOk;

      unsigned high = 0, low = 0;
      const int lowBits = length == kMinCopyLength ? 2 : dictionaryBits;
      if (!GetSymbol(s, DistanceCode(), high)) return kBadData;
      if (!GetBits(s, lowBits, low)) return kBadData;
      // With 6 low bits, high 3 and low 5 give (192 | 5) + 1 = 198. The largest result, from 63
      // and 63, is 4096, exactly what the history holds.
      const unsigned distance = ((high << lowBits) | low) + 1;
      if (distance > s.produced) return kBadData;
      // Byte by byte: a copy may overlap the bytes it is producing.
      for (unsigned i = 0; i < length; ++i) PutByte(s, s.window[s.windowPos - distance]);
    }
    if (s.windowPos >= kFlushAt) Flush(s);
  }
}

}  // namespace

Result DclExplode::Run(ReadFunction read, WriteFunction write, std::span<std::byte> work, void* param) {
  if (work.size() < sizeof(ExplodeState) ||
      reinterpret_cast<std::uintptr_t>(work.data()) % alignof(ExplodeState) != 0)
    return kWorkBufferTooSmall;
  ExplodeState& s = *new (work.data()) ExplodeState{};
  s.read = read;
  s.write = write;
  s.param = param;
  s.windowPos = kHistory;

  unsigned mode = 0, dictionaryBits = 0;
  if (!GetHeaderByte(s, mode) || !GetHeaderByte(s, dictionaryBits)) return kBadData;
  if (mode != kBinary && mode != kAscii) return kInvalidMode;
  if (dictionaryBits < 4 || dictionaryBits > 6) return kInvalidDictionarySize;

  const Result result = Expand(s, static_cast<LiteralMode>(mode), static_cast<int>(dictionaryBits));
  // Bytes since the last block are still in the window; after an error they are dropped, though
  // earlier blocks have already gone out.
  if (result == kOk) Flush(s);
  return result;
}

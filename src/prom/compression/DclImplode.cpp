#include "prom/compression/DclImplode.h"

#include <cstdint>
#include <cstring>
#include <new>

using namespace DclFormat;

namespace {

// The input sits in a window holding the dictionary already passed (the
// history that copies refer back to) and the bytes still to code, with room
// for a longest copy of look-ahead. Candidate copies are found through hash
// chains keyed on the next two bytes.
constexpr unsigned kWindowSize = 2 * kMaxDictionarySize + kMaxCopyLength;
constexpr unsigned kHashBits = 11;
constexpr unsigned kHashSize = 1u << kHashBits;
constexpr std::uint16_t kNoPosition = 0xFFFF;
// How many earlier places are tried for each position: enough for text, bounded for speed.
constexpr int kMaxChain = 256;

struct ImplodeState {
  ReadFunction read;
  WriteFunction write;
  void* param;
  LiteralMode mode;
  unsigned dictionarySize;
  int dictionaryBits;

  std::uint8_t window[kWindowSize];
  unsigned fill;  // bytes in the window
  unsigned pos;   // next byte to code
  bool inputEnded;

  std::uint16_t head[kHashSize];
  std::uint16_t chain[kWindowSize];  // the previous place with the same hash

  std::uint64_t bitBuffer;
  int bitCount;
  std::uint8_t output[DclImplode::kOutputChunk];
  unsigned outputCount;
};
static_assert(sizeof(ImplodeState) <= kWorkBufferSize);

struct Copy {
  unsigned length = 0;
  unsigned distance = 0;
};

// --- output ---------------------------------------------------------------

void FlushOutput(ImplodeState& s) {
  unsigned size = s.outputCount;
  if (size == 0) return;
  s.write(reinterpret_cast<char*>(s.output), &size, s.param);
  s.outputCount = 0;
}

void PutByte(ImplodeState& s, std::uint8_t byte) {
  s.output[s.outputCount++] = byte;
  if (s.outputCount == DclImplode::kOutputChunk) FlushOutput(s);
}

void PutBits(ImplodeState& s, std::uint32_t value, int count) {
  s.bitBuffer |= std::uint64_t{value & ((1u << count) - 1)} << s.bitCount;
  s.bitCount += count;
  while (s.bitCount >= 8) {
    PutByte(s, static_cast<std::uint8_t>(s.bitBuffer));
    s.bitBuffer >>= 8;
    s.bitCount -= 8;
  }
}

void PutSymbol(ImplodeState& s, const DclPrefixCode& code, int symbol) {
  PutBits(s, code.Pattern(symbol), code.Length(symbol));
}

void PutLiteral(ImplodeState& s, std::uint8_t byte) {
  PutBits(s, 0, 1);
  if (s.mode == kBinary)
    PutBits(s, byte, 8);
  else
    PutSymbol(s, LiteralCode(), byte);
}

void PutLength(ImplodeState& s, unsigned length) {
  const int symbol = LengthSymbol(static_cast<int>(length));
  PutBits(s, 1, 1);
  PutSymbol(s, LengthCode(), symbol);
  PutBits(s, length - kMinCopyLength - LengthBase(symbol), LengthExtraBits(symbol));
}

void PutCopy(ImplodeState& s, const Copy& copy) {
  PutLength(s, copy.length);
  const int lowBits = copy.length == kMinCopyLength ? 2 : s.dictionaryBits;
  const unsigned value = copy.distance - 1;
  PutSymbol(s, DistanceCode(), static_cast<int>(value >> lowBits));
  PutBits(s, value, lowBits);
}

void PutEndOfStream(ImplodeState& s) {
  PutLength(s, kEndOfStreamLength);
  if (s.bitCount > 0) PutBits(s, 0, 8 - s.bitCount);
  FlushOutput(s);
}

// --- costs, in bits ------------------------------------------------------------

int LiteralCost(const ImplodeState& s, std::uint8_t byte) {
  return 1 + (s.mode == kBinary ? 8 : LiteralCode().Length(byte));
}

int CopyCost(const ImplodeState& s, const Copy& copy) {
  const int symbol = LengthSymbol(static_cast<int>(copy.length));
  const int lowBits = copy.length == kMinCopyLength ? 2 : s.dictionaryBits;
  return 1 + LengthCode().Length(symbol) + LengthExtraBits(symbol) +
         DistanceCode().Length(static_cast<int>((copy.distance - 1) >> lowBits)) + lowBits;
}

// A copy is worth taking only when it costs fewer bits than its bytes as literals.
bool IsWorthwhile(const ImplodeState& s, const Copy& copy) {
  if (copy.length < kMinCopyLength) return false;
  int literals = 0;
  const std::uint8_t* bytes = s.window + s.pos;
  for (unsigned i = 0; i < copy.length && literals <= 64; ++i) literals += LiteralCost(s, bytes[i]);
  return CopyCost(s, copy) < literals;
}

// --- window and matching ------------------------------------------------------

unsigned HashAt(const ImplodeState& s, unsigned at) {
  const std::uint32_t pair = (std::uint32_t{s.window[at]} << 8) | s.window[at + 1];
  return (pair * 2654435761u) >> (32 - kHashBits);
}

// Enters a place into its chain; returns the most recent earlier place with the same hash.
std::uint16_t Insert(ImplodeState& s, unsigned at) {
  if (at + 1 >= s.fill) return kNoPosition;
  const unsigned hash = HashAt(s, at);
  const std::uint16_t previous = s.head[hash];
  s.chain[at] = previous;
  s.head[hash] = static_cast<std::uint16_t>(at);
  return previous;
}

Copy LongestCopy(const ImplodeState& s, std::uint16_t candidate) {
  Copy best;
  const unsigned at = s.pos;
  const unsigned available = s.fill - at;
  const unsigned maxLength = available < unsigned(kMaxCopyLength) ? available : unsigned(kMaxCopyLength);
  if (maxLength < kMinCopyLength) return best;
  const std::uint8_t* here = s.window + at;
  for (int tries = 0; candidate != kNoPosition && tries < kMaxChain;
       ++tries, candidate = s.chain[candidate]) {
    const unsigned distance = at - candidate;
    if (candidate >= at || distance > s.dictionarySize) break;
    const std::uint8_t* there = s.window + candidate;
    if (there[best.length] != here[best.length] || there[0] != here[0]) continue;
    unsigned length = 0;
    while (length < maxLength && there[length] == here[length]) ++length;
    if (length == kMinCopyLength && distance > kMaxShortCopyDistance) continue;
    if (length > best.length) {
      best = {length, distance};
      if (length == maxLength) break;
    }
  }
  return best;
}

// Keeps one dictionary (and the byte before it, which a pending copy may
// start from) below the next byte to code, and reads more input behind.
void Slide(ImplodeState& s) {
  const unsigned keep = s.dictionarySize + 1;
  if (s.pos <= keep) return;
  const unsigned shift = s.pos - keep;
  std::memmove(s.window, s.window + shift, s.fill - shift);
  std::memmove(s.chain, s.chain + shift, (s.fill - shift) * sizeof(std::uint16_t));
  auto moved = [shift](std::uint16_t& place) {
    place = place == kNoPosition || place < shift ? kNoPosition : static_cast<std::uint16_t>(place - shift);
  };
  for (std::uint16_t& place : s.head) moved(place);
  for (unsigned i = 0; i < s.fill - shift; ++i) moved(s.chain[i]);
  s.fill -= shift;
  s.pos -= shift;
}

void ReadInput(ImplodeState& s) {
  while (!s.inputEnded && s.fill < kWindowSize) {
    unsigned size = kWindowSize - s.fill;
    unsigned delivered = s.read(reinterpret_cast<char*>(s.window + s.fill), &size, s.param);
    if (delivered == 0) s.inputEnded = true;
    s.fill += delivered < kWindowSize - s.fill ? delivered : kWindowSize - s.fill;
  }
}

// Makes sure a longest copy of look-ahead is in the window, unless the input has ended.
void KeepLookAhead(ImplodeState& s) {
  if (s.inputEnded || s.fill - s.pos >= unsigned(kMaxCopyLength)) return;
  Slide(s);
  ReadInput(s);
}

// Codes the window with one step of lazy matching: a copy found at one place
// waits to see whether the next place starts a longer one.
void Compress(ImplodeState& s) {
  ReadInput(s);
  Copy pending;  // a copy starting at pos - 1, when its length is not 0
  while (s.pos < s.fill) {
    KeepLookAhead(s);
    Copy found = LongestCopy(s, Insert(s, s.pos));
    if (!IsWorthwhile(s, found)) found = {};

    if (pending.length != 0) {
      if (found.length > pending.length) {
        PutLiteral(s, s.window[s.pos - 1]);
        pending = found;
        ++s.pos;
        continue;
      }
      PutCopy(s, pending);
      const unsigned end = s.pos - 1 + pending.length;
      for (++s.pos; s.pos < end; ++s.pos) Insert(s, s.pos);
      pending = {};
      continue;
    }
    if (found.length != 0) {
      pending = found;
    } else {
      PutLiteral(s, s.window[s.pos]);
    }
    ++s.pos;
  }
  if (pending.length != 0) PutCopy(s, pending);
}

}  // namespace

Result DclImplode::Run(ReadFunction read, WriteFunction write, std::span<std::byte> work, void* param,
                       LiteralMode mode, unsigned dictionarySize) {
  if (mode != kBinary && mode != kAscii) return kInvalidMode;
  const int dictionaryBits = DictionaryBits(dictionarySize);
  if (dictionaryBits == 0) return kInvalidDictionarySize;
  if (work.size() < sizeof(ImplodeState) ||
      reinterpret_cast<std::uintptr_t>(work.data()) % alignof(ImplodeState) != 0)
    return kWorkBufferTooSmall;

  ImplodeState& s = *new (work.data()) ImplodeState{};
  s.read = read;
  s.write = write;
  s.param = param;
  s.mode = mode;
  s.dictionarySize = dictionarySize;
  s.dictionaryBits = dictionaryBits;
  std::memset(s.head, 0xFF, sizeof(s.head));

  PutByte(s, static_cast<std::uint8_t>(mode));
  PutByte(s, static_cast<std::uint8_t>(dictionaryBits));
  Compress(s);
  PutEndOfStream(s);
  return kOk;
}

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "prom/compression/DclPrefixCode.h"

// The PKWARE Data Compression Library ("DCL") implode format, which the
// controller stores and returns the compressed configuration source in.
//
// A stream is two header bytes, the literal mode (0 uncoded, 1 coded) and the
// dictionary size as a count of distance low bits (4, 5 or 6 for 1024, 2048
// or 4096 bytes), then a bit stream read from the least significant bit of
// each byte up. Each token starts with one bit: 0 a literal, 1 a copy.
//   literal: 8 plain bits (least significant first) in the uncoded mode, or
//            the byte's code from the literal code in the coded mode;
//   copy:    the length's code and extra bits, then (unless it is the end
//            marker) the distance's code and its low bits: 2 low bits for a
//            copy of length 2, otherwise as many as the header says.
// Lengths run from 2 to 518; length 519 marks the end of the stream.
// Numbers of extra and low bits are sent least significant bit first.
namespace DclFormat {

enum LiteralMode : unsigned { kBinary = 0, kAscii = 1 };

enum Result : unsigned {
  kOk = 0,
  kInvalidDictionarySize = 1,
  kInvalidMode = 2,
  kBadData = 3,  // the stream is damaged or ends early
  kWorkBufferTooSmall = 4,
};

// Supplies up to *size bytes into buffer and returns the count delivered; 0 means end of data.
using ReadFunction = unsigned (*)(char* buffer, unsigned* size, void* param);
// Takes *size bytes from buffer.
using WriteFunction = void (*)(char* buffer, unsigned* size, void* param);

// Work memory the caller hands to implode or explode for one call.
inline constexpr std::size_t kWorkBufferSize = 36312;

inline constexpr int kMinCopyLength = 2;
inline constexpr int kMaxCopyLength = 518;
inline constexpr int kEndOfStreamLength = 519;
inline constexpr int kMaxDictionarySize = 4096;
// A copy of length 2 has 2 distance low bits, so it reaches back at most 64 * 4 bytes.
inline constexpr int kMaxShortCopyDistance = 256;
inline constexpr int kDistanceSymbols = 64;

// Low-bit count of a dictionary size, 0 when the size is not one of the three.
int DictionaryBits(unsigned dictionarySize);

// Length symbols: symbol s covers copy lengths LengthBase(s) + 2 up to
// LengthBase(s) + 2 + 2^ExtraBits(s) - 1.
int LengthBase(int symbol);
int LengthExtraBits(int symbol);
int LengthSymbol(int length);

const DclPrefixCode& LiteralCode();   // coded literals, by byte value
const DclPrefixCode& LengthCode();    // 16 symbols, by LengthBase
const DclPrefixCode& DistanceCode();  // 64 symbols: the distance's high bits

}  // namespace DclFormat

#include "prom/compression/DclFormat.h"

namespace DclFormat {
namespace {

// Code lengths of the coded literals, by byte value: short codes for the
// letters, digits and punctuation of text, 12 and 13 bits for the rest.
// clang-format off
constexpr std::array<std::uint8_t, 256> kLiteralLengths = {
    // 0x00
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8, 7, 12, 12, 7, 12, 12,
    // 0x10
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,
    // 0x20: space ! " # $ % & ' ( ) * + , - . /
    4, 10, 8, 12, 10, 12, 10, 8, 7, 7, 8, 9, 7, 6, 7, 8,
    // 0x30: 0-9 : ; < = > ?
    7, 6, 7, 7, 7, 7, 8, 7, 7, 8, 8, 12, 11, 7, 9, 11,
    // 0x40: @ A-O
    12, 6, 7, 6, 6, 5, 7, 8, 8, 6, 11, 9, 6, 7, 6, 6,
    // 0x50: P-Z [ \ ] ^ _
    7, 11, 6, 6, 6, 7, 9, 8, 9, 9, 11, 8, 11, 9, 12, 8,
    // 0x60: ` a-o
    12, 5, 6, 6, 6, 5, 6, 6, 6, 5, 11, 7, 5, 6, 5, 5,
    // 0x70: p-z { | } ~ DEL
    6, 10, 5, 5, 5, 5, 8, 7, 8, 8, 10, 11, 11, 12, 12, 12,
    // 0x80
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    // 0x90
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    // 0xA0
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    // 0xB0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    // 0xC0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    // 0xD0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    // 0xE0
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,
    // 0xF0
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
};
// clang-format on

// The 16 length symbols: code length, base (length - 2) and extra bits.
struct LengthRow {
  std::uint8_t codeLength;
  std::uint16_t base;
  std::uint8_t extraBits;
};
constexpr std::array<LengthRow, 16> kLengthRows = {{
    {3, 0, 0},
    {2, 1, 0},
    {3, 2, 0},
    {3, 3, 0},
    {4, 4, 0},
    {4, 5, 0},
    {4, 6, 0},
    {5, 7, 0},
    {5, 8, 1},
    {5, 10, 2},
    {5, 14, 3},
    {6, 22, 4},
    {6, 38, 5},
    {6, 70, 6},
    {7, 134, 7},
    {7, 262, 8},
}};

// Code lengths of the 64 distance symbols (the distance's high bits).
constexpr std::array<std::uint8_t, kDistanceSymbols> kDistanceLengths = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6,  //
    6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  //
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,  //
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

std::array<std::uint8_t, 16> LengthCodeLengths() {
  std::array<std::uint8_t, 16> lengths{};
  for (std::size_t i = 0; i < kLengthRows.size(); ++i) lengths[i] = kLengthRows[i].codeLength;
  return lengths;
}

}  // namespace

int DictionaryBits(unsigned dictionarySize) {
  switch (dictionarySize) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: return 0;
  }
}

int LengthBase(int symbol) { return kLengthRows[symbol].base; }
int LengthExtraBits(int symbol) { return kLengthRows[symbol].extraBits; }

int LengthSymbol(int length) {
  const int value = length - kMinCopyLength;
  int symbol = 0;
  while (symbol + 1 < static_cast<int>(kLengthRows.size()) && kLengthRows[symbol + 1].base <= value) ++symbol;
  return symbol;
}

const DclPrefixCode& LiteralCode() {
  static const DclPrefixCode code(kLiteralLengths);
  return code;
}

const DclPrefixCode& LengthCode() {
  static const std::array<std::uint8_t, 16> lengths = LengthCodeLengths();
  static const DclPrefixCode code(lengths);
  return code;
}

const DclPrefixCode& DistanceCode() {
  static const DclPrefixCode code(kDistanceLengths);
  return code;
}

}  // namespace DclFormat

#pragma once

#include <QStringView>
#include <cstdint>
#include <span>

// How the index of an indexed mnemonic is written after SEC or STU.
enum class MnemonicIndexForm : std::uint32_t {
  PhaseLetter = 0,  // A to Z (0 to 25), A2 to F2 (26 to 31)
  OneDigit = 1,
  TwoDigits = 2,  // 00 to 99
  None = 255,     // the mnemonic never matches
};

// One indexed mnemonic: a group of controller values reached through the SEC
// or STU selector at base + index.
struct INDEXED_MNEMONIC {
  const char16_t* name;
  std::int32_t count;
  std::int32_t base;  // the running sum of the counts before it
  MnemonicIndexForm type;
  bool skip;  // never matched
};

// The 85 indexed mnemonics. An operand is written mnemonic, SEC or STU, the
// index, and optionally B and a bit digit 0 to 7: MINSECA, IPX12STU3B5, CD0SEC07.
// Its words are the selector, base + index, and 255 for the whole byte or
// 1 shifted left by the bit.
class IndexedMnemonicTable {
 public:
  static constexpr int kCount = 85;
  static constexpr std::uint16_t kSecSelector = 164;
  static constexpr std::uint16_t kStuSelector = 165;
  static constexpr std::uint16_t kWholeByteMask = 255;

  // How many records the compiler searches, by firmware: the first 26, 73 or all.
  static constexpr int kSearchedOldFirmware = 26;
  static constexpr int kSearchedKX513Issue12 = 73;
  static constexpr int kSearchedAll = 85;
  // Records CD3 to CD14, not matched from 47514 issue 1 up to (not including) issue 5.
  static constexpr int kFirstLaterDetectorRecord = 61;
  static constexpr int kLastLaterDetectorRecord = 72;
  // LDA to LSI take indexes below 16, although their count is 32.
  static constexpr int kFirstLoopDetectorRecord = 75;
  static constexpr int kLoopDetectorIndexLimit = 16;

  // The records with their bases computed.
  static std::span<const INDEXED_MNEMONIC> Records();
  // Sets every base to the running sum of the counts before it (record 0 has base 0).
  static void ComputeBases(std::span<INDEXED_MNEMONIC> records);
  // The index a record accepts must be below this.
  static int IndexLimit(int record);
  // Reads an index of the given form from the start of the text: the number of
  // characters it takes (0 when the text holds no index of that form) and the
  // index in *index.
  static int ReadIndex(MnemonicIndexForm form, QStringView text, int* index);
};

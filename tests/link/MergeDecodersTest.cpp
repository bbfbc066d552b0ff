// How the merge reads a difference row's mnemonic and controller value.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>

#include "link/MergeDecoders.h"

namespace {

using namespace MergeDecoders;

// Each table row pairs a decoder with one input text and the result it must give. The
// parameterized test below runs once per row, so a new case needs only a new row.
struct NumberCase {
  const char* name;
  std::function<std::optional<int>(const QString&)> decode;
  const char* text;
  // nullopt is expected where digits are present but their value does not fit an int; a number
  // that is absent or unreadable is expected as 0 instead.
  std::optional<int> expected;
};

class MergeNumberDecoders : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MergeNumberDecoders, ReadTheNumberTheRowNames) {
  const NumberCase& c = GetParam();
  // The decoder's name and its input go into the failure text because the instantiation gives no
  // name generator, so gtest identifies a row only by its index.
  EXPECT_EQ(c.decode(QString::fromUtf8(c.text)), c.expected) << c.name << " of \"" << c.text << "\"";
}

// Limits are tested from both sides: 2147483647 is read, 2147483648 is not. 4294967301 is 2^32 +
// 5, so a decoder that wrapped to 32 bits would return 5 rather than nullopt. Tenths are all the
// digits behind the point, so "2.4" gives 4 and "1.99999999999" overflows.
const NumberCase kNumberCases[] = {
    {"N", MnemonicNumber, "CCT 3", 3},
    {"N", MnemonicNumber, "CCT", 0},
    {"N", MnemonicNumber, "CCT -2", -2},
    {"N", MnemonicNumber, "IPX 12 7", 12},
    {"N", MnemonicNumber, "CCTx5", 0},
    {"N", MnemonicNumber, "CCT 2147483647", 2147483647},
    {"N", MnemonicNumber, "CCT -2147483648", std::numeric_limits<int>::min()},
    {"N", MnemonicNumber, "CCT 2147483648", std::nullopt},
    {"N", MnemonicNumber, "CCT 99999999999999999999", std::nullopt},
    {"W", MnemonicSecondNumber, "PTS 3 2", 2},
    {"W", MnemonicSecondNumber, "PTS   3    17  ", 17},
    {"W", MnemonicSecondNumber, "PTS 3", 0},
    {"W", MnemonicSecondNumber, "PTS 3 9999999999", std::nullopt},
    {"v", ValueInteger, "2.4", 2},
    {"v", ValueInteger, "  -7", -7},
    {"v", ValueInteger, "Auto", 0},
    {"v", ValueInteger, "4294967301", std::nullopt},
    {"tenths", ValueTenths, "2.4", 4},
    {"tenths", ValueTenths, "3", 0},
    {"tenths", ValueTenths, ".6", 6},
    {"tenths", ValueTenths, "1.99999999999", std::nullopt},
    {"hexadecimal", ValueHexadecimal, "A5", 165},
    {"hexadecimal", ValueHexadecimal, " 0x1f", 31},
    {"hexadecimal", ValueHexadecimal, "ff", 255},
    {"hexadecimal", ValueHexadecimal, "G", 0},
    {"hexadecimal", ValueHexadecimal, "100000000", std::nullopt},
    {"after first word", ValueIntegerAfterFirstWord, "25/12/24 3", 3},
    {"after first word", ValueIntegerAfterFirstWord, "  25/12/24   12", 12},
    {"after first word", ValueIntegerAfterFirstWord, "25/12/24", 0},
};
INSTANTIATE_TEST_SUITE_P(Table, MergeNumberDecoders, ::testing::ValuesIn(kNumberCases));

struct IndexCase {
  const char* name;
  std::function<int(const QString&)> decode;
  const char* text;
  // A plain int, as these decoders report a missing element in the index itself: some as -1,
  // others as 0, which is also the index of A.
  int expected;
};

class MergeIndexDecoders : public ::testing::TestWithParam<IndexCase> {};

TEST_P(MergeIndexDecoders, NameTheElementOfTheRow) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(c.decode(QString::fromUtf8(c.text)), c.expected) << c.name << " of \"" << c.text << "\"";
}

// Letters count from A = 0, and a 2 behind the letter adds 26: "C" is 2, "c2" is 28, "F2" is 31.
// MnemonicSecondLetter ignores that 2, so "B2" stays 1. For MnemonicPhasePair, "PA2" gives 26 from
// the A2 behind the P, while "PCB" gives 1 from its third character.
const IndexCase kIndexCases[] = {
    {"P", MnemonicPhase, "MIN A2", 26},
    {"P", MnemonicPhase, "MIN C", 2},
    {"P", MnemonicPhase, "MIN c ", 2},
    {"P", MnemonicPhase, "MIN F2", 31},
    {"P", MnemonicPhase, "MIN", 0},
    {"Q", MnemonicSecondPhase, "IGN A B", 1},
    {"Q", MnemonicSecondPhase, "IGN A2 B2", 27},
    {"Q", MnemonicSecondPhase, "IGN A", 0},
    {"R", MnemonicSecondLetter, "LPD 3 B", 1},
    {"R", MnemonicSecondLetter, "LPD 3 B2", 1},
    {"R", MnemonicSecondLetter, "LPD 3", -1},
    {"L", MnemonicThirdLetter, "LCB 2 A", 1},
    {"L", MnemonicThirdLetter, "LC", -1},
    {"T", MnemonicPhasePair, "PA2 0 0", 26},
    {"T", MnemonicPhasePair, "PCB 1 2", 1},
    {"T", MnemonicPhasePair, "PC", -1},
    {"phase of c", ValuePhase, "B", 1},
    {"phase of c", ValuePhase, " c2 ", 28},
    {"phase of c", ValuePhase, "", 0},
    {"phase of c", ValuePhase, "ABC", -1},
};
INSTANTIATE_TEST_SUITE_P(Table, MergeIndexDecoders, ::testing::ValuesIn(kIndexCases));

TEST(MergeTextDecoders, TakeTheThirdCharacterAndTheFirstWord) {
  EXPECT_EQ(MnemonicThirdChar(QStringLiteral("LRQ 0 3")), QChar(u'Q'));
  EXPECT_TRUE(MnemonicThirdChar(QStringLiteral("LR")).isNull());
  EXPECT_EQ(ValueFirstWord(QStringLiteral("  25/12/24 3")), QStringLiteral("25/12/24"));
  // QString compares null and empty as equal, so this accepts either for a text of blanks.
  EXPECT_EQ(ValueFirstWord(QStringLiteral("   ")), QString());
}

// Blanks may precede a number but not a colon, and text behind the third number is ignored. The
// numbers are not checked against clock ranges: -1 seconds is read as it stands.
TEST(MergeTextDecoders, ReadAClockTimeOnlyWhenAllThreeNumbersAreThere) {
  using Time = std::array<int, 3>;
  const struct {
    const char* text;
    std::optional<Time> expected;
  } cases[] = {
      {"07:05:00", Time{7, 5, 0}}, {" 7: 5:-1", Time{7, 5, -1}}, {"23:59:59 extra", Time{23, 59, 59}},
      {"07:05", std::nullopt},     {"07 :05:00", std::nullopt},  {"7.05.00", std::nullopt},
      {"xx:05:00", std::nullopt},  {"07:05:", std::nullopt},     {"07:05:99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadClockTime(QString::fromUtf8(c.text)), c.expected) << c.text;
  // Each part is padded to two digits with a zero.
  EXPECT_EQ(ClockTimeText({9, 5, 0}), QStringLiteral("09:05:00"));
}

}  // namespace

/*
 * Tests the text functions that the configuration classes and their screens share: checking and
 * comparing decimal times, looking up item titles, reading the firmware part number, and
 * converting and checking characters. Most tests run a table of cases through one function and
 * compare the result with what was written back to the argument. The functions keep no state
 * between calls, apart from the code page used for the conversion to bytes, which one test changes
 * and sets back.
 */
#include <gtest/gtest.h>

#include "datamodel/ConfigDocText.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"

namespace {

// One call with its outcome. `textAfter` matters as much as `result`, since the function rewrites
// the text it is given.
struct DecimalTimeCase {
  const char* text;
  const char* minimum;
  const char* maximum;
  bool evenTenths;
  int decimals;
  int result;
  const char* textAfter;
};

TEST(ValidateDecimalTime, ChecksAndNormalisesTheTextInPlace) {
  // The text is put in order before it is judged, so a refused text comes back changed as well:
  // "32" becomes "32.0" and is then above 31.8, and "abc" becomes "abc.0". Blanks in front go, a
  // blank inside makes the text malformed. With even tenths asked for, 0.3 fails because 3 is odd.
  // A number too large to be read, such as 99999999999, is malformed and not out of range.
  const DecimalTimeCase cases[] = {
      {".4", "0.0", "31.8", false, 1, kDecimalTimeValid, "0.4"},
      {"  7.2", "0.0", "31.8", true, 1, kDecimalTimeValid, "7.2"},
      {"32", "0.0", "31.8", false, 1, kDecimalTimeOutOfRange, "32.0"},
      {"31.9", "0.0", "31.8", false, 1, kDecimalTimeOutOfRange, "31.9"},
      {"31.8", "0.0", "31.8", true, 1, kDecimalTimeValid, "31.8"},
      {"0.0", "0.2", "31.8", true, 1, kDecimalTimeOutOfRange, "0.0"},
      {"0.3", "0.0", "31.8", true, 1, kDecimalTimeNotEvenTenths, "0.3"},
      {"0.3", "0.0", "31.8", false, 1, kDecimalTimeValid, "0.3"},
      {"1.25", "0.0", "31.8", false, 1, kDecimalTimeMalformed, "1.25"},
      {"", "0.0", "31.8", false, 1, kDecimalTimeMalformed, ""},
      {"   ", "0.0", "31.8", false, 1, kDecimalTimeMalformed, ""},
      {"abc", "0.0", "31.8", false, 1, kDecimalTimeMalformed, "abc.0"},
      {"1.x", "0.0", "31.8", false, 1, kDecimalTimeMalformed, "1.x"},
      {"1.5.3", "0.0", "31.8", false, 1, kDecimalTimeMalformed, "1.5.3"},
      {"7 .2", "0.0", "31.8", false, 1, kDecimalTimeMalformed, "7 .2"},
      {"99999999999", "0.0", "5999.9", false, 1, kDecimalTimeMalformed, "99999999999.0"},
      {"5999.9", "0.0", "5999.9", false, 1, kDecimalTimeValid, "5999.9"},
      {"6000", "0.0", "5999.9", false, 1, kDecimalTimeOutOfRange, "6000.0"},
      // Two decimals allowed: one decimal gets a "0" appended.
      {"1.5", "0.00", "299.99", false, 2, kDecimalTimeValid, "1.50"},
      {"299.99", "0.00", "299.99", false, 2, kDecimalTimeValid, "299.99"},
      {"300", "0.00", "299.99", false, 2, kDecimalTimeOutOfRange, "300.00"},
      // Fractions compare by value: 0.5 is above a minimum of 0.10.
      {"0.5", "0.10", "299.99", false, 2, kDecimalTimeValid, "0.50"},
      {"0.05", "0.10", "299.99", false, 2, kDecimalTimeOutOfRange, "0.05"},
  };
  for (const DecimalTimeCase& c : cases) {
    // Each case needs its own string, because the call changes it.
    QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(ValidateDecimalTime(text, QString::fromLatin1(c.minimum), QString::fromLatin1(c.maximum),
                                  c.evenTenths, c.decimals),
              c.result)
        << c.text;
    EXPECT_EQ(text, QString::fromLatin1(c.textAfter)) << c.text;
  }
}

TEST(IsDecimalNotLess, ComparesTwoDecimalTextsByValue) {
  struct Case {
    const char* a;
    const char* b;
    bool notLess;
  };
  // The fraction counts by value and not as a whole number: 1.5 is not less than 1.25, although 5
  // is less than 25. When either side is empty or no number the answer is false, so false does not
  // prove that the first text is the smaller one.
  const Case cases[] = {
      {"2.0", "1.9", true},   {"1.9", "2.0", false}, {"1.5", "1.5", true},  {"1.5", "1.25", true},
      {"1.25", "1.5", false}, {"5", "4.9", true},    {".5", "0.4", true},   {"0.4", ".5", false},
      {"", "1.0", false},     {"1.0", "", false},    {"abc", "1.0", false}, {"1.0", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDecimalNotLess(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.notLess)
        << c.a << " vs " << c.b;
  }
}

// An item id is turned into a string number by an offset that changes from run to run. Ids 892 and
// 950 share one: 892 + 41419 = 42311. From 951 the offset is 41474, so the string numbers jump
// from 42369 to 42425 between two neighbouring ids.
TEST(GetItemIdDescription, TakesTheTitleFromTheStringTableRuns) {
  EXPECT_EQ(GetItemIdDescription(1), QStringLiteral("Firmware Type and Issue"));
  EXPECT_EQ(GetItemIdDescription(41), QStringLiteral("Minimum Time For Phase"));
  EXPECT_EQ(GetItemIdDescription(43), QStringLiteral("VA Extension Time For Phase"));
  EXPECT_EQ(GetItemIdDescription(46), QStringLiteral("Pedestrian Blackout Time For Phase"));
  EXPECT_EQ(GetItemIdDescription(891), QStringLiteral("Serial IO Card Type"));
  EXPECT_EQ(GetItemIdDescription(36), LoadText(36 + 40644));
  EXPECT_EQ(GetItemIdDescription(892), LoadText(42311));
  EXPECT_EQ(GetItemIdDescription(950), LoadText(950 + 41419));
  EXPECT_EQ(GetItemIdDescription(951), LoadText(951 + 41474));
  EXPECT_EQ(GetItemIdDescription(999), LoadText(999 + 41474));
}

TEST(GetItemIdDescription, IdsWithoutATitleAreUnknown) {
  // Gaps lie between the runs as well as beyond both ends. The answer names the id, so a gap shows
  // up on the screen as a number and not as a blank.
  for (unsigned id : {0u, 2u, 34u, 38u, 42u, 44u, 45u, 1000u, 65535u}) {
    EXPECT_EQ(GetItemIdDescription(id), QStringLiteral("Unknown Item ID (%1)").arg(id)) << id;
  }
}

TEST(GetItemIdDescription, EveryTitledIdHasAStringOfItsOwn) {
  // Ids in a gap take part too; they give the text for unknown ids, which is not empty.
  for (unsigned id = 1; id <= 999; ++id) {
    const QString title = GetItemIdDescription(id);
    EXPECT_FALSE(title.isEmpty()) << id;
  }
}

TEST(ParseFirmwarePartNumber, ReadsTheNumberAfterKxOrTheFirstFiveCharacters) {
  struct Case {
    const char* text;
    bool read;
    int number;
  };
  const Case cases[] = {
      {"KX512 Issue 6", true, 512}, {"PK KX513 1", true, 513}, {"47514 1", true, 47514},
      {"475149", true, 47514},      {"", false, -1},           {"Firmware", false, -1},
  };
  for (const Case& c : cases) {
    // A failed read leaves the number alone, so -1 is still there afterwards. Of "475149" five
    // characters are read, which gives 47514.
    int number = -1;
    EXPECT_EQ(ParseFirmwarePartNumber(QString::fromLatin1(c.text), &number), c.read) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST(DocumentTextHelpers, PrintableAsciiAndCharacterSets) {
  // The first flag lets line breaks through and the second one tabs; neither covers the other, and
  // a letter beyond ASCII is refused with both set.
  EXPECT_TRUE(IsPrintableAscii(QStringLiteral("Site 12 ~"), false, false));
  EXPECT_FALSE(IsPrintableAscii(QStringLiteral("a\r\nb"), false, false));
  EXPECT_TRUE(IsPrintableAscii(QStringLiteral("a\r\nb"), true, false));
  EXPECT_FALSE(IsPrintableAscii(QStringLiteral("a\tb"), true, false));
  EXPECT_TRUE(IsPrintableAscii(QStringLiteral("a\tb"), false, true));
  EXPECT_FALSE(IsPrintableAscii(QString(QChar(0xE9)), true, true));
  EXPECT_TRUE(ContainsNoneOf(QString(), QStringLiteral(",")));
  EXPECT_TRUE(ContainsNoneOf(QStringLiteral("abc"), QStringLiteral(",;")));
  EXPECT_FALSE(ContainsNoneOf(QStringLiteral("a;c"), QStringLiteral(",;")));
  EXPECT_EQ(GetAllFilesFilter(), QStringLiteral("All Files (*)"));
}

TEST(DocumentTextHelpers, AnsiConversionIsTerminatedAndBounded) {
  // The second argument is a least length, and one byte is added for the terminator: 5 + 1 = 6 for
  // "ab". A longer text is not cut: six characters with a least length of 2 give 7 bytes.
  const QByteArray padded = WideToAnsiAlloc(QStringLiteral("ab"), 5);
  EXPECT_EQ(padded.size(), 6);
  EXPECT_EQ(QByteArray(padded.constData()), QByteArray("ab"));
  const QByteArray longer = WideToAnsiAlloc(QStringLiteral("caf\u00e9 \u20ac"), 2);
  EXPECT_EQ(longer, QByteArray("caf\xe9 \x80", 7));
  EXPECT_EQ(WideToAnsiAlloc(QString(), 3), QByteArray(4, '\0'));

  // Code page 936 is not present on every system, so its check depends on the switch succeeding. A
  // character can take two bytes there. The setting is static, so 1252 is put back for the tests
  // that follow.
  if (PlainTextFile::SetPlainCodePage(936)) {
    EXPECT_EQ(WideToAnsiAlloc(QStringLiteral("\u4e2d"), 0), QByteArray("\xd6\xd0", 3));
    PlainTextFile::SetPlainCodePage(1252);
  }

  // The buffer starts without a terminator, so the comparison below holds only if the call writes
  // one: three characters and a zero fill the four bytes.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(WideToAnsi(QStringLiteral("abcdef"), buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace

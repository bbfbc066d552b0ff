/*
 * Checks FormatText, a printf-like formatter that takes its arguments as a typed list. Each case
 * sets a format and its arguments against the exact text expected, first for ordinary specifiers,
 * then for formats that ask for too much or make no sense.
 */
#include <gtest/gtest.h>

#include "foundation/TextFormat.h"

namespace {

struct FormatCase {
  const char* format;
  FormatArgs args;
  const char* expected;
};

TEST(FormatText, FillsSpecifiersFromTypedArguments) {
  // The cut values worked out: 70000 - 65536 = 4464, and 40000 - 65536 = -25536, as bit 15 is the
  // sign. -1 read as unsigned 32 bits is 4294967295.
  const std::vector<FormatCase> cases = {
      {"%s and %s", {QStringLiteral("A"), QStringLiteral("B")}, "A and B"},
      {"%d", {-42}, "-42"},
      {"%hd", {70000}, "4464"},  // taken as 16 bits, as the Windows program did
      {"%hd", {40000}, "-25536"},
      {"%c%c", {'O', QChar(u'K')}, "OK"},
      {"%u", {-1}, "4294967295"},
      {"%X", {255}, "FF"},
      {"%04X", {0x1f}, "001F"},
      {"%08X | %08X", {0x1234, 0xABCDu}, "00001234 | 0000ABCD"},
      {"%5d|%-5d|", {12, 34}, "   12|34   |"},
      {"%.1f", {31.84}, "31.8"},
      {"%I64d", {1234567890123LL}, "1234567890123"},
      {"100%%", {}, "100%"},
      {"%ld", {7L}, "7"},
      {"%3s|", {QStringLiteral("ab")}, " ab|"},
      {"%.2s", {QStringLiteral("abcdef")}, "ab"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatText, HostileFormatsNeitherCrashNorReadPastTheArguments) {
  // A specifier with no argument left gives nothing, so only the three blanks follow "one". %n
  // gives nothing and uses up no argument, so %s still finds "x". Unknown or unfinished specifiers
  // stay as text.
  const std::vector<FormatCase> cases = {
      {"%s %s %s %d", {QStringLiteral("one")}, "one   "},
      {"count%n here", {}, "count here"},
      {"%n%n%s", {QStringLiteral("x")}, "x"},
      {"trailing %", {}, "trailing %"},
      {"%l", {}, "%l"},
      {"%q", {}, "%q"},
      {"%*d", {}, ""},
      {"%y", {}, "%y"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
  // An absurd width is bounded rather than honoured.
  EXPECT_LE(FormatText(QStringLiteral("%999999999d"), {1}).size(), 1024);
  EXPECT_LE(FormatText(QStringLiteral("%.999999999f"), {1.5}).size(), 1024);
}

TEST(FormatText, TextArgumentsAreNeverUsedAsFormats) {
  EXPECT_EQ(FormatText(QStringLiteral("[%s]"), {QStringLiteral("%s%n%d")}), QStringLiteral("[%s%n%d]"));
}

}  // namespace

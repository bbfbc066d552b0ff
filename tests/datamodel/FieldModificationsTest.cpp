/*
 * Checks the field-change log on its own, without a document: how it trims itself, how it words an
 * entry, which lines it refuses, and how it loads, saves and computes its checksum. The tests
 * reach one shared log through Log(), and the fixture deletes it before and after each test.
 * SectionRoundTrip feeds section text to the log or collects what it writes.
 */
#include <gtest/gtest.h>

#include "datamodel/FieldModifications.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

const QString kMarker = QStringLiteral("[Lines Deleted due to size constraints]");

class FieldChangeLog : public ::testing::Test {
 protected:
  // The log is a single shared instance, so lines left by another test would upset the exact
  // counts below.
  void SetUp() override { CDFieldModifications::DeleteInstance(); }
  void TearDown() override { CDFieldModifications::DeleteInstance(); }
  static CDFieldModifications& Log() { return *CDFieldModifications::GetInstance(); }
  static void AddNumberedLines(int from, int to) {
    for (int n = from; n <= to; ++n) Log().AddLine(QStringLiteral("line %1").arg(n));
  }
};

TEST_F(FieldChangeLog, TheCapLeavesTheMarkerAndTheNewest396Lines) {
  AddNumberedLines(1, 401);
  EXPECT_EQ(Log().GetLines().size(), 401);
  EXPECT_EQ(Log().GetLines().first(), QStringLiteral("line 1"));

  AddNumberedLines(402, 402);
  const QStringList& lines = Log().GetLines();
  ASSERT_EQ(lines.size(), 397);
  EXPECT_EQ(lines[0], kMarker);
  EXPECT_EQ(lines[1], QStringLiteral("line 7"));
  EXPECT_EQ(lines.last(), QStringLiteral("line 402"));

  // A later overflow drops the old marker with the oldest lines: one marker only.
  AddNumberedLines(403, 407);
  EXPECT_EQ(Log().GetLines().size(), 397);
  EXPECT_EQ(Log().GetLines().count(kMarker), 1);
  EXPECT_EQ(Log().GetLines()[1], QStringLiteral("line 12"));
}

TEST_F(FieldChangeLog, LoadAppendsWithoutTheCapAndTheNextLineTrims) {
  Log().AddLine(QStringLiteral("kept from before"));
  QString body;
  for (int n = 1; n <= 500; ++n) body += QStringLiteral("loaded %1\n").arg(n);
  ASSERT_EQ(SectionRoundTrip::Load(Log(), body + QStringLiteral("**EOO\n")), 0);
  EXPECT_EQ(Log().GetLines().size(), 501);
  EXPECT_EQ(Log().GetLines().first(), QStringLiteral("kept from before"));

  // This makes 502 lines. The newest 396 are "new" and 395 loaded ones, so the oldest survivor is
  // 500 - 395 + 1 = 106.
  Log().AddLine(QStringLiteral("new"));
  ASSERT_EQ(Log().GetLines().size(), 397);
  EXPECT_EQ(Log().GetLines()[0], kMarker);
  EXPECT_EQ(Log().GetLines()[1], QStringLiteral("loaded 106"));
  EXPECT_EQ(Log().GetLines().last(), QStringLiteral("new"));
}

TEST_F(FieldChangeLog, AnEmptyLogSavesAsHeaderAndEndOfObject) {
  EXPECT_EQ(SectionRoundTrip::Save(Log()), QStringLiteral("[DFieldModifications]\n**EOO\n"));
  EXPECT_EQ(SectionRoundTrip::Crc(Log()), 0);
}

TEST_F(FieldChangeLog, EntriesQuoteTheDifferenceRow) {
  const ItemDifferenceTexts row{QStringLiteral("12"), QStringLiteral("MIN"), QStringLiteral("7"),
                                QStringLiteral("9"), QStringLiteral("Min green")};
  struct Case {
    QString action;
    QString entry;
  };
  // "Merged" is cut to M and "=" stays as it is. With an empty action the entry starts with the
  // space that would have followed the letter.
  const Case cases[] = {
      {QStringLiteral("="), QStringLiteral("= [MIN (7 => 9)]  // Item 12: Min green")},
      {QStringLiteral("Merged"), QStringLiteral("M [MIN (7 => 9)]  // Item 12: Min green")},
      {QString(), QStringLiteral(" [MIN (7 => 9)]  // Item 12: Min green")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Log().AddModification(row, c.action), 0);
    EXPECT_EQ(Log().GetLines().last(), c.entry);
  }
}

TEST_F(FieldChangeLog, ALineNeverBreaksTheSection) {
  // **EOO ends a section, so a line that holds it, even in the middle, is refused with 1 and the
  // log stays unchanged. The row below brings it in through a value.
  EXPECT_EQ(Log().AddLine(QStringLiteral("value **EOO from a controller")), 1);
  EXPECT_TRUE(Log().GetLines().isEmpty());
  const ItemDifferenceTexts row{QStringLiteral("3"), QStringLiteral("NAME"), QStringLiteral("A"),
                                QStringLiteral("**EOO"), QStringLiteral("Name")};
  EXPECT_EQ(Log().AddModification(row, QStringLiteral("=")), 1);
  EXPECT_TRUE(Log().GetLines().isEmpty());

  // The carriage return and the line feed become one space each, hence two spaces.
  Log().AddLine(QStringLiteral("two\r\nlines"));
  EXPECT_EQ(Log().GetLines(), QStringList{QStringLiteral("two  lines")});
}

TEST_F(FieldChangeLog, TheSectionRoundTripsByteForByteWithItsChecksum) {
  const QString section = QStringLiteral(
      "[DFieldModifications]\nMon Dec 14 06:12:00 2026 Merged\n* Ignore: This item is not updated in the "
      "controller\n- [EXT (5 => 6)]  // Item 43: VA extension\n\n**EOO\n");
  // Load takes the text after the header line, so the header is cut off here.
  ASSERT_EQ(SectionRoundTrip::Load(Log(), section.mid(section.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Log().GetLines().size(), 4);
  EXPECT_EQ(SectionRoundTrip::Save(Log()), section);

  // The checksum covers the lines in order, starting from 0, without the header or the end mark.
  // The last check rules out a match of two zeros.
  std::uint8_t expected = 0;
  for (const QString& line : Log().GetLines()) CDConfigItem::AddStringToCrc(&expected, line);
  EXPECT_EQ(SectionRoundTrip::Crc(Log()), expected);
  EXPECT_NE(expected, 0);
}

TEST_F(FieldChangeLog, ASectionCutShortByTheEndOfTheFileReportsIt) {
  DebugFlags::Set(1);
  // The line read before the file ended stays in the log although Load returns 1.
  EXPECT_EQ(SectionRoundTrip::Load(Log(), QStringLiteral("one\n")), 1);
  EXPECT_EQ(Log().GetLines(), QStringList{QStringLiteral("one")});
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDFieldModifications::Load")));
}

}  // namespace

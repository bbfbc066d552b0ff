/*
 * Checks how the shared string table parses lines of number, text and an optional "ours" field,
 * how loaded entries override the built-in ones, and whether the built-in resource itself is well
 * formed. The tests all work on the one table behind Instance(), so an entry loaded by one test
 * would still be there in the next. The fixture therefore resets the table after each test.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "foundation/StringTable.h"

namespace {

class StringTableTest : public testing::Test {
 protected:
  void TearDown() override { StringTable::Instance().ResetToBuiltIn(); }
};

TEST_F(StringTableTest, TextsKeepTabsLineBreaksAndTrailingBlanksExactly) {
  StringTable& table = StringTable::Instance();
  // In this literal \\t and \\n are a backslash and a letter that the table has to unescape, while
  // \t is a real tab that parts the fields. So 70001 has two fields, and 70002 has a third that
  // makes it ours.
  table.LoadFromText(QStringLiteral("70001\tName:\\tvalue\\n\\nNext \n70002\tback\\\\slash\tours\n"));
  EXPECT_EQ(table.Text(70001), QStringLiteral("Name:\tvalue\n\nNext "));
  EXPECT_FALSE(table.IsOurs(70001));
  EXPECT_EQ(table.Text(70002), QStringLiteral("back\\slash"));
  EXPECT_TRUE(table.IsOurs(70002));
}

TEST_F(StringTableTest, EscapeAndUnescapeRoundTrip) {
  const QString text = QStringLiteral("a\tb\r\nc\\d  ");
  EXPECT_EQ(StringTable::Unescape(StringTable::Escape(text)), text);
}

TEST_F(StringTableTest, MalformedLinesAreSkippedAndLaterEntriesReplaceEarlier) {
  StringTable& table = StringTable::Instance();
  // Both 70003 lines count as read, though they leave one entry, which gives 2. The comment, the
  // blank line, the word in place of a number, the negative number and 70004 with no text field
  // count for nothing.
  const int read = table.LoadFromText(
      QStringLiteral("# comment\n\nnot-a-number\tx\n-5\tnegative\n70003\tfirst\n70003\tsecond\n70004\n"));
  EXPECT_EQ(read, 2);
  EXPECT_EQ(table.Text(70003), QStringLiteral("second"));
  EXPECT_FALSE(table.Has(70004));
  EXPECT_TRUE(table.Text(-5).isEmpty());
}

TEST_F(StringTableTest, BuiltInTableIsCompiledIn) {
  EXPECT_TRUE(StringTable::Instance().Has(90001));
  EXPECT_TRUE(StringTable::Instance().IsOurs(90001));
}

// A language file's entry replaces the built-in one whole, its "ours" flag
// too, and a reset brings back the built-in texts and drops the added ones.
TEST_F(StringTableTest, LoadedEntriesReplaceBuiltInOnesUntilAReset) {
  StringTable& table = StringTable::Instance();
  const QString builtIn = table.Text(90001);
  ASSERT_FALSE(builtIn.isEmpty());
  ASSERT_TRUE(table.IsOurs(90001));
  ASSERT_FALSE(table.Has(70005));
  EXPECT_EQ(table.LoadFromText(QStringLiteral("90001\treplaced\n70005\tadded\tours\n")), 2);
  EXPECT_EQ(table.Text(90001), QStringLiteral("replaced"));
  EXPECT_FALSE(table.IsOurs(90001));
  EXPECT_EQ(table.Format(70005, {}), QStringLiteral("added"));
  EXPECT_TRUE(table.IsOurs(70005));
  table.ResetToBuiltIn();
  EXPECT_EQ(table.Text(90001), builtIn);
  EXPECT_TRUE(table.IsOurs(90001));
  EXPECT_FALSE(table.Has(70005));
  EXPECT_TRUE(table.Text(70005).isEmpty());
}

TEST_F(StringTableTest, EveryBuiltInEntryIsWellFormed) {
  // Each line of the built-in table is number, text and an optional "ours".
  QFile file(QStringLiteral(":/strings/en.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  QHash<int, QString> seen;
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    // ASSERT stops at the first line of the wrong shape, since fields[1] below needs at least two
    // fields.
    ASSERT_TRUE(fields.size() == 2 || (fields.size() == 3 && fields[2] == QLatin1String("ours")))
        << line.toStdString();
    bool ok = false;
    const int id = fields[0].toInt(&ok);
    ASSERT_TRUE(ok) << line.toStdString();
    // A number given twice must give the same text both times.
    if (seen.contains(id)) {
      EXPECT_EQ(seen[id], fields[1]) << "string " << id << " has two texts";
    }
    seen.insert(id, fields[1]);
  }
}

}  // namespace

/*
 * Checks how update choices are stored in a file and read back, and how the texts of a report line
 * are set into columns. The choices are tested with a missing file, a round trip through a
 * temporary folder and an overlong value, the report lines with a table of texts and expected
 * results.
 */
#include "link/DifferencesFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(DifferencesFilesTest, UpdateChoicesRoundTripAndDefaults) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("E1.QUD"));
  const UpdateChoicesFile missing = UpdateChoicesFile::Read(path);
  EXPECT_EQ(missing.lastRefreshCic, QStringLiteral("Not performed yet"));
  EXPECT_EQ(missing.lastRefreshTime, QStringLiteral("Not performed yet"));
  // A mnemonic without an entry gives 3, here because there is no file and below for PRE C, which
  // the written file does not list.
  EXPECT_EQ(missing.Choice(QStringLiteral("MAX A")), 3);

  UpdateChoicesFile file;
  file.choices = {{QStringLiteral("MAX A"), 1}, {QStringLiteral("EXT B"), 2}};
  file.lastRefreshCic = QStringLiteral("1234");
  file.lastRefreshTime = RefreshTimeText(QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7)));
  ASSERT_TRUE(file.Write(path));
  const UpdateChoicesFile read = UpdateChoicesFile::Read(path);
  EXPECT_EQ(read.Choice(QStringLiteral("MAX A")), 1);
  EXPECT_EQ(read.Choice(QStringLiteral("EXT B")), 2);
  EXPECT_EQ(read.Choice(QStringLiteral("PRE C")), 3);
  EXPECT_EQ(read.lastRefreshCic, QStringLiteral("1234"));
  EXPECT_EQ(read.lastRefreshTime, QStringLiteral("Wednesday, 04 March 2026 15:06:07"));
}

TEST(DifferencesFilesTest, RefreshKeysAreCutTo50Characters) {
  const UpdateChoicesFile read = UpdateChoicesFile::Parse(QStringLiteral("[RefreshTime]\nLastRefreshCic=") +
                                                          QString(80, u'7') + QStringLiteral("\n"));
  EXPECT_EQ(read.lastRefreshCic.size(), 50);
}

TEST(DifferencesFilesTest, ReportLinesPutTextsInTheirColumns) {
  struct Case {
    QList<std::pair<int, QString>> texts;
    QString line;
  };
  // Each number is the column where its text starts: "Item" ends at column 3, so two blanks bring
  // "Mnemonic" to column 6. In the long case "12345678" runs past column 6, so M follows after one
  // blank. That makes 10 characters, and 43 blanks bring D back to its column 53. Empty texts
  // alone leave no blanks behind.
  const std::vector<Case> cases = {
      {{{0, "Item"}, {6, "Mnemonic"}, {15, "Jyx Data"}, {33, "Controller Data"}, {53, "Description"}},
       "Item  Mnemonic Jyx Data          Controller Data     Description"},
      {{{0, "371"}, {6, "MAX A"}, {15, "12"}, {34, "15"}, {53, "Maximum"}},
       "371   MAX A    12                 15                 Maximum"},
      // A long text pushes the rest to the right, never into itself.
      {{{0, "12345678"}, {6, "M"}, {15, ""}, {34, ""}, {53, "D"}},
       QStringLiteral("12345678 M") + QString(43, u' ') + u'D'},
      {{{0, ""}, {6, ""}, {15, ""}, {34, ""}, {53, ""}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportLine(c.texts), c.line);
}

}  // namespace

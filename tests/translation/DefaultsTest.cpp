/*
 * Checks how the defaults file is read: keyed records found by id, and after "[FixedData]" the
 * fixed records fetched one after another. A test writes a file, makes CTDefaults read it from the
 * start and compares the values with the error lines. CTDefaults is a singleton that reads when it
 * is created, so a changed file or file name takes effect only after ReadAgain has dropped the old
 * object. Several tests list the line numbers expected in the errors, counted from 1 in the text
 * of the case.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TranslationTestSupport.h"
#include "datamodel/SiteData.h"
#include "translation/Defaults.h"

namespace {

const QString kMalformed = QStringLiteral("Error reading information from default PROM data file");

// The error of a line of the file that cannot be read: its number (from 1)
// and its text.
QString MalformedAt(const char* file, int line) {
  // value() gives an empty string for a line past the end, so a wrong number in a case shows as a
  // failed comparison and not as a crash.
  const QString text = QString::fromLatin1(file).split(u'\n').value(line - 1);
  return kMalformed + QStringLiteral(", at line %1 of the defaults file: \"%2\"").arg(line).arg(text);
}
QStringList MalformedAt(const char* file, const std::vector<int>& lines) {
  QStringList errors;
  for (int line : lines) errors << MalformedAt(file, line);
  return errors;
}

class DefaultsTest : public TranslationTest {
 protected:
  // Writes the text as the defaults file and reads it as a new translation does.
  CTDefaults& Read(const char* text) {
    WriteDefaults(text);
    return ReadAgain();
  }
  CTDefaults& ReadAgain() {
    // The old object goes first and the report is emptied before the new one reads, so
    // ErrorLines() afterwards holds only what this reading reported.
    CTDefaults::DeleteInstance();
    CTTranslate::ClearReportTexts();
    return *CTDefaults::GetInstance();
  }

  static ByteArray Bytes(unsigned id) {
    // Starts with a value in it, so that a lookup that finds nothing is seen to clear the array.
    ByteArray values{99};
    if (!CTDefaults::GetInstance()->GetDefaultBytes(id, values)) {
      EXPECT_TRUE(values.empty());
    }
    return values;
  }
  // GetNextFixedRecord returns true at the end, not on success. It moves a position kept in the
  // singleton, so this helper uses the records up. The guard stops a reader that never reports the
  // end.
  static std::vector<UIntArray> FixedRecords() {
    std::vector<UIntArray> records;
    UIntArray record;
    for (int guard = 0; guard < 100 && !CTDefaults::GetInstance()->GetNextFixedRecord(record); ++guard)
      records.push_back(record);
    return records;
  }
};

TEST_F(DefaultsTest, AKeyedRecordIsFilledUpWithItsLastValueAndFoundByItsId) {
  Read("*\n700\n4\n1\n2\n*\n");
  // The list keeps the "*" lines as 42, the character's code. The record asks for 4 values and has
  // 1 and 2, so the 2 is repeated twice before the closing 42.
  EXPECT_EQ(CTDefaults::GetKeyedList(), (UIntArray{42, 700, 4, 1, 2, 2, 2, 42}));
  EXPECT_EQ(Bytes(700), (ByteArray{1, 2, 2, 2}));
  EXPECT_EQ(Bytes(701), ByteArray{});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(DefaultsTest, KeyedLookupsTakeTheLowBitsAndSkipOtherRecords) {
  Read("; defaults\n*\n10\n2\n300\n70000\n*\n700\n1\n5\n*\n");
  // The low 8 bits of 300 are 44 and of 70000 are 112; the low 16 bits of 70000 are 70000 - 65536
  // = 4464.
  EXPECT_EQ(Bytes(10), (ByteArray{44, 112}));
  WordArray words;
  ASSERT_TRUE(CTDefaults::GetInstance()->GetDefaultWords(10, words));
  EXPECT_EQ(words, (WordArray{300, 4464}));
  EXPECT_EQ(Bytes(700), ByteArray{5});
}

TEST_F(DefaultsTest, ARecordBeforeTheFirstStarLineIsNeverFound) {
  // An id is looked for only after a "*" line, so 700 is missed and 701 is found.
  Read("700\n1\n5\n*\n701\n1\n6\n*\n");
  EXPECT_EQ(Bytes(700), ByteArray{});
  EXPECT_EQ(Bytes(701), ByteArray{6});
}

TEST_F(DefaultsTest, ATokenEndsAtABlankOrSemicolonAndCommentLinesAreSkipped) {
  // What is left after blanks and comments is 120, 1 and 7: an id, a count and one value.
  Read("*\n  120 ;note\n;120\n   \n1\n7;x\n*\n");
  EXPECT_EQ(Bytes(120), ByteArray{7});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(DefaultsTest, MalformedKeyedTokensAreOneErrorEachNamingTheirLineAndAreSkipped) {
  // A rejected token leaves the reader waiting for the same thing. After the count 70000 is
  // refused, the 1 becomes the count and the 5 the value; after "abc" the 2 is still taken as the
  // second value.
  const struct {
    const char* file;
    ByteArray values;
    std::vector<int> errorLines;
  } cases[] = {
      {"*\n700\n2\n1\nabc\n2\n*\n", {1, 2}, {5}},
      {"*\n700\n2\n1\n4294967296\n2\n*\n", {1, 2}, {5}},   // overflow
      {"*\n700\n2\n1\n-2147483649\n2\n*\n", {1, 2}, {5}},  // overflow
      {"*\n700\n1\n1\n2\n*\n", {1}, {6}},                  // more values than the count, seen at the "*"
      {"*\n700\n70000\n1\n5\n*\n", {5}, {3}},              // a count no item holds
      {"*\n0\n700\n0\n1\n9\n*\n", {9}, {}},                // 0 is not an id or a count yet
  };
  for (const auto& c : cases) {
    Read(c.file);
    EXPECT_EQ(Bytes(700), c.values) << c.file;
    EXPECT_EQ(ErrorLines(), MalformedAt(c.file, c.errorLines)) << c.file;
  }
}

TEST_F(DefaultsTest, ManyLinesFailingForOneCauseListTheFirstTenAndCountTheRest) {
  // A keyed record whose count is followed by thousands of lines of
  // garbage, each longer than an error quotes, then a count too large.
  QByteArray text = "*\n700\n";
  for (int n = 0; n < 5000; ++n) text += "garbage " + QByteArray::number(n) + QByteArray(100, 'x') + "\n";
  text += "*\n701\n70000\n";
  WriteDefaults(text.constData());
  ReadAgain();
  QStringList expected;
  for (int line = 3; line < 13; ++line) {
    QString quoted = QStringLiteral("garbage %1").arg(line - 3) + QString(100, u'x');
    quoted.truncate(60);
    expected << kMalformed +
                    QStringLiteral(", at line %1 of the defaults file: \"%2\"").arg(line).arg(quoted);
  }
  expected << kMalformed + QStringLiteral(", at line 5005 of the defaults file: \"70000\"");
  expected << QStringLiteral(
      "4990 further lines of the defaults file could not be read for the same reason as line 3.");
  EXPECT_EQ(ErrorLines(), expected);
}

TEST_F(DefaultsTest, AnUnclosedLastKeyedRecordGivesOnlyTheValuesRead) {
  Read("*\n5\n1\n1\n*\n700\n4\n1\n2\n");
  // Filling up happens at the closing "*", which is missing here, so the count of 4 yields just
  // the two values present.
  EXPECT_EQ(Bytes(700), (ByteArray{1, 2}));
  EXPECT_EQ(Bytes(5), ByteArray{1});
}

// The type names are read without regard to case and become 0 for BYTE, 1 for word and 2 for LONG.
// A leading "x" marks a hexadecimal number, so x1F is 31. The last record needs no closing "*"
// because it already has all its values.
TEST_F(DefaultsTest, FixedRecordsGiveTypeIdOffsetCountAndValues) {
  Read(
      "*\n700\n1\n5\n*\n[FixedData]\n*\n[word]\n12\n4\n3\nx1F\n7\n*\n[BYTE]\n13\n0\n2\nxff\n*\n[LONG]"
      "\n14\n8\n1\n"
      "xFFFFFFFF\n");
  EXPECT_EQ(
      FixedRecords(),
      (std::vector<UIntArray>{{1, 12, 4, 3, 31, 7, 7}, {0, 13, 0, 2, 255, 255}, {2, 14, 8, 1, 0xFFFFFFFF}}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  UIntArray record{1};
  EXPECT_TRUE(CTDefaults::GetInstance()->GetNextFixedRecord(record));
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(Bytes(700), ByteArray{5});
}

TEST_F(DefaultsTest, MalformedFixedDataIsReportedAndTheRecordsAroundItStayInStep) {
  const struct {
    const char* file;
    std::vector<UIntArray> records;
    std::vector<int> errorLines;
  } cases[] = {
      // A token before the first "*".
      {"[FixedData]\n5\n*\n[BYTE]\n1\n0\n1\n9\n", {{0, 1, 0, 1, 9}}, {2}},
      // A bad type: one error for it and one for each further token of its record.
      {"[FixedData]\n*\n[BIT]\n1\n0\n*\n[BYTE]\n1\n0\n1\n9\n", {{0, 1, 0, 1, 9}}, {3, 4, 5}},
      // A value that does not read; the record is filled up at its "*".
      {"[FixedData]\n*\n[BYTE]\n1\n0\n2\n3\nxG\n*\n[BYTE]\n2\n0\n1\n9\n",
       {{0, 1, 0, 2, 3, 3}, {0, 2, 0, 1, 9}},
       {8}},
      // More values than the count: the surplus is dropped.
      {"[FixedData]\n*\n[BYTE]\n1\n0\n1\n3\n4\n*\n[BYTE]\n2\n0\n1\n9\n",
       {{0, 1, 0, 1, 3}, {0, 2, 0, 1, 9}},
       {9}},
      // A header cut short by the next "*".
      {"[FixedData]\n*\n[BYTE]\n1\n*\n[BYTE]\n2\n0\n1\n9\n", {{0, 2, 0, 1, 9}}, {5}},
      // A header number that does not read.
      {"[FixedData]\n*\n[BYTE]\n1\nx2\n1\n*\n[BYTE]\n2\n0\n1\n9\n", {{0, 2, 0, 1, 9}}, {5, 6}},
  };
  for (const auto& c : cases) {
    Read(c.file);
    EXPECT_EQ(FixedRecords(), c.records) << c.file;
    EXPECT_EQ(ErrorLines(), MalformedAt(c.file, c.errorLines)) << c.file;
  }
}

// The incomplete record is handed out as false with an empty array, and only the call after it
// returns true. FixedRecords() would add that empty array to its list, so the calls are made one
// by one here. The error has no line number and is not repeated by the later call.
TEST_F(DefaultsTest, ALastFixedRecordLackingValuesIsOneErrorAndEndsTheRecords) {
  CTDefaults& defaults = Read("[FixedData]\n*\n[BYTE]\n1\n0\n1\n9\n*\n[BYTE]\n2\n0\n3\n9\n");
  UIntArray record;
  EXPECT_FALSE(defaults.GetNextFixedRecord(record));
  EXPECT_EQ(record, (UIntArray{0, 1, 0, 1, 9}));
  EXPECT_FALSE(defaults.GetNextFixedRecord(record));
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(ErrorLines(), QStringList{kMalformed});
  EXPECT_TRUE(defaults.GetNextFixedRecord(record));
  EXPECT_EQ(ErrorLines(), QStringList{kMalformed});
}

TEST_F(DefaultsTest, AReadAfterAFileEndingMidRecordIsTheSameAsAFreshOne) {
  const char* next = "*\n700\n1\n5\n*\n[FixedData]\n7\n*\n[BYTE]\n2\n0\n1\n9\n";
  Read(next);
  const std::vector<UIntArray> freshRecords = FixedRecords();
  const QStringList freshErrors = ErrorLines();
  const ByteArray freshBytes = Bytes(700);
  // The first reading is checked against known results, since otherwise two equally wrong readings
  // would pass as the same.
  ASSERT_EQ(freshErrors, QStringList{MalformedAt(next, 7)});
  ASSERT_EQ(freshBytes, ByteArray{5});

  // Breaks off in both parts: one of three keyed values before "[FixedData]", then one of three
  // fixed values at the end of the file.
  Read("*\n700\n3\n1\n[FixedData]\n*\n[BYTE]\n1\n0\n3\n1\n");
  Read(next);
  EXPECT_EQ(FixedRecords(), freshRecords);
  EXPECT_EQ(ErrorLines(), freshErrors);
  EXPECT_EQ(Bytes(700), freshBytes);
}

TEST_F(DefaultsTest, AMissingFileIsOneErrorWithItsFullName) {
  ASSERT_TRUE(QFile::remove(folder_.filePath(QStringLiteral("standard.QDF"))));
  ReadAgain();
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral("Default file %1/standard.QDF does not exist").arg(folder_.path())});
  EXPECT_EQ(Bytes(700), ByteArray{});
  UIntArray record;
  EXPECT_TRUE(CTDefaults::GetInstance()->GetNextFixedRecord(record));
}

// Only what follows the last slash or backslash counts as the name, so the first five cases all
// read the 8 from own.QDF. "sites/" leaves an empty name, and ".." is taken as a name itself; both
// are reported as missing.
TEST_F(DefaultsTest, TheSiteDataNamesAFileOfTheWorkingFolderOnly) {
  WriteFile(folder_.filePath(QStringLiteral("own.QDF")), "*\r\n700\r\n1\r\n8\r\n*\r\n");
  const QString missing = QStringLiteral("Default file %1/%2 does not exist");
  const struct {
    const char* name;
    QString error;
  } cases[] = {
      {"own.QDF", {}},
      {"../own.QDF", {}},
      {"/etc/own.QDF", {}},
      {"C:\\Sites\\own.QDF", {}},
      {"sub/dir\\own.QDF", {}},
      {"..", missing.arg(folder_.path(), QStringLiteral(".."))},
      {"sites/", missing.arg(folder_.path(), QString())},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(CDSiteData::GetInstance()->SetDefaultsFile(QString::fromUtf8(c.name)));
    ReadAgain();
    EXPECT_EQ(ErrorLines(), c.error.isEmpty() ? QStringList{} : QStringList{c.error}) << c.name;
    EXPECT_EQ(Bytes(700), c.error.isEmpty() ? ByteArray{8} : ByteArray{}) << c.name;
  }
}

TEST_F(DefaultsTest, ALineLongerThanATokenMayBeIsCutAndItsRestPassedOver) {
  // The 9 lies beyond the part of the line that is kept, so it is neither a value nor an error,
  // and the 5 is the one value of record 700. Likewise the 77 after the semicolons must not turn
  // up as a token of its own.
  const QByteArray longLine = QByteArray(300, ' ') + "9\r\n";
  WriteFile(folder_.filePath(QStringLiteral("standard.QDF")),
            "*\r\n700\r\n1\r\n" + longLine + "5\r\n*\r\n" + QByteArray(254, ';') + "77\r\n");
  ReadAgain();
  EXPECT_EQ(Bytes(700), ByteArray{5});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(DefaultsTest, AFileBeyondTheCapStopsTheReadingWithOneErrorLine) {
  // Each record fills up to 65,535 values: 70 of them pass the cap of the
  // keyed list; thousands more follow.
  QByteArray text;
  // Each record is 15 bytes long but fills up to 65,535 values, so the 75,000 bytes would grow to
  // over 327 million values without a cap.
  for (int n = 0; n < 5000; ++n) text += "*\n" + QByteArray::number(1000 + n) + "\n65535\n1\n";
  text += "*\n700\n1\n5\n*\n";
  WriteDefaults(text.constData());
  ReadAgain();
  const QStringList errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
  EXPECT_TRUE(errors.last().startsWith(QStringLiteral(
      "The defaults file holds more records than a translation reads: it was read up to line ")))
      << errors.last().toStdString();
  // A record read before the cap was reached keeps all its values; reading stops there without
  // discarding what it has.
  EXPECT_EQ(Bytes(1000).size(), 65535u);
  EXPECT_EQ(Bytes(700), ByteArray{}) << "nothing after the cap is read";
}

}  // namespace

/*
 * Checks the helpers an import is built on: parsers for single fields, the lists of errors and
 * warnings, the final report and the progress bar. The parser tests are tables of field text and
 * expected value. The report tests add messages to a TestImport, then read the lists back or let
 * CheckforanyErrors assemble them into the CDImportErrors object, which is shared and fetched
 * through static calls. The progress tests open a window first and then look at what ui_ recorded;
 * without OpenProgress, steps have no effect.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "import/BaseImport.h"

namespace {

// The base with its protected run-step helpers in reach.
class TestImport : public CBaseImport {
 public:
  using CBaseImport::CloseProgress;
  using CBaseImport::OpenProgress;
  using CBaseImport::ResetFileProgress;
  // Sets the text that CheckforanyErrors puts at the top of the report, so the tests can compare
  // whole reports with a known first line.
  void SetHeader(const QString& header) { m_strHeader = header; }
};

TEST(ImportParsers, ParseByteReadsADecimalByteAndZeroForWhatIsNotSet) {
  // Reading stops at the first character that is no digit, so "12AB" gives 12, but a dot or @
  // anywhere makes the field count as not set. Numbers are cut to their low byte: 300 - 256 = 44,
  // and -1 gives 255. A number beyond the int range gives 0 instead.
  const struct {
    const char* field;
    int expected;
  } cases[] = {
      {"  7", 7}, {"7.", 0},   {"@", 0},  {"", 0},       {"-1", 255}, {"12AB", 12},       {"300", 44},
      {"AB", 0},  {" 1@2", 0}, {"+5", 5}, {"\t 42", 42}, {"-", 0},    {"99999999999", 0}, {"2147483647", 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::ParseByte(QString::fromLatin1(c.field)), c.expected) << c.field;
}

// The result is a byte: the character code minus that of A, after leading blanks are skipped. Case
// is not folded, so "a" gives 97 - 65 = 32. Empty or blank fields and a field with a dot give 255,
// so a caller must treat 255 as no letter.
TEST(ImportParsers, LetterToIndexCountsFromTheLetterA) {
  const struct {
    const char* field;
    int expected;
  } cases[] = {{" B", 1}, {"B.", 255}, {"A", 0}, {"C  ", 2}, {"", 255}, {"   ", 255}, {"@", 255}, {"a", 32}};
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::LetterToIndex(QString::fromLatin1(c.field)), c.expected) << c.field;
}

// INT_MAX doubles as the answer for no number, for a number out of range, for a start outside the
// text and for an unknown kind. A field that really holds 2147483647 cannot be told from these by
// the result alone.
TEST(ImportParsers, ParseIntReadsFromItsColumnAndGivesIntMaxForNone) {
  const struct {
    const char* field;
    int start;
    int kind;
    int expected;
  } cases[] = {
      {"AB1F", 2, CBaseImport::kHexadecimal, 31},
      {"AB1F", 4, CBaseImport::kHexadecimal, INT_MAX},
      {"AB1F", 2, 2, INT_MAX},
      {"  PROVA12", 5, CBaseImport::kDecimal, 12},
      {"X-7", 1, CBaseImport::kDecimal, -7},
      {"....", 0, CBaseImport::kDecimal, INT_MAX},
      {"12", -1, CBaseImport::kDecimal, INT_MAX},
      {"99999999999", 0, CBaseImport::kDecimal, INT_MAX},
      {"1FFFFFFFF", 0, CBaseImport::kHexadecimal, INT_MAX},
      {"0x1f", 0, CBaseImport::kHexadecimal, 31},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::ParseInt(QString::fromLatin1(c.field), c.start, c.kind), c.expected)
        << c.field << " from " << c.start << " kind " << c.kind;
}

// Position 1 is the last character once trailing blanks are gone, so "PROVA3C " still gives 12 for
// C. The position must be smaller than the length: "7" with 1 gives 255 although 7 is a digit.
// Since a hex digit is at most 15, 255 cannot be a real result.
TEST(ImportParsers, HexDigitFromRightCountsFromTheLastCharacter) {
  const struct {
    const char* field;
    int n;
    int expected;
  } cases[] = {
      {"PROVA3C", 1, 12},   {"PROVA3C", 2, 3},   {"7", 1, 255},      {"PROVA3C", 0, 255}, {"PROVA3C", 7, 255},
      {"PROVA3C", -1, 255}, {"PROVA3C ", 1, 12}, {"PROVAZ", 1, 255}, {"AB 1", 2, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::HexDigitFromRight(QString::fromLatin1(c.field), c.n), c.expected)
        << c.field << " n " << c.n;
}

// Complements ParseInt by giving the number as text when its INT_MAX hides it. That is why
// 2147483647 itself is returned while 2147483646 gives an empty string. The sign stays, and blanks
// before and words after the number are dropped. The lower limit -2147483648 still fits and gives
// nothing.
TEST(ImportParsers, LargeNumberTextGivesTheDigitsParseIntCannotRead) {
  const struct {
    const char* field;
    const char* expected;
  } cases[] = {
      {"12345678901234567890", "12345678901234567890"},
      {"  -99999999999 phases", "-99999999999"},
      {"2147483647", "2147483647"},
      {"2147483646", ""},
      {"40", ""},
      {"-2147483648", ""},
      {"four", ""},
      {"-", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::LargeNumberText(QString::fromLatin1(c.field)), QLatin1String(c.expected))
        << c.field;
}

// Every test gets a new import_ with empty lists. The recorded screen state ui_ comes from the
// ImportTest base.
class ImportReport : public ImportTest {
 protected:
  TestImport import_;
};

TEST_F(ImportReport, AnErrorIsReportedOnceAndAWarningEveryTime) {
  // The same error from both passes over a file is one line; a warning tells
  // of each occurrence.
  import_.AddError(kImportLineTooShort, QStringLiteral("12"));
  import_.AddError(kImportLineTooShort, QStringLiteral("12"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  EXPECT_EQ(import_.Errors(), QStringLiteral("Pim file line [12] too short\r\n"));
  EXPECT_EQ(import_.Warnings(),
            QStringLiteral("Not all data from Pim screen 40 found, so check information imported\r\n"
                           "Not all data from Pim screen 40 found, so check information imported\r\n"));
}

// The lines of a list that begin with the text, or that hold it when it
// begins with a count.
int LinesHolding(const QString& list, const QString& text) {
  // The text must not be empty, as front() needs a character. A closing count line quotes the
  // message it counts, so searching inside lines would find "Pim file line [" 201 times instead of
  // 200; hence the match at the start, except for texts that begin with a count themselves.
  const bool countLine = text.front().isDigit();
  int n = 0;
  for (QStringView line : QStringView(list).split(QStringLiteral("\r\n")))
    if (countLine ? line.contains(text) : line.startsWith(text)) ++n;
  return n;
}

TEST_F(ImportReport, AFloodOfOneMessageLeavesRoomForEveryOtherKindAndIsCounted) {
  // Thousands of short lines and out-of-range values come first; then a
  // failed record, a line of each further kind, and the file's own lines.
  for (int n = 0; n < 3000; ++n) {
    // The number makes each error line different; identical errors would merge into one and no
    // flood would arise. The warning below needs none, since repeated warnings are kept.
    import_.AddError(kImportLineTooShort, QString::number(n));
    import_.AddError(kImportValueOutOfRange, QStringLiteral("0110"), QStringLiteral("BMETIM01"),
                     QString::number(n));
    import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  }
  for (int n = 0; n < 250; ++n) import_.AddError(kImportRecordFailed, QStringLiteral("X%1").arg(n));
  import_.AddError(kImportNoConditioning);
  import_.AddError(kImportNoConditioningFile, QStringLiteral("SITE.cc"));
  import_.AddWarning(kImportFileCut, QStringLiteral("110"), QStringLiteral("2"), QStringLiteral("7"));

  const QString errors = import_.Errors();
  const struct {
    // Two of the messages start with the same words. The screen name tells them apart: [0110]
    // belongs to the values out of range and [X to the failed records.
    QString text;
    int lines;
  } cases[] = {
      {QStringLiteral("Pim file line ["), 200},
      {QStringLiteral("Unable to import for Pim screen [0110]  item [BMETIM01]"), 200},
      {QStringLiteral("Unable to import for Pim screen [X"), 200},
      {QStringLiteral("Unable to create special conditioning"), 1},
      {QStringLiteral("Unable to import Special conditioning as file SITE.cc does not exist"), 1},
      {QStringLiteral("2800 further lines of the message \"Pim file line [...] too short\" were left out"),
       1},
      {QStringLiteral(
           "2800 further lines of the message \"Unable to import for Pim screen [...]  item [...]  "
           "data [...]: the value is outside"),
       1},
      {QStringLiteral("50 further lines of the message \"Unable to import for Pim screen [...]  item [...]  "
                      "data [...]\" were left out"),
       1},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesHolding(errors, c.text), c.lines) << c.text.toStdString();
  // The count adds up the lines left out of all error messages: 5650. Warnings have a list of
  // their own and are not in it.
  EXPECT_EQ(import_.ErrorLines().LeftOutCount(), 2800u + 2800u + 50u);

  const QString warnings = import_.Warnings();
  EXPECT_EQ(LinesHolding(warnings, QStringLiteral("Not all data from Pim screen 40 found")), 200);
  EXPECT_EQ(LinesHolding(warnings, QStringLiteral("The Pim file ends inside screen 110 after 2 of its 7")),
            1);
  // The count lines stand at the end of the text, after the lines that were kept.
  EXPECT_TRUE(warnings.endsWith(QStringLiteral(
      "2800 further lines of the message \"Not all data from Pim screen ... found, so check information "
      "imported\" were left out of this list.\r\n")));
}

// Two limits work together: 200 lines for one message number and 1000 for the list. Past the
// second limit a number not seen before still gets one line, so the total can go above 1000.
TEST(ImportReportLines, TheWholeListIsBoundedYetEveryMessageNumberShowsOnce) {
  ImportReportLines lines(ImportReportLines::kKeepRepeats);
  // One number repeated 2,400 times keeps 200 lines; four more numbers of
  // 300 lines fill the list at 1,000; every further number still gets its
  // first line, and a file line always shows.
  for (int n = 0; n < 2400; ++n) lines.Add(41676, QStringLiteral("line"));
  for (int id = 1; id <= 8; ++id)
    for (int n = 0; n < 300; ++n) lines.Add(41700 + id, QStringLiteral("%1 %2").arg(id).arg(n));
  // Add tells whether the line was kept. With the list full, the first line of a new number is
  // taken and its second is refused and counted.
  for (int id : {41710, 41711, 41712}) {
    EXPECT_TRUE(lines.Add(id, QStringLiteral("first")));
    EXPECT_FALSE(lines.Add(id, QStringLiteral("second")));
  }
  // The last argument marks a line that has to show even when the list is full.
  EXPECT_TRUE(lines.Add(41673, QStringLiteral("the conditioning file"), true));

  // 41676 keeps 200 of 2400. The numbers 41701 to 41704 keep 200 of 300 each, which brings the
  // list to 200 + 4 * 200 = 1000. From 41705 on only the first line fits, so 299 of 300 are left
  // out.
  const struct {
    int id;
    qsizetype kept;
    std::uint64_t leftOut;
  } cases[] = {
      {41676, 200, 2200}, {41701, 200, 100}, {41704, 200, 100}, {41705, 1, 299},
      {41708, 1, 299},    {41710, 1, 1},     {41712, 1, 1},     {41673, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines.KeptCount(c.id), c.kept) << c.id;
    EXPECT_EQ(lines.LeftOutCount(c.id), c.leftOut) << c.id;
  }
  // The full list of 1000, one line each for 41705 to 41708, one each for 41710 to 41712, and the
  // forced line make 1008.
  EXPECT_EQ(lines.KeptCount(), 1000 + 4 + 3 + 1);
}

TEST(ImportReportLines, ADistinctListCountsEachLineLeftOutOnce) {
  ImportReportLines lines(ImportReportLines::kDistinct);
  // The second pass brings the same 5000 lines again. A list that remembered only what it kept
  // would count the other 4800 twice and report 9600, so lines left out must be recognised as
  // well.
  for (int pass = 0; pass < 2; ++pass)
    for (int n = 0; n < 5000; ++n) lines.Add(41676, QString::number(n));
  EXPECT_EQ(lines.KeptCount(), 200);
  EXPECT_EQ(lines.LeftOutCount(), 4800u);
  EXPECT_TRUE(lines.Text().endsWith(
      QStringLiteral("4800 further lines of the message \"Pim file line [...] too short\" were left out of "
                     "this list.\r\n")));
}

TEST_F(ImportReport, ALineThatHoldsAnotherStillCountsAsItsOwn) {
  // Whole lines are compared: a shorter line inside a longer one is a line of its own.
  import_.AddError(kImportLineTooShort, QStringLiteral("ab] too short"));
  // The first message reads "Pim file line [ab] too short] too short" and contains the whole of
  // "Pim file line [ab] too short". A search in the joined text would wrongly drop this second
  // line as a repeat.
  import_.AddError(kImportLineTooShort, QStringLiteral("ab"));
  EXPECT_EQ(import_.Errors().count(QStringLiteral("\r\n")), 2);
}

TEST_F(ImportReport, ErrorsAndWarningsMakeTheReportInItsOrder) {
  import_.SetHeader(QStringLiteral("Header"));
  import_.AddError(kImportLineTooShort, QStringLiteral("x"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  // Added after the warning on purpose: the report groups by kind, so this line must still stand
  // with the errors, before the warnings.
  import_.AddError(kImportRecordFailed, QStringLiteral("AB10"), QStringLiteral("KEY       "),
                   QStringLiteral("1 "));
  // The result is 1 as soon as there are errors, whether or not there are warnings too.
  EXPECT_EQ(import_.CheckforanyErrors(), 1);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(),
            QStringLiteral("Header\r\n\r\n"
                           "Errors detected during import \r\n\r\n"
                           "Pim file line [x] too short\r\n"
                           "Unable to import for Pim screen [AB10]  item [KEY       ]  data [1 ]\r\n"
                           "\r\n"
                           "Warnings generated during import\r\n\r\n"
                           "Not all data from Pim screen 40 found, so check information imported\r\n"));
}

// Without errors the result is 0 for a clear import and 2 for warnings only. Each call builds the
// text anew, so the message of success from the first call is gone once a warning exists.
TEST_F(ImportReport, TheSummarySaysWhatTheReportHolds) {
  import_.SetHeader(QStringLiteral("H"));
  EXPECT_EQ(import_.CheckforanyErrors(), 0);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(), QStringLiteral("H\r\n\r\nImport of data successful"));

  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  EXPECT_EQ(import_.CheckforanyErrors(), 2);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(),
            QStringLiteral("H\r\n\r\nWarnings generated during import\r\n\r\n"
                           "Not all data from Pim screen 40 found, so check information imported\r\n"));
}

// An object that already exists must be filled, not replaced, so that pointers to it stay valid.
// The text of an earlier import is overwritten, not extended.
TEST_F(ImportReport, TheExistingReportObjectTakesTheNewTextAndOneIsMadeWhenNoneExists) {
  CDImportErrors* existing = CDImportErrors::GetInstance();
  existing->SetText(QStringLiteral("an earlier import"));
  import_.SetHeader(QStringLiteral("H"));
  import_.CheckforanyErrors();
  EXPECT_EQ(CDImportErrors::GetPointer(), existing);
  EXPECT_EQ(existing->GetText(), QStringLiteral("H\r\n\r\nImport of data successful"));

  // From here on the pointer existing is dangling, so the rest of the test asks GetPointer again.
  // CheckforanyErrors has to make a new object by itself.
  CDImportErrors::DeleteInstance();
  import_.CheckforanyErrors();
  ASSERT_NE(CDImportErrors::GetPointer(), nullptr);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(), QStringLiteral("H\r\n\r\nImport of data successful"));
}

// Values from the imported file may look like placeholders. With chained QString::arg calls the
// second value would land in the %1 that the first one brought along, and printf-style formatting
// would read the %s as an argument. The values must therefore be put in without being scanned
// again.
TEST_F(ImportReport, ForeignTextIsShownAsItIs) {
  import_.AddError(kImportRecordFailed, QStringLiteral("%1 %s"), QStringLiteral("%d%n"),
                   QStringLiteral("%s%s%s"));
  EXPECT_EQ(import_.Errors(),
            QStringLiteral("Unable to import for Pim screen [%1 %s]  item [%d%n]  data [%s%s%s]\r\n"));
}

// The marker **EOO is stored as ** EOO, with a blank that breaks it up while keeping it readable.
// The short-line error added after it must still be in the stored text, which shows that nothing
// behind the marker is lost.
TEST_F(ImportReport, AnEndOfObjectMarkerInAValueCannotCutTheStoredReportShort) {
  import_.SetHeader(QStringLiteral("H"));
  import_.AddError(kImportRecordFailed, QStringLiteral("0110"), QStringLiteral("NAMES0"),
                   QStringLiteral("**EOO"));
  import_.AddError(kImportLineTooShort, QStringLiteral("short"));
  EXPECT_EQ(import_.CheckforanyErrors(), 1);
  const QString stored = CDImportErrors::GetPointer()->GetText();
  EXPECT_FALSE(stored.contains(QStringLiteral("**EOO")));
  EXPECT_TRUE(stored.contains(
      QStringLiteral("Unable to import for Pim screen [0110]  item [NAMES0]  data [** EOO]")));
  EXPECT_TRUE(stored.contains(QStringLiteral("Pim file line [short] too short")));
}

TEST_F(ImportReport, ANewScreenOnlyLooksForACancelAndLeavesTheBarToTheFile) {
  import_.OpenProgress(kImportingPimFile);
  EXPECT_EQ(ui_.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  // The screen numbers rise and fall, as they may in a file. The answer stays 0, meaning go on,
  // and no step is recorded because the bar follows the position in the file instead.
  for (int screen : {100, 200, 900, 150, 1000, 10}) EXPECT_EQ(import_.StepProgress(screen), 0) << screen;
  EXPECT_EQ(ui_.steps, 0);
  ui_.cancelled = true;
  EXPECT_EQ(import_.StepProgress(500), 1);
  import_.CloseProgress();
}

TEST_F(ImportReport, TheBarShowsTheShareOfTheFileReadAndNeverGoesBack) {
  import_.OpenProgress(kImportingPimConditioning);
  // The bar is the position as a whole percentage, cut and not rounded: 59 of 1000 gives 5. A new
  // value is recorded only when it is higher than the last, so position 0 adds nothing, 100 after
  // 700 adds nothing, and 5000 is held at 100.
  const struct {
    std::uint64_t length;
    std::uint64_t position;
    std::vector<int> bar;  // every position of the bar so far
  } cases[] = {
      {1000, 0, {}},
      {1000, 55, {5}},
      {1000, 59, {5}},
      {1000, 40, {5}},  // a position further back leaves the bar where it is
      {1000, 700, {5, 70}},
      {1000, 100, {5, 70}},
      {1000, 5000, {5, 70, 100}},  // past the end: the whole file
      {1000, 1000, {5, 70, 100}},
  };
  const QString caption = QStringLiteral("Importing Pim special conditioning");
  for (const auto& c : cases) {
    EXPECT_EQ(import_.StepFileProgress(c.length, c.position), 0);
    EXPECT_EQ(ui_.bars[caption], c.bar) << c.position;
  }
  ui_.cancelled = true;
  // A cancel must be noticed even when the bar is already at 100 and has nothing new to show.
  EXPECT_EQ(import_.StepFileProgress(1000, 1000), 1);
  import_.CloseProgress();

  // A new window starts from nothing; an empty file is read at once; a file
  // beyond the 32-bit range keeps its share.
  import_.OpenProgress(kImportingPimFile);
  ui_.cancelled = false;
  // The 1 has to be 64 bits wide before the shift, as shifting a 32-bit int by 40 is undefined. A
  // length cut to 32 bits would become 0 here and show as 100 instead of 25.
  const std::uint64_t huge = std::uint64_t{1} << 40;
  import_.ShowFileShare(huge, huge / 4);
  import_.ShowFileShare(0, 0);
  // The value 25 is accepted although the earlier window ended at 100, so the highest value shown
  // belongs to one window. An empty file gives 100, with no division by its length.
  EXPECT_EQ(ui_.bars[QStringLiteral("Importing Pim data file")], (std::vector<int>{25, 100}));
}

// Both step calls answer 0, go on, so an import can run without a window and needs no check of its
// own.
TEST_F(ImportReport, WithoutAProgressWindowNothingIsStepped) {
  EXPECT_EQ(import_.StepProgress(100), 0);
  EXPECT_EQ(import_.StepFileProgress(100, 50), 0);
  EXPECT_EQ(ui_.steps, 0);
}

// Hours are padded to two digits (09:00:00) but the day is not (5 March 2026), and the month is
// written out, so day and month cannot be confused.
TEST(ImportHeader, TimeAndDateAreTwentyFourHourAndDayFirst) {
  const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
  EXPECT_EQ(CBaseImport::TimeText(when), QStringLiteral("14:07:09"));
  EXPECT_EQ(CBaseImport::DateText(when), QStringLiteral("5 March 2026"));
  EXPECT_EQ(CBaseImport::TimeText(QDateTime(QDate(2026, 12, 24), QTime(9, 0, 0))),
            QStringLiteral("09:00:00"));
}

}  // namespace

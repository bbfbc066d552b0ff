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
  void SetHeader(const QString& header) { m_strHeader = header; }
};

TEST(ImportParsers, ParseByteReadsADecimalByteAndZeroForWhatIsNotSet) {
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

TEST(ImportParsers, LetterToIndexCountsFromTheLetterA) {
  const struct {
    const char* field;
    int expected;
  } cases[] = {{" B", 1}, {"B.", 255}, {"A", 0}, {"C  ", 2}, {"", 255}, {"   ", 255}, {"@", 255}, {"a", 32}};
  for (const auto& c : cases)
    EXPECT_EQ(CBaseImport::LetterToIndex(QString::fromLatin1(c.field)), c.expected) << c.field;
}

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

class ImportReport : public ImportTest {
 protected:
  TestImport import_;
};

TEST_F(ImportReport, AnErrorOrAWarningIsReportedOnce) {
  // Both lists keep distinct lines: a warning repeated adds nothing to tell.
  import_.AddError(kImportLineTooShort, QStringLiteral("12"));
  import_.AddError(kImportLineTooShort, QStringLiteral("12"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  EXPECT_EQ(import_.Errors(), QStringLiteral("Pim file line [12] too short\r\n"));
  EXPECT_EQ(import_.Warnings(),
            QStringLiteral("Not all data from Pim screen 40 found, so check information imported\r\n"));
}

TEST_F(ImportReport, EachListKeepsItsFirstThousandDistinctLinesAndCountsTheRest) {
  for (int n = 0; n < 3000; ++n) {
    import_.AddError(kImportLineTooShort, QString::number(n));
    import_.AddWarning(kImportScreenIncomplete, QString::number(n));
  }
  for (const QString& list : {import_.Errors(), import_.Warnings()}) {
    EXPECT_EQ(list.count(QStringLiteral("\r\n")), 1001);
    EXPECT_TRUE(list.endsWith(QStringLiteral("2000 further lines were left out of this list.\r\n")));
  }
  EXPECT_EQ(import_.CheckforanyErrors(), CBaseImport::kErrors);
}

TEST_F(ImportReport, ALineThatHoldsAnotherStillCountsAsItsOwn) {
  // Whole lines are compared: a shorter line inside a longer one is a line of its own.
  import_.AddError(kImportLineTooShort, QStringLiteral("ab] too short"));
  import_.AddError(kImportLineTooShort, QStringLiteral("ab"));
  EXPECT_EQ(import_.Errors().count(QStringLiteral("\r\n")), 2);
}

TEST_F(ImportReport, ErrorsAndWarningsMakeTheReportInItsOrder) {
  import_.SetHeader(QStringLiteral("Header"));
  import_.AddError(kImportLineTooShort, QStringLiteral("x"));
  import_.AddWarning(kImportScreenIncomplete, QStringLiteral("40"));
  import_.AddError(kImportRecordFailed, QStringLiteral("AB10"), QStringLiteral("KEY       "),
                   QStringLiteral("1 "));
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

TEST_F(ImportReport, TheExistingReportObjectTakesTheNewTextAndOneIsMadeWhenNoneExists) {
  CDImportErrors* existing = CDImportErrors::GetInstance();
  existing->SetText(QStringLiteral("an earlier import"));
  import_.SetHeader(QStringLiteral("H"));
  import_.CheckforanyErrors();
  EXPECT_EQ(CDImportErrors::GetPointer(), existing);
  EXPECT_EQ(existing->GetText(), QStringLiteral("H\r\n\r\nImport of data successful"));

  CDImportErrors::DeleteInstance();
  import_.CheckforanyErrors();
  ASSERT_NE(CDImportErrors::GetPointer(), nullptr);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(), QStringLiteral("H\r\n\r\nImport of data successful"));
}

TEST_F(ImportReport, ForeignTextIsShownAsItIs) {
  import_.AddError(kImportRecordFailed, QStringLiteral("%1 %s"), QStringLiteral("%d%n"),
                   QStringLiteral("%s%s%s"));
  EXPECT_EQ(import_.Errors(),
            QStringLiteral("Unable to import for Pim screen [%1 %s]  item [%d%n]  data [%s%s%s]\r\n"));
}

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

TEST_F(ImportReport, ScreensInTheHundredsBelowAThousandStepTheBar) {
  import_.OpenProgress(kImportingPimFile);
  EXPECT_EQ(ui_.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  EXPECT_EQ(ui_.stepSizes, std::vector<int>{10});
  const struct {
    int screen;
    int steps;
  } cases[] = {{100, 1}, {200, 1}, {300, 1}, {400, 1},  {500, 1}, {600, 1}, {700, 1},
               {800, 1}, {900, 1}, {150, 0}, {1000, 0}, {10, 0},  {201, 0}, {1100, 0}};
  for (const auto& c : cases) {
    const int before = ui_.steps;
    EXPECT_EQ(import_.StepProgress(c.screen), 0);
    EXPECT_EQ(ui_.steps - before, c.steps) << c.screen;
  }
  ui_.cancelled = true;
  EXPECT_EQ(import_.StepProgress(500), 1);
  import_.CloseProgress();
}

TEST_F(ImportReport, TheFileBarStepsOncePerTenthPassed) {
  import_.OpenProgress(kImportingPimConditioning);
  import_.ResetFileProgress();
  const struct {
    std::uint64_t position;
    int steps;
  } cases[] = {{5, 0},  {15, 1},  {16, 0},  {25, 1},  {95, 1},  {96, 1},
               {97, 1}, {100, 1}, {100, 1}, {100, 1}, {100, 1}, {100, 0}};
  for (const auto& c : cases) {
    const int before = ui_.steps;
    EXPECT_EQ(import_.StepFileProgress(100, c.position), 0);
    EXPECT_EQ(ui_.steps - before, c.steps) << c.position;
  }
  ui_.cancelled = true;
  EXPECT_EQ(import_.StepFileProgress(100, 100), 1);
}

TEST_F(ImportReport, WithoutAProgressWindowNothingIsStepped) {
  EXPECT_EQ(import_.StepProgress(100), 0);
  EXPECT_EQ(import_.StepFileProgress(100, 50), 0);
  EXPECT_EQ(ui_.steps, 0);
}

TEST(ImportHeader, TimeAndDateAreTwentyFourHourAndDayFirst) {
  const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
  EXPECT_EQ(CBaseImport::TimeText(when), QStringLiteral("14:07:09"));
  EXPECT_EQ(CBaseImport::DateText(when), QStringLiteral("5 March 2026"));
  EXPECT_EQ(CBaseImport::TimeText(QDateTime(QDate(2026, 12, 24), QTime(9, 0, 0))),
            QStringLiteral("09:00:00"));
}

}  // namespace

/*
 * Checks the exact wording of the error and warning texts that CTTranslate accumulates. Reports
 * are appended to one of two separate texts, and both keep growing until ClearReportTexts empties
 * them, so each expectation covers everything reported since the last clear.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "translation/Translate.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"

class TranslateReportTest : public TranslationTest {};

TEST_F(TranslateReportTest, PlainLinesGoToTheirOwnTextEachEndedByCrLf) {
  CTTranslate::AddErrorText(QStringLiteral("first"));
  CTTranslate::AddErrorText(QStringLiteral("second"));
  CTTranslate::AddWarningText(QStringLiteral("careful"));
  EXPECT_EQ(CTTranslate::GetErrorText(), QStringLiteral("first\r\nsecond\r\n"));
  EXPECT_EQ(CTTranslate::GetWarningText(), QStringLiteral("careful\r\n"));
  CTTranslate::ClearReportTexts();
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty());
  EXPECT_TRUE(CTTranslate::GetWarningText().isEmpty());
}

TEST_F(TranslateReportTest, AnItemLineNamesTheItemAndTheSubjectBeforeTheMessage) {
  // The cases sit on both sides of each range boundary: 0-31 are phases, with 26 restarting at A2,
  // 32-63 are stages and 64-71 are streams. Numbers count from the range start, so 63 gives 63 -
  // 32 = Stage 31. From 72 up no subject is named.
  const struct {
    std::uint8_t subject;
    const char* prefix;
  } cases[] = {
      {0, "Phase A, "},   {25, "Phase Z, "},  {26, "Phase A2, "}, {31, "Phase F2, "}, {32, "Stage 0, "},
      {63, "Stage 31, "}, {64, "Stream 0, "}, {71, "Stream 7, "}, {72, ""},           {255, ""},
  };
  for (const auto& c : cases) {
    // Without this clear, the previous case's line would still precede the new one and the
    // whole-text comparison would fail.
    CTTranslate::ClearReportTexts();
    CTTranslate::ReportError(1, c.subject, kReadError);
    CTTranslate::ReportWarning(1, c.subject, kReadError);
    const QString line = QStringLiteral("Firmware Type and Issue - ") + QLatin1String(c.prefix) +
                         QStringLiteral("Error Reading data from configuration source file\r\n");
    EXPECT_EQ(CTTranslate::GetErrorText(), line) << int(c.subject);
    EXPECT_EQ(CTTranslate::GetWarningText(), line) << int(c.subject);
  }
}

TEST_F(TranslateReportTest, AnItemWarningIsTheTitleAndTheMessageOrTheTitleAlone) {
  CTTranslate::ReportItemWarning(1, kReadError);
  // Message 0 means no message, leaving the title without a trailing space.
  CTTranslate::ReportItemWarning(1, 0);
  CTTranslate::ReportItemWarning(5000, 0);
  EXPECT_EQ(WarningLines(),
            (QStringList{"Firmware Type and Issue Error Reading data from configuration source file",
                         "Firmware Type and Issue", "Unknown Item ID (5000)"}));
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty());
}

}  // namespace

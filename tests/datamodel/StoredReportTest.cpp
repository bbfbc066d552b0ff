#include <gtest/gtest.h>

#include "datamodel/ImportErrors.h"
#include "datamodel/TranslateErrors.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

class StoredReports : public ::testing::Test {
 protected:
  void SetUp() override { DeleteBoth(); }
  void TearDown() override { DeleteBoth(); }
  static void DeleteBoth() {
    CDImportErrors::DeleteInstance();
    CDTranslateErrors::DeleteInstance();
  }
  // Both kinds, so every case runs on each.
  static std::vector<std::pair<StoredReport*, QString>> Reports() {
    return {{CDImportErrors::GetInstance(), QStringLiteral("[DImportErrors]")},
            {CDTranslateErrors::GetInstance(), QStringLiteral("[DTranslateErrors]")}};
  }
};

TEST_F(StoredReports, ANewConfigurationHasItsStartTexts) {
  EXPECT_EQ(CDTranslateErrors::GetInstance()->GetText(), QStringLiteral("Configuration not yet Translated."));
  EXPECT_EQ(CDImportErrors::GetInstance()->GetText(), QString());
  EXPECT_EQ(CDImportErrors::GetSectionHeader(), QStringLiteral("[DImportErrors]"));
  EXPECT_EQ(CDTranslateErrors::GetSectionHeader(), QStringLiteral("[DTranslateErrors]"));
}

TEST_F(StoredReports, TrailingWhiteSpaceIsDroppedOnSaveAndTheBodyReloads) {
  for (auto& [report, header] : Reports()) {
    report->SetText(QStringLiteral("A\nB\n\n  "));
    const QString saved = SectionRoundTrip::Save(*report);
    EXPECT_EQ(saved, header + QStringLiteral("\nA\nB\n**EOO\n"));
    const std::uint8_t crc = SectionRoundTrip::Crc(*report);

    ASSERT_EQ(SectionRoundTrip::Load(*report, saved.mid(saved.indexOf(u'\n') + 1)), 0);
    EXPECT_EQ(report->GetText(), QStringLiteral("A\nB"));
    EXPECT_EQ(SectionRoundTrip::Crc(*report), crc);
    EXPECT_EQ(SectionRoundTrip::Save(*report), saved);
  }
}

TEST_F(StoredReports, EmptyReportsRoundTrip) {
  for (auto& [report, header] : Reports()) {
    report->SetText(QString());
    EXPECT_EQ(SectionRoundTrip::Save(*report), header + QStringLiteral("\n\n**EOO\n"));
    for (const QString& body : {QStringLiteral("\n**EOO\n"), QStringLiteral("**EOO\n")}) {
      report->SetText(QStringLiteral("old"));
      ASSERT_EQ(SectionRoundTrip::Load(*report, body), 0);
      EXPECT_EQ(report->GetText(), QString());
    }
  }
}

TEST_F(StoredReports, CarriageReturnLineFeedReportsKeepTheirLineBreaks) {
  // The file drops only the carriage return directly before a line end, so a
  // report written with CR LF comes back with CR LF.
  for (auto& [report, header] : Reports()) {
    report->SetText(QStringLiteral("Phase A: error\r\nError Saving PROM data file X.QBN."));
    const std::uint8_t crc = SectionRoundTrip::Crc(*report);
    ASSERT_EQ(SectionRoundTrip::Load(*report, QStringLiteral("Phase A: error\r\nError Saving PROM data file "
                                                             "X.QBN.\n**EOO\n")),
              0);
    EXPECT_EQ(SectionRoundTrip::Crc(*report), crc);
  }
}

TEST_F(StoredReports, ALineHoldingTheEndMarkerIsLeftOut) {
  for (auto& [report, header] : Reports()) {
    EXPECT_FALSE(report->SetText(QStringLiteral("first\nimported name **EOO\nlast")));
    EXPECT_EQ(report->GetText(), QStringLiteral("first\nlast"));
    EXPECT_TRUE(report->SetText(QStringLiteral("clean")));
  }
}

TEST_F(StoredReports, AReportCutShortByTheEndOfTheFileKeepsWhatItRead) {
  DebugFlags::Set(1);
  StoredReport* report = CDTranslateErrors::GetInstance();
  EXPECT_EQ(SectionRoundTrip::Load(*report, QStringLiteral("partial\n")), 1);
  EXPECT_EQ(report->GetText(), QStringLiteral("partial\n"));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDTranslateErrors::Load")));
}

}  // namespace

namespace {

TEST_F(StoredReports, AReportKeepsItsFirstLinesAndCountsTheRestWhetherSetOrLoaded) {
  QString text;
  const int lines = static_cast<int>(StoredReport::kMaxLines) + 500;
  for (int n = 0; n < lines; ++n) text += QStringLiteral("line %1\r\n").arg(n);
  const QString kept = QStringLiteral("line %1\r\n").arg(StoredReport::kMaxLines - 1);
  const QString count = QStringLiteral("500 further lines were left out of this list.");
  for (auto& [report, header] : Reports()) {
    report->SetText(text);
    EXPECT_EQ(report->GetText().count(u'\n'), StoredReport::kMaxLines + 1);
    EXPECT_TRUE(report->GetText().endsWith(kept + count + u'\n'));

    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_EQ(SectionRoundTrip::Load(*report, body + QStringLiteral("**EOO\n")), 0);
    EXPECT_EQ(report->GetText().count(u'\n'), StoredReport::kMaxLines);
    EXPECT_TRUE(report->GetText().endsWith(count));
  }
}

TEST_F(StoredReports, ALineWiderThanAReportKeepsIsCutAndSaysHowMuchWasLeftOutWhetherSetOrLoaded) {
  const qsizetype width = StoredReport::kMaxLineWidth;
  struct Case {
    qsizetype length;
    QString kept;
  };
  const Case cases[] = {
      {width, QString(width, u'x')},
      {width + 1, QString(width, u'x') + QStringLiteral("[... 1 more characters]")},
      {20000, QString(width, u'x') + QStringLiteral("[... 19000 more characters]")},
  };
  for (const Case& c : cases) {
    const QString line(c.length, u'x');
    for (auto& [report, header] : Reports()) {
      SCOPED_TRACE(header.toStdString() + " " + std::to_string(c.length));
      report->SetText(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast\r\n"));
      EXPECT_EQ(report->GetText(), QStringLiteral("first\r\n") + c.kept + QStringLiteral("\r\nlast\r\n"));
      ASSERT_EQ(SectionRoundTrip::Load(*report,
                                       QStringLiteral("first\n") + line + QStringLiteral("\nlast\n**EOO\n")),
                0);
      EXPECT_EQ(report->GetText(), QStringLiteral("first\n") + c.kept + QStringLiteral("\nlast"));
    }
  }
}

}  // namespace

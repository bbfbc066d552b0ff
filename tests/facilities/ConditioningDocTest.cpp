/*
 * Tests that the conditioning sections survive a trip through a real configuration file. Most
 * tests hand section text to RoundTrip, which writes it to a temporary folder, then loads, saves,
 * closes, reloads and saves again through one document. RoundTrip leaves the document loaded, so a
 * test can go on to inspect the shared section objects. Closing the document is what makes way for
 * the next file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/FaultFlags.h"
#include "foundation/ToolOptions.h"
#include "support/TestFiles.h"

// The conditioning sections as the document reads and writes them.
namespace {

class ConditioningInTheDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  // Loads the text (a file without checksum, so suspect), saves it, and checks
  // that the saved file loads clean and saves again byte for byte.
  QByteArray RoundTrip(const QString& text) {
    const QString path = PathOf("conditioning.QSD");
    WriteConfigurationText(path, text);
    // These are EXPECT checks because ASSERT can only be used in functions that return void. After
    // a failure the steps therefore still run on.
    EXPECT_EQ(doc.Load(path), kLoadChecksumSuspect);
    EXPECT_EQ(doc.Save(), 0);
    const QByteArray saved = ReadFile(path);
    doc.CloseSource();
    EXPECT_EQ(doc.Load(path), kLoadOk);
    EXPECT_EQ(doc.Save(), 0);
    EXPECT_EQ(ReadFile(path), saved);
    return saved;
  }

  // Declared before the document so that it is destroyed after it; the folder's files are deleted
  // with it.
  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(ConditioningInTheDocument, PagesAndReportRoundTripByteForByteWithTheChecksum) {
  const QString pages = QStringLiteral(
      "[DConditioning]\nIF DET1 THEN\n  DEMAND A\n**EOO\n"
      "[DConditioning]\n; second page\n**EOO\n"
      "[DConditioning]\nEND\n**EOO\n");
  const QString report = QStringLiteral(
      "[DConditioningErrors]\nLast configuration compilation performed at 10:00:00 on 14/12/2026\n\n"
      "No Compile errors detected\n**EOO\n");
  // The report goes in ahead of the pages to show that the saving order is fixed and not taken
  // from the file. Saved lines end in CR LF, so the CR is removed before comparing with the texts
  // above.
  const QString saved = QString::fromUtf8(RoundTrip(report + pages)).remove(u'\r');
  EXPECT_TRUE(saved.contains(pages));
  EXPECT_TRUE(saved.contains(report));
  EXPECT_LT(saved.indexOf(pages), saved.indexOf(report)) << "the pages are saved before the report";
  ASSERT_NE(CDConditioning::GetPointer(), nullptr);
  EXPECT_EQ(CDConditioning::GetPointer()->GetPageCount(), 3);
}

TEST_F(ConditioningInTheDocument, PagesStoredWithLineFeedsKeepTheChecksum) {
  const QString path = PathOf("typed.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));  // a configuration with nothing in it
  doc.Load(path);
  CDConditioning* pages = CDConditioning::GetInstance();
  pages->GetPage(2);
  ASSERT_TRUE(pages->SetPage(1, QStringLiteral("IF A THEN\n  B\n\n")));
  ASSERT_TRUE(pages->SetPage(2, QStringLiteral("C\n")));
  ASSERT_EQ(doc.Save(), 0);
  doc.CloseSource();
  EXPECT_EQ(doc.Load(path), kLoadOk);
  // The page comes back with CR LF and without its trailing line ends, so it differs from the text
  // passed to SetPage. The clean reload above shows that the checksum agrees with the form read
  // from the file.
  EXPECT_EQ(CDConditioning::GetPointer()->GetPage(1), QStringLiteral("IF A THEN\r\n  B"));
}

TEST_F(ConditioningInTheDocument, AFileWithoutAReportGetsTheNotCompiledOne) {
  const QString path = PathOf("empty.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));  // a configuration with nothing in it
  doc.Load(path);
  ASSERT_NE(CDConditioningErrors::GetPointer(), nullptr);
  EXPECT_EQ(CDConditioningErrors::GetPointer()->GetText(),
            QStringLiteral("Special Conditioning not yet Compiled."));
  // GetPointer has to be used here: it returns null when there is no object, whereas GetInstance
  // would hand one out.
  EXPECT_EQ(CDConditioning::GetPointer(), nullptr) << "pages are made only when a file or form asks";
  doc.CloseSource();
  EXPECT_EQ(CDConditioningErrors::GetPointer(), nullptr);
}

TEST_F(ConditioningInTheDocument, TimersRoundTripWith96And480InUse) {
  struct Case {
    const char* hardware;
    const char* firmware;
    int count;
  };
  for (const Case& c : {Case{"Kelmo", "47514 ISS 9", 96}, Case{"Vimbo", "KX513 ISS 12", 480}}) {
    SCOPED_TRACE(c.hardware);
    const QString text = QStringLiteral(
                             "[ConfigGeneral]\nCon Hardware:%1\nCon Type:%2\nCompatibilityNo:14\n**EOO\n"
                             "[ConditioningTimers]\nTimerTimes:1,2.4,,\nTimer 200ms steps: 1, 1,\n"
                             "TimerDescriptions:Bus gate,Hurry call,\n**EOO\n")
                             .arg(QLatin1String(c.hardware), QLatin1String(c.firmware));
    const QString saved = QString::fromUtf8(RoundTrip(text));
    // One 255 is expected for each timer in use. The line ends on both sides make the match exact,
    // so 96 values can't pass for 480 or the reverse.
    QString maxima = QStringLiteral("\r\nTimerMaxTimes:");
    for (int i = 0; i < c.count; ++i) maxima += QStringLiteral("255,");
    EXPECT_TRUE(saved.contains(maxima + QStringLiteral("\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\nTimerTimes:1,2.4,,,")));
    EXPECT_EQ(CDConditioningTimers::GetPointer()->GetCndtimersDescription(1), QStringLiteral("Hurry call"));
    doc.CloseSource();
  }
}

TEST_F(ConditioningInTheDocument, MonitoringGroupsLimitsAndFaultFlagsRoundTrip) {
  QString text;
  for (int number : {3, 0, 7, 1, 2, 4, 5, 6})
    text += QStringLiteral(
                "[DFMGroup]\nGroupNo:%1\nActiveTimes: %2, 255,\nInactiveTimes: 1, 2, 3, 4, 5,\n**EOO\n")
                .arg(number)
                .arg(10 + number);
  text += QStringLiteral(
      "[GroupDFM]\nHSetMinAct:1\nHSetMinInact:2\nHSetMaxAct:100\nHSetMaxInact:200\n**EOO\n"
      "[FaultFlagCombinations]\nFlagsToSetConditioing: 1, 0, 1,\nFlagsToActivate: 0, 1,\nAutoSCClearance: "
      "1\n**EOO\n");
  const QString saved = QString::fromUtf8(RoundTrip(text)).remove(u'\r');
  // The groups were loaded in mixed order but must be saved from 0 upwards, each found behind the
  // one before. A missing group gives -1, which isn't above the starting -1 either, so it fails
  // too. Active times left out of the input are saved as 30.
  qsizetype previous = -1;
  for (int number = 0; number < CDDFMGroup::kGroups; ++number) {
    const qsizetype at = saved.indexOf(
        QStringLiteral(
            "[DFMGroup]\nGroupNo:%1\nActiveTimes: %2, 255, 30, 30,\nInactiveTimes: 1, 2, 3, 4, 5,\n**EOO\n")
            .arg(number)
            .arg(10 + number));
    EXPECT_GT(at, previous) << "group " << number;
    previous = at;
  }
  EXPECT_TRUE(saved.contains(QStringLiteral("\nHSetMaxInact:200\n")));
  EXPECT_TRUE(saved.contains(QStringLiteral("\nAutoSCClearance: 1\n")));
  ASSERT_NE(CDFaultFlags::GetPointer(), nullptr);
  EXPECT_EQ(CDFaultFlags::GetPointer()->IsFlagToSet(2), 1);
}

}  // namespace

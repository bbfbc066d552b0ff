#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QSet>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/DocumentImporters.h"
#include "import/LinsigImport.h"
#include "support/TestFiles.h"

// A valid rich site file and a valid junction-design export, imported as
// Data > Import does. V2001.ANS holds records of every screen handler, and
// each range row's field at both ends of its range and in every spelling of
// its "none" (the DFM times of a site without group monitoring are there but
// not read: the site has group monitoring); V2001.DAT every group at both
// ends. A range that depends on other fields is met at the ends those give:
// a minimum green at its phase's handset limits (3 to 255 unless the file
// sets them), a termination with the associated phase it needs. Neither may
// give an error line: a valid file is never refused.
namespace {

const QString kFixtures = QStringLiteral(JV_FIXTURES "/import/");

class ValidFilesImportTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    RegisterDocumentImporters();
    for (const char* name : {"V2001.ANS", "V2001.cc", "V2001.DAT"})
      WriteFile(PathOf(QLatin1String(name)), ReadFile(kFixtures + QLatin1String(name)));
  }
  void TearDown() override {
    CJyxDoc::SetImporterMaker({});
    ImportTest::TearDown();
  }

  // The report's lines after its header.
  static QString ReportBody() {
    const CDImportErrors* report = CDImportErrors::GetPointer();
    if (!report) return QString();
    const QString text = report->GetText();
    return text.mid(text.indexOf(QStringLiteral("\r\n\r\n")) + 4);
  }
};

TEST_F(ValidFilesImportTest, TheSiteFileHoldsRecordsOfEveryScreenHandlerAndEveryRangeRow) {
  QSet<int> screens;
  QStringList keywords;
  for (const QByteArray& line : ReadFile(kFixtures + QStringLiteral("V2001.ANS")).split('\n')) {
    bool number = false;
    const int screen = line.left(4).trimmed().toInt(&number);
    if (!number || line.mid(7, 10).trimmed() == "DUMMYHDR") continue;
    screens.insert(screen);
    keywords << QStringLiteral("%1 %2").arg(screen).arg(QString::fromLatin1(line.mid(7, 10)));
  }
  for (const CPimImport::ScreenEntry& entry : CPimImport::ScreenTable()) {
    if (!entry.handler) continue;
    const bool present = std::any_of(entry.screens.begin(), entry.screens.end(),
                                     [&](int screen) { return screens.contains(screen); });
    EXPECT_TRUE(present) << CPimImport::HandlerName(entry).toStdString();
  }
  for (const CPimImport::ValueField& row : CPimImport::ValueFields()) {
    const bool present = std::any_of(keywords.begin(), keywords.end(), [&](const QString& record) {
      const int screen = record.section(u' ', 0, 0).toInt();
      return screen >= row.firstScreen && screen <= row.lastScreen &&
             CPimImport::FindValueField(screen, record.mid(record.indexOf(u' ') + 1)) == &row;
    });
    EXPECT_TRUE(present) << row.firstScreen << " " << row.keyword;
  }
}

TEST_F(ValidFilesImportTest, AValidRichSiteFileImportsWithoutAnErrorLine) {
  // Only the warning that the Pim CLF data is not imported: the site asks for CLF.
  EXPECT_EQ(doc_.LoadImportObjects(PathOf(QStringLiteral("V2001.ANS"))), CJyxDoc::kImportWithWarnings);
  EXPECT_EQ(ReportBody().toStdString(),
            "Warnings generated during import\r\n\r\nPim CLF data has not been imported\r\n");
  // Both ends of the ranges went in.
  EXPECT_EQ(CDPhases::NumPhases(), 7);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 2), 199);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(1, 2), 255);
  QString time, description;
  std::uint8_t day = 0, function = 0, plan = 0;
  CDMtc::GetInstance()->GetTimeTableEntry(5, &day, time, description, &function, &plan);
  EXPECT_EQ(day, 200);
  EXPECT_EQ(plan, 31);
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmTime(), QStringLiteral("23:59:59"));
  EXPECT_EQ(CDUTCGeneral::GetInstance()->m_replyWords, 14);
}

TEST_F(ValidFilesImportTest, AValidJunctionDesignFileImportsWithoutAMessage) {
  EXPECT_EQ(doc_.LoadImportObjects(PathOf(QStringLiteral("V2001.DAT"))), 0);
  EXPECT_EQ(ReportBody().toStdString(), "Import of data successful");
  // Row 2 names phase F but neither stages nor a delay: it holds nothing
  // back, so it is stored as no row, which builds.
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetFromStage(1), 255);
  EXPECT_EQ(delays->GetToStage(1), 255);
  EXPECT_EQ(delays->GetDelayPhase(1), 255);
  EXPECT_EQ(delays->GetDelay(1), 0);
  EXPECT_EQ(delays->GetDelayPhase(2), 2);
  EXPECT_EQ(delays->GetDelay(2), 3);
  // Every row is one the build takes: its phase and stages, or none of them.
  for (std::uint8_t r = 0; r < CDPhaseDelays::kRows; ++r)
    EXPECT_TRUE(
        CDPhaseDelays::RowComplete(delays->GetDelayPhase(r), delays->GetFromStage(r), delays->GetToStage(r)))
        << int(r);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 2), 199);
}

// Each valid file, imported and saved, reopens with a valid checksum and
// holds what was saved.
TEST_F(ValidFilesImportTest, EachValidFileImportedSavesAndReopensUnchanged) {
  const auto FileBytes = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const char* name : {"V2001.ANS", "V2001.DAT"}) {
    SCOPED_TRACE(name);
    const int imported = doc_.LoadImportObjects(PathOf(QLatin1String(name)));
    EXPECT_TRUE(imported == 0 || imported == CJyxDoc::kImportWithWarnings) << imported;
    const QString saved = PathOf(QStringLiteral("SAVED.QSD"));
    ASSERT_EQ(doc_.SaveAs(saved), 0);
    const QByteArray held = doc_.SavedText();
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(saved), 0) << doc_.LastFailureCause().toStdString();
    EXPECT_EQ(doc_.SavedText().toStdString(), held.toStdString());
    // Saved again and reopened, it gives no warning and saves the same bytes.
    const QString again = PathOf(QStringLiteral("AGAIN.QSD"));
    ASSERT_EQ(doc_.SaveAs(again), 0);
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(again), 0);
    const QString third = PathOf(QStringLiteral("THIRD.QSD"));
    ASSERT_EQ(doc_.SaveAs(third), 0);
    EXPECT_EQ(FileBytes(third).toStdString(), FileBytes(again).toStdString());
    doc_.CloseSource();
  }
}

}  // namespace

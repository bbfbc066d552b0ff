/*
 * Runs configuration files through CJyxDoc in a temporary folder and checks both the objects a
 * load leaves behind and the bytes a save writes. The section objects are reached through static
 * functions, not through the document, so the fixture closes the document after each test to clear
 * them. The round trip loads text without a checksum, saves it, closes, then loads and saves
 * again: the second load must be clean and the second save must equal the first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/FieldModifications.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "datamodel/SpecialInstructions.h"
#include "datamodel/TranslateErrors.h"
#include "foundation/ToolOptions.h"
#include "support/TestFiles.h"

// The issue history, the field-change log, the stored reports and the
// special instructions as the document reads and writes them.
namespace {

QString NameReasonSection(const QString& issue, const QString& name) {
  return QStringLiteral("[NameReason]\nIssue:%1\nName:%2\nReason:Timings\nDate:01/02/10 10:00:00\n**EOO\n")
      .arg(issue, name);
}

// Sections of every kind, without the checksum section and out of save order.
QString SourceText() {
  // Two instruction sections make two pages. The blank line and the leading spaces on the first
  // page must survive the round trip.
  QString text = QStringLiteral(
      "[DSpecialInstructions]\nFit loop detectors\n\n  Check pole 3\n**EOO\n"
      "[DSpecialInstructions]\nSecond page\n**EOO\n"
      "[DFieldModifications]\nMon Dec 14 06:12:00 2026 Merged\n= [MIN (7 => 9)]  // Item 12: Min "
      "green\n\n**EOO\n"
      "[DImportErrors]\nImport of data successful\n**EOO\n"
      "[DTranslateErrors]\nPhase A: warning\nPhase B: warning\n**EOO\n");
  // Twelve records: 2.0.0 and 3.0.0, the lowest when the last two arrive, give way.
  const QStringList issues = {"4.0.0", "2.0.0", "5.0.0",  "3.0.0",  "6.0.0",  "7.0.0",
                              "8.0.0", "9.0.0", "10.0.0", "11.0.0", "12.0.0", "12.0.1"};
  // The name carries the position in the file, so a record can still be traced once others have
  // been replaced: 12.0.0 belongs to Engineer 11.
  for (int i = 0; i < issues.size(); ++i)
    text += NameReasonSection(issues[i], QStringLiteral("Engineer %1").arg(i + 1));
  return text;
}

class HistorySectionsInTheDocument : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a folder.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    // The options object is shared and outlives the fixture, so its current edit is set to the
    // same value after each test.
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  // Members are destroyed in reverse order, so doc goes before the folder that holds its files.
  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(HistorySectionsInTheDocument, EverySectionRoundTripsByteForByteWithTheChecksum) {
  const QString path = PathOf("history.QSD");
  WriteConfigurationText(path, SourceText());
  // No checksum section yet: the load is suspect, the save writes the checksum.
  ASSERT_EQ(doc.Load(path), kLoadChecksumSuspect);
  // Twelve records were read, but the history holds ten.
  ASSERT_EQ(CDNameReason::GetPointer()->size(), 10u);
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray saved = ReadFile(path);
  doc.CloseSource();
  // With the old objects gone, what the next load shows can only come from the file.
  EXPECT_EQ(CDNameReason::GetPointer(), nullptr);
  EXPECT_EQ(CDSpecialInstructions::GetPointer(), nullptr);

  ASSERT_EQ(doc.Load(path), kLoadOk);
  EXPECT_EQ(CDSpecialInstructions::GetInstance()->GetPageCount(), 2);
  // Lines of a page are joined with \r\n, while the reports below use a plain \n.
  EXPECT_EQ(CDSpecialInstructions::GetInstance()->GetPage(1),
            QStringLiteral("Fit loop detectors\r\n\r\n  Check pole 3"));
  // The blank line before **EOO counts as the third line of the log.
  EXPECT_EQ(CDFieldModifications::GetPointer()->GetLines().size(), 3);
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(), QStringLiteral("Import of data successful"));
  EXPECT_EQ(CDTranslateErrors::GetPointer()->GetText(), QStringLiteral("Phase A: warning\nPhase B: warning"));
  // The current issue is 12.0.1, although 11.0.0 is the last record in the saved file.
  EXPECT_EQ(CDNameReason::GetCurrentMajorIssue(), 12);
  EXPECT_EQ(CDNameReason::GetCurrentPointIssue(), 1);
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadFile(path), saved);

  // The sections as written, in save order.
  ASSERT_TRUE(saved.startsWith("\xEF\xBB\xBF"));
  // Skips the three bytes of the UTF-8 byte order mark and drops the carriage returns, so the text
  // can be compared with strings that use \n alone.
  const QString text = QString::fromUtf8(saved.mid(3)).remove(u'\r');
  QString expectedRecords;
  // A new record takes the slot of the one it replaces: 12.0.0 stands where 2.0.0 was, second, and
  // 12.0.1 where 3.0.0 was, fourth.
  const QStringList kept = {"4.0.0", "12.0.0", "5.0.0", "12.0.1", "6.0.0",
                            "7.0.0", "8.0.0",  "9.0.0", "10.0.0", "11.0.0"};
  const QStringList names = {"1", "11", "3", "12", "5", "6", "7", "8", "9", "10"};
  for (int i = 0; i < kept.size(); ++i)
    expectedRecords += NameReasonSection(kept[i], QStringLiteral("Engineer ") + names[i]);
  EXPECT_TRUE(text.startsWith(expectedRecords));
  const QString pages = QStringLiteral(
      "[DSpecialInstructions]\nFit loop detectors\n\n  Check pole 3\n**EOO\n"
      "[DSpecialInstructions]\nSecond page\n**EOO\n");
  const QString translation =
      QStringLiteral("[DTranslateErrors]\nPhase A: warning\nPhase B: warning\n**EOO\n");
  // The log and the import report form one string, which also proves that nothing is written
  // between them.
  const QString logAndImport = QStringLiteral(
      "[DFieldModifications]\nMon Dec 14 06:12:00 2026 Merged\n= [MIN (7 => 9)]  // Item 12: Min green\n\n"
      "**EOO\n[DImportErrors]\nImport of data successful\n**EOO\n");
  // This must be checked as well as the order: indexOf gives -1 for a missing section, which would
  // pass the first comparison below.
  for (const QString& section : {pages, translation, logAndImport})
    EXPECT_TRUE(text.contains(section)) << section.toStdString();
  EXPECT_LT(text.indexOf(pages), text.indexOf(translation));
  EXPECT_LT(text.indexOf(translation), text.indexOf(logAndImport));
}

TEST_F(HistorySectionsInTheDocument, ANewConfigurationHasBothReports) {
  const QString path = PathOf("empty.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));  // a configuration with nothing in it
  doc.Load(path);
  // Fatal checks, because the pointers are dereferenced below.
  ASSERT_NE(CDTranslateErrors::GetPointer(), nullptr);
  ASSERT_NE(CDImportErrors::GetPointer(), nullptr);
  EXPECT_EQ(CDTranslateErrors::GetPointer()->GetText(), QStringLiteral("Configuration not yet Translated."));
  EXPECT_EQ(CDImportErrors::GetPointer()->GetText(), QString());
  // Unlike the reports, the instructions and the log are not created when the file lacks them.
  EXPECT_EQ(CDSpecialInstructions::GetPointer(), nullptr);
  EXPECT_EQ(CDFieldModifications::GetPointer(), nullptr);
}

TEST_F(HistorySectionsInTheDocument, TheIssueOfAFileIsReadAlone) {
  const QString path = PathOf("issues.QSD");
  WriteConfigurationText(path, NameReasonSection(QStringLiteral("3"), QStringLiteral("A")) +
                                   QStringLiteral("[DTranslateErrors]\nnot read\n**EOO\n") +
                                   NameReasonSection(QStringLiteral("5"), QStringLiteral("B")) +
                                   NameReasonSection(QStringLiteral("1.0.0"), QStringLiteral("C")));
  ASSERT_EQ(doc.LoadConfigIssue(path), kLoadOk);
  EXPECT_EQ(CDNameReason::GetPointer()->size(), 3u);
  // The result is 1, from the last record, although the file also holds issues 3 and 5.
  EXPECT_EQ(CDNameReason::GetCurrentMajorIssue(), 1);
  // The report section in the file was passed over, so no object was made for it.
  EXPECT_EQ(CDTranslateErrors::GetPointer(), nullptr);
  // The records are not held by doc, so the test removes them itself.
  CDNameReason::DeleteAll();
}

}  // namespace

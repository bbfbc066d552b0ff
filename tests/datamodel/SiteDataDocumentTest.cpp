/*
 * Runs whole configuration files through the document class: a test writes a file into a temporary
 * folder, loads it, sets or reads the objects the load created, saves, and checks values or bytes
 * after loading again. Those objects are reached through static GetPointer calls and are gone once
 * the document is closed, so references to them must not outlive CloseSource. A matching checksum
 * is obtained in two ways, by letting Save write it or by reading the calculated number out of the
 * messages of a load.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "datamodel/SiteDataTestFile.h"
#include "facilities/InputsOutputs.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The general configuration, the site data and the navigator as sections of
// a whole configuration file, loaded, checked and saved by the document.
namespace {

// Members are destroyed in reverse order: the document goes before the folder that holds its
// files, and fresh_ releases the shared objects last.
class SiteDataDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  void TearDown() override {
    // Runs even when an ASSERT has ended the test early, so a document left open is still closed.
    // The tool options are one shared instance, so the current edit is set back for the tests that
    // follow.
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  QString PathOf(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

  // The text of one section of a saved file, its line ends as on disk.
  static QByteArray SectionOf(const QByteArray& file, const QByteArray& header) {
    // The line end is part of the search, so only a header that ends its line is found.
    const qsizetype start = file.indexOf(header + "\r\n");
    if (start < 0) return {};
    const qsizetype end = file.indexOf("**EOO\r\n", start);
    // The marker with its CR LF is 7 bytes long, so the returned section includes its whole last
    // line.
    return file.mid(start, end + 7 - start);
  }
  static QByteArray OnDisk(const QString& text) {
    QString onDisk = text;
    onDisk.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return onDisk.toUtf8();
  }
  // The checksum the document calculated for a file, as its load reports it.
  int CalculatedChecksumOf(const QString& path) {
    DebugFlags::Set(1);
    // Clears messages of earlier loads, so that the number found below can only come from this
    // one.
    Ui().ClearRecord();
    // EXPECT lets the function go on after a wrong result, so the debug flag is reset and the
    // document closed either way. ASSERT would not compile in a function that returns a value.
    EXPECT_EQ(doc_.Load(path), kLoadChecksumSuspect);
    DebugFlags::Set(0);
    doc_.CloseSource();
    static const QRegularExpression calculated(QStringLiteral("Calculated CRC \\((\\d+)\\)"));
    for (const MessageRequest& message : Ui().Messages()) {
      const QRegularExpressionMatch match = calculated.match(message.text);
      if (match.hasMatch()) return match.captured(1).toInt();
    }
    ADD_FAILURE() << "no checksum reported for " << path.toStdString();
    // The pattern captures digits only, so a real result is not negative and the caller can detect
    // failure with crc >= 0.
    return -1;
  }

  FreshConfigObjects fresh_;
  QTemporaryDir folder_;
  CJyxDoc doc_;
};

// A suspect checksum does not stop the load: the three objects exist afterwards although the file
// names none of them, and closing the document removes them.
TEST_F(SiteDataDocumentTest, TheThreeObjectsAreMandatory) {
  const QString path = PathOf("empty.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));  // a configuration with nothing in it
  EXPECT_EQ(doc_.Load(path), kLoadChecksumSuspect);
  ASSERT_NE(CDConfigGeneral::GetPointer(), nullptr);
  ASSERT_NE(CDSiteData::GetPointer(), nullptr);
  ASSERT_NE(CDScreenNav::GetPointer(), nullptr);
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConHardware(), QStringLiteral("Murv"));
  doc_.CloseSource();
  EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);
  EXPECT_EQ(CDSiteData::GetPointer(), nullptr);
  EXPECT_EQ(CDScreenNav::GetPointer(), nullptr);
}

TEST_F(SiteDataDocumentTest, SectionsRoundTripByteForByteWithAValidChecksum) {
  const QString path = PathOf("site.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));
  doc_.Load(path);
  CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
  CDSiteData& site = *CDSiteData::GetPointer();
  CDScreenNav& nav = *CDScreenNav::GetPointer();
  general.SetConType(QStringLiteral("47514 ISS 6"));
  general.SetConHardware(QStringLiteral("Pelko LED"));
  // A new controller model takes its lines and cards.
  CDInputsOutputs::GetPointer()->SizeIOLines();
  CDInputsOutputs::GetPointer()->BuildPortTable(1);
  general.SetKitVariant(-1);
  general.SetKitType(3);
  general.SetIntersectionDescription(QStringLiteral("Two\r\nlines"));
  site.SetUTCReqd(1);
  site.SetLastRedReqd(1);
  site.SetHCReqd(1);
  site.SetComplexity(2);
  site.SetKerbsideMatTestOutput(QStringLiteral("MAT1"));
  // Refreshes the navigator after the site flags are set, because which screens are available
  // depends on them; screen 42 needs the HC flag.
  site.UpdateScreenNav();
  // Moving on to 21 leaves 42 visited but no longer current, so the reload can check the two facts
  // separately.
  nav.SetCurrentScreen(42);
  nav.SetCurrentScreen(21);

  ASSERT_EQ(doc_.Save(), 0);
  const QByteArray first = ReadFile(path);
  EXPECT_EQ(SectionOf(first, "[ConfigGeneral]"), OnDisk(SaveSectionText(general)));
  EXPECT_EQ(SectionOf(first, "[Site Data]:"), OnDisk(SaveSectionText(site)));
  doc_.CloseSource();

  // A file written after a checksum pass loads clean and saves to the same bytes.
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  // The first file was written from values set in memory, the second and third from loaded ones.
  // Whole files are therefore compared between second and third, and only the three sections below
  // against the first.
  ASSERT_EQ(doc_.Save(), 0);
  const QByteArray second = ReadFile(path);
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetKitVariant(), 255);
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetIntersectionDescription(), QStringLiteral("Two\r\nlines"));
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 21);
  EXPECT_TRUE(CDScreenNav::GetPointer()->IsScreenVisited(42));
  EXPECT_EQ(CDSiteData::GetPointer()->GetComplexity(), 2);
  ASSERT_EQ(doc_.Save(), 0);
  const QByteArray third = ReadFile(path);
  EXPECT_EQ(third, second);
  // A kit value outside a byte was saved as the byte a load gives back: -1 as 255.
  EXPECT_TRUE(SectionOf(first, "[ConfigGeneral]").contains("\r\nKit Variant:255\r\n"));
  for (const char* header : {"[ConfigGeneral]", "[ScreenNav]", "[Site Data]:"}) {
    EXPECT_FALSE(SectionOf(third, header).isEmpty()) << header;
    EXPECT_EQ(SectionOf(third, header), SectionOf(first, header)) << header;
  }
  // indexOf returns -1 for a missing header, which would satisfy these comparisons too; the loop
  // above has already shown that each section is present.
  EXPECT_LT(third.indexOf("[ScreenNav]"), third.indexOf("[ConfigGeneral]"));
  EXPECT_LT(third.indexOf("[ConfigGeneral]"), third.indexOf("[Site Data]:"));
}

TEST_F(SiteDataDocumentTest, AChangedValueMakesTheFileSuspect) {
  const QString path = PathOf("changed.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));
  doc_.Load(path);
  ASSERT_EQ(doc_.Save(), 0);
  doc_.CloseSource();
  // A clean load before the edit shows that the later suspect result comes from the changed byte
  // alone.
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  doc_.CloseSource();

  QByteArray bytes = ReadFile(path);
  // The name is empty in a new configuration, so the label is followed directly by its line end.
  // The edit adds one X and leaves the stored checksum as it was.
  bytes.replace("Customer Name:\r\n", "Customer Name:X\r\n");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  // Closing flushes the buffered bytes, so the load reads the edited file in full.
  file.close();
  EXPECT_EQ(doc_.Load(path), kLoadChecksumSuspect);
}

TEST_F(SiteDataDocumentTest, AnOldFileIsCheckedAsWrittenThenConverted) {
  const QString oldFile = QStringLiteral(
      "[ConfigGeneral]\n"
      "Con Type:KX512 ISS 25 KTD LO\n"
      "CompatibilityNo:3\n"
      "**EOO\n"
      "[Site Data]:\n"
      "UTC Req'd:1\n"
      "Integ OTU Req'd:0\n"
      "**EOO\n");
  const QString path = PathOf("old.QSD");
  // The first pass carries a dummy checksum pair, just to make the load report the number it
  // calculated for this text.
  WriteConfigurationText(path, oldFile + QStringLiteral("[ConfigCrc]\nCrc:0,255\n**EOO\n"));
  const int crc = CalculatedChecksumOf(path);
  ASSERT_GE(crc, 0);

  // The same section text is written again with the real pair, whose second number is 255 minus
  // the first: 37 would give "Crc:37,218".
  WriteConfigurationText(path,
                         oldFile + QStringLiteral("[ConfigCrc]\nCrc:%1,%2\n**EOO\n").arg(crc).arg(255 - crc));
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  // The one "Con Type" line of the old file is split: type and issue stay in the type, and the
  // rest becomes the options, each followed by a blank.
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConType(), QStringLiteral("KX512 ISS 25"));
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConOptions(), QStringLiteral("KTD LO "));
  EXPECT_EQ(CDSiteData::GetPointer()->GetFreestandingOTUReqd(), 1);

  // Saved again it is a file of this format, clean on reload.
  ASSERT_EQ(doc_.Save(), 0);
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  // Saving raised the compatibility number from the 3 of the old file to 14, and the options
  // survive as a value of their own.
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetCompatibilityNo(), 14);
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConOptions(), QStringLiteral("KTD LO "));
}

}  // namespace

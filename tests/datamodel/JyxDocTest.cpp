#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "datamodel/ConfigCrc.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/SectionRegistry.h"
#include "foundation/DebugFlags.h"
#include "foundation/DotQZPFile.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

QString Marker() { return CDToolOptions::GetInstance()->GetCurrentEdit(); }
void SetMarker(const QString& path) { CDToolOptions::GetInstance()->SetCurrentEdit(path); }

class JyxDocTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    SetMarker(QStringLiteral("BLANK"));
  }
  QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(JyxDocTest, AFileWithOnlyTheChecksumOfTheDefaultObjectsLoadsClean) {
  // What the default mandatory objects add up to in their first checksum
  // pass (a pass may refresh what the next one adds).
  ASSERT_FALSE(doc.CreateMandatoryObjects());
  std::uint8_t crc = 0;
  doc.CalculateCrc(&crc);
  doc.CloseSource();

  const QString path = PathOf("crc.QSD");
  WriteFile(path, QStringLiteral("\uFEFF[ConfigCrc]\r\nCrc:%1,%2\r\n**EOO\r\n")
                      .arg(int(crc))
                      .arg(255 - int(crc))
                      .toUtf8());
  EXPECT_EQ(doc.Load(path), kLoadOk);
  EXPECT_NE(CDConfigCrc::GetPointer(), nullptr);
}

TEST_F(JyxDocTest, AfterAReloadTwoSavesGiveTheSameBytesWithTheChecksumLast) {
  const QString path = PathOf("fresh.QSD");
  WriteFile(path, "[ConfigCrc]\r\n**EOO\r\n");  // a configuration with nothing in it
  doc.Load(path);
  ASSERT_EQ(doc.Save(), 0);
  doc.CloseSource();
  EXPECT_EQ(doc.Load(path), kLoadOk);
  auto saved = [&] {
    EXPECT_EQ(doc.Save(), 0);
    return ReadFile(path);
  };
  const QByteArray first = saved();
  EXPECT_EQ(saved(), first);
  EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(first.endsWith("[ConfigCrc]\r\n" + first.mid(first.lastIndexOf("Crc:"))));
  doc.CloseSource();
  EXPECT_EQ(doc.Load(path), kLoadOk);
}

// The build's judging takes the configuration's text and makes the objects
// from it again afterwards: text held in memory reads as its file does, in
// whatever order its sections come.
TEST_F(JyxDocTest, TextHeldInMemoryIsMadeIntoTheObjectsAsItsFileWouldBe) {
  const QString path = PathOf("four.QSD");
  WriteFile(path, ReadFile(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD")));
  ASSERT_EQ(doc.Load(path), kLoadOk);
  const QByteArray text = doc.SavedText();
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetVolts(general->GetVolts() + 1);
  ASSERT_NE(doc.SavedText(), text);
  ASSERT_EQ(doc.RestoreText(text), kLoadOk);
  EXPECT_EQ(doc.SavedText(), text);

  // The general section moved after every other: the same objects.
  QByteArray reordered = text;
  const qsizetype start = reordered.indexOf("[ConfigGeneral]");
  const qsizetype end = reordered.indexOf("**EOO", start) + qsizetype(sizeof("**EOO\r\n") - 1);
  ASSERT_GT(start, 0);
  const QByteArray section = reordered.mid(start, end - start);
  reordered.remove(start, end - start);
  reordered.insert(reordered.indexOf("[ConfigCrc]"), section);
  ASSERT_EQ(doc.RestoreText(reordered), kLoadOk);
  EXPECT_EQ(doc.SavedText(), text);
}

TEST_F(JyxDocTest, SectionsNoObjectReadsAreSavedBackUnchangedBeforeTheChecksum) {
  // A file of this program's sections with, between them, a section whose
  // object is not part of the program, one it does not know at all, and
  // stray text that belongs to no section.
  const QString path = PathOf("kept.QSD");
  ASSERT_FALSE(doc.CreateMandatoryObjects());
  ASSERT_EQ(doc.SaveAs(path), 0);
  doc.CloseSource();
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QByteArray text = written.readAll();
  written.close();
  // A registry section whose class is not part of the program yet.
  const auto& rows = SectionRegistry::Rows();
  const auto notBuilt =
      std::find_if(rows.begin(), rows.end(), [](const SectionRow& row) { return !row.binding.IsBuilt(); });
  if (notBuilt == rows.end()) GTEST_SKIP() << "every section of the registry is read";
  const QByteArray header = notBuilt->header;
  const QByteArray io =
      header + "\r\nIOLine0:0,1,Det A,x:y,\r\nAspects:\r\n**SOA\r\nROW0: 1,\r\n**EOA\r\n**EOO\r\n";
  const QByteArray unknown = "[Tomorrow]\r\nA:\x01 \xC3\xA9,\r\n**EOO\r\n";
  const QByteArray general = "[ConfigGeneral]";
  ASSERT_TRUE(text.contains(general));
  // The stray text follows a section the program reads; what follows a kept
  // section up to the next header cannot be told from its own lines and is kept with it.
  text.insert(text.indexOf(general), "stray text\r\n" + unknown);
  text.insert(text.indexOf("[Site Data]:"), io + "\r\n");
  WriteFile(path, text);

  doc.Load(path);
  EXPECT_EQ(doc.UnreadSectionHeaders(),
            QStringList({QStringLiteral("[Tomorrow]"), QString::fromLatin1(header)}));
  ASSERT_EQ(doc.Save(), 0);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray saved = written.readAll();
  written.close();
  // In file order, after every section the program writes, before the checksum.
  EXPECT_TRUE(saved.contains(unknown + io + "\r\n[ConfigCrc]\r\n")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("stray text"));
  EXPECT_EQ(saved.count(header), 1);

  doc.CloseSource();
  EXPECT_TRUE(doc.UnreadSections().empty());
  EXPECT_EQ(doc.Load(path), kLoadOk) << "the kept sections take no part in the checksum";
  ASSERT_EQ(doc.Save(), 0);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), saved);
}

TEST_F(JyxDocTest, AnUnreadSectionWithAnInnerEndMarkerKeepsEveryLineThroughSaveAndReload) {
  const QString path = PathOf("inner.QSD");
  ASSERT_FALSE(doc.CreateMandatoryObjects());
  ASSERT_EQ(doc.SaveAs(path), 0);
  doc.CloseSource();
  QByteArray text = ReadFile(path);
  // Sections of a later version: one whose objects each end with "**EOO" and
  // whose last lines have no end marker, one with no end marker at all, and
  // one that ends as this program's sections do.
  QByteArray inner = "[Tomorrow]\r\nFirst:1\r\n**EOO\r\n";
  for (int n = 0; n < 46; ++n)
    inner += "After" + QByteArray::number(n) + ":" + QByteArray::number(n) + "\r\n";
  const QByteArray open = "[NoEnd]\r\nA:1\r\nB:2\r\n";
  const QByteArray closed = "[Closed]\r\nC:3\r\n**EOO\r\n";
  text.insert(text.indexOf("[ConfigGeneral]"), inner + open);
  text.insert(text.indexOf("[ConfigCrc]"), closed);
  WriteFile(path, text);

  EXPECT_EQ(doc.Load(path), kLoadOk);
  EXPECT_EQ(doc.UnreadSectionHeaders(), QStringList({"[Tomorrow]", "[NoEnd]", "[Closed]"}));
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray saved = ReadFile(path);
  EXPECT_TRUE(saved.contains(inner + open + closed + "[ConfigCrc]\r\n")) << saved.toStdString();
  doc.CloseSource();

  EXPECT_EQ(doc.Load(path), kLoadOk);
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_TRUE(ReadFile(path) == saved);
}

TEST_F(JyxDocTest, ASectionThatNeverEndsReportsTheEndOfFile) {
  DebugFlags::Set(1);
  const QString path = PathOf("open.QSD");
  WriteFile(path, "\xEF\xBB\xBF[ConfigCrc]\r\nCrc:0,255\r\n");
  // The section's object fails, the load goes on to its checksum test.
  EXPECT_NE(doc.Load(path), kLoadFailed);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDConfigCrc::Load")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Unable to load Object in CJyxDoc::Load")));
}

TEST_F(JyxDocTest, LoadConfigIssueWithoutIssueRecordsGives4096) {
  const QString path = PathOf("noissue.QSD");
  WriteFile(path, "\xEF\xBB\xBF[ConfigCrc]\r\nCrc:0,255\r\n**EOO\r\n");
  EXPECT_EQ(doc.LoadConfigIssue(path), kLoadFailed);
  EXPECT_EQ(CDConfigCrc::GetPointer(), nullptr);
  EXPECT_EQ(doc.LoadConfigIssue(PathOf("absent.QSD")), 2);
}

// The in-use marker: what CheckFileInUse answers and leaves, and what a close then releases.
TEST_F(JyxDocTest, TheInUseMarkerIsClaimedOnlyWhenFreeOrWhenTheUserTakesItBack) {
  const QString path = PathOf("site.QSD");
  const QString other = PathOf("other.QSD");
  struct Case {
    const char* what;
    QString markerBefore;
    std::uint32_t debug;
    int answer;  // to question 40181; 0 when no question may come
    int result;
    QString markerAfter;
    QString markerAfterClose;
  };
  const QString blank = QStringLiteral("BLANK");
  const Case cases[] = {
      {"empty marker", QString(), 0, 0, 0, path, blank},
      {"free marker", blank, 0, 0, 0, path, blank},
      {"another file", other, 0, 0, 0, other, other},
      {"this file, answered No", path, 0, kAnswerNo, 0, path, blank},
      {"this file, answered Yes", path, 0, kAnswerYes, 1, path, path},
      {"this file, debugging", path, 1, 0, 0, path, path},
  };
  for (const Case& c : cases) {
    SetMarker(c.markerBefore);
    DebugFlags::Set(c.debug);
    if (c.answer != 0) Ui().AnswerNext(40181, c.answer);
    Ui().ClearRecord();
    WriteFile(path, "[ConfigCrc]\r\n**EOO\r\n");
    EXPECT_EQ(doc.CheckFileInUse(path), c.result) << c.what;
    EXPECT_EQ(Ui().WasShown(40181), c.answer != 0) << c.what;
    EXPECT_EQ(Marker(), c.markerAfter) << c.what;
    doc.Load(path);
    doc.CloseSource();
    EXPECT_EQ(Marker(), c.markerAfterClose) << c.what;
  }
}

// A package is read through its unpacked source member: the claim on the
// package moves to the member the document holds, so that the close releases
// it and the next opening of the package is not taken for another session's.
// A claim that is another session's stays theirs.
TEST_F(JyxDocTest, ThePackagesClaimIsReleasedByTheClose) {
  const QString source = PathOf("site.QSD");
  WriteFile(source, "[ConfigCrc]\r\nCrc:0,255\r\n**EOO\r\n");
  const QString package = PathOf("site.QZP");
  {
    std::unique_ptr<DotQZPFile> zip = DotQZPFile::OpenOrCreate(package, true);
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(zip->Compress(source));
    ASSERT_TRUE(zip->Close());
  }
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    Ui().ClearRecord();
    EXPECT_EQ(doc.CheckFileInUse(package), 0);
    EXPECT_FALSE(Ui().WasShown(40181)) << "no other session edits it";
    doc.Load(package);
    EXPECT_EQ(Marker(), doc.GetSourceFileName());
    doc.CloseSource();
    EXPECT_EQ(Marker(), QStringLiteral("BLANK"));
  }
  SetMarker(PathOf("theirs.QSD"));
  doc.CheckFileInUse(package);
  doc.Load(package);
  doc.CloseSource();
  EXPECT_EQ(Marker(), PathOf("theirs.QSD"));
}

TEST_F(JyxDocTest, CloseReleasesOnlyAMarkerThatStillNamesThisFile) {
  const QString path = PathOf("mine.QSD");
  WriteFile(path, "[ConfigCrc]\r\n**EOO\r\n");
  SetMarker(QStringLiteral("BLANK"));
  doc.CheckFileInUse(path);
  doc.Load(path);
  SetMarker(PathOf("theirs.QSD"));
  doc.CloseSource();
  EXPECT_EQ(Marker(), PathOf("theirs.QSD"));
}

TEST_F(JyxDocTest, SaveAsMovesTheMarkerToTheNewFile) {
  const QString path = PathOf("a.QSD");
  WriteFile(path, "[ConfigCrc]\r\n**EOO\r\n");
  SetMarker(QStringLiteral("BLANK"));
  doc.CheckFileInUse(path);
  doc.Load(path);
  const QString copy = PathOf("b.QSD");
  ASSERT_EQ(doc.SaveAs(copy), 0);
  EXPECT_EQ(Marker(), copy);
  doc.CloseSource();
  EXPECT_EQ(Marker(), QStringLiteral("BLANK"));
}

TEST_F(JyxDocTest, OpeningFromTheShellNeedsTheFrameWithoutAMode) {
  const QString path = PathOf("shell.QSD");
  WriteFile(path, "[ConfigCrc]\r\n**EOO\r\n");
  int mode = 1;
  QString edited;
  CJyxDoc::SetShellHooks({[&] { return mode; },
                          [&](const QString& p, bool) {
                            edited = p;
                            return 1;
                          }});
  EXPECT_EQ(doc.OnOpenDocument(path), 0);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "WARNING!:\nSource file not loaded.\n\nApplication was not in correct mode to receive file.")));
  EXPECT_TRUE(edited.isEmpty());
  mode = 0;
  SetMarker(QStringLiteral("BLANK"));
  EXPECT_EQ(doc.OnOpenDocument(path), 1);
  EXPECT_EQ(edited, path);
  EXPECT_EQ(doc.OnOpenDocument(PathOf("absent.QSD")), 0);
  CJyxDoc::SetShellHooks({});
}

}  // namespace

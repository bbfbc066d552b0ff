/*
 * Tests how a document is loaded from and saved to a configuration file or a zip package, with
 * files in a temporary folder. A test writes bytes or fills the section objects, runs Load, Save
 * or SaveAs on the document, and then compares the result number, the failure cause, the objects
 * and the bytes on disk. The section objects are reached through static functions and not through
 * the document, so they are shared by the whole process, as is the switch
 * DocTestGeneral::failSave. A suspect checksum still leaves the objects in place, while a file
 * that is not a configuration leaves none.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "datamodel/ConfigCrc.h"
#include "datamodel/DocTestObjects.h"
#include "foundation/DebugFlags.h"
#include "foundation/DotQZPFile.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// The UTF-8 byte-order mark. It is three bytes long, and tests that join several texts rely on
// this when they cut it off with mid(3).
const QByteArray kMark("\xEF\xBB\xBF");

// Lines joined with CR LF after the byte-order mark, as the program writes them.
QByteArray SourceText(std::initializer_list<const char*> lines) {
  // The mark goes in front of every text made here, so a text that is to follow another one in the
  // same file has to lose it first.
  QByteArray text = kMark;
  for (const char* line : lines) text += QByteArray(line) + "\r\n";
  return text;
}

// The header lines of a file, in order.
QStringList Headers(const QByteArray& bytes) {
  // Splitting at the line feed leaves the carriage return on the pieces, and trimmed() takes it
  // off. The mark needs its own removal because trimmed() does not count it as white space: with
  // it in front, the first header would not start with '[' and would be missed.
  QStringList headers;
  for (const QByteArray& line : bytes.split('\n')) {
    const QString text = QString::fromUtf8(line).remove(QChar(0xFEFF)).trimmed();
    if (text.startsWith(u'[')) headers << text;
  }
  return headers;
}

// Gives each test its own folder and document. The folder is declared first, so it is destroyed
// last and the document never outlives the files it works on.
class BaseDocTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test writes to a folder that was
  // not made.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    DocTestGeneral::failSave = false;
  }
  // A test that fails an ASSERT returns at once, so the switch is put back here and not at the end
  // of the test that sets it. Left on, it would make saves in later tests fail.
  void TearDown() override { DocTestGeneral::failSave = false; }
  QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  QTemporaryDir folder;
  DocTestDocument doc;
};

// [TestGeneral] with an empty name and the count 11 adds 0 + 11 + 1 = 12 to the checksum.
TEST_F(BaseDocTest, TheStoredChecksumDecidesTheResult) {
  struct Case {
    const char* what;
    const char* count;
    std::vector<const char*> checksumLines;  // each makes one [ConfigCrc] section
    int result;
  };
  // The two numbers of a good line add up to 255: 12 + 243. With Count:12 the sum over the objects
  // is 13, which no longer matches the stored 12. In the last case 268 - 256 = 12 and -13 + 256 =
  // 243, so the pair is the same as in the first. A good line does not outweigh a half line that
  // comes after it.
  const Case cases[] = {
      {"matching checksum", "Count:11", {"Crc:12,243"}, kLoadOk},
      {"different calculated checksum", "Count:12", {"Crc:12,243"}, kLoadChecksumSuspect},
      {"complement wrong", "Count:11", {"Crc:12,12"}, kLoadChecksumSuspect},
      {"no checksum section", "Count:11", {}, kLoadChecksumSuspect},
      {"blank before the key", "Count:11", {" Crc:12,243"}, kLoadChecksumSuspect},
      {"only the first number", "Count:11", {"Crc:12"}, kLoadChecksumSuspect},
      {"a good line then a half line", "Count:11", {"Crc:12,243", "Crc:12"}, kLoadChecksumSuspect},
      {"values taken modulo 256", "Count:11", {"Crc:268,-13"}, kLoadOk},
  };
  for (const Case& c : cases) {
    QByteArray text = SourceText({"[TestGeneral]", "Name:", c.count, "**EOO"});
    // mid(3) drops the mark of the added section, as the mark may stand only at the start of the
    // file.
    for (const char* line : c.checksumLines) text += SourceText({"[ConfigCrc]", line, "**EOO"}).mid(3);
    const QString path = PathOf("checksum.QSD");
    WriteFile(path, text);
    EXPECT_EQ(doc.Load(path), c.result) << c.what;
    // Both objects exist after a suspect load too, even in the case whose file has no [ConfigCrc]
    // section at all. A suspect checksum is a warning about data that was read, not a refusal.
    EXPECT_NE(DocTestGeneral::GetPointer(), nullptr) << c.what;
    EXPECT_NE(CDConfigCrc::GetPointer(), nullptr) << c.what;
    // The next case writes to the same path, so the document is closed first.
    doc.CloseSource();
  }
}

// These files hold no section that can be read, and Load must refuse them with a cause that names
// the path and tells the user what is wrong, without leaving half a configuration behind.
TEST_F(BaseDocTest, AFileWithoutKnownSectionsIsNoConfiguration) {
  struct Case {
    QByteArray bytes;
    const char* cause;
  };
  // A configuration whose lines end in carriage returns alone, of a given size.
  const auto carriageReturnsOnly = [](bool mark, qsizetype size) {
    // There is no line feed anywhere in this text, so a reader that splits at line feeds sees the
    // whole file as one line.
    QByteArray text = mark ? kMark : QByteArray();
    text += "[TestGeneral]\rName:\rCount:11\r**EOO\r";
    // Items are added until the wanted size is reached, and the checksum section follows, so the
    // file ends up somewhat longer than asked.
    for (int n = 0; text.size() < size; ++n)
      text += "[TestItem]\rValue:" + QByteArray::number(n) + "\r**EOO\r";
    return text + "[ConfigCrc]\rCrc:12,243\r**EOO\r";
  };
  const char* noLineEnd = " is not a configuration file: its only line has no line end.";
  const char* carriageReturns =
      " is not a configuration file: its lines end with a carriage return alone, not with a carriage return "
      "and a line feed.";
  // A mark alone and lines of nothing but blanks count as empty, just like a file of zero bytes. A
  // missing line end is named as the cause only when the text itself is readable: the case with
  // refused bytes has no line end either, but gets the general cause. A lone "[ConfigCrc]" is a
  // known header and is still refused, because its line is not ended.
  const Case cases[] = {
      {SourceText({"stray text", "[Unknown]", "Key:1", "**EOO"}), " is not a configuration file."},
      {QByteArray::fromHex("0001feff80") + "garbage\r\n\x7f", " is not a configuration file."},
      {kMark + QByteArray("\xC0\x80\xF0\x9F\x98\x80"), " is not a configuration file."},
      {QByteArray(), " is empty."},
      {kMark, " is empty."},
      {SourceText({"", "   "}), " is empty."},
      {carriageReturnsOnly(true, 25 * 1024), carriageReturns},
      {carriageReturnsOnly(false, 25 * 1024), carriageReturns},
      {carriageReturnsOnly(true, 100 * 1024), carriageReturns},  // longer than a line read at once
      {kMark + QByteArray("[ConfigCrc]"), noLineEnd},
      {QByteArray("[ConfigCrc]"), noLineEnd},
      {kMark + QByteArray(40000, 'x'), noLineEnd},
  };
  for (const Case& c : cases) {
    const QString path = PathOf("none.QSD");
    WriteFile(path, c.bytes);
    EXPECT_EQ(doc.Load(path), kLoadFailed) << c.cause;
    EXPECT_EQ(doc.LastFailureCause(), path + QString::fromLatin1(c.cause));
    // Not even the objects that a configuration must have are made with their defaults; compare
    // the next test, where one known header is enough for that.
    EXPECT_EQ(DocTestGeneral::GetPointer(), nullptr) << "nothing is made of it";
    EXPECT_EQ(CDConfigCrc::GetPointer(), nullptr);
    EXPECT_TRUE(doc.GetSourceFileName().isEmpty());
  }
  // A file that cannot be opened gives the number 2 as the result, and a colon sets its cause
  // apart from the path.
  EXPECT_EQ(doc.Load(PathOf("missing.QSD")), 2);
  EXPECT_EQ(doc.LastFailureCause(), PathOf("missing.QSD") + QStringLiteral(": No such file or folder"));
}

// One known header makes the file a configuration, even with stray text before it and no value
// inside. TestGeneral is then made with the count 0, while the item collection, which may be
// absent, stays null. The checksum is suspect because the section holds no Crc line, yet the
// document takes the path and reports no failure cause.
TEST_F(BaseDocTest, AFileWithOnlyAChecksumSectionGetsTheMandatoryObjectsWithDefaults) {
  const QString path = PathOf("empty.QSD");
  WriteFile(path, SourceText({"stray text", "[ConfigCrc]", "**EOO", ""}));
  EXPECT_EQ(doc.Load(path), kLoadChecksumSuspect);
  EXPECT_TRUE(doc.LastFailureCause().isEmpty());
  ASSERT_NE(DocTestGeneral::GetPointer(), nullptr);
  EXPECT_EQ(DocTestGeneral::GetPointer()->count, 0);
  EXPECT_NE(CDConfigCrc::GetPointer(), nullptr);
  EXPECT_EQ(DocTestItems::GetPointer(), nullptr);
  EXPECT_EQ(doc.GetSourceFileName(), path);
}

// Round trip: what a save writes must load with a matching checksum and then be written again byte
// for byte.
TEST_F(BaseDocTest, SaveWritesCollectionsThenSingletonsThenTheChecksumAndReloadsClean) {
  DocTestGeneral::GetInstance()->name = QStringLiteral("Junction \u00e9");
  DocTestGeneral::GetInstance()->count = 200;
  DocTestItems::New()->value = 1;
  DocTestItems::New()->value = 2;
  CDConfigCrc::GetInstance();
  const QString path = PathOf("round.QSD");
  ASSERT_EQ(doc.SaveAs(path), 0);
  const QByteArray first = ReadFile(path);
  EXPECT_TRUE(first.startsWith(kMark));
  // The items were made after TestGeneral and still come first, so the order in the file follows
  // the kind of object and not the order of creation. The checksum section stands last, after
  // everything it sums up.
  EXPECT_EQ(Headers(first), (QStringList{"[TestItem]", "[TestItem]", "[TestGeneral]", "[ConfigCrc]"}));
  EXPECT_TRUE(first.endsWith("**EOO\r\n"));

  doc.CloseSource();
  // kLoadOk shows that the checksum worked out from the loaded objects equals the one saved, with
  // the letter beyond ASCII included.
  ASSERT_EQ(doc.Load(path), kLoadOk);
  ASSERT_NE(DocTestItems::GetPointer(), nullptr);
  ASSERT_EQ(DocTestItems::GetPointer()->size(), 2u);
  EXPECT_EQ(DocTestItems::GetPointer()->at(1)->value, 2);
  EXPECT_EQ(DocTestGeneral::GetPointer()->name, QStringLiteral("Junction \u00e9"));

  // Two saves in a row must not change the file. A checksum that carried on from the run before,
  // or a section written twice, would show up here as a difference.
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray second = ReadFile(path);
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadFile(path), second);
  EXPECT_EQ(second, first);
}

// The second section has no Name line, and the name from the first one stays: loading a section
// does not set the object back to its defaults. Only the keys that occur again are replaced, here
// Count 1 by 7.
TEST_F(BaseDocTest, ASingletonSectionReadTwiceGoesIntoTheSameObjectLaterValuesWinning) {
  const QString path = PathOf("twice.QSD");
  WriteFile(path, SourceText({"[TestGeneral]", "Name:first", "Count:1", "**EOO", "[TestGeneral]", "Count:7",
                              "**EOO"}));
  doc.Load(path);
  ASSERT_NE(DocTestGeneral::GetPointer(), nullptr);
  EXPECT_EQ(DocTestGeneral::GetPointer()->count, 7);
  EXPECT_EQ(DocTestGeneral::GetPointer()->name, QStringLiteral("first"));
}

TEST_F(BaseDocTest, UnknownSectionsAndStrayLinesAreSkippedWithADeveloperMessage) {
  // Switches on the developer messages that are counted below.
  DebugFlags::Set(1);
  const QString path = PathOf("stray.QSD");
  WriteFile(path,
            SourceText({"before", "[Unknown]", "Value:9", "**EOO", "", "[TestItem]", "Value:4", "**EOO"}));
  doc.Load(path);
  int skipped = 0;
  // The whole text is compared, so messages of other kinds do not disturb the count.
  for (const MessageRequest& m : Ui().Messages()) {
    if (m.text == QStringLiteral("Unable to identify source object in CJyxDoc::Load, Ignored")) ++skipped;
  }
  EXPECT_EQ(skipped, 5);  // "before", the header, its two lines, the blank line
  ASSERT_NE(DocTestItems::GetPointer(), nullptr);
  ASSERT_EQ(DocTestItems::GetPointer()->size(), 1u);
  EXPECT_EQ(DocTestItems::GetPointer()->at(0)->value, 4);
}

// A section that meets bytes it cannot read ends as if the file had ended there, but the document
// goes on with the lines that follow and still finds the next section.
TEST_F(BaseDocTest, RefusedBytesEndOnlyTheSectionTheyFallIn) {
  DebugFlags::Set(1);
  QByteArray text = SourceText({"[TestGeneral]", "Name:a"});
  // C0 80 is not valid UTF-8. The line is added as raw bytes, between two texts that are well
  // formed.
  text += QByteArray("Name:\xC0\x80x\r\n");
  text += SourceText({"Count:5", "**EOO", "[TestItem]", "Value:3", "**EOO"}).mid(3);
  const QString path = PathOf("refused.QSD");
  WriteFile(path, text);
  doc.Load(path);
  // The section reports an end of file although more lines follow. Its remaining lines, "Count:5"
  // and "**EOO", are then outside any section.
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in DocTestGeneral::Load")));
  ASSERT_NE(DocTestItems::GetPointer(), nullptr);
  ASSERT_EQ(DocTestItems::GetPointer()->size(), 1u);
  EXPECT_EQ(DocTestItems::GetPointer()->at(0)->value, 3);
  EXPECT_EQ(DocTestGeneral::GetPointer()->count, 0);  // its line came after the refused bytes
}

TEST_F(BaseDocTest, AFailedSaveLeavesThePreviousFileWhole) {
  const QString path = PathOf("keep.QSD");
  DocTestGeneral::GetInstance()->count = 3;
  CDConfigCrc::GetInstance();
  ASSERT_EQ(doc.SaveAs(path), 0);
  const QByteArray before = ReadFile(path);
  // The count is changed so that a file written in spite of the failure would differ from the
  // bytes kept in `before`. The two tests after this one use the same means.
  DocTestGeneral::GetInstance()->count = 4;
  DocTestGeneral::failSave = true;
  // The number comes back from the failing save, so the caller learns that nothing was stored.
  EXPECT_EQ(doc.Save(), 5);
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(BaseDocTest, ASaveIntoAReadOnlyFolderFailsAndLeavesThePreviousFileWhole) {
  const QString sub = PathOf("locked");
  ASSERT_TRUE(QDir().mkpath(sub));
  const QString path = sub + QStringLiteral("/site.QSD");
  DocTestGeneral::GetInstance()->count = 3;
  CDConfigCrc::GetInstance();
  ASSERT_EQ(doc.SaveAs(path), 0);
  const QByteArray before = ReadFile(path);
  DocTestGeneral::GetInstance()->count = 4;
  int result = 0;
  {
    // The lock lives for this block alone. It ends before the file is read back and before the
    // temporary folder has to be removed.
    ReadOnlyFolder locked(sub);
    // Where the folder stays writable the save would succeed and the check below would mean
    // nothing, so the test is skipped and not failed.
    if (!locked.Active()) GTEST_SKIP() << "this file system cannot make the folder read-only";
    result = doc.Save();
  }
  EXPECT_NE(result, 0);
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(BaseDocTest, AWriteThatFailsPartWayLeavesThePreviousFileWhole) {
  const QString path = PathOf("limit.QSD");
  DocTestGeneral::GetInstance()->count = 3;
  CDConfigCrc::GetInstance();
  ASSERT_EQ(doc.SaveAs(path), 0);
  const QByteArray before = ReadFile(path);
  // The mark, the header line and "Name:" take 3 + 15 + 5 = 23 bytes, so a limit of 40 bytes falls
  // inside the 5000 characters of the name: the write begins but cannot be completed.
  DocTestGeneral::GetInstance()->name = QString(5000, u'x');
  // Files of this process may not grow beyond 40 bytes for the save.
  int result = 0;
  {
    // The limit holds for the whole process, so it is kept to this block; a longer life would hit
    // other files written by the test program.
    const FileSizeLimit limit(40);
    ASSERT_TRUE(limit.Active());
    result = doc.Save();
  }
  EXPECT_NE(result, 0);
  EXPECT_EQ(ReadFile(path), before);
}

// The document must go on pointing to the last file that was really written. If it took the new
// path before the write, a later Save would go to a file that does not exist or is incomplete.
TEST_F(BaseDocTest, SaveAsTakesTheNewPathOnlyAfterTheWriteSucceeded) {
  const QString first = PathOf("first.QSD");
  CDConfigCrc::GetInstance();
  ASSERT_EQ(doc.SaveAs(first), 0);
  EXPECT_EQ(doc.GetSourceFileName(), first);
  EXPECT_TRUE(doc.HoldsInUseMarker());

  // The switch belongs to DocTestGeneral, so an object of that class is made before the save that
  // is meant to fail.
  DocTestGeneral::GetInstance();
  DocTestGeneral::failSave = true;
  const QString second = PathOf("second.QSD");
  EXPECT_NE(doc.SaveAs(second), 0);
  EXPECT_EQ(doc.GetSourceFileName(), first);
  // The failed save leaves no file under the new name either, not even an empty one.
  EXPECT_FALSE(QFileInfo::exists(second));

  EXPECT_NE(doc.SaveAs(PathOf("missing/third.QSD")), 0);
  EXPECT_EQ(doc.GetSourceFileName(), first);
}

TEST_F(BaseDocTest, AFileThatDoesNotOpenGivesItsCause) { EXPECT_EQ(doc.Load(PathOf("absent.QSD")), 2); }

// The extension decides how a file is read. A package that cannot be opened as a zip archive must
// not fall back to being read as text.
TEST_F(BaseDocTest, APackageThatDoesNotOpenIsAFailedLoadNeverReadAsText) {
  // A source file under a package name.
  const QString path = PathOf("text.qzp");
  // The same text under a .QSD name loads with a matching checksum, so the failure comes from the
  // package name alone.
  WriteFile(path, SourceText(
                      {"[TestGeneral]", "Name:", "Count:11", "**EOO", "[ConfigCrc]", "Crc:12,243", "**EOO"}));
  EXPECT_EQ(doc.Load(path), kLoadFailed);
  EXPECT_EQ(DocTestGeneral::GetPointer(), nullptr);
  EXPECT_EQ(doc.LastFailureCause(), QStringLiteral("The package %1 is not a zip archive.").arg(path));

  // A package without a source member, and an empty one, say so.
  const QString image = PathOf("image.QSB");
  WriteFile(image, QByteArray("\x01\x02", 2));
  const QString noSource = PathOf("nosource.QZP");
  {
    // The writer is closed, and the result checked, before the document opens the package: the
    // directory of a zip archive stands at its end.
    auto writer = DotQZPFile::OpenOrCreate(noSource, true);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->Compress(image));
    ASSERT_TRUE(writer->Close());
  }
  EXPECT_EQ(doc.Load(noSource), kLoadFailed);
  EXPECT_EQ(doc.LastFailureCause(),
            QStringLiteral("The package %1 holds no configuration (.QSD) member.").arg(noSource));
  // A package of zero bytes gets a cause of its own, apart from that of a file that is no zip
  // archive.
  const QString empty = PathOf("empty.QZP");
  WriteFile(empty, QByteArray());
  EXPECT_EQ(doc.Load(empty), kLoadFailed);
  EXPECT_EQ(doc.LastFailureCause(), QStringLiteral("The package %1 is empty.").arg(empty));
}

TEST_F(BaseDocTest, APackageIsReadThroughItsSourceMemberWhateverTheCaseOfItsExtension) {
  const QString source = PathOf("site.QSD");
  WriteFile(source, SourceText({"[TestGeneral]", "Name:", "Count:11", "**EOO", "[ConfigCrc]", "Crc:12,243",
                                "**EOO"}));
  // The second package is called site2 while its member is still site.QSD, so the member is not
  // looked up by the name of the package.
  for (const char* name : {"site.QZP", "site2.qzp"}) {
    const QString package = PathOf(name);
    {
      auto writer = DotQZPFile::OpenOrCreate(package, true);
      ASSERT_NE(writer, nullptr);
      ASSERT_TRUE(writer->Compress(source));
      ASSERT_TRUE(writer->Close());
    }
    // The bytes are kept to show that loading does not write to the package.
    const QByteArray bytes = ReadFile(package);
    EXPECT_EQ(doc.Load(package), kLoadOk) << name;
    ASSERT_NE(DocTestGeneral::GetPointer(), nullptr);
    EXPECT_EQ(DocTestGeneral::GetPointer()->count, 11);
    EXPECT_EQ(ReadFile(package), bytes);
    // site.QSD itself still lies in the folder, so the name the document gives is that of another,
    // unpacked copy.
    EXPECT_FALSE(QFileInfo::exists(doc.GetSourceFileName()));  // the unpacked member is gone again
    doc.CloseSource();
  }
}

}  // namespace

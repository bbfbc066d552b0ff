/*
 * Saves and loads PROM image files through CIPromDoc in a temporary folder, then checks the bytes
 * on disk, the result codes and the item table. The item table, the document context and the
 * general configuration are static state, so the fixture clears them between tests. A typical
 * round trip fills CIPromImage items, saves, empties the table, loads and compares. Expected files
 * are assembled by hand: Record makes one record and ImageFile puts the total and the checksum in
 * front. UseConfiguration has to run before a save whose packing or recorded "Prom CRC:" depends
 * on the controller model.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>

#include "datamodel/ConfigGeneral.h"
#include "foundation/DebugFlags.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FolderFlush.h"
#include "prom/ImageRecord.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// Takes ints so that values above 0x7F can be listed without narrowing errors; each is cut to its
// low byte.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

QByteArray U32(std::uint32_t value) {
  char bytes[4];
  // Fixes the byte order whatever the host uses. The explicit length on the next line matters
  // because the value may contain zero bytes: 31 becomes 1F 00 00 00.
  qToLittleEndian(value, bytes);
  return QByteArray(bytes, 4);
}

// One record is a six-byte header (id, offset, data length, each 16 bits, low byte first) followed
// by the data. Record(900, 0, "xyz") gives 84 03 00 00 03 00 78 79 7A. The length field holds 16
// bits, so data must not exceed 65535 bytes. Only the size needs casts: the 16-bit arguments
// promote to int, but a qsizetype would narrow inside the braces.
QByteArray Record(std::uint16_t id, std::uint16_t offset, const QByteArray& data) {
  return Bytes({id & 0xFF, id >> 8, offset & 0xFF, offset >> 8, static_cast<int>(data.size() & 0xFF),
                static_cast<int>(data.size() >> 8)}) +
         data;
}

// An image file of the given body, with its true total and checksum.
QByteArray ImageFile(const QByteArray& body) {
  // The total counts the body alone, not the eight header bytes, and the checksum is one pass over
  // the body with the final step applied.
  return U32(static_cast<std::uint32_t>(body.size())) + U32(CIPromImage::Checksum(&body, 0, true)) + body;
}

// A body of three items: 5 (two records), 6 (the empty record), 900 (one record).
QByteArray ThreeItems() {
  // The records take 8 + 8 + 6 + 9 = 31 bytes and start at body positions 0, 8, 16 and 22. Tests
  // that cut or alter the file rely on these positions, with 8 added for the file header.
  return Record(5, 0, "ab") + Record(5, 2, "cd") + Record(6, 0, {}) + Record(900, 0, "xyz");
}

class PromDocTest : public testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so no test works with an invalid
  // folder.
  void SetUp() override {
    CIPromImage::DeleteAll();
    CIPromDoc::SetContext({});
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    CIPromImage::DeleteAll();
    CIPromDoc::SetContext({});
    // The configuration goes too, or the model and CRC set by one test would still be there in the
    // next.
    CDConfigGeneral::DeleteInstance();
  }

  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // Writes the bytes to a file of that name in the test's folder; its path.
  QString WriteNamedFile(const QString& name, const QByteArray& bytes) const {
    ::WriteFile(PathOf(name), bytes);
    return PathOf(name);
  }

  // An open configuration of that controller model, whose "Prom CRC:" holds kUnset.
  static void UseConfiguration(const QString& hardware, const QString& source = {}, bool emulator = false) {
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(hardware);
    // Every call puts the marker back, so a CRC stored by an earlier save in the same test can't
    // be taken for one stored by the next.
    general->SetPromCrc(kUnset);
    PromDocContext context;
    // Both lambdas capture by value because the context is called during later saves, after this
    // function's parameters are gone.
    context.isEmulatorBuild = [emulator] { return emulator; };
    context.sourceFileName = [source] { return source; };
    CIPromDoc::SetContext(context);
  }
  // The "Prom CRC:" value the save stored, if it stored one.
  static std::optional<std::uint32_t> StoredPromCrc() {
    const std::int32_t value = CDConfigGeneral::GetInstance()->GetPromCrc();
    // The marker stands for "nothing stored", so a real checksum of exactly 0x5A5A5A5A would read
    // as none. Any other value is cast back to unsigned, since a checksum with its top bit set is
    // negative as an int32.
    if (value == kUnset) return std::nullopt;
    return static_cast<std::uint32_t>(value);
  }
  // Not 0, because 0 is a genuine checksum: an empty image has it.
  static constexpr std::int32_t kUnset = 0x5A5A5A5A;

  // A new fixture object is made for each test, so each test gets its own empty folder.
  QTemporaryDir folder_;
};

// The "<absent>" text tells an empty slot from an item that exists but holds no bytes.
QByteArray ItemBytes(std::uint16_t id) {
  const CIPromImage* item = CIPromImage::GetItem(id);
  return item ? item->Bytes() : QByteArray("<absent>");
}

// --- Saving ---

TEST_F(PromDocTest, AnEmptyImageSavesAsEightZeroBytesAndLoadsBack) {
  CIPromImage::CreateImage();
  CIPromDoc doc;
  ASSERT_EQ(doc.SaveTo(PathOf("Empty.QBN")), 0);
  // No items give a total of 0, and the checksum of nothing stays 0 even after the final step, so
  // both header fields are zero.
  EXPECT_EQ(ReadFile(PathOf("Empty.QBN")), QByteArray(8, '\0'));

  // Put in after the save, so the loop below shows that loading an empty image clears what the
  // table held.
  CIPromImage::GetOrCreateItem(3);
  CIPromDoc reader;
  EXPECT_EQ(reader.Load(PathOf("Empty.QBN")), 0);
  for (const auto& slot : *CIPromImage::GetImage()) EXPECT_EQ(slot, nullptr);
}

TEST_F(PromDocTest, SavedFileIsHeaderThenItemsInIdOrder) {
  // Items are created out of order (900, 6, 5, 7) so that the order in the file can only come from
  // the ids.
  CIPromImage::GetOrCreateItem(900)->WriteBytes(900, 0, "xyz");
  CIPromImage::GetOrCreateItem(6);  // the empty record is saved and counted
  CIPromImage::GetOrCreateItem(5)->WriteBytes(5, 0, "ab");
  CIPromImage::GetOrCreateItem(7)->WriteBytes(7, 0, {});  // no records: absent from the file
  CIPromDoc doc;
  ASSERT_EQ(doc.SaveTo(PathOf("Image.QBN")), 0);
  const QByteArray body = Record(5, 0, "ab") + Record(6, 0, {}) + Record(900, 0, "xyz");
  EXPECT_EQ(ReadFile(PathOf("Image.QBN")).toHex(' '), ImageFile(body).toHex(' '));
  EXPECT_EQ(doc.TotalSize(), static_cast<std::uint32_t>(body.size()));
  EXPECT_EQ(CIPromDoc::GetTotalSize(), static_cast<std::uint32_t>(body.size()));
}

TEST_F(PromDocTest, AnItemBeyond969RoundTripsByteForByte) {
  // Creating item 1000 grows the table to 1001 slots. It stays the bare empty record, whose id
  // 1000 is stored as E8 03.
  CIPromImage::GetOrCreateItem(1000);
  // 1501 words are one more than a 1500-word chunk, so this item has two records and the load has
  // to join them again.
  CIPromImage::GetOrCreateItem(823)->WriteWordsChunked(823, std::vector<std::uint16_t>(1501, 0xBEEF));
  const QByteArray item823 = ItemBytes(823);
  CIPromDoc doc;
  ASSERT_EQ(doc.SaveTo(PathOf("Big.QBN")), 0);
  const std::uint32_t saved = doc.StoredChecksum();

  CIPromImage::DeleteAll();
  CIPromDoc reader;
  ASSERT_EQ(reader.Load(PathOf("Big.QBN")), 0);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 1001u);
  EXPECT_EQ(ItemBytes(1000).toHex(' '), Bytes({0xE8, 0x03, 0, 0, 0, 0}).toHex(' '));
  EXPECT_EQ(ItemBytes(823), item823);
  EXPECT_EQ(reader.StoredChecksum(), saved);
  EXPECT_EQ(CIPromDoc::ComputeChecksum(), saved);

  // Saved again, the file is the same.
  const QByteArray first = ReadFile(PathOf("Big.QBN"));
  // Save takes no path; it writes to the one the reader was loaded from.
  ASSERT_EQ(reader.Save(), 0);
  EXPECT_EQ(ReadFile(PathOf("Big.QBN")), first);
}

TEST_F(PromDocTest, PromCrcIsStoredAfterTheWriteAndEqualsTheReloadedChecksum) {
  UseConfiguration(QStringLiteral("Kelmo"));
  CIPromImage::GetOrCreateItem(42)->WriteDword(42, 0, 0xDEADBEEF);
  CIPromDoc doc;
  ASSERT_EQ(doc.SaveTo(PathOf("Crc.QBN")), 0);
  const std::optional<std::uint32_t> stored = StoredPromCrc();
  ASSERT_TRUE(stored.has_value());

  CIPromImage::DeleteAll();
  // A temporary document is enough here, since the loaded items live in the static table and
  // outlast it.
  ASSERT_EQ(CIPromDoc().Load(PathOf("Crc.QBN")), 0);
  // The recorded value is compared with a checksum computed from items read back from disk, not
  // from those the save started with.
  EXPECT_EQ(*stored, CIPromDoc::ComputeChecksum());
  EXPECT_TRUE(QFile::exists(PathOf("Crc.QBN"))) << "a model without a package keeps the image loose";
  EXPECT_FALSE(QFile::exists(PathOf("Crc.QZP")));
}

TEST_F(PromDocTest, AnEmulatorBuildRecordsNoPromCrc) {
  UseConfiguration(QStringLiteral("Kelmo"), {}, /*emulator=*/true);
  CIPromImage::GetOrCreateItem(42)->WriteByte(42, 0, 1);
  // The same model records a CRC in the test above, so only the emulator flag can account for its
  // absence here.
  ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Emu.QSM")), 0);
  EXPECT_FALSE(StoredPromCrc().has_value());
}

TEST_F(PromDocTest, ASaveThatCannotOpenItsFileFailsWithTheCause) {
  UseConfiguration(QStringLiteral("Kelmo"));
  CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 1);
  WriteNamedFile("plain", "x");
  struct Case {
    const char* name;
    QString path;
    int cause;
  };
  // The result code tells the causes apart: a folder that doesn't exist gives 2, while a path
  // leading through a plain file and an empty path both give 3.
  const Case cases[] = {
      {"missing folder", PathOf("missing/Image.QBN"), 2},
      {"a file where a folder should be", PathOf("plain/Image.QBN"), 3},
      {"empty path", QString(), 3},
  };
  for (const Case& c : cases) {
    CIPromDoc doc;
    EXPECT_EQ(doc.SaveTo(c.path), c.cause) << c.name;
  }
  EXPECT_FALSE(StoredPromCrc().has_value());
}

TEST_F(PromDocTest, AFailedWriteKeepsTheOldFileAndRecordsNoPromCrc) {
  const QByteArray old = ImageFile(Record(1, 0, "old"));
  const QString path = WriteNamedFile("Image.QBN", old);
  UseConfiguration(QStringLiteral("Kelmo"));
  // 20000 bytes split into five records, so the new file would need 8 + 30 + 20000 = 20038 bytes,
  // far beyond the limit of 4096 set below.
  CIPromImage::GetOrCreateItem(1)->WriteBytesChunked(1, QByteArray(20000, 'n'));

  int result = 0;
  {
    // The limit object lives only in this block, so the checks after it run once it has been
    // destroyed.
    const FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active());
    result = CIPromDoc().SaveTo(path);
  }

  EXPECT_NE(result, 0);
  // The old file must be unchanged to the byte, so a failed save can't have written over it in
  // place.
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_FALSE(StoredPromCrc().has_value());
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"Image.QBN"})
      << "no temporary file is left";
}

// --- Packing into the .QZP ---

TEST_F(PromDocTest, WithoutAGeneralConfigurationNothingIsPackedOrRecorded) {
  PromDocContext context;
  context.sourceFileName = [source = WriteNamedFile("Site.QSD", "source")] { return source; };
  // UseConfiguration is not called, so only the source file name is known. The image then stays
  // loose even though a source file exists.
  CIPromDoc::SetContext(context);
  CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 1);
  ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSB")), 0);
  EXPECT_TRUE(QFile::exists(PathOf("Site.QSB")));
  EXPECT_FALSE(QFile::exists(PathOf("Site.QZP")));
}

TEST_F(PromDocTest, EveryPelkoModelPacksSourceAndImageAndLeavesNoLooseImage) {
  const QString source = WriteNamedFile("Site.QSD", "[ConfigGeneral]\r\n");
  for (const char* model : {"Pelko", "Pelko ELV", "Pelko LED"}) {
    UseConfiguration(QString::fromUtf8(model), source);
    // Each round starts from an empty table and, through the removal at its end, without a
    // package, so no model can pass on the work of the one before.
    CIPromImage::DeleteAll();
    CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, "EM99");
    CIPromImage::GetOrCreateItem(823)->WriteWordsChunked(823, std::vector<std::uint16_t>(2000, 7));

    ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSB")), 0) << model;
    EXPECT_FALSE(QFile::exists(PathOf("Site.QSB"))) << model;
    // Read before the reload, so that the value compared further down is the one the save
    // recorded.
    const std::optional<std::uint32_t> stored = StoredPromCrc();
    ASSERT_TRUE(stored.has_value()) << model;

    std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(PathOf("Site.QZP"), false);
    ASSERT_NE(package, nullptr) << model;
    // The package hands out file names for its members, and these are read like ordinary files
    // while the package is open.
    EXPECT_EQ(ReadFile(package->GetSourceFilename()), QByteArray("[ConfigGeneral]\r\n")) << model;
    CIPromImage::DeleteAll();
    ASSERT_EQ(CIPromDoc().Load(package->GetPromImageFilename()), 0) << model;
    EXPECT_EQ(*stored, CIPromDoc::ComputeChecksum()) << model;
    QString em;
    CIPromDoc::GetEMNumber(em);
    EXPECT_EQ(em, QStringLiteral("EM99")) << model;
    package->CloseWithoutSave();
    QFile::remove(PathOf("Site.QZP"));
  }
}

// The image file, or for a packaged model the package, is put in place by a
// rename; the folder is flushed after it, so that the rename outlives a power cut.
TEST_F(PromDocTest, TheFolderIsFlushedOnceTheImageOrThePackageIsInPlace) {
  struct Flush {
    QString folder;
    QByteArray image;
    bool package;
  };
  std::vector<Flush> flushes;
  const QString source = WriteNamedFile("Site.QSD", "[ConfigGeneral]\r\n");
  for (const char* model : {"Murv", "Pelko"}) {
    SCOPED_TRACE(model);
    UseConfiguration(QString::fromUtf8(model), source);
    const QString image =
        PathOf(QString::fromUtf8(model) == QStringLiteral("Murv") ? "Site.QBN" : "Site.QSB");
    // The callback takes the place of the real folder flush and runs inside SaveTo. It notes what
    // is on disk at that moment, which shows whether the rename came before the flush.
    FolderFlush::SetSyncFunction([&](const QString& folder, int) {
      flushes.push_back({folder, ReadFile(image), QFile::exists(PathOf("Site.QZP"))});
      return 0;
    });
    // Drops the entries of the previous model, so the count of one below applies to this save
    // alone.
    flushes.clear();
    CIPromImage::DeleteAll();
    CIPromImage::GetOrCreateItem(5)->WriteBytes(5, 0, "ab");
    ASSERT_EQ(CIPromDoc().SaveTo(image), 0);
    FolderFlush::SetSyncFunction({});
    const bool packed = QByteArray(model) == "Pelko";
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0].folder, QFileInfo(image).absolutePath());
    // For the packaged model there is no loose image at the time of the flush, so reading it gives
    // no bytes; for the other, the complete new file is already in place.
    EXPECT_EQ(flushes[0].image, packed ? QByteArray() : ImageFile(Record(5, 0, "ab")));
    EXPECT_EQ(flushes[0].package, packed);
  }
}

// A packaged configuration's image and its record go into the package from
// memory: the members are the bytes a plain configuration's save writes to its
// files, the folder never holds more than the source and the package, not
// even for a moment, and a reopen reads the image and what it was built from.
TEST_F(PromDocTest, APackagedImageGoesIntoThePackageFromMemoryAsAPlainSaveWritesIt) {
  const QString source = WriteNamedFile("Site.QSD", "[ConfigGeneral]\r\n");
  CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, "EM42");
  CIPromImage::GetOrCreateItem(823)->WriteWordsChunked(823, std::vector<std::uint16_t>(2000, 7));
  const ImageOrigin origin{"conditioning-fingerprint", "translation-fingerprint", false};

  // The plain save goes to a folder of its own, under the same file name. The test folder
  // therefore keeps only the source, and the record gets the same base name in both saves.
  QTemporaryDir plainFolder;
  ASSERT_TRUE(plainFolder.isValid());
  UseConfiguration(QStringLiteral("Murv"), source);
  CIPromDoc plain;
  plain.SetOrigin(origin);
  ASSERT_EQ(plain.SaveTo(plainFolder.filePath("Site.QSB")), 0);
  const QByteArray plainImage = ReadFile(plainFolder.filePath("Site.QSB"));
  const QByteArray plainRecord = ReadFile(plainFolder.filePath("Site.QBR"));
  ASSERT_FALSE(plainRecord.isEmpty());

  // The items stay as they are between the two saves, so any difference in the bytes would come
  // from the packing. The call also clears the CRC that the plain save stored.
  UseConfiguration(QStringLiteral("Pelko"), source);
  const auto folderHolds = [this] {
    // Hidden and system entries are listed as well, so a temporary file can't escape the check
    // through its attributes.
    return QDir(folder_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  std::vector<QStringList> atFlushes;
  FolderFlush::SetSyncFunction([&](const QString&, int) {
    atFlushes.push_back(folderHolds());
    return 0;
  });
  CIPromDoc packed;
  packed.SetOrigin(origin);
  // The result is kept and the callback cleared before it is asserted, because the callback refers
  // to local variables that are gone once a failed assertion leaves the test.
  const int result = packed.SaveTo(PathOf("Site.QSB"));
  FolderFlush::SetSyncFunction({});
  ASSERT_EQ(result, 0);
  const QStringList sourceAndPackage{"Site.QSD", "Site.QZP"};
  for (const QStringList& held : atFlushes) EXPECT_EQ(held, sourceAndPackage);
  EXPECT_EQ(folderHolds(), sourceAndPackage);

  std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(PathOf("Site.QZP"), false);
  ASSERT_NE(package, nullptr);
  const QString image = package->GetPromImageFilename();
  EXPECT_EQ(QFileInfo(image).fileName(), QStringLiteral("Site.QSB"));
  EXPECT_EQ(ReadFile(image), plainImage);
  // The record is found from the image's own path, so the two members have to sit side by side
  // when the package is open.
  EXPECT_EQ(ReadFile(ImageRecord::PathOf(image)), plainRecord);
  EXPECT_EQ(ReadFile(package->GetSourceFilename()), QByteArray("[ConfigGeneral]\r\n"));

  // The table still holds the items that were saved; without this, the EM number could come from
  // them and not from the package.
  CIPromImage::DeleteAll();
  CIPromDoc reopened;
  ASSERT_EQ(reopened.Load(image), 0);
  QString em;
  CIPromDoc::GetEMNumber(em);
  EXPECT_EQ(em, QStringLiteral("EM42"));
  EXPECT_EQ(reopened.StoredChecksum(), *StoredPromCrc());
  EXPECT_EQ(reopened.Origin().conditioning, origin.conditioning);
  EXPECT_EQ(reopened.Origin().translation, origin.translation);
  package->CloseWithoutSave();
}

// Loose copies of the image and its record beside the package (a killed run
// of an earlier version left them) go when the package is written.
TEST_F(PromDocTest, LooseCopiesBesideThePackageGoWhenItIsWritten) {
  const QString source = WriteNamedFile("Site.QSD", "[ConfigGeneral]\r\n");
  WriteNamedFile("Site.QSB", "stale image");
  WriteNamedFile("Site.QBR", "stale record");
  UseConfiguration(QStringLiteral("Pelko"), source);
  CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 1);
  ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSB")), 0);
  // The extra parentheses are needed because the commas inside the braces would otherwise split
  // the macro's arguments.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), (QStringList{"Site.QSD", "Site.QZP"}));
}

TEST_F(PromDocTest, AFailedPackingKeepsTheOldPackageAndRecordsNoPromCrc) {
  // An old package holding the source that must survive.
  const QString source = WriteNamedFile("Site.QSD", "old source");
  UseConfiguration(QStringLiteral("Pelko"), source);
  CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 1);
  ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSB")), 0);
  // The package as the first, successful save left it; each failing save below has to leave
  // exactly these bytes.
  const QByteArray oldPackage = ReadFile(PathOf("Site.QZP"));

  DebugFlags::Set(1);
  struct Case {
    const char* name;
    QString source;
  };
  const Case cases[] = {{"the source file is missing", PathOf("Gone.QSD")},
                        {"no source file is known", QString()}};
  for (const Case& c : cases) {
    // Sets the CRC back to the marker as well, so the value stored by the successful save can't
    // hide what the failing one does.
    UseConfiguration(QStringLiteral("Pelko"), c.source);
    // The byte differs from the 1 in the old package, so a package rewritten with the new image
    // would not compare equal.
    CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 2);
    EXPECT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSB")), 1) << c.name;
    EXPECT_EQ(ReadFile(PathOf("Site.QZP")), oldPackage) << c.name;
    EXPECT_FALSE(StoredPromCrc().has_value()) << c.name;
  }
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), (QStringList{"Site.QSD", "Site.QZP"}));
}

TEST_F(PromDocTest, AnEmulatorBuildIsNeitherPackedNorRecorded) {
  UseConfiguration(QStringLiteral("Pelko"), WriteNamedFile("Site.QSD", "source"), /*emulator=*/true);
  CIPromImage::GetOrCreateItem(1)->WriteByte(1, 0, 1);
  ASSERT_EQ(CIPromDoc().SaveTo(PathOf("Site.QSM")), 0);
  EXPECT_TRUE(QFile::exists(PathOf("Site.QSM")));
  EXPECT_FALSE(QFile::exists(PathOf("Site.QZP")));
  EXPECT_FALSE(StoredPromCrc().has_value());
}

// --- Loading ---

TEST_F(PromDocTest, AMissingFileIsAnEmptyImageAndKeepsTheItemsAlreadyThere) {
  CIPromImage::GetOrCreateItem(7)->WriteByte(7, 0, 9);
  const QByteArray before = ItemBytes(7);
  // Three ways of not being there: no such file, no such folder, and an empty path. Each counts as
  // success, and the document still takes over the path it was given.
  for (const QString& path : {PathOf("None.QBN"), PathOf("nofolder/None.QBN"), QString()}) {
    CIPromDoc doc;
    EXPECT_EQ(doc.Load(path), 0) << path.toStdString();
    EXPECT_EQ(ItemBytes(7), before);
    EXPECT_EQ(doc.FilePath(), path);
  }
}

TEST_F(PromDocTest, AMissingFileCreatesTheTableWhenThereIsNone) {
  EXPECT_EQ(CIPromDoc().Load(PathOf("None.QBN")), 0);
  ASSERT_NE(CIPromImage::GetImage(), nullptr);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 970u);
}

TEST_F(PromDocTest, AFileThatCannotBeOpenedIsAFailedLoad) {
  DebugFlags::Set(1);
  WriteNamedFile("plain", "x");
  // A folder bearing the image's name does exist, so it isn't treated as a missing file, and
  // neither is a path that leads through the plain file.
  QDir(folder_.path()).mkdir("folder.QBN");
  CIPromImage::GetOrCreateItem(7);
  for (const QString& path : {PathOf("folder.QBN"), PathOf("plain/Image.QBN")}) {
    EXPECT_EQ(CIPromDoc().Load(path), CIPromDoc::kLoadFailed) << path.toStdString();
  }
  EXPECT_NE(CIPromImage::GetItem(7), nullptr) << "a failed load leaves the table alone";
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages()[0].caption, QStringLiteral("CIPromDoc::Load File Open Error"));
  EXPECT_TRUE(Ui().Messages()[0].developer);
}

TEST_F(PromDocTest, AnExistingFileEmptiesEveryItemAndKeepsTheTableSize) {
  // Grows the table to 1001 slots. The load empties the slots but doesn't shrink the table, though
  // the file's highest id is 3.
  CIPromImage::GetOrCreateItem(1000)->WriteByte(1000, 0, 1);
  CIPromImage::GetOrCreateItem(5)->WriteByte(5, 0, 1);
  const QString path = WriteNamedFile("Image.QBN", ImageFile(Record(3, 0, "new")));
  ASSERT_EQ(CIPromDoc().Load(path), 0);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 1001u);
  EXPECT_EQ(ItemBytes(1000), QByteArray("<absent>"));
  EXPECT_EQ(ItemBytes(5), QByteArray("<absent>"));
  EXPECT_EQ(ItemBytes(3), Record(3, 0, "new"));
}

TEST_F(PromDocTest, LoadsEveryRecordOfEveryItem) {
  const QString path = WriteNamedFile("Image.QBN", ImageFile(ThreeItems()));
  CIPromDoc doc;
  ASSERT_EQ(doc.Load(path), 0);
  EXPECT_EQ(ItemBytes(5), Record(5, 0, "ab") + Record(5, 2, "cd"));
  EXPECT_EQ(ItemBytes(6), Record(6, 0, {}));
  EXPECT_EQ(ItemBytes(900), Record(900, 0, "xyz"));
  EXPECT_EQ(doc.TotalSize(), static_cast<std::uint32_t>(ThreeItems().size()));
}

TEST_F(PromDocTest, TheSameIdInTwoGroupsKeepsTheLaterGroup) {
  // A group is a run of neighbouring records with one id. Item 6 separates the two runs of item 5,
  // so the second run replaces the first instead of being added to it.
  const QByteArray body = Record(5, 0, "first") + Record(6, 0, "x") + Record(5, 0, "later");
  const QString path = WriteNamedFile("Image.QBN", ImageFile(body));
  // The table's checksum (item 5 once) differs from the file's, which counted both groups.
  EXPECT_EQ(CIPromDoc().Load(path), CIPromDoc::kLoadSuspect);
  EXPECT_EQ(ItemBytes(5), Record(5, 0, "later"));
  EXPECT_EQ(ItemBytes(6), Record(6, 0, "x"));
}

TEST_F(PromDocTest, BytesAfterTheStatedTotalAreIgnored) {
  // The extra bytes start with the last item's id, so they would read as its next record.
  const QByteArray extra = Record(900, 3, "more") + "junk";
  // The total says 31, so reading ends at file position 39, although the next two bytes are again
  // the id 900.
  const QString path = WriteNamedFile("Image.QBN", ImageFile(ThreeItems()) + extra);
  EXPECT_EQ(CIPromDoc().Load(path), 0);
  EXPECT_EQ(ItemBytes(900), Record(900, 0, "xyz"));
}

TEST_F(PromDocTest, AFlippedByteMakesTheLoadSuspectAndKeepsTheItems) {
  const QByteArray good = ImageFile(ThreeItems());
  struct Case {
    const char* name;
    int position;
    QByteArray item5;
  };
  // Position 8 + 6 is the first data byte of item 5, where 0x61 ^ 0x20 turns "a" into "A".
  // Position 5 lies in the stored checksum, so there the items are intact and the load is still
  // suspect.
  const Case cases[] = {
      {"a data byte", 8 + 6, Record(5, 0, "Ab") + Record(5, 2, "cd")},
      {"a byte of the stored checksum", 5, Record(5, 0, "ab") + Record(5, 2, "cd")},
  };
  for (const Case& c : cases) {
    QByteArray bad = good;
    bad[c.position] = static_cast<char>(bad[c.position] ^ 0x20);
    const QString path = WriteNamedFile("Image.QBN", bad);
    EXPECT_EQ(CIPromDoc().Load(path), CIPromDoc::kLoadSuspect) << c.name;
    EXPECT_EQ(ItemBytes(5), c.item5) << c.name;
    EXPECT_EQ(ItemBytes(900), Record(900, 0, "xyz")) << c.name;
  }
}

TEST_F(PromDocTest, AChecksumMismatchNamesBothValues) {
  DebugFlags::Set(1);
  QByteArray bad = ImageFile(Record(1, 0, "abc"));
  // The checksum field is stored low byte first, so these four bytes read as 0x44332211, which is
  // the value the message shows.
  bad[4] = 0x11, bad[5] = 0x22, bad[6] = 0x33, bad[7] = 0x44;
  EXPECT_EQ(CIPromDoc().Load(WriteNamedFile("Image.QBN", bad)), CIPromDoc::kLoadSuspect);
  const std::uint32_t computed = CIPromDoc::ComputeChecksum();
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("File Checksum (44332211), Calculated Checksum (%1)\nError in "
                                               "CIPromDoc::Load")
                                    .arg(computed, 0, 16)));
}

TEST_F(PromDocTest, AFileCutShortIsSuspectAndKeepsWhatWasReadCompletely) {
  const QByteArray body = ThreeItems();
  const QByteArray good = ImageFile(body);
  const QByteArray item5 = Record(5, 0, "ab") + Record(5, 2, "cd");
  const QByteArray absent("<absent>");
  struct Case {
    const char* name;
    QByteArray file;
    QByteArray item5, item6, item900;
  };
  // Each cut is counted from the file's start. With 8 + 7 bytes, the first record has its header
  // and one of its two data bytes, so nothing is kept; with 8 + 8 + 7, that record is whole and
  // stays while the second is dropped. An empty file is suspect, unlike a missing one, which loads
  // as 0.
  const Case cases[] = {
      {"an empty file", QByteArray(), absent, absent, absent},
      {"half a header", good.left(5), absent, absent, absent},
      {"header only, total says more", good.left(8), absent, absent, absent},
      {"inside the first record's data", good.left(8 + 7), absent, absent, absent},
      {"inside item 5's second record", good.left(8 + 8 + 7), Record(5, 0, "ab"), absent, absent},
      {"inside the last record", good.left(good.size() - 1), item5, Record(6, 0, {}), absent},
      {"one byte of the next id", good.left(8 + 16 + 1), item5, absent, absent},
  };
  for (const Case& c : cases) {
    CIPromImage::GetOrCreateItem(5)->WriteByte(5, 0, 0x55);  // must not survive any load
    EXPECT_EQ(CIPromDoc().Load(WriteNamedFile("Image.QBN", c.file)), CIPromDoc::kLoadSuspect) << c.name;
    EXPECT_EQ(ItemBytes(5).toHex(' '), c.item5.toHex(' ')) << c.name;
    EXPECT_EQ(ItemBytes(6).toHex(' '), c.item6.toHex(' ')) << c.name;
    EXPECT_EQ(ItemBytes(900).toHex(' '), c.item900.toHex(' ')) << c.name;
  }
}

TEST_F(PromDocTest, ARecordLengthBeyondTheFileIsNeitherReadNorAllocated) {
  // The total and the record both claim far more than the file holds.
  const QByteArray file = U32(0xFFFFFFF0) + U32(0) + Bytes({1, 0, 0, 0, 0xFF, 0xFF, 'a'});
  EXPECT_EQ(CIPromDoc().Load(WriteNamedFile("Image.QBN", file)), CIPromDoc::kLoadSuspect);
  EXPECT_EQ(CIPromImage::GetItem(1), nullptr);
}

TEST_F(PromDocTest, AnIdAbove969GrowsTheTableOnLoad) {
  const QString path = WriteNamedFile("Image.QBN", ImageFile(Record(5, 0, "a") + Record(40000, 0, "b")));
  ASSERT_EQ(CIPromDoc().Load(path), 0);
  // Slots are indexed by id, so id 40000 needs 40001 of them.
  EXPECT_EQ(CIPromImage::GetImage()->size(), 40001u);
  EXPECT_EQ(ItemBytes(40000), Record(40000, 0, "b"));
}

// --- The rest ---

TEST_F(PromDocTest, ResetDiscardsTheImageAndThePath) {
  CIPromImage::GetOrCreateItem(1);
  CIPromDoc doc;
  // Loading a missing file succeeds but still sets the path, which gives Reset something to clear.
  doc.Load(PathOf("None.QBN"));
  doc.Reset();
  EXPECT_EQ(CIPromImage::GetImage(), nullptr);
  EXPECT_TRUE(doc.FilePath().isEmpty());
  // Both static functions can be called with no table at all and then give 0.
  EXPECT_EQ(CIPromDoc::GetTotalSize(), 0u);
  EXPECT_EQ(CIPromDoc::ComputeChecksum(), 0u);
}

TEST_F(PromDocTest, TheEMNumberIsItem513OneCharacterPerByte) {
  QString text = QStringLiteral("Not Defined");
  CIPromDoc::GetEMNumber(text);
  EXPECT_EQ(text, QStringLiteral("Not Defined")) << "an absent item leaves the text";
  // The last byte, 0xE9, has to become the single character U+00E9; read as UTF-8, a lone E9 would
  // not be valid.
  CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, QByteArray("EM12/34\xE9"));
  CIPromDoc::GetEMNumber(text);
  EXPECT_EQ(text, QStringLiteral("EM12/34\u00E9"));
}

TEST_F(PromDocTest, TheImageChecksumIsOnePassOverTheFileBody) {
  const QString path = WriteNamedFile("Image.QBN", ImageFile(ThreeItems()));
  ASSERT_EQ(CIPromDoc().Load(path), 0);
  const QByteArray body = ThreeItems();
  // Summing item by item must give the same as one pass, so the final step may be applied only
  // once, after the last item.
  EXPECT_EQ(CIPromDoc::ComputeChecksum(), CIPromImage::Checksum(&body, 0, true));
}

}  // namespace

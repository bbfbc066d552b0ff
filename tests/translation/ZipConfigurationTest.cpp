// The compressed configuration source (item 836) and its CRC (item 837).
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <functional>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"
#include "translation/ZipConfiguration.h"

namespace {

// The text id under which the scripted UI counts the message box for firmware too old to store the
// source.
constexpr int kOldFirmwareBox = 41582;
// Letters that make 100 kilobytes of source compress to about 29 kilobytes.
constexpr int kVocabulary30K = 2;

// Text of `size` bytes, the same every run: words drawn from `vocabulary`
// letters, so that fewer letters compress better.
QByteArray SourceText(int size, int vocabulary) {
  QByteArray text;
  text.reserve(size);
  // The fixed seed makes the text, and so its compressed size, repeatable. The unsigned arithmetic
  // below wraps at 32 bits by definition.
  std::uint32_t state = 12345;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    const int letter = int((state >> 16) % unsigned(vocabulary));
    text += char('a' + letter);
    if ((state >> 8) % 7 == 0) text += ' ';
    if ((state >> 4) % 61 == 0) text += "\r\n";
  }
  // One pass can add a letter, a space and a line break, up to four bytes, so the loop may
  // overshoot the size by three.
  text.truncate(size);
  return text;
}

// The zlib CRC-32 over the plain source, not the packed bytes, which is what item 837 is expected
// to hold.
std::uint32_t Crc32(const QByteArray& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
}

struct Record {
  int offset;
  int length;
  QByteArray data;
};

// The records of an item as the image file holds them: [id][offset][length][data].
std::vector<Record> Records(unsigned id) {
  std::vector<Record> records;
  const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id));
  // An item absent from the image gives no records, so callers check the count before indexing.
  if (!item) return records;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(item->WriteToFile(buffer));
  const QByteArray bytes = buffer.data();
  // Words are stored low byte first. The cast to quint8 keeps a byte such as 0x80 from being
  // sign-extended where char is signed.
  const auto word = [&bytes](qsizetype at) {
    return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
  };
  // The header takes six bytes: the id, which is skipped, then offset and length. A record of 4096
  // data bytes therefore moves the position on by 4102.
  for (qsizetype at = 0; at + 6 <= bytes.size();) {
    Record record{word(at + 2), word(at + 4), {}};
    record.data = bytes.mid(at + 6, record.length);
    records.push_back(record);
    at += 6 + record.length;
  }
  return records;
}

// Supplies the translator with a source path and an emulator flag through the PromDocContext
// callbacks. They read the members when called, so a test can change either between builds.
class ZipConfigurationTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    // Only the path is set here; each test decides whether the file exists and what it holds.
    source_ = folder_.filePath(QStringLiteral("SITE.QSD"));
    PromDocContext context;
    context.isEmulatorBuild = [this] { return emulatorBuild_; };
    context.sourceFileName = [this] { return source_; };
    CIPromDoc::SetContext(std::move(context));
  }
  void TearDown() override {
    // The callbacks capture this fixture, so they must be gone before it is destroyed.
    CIPromDoc::SetContext({});
    CTZipConfiguration::DeleteInstance();
    TranslationTest::TearDown();
  }
  static void SetFirmware(const char* firmware) {
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Rask")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
  }
  // A fresh translator, as a run makes one; 836 then 837, as the walk calls them.
  static std::pair<ByteArray, UIntArray> Build() {
    // Deleting the old instance keeps the CRC of an earlier case from showing up in this one.
    CTZipConfiguration::DeleteInstance();
    CTZipConfiguration& zip = *CTZipConfiguration::GetInstance();
    // ZipConfig must come first: the CRC that the next call hands out belongs to the source it has
    // just compressed.
    ByteArray packed = zip.ZipConfig(836);
    UIntArray crc = zip.GetandSetConfigCrc(837);
    return {std::move(packed), std::move(crc)};
  }

  QString source_;
  bool emulatorBuild_ = false;
};

TEST_F(ZipConfigurationTest, OnlyKX512Issue4UpToBelow47514StoresTheSource) {
  const QByteArray text = SourceText(5000, 4);
  WriteFile(source_, text);
  struct Case {
    const char* firmware;
    bool emulator;
    bool stored;
    bool oldFirmware;
  } cases[] = {
      {"47514 ISS 1", false, false, false}, {"47514 ISS 6", false, false, false},
      {"KX512 ISS 3", false, false, true},  {"KX512 ISS 3", true, false, false},
      {"KX512 ISS 4", false, true, false},  {"KX513 ISS 8", false, true, false},
      {"KX512 ISS 25", true, false, false},
  };
  for (const Case& c : cases) {
    SetFirmware(c.firmware);
    emulatorBuild_ = c.emulator;
    // The cases share one report and one UI record; without clearing both, a warning or box from
    // an earlier row would be counted again.
    CTTranslate::ClearReportTexts();
    Ui().ClearRecord();
    const auto [packed, crc] = Build();
    EXPECT_EQ(packed.empty(), !c.stored) << c.firmware << c.emulator;
    // Firmware or an emulator build that rules out storing gives an empty CRC array, not the
    // single zero that a failed source gives.
    EXPECT_EQ(crc, c.stored ? UIntArray{Crc32(text)} : UIntArray()) << c.firmware << c.emulator;
    EXPECT_EQ(WarningLines(), c.oldFirmware
                                  ? QStringList{QStringLiteral("Compressed Configuration ") + LoadText(41574)}
                                  : QStringList())
        << c.firmware << c.emulator;
    EXPECT_EQ(Ui().CountShown(kOldFirmwareBox), c.oldFirmware ? 1 : 0) << c.firmware << c.emulator;
    EXPECT_TRUE(ErrorLines().isEmpty()) << c.firmware << c.emulator;
  }
}

TEST_F(ZipConfigurationTest, ASourceOf100KilobytesGoesInRecordsOf4096Bytes) {
  SetFirmware("KX512 ISS 25");
  const QByteArray text = SourceText(100 * 1024, kVocabulary30K);
  WriteFile(source_, text);
  MakeCleanConfiguration();
  CTTranslate translate;
  // Only errors fail this check; a result with warnings would still pass.
  EXPECT_NE(translate.DoTranslate(QStringLiteral("SITE")), CTTranslate::kErrors)
      << CTTranslate::GetErrorText().toStdString();
  const std::vector<Record> records = Records(836);
  // About 29 kilobytes fill seven records of 4096 bytes, 28672 in all, and leave a shorter eighth.
  // A change to the text generator can shift this count.
  ASSERT_EQ(records.size(), 8u);
  for (std::size_t r = 0; r < 7; ++r) {
    EXPECT_EQ(records[r].offset, int(r * 4096));
    EXPECT_EQ(records[r].length, 4096);
  }
  EXPECT_EQ(records[7].offset, 7 * 4096);
  EXPECT_GT(records[7].length, 0);
  EXPECT_LE(records[7].length, 4096);
  const std::vector<Record> crc = Records(837);
  ASSERT_EQ(crc.size(), 1u);
  EXPECT_EQ(crc[0].offset, 0);
  const std::uint32_t expected = Crc32(text);
  // The CRC record holds four bytes, compared here with the value as it lies in the host's memory.
  EXPECT_EQ(crc[0].data, QByteArray(reinterpret_cast<const char*>(&expected), 4));
}

// Three outcomes are told apart: a packed size past 48K is warned about but still stored, a source
// over 400000 bytes is warned about and dropped, and a missing file is an error. The pair 400000
// and 400001 pins the limit as inclusive; such runs of one letter pack very small, so only the
// source size decides.
TEST_F(ZipConfigurationTest, WhatTheCompressionReportsIsAnErrorOrAWarningOfTheItem) {
  SetFirmware("KX512 ISS 25");
  struct Case {
    const char* what;
    std::function<void(const QString&)> write;
    bool stored;
    int warning;
    int error;
  } cases[] = {
      {"compressed past 48K", [](const QString& path) { WriteFile(path, SourceText(100 * 1024, 8)); }, true,
       41580, 0},
      {"source over 400000 bytes", [](const QString& path) { WriteFile(path, QByteArray(400001, 'a')); },
       false, 41577, 0},
      {"source of 400000 bytes", [](const QString& path) { WriteFile(path, QByteArray(400000, 'a')); }, true,
       0, 0},
      {"source missing", [](const QString&) {}, false, 0, 41575},
  };
  for (const Case& c : cases) {
    // The last case writes nothing, so the file of the case before it must be removed for the
    // source to be missing.
    QFile::remove(source_);
    c.write(source_);
    CTTranslate::ClearReportTexts();
    const auto [packed, crc] = Build();
    EXPECT_EQ(!packed.empty(), c.stored) << c.what;
    if (c.warning == 41580) {
      // 49152 is 48 * 1024. Eight letters carry about three bits each against one bit for two
      // letters, which pushes the same 100 kilobytes past this size.
      EXPECT_GT(packed.size(), 49152u) << c.what;
    }
    // The CRC of a source that was not compressed is 0: a run starts without one.
    if (c.stored)
      EXPECT_NE(crc, UIntArray{0}) << c.what;
    else
      EXPECT_EQ(crc, UIntArray{0}) << c.what;
    // A warning joins the item description and the text with a space, an error with a dash between
    // spaces.
    EXPECT_EQ(WarningLines(),
              c.warning ? QStringList{GetItemIdDescription(836) + u' ' + LoadText(c.warning)} : QStringList())
        << c.what;
    EXPECT_EQ(ErrorLines(),
              c.error ? QStringList{GetItemIdDescription(836) + QStringLiteral(" - ") + LoadText(c.error)}
                      : QStringList())
        << c.what;
  }
}

TEST_F(ZipConfigurationTest, WithoutASourceFromTheViewNothingIsStored) {
  SetFirmware("KX512 ISS 25");
  DebugFlags::Set(1);
  // The callback now returns an empty path. That differs from a path to a missing file: it gives a
  // debug message instead of an error line, and the CRC is again a single zero.
  source_.clear();
  const auto [packed, crc] = Build();
  EXPECT_TRUE(packed.empty());
  EXPECT_EQ(crc, UIntArray{0});
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("No View pointer in CTZipConfiguration::ZipConfig")));
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace

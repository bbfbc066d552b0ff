/*
 * Tests how a configuration image file is loaded into two stores in memory and sent to a
 * programmer as Intel-hex lines. A test writes a file built by PromImageFile to a temporary
 * folder, loads it, and then either reads the lines one at a time or sends them through a
 * CPSerialPort that sits on a fake driver. FileFromLines turns lines back into bytes, so the
 * result can be compared with the file itself. The progress windows defined here count steps or
 * report Cancel at a chosen look, which ties a cancel to a point in the work and not to the clock.
 */
#include "link/CPPromBlow.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "foundation/StringTable.h"
#include "link/CPSerialPort.h"
#include "linksim/PromImageFiles.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kFileTooLarge = 41908;
constexpr int kChecksumMismatch = 42089;
constexpr int kOpenErrorCaption = 42088;

// A programmer's port that keeps what is written and offers a set room in its transmit queue.
class RecordingDriver : public SerialDriver {
 public:
  // The driver only borrows the array, so a test declares it before the port that comes to own the
  // driver.
  explicit RecordingDriver(QByteArray* written, int txFree) : written_(written), txFree_(txFree) {}
  // Takes every byte whatever TxFree says, so a test can see a line written although no room was
  // offered for it.
  int WriteBuffer(const char* bytes, int n, int& accepted) override {
    written_->append(bytes, n);
    accepted = n;
    return kSerialOk;
  }
  // The room never changes, however much is written, so a sender that needs more waits until
  // something other than the queue ends the wait.
  int TxFree() override { return txFree_; }
  int TxUsed() override { return 0; }
  int GetModemStatus() override { return kModemCts; }

 private:
  QByteArray* written_;
  int txFree_;
};

// Puts the data records of Intel-hex lines back at their addresses.
QByteArray FileFromLines(const QStringList& lines) {
  QByteArray file;
  for (const QString& line : lines) {
    // Without the colon, the digits decode to a count, two address bytes, a type, the data and a
    // checksum.
    const QByteArray record = QByteArray::fromHex(line.mid(1).toLatin1());
    // Five bytes are the least a record can have, when it holds no data. A type other than 0, such
    // as the 01 in :00000001FF, carries no image bytes.
    if (record.size() < 5 || record.at(3) != 0) continue;
    // Plain char may be signed, so without these casts a byte such as the 0x80 of address 0x8007
    // would turn negative.
    const int count = static_cast<std::uint8_t>(record.at(0));
    const int address =
        (static_cast<std::uint8_t>(record.at(1)) << 8) | static_cast<std::uint8_t>(record.at(2));
    if (file.size() < address + count) file.resize(address + count);
    // Four bytes stand before the data, and count ends the copy short of the checksum, which is
    // not verified here.
    file.replace(address, count, record.mid(4, count));
  }
  return file;
}

// Passing true starts again at the header line and false moves on, until an empty string marks the
// end. The end record is not in this list, because TransferImage adds it.
QStringList AllLines(CPPromBlow& reader) {
  QStringList lines{reader.GetNextHexLine(true)};
  for (QString line = reader.GetNextHexLine(false); !line.isEmpty(); line = reader.GetNextHexLine(false)) {
    lines.append(line);
  }
  return lines;
}

class PromBlowTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& file) {
    // The name is the same on each call, so a test loads one image before it writes the next.
    const QString path = dir_.filePath(QStringLiteral("image.QBN"));
    WriteFile(path, file);
    return path;
  }
  QTemporaryDir dir_;
};

TEST(HexRecord, IsAStandardDataRecordInCapitals) {
  // The last byte makes the whole record sum to zero modulo 256: count, address and text add up to
  // 0x459, and 0x100 - 0x59 is 0xA7.
  EXPECT_EQ(CPPromBlow::FormatHexRecord(11, 0x0010, "address gap"), ":0B0010006164647265737320676170A7");
  EXPECT_EQ(CPPromBlow::FormatHexRecord(0, 0, {}), ":0000000000");
  // These bytes add up to 0x300, whose low byte is already zero, so the checksum has to come out
  // as 00 and not as 100.
  EXPECT_EQ(CPPromBlow::FormatHexRecord(2, 0xFFFF, QByteArray("\xFF\x01", 2)), ":02FFFF00FF0100");
}

TEST_F(PromBlowTest, LinesReproduceTheFileByteForByte) {
  // The sizes lie on both sides of a full 16-byte line and of the 32767 bytes that fill the first
  // store; 40000 reaches well into the second.
  for (const int size : {1, 15, 16, 17, 32767, 32768, 40000}) {
    SCOPED_TRACE(size);
    const QByteArray file = PromImageFile(PatternBytes(size));
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(Write(file)), 0);
    const QStringList lines = AllLines(reader);
    EXPECT_EQ(lines.first(), CPPromBlow::FormatHexRecord(8, 0, file.left(8)));
    EXPECT_EQ(FileFromLines(lines), file);
    // A full line has 1 colon, 8 digits of count, address and type, 32 of data and 2 of checksum,
    // which makes 43.
    for (const QString& line : lines) EXPECT_LE(line.size(), 43);
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(PromBlowTest, AFullFirstStoreEndsWithFifteenBytesAndTheSecondStartsAt32775) {
  CPPromBlow reader;
  ASSERT_EQ(reader.Load(Write(PromImageFile(PatternBytes(32767 + 20)))), 0);
  ASSERT_NE(reader.GetStore(false), nullptr);
  ASSERT_NE(reader.GetStore(true), nullptr);
  EXPECT_EQ(reader.GetStore(false)->size(), 32767);
  EXPECT_EQ(reader.GetStore(true)->size(), 20);
  const QStringList lines = AllLines(reader);
  // One header line, then 32767 / 16 rounded up to 2048 lines, then 16 + 4 bytes from the second
  // store. Lines never join bytes of both stores.
  ASSERT_EQ(lines.size(), 1 + 2048 + 2);
  // The last line of the first store starts at 8 + 2047 * 16 = 32760, or 0x7FF8, and has 15 bytes
  // left to carry.
  EXPECT_TRUE(lines[2048].startsWith(QStringLiteral(":0F7FF800"))) << lines[2048].toStdString();
  // The second store goes on at 8 + 32767 = 32775, or 0x8007, so its addresses are no longer 8
  // above a multiple of 16.
  EXPECT_TRUE(lines[2049].startsWith(QStringLiteral(":10800700"))) << lines[2049].toStdString();
  EXPECT_TRUE(lines[2050].startsWith(QStringLiteral(":04801700"))) << lines[2050].toStdString();
}

TEST_F(PromBlowTest, The65535thImageByteIsRefused) {
  CPPromBlow full;
  // 65534 is twice 32767, the size of a full first store.
  EXPECT_EQ(full.Load(Write(PromImageFile(PatternBytes(65534)))), 0);
  CPPromBlow tooLarge;
  EXPECT_EQ(tooLarge.Load(Write(PromImageFile(PatternBytes(65535)))), CPPromBlow::kFailed);
  EXPECT_EQ(Ui().CountShown(kFileTooLarge), 1);
  // The size alone decides, so the user gets one message and not a second one about the checksum.
  EXPECT_FALSE(Ui().WasShown(kChecksumMismatch));
}

TEST_F(PromBlowTest, BytesAfterTheDeclaredLengthAreIgnoredAndNotChecksummed) {
  const QByteArray file = PromImageFile(PatternBytes(20)) + QByteArray("trailing");
  CPPromBlow reader;
  EXPECT_EQ(reader.Load(Write(file)), 0);
  EXPECT_EQ(reader.GetStore(false)->size(), 20);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(PromBlowTest, AChangedByteGivesBothChecksumsAsSignedDecimals) {
  QByteArray file = PromImageFile(PatternBytes(100));
  const QByteArray good = file;
  // Offset 50 lies behind the eight header bytes, so the image changes while the stored checksum
  // stays as it was.
  file[50] = static_cast<char>(file[50] ^ 0x10);
  CPPromBlow reader;
  EXPECT_EQ(reader.Load(Write(file)), CPPromBlow::kFailed);
  ASSERT_EQ(Ui().CountShown(kChecksumMismatch), 1);
  const auto stored = static_cast<int>(reader.StoredChecksum());
  const auto computed = static_cast<int>(reader.ComputedChecksum());
  EXPECT_NE(stored, computed);
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kChecksumMismatch), {stored, computed}));

  // A stored checksum with the top bit set reads as a negative number.
  QByteArray negative = good;
  // Header bytes 4 to 7 hold the checksum with the lowest byte first, so these four read as
  // 0xFFFFFFF0, which is -16 as a signed int.
  negative.replace(4, 4, QByteArray("\xF0\xFF\xFF\xFF", 4));
  CPPromBlow other;
  EXPECT_EQ(other.Load(Write(negative)), CPPromBlow::kFailed);
  EXPECT_TRUE(Ui().Messages().back().text.startsWith(QStringLiteral("File Checksum (-16), ")));
}

TEST_F(PromBlowTest, FewerBytesThanDeclaredAreJudgedByTheChecksum) {
  QByteArray file = PromImageFile(PatternBytes(100));
  // The header still declares 100 bytes and only 90 follow. There is no message of its own for a
  // short file.
  file.chop(10);
  CPPromBlow reader;
  EXPECT_EQ(reader.Load(Write(file)), CPPromBlow::kFailed);
  EXPECT_TRUE(Ui().WasShown(kChecksumMismatch));
}

TEST_F(PromBlowTest, ACancelDuringTheLoadFailsWithoutAMessage) {
  QByteArray file = PromImageFile(PatternBytes(1000));
  file[20] = static_cast<char>(file[20] ^ 1);  // the checksum would fail too
  Ui().CancelProgressAfter(2);
  CPPromBlow reader;
  EXPECT_NE(reader.LoadWithProgress(Write(file)), 0);
  // With the damaged byte in place, a load that ran to its end would have left a checksum message
  // here.
  EXPECT_TRUE(Ui().Messages().empty());
  ASSERT_FALSE(Ui().ProgressTexts().empty());
  EXPECT_EQ(Ui().ProgressTexts().front(), QStringLiteral("Loading configuration File"));
}

TEST_F(PromBlowTest, TheProgressBarStepsInTenths) {
  struct CountingWindow : ProgressWindow {
    void SetCaption(const QString&) override {}
    void SetText(const QString&) override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void StepIt() override { ++steps; }
    void SetPos(int) override {}
    void SetPercent(int) override {}
    bool IsCancelled() const override { return false; }
    int steps = 0;
  };
  CountingWindow window;
  CPPromBlow reader;
  reader.SetProgressWindow(&window);
  ASSERT_EQ(reader.Load(Write(PromImageFile(PatternBytes(1000)))), 0);
  EXPECT_EQ(window.steps, 10);
  // Below ten bytes there is no tenth to step.
  window.steps = 0;
  reader.SetProgressWindow(&window);
  // The loop goes up to done equal to the total, so even a finished count of nine moves nothing.
  for (std::uint32_t done = 0; done <= 9; ++done) EXPECT_EQ(reader.UpdateProgress(9, done), 0);
  EXPECT_EQ(window.steps, 0);
}

TEST_F(PromBlowTest, AFileThatCannotBeOpenedShowsTheSystemTextUnderItsCaption) {
  CPPromBlow reader;
  EXPECT_EQ(reader.Load(dir_.filePath(QStringLiteral("missing.QBN"))), CPPromBlow::kFailed);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages().back().caption, LoadText(kOpenErrorCaption));
  // The wording comes from the system and can differ between machines, so it only has to be
  // present.
  EXPECT_FALSE(Ui().Messages().back().text.isEmpty());
}

TEST_F(PromBlowTest, AnEmptyImageFails) {
  CPPromBlow reader;
  EXPECT_EQ(reader.Load(Write(PromImageFile({}))), CPPromBlow::kFailed);
  // Three bytes are fewer than the eight of a header.
  EXPECT_EQ(reader.Load(Write("abc")), CPPromBlow::kFailed);
}

TEST(PromBlowLines, DeclaredLengthZeroGivesTheHeaderThenNothing) {
  CPPromBlow reader;
  // Nothing was loaded, so the header bytes are zero and only the count of 8 enters the sum: 0x100
  // - 8 is 0xF8.
  EXPECT_EQ(reader.GetNextHexLine(true), QStringLiteral(":080000000000000000000000F8"));
  EXPECT_EQ(reader.GetNextHexLine(false), QString());

  // Declared outside the block so that it outlives the port, whose driver writes through a pointer
  // to it.
  QByteArray written;
  {
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<RecordingDriver>(&written, 1024)));
    EXPECT_EQ(reader.TransferImage(*port), 0);
  }
  EXPECT_EQ(written, ":080000000000000000000000F8\r\n:00000001FF\r\n");
}

class PromBlowTransferTest : public PromBlowTest {
 protected:
  // Sends the image through a fresh port and returns the bytes written; the outcome of
  // TransferImage goes to result.
  QByteArray Transfer(CPPromBlow& reader, int txFree, int* result) {
    QByteArray written;
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<RecordingDriver>(&written, txFree)));
    *result = reader.TransferImage(*port);
    return written;
  }
};

TEST_F(PromBlowTransferTest, TheProgrammerReceivesEveryLineAndTheEndLine) {
  const QByteArray file = PromImageFile(PatternBytes(100));
  CPPromBlow reader;
  ASSERT_EQ(reader.Load(Write(file)), 0);
  int result = -1;
  const QByteArray written = Transfer(reader, 1024, &result);
  EXPECT_EQ(result, 0);
  QStringList lines = QString::fromLatin1(written).split(QStringLiteral("\r\n"));
  // The text ends with CR LF, so the split leaves an empty last piece. Any other last piece would
  // be an unfinished line.
  ASSERT_EQ(lines.takeLast(), QString());
  // Header, 100 / 16 rounded up to 7 data lines, and the end line.
  EXPECT_EQ(lines.size(), 1 + 7 + 1);
  EXPECT_EQ(lines.last(), QStringLiteral(":00000001FF"));
  EXPECT_EQ(FileFromLines(lines), file);
}

TEST_F(PromBlowTransferTest, ACancelWhileWaitingForRoomStillWritesTheLineAndTheEndLine) {
  // Cancel is seen at the second look: the first is before the first data
  // line, the second in the wait for room.
  struct CancellingWindow : ProgressWindow {
    void SetCaption(const QString&) override {}
    void SetText(const QString&) override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void StepIt() override {}
    void SetPos(int) override {}
    void SetPercent(int) override {}
    bool IsCancelled() const override { return ++looks >= 2; }
    mutable int looks = 0;
  };
  const QByteArray file = PromImageFile(PatternBytes(100));
  CPPromBlow reader;
  ASSERT_EQ(reader.Load(Write(file)), 0);
  CancellingWindow window;
  // Attached after Load, so that loading cannot use up any of the counted looks.
  reader.SetProgressWindow(&window);
  int result = -1;
  // A queue too full for any line: the wait polls the Cancel button.
  const QByteArray written = Transfer(reader, 10, &result);
  EXPECT_EQ(result, CPPromBlow::kFailed);
  const QStringList lines = QString::fromLatin1(written).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // The header, the one data line that was waiting, and the end line; the other six data lines are
  // never sent.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1], CPPromBlow::FormatHexRecord(16, 8, file.mid(8, 16)));
  EXPECT_EQ(lines[2], QStringLiteral(":00000001FF"));
}

// A programmer's port with a transmit queue of its own, which the wire
// empties by a few bytes each time the queue is looked at.
class QueueingDriver : public SerialDriver {
 public:
  QueueingDriver(QByteArray* wire, int size, int perLook) : wire_(wire), size_(size), perLook_(perLook) {}
  int WriteBuffer(const char* bytes, int n, int& accepted) override {
    // Takes only what still fits and reports a short write for the rest, so a sender that ignores
    // the room loses bytes.
    accepted = std::min<int>(n, size_ - static_cast<int>(queue_.size()));
    queue_.append(bytes, accepted);
    return accepted < n ? kSerialTxShort : kSerialOk;
  }
  // Each look first moves up to perLook_ bytes to the wire and then counts what is left, so
  // polling takes the place of time.
  int TxUsed() override {
    wire_->append(queue_.left(perLook_));
    queue_.remove(0, std::min<qsizetype>(perLook_, queue_.size()));
    return static_cast<int>(queue_.size());
  }
  // Goes through TxUsed, so asking for room also drains the queue.
  int TxFree() override { return size_ - TxUsed(); }
  int ClearTxBuffer() override {
    // Kept apart from the wire so that a test can prove something was really dropped.
    discarded += queue_;
    queue_.clear();
    return kSerialOk;
  }
  int GetModemStatus() override { return kModemCts; }

  QByteArray discarded;

 private:
  QByteArray* wire_;
  QByteArray queue_;
  int size_;
  int perLook_;
};

// Cancel is seen at the given look at the Cancel button.
struct CancelAtLook : ProgressWindow {
  explicit CancelAtLook(int look) : cancelAt(look) {}
  void SetCaption(const QString&) override {}
  void SetText(const QString&) override {}
  void SetRange(int, int) override {}
  void SetStep(int) override {}
  void StepIt() override {}
  void SetPos(int) override {}
  void SetPercent(int) override {}
  // Once reached, the cancel stays on for every later look.
  bool IsCancelled() const override { return ++looks >= cancelAt; }
  int cancelAt;
  mutable int looks = 0;
};

// A cancel while the lines go, or while the last of the image drains, drops
// what the port still queues: the end line follows what had left, at once.
TEST_F(PromBlowTest, ACancelDropsWhatThePortStillQueuesBeforeTheEndLine) {
  const QByteArray file = PromImageFile(PatternBytes(400));
  struct Case {
    const char* name;
    int queueSize;
    int cancelAtLook;
  };
  const int dataLines = (400 + 15) / 16;
  // The 4096-byte queue takes the whole text, 29 + 25 * 45 = 1154 characters, so look 27 comes
  // after the 25 data lines. The 200-byte queue cannot hold the header and four data lines, 209
  // characters, at once.
  const Case cases[] = {
      {"while the lines go", 200, 4},
      {"while the image drains", 4096, dataLines + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(Write(file)), 0);
    QByteArray allLines;
    {
      // A second reader supplies the expected text, so the one under test starts its transfer with
      // no lines read.
      CPPromBlow again;
      ASSERT_EQ(again.Load(Write(file)), 0);
      for (const QString& line : AllLines(again)) allLines += line.toLatin1() + "\r\n";
    }
    CancelAtLook window(c.cancelAtLook);
    reader.SetProgressWindow(&window);
    QByteArray wire;
    auto driver = std::make_unique<QueueingDriver>(&wire, c.queueSize, 10);
    // Taken before the move: the port then owns the driver, and the reference is good for as long
    // as the port lives.
    QueueingDriver& queue = *driver;
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::move(driver)));
    EXPECT_EQ(reader.TransferImage(*port), CPPromBlow::kFailed);
    EXPECT_FALSE(queue.discarded.isEmpty()) << "nothing was dropped";
    ASSERT_TRUE(wire.endsWith(":00000001FF\r\n"));
    // The end line is 11 characters plus CR LF.
    const QByteArray before = wire.chopped(13);
    // The wire takes ten bytes at a look, so what left may stop in the middle of a line; it only
    // has to be a prefix.
    EXPECT_TRUE(allLines.startsWith(before)) << "what left before the end line is not the image's start";
    EXPECT_LT(before.size(), allLines.size());
    EXPECT_EQ(wire.count(":00000001FF"), 1);
  }
}

}  // namespace

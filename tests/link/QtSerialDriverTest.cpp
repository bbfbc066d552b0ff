#include "link/QtSerialDriver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "link/SerialClock.h"
#include "link/SerialStatus.h"
#include "linksim/PseudoTerminal.h"

namespace {

// A serial clock the test moves on by hand, installed while it lives. The
// wire takes its time, or none: a far end that takes every byte at once.
class HandClock : public SerialClock {
 public:
  explicit HandClock(bool wireTakesTime) : wireTakesTime_(wireTakesTime) { SerialClock::Install(this); }
  ~HandClock() override { SerialClock::Install(nullptr); }
  qint64 NowMs() override { return nowNs_ / 1000000; }
  qint64 NowUs() override { return nowNs_ / 1000; }
  bool WireTakesTime(const QString&) override { return wireTakesTime_; }
  void AdvanceNs(qint64 ns) { nowNs_ += ns; }

 private:
  bool wireTakesTime_;
  qint64 nowNs_ = 1000000000;
};

std::unique_ptr<QtSerialDriver> OpenOn(const PseudoTerminal& line) {
  int status = kSerialSystemError;
  std::unique_ptr<QtSerialDriver> driver = QtSerialDriver::Open(line.SlavePath(), 1050, 1050, status);
  EXPECT_EQ(status, kSerialOk);
  return driver;
}

int Write(QtSerialDriver& driver, const QByteArray& bytes) {
  int accepted = 0;
  driver.WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()), accepted);
  return accepted;
}

// Reads everything the driver sends through the master side, but holds off
// for a while first so the line's buffer fills, as a programmer that is busy
// or reads slowly does.
QByteArray ReadSlowly(int masterFd, qsizetype expected, std::chrono::milliseconds pause,
                      const std::atomic<bool>& stop) {
  std::this_thread::sleep_for(pause);
  QByteArray received;
  char chunk[512];
  while (received.size() < expected && !stop) {
    pollfd waiting{masterFd, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    const ssize_t n = ::read(masterFd, chunk, sizeof chunk);
    if (n > 0) received.append(chunk, n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  return received;
}

QByteArray Pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace

// A peer that stops reading lets the line fill: the driver must take that as
// no room yet (short writes) and go on once the peer reads again, never as a
// lost link.
TEST(QtSerialDriverTest, AFullLineIsNoRoomYetAndTheWholeTransferArrives) {
  const HandClock noWireTime(false);  // only the peer's pause holds the bytes back
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  int status = kSerialSystemError;
  std::unique_ptr<QtSerialDriver> driver = QtSerialDriver::Open(line.SlavePath(), 1050, 1050, status);
  ASSERT_EQ(status, kSerialOk);
  ASSERT_EQ(driver->SetParams(19200, 'N', 8, 1), kSerialOk);

  const QByteArray image = Pattern(20 * 1024);
  std::atomic<bool> stop{false};
  QByteArray received;
  std::thread peer(
      [&] { received = ReadSlowly(line.MasterFd(), image.size(), std::chrono::milliseconds(600), stop); });

  int sent = 0;
  int shortWrites = 0;
  int lastStatus = kSerialOk;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sent < image.size() && std::chrono::steady_clock::now() < deadline) {
    int accepted = 0;
    lastStatus =
        driver->WriteBuffer(image.constData() + sent, static_cast<int>(image.size()) - sent, accepted);
    sent += accepted;
    if (lastStatus == kSerialTxShort) {
      ++shortWrites;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else if (lastStatus != kSerialOk) {
      break;
    }
  }
  // Whatever is still queued goes out before the peer is asked for all of it.
  while (driver->TxUsed() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const int queued = driver->TxUsed();
  if (sent < image.size() || queued != 0) stop = true;
  peer.join();

  EXPECT_NE(lastStatus, kSerialLinkLost);
  EXPECT_EQ(sent, image.size());
  EXPECT_EQ(queued, 0);
  EXPECT_GT(shortWrites, 0) << "the peer's pause never filled the line";
  EXPECT_TRUE(received == image) << "received " << received.size() << " of " << image.size() << " bytes";
  EXPECT_EQ(driver->ReadChar(), kSerialNoData);  // the link is still up
}

// The peer going away mid-transfer is still a lost link.
TEST(QtSerialDriverTest, APeerThatHangsUpWhileTheLineIsFullIsALostLink) {
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  int status = kSerialSystemError;
  std::unique_ptr<QtSerialDriver> driver = QtSerialDriver::Open(line.SlavePath(), 1050, 1050, status);
  ASSERT_EQ(status, kSerialOk);

  const QByteArray image = Pattern(20 * 1024);
  int sent = 0;
  int lastStatus = kSerialOk;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool hungUp = false;
  while (lastStatus != kSerialLinkLost && std::chrono::steady_clock::now() < deadline) {
    int accepted = 0;
    lastStatus = driver->WriteBuffer(image.constData() + (sent % image.size()), 512, accepted);
    sent += accepted;
    if (lastStatus == kSerialTxShort && !hungUp) {
      line.CloseMaster();
      hungUp = true;
    }
    if (lastStatus != kSerialOk) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(hungUp);
  EXPECT_EQ(lastStatus, kSerialLinkLost);
  EXPECT_EQ(driver->ReadChar(), kSerialLinkLost);
}

// A byte counts as queued until it can have left the wire: each leaves one
// character time (start bit, data bits, parity bit, stop bits) after the one
// before. A pseudo-terminal takes the bytes at once and its system queue
// counts none of them, so only the wire clock holds them here.
TEST(QtSerialDriverTest, AByteIsQueuedUntilItCanHaveLeftTheWire) {
  struct Case {
    long baud;
    char parity;
    int dataBits;
    int stopBits;
    int bits;  // a character's bits on the line
  };
  const Case cases[] = {
      {9600, 'N', 8, 1, 10}, {19200, 'E', 7, 1, 10}, {9600, 'E', 8, 2, 12},
      {2400, 'N', 7, 1, 9},  {38400, 'o', 8, 1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.baud) + c.parity + std::to_string(c.dataBits) + std::to_string(c.stopBits));
    HandClock clock(true);
    PseudoTerminal line;
    ASSERT_TRUE(line.IsOpen());
    std::unique_ptr<QtSerialDriver> driver = OpenOn(line);
    ASSERT_TRUE(driver);
    ASSERT_EQ(driver->SetParams(c.baud, c.parity, c.dataBits, c.stopBits), kSerialOk);
    const qint64 characterNs = c.bits * 1000000000LL / c.baud;

    ASSERT_EQ(Write(*driver, QByteArray(100, 'x')), 100);
    EXPECT_EQ(driver->TxUsed(), 100);
    EXPECT_EQ(driver->TxFree(), 1050 - 100);
    clock.AdvanceNs(40 * characterNs + characterNs / 2);  // the 41st byte is half out
    EXPECT_EQ(driver->TxUsed(), 60);
    clock.AdvanceNs(59 * characterNs);
    EXPECT_EQ(driver->TxUsed(), 1);
    clock.AdvanceNs(characterNs / 2 + 1000);  // the clock counts whole microseconds
    EXPECT_EQ(driver->TxUsed(), 0);
    EXPECT_EQ(driver->TxFree(), 1050);
  }
}

// Bytes taken while others are on the wire leave after them; bytes taken
// after an idle spell leave from then on, not from when the wire fell idle.
TEST(QtSerialDriverTest, TheWireSendsBytesOneAfterAnotherFromWhenTheyAreTaken) {
  HandClock clock(true);
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  std::unique_ptr<QtSerialDriver> driver = OpenOn(line);
  ASSERT_TRUE(driver);
  ASSERT_EQ(driver->SetParams(9600, 'N', 8, 1), kSerialOk);
  const qint64 characterNs = 10 * 1000000000LL / 9600;
  // Half-way through characters, as the clock counts whole microseconds.
  ASSERT_EQ(Write(*driver, QByteArray(10, 'a')), 10);
  clock.AdvanceNs(5 * characterNs + characterNs / 2);
  ASSERT_EQ(Write(*driver, QByteArray(10, 'b')), 10);
  EXPECT_EQ(driver->TxUsed(), 15);  // the first ten are out after ten character times, these after twenty
  clock.AdvanceNs(24 * characterNs + characterNs / 2);  // then idle for ten character times
  EXPECT_EQ(driver->TxUsed(), 0);
  ASSERT_EQ(Write(*driver, QByteArray(10, 'c')), 10);
  EXPECT_EQ(driver->TxUsed(), 10);
  clock.AdvanceNs(5 * characterNs + characterNs / 2);
  EXPECT_EQ(driver->TxUsed(), 5);
}

// Discarding the transmit queue drops what Qt holds, what the system holds
// and what the wire clock still counts: the queue is empty at once, the
// dropped bytes never reach the far end, and the line goes on.
TEST(QtSerialDriverTest, ADiscardDropsWhatIsQueuedAndTheLineGoesOn) {
  {
    HandClock clock(true);
    PseudoTerminal line;
    ASSERT_TRUE(line.IsOpen());
    std::unique_ptr<QtSerialDriver> driver = OpenOn(line);
    ASSERT_TRUE(driver);
    ASSERT_EQ(driver->SetParams(9600, 'N', 8, 1), kSerialOk);
    ASSERT_EQ(Write(*driver, QByteArray(300, 'x')), 300);
    EXPECT_EQ(driver->TxUsed(), 300);
    EXPECT_EQ(driver->ClearTxBuffer(), kSerialOk);
    EXPECT_EQ(driver->TxUsed(), 0);
  }
  // A far end that reads nothing: the device fills and Qt holds the rest.
  const HandClock clock(false);
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  std::unique_ptr<QtSerialDriver> driver = OpenOn(line);
  ASSERT_TRUE(driver);
  const QByteArray chunk = Pattern(512);
  qint64 sent = 0;
  int held = 0;
  for (int round = 0; round < 400 && held == 0; ++round) {
    sent += Write(*driver, chunk);
    held = driver->TxUsed();
  }
  ASSERT_GT(held, 0) << "the device never filled";
  EXPECT_EQ(driver->ClearTxBuffer(), kSerialOk);
  EXPECT_EQ(driver->TxUsed(), 0);
  ASSERT_EQ(Write(*driver, "END"), 3);

  QByteArray received;
  char bytes[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!received.endsWith("END") && std::chrono::steady_clock::now() < deadline) {
    const ssize_t n = ::read(line.MasterFd(), bytes, sizeof bytes);
    if (n > 0) {
      received.append(bytes, n);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ASSERT_TRUE(received.endsWith("END"));
  EXPECT_LE(received.size() - 3, sent - held) << "bytes that were still queued arrived";
  EXPECT_EQ(driver->ReadChar(), kSerialNoData);  // the link is still up
}

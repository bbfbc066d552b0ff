#include "link/QtSerialDriver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <thread>

#include "link/SerialStatus.h"
#include "linksim/PseudoTerminal.h"

namespace {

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

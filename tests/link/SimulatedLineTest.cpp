#include <gtest/gtest.h>

#include <QThread>
#include <vector>

#include "link/CPSerialPort.h"
#include "link/SerialClock.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedLinkTest.h"

// The simulated line itself: on a busy machine the tests against simulated
// peers must still see what the program does, not how late the machine ran
// the program or the peer. Each case makes the machine late on purpose.

namespace {

// A command and its answer line (then CR LF), and a second pair.
constexpr QByteArrayView kCommand = "AB";
constexpr QByteArrayView kAnswer = "AB:1234";
constexpr QByteArrayView kNextCommand = "CD";
constexpr QByteArrayView kNextAnswer = "CD:5";

class SimulatedLineTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    controller_.SetReply(kCommand.toByteArray(), kAnswer.toByteArray());
    controller_.SetReply(kNextCommand.toByteArray(), kNextAnswer.toByteArray());
    controller_.SetEcho(false);
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
  }

  void TearDown() override {
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  CPSerialPort& Port() { return *port_; }
  void Command(QByteArrayView text) {
    ASSERT_EQ(CPSerialPort::WriteStringTimed(Port(), text.toByteArray() + '\r', kTerminatorNone, 1000),
              kSerialOk);
  }

  SerialPortHandle port_;
};

// A slow controller counts what the program sends while one of its answers is
// still incomplete. The program takes an answer line at its CR and sends its
// next command while the LF is still on its way: that is no input into the
// answer, even when the machine lets the controller look for input only long
// after the program has sent it.
TEST_F(SimulatedLineTest, InputIsCountedWhileTheAnswerIsIncompleteHoweverLateTheControllerLooks) {
  struct Case {
    const char* name;
    int bytesRead;  // of the answer, before the program sends its next command
    int stallAfterByte;
    int expected;
  } cases[] = {
      {"after the CR", static_cast<int>(kAnswer.size()) + 1, static_cast<int>(kAnswer.size()) + 1, 0},
      {"after the CR, the controller looking at once", static_cast<int>(kAnswer.size()) + 1, 0, 0},
      {"in the middle", 3, 3, 1},
      {"in the middle, the controller looking at once", 3, 0, 1},
  };
  controller_.SetByteDelayMs(50);
  int before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stallAfterByte > 0) controller_.StallAfterByte(c.stallAfterByte, 300);
    Command(kCommand);
    QByteArray answer;
    for (int i = 0; i < c.bytesRead; ++i) {
      const int byte = CPSerialPort::ReadCharTimed(Port(), 2000);
      ASSERT_GE(byte, 0);
      answer.append(static_cast<char>(byte));
    }
    Command(kNextCommand);
    QByteArray rest;
    ASSERT_EQ(CPSerialPort::ReadStringTimed(Port(), rest, 64, '\n', 3000), kSerialOk);
    EXPECT_EQ(answer + rest, kAnswer.toByteArray() + '\r');
    // The answer to the next command ends the exchange.
    ASSERT_EQ(CPSerialPort::ReadStringTimed(Port(), rest, 64, '\n', 3000), kSerialOk);
    EXPECT_EQ(rest, kNextAnswer.toByteArray() + '\r');
    EXPECT_EQ(controller_.InputWhileAnswering() - before, c.expected);
    before = controller_.InputWhileAnswering();
  }
}

// A program the machine runs only now and then still sees a slow line at its
// pace on the serial clock its time-outs read: were the controller's pauses
// kept on the wall clock, its bytes would seem to come ever faster.
TEST_F(SimulatedLineTest, AProgramRunLateStillSeesASlowLineAtItsPace) {
  controller_.SetByteDelayMs(50);
  controller_.SetReply(kCommand.toByteArray(), "AB:1234567890");
  Command(kCommand);
  std::vector<qint64> at;
  for (int i = 0; i < 8; ++i) {
    ASSERT_GE(CPSerialPort::ReadCharTimed(Port(), 2000), 0);
    at.push_back(SerialClock::Current().NowMs());
    QThread::msleep(120);  // the program is not run meanwhile
  }
  // Each byte is read at most one look of the program after it came.
  EXPECT_GE(at.back() - at.front(), 7 * 50 - 20);
  QByteArray rest;
  EXPECT_EQ(CPSerialPort::ReadStringTimed(Port(), rest, 64, '\n', 3000), kSerialOk);
}

// Slow: a controller the machine leaves unrun for three and a half seconds in
// the middle of a slow answer stops the serial clock meanwhile. The program
// sees one late byte, never a quiet line: all the answer is drained before
// the line counts as quiet.
TEST_F(SimulatedLineTest, AControllerRunLateMidAnswerMakesNoQuietLine) {
  controller_.SetByteDelayMs(50);
  controller_.StallAfterByte(4, 3500);
  Command(kCommand);
  ASSERT_GE(CPSerialPort::ReadCharTimed(Port(), 2000), 0);
  bool quiet = false;
  EXPECT_EQ(CPSerialPort::DrainUntilQuiet(Port(), 200, 30000, quiet), static_cast<int>(kAnswer.size()) + 1);
  EXPECT_TRUE(quiet);
}

// A peer reading at the line rate keeps its pace on the serial clock, as the
// port's wire clock does: however late the machine runs the program, the
// transmit queue empties when the wire can have sent the last byte, and the
// peer has then taken all but its last chunk, not fewer.
TEST_F(SimulatedLineTest, APeerReadingAtTheLineRateKeepsPaceWithTheWireClock) {
  constexpr int kBytes = 480;  // 250 ms at 19,200 baud, ten bits a character
  controller_.SetSilent(true);
  controller_.ReadAtLineRate(16);
  const QByteArray bytes(kBytes, 'x');
  const qint64 start = SerialClock::Current().NowMs();
  ASSERT_EQ(CPSerialPort::WriteBufferTimed(Port(), bytes.constData(), kBytes, 1000), kSerialOk);
  while (CPSerialPort::IsTxEmpty(Port()) == 0) QThread::msleep(30);  // the program is not run meanwhile
  const qint64 emptyAfter = SerialClock::Current().NowMs() - start;
  const qsizetype taken = controller_.Received().size();
  EXPECT_GE(emptyAfter, 249);
  EXPECT_LE(emptyAfter, 251 + SettledLineClock::kLargestStepMs);
  EXPECT_GE(taken, kBytes - 16);
  EXPECT_TRUE(controller_.AwaitAllRead());
}

}  // namespace

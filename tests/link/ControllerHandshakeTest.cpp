/*
 * Runs ControllerHandshake::Connect over an open port to a simulated controller and checks its
 * result, where 0 means connected and 1 means not. Each test sets up the far side first, for
 * example with a banner, silence or modem lines that are off, and then calls Connect. The outcome
 * is read from what the controller received, the messages shown and the steps noted by the
 * recording activity.
 */
#include "link/ControllerHandshake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "linksim/RecordingActivity.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"

namespace {

class HandshakeTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
  }
  void TearDown() override {
    // The port handle goes before the base class takes the simulated link down, the reverse of the
    // order in SetUp.
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  SerialPortHandle port_;
  RecordingActivity activity_;
};

TEST_F(HandshakeTest, ThePromptConnectsAtTheFirstAttempt) {
  // These bytes are already on the line when Connect starts. One "/" received shows that they did
  // not cost a second attempt.
  controller_.Send("stale bytes");
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 10, activity_), 0);
  EXPECT_EQ(controller_.CountReceived("/"), 1);
  EXPECT_EQ(activity_.texts, QStringList{LoadText(41855)});
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(HandshakeTest, TheBannerConnectsAndIsDrained) {
  controller_.SetHandshakeReply("\r\nVELTRIX TRAFFIC\r\nKX512 ISS31\r\nREADY\r\n");
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 10, activity_), 0);
  EXPECT_EQ(controller_.CountReceived("/"), 1);
  EXPECT_EQ(activity_.backwardSteps, 2);
  // Nothing of the three banner lines may be left for the next reader of the port.
  EXPECT_EQ(CPSerialPort::IsRxEmpty(*port_), 1);
}

// A pseudo-terminal (as a virtual serial port) cannot report its modem
// lines: they count as on, and the log says so once for the port.
TEST_F(HandshakeTest, APortWithoutModemLinesConnectsAndTheLogSaysSoOnce) {
  const QString logName = QStringLiteral("no-modem-lines.dbg");
  const QString logPath = TestEnvironment::HomeFolder() + QStringLiteral("/Documents/") + logName;
  // A log left by an earlier run could add to the count checked at the end.
  QFile::remove(logPath);
  Debug_Initialise(logName, 1);
  CPSerialPort::SetModemLineSource(nullptr);  // the device's own lines
  EXPECT_GT(CPSerialPort::IsCtsOn(*port_), 0);
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 2, activity_), 0);
  EXPECT_EQ(controller_.CountReceived("/"), 1);
  EXPECT_EQ(Ui().CountShown(41881), 0);
  Debug_Initialise(QString(), 0);
  QFile log(logPath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  log.close();
  QFile::remove(logPath);
  EXPECT_EQ(text.count(QStringLiteral("cannot report its modem lines")), 1);
}

TEST_F(HandshakeTest, NoAttemptsOrCtsOffNeverConnect) {
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 0, activity_), 1);
  EXPECT_EQ(Ui().CountShown(41881), 1);
  modemLines_ = 0;
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 1, activity_), 1);
  // The record is not cleared in between, so this is the second failure's message on top of the
  // first.
  EXPECT_EQ(Ui().CountShown(41881), 2);
  // Gives a byte on its way 50 ms to arrive, so that an empty record means nothing was sent.
  CPSerialPort::WaitMs(port_.get(), 50);
  EXPECT_TRUE(controller_.Received().isEmpty());
}

TEST_F(HandshakeTest, CancelStopsWithoutTheFailureMessage) {
  controller_.SetSilent(true);
  activity_.cancelAfterSteps = 2;  // the text, then the first attempt's step
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 10, activity_), 1);
  EXPECT_EQ(controller_.CountReceived("/"), 1);
  EXPECT_TRUE(Ui().Messages().empty());
}

// Slow: about 1.6 s per attempt.
TEST_F(HandshakeTest, ASilentPortFailsAfterTheConfiguredAttempts) {
  controller_.SetSilent(true);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 2, activity_), 1);
  // Two attempts of 1,600 ms less 100 ms of tolerance give at least 3,100 ms. There is no upper
  // limit, so a slow machine does not fail the test.
  EXPECT_GE(clock.elapsed(), 2 * 1600 - 100);
  EXPECT_EQ(controller_.CountReceived("/"), 2);
  EXPECT_EQ(Ui().CountShown(41881), 1);
}

}  // namespace

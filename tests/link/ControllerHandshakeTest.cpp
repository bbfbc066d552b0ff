#include "link/ControllerHandshake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "foundation/StringTable.h"
#include "linksim/RecordingActivity.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/ScriptedUiServices.h"

namespace {

class HandshakeTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
  }
  void TearDown() override {
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  SerialPortHandle port_;
  RecordingActivity activity_;
};

TEST_F(HandshakeTest, ThePromptConnectsAtTheFirstAttempt) {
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
  EXPECT_EQ(CPSerialPort::IsRxEmpty(*port_), 1);
}

TEST_F(HandshakeTest, NoAttemptsOrCtsOffNeverConnect) {
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 0, activity_), 1);
  EXPECT_EQ(Ui().CountShown(41881), 1);
  modemLines_ = 0;
  EXPECT_EQ(ControllerHandshake::Connect(*port_, 1, activity_), 1);
  EXPECT_EQ(Ui().CountShown(41881), 2);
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
  EXPECT_GE(clock.elapsed(), 2 * 1600 - 100);
  EXPECT_EQ(controller_.CountReceived("/"), 2);
  EXPECT_EQ(Ui().CountShown(41881), 1);
}

}  // namespace

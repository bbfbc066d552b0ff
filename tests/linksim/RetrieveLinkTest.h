#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/ControllerHandshake.h"
#include "link/SerialPortDevices.h"
#include "linksim/RecordingActivity.h"
#include "linksim/SimulatedRetrieveController.h"
#include "support/ScriptedUiServices.h"

// A link to a controller that gives up its configuration, with every wait of
// the binary protocol and the dump cut to tens of milliseconds. The modem
// lines the program drives go to the simulator (the dump is paced by RTS).
class RetrieveLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controller_.IsRunning()) << "no pseudo-terminal";
    ASSERT_TRUE(dir_.isValid());
    SerialPortDevices::Assign(0, controller_.DevicePath());
    CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
    CPSerialPort::SetModemLineWatcher(
        [this](const SerialLineSettings& settings) { controller_.WatchLines(settings); });
    CDToolOptions& options = *CDToolOptions::GetInstance();
    options.SetControllerComPort(1);
    options.SetControllerBaudRate(19200);
    options.SetControllerParity(2);
    options.SetControllerDataBits(7);
    options.SetControllerStopBits(1);
    options.SetControllerConnectLimit(2);
    options.SetControllerViewDiffsRetryLimit(3);
    CPProgController::SetHandsetWindow([this](CPSerialPort*) { ++handsetShown_; });
    CPProgController::SetTextEntryDialog([this](QString& text) {
      if (typed_.empty()) return false;
      text = typed_.front();
      typed_.pop_front();
      ++entriesShown_;
      return true;
    });
    ControllerHandshake::Waits waits;
    waits.pauseAfterSlashMs = 20;
    waits.promptTimeoutMs = 300;
    waits.pauseBetweenAttemptsMs = 10;
    waits.bannerLineTimeoutMs = 20;
    ControllerHandshake::SetWaits(waits);
    ControllerActivity::SetFactory([this](bool) {
      auto activity = std::make_unique<ForwardingActivity>(this);
      return activity;
    });
  }

  void TearDown() override {
    link_.reset();
    ControllerHandshake::SetWaits({});
    ControllerActivity::SetFactory(nullptr);
    CPProgController::SetHandsetWindow(nullptr);
    CPProgController::SetTextEntryDialog(nullptr);
    EXPECT_EQ(CPSerialPort::OpenPortCount(), 0) << "a path left the port open";
    CPSerialPort::CloseAll();
    CPSerialPort::SetModemLineSource(nullptr);
    CPSerialPort::SetModemLineWatcher(nullptr);
    SerialPortDevices::ForgetAll();
    CDToolOptions::DeleteInstance();
  }

  static CPProgController::ProtocolTimings ShortTimings() {
    CPProgController::ProtocolTimings timings;
    // Long enough for a loaded machine: a wait ends as soon as its answer is in.
    timings.frameWriteMs = 500;
    timings.frameStartMs = 200;
    timings.frameRestMs = 300;
    timings.binaryAnswerPauseMs = 50;
    timings.binaryAnswerMs = 300;
    timings.binaryRetryPauseMs = 10;
    timings.binaryStartPauseMs = 10;
    timings.dumpLineMs = 300;
    return timings;
  }

  CPProgController& Link() {
    if (!link_) {
      link_ = std::make_unique<CPProgController>();
      link_->SetProtocolTimings(ShortTimings());
      link_->ShowCommunicatingDialog(false);
    }
    return *link_;
  }

  // The link's port opened and switched to the binary protocol.
  void StartBinary() {
    ASSERT_EQ(Link().OpenPort(), 0);
    ASSERT_EQ(Link().StartBinaryLink(), 0);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The activity the link opens reports to the test's record.
  class ForwardingActivity : public ControllerActivity {
   public:
    explicit ForwardingActivity(RetrieveLinkTest* test) : test_(test) {}
    void ShowProgress(const QString& text, bool backwards) override {
      test_->activity_.ShowProgress(text, backwards);
    }
    bool IsCancelled() const override { return test_->activity_.IsCancelled(); }
    void SetRetryCount(int count) override { test_->activity_.SetRetryCount(count); }

   private:
    RetrieveLinkTest* test_;
  };

  QTemporaryDir dir_;
  SimulatedRetrieveController controller_;
  std::unique_ptr<CPProgController> link_;
  RecordingActivity activity_;
  std::deque<QString> typed_;
  int handsetShown_ = 0;
  int entriesShown_ = 0;
};

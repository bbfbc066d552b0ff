#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <memory>

#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"
#include "link/CPProgController.h"
#include "link/CPSerialPort.h"
#include "link/ControllerActivity.h"
#include "link/HandsetSession.h"
#include "link/SerialPortDevices.h"

// A control of a dialog by the id it carries.
template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>())
    if (widget->property("controlId").toInt() == id) return widget;
  return nullptr;
}

// The communicating window, counted when it opens and when it closes.
class CountedActivity : public ControllerActivity {
 public:
  CountedActivity(int* opened, int* closed) : closed_(closed) { ++*opened; }
  ~CountedActivity() override { ++*closed_; }
  void ShowProgress(const QString&, bool) override {}
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}

 private:
  int* closed_;
};

// The shell with the controller commands connected as well as the build
// commands; the communicating windows the links open are counted.
class ControllerCommandsTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    controller_ = std::make_unique<ControllerCommands>(*frame_, *view_, *build_);
    controller_->Connect();
    ControllerActivity::SetFactory(
        [this](bool) { return std::make_unique<CountedActivity>(&windows_, &windowsClosed_); });
  }
  void TearDown() override {
    ControllerActivity::SetFactory(nullptr);
    controller_.reset();
    BuildCommandsTest::TearDown();
  }

  // Builds the PROM image of the clean case into the data folder ("Clean.QBN")
  // and leaves nothing loaded. It is built from a copy of the case in the data
  // folder, "Clean.QSD", which then goes: a test that puts the case there again
  // has the image's own source beside it.
  void BuildCleanImage() { BuildImageInDataFolder(CasePath(BuildCase::Clean), QStringLiteral("Clean")); }
  QString Image() const { return DataFile(QStringLiteral("Clean.QBN")); }

  std::unique_ptr<ControllerCommands> controller_;
  int windows_ = 0;
  int windowsClosed_ = 0;
};

// The controller line settings of the tool options, put back after the test.
struct LineSettings {
  std::uint8_t port, dataBits, stopBits;
  std::uint16_t baud, connectLimit;
  std::int32_t parity;
  static LineSettings Of(const CDToolOptions& o) {
    return {o.GetControllerComPort(),  o.GetControllerDataBits(),     o.GetControllerStopBits(),
            o.GetControllerBaudRate(), o.GetControllerConnectLimit(), o.GetControllerParity()};
  }
  void ApplyTo(CDToolOptions& o) const {
    o.SetControllerComPort(port);
    o.SetControllerDataBits(dataBits);
    o.SetControllerStopBits(stopBits);
    o.SetControllerBaudRate(baud);
    o.SetControllerConnectLimit(connectLimit);
    o.SetControllerParity(parity);
  }
};

// The shell with the controller commands and a simulated controller on the
// controller port (19,200 baud, even parity, 7 data bits, 1 stop bit). The
// link writes its copies into the current folder, here the data folder.
template <typename Simulator>
class LinkCommandsTest : public ControllerCommandsTest {
 protected:
  void SetUp() override {
    ControllerCommandsTest::SetUp();
    ASSERT_TRUE(simulator_.IsRunning()) << "no pseudo-terminal";
    SerialPortDevices::Assign(0, simulator_.DevicePath());
    CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
    CDToolOptions& options = *CDToolOptions::GetInstance();
    previousLine_ = LineSettings::Of(options);
    LineSettings{1, 7, 1, 19200, 2, 2}.ApplyTo(options);
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(data_.path());
    Ui().ClearRecord();
  }
  void TearDown() override {
    CPProgController::SetHandsetWindow(nullptr);
    EXPECT_EQ(CPSerialPort::OpenPortCount(), 0) << "the command left the port open";
    CPSerialPort::CloseAll();
    CPSerialPort::SetModemLineSource(nullptr);
    SerialPortDevices::ForgetAll();
    previousLine_.ApplyTo(*CDToolOptions::GetInstance());
    QDir::setCurrent(previousFolder_);
    ControllerCommandsTest::TearDown();
  }

  // The engineer at the controller's handset allows the load.
  void EngineerAllowsTheLoad() {
    simulator_.SetReply("WEN", "WEN:1");
    CPProgController::SetHandsetWindow([](CPSerialPort* port) {
      HandsetSession engineer;
      engineer.SetPort(port);
      engineer.SetTypedByEngineer(true);
      QString reply;
      engineer.SendCommand(QStringLiteral("WEN"), reply, 0, 0, true);
    });
  }

  Simulator simulator_;
  LineSettings previousLine_{};
  QString previousFolder_;
};

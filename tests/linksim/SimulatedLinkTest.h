#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "link/CPSerialPort.h"
#include "link/SerialPortDevices.h"
#include "linksim/SimulatedController.h"

// A test with a simulated controller on port index 0. The pseudo-terminal has
// no modem lines, so the test answers them (CTS and DSR on to begin with).
class SimulatedLinkTest : public ::testing::Test {
 protected:
  static constexpr int kPortIndex = 0;

  void SetUp() override {
    ASSERT_TRUE(controller_.IsRunning()) << "no pseudo-terminal";
    SerialPortDevices::Assign(kPortIndex, controller_.DevicePath());
    CPSerialPort::SetModemLineSource([this] { return modemLines_.load(); });
  }

  // A test closes its ports (handles first) before this runs; what is left is closed here.
  void TearDown() override {
    CPSerialPort::CloseAll();
    CPSerialPort::SetModemLineSource(nullptr);
    CPSerialPort::SetIdleFunction(nullptr);
    SerialPortDevices::ForgetAll();
  }

  // The controller's usual line: 19,200 baud, even parity, 7 data bits, 1 stop bit.
  SerialPortHandle OpenControllerPort() {
    return SerialPortHandle(CPSerialPort::Open(kPortIndex, 19200, 'E', 7, 1));
  }

  SimulatedController controller_;
  std::atomic<int> modemLines_{kModemCts | kModemDsr};
};

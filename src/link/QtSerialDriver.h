#pragma once

#include <QSerialPort>
#include <memory>

#include "link/SerialDriver.h"

// The serial driver over Qt's serial port: the device is polled, never
// waited on, so reads return at once with what is waiting and writes hand
// the bytes to the device without waiting for the line.
//
// A byte counts as queued until it can have left the wire: the transmit
// queue holds the larger of what Qt and the system still hold (the system's
// output-queue count, where it gives one) and what the wire clock says is
// still to go at the port's settings. A pseudo-terminal counts nothing in
// its system queue however much its peer leaves unread, and some adapters
// hold bytes where no count reaches, so no count the system gives is the
// whole answer.
class QtSerialDriver : public SerialDriver {
 public:
  // Opens the device; null with `status` set when it cannot be opened.
  static std::unique_ptr<QtSerialDriver> Open(const QString& devicePath, int receiveSize, int transmitSize,
                                              int& status);
  ~QtSerialDriver() override;

  int ReadChar() override;
  int CloseDevice() override;
  int SetParams(long baudRate, char parity, int dataBits, int stopBits) override;
  int UseXonXoff(bool on) override;
  int UseRtsCts(bool on) override;
  int UseDtrDsr(bool on) override;
  int SetDtr(bool on) override;
  int SetRts(bool on) override;
  int TxFree() override;
  int TxUsed() override;
  int RxFree() override;
  int RxUsed() override;
  int ClearTxBuffer() override;
  int WriteBuffer(const char* bytes, int n, int& accepted) override;
  int ReadBuffer(QByteArray& into, int n) override;
  int DumpPortStatus(const SerialLinePrinter& printer) override;
  int SendBreak(int ms) override;
  int GetModemStatus() override;
  int GetLineStatus() override { return lineErrors_ & 0x1E; }
  int ClearLineStatus() override;
  void WaitForInput(int ms) override;
  SerialLineSettings LineSettings() const override { return settings_; }

  // Maps a Qt serial error to a status code.
  static int MapError(QSerialPort::SerialPortError error);

  // The bytes that went each way on a device, over every port opened on it
  // since its totals were last forgotten.
  struct Traffic {
    qint64 toDevice = 0;    // handed to the device
    qint64 fromDevice = 0;  // taken from the device: read, or waiting in the receive queue
  };
  static Traffic TrafficOn(const QString& devicePath);
  static void ForgetTraffic(const QString& devicePath);
  // Told, on the program's thread, just after a port discarded its output
  // queue: what the device dropped never reaches the far end. Null: nobody.
  using DiscardWatcher = std::function<void(const QString& devicePath)>;
  static void SetDiscardWatcher(DiscardWatcher watcher);

 private:
  QtSerialDriver(int receiveSize, int transmitSize);
  // Moves waiting bytes between the device and Qt's buffers without
  // blocking; false once the device has hung up.
  bool Pump();
  // The status of a device change that returned `ok`; a device that refuses
  // a setting without naming an error (a pseudo-terminal) is taken as accepting it.
  int Outcome(bool ok);
  int ApplyFlowControl();
  // True once the device has hung up: a read or resource error from a device
  // that has gone closes it for good, so that a vanished peer is never taken
  // for a silent one. The same error from a full line only clears.
  bool HasHungUp();

  // The bytes the system holds for the line; 0 where it gives no count.
  qint64 SystemQueued() const;
  // Closes the device; what is still queued counts as gone.
  void CloseAndCount();
  // This port's share of its device's traffic.
  Traffic OwnTraffic() const;

  QSerialPort device_;
  QString devicePath_;
  qint64 handed_ = 0;  // bytes Qt took to write
  qint64 taken_ = 0;   // bytes read by the program
  int receiveSize_;
  int transmitSize_;
  int lineErrors_ = 0;
  bool pseudoTerminal_ = false;
  bool hungUp_ = false;
  SerialLineSettings settings_;
  WireClock wire_;
};

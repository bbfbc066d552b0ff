#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "link/SerialStatus.h"

// The line settings a driver keeps for its device (baud rate, parity letter
// N/O/E/M/S, data bits, stop bits, flow control).
struct SerialLineSettings {
  long baudRate = 0;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
  bool xonXoff = false;
  bool rtsCts = false;
  bool dtrDsr = false;
  bool dtr = false;
  bool rts = false;
};

using SerialLinePrinter = std::function<void(const QString& line)>;

// The table of operations a port carries, filled by the driver that opened
// it. Every operation a driver does not supply reports "not supported".
// Results follow the port layer: 0 (or a count or byte) for success, a
// negative status code for failure.
class SerialDriver {
 public:
  virtual ~SerialDriver() = default;

  virtual int ReadChar() { return kSerialNotSupported; }
  virtual int PeekChar() { return kSerialNotSupported; }
  virtual int WriteChar(int c);
  // Releases the device (modem lines dropped first).
  virtual int CloseDevice() { return kSerialOk; }
  virtual int SetParams(long, char, int, int) { return kSerialNotSupported; }
  virtual int UseXonXoff(bool) { return kSerialNotSupported; }
  virtual int UseRtsCts(bool) { return kSerialNotSupported; }
  virtual int UseDtrDsr(bool) { return kSerialNotSupported; }
  virtual int SetDtr(bool) { return kSerialNotSupported; }
  virtual int SetRts(bool) { return kSerialNotSupported; }
  virtual int TxFree() { return kSerialNotSupported; }
  virtual int TxUsed() { return kSerialNotSupported; }
  virtual int RxFree() { return kSerialNotSupported; }
  virtual int RxUsed() { return kSerialNotSupported; }
  virtual int ClearTxBuffer() { return kSerialNotSupported; }
  // Offers n bytes; `accepted` gets the number taken. -9 when fewer than n were taken.
  virtual int WriteBuffer(const char*, int, int& accepted) {
    accepted = 0;
    return kSerialNotSupported;
  }
  // Appends up to n waiting bytes to `into`; -8 when none is waiting.
  virtual int ReadBuffer(QByteArray&, int) { return kSerialNotSupported; }
  virtual int DumpPortStatus(const SerialLinePrinter& printer);
  virtual int SendBreak(int) { return kSerialNotSupported; }
  virtual int GetModemStatus() { return kSerialNotSupported; }
  virtual int GetLineStatus() { return kSerialNotSupported; }
  virtual int ClearLineStatus() { return kSerialNotSupported; }

  // Lets a polling loop rest until input arrives or ms pass, so a wait does
  // not spin the processor; it never reports anything.
  virtual void WaitForInput(int ms);

  virtual SerialLineSettings LineSettings() const { return {}; }
};

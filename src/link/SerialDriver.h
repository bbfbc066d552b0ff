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

// What a line's wire can have sent of the bytes a port took: each byte
// leaves no sooner than one character time (start bit, data bits, parity bit
// and stop bits at the baud rate) after the one before, and none before it
// was taken. A byte counts as still to go until it can have left whole. The
// time a flow-control line holds the bytes back is not counted: the wire
// clock tells the least a line can still hold, and the device's own count of
// what it holds covers the rest. Times are those of the serial clock.
class WireClock {
 public:
  // Nanoseconds one character takes at these settings; 0 when the rate is not known.
  static qint64 CharacterTimeNs(const SerialLineSettings& settings);

  // The character time of the bytes taken from now on; 0: they leave at once.
  void SetCharacterTimeNs(qint64 ns) { characterNs_ = ns; }
  // n bytes were taken into the port's queue now.
  void Take(int n);
  // The bytes taken that cannot have left the wire yet.
  int StillToGo() const;
  // The queue was discarded: nothing taken so far is still to go.
  void Clear() { goneNs_ = 0; }

 private:
  qint64 characterNs_ = 0;
  qint64 goneNs_ = 0;  // when the last byte taken can have left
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

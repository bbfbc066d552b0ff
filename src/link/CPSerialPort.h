#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

#include "link/SerialDriver.h"
#include "link/SerialStatus.h"

// One open serial port. A port is made by Open, which never returns null,
// and lives until its Close, also when opening failed: the caller tests the
// status and closes the port in every case. The operations are those of the
// driver that opened the port; a port without a driver (the shared error
// port, or one whose device could not be opened) answers "not supported".
// Failures never throw: the result and the stored status carry the code.
//
// Everything runs on the user-interface thread: every wait calls the idle
// routine, which by default lets waiting window events run.
class CPSerialPort {
 public:
  // The routine every wait calls; a negative result stops the wait with it.
  using IdleFunction = std::function<int(CPSerialPort* port)>;
  // Answers the modem-status bits (kModemCts...) in place of the device.
  using ModemLineSource = std::function<int()>;
  // Told the line settings (DTR, RTS, handshaking) each time the program changes them.
  using ModemLineWatcher = std::function<void(const SerialLineSettings& settings)>;

  // Opens port `portIndex` (0 = the first port) with the given line
  // settings. The device of each index is the one chosen in the options
  // (SerialPortDevices).
  static CPSerialPort* Open(int portIndex, long baudRate, char parity, int dataBits, int stopBits);
  // A port on a driver of the caller's (a simulated device); never null.
  static CPSerialPort* OpenOnDriver(int portIndex, std::unique_ptr<SerialDriver> driver);

  // Reads a text up to the terminator (a character 0-255, kTerminatorNone or
  // kTerminatorCrLf); `size` counts the terminating zero of the original
  // buffer, so at most size - 1 characters are stored. Time-out in ms, -1 none.
  static int ReadStringTimed(CPSerialPort& port, QByteArray& text, int size, int terminator, int timeoutMs);
  static int WriteStringTimed(CPSerialPort& port, const QByteArray& text, int terminator, int timeoutMs);
  static int WriteString(CPSerialPort& port, const QByteArray& text, int terminator);
  static int WriteBufferTimed(CPSerialPort& port, const char* bytes, int n, int timeoutMs);
  // Appends up to n bytes to `into`; count holds the bytes read, also at a time-out.
  static int ReadBufferTimed(CPSerialPort& port, QByteArray& into, int n, int timeoutMs);
  static int WriteCharTimed(CPSerialPort& port, int c, int timeoutMs);
  // The byte (0-255) or a negative status.
  static int ReadCharTimed(CPSerialPort& port, int timeoutMs);
  static int ClearRxBuffer(CPSerialPort& port);
  // Reads and drops what arrives until no byte has come for quietMs, counted
  // from the last byte the port read (a line that stayed silent through a
  // read that timed out is quiet at once), or until limitMs have passed in
  // all (-1: no limit), so that a retry starts on a clean line rather than on
  // the tail of an answer still on its way. `quiet` is false when bytes were
  // still coming at the limit. The bytes dropped, or a negative status.
  static int DrainUntilQuiet(CPSerialPort& port, int quietMs, int limitMs, bool& quiet);
  // Microseconds one character takes on the line: start bit, data bits,
  // parity bit and stop bits at the baud rate; 0 when the rate is not known.
  static int CharacterTimeUs(const SerialLineSettings& settings);
  static int IsCtsOn(CPSerialPort& port) { return ModemBit(port, kModemCts); }
  static int IsDsrOn(CPSerialPort& port) { return ModemBit(port, kModemDsr); }
  static int IsRiOn(CPSerialPort& port) { return ModemBit(port, kModemRi); }
  static int IsCdOn(CPSerialPort& port) { return ModemBit(port, kModemCd); }
  static int IsRxEmpty(CPSerialPort& port);
  static int IsTxEmpty(CPSerialPort& port);
  // Waits n ticks of 55 ms.
  static int WaitTicks(int n);
  static int WaitMs(CPSerialPort* port, int ms);
  static void SetQueueSizes(int receiveSize, int transmitSize);
  static int ReceiveQueueSize();
  static int TransmitQueueSize();
  // Null goes back to the default routine.
  static void SetIdleFunction(IdleFunction idle);
  // Pseudo-terminals have no modem lines: a test answers them here for every
  // port that has a device. Null goes back to the devices' own lines.
  static void SetModemLineSource(ModemLineSource source);
  // Nor do they carry the lines the program drives: a test watches them
  // here (DTR, RTS and RTS/CTS handshaking). Null: nobody watches.
  static void SetModemLineWatcher(ModemLineWatcher watcher);
  // Closes every port still open (also run at process exit).
  static void CloseAll();
  static int OpenPortCount();

  // The operations of the port's driver. Each stores a failure in the status.
  int ReadChar();
  int PeekChar();
  int WriteChar(int c);
  // Releases the device and frees the port; the port must not be used afterwards.
  int Close();
  int SetParams(long baudRate, char parity, int dataBits, int stopBits);
  int UseXonXoff(bool on);
  int UseRtsCts(bool on);
  int UseDtrDsr(bool on);
  int SetDtr(bool on);
  int SetRts(bool on);
  int TxFree();
  int TxUsed();
  int RxFree();
  int RxUsed();
  int ClearTxBuffer();
  int WriteBuffer(const char* bytes, int n);
  int ReadBuffer(QByteArray& into, int n);
  int DumpPortStatus(const SerialLinePrinter& printer);
  int SendBreak(int ms);
  int GetModemStatus();
  int GetLineStatus();
  int ClearLineStatus();
  void ClearError() { status_ = kSerialOk; }

  int PortIndex() const { return portIndex_; }
  int Status() const { return status_; }
  int DriverKind() const { return driverKind_; }
  // Bytes moved by the last read or write.
  int Count() const { return count_; }
  // Milliseconds on the serial clock since the port last read a byte (or was opened).
  qint64 QuietForMs() const;
  bool HasDriver() const { return driver_ != nullptr; }
  SerialLineSettings LineSettings() const;

  // Our driver kind for a device opened through Qt's serial port.
  static constexpr int kDeviceDriverKind = 15;

  CPSerialPort(const CPSerialPort&) = delete;
  CPSerialPort& operator=(const CPSerialPort&) = delete;

 private:
  CPSerialPort(int portIndex, int driverKind);
  ~CPSerialPort();

  static CPSerialPort& ErrorPort();
  static int ModemBit(CPSerialPort& port, int bit);
  // One round of a polling wait: the idle routine, then a short rest.
  static int IdleRound(CPSerialPort* port);
  int Store(int result);
  // Runs a driver operation and keeps its failure; without a driver, "not supported".
  template <typename... Params, typename... Args>
  int Call(int (SerialDriver::*operation)(Params...), Args... args) {
    return Store(driver_ ? (driver_.get()->*operation)(args...) : kSerialNotSupported);
  }
  int StoreUnlessNoData(int result);
  // Tells the watcher the lines after a change.
  int Watched(int result);

  std::unique_ptr<SerialDriver> driver_;
  int portIndex_ = 0;
  int status_ = kSerialOk;
  int driverKind_ = 0;
  int count_ = 0;
  qint64 lastByteMs_ = 0;           // on the serial clock
  bool modemLinesAssumed_ = false;  // told once per port: the lines count as on
};

// Closes a port when the owner goes.
struct SerialPortCloser {
  void operator()(CPSerialPort* port) const {
    if (port) port->Close();
  }
};
using SerialPortHandle = std::unique_ptr<CPSerialPort, SerialPortCloser>;

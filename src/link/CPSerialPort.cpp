/*
 * Runs serial ports on top of a replaceable driver. The member operations pass a call to the
 * driver, keep a failure in the port's status and, for reads and writes, the bytes moved in its
 * count. The static timed functions repeat those operations until they are done, out of time or
 * stopped, and between tries they run the idle routine and rest briefly. Open ports stand in one
 * list, from which Close removes them; the rest are closed at process exit. Success does not reset
 * a stored failure, so it stays until ClearError.
 */
#include "link/CPSerialPort.h"

#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <list>
#include <new>

#include "foundation/UiServices.h"
#include "link/HandsetTrace.h"
#include "link/QtSerialDriver.h"
#include "link/SerialClock.h"
#include "link/SerialPortDevices.h"

namespace {

// Queue sizes given to every port opened from now on.
int g_receiveSize = 1050;
int g_transmitSize = 1050;
CPSerialPort::IdleFunction g_idle;
CPSerialPort::ModemLineSource g_modemLines;
CPSerialPort::ModemLineWatcher g_lineWatcher;
bool g_exitHandlerRegistered = false;

std::list<CPSerialPort*>& OpenPorts() {
  static std::list<CPSerialPort*> ports;
  return ports;
}

// Answers 0, so the default routine by itself can't stop a wait. Event handlers run inside the
// wait, so they may execute in the middle of a timed read or write.
int DefaultIdle(CPSerialPort*) {
  UiServices::Get().ProcessEvents();
  return 0;
}

// How long a polling round rests when nothing happened, in ms.
constexpr int kRestMs = 1;

// Checked before any byte moves, so a bad terminator leaves the line untouched.
bool IsValidTerminator(int terminator) {
  return terminator == kTerminatorNone || terminator == kTerminatorCrLf ||
         (terminator >= 0 && terminator <= 255);
}

// Only a queue that took part of the bytes or none is worth another try; other failures end a
// timed write at once.
bool IsRetryableWrite(int status) { return status == kSerialTxShort || status == kSerialTxNotPossible; }

}  // namespace

CPSerialPort::CPSerialPort(int portIndex, int driverKind)
    : portIndex_(portIndex), driverKind_(driverKind), lastByteMs_(SerialClock::Current().NowMs()) {}

qint64 CPSerialPort::QuietForMs() const { return SerialClock::Current().NowMs() - lastByteMs_; }

CPSerialPort::~CPSerialPort() = default;

CPSerialPort& CPSerialPort::ErrorPort() {
  // Shared by every failed allocation; never in the list, never freed.
  static CPSerialPort* errorPort = new CPSerialPort(-1, -1);
  return *errorPort;
}

CPSerialPort* CPSerialPort::Open(int portIndex, long baudRate, char parity, int dataBits, int stopBits) {
  CPSerialPort* port = OpenOnDriver(portIndex, nullptr);
  // The shared error port must not be given a driver or line settings, so it goes back with its
  // no-memory status as it is.
  if (port == &ErrorPort()) return port;
  const QString device = SerialPortDevices::PathFor(portIndex);
  if (device.isEmpty()) {
    port->Store(kSerialBadPort);
    return port;
  }
  int status = kSerialOk;
  // The queue sizes are read here, once per port: a later SetQueueSizes does not reach a port
  // already open.
  port->driver_ = QtSerialDriver::Open(device, g_receiveSize, g_transmitSize, status);
  if (!port->driver_) {
    port->Store(status);
    return port;
  }
  // The result is not returned, but a failure is kept in the status, where the caller finds it.
  port->SetParams(baudRate, parity, dataBits, stopBits);
  return port;
}

CPSerialPort* CPSerialPort::OpenOnDriver(int portIndex, std::unique_ptr<SerialDriver> driver) {
  CPSerialPort* port = new (std::nothrow) CPSerialPort(portIndex, kDeviceDriverKind);
  if (!port) {
    CPSerialPort& errorPort = ErrorPort();
    errorPort.status_ = kSerialNoMemory;
    errorPort.count_ = 0;
    return &errorPort;
  }
  // Listed before it has a driver, so a port whose device fails to open is also found by CloseAll.
  OpenPorts().push_back(port);
  // The list exists by now, and exit work runs in reverse order of registration, so CloseAll runs
  // before the list is destroyed. If the registration fails, the flag stays false and the next
  // port tries again.
  if (!g_exitHandlerRegistered) {
    g_exitHandlerRegistered = std::atexit(&CPSerialPort::CloseAll) == 0;
  }
  port->driver_ = std::move(driver);
  return port;
}

// Keeps only negative results. Bytes, counts and modem bits pass through unchanged, and a success
// leaves an earlier failure in place.
int CPSerialPort::Store(int result) {
  if (result < 0) status_ = result;
  return result;
}

// "Nothing waiting" is the normal answer of a poll, not a failure to keep.
int CPSerialPort::StoreUnlessNoData(int result) { return result == kSerialNoData ? result : Store(result); }

int CPSerialPort::ReadChar() {
  if (!driver_) return Store(kSerialNotSupported);
  const int result = driver_->ReadChar();
  if (result >= 0) {
    count_ = 1;
    // DrainUntilQuiet measures its silence from this time, so every path that takes bytes off the
    // line has to set it.
    lastByteMs_ = SerialClock::Current().NowMs();
  }
  return StoreUnlessNoData(result);
}

// The byte stays with the driver, so neither the count nor the time of the last byte changes.
int CPSerialPort::PeekChar() {
  return driver_ ? StoreUnlessNoData(driver_->PeekChar()) : Store(kSerialNotSupported);
}

int CPSerialPort::WriteChar(int c) {
  if (!driver_) return Store(kSerialNotSupported);
  const int result = driver_->WriteChar(c);
  count_ = result == kSerialOk ? 1 : 0;
  return Store(result);
}

// The port deletes itself, so the driver's result is fetched first and the port leaves the list
// before it goes, or CloseAll would meet a dangling pointer. The error port is shared and is left
// alone.
int CPSerialPort::Close() {
  if (this == &ErrorPort()) return kSerialOk;
  const int result = driver_ ? driver_->CloseDevice() : kSerialOk;
  OpenPorts().remove(this);
  delete this;
  return result;
}

int CPSerialPort::SetParams(long baudRate, char parity, int dataBits, int stopBits) {
  return Call(&SerialDriver::SetParams, baudRate, parity, dataBits, stopBits);
}
int CPSerialPort::UseXonXoff(bool on) { return Call(&SerialDriver::UseXonXoff, on); }
int CPSerialPort::UseRtsCts(bool on) { return Watched(Call(&SerialDriver::UseRtsCts, on)); }
int CPSerialPort::UseDtrDsr(bool on) { return Call(&SerialDriver::UseDtrDsr, on); }
int CPSerialPort::SetDtr(bool on) { return Watched(Call(&SerialDriver::SetDtr, on)); }
int CPSerialPort::SetRts(bool on) { return Watched(Call(&SerialDriver::SetRts, on)); }

// The watcher gets the settings the driver reports after the call, also when the call failed, and
// the call's own result goes on to the caller.
int CPSerialPort::Watched(int result) {
  if (g_lineWatcher && driver_) g_lineWatcher(driver_->LineSettings());
  return result;
}
int CPSerialPort::TxFree() { return Call(&SerialDriver::TxFree); }
int CPSerialPort::TxUsed() { return Call(&SerialDriver::TxUsed); }
int CPSerialPort::RxFree() { return Call(&SerialDriver::RxFree); }
int CPSerialPort::RxUsed() { return Call(&SerialDriver::RxUsed); }
int CPSerialPort::ClearTxBuffer() { return Call(&SerialDriver::ClearTxBuffer); }
int CPSerialPort::SendBreak(int ms) { return Call(&SerialDriver::SendBreak, ms); }
int CPSerialPort::GetLineStatus() { return Call(&SerialDriver::GetLineStatus); }
int CPSerialPort::ClearLineStatus() { return Call(&SerialDriver::ClearLineStatus); }

int CPSerialPort::GetModemStatus() {
  if (!driver_) return Store(kSerialNotSupported);
  // The replacement source wins over the device, but only on a port with a driver. The mask keeps
  // its answer in 0-255, so it can't be taken for a negative status.
  if (g_modemLines) return g_modemLines() & 0xFF;
  const int lines = driver_->GetModemStatus();
  // Tested before Store, so a device without modem lines leaves no failure in the status.
  if (lines != kSerialNotSupported) return Store(lines);
  // A port that cannot report its modem lines offers no flow-control lines,
  // so none can hold the transfer: they count as on.
  if (!modemLinesAssumed_) {
    modemLinesAssumed_ = true;
    HandsetTrace::Step(QStringLiteral("The port cannot report its modem lines: CTS, DSR and CD count as on"));
  }
  return kModemCts | kModemDsr | kModemCd;
}

int CPSerialPort::WriteBuffer(const char* bytes, int n) {
  count_ = 0;
  if (!driver_) return Store(kSerialNotSupported);
  int accepted = 0;
  const int result = driver_->WriteBuffer(bytes, n, accepted);
  // Bytes can have been accepted although the result is a failure; WriteBufferTimed relies on this
  // count to go on at the right byte.
  count_ = accepted;
  return Store(result);
}

int CPSerialPort::ReadBuffer(QByteArray& into, int n) {
  count_ = 0;
  if (!driver_) return Store(kSerialNotSupported);
  const qsizetype before = into.size();
  const int result = driver_->ReadBuffer(into, n);
  // The driver appends, so the count is the growth: 3 bytes before and 8 after give 5.
  count_ = static_cast<int>(into.size() - before);
  if (count_ > 0) lastByteMs_ = SerialClock::Current().NowMs();
  return StoreUnlessNoData(result);
}

int CPSerialPort::DumpPortStatus(const SerialLinePrinter& printer) {
  if (driver_) return Store(driver_->DumpPortStatus(printer));
  // Without a driver, a plain base-class driver answers in its place.
  SerialDriver none;
  return Store(none.DumpPortStatus(printer));
}

SerialLineSettings CPSerialPort::LineSettings() const {
  return driver_ ? driver_->LineSettings() : SerialLineSettings{};
}

int CPSerialPort::IdleRound(CPSerialPort* port) {
  const int result = g_idle ? g_idle(port) : DefaultIdle(port);
  // A negative answer ends the wait and is handed up without being stored in the port's status;
  // zero and positive answers both mean go on.
  if (result < 0) return result;
  if (port && port->driver_) {
    port->driver_->WaitForInput(kRestMs);
  } else {
    QThread::msleep(kRestMs);
  }
  return 0;
}

// Reads byte by byte and holds back each CR that is not itself the terminator until the next byte
// shows whether it starts a CR LF pair. With a negative terminator "AB", CR, LF gives "AB", while
// "A", CR, "B" keeps the CR as text. With LF as terminator, "A", CR, LF gives "A" and the CR.
int CPSerialPort::ReadStringTimed(CPSerialPort& port, QByteArray& text, int size, int terminator,
                                  int timeoutMs) {
  text.clear();
  port.count_ = 0;
  if (size < 2 || !IsValidTerminator(terminator)) return port.Store(kSerialBadArgument);
  // A size of 5 leaves room for 4 characters; a fifth ends the read as buffer full and is lost, as
  // it has already left the port.
  const qsizetype room = size - 1;  // one place is the terminating zero's
  const bool pairEnds = terminator < 0;
  bool crHeld = false;
  int previous = -1;
  SerialDeadline deadline(timeoutMs);
  auto finish = [&](int result) {
    port.count_ = static_cast<int>(text.size());
    return result;
  };
  auto store = [&](char c) {
    if (text.size() >= room) return false;
    text.append(c);
    return true;
  };
  for (;;) {
    const int c = port.ReadChar();
    if (c == kSerialNoData) {
      // The time is looked at only when nothing is waiting, so bytes already received are still
      // taken after the deadline, even with a time-out of 0.
      if (deadline.Expired()) {
        if (crHeld && !pairEnds) store('\r');
        return finish(kSerialNoData);
      }
      const int idle = IdleRound(&port);
      if (idle < 0) return finish(idle);
      continue;
    }
    if (c < 0) return finish(port.Store(c));
    // Success returns the stored status, not a plain OK: a failure left from an earlier call comes
    // back here unless it was cleared first.
    if (c == '\n' && previous == '\r' && pairEnds) return finish(port.status_);
    previous = c;
    // The byte after the held CR did not complete a pair, so the CR is text and must be stored
    // ahead of it. For CR, CR, LF the first CR is stored and the second is held anew.
    if (crHeld) {
      crHeld = false;
      if (!store('\r')) return finish(port.Store(kSerialBufferFull));
    }
    if (c == terminator) return finish(port.status_);
    if (c == '\r') {
      crHeld = true;
    } else if (!store(static_cast<char>(c))) {
      return finish(port.Store(kSerialBufferFull));
    }
  }
}

// Sends what the queue accepts and goes on from there: if 4 of 10 bytes are taken, the next try
// offers the remaining 6. At least one try is made before the deadline counts.
int CPSerialPort::WriteBufferTimed(CPSerialPort& port, const char* bytes, int n, int timeoutMs) {
  SerialDeadline deadline(timeoutMs);
  int sent = 0;
  for (;;) {
    // WriteBuffer stores even a full queue as a failure, so the earlier status is remembered to be
    // put back before the retry.
    const int saved = port.status_;
    const int result = port.WriteBuffer(bytes + sent, n - sent);
    sent += port.count_;
    if (result == kSerialOk || sent >= n) {
      port.count_ = sent;
      return kSerialOk;
    }
    if (!IsRetryableWrite(result)) return result;
    port.status_ = saved;  // a passing full queue is not kept as a failure
    if (deadline.Expired()) {
      port.count_ = sent;
      return result;
    }
    const int idle = IdleRound(&port);
    if (idle < 0) return idle;
  }
}

int CPSerialPort::WriteCharTimed(CPSerialPort& port, int c, int timeoutMs) {
  const char byte = static_cast<char>(c);
  return WriteBufferTimed(port, &byte, 1, timeoutMs);
}

int CPSerialPort::WriteStringTimed(CPSerialPort& port, const QByteArray& text, int terminator,
                                   int timeoutMs) {
  if (!IsValidTerminator(terminator)) return port.Store(kSerialBadArgument);
  SerialDeadline deadline(timeoutMs);
  const int result = WriteBufferTimed(port, text.constData(), static_cast<int>(text.size()), timeoutMs);
  if (result != kSerialOk) return result;
  if (terminator == kTerminatorNone) return kSerialOk;
  // Text and terminator share one time-out: if the text used 60 of 100 ms, the terminator has 40.
  const int left = deadline.Left();
  if (terminator == kTerminatorCrLf) return WriteBufferTimed(port, "\r\n", 2, left);
  return WriteCharTimed(port, terminator, left);
}

int CPSerialPort::WriteString(CPSerialPort& port, const QByteArray& text, int terminator) {
  if (!IsValidTerminator(terminator)) return port.Store(kSerialBadArgument);
  const int result = port.WriteBuffer(text.constData(), static_cast<int>(text.size()));
  if (result != kSerialOk) return result;
  if (terminator == kTerminatorCrLf) {
    const int cr = port.WriteChar('\r');
    return cr != kSerialOk ? cr : port.WriteChar('\n');
  }
  return terminator == kTerminatorNone ? kSerialOk : port.WriteChar(terminator);
}

// Bytes that arrived before a time-out or failure stay in the buffer, and the count tells how many
// this call added.
int CPSerialPort::ReadBufferTimed(CPSerialPort& port, QByteArray& into, int n, int timeoutMs) {
  SerialDeadline deadline(timeoutMs);
  int got = 0;
  for (;;) {
    if (got >= n) break;
    const int result = port.ReadBuffer(into, n - got);
    if (result == kSerialOk) {
      got += port.count_;
      continue;
    }
    if (result != kSerialNoData) {
      port.count_ = got;
      return result;
    }
    if (deadline.Expired()) {
      port.count_ = got;
      return kSerialNoData;
    }
    const int idle = IdleRound(&port);
    if (idle < 0) {
      port.count_ = got;
      return idle;
    }
  }
  port.count_ = got;
  return kSerialOk;
}

int CPSerialPort::ReadCharTimed(CPSerialPort& port, int timeoutMs) {
  SerialDeadline deadline(timeoutMs);
  for (;;) {
    const int c = port.ReadChar();
    if (c != kSerialNoData) return c;
    if (deadline.Expired()) return kSerialNoData;
    const int idle = IdleRound(&port);
    if (idle < 0) return idle;
  }
}

int CPSerialPort::ClearRxBuffer(CPSerialPort& port) {
  for (;;) {
    QByteArray discarded;
    const int result = port.ReadBuffer(discarded, 64);
    if (result == kSerialNoData) return kSerialOk;
    if (result < 0) return result;
  }
}

// Each byte read restarts the quiet time through the port's time of the last byte. With a quiet
// time of 50 ms and a last byte 30 ms ago, about 20 ms more are needed. Silence is tested before
// the limit, so a line that is quiet when the limit passes still counts as quiet.
int CPSerialPort::DrainUntilQuiet(CPSerialPort& port, int quietMs, int limitMs, bool& quiet) {
  const SerialDeadline limit(limitMs);
  quiet = false;
  int dropped = 0;
  for (;;) {
    QByteArray discarded;
    const int result = port.ReadBuffer(discarded, 64);
    if (result == kSerialOk) {
      // The line is not quiet yet: its quiet time starts again from this byte.
      dropped += static_cast<int>(discarded.size());
      if (limit.Expired()) return dropped;
      continue;
    }
    if (result != kSerialNoData) return result;
    if (port.QuietForMs() >= quietMs) {
      quiet = true;
      return dropped;
    }
    if (limit.Expired()) return dropped;
    const int idle = IdleRound(&port);
    if (idle < 0) return idle;
  }
}

int CPSerialPort::CharacterTimeUs(const SerialLineSettings& settings) {
  // Whole microseconds, rounded down: 1,041,667 ns gives 1041.
  return static_cast<int>(WireClock::CharacterTimeNs(settings) / 1000);
}

// Gives the masked bit itself, not 1, or a negative status; callers must not take every non-zero
// answer as "on".
int CPSerialPort::ModemBit(CPSerialPort& port, int bit) {
  const int modem = port.GetModemStatus();
  if (modem < 0) return modem;
  return modem & bit;
}

int CPSerialPort::IsRxEmpty(CPSerialPort& port) {
  const int used = port.RxUsed();
  if (used < 0) return used;
  return used == 0 ? 1 : 0;
}

int CPSerialPort::IsTxEmpty(CPSerialPort& port) {
  const int saved = port.status_;
  const int used = port.TxUsed();
  // A driver that can't count its queue has nothing to wait for, so it counts as empty, and the
  // failure TxUsed stored is undone.
  if (used == kSerialNotSupported) {
    port.status_ = saved;
    return 1;
  }
  if (used < 0) return used;
  return used == 0 ? 1 : 0;
}

// No port is given, so a custom idle routine must accept null here. Two ticks wait 110 ms.
int CPSerialPort::WaitTicks(int n) { return WaitMs(nullptr, n * 55); }

int CPSerialPort::WaitMs(CPSerialPort* port, int ms) {
  if (ms <= 0) return kSerialOk;
  SerialDeadline deadline(ms);
  while (!deadline.Expired()) {
    const int idle = g_idle ? g_idle(port) : DefaultIdle(port);
    if (idle < 0) return idle;
    // Rests at most 5 ms so the idle routine runs often, less near the end, and at least 1 ms so
    // the loop does not spin.
    QThread::msleep(std::min(5, std::max(1, deadline.Left())));
  }
  return kSerialOk;
}

void CPSerialPort::SetQueueSizes(int receiveSize, int transmitSize) {
  // A queue needs room for at least one byte and the terminating zero's place.
  g_receiveSize = std::max(2, receiveSize);
  g_transmitSize = std::max(2, transmitSize);
}

int CPSerialPort::ReceiveQueueSize() { return g_receiveSize; }
int CPSerialPort::TransmitQueueSize() { return g_transmitSize; }

void CPSerialPort::SetIdleFunction(IdleFunction idle) { g_idle = std::move(idle); }

void CPSerialPort::SetModemLineSource(ModemLineSource source) { g_modemLines = std::move(source); }

void CPSerialPort::SetModemLineWatcher(ModemLineWatcher watcher) { g_lineWatcher = std::move(watcher); }

// Ends because each Close takes its port off the list; the error port, which Close would leave in
// place, is never listed.
void CPSerialPort::CloseAll() {
  while (!OpenPorts().empty()) OpenPorts().front()->Close();
}

// Ports that failed to open count too until they are closed.
int CPSerialPort::OpenPortCount() { return static_cast<int>(OpenPorts().size()); }

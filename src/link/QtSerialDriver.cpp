/*
 * Polls one serial device through QSerialPort and turns what Qt reports into the program's status
 * codes. Reads, writes and queue counts first pass through a hang-up check, mostly by way of Pump,
 * which also moves waiting bytes; once the device is found gone it is closed and later transfers
 * report a lost link. Two running counters, corrected by what is still queued, give each port's
 * traffic, and the destructor adds them to totals kept by device path. Those totals, the list of
 * live drivers and the discard watcher are shared by all ports without a lock, so their users must
 * stay on one thread.
 */
#include "link/QtSerialDriver.h"

#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <vector>

#include <poll.h>
#include <sys/ioctl.h>

#include "foundation/TextFormat.h"
#include "link/SerialClock.h"

namespace {

struct ParityChoice {
  char letter;
  QSerialPort::Parity parity;
  int deviceCode;  // the parity number of the port dump
};

constexpr ParityChoice kParities[] = {
    {'N', QSerialPort::NoParity, 0},   {'O', QSerialPort::OddParity, 1},   {'E', QSerialPort::EvenParity, 2},
    {'M', QSerialPort::MarkParity, 3}, {'S', QSerialPort::SpaceParity, 4},
};

// Folds ASCII lower case first, so 'e' finds the 'E' row with EvenParity and dump number 2. An
// unknown letter gives null, which SetParams turns into kSerialBadParity and the port dump into
// number 0.
const ParityChoice* FindParity(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const ParityChoice& choice : kParities) {
    if (choice.letter == upper) return &choice;
  }
  return nullptr;
}

// Rates above 57,600 that the device takes as they are.
bool IsAcceptedBaud(long baudRate) {
  // 31250 passes because it is below the limit, 115200 does not because it is neither below it nor
  // one of the two listed rates; zero and negative rates are refused.
  return baudRate > 0 && (baudRate <= 57600 || baudRate == 128000 || baudRate == 256000);
}

// Whether the device itself has gone: a pseudo-terminal whose peer closed it
// or a port that was unplugged reports a hang-up or an error on its handle.
// A line whose buffer is full (a write that would block, which Qt reports as
// a resource error) is still there.
bool DeviceHasGone(const QSerialPort& device) {
  if (!device.isOpen()) return true;
  // No events are asked for because poll reports hang-up, error and invalid handle regardless; the
  // zero time-out makes it a pure question that never blocks.
  pollfd probe{device.handle(), 0, 0};
  int ready = 0;
  // A signal may interrupt the call, which says nothing about the device, so the question is
  // simply asked again.
  do {
    ready = ::poll(&probe, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return true;
  return (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The traffic of the ports closed so far, by device, and the ports open now.
QHash<QString, QtSerialDriver::Traffic>& ClosedTraffic() {
  static QHash<QString, QtSerialDriver::Traffic> totals;
  return totals;
}
std::vector<QtSerialDriver*>& OpenDrivers() {
  static std::vector<QtSerialDriver*> drivers;
  return drivers;
}
QtSerialDriver::DiscardWatcher& TheDiscardWatcher() {
  static QtSerialDriver::DiscardWatcher watcher;
  return watcher;
}

}  // namespace

QtSerialDriver::QtSerialDriver(int receiveSize, int transmitSize)
    : receiveSize_(receiveSize), transmitSize_(transmitSize) {
  // The list holds plain pointers, so the destructor must take this one out again. That also holds
  // for a driver whose device failed to open: it is destroyed in Open and adds zeros to the
  // totals.
  OpenDrivers().push_back(this);
}

QtSerialDriver::~QtSerialDriver() {
  if (device_.isOpen()) CloseAndCount();
  // Taken after the close, when the counters are final; a port closed earlier settled them then.
  // Adding them to the closed totals and leaving the open list together keep TrafficOn from losing
  // these bytes or counting them twice.
  const Traffic own = OwnTraffic();
  Traffic& closed = ClosedTraffic()[devicePath_];
  closed.toDevice += own.toDevice;
  closed.fromDevice += own.fromDevice;
  std::erase(OpenDrivers(), this);
}

void QtSerialDriver::CloseAndCount() {
  // What is still queued goes with the device: read bytes were taken, unsent ones never went.
  taken_ += device_.bytesAvailable();
  // Both corrections must come before close(), which empties Qt's buffers. With 100 bytes handed
  // over and 30 still unsent, 70 remain counted as sent.
  handed_ -= device_.bytesToWrite();
  device_.close();
}

// While the device is open the queued bytes are allowed for on each call without changing the
// counters; after CloseAndCount they are already included. The figures therefore do not jump when
// a port closes.
QtSerialDriver::Traffic QtSerialDriver::OwnTraffic() const {
  Traffic own;
  own.toDevice = handed_;
  own.fromDevice = taken_;
  if (device_.isOpen()) {
    own.toDevice -= device_.bytesToWrite();
    own.fromDevice += device_.bytesAvailable();
  }
  return own;
}

// Paths are compared as text, so a device opened under two different names has two separate
// totals.
QtSerialDriver::Traffic QtSerialDriver::TrafficOn(const QString& devicePath) {
  Traffic sum = ClosedTraffic().value(devicePath);
  for (const QtSerialDriver* driver : OpenDrivers()) {
    if (driver->devicePath_ != devicePath) continue;
    const Traffic own = driver->OwnTraffic();
    sum.toDevice += own.toDevice;
    sum.fromDevice += own.fromDevice;
  }
  return sum;
}

void QtSerialDriver::SetDiscardWatcher(DiscardWatcher watcher) { TheDiscardWatcher() = std::move(watcher); }

void QtSerialDriver::ForgetTraffic(const QString& devicePath) {
  ClosedTraffic().remove(devicePath);
  for (QtSerialDriver* driver : OpenDrivers()) {
    if (driver->devicePath_ != devicePath) continue;
    const Traffic own = driver->OwnTraffic();
    // Subtracting the present share, rather than zeroing the counter, keeps unsent bytes right.
    // With 100 handed over and 30 unsent the share is 70, so 30 stays in the counter: traffic
    // reads 0 now and rises to 30 as those bytes go.
    driver->handed_ -= own.toDevice;
    driver->taken_ -= own.fromDevice;
  }
}

std::unique_ptr<QtSerialDriver> QtSerialDriver::Open(const QString& devicePath, int receiveSize,
                                                     int transmitSize, int& status) {
  std::unique_ptr<QtSerialDriver> driver(new QtSerialDriver(receiveSize, transmitSize));
  driver->device_.setPortName(devicePath);
  driver->devicePath_ = devicePath;
  // The canonical path resolves symbolic links, so a link that points into /dev/pts/ is recognised
  // as a pseudo-terminal too.
  driver->pseudoTerminal_ = QFileInfo(devicePath).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
  if (!driver->device_.open(QIODevice::ReadWrite)) {
    // The error has to be read here, since returning destroys the driver and its device.
    status = MapError(driver->device_.error());
    return nullptr;
  }
  // The receive queue holds at most its size; the rest waits in the device.
  driver->device_.setReadBufferSize(receiveSize);
  // Handshakes are switched off before the lines are raised, because SetRts leaves the RTS line
  // alone while the device is under hardware control.
  driver->settings_.xonXoff = false;
  driver->settings_.rtsCts = false;
  driver->settings_.dtrDsr = false;
  driver->ApplyFlowControl();
  driver->SetDtr(true);
  driver->SetRts(true);
  status = kSerialOk;
  return driver;
}

// Several Qt errors share one code, and those not listed, such as read and write errors, become
// kSerialSystemError.
int QtSerialDriver::MapError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::NoError: return kSerialOk;
    case QSerialPort::DeviceNotFoundError: return kSerialNoSuchPort;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError: return kSerialInUse;
    case QSerialPort::ResourceError: return kSerialNoSuchPort;
    case QSerialPort::UnsupportedOperationError: return kSerialNotSupported;
    case QSerialPort::TimeoutError: return kSerialNoData;
    default: return kSerialSystemError;
  }
}

bool QtSerialDriver::HasHungUp() {
  if (hungUp_) return true;
  const QSerialPort::SerialPortError error = device_.error();
  // Other errors are left standing, so that Outcome can still map them to a status.
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return false;
  if (!DeviceHasGone(device_)) {
    // No room yet: the unsent bytes stay queued and go out on a later pump.
    device_.clearError();
    return false;
  }
  // The flag is never reset, so from here on each check answers at once without asking the closed
  // device.
  hungUp_ = true;
  device_.clearError();
  CloseAndCount();
  return true;
}

// A hang-up outranks the result of the call, so even a change that returned true reports
// kSerialLinkLost once the device is gone. The error is cleared after mapping so that the next
// call does not report it again.
int QtSerialDriver::Outcome(bool ok) {
  if (HasHungUp()) return kSerialLinkLost;
  if (ok) return kSerialOk;
  const int status = MapError(device_.error());
  device_.clearError();
  return status;
}

bool QtSerialDriver::Pump() {
  if (HasHungUp()) return false;
  // A port closed in the ordinary way is no lost link: callers go on and find nothing waiting.
  if (!device_.isOpen()) return true;
  if (device_.bytesToWrite() > 0) device_.flush();
  // With Qt's buffer empty, a zero wait lets Qt fetch input without the event loop running. The
  // time-out it reports then only means that nothing came, and is cleared so that no later call
  // takes it for its own failure.
  if (device_.bytesAvailable() == 0 && !device_.waitForReadyRead(0) &&
      device_.error() == QSerialPort::TimeoutError) {
    device_.clearError();
  }
  // Asked a second time because the flush or the wait above may have been what revealed the loss.
  return !HasHungUp();
}

void QtSerialDriver::WaitForInput(int ms) {
  if (!device_.isOpen()) {
    SerialDriver::WaitForInput(ms);
    return;
  }
  // Output goes first, since the input waited for may be the answer to bytes still queued here.
  if (device_.bytesToWrite() > 0) device_.flush();
  if (device_.bytesAvailable() > 0) return;
  if (!device_.waitForReadyRead(ms) && device_.error() == QSerialPort::TimeoutError) device_.clearError();
  // Called for its effect: a device lost during the wait is closed now, and the next read reports
  // it.
  HasHungUp();
}

int QtSerialDriver::ReadChar() {
  if (!Pump()) return kSerialLinkLost;
  char byte = 0;
  if (device_.bytesAvailable() == 0 || !device_.getChar(&byte)) return kSerialNoData;
  ++taken_;
  // Without the unsigned cast a received byte FF could come back as -1 instead of 255 and be
  // confused with a status code.
  return static_cast<unsigned char>(byte);
}

// Closing twice, or after a hang-up, is harmless and reports success. DTR and RTS are lowered
// first because a closed device can no longer be told to.
int QtSerialDriver::CloseDevice() {
  if (hungUp_ || !device_.isOpen()) return kSerialOk;
  SetDtr(false);
  SetRts(false);
  CloseAndCount();
  return Outcome(device_.error() == QSerialPort::NoError);
}

int QtSerialDriver::SetParams(long baudRate, char parity, int dataBits, int stopBits) {
  // All four values are checked before any is stored, so a rejected call leaves the settings, the
  // wire clock and the device as they were.
  if (!IsAcceptedBaud(baudRate)) return kSerialBadBaud;
  const ParityChoice* choice = FindParity(parity);
  if (!choice) return kSerialBadParity;
  if (stopBits != 1 && stopBits != 2) return kSerialBadStopBits;
  if (dataBits < 5 || dataBits > 8) return kSerialBadDataBits;
  settings_.baudRate = baudRate;
  settings_.parity = choice->letter;
  settings_.dataBits = dataBits;
  settings_.stopBits = stopBits;
  wire_.SetCharacterTimeNs(WireClock::CharacterTimeNs(settings_));
  // A pseudo-terminal (a simulated line) keeps no parity or character size.
  if (pseudoTerminal_) {
    device_.setBaudRate(static_cast<qint32>(baudRate));
    device_.clearError();
    return kSerialOk;
  }
  // Each step runs only if the one before succeeded, so the status returned is that of the first
  // failure.
  int status = Outcome(device_.setBaudRate(static_cast<qint32>(baudRate)));
  if (status == kSerialOk) status = Outcome(device_.setParity(choice->parity));
  if (status == kSerialOk)
    status = Outcome(device_.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)));
  if (status == kSerialOk) {
    status = Outcome(device_.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop));
  }
  return status;
}

// Qt keeps one flow-control mode: hardware handshake wins over XON/XOFF.
int QtSerialDriver::ApplyFlowControl() {
  // With both handshakes on, hardware is chosen; turning RTS/CTS off later brings back XON/XOFF,
  // because its flag is kept. The DTR/DSR flag plays no part, as Qt has no such mode.
  QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
  if (settings_.rtsCts) {
    flow = QSerialPort::HardwareControl;
  } else if (settings_.xonXoff) {
    flow = QSerialPort::SoftwareControl;
  }
  return Outcome(device_.setFlowControl(flow));
}

int QtSerialDriver::UseXonXoff(bool on) {
  settings_.xonXoff = on;
  return ApplyFlowControl();
}

int QtSerialDriver::UseRtsCts(bool on) {
  settings_.rtsCts = on;
  const int status = ApplyFlowControl();
  // Lowering RTS works only after the mode change above, since SetRts does not touch the line
  // under hardware control.
  if (status == kSerialOk && !on) SetRts(false);
  return status;
}

int QtSerialDriver::UseDtrDsr(bool on) {
  settings_.dtrDsr = on;
  return Outcome(device_.setDataTerminalReady(on));
}

int QtSerialDriver::SetDtr(bool on) {
  settings_.dtr = on;
  device_.setDataTerminalReady(on);
  // Cleared so that a device without this line does not leave an error for the next call to
  // report.
  device_.clearError();
  return kSerialOk;
}

int QtSerialDriver::SetRts(bool on) {
  settings_.rts = on;
  // Under hardware handshake the device drives RTS itself.
  if (device_.flowControl() != QSerialPort::HardwareControl) device_.setRequestToSend(on);
  device_.clearError();
  return kSerialOk;
}

qint64 QtSerialDriver::SystemQueued() const {
  int queued = 0;
  // A closed device or one that refuses the count gives 0, leaving Qt's count and the wire clock
  // to decide.
  if (!device_.isOpen() || ::ioctl(device_.handle(), TIOCOUTQ, &queued) != 0) return 0;
  return std::max(0, queued);
}

int QtSerialDriver::TxUsed() {
  if (!Pump()) return kSerialLinkLost;
  const qint64 held = device_.bytesToWrite() + SystemQueued();
  // The larger is taken, not the sum, because both measure the same bytes: 20 held and 50 still to
  // go by the clock count as 50. The cap at the queue size keeps TxFree from going below zero
  // except as a status.
  const qint64 used = std::max<qint64>(held, wire_.StillToGo());
  return static_cast<int>(std::min<qint64>(used, transmitSize_));
}

int QtSerialDriver::TxFree() {
  const int used = TxUsed();
  // A negative count is a status and is passed on unchanged; subtracting it would look like a huge
  // amount of free room.
  return used < 0 ? used : transmitSize_ - used;
}

int QtSerialDriver::RxUsed() {
  if (!Pump()) return kSerialLinkLost;
  return static_cast<int>(std::min<qint64>(device_.bytesAvailable(), receiveSize_));
}

int QtSerialDriver::RxFree() {
  const int used = RxUsed();
  return used < 0 ? used : receiveSize_ - used;
}

// Qt's buffer and the system's queue are both dropped; nothing taken so far
// is on its way any more.
int QtSerialDriver::ClearTxBuffer() {
  if (HasHungUp()) return kSerialLinkLost;
  // Must come before the clear, which empties both queues and their counts. With 100 handed over,
  // 10 in Qt and 20 in the system, 70 count as sent.
  handed_ -= device_.bytesToWrite() + SystemQueued();
  wire_.Clear();
  const int status = Outcome(device_.clear(QSerialPort::Output));
  // Runs whatever status the clear gave, but not after a hang-up, which returned earlier.
  if (TheDiscardWatcher()) TheDiscardWatcher()(devicePath_);
  return status;
}

int QtSerialDriver::WriteBuffer(const char* bytes, int n, int& accepted) {
  accepted = 0;
  if (HasHungUp()) return kSerialLinkLost;
  if (n <= 0) return kSerialOk;
  const int free = TxFree();
  if (free == kSerialLinkLost) return free;
  const int room = std::max(0, free);
  // Only what fits is offered: 300 bytes with room for 100 gives accepted 100 and kSerialTxShort,
  // and the caller has to send the rest from that offset.
  const int offered = std::min(n, room);
  if (offered > 0) {
    const qint64 written = device_.write(bytes, offered);
    if (written < 0) return Outcome(false);
    accepted = static_cast<int>(written);
    handed_ += written;
    // The clock is charged only on lines said to take time; elsewhere the queue is judged by the
    // held bytes alone.
    if (SerialClock::Current().WireTakesTime(devicePath_)) wire_.Take(accepted);
    device_.flush();
    // The flush may reveal the loss; `accepted` then still tells how many bytes Qt had taken.
    if (HasHungUp()) return kSerialLinkLost;
  }
  return accepted >= n ? kSerialOk : kSerialTxShort;
}

int QtSerialDriver::ReadBuffer(QByteArray& into, int n) {
  if (!Pump()) return kSerialLinkLost;
  const qint64 waiting = device_.bytesAvailable();
  if (waiting == 0 || n <= 0) return kSerialNoData;
  const QByteArray bytes = device_.read(std::min<qint64>(waiting, n));
  if (bytes.isEmpty()) return kSerialNoData;
  taken_ += bytes.size();
  // Appended, so what the caller already holds is kept; `into` is untouched when nothing was read.
  into.append(bytes);
  return kSerialOk;
}

int QtSerialDriver::SendBreak(int ms) {
  device_.setBreakEnabled(true);
  // Blocks the calling thread for the whole break; with zero or less the break is switched on and
  // straight off.
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
  device_.setBreakEnabled(false);
  device_.clearError();
  return kSerialOk;
}

int QtSerialDriver::GetModemStatus() {
  if (HasHungUp()) return kSerialLinkLost;
  const QSerialPort::PinoutSignals pins = device_.pinoutSignals();
  // A device without modem lines (a pseudo-terminal, some adapters) refuses the question.
  const bool refused = device_.error() != QSerialPort::NoError;
  device_.clearError();
  if (refused) return kSerialNotSupported;
  int bits = 0;
  if (pins & QSerialPort::ClearToSendSignal) bits |= kModemCts;
  if (pins & QSerialPort::DataSetReadySignal) bits |= kModemDsr;
  if (pins & QSerialPort::RingIndicatorSignal) bits |= kModemRi;
  if (pins & QSerialPort::DataCarrierDetectSignal) bits |= kModemCd;
  return bits;
}

int QtSerialDriver::ClearLineStatus() {
  lineErrors_ = 0;
  return kSerialOk;
}

int QtSerialDriver::DumpPortStatus(const SerialLinePrinter& printer) {
  if (!printer) return kSerialOk;
  const ParityChoice* parity = FindParity(settings_.parity);
  const int parityCode = parity ? parity->deviceCode : 0;
  // The dump uses the Windows DCB numbering, where 0 stands for one stop bit and 2 for two.
  const int stopCode = settings_.stopBits == 2 ? 2 : 0;
  const int modem = GetModemStatus();
  const int rxUsed = RxUsed();
  const int txUsed = TxUsed();
  const int errors = lineErrors_;
  printer(QString());
  printer(FormatText(QStringLiteral("Port type:  Qt serial  DCB BaudRate: %-6d  ByteSize: %1d  Parity: %1d"),
                     {static_cast<int>(settings_.baudRate), settings_.dataBits, parityCode}));
  // RTS control prints 2 under handshake, otherwise the level last set, 0 or 1.
  printer(FormatText(QStringLiteral("StopBits: %1d fBinary: %1d  fRtsControl: %1d"),
                     {stopCode, 1, settings_.rtsCts ? 2 : int(settings_.rts)}));
  printer(FormatText(
      QStringLiteral("Parity: %1d  OutCtsFlow: %1d  OutDsrFlow: %1d  DtrControl: %1d  OutX: %1d  InX: %1d"),
      {parityCode != 0 ? 1 : 0, int(settings_.rtsCts), int(settings_.dtrDsr), int(settings_.dtr),
       int(settings_.xonXoff), int(settings_.xonXoff)}));
  printer(
      FormatText(QStringLiteral("Null: %1d  DtrControl: %1d  RtsControl: %1d  XonChar: %02x  XoffChar: %02x"),
                 {0, int(settings_.dtr), int(settings_.rts), 0x11, 0x13}));
  printer(FormatText(QStringLiteral("XonLim: %-5u XoffLim: %-5u EofChr: %02x  EvtChr: %02x"),
                     {unsigned(receiveSize_ / 4), unsigned(receiveSize_ / 4), 0, 0}));
  // The error bits are 0x10 break, 0x08 framing, 0x02 overrun and 0x04 parity, printed in the
  // order of the label; together they make the 0x1E mask of GetLineStatus.
  printer(
      FormatText(QStringLiteral("RX count/free: %5d/%-5d  TX count/free: %5d/%-5d  BREAK/FE/OE/PE: %d%d%d%d"),
                 {rxUsed, receiveSize_ - rxUsed, txUsed, transmitSize_ - txUsed, int((errors & 0x10) != 0),
                  int((errors & 0x08) != 0), int((errors & 0x02) != 0), int((errors & 0x04) != 0)}));
  printer(FormatText(QStringLiteral("CE_BREAK:%d  CE_FRAME:%d  CE_MODE:%d CE_OVERRUN:%d"),
                     {int((errors & 0x10) != 0), int((errors & 0x08) != 0), 0, int((errors & 0x02) != 0)}));
  printer(FormatText(
      QStringLiteral("CE_RXOVER:%d CE_RXPARITY:%d CE_TXFULL:%d  CTS/DSR/RI/CD: %d%d%d%d"),
      {0, int((errors & 0x04) != 0), 0, int((modem & kModemCts) != 0), int((modem & kModemDsr) != 0),
       int((modem & kModemRi) != 0), int((modem & kModemCd) != 0)}));
  printer(FormatText(QStringLiteral("8250:%04.4x"), {0}));
  return kSerialOk;
}

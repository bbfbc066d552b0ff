/*
 * Works out how long written bytes occupy the line and supplies the base driver's fallbacks.
 */
#include "link/SerialDriver.h"

#include <QThread>
#include <algorithm>

#include "link/SerialClock.h"

namespace {
qint64 NowNs() { return SerialClock::Current().NowUs() * 1000; }
}  // namespace

qint64 WireClock::CharacterTimeNs(const SerialLineSettings& settings) {
  if (settings.baudRate <= 0) return 0;
  const bool parityBit = settings.parity != 'N' && settings.parity != 'n';
  // 19200 baud with 7 data bits, even parity and 1 stop bit gives 10 bits, so 520833 ns.
  const int bits = 1 + settings.dataBits + (parityBit ? 1 : 0) + settings.stopBits;
  return bits * 1000000000LL / settings.baudRate;
}

void WireClock::Take(int n) {
  if (n <= 0 || characterNs_ <= 0) return;
  // Bytes queue behind those still leaving; on an idle line they start now, so past idle time
  // earns no credit.
  goneNs_ = std::max(goneNs_, NowNs()) + n * characterNs_;
}

int WireClock::StillToGo() const {
  if (characterNs_ <= 0 || goneNs_ <= 0) return 0;
  const qint64 left = goneNs_ - NowNs();
  if (left <= 0) return 0;
  // Rounds up, so a byte partly sent still counts: 1.2 character times left give 2.
  return static_cast<int>((left + characterNs_ - 1) / characterNs_);
}

int SerialDriver::WriteChar(int c) {
  const char byte = static_cast<char>(c);
  int accepted = 0;
  return WriteBuffer(&byte, 1, accepted);
}

int SerialDriver::DumpPortStatus(const SerialLinePrinter& printer) {
  if (printer) {
    printer(QStringLiteral("Port dump not supported for this driver"));
    printer(QString());
  }
  return kSerialNotSupported;
}

void SerialDriver::WaitForInput(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

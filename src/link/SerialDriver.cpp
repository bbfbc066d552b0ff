#include "link/SerialDriver.h"

#include <QThread>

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

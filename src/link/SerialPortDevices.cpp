#include "link/SerialPortDevices.h"

#include <QHash>

namespace {
QHash<int, QString>& Chosen() {
  static QHash<int, QString> chosen;
  return chosen;
}
}  // namespace

void SerialPortDevices::Assign(int portIndex, const QString& devicePath) {
  if (portIndex >= 0) Chosen().insert(portIndex, devicePath);
}

void SerialPortDevices::Forget(int portIndex) { Chosen().remove(portIndex); }

void SerialPortDevices::ForgetAll() { Chosen().clear(); }

QString SerialPortDevices::PathFor(int portIndex) {
  if (portIndex < 0) return {};
  const auto found = Chosen().constFind(portIndex);
  if (found != Chosen().constEnd() && !found->isEmpty()) return *found;
  return QStringLiteral("/dev/ttyS%1").arg(portIndex);
}

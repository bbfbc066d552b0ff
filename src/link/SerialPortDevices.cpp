/*
 * Resolves a port index to a device path from two separate stores, a map for this run and the
 * saved profile. Choose leaves the map alone, so an earlier Assign keeps winning in PathFor until
 * it is forgotten.
 */
#include "link/SerialPortDevices.h"

#include <QDir>
#include <QHash>
#include <QSettings>

namespace {

QHash<int, QString>& Assigned() {
  static QHash<int, QString> assigned;
  return assigned;
}

// Keys count from 1 but device names from 0: index 2 is stored under Port3 and defaults to
// /dev/ttyS2.
QString ProfileKey(int portIndex) { return QStringLiteral("SerialDevices/Port%1").arg(portIndex + 1); }

QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }

}  // namespace

void SerialPortDevices::Assign(int portIndex, const QString& devicePath) {
  if (portIndex >= 0) Assigned().insert(portIndex, devicePath);
}

void SerialPortDevices::Forget(int portIndex) { Assigned().remove(portIndex); }

void SerialPortDevices::ForgetAll() { Assigned().clear(); }

void SerialPortDevices::Choose(int portIndex, const QString& devicePath) {
  if (portIndex < 0) return;
  QSettings profile = Profile();
  // An empty path deletes the stored choice, which brings back the default name.
  if (devicePath.isEmpty()) {
    profile.remove(ProfileKey(portIndex));
  } else {
    profile.setValue(ProfileKey(portIndex), devicePath);
  }
}

QString SerialPortDevices::PathFor(int portIndex) {
  if (portIndex < 0) return {};
  const auto found = Assigned().constFind(portIndex);
  // An empty assignment counts as none.
  if (found != Assigned().constEnd() && !found->isEmpty()) return *found;
  const QString chosen = Profile().value(ProfileKey(portIndex)).toString();
  if (!chosen.isEmpty() && QDir::isAbsolutePath(chosen)) return chosen;
  return QStringLiteral("/dev/ttyS%1").arg(portIndex);
}

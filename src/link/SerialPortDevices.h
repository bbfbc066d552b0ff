#pragma once

#include <QString>

// Which device stands for each port number: the device chosen in the options
// for a port index (0 = the first port), else the conventional Linux name of
// that serial line ("/dev/ttyS0" for the first port).
class SerialPortDevices {
 public:
  static void Assign(int portIndex, const QString& devicePath);
  static void Forget(int portIndex);
  static void ForgetAll();
  // Empty for a negative index.
  static QString PathFor(int portIndex);
};

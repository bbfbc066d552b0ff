#pragma once

#include <QString>

// Which device stands for each port number. The device chosen in the options
// is kept in the profile, group "SerialDevices", key "Port<number>" (1 = the
// first port) and must be an absolute path; a port without a choice is the
// conventional Linux name of that serial line ("/dev/ttyS0" for the first
// port). A device assigned here for the running program comes first.
class SerialPortDevices {
 public:
  // For the running program only (tests, a device just chosen).
  static void Assign(int portIndex, const QString& devicePath);
  static void Forget(int portIndex);
  static void ForgetAll();
  // Stores the choice in the profile.
  static void Choose(int portIndex, const QString& devicePath);
  // Empty for a negative index.
  static QString PathFor(int portIndex);
};

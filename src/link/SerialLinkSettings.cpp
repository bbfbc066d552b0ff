/*
 * Copies one link's options into plain settings, which Open then turns into the form the port
 * takes.
 */
#include "link/SerialLinkSettings.h"

#include "foundation/ToolOptions.h"
#include "link/CPSerialPort.h"

SerialLinkSettings SerialLinkSettings::ForController(const CDToolOptions& options) {
  SerialLinkSettings settings;
  settings.portNumber = options.GetControllerComPort();
  settings.baudRate = options.GetControllerBaudRate();
  settings.startBits = options.GetControllerStartBits();
  settings.dataBits = options.GetControllerDataBits();
  settings.stopBits = options.GetControllerStopBits();
  settings.parityCode = options.GetControllerParity();
  settings.connectAttempts = options.GetControllerConnectLimit();
  return settings;
}

// connectAttempts is not read here and keeps its default of 10.
SerialLinkSettings SerialLinkSettings::ForProgrammer(const CDToolOptions& options) {
  SerialLinkSettings settings;
  settings.portNumber = options.GetComPort();
  settings.baudRate = options.GetBaudRate();
  settings.startBits = options.GetStartBits();
  settings.dataBits = options.GetDataBits();
  settings.stopBits = options.GetStopBits();
  settings.parityCode = options.GetParity();
  return settings;
}

// The option codes are converted on the way: port number 2 becomes index 1 and parity code 2
// becomes 'E'. startBits is not passed on.
CPSerialPort* SerialLinkSettings::Open() const {
  return CPSerialPort::Open(PortIndex(), baudRate, ParityLetter(), dataBits, stopBits);
}

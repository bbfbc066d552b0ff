#pragma once

class CDToolOptions;
class CPSerialPort;

// The line settings of one serial link as the tool options give them: the
// controller's handset port or the PROM programmer's port.
struct SerialLinkSettings {
  int portNumber = 2;  // 1 = the first port
  long baudRate = 19200;
  int startBits = 1;  // kept, but a port has no say in it
  int dataBits = 7;
  int stopBits = 1;
  int parityCode = 2;  // 1 odd, 2 even, anything else none
  int connectAttempts = 10;

  static SerialLinkSettings ForController(const CDToolOptions& options);
  static SerialLinkSettings ForProgrammer(const CDToolOptions& options);

  int PortIndex() const { return portNumber - 1; }
  char ParityLetter() const { return parityCode == 1 ? 'O' : parityCode == 2 ? 'E' : 'N'; }
  // Opens the port with these settings; never null, the caller tests the status and closes it.
  CPSerialPort* Open() const;
};

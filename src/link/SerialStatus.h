#pragma once

// Status codes of the serial port layer: 0 is success, failures are negative
// and are also kept in the port.
enum SerialStatus : int {
  kSerialOk = 0,
  kSerialSystemError = -1,     // other system error
  kSerialBadPort = -2,         // bad port identifier
  kSerialInUse = -3,           // port in use or access denied
  kSerialNoMemory = -5,        // out of memory
  kSerialBadArgument = -7,     // invalid argument
  kSerialNoData = -8,          // no data, or the time-out ran out
  kSerialTxShort = -9,         // the transmit queue took fewer bytes than offered
  kSerialNoSuchPort = -14,     // no such port
  kSerialNotSupported = -24,   // operation or platform not supported
  kSerialBadBaud = -25,        // baud rate not supported
  kSerialBadParity = -26,      // parity not supported
  kSerialBadDataBits = -27,    // data bits not supported
  kSerialBadStopBits = -28,    // stop bits not supported
  kSerialBufferFull = -31,     // the caller's buffer is full
  kSerialTxNotPossible = -36,  // transmit not possible now (treated like -9)
  // Ours: the device hung up (a controller unplugged or switched off, a
  // USB adapter removed). The device is closed; every later read or write of
  // the port fails with this at once.
  kSerialLinkLost = -64,
};

// Terminators of the string operations besides a character code 0-255.
enum SerialTerminator : int {
  kTerminatorNone = -1,
  kTerminatorCrLf = -2,
};

// Bits of GetModemStatus.
enum ModemLine : int {
  kModemCts = 0x10,
  kModemDsr = 0x20,
  kModemRi = 0x40,
  kModemCd = 0x80,
};

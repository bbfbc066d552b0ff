#pragma once

class CDConfigGeneral;

// The byte order conditioning code is built for. The byte indexes of the
// operand table and of the extended-identifier file are given for a controller
// that stores multi-byte values least significant byte first (the Intel
// layout); other controllers store them most significant byte first, and the
// indexes are moved (operand table) or XORed with the line's order mask
// (extended identifiers).
class ConditioningByteOrder {
 public:
  // Bit 2 of the debug-flags word forces the Intel layout.
  static constexpr unsigned kForceIntelDebugBit = 4;

  // True when the Intel layout applies: the debug-flags word has bit 2 set, the
  // build is for the external controller emulator, or the controller is of the
  // Pelko family. Without a general configuration the controller is not Pelko.
  static bool UsesIntelLayout(const CDConfigGeneral* general);
};

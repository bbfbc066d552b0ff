#pragma once

#include <optional>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"

// Translates the priority (bus) and emergency vehicle data into PROM items:
// the eight priority units' demands, timings, phases, inputs, counts and
// handset limits, and the per-time-set maximum, inhibit, extension and
// compensation times. Each operation takes the item id it builds (for its
// reports) and, where one operation builds several items, a type number; it
// fills one of the class's result arrays and returns it, valid until the next
// call. Unless said otherwise an item is empty when neither emergency vehicle
// nor bus priority is required.
class CTBusandEv : public CTCommon {
 public:
  static constexpr int kUnits = 8;
  static constexpr int kTimeSets = 4;

  static CTBusandEv* GetInstance();
  static void DeleteInstance();
  virtual ~CTBusandEv() = default;

  // Items 92 (type 0, maximum), 93 (1, inhibit), 91 (2, extension): 32 bytes,
  // unit j of time set i at 4 j + i.
  ByteArray& GetandSetPriMaxInhExtTimes(unsigned itemId, int type);
  // Items 94 (type 7, demand sets), 95 (8, revertive demand sets), 96 (9,
  // inhibit timer starts): 32 bytes, 0xFF at 4 j + s for unit j's flag s.
  ByteArray& GetandSetPriDemands(unsigned itemId, int type);
  // Item 99: the compensation times, phase k, unit j, set i at 32 k + 4 j + i.
  ByteArray& GetandSetPriCompTimes(unsigned itemId);
  // Items 332 (type 0), 335 (1), 333 (2), 317 (3), 318 (4), 334 (5), 723 (6): 8 bytes.
  ByteArray& GetandSetPriTimes(unsigned itemId, int type);
  // Item 383: 8 words, 1 << the unit's phase.
  UIntArray& GetandSetPriPhases(unsigned itemId);
  // Items 420 (type 0, allowed or enforced) and 421 (1, enforced): 8 words of phase bits.
  UIntArray& GetandSetAllowEnforceDems(unsigned itemId, int type);
  // Items 624 (type 14) and 625 (15): the handset range of the first / second delay.
  ByteArray& GetandSetPvDelayRange(unsigned itemId, int type);
  // Items 713 (type 10) to 716 (13): the unit counts.
  ByteArray& GetandSetNumPri(unsigned itemId, int type);
  // Item 717: 16 words, the units' input bits and the defaults' constant.
  WordArray& GetandSetPriInputs(unsigned itemId);
  // Item 720: the handset range of the unit count.
  ByteArray& GetandSetPriRangeLimits(unsigned itemId);
  // Item 722: 16 words, the mask and port of each unit's input.
  WordArray& GetandSetPriDemandOrderInputs(unsigned itemId);

 private:
  CTBusandEv() = default;
  CTBusandEv(const CTBusandEv&) = delete;
  CTBusandEv& operator=(const CTBusandEv&) = delete;

  struct UnitCounts {
    int priority = 0;   // P: units of type 0
    int emergency = 0;  // E: units of another type
  };
  // P and E up to the highest unit with an input name; nothing (reported
  // under the item id) when the priority units or the I/O data are missing,
  // or neither facility is required.
  static std::optional<UnitCounts> CountUnits(unsigned itemId);

  static inline CTBusandEv* s_instance = nullptr;
  static inline ByteArray s_bytes;
  static inline WordArray s_words;
  static inline UIntArray s_dwords;
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

class CDInputsOutputs;
class CDLRTData;

// Translates the light rail data into PROM items (47514 issue 1 and later,
// with LRT mode on). Each item operation takes the item id it builds (for
// its reports) and, where one operation builds several items, a selector;
// the item map names them by id. An operation fills one of the class's
// result arrays and returns it, valid until the next call that fills the
// same array.
//
// The units in the items are those up to the last unit with a phase; the
// units in use are counted when the translator is made, once a translation.
class CTLRT : public CTCommon, public TranslatorSingleton<CTLRT> {
 public:
  static constexpr int kUnits = 16;
  static constexpr int kEvents = 5;
  static constexpr int kTimeSets = 8;
  static constexpr int kSteps = 6;

  virtual ~CTLRT() = default;

  // Items 926 (kind 0, the last unit), 927 (1, the units' phases), 928 (2,
  // monitoring data), 941 (3, revertive demands), 930 (4, input polarity).
  ByteArray& GetandSetLRTUnitData(unsigned itemId, int kind);
  // Item 929: per unit the (mask, address) pair of each event input.
  WordArray& GetandSetEventInputs(unsigned itemId);
  // Items 931-940 (kinds 0-9): per unit its value in each time set.
  ByteArray& GetandSetTimeSetValues(unsigned itemId, int kind);
  // Items 942 (kind 0), 943 (1): the influence periods of the steps; 945
  // (2), 946 (3): the influences and their phases.
  ByteArray& GetandSetInfluences(unsigned itemId, int kind);
  // Item 944: per unit the units it inhibits.
  UIntArray& GetandSetInhibitedUnits(unsigned itemId);
  // Items 947-954: per unit its row of the time set's compensation matrix.
  ByteArray& GetandSetCompensationTimes(unsigned itemId, int set);
  // Item 955: per unit (all 16) its phase group; empty when all are 0.
  UIntArray& GetandSetPhaseGroups(unsigned itemId);

  // The mask and address of an event input: a conditioning operand for a
  // name holding "*", else the I/O line's bit mask and port + base (error
  // text 41547 when there is no such line, the item's error line when the
  // address passes 16 bits); 0, 0 for an empty name.
  static void GetInputAddress(unsigned itemId, const QString& name, std::uint16_t& mask,
                              std::uint16_t& address, std::uint16_t base, const CDInputsOutputs& io);

  std::uint8_t GetLastUnit() const { return m_lastUnit; }
  std::uint8_t GetUnitCount() const { return m_unitCount; }

 private:
  friend class TranslatorSingleton<CTLRT>;
  CTLRT();

  // Whether the firmware and the site ask for LRT items; item 926's error
  // when the site data are missing.
  bool Wanted(unsigned itemId, bool reportMissingSite) const;

  std::uint8_t m_lastUnit = 0;
  std::uint8_t m_unitCount = 0;
  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
};

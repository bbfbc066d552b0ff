#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The call/cancel units, section "[CallCancel]": each unit 0 to 7 ties an
// input (its signal name, or a reference written with a leading '*') to an
// unlatched demand of one phase, named "A" to "Z", "A2" to "F2" (empty: no
// phase), with a call delay and a cancel delay. The call/cancel screen, the
// translation, the merge and the importers use the members directly,
// through the bounds-checked element access.
class CDCallCancel : public CDConfigItem, public ConfigSingleton<CDCallCancel> {
 public:
  static constexpr const char* kClassName = "CDCallCancel";
  static constexpr int kUnits = 8;
  // A unit's call and cancel delays, in seconds.
  static constexpr ValueRange kDelayRange = kByteRange;

  // The number of the phase a demanded phase names: 0 to 31 for "A" to "Z"
  // and "A2" to "F2", written as the screen writes them (capitals); 255
  // (none) for an empty one; -1 for any other text.
  static int DemandedPhaseNumber(const QString& phase);
  // A unit's demanded phase: a phase of the junction, or none; a unit
  // without a signal name demands none. The Call/Cancel screen, the
  // importer and the translation ask this.
  static ValueRange DemandedPhaseRange(int phases, bool signalNamed);

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Copies of a unit's entries; a unit outside the arrays raises the
  // invalid-argument error.
  QString GetDemandedPhase(std::uint8_t unit) const;
  QString GetSignalName(std::uint8_t unit) const;
  // Store a unit's entry. A unit outside the arrays raises the
  // invalid-argument error; a text that could break the list (",", a control
  // character, "**EOO") is refused: false, nothing stored.
  bool SetDemandedPhase(std::uint8_t unit, const QString& phase);
  bool SetSignalName(std::uint8_t unit, const QString& name);

  // The demanded phases name phases: they follow phase insertions and
  // deletions (the name of the phase's new position, empty when it was
  // deleted; a text that names no phase stays as it is).
  static void RenumberPhases(std::uint8_t position, bool inserted);

  ByteArray m_callDelay;
  ByteArray m_cancelDelay;
  QStringList m_demandedPhase;
  QStringList m_signalName;

 private:
  friend class ConfigSingleton<CDCallCancel>;
  CDCallCancel();

  ByteArrayFieldMap m_byteArrays;
  StringArrayFieldMap m_textArrays;
};

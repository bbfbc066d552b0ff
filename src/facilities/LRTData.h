#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The light rail units, section "[LRTData]": for each of 16 LRT units the
// phase it serves, its revertive flags, the units it inhibits, its event
// monitoring counters and the detector inputs of its five events with their
// invert and debounce flags; and the 16 LRT phase groups as a matrix of one
// row per group and one column per real phase (1: the phase is in the
// group). The LRT screens and the translation use the members directly.
class CDLRTData : public CD32X32Array, public ConfigSingleton<CDLRTData> {
 public:
  static constexpr const char* kClassName = "CDLRTData";
  static constexpr int kUnits = 16;
  static constexpr std::uint8_t kNotConfigured = 255;
  // A unit's "LRT Phases:" entry: a phase of the junction's phase list (real
  // phases first, then dummy phases), or kNotConfigured. The LRT screen lists
  // these phases and the translation asks this.
  static constexpr ValueRange PhaseRange(long long phases) {
    return ValueRange{0, phases - 1}.OrNone(kNotConfigured);
  }

  // The five events of a unit, each with an input, an invert flag and a debounce value.
  enum class Event { Prepare, Advance, StoplinePresence, StoplineCleared, Cancel };

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- one unit's entry; a unit outside the arrays raises the invalid-argument error
  std::uint8_t GetLRTPhase(std::uint8_t unit) const;
  std::uint8_t GetRevertiveContExt(std::uint8_t unit) const;
  std::uint8_t GetRevertivePhaseDem(std::uint8_t unit) const;
  std::uint8_t GetRevertiveLRTRequest(std::uint8_t unit) const;
  std::uint8_t GetEMDCountUp(std::uint8_t unit) const;
  std::uint8_t GetEMDCountDown(std::uint8_t unit) const;
  std::uint8_t GetEMDCountThreshold(std::uint8_t unit) const;
  std::uint8_t GetEMDAutoReset(std::uint8_t unit) const;
  std::uint8_t GetPrepareInvert(std::uint8_t unit) const;
  std::uint8_t GetPrepareDebounce(std::uint8_t unit) const;
  std::uint8_t GetAdvanceInvert(std::uint8_t unit) const;
  std::uint8_t GetAdvanceDebounce(std::uint8_t unit) const;
  std::uint8_t GetStoplinePresenceInvert(std::uint8_t unit) const;
  std::uint8_t GetStoplinePresenceDebounce(std::uint8_t unit) const;
  std::uint8_t GetStoplineClearedInvert(std::uint8_t unit) const;
  std::uint8_t GetStoplineClearedDebounce(std::uint8_t unit) const;
  std::uint8_t GetCancelInvert(std::uint8_t unit) const;
  std::uint8_t GetCancelDebounce(std::uint8_t unit) const;
  QString GetPrepareInput(std::uint8_t unit) const;
  QString GetAdvanceInput(std::uint8_t unit) const;
  QString GetStoplinePresenceInput(std::uint8_t unit) const;
  QString GetStoplineClearedInput(std::uint8_t unit) const;
  QString GetCancelInput(std::uint8_t unit) const;
  QString GetInput(Event event, std::uint8_t unit) const;

  void SetLRTPhase(int unit, std::uint8_t phase);
  // Stores the name of the input of a unit's event. False, nothing stored,
  // for a name that could break the comma-ended list it is saved in (",", a
  // control character, "**EOO"); a unit outside the array raises the
  // invalid-argument error.
  bool SetInput(Event event, std::uint8_t unit, const QString& name);
  // True when the unit serves a phase.
  bool IsUnitConfigured(std::uint8_t unit) const;
  // 16 row titles: "Not Configured" for a unit without a phase, else its number.
  void GetUnitNameList(QStringList& names) const;
  // The same titles under the name the LRT screens use.
  void GetUnitLabels(QStringList& names) const { GetUnitNameList(names); }

  // ---- phase hooks; without the object they change nothing (1 where a value is given)
  // Inserts a column of zeros at position when asked, then moves every LRT
  // phase of position or above up by one. 0, or the column insertion's result.
  static int AddPhase(std::uint8_t position, bool newColumn);
  static void AppendRealPhase();
  static int AddRealPhase(std::uint8_t position);
  static int AddDummyPhaseAt(std::uint8_t position);
  // Removes the phase's column when it has one; units that served the phase
  // are no longer configured, the higher phases move down by one.
  static int DelPhaseAt(std::uint8_t position);
  static void DelLastRealPhase();
  static void DelLastDummyPhase();
  // The hooks above as a participant of the structure change.
  static StructureChange& StructureHooks();

  // Entry n belongs to LRT unit n.
  ByteArray m_lrtPhases;  // phase-list index; 255 not configured
  ByteArray m_revertiveContExts;
  ByteArray m_revertivePhaseDems;
  ByteArray m_revertiveLRTRequests;
  UIntArray m_lrtUnitInhibits;  // bit n: unit n is inhibited
  ByteArray m_emdCountUp;
  ByteArray m_emdCountDown;
  ByteArray m_emdCountThreshold;
  ByteArray m_emdAutoReset;
  QStringList m_prepareInputs;
  ByteArray m_prepareInverts;
  ByteArray m_prepareDebounces;
  QStringList m_advanceInputs;
  ByteArray m_advanceInverts;
  ByteArray m_advanceDebounces;
  QStringList m_stoplinePresenceInputs;
  ByteArray m_stoplinePresenceInverts;
  ByteArray m_stoplinePresenceDebounces;
  QStringList m_stoplineClearedInputs;
  ByteArray m_stoplineClearedInverts;
  ByteArray m_stoplineClearedDebounces;
  QStringList m_cancelInputs;
  ByteArray m_cancelInverts;
  ByteArray m_cancelDebounces;

 private:
  friend class ConfigSingleton<CDLRTData>;
  CDLRTData();
  QStringList& InputsOf(Event event);
  const QStringList& InputsOf(Event event) const;

  ByteArrayFieldMap m_byteArrayFields;
  UIntArrayFieldMap m_uintArrayFields;
  StringArrayFieldMap m_textArrayFields;
};

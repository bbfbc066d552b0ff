#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The hurry call units, section "[HurryCall]": per unit 0 to 7 its stage
// (255: none), its hold, delay and prevent times and the names of its call,
// cancel and confirm inputs; three limit pairs (entry 0 the maximum, entry 1
// the minimum) bound the hold, delay and prevent times. The hurry call
// screen, the translation, the merge and the importers use the members
// directly, through the bounds-checked element access.
class CDHurryCall : public CDConfigItem, public ConfigSingleton<CDHurryCall> {
 public:
  static constexpr const char* kClassName = "CDHurryCall";
  static constexpr int kUnits = 8;
  static constexpr int kLimitEntries = 2;
  static constexpr std::uint8_t kNoStage = 255;
  // The hold, delay and prevent times and their limits, in seconds.
  static constexpr ValueRange kTimeRange = kByteRange;

  // A unit's stage: a stage of the junction, or none (a blank box), which
  // only a unit without a call input may have. The Hurry Call screen, the
  // importer and the translation ask this.
  static constexpr ValueRange StageRange(long long stages, bool callNamed) {
    const ValueRange stageRange{0, stages - 1};
    return callNamed ? stageRange : stageRange.OrNone(kNoStage);
  }
  // A pair of limits of the delay, hold or prevent time: the minimum not
  // above the maximum; equal ends are a valid pair.
  static constexpr bool LimitsInOrder(long long minimum, long long maximum) { return minimum <= maximum; }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Copies of the unit's input names; a unit outside the arrays raises the
  // invalid-argument error.
  QString GetCallInput(std::uint8_t unit) const;
  QString GetCancelInput(std::uint8_t unit) const;
  QString GetConfirmInput(std::uint8_t unit) const;
  // Store an input name of a unit. A unit outside the arrays raises the
  // invalid-argument error; a name that could break the list (",", a control
  // character, "**EOO") is refused: false, nothing stored.
  bool SetCallInput(std::uint8_t unit, const QString& name);
  bool SetCancelInput(std::uint8_t unit, const QString& name);
  bool SetConfirmInput(std::uint8_t unit, const QString& name);

  // The units' stages name stages: they follow stage insertions and deletions.
  static void RenumberStages(std::uint8_t position, bool inserted);

  ByteArray m_stage;
  ByteArray m_hold;
  ByteArray m_delay;
  ByteArray m_prevent;
  ByteArray m_holdLimits;
  ByteArray m_delayLimits;
  ByteArray m_preventLimits;
  QStringList m_call;
  QStringList m_cancel;
  QStringList m_confirm;

 private:
  friend class ConfigSingleton<CDHurryCall>;
  CDHurryCall();

  ByteArrayFieldMap m_byteArrays;
  StringArrayFieldMap m_textArrays;
};

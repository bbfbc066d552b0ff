#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/LimitPair.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The properties of a priority unit in the order of its "Unit :" line: name and default.
#define JV_PRIORITY_UNIT_PROPERTIES(X)                                   \
  X(Type, 0)     /* 0 priority (bus), 1 emergency */                     \
  X(Phase, 255)  /* phase index, 255 none */                             \
  X(DFMTime, 30) /* units of 10 seconds */                               \
  X(GapTime, 4)                                                          \
  X(DemandSet0, 1)                                                       \
  X(DemandSet1, 1)                                                       \
  X(DemandSet2, 1)                                                       \
  X(DemandSet3, 1)                                                       \
  X(RevDemandSet0, 1)                                                    \
  X(RevDemandSet1, 1)                                                    \
  X(RevDemandSet2, 1)                                                    \
  X(RevDemandSet3, 1)                                                    \
  X(InhibitTimerSet0, 0) /* revertive demands start the inhibit timer */ \
  X(InhibitTimerSet1, 0)                                                 \
  X(InhibitTimerSet2, 0)                                                 \
  X(InhibitTimerSet3, 0)                                                 \
  X(DFMSelfReset, 0)

// The priority and emergency vehicle units of a junction, section
// "[PriorityEmergency]": per unit (0 to 7) its type, phase, timings and
// demand options, its input name, the first and second priority delays, which
// units inhibit or are associated with which, and the handset limits of the
// two delays.
class CDPriorityEmergency : public CDConfigItem, public ConfigSingleton<CDPriorityEmergency> {
 public:
  static constexpr std::size_t kUnits = 8;
  // The units by number, and a unit's DFM time (tens of seconds) and gap time.
  static constexpr ValueRange kUnitRange{0, kUnits - 1};
  static constexpr ValueRange kDFMTimeRange = kByteRange;
  static constexpr ValueRange kGapTimeRange = kByteRange;
  // A unit's first and second priority delays, and their handset limits, in seconds.
  static constexpr ValueRange kPriorityDelayRange = kByteRange;
  static constexpr ValueRange kDelayLimitRange = kByteRange;
  // Each pair of delay limits keeps its minimum at or below its maximum
  // (LimitPair); the ranges give the values each end may take while the
  // other holds its value.
  static constexpr bool LimitsInOrder(long long min, long long max) { return LimitPair::InOrder(min, max); }
  static constexpr ValueRange DelayMinLimitRange(long long max) {
    return LimitPair::LowEndRange(kDelayLimitRange, max);
  }
  static constexpr ValueRange DelayMaxLimitRange(long long min) {
    return LimitPair::HighEndRange(kDelayLimitRange, min);
  }
  // A unit's phase: a phase of the junction, or 255 for none. The priority
  // and emergency vehicle units screen, the site-file import and the
  // translation ask this.
  static constexpr std::uint8_t kNoPhase = 255;
  static constexpr ValueRange UnitPhaseRange(long long phases) {
    return ValueRange{0, phases - 1}.OrNone(kNoPhase);
  }
  // A unit's DFM self-reset: a count up to a byte from firmware KX513 issue
  // 1 on, before it 0 or 1 (off or on).
  static constexpr unsigned kWideSelfResetIssue = 1;  // of KX513
  static constexpr ValueRange SelfResetRange(bool wideFirmware) {
    return wideFirmware ? kByteRange : ValueRange{0, 1};
  }

  enum Property {
#define JV_ENUM(name, initial) k##name,
    JV_PRIORITY_UNIT_PROPERTIES(JV_ENUM)
#undef JV_ENUM
        kPropertyCount
  };

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // Setters of a unit's properties: a unit of 8 or more is ignored, a
  // negative one raises the invalid-argument error. Getters raise it for any
  // unit outside 0 to 7.
#define JV_UNIT_ACCESSORS(name, initial)                                                      \
  void SetUnit##name(int unit, std::uint8_t value) { SetUnitProperty(k##name, unit, value); } \
  std::uint8_t GetUnit##name(int unit) const { return GetUnitProperty(k##name, unit); }
  JV_PRIORITY_UNIT_PROPERTIES(JV_UNIT_ACCESSORS)
#undef JV_UNIT_ACCESSORS
  void SetUnitProperty(Property property, int unit, std::uint8_t value);
  std::uint8_t GetUnitProperty(Property property, int unit) const;

  // 0 when stored; 1 when the unit is outside the names or the name could
  // break the section (a ",", a control character or "**EOO").
  int SetInputName(std::uint8_t unit, const QString& name);
  QString GetInputName(std::uint8_t unit) const;
  const QStringList& GetInputNames() const { return m_inputNames; }
  std::uint8_t GetInputFromConditioning() const { return m_inputFromConditioning; }
  void SetInputFromConditioning(std::uint8_t value) { m_inputFromConditioning = value; }

  void Set1stPriDelay(std::uint8_t unit, std::uint8_t value);
  void Set2ndPriDelay(std::uint8_t unit, std::uint8_t value);
  std::uint8_t Get1stPriDelay(std::uint8_t unit) const;
  std::uint8_t Get2ndPriDelay(std::uint8_t unit) const;

  // Row n belongs to unit n, element m to unit m.
  std::uint8_t GetUnitInhibited(std::uint8_t row, std::uint8_t unit) const;
  void SetUnitInhibited(std::uint8_t row, std::uint8_t unit, std::uint8_t value);
  std::uint8_t GetUnitAssociated(std::uint8_t row, std::uint8_t unit) const;
  void SetUnitAssociated(std::uint8_t row, std::uint8_t unit, std::uint8_t value);

  std::uint8_t Get1stPriDelayMin() const { return m_1stPriDelayMin; }
  std::uint8_t Get1stPriDelayMax() const { return m_1stPriDelayMax; }
  std::uint8_t Get2ndPriDelayMin() const { return m_2ndPriDelayMin; }
  std::uint8_t Get2ndPriDelayMax() const { return m_2ndPriDelayMax; }
  void Set1stPriDelayMin(std::uint8_t value) { m_1stPriDelayMin = value; }
  void Set1stPriDelayMax(std::uint8_t value) { m_1stPriDelayMax = value; }
  void Set2ndPriDelayMin(std::uint8_t value) { m_2ndPriDelayMin = value; }
  void Set2ndPriDelayMax(std::uint8_t value) { m_2ndPriDelayMax = value; }

  // A unit's phase names a phase by position: it keeps naming the same phase
  // when the structure changes, and becomes 255 when that phase is deleted.
  // Runs after the indexed tables' hooks.
  static StructureChange& StructureHooks();
  static void RenumberPhases(std::uint8_t position, bool inserted);

 private:
  friend class ConfigSingleton<CDPriorityEmergency>;
  CDPriorityEmergency();
  void PrepareUnitLine(const QString& line);
  void TakeUnitLine();
  void SetDelay(ByteArray& delays, std::uint8_t unit, std::uint8_t value, const char* setter);

  std::array<ByteArray, kPropertyCount> m_units;
  std::uint8_t m_inputFromConditioning = 0;
  QStringList m_inputNames;
  ByteArray m_1stPriDelay;
  ByteArray m_2ndPriDelay;
  std::array<ByteArray, kUnits> m_inhibited;
  std::array<ByteArray, kUnits> m_associated;
  std::uint8_t m_1stPriDelayMin = 0;
  std::uint8_t m_1stPriDelayMax = 255;
  std::uint8_t m_2ndPriDelayMin = 0;
  std::uint8_t m_2ndPriDelayMax = 255;
  // The last "Unit :" line read: the unit number and its properties. It
  // keeps its values from line to line, so a short line takes its missing
  // last properties from the line before.
  ByteArray m_unitLine;

  ByteFieldMap m_rangeFields;
  ByteFieldMap m_flagFields;
  StringArrayFieldMap m_nameFields;
  ByteArrayFieldMap m_arrayFields;
  ByteArrayFieldMap m_unitLineFields;
};

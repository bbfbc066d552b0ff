#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The speed discrimination (SDE) or speed assessment (SA) equipment of a
// junction, section "[SdeSa]": the equipment type, the loop spacing, up to 16
// assessors (detector input, type, associated phases) and, for the first 16
// phases, the extra intergreen and whether curtailed vehicle-actuated
// extensions force it. The per-phase data follow the phase list.
class CDSdeSa : public CDConfigItem, public ConfigSingleton<CDSdeSa> {
 public:
  static constexpr std::size_t kAssessors = 16;
  // A phase's extra intergreen, in seconds.
  static constexpr ValueRange kExtraIntergreenRange{0, 50};
  // The loop spacings in feet, in the order of "Is Loop Spacing 3.66m:":
  // 10 feet (3.05 m, 0) and 12 feet (3.66 m, 1). A site file of the previous
  // generation gives the spacing so.
  static constexpr std::array<long long, 2> kLoopSpacingFeet{10, 12};
  // Phases 0 to 15 have per-phase entries; later phases have none.
  static constexpr std::size_t kPhaseEntries = 16;

  // Assessor types.
  enum AssessorType : std::uint8_t {
    kDoubleSde = 1,
    kTripleSdeInner = 2,
    kTripleSdeOuter = 3,
    kSpeedAssessment = 4
  };

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Makes sure the inputs and outputs exist, then stores the value.
  void SetInternalSDE(std::uint8_t value);
  std::uint8_t GetInternalSDE() const { return m_internalSDE; }
  // The name at index; an empty text past the end. A negative index raises
  // the invalid-argument error.
  QString GetAssessorInputName(int index) const;
  std::uint8_t GetLoopSpacing366() const { return m_isLoopSpacing366; }
  std::uint8_t GetNumberOfAssessors() const { return m_numberOfAssessors; }

  // ---- phase hooks (N and R as counted after the list operation). Those
  // with a result give 1 when the object does not exist, else 0; a phase of
  // 16 or more changes nothing.
  static void AppendDummyPhase();
  static void AppendRealPhase();
  static int AddDummyPhaseAt(std::uint8_t position);
  static int AddRealPhase(std::uint8_t position);
  static void DelLastDummyPhase();
  static void DelLastRealPhase();
  static int DelPhaseAt(std::uint8_t position);
  // The hooks above as a participant of the structure changes.
  static StructureChange& StructureHooks();

  // 0 speed discrimination, 1 speed assessment.
  std::uint8_t m_isTypeSA = 0;
  // 1 for 3.66 m, 0 for 3.05 m.
  std::uint8_t m_isLoopSpacing366 = 1;
  std::uint8_t m_numberOfAssessors = 0;
  // Per assessor: bit n for phase n.
  UIntArray m_associatedPhasesMasks;
  ByteArray m_assessorTypes;
  QStringList m_assessorInputNames;
  // Per phase 0 to 15.
  ByteArray m_extraIntergreenTimes;
  ByteArray m_shouldNonSdeUseExt;
  // Non-zero: the controller's internal speed discrimination instead of a card.
  std::uint8_t m_internalSDE = 0;

 private:
  friend class ConfigSingleton<CDSdeSa>;
  CDSdeSa();
  void InsertPhase(std::uint8_t phase);
  void RemovePhase(std::uint8_t phase);
  void ClearPhase(std::uint8_t phase);
  void WriteFields(TextLineFile& out) const;

  ByteFieldMap m_byteFields;
  ByteArrayFieldMap m_byteArrayFields;
  UIntArrayFieldMap m_uintArrayFields;
  StringArrayFieldMap m_stringArrayFields;
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The phase delays of a junction, section "[PhaseDelays]": 120 rows, each
// holding back the start of one phase by a number of seconds when the
// controller moves from one given stage to another.
class CDPhaseDelays : public CDConfigItem, public ConfigSingleton<CDPhaseDelays> {
 public:
  static constexpr std::size_t kRows = 120;
  // Rows from here on joined the format later and count only when used.
  static constexpr std::size_t kFirstLaterRow = 60;
  // A phase or stage of 255: the row is not used.
  static constexpr std::uint8_t kNone = 255;
  // A row's delay, in seconds.
  static constexpr ValueRange kDelayRange = kByteRange;
  // A row's delayed phase: a phase of the junction, or 255 for none.
  static constexpr ValueRange PhaseRange(long long phases) { return ValueRange{0, phases - 1}.OrNone(kNone); }
  // A row's from and to stages: stages of the junction, or 255 for none.
  static constexpr ValueRange StageRange(long long stages) { return ValueRange{0, stages - 1}.OrNone(kNone); }
  // A row names its phase, its from stage and its to stage, or none of them
  // (an unused row): a row that names only one or two of them holds back
  // nothing, so it is refused. The phase delays screen, the site-file import
  // and the translation ask these.
  static constexpr bool RowComplete(long long phase, long long fromStage, long long toStage) {
    return (phase == kNone) == (fromStage == kNone) && (fromStage == kNone) == (toStage == kNone);
  }

  static QString GetSectionHeader();
  ~CDPhaseDelays() override = default;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // 0 when stored; 1 when the row is outside the table (nothing stored).
  int SetDelayPhase(std::uint8_t row, std::uint8_t phase);
  int SetFromStage(std::uint8_t row, std::uint8_t stage);
  int SetToStage(std::uint8_t row, std::uint8_t stage);
  int SetDelay(std::uint8_t row, std::uint8_t seconds);

  const ByteArray& GetDelayPhases() const { return m_delayPhase; }
  const ByteArray& GetFromStages() const { return m_fromStage; }
  const ByteArray& GetToStages() const { return m_toStage; }
  const ByteArray& GetDelays() const { return m_delay; }
  std::uint8_t GetDelayPhase(std::uint8_t row) const;
  std::uint8_t GetFromStage(std::uint8_t row) const;
  std::uint8_t GetToStage(std::uint8_t row) const;
  std::uint8_t GetDelay(std::uint8_t row) const;

  // The rows name phases and stages by position: they keep naming the same
  // phase and stage when the structure changes, and a row whose phase or
  // either stage is deleted is cleared whole (255 in all three, no delay).
  // Runs after the indexed tables' hooks.
  static StructureChange& StructureHooks();
  static void RenumberPhases(std::uint8_t position, bool inserted);
  static void RenumberStages(std::uint8_t position, bool inserted);

 private:
  friend class ConfigSingleton<CDPhaseDelays>;
  CDPhaseDelays();
  int SetElement(ByteArray& array, std::uint8_t row, std::uint8_t value, const char* setter);
  void ClearRow(std::size_t row);

  ByteArray m_delayPhase;
  ByteArray m_fromStage;
  ByteArray m_toStage;
  ByteArray m_delay;
  ByteArrayFieldMap m_fields;
};

// Keeps a value that names an item by position naming the same item after an
// item was inserted or deleted at position; 255 stays 255, and a value that
// named the deleted item becomes 255.
std::uint8_t RenumberedItem(std::uint8_t value, std::uint8_t position, bool inserted);

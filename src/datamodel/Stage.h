#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"
#include "datamodel/ValueRange.h"

// One stage, a set of phases that run together: section "[Stage]". Its
// position in the stage list (CDStages) is its number, rewritten at every
// save. It holds one entry per phase in each of its two phase arrays.
class CDStage : public CDConfigItem {
 public:
  // The stage window time, in seconds.
  static constexpr ValueRange kWindowTimeRange = kByteRange;
  enum ByteField {
    kStageNo,
    kWindowTime,
    kUnlDemToStartMaxs,
    kDemandedOnStartUp,
    kDemandedOnLeavingManOrFT,
    kExceptionalStage,
    kByteFieldCount
  };
  enum PhaseArray { kPhasesInStage, kFixedPhases, kPhaseArrayCount };

  static QString GetSectionHeader();

  // A stage with its defaults; its phase arrays hold one 0 for every phase that exists now.
  CDStage();
  ~CDStage() override;
  CDStage(const CDStage&) = delete;
  CDStage& operator=(const CDStage&) = delete;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- the phase arrays, kept in step with the phase list by the stage hooks
  // Appends a 0 to each array below 32 entries.
  void AddPhase();
  // Inserts a 0 at the position of each array. 1 when refused for either.
  int AddPhaseAt(std::uint8_t position);
  // Removes the entry at the position from each array. 1 when refused for either.
  int DelPhase(std::uint8_t position);
  void RemoveLastPhaseEntry();

  // ---- fields
  std::uint8_t GetStageNo() const { return m_bytes[kStageNo]; }
  std::uint8_t GetWindowTime() const { return m_bytes[kWindowTime]; }
  void SetWindowTime(std::uint8_t v) { m_bytes[kWindowTime] = v; }
  std::uint8_t GetUnlDemToStartMaxs() const { return m_bytes[kUnlDemToStartMaxs]; }
  void SetUnlDemToStartMaxs(std::uint8_t v) { m_bytes[kUnlDemToStartMaxs] = v; }
  std::uint8_t GetDemandedOnStartUp() const { return m_bytes[kDemandedOnStartUp]; }
  void SetDemandedOnStartUp(std::uint8_t v) { m_bytes[kDemandedOnStartUp] = v; }
  std::uint8_t GetDemandedOnLeavingManOrFT() const { return m_bytes[kDemandedOnLeavingManOrFT]; }
  void SetDemandedOnLeavingManOrFT(std::uint8_t v) { m_bytes[kDemandedOnLeavingManOrFT] = v; }
  std::uint8_t GetExceptionalStage() const { return m_bytes[kExceptionalStage]; }
  void SetExceptionalStage(std::uint8_t v) { m_bytes[kExceptionalStage] = v; }

  // 1 when the phase runs in the stage; 255 for a phase past the end.
  const ByteArray& GetPhases() const { return m_arrays[kPhasesInStage]; }
  std::uint8_t GetPhase(std::uint8_t phase) const;
  // 1 for a phase past the end.
  int SetPhase(std::uint8_t phase, std::uint8_t value);
  // Copies the entries both arrays have.
  int SetPhases(const ByteArray& source);
  // 1 when the phase is fixed in the stage; 255 for a phase past the end.
  const ByteArray& GetFixedPhases() const { return m_arrays[kFixedPhases]; }
  std::uint8_t GetFixedPhase(std::uint8_t phase) const;
  int SetFixedPhase(std::uint8_t phase, std::uint8_t value);
  int SetFixedPhases(const ByteArray& source);

  // An entry of either phase array is 1 (the phase runs in, or is fixed in,
  // the stage) or 0: the Phases in Stages screen refuses any other value a
  // file holds. The entries of the first `phases` phases that hold another
  // value, in phase order (the in-stage entry before the fixed one).
  struct OddEntry {
    int phase = 0;
    int value = 0;
  };
  std::vector<OddEntry> OddPhaseEntries(int phases) const;
  // "Stage %d, phase %s: the configuration file holds %d, ...": the line of
  // an odd entry, the same on the screen and in the build.
  static QString OddEntryLine(int stage, const OddEntry& entry);

 private:
  std::array<std::uint8_t, kByteFieldCount> m_bytes{};
  std::array<ByteArray, kPhaseArrayCount> m_arrays;

  FieldBinding m_fields;
};

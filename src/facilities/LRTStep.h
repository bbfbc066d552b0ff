#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "datamodel/NumberedSets.h"
#include "datamodel/StructureChange.h"

// One of the six light rail steps, section "[LRTStepData]": for each of the
// 16 LRT units the influence its Prepare and its Advance demand sequence
// exerts at this step, the phase each acts on and, per time set A to H, the
// period of each. List position n is step n for the screens; the sections of
// a file fill the steps in the order in which they stand.
class CDLRTStep : public CDConfigItem, public NumberedSets<CDLRTStep, 6> {
 public:
  static constexpr const char* kClassName = "CDLRTStep";
  static constexpr int kUnits = 16;
  static constexpr int kTimeSets = 8;
  static constexpr std::uint8_t kNoPhase = 255;
  // Influence codes offered by the demand-sequence screens (stored unchecked).
  enum Influence : std::uint8_t {
    kRevokeLRTRequest = 0,
    kImmediateMove = 1,
    kDemandDependentMove = 2,
    kHold = 3,
    kAllowMove = 4,
    kAddImmediateMove = 5,
    kAddDemandDependentMove = 6,
    kAddLatchedDemand = 10,
    kInsertLRTRequest = 11,
    kAddAllowMove = 12,
  };

  CDLRTStep();

  // The influences the demand-sequence screens offer, and those of them that
  // act on a phase (every one but revoke, hold and insert).
  static bool IsInfluence(int influence);
  static bool NeedsPhase(int influence);
  // What the demand-sequence screens refuse of a configured unit's step:
  // the string numbers of their lines ("Unit %d, Step %d: ..."), in the
  // screens' order. phaseGiven: the step names a phase.
  static std::vector<int> InfluenceFaults(int influence, bool phaseGiven);
  // Whether a stored influence phase names one of the junction's `phases`
  // phases: the screens' lists show any other (none, or a phase past the
  // last) as the blank entry.
  static bool IsPhaseGiven(std::uint8_t phase, int phases);

  static QString GetSectionHeader();
  // The create function of the section: makes the six steps, numbered 0 to
  // 5, on first use; then the first step not read yet, or step 5 when every
  // step was read (a seventh section replaces what the sixth put there).
  static CDLRTStep* New();
  // The step at a list position; null without a list or past its end. A
  // negative index raises the invalid-argument error.
  static CDLRTStep* GetAt(int index) { return GetSet(index); }

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  int GetSetNumber() const { return m_stepNumber; }
  std::uint8_t GetStepNumber() const { return m_stepNumber; }
  void SetStepNumber(std::uint8_t number) { m_stepNumber = number; }
  bool IsLoaded() const { return m_loaded; }

  // ---- one unit's entry; a unit (or time set) outside its array raises the invalid-argument error
  std::uint8_t GetPrepareInfluence(std::uint8_t unit) const;
  std::uint8_t GetPrepareInfluencePhase(std::uint8_t unit) const;
  std::uint8_t GetAdvanceInfluence(std::uint8_t unit) const;
  std::uint8_t GetAdvanceInfluencePhase(std::uint8_t unit) const;
  std::uint8_t GetPrepareInfluencePeriod(std::uint8_t timeSet, std::uint8_t unit) const;
  std::uint8_t GetAdvanceInfluencePeriod(std::uint8_t timeSet, std::uint8_t unit) const;

  // The influence phases name phases: they follow phase insertions and deletions.
  static void RenumberPhases(std::uint8_t position, bool inserted);

  // Entry n belongs to LRT unit n; a line of the file may lengthen an array
  // (up to 32 entries), and every entry it holds is saved.
  ByteArray m_prepareInfluences;
  ByteArray m_prepareInfluencePhases;  // 255: none
  ByteArray m_advanceInfluences;
  ByteArray m_advanceInfluencePhases;  // 255: none
  std::array<ByteArray, kTimeSets> m_prepareInfluencePeriods;
  std::array<ByteArray, kTimeSets> m_advanceInfluencePeriods;

 private:
  std::uint8_t m_stepNumber = 0;
  bool m_loaded = false;
  ByteFieldMap m_numberField;
  ByteArrayFieldMap m_arrayFields;
};

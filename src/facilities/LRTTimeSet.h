#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/NumberedSets.h"
#include "datamodel/StructureChange.h"

// One of the eight light rail time sets A to H, section "[LRTTimeSet]": for
// each of the 16 LRT units the delays and periods of its events, and the
// compensation times as a matrix of one row per unit and one column per
// phase, real and dummy (0: none). List position n is time set n for the
// screens; the sections of a file fill the sets in the order in which they stand.
class CDLRTTimeSet : public CD32X32Array, public NumberedSets<CDLRTTimeSet, 8> {
 public:
  static constexpr const char* kClassName = "CDLRTTimeSet";
  static constexpr int kUnits = 16;
  static constexpr int kArrays = 10;

  CDLRTTimeSet();

  static QString GetSectionHeader();
  // The create function of the section: makes the eight sets, numbered 0 to
  // 7, on first use; then the first set not read yet, or set 7 when every
  // set was read (a ninth section replaces what the eighth put there).
  static CDLRTTimeSet* New();
  static CDLRTTimeSet* GetAt(int index) { return GetSet(index); }
  // A compensation time: the cell of a unit and a phase, -1 outside the matrix.
  using CD32X32Array::GetAt;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  int GetSetNumber() const { return m_timeSetNumber; }
  std::uint8_t GetTimeSetNumber() const { return m_timeSetNumber; }
  void SetTimeSetNumber(std::uint8_t number) { m_timeSetNumber = number; }
  bool IsLoaded() const { return m_loaded; }

  // ---- one unit's entry; a unit outside the array raises the invalid-argument error
  std::uint8_t GetPrepareDelay(std::uint8_t unit) const;
  std::uint8_t GetAdvanceDelay(std::uint8_t unit) const;
  std::uint8_t GetStoplinePresenceDelay(std::uint8_t unit) const;
  std::uint8_t GetStoplineClearedDelay(std::uint8_t unit) const;
  std::uint8_t GetCancelDelay(std::uint8_t unit) const;
  std::uint8_t GetStoplineInfluencePeriod(std::uint8_t unit) const;
  std::uint8_t GetCancelTimeout(std::uint8_t unit) const;
  std::uint8_t GetFollowInhibit(std::uint8_t unit) const;
  std::uint8_t GetOverlapWindow(std::uint8_t unit) const;
  std::uint8_t GetOverlapInhibit(std::uint8_t unit) const;

  // ---- phase hooks: every set's matrix keeps one column per phase
  static void AppendRealPhase();
  static void Add_RealPhaseAt(std::uint8_t position);
  static void AppendDummyPhase();
  static void Add_DummyPhase(std::uint8_t position);
  static void InsertColumnAll(std::uint8_t position);
  static void AddColumnAll();
  static void DelPhaseAt(std::uint8_t position);
  // Nothing for a matrix without a column left.
  static void DelLastDummyPhase();
  static void DelLastRealPhase();
  static StructureChange& StructureHooks();

  // Entry n belongs to LRT unit n; a line of the file may lengthen an array
  // (up to 32 entries), and every entry it holds is saved.
  ByteArray m_prepareDelays;
  ByteArray m_advanceDelays;
  ByteArray m_stoplinePresenceDelays;
  ByteArray m_stoplineClearedDelays;
  ByteArray m_cancelDelays;
  ByteArray m_stoplineInfluencePeriods;
  ByteArray m_cancelTimeouts;
  ByteArray m_followInhibits;
  ByteArray m_overlapWindows;
  ByteArray m_overlapInhibits;

 private:
  std::uint8_t m_timeSetNumber = 0;
  bool m_loaded = false;
  ByteFieldMap m_numberField;
  ByteArrayFieldMap m_arrayFields;
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/NumberedSets.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// One of the four priority time sets: per priority unit a maximum, an
// extension (whole seconds and tenths) and an inhibit time, and a matrix of
// one byte per priority unit (8 rows) and phase (one column per phase).
class CDPriorityTimeSets : public CD32X32Array, public NumberedSets<CDPriorityTimeSets> {
 public:
  static constexpr const char* kClassName = "CDPriorityTimeSets";
  static constexpr int kUnits = 8;
  // A unit's maximum and inhibit times, and a compensation time, in seconds.
  static constexpr ValueRange kMaxTimeRange = kByteRange;
  static constexpr ValueRange kInhibitTimeRange = kByteRange;
  static constexpr ValueRange kCompensationRange = kByteRange;
  // A unit's extension time: seconds and tenths, in steps of 0.2 s up to 31.8 s.
  static constexpr ValueRange kExtensionSecondsRange = kFifthSecondsRange;
  static constexpr ValueRange kExtensionTenthsRange = kFifthTenthsRange;

  CDPriorityTimeSets();

  static QString GetSectionHeader() { return QStringLiteral("[PriorityTimeSets]"); }
  // The phase hooks: every set's phase columns follow the phase list.
  static void AppendRealPhase();
  static void Add_RealPhaseAt(std::uint8_t position);
  static void AppendDummyPhase();
  static void Add_DummyPhase(std::uint8_t position);
  static void DelPhaseAt(std::uint8_t position);
  static void DelLastDummyPhase();
  static void DelLastRealPhase();
  // The hooks above as a participant of the structure change.
  static StructureChange& StructureHooks();

  std::uint8_t GetSetNumber() const { return m_setNumber; }
  void SetSetNumber(std::uint8_t n) { m_setNumber = n; }
  bool IsLoaded() const { return m_loaded != 0; }

  const ByteArray& GetMaxGreens() const { return m_maxGreens; }
  const ByteArray& GetExtInts() const { return m_extInts; }
  const ByteArray& GetExtDecs() const { return m_extDecs; }
  const ByteArray& GetInhibits() const { return m_inhibits; }
  // One element; 0 past the end.
  std::uint8_t GetMaxGrn(std::uint8_t unit) const { return ElementOr0(m_maxGreens, unit); }
  std::uint8_t GetExtInt(std::uint8_t unit) const { return ElementOr0(m_extInts, unit); }
  std::uint8_t GetExtDec(std::uint8_t unit) const { return ElementOr0(m_extDecs, unit); }
  std::uint8_t GetInhibit(std::uint8_t unit) const { return ElementOr0(m_inhibits, unit); }
  // Copy as many elements as both arrays have; 0.
  int SetMaxGreens(const ByteArray& values) { return CopyElements(m_maxGreens, values); }
  int SetExtInts(const ByteArray& values) { return CopyElements(m_extInts, values); }
  int SetExtDecs(const ByteArray& values) { return CopyElements(m_extDecs, values); }
  int SetInhibits(const ByteArray& values) { return CopyElements(m_inhibits, values); }
  // 0 when stored; 1 for a unit past the end (with a developer message).
  int SetMaxGrn(std::uint8_t unit, std::uint8_t value);
  int SetExtInt(std::uint8_t unit, std::uint8_t value);
  int SetExtDec(std::uint8_t unit, std::uint8_t value);
  int SetInhibit(std::uint8_t unit, std::uint8_t value);

  void AddPhaseCol() { AddCol(0); }
  int InsertPhaseColAt(std::uint8_t position) { return InsertColAt(position, 0); }
  int DelPhaseColAt(std::uint8_t position) { return DeleteCol(position); }
  // Nothing when a row has no column left.
  void DelLastPhaseCol();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

 private:
  static std::uint8_t ElementOr0(const ByteArray& array, std::uint8_t unit) {
    return unit < array.size() ? array[unit] : 0;
  }
  static int CopyElements(ByteArray& to, const ByteArray& from);
  int SetElement(ByteArray& array, std::uint8_t unit, std::uint8_t value, const char* what,
                 const char* setter);

  ByteArrayFieldMap m_timeMap;
  ByteFieldMap m_setNumberMap;
  std::uint8_t m_setNumber = 0;
  std::uint8_t m_loaded = 0;
  ByteArray m_maxGreens = ByteArray(kUnits, 15);
  ByteArray m_extInts = ByteArray(kUnits, 10);
  ByteArray m_extDecs = ByteArray(kUnits, 0);
  ByteArray m_inhibits = ByteArray(kUnits, 50);
};

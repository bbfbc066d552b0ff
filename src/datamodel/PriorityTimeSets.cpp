/*
 * Holds, for each priority time set, four byte arrays indexed by unit and a matrix with a row per
 * unit and a column per phase. The columns follow the positions of the phase list, so a change to
 * that list is repeated on every set through static hooks. The hooks read the phase counts as they
 * stand after the change and must run after the list operation. Loading sorts the sets by their
 * stored number, and saving rewrites that number from the set's position.
 */
#include "datamodel/PriorityTimeSets.h"

#include <algorithm>

#include "datamodel/Phases.h"
#include "foundation/FileError.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The real phase count after the list operation (N - D).
int RealPhases() { return CDPhases::NumPhases() - CDPhases::NumDummyPhases(); }

void ShowHookMessage(const char* text) {
  ShowDeveloperText(QLatin1String(text), DebugFlags::Gate::PhaseStructure);
}

// Passes each step of a structure change on to the matching static function. It holds no state, so
// one instance serves all sets.
class PriorityTimeSetHooks final : public StructureChange {
 public:
  void AppendRealPhase() override { CDPriorityTimeSets::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { CDPriorityTimeSets::Add_RealPhaseAt(position); }
  void AppendDummyPhase() override { CDPriorityTimeSets::AppendDummyPhase(); }
  void AddDummyPhaseAt(std::uint8_t position) override { CDPriorityTimeSets::Add_DummyPhase(position); }
  void DelPhaseAt(std::uint8_t position) override { CDPriorityTimeSets::DelPhaseAt(position); }
  void DelLastRealPhase() override { CDPriorityTimeSets::DelLastRealPhase(); }
  void DelLastDummyPhase() override { CDPriorityTimeSets::DelLastDummyPhase(); }
};

}  // namespace

CDPriorityTimeSets::CDPriorityTimeSets() {
  m_timeMap.insert(QStringLiteral("PriMaxTimes:"), &m_maxGreens);
  m_timeMap.insert(QStringLiteral("PriExtIntTimes:"), &m_extInts);
  m_timeMap.insert(QStringLiteral("PriExtDecTimes:"), &m_extDecs);
  m_timeMap.insert(QStringLiteral("PriInhibitTimes:"), &m_inhibits);
  m_setNumberMap.insert(QStringLiteral("SetNumber:"), &m_setNumber);
  // A new set gets as many columns as there are phases at this moment; from then on the hooks keep
  // it in step.
  SetSize(kUnits, CDPhases::NumPhases(), 0);
}

// ---- phase hooks

void CDPriorityTimeSets::AppendRealPhase() {
  // The new phase is already counted. With 4 real and 2 dummy phases before, the real count is now
  // 5 and the column goes in at 4, ahead of the dummy columns.
  ForEachSet([](CDPriorityTimeSets& set) { set.InsertColAt(RealPhases() - 1, 0); });
}

void CDPriorityTimeSets::Add_RealPhaseAt(std::uint8_t position) {
  if (!GetPointer()) return;
  if (position > RealPhases()) {
    ShowHookMessage(
        "Position is not with the Group of current Real Phases CDPriorityTimeSets::Add_RealPhaseAt");
    return;
  }
  ForEachSet([position](CDPriorityTimeSets& set) { set.InsertColAt(position, 0); });
}

void CDPriorityTimeSets::AppendDummyPhase() {
  ForEachSet([](CDPriorityTimeSets& set) { set.AddCol(0); });
}

void CDPriorityTimeSets::Add_DummyPhase(std::uint8_t position) {
  if (!GetPointer()) return;
  // The first dummy position equals the real count: with 5 real phases, 5 passes and 4 is refused.
  if (position < RealPhases()) {
    ShowHookMessage(
        "Position is not with the Group of current Dummy Phases CDPriorityTimeSets::Add_DummyPhase");
    return;
  }
  ForEachSet([position](CDPriorityTimeSets& set) { set.InsertColAt(position, 0); });
}

void CDPriorityTimeSets::DelPhaseAt(std::uint8_t position) {
  // No group test is needed, as real and dummy columns alike stand at their phase's list position.
  ForEachSet([position](CDPriorityTimeSets& set) { set.DeleteCol(position); });
}

void CDPriorityTimeSets::DelLastDummyPhase() {
  ForEachSet([](CDPriorityTimeSets& set) { set.DelLastPhaseCol(); });
}

void CDPriorityTimeSets::DelLastRealPhase() {
  // The count has already fallen, so it is itself the deleted position: going from 5 real phases
  // to 4, column 4 is removed and the dummy columns move down.
  ForEachSet([](CDPriorityTimeSets& set) { set.DeleteCol(RealPhases()); });
}

StructureChange& CDPriorityTimeSets::StructureHooks() {
  static PriorityTimeSetHooks hooks;
  return hooks;
}

void CDPriorityTimeSets::DelLastPhaseCol() {
  if (HasLastCol()) DeleteLastCol();
}

// ---- times

int CDPriorityTimeSets::CopyElements(ByteArray& to, const ByteArray& from) {
  // The target keeps its length: 3 values change the first 3 of 8 elements and leave the other 5.
  std::copy_n(from.begin(), std::min(to.size(), from.size()), to.begin());
  return 0;
}

int CDPriorityTimeSets::SetElement(ByteArray& array, std::uint8_t unit, std::uint8_t value, const char* what,
                                   const char* setter) {
  if (unit >= array.size()) {
    ShowDeveloperText(FormatText(
        QStringLiteral("Index for %s to be Set in CDPriorityTimeSets::%s \nis outside of "
                       "current array bounds \n, Index %d  Upper Bound %d"),
        {QString::fromLatin1(what), QString::fromLatin1(setter), int(unit), int(array.size()) - 1}));
    return 1;
  }
  array[unit] = value;
  return 0;
}

int CDPriorityTimeSets::SetMaxGrn(std::uint8_t unit, std::uint8_t value) {
  return SetElement(m_maxGreens, unit, value, "Pri Max Green", "SetMaxGrn");
}
int CDPriorityTimeSets::SetExtInt(std::uint8_t unit, std::uint8_t value) {
  return SetElement(m_extInts, unit, value, "Pri Ext", "SetExtInt");
}
int CDPriorityTimeSets::SetExtDec(std::uint8_t unit, std::uint8_t value) {
  return SetElement(m_extDecs, unit, value, "Pri Ext", "SetExtDec");
}
int CDPriorityTimeSets::SetInhibit(std::uint8_t unit, std::uint8_t value) {
  return SetElement(m_inhibits, unit, value, "Pri Inhibit", "SetInhibit");
}

// ---- section

int CDPriorityTimeSets::Load(TextLineFile& file) {
  const int result = LoadSection(file, kClassName, [this, &file](const QString& line) {
    // A times line may hold fewer units than the set has, by design.
    if (LoadByteArrayField(line, m_timeMap, kMaxCells, true, false, ShortLines::ByDesign) ||
        LoadByteField(line, m_setNumberMap))
      return true;
    if (!line.contains(kStartOfArray)) return false;
    // LoadArray takes the matrix from the same file, which is why the lambda captures it.
    LoadArray(file, GetSectionHeader());
    return true;
  });
  // A failed load is neither marked as loaded nor sorted. Sorting waits for the whole section
  // because the set number comes from one of its lines.
  if (result == 0) {
    m_loaded = 1;
    SortBySetNumber();
  }
  return result;
}

int CDPriorityTimeSets::Save(TextLineFile& file) {
  // Set before writing, so that the numbers in the file follow the order of the sets. The CRC
  // covers this number, so a CRC worked out before a save can differ from one after it.
  m_setNumber = PositionOf(this);
  return SaveSection(file, kClassName, GetSectionHeader(), [this](TextLineFile& f) {
    WriteNumberField(f, QStringLiteral("SetNumber:"), m_setNumber);
    const auto blank = ElementStyle::BlankBefore;
    WriteByteArrayField(f, QStringLiteral("PriMaxTimes:"), m_maxGreens, blank);
    WriteByteArrayField(f, QStringLiteral("PriExtIntTimes:"), m_extInts, blank);
    WriteByteArrayField(f, QStringLiteral("PriExtDecTimes:"), m_extDecs, blank);
    WriteByteArrayField(f, QStringLiteral("PriInhibitTimes:"), m_inhibits, blank);
    SaveArray(f);
  });
}

void CDPriorityTimeSets::CalculateCrc(std::uint8_t* crc) {
  AddByteToCrc(crc, &m_setNumber);
  for (const ByteArray* times : {&m_maxGreens, &m_extInts, &m_extDecs, &m_inhibits})
    for (const std::uint8_t& value : *times) AddByteToCrc(crc, &value);
  AddArrayToCrc(crc);
}

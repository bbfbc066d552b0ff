/*
 * Keeps the light rail delays, periods and compensation times of each time set, reads and writes
 * them as file sections, and adds them to the configuration checksum. One table of keys and member
 * pointers drives construction, saving and the checksum, while loading goes through maps that the
 * constructor fills from it. The static phase hooks change the matrix of every set together, so
 * that a column index keeps meaning the same phase throughout. They depend on the phase count held
 * by CDPhases, so they have to run at the right moment of a structure change.
 */
#include "facilities/LRTTimeSet.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/Phases.h"
#include "facilities/SectionLineReport.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[LRTTimeSet]");
const QString kNumberKey = QStringLiteral("LRT Time Set:");
// A line of an array field stores at most this many entries.
constexpr std::uint8_t kMaxArrayEntries = 32;

// Ties a file key to the array it fills. The order of the table is part of the file format and the
// checksum, so moving a row changes both.
struct Field {
  const char* key;
  ByteArray CDLRTTimeSet::*member;
};

// In file order, which is also each unit's checksum order.
const Field kFields[CDLRTTimeSet::kArrays] = {
    {"Prepare Delays:", &CDLRTTimeSet::m_prepareDelays},
    {"Advance Delays:", &CDLRTTimeSet::m_advanceDelays},
    {"Stopline Presence Delays:", &CDLRTTimeSet::m_stoplinePresenceDelays},
    {"Stopline Cleared Delays:", &CDLRTTimeSet::m_stoplineClearedDelays},
    {"Cancel Delays:", &CDLRTTimeSet::m_cancelDelays},
    {"Stopline Influence Periods:", &CDLRTTimeSet::m_stoplineInfluencePeriods},
    {"Cancel Timeouts:", &CDLRTTimeSet::m_cancelTimeouts},
    {"Follow Inhibits:", &CDLRTTimeSet::m_followInhibits},
    {"Overlap Windows:", &CDLRTTimeSet::m_overlapWindows},
    {"Overlap Inhibits:", &CDLRTTimeSet::m_overlapInhibits},
};

int RealPhases() { return CDPhases::NumRealPhases(); }

// The hooks return nothing, so this text is the only sign that a position was refused.
void ShowHookMessage(const char* text) {
  ShowDeveloperText(QLatin1String(text), DebugFlags::Gate::PhaseStructure);
}

// Passes structure changes on to the static hooks and holds no state of its own.
class LRTTimeSetHooks final : public StructureChange {
 public:
  void AppendRealPhase() override { CDLRTTimeSet::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { CDLRTTimeSet::Add_RealPhaseAt(position); }
  void AppendDummyPhase() override { CDLRTTimeSet::AppendDummyPhase(); }
  void AddDummyPhaseAt(std::uint8_t position) override { CDLRTTimeSet::Add_DummyPhase(position); }
  void DelPhaseAt(std::uint8_t position) override { CDLRTTimeSet::DelPhaseAt(position); }
  void DelLastRealPhase() override { CDLRTTimeSet::DelLastRealPhase(); }
  void DelLastDummyPhase() override { CDLRTTimeSet::DelLastDummyPhase(); }
};

}  // namespace

// The field maps point into this very object, so a memberwise copy would load its lines into the
// original's arrays.
CDLRTTimeSet::CDLRTTimeSet() {
  m_numberField.insert(kNumberKey, &m_timeSetNumber);
  for (const Field& field : kFields) {
    (this->*field.member).assign(kUnits, 0);
    m_arrayFields.insert(QLatin1String(field.key), &(this->*field.member));
  }
  // The matrix takes the phase count of this moment; later phase changes reach it through the
  // hooks.
  SetSize(kUnits, CDPhases::NumPhases(), 0);
}

QString CDLRTTimeSet::GetSectionHeader() { return kHeader; }

CDLRTTimeSet* CDLRTTimeSet::New() {
  // Must be taken before the call below, which makes the list. Numbering on a later call would
  // overwrite the numbers already read from the file.
  const bool made = GetPointer() && !GetPointer()->empty();
  CDLRTTimeSet* set = NumberedSets::New();
  if (set && !made)
    for (std::size_t i = 0; i < GetPointer()->size(); ++i)
      (*GetPointer())[i]->m_timeSetNumber = static_cast<std::uint8_t>(i);
  return set;
}

// ---- units

std::uint8_t CDLRTTimeSet::GetPrepareDelay(std::uint8_t unit) const {
  return GetElement(m_prepareDelays, unit);
}
std::uint8_t CDLRTTimeSet::GetAdvanceDelay(std::uint8_t unit) const {
  return GetElement(m_advanceDelays, unit);
}
std::uint8_t CDLRTTimeSet::GetStoplinePresenceDelay(std::uint8_t unit) const {
  return GetElement(m_stoplinePresenceDelays, unit);
}
std::uint8_t CDLRTTimeSet::GetStoplineClearedDelay(std::uint8_t unit) const {
  return GetElement(m_stoplineClearedDelays, unit);
}
std::uint8_t CDLRTTimeSet::GetCancelDelay(std::uint8_t unit) const {
  return GetElement(m_cancelDelays, unit);
}
std::uint8_t CDLRTTimeSet::GetStoplineInfluencePeriod(std::uint8_t unit) const {
  return GetElement(m_stoplineInfluencePeriods, unit);
}
std::uint8_t CDLRTTimeSet::GetCancelTimeout(std::uint8_t unit) const {
  return GetElement(m_cancelTimeouts, unit);
}
std::uint8_t CDLRTTimeSet::GetFollowInhibit(std::uint8_t unit) const {
  return GetElement(m_followInhibits, unit);
}
std::uint8_t CDLRTTimeSet::GetOverlapWindow(std::uint8_t unit) const {
  return GetElement(m_overlapWindows, unit);
}
std::uint8_t CDLRTTimeSet::GetOverlapInhibit(std::uint8_t unit) const {
  return GetElement(m_overlapInhibits, unit);
}

// ---- phase hooks

void CDLRTTimeSet::AppendRealPhase() { InsertColumnAll(static_cast<std::uint8_t>(RealPhases() - 1)); }

void CDLRTTimeSet::Add_RealPhaseAt(std::uint8_t position) {
  if (!GetPointer()) return;
  // A position equal to the count passes: with 4 real phases, 0 to 4 are accepted and 5 is
  // refused.
  if (position > RealPhases()) {
    ShowHookMessage("Position is not with the Group of current Real Phases CDLRTTimeSet::Add_RealPhaseAt");
    return;
  }
  InsertColumnAll(position);
}

void CDLRTTimeSet::AppendDummyPhase() { AddColumnAll(); }

void CDLRTTimeSet::Add_DummyPhase(std::uint8_t position) {
  if (!GetPointer()) return;
  // With 4 real phases, position 4 is the first one accepted.
  if (position < RealPhases()) {
    ShowHookMessage("Position is not with the Group of current Dummy Phases CDLRTTimeSet::Add_DummyPhase");
    return;
  }
  InsertColumnAll(position);
}

void CDLRTTimeSet::InsertColumnAll(std::uint8_t position) {
  // Columns from the position on move up by one, and the new phase starts without compensation
  // times.
  ForEachSet([position](CDLRTTimeSet& set) { set.InsertColAt(position, 0); });
}

void CDLRTTimeSet::AddColumnAll() {
  ForEachSet([](CDLRTTimeSet& set) { set.AddCol(0); });
}

void CDLRTTimeSet::DelPhaseAt(std::uint8_t position) {
  ForEachSet([position](CDLRTTimeSet& set) { set.DeleteCol(position); });
}

void CDLRTTimeSet::DelLastDummyPhase() {
  ForEachSet([](CDLRTTimeSet& set) {
    if (set.HasLastCol()) set.DeleteLastCol();
  });
}

// Expects the count to be lowered already: with 4 real phases left, column 4 is the one removed,
// and the dummy columns behind it move down. Appending a real phase likewise expects the count to
// include the new one.
void CDLRTTimeSet::DelLastRealPhase() { DelPhaseAt(static_cast<std::uint8_t>(RealPhases())); }

StructureChange& CDLRTTimeSet::StructureHooks() {
  static LRTTimeSetHooks hooks;
  return hooks;
}

// ---- section

int CDLRTTimeSet::Load(TextLineFile& file) {
  bool unknownLine = false;
  const int result = LoadSection(file, kClassName, [this, &file, &unknownLine](const QString& line) {
    // Every branch returns true, so an unknown line is reported but does not stop the reading.
    if (LoadByteField(line, m_numberField) ||
        LoadByteArrayField(line, m_arrayFields, kMaxArrayEntries, true, false))
      return true;
    if (line.contains(kStartOfArray)) {
      LoadArray(file, kHeader);
      return true;
    }
    ReportUnknownSectionLine(kClassName, line);
    unknownLine = true;
    return true;
  });
  // 0: the section was read to its "**EOO".
  if (result != 0) return result;
  // Reached only after a complete read, so a failed section leaves the flag as it was. An unknown
  // line still counts as read, but gives result 1.
  m_loaded = true;
  return unknownLine ? 1 : 0;
}

int CDLRTTimeSet::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteNumberField(out, kNumberKey, m_timeSetNumber);
    for (const Field& field : kFields)
      WriteByteArrayField(out, QLatin1String(field.key), this->*field.member);
    SaveArray(out);
  });
}

// Runs unit by unit, not array by array: the set number, then entry 0 of all ten arrays, then
// entry 1, which makes 1 + 16 * 10 = 161 bytes before the matrix. The entries are indexed
// directly, so each array must keep at least the 16 entries the constructor gives it.
void CDLRTTimeSet::CalculateCrc(std::uint8_t* crc) {
  AddByteToCrc(crc, &m_timeSetNumber);
  // Only the first 16 entries of each array count.
  for (int unit = 0; unit < kUnits; ++unit)
    for (const Field& field : kFields) AddByteToCrc(crc, &(this->*field.member)[unit]);
  AddArrayToCrc(crc);
}

/*
 * Holds one stage's settings and two parallel byte arrays indexed by phase, and moves them to and
 * from the stage's section of the configuration file. The constructor ties each row of the field
 * table to its storage in the object, and loading, saving and the checksum then all work through
 * those bindings. Adding or removing a phase edits both arrays in one call, so that an index keeps
 * meaning the same phase in each. The stage number depends on the shared stage list: a save takes
 * it from the stage's place there, and a completed load has the list reordered by it.
 */
#include "datamodel/Stage.h"

#include <algorithm>

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureEntries.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Kind = FieldKind;
using Crc = FieldCrc;

// A stage holds at most one entry per possible phase.
constexpr std::size_t kMaxEntries = CDPhases::MaxPhases;

void ShowStageMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

// The names the developer messages give the two arrays.
const char* ArrayName(CDStage::PhaseArray array) {
  return array == CDStage::kPhasesInStage ? "Phases In Stage Array" : "Fixed Phases In Stage Array";
}

// The section in file order; the slot is the index into m_bytes or m_arrays.
const FieldDef kFields[] = {
    {u"Stage No:", Kind::Byte, 0, Crc::Always, CDStage::kStageNo},
    {u"WindowTime:", Kind::Byte, 0, Crc::Always, CDStage::kWindowTime},
    {u"Unl Dem To Start Maxs:", Kind::Flag, 1, Crc::Always, CDStage::kUnlDemToStartMaxs},
    {u"Demanded On Start Up:", Kind::Flag, 0, Crc::Always, CDStage::kDemandedOnStartUp},
    {u"Demanded On Leaving Man or FT:", Kind::Flag, 0, Crc::Always, CDStage::kDemandedOnLeavingManOrFT},
    {u"Exceptional Stage:", Kind::Flag, 0, Crc::IfChanged, CDStage::kExceptionalStage},
    {u"Phases In Stage:", Kind::ByteArray, 0, Crc::Always, CDStage::kPhasesInStage},
    {u"Fixed Phases:", Kind::ByteArray, 0, Crc::Always, CDStage::kFixedPhases},
};

}  // namespace

QString CDStage::GetSectionHeader() { return QStringLiteral("[Stage]"); }

CDStage::CDStage() {
  // Both arrays start with one zero entry for each phase that exists now, so a stage made after
  // the phases are set up already has the right length.
  for (ByteArray& array : m_arrays) {
    array.reserve(kMaxEntries + 1);
    array.assign(CDPhases::NumPhases(), 0);
  }
  // The bindings hold the addresses of this object's own members, so they serve this object alone.
  // An array may grow or shrink later, because its own address is bound and not that of its
  // entries.
  for (const FieldDef& field : kFields) {
    if (field.kind == Kind::ByteArray)
      m_fields.Bind(field, &m_arrays[field.slot]);
    else
      m_fields.Bind(field, &m_bytes[field.slot]);
  }
}

CDStage::~CDStage() = default;

// ---- section

int CDStage::Save(TextLineFile& file) {
  // The number written is the stage's index in the list, found by comparing addresses: the third
  // stage is saved as 2. Without a list, or when this stage is not in it, the stored number is
  // written unchanged.
  if (const auto* stages = CDStages::GetPointer())
    for (std::size_t i = 0; i < stages->size(); ++i)
      if ((*stages)[i].get() == this) m_bytes[kStageNo] = static_cast<std::uint8_t>(i);
  return SaveSection(file, "CDStage", GetSectionHeader(),
                     [this](TextLineFile& out) { m_fields.WriteAll(out); });
}

int CDStage::Load(TextLineFile& file) {
  bool unmatched = false;
  const int result = LoadSection(file, "CDStage", [this, &unmatched](const QString& line) {
    // An unknown line is reported and noted, but true is still returned so that reading goes on to
    // the rest of the section.
    if (m_fields.LoadLine(line)) return true;
    ReportUnmatchedLine("CDStage", line);
    unmatched = true;
    return true;
  });
  // Only a section read up to its "**EOO" line puts the list in order.
  if (result != 0) return result;
  CDStages::OrderByStageNo();
  // A result of 1 means that the section was read to its end and the list reordered, but at least
  // one line matched no field.
  return unmatched ? 1 : 0;
}

void CDStage::CalculateCrc(std::uint8_t* crc) { m_fields.AddAllToCrc(crc); }

// ---- phase arrays

void CDStage::AddPhase() {
  for (PhaseArray which : {kPhasesInStage, kFixedPhases}) {
    ByteArray& array = m_arrays[which];
    if (array.size() >= kMaxEntries) {
      ShowStageMessage(QStringLiteral("%1 in CDStages::Add_Stage already at its maximum")
                           .arg(QLatin1String(ArrayName(which))));
      // Each array is checked by itself, so a full one does not keep the other from growing.
      continue;
    }
    array.push_back(0);
  }
}

int CDStage::AddPhaseAt(std::uint8_t position) {
  int result = 0;
  for (PhaseArray which : {kPhasesInStage, kFixedPhases}) {
    ByteArray& array = m_arrays[which];
    if (array.size() >= kMaxEntries) {
      ShowStageMessage(QStringLiteral("%1 in CDStages::Add_Stage already at its maximum")
                           .arg(QLatin1String(ArrayName(which))));
      result = 1;
    } else if (position > array.size()) {
      // A position equal to the size is accepted and appends: with 4 entries, 4 adds at the end
      // and 5 is refused, with 3 reported as the upper bound.
      ReportIndexOutside(
          which == kPhasesInStage
              ? "Index for Phase to be Added in CDStages::Add_Stage \n is TOO FAR outside of current "
                "array bounds \n, Index %d  Upper Bound %d"
              : "Index for Fixed Phase to be Added in CDStages::Add_Stage \n is TOO FAR outside of "
                "current array bounds \n, Index %d  Upper Bound %d",
          position, int(array.size()) - 1);
      result = 1;
    } else {
      array.insert(array.begin() + position, 0);
    }
  }
  // 1 tells that at least one array was left as it was; the other may still have gained its entry.
  return result;
}

int CDStage::DelPhase(std::uint8_t position) {
  int result = 0;
  for (PhaseArray which : {kPhasesInStage, kFixedPhases}) {
    ByteArray& array = m_arrays[which];
    // Unlike an insertion, a deletion needs an existing entry: with 4 entries, position 3 is the
    // last one accepted. An empty array refuses every position and reports -1 as its upper bound.
    if (position >= array.size()) {
      ReportIndexOutside(
          which == kPhasesInStage
              ? "Index for Phase to be Deleted in CDStages::Del_Stage \n is TOO FAR outside of current "
                "array bounds \n, Index %d  Upper Bound %d"
              : "Index for Fixed Phase to be Deleted in CDStages::Del_Stage \n is TOO FAR outside of "
                "current array bounds \n, Index %d  Upper Bound %d",
          position, int(array.size()) - 1);
      result = 1;
      continue;
    }
    array.erase(array.begin() + position);
  }
  return result;
}

void CDStage::RemoveLastPhaseEntry() {
  // The check for an empty array is needed because pop_back on an empty container is undefined.
  for (ByteArray& array : m_arrays)
    if (!array.empty()) array.pop_back();
}

// ---- entries

std::uint8_t CDStage::GetPhase(std::uint8_t phase) const {
  return ReadEntry(m_arrays[kPhasesInStage], phase,
                   "Index for Phase In Stage in CDStages::GetPhase \n is outside of current array bounds \n, "
                   "Index %d  Upper Bound %d");
}

std::uint8_t CDStage::GetFixedPhase(std::uint8_t phase) const {
  return ReadEntry(
      m_arrays[kFixedPhases], phase,
      "Index for Fixed Phase In Stage in CDStages::GetPhase \n is outside of current array bounds "
      "\n, Index %d  Upper Bound %d");
}

int CDStage::SetPhase(std::uint8_t phase, std::uint8_t value) {
  return WriteEntry(
      m_arrays[kPhasesInStage], phase, value,
      "Index for Phase to be Set in CDStages::Set_Phase \n is outside of current array bounds \n, "
      "Index %d  Upper Bound %d");
}

int CDStage::SetFixedPhase(std::uint8_t phase, std::uint8_t value) {
  return WriteEntry(
      m_arrays[kFixedPhases], phase, value,
      "Index for Phase to be Set in CDStage::SetFixedPhase \n is outside of current array bounds "
      "\n, Index %d  Upper Bound %d");
}

int CDStage::SetPhases(const ByteArray& source) {
  ByteArray& array = m_arrays[kPhasesInStage];
  // Copies only as many entries as both arrays have, so the stage's array keeps its length. With 5
  // entries here and 3 in the source, entries 3 and 4 keep their old values; the surplus of a
  // longer source is ignored.
  std::copy_n(source.begin(), std::min(source.size(), array.size()), array.begin());
  return 0;
}

int CDStage::SetFixedPhases(const ByteArray& source) {
  ByteArray& array = m_arrays[kFixedPhases];
  std::copy_n(source.begin(), std::min(source.size(), array.size()), array.begin());
  return 0;
}

std::vector<CDStage::OddEntry> CDStage::OddPhaseEntries(int phases) const {
  std::vector<OddEntry> odd;
  for (int phase = 0; phase < phases; ++phase)
    for (PhaseArray which : {kPhasesInStage, kFixedPhases}) {
      const ByteArray& entries = m_arrays[which];
      const auto at = static_cast<std::size_t>(phase);
      // The size check comes first because the caller's phase count may exceed the array's length.
      // A phase is listed once for each array with a value above 1, so a 2 in both arrays for
      // phase 3 gives two equal items.
      if (at < entries.size() && entries[at] > 1) odd.push_back({phase, entries[at]});
    }
  return odd;
}

QString CDStage::OddEntryLine(int stage, const OddEntry& entry) {
  // "Stage %d, phase %s: the configuration file holds %d, which neither puts
  // the phase in the stage (1) nor leaves it out (0)."
  constexpr int kOddEntry = 93305;
  return StringTable::Instance().Format(kOddEntry, {stage, CDPhases::PhaseName(entry.phase), entry.value});
}

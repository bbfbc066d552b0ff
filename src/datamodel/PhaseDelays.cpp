/*
 * Keeps the phase delays as four parallel byte arrays, where the same index in all four makes one
 * row. Loading finds the array for a line through m_fields, which the constructor fills with the
 * arrays' addresses, while saving writes each array directly. The setters share one bounds check.
 * When a phase or stage is inserted or deleted, the static renumbering methods pass the stored
 * positions through RenumberedItem and blank any row that lost one.
 */
#include "datamodel/PhaseDelays.h"

#include <algorithm>

#include "datamodel/ElementAccess.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[PhaseDelays]");
const QString kDelayPhaseKey = QStringLiteral("Delay Phase:");
const QString kFromStageKey = QStringLiteral("From Stage:");
const QString kToStageKey = QStringLiteral("To Stage:");
const QString kDelayKey = QStringLiteral("By (X) Seconds:");
constexpr const char* kClassName = "CDPhaseDelays";
// The highest position a phase or stage can have.
constexpr std::uint8_t kLastItem = 31;

}  // namespace

// With position 5 inserted, 7 becomes 8 and 4 stays; with position 5 deleted, 7 becomes 6 and 5
// becomes kNone. Values above kLastItem, kNone among them, pass through untouched.
std::uint8_t RenumberedItem(std::uint8_t value, std::uint8_t position, bool inserted) {
  if (value > kLastItem || value < position) return value;
  // An insertion pushes an item at 31 off the end, so that value is cleared like one naming a
  // deleted item instead of becoming 32.
  if (inserted ? value < kLastItem : value != position) return inserted ? value + 1 : value - 1;
  structure_renumbering::NoteClearedValue();
  return CDPhaseDelays::kNone;
}

CDPhaseDelays::CDPhaseDelays()
    : m_delayPhase(kRows, kNone), m_fromStage(kRows, kNone), m_toStage(kRows, kNone), m_delay(kRows, 0) {
  // The map holds addresses of this object's own arrays, so it is valid only for this instance.
  m_fields = {{kDelayPhaseKey, &m_delayPhase},
              {kFromStageKey, &m_fromStage},
              {kToStageKey, &m_toStage},
              {kDelayKey, &m_delay}};
}

QString CDPhaseDelays::GetSectionHeader() { return kHeader; }

// Only the row is checked; the value is stored as given, so limits such as PhaseRange or
// RowComplete are for the caller to apply. The setter name serves the message alone.
int CDPhaseDelays::SetElement(ByteArray& array, std::uint8_t row, std::uint8_t value, const char* setter) {
  if (row >= array.size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Index for Max Green to be Set in CDPhaseDelays::%s \nis outside "
                                  "of current array bounds \n, Index %d  Upper Bound %d"),
                   {QString::fromLatin1(setter), int(row), int(kRows) - 1}),
        DebugFlags::Gate::PhaseStructure);
    return 1;
  }
  array[row] = value;
  return 0;
}

int CDPhaseDelays::SetDelayPhase(std::uint8_t row, std::uint8_t phase) {
  return SetElement(m_delayPhase, row, phase, "SetDelayPhase");
}
int CDPhaseDelays::SetFromStage(std::uint8_t row, std::uint8_t stage) {
  return SetElement(m_fromStage, row, stage, "SetFromStage");
}
int CDPhaseDelays::SetToStage(std::uint8_t row, std::uint8_t stage) {
  return SetElement(m_toStage, row, stage, "SetToStage");
}
int CDPhaseDelays::SetDelay(std::uint8_t row, std::uint8_t seconds) {
  return SetElement(m_delay, row, seconds, "SetDelay");
}

std::uint8_t CDPhaseDelays::GetDelayPhase(std::uint8_t row) const { return GetElement(m_delayPhase, row); }
std::uint8_t CDPhaseDelays::GetFromStage(std::uint8_t row) const { return GetElement(m_fromStage, row); }
std::uint8_t CDPhaseDelays::GetToStage(std::uint8_t row) const { return GetElement(m_toStage, row); }
std::uint8_t CDPhaseDelays::GetDelay(std::uint8_t row) const { return GetElement(m_delay, row); }

// One static object serves every call, so the returned reference stays valid after the call.
StructureChange& CDPhaseDelays::StructureHooks() {
  static RenumberingHooks<&CDPhaseDelays::RenumberPhases, &CDPhaseDelays::RenumberStages> hooks;
  return hooks;
}

// A row that lost its phase or a stage holds back nothing: it is cleared
// whole, as the screen's empty row, rather than left for the engineer to
// finish clearing by hand.
void CDPhaseDelays::ClearRow(std::size_t row) {
  m_delayPhase[row] = kNone;
  m_fromStage[row] = kNone;
  m_toStage[row] = kNone;
  m_delay[row] = 0;
}

void CDPhaseDelays::RenumberPhases(std::uint8_t position, bool inserted) {
  CDPhaseDelays* delays = GetPointer();
  if (!delays) return;
  for (std::size_t row = 0; row < delays->m_delayPhase.size(); ++row) {
    std::uint8_t& phase = delays->m_delayPhase[row];
    // Remembers whether the row was in use before renumbering: only a change from a real phase to
    // kNone clears the row, not a phase that was unset already.
    const bool named = phase != kNone;
    phase = RenumberedItem(phase, position, inserted);
    if (named && phase == kNone) delays->ClearRow(row);
  }
}

void CDPhaseDelays::RenumberStages(std::uint8_t position, bool inserted) {
  CDPhaseDelays* delays = GetPointer();
  if (!delays) return;
  const std::size_t rows = std::min(delays->m_fromStage.size(), delays->m_toStage.size());
  for (std::size_t row = 0; row < rows; ++row) {
    // Both stages are renumbered before the row is judged, and losing either one is enough to
    // clear it.
    bool gone = false;
    for (std::uint8_t* stage : {&delays->m_fromStage[row], &delays->m_toStage[row]}) {
      const bool named = *stage != kNone;
      *stage = RenumberedItem(*stage, position, inserted);
      gone = gone || (named && *stage == kNone);
    }
    if (gone) delays->ClearRow(row);
  }
}

// Bytes go in row by row: phase, from stage, to stage, delay. Below row 60 all four count; from
// there each value counts on its own if it differs from its empty value. Row 60 with phase 3,
// stages 1 and 2 and no delay adds three bytes. Changing this order or the conditions changes the
// checksum of existing data.
void CDPhaseDelays::CalculateCrc(std::uint8_t* crc) {
  const std::size_t rows =
      std::min({m_delayPhase.size(), m_fromStage.size(), m_toStage.size(), m_delay.size()});
  for (std::size_t row = 0; row < rows; ++row) {
    const bool always = row < kFirstLaterRow;
    for (const ByteArray* stageOrPhase : {&m_delayPhase, &m_fromStage, &m_toStage})
      if (always || (*stageOrPhase)[row] != kNone) AddByteToCrc(crc, &(*stageOrPhase)[row]);
    if (always || m_delay[row] != 0) AddByteToCrc(crc, &m_delay[row]);
  }
}

int CDPhaseDelays::Load(TextLineFile& file) {
  return LoadSection(file, kClassName, [this](const QString& line) {
    // A line of fewer rows leaves the others as they were, by design.
    return LoadByteArrayField(line, m_fields, kRows, true, false, ShortLines::ByDesign);
  });
}

// The keys match those in m_fields; an array added in only one of the two places would be written
// but not loaded, or the reverse.
int CDPhaseDelays::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kDelayPhaseKey, m_delayPhase, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kFromStageKey, m_fromStage, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kToStageKey, m_toStage, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kDelayKey, m_delay, ElementStyle::BlankBefore);
  });
}

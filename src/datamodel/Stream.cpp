/*
 * Holds the settings of a stream and keeps them in step with the stage and phase lists. The table
 * kFields drives the section: the constructor binds its rows to members, and Load, Save and
 * CalculateCrc work through those bindings. The stream-wide settings are shared storage, saved and
 * counted with stream 0. When a stage or phase is added or deleted, the matching array entries
 * shift, and so do the stage numbers the stream stores. The arterial reversion is set as a flag in
 * one of two arrays, one indexed by stage and one by phase.
 */
#include "datamodel/Stream.h"

#include <algorithm>

#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChange.h"
#include "datamodel/StructureEntries.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The arterial reversion to a stage or phase whose entry goes is gone.
void NoteClearedReversion(const ByteArray& entries, std::uint8_t position) {
  // Callers run this before they erase the entry, since its value is needed here. A position past
  // the end or an entry of 0 loses nothing and is not noted.
  if (position < entries.size() && entries[position] != 0) structure_renumbering::NoteClearedValue();
}

using Kind = FieldKind;
using Crc = FieldCrc;

// "All Red Stage:" and its sisters: no stage.
constexpr std::uint8_t kNoStage = 255;
// A stream holds at most one entry per possible stage or phase.
constexpr std::size_t kMaxEntries = 32;

void ShowStreamMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

// Returns the lowest index with a non-zero entry. 255 means that no entry is set; the add methods
// stop at 32 entries, which keeps the indexes they produce well below it.
std::uint8_t FirstSetEntry(const ByteArray& array) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] != 0) return static_cast<std::uint8_t>(i);
  return 255;
}

// Slots from here on are the stream-wide settings (s_streamWide): bound in
// every stream, written and counted only with stream 0.
constexpr int kStreamWide = 100;

// The kind is tested as well as the slot because slots count separately for each member array; the
// offset of 100 has a meaning for bytes and flags alone.
bool IsStreamWide(const FieldDef& field) {
  return (field.kind == Kind::Byte || field.kind == Kind::Flag) && field.slot >= kStreamWide;
}

// The section in file order; the slot is the index into the member array of
// the row's kind. The rows after "Start Up Stage:" joined the section later.
const FieldDef kFields[] = {
    {u"Stream No:", Kind::Byte, 0, Crc::Always, CDStream::kStreamNo},
    {u"All Red Stage:", Kind::Byte, kNoStage, Crc::Always, CDStream::kAllRedStage},
    {u"Part Time Off Stage:", Kind::Byte, kNoStage, Crc::Always, CDStream::kPartTimeOffStage},
    {u"Start Up Stage:", Kind::Byte, kNoStage, Crc::Always, CDStream::kStartUpStage},
    {u"Go To Switched Off Stage:", Kind::Flag, 0, Crc::IfChanged, CDStream::kGoToSwitchedOffStage},
    {u"PT on EFC Fail:", Kind::Flag, 0, Crc::IfChanged, CDStream::kPTOnEFCFail},
    {u"Limited Time Mode:", Kind::Byte, 0, Crc::IfChanged, CDStream::kLimitedTimeMode},
    {u"Reserve Mode:", Kind::Byte, 0, Crc::IfChanged, CDStream::kReserveMode},
    {u"Limited Time Mode Timeout:", Kind::Byte, 0, Crc::IfChanged,
     kStreamWide + CDStream::kLimitedTimeModeTimeout},
    {u"Reserve Mode Timeout:", Kind::Byte, 0, Crc::IfChanged, kStreamWide + CDStream::kReserveModeTimeout},
    {u"Use Defaults:", Kind::Flag, 1, Crc::IfChanged, kStreamWide + CDStream::kUseDefaults},
    {u"Shutdown on Timeout:", Kind::Flag, 0, Crc::IfChanged, kStreamWide + CDStream::kShutdownOnTimeout},
    {u"Disabled Modes:", Kind::ByteArray, 0, Crc::Always, CDStream::kDisabledModes},
    {u"Stage In:", Kind::ByteArray, 0, Crc::Always, CDStream::kStageIn},
    {u"StageArterialReversion:", Kind::ByteArray, 0, Crc::Always, CDStream::kStageArterialReversion},
    {u"PhaseArterialReversion:", Kind::ByteArray, 0, Crc::Always, CDStream::kPhaseArterialReversion},
    {u"Standalone Pedestrian:", Kind::Flag, 0, Crc::IfChanged, CDStream::kStandalonePedestrian},
    {u"Pelican Mode:", Kind::Byte, 0, Crc::IfChangedAsWord, CDStream::kPelicanMode},
    {u"PV IO Window Times:", Kind::Byte, 0, Crc::IfChangedAsWord, CDStream::kPVIOWindowTime},
    {u"PV IO Names:", Kind::Text, 0, Crc::IfChanged, CDStream::kPVIONames},
    {u"PV1 IO Names:", Kind::Text, 0, Crc::IfChanged, CDStream::kPV1IONames},
    {u"Pedestrian All Red Stream Times:", Kind::ByteArray, 0, Crc::IfChanged, CDStream::kPedARTimes},
    {u"Pedestrian Intergreen Stream Times:", Kind::ByteArray, 0, Crc::IfChangedAsWord, CDStream::kPedITTimes},
    {u"PV1 Link Times:", Kind::ByteArray, 0, Crc::IfChangedAsWord, CDStream::kPV1LinkTimes},
    {u"Cont. Ped Demand:", Kind::Text, 0, Crc::IfChanged, CDStream::kContPedDemand},
    {u"Cont. Veh Demand:", Kind::Text, 0, Crc::IfChanged, CDStream::kContVehDemand},
    {u"Select VA Mode:", Kind::Text, 0, Crc::IfChanged, CDStream::kSelectVAMode},
};

// The order in which CalculateCrc adds the rows: the settings, the texts, then the arrays.
constexpr int kCrcOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17,
                             18, 19, 20, 24, 25, 26, 12, 13, 14, 15, 21, 22, 23};
// The numbers above are row positions in kFields, so inserting or moving a row there means
// renumbering here. Row 16, "Standalone Pedestrian:", for example, is added straight after row 11
// and before the array in row 12. The assertion compares the lengths only; it does not notice a
// row listed twice or in the wrong place.
static_assert(std::size(kCrcOrder) == std::size(kFields));

// The entries of the fixed arrays.
constexpr std::size_t kPedARTimeCount = 5;
constexpr std::size_t kPedITTimeCount = 4;
constexpr std::size_t kPV1LinkTimeCount = 3;

}  // namespace

QString CDStream::GetSectionHeader() { return QStringLiteral("[Stream]"); }

// The arrays get their sizes first, then the rows of kFields are bound to the members they load
// and save. The fixed arrays have constant lengths, while the per-stage and per-phase ones take
// the length of the lists as they are now.
CDStream::CDStream() {
  m_arrays[kDisabledModes].assign(CDStreams::NumModes, 0);
  m_arrays[kPedARTimes].assign(kPedARTimeCount, 0);
  m_arrays[kPedITTimes].assign(kPedITTimeCount, 0);
  m_arrays[kPV1LinkTimes].assign(kPV1LinkTimeCount, 0);
  // A stream made after the stages starts with a 0 for each of them; later changes to the stage
  // list arrive through the add and delete methods below.
  for (ArrayField perStage : {kStageIn, kStageArterialReversion}) {
    m_arrays[perStage].reserve(kMaxEntries + 1);
    m_arrays[perStage].assign(CDStages::NumStages(), 0);
  }
  m_arrays[kPhaseArterialReversion].reserve(kMaxEntries + 1);
  m_arrays[kPhaseArterialReversion].assign(CDPhases::NumPhases(), 0);
  for (const FieldDef& field : kFields) {
    switch (field.kind) {
      case Kind::Text: m_fields.Bind(field, &m_texts[field.slot]); break;
      case Kind::ByteArray: m_fields.Bind(field, &m_arrays[field.slot]); break;
      // For a stream-wide row the slot less 100 is the index into the shared settings; for the
      // others the slot is the index into this stream's own bytes.
      default:  // bytes and flags; any stream's section may set the stream-wide ones
        if (IsStreamWide(field))
          m_fields.BindShared(field, &s_streamWide[field.slot - kStreamWide]);
        else
          m_fields.Bind(field, &m_bytes[field.slot]);
        break;
    }
  }
}

CDStream::~CDStream() = default;

// Puts the shared settings back to the initial numbers of their rows: 1 for "Use Defaults:", 0 for
// the two timeouts and "Shutdown on Timeout:". The rows that belong to a single stream are passed
// over.
void CDStream::ResetStreamWideSettings() {
  for (const FieldDef& field : kFields)
    if (IsStreamWide(field))
      s_streamWide[field.slot - kStreamWide] = static_cast<std::uint8_t>(field.initial.number);
}

// ---- section

int CDStream::Save(TextLineFile& file) {
  // The number is taken from the list position before anything is written, because it is itself a
  // row of the section and also decides whether the stream-wide rows are written. A stream that is
  // not in the list keeps the number it has.
  if (const auto* streams = CDStreams::GetPointer())
    for (std::size_t i = 0; i < streams->size(); ++i)
      if ((*streams)[i].get() == this) m_bytes[kStreamNo] = static_cast<std::uint8_t>(i);
  return SaveSection(file, "CDStream", GetSectionHeader(), [this](TextLineFile& out) {
    for (std::size_t row = 0; row < std::size(kFields); ++row)
      if (m_bytes[kStreamNo] == 0 || !IsStreamWide(kFields[row])) m_fields.Write(out, row);
  });
}

int CDStream::Load(TextLineFile& file) {
  bool unmatched = false;
  const int result = LoadSection(file, "CDStream", [this, &unmatched](const QString& line) {
    // A line that no row accepts does not stop the load. It is reported and remembered, the lines
    // after it are still read, and the final result becomes 1.
    if (m_fields.LoadLine(line)) return true;
    ReportUnmatchedLine("CDStream", line);
    unmatched = true;
    return true;
  });
  // Only a section read up to its "**EOO" line puts the list in order.
  if (result != 0) return result;
  // The list is put in order even when some lines were unmatched, since the section was still read
  // to its end.
  CDStreams::OrderByStreamNo();
  return unmatched ? 1 : 0;
}

// Skips the stream-wide rows under the same condition as Save, so the checksum covers the rows
// that are written. The condition looks at the stored stream number, not at the list position, so
// that number must be up to date when the checksum is taken.
void CDStream::CalculateCrc(std::uint8_t* crc) {
  for (const int row : kCrcOrder)
    if (m_bytes[kStreamNo] == 0 || !IsStreamWide(kFields[row])) m_fields.AddToCrc(crc, row);
}

// ---- stage and phase arrays

int CDStream::AddEntryAt(ArrayField field, std::uint8_t position, const char* name) {
  ByteArray& array = m_arrays[field];
  // The limit is tested before the position, so a full array is reported as full whatever the
  // position is.
  if (array.size() >= kMaxEntries) {
    ShowStreamMessage(QStringLiteral("%1 already at its maximum").arg(QLatin1String(name)));
    return 1;
  }
  // A position equal to the size is allowed and appends. With 4 entries, position 4 passes, and 5
  // is refused with upper bound 3 in the message.
  if (position > array.size()) {
    ReportIndexOutside(
        field == kPhaseArterialReversion
            ? "Index for Phase to be Added in CDStream::AddPhase \n is TOO FAR outside of current "
              "array bounds \n, Index %d  Upper Bound %d"
            : "Index for Stage to be Added in CDStreams::AddStage \n is TOO FAR outside of current "
              "array bounds \n, Index %d  Upper Bound %d",
        position, int(array.size()) - 1);
    return 1;
  }
  array.insert(array.begin() + position, 0);
  return 0;
}

// Removes the entry so that the later ones move down by one. The caller supplies the message,
// since stages and phases have different texts. Returns 1, with the array unchanged, for a
// position past the end.
int CDStream::DelEntry(ArrayField field, std::uint8_t position, const char* format) {
  ByteArray& array = m_arrays[field];
  if (position >= array.size()) {
    ReportIndexOutside(format, position, int(array.size()) - 1);
    return 1;
  }
  array.erase(array.begin() + position);
  return 0;
}

// A stage added at the end changes no existing stage number, so the stored stage numbers need no
// update here. Each array is tested against the limit by itself, and one being full does not stop
// the other.
void CDStream::AddStage() {
  for (ArrayField field : {kStageIn, kStageArterialReversion}) {
    if (m_arrays[field].size() < kMaxEntries) {
      m_arrays[field].push_back(0);
    } else {
      ShowStreamMessage(
          field == kStageIn
              ? QStringLiteral("Stages In Stream Array in CDStreams::Add_Stage already at its maximum")
              : QStringLiteral("Stage Areterial Reversion Array in CDStreams::Add_Stage already at "
                               "its maximum"));
    }
  }
}

// Keeps the three stored stage numbers on the same stages after the list has shifted. An insertion
// at 3 turns 3 into 4 and leaves 2 alone. A deletion at 3 turns 5 into 4, and turns 3 into 255,
// noted as a cleared value because the stage it named no longer exists.
void CDStream::FollowStageNumbers(std::uint8_t position, bool inserted) {
  for (ByteField field : {kAllRedStage, kPartTimeOffStage, kStartUpStage}) {
    std::uint8_t& stage = m_bytes[field];
    // 255 means no stage and must stay as it is; without this test a deletion would turn it into
    // 254, which reads as a stage number.
    if (stage == kNoStage || stage < position) continue;
    if (inserted) {
      // 254 is not raised, because one more would be 255 and would read as no stage.
      stage = stage < kNoStage - 1 ? stage + 1 : stage;
    } else if (stage == position) {
      stage = kNoStage;
      structure_renumbering::NoteClearedValue();
    } else {
      stage = stage - 1;
    }
  }
}

int CDStream::AddStageAt(std::uint8_t position) {
  const int in = AddEntryAt(kStageIn, position, "Stages In Stream Array in CDStreams::AddStage");
  const int artRev = AddEntryAt(kStageArterialReversion, position,
                                "Stage Areterial Reversion Array in CDStreams::Add_Stage");
  // The stored numbers shift only when the "Stage In:" entry really went in; after a refusal they
  // still match the old positions. Either refusal makes the result 1, because the two codes are
  // combined.
  if (in == 0) FollowStageNumbers(position, true);
  return in | artRev;
}

int CDStream::DelStage(std::uint8_t position) {
  const char* format =
      "Index for Stage to be Deleted in CDStreams::DelStage \n is TOO FAR outside of current array bounds "
      "\n, "
      "Index %d  Upper Bound %d";
  // This has to come before the deletions, which would put the next stage's entry at this
  // position.
  NoteClearedReversion(m_arrays[kStageArterialReversion], position);
  const int in = DelEntry(kStageIn, position, format);
  const int artRev = DelEntry(kStageArterialReversion, position, format);
  if (in == 0) FollowStageNumbers(position, false);
  return in | artRev;
}

// Does the work of DelStage for the last entry, but is silent when an array is empty. The
// positions come from the sizes, so the numbers and the reversion are dealt with before the
// entries are popped. With 6 entries the last position is 5, and an "All Red Stage:" of 5 becomes
// 255.
void CDStream::RemoveLastStageEntry() {
  if (!m_arrays[kStageIn].empty())
    FollowStageNumbers(static_cast<std::uint8_t>(m_arrays[kStageIn].size() - 1), false);
  if (!m_arrays[kStageArterialReversion].empty())
    NoteClearedReversion(m_arrays[kStageArterialReversion],
                         static_cast<std::uint8_t>(m_arrays[kStageArterialReversion].size() - 1));
  for (ArrayField field : {kStageIn, kStageArterialReversion})
    if (!m_arrays[field].empty()) m_arrays[field].pop_back();
}

void CDStream::AddPhase() {
  ByteArray& array = m_arrays[kPhaseArterialReversion];
  if (array.size() < kMaxEntries)
    array.push_back(0);
  else
    ShowStreamMessage(
        QStringLiteral("Phase Arterial Reversion Array in CDStream::AddPhase already at its maximum"));
}

// The reversion stays with its phase because its flag moves with the entries: a flag at 2 is at 3
// after an insertion at 1. No stored number names a phase, so nothing else has to follow.
int CDStream::AddPhaseAt(std::uint8_t position) {
  return AddEntryAt(kPhaseArterialReversion, position,
                    "Phase Arterial Reversion Array in CDStream::AddPhase is");
}

int CDStream::DelPhase(std::uint8_t position) {
  // Must run while the entry is still there, as in DelStage.
  NoteClearedReversion(m_arrays[kPhaseArterialReversion], position);
  return DelEntry(
      kPhaseArterialReversion, position,
      "Index for Phase to be Deleted in CDStream::DelPhase \n is TOO FAR outside of current array "
      "bounds \n, Index %d  Upper Bound %d");
}

void CDStream::RemoveLastPhaseEntry() {
  ByteArray& array = m_arrays[kPhaseArterialReversion];
  if (array.empty()) return;
  NoteClearedReversion(m_arrays[kPhaseArterialReversion], static_cast<std::uint8_t>(array.size() - 1));
  array.pop_back();
}

// ---- fields

bool CDStream::SetText(TextField field, const QString& v) {
  // The text is written on one line of the section, so one that would break the line structure is
  // refused and the old text stays.
  if (!IsStorableLineText(v)) return false;
  m_texts[field] = v;
  return true;
}

// Never changes the length of the stream's array, which must match the stage or phase list or the
// fixed count. Copying 4 values into 6 entries sets the first 4 and keeps the last 2; surplus
// source values are ignored.
int CDStream::CopyArray(ArrayField field, const ByteArray& source) {
  ByteArray& array = m_arrays[field];
  std::copy_n(source.begin(), std::min(source.size(), array.size()), array.begin());
  return 0;
}

// Returns 255 after the message for a mode past the end, so callers must not take every non-zero
// result as disabled.
std::uint8_t CDStream::GetModeDis(std::uint8_t mode) const {
  const ByteArray& array = m_arrays[kDisabledModes];
  if (mode < array.size()) return array[mode];
  ReportIndexOutside(
      "Index for Modes Disabled on the Stream in CDStreams::GetModeDis \n is outside of current "
      "array bounds \n, Index %d  Upper Bound %d",
      mode, CDStreams::NumModes - 1);
  return 255;
}

int CDStream::SetModeDis(std::uint8_t mode, std::uint8_t value) {
  ByteArray& array = m_arrays[kDisabledModes];
  if (mode >= array.size()) {
    ReportIndexOutside(
        "Index for Mode to be Set in CDStreams::SetModeDis \n is outside of current array bounds "
        "\n, Index %d  Upper Bound %d",
        mode, CDStreams::NumModes - 1);
    return 1;
  }
  array[mode] = value;
  return 0;
}

std::uint8_t CDStream::GetStage(std::uint8_t stage) const {
  return ReadEntry(
      m_arrays[kStageIn], stage,
      "Index for Stage In Stream in CDStreams::GetStage \n is outside of current array bounds \n, "
      "Index %d  Upper Bound %d");
}

// Takes a wide signed number so that callers can pass an unchecked value without narrowing it
// first. The range is tested before the cast, as -1 would otherwise become a huge index.
bool CDStream::IsStageIn(const ByteArray& flags, long long stage) {
  return stage >= 0 && stage < static_cast<long long>(flags.size()) &&
         flags[static_cast<std::size_t>(stage)] != 0;
}

// The flag alone is not enough: the stage must also exist in the stage list now, in case the array
// is longer than the list. Negative numbers are turned away by IsStageIn.
bool CDStream::HoldsStage(long long stage) const {
  return stage < CDStages::NumStages() && IsStageIn(GetStages(), stage);
}

int CDStream::SetStage(std::uint8_t stage, std::uint8_t value) {
  return WriteEntry(
      m_arrays[kStageIn], stage, value,
      "Index for Stage to be Set in CDStreams::SetStage \n is outside of current array bounds \n, "
      "Index %d  Upper Bound %d");
}

namespace {

// Keeps the two message texts of a time array together, so that the three pairs of accessors below
// can share GetTime and SetTime.
struct TimeArray {
  CDStream::ArrayField field;
  const char* getMessage;
  const char* setMessage;
};

const TimeArray kPedAR = {
    CDStream::kPedARTimes,
    "Index for Get Ped AR Times in CDStreams::GetPedARTime \n is outside of current array "
    "bounds \n, Index %d  Upper Bound %d",
    "Index for Ped all red stream to be set in CDStream::SetPedARTime \n is TOO FAR outside "
    "of current array bounds \n, Index %d  Upper Bound %d"};
const TimeArray kPedIT = {
    CDStream::kPedITTimes,
    "Index for Get Ped IT Times in CDStreams::GetPedITTime \n is outside of current array "
    "bounds \n, Index %d  Upper Bound %d",
    "Index for Ped intergreen stream to be set in CDStream::SetPedITTime \n is TOO FAR "
    "outside of current array bounds \n, Index %d  Upper Bound %d"};
const TimeArray kPV1 = {
    CDStream::kPV1LinkTimes,
    "Index for Get PV1Time in CDStreams::GetPV1Time \n is outside of current array bounds \n, "
    "Index %d  Upper Bound %d",
    "Index for Pel io link time to be set in CDStream::SetPV1Time \n is TOO FAR outside of "
    "current array bounds \n, Index %d  Upper Bound %d"};

std::uint8_t GetTime(const ByteArray& array, const TimeArray& which, std::uint8_t index) {
  return ReadEntry(array, index, which.getMessage, 0);
}

// The value comes before the index here and in the public setters, but after it in WriteEntry.
// Both are bytes, so the compiler does not notice a swap.
int SetTime(ByteArray& array, const TimeArray& which, std::uint8_t value, std::uint8_t index) {
  return WriteEntry(array, index, value, which.setMessage);
}

}  // namespace

std::uint8_t CDStream::GetPedARTime(std::uint8_t i) const {
  return GetTime(m_arrays[kPedARTimes], kPedAR, i);
}
std::uint8_t CDStream::GetPedITTime(std::uint8_t i) const {
  return GetTime(m_arrays[kPedITTimes], kPedIT, i);
}
std::uint8_t CDStream::GetPV1Time(std::uint8_t i) const { return GetTime(m_arrays[kPV1LinkTimes], kPV1, i); }
int CDStream::SetPedARTime(std::uint8_t v, std::uint8_t i) {
  return SetTime(m_arrays[kPedARTimes], kPedAR, v, i);
}
int CDStream::SetPedITTime(std::uint8_t v, std::uint8_t i) {
  return SetTime(m_arrays[kPedITTimes], kPedIT, v, i);
}
int CDStream::SetPV1Time(std::uint8_t v, std::uint8_t i) {
  return SetTime(m_arrays[kPV1LinkTimes], kPV1, v, i);
}

// ---- arterial reversion

void CDStream::SetStageArtRev(std::uint8_t stage, std::uint8_t value) {
  ByteArray& stages = m_arrays[kStageArterialReversion];
  // The old stage reversion is cleared before the range test. A stage past the end therefore
  // leaves no stage reversion set, while the phase entries keep their values.
  std::fill(stages.begin(), stages.end(), 0);
  if (stage >= stages.size()) {
    ReportIndexOutside(
        "Index for Phase to be Set in CDPhases::SetStageArtRev \n is outside of current array bounds "
        "\n, Index %d  Upper Bound %d",
        stage, int(stages.size()) - 1);
    return;
  }
  stages[stage] = value;
  // A stream reverts to a stage or to a phase, not to both, so setting one clears the other. With
  // phase 2 set, a call for stage 3 with value 1 leaves the flag of stage 3 as the only one.
  std::fill(m_arrays[kPhaseArterialReversion].begin(), m_arrays[kPhaseArterialReversion].end(), 0);
}

// The counterpart of SetStageArtRev with the arrays exchanged, including the clearing before the
// range test.
void CDStream::SetPhaseArtRev(std::uint8_t phase, std::uint8_t value) {
  ByteArray& phases = m_arrays[kPhaseArterialReversion];
  std::fill(phases.begin(), phases.end(), 0);
  if (phase >= phases.size()) {
    ReportIndexOutside(
        "Index for Phase to be Set in CDPhases::SetPhaseArtRev \n is outside of current array bounds "
        "\n, Index %d  Upper Bound %d",
        phase, int(phases.size()) - 1);
    return;
  }
  phases[phase] = value;
  std::fill(m_arrays[kStageArterialReversion].begin(), m_arrays[kStageArterialReversion].end(), 0);
}

std::uint8_t CDStream::GetStageArtRev() const { return FirstSetEntry(m_arrays[kStageArterialReversion]); }

std::uint8_t CDStream::GetPhaseArtRev() const { return FirstSetEntry(m_arrays[kPhaseArterialReversion]); }

// The stage is looked up first, so it is the one shown if a loaded section has set flags in both
// arrays. A stage appears as its number and a phase as its name; no reversion gives an empty text.
QString CDStream::GetArtRevText() const {
  if (const std::uint8_t stage = GetStageArtRev(); stage != 255) return QString::number(stage);
  if (const std::uint8_t phase = GetPhaseArtRev(); phase != 255) return CDPhases::PhaseName(phase);
  return {};
}

// Tells three outcomes apart: a target, no reversion for a blank text, and no value for a text
// that names nothing that exists. It changes nothing, so a text can be checked before it is
// applied.
std::optional<CDStream::ArtRevTarget> CDStream::ParseArtRevText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return ArtRevTarget{};
  // QChar::isDigit also accepts the digits of other scripts; the limit of 128 leaves 0 to 9.
  const bool digitsOnly =
      std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
  if (digitsOnly) {
    // Leading zeros aside, at most two digits name one of the 32 stages.
    QString digits = trimmed;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // "007" has become "7" by now, and "0" keeps its one digit. Longer numbers get -1 without
    // being converted, because toInt returns 0 when a number overflows and that would name stage
    // 0.
    const int stage = digits.size() <= 2 ? digits.toInt() : -1;
    if (stage >= 0 && stage < CDStages::NumStages())
      return ArtRevTarget{ArtRevTarget::Stage, static_cast<std::uint8_t>(stage)};
    // A text of digits is not tried as a phase name, so a number past the last stage is refused.
    return std::nullopt;
  }
  const int phase = CDPhases::PhaseFromName(trimmed);
  if (phase >= 0 && phase < CDPhases::NumPhases())
    return ArtRevTarget{ArtRevTarget::Phase, static_cast<std::uint8_t>(phase)};
  return std::nullopt;
}

// Returns false and leaves the current reversion alone when the text names no target. Otherwise
// the index has already been checked against the stage or phase list by ParseArtRevText.
bool CDStream::SetArtRevFromText(const QString& text) {
  const std::optional<ArtRevTarget> target = ParseArtRevText(text);
  if (!target) return false;
  switch (target->kind) {
    case ArtRevTarget::None:
      for (ArrayField field : {kStageArterialReversion, kPhaseArterialReversion})
        std::fill(m_arrays[field].begin(), m_arrays[field].end(), 0);
      break;
    case ArtRevTarget::Stage: SetStageArtRev(target->index, 1); break;
    case ArtRevTarget::Phase: SetPhaseArtRev(target->index, 1); break;
  }
  return true;
}

// Takes the stage flags as an argument, so a selection that is not yet stored in a stream can be
// tested. A text that could not be parsed is in no stream, while no reversion fits any stream.
bool CDStream::IsReversionIn(const std::optional<ArtRevTarget>& target, const ByteArray& stageFlags) {
  if (!target) return false;
  switch (target->kind) {
    case ArtRevTarget::None: return true;
    case ArtRevTarget::Stage: return IsStageIn(stageFlags, target->index);
    case ArtRevTarget::Phase:
      // A phase belongs to the stream of the lowest-numbered stage that runs it.
      for (int j = 0; j < CDStages::NumStages(); ++j) {
        const CDStage* stage = CDStages::GetStage(j);
        if (!stage) continue;
        const ByteArray& phases = stage->GetPhases();
        // The first stage that runs the phase settles the answer, even when it is false. If stages
        // 1 and 4 both run the phase and the flags hold only stage 4, the result is false.
        if (target->index < phases.size() && phases[target->index] != 0) return IsStageIn(stageFlags, j);
      }
      return false;
  }
  return false;
}

// ---- phases by lamp sequence

namespace {

// The two combined categories accept either of their kinds. An unknown category matches no
// sequence, so GetFirstPhaseType then ends with 255.
bool SequenceIsOfCategory(const CDLampSequence& sequence, std::uint8_t category) {
  switch (category) {
    case CDStream::kTrafficOrPelicanVehicle: return sequence.IsTraffic() || sequence.IsPelVehicle();
    case CDStream::kPedestrianOrPelicanPedestrian:
      return sequence.IsPedestrian() || sequence.IsPelPedestrian();
    case CDStream::kPelicanPedestrian: return sequence.IsPelPedestrian();
    case CDStream::kPelicanVehicle: return sequence.IsPelVehicle();
    case CDStream::kTraffic: return sequence.IsTraffic();
    case CDStream::kPedestrian: return sequence.IsPedestrian();
    default: return false;
  }
}

}  // namespace

// Finds the lowest-numbered phase that runs in one of this stream's stages and whose lamp sequence
// is of the category. Returns 255 when there is none, or when the stage, phase or lamp sequence
// list is missing.
std::uint8_t CDStream::GetFirstPhaseType(std::uint8_t category) const {
  if (!CDStages::GetPointer() || !CDPhases::GetPointer() || !CDLampSequence::GetPointer()) {
    ShowStreamMessage(QStringLiteral(
        "Unable to obtain all pointers required to find First Phase in Stream CDStream::GetFirstPhaseType"));
    return 255;
  }
  const int phaseCount = CDPhases::NumPhases();
  // Phases are marked first and searched afterwards, so the result follows the phase order, not
  // the stage order. If stage 0 runs phase 4 and stage 1 runs phase 2, both of the category, the
  // result is 2.
  std::vector<bool> marked(phaseCount, false);
  const ByteArray& stagesIn = m_arrays[kStageIn];
  for (std::size_t k = 0; k < stagesIn.size(); ++k) {
    if (stagesIn[k] == 0) continue;
    const CDStage* stage = CDStages::GetStage(int(k));
    // A flag set for a stage that cannot be found is reported and passed over; the other stages
    // still count.
    if (!stage) {
      ShowStreamMessage(QStringLiteral("Stage not Available in CDStream::GetFirstPhaseType"));
      continue;
    }
    const ByteArray& runs = stage->GetPhases();
    // Both limits are needed, since the stage's array and the phase list may differ in length: one
    // protects the read, the other the mark.
    for (int p = 0; p < phaseCount && p < int(runs.size()); ++p)
      if (runs[p] != 0) marked[p] = true;
  }
  for (int p = 0; p < phaseCount; ++p) {
    if (!marked[p]) continue;
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) {
      ShowStreamMessage(QStringLiteral("Phase not Available in CDStream::GetFirstPhaseType"));
      continue;
    }
    // The phase's type number selects the lamp sequence. A phase without a sequence is passed over
    // without a message.
    const CDLampSequence* sequence = CDLampSequence::GetSequence(phase->GetTypeNo());
    if (sequence && SequenceIsOfCategory(*sequence, category)) return static_cast<std::uint8_t>(p);
  }
  return 255;
}

#include "datamodel/Stream.h"

#include <algorithm>

#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureEntries.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

enum class Kind {
  Byte,
  Flag,
  Text,
  Array,       // byte array of a fixed size
  PerStage,    // byte array of one entry per stage
  PerPhase,    // byte array of one entry per phase
  StreamWide,  // stream-wide byte or flag, written only with stream 0
};

// "All Red Stage:" and its sisters: no stage.
constexpr std::uint8_t kNoStage = 255;
// A stream holds at most one entry per possible stage or phase.
constexpr std::size_t kMaxEntries = 32;

void ShowStreamMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

std::uint8_t FirstSetEntry(const ByteArray& array) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] != 0) return static_cast<std::uint8_t>(i);
  return 255;
}

}  // namespace

struct CDStream::Field {
  const char* key;
  Kind kind;
  int index;
  int initial;  // default of a byte or flag; size of a fixed array
};

// The section in file order.
const CDStream::Field CDStream::kFields[] = {
    {"Stream No:", Kind::Byte, kStreamNo, 0},
    {"All Red Stage:", Kind::Byte, kAllRedStage, kNoStage},
    {"Part Time Off Stage:", Kind::Byte, kPartTimeOffStage, kNoStage},
    {"Start Up Stage:", Kind::Byte, kStartUpStage, kNoStage},
    {"Go To Switched Off Stage:", Kind::Flag, kGoToSwitchedOffStage, 0},
    {"PT on EFC Fail:", Kind::Flag, kPTOnEFCFail, 0},
    {"Limited Time Mode:", Kind::Byte, kLimitedTimeMode, 0},
    {"Reserve Mode:", Kind::Byte, kReserveMode, 0},
    {"Limited Time Mode Timeout:", Kind::StreamWide, kLimitedTimeModeTimeout, 0},
    {"Reserve Mode Timeout:", Kind::StreamWide, kReserveModeTimeout, 0},
    {"Use Defaults:", Kind::StreamWide, kUseDefaults, 1},
    {"Shutdown on Timeout:", Kind::StreamWide, kShutdownOnTimeout, 0},
    {"Disabled Modes:", Kind::Array, kDisabledModes, CDStreams::NumModes},
    {"Stage In:", Kind::PerStage, kStageIn, 0},
    {"StageArterialReversion:", Kind::PerStage, kStageArterialReversion, 0},
    {"PhaseArterialReversion:", Kind::PerPhase, kPhaseArterialReversion, 0},
    {"Standalone Pedestrian:", Kind::Flag, kStandalonePedestrian, 0},
    {"Pelican Mode:", Kind::Byte, kPelicanMode, 0},
    {"PV IO Window Times:", Kind::Byte, kPVIOWindowTime, 0},
    {"PV IO Names:", Kind::Text, kPVIONames, 0},
    {"PV1 IO Names:", Kind::Text, kPV1IONames, 0},
    {"Pedestrian All Red Stream Times:", Kind::Array, kPedARTimes, 5},
    {"Pedestrian Intergreen Stream Times:", Kind::Array, kPedITTimes, 4},
    {"PV1 Link Times:", Kind::Array, kPV1LinkTimes, 3},
    {"Cont. Ped Demand:", Kind::Text, kContPedDemand, 0},
    {"Cont. Veh Demand:", Kind::Text, kContVehDemand, 0},
    {"Select VA Mode:", Kind::Text, kSelectVAMode, 0},
};

QString CDStream::GetSectionHeader() { return QStringLiteral("[Stream]"); }

CDStream::CDStream() {
  for (const Field& field : kFields) {
    const QString key = QLatin1String(field.key);
    switch (field.kind) {
      case Kind::Byte:
        m_bytes[field.index] = static_cast<std::uint8_t>(field.initial);
        m_byteMap.insert(key, &m_bytes[field.index]);
        break;
      case Kind::Flag:
        m_bytes[field.index] = static_cast<std::uint8_t>(field.initial);
        m_flagMap.insert(key, &m_bytes[field.index]);
        break;
      case Kind::StreamWide:
        // The timeouts are bytes, the two others flags: either way any section may set them.
        (field.index == kUseDefaults || field.index == kShutdownOnTimeout ? m_flagMap : m_byteMap)
            .insert(key, &s_streamWide[field.index]);
        break;
      case Kind::Text: m_textMap.insert(key, &m_texts[field.index]); break;
      case Kind::Array:
        m_arrays[field.index].assign(field.initial, 0);
        m_arrayMap.insert(key, &m_arrays[field.index]);
        break;
      case Kind::PerStage:
      case Kind::PerPhase:
        m_arrays[field.index].reserve(kMaxEntries + 1);
        m_arrays[field.index].assign(
            field.kind == Kind::PerStage ? CDStages::NumStages() : CDPhases::NumPhases(), 0);
        m_arrayMap.insert(key, &m_arrays[field.index]);
        break;
    }
  }
}

CDStream::~CDStream() = default;

void CDStream::ResetStreamWideSettings() {
  for (const Field& field : kFields)
    if (field.kind == Kind::StreamWide) s_streamWide[field.index] = static_cast<std::uint8_t>(field.initial);
}

// ---- section

int CDStream::Save(TextLineFile& file) {
  if (const auto* streams = CDStreams::GetPointer())
    for (std::size_t i = 0; i < streams->size(); ++i)
      if ((*streams)[i].get() == this) m_bytes[kStreamNo] = static_cast<std::uint8_t>(i);
  return SaveSection(file, "CDStream", GetSectionHeader(), [this](TextLineFile& out) {
    for (const Field& field : kFields) {
      const QString key = QLatin1String(field.key);
      switch (field.kind) {
        case Kind::Byte:
        case Kind::Flag: WriteNumberField(out, key, m_bytes[field.index]); break;
        case Kind::StreamWide:
          if (m_bytes[kStreamNo] == 0) WriteNumberField(out, key, s_streamWide[field.index]);
          break;
        case Kind::Text: WriteStringField(out, key, m_texts[field.index]); break;
        case Kind::Array:
        case Kind::PerStage:
        case Kind::PerPhase:
          WriteByteArrayField(out, key, m_arrays[field.index], ElementStyle::BlankBefore);
          break;
      }
    }
  });
}

int CDStream::Load(TextLineFile& file) {
  bool unmatched = false;
  const int result = LoadSection(file, "CDStream", [this, &unmatched](const QString& line) {
    if (LoadByteField(line, m_byteMap) || LoadByteArrayField(line, m_arrayMap, 32, true, false) ||
        LoadFlagField(line, m_flagMap) || LoadStringField(line, m_textMap))
      return true;
    ReportUnmatchedLine("CDStream", line);
    unmatched = true;
    return true;
  });
  // Only a section read up to its "**EOO" line puts the list in order.
  if (result != 0) return result;
  CDStreams::OrderByStreamNo();
  return unmatched ? 1 : 0;
}

void CDStream::CalculateCrc(std::uint8_t* crc) {
  const auto addByte = [crc](const std::uint8_t& value) { AddByteToCrc(crc, &value); };
  const auto addWord = [crc](std::uint16_t value) { AddWordToCrc(crc, &value); };
  for (ByteField field : {kStreamNo, kAllRedStage, kPartTimeOffStage, kStartUpStage}) addByte(m_bytes[field]);
  // Fields added to the section later count only when they differ from their start value.
  for (ByteField field : {kGoToSwitchedOffStage, kPTOnEFCFail, kLimitedTimeMode, kReserveMode})
    if (m_bytes[field] != 0) addByte(m_bytes[field]);
  if (m_bytes[kStreamNo] == 0) {
    for (const Field& field : kFields)
      if (field.kind == Kind::StreamWide && s_streamWide[field.index] != field.initial)
        addByte(s_streamWide[field.index]);
  }
  if (m_bytes[kStandalonePedestrian] != 0) addByte(m_bytes[kStandalonePedestrian]);
  for (ByteField field : {kPelicanMode, kPVIOWindowTime})
    if (m_bytes[field] != 0) addWord(m_bytes[field]);
  for (const QString& text : m_texts)
    if (!text.isEmpty()) AddStringToCrc(crc, text);
  for (ArrayField field : {kDisabledModes, kStageIn, kStageArterialReversion, kPhaseArterialReversion})
    for (const std::uint8_t& entry : m_arrays[field]) addByte(entry);
  for (const std::uint8_t& entry : m_arrays[kPedARTimes])
    if (entry != 0) addByte(entry);
  for (ArrayField field : {kPedITTimes, kPV1LinkTimes})
    for (const std::uint8_t& entry : m_arrays[field])
      if (entry != 0) addWord(entry);
}

// ---- stage and phase arrays

int CDStream::AddEntryAt(ArrayField field, std::uint8_t position, const char* name) {
  ByteArray& array = m_arrays[field];
  if (array.size() >= kMaxEntries) {
    ShowStreamMessage(QStringLiteral("%1 already at its maximum").arg(QLatin1String(name)));
    return 1;
  }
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

int CDStream::DelEntry(ArrayField field, std::uint8_t position, const char* format) {
  ByteArray& array = m_arrays[field];
  if (position >= array.size()) {
    ReportIndexOutside(format, position, int(array.size()) - 1);
    return 1;
  }
  array.erase(array.begin() + position);
  return 0;
}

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

void CDStream::FollowStageNumbers(std::uint8_t position, bool inserted) {
  for (ByteField field : {kAllRedStage, kPartTimeOffStage, kStartUpStage}) {
    std::uint8_t& stage = m_bytes[field];
    if (stage == kNoStage || stage < position) continue;
    if (inserted)
      stage = stage < kNoStage - 1 ? stage + 1 : stage;
    else
      stage = stage == position ? kNoStage : stage - 1;
  }
}

int CDStream::AddStageAt(std::uint8_t position) {
  const int in = AddEntryAt(kStageIn, position, "Stages In Stream Array in CDStreams::AddStage");
  const int artRev = AddEntryAt(kStageArterialReversion, position,
                                "Stage Areterial Reversion Array in CDStreams::Add_Stage");
  if (in == 0) FollowStageNumbers(position, true);
  return in | artRev;
}

int CDStream::DelStage(std::uint8_t position) {
  const char* format =
      "Index for Stage to be Deleted in CDStreams::DelStage \n is TOO FAR outside of current array bounds "
      "\n, "
      "Index %d  Upper Bound %d";
  const int in = DelEntry(kStageIn, position, format);
  const int artRev = DelEntry(kStageArterialReversion, position, format);
  if (in == 0) FollowStageNumbers(position, false);
  return in | artRev;
}

void CDStream::RemoveLastStageEntry() {
  if (!m_arrays[kStageIn].empty())
    FollowStageNumbers(static_cast<std::uint8_t>(m_arrays[kStageIn].size() - 1), false);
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

int CDStream::AddPhaseAt(std::uint8_t position) {
  return AddEntryAt(kPhaseArterialReversion, position,
                    "Phase Arterial Reversion Array in CDStream::AddPhase is");
}

int CDStream::DelPhase(std::uint8_t position) {
  return DelEntry(
      kPhaseArterialReversion, position,
      "Index for Phase to be Deleted in CDStream::DelPhase \n is TOO FAR outside of current array "
      "bounds \n, Index %d  Upper Bound %d");
}

void CDStream::RemoveLastPhaseEntry() {
  ByteArray& array = m_arrays[kPhaseArterialReversion];
  if (!array.empty()) array.pop_back();
}

// ---- fields

bool CDStream::SetText(TextField field, const QString& v) {
  if (!IsStorableLineText(v)) return false;
  m_texts[field] = v;
  return true;
}

int CDStream::CopyArray(ArrayField field, const ByteArray& source) {
  ByteArray& array = m_arrays[field];
  std::copy_n(source.begin(), std::min(source.size(), array.size()), array.begin());
  return 0;
}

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

int CDStream::SetStage(std::uint8_t stage, std::uint8_t value) {
  return WriteEntry(
      m_arrays[kStageIn], stage, value,
      "Index for Stage to be Set in CDStreams::SetStage \n is outside of current array bounds \n, "
      "Index %d  Upper Bound %d");
}

namespace {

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
  std::fill(stages.begin(), stages.end(), 0);
  if (stage >= stages.size()) {
    ReportIndexOutside(
        "Index for Phase to be Set in CDPhases::SetStageArtRev \n is outside of current array bounds "
        "\n, Index %d  Upper Bound %d",
        stage, int(stages.size()) - 1);
    return;
  }
  stages[stage] = value;
  std::fill(m_arrays[kPhaseArterialReversion].begin(), m_arrays[kPhaseArterialReversion].end(), 0);
}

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

QString CDStream::GetArtRevText() const {
  if (const std::uint8_t stage = GetStageArtRev(); stage != 255) return QString::number(stage);
  if (const std::uint8_t phase = GetPhaseArtRev(); phase != 255) return CDPhases::PhaseName(phase);
  return {};
}

std::optional<CDStream::ArtRevTarget> CDStream::ParseArtRevText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return ArtRevTarget{};
  const bool digitsOnly =
      std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
  if (digitsOnly) {
    // Leading zeros aside, at most two digits name one of the 32 stages.
    QString digits = trimmed;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    const int stage = digits.size() <= 2 ? digits.toInt() : -1;
    if (stage >= 0 && stage < CDStages::NumStages())
      return ArtRevTarget{ArtRevTarget::Stage, static_cast<std::uint8_t>(stage)};
    return std::nullopt;
  }
  const int phase = CDPhases::PhaseFromName(trimmed);
  if (phase >= 0 && phase < CDPhases::NumPhases())
    return ArtRevTarget{ArtRevTarget::Phase, static_cast<std::uint8_t>(phase)};
  return std::nullopt;
}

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

// ---- phases by lamp sequence

namespace {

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

std::uint8_t CDStream::GetFirstPhaseType(std::uint8_t category) const {
  if (!CDStages::GetPointer() || !CDPhases::GetPointer() || !CDLampSequence::GetPointer()) {
    ShowStreamMessage(QStringLiteral(
        "Unable to obtain all pointers required to find First Phase in Stream CDStream::GetFirstPhaseType"));
    return 255;
  }
  const int phaseCount = CDPhases::NumPhases();
  std::vector<bool> marked(phaseCount, false);
  const ByteArray& stagesIn = m_arrays[kStageIn];
  for (std::size_t k = 0; k < stagesIn.size(); ++k) {
    if (stagesIn[k] == 0) continue;
    const CDStage* stage = CDStages::GetStage(int(k));
    if (!stage) {
      ShowStreamMessage(QStringLiteral("Stage not Available in CDStream::GetFirstPhaseType"));
      continue;
    }
    const ByteArray& runs = stage->GetPhases();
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
    const CDLampSequence* sequence = CDLampSequence::GetSequence(phase->GetTypeNo());
    if (sequence && SequenceIsOfCategory(*sequence, category)) return static_cast<std::uint8_t>(p);
  }
  return 255;
}

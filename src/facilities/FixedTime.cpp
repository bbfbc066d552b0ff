/*
 * Keeps four 32-entry arrays, two indexed by stage and two by phase, and carries them through
 * load, save, checksum and changes to the junction's structure. One table of keys, members and
 * default values drives all of these. The structure hooks run after the stage or phase count has
 * changed and shift the entries to match; where existing stages move or go, the next stages are
 * renumbered too. The next-stage check reads the stage and stream lists and changes none of the
 * arrays.
 */
#include "facilities/FixedTime.h"

#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[FixedTime]");
constexpr const char* kClassName = "CDFixedTime";

// Row order sets the order of the lines in the file and of the bytes in the checksum, so moving a
// row changes both.
struct Field {
  const char* key;
  ByteArray CDFixedTime::*member;
  std::uint8_t fill;  // the default, and the entry of an inserted item
  bool byStage;       // else by phase
};

// In file order.
const Field kFields[] = {
    {"Next Stage:", &CDFixedTime::m_nextStage, CDFixedTime::kNoStage, true},
    {"Time:", &CDFixedTime::m_time, 0, true},
    {"FTmax Dem Phase:", &CDFixedTime::m_ftMaxDemPhase, 0, false},
    {"FTmax Ext Phase:", &CDFixedTime::m_ftMaxExtPhase, 0, false},
};

// An entry inserted at position (the last one drops off) or removed (a
// default comes in at the end), in every array of the stages or of the phases.
void Insert(bool byStage, int position) {
  CDFixedTime* data = CDFixedTime::GetPointer();
  if (!data || position < 0) return;
  for (const Field& field : kFields) {
    ByteArray& array = data->*field.member;
    if (field.byStage != byStage || position >= int(array.size())) continue;
    // Inserting 0 at position 1 into times 10, 20, 30 gives 10, 0, 20, 30; dropping the last entry
    // then restores the length.
    array.insert(array.begin() + position, field.fill);
    array.pop_back();
  }
}

void Remove(bool byStage, int position) {
  CDFixedTime* data = CDFixedTime::GetPointer();
  if (!data || position < 0) return;
  for (const Field& field : kFields) {
    ByteArray& array = data->*field.member;
    if (field.byStage != byStage || position >= int(array.size())) continue;
    // Times 10, 20, 30 without position 1 become 10, 30, and the default added at the end keeps
    // the length.
    array.erase(array.begin() + position);
    array.push_back(field.fill);
  }
}

void RenumberNextStages(int position, bool inserted) {
  CDFixedTime* data = CDFixedTime::GetPointer();
  if (!data || position < 0) return;
  // The entries are themselves stage numbers, so each value must follow its stage: after an
  // insertion at 2, a next stage 3 becomes 4.
  for (std::uint8_t& stage : data->m_nextStage)
    stage = RenumberedItem(stage, static_cast<std::uint8_t>(position), inserted);
}

class FixedTimeHooks final : public StructureChange {
 public:
  // The count already includes the new phase, so with 5 real phases it goes in at index 4, ahead
  // of the dummy phases' entries.
  void AppendRealPhase() override { Insert(false, CDPhases::NumRealPhases() - 1); }
  void AddRealPhase(std::uint8_t position) override { Insert(false, position); }
  void AppendDummyPhase() override { Insert(false, CDPhases::NumPhases() - 1); }
  void AddDummyPhaseAt(std::uint8_t position) override { Insert(false, position); }
  void DelPhaseAt(std::uint8_t position) override { Remove(false, position); }
  // The count has already dropped, so it equals the index the deleted phase had: with 4 left,
  // entry 4 goes.
  void DelLastRealPhase() override { Remove(false, CDPhases::NumRealPhases()); }
  void DelLastDummyPhase() override { Remove(false, CDPhases::NumPhases()); }

  // A stage added at the end leaves the other stage numbers as they were, so the next stages need
  // no renumbering.
  void AppendStage() override { Insert(true, CDStages::NumStages() - 1); }
  void AddStageAt(std::uint8_t position) override {
    Insert(true, position);
    RenumberNextStages(position, true);
  }
  void DelStageAt(std::uint8_t position) override {
    Remove(true, position);
    RenumberNextStages(position, false);
  }
  void DelLastStage() override {
    Remove(true, CDStages::NumStages());
    // Other stages may still name the deleted last stage as their next one; this turns those
    // entries into 255.
    RenumberNextStages(CDStages::NumStages(), false);
  }
};

}  // namespace

CDFixedTime::CDFixedTime() {
  for (const Field& field : kFields) {
    this->*field.member = ByteArray(kEntries, field.fill);
    m_fields.insert(QLatin1String(field.key), &(this->*field.member));
  }
}

QString CDFixedTime::GetSectionHeader() { return kHeader; }

StructureChange& CDFixedTime::StructureHooks() {
  static FixedTimeHooks hooks;
  return hooks;
}

int CDFixedTime::SetEntry(ByteArray CDFixedTime::*array, std::uint8_t index, std::uint8_t value,
                          const char* setter) {
  ByteArray& entries = this->*array;
  if (index >= entries.size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Index for Array Element to be Set in CDFixedTime::%s \nis "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {QString::fromLatin1(setter), int(index), int(entries.size()) - 1}),
        DebugFlags::Gate::PhaseStructure);
    return 1;
  }
  entries[index] = value;
  return 0;
}

int CDFixedTime::SetNextStage(std::uint8_t stage, std::uint8_t value) {
  return SetEntry(&CDFixedTime::m_nextStage, stage, value, "SetNextStage");
}
int CDFixedTime::SetTime(std::uint8_t stage, std::uint8_t value) {
  return SetEntry(&CDFixedTime::m_time, stage, value, "SetTime");
}
int CDFixedTime::SetFTmaxDemandPhase(std::uint8_t phase, std::uint8_t value) {
  return SetEntry(&CDFixedTime::m_ftMaxDemPhase, phase, value, "SetFTmaxDemandPhase");
}
int CDFixedTime::SetFTmaxExtendPhase(std::uint8_t phase, std::uint8_t value) {
  return SetEntry(&CDFixedTime::m_ftMaxExtPhase, phase, value, "SetFTmaxExtendPhase");
}

void CDFixedTime::CalculateCrc(std::uint8_t* crc) {
  // Goes entry by entry across the arrays, not array by array as Save does: entry 0 of all four,
  // then entry 1.
  for (std::size_t i = 0; i < kEntries; ++i)
    for (const Field& field : kFields) {
      const ByteArray& array = this->*field.member;
      if (i < array.size()) AddByteToCrc(crc, &array[i]);
    }
}

int CDFixedTime::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) { return LoadByteArrayField(line, m_fields, kEntries, true, false); },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDFixedTime::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (const Field& field : kFields)
      WriteByteArrayField(out, QLatin1String(field.key), this->*field.member, ElementStyle::BlankBefore);
  });
}

// ---------------------------------------------------------------- next stage

CDFixedTime::NextStageFault CDFixedTime::CheckNextStage(int stage, std::optional<long long> next,
                                                        bool firmware47514Iss1) {
  if (!next) return firmware47514Iss1 ? NextStageFault::kBlank : NextStageFault::kNone;
  // This range test must come before the narrowing to a byte below, where 256 would turn into
  // stage 0.
  if (*next < 0 || *next >= CDStages::NumStages()) return NextStageFault::kNoSuchStage;
  if (*next == stage) return NextStageFault::kItself;
  // The cache follows the streams as they are now (the next stage is a stage, so it is rebuilt).
  const int nextStream = CDStreams::GetStageStream(static_cast<std::uint8_t>(*next), true);
  // Reads the cache that the call above has just rebuilt, so the two calls must keep this order.
  if (CDStreams::GetStageStream(static_cast<std::uint8_t>(stage), false) != nextStream)
    return NextStageFault::kOtherStream;
  return NextStageFault::kNone;
}

ByteArray CDFixedTime::AllowedNextStages(int stage) {
  ByteArray allowed(CDStages::NumStages(), 0);
  // For stage 1 of four stages in one stream the result is 1, 0, 1, 1, since a stage cannot follow
  // itself.
  for (std::size_t next = 0; next < allowed.size(); ++next)
    allowed[next] =
        CheckNextStage(stage, static_cast<long long>(next), true) == NextStageFault::kNone ? 1 : 0;
  return allowed;
}

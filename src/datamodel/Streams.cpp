/*
 * Keeps the list of streams and answers which stream a stage or phase belongs to. Streams are
 * created, inserted and deleted here, up to MaxStreams, and the list owns them, so a pointer
 * handed out is good until its stream is deleted. When stages or phases change, the hooks object
 * from StructureHooks passes the change to each stream, so that the per-stage and per-phase arrays
 * keep their length and order. Stage lookups go through one shared cache, which stage events and
 * stream deletions discard and the next lookup rebuilds. The grid checks build on these lookups to
 * report phases that would span two streams or two groups.
 */
#include "datamodel/Streams.h"

#include <new>

#include "datamodel/OrderByNumber.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

void ShowStreamMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

const char kAllInUse[] = "ALL Streams In Use Unable to create a new one in CDStreams::New";
// Rows of the phase group grids.
constexpr int kPhaseGroups = 16;

// The stream holding each stage, 255 none; built by GetStageStream.
std::optional<ByteArray>& StageStreamCache() {
  // An empty optional means not built yet, which differs from a built array for a junction with no
  // stages.
  static std::optional<ByteArray> cache;
  return cache;
}

// Index just past the real phases, which come before the dummy phases: 6 phases of which 2 are
// dummy give 4.
int RealGroupEnd() { return CDPhases::NumPhases() - CDPhases::NumDummyPhases(); }

// Runs the action on each stream in list order, passing over empty slots and doing nothing without
// a list. The action must not add or remove streams, as that would invalidate the loop.
template <class Action>
void ForEachStream(Action action) {
  if (CDStreams::Array* list = CDStreams::GetPointer())
    for (auto& stream : *list)
      if (stream) action(*stream);
}

// Every stream's stage arrays follow the stage events, its phase arterial
// reversion array the phase events.
class StreamHooks final : public StructureChange {
 public:
  // The new phase must already be counted when this runs: with 4 real phases including the new
  // one, its entry goes in at index 3, ahead of the dummy phases.
  void AppendRealPhase() override { CDStreams::AddPhaseAt(static_cast<std::uint8_t>(RealGroupEnd() - 1)); }
  void AddRealPhase(std::uint8_t position) override {
    // A position equal to the group end is accepted: it puts the phase after the last real one and
    // before the first dummy one.
    if (position <= RealGroupEnd())
      CDStreams::AddPhaseAt(position);
    else
      ShowStreamMessage(
          QStringLiteral("Position is not with the Group of current Real Phases CDStream::Add_RealPhaseAt"));
  }
  void AppendDummyPhase() override { CDStreams::AddPhase(); }
  void AddDummyPhaseAt(std::uint8_t position) override {
    if (position >= RealGroupEnd())
      CDStreams::AddPhaseAt(position);
    else
      ShowStreamMessage(QStringLiteral(
          "Position is not with the Group of current Dummy Phases CDStream::Add_DummyPhaseAt"));
  }
  void DelPhaseAt(std::uint8_t position) override {
    ForEachStream([position](CDStream& stream) { stream.DelPhase(position); });
  }
  // The index is one past the real phases still counted, so it names the removed phase's entry
  // once the phase has left the count.
  void DelLastRealPhase() override { DelPhaseAt(CDPhases::NumRealPhases()); }
  void DelLastDummyPhase() override {
    ForEachStream([](CDStream& stream) { stream.RemoveLastPhaseEntry(); });
  }

  void AppendStage() override {
    ChangeStages([](CDStream& stream) { stream.AddStage(); });
  }
  void AddStageAt(std::uint8_t position) override {
    ChangeStages([position](CDStream& stream) { stream.AddStageAt(position); });
  }
  void DelStageAt(std::uint8_t position) override {
    ChangeStages([position](CDStream& stream) { stream.DelStage(position); });
  }
  void DelLastStage() override {
    ChangeStages([](CDStream& stream) { stream.RemoveLastStageEntry(); });
  }

 private:
  // The cache is dropped after the arrays have changed, because inserting or deleting a stage
  // shifts the stage numbers it is indexed by.
  template <class Action>
  static void ChangeStages(Action action) {
    ForEachStream(action);
    CDStreams::DiscardStageStreamCache();
  }
};

}  // namespace

// Gives the list, creating it if needed, or null after a message. The flag tells the callers
// apart: New passes true, NewAt false, which selects both the wording and the debug gate.
CDStreams::Array* CDStreams::List(bool developerAlways) {
  Array* list = CreateArray();
  if (!list) {
    ShowStreamMessage(developerAlways ? QStringLiteral("Unable to create Pointer array in CDStreams::New")
                                      : QStringLiteral("Unable to create Pointer array in CDStreams::NewAt"),
                      developerAlways ? DebugFlags::Gate::AnyNonZero : DebugFlags::Gate::PhaseStructure);
    return nullptr;
  }
  // With the room reserved up front, adding a stream below the limit doesn't reallocate the list.
  if (list->capacity() < MaxStreams + 1u) list->reserve(MaxStreams + 1u);
  return list;
}

std::uint8_t CDStreams::NumStreams() {
  const Array* list = GetPointer();
  return list ? static_cast<std::uint8_t>(list->size()) : 0;
}

CDStream* CDStreams::New() {
  Array* list = List(true);
  if (!list) return nullptr;
  if (list->size() >= MaxStreams) {
    ShowStreamMessage(QLatin1String(kAllInUse));
    return nullptr;
  }
  try {
    list->push_back(std::make_unique<CDStream>());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return list->back().get();
}

CDStream* CDStreams::NewAt(std::uint8_t position) {
  Array* list = List(false);
  if (!list) return nullptr;
  if (list->size() >= MaxStreams) {
    ShowStreamMessage(QStringLiteral("ALL Streams In Use Unable to create a new one in CDStreams::NewAt"));
    return nullptr;
  }
  // A position equal to the size is allowed and appends; a smaller one moves the later streams up
  // by one number.
  if (position > list->size()) {
    ShowStreamMessage(
        FormatText(QStringLiteral("Index for Stream to be Added in CDStreams::NewAt \n is TOO FAR "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return nullptr;
  }
  try {
    return list->insert(list->begin() + position, std::make_unique<CDStream>())->get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Makes no checks of its own: the list must exist and the position lie inside it, as both callers
// make sure. Later streams move down by one, so cached stream indices would point at the wrong
// stream if they were kept.
void CDStreams::RemoveAt(std::uint8_t position) {
  Array* list = GetPointer();
  list->erase(list->begin() + position);
  DiscardStageStreamCache();
  // The stream-wide settings are saved with the first stream, whichever it
  // is: they go only with the last stream.
  if (list->empty()) CDStream::ResetStreamWideSettings();
}

// Returns 0 on success and also when there is nothing to delete; 1 means the last slot is empty.
int CDStreams::DelLastStream() {
  Array* list = GetPointer();
  if (!list || list->empty()) return 0;
  if (!list->back()) return 1;
  RemoveAt(static_cast<std::uint8_t>(list->size() - 1));
  return 0;
}

int CDStreams::Del_Stream(std::uint8_t position) {
  Array* list = GetPointer();
  if (!list) return 0;
  if (position >= list->size()) {
    ShowStreamMessage(
        FormatText(QStringLiteral("Index for Stream to be Deleted in CDStreams::Del_Stream \n is "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return 1;
  }
  if (!(*list)[position]) return 1;
  RemoveAt(position);
  return 0;
}

// Takes an int so that a -1 from GetStageStream or GetPhaseStream can be passed straight in and
// gives null.
CDStream* CDStreams::GetStream(int index) {
  const Array* list = GetPointer();
  if (!list || index < 0 || index >= int(list->size())) return nullptr;
  return (*list)[index].get();
}

void CDStreams::DeleteAll() {
  // Read before the list is emptied: deleting from an already empty list leaves the stream-wide
  // settings as they are.
  const bool hadStreams = NumStreams() > 0;
  ConfigCollection<CDStream>::DeleteAll();
  DiscardStageStreamCache();
  if (hadStreams) CDStream::ResetStreamWideSettings();
}

void CDStreams::OrderByStreamNo() {
  if (Array* list = GetPointer())
    OrderByNumber(*list, [](const CDStream& stream) { return stream.GetStreamNo(); });
}

void CDStreams::DiscardStageStreamCache() { StageStreamCache().reset(); }

// ---- queries over all streams

int CDStreams::GetStageStream(std::uint8_t stage, bool rebuild) {
  const std::uint8_t stageCount = CDStages::NumStages();
  if (stage >= stageCount) return -1;
  std::optional<ByteArray>& cache = StageStreamCache();
  // A cache of another stage count is out of date whatever the caller asks.
  if (rebuild || !cache || cache->size() != stageCount) {
    cache = ByteArray(stageCount, 255);
    // Streams are read in list order and later ones overwrite earlier ones: if streams 0 and 2
    // both hold stage 5, the answer is 2.
    for (int j = 0; j < NumStreams(); ++j) {
      const ByteArray& stagesIn = GetStream(j)->GetStages();
      for (std::size_t k = 0; k < stagesIn.size() && k < stageCount; ++k)
        if (stagesIn[k] != 0) (*cache)[k] = static_cast<std::uint8_t>(j);
    }
  }
  const std::uint8_t stream = (*cache)[stage];
  return stream == 255 ? -1 : stream;
}

// The lowest-numbered stage that runs the phase decides; later stages aren't consulted, even if
// that one is in no stream. The cache is rebuilt each time a stage is found.
int CDStreams::GetPhaseStream(std::uint8_t phase) {
  for (int k = 0; k < CDStages::NumStages(); ++k) {
    const ByteArray& runs = CDStages::GetStage(k)->GetPhases();
    if (phase < runs.size() && runs[phase] == 1) return GetStageStream(static_cast<std::uint8_t>(k), true);
  }
  return -1;
}

ByteArray CDStreams::StagesShownInStream(int stream) {
  const CDStream* data = GetStream(stream);
  if (!data) return {};
  const std::size_t stages = CDStages::NumStages();
  ByteArray shown(stages, 0);
  bool anySet = false;
  for (int s = 0; s < NumStreams(); ++s)
    if (const CDStream* other = GetStream(s))
      for (std::size_t j = 0; j < stages; ++j) anySet = anySet || CDStream::IsStageIn(other->GetStages(), j);
  // A single stream with no stage set shows every stage. With 4 stages that gives 1, 1, 1, 1; once
  // stage 2 is set it gives 0, 0, 1, 0.
  for (std::size_t j = 0; j < stages; ++j)
    shown[j] = (NumStreams() == 1 && !anySet) || CDStream::IsStageIn(data->GetStages(), j) ? 1 : 0;
  return shown;
}

namespace {

// Rows and columns beyond the grid count as not selected, so a grid smaller than the current stage
// or phase count can be checked.
bool IsSelected(const CDStreams::GridCells& grid, int row, int column) {
  return row < grid.size() && column < grid[row].size() && !grid[row][column].isEmpty();
}

}  // namespace

// Returns 1 if the grid passes and 0 if anything was reported. Each conflict is appended to the
// messages, so text already there is kept. The format's arguments depend on the mode, so the
// format id must match it.
int CDStreams::CheckGridStreams(const GridCells& grid, QString& messages, int formatId, int mode) {
  const QString format = LoadText(formatId);
  const int phaseCount = CDPhases::NumPhases();
  int result = 1;
  const auto report = [&](const FormatArgs& args) {
    messages += FormatText(format, args);
    result = 0;
  };
  switch (mode) {
    case kPhasesInStages: {
      // Rows are stages and columns phases here. The cache is rebuilt at the first selected cell
      // and reused for the rest, since the flags don't change during the check.
      bool rebuild = true;
      for (int j = 0; j < phaseCount; ++j) {
        int firstStage = -1;
        int firstStream = -1;
        for (int k = 0; k < CDStages::NumStages(); ++k) {
          if (!IsSelected(grid, k, j)) continue;
          const int stream = GetStageStream(static_cast<std::uint8_t>(k), rebuild);
          rebuild = false;
          if (firstStage < 0) {
            firstStage = k;
            firstStream = stream;
          } else if (stream != -1 && stream != firstStream) {
            report({CDPhases::PhaseName(j), firstStage, k});
          }
        }
      }
      break;
    }
    // Rows are phase groups here, and each phase is compared with the first one selected in its
    // group.
    case kPhaseGroupStreams:
      for (int j = 0; j < kPhaseGroups; ++j) {
        int first = -1;
        int firstStream = -1;
        for (int k = 0; k < phaseCount; ++k) {
          if (!IsSelected(grid, j, k)) continue;
          const int stream = GetPhaseStream(static_cast<std::uint8_t>(k));
          if (first < 0) {
            first = k;
            firstStream = stream;
          } else if (stream != -1 && stream != firstStream) {
            report({CDPhases::PhaseName(first), CDPhases::PhaseName(k), j});
          }
        }
      }
      break;
    case kPhaseInOneGroupOnly:
      for (int j = 0; j < phaseCount; ++j) {
        bool seen = false;
        for (int group = 0; group < kPhaseGroups; ++group) {
          if (!IsSelected(grid, group, j)) continue;
          // Each group after the first adds a message, so a phase in three groups is reported
          // twice.
          if (seen) report({CDPhases::PhaseName(j)});
          seen = true;
        }
      }
      break;
    default: break;
  }
  return result;
}

// The value returned is the number of streams, not of phases.
std::uint8_t CDStreams::AddPhase() {
  ForEachStream([](CDStream& stream) { stream.AddPhase(); });
  return NumStreams();
}

void CDStreams::AddPhaseAt(std::uint8_t position) {
  ForEachStream([position](CDStream& stream) { stream.AddPhaseAt(position); });
}

StructureChange& CDStreams::StructureHooks() {
  static StreamHooks hooks;
  return hooks;
}

/*
 * Creates, inserts, deletes and looks up the stages of one shared list, and passes phase changes
 * on to them. Lookups and deletions take a missing list as an empty one, while New and NewAt have
 * List create it. The object behind PhaseHooks turns a phase event into a position and applies it
 * to the stages, so that their phase arrays keep the order of the phases. The append and
 * delete-last hooks read the phase counts as they stand after the change, so the phase list must
 * change first.
 */
#include "datamodel/Stages.h"

#include <new>

#include "datamodel/OrderByNumber.h"
#include "datamodel/Phases.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

void ShowStageMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

const char kAllInUse[] = "ALL Stages In Use Unable to create a new one in CDStages::New";

// The end of the real group: R as the phase list counts it.
int RealGroupEnd() { return CDPhases::NumPhases() - CDPhases::NumDummyPhases(); }

// Runs the action on the stages in list order. A missing list does nothing and an empty slot is
// skipped, so actions may take a reference.
template <class Action>
void ForEachStage(Action action) {
  if (CDStages::Array* list = CDStages::GetPointer())
    for (auto& stage : *list)
      if (stage) action(*stage);
}

// Every stage's two phase arrays follow the phase events.
class StagePhaseHooks final : public StructureChange {
 public:
  // The real group already counts the new phase, so its entry belongs at the group's last
  // position. With 6 real phases after the append, the 0 goes in at index 5 and the entries of the
  // dummy phases move up by one.
  void AppendRealPhase() override { CDStages::AddPhaseAt(static_cast<std::uint8_t>(RealGroupEnd() - 1)); }
  void AddRealPhase(std::uint8_t position) override {
    if (position <= RealGroupEnd())
      CDStages::AddPhaseAt(position);
    else
      ShowStageMessage(
          QStringLiteral("Position is not with the Group of current Real Phases CDStage::Add_RealPhaseAt"));
  }
  void AppendDummyPhase() override { CDStages::AddPhase(); }
  void AddDummyPhaseAt(std::uint8_t position) override {
    if (position >= RealGroupEnd())
      CDStages::AddPhaseAt(position);
    else
      ShowStageMessage(
          QStringLiteral("Position is not with the Group of current Dummy Phases CDStage::Add_DummyPhaseAt"));
  }
  void DelPhaseAt(std::uint8_t position) override {
    ForEachStage([position](CDStage& stage) { stage.DelPhase(position); });
  }
  // The phase is already gone from the count, so the count is the index it had: after the last of
  // 5 real phases goes, the count is 4 and entry 4 is removed.
  void DelLastRealPhase() override { DelPhaseAt(CDPhases::NumRealPhases()); }
  void DelLastDummyPhase() override {
    ForEachStage([](CDStage& stage) { stage.RemoveLastPhaseEntry(); });
  }
};

}  // namespace

CDStages::Array* CDStages::List(bool developerAlways) {
  Array* list = CreateArray();
  if (!list) {
    ShowStageMessage(QStringLiteral("Unable to create Pointer array in CDStages::New"),
                     developerAlways ? DebugFlags::Gate::AnyNonZero : DebugFlags::Gate::PhaseStructure);
    return nullptr;
  }
  // Room for a full list is taken at once, so adding stages up to the limit does not move the
  // array.
  if (list->capacity() < MaxStages + 1u) list->reserve(MaxStages + 1u);
  return list;
}

std::uint8_t CDStages::NumStages() {
  const Array* list = GetPointer();
  return list ? static_cast<std::uint8_t>(list->size()) : 0;
}

CDStage* CDStages::New() {
  Array* list = List(true);
  if (!list) return nullptr;
  if (list->size() >= MaxStages) {
    ShowStageMessage(QLatin1String(kAllInUse));
    return nullptr;
  }
  try {
    list->push_back(std::make_unique<CDStage>());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return list->back().get();
}

CDStage* CDStages::NewAt(std::uint8_t position) {
  Array* list = List(false);
  if (!list) return nullptr;
  if (list->size() >= MaxStages) {
    ShowStageMessage(QLatin1String(kAllInUse));
    return nullptr;
  }
  // A position equal to the size appends. With 3 stages, 0 to 3 pass, and 4 is refused with upper
  // bound 2 in the message.
  if (position > list->size()) {
    ShowStageMessage(
        FormatText(QStringLiteral("Index for Stage to be Added in CDStages::New \n is TOO FAR outside "
                                  "of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return nullptr;
  }
  try {
    return list->insert(list->begin() + position, std::make_unique<CDStage>())->get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CDStages::DelLastStage() {
  Array* list = GetPointer();
  if (!list || list->empty()) return 0;
  // An empty last slot is not removed; it gives 1, unlike an empty list, which gives 0.
  if (!list->back()) return 1;
  list->pop_back();
  return 0;
}

int CDStages::Del_Stages(std::uint8_t position) {
  Array* list = GetPointer();
  if (!list) return 0;
  if (position >= list->size()) {
    ShowStageMessage(
        FormatText(QStringLiteral("Index for Stage to be Deleted in CDStages::Del_Stages \n is "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return 1;
  }
  if (!(*list)[position]) return 1;
  list->erase(list->begin() + position);
  return 0;
}

CDStage* CDStages::GetStage(int index) {
  const Array* list = GetPointer();
  if (!list || index < 0 || index >= int(list->size())) return nullptr;
  return (*list)[index].get();
}

void CDStages::OrderByStageNo() {
  if (Array* list = GetPointer())
    OrderByNumber(*list, [](const CDStage& stage) { return stage.GetStageNo(); });
}

std::uint8_t CDStages::AddPhase() {
  ForEachStage([](CDStage& stage) { stage.AddPhase(); });
  // The result is the number of stages, not a success code.
  return NumStages();
}

void CDStages::AddPhaseAt(std::uint8_t position) {
  ForEachStage([position](CDStage& stage) { stage.AddPhaseAt(position); });
}

StructureChange& CDStages::PhaseHooks() {
  static StagePhaseHooks hooks;
  return hooks;
}

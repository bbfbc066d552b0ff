#pragma once

#include <cstdint>

// The hooks through which a phase-, stage- or stream-indexed data object
// follows a change of the junction structure.
//
// Every structure event runs in two steps: first the list operation of the
// phases, stages or streams (CDPhases, CDStages, CDStreams), which updates the
// counters; then the hook of the same event of every participant, in one
// fixed order. The positions given to the hooks are those of the list
// operation. A participant overrides the hooks of the events its data
// follows; the others do nothing, and so does every hook of an object that
// does not exist yet.
class StructureChange {
 public:
  virtual ~StructureChange() = default;

  // ---- phase events (N, R and D already counted by CDPhases)
  // A real phase appended at the end of the real group: position R - 1.
  virtual void AppendRealPhase() {}
  // A real phase inserted at a position of the real group.
  virtual void AddRealPhase(std::uint8_t /*position*/) {}
  // A dummy phase appended at the end of the list: position N - 1.
  virtual void AppendDummyPhase() {}
  // A dummy phase inserted at a position of the dummy group.
  virtual void AddDummyPhaseAt(std::uint8_t /*position*/) {}
  // The phase at a position deleted.
  virtual void DelPhaseAt(std::uint8_t /*position*/) {}
  // The last real phase deleted: its position is R as counted after the deletion.
  virtual void DelLastRealPhase() {}
  // The last dummy phase deleted: the last entry goes.
  virtual void DelLastDummyPhase() {}

  // ---- stage events (S already counted by CDStages)
  virtual void AppendStage() {}
  virtual void AddStageAt(std::uint8_t /*position*/) {}
  virtual void DelStageAt(std::uint8_t /*position*/) {}
  virtual void DelLastStage() {}

  // ---- stream events (T already counted by CDStreams)
  virtual void AddStream() {}
  virtual void AddStreamAt(std::uint8_t /*position*/) {}
  virtual void DelStreamAt(std::uint8_t /*position*/) {}
  virtual void DelLastStream() {}
};

// The phase events of an object whose class T handles each under the
// event's own name (T::AppendRealPhase, T::AddRealPhase, ...).
template <class T>
class PhaseEventHooks : public StructureChange {
 public:
  void AppendRealPhase() override { T::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { T::AddRealPhase(position); }
  void AppendDummyPhase() override { T::AppendDummyPhase(); }
  void AddDummyPhaseAt(std::uint8_t position) override { T::AddDummyPhaseAt(position); }
  void DelPhaseAt(std::uint8_t position) override { T::DelPhaseAt(position); }
  void DelLastRealPhase() override { T::DelLastRealPhase(); }
  void DelLastDummyPhase() override { T::DelLastDummyPhase(); }
};

// ---- renumbering of values that name a phase or a stage

// Renumbers an object's values that name a phase (or a stage) after the phase
// (or stage) at position was inserted (inserted) or deleted.
using RenumberFunction = void (*)(std::uint8_t position, bool inserted);

// Whether appending a stage renumbers too: values at or above the new last
// stage move up, as on an insertion there.
enum class OnAppendedStage { Renumber, Ignore };

namespace structure_renumbering {
// The counts as the list operation of the event left them.
int RealPhaseCount();
int PhaseCount();
int StageCount();
// Calls renumber, when there is one, for a position at or above zero.
void Run(RenumberFunction renumber, int position, bool inserted);
}  // namespace structure_renumbering

// The hooks of an object whose values name phases or stages: every phase
// event calls renumberPhases, every stage event renumberStages, with the
// position inserted or deleted. An object names its renumber functions:
//   static PhaseRenumberingHooks<&CDExample::RenumberPhases> hooks;
template <RenumberFunction renumberPhases, RenumberFunction renumberStages = nullptr,
          OnAppendedStage appendedStage = OnAppendedStage::Renumber>
class RenumberingHooks final : public StructureChange {
 public:
  void AppendRealPhase() override { Phases(structure_renumbering::RealPhaseCount() - 1, true); }
  void AddRealPhase(std::uint8_t position) override { Phases(position, true); }
  void AppendDummyPhase() override { Phases(structure_renumbering::PhaseCount() - 1, true); }
  void AddDummyPhaseAt(std::uint8_t position) override { Phases(position, true); }
  void DelPhaseAt(std::uint8_t position) override { Phases(position, false); }
  void DelLastRealPhase() override { Phases(structure_renumbering::RealPhaseCount(), false); }
  void DelLastDummyPhase() override { Phases(structure_renumbering::PhaseCount(), false); }

  void AppendStage() override {
    if constexpr (appendedStage == OnAppendedStage::Renumber)
      Stages(structure_renumbering::StageCount() - 1, true);
  }
  void AddStageAt(std::uint8_t position) override { Stages(position, true); }
  void DelStageAt(std::uint8_t position) override { Stages(position, false); }
  void DelLastStage() override { Stages(structure_renumbering::StageCount(), false); }

 private:
  static void Phases(int position, bool inserted) {
    structure_renumbering::Run(renumberPhases, position, inserted);
  }
  static void Stages(int position, bool inserted) {
    structure_renumbering::Run(renumberStages, position, inserted);
  }
};

template <RenumberFunction renumberPhases>
using PhaseRenumberingHooks = RenumberingHooks<renumberPhases>;

template <RenumberFunction renumberStages, OnAppendedStage appendedStage = OnAppendedStage::Renumber>
using StageRenumberingHooks = RenumberingHooks<nullptr, renumberStages, appendedStage>;

// The one hook object of a renumber function, as a registration table names
// it: {"CDExample", &PhaseRenumberingOf<&CDExample::RenumberPhases>}.
template <RenumberFunction renumberPhases>
StructureChange& PhaseRenumberingOf() {
  static PhaseRenumberingHooks<renumberPhases> hooks;
  return hooks;
}

template <RenumberFunction renumberStages, OnAppendedStage appendedStage = OnAppendedStage::Renumber>
StructureChange& StageRenumberingOf() {
  static StageRenumberingHooks<renumberStages, appendedStage> hooks;
  return hooks;
}

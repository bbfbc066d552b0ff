#pragma once

#include <algorithm>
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
int StreamCount();
// Calls renumber, when there is one, for a position at or above zero.
void Run(RenumberFunction renumber, int position, bool inserted);

// A value that named the deleted item (or one pushed past the last item)
// has gone to its none: the structure changer marks the screens of the
// object whose hook cleared it as to be visited again.
void NoteClearedValue();
// The values cleared since the last call, which starts the count again.
int TakeClearedValues();

// Keeps a fixed-length array indexed by item (entry p belongs to item p)
// with its items: an insertion at position opens an entry of fill there and
// the last entry drops off; a deletion removes entry position and appends
// fill. A position at or past the end changes nothing.
template <class Iterator, class Value>
void FollowItems(Iterator first, Iterator last, std::uint8_t position, bool inserted, const Value& fill) {
  if (position >= last - first) return;
  const Iterator at = first + position;
  if (inserted) {
    std::move_backward(at, last - 1, last);
    *at = fill;
  } else {
    std::move(at + 1, last, at);
    *(last - 1) = fill;
  }
}

template <class Array, class Value>
void FollowItems(Array& entries, std::uint8_t position, bool inserted, const Value& fill) {
  FollowItems(entries.begin(), entries.end(), position, inserted, fill);
}
}  // namespace structure_renumbering

// The hooks of an object whose values name phases, stages or streams, or are
// kept per phase, stage or stream: every phase event calls renumberPhases,
// every stage event renumberStages, every stream event renumberStreams, with
// the position inserted or deleted. An object names its renumber functions:
//   static PhaseRenumberingHooks<&CDExample::RenumberPhases> hooks;
template <RenumberFunction renumberPhases, RenumberFunction renumberStages = nullptr,
          OnAppendedStage appendedStage = OnAppendedStage::Renumber,
          RenumberFunction renumberStreams = nullptr>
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

  void AddStream() override { Streams(structure_renumbering::StreamCount() - 1, true); }
  void AddStreamAt(std::uint8_t position) override { Streams(position, true); }
  void DelStreamAt(std::uint8_t position) override { Streams(position, false); }
  void DelLastStream() override { Streams(structure_renumbering::StreamCount(), false); }

 private:
  static void Phases(int position, bool inserted) {
    structure_renumbering::Run(renumberPhases, position, inserted);
  }
  static void Stages(int position, bool inserted) {
    structure_renumbering::Run(renumberStages, position, inserted);
  }
  static void Streams(int position, bool inserted) {
    structure_renumbering::Run(renumberStreams, position, inserted);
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

// The one hook object of an object that follows phases, stages and streams
// together: {"CDExample", &RenumberingOf<&CDExample::FollowPhases,
// &CDExample::FollowStages, &CDExample::FollowStreams>}; nullptr for a kind
// it does not follow.
template <RenumberFunction renumberPhases, RenumberFunction renumberStages, RenumberFunction renumberStreams>
StructureChange& RenumberingOf() {
  static RenumberingHooks<renumberPhases, renumberStages, OnAppendedStage::Renumber, renumberStreams> hooks;
  return hooks;
}

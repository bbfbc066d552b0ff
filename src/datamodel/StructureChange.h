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

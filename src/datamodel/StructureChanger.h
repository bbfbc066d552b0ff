#pragma once

#include <cstdint>

class StructureChange;

// The one place that changes the junction structure: each event runs the
// list operation of the phases, stages or streams, then the hook of the same
// event of every phase-, stage- or stream-indexed object in the fixed order,
// then the renumbering of values that name a phase or stage. The structure
// editor and the importers call only these.
//
// Positions are those the editor offers: an insertion goes before an existing
// item of its group (real phases 0 to R - 1, dummy phases R to N - 1, stages
// 0 to S - 1, streams 0 to T - 1); adding at the end is the append event.
// An event the list cannot take (full list, position outside its group,
// nothing to delete) changes nothing and gives false.
//
// The participants stand here in their fixed order; the facility objects,
// which build on this library, join their places at start-up
// (RegisterFacilities).
class StructureChanger {
 public:
  // The events a participant follows: the phase, stage or stream events, or
  // the renumbering of values that name a phase or stage, which runs after
  // the participants of every event.
  enum class Events { Phases, Stages, Streams, Renumbering };
  using HookAccess = StructureChange& (*)();
  // The deletion of the dummy phase at a position, for an object that
  // follows a phase deletion after all others.
  using DummyPhaseDeletion = void (*)(std::uint8_t position);

  // Puts an object's hooks in its place among the participants of the
  // events; false when the object has no place there.
  static bool Join(Events events, const char* object, HookAccess hooks,
                   DummyPhaseDeletion dummyPhaseDeletion = nullptr);

  // importing: the importers' build of a new configuration, which calls only
  // the participants the importers call (objects 1 to 14 of the phase order)
  // and leaves the parallel-stage flag alone.
  static bool AppendRealPhase(bool importing = false);
  static bool InsertRealPhase(std::uint8_t position);
  static bool AppendDummyPhase(bool importing = false);
  static bool InsertDummyPhase(std::uint8_t position);
  static bool DeletePhase(std::uint8_t position);
  static bool DeleteLastRealPhase();
  static bool DeleteLastDummyPhase();

  static bool AppendStage(bool importing = false);
  static bool InsertStage(std::uint8_t position);
  static bool DeleteStage(std::uint8_t position);
  static bool DeleteLastStage();

  static bool AppendStream(bool importing = false);
  static bool InsertStream(std::uint8_t position);
  static bool DeleteStream(std::uint8_t position);
  static bool DeleteLastStream();
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/Phase.h"

// The phase list: the real phases first (positions 0 to R - 1), then the
// dummy phases (R to N - 1), at most 32 in all. A phase is known by its
// position: 0 to 25 are named "A" to "Z", 26 to 31 "A2" to "F2".
//
// The list operations keep every phase's own per-phase arrays in step; the
// other phase-indexed objects follow through their structure hooks, which the
// caller runs after the list operation.
class CDPhases : public ConfigCollection<CDPhase> {
 public:
  static constexpr std::uint8_t MaxPhases = 32;

  // N, R and D. After a load and after every list operation N = R + D.
  static std::uint8_t NumPhases();
  static std::uint8_t NumRealPhases() { return s_numRealPhases; }
  static std::uint8_t NumDummyPhases() { return s_numDummyPhases; }

  // The name of a position ("A" to "Z", "A2" to "F2"); empty past 31.
  static QString PhaseName(int position);
  // The position a phase name gives (case ignored, "b2" is 27); -1 for any
  // other text. Whether that phase exists is the caller's test.
  static int PhaseFromName(const QString& name);

  // The create function of "[Phase]": a new phase with its defaults at the
  // end; null when the list is full. Counts neither R nor D (the phase's
  // Load does).
  static CDPhase* New();
  // A new phase at a position from 0 to N; null when full or past N.
  static CDPhase* NewAt(std::uint8_t position);
  // A real phase at the end of the real group.
  static CDPhase* AppendRealPhase();
  // A real phase at a position from 0 to R; null otherwise.
  static CDPhase* NewRealPhase(std::uint8_t position);
  // A dummy phase at the end; its "DemandedLeavingFT/MAN:" is 0.
  static CDPhase* AppendDummyPhase();
  // A dummy phase at a position from R to N; null otherwise.
  static CDPhase* NewDummyPhase(std::uint8_t position);
  // 0 when done or when there was nothing to delete; 1 when the slot held no phase.
  static int DelLastRealPhase();
  static int DelLastDummyPhase();
  // 0 when deleted (or no list); 1 for a position past the end.
  static int Del_Phases(std::uint8_t position);

  // The phase at a position, or null.
  static CDPhase* GetPhase(int index);
  // The hardware fail-flash drive outputs of the real phases as stored, each
  // drive count as its screen shows it (CDPhase::FailFlashOutputs).
  static long long FailFlashOutputs();
  // Deletes every phase and the list; R = D = 0.
  static void DeleteAll();
  // Puts the phases in the order of their "PhaseNo:" once every number is below N.
  static void OrderByPhaseNo();
  // Counts a phase whose section was read: R + 1 for a real phase, else D + 1.
  static void CountLoadedPhase(bool real);

  // The per-phase arrays of every phase.
  static void Add_PhaseRef();
  static void Add_PhaseRefAt(std::uint8_t position);
  static void Del_PhaseRef(std::uint8_t position);
  static void Del_LastPhaseRef();

 private:
  // The list, created with room for every phase on first use; null when it
  // cannot be created (the message shows whenever the debug-flags word is
  // non-zero when developerAlways is set, else only with the structure bit).
  static Array* List(bool developerAlways);
  // Removes the phase at a position from the list. False when the slot is empty.
  static bool RemoveAt(std::uint8_t position);

  static inline std::uint8_t s_numRealPhases = 0;
  static inline std::uint8_t s_numDummyPhases = 0;
};

#pragma once

#include <cstdint>

// The debug-flags word: the "Settings"/"Debug" value the shell reads at start-up.
// Developer messages and the diagnostic log are gated on it.
class DebugFlags {
 public:
  static std::uint32_t Get();
  static void Set(std::uint32_t flags);

  // Which part of the word a developer message needs.
  enum class Gate {
    AnyNonZero,      // shown when the word is non-zero
    PhaseStructure,  // bit 0x10: phases, stages, streams, structure hooks
    Matrix,          // bit 0x20: the matrix base
    Always,
  };
  static bool Passes(Gate gate);
};

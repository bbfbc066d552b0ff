/*
 * Keeps one process-wide word, zero until Set replaces it whole, and tests it per gate: 0x20
 * passes Matrix and AnyNonZero but not PhaseStructure.
 */
#include "foundation/DebugFlags.h"

namespace {
std::uint32_t g_debugFlags = 0;
}

std::uint32_t DebugFlags::Get() { return g_debugFlags; }

void DebugFlags::Set(std::uint32_t flags) { g_debugFlags = flags; }

bool DebugFlags::Passes(Gate gate) {
  switch (gate) {
    case Gate::AnyNonZero: return g_debugFlags != 0;
    case Gate::PhaseStructure: return (g_debugFlags & 0x10u) != 0;
    case Gate::Matrix: return (g_debugFlags & 0x20u) != 0;
    case Gate::Always: return true;
  }
  return false;
}

/*
 * Decides whether the Intel layout applies by asking the debug flag, then the emulator build, then
 * the controller family; the first yes wins.
 */
#include "conditioning/ConditioningByteOrder.h"

#include "datamodel/ConfigGeneral.h"
#include "foundation/DebugFlags.h"
#include "prom/PromDoc.h"

bool ConditioningByteOrder::UsesIntelLayout(const CDConfigGeneral* general) {
  if ((DebugFlags::Get() & kForceIntelDebugBit) != 0) return true;
  const auto& isEmulatorBuild = CIPromDoc::Context().isEmulatorBuild;
  if (isEmulatorBuild && isEmulatorBuild()) return true;
  return general != nullptr && general->IsAnyPelko();
}

#pragma once

#include <QString>
#include <cstdint>

#include "facilities/PhaseColumnMatrix.h"

// The allowed and enforced demands of the priority units, section
// "[PriorityAllowedEnforcedDems]": row u is priority unit u + 1, column p
// phase p; a cell holds one of the values below.
class CDAllowedEnforcedDemands : public CDPhaseColumnMatrix,
                                 public PhaseColumnMatrixOf<CDAllowedEnforcedDemands> {
 public:
  static constexpr int kUnits = 8;
  static constexpr std::uint8_t kNoDemand = 0;
  static constexpr std::uint8_t kAllowed = 1;   // "a" on the screen
  static constexpr std::uint8_t kEnforced = 2;  // "E" on the screen

  static QString GetSectionHeader();
  // The phase events; the rows never change.
  static StructureChange& StructureHooks();

 private:
  friend class ConfigSingleton<CDAllowedEnforcedDemands>;
  // 8 rows of one 0 per phase.
  CDAllowedEnforcedDemands();
};

#pragma once

#include <QString>
#include <cstdint>

#include "facilities/PhaseColumnMatrix.h"

// The demands to consider of the UTC and CLF demand-dependent moves, section
// "[UTC/CLF DemandsToConsider]": row s is stage s, column p phase p; 1 means
// that the phase's demand counts for a move to the stage.
class CDDemToCon : public CDPhaseColumnMatrix, public PhaseColumnMatrixOf<CDDemToCon> {
 public:
  static QString GetSectionHeader();

  // ---- stage hooks; a new row holds 0 in every column
  static void AppendStage();
  // 0 done; 1 at 32 rows, for a position beyond the rows, or without the object.
  static int AddStageAt(std::uint8_t position);
  // 0 done; 1 for a row that does not exist or without the object.
  static int DelStageAt(std::uint8_t position);
  static void DelLastStage();

  // The phase and stage events.
  static StructureChange& StructureHooks();

 private:
  friend class ConfigSingleton<CDDemToCon>;
  // One row per stage of one 0 per phase.
  CDDemToCon();
};

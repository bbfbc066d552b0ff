#pragma once

#include "forms/structure/RLFPhaseGrid.h"

// The screen "RLM Phase Inhibits" (form type 35): after a second red lamp
// fault on the row's phase, the phases inhibited or blacked out. With
// software fail flashing the grid can be cleared, leaving the default.
class CVRLF2PhaseInhibits : public CVRLFPhaseGrid {
 public:
  static constexpr int kFormType = 35;

  CVRLF2PhaseInhibits();

  void LoadFrmData() override;
  // "Clear Grid Data": every cell blank; stored at the next validation.
  void OnClearGrid();

 protected:
  CD32X32Array* Matrix() const override;
};

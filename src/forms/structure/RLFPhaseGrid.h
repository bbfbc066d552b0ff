#pragma once

#include "datamodel/32X32Array.h"
#include "forms/structure/GridForm.h"

// What the two red lamp failure screens share: a phase-by-phase grid on the
// grid forms' template whose rows are the phases with the fault and whose
// columns the phases acted upon, stored only while the facility is enabled.
class CVRLFPhaseGrid : public CVGridForm {
 public:
  // What tells the two screens apart.
  struct Description {
    int defaultType;       // numeric delays or set/clear squares
    int colTitleId;        // above the grid
    int rowTitleId;        // left of the grid
    bool diagonalBlocked;  // a phase's own cell cannot be chosen
    unsigned facility;     // CheckFacilityEnabled's kind that allows storing
  };

  explicit CVRLFPhaseGrid(const Description& description);

  bool SaveFrmData() override;
  void LoadFrmData() override;

  int m_nPhases = 0;  // phases (real and dummy) when the form was built

 protected:
  // The screen's matrix, made sized to the phases when there is none.
  virtual CD32X32Array* Matrix() const = 0;

 private:
  bool IsNumeric() const { return m_description.defaultType == CVGridContainer::kNumeric; }

  const Description& m_description;
};

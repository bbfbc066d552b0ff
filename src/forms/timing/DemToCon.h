#pragma once

#include <cstdint>

#include "forms/structure/GridForm.h"

// The two screens of the demands to consider: "CLF - Demand Dependent Moves"
// (form type 19) and "UTC Demand Dependent Forces" (form type 20) edit one
// matrix of stages by phases; a "SET" cell means that the phase's demand is
// considered for a demand-dependent move or force from the stage. A stage
// with no cell set considers the demands of every phase in it.
class CVDemToCon : public CVGridForm {
 public:
  static constexpr int kClfFormType = 19;
  static constexpr int kUtcFormType = 20;

  // The form of one of the two screens; any form type but 20 is the CLF screen.
  explicit CVDemToCon(int formType);

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Resize(unsigned type, int cx, int cy) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // "Clear Grid Data": every cell goes; nothing is stored until the form is saved.
  void OnClearGridData();

  bool IsUtcVariant() const { return m_nFormType == kUtcFormType; }
  CVGridContainer* Grid() const { return m_pGrid; }

  int m_nFormType = kClfFormType;
  int m_nStages = 0;  // stages when the form was built
  int m_nPhases = 0;  // phases (real and dummy) when the form was built

 private:
  bool AnyCellHasText() const;
};

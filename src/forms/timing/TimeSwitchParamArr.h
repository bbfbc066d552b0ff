#pragma once

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// "MTC - Time Switch Parameters Array": the 32 parameters of the master time
// clock, each a combination of event switches. A grid of events (rows,
// labelled with the event names) by parameters (columns); a "SET" cell puts
// the event into the parameter.
class CVTimeSwitchParamArr : public CVBaseFrm {
 public:
  static constexpr int kFormType = 39;
  static constexpr int kEvents = 32;
  static constexpr int kParameters = 32;

  CVTimeSwitchParamArr();
  ~CVTimeSwitchParamArr() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* Grid() const { return m_pGrid; }

  CVGridContainer* m_pGrid = nullptr;

 private:
  void CreateGrid();
  bool AnyCellHasText() const;
};

#pragma once

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// A screen whose values sit in one grid below its own controls
// (GridFormTemplate): it owns the grid, prints it, lays it out and, on Undo,
// empties it and loads it again from the data.
class CVGridForm : public CVBaseFrm {
 public:
  ~CVGridForm() override;

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;

  CVGridContainer* m_pGrid = nullptr;

 protected:
  // The grid keeps `gridTopInset` below the top of the frame when the form is laid out.
  CVGridForm(int templateId, const TemplateBuilder& buildTemplate, int gridTopInset);

 private:
  int m_nGridTopInset;
};

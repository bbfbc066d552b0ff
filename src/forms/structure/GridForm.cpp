#include "forms/structure/GridForm.h"

#include "forms/framework/GridFormTemplate.h"

CVGridForm::CVGridForm(int templateId, const TemplateBuilder& buildTemplate, int gridTopInset)
    : CVBaseFrm(templateId, buildTemplate), m_nGridTopInset(gridTopInset) {}

CVGridForm::~CVGridForm() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

int CVGridForm::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  return GridFormTemplate::PrintGridForm(*this, *m_pGrid, painter, area, withValues);
}

void CVGridForm::Resize(unsigned, int cx, int cy) {
  GridFormTemplate::Layout(*this, *m_pGrid, cx, cy, m_nGridTopInset);
}

void CVGridForm::Undo() {
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

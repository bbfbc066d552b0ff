#pragma once

#include <QString>
#include <QStringList>

#include "datamodel/Streams.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// The screen "Phases in Stages" (form type 25): one column per phase, one row
// per stage; an outlined cell runs the phase in the stage, a filled one also
// fixes it there. Storing is refused while a phase runs in stages of
// different streams or two conflicting phases run in one stage.
class CVPhasesInStages : public CVBaseFrm {
 public:
  static constexpr int kFormType = 25;

  CVPhasesInStages();
  ~CVPhasesInStages() override;

  // Prints the grid only, scaled to the area.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* Grid() const { return m_pGrid; }

  int m_nPhases = 0;  // phases (real and dummy) when the form was built
  int m_nStages = 0;  // stages when the form was built
  CVGridContainer* m_pGrid = nullptr;

 private:
  // The cells as texts, rows of stages and columns of phases.
  CDStreams::GridCells GridTexts() const;
  // One line per pair of conflicting phases set in one stage.
  QString ConflictLines() const;

  // Entries the file holds that are neither 0 nor 1, as the screen found
  // them: the grid shows them as set. They are refused once; left again, the
  // screen stores what the grid shows.
  QStringList m_oddEntryLines;
  bool m_oddEntriesShown = false;
};

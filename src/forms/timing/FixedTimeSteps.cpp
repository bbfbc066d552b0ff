/*
 * Edits the linked fixed-time plan on two stacked grids, step times above and stages per stream
 * below. The constructor builds both grids from the stream and stage counts of that moment, and
 * loading and saving use the same stream count through StepGrids. A save first commits the cells
 * of both grids and stores them only when both pass. The form owns the two grids and deletes them
 * itself.
 */
#include "forms/timing/FixedTimeSteps.h"

#include <QPainter>
#include <algorithm>

#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/FixedTimeSteps.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/timing/StepGrids.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kErrorsHeading = 40648;  // "The following errors exist on this form:\r\n\r\n"
constexpr int kInvalidStage = 41561;   // "Invalid stage specified"
constexpr int kNoValidationErrors = 40404;
constexpr unsigned kLinkedFixedTimeFacility = 10;
// The steps grid keeps this far below the step times grid.
constexpr int kStepsGridGap = 35;
}  // namespace

CVFixedTimeSteps::CVFixedTimeSteps() : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build) {
  m_nStreams = CDStreams::NumStreams();
  m_nStages = CDStages::NumStages();
  m_pStepTimesGrid = StepGrids::MakeTimesGrid(*this, kStepTimesGridId, GridFormTemplate::kGridInsetTop);
  m_pStepsGrid = StepGrids::MakeStepsGrid(*this, m_nStreams, m_nStages, GridFormTemplate::kGridInsetTop);
  // With the times grid as focus proxy, the setFocus call in Undo lands in that grid too.
  setFocusProxy(m_pStepTimesGrid);
  m_pStepTimesGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

CVFixedTimeSteps::~CVFixedTimeSteps() {
  delete m_pStepsGrid;
  m_pStepsGrid = nullptr;
  delete m_pStepTimesGrid;
  m_pStepTimesGrid = nullptr;
}

int CVFixedTimeSteps::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  StepGrids::Print(painter, area, *m_pStepTimesGrid, *m_pStepsGrid, withValues);
  return 0;
}

void CVFixedTimeSteps::Resize(unsigned, int cx, int cy) {
  // The template's layout places the form and its frame; the two grids share the frame.
  GridFormTemplate::Layout(*this, *m_pStepTimesGrid, cx, cy);
  const QRect frame = rect().adjusted(GridFormTemplate::kFrameInset, GridFormTemplate::kFrameInset,
                                      -GridFormTemplate::kFrameInset, -GridFormTemplate::kFrameInset);
  const int left = frame.x() + GridFormTemplate::kGridInsetLeft;
  const int right = frame.x() + frame.width() - GridFormTemplate::kGridInsetRight;
  const int bottom = frame.y() + frame.height() - GridFormTemplate::kGridInsetBottom;
  const int top = frame.y() + GridFormTemplate::kGridInsetTop;
  // The times grid may reach a third of the way down: with bottom at 600 its limit is 200. The max
  // keeps that limit from rising above top when the form is very short.
  m_pStepTimesGrid->Resize(left, top, right, std::max(top, bottom / 3));
  // Must follow the Resize of the times grid, because the steps grid starts below the height that
  // grid really has afterwards.
  const int stepsTop = m_pStepTimesGrid->geometry().y() + m_pStepTimesGrid->height() + kStepsGridGap;
  m_pStepsGrid->Resize(left, stepsTop, right, std::max(stepsTop, bottom));
}

void CVFixedTimeSteps::Undo() {
  // Both grids are emptied first, so typed cells go even when the load finds no data object and
  // returns early.
  m_pStepsGrid->ClearCells();
  m_pStepTimesGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVFixedTimeSteps::LoadFrmData() {
  CDFixedTimeSteps* data = CDFixedTimeSteps::GetInstance();
  if (!data) return;
  StepGrids::Load(*data, m_nStreams, *m_pStepsGrid, *m_pStepTimesGrid);
  // Quiet initialisation holds the steps only.
  if (!IsQuietInitControl(CVGridContainer::kControlId)) m_quietInitIds.append(CVGridContainer::kControlId);
  // Undo runs this load again on the same form, hence the test above that keeps the id from being
  // listed twice.
  ApplyQuietInitialisation();
}

bool CVFixedTimeSteps::SaveFrmData() {
  m_strErrorText = LoadText(kErrorsHeading);
  if (!CheckFacilityEnabled(kLinkedFixedTimeFacility)) return true;
  for (CVGridContainer* grid : {m_pStepsGrid, m_pStepTimesGrid}) {
    // Every cell shown, typed or loaded from a file, is held to the grid's limits.
    if (!grid->CommitCells()) {
      // The first grid that refuses ends the save, steps before step times, so one line at most is
      // added here and nothing has been stored yet.
      m_strErrorText += LoadText(kInvalidStage) + QStringLiteral("\r\n");
      return false;
    }
  }
  m_strErrorText = LoadText(kNoValidationErrors);

  CDFixedTimeSteps* data = CDFixedTimeSteps::GetInstance();
  if (!data) return true;
  if (StepGrids::Store(*data, m_nStreams, *m_pStepsGrid, *m_pStepTimesGrid)) m_bDataChanged = true;
  return true;
}

#include "forms/timing/FixedTimeSteps.h"

#include <QPainter>
#include <algorithm>

#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/FixedTimeSteps.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kStepTimeTitle = 42056;  // "Step Time", above the step times
constexpr int kStepsTitle = 42250;     // "Steps", above the steps grid
constexpr int kStreamsTitle = 42251;   // "Streams", left of the steps grid
constexpr int kErrorsHeading = 40648;  // "The following errors exist on this form:\r\n\r\n"
constexpr int kInvalidStage = 41561;   // "Invalid stage specified"
constexpr int kNoValidationErrors = 40404;
constexpr unsigned kLinkedFixedTimeFacility = 10;
// The steps grid keeps this far below the step times grid.
constexpr int kStepsGridGap = 35;
constexpr std::uint8_t kNoStage = CDFixedTimeSteps::kNoStage;
constexpr std::uint8_t kNoTime = 0;

void DrawGridAt(QPainter* painter, CVGridContainer& grid, double scale, bool withValues) {
  painter->save();
  painter->translate(grid.geometry().topLeft());
  painter->scale(scale, scale);
  grid.DrawGrid(painter, withValues, true);
  painter->restore();
}

}  // namespace

CVFixedTimeSteps::CVFixedTimeSteps() : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build) {
  m_nStreams = CDStreams::NumStreams();
  m_nStages = CDStages::NumStages();
  m_pStepTimesGrid = new CVGridContainer(GridFormTemplate::MakeInit(
      *this, kSteps, 1, CVGridContainer::kNumeric, CVGridContainer::kNumbersFromZero, CVGridContainer::kBlankHeaders));
  ControlId::Set(m_pStepTimesGrid, kStepTimesGridId);
  m_pStepTimesGrid->SetAxisTitles(LoadText(kStepTimeTitle), QString());
  m_pStepsGrid = new CVGridContainer(GridFormTemplate::MakeInit(*this, kSteps, m_nStreams, CVGridContainer::kNumeric,
                                                                CVGridContainer::kNumbersFromZero,
                                                                CVGridContainer::kNumbersFromZero));
  m_pStepsGrid->SetAxisTitles(kStepsTitle, kStreamsTitle);
  m_pStepsGrid->SetValueLimits(0, m_nStages, QString());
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
  const int tenths =
      GridFormTemplate::PrintScale(area, m_pStepTimesGrid->geometry().topLeft(), m_pStepTimesGrid->m_rcContent);
  DrawGridAt(painter, *m_pStepTimesGrid, tenths / 10.0, withValues);
  DrawGridAt(painter, *m_pStepsGrid, tenths / 10.0, withValues);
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
  m_pStepTimesGrid->Resize(left, top, right, std::max(top, bottom / 3));
  const int stepsTop = m_pStepTimesGrid->geometry().y() + m_pStepTimesGrid->height() + kStepsGridGap;
  m_pStepsGrid->Resize(left, stepsTop, right, std::max(stepsTop, bottom));
}

void CVFixedTimeSteps::Undo() {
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
  for (int r = 0; r < m_nStreams; ++r)
    for (int c = 0; c < kSteps; ++c) {
      const int stage = data->GetAt(r, c);
      if (stage < 0 || stage == kNoStage) continue;
      if (CVCell* cell = m_pStepsGrid->FindOrAddCell(c + 1, r + 1, false, 0))
        cell->m_strText = QString::number(stage);
    }
  // Quiet initialisation holds the steps only.
  if (!IsQuietInitControl(CVGridContainer::kControlId)) m_quietInitIds.append(CVGridContainer::kControlId);
  const ByteArray& times = data->GetStepTimes();
  for (int c = 0; c < kSteps && c < static_cast<int>(times.size()); ++c) {
    if (times[static_cast<std::size_t>(c)] == kNoTime) continue;
    if (CVCell* cell = m_pStepTimesGrid->FindOrAddCell(c + 1, 1, false, 0))
      cell->m_strText = QString::number(times[static_cast<std::size_t>(c)]);
  }
  ApplyQuietInitialisation();
}

ByteArray CVFixedTimeSteps::RowValues(const CVGridContainer& grid, int row, std::uint8_t blank) const {
  ByteArray values(kSteps, blank);
  if (row < 0 || row >= static_cast<int>(grid.m_pRowLists.size())) return values;
  for (const auto& cell : grid.m_pRowLists[static_cast<std::size_t>(row)]) {
    if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > kSteps) continue;
    // The grid's limits kept every entry to a byte; anything else is not stored.
    const int value = cell->GetIntValue();
    if (value >= 0 && value <= 255) values[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
  }
  return values;
}

bool CVFixedTimeSteps::SaveFrmData() {
  m_strErrorText = LoadText(kErrorsHeading);
  if (!CheckFacilityEnabled(kLinkedFixedTimeFacility)) return true;
  for (CVGridContainer* grid : {m_pStepsGrid, m_pStepTimesGrid}) {
    CVCell* editing = grid->m_pCurrentCell;
    if (editing && !editing->CommitEdit()) {
      m_strErrorText += LoadText(kInvalidStage) + QStringLiteral("\r\n");
      return false;
    }
  }
  m_strErrorText = LoadText(kNoValidationErrors);

  CDFixedTimeSteps* data = CDFixedTimeSteps::GetInstance();
  if (!data) return true;
  for (int r = 0; r < m_nStreams; ++r) {
    const ByteArray row = RowValues(*m_pStepsGrid, r, kNoStage);
    if (ByteArraysDiffer(row, data->GetRow(r))) {
      m_bDataChanged = true;
      data->SetRow(r, row);
    }
  }
  const ByteArray times = RowValues(*m_pStepTimesGrid, 0, kNoTime);
  if (ByteArraysDiffer(times, data->GetStepTimes())) {
    m_bDataChanged = true;
    data->SetStepTimes(times);
  }
  return true;
}

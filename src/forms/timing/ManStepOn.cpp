#include "forms/timing/ManStepOn.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <climits>

#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ManStepOn.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/timing/StepGrids.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kAllRedInvalid = 40180;  // "The All Red Stage for Stream %d is invalid"
constexpr unsigned kManualStepOnFacility = 13;
constexpr std::uint8_t kNoStage = CDManStepOn::kNoStage;
const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 203, in pixels at the forms' font; the grids are laid out by Resize.
constexpr int kFormWidth = 760;
constexpr int kFormHeight = 560;
constexpr int kGridsTop = 145;      // the step times grid below the frame's top
constexpr int kGridsReserve = 170;  // of the frame's height, kept for the all-red boxes and margins
constexpr int kStepsGridGap = 35;   // the steps grid below the step times grid
constexpr int kBoxLeft = 100;
constexpr int kBoxPitch = 60;

void BuildTemplate(CVBaseFrm& form) {
  auto* frame = AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Manual Step On"),
                         QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  AddGroup(form, 0, QStringLiteral("All Red Stages"), QRect(30, 30, kBoxLeft + 8 * kBoxPitch, 95));
  AddLabel(form, 0, QStringLiteral("Stream"), QRect(40, 58, 55, 20));
  for (int s = 0; s < CVManStepOn::kStreams; ++s) {
    auto* label = AddLabel(form, 0, QString::number(s), QRect(kBoxLeft + s * kBoxPitch, 58, 42, 20));
    label->setAlignment(Qt::AlignCenter);
    auto* edit = AddEdit(form, CVManStepOn::AllRedId(s), QRect(kBoxLeft + s * kBoxPitch, 82, 42, 22));
    // Digits only, as typed; a pasted or set text is still read and refused when it is not a number.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  }
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

CVManStepOn::CVManStepOn() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_nStreams = std::min<int>(CDStreams::NumStreams(), kStreams);
  m_nStages = CDStages::NumStages();
  for (std::size_t s = 0; s < kStreams; ++s) {
    m_allRedIds[s] = AllRedId(static_cast<int>(s));
    m_allRedPtrs[s] = &m_allRed[s];
    m_exchange.Add(m_allRedIds[s], ExchangeKind::IntOrBlank, m_allRedPtrs[s]);
  }
  m_pStepTimesGrid = StepGrids::MakeTimesGrid(*this, kStepTimesGridId, kGridsTop);
  m_pStepsGrid = StepGrids::MakeStepsGrid(*this, m_nStreams, CDManStepOn::StageRange(m_nStages), kGridsTop);
  GridFormTemplate::FitToView(*this);
}

CVManStepOn::~CVManStepOn() {
  delete m_pStepsGrid;
  m_pStepsGrid = nullptr;
  delete m_pStepTimesGrid;
  m_pStepTimesGrid = nullptr;
}

int CVManStepOn::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  ShowItem(kFrameGroupBoxId, false);
  CVBaseFrm::PrintForm(painter, rect(), withValues, false);
  StepGrids::Print(painter, area, *m_pStepTimesGrid, *m_pStepsGrid, withValues);
  return 0;
}

void CVManStepOn::Resize(unsigned, int cx, int cy) {
  // The view does not scroll the form: it keeps to what the view shows.
  const QSize view = GridFormTemplate::ViewClientSize(*this);
  if (!view.isEmpty()) {
    cx = std::min(cx, view.width());
    cy = std::min(cy, view.height());
  }
  setGeometry(0, 0, cx, cy);
  if (FormHost* host = FormHost::Get(); host && !view.isEmpty()) host->SetScrollSizes(QSize(cx, cy));
  const int inset = GridFormTemplate::kFrameInset;
  const QRect frame = rect().adjusted(inset, inset, -inset, -inset);
  if (QWidget* box = Control(kFrameGroupBoxId)) box->setGeometry(frame);
  const int share = std::max(0, frame.height() - kGridsReserve);
  const int left = frame.x() + GridFormTemplate::kGridInsetLeft;
  const int right = std::max(left, frame.x() + frame.width() - GridFormTemplate::kGridInsetRight);
  const int top = frame.y() + kGridsTop;
  m_pStepTimesGrid->Resize(left, top, right, top + share / 3);
  const int timesBottom = m_pStepTimesGrid->geometry().y() + m_pStepTimesGrid->height();
  const int stepsTop = timesBottom + kStepsGridGap;
  m_pStepsGrid->Resize(left, stepsTop, right, std::max(stepsTop, timesBottom + 2 * share / 3 - 10));
}

void CVManStepOn::Undo() {
  // The box of a stream without an all-red stage keeps what was typed in it; the load replaces the others.
  UpdateData(true);
  m_strIntegerError.clear();
  m_bValid = true;
  m_pStepsGrid->ClearCells();
  m_pStepTimesGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVManStepOn::LoadFrmData() {
  for (int s = 0; s < kStreams; ++s) {
    if (s >= m_nStreams) {
      DisableItem(AllRedId(s));
      continue;
    }
    const CDStream* stream = CDStreams::GetStream(s);
    if (stream && stream->GetAllRedStage() != kNoStage)
      m_allRed[static_cast<std::size_t>(s)] = stream->GetAllRedStage();
  }
  if (CDManStepOn* data = CDManStepOn::GetInstance())
    StepGrids::Load(*data, m_nStreams, *m_pStepsGrid, *m_pStepTimesGrid);
  UpdateData(false);
}

bool CVManStepOn::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  if (!CheckFacilityEnabled(kManualStepOnFacility)) return true;
  bool result = true;
  // Every cell shown, typed or loaded from a file, is held to the grid's limits.
  for (CVGridContainer* grid : {m_pStepsGrid, m_pStepTimesGrid})
    if (!grid->CommitCells()) result = false;
  for (int s = 0; s < m_nStreams; ++s) {
    const int stage = m_allRed[static_cast<std::size_t>(s)];
    // The box holds a stage: a blank box (INT_MAX) or 255 is no stage it takes.
    if (!CDManStepOn::StageRange(m_nStages).Contains(stage))
      AddErrorLine(FormatText(LoadText(kAllRedInvalid), {s}) + kLineEnd);
  }
  // The message of a box that does not hold a number comes last.
  if (!m_strIntegerError.isEmpty()) {
    AddErrorLine(m_strIntegerError);
    m_strIntegerError.clear();
  }
  if (!FinishValidation() || !result) return false;

  if (CDManStepOn* data = CDManStepOn::GetInstance();
      data && StepGrids::Store(*data, m_nStreams, *m_pStepsGrid, *m_pStepTimesGrid))
    m_bDataChanged = true;
  for (int s = 0; s < m_nStreams; ++s) {
    CDStream* stream = CDStreams::GetStream(s);
    const auto stage = static_cast<std::uint8_t>(m_allRed[static_cast<std::size_t>(s)]);
    if (stream && stream->GetAllRedStage() != stage) {
      m_bDataChanged = true;
      stream->SetAllRedStage(stage);
    }
  }
  return true;
}

#include "forms/timing/DemToCon.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "facilities/DemToCon.h"
#include "forms/framework/GridFormTemplate.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kPhasesTitle = 42234;  // "Phases", above the grid
constexpr int kStagesTitle = 42223;  // "Stages", left of the grid
constexpr int kClfHeading = 40209;   // "CLF - Demands to Consider with Demand Dependent Stage Moves"
constexpr int kUtcHeading = 40210;   // "UTC - Demands to Consider with Demand Dependent Forces."
constexpr int kClfNote = 40155;      // "Notes:\nIf no data is entered for a stage ..."
constexpr int kUtcNote = 40235;
// The facility kinds of the two screens: CLF of either kind, and UTC.
constexpr unsigned kClfFacility = 1;
constexpr unsigned kUtcFacility = 4;
// The grid sits lower than on the other grid forms, below the button and the note.
constexpr int kGridTopInset = 180;
// The note's place beside the "Clear Grid Data" button, inside the frame.
constexpr int kNoteLeft = 160;
constexpr int kNoteTop = 30;
constexpr int kNoteBottomGap = 20;
// At most this wide, so that the note also fits a printed sheet when the view is wide.
constexpr int kNoteMaxWidth = 540;

}  // namespace

CVDemToCon::CVDemToCon(int formType) : m_nFormType(formType == kUtcFormType ? kUtcFormType : kClfFormType) {
  m_nStages = CDStages::NumStages();
  m_nPhases = CDPhases::NumPhases();
  m_pGrid = new CVGridContainer(
      GridFormTemplate::MakeInit(*this, m_nPhases, m_nStages, CVGridContainer::kFilledSquare,
                                 CVGridContainer::kPhaseLetters, CVGridContainer::kNumbersFromZero));
  m_pGrid->SetAxisTitles(kPhasesTitle, kStagesTitle);

  SetControlText(Control(GridFormTemplate::kFrameId), LoadText(IsUtcVariant() ? kUtcHeading : kClfHeading));
  if (auto* note = qobject_cast<QLabel*>(Control(GridFormTemplate::kStaticTextId))) {
    note->setText(LoadText(IsUtcVariant() ? kUtcNote : kClfNote));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->show();
  }
  if (auto* clear = qobject_cast<QPushButton*>(Control(GridFormTemplate::kClearGridButtonId))) {
    clear->setEnabled(true);
    clear->show();
    ConnectSlot(clear, &QPushButton::clicked, "CVDemToCon::OnClearGridData", [this] { OnClearGridData(); });
  }
  setFocusProxy(m_pGrid);
  m_pGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

bool CVDemToCon::AnyCellHasText() const {
  for (const auto& row : m_pGrid->m_pRowLists)
    for (const auto& cell : row)
      if (!cell->m_strText.isEmpty()) return true;
  return false;
}

int CVDemToCon::PreparePrintPage(int page, bool requiredDataOnly) {
  if (AnyCellHasText() || !requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}

void CVDemToCon::Resize(unsigned type, int cx, int cy) {
  CVGridForm::Resize(type, cx, cy);
  // The frame as the template's layout placed it; the grid moves down, under the note.
  const QRect frame = rect().adjusted(GridFormTemplate::kFrameInset, GridFormTemplate::kFrameInset,
                                      -GridFormTemplate::kFrameInset, -GridFormTemplate::kFrameInset);
  const QRect area = frame.adjusted(GridFormTemplate::kGridInsetLeft, kGridTopInset,
                                    -GridFormTemplate::kGridInsetRight, -GridFormTemplate::kGridInsetBottom);
  m_pGrid->Resize(area.x(), area.y(), area.x() + area.width(), area.y() + area.height());
  if (QWidget* note = Control(GridFormTemplate::kStaticTextId)) {
    const int top = frame.y() + kNoteTop;
    const int room = frame.right() - GridFormTemplate::kGridInsetRight - (frame.x() + kNoteLeft);
    note->setGeometry(frame.x() + kNoteLeft, top, std::clamp(room, 0, kNoteMaxWidth),
                      std::max(0, frame.y() + kGridTopInset - kNoteBottomGap - top));
  }
}

void CVDemToCon::OnClearGridData() {
  m_pGrid->ClearCells();
  m_pGrid->update();
}

void CVDemToCon::LoadFrmData() {
  CDDemToCon* matrix = CDDemToCon::GetInstance();
  if (!matrix) return;
  ShowMarks(*matrix, m_nStages, m_nPhases, [](int) { return CVGridContainer::kFilledSquare; });
}

bool CVDemToCon::SaveFrmData() {
  if (!CheckFacilityEnabled(IsUtcVariant() ? kUtcFacility : kClfFacility)) return true;
  CDDemToCon* matrix = CDDemToCon::GetInstance();
  if (!matrix || m_nPhases == 0) return true;
  for (int s = 0; s < m_nStages && s < static_cast<int>(m_pGrid->m_pRowLists.size()); ++s) {
    const ByteArray row = GridRow(s, m_nPhases, 0, [](const CVCell&) { return 1; });
    const ByteArray stored = matrix->GetRow(s);
    if (ByteArraysDiffer(row, stored)) {
      m_bDataChanged = true;
      matrix->SetRow(s, row);
    }
  }
  return true;
}

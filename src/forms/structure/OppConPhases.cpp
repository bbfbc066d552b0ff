/*
 * Shows and edits a square grid of relations between phases, plus a tick box for amber conflict
 * monitoring. The constructor reads the phase, stage and stream counts, wires the buttons and
 * creates the grid, so loading and saving rely on those counts. LoadFrmData turns stored relation
 * codes into cell types, and SaveFrmData turns them back. Saving first refuses grids with
 * forbidden conflicts, then stores, and last compares the stored result with the intergreen times,
 * which can only raise a warning. The stream buttons choose the group of phases that OnInitialise
 * marks.
 */
#include "forms/structure/OppConPhases.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// "Phases %s and %s are Conflicting and are in the same Stage (%d)\r\n"
constexpr int kConflictWithinStage = 40090;
// "Phases %s to %s are conflicting, but conflicts with dummy phases are not allowed "
constexpr int kConflictWithDummy = 40214;
// "The data on this grid does not match the data entered on the Intergreen form."
constexpr int kDisagreesWithIntergreens = 40089;
constexpr int kIntergreenScreen = 29;
// This value means that no intergreen is entered. A time of 0 is still a time, so
// AgreesWithIntergreens expects a conflict for it.
constexpr std::uint8_t kNoIntergreen = 255;

// Stored relations and the symbols that show them.
constexpr std::uint8_t kNothing = 0;
constexpr std::uint8_t kOpposing = 1;
constexpr std::uint8_t kConflicting = 2;
constexpr std::uint8_t kConflictingOpposing = 3;

// Passed to ShowMarks when loading; RelationOf does the reverse when saving. Because unknown codes
// fall into the default, a stored 7 would be shown as opposing and come back from RelationOf as 1.
int CellTypeOf(int relation) {
  switch (relation) {
    case kConflicting: return CVGridContainer::kConflicting;
    case kConflictingOpposing: return CVGridContainer::kConflictingOpposing;
    default: return CVGridContainer::kOpposing;  // also what an unknown value shows
  }
}

std::uint8_t RelationOf(int cellType) {
  switch (cellType) {
    case CVGridContainer::kOpposing: return kOpposing;
    case CVGridContainer::kConflictingOpposing: return kConflictingOpposing;
    case CVGridContainer::kConflicting: return kConflicting;
    default: return kNothing;
  }
}

// The type alone does not make a conflict: a cell without text is passed over whatever its type
// says.
bool IsConflictCell(const CVCell& cell) {
  return !cell.m_strText.isEmpty() && (cell.m_nType == CVGridContainer::kConflictingOpposing ||
                                       cell.m_nType == CVGridContainer::kConflicting);
}

}  // namespace

void CVOppConPhases::BuildTemplate(CVBaseFrm& form) {
  GridFormTemplate::AddFrame(form, QStringLiteral("Opposing and Conflicting Phases"));
  PhaseMatrixForms::BuildStreamButtons(form, QPoint(30, 28));
  auto* copy = AddButton(form, kCopyButtonId, QStringLiteral("Copy"), QRect(500, 44, 90, 26));
  // Copy starts both disabled and hidden; a Shift-click on a stream button undoes both. Being
  // disabled also keeps it out of the list that RegisterQuietInitControls collects.
  copy->setEnabled(false);
  copy->hide();
  AddButton(form, kInitialiseButtonId, QStringLiteral("Initialise"), QRect(400, 44, 90, 26));
  AddCheck(form, kAmberConflictId, QStringLiteral("Amber Conflict Monitoring"), QRect(30, 90, 260, 22));
}

CVOppConPhases::CVOppConPhases() : CVGridForm(kTemplateId, &BuildTemplate, kGridTopInset) {
  m_exchange.Add(kAmberConflictId, ExchangeKind::Check, &m_bAmberBox);
  m_nPhases = CDPhases::NumPhases();
  m_nRealPhases = CDPhases::NumRealPhases();
  m_nStages = CDStages::NumStages();
  m_nStreams = CDStreams::NumStreams();
  PhaseMatrixForms::DisableMissingStreams(*this, m_nStreams);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // If there is no general configuration object the box is hidden, just as it is when neither
  // firmware test passes.
  ShowItem(kAmberConflictId, general && (general->IsFirmwareKX513() || general->IsFirmware47514()));

  PhaseMatrixForms::ConnectStreamButtons(*this, "CVOppConPhases::OnStreamButton",
                                         [this] { OnStreamButton(QGuiApplication::keyboardModifiers()); });
  if (auto* button = qobject_cast<QPushButton*>(Control(kInitialiseButtonId)))
    ConnectSlot(button, &QPushButton::clicked, "CVOppConPhases::OnInitialise", [this] { OnInitialise(); });
  if (auto* button = qobject_cast<QPushButton*>(Control(kCopyButtonId)))
    ConnectSlot(button, &QPushButton::clicked, "CVOppConPhases::OnCopy", [this] { OnCopy(); });

  // Rows and columns both take the full phase count, so dummy phases appear in the grid and
  // ConflictLines can report conflicts with them.
  m_pGrid = new CVGridContainer(GridFormTemplate::MakeInit(
      *this, m_nPhases, m_nPhases, CVGridContainer::kOpposing, CVGridContainer::kPhaseLetters,
      CVGridContainer::kPhaseLetters, kGridInitTopInset));
  m_pGrid->SetDiagonalBlocked(true);
  m_pGrid->SetAxisTitles(PhaseMatrixForms::kToPhaseTitle, PhaseMatrixForms::kFromPhaseTitle);
  setFocusProxy(m_pGrid);
  GridFormTemplate::FitToView(*this);
}

void CVOppConPhases::LoadFrmData() {
  if (const CDOppConPhases* relations = CDOppConPhases::GetPointer()) {
    m_nAmberConflict = relations->GetAmberConflict();
    // "Never set" (2) shows ticked, as the amber checks read any value but 0.
    m_bAmberBox = m_nAmberConflict != 0;
    // False copies the members to the controls, so m_bAmberBox has to be set before this call.
    // SaveFrmData passes true for the opposite direction.
    UpdateData(false);
    ShowMarks(*relations, m_nPhases, m_nPhases, CellTypeOf);
  } else {
    ShowDeveloperText(QStringLiteral("No CDOppConPhases object!"));
  }
  RegisterQuietInitControls();
}

void CVOppConPhases::RegisterQuietInitControls() {
  // Direct children only: widgets nested inside another control are not collected. Those with id 0
  // are skipped as well.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const int id = ControlId::Of(child);
    if (id != 0 && child->isEnabled()) m_quietInitIds.append(id);
  }
  ApplyQuietInitialisation();
}

QStringList CVOppConPhases::ConflictLines() const {
  QStringList lines;
  const QString withinStage = LoadText(kConflictWithinStage);
  const QString withDummy = LoadText(kConflictWithDummy);
  for (const auto& row : m_pGrid->m_pRowLists)
    for (const auto& cell : row) {
      if (!IsConflictCell(*cell)) continue;
      // Cells count rows and columns from 1 while phases count from 0, so the cell at row 1,
      // column 3 is the relation from phase 0 to phase 2.
      const int from = cell->m_nRow - 1;
      const int to = cell->m_nCol - 1;
      const QString fromName = PhaseMatrixForms::PhaseName(from);
      const QString toName = PhaseMatrixForms::PhaseName(to);
      // Each mask holds the stages a phase appears in, so the AND leaves the stages common to
      // both. Masks 0110 and 0100 share 0100, which is a conflict within a stage. Only the lowest
      // shared stage is named, giving one line however many are shared.
      const std::uint32_t shared =
          PhaseMatrixForms::StageMask(to, m_nStages) & PhaseMatrixForms::StageMask(from, m_nStages);
      if (shared != 0)
        lines << FormatText(withinStage, {toName, fromName, PhaseMatrixForms::LowestStage(shared)});
      // Real phases come first in the numbering. With 8 real phases, indexes 0 to 7 are real and 8
      // is the first dummy. This test is separate from the one above, so one cell can yield both
      // lines.
      if (from >= m_nRealPhases || to >= m_nRealPhases)
        lines << FormatText(withDummy, {fromName, toName}) + QStringLiteral("\r\n");
    }
  return lines;
}

// Reads the stored relations and not the grid, so SaveFrmData must call it after StoreRows. Dummy
// phases are left out of the comparison.
bool CVOppConPhases::AgreesWithIntergreens() const {
  const CDOppConPhases* relations = CDOppConPhases::GetPointer();
  const CDInterGreens* times = CDInterGreens::GetPointer();
  if (!relations || !times || !m_pNav || !m_pNav->IsScreenVisited(kIntergreenScreen)) return true;
  for (int i = 0; i < m_nRealPhases; ++i)
    for (int j = 0; j < m_nRealPhases; ++j) {
      const int relation = relations->GetAt(i, j);
      const int time = times->GetAt(i, j);
      if (relation < 0 || time < 0) continue;  // a cell a damaged section lacks
      const bool conflicting = relation == kConflicting || relation == kConflictingOpposing;
      // A conflict must have a time and anything else must have none. Relation 2 with time 5
      // agrees; relation 1 (opposing only) with time 5 does not, and the first such pair ends the
      // search.
      if (conflicting != (time != kNoIntergreen)) return false;
    }
  return true;
}

bool CVOppConPhases::SaveFrmData() {
  // This comes before any write, so a refused grid leaves the stored relations and the amber
  // setting untouched.
  if (!ValidateGrid([this] { return ConflictLines(); })) return false;

  CDOppConPhases* relations = CDOppConPhases::GetPointer();
  if (!relations) return true;
  UpdateData(true);
  m_nAmberConflict = m_bAmberBox ? 1 : 0;
  // A stored 2 loads as ticked and comes back as 1, so it differs here and is written even if the
  // user never touched the box.
  if (m_nAmberConflict != relations->GetAmberConflict()) {
    m_bDataChanged = true;
    relations->SetAmberConflict(static_cast<std::uint8_t>(m_nAmberConflict));
  }
  StoreRows(*relations, m_nPhases, m_nPhases, kNothing,
            [](const CVCell& cell) { return RelationOf(cell.m_nType); });

  if (!AgreesWithIntergreens())
    ShowUserMessage(kDisagreesWithIntergreens, {}, MessageButtons::Ok, MessageIcon::Warning);
  return true;
}

void CVOppConPhases::OnStreamButton(Qt::KeyboardModifiers modifiers) {
  // The early return leaves the highlighted group and m_nStreamChoice as they were.
  if (modifiers & Qt::ShiftModifier) {
    EnableItem(kCopyButtonId);
    ShowItem(kCopyButtonId, true);
    return;
  }
  const int choice = PhaseMatrixForms::ShowStreamGroup(*this, *m_pGrid, m_nStreams, m_nStages, m_nPhases);
  if (choice != PhaseMatrixForms::kNoStreamChoice) m_nStreamChoice = choice;
}

void CVOppConPhases::OnInitialise() {
  // The choice starts at -1, so the button does nothing until a stream group has been chosen.
  if (m_nStreamChoice < 0) return;
  m_pGrid->MarkGroupPairs(CVGridContainer::kOpposing);
  m_pGrid->repaint();
}

void CVOppConPhases::OnCopy() {
  for (int r = 1; r <= m_nPhases; ++r) {
    // The sources first: a mirror on this row's own diagonal is the source itself.
    std::vector<const CVCell*> sources;
    // Row lists count from 0 and cell numbers from 1, hence r - 1. Taking only columns above r
    // leaves out the diagonal: for row 2 the sources start at column 3.
    for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(r - 1)])
      if (cell->m_nCol > r) sources.push_back(cell.get());
    for (const CVCell* source : sources)
      if (CVCell* mirror = m_pGrid->FindOrAddCell(r, source->m_nCol, false, source->m_nType)) {
        mirror->m_nType = source->m_nType;
        mirror->m_strText = source->m_strText;
      }
  }
  m_pGrid->repaint();
}

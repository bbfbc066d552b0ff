/*
 * Shows the intergreen matrix in a grid, with from-phases as rows and to-phases as columns, and
 * stores it back. The constructor reads the phase, stage and stream counts once, and the grid, the
 * loading and the storing are all sized by them. Saving validates the grid cells first, then
 * writes them to CDInterGreens, and only then compares the stored matrix with the opposing and
 * conflicting phases. The stream buttons choose a group of phases for the grid to show and store
 * nothing.
 */
#include "forms/structure/PhaseIntergreenTimes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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

// "You have entered a time from Phases %s to %s which are both in Stage %d\r\n"
constexpr int kTimeWithinStage = 40087;
// "The data on this grid does not match the data entered on the Opposing Conflicting form."
constexpr int kDisagreesWithOppositions = 40088;
// The number by which the navigator is asked whether the Opposing Conflicting screen has been
// visited.
constexpr int kOppConScreen = 12;

}  // namespace

void CVPhaseIntergreenTimes::BuildTemplate(CVBaseFrm& form) {
  GridFormTemplate::AddFrame(form, QStringLiteral("Phase Intergreen Times"));
  PhaseMatrixForms::BuildStreamButtons(form, QPoint(30, 28));
  auto* copy = AddButton(form, kCopyButtonId, QStringLiteral("Copy"), QRect(500, 44, 90, 26));
  // The button keeps its id in the template but can be neither seen nor pressed.
  copy->setEnabled(false);
  copy->hide();
  AddButton(form, kInitialiseButtonId, QStringLiteral("Initialise"), QRect(400, 44, 90, 26));
  auto* note = AddLabel(
      form, kNoteId,
      QStringLiteral(
          "Note: On a Stand Alone Pelican/Toucan/Puffin Stream the Intergreens between Pedestrian and "
          "Traffic Phases are controlled by the timings (PBT, PIT, CMX, CDY, CRD and PAR), therefore 0 "
          "should be entered for the appropriate intergreen times in grid below."),
      QRect(30, 88, 580, 60));
  // A label keeps its text on one line unless word wrap is on, and this note is far longer than
  // its box is wide.
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

CVPhaseIntergreenTimes::CVPhaseIntergreenTimes() : CVGridForm(kTemplateId, &BuildTemplate, kGridTopInset) {
  // The counts must be set before the grid is made below, since m_nPhases gives both its rows and
  // its columns.
  m_nPhases = CDPhases::NumPhases();
  m_nStages = CDStages::NumStages();
  m_nStreams = CDStreams::NumStreams();
  DisableItem(kInitialiseButtonId);
  ShowItem(kInitialiseButtonId, false);
  PhaseMatrixForms::DisableMissingStreams(*this, m_nStreams);
  // The lambda passes no modifiers, so a click arrives as Qt::NoModifier whatever keys are held.
  PhaseMatrixForms::ConnectStreamButtons(*this, "CVPhaseIntergreenTimes::OnStreamButton",
                                         [this] { OnStreamButton(); });

  m_pGrid = new CVGridContainer(
      GridFormTemplate::MakeInit(*this, m_nPhases, m_nPhases, CVGridContainer::kNumeric,
                                 CVGridContainer::kPhaseLetters, CVGridContainer::kPhaseLetters));
  m_pGrid->SetValueLimits(0, kMaxIntergreen + 1, QString());
  m_pGrid->SetAxisTitles(PhaseMatrixForms::kToPhaseTitle, PhaseMatrixForms::kFromPhaseTitle);
  GridFormTemplate::FitToView(*this);
}

void CVPhaseIntergreenTimes::LoadFrmData() {
  // A damaged section may hold fewer cells than there are phases: the missing ones stay blank.
  if (const CDInterGreens* times = CDInterGreens::GetPointer())
    ShowNumbers(*times, m_nPhases, m_nPhases, kNoIntergreen);
  // On the diagonal both phases are the same one, and a phase has no intergreen to itself.
  m_bDiagonalBlocked = true;
  m_pGrid->SetDiagonalBlocked(true);
  GridFormTemplate::FitToView(*this);
}

// Reads the cells of the grid and not the stored matrix, because it runs before anything has been
// stored.
QStringList CVPhaseIntergreenTimes::SameStageLines() const {
  QStringList lines;
  const QString format = LoadText(kTimeWithinStage);
  for (const auto& row : m_pGrid->m_pRowLists)
    for (const auto& cell : row) {
      // A blank cell means no intergreen and a diagonal cell pairs a phase with itself, so neither
      // can break the rule.
      if (cell->m_strText.isEmpty() || cell->m_nCol == cell->m_nRow) continue;
      // Cell positions count from 1 and phase indexes from 0: the cell in row 1, column 3 is the
      // time from phase 0 (A) to phase 2 (C).
      const int from = cell->m_nRow - 1;
      const int to = cell->m_nCol - 1;
      // One bit for each stage both phases run in. However many they share, the pair gives one
      // line that names the lowest: bits 1 and 3 set name stage 1.
      const std::uint32_t shared = CDInterGreens::SharedStages(from, to, m_nStages);
      // The grid takes only numbers of its range; between phases of one stage none.
      if (shared != 0 && !CDInterGreens::CellRange(true).Allows(cell->GetIntValue()))
        lines << FormatText(format, {PhaseMatrixForms::PhaseName(from), PhaseMatrixForms::PhaseName(to),
                                     PhaseMatrixForms::LowestStage(shared)});
    }
  return lines;
}

bool CVPhaseIntergreenTimes::AgreesWithOppositions() const {
  const CDInterGreens* times = CDInterGreens::GetPointer();
  const CDOppConPhases* oppositions = CDOppConPhases::GetPointer();
  // Without both matrices, or before the other screen has been visited, there is nothing to
  // compare, which counts as agreement.
  if (!times || !oppositions || !m_pNav || !m_pNav->IsScreenVisited(kOppConScreen)) return true;
  // Dummy phases never conflict, so only the real phases are compared.
  const int real = CDPhases::NumRealPhases();
  for (int i = 0; i < real; ++i)
    for (int j = 0; j < real; ++j) {
      const int relation = oppositions->GetAt(i, j);
      const int time = times->GetAt(i, j);
      if (relation < 0 || time < 0) continue;  // a cell a damaged section lacks
      // Relations 2 and 3 demand an intergreen and the others demand a blank. Relation 2 with 255
      // stored disagrees, and so does relation 0 with 5 seconds; the diagonal is exempt from the
      // second test.
      const bool conflicting = relation == 2 || relation == 3;
      if (conflicting && time == kNoIntergreen) return false;
      if (!conflicting && time != kNoIntergreen && i != j) return false;
    }
  return true;
}

bool CVPhaseIntergreenTimes::SaveFrmData() {
  if (!ValidateGrid([this] { return SameStageLines(); })) return false;

  if (CDInterGreens* times = CDInterGreens::GetPointer())
    StoreRows(*times, m_nPhases, m_nPhases, kNoIntergreen, CellNumber);

  // This must follow the storing, because it compares the stored matrix and not the grid. A
  // disagreement only warns: the times stay stored and the save still succeeds.
  if (!AgreesWithOppositions())
    ShowUserMessage(kDisagreesWithOppositions, {}, MessageButtons::Ok, MessageIcon::Warning);
  return true;
}

void CVPhaseIntergreenTimes::OnStreamButton(Qt::KeyboardModifiers) {
  const int choice = PhaseMatrixForms::ShowStreamGroup(*this, *m_pGrid, m_nStreams, m_nStages, m_nPhases);
  // With no button checked the earlier choice is kept.
  if (choice != PhaseMatrixForms::kNoStreamChoice) m_nStreamChoice = choice;
}

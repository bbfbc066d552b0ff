/*
 * Shows and stores which phases run in which stages, one grid row per stage and one column per
 * phase. Loading turns each stage's two byte arrays, phases and fixed phases, into typed cells.
 * Saving first gathers every complaint as text lines and writes the cells back only once
 * validation has passed. The phase and stage counts taken in the constructor drive loading,
 * checking and storing alike. Grid cells count rows and columns from 1, while the arrays and the
 * row lists count from 0.
 */
#include "forms/structure/PhasesInStages.h"

#include <vector>

#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "forms/framework/GridFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kPhasesTitle = 42234;    // "Phases", above the grid
constexpr int kInStagesTitle = 42235;  // "In Stages", left of the grid
constexpr int kDifferentStreams = 40092;
constexpr int kConflictingInStage = 40093;
constexpr int kKeepGridToStore = 93306;  // "Leave the screen again to store what the grid shows."
constexpr int kFirstPhaseName = 40321;   // "A"; the names run to "F2"

// Cells set in a row, in the row's order.
std::vector<const CVCell*> SetCells(const std::vector<std::unique_ptr<CVCell>>& row) {
  // The pointers are borrowed from the row's unique_ptrs, so they are good only as long as the
  // grid keeps those cells.
  std::vector<const CVCell*> cells;
  for (const auto& cell : row)
    if (cell->IsSet()) cells.push_back(cell.get());
  return cells;
}

// The matrix marks a pair conflicting in either direction; pairs outside it are not.
bool Conflicting(const CDOppConPhases& matrix, int a, int b) {
  // An index must fit both dimensions because the pair is looked up both ways round. In a matrix
  // of 8 rows and 6 columns, phase 6 already counts as outside.
  const auto inside = [&matrix](int phase) {
    return phase >= 0 && phase < matrix.GetRowCount() && phase < matrix.GetColCount();
  };
  if (!inside(a) || !inside(b)) return false;
  return matrix.IsConflicting(a, b) || matrix.IsConflicting(b, a);
}

}  // namespace

CVPhasesInStages::CVPhasesInStages() : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build) {
  // Both counts must be set before MakeInit, which takes them for the grid's columns and rows.
  m_nPhases = CDPhases::NumPhases();
  m_nStages = CDStages::NumStages();
  m_pGrid = new CVGridContainer(
      GridFormTemplate::MakeInit(*this, m_nPhases, m_nStages, CVGridContainer::kSquareOutline,
                                 CVGridContainer::kPhaseLetters, CVGridContainer::kNumbersFromZero));
  m_pGrid->SetAxisTitles(kPhasesTitle, kInStagesTitle);
  // The form passes the focus it is given on to its grid.
  setFocusProxy(m_pGrid);
  m_pGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

CVPhasesInStages::~CVPhasesInStages() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

// Unlike the other grid forms, this one prints no control of its own: the frame stays and the base printing
// is not asked.
int CVPhasesInStages::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  GridFormTemplate::PrintGrid(painter, *m_pGrid, area, withValues);
  return 0;
}

void CVPhasesInStages::Resize(unsigned, int cx, int cy) { GridFormTemplate::Layout(*this, *m_pGrid, cx, cy); }

void CVPhasesInStages::Undo() {
  // LoadFrmData only adds cells for phases that are set and removes none, so without this a cell
  // the user had added would survive the undo.
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVPhasesInStages::LoadFrmData() {
  // Emptied first so that a reload does not list the same entries twice. m_oddEntriesShown is left
  // as it is, so Undo does not bring the one refusal back.
  m_oddEntryLines.clear();
  for (int s = 0; s < m_nStages; ++s) {
    const CDStage* stage = CDStages::GetStage(s);
    if (!stage) continue;
    for (const CDStage::OddEntry& entry : stage->OddPhaseEntries(m_nPhases))
      m_oddEntryLines.append(CDStage::OddEntryLine(s, entry));
    const ByteArray& fixed = stage->GetFixedPhases();
    const ByteArray& phases = stage->GetPhases();
    for (int p = 0; p < m_nPhases; ++p) {
      // Either array may be shorter than the phase count; a phase past its end counts as not set
      // there. The fixed array is asked first, so fixed[2] = 1 gives a filled cell in column 3
      // even when phases[2] is 0.
      const auto at = static_cast<std::size_t>(p);
      if (at < fixed.size() && fixed[at] != 0)
        m_pGrid->FindOrAddCell(p + 1, s + 1, true, CVGridContainer::kFilledSquare);
      else if (at < phases.size() && phases[at] != 0)
        m_pGrid->FindOrAddCell(p + 1, s + 1, true, CVGridContainer::kSquareOutline);
    }
  }
  GridFormTemplate::RegisterQuietInitControls(*this);
}

CDStreams::GridCells CVPhasesInStages::GridTexts() const {
  CDStreams::GridCells rows;
  for (int s = 0; s < m_nStages; ++s) {
    // The row starts as m_nPhases empty texts, so an unset phase still holds its place and list
    // index p stays phase p.
    QStringList row(m_nPhases);
    for (const CVCell* cell : SetCells(m_pGrid->m_pRowLists[static_cast<std::size_t>(s)]))
      if (cell->m_nCol <= m_nPhases) row[cell->m_nCol - 1] = cell->m_strText;
    rows.append(row);
  }
  return rows;
}

QString CVPhasesInStages::ConflictLines() const {
  const CDOppConPhases* matrix = CDOppConPhases::GetPointer();
  if (!matrix) return {};
  QString lines;
  const QString format = LoadText(kConflictingInStage);
  for (int s = 0; s < m_nStages; ++s) {
    const std::vector<const CVCell*> cells = SetCells(m_pGrid->m_pRowLists[static_cast<std::size_t>(s)]);
    // The second index starts after the first, so a pair is reported once: three phases that all
    // conflict give three lines, not six.
    for (std::size_t first = 0; first < cells.size(); ++first)
      for (std::size_t second = first + 1; second < cells.size(); ++second) {
        const int a = cells[first]->m_nCol - 1;
        const int b = cells[second]->m_nCol - 1;
        // Names are found by offset: phase index 2 reads string 40323. The lines are joined with
        // nothing between them, so the "\r\n" at which SaveFrmData splits them has to come with
        // the message text.
        if (Conflicting(*matrix, a, b))
          lines += FormatText(format, {LoadText(kFirstPhaseName + a), LoadText(kFirstPhaseName + b), s});
      }
  }
  return lines;
}

bool CVPhasesInStages::SaveFrmData() {
  StartValidation();
  QString lines;
  CDStreams::CheckGridStreams(GridTexts(), lines, kDifferentStreams, CDStreams::kPhasesInStages);
  lines += ConflictLines();
  for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) AddErrorLine(line);
  // A grid cell holds no such value: the engineer is told once, then what
  // the grid shows is stored.
  if (!m_oddEntriesShown && !m_oddEntryLines.isEmpty()) {
    for (const QString& line : m_oddEntryLines) AddErrorLine(line);
    AddErrorLine(LoadText(kKeepGridToStore));
    m_oddEntriesShown = true;
  }
  // Stages are written only below this point, so a refusal leaves their stored phases untouched.
  if (!FinishValidation()) return false;

  for (int s = 0; s < m_nStages; ++s) {
    CDStage* stage = CDStages::GetStage(s);
    if (!stage) continue;
    ByteArray phases(static_cast<std::size_t>(m_nPhases), 0);
    ByteArray fixed(static_cast<std::size_t>(m_nPhases), 0);
    for (const CVCell* cell : SetCells(m_pGrid->m_pRowLists[static_cast<std::size_t>(s)])) {
      const auto at = static_cast<std::size_t>(cell->m_nCol - 1);
      // The cast is unsigned, so a column of 0 becomes a huge index and is skipped here along with
      // columns past the last phase.
      if (at >= phases.size()) continue;
      if (cell->m_nType == CVGridContainer::kFilledSquare || cell->m_nType == CVGridContainer::kSquareOutline)
        phases[at] = 1;
      // A filled cell sets both arrays. A phase loaded with fixed 1 but phases 0 is therefore
      // stored with both at 1, which counts as a change.
      if (cell->m_nType == CVGridContainer::kFilledSquare) fixed[at] = 1;
    }
    if (ByteArraysDiffer(fixed, stage->GetFixedPhases())) {
      m_bDataChanged = true;
      stage->SetFixedPhases(fixed);
    }
    if (ByteArraysDiffer(phases, stage->GetPhases())) {
      m_bDataChanged = true;
      stage->SetPhases(phases);
    }
  }
  return true;
}

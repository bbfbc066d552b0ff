/*
 * Shows byte matrices as grids of marks and stores the marks back, with one base form doing the
 * work for four screens. A Description gives the grid's style, titles and facility, while a
 * derived form names its matrix through Matrix() and may replace the cell conversion, the checks
 * or the printing. Loading turns stored values into cell types; saving ends any open edit where
 * the description asks for it, validates, and then turns the cells back into values. The matrices
 * belong to the data objects and are written in place.
 */
#include "forms/priority/MatrixGridForms.h"

#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/Streams.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/LRTData.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"
#include "foundation/UiServices.h"

namespace {

using Grid = CVGridContainer;

constexpr int kPhaseGroupsInStreams =
    42423;  // "Phases %s and %s selected for Phase Group %d are in different Streams.\r\n"
constexpr int kPhaseInOneGroup = 42424;  // "Phase %s has been selected for more than one Phase Group.\r\n"

// CheckFacilityEnabled's kinds.
constexpr unsigned kPriorityFacility = 3;
constexpr unsigned kSpeedFacility = 11;
constexpr unsigned kExtendAllRedFacility = 12;
constexpr unsigned kLRTFacility = 18;

const CVMatrixGridForm::Description kAllowedEnforced = {
    Grid::kAlternative,
    Grid::kNumbersFromZero,
    41776,  // "Phase"
    42055,  // "Priority Unit"
    false,
    kPriorityFacility,
    false,
    true,
};

const CVMatrixGridForm::Description kIndependIntergreens = {
    Grid::kFilledSquare,
    Grid::kPhaseLetters,
    42261,  // "Phase Not Affected by Hold"
    42260,  // "Phase Terminating"
    true,
    kExtendAllRedFacility,
    true,
    false,
};

const CVMatrixGridForm::Description kGainingPhaseDelays = {
    Grid::kFilledSquare,
    Grid::kPhaseLetters,
    42226,  // "Gaining Phase Delays to be Increased"
    42225,  // "Terminating Phases"
    true,
    kSpeedFacility,
    true,
    true,
};

const CVMatrixGridForm::Description kPhaseGroups = {
    Grid::kFilledSquare,
    Grid::kNumbersFromZero,
    42234,  // "Phases"
    42404,  // "LRT Phase Groups"
    false,
    kLRTFacility,
    true,
    false,
};

}  // namespace

// ---------------------------------------------------------------- the shared grid form

CVMatrixGridForm::CVMatrixGridForm(const Description& description, int columns, int rows)
    : m_nColumns(columns), m_nRows(rows), m_description(description) {
  m_pGrid = new CVGridContainer(GridFormTemplate::MakeInit(
      *this, m_nColumns, m_nRows, description.defaultType, Grid::kPhaseLetters, description.rowHeaderStyle));
  m_pGrid->SetAxisTitles(description.colTitleId, description.rowTitleId);
  // Blocks the diagonal for grids that set phases against phases, where a cell there would pair a
  // phase with itself.
  if (description.diagonalBlocked) m_pGrid->SetDiagonalBlocked(true);
  setFocusProxy(m_pGrid);
  GridFormTemplate::FitToView(*this);
}

void CVMatrixGridForm::LoadFrmData() {
  // Without a matrix the grid stays as built, with no marks; SaveFrmData likewise stores nothing
  // then.
  if (const CD32X32Array* matrix = Matrix())
    ShowMarks(*matrix, m_nRows, m_nColumns, [this](int value) { return CellType(value); });
  if (m_description.quietInit) GridFormTemplate::RegisterQuietInitControls(*this);
}

QList<QStringList> CVMatrixGridForm::CellTexts() const {
  QList<QStringList> rows;
  for (int r = 0; r < m_nRows; ++r) {
    QStringList row(m_nColumns);
    // Cell columns count from 1 and the list from 0, so column 1 lands in entry 0. Cells numbered
    // outside 1 to m_nColumns are passed over, and a column without a cell stays an empty text.
    for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(r)])
      if (cell->m_nCol >= 1 && cell->m_nCol <= m_nColumns) row[cell->m_nCol - 1] = cell->m_strText;
    rows.append(row);
  }
  return rows;
}

bool CVMatrixGridForm::SaveFrmData() {
  m_bValid = true;
  // Without the facility the edits are not kept, but the screen may be left.
  if (!CheckFacilityEnabled(m_description.facility)) return true;
  // An open edit is finished before the checks so that they and StoreRows see its result; if it
  // cannot be finished, nothing is checked or stored.
  if (m_description.endEdit && !PhaseMatrixForms::EndEdit(*m_pGrid)) {
    m_bValid = false;
    return false;
  }
  StartValidation();
  // The result goes into m_bValid between StartValidation and FinishValidation, and the matrix is
  // not touched until the latter succeeds.
  if (!CheckCells()) m_bValid = false;
  if (!FinishValidation()) return false;
  CD32X32Array* matrix = Matrix();
  if (!matrix) return true;
  StoreRows(*matrix, m_nRows, m_nColumns, 0, [this](const CVCell& cell) { return CellValue(cell); });
  return true;
}

// ---------------------------------------------------------------- allowed and enforced demands

CVAllowedEnforcedDemands::CVAllowedEnforcedDemands()
    : CVMatrixGridForm(kAllowedEnforced, CDPhases::NumPhases(), CDAllowedEnforcedDemands::kUnits) {}

CD32X32Array* CVAllowedEnforcedDemands::Matrix() const { return CDAllowedEnforcedDemands::GetInstance(); }

// Must stay the reverse of CellValue, or a load followed by a save would change the data. A value
// that is neither allowed nor enforced gets type 0.
int CVAllowedEnforcedDemands::CellType(int value) const {
  switch (value) {
    case CDAllowedEnforcedDemands::kAllowed: return Grid::kAlternative;
    case CDAllowedEnforcedDemands::kEnforced: return Grid::kEnforced;
    default: return 0;
  }
}

std::uint8_t CVAllowedEnforcedDemands::CellValue(const CVCell& cell) const {
  switch (cell.m_nType) {
    case Grid::kAlternative: return CDAllowedEnforcedDemands::kAllowed;
    case Grid::kEnforced: return CDAllowedEnforcedDemands::kEnforced;
    default: return CDAllowedEnforcedDemands::kNoDemand;
  }
}

// ---------------------------------------------------------------- independent intergreens

CVIndependIntrgrns::CVIndependIntrgrns()
    : CVMatrixGridForm(kIndependIntergreens, CDPhases::NumPhases(), CDPhases::NumPhases()) {}

CD32X32Array* CVIndependIntrgrns::Matrix() const { return CDIndependIntrgrns::GetInstance(); }

bool CVIndependIntrgrns::SaveFrmData() {
  // The base result is dropped, so this screen never holds the user back; m_bValid still tells
  // whether the cells were accepted.
  CVMatrixGridForm::SaveFrmData();
  return true;
}

// ---------------------------------------------------------------- gaining phase delays

int CVSdeSaAffectedPhaseDelays::RowCount(int phases) {
  // Up to kCardPhases phases get a row apiece; beyond that the rows stop at kCardPhases unless
  // internal SDE is set. A missing CDSdeSa object counts as not set. This runs while the base
  // class is still being constructed, so it must not use members of the form.
  const CDSdeSa* sde = CDSdeSa::GetPointer();
  if (phases <= kCardPhases || (sde && sde->GetInternalSDE() != 0)) return phases;
  return kCardPhases;
}

CVSdeSaAffectedPhaseDelays::CVSdeSaAffectedPhaseDelays()
    : CVMatrixGridForm(kGainingPhaseDelays, CDPhases::NumPhases(), RowCount(CDPhases::NumPhases())) {}

CD32X32Array* CVSdeSaAffectedPhaseDelays::Matrix() const { return CDSdeSaAffectedPhaseDelays::GetInstance(); }

// ---------------------------------------------------------------- light rail phase groups

CVLRTPhaseGroups::CVLRTPhaseGroups()
    : CVMatrixGridForm(kPhaseGroups, CDPhases::NumRealPhases(), kGroups),
      m_pLRTData(CDLRTData::GetInstance()) {
  // m_pLRTData is set after the base constructor has finished, which is why the marks are loaded
  // in LoadFrmData and not while the grid is built.
  if (!m_pLRTData)
    ShowDeveloperText(QStringLiteral("Failed to create LRTData object in CVLRTPhaseGroups::LoadFrmData"));
  m_pGrid->setFocus();
}

// The light rail data object is itself the matrix: the group marks are in the same object as the
// units' phases.
CD32X32Array* CVLRTPhaseGroups::Matrix() const { return m_pLRTData; }

bool CVLRTPhaseGroups::CheckCells() {
  const QList<QStringList> cells = CellTexts();
  QString lines;
  // Both checks run before their results are combined; joining the calls with && would skip the
  // second one when the first fails and leave its errors unreported.
  const bool streams =
      CDStreams::CheckGridStreams(cells, lines, kPhaseGroupsInStreams, CDStreams::kPhaseGroupStreams) != 0;
  const bool once =
      CDStreams::CheckGridStreams(cells, lines, kPhaseInOneGroup, CDStreams::kPhaseInOneGroupOnly) != 0;
  // The message texts end in a line break, so splitting leaves an empty last part, which is
  // skipped.
  for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) AddErrorLine(line);
  return streams && once;
}

int CVLRTPhaseGroups::PreparePrintPage(int page, bool requiredDataOnly) {
  // With required data only, page 0 answers 2 as soon as one cell has text and 0 for an empty
  // grid; other pages answer 0. When all data is wanted, the answer is 2 whatever the page.
  if (page == 0 && requiredDataOnly) {
    for (const QStringList& row : CellTexts())
      for (const QString& text : row)
        if (!text.isEmpty()) return 2;
    return 0;
  }
  return requiredDataOnly ? 0 : 2;
}

// The light rail groups print the grid alone.
int CVLRTPhaseGroups::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  GridFormTemplate::PrintGrid(painter, *m_pGrid, area, withValues);
  // The grid fits the single page, so no further page is announced.
  return 0;
}

#include "forms/priority/LRTCompensationTimes.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "datamodel/Phases.h"
#include "facilities/LRTData.h"
#include "facilities/LRTTimeSet.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/StageGridLayout.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kEntryErrorsHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kCompensationTitle = 42231;   // "Compensation Times", above the grid
constexpr int kUnitsTitle = 42419;          // "LRT Units", left of the grid
constexpr int kCopyLabel = 40156;           // "Select Set To Copy From:"
constexpr int kTimeSetChoice = 42416;       // "Time Set %c"
constexpr int kMaxByte = 255;

using Form = CVLRTCompensationTimes;

Form::CopyFromRunner g_copyFromRunner;

// ---------------------------------------------------------------- template 273, in pixels at the forms' font

constexpr int kFormWidth = 760;
constexpr int kMinGridHeight = 200;
constexpr int kSetsX = 24;
constexpr int kSetsY = 30;

QString Tr(const char* text) { return QCoreApplication::translate("CVLRTCompensationTimes", text); }

template <typename Control>
Control* Add(Control* control, int id, const QRect& place) {
  if (id) ControlId::Set(control, id);
  control->setGeometry(place);
  return control;
}

void BuildTemplate(CVBaseFrm& form) {
  Add(new QGroupBox(Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "LRT Compensation Times")), &form),
      CVBaseFrm::kFrameGroupBoxId, QRect(5, 5, kFormWidth - 10, Form::kGridTop + kMinGridHeight));
  Add(new QGroupBox(Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "Time Sets")), &form), 0,
      QRect(kSetsX, kSetsY, 340, 56));
  auto* sets = new QButtonGroup(&form);
  for (int s = 0; s < Form::kTimeSets; ++s)
    sets->addButton(Add(new QRadioButton(QString(QChar('A' + s)), &form), Form::kFirstTimeSetId + s,
                        QRect(kSetsX + 14 + s * 40, kSetsY + 24, 38, 22)),
                    s);
  auto* copy = Add(new QPushButton(Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "Copy Set")), &form),
                   Form::kCopySetId, QRect(kSetsX + 360, kSetsY + 20, 100, 28));
  copy->setAutoDefault(false);
  form.resize(kFormWidth, Form::kGridTop + kMinGridHeight + 10);
}

bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

}  // namespace

void CVLRTCompensationTimes::SetCopyFromRunner(CopyFromRunner runner) {
  g_copyFromRunner = std::move(runner);
}

CVLRTCompensationTimes::CVLRTCompensationTimes() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_nColumns = CDPhases::NumPhases();
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData)
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTData object in CVLRTCompensationTimes::LoadFrmData"));
  for (int s = 0; s < kTimeSets; ++s)
    if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + s)))
      ConnectSlot(button, &QAbstractButton::clicked, "CVLRTCompensationTimes::OnTimeSetRadio",
                  [this, s] { ChangePage(s); });
  ConnectSlot(qobject_cast<QAbstractButton*>(Control(kCopySetId)), &QAbstractButton::clicked,
              "CVLRTCompensationTimes::OnCopySet", [this] { OnCopySet(); });
  BuildGrids();
  GridFormTemplate::FitToView(*this);
}

CVLRTCompensationTimes::~CVLRTCompensationTimes() { DeleteGrids(); }

// ---------------------------------------------------------------- grids

void CVLRTCompensationTimes::BuildGrids() {
  DeleteGrids();
  QStringList labels;
  if (m_pLRTData) m_pLRTData->GetUnitLabels(labels);
  while (labels.size() < kUnits) labels.append(QString::number(labels.size()));
  for (int s = 0; s < kTimeSets; ++s) {
    GRID_INIT init;
    init.parent = this;
    init.SetArea(rect().adjusted(StageGridLayout::kGridInset, kGridTop, -StageGridLayout::kGridInset,
                                 -StageGridLayout::kGridInset));
    init.columns = m_nColumns;
    init.rows = kUnits;
    init.defaultType = CVGridContainer::kNumeric;
    init.colHeaderStyle = CVGridContainer::kPhaseLetters;
    init.rowHeaderStyle = CVGridContainer::kRowLabels;
    init.rowLabels = labels;
    auto* grid = new CVGridContainer(init);
    if (s > 0) ControlId::Set(grid, kFirstExtraGridId + s - 1);
    grid->SetAxisTitles(kCompensationTitle, kUnitsTitle);
    grid->hide();
    m_grids[static_cast<std::size_t>(s)] = grid;
  }
  CVGridContainer* shown = m_grids[static_cast<std::size_t>(m_nTimeSet)];
  shown->show();
  shown->setFocus();
}

void CVLRTCompensationTimes::DeleteGrids() {
  for (CVGridContainer*& grid : m_grids) {
    delete grid;
    grid = nullptr;
  }
}

void CVLRTCompensationTimes::Resize(unsigned, int cx, int cy) {
  StageGridLayout::Layout(
      *this, {m_grids[0], m_grids[1], m_grids[2], m_grids[3], m_grids[4], m_grids[5], m_grids[6], m_grids[7]},
      cx, cy, kGridTop, QSize(kFormWidth, kGridTop + kMinGridHeight));
}

// ---------------------------------------------------------------- loading

void CVLRTCompensationTimes::LoadFrmData() {
  if (!CDLRTTimeSet::GetSet(0)) CDLRTTimeSet::New();
  m_bLoaded = CDLRTTimeSet::GetSet(0) != nullptr;
  if (!m_bLoaded)
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTTimeSets object in CVLRTCompensationTimes::LoadFrmData"));
  for (int s = 0; s < kTimeSets; ++s) {
    CDLRTTimeSet* set = CDLRTTimeSet::GetSet(s);
    CVGridContainer* grid = m_grids[static_cast<std::size_t>(s)];
    if (!set || !grid) continue;
    for (int r = 0; r < kUnits && r < set->GetRowCount(); ++r) {
      const ByteArray& row = set->GetRow(r);
      for (int c = 0; c < m_nColumns && c < static_cast<int>(row.size()); ++c) {
        const std::uint8_t value = row[static_cast<std::size_t>(c)];
        if (value == 0) continue;  // no compensation: an empty cell
        if (CVCell* cell = grid->FindOrAddCell(c + 1, r + 1, false, CVGridContainer::kNumeric))
          cell->m_strText = QString::number(value);
      }
    }
  }
  TickTimeSet(m_nTimeSet);
}

void CVLRTCompensationTimes::Undo() {
  // The time set shown stays.
  BuildGrids();
  LoadFrmData();
  GridFormTemplate::FitToView(*this);
}

// ---------------------------------------------------------------- the time set shown

void CVLRTCompensationTimes::TickTimeSet(int timeSet) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + timeSet)))
    button->setChecked(true);
}

void CVLRTCompensationTimes::ShowTimeSet(int timeSet) {
  if (CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nTimeSet)]) current->hide();
  m_nTimeSet = timeSet;
  if (CVGridContainer* shown = m_grids[static_cast<std::size_t>(timeSet)]) {
    shown->show();
    shown->setFocus();
  }
  TickTimeSet(timeSet);
}

bool CVLRTCompensationTimes::ChangePage(int timeSet) {
  m_bValid = true;
  m_strErrorText = LoadText(kEntryErrorsHeading);
  CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nTimeSet)];
  // A refused entry shows its own message and keeps the focus in its cell.
  if (current && current->m_pCurrentCell && !current->m_pCurrentCell->CommitEdit()) m_bValid = false;
  if (!m_bValid || timeSet < 0 || timeSet >= kTimeSets) {
    m_bValid = false;
    TickTimeSet(m_nTimeSet);
    if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
    return false;
  }
  m_strErrorText = LoadText(kNoValidationErrors);
  ShowTimeSet(timeSet);
  return true;
}

bool CVLRTCompensationTimes::SaveFrmData() {
  m_bValid = true;
  if (!CheckFacilityEnabled(kLRTFacility)) return true;
  if (!m_bLoaded) return true;  // nothing was loaded: nothing to check or store
  if (!ChangePage(m_nTimeSet)) return false;
  WriteData();
  return true;
}

// ---------------------------------------------------------------- storing

void CVLRTCompensationTimes::WriteData() {
  for (int s = 0; s < kTimeSets; ++s) {
    CDLRTTimeSet* set = CDLRTTimeSet::GetSet(s);
    const CVGridContainer* grid = m_grids[static_cast<std::size_t>(s)];
    if (!set || !grid) continue;
    for (int r = 0; r < kUnits && r < set->GetRowCount(); ++r) {
      ByteArray row(static_cast<std::size_t>(m_nColumns), 0);
      for (const auto& cell : grid->m_pRowLists[static_cast<std::size_t>(r)]) {
        if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > m_nColumns) continue;
        // The cell refuses entries outside 0 to 255 as they are made.
        const int value = cell->GetIntValue();
        if (!OutsideByte(value))
          row[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
      }
      if (ByteArraysDiffer(set->GetRow(r), row)) {
        m_bDataChanged = true;
        set->SetRow(r, row);
      }
    }
  }
}

// ---------------------------------------------------------------- Copy Set

void CVLRTCompensationTimes::OnCopySet() {
  CVCopyFrom dialog(this);
  dialog.SetSourceLabel(kCopyLabel);
  QStringList choices;
  for (int s = 0; s < kTimeSets; ++s) choices.append(FormatText(LoadText(kTimeSetChoice), {QChar('A' + s)}));
  dialog.SetChoices(choices);
  const int result = g_copyFromRunner ? g_copyFromRunner(dialog) : dialog.exec();
  const int source = dialog.m_nSource;
  if (result != QDialog::Accepted || source < 0 || source >= kTimeSets || source == m_nTimeSet) return;
  CVGridContainer* target = m_grids[static_cast<std::size_t>(m_nTimeSet)];
  const CVGridContainer* from = m_grids[static_cast<std::size_t>(source)];
  target->ClearCells();
  for (const auto& row : from->m_pRowLists)
    for (const auto& cell : row)
      if (CVCell* copy = target->FindOrAddCell(cell->m_nCol, cell->m_nRow, false, cell->m_nType))
        copy->m_strText = cell->m_strText;
  TickTimeSet(m_nTimeSet);
  target->update();
}

// ---------------------------------------------------------------- printing

int CVLRTCompensationTimes::PreparePrintPage(int page, bool requiredDataOnly) {
  if (page < 0 || page >= kTimeSets) return 0;
  m_nPrintPage = page;
  bool anyConfigured = false;
  if (m_pLRTData)
    for (const std::uint8_t phase : m_pLRTData->m_lrtPhases)
      anyConfigured = anyConfigured || phase != CDLRTData::kNotConfigured;
  return anyConfigured || !requiredDataOnly ? 2 : 0;
}

// A form made for printing shows each time set from its grid; it checks and stores nothing.
int CVLRTCompensationTimes::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  ShowTimeSet(m_nPrintPage);
  CVBaseFrm::PrintForm(painter, area, withValues, false);
  GridFormTemplate::PrintGrid(painter, *m_grids[static_cast<std::size_t>(m_nTimeSet)], area, withValues);
  return m_nPrintPage < kTimeSets - 1 ? 1 : 0;
}

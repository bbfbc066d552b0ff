/*
 * Edits compensation times in one grid per time set, with units as rows and phases as columns. One
 * grid is shown at a time, and m_nTimeSet tells which. The radio buttons go through ChangePage,
 * which commits the cell being edited before it switches. Loading fills the grids from the stored
 * sets; saving commits the open cell the same way, then writes the rows that differ. Copy Set
 * changes only the grid shown, so its result is stored by the next save.
 */
#include "forms/priority/LRTCompensationTimes.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "datamodel/Phases.h"
#include "facilities/LRTData.h"
#include "facilities/LRTTimeSet.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/GridPages.h"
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

using Form = CVLRTCompensationTimes;

// Shared by the forms of this class; OnCopySet hands it to the dialog that asks for the source
// set.
Form::CopyFromRunner g_copyFromRunner;

// ---------------------------------------------------------------- template 273, in pixels at the forms' font

constexpr int kFormWidth = 760;
constexpr int kMinGridHeight = 200;
constexpr int kSetsX = 24;
constexpr int kSetsY = 30;

QString Tr(const char* text) { return QCoreApplication::translate("CVLRTCompensationTimes", text); }

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "LRT Compensation Times")),
           QRect(5, 5, kFormWidth - 10, Form::kGridTop + kMinGridHeight));
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "Time Sets")),
           QRect(kSetsX, kSetsY, 340, 56));
  // The group makes the radio buttons exclusive and belongs to the form. Its button ids are the
  // set indexes, 0 for "A".
  auto* sets = new QButtonGroup(&form);
  for (int s = 0; s < Form::kTimeSets; ++s)
    sets->addButton(AddRadio(form, Form::kFirstTimeSetId + s, QString(QChar('A' + s)),
                             QRect(kSetsX + 14 + s * 40, kSetsY + 24, 38, 22)),
                    s);
  auto* copy = AddButton(form, Form::kCopySetId, Tr(QT_TRANSLATE_NOOP("CVLRTCompensationTimes", "Copy Set")),
                         QRect(kSetsX + 360, kSetsY + 20, 100, 28));
  // In a dialog, Enter can press an auto-default button; turning this off keeps Enter from
  // starting a copy.
  copy->setAutoDefault(false);
  form.resize(kFormWidth, Form::kGridTop + kMinGridHeight + 10);
}

}  // namespace

void CVLRTCompensationTimes::SetCopyFromRunner(CopyFromRunner runner) {
  g_copyFromRunner = std::move(runner);
}

CVLRTCompensationTimes::CVLRTCompensationTimes() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // The phase count is read once. Building, loading and storing the grids all use this number, so
  // they agree on the columns.
  m_nColumns = CDPhases::NumPhases();
  // The form still works without this object: the rows are then labelled by number.
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData)
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTData object in CVLRTCompensationTimes::LoadFrmData"));
  // The clicked signal comes from the user, not from setChecked, so TickTimeSet can set a button
  // without calling ChangePage again.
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
  // Undo builds the grids again, so the old ones have to go first.
  DeleteGrids();
  QStringList labels;
  // Rows without a label from the data get their index: after three labels, the next one added is
  // "3".
  if (m_pLRTData) m_pLRTData->GetUnitLabels(labels);
  while (labels.size() < kUnits) labels.append(QString::number(labels.size()));
  GRID_INIT init = GridPages::Init(*this, kGridTop, m_nColumns, kUnits, CVGridContainer::kPhaseLetters,
                                   CVGridContainer::kRowLabels);
  init.rowLabels = labels;
  for (int s = 0; s < kTimeSets; ++s)
    m_grids[static_cast<std::size_t>(s)] =
        GridPages::Make(init, s, kFirstExtraGridId, kCompensationTitle, kUnitsTitle);
  GridPages::Show(m_grids[static_cast<std::size_t>(m_nTimeSet)]);
}

void CVLRTCompensationTimes::DeleteGrids() { GridPages::DeleteAll(m_grids); }

void CVLRTCompensationTimes::Resize(unsigned, int cx, int cy) {
  StageGridLayout::Layout(
      *this, {m_grids[0], m_grids[1], m_grids[2], m_grids[3], m_grids[4], m_grids[5], m_grids[6], m_grids[7]},
      cx, cy, kGridTop, QSize(kFormWidth, kGridTop + kMinGridHeight));
}

// ---------------------------------------------------------------- loading

void CVLRTCompensationTimes::LoadFrmData() {
  // Set 0 stands for the whole collection: if it is missing the sets are created, and if it is
  // still missing afterwards m_bLoaded stays false and SaveFrmData stores nothing.
  if (!CDLRTTimeSet::GetSet(0)) CDLRTTimeSet::New();
  m_bLoaded = CDLRTTimeSet::GetSet(0) != nullptr;
  if (!m_bLoaded)
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTTimeSets object in CVLRTCompensationTimes::LoadFrmData"));
  for (int s = 0; s < kTimeSets; ++s) {
    CDLRTTimeSet* set = CDLRTTimeSet::GetSet(s);
    CVGridContainer* grid = m_grids[static_cast<std::size_t>(s)];
    if (!set || !grid) continue;
    // Bounded by the form's units and by the rows the set has, so a shorter set leaves the
    // remaining grid rows as they were built.
    for (int r = 0; r < kUnits && r < set->GetRowCount(); ++r)
      GridPages::LoadTimes(*grid, r, set->GetRow(r), m_nColumns);
  }
  TickTimeSet(m_nTimeSet);
}

void CVLRTCompensationTimes::Undo() {
  // The time set shown stays.
  BuildGrids();
  // The rebuilt grids hold none of the stored times until this call fills them.
  LoadFrmData();
  GridFormTemplate::FitToView(*this);
}

// ---------------------------------------------------------------- the time set shown

void CVLRTCompensationTimes::TickTimeSet(int timeSet) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + timeSet)))
    button->setChecked(true);
}

void CVLRTCompensationTimes::ShowTimeSet(int timeSet) {
  // The old grid is found through m_nTimeSet, so it must be hidden before that member changes. An
  // open entry is not committed here; ChangePage does that first.
  if (CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nTimeSet)]) current->hide();
  m_nTimeSet = timeSet;
  GridPages::Show(m_grids[static_cast<std::size_t>(timeSet)]);
  TickTimeSet(timeSet);
}

bool CVLRTCompensationTimes::ChangePage(int timeSet) {
  m_bValid = true;
  // The heading is set before the commit, so it remains as the error text if the entry is refused;
  // success replaces it below.
  m_strErrorText = LoadText(kEntryErrorsHeading);
  CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nTimeSet)];
  // A refused entry shows its own message and keeps the focus in its cell.
  if (current && current->m_pCurrentCell && !current->m_pCurrentCell->CommitEdit()) m_bValid = false;
  if (!m_bValid || timeSet < 0 || timeSet >= kTimeSets) {
    m_bValid = false;
    // The click has already checked the new button. Ticking the old one makes the buttons agree
    // with the grid that is still shown.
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
  // Asking for the page already shown changes no page but commits the open cell. Without it, a
  // value still being typed could be missing from the rows read by WriteData.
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
      const ByteArray row = GridPages::ReadTimes(*grid, r, m_nColumns);
      // Rows that match the stored ones are left alone, so saving an unedited form does not mark
      // the data as changed.
      if (ByteArraysDiffer(set->GetRow(r), row)) {
        m_bDataChanged = true;
        set->SetRow(r, row);
      }
    }
  }
}

// ---------------------------------------------------------------- Copy Set

void CVLRTCompensationTimes::OnCopySet() {
  QStringList choices;
  for (int s = 0; s < kTimeSets; ++s) choices.append(FormatText(LoadText(kTimeSetChoice), {QChar('A' + s)}));
  const int source = CVCopyFrom::AskSource(this, kCopyLabel, choices, m_nTimeSet, g_copyFromRunner);
  // A negative answer means no source was chosen, and the grid stays as it is.
  if (source < 0) return;
  CVGridContainer* target = m_grids[static_cast<std::size_t>(m_nTimeSet)];
  const CVGridContainer* from = m_grids[static_cast<std::size_t>(source)];
  GridPages::CopyCells(*target, *from);
  TickTimeSet(m_nTimeSet);
  target->update();
}

// ---------------------------------------------------------------- printing

int CVLRTCompensationTimes::PreparePrintPage(int page, bool requiredDataOnly) {
  if (page < 0 || page >= kTimeSets) return 0;
  // PrintForm takes its page from here, so this call has to come first.
  m_nPrintPage = page;
  bool anyConfigured = false;
  if (m_pLRTData)
    for (const std::uint8_t phase : m_pLRTData->m_lrtPhases)
      anyConfigured = anyConfigured || phase != CDLRTData::kNotConfigured;
  // The test does not depend on the page: when only required data is wanted, one configured phase
  // keeps every time set, and none drops them all. Missing LRT data counts as none configured.
  return anyConfigured || !requiredDataOnly ? 2 : 0;
}

// A form made for printing shows each time set from its grid; it checks and stores nothing.
int CVLRTCompensationTimes::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  // Makes m_nTimeSet equal to the print page, so the ticked button and the grid printed below
  // belong to the same set.
  ShowTimeSet(m_nPrintPage);
  CVBaseFrm::PrintForm(painter, area, withValues, false);
  GridFormTemplate::PrintGrid(painter, *m_grids[static_cast<std::size_t>(m_nTimeSet)], area, withValues);
  // 1 tells that more time sets follow, 0 that this was the last.
  return m_nPrintPage < kTimeSets - 1 ? 1 : 0;
}

void CVLRTCompensationTimes::ShowFormPage(int page) {
  // A page out of range is ignored, which keeps the index into m_grids valid.
  if (page >= 0 && page < kTimeSets) ShowTimeSet(page);
}

QString CVLRTCompensationTimes::FormPageName(int page) {
  // Pages count from 0, so page 2 is named "Time Set C".
  return FormatText(LoadText(kTimeSetChoice), {QChar('A' + page)});
}

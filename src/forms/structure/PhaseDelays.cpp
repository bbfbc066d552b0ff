/*
 * Edits a table of phase delays, 30 rows at a time, through a working copy of four parallel byte
 * arrays. LoadFrmData fills that copy and must run before anything can be checked or stored.
 * ShowPage moves one page from the copy into the row members and controls; CheckPage goes the
 * other way, taking over entries that pass and adding an error line for those that fail. WriteBack
 * passes the copy to the data object only when the whole page was valid. A click on a page button
 * goes through this save first, while ShowFormPage and printing just switch the page shown.
 */
#include "forms/structure/PhaseDelays.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListView>
#include <QRadioButton>
#include <algorithm>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/EditMode.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPhaseDelays;
using PhaseFormTemplate::Column;
using PhaseFormTemplate::Kind;

constexpr int kInvalidFromStage = 40122;  // "The From Stage for phase delay %d is invalid.\r\n"
constexpr int kInvalidToStage = 40121;    // "The To Stage for phase delay %d is invalid.\r\n"
constexpr int kInvalidSeconds = 40123;    // "The time delay for phase delay %d is invalid.\r\n"
constexpr int kInvalidPhase = 40211;      // "The Phase specified for delay %d is invalid.\r\n"
constexpr int kMaxSeconds = static_cast<int>(CDPhaseDelays::kDelayRange.high);
// Pages 3 and 4 need KX512 issue 4.
constexpr unsigned kAllPagesIssue = 4;
// Stands for an empty number box in the row members. It lies outside the byte range, so it cannot
// be confused with a typed 255, which is checked as a number and refused.
constexpr int kBlank = INT_MAX;

// ---- template 175, in dialog units: the page buttons, then two blocks of 15 rows
constexpr int kFormWidth = 416;
constexpr int kBlockRows = 15;
constexpr int kBlockX[] = {12, 218};
constexpr int kHeadingTop = 30;
constexpr int kRowsTop = 56;
constexpr int kRowPitch = 14;

// Offsets are relative to the left edge of a block. The last column ends at 144 + 36 = 180, so the
// first block ends at 192, clear of the second, which starts at 218.
const Column kColumns[] = {
    {"No.", 0, 20, Kind::RowLabel, &Form::NumberId},
    {"Delay\nPhase", 24, 34, Kind::List, &Form::PhaseId},
    {"On Change\nfrom Stage", 62, 46, Kind::Digits, &Form::FromStageId},
    {"To\nStage", 112, 28, Kind::Digits, &Form::ToStageId},
    {"By (X)\nSeconds", 144, 36, Kind::Digits, &Form::SecondsId},
};

QString DelayMessage(int id, int delay) { return StringTable::Instance().Format(id, {delay}); }

// Reading past the end gives the fallback, so callers need no size check. The index must not be
// negative.
std::uint8_t Entry(const ByteArray& array, int i, std::uint8_t otherwise) {
  return i < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(i)] : otherwise;
}

// The stored array as 120 entries: one that a hand-edited file left short reads as unused rows.
ByteArray Padded(const ByteArray& stored, std::uint8_t otherwise) {
  // A stored array of 50 entries keeps 0 to 49 and gets the fallback in 50 to 119; one longer than
  // 120 is cut. CheckRow indexes the copies directly and depends on this full length.
  ByteArray copy(Form::kDelays, otherwise);
  std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), copy.size()), copy.begin());
  return copy;
}

}  // namespace

// The ids do not run on in one sequence, so each column needs its own steps. Here rows 0 to 14
// give 2014 to 2028, rows 15 to 17 give 2080 to 2082, and rows 18 to 29 give 2093 to 2104.
int CVPhaseDelays::NumberId(int row) {
  if (row < 15) return 2014 + row;
  if (row < 18) return 2080 + row - 15;
  return 2093 + row - 18;
}

int CVPhaseDelays::PhaseId(int row) { return row < 15 ? 2029 + row : 2105 + row - 15; }

// From-stage, to-stage and seconds boxes are numbered in turn along a row, hence the step of 3.
// Row 11 has 2077, 2078 and 2079, and row 12 resumes at 2083 because 2080 to 2082 are row numbers.
// Row 15 breaks the pattern with 2092, 2120 and 2121. ToStageId and SecondsId must keep the same
// breaks.
int CVPhaseDelays::FromStageId(int row) {
  if (row < 12) return 2044 + 3 * row;
  if (row < 15) return 2083 + 3 * (row - 12);
  if (row == 15) return 2092;
  return 2122 + 3 * (row - 16);
}

int CVPhaseDelays::ToStageId(int row) {
  if (row < 12) return 2045 + 3 * row;
  if (row < 15) return 2084 + 3 * (row - 12);
  if (row == 15) return 2120;
  return 2123 + 3 * (row - 16);
}

int CVPhaseDelays::SecondsId(int row) {
  if (row < 12) return 2046 + 3 * row;
  if (row < 15) return 2085 + 3 * (row - 12);
  if (row == 15) return 2121;
  return 2124 + 3 * (row - 16);
}

void CVPhaseDelays::BuildTemplate(CVBaseFrm& form) {
  const char* pages[] = {"Phase Delays 0-29", "Phase Delays 30-59", "Phase Delays 60-89",
                         "Phase Delays 90-119"};
  for (int page = 0; page < kPages; ++page)
    PhaseFormTemplate::Place(form, Kind::Radio, PageButtonId(page), QString::fromLatin1(pages[page]),
                             QRect(12 + page * 100, 14, 98, 10));
  // The left block holds page rows 0 to 14 and the right block rows 15 to 29.
  for (int block = 0; block < 2; ++block) {
    const int left = kBlockX[block];
    for (const Column& column : kColumns)
      PhaseFormTemplate::PlaceColumn(form, column, left, kHeadingTop, 22, kRowsTop, kRowPitch,
                                     block * kBlockRows, kBlockRows);
  }
  // The height is 56 + 15 * 14 + 8 = 274 dialog units.
  PhaseFormTemplate::Frame(form, kFormWidth, kRowsTop + kBlockRows * kRowPitch + 8);
}

CVPhaseDelays::CVPhaseDelays()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_phases(kDelays, kNone),
      m_fromStages(kDelays, kNone),
      m_toStages(kDelays, kNone),
      m_seconds(kDelays, 0),
      m_nStages(CDStages::NumStages()) {
  m_phaseChoices.fill(-1);
  // The exchange keeps the addresses of these array elements, so the arrays must stay in place as
  // long as the form lives. The phase lists are not part of the exchange; ShowPage and CheckRow
  // handle them directly.
  for (int row = 0; row < kRows; ++row)
    m_exchange.Add(NumberId(row), ExchangeKind::IntOrBlank, &m_rowNumbers[row])
        .Add(FromStageId(row), ExchangeKind::IntOrBlank, &m_fromValues[row])
        .Add(ToStageId(row), ExchangeKind::IntOrBlank, &m_toValues[row])
        .Add(SecondsId(row), ExchangeKind::IntOrBlank, &m_secondValues[row]);
  for (int page = 0; page < kPages; ++page)
    if (auto* button = qobject_cast<QRadioButton*>(Control(PageButtonId(page))))
      ConnectSlot(button, &QRadioButton::clicked, "CVPhaseDelays::OnPageButton",
                  [this, page] { OnPageButton(page); });
}

QComboBox* CVPhaseDelays::PhaseList(int row) const { return qobject_cast<QComboBox*>(Control(PhaseId(row))); }

void CVPhaseDelays::FillPhaseLists() {
  const QStringList entries = PhaseFormTemplate::PhaseEntries();
  for (int row = 0; row < kRows; ++row)
    if (QComboBox* list = PhaseList(row)) SetListEntries(list, entries);
}

void CVPhaseDelays::LoadFrmData() {
  m_nPage = 0;
  m_nPageCount = 2;
  m_pDelays = CDPhaseDelays::GetInstance();
  if (!m_pDelays) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhaseDelays object in CVPhaseDelays::LoadFrmData"));
    return;
  }
  // The lists need their entries before ShowPage selects one of them.
  FillPhaseLists();
  m_phases = Padded(m_pDelays->GetDelayPhases(), kNone);
  m_fromStages = Padded(m_pDelays->GetFromStages(), kNone);
  m_toStages = Padded(m_pDelays->GetToStages(), kNone);
  m_seconds = Padded(m_pDelays->GetDelays(), 0);
  CheckPageButton();
  // The later pages are shut first and opened only if the firmware test passes. Without a general
  // configuration object they stay shut and the page count stays 2.
  DisableItem(PageButtonId(2));
  DisableItem(PageButtonId(3));
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kAllPagesIssue)) {
    EnableItem(PageButtonId(2));
    EnableItem(PageButtonId(3));
    m_nPageCount = kPages;
  }
  ShowPage();
}

void CVPhaseDelays::Undo() { ShowPage(); }

void CVPhaseDelays::ShowPage() {
  for (int row = 0; row < kRows; ++row) {
    // Page 3, row 29 gives 30 * 3 + 29 = 119, the last delay.
    const int i = kRows * m_nPage + row;
    const auto at = static_cast<std::size_t>(row);
    const std::uint8_t phase = Entry(m_phases, i, kNone);
    const std::uint8_t from = Entry(m_fromStages, i, kNone);
    const std::uint8_t to = Entry(m_toStages, i, kNone);
    m_rowNumbers[at] = i;
    // Entry 0 of the list is the blank one, so phase 0 is choice 1 and phase 4 is choice 5.
    // CheckRow subtracts the 1 again.
    m_phaseChoices[at] = phase == kNone ? 0 : phase + 1;
    m_fromValues[at] = from == kNone ? kBlank : from;
    m_toValues[at] = to == kNone ? kBlank : to;
    m_secondValues[at] = Entry(m_seconds, i, 0);
    // A phase the list cannot show leaves it without a selection, and the row keeps the stored phase.
    if (QComboBox* list = PhaseList(row)) list->setCurrentIndex(m_phaseChoices[at]);
  }
  UpdateData(false);
}

// Makes the buttons follow m_nPage. After a refused click Qt has already checked the clicked
// button, so it must be put back. Calling setChecked does not emit clicked, so this does not lead
// back into OnPageButton.
void CVPhaseDelays::CheckPageButton() {
  for (int page = 0; page < kPages; ++page)
    if (auto* button = qobject_cast<QRadioButton*>(Control(PageButtonId(page)))) {
      // The buttons are one group: a checked button is cleared only by checking another.
      button->setAutoExclusive(false);
      button->setChecked(page == m_nPage);
      button->setAutoExclusive(true);
    }
}

void CVPhaseDelays::CheckRow(int row) {
  const int i = kRows * m_nPage + row;
  const auto at = static_cast<std::size_t>(row);
  const auto entry = static_cast<std::size_t>(i);

  const QComboBox* list = PhaseList(row);
  const int choice = list ? list->currentIndex() : 0;
  // An index of -1 means that nothing is selected, and the entry is then left alone. Choice 0
  // stores 255 and choice 1 stores phase 0.
  if (choice >= 0) m_phases[entry] = choice < 1 ? kNone : static_cast<std::uint8_t>(choice - 1);
  const bool hasPhase = m_phases[entry] != kNone;
  // A kept phase the list cannot show (from a file edited by hand) is no phase of the junction.
  if (!CDPhaseDelays::PhaseRange(CDPhases::NumPhases()).Allows(m_phases[entry]))
    AddErrorLine(DelayMessage(kInvalidPhase, i));

  const ValueRange stageRange = CDPhaseDelays::StageRange(m_nStages);
  // Returns whether the box was filled in, not whether its value was valid. An out-of-range stage
  // therefore gets its message here and is not reported again below as missing; the working copy
  // keeps its earlier value.
  const auto checkStage = [this, i, stageRange](int value, ByteArray& stages, int message) {
    if (value == kBlank) {
      stages[static_cast<std::size_t>(i)] = kNone;
      return false;
    }
    // A box holds a stage: 255 typed is no stage it takes.
    if (stageRange.Contains(value))
      stages[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    else
      AddErrorLine(DelayMessage(message, i));
    return true;
  };
  const bool hasFrom = checkStage(m_fromValues[at], m_fromStages, kInvalidFromStage);
  const bool hasTo = checkStage(m_toValues[at], m_toStages, kInvalidToStage);

  // An empty seconds box arrives as INT_MAX and fails the upper limit, so it is an error even on
  // an unused row. Such rows show 0 by default.
  const int seconds = m_secondValues[at];
  if (seconds >= 0 && seconds <= kMaxSeconds)
    m_seconds[entry] = static_cast<std::uint8_t>(seconds);
  else
    AddErrorLine(DelayMessage(kInvalidSeconds, i));

  // A row that names a phase or a stage must name all three.
  if ((hasFrom || hasTo) && !hasPhase) AddErrorLine(DelayMessage(kInvalidPhase, i));
  if (hasPhase || hasFrom || hasTo) {
    // A row with a phase and from-stage 3 but an empty to-stage gets just the to-stage message. A
    // wholly empty row passes these tests.
    if (!hasFrom) AddErrorLine(DelayMessage(kInvalidFromStage, i));
    if (!hasTo) AddErrorLine(DelayMessage(kInvalidToStage, i));
  }
}

void CVPhaseDelays::CheckPage() {
  // Fetches the typed numbers into the row members; without it CheckRow would test the values last
  // shown.
  UpdateData(true);
  for (int row = 0; row < kRows; ++row) CheckRow(row);
}

// Requires m_pDelays to be set and the page to have passed its checks. Each array is compared as a
// whole, and if it differs its 120 entries are all set again; unchanged arrays do not mark the
// data as changed.
void CVPhaseDelays::WriteBack() {
  using Setter = int (CDPhaseDelays::*)(std::uint8_t, std::uint8_t);
  const struct {
    const ByteArray& working;
    const ByteArray& stored;
    Setter set;
  } arrays[] = {
      {m_phases, m_pDelays->GetDelayPhases(), &CDPhaseDelays::SetDelayPhase},
      {m_fromStages, m_pDelays->GetFromStages(), &CDPhaseDelays::SetFromStage},
      {m_toStages, m_pDelays->GetToStages(), &CDPhaseDelays::SetToStage},
      {m_seconds, m_pDelays->GetDelays(), &CDPhaseDelays::SetDelay},
  };
  for (const auto& array : arrays) {
    if (!ByteArraysDiffer(array.working, array.stored)) continue;
    for (int i = 0; i < kDelays; ++i)
      (m_pDelays->*array.set)(static_cast<std::uint8_t>(i), array.working[static_cast<std::size_t>(i)]);
    m_bDataChanged = true;
  }
}

bool CVPhaseDelays::SaveFrmData() {
  StartValidation();
  if (!m_pDelays) return true;  // nothing was loaded: nothing to check or store
  CheckPage();
  // Collects the outcome of the error lines added since StartValidation, so CheckPage has to run
  // between the two calls.
  const bool valid = FinishValidation();
  if (valid) WriteBack();
  // The edit mode may be absent or showing another form, and its error window is updated only for
  // this one.
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
  return valid;
}

void CVPhaseDelays::OnPageButton(int page) {
  if (page == m_nPage || page >= m_nPageCount) {
    CheckPageButton();
    return;
  }
  // Saving works on the page still shown, so m_nPage may change only afterwards. If the save is
  // refused, the user stays on the page with the errors.
  if (!SaveFrmData()) {
    CheckPageButton();
    return;
  }
  m_nPage = page;
  CheckPageButton();
  ShowPage();
}

void CVPhaseDelays::ShowFormPage(int page) {
  if (page < 0 || page >= m_nPageCount) return;
  m_nPage = page;
  CheckPageButton();
  ShowPage();
}

QString CVPhaseDelays::FormPageName(int page) { return ControlText(Control(PageButtonId(page))); }

// Returns 0 for a page that does not exist, 2 for one to print, and 1 for a page without any phase
// when only required data is wanted. The page number is remembered for PrintForm, which checks its
// range again.
int CVPhaseDelays::PreparePrintPage(int page, bool requiredDataOnly) {
  m_nPrintPage = page;
  if (page < 0 || page >= m_nPageCount) return 0;
  for (int i = kRows * page; i < kRows * (page + 1); ++i)
    if (Entry(m_phases, i, kNone) != kNone) return 2;
  return requiredDataOnly ? 1 : 2;
}

int CVPhaseDelays::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  if (m_nPrintPage != m_nPage && m_nPrintPage >= 0 && m_nPrintPage < m_nPageCount) {
    m_nPage = m_nPrintPage;
    CheckPageButton();
    ShowPage();
  }
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // With two pages, page 0 returns 1 and page 1 returns 0. The form stays on the page just
  // printed.
  return m_nPrintPage < m_nPageCount - 1 ? 1 : 0;
}

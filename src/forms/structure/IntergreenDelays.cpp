/*
 * Edits a list of intergreen delays one page of rows at a time, together with the mode boxes that
 * apply to the whole list. LoadFrmData copies the stored lists into working copies, and ShowPage
 * moves one page of them into the row fields and controls. ChangePage goes the other way: it reads
 * the controls, checks each row, renames the I/O lines and takes the page into the working copies.
 * SaveFrmData runs ChangePage on the current page and then WriteBack, which alone changes the
 * stored delays. The I/O line names are changed earlier, as each page is accepted.
 */
#include "forms/structure/IntergreenDelays.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>

#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/PhaseListText.h"
#include "forms/dialogs/SelectPhases.h"
#include "forms/framework/EditMode.h"
#include "forms/io/SignalNames.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVIntergreenDelays;
using PhaseFormTemplate::Column;
using PhaseFormTemplate::Kind;

constexpr int kNoValidationErrors = 40404;
constexpr int kErrorsHeading = 40648;  // "The following errors exist on this form:\r\n\r\n"
constexpr int kRowHeading =
    42297;  // "Configuration of Delay %d has started but the following issues exist:\r\n"
constexpr int kInvalidDescription = 42291;   // "The description contains invalid characters."
constexpr int kInvalidMaxPeriod = 42292;     // "Maximum Intergreen Period must be between 0 and 255."
constexpr int kNoDetectorName = 42295;       // "Detector Input Name not provided."
constexpr int kInvalidDetectorName = 42298;  // "Detector Input Name invalid."
constexpr int kInvalidLrtMnemonic =
    42474;  // "LRT<unit>IGD mnemonic must be used where <unit> is the number 0 - 15."
constexpr int kSelectGainingPhases = 42290;  // "Select Gaining Phases"
constexpr int kDelaysPage = 92415;           // "Delays %s": the page as its list names it
constexpr int kNoLineText =
    40028;  // "The following Signal Name(s) could not be allocated an I/O line.\r\n%s..."
constexpr std::uint32_t kNoPhase = 255;
constexpr int kMaxPeriod = 255;
constexpr int kLrtUnits = 16;
constexpr int kUnreadable = -1;
const char kLineEnd[] = "\r\n";

// While this is empty, RunPicker executes the dialog itself; a runner set through SetPickerRunner
// answers in its place.
Form::PickerRunner g_pickerRunner;

int RunPicker(PickerDialog& picker) { return g_pickerRunner ? g_pickerRunner(picker) : picker.exec(); }

// The modes in the order of the stored bytes: the box, its label and whether its facility is enabled.
struct ModeBox {
  int id;
  const char* label;
  bool (*enabled)(const CDSiteData& site);
};
// The position in this table is the index into the stored m_igAutoMax bytes, so reordering it
// would attach stored settings to other modes. The ids do not follow the order throughout (MOVA is
// 3158, LRT 3157), so a box's id has to be looked up here and cannot be computed from the mode.
const ModeBox kModeBoxes[Form::kModes] = {
    {3147, "Manual", [](const CDSiteData& s) { return s.GetMCReqd() != 0; }},
    {3148, "CLF", [](const CDSiteData& s) { return s.GetCLFReqd() != 0 || s.GetNBTCLFReqd() != 0; }},
    {3149, "UTC", [](const CDSiteData& s) { return s.GetUTCReqd() != 0; }},
    {3150, "Hurry Call", [](const CDSiteData& s) { return s.GetHCReqd() != 0; }},
    {3151, "Priority", [](const CDSiteData& s) { return s.GetBPReqd() != 0; }},
    {3152, "Emergency Vehicle", [](const CDSiteData& s) { return s.GetEVReqd() != 0; }},
    {3153, "VA", [](const CDSiteData& s) { return s.GetVAReqd() != 0; }},
    {3154, "Fixed Time", [](const CDSiteData&) { return true; }},
    {3155, "Part Time", [](const CDSiteData& s) { return s.GetPTReqd() != 0; }},
    {3156, "Manual Step On", [](const CDSiteData& s) { return s.GetMSOReqd() != 0; }},
    {3158, "MOVA", [](const CDSiteData& s) { return s.GetMOVAMode() != 0; }},
    {3157, "LRT", [](const CDSiteData& s) { return s.GetLRTModeRequired() != 0; }},
};

// ---- template 263, in dialog units: the page list, 16 rows, the mode boxes
constexpr int kFormWidth = 404;
constexpr int kHeadingTop = 46;
constexpr int kRowsTop = 74;
constexpr int kRowPitch = 14;
// With 16 rows this is 74 + 16 * 14 + 6 = 304, so the mode boxes move down by themselves if rows
// are added.
constexpr int kModesTop = kRowsTop + Form::kRows * kRowPitch + 6;

const Column kColumns[] = {
    {"Detector\nInput Name", 28, 62, Kind::Edit, &Form::DetectorNameId},
    {"Losing\nPhase", 94, 34, Kind::List, &Form::LosingPhaseId},
    {"Gaining\nPhase(s)", 132, 72, Kind::Edit, &Form::GainingPhasesId},
    {"Maximum\nIntergreen\nDelay Period", 208, 50, Kind::Digits, &Form::MaxPeriodId},
    {"Delay Description", 262, 134, Kind::Edit, &Form::DescriptionId},
};

// The name of a detector input on the I/O lines: a "*" reference to a conditioning value takes no line.
QString IOSignalOf(const QString& name) { return name.startsWith(QLatin1Char('*')) ? QString() : name; }

// "*LRT<unit>IGD" with a unit of 0 to 15, nothing around it.
bool IsLrtMnemonic(const QString& name) {
  // The pattern lets through any one or two digits, so the unit is compared afterwards: "*LRT7IGD"
  // passes, "*LRT16IGD" matches the pattern but fails the comparison.
  static const QRegularExpression pattern(QStringLiteral("^\\*LRT([0-9]{1,2})IGD$"));
  const QRegularExpressionMatch match = pattern.match(name);
  return match.hasMatch() && match.captured(1).toInt() < kLrtUnits;
}

template <typename T>
T EntryOf(const QList<T>& list, int i, const T& otherwise) {
  // Only the upper end is checked, so i must not be negative. The fallback lets ShowPage show
  // blank rows while the lists are still empty.
  return i < list.size() ? list.at(i) : otherwise;
}
std::uint32_t EntryOf(const UIntArray& array, int i, std::uint32_t otherwise) {
  return i < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(i)] : otherwise;
}

// Cuts or fills the list to exactly kDelays entries, so that TakePage can assign by delay number
// without checking the size.
QStringList PaddedTexts(const QStringList& stored) {
  QStringList copy = stored.mid(0, Form::kDelays);
  while (copy.size() < Form::kDelays) copy.append(QString());
  return copy;
}

// Does the same for numbers. The filler has to mean "none" for the list concerned: kNoPhase for
// losing phases, since 0 is a real phase there, and 0 for gaining masks and periods.
UIntArray PaddedNumbers(const UIntArray& stored, std::uint32_t otherwise) {
  UIntArray copy(Form::kDelays, otherwise);
  std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), copy.size()), copy.begin());
  return copy;
}

}  // namespace

// The mode must be from 0 to kModes - 1; it is not checked.
int CVIntergreenDelays::ModeBoxId(int mode) { return kModeBoxes[mode].id; }

void CVIntergreenDelays::SetPickerRunner(PickerRunner runner) { g_pickerRunner = std::move(runner); }

void CVIntergreenDelays::BuildTemplate(CVBaseFrm& form) {
  PhaseFormTemplate::Place(form, Kind::Group, 0, QStringLiteral("Delays"), QRect(8, 15, 76, 29));
  auto* pages = qobject_cast<QComboBox*>(
      PhaseFormTemplate::Place(form, Kind::List, kPageListId, QString(), QRect(16, 28, 60, 12)));
  pages->addItems(
      {QStringLiteral("0-15"), QStringLiteral("16-31"), QStringLiteral("32-47"), QStringLiteral("48-63")});
  for (const Column& column : kColumns)
    PhaseFormTemplate::PlaceColumn(form, column, 0, kHeadingTop, 26, kRowsTop, kRowPitch, 0, kRows);
  for (int row = 0; row < kRows; ++row)
    PhaseFormTemplate::Place(form, Kind::Label, NumberId(row), QString(),
                             QRect(12, kRowsTop + row * kRowPitch + 2, 14, 10));
  PhaseFormTemplate::Place(form, Kind::Group, 0, QStringLiteral("Auto Extend To Max"),
                           QRect(8, kModesTop, kFormWidth - 16, 56));
  for (int mode = 0; mode < kModes; ++mode)
    PhaseFormTemplate::Place(form, Kind::Check, kModeBoxes[mode].id,
                             QString::fromLatin1(kModeBoxes[mode].label),
                             QRect(16 + (mode % 4) * 96, kModesTop + 12 + (mode / 4) * 14, 92, 10));
  PhaseFormTemplate::Frame(form, kFormWidth, kModesTop + 64);
}

CVIntergreenDelays::CVIntergreenDelays() : CVBaseFrm(kTemplateId, &BuildTemplate) {
  // -1 is the list index for "no selection", which holds until ShowPage fills the rows.
  m_rowLosing.fill(-1);
  for (int row = 0; row < kRows; ++row) {
    // The exchange keeps the addresses of the row fields, and UpdateData moves text between them
    // and the boxes. The losing phase list is not part of it: ShowPage sets that list and
    // RowIssues and TakePage read it directly.
    m_exchange.Add(DescriptionId(row), ExchangeKind::Text, &m_rowDescriptions[row])
        .Add(GainingPhasesId(row), ExchangeKind::Text, &m_rowGaining[row])
        .Add(DetectorNameId(row), ExchangeKind::Text, &m_rowNames[row])
        .Add(MaxPeriodId(row), ExchangeKind::IntOrBlank, &m_rowMaxPeriods[row]);
    // The activated signal comes only from a choice by the user, so ShowPage can set the list
    // without OnLosingPhase filling in gaining phases.
    if (QComboBox* list = LosingList(row))
      ConnectSlot(list, &QComboBox::activated, "CVIntergreenDelays::OnLosingPhase",
                  [this, row] { OnLosingPhase(row); });
    if (QWidget* gaining = Control(GainingPhasesId(row))) gaining->installEventFilter(this);
  }
  // Unlike activated, currentIndexChanged is also sent when code sets the index, which is why
  // ShowPageChoice raises m_bShowingPage around its call.
  if (QComboBox* pages = PageList())
    ConnectSlot(pages, &QComboBox::currentIndexChanged, "CVIntergreenDelays::OnPageChoice",
                [this] { OnPageChoice(); });
}

CVIntergreenDelays::~CVIntergreenDelays() = default;

QComboBox* CVIntergreenDelays::LosingList(int row) const {
  return qobject_cast<QComboBox*>(Control(LosingPhaseId(row)));
}

QComboBox* CVIntergreenDelays::PageList() const { return qobject_cast<QComboBox*>(Control(kPageListId)); }

void CVIntergreenDelays::LoadFrmData() {
  m_pData = CDExtendAllRed::GetInstance();
  m_pIO = CDInputsOutputs::GetInstance();
  // Without the data object m_pData stays null, and SaveFrmData, OnPageChoice and ShowFormPage
  // test for that before they go on.
  if (!m_pData) return;
  m_descriptions = PaddedTexts(m_pData->m_igDescriptions);
  m_losingPhases = PaddedNumbers(m_pData->m_igFromPhases, kNoPhase);
  m_gainingPhases = PaddedNumbers(m_pData->m_igToPhases, 0);
  m_detectorNames = PaddedTexts(m_pData->m_igInputNames);
  m_maxPeriods = PaddedNumbers(m_pData->m_igMaxTimes, 0);
  // Records the name each delay holds on the I/O lines, by delay number. UpdateIONames compares
  // against it and updates it when a change is accepted.
  m_ioNames.clear();
  for (const QString& name : m_detectorNames) m_ioNames.append(IOSignalOf(name));

  const QStringList entries = PhaseFormTemplate::PhaseEntries();
  for (int row = 0; row < kRows; ++row) {
    // The test keeps the ids from being added again when the form loads a second time, as after an
    // Undo.
    for (int id : {LosingPhaseId(row), GainingPhasesId(row)})
      if (!m_quietInitIds.contains(id)) m_quietInitIds.append(id);
    if (QComboBox* list = LosingList(row)) SetListEntries(list, entries);
  }
  m_nPage = 0;
  const CDSiteData* site = CDSiteData::GetPointer();
  for (int mode = 0; mode < kModes; ++mode) {
    auto* box = qobject_cast<QCheckBox*>(Control(kModeBoxes[mode].id));
    if (!box) continue;
    const auto at = static_cast<std::size_t>(mode);
    // A mode beyond the end of the stored bytes shows as unchecked.
    box->setChecked(at < m_pData->m_igAutoMax.size() && m_pData->m_igAutoMax[at] != 0);
    // A box is disabled when its facility is off or there is no site data, but it still shows the
    // stored setting and WriteBack still reads it.
    box->setEnabled(site && kModeBoxes[mode].enabled(*site));
  }
  ShowPage();
  ApplyQuietInitialisation();
}

void CVIntergreenDelays::ShowPageChoice() {
  // setCurrentIndex sends its signal before it returns, so the flag only needs to be up during the
  // call. Without it OnPageChoice would take the code's own change for a choice by the user.
  m_bShowingPage = true;
  if (QComboBox* pages = PageList()) pages->setCurrentIndex(m_nPage);
  m_bShowingPage = false;
}

void CVIntergreenDelays::ShowPage() {
  for (int row = 0; row < kRows; ++row) {
    // The delay number runs on across the pages: with 16 rows, row 3 of page 2 is delay 35.
    const int d = kRows * m_nPage + row;
    const auto at = static_cast<std::size_t>(row);
    // The list has the entry for no phase at index 0, so phases sit one higher: a stored 255
    // selects entry 0, phase 2 selects entry 3, and a number above 255 selects nothing (-1).
    const std::uint32_t losing = EntryOf(m_losingPhases, d, kNoPhase);
    SetControlText(Control(NumberId(row)), QString::number(d));
    m_rowDescriptions[at] = EntryOf(m_descriptions, d, QString());
    // A phase no list entry names (from a hand-edited file) selects nothing.
    m_rowLosing[at] = losing == kNoPhase ? 0 : losing < kNoPhase ? static_cast<int>(losing) + 1 : -1;
    m_rowGaining[at] = PhaseMaskToString(static_cast<int>(EntryOf(m_gainingPhases, d, 0)));
    m_rowNames[at] = EntryOf(m_detectorNames, d, QString());
    // Capping at INT_MAX keeps a huge stored number from turning negative as an int. It stays
    // above 255, so RowIssues reports it.
    m_rowMaxPeriods[at] = static_cast<int>(std::min<std::uint32_t>(EntryOf(m_maxPeriods, d, 0), INT_MAX));
    // A phase the list cannot show leaves it without a selection, and the row keeps the stored phase.
    if (QComboBox* list = LosingList(row)) list->setCurrentIndex(m_rowLosing[at]);
  }
  ShowPageChoice();
  UpdateData(false);
}

// Returns the row's messages under a heading with its delay number, or an empty string when the
// row is in order or not started. It reads the row fields, so UpdateData(true) must have run
// first; only the losing phase comes from its list.
QString CVIntergreenDelays::RowIssues(int row) const {
  const auto at = static_cast<std::size_t>(row);
  const QString& description = m_rowDescriptions[at];
  const QComboBox* list = LosingList(row);
  const int choice = list ? list->currentIndex() : -1;
  // A list that could not show the stored phase keeps it.
  const int d = kRows * m_nPage + row;
  // Undoes the mapping of ShowPage: entry 3 is phase 2 and entry 0 is no phase.
  const std::uint32_t losing = choice < 0    ? EntryOf(m_losingPhases, d, kNoPhase)
                               : choice == 0 ? kNoPhase
                                             : static_cast<std::uint32_t>(choice - 1);
  const QString& gaining = m_rowGaining[at];
  const QString& name = m_rowNames[at];
  const int maxPeriod = m_rowMaxPeriods[at];
  // Any period but 0 starts the row, so that one outside 0 to 255 is reported instead of stored.
  const bool started = !description.trimmed().isEmpty() || losing != kNoPhase || !gaining.isEmpty() ||
                       !name.isEmpty() || (maxPeriod != 0 && maxPeriod != kBlank);
  if (!started) return {};

  QString issues;
  const auto add = [&issues](int id) { issues += LoadText(id) + QLatin1String(kLineEnd); };
  // The description is stored in a comma-separated list.
  if (!IsStorableListItem(description)) add(kInvalidDescription);
  // A blank box counts as no gaining phases and is not passed to the list parser.
  const std::uint32_t gainingMask =
      gaining.trimmed().isEmpty() ? 0 : static_cast<std::uint32_t>(PhaseListToMask(gaining));
  for (int fault : CDExtendAllRed::IGRowPhaseFaults(losing, gainingMask, CDPhases::NumPhases())) add(fault);
  // A name that contains both "*LRT" and "IGD" is judged only by the exact mnemonic, so
  // "*LRT16IGD" gets the LRT message and not the general one. Other names must be a valid field
  // reference and fit the comma-separated list.
  if (name.isEmpty()) {
    add(kNoDetectorName);
  } else if (name.contains(QLatin1String("*LRT")) && name.contains(QLatin1String("IGD"))) {
    if (!IsLrtMnemonic(name)) add(kInvalidLrtMnemonic);
  } else if (!ValidateFieldReference(name, false, true, true, true) || !IsStorableListItem(name)) {
    // The name is stored in a comma-separated list too.
    add(kInvalidDetectorName);
  }
  // This also catches kUnreadable, the -1 that ChangePage leaves for a box that holds no number.
  if (maxPeriod < 0 || maxPeriod > kMaxPeriod) add(kInvalidMaxPeriod);
  if (issues.isEmpty()) return {};
  return StringTable::Instance().Format(kRowHeading, {d}) + issues + QLatin1String(kLineEnd);
}

// Brings the I/O lines into step with the names on the current page. Returns false, with the
// refused names added to the error text, when a line could not be changed. ChangePage calls it
// only when no row has issues, so faulty names do not reach the lines.
bool CVIntergreenDelays::UpdateIONames() {
  RefusedSignalNames refused;
  for (int row = 0; row < kRows; ++row) {
    const int d = kRows * m_nPage + row;
    const QComboBox* list = LosingList(row);
    const bool chosen = list && list->currentIndex() > 0;
    // A row with no losing phase chosen is passed over unless the stored delay has one; in that
    // case its line may still need a new name or an empty one.
    if (!chosen && EntryOf(m_pData->m_igFromPhases, d, kNoPhase) == kNoPhase) continue;
    const QString name = IOSignalOf(m_rowNames[static_cast<std::size_t>(row)]);
    // A reference, so the assignment at the end of the loop records the accepted name. If another
    // row is refused, the next attempt finds this one equal and does not submit it again.
    QString& onLine = m_ioNames[d];
    if (name == onLine) continue;
    if (ChangeSignalName(m_pIO, onLine, name, kDetectorUsage, d, 'I', false, false) != 0) {
      refused.Add(name);
      continue;
    }
    onLine = name;
  }
  if (!refused.AnyRefused()) return true;
  m_strErrorText += FormatText(LoadText(kNoLineText), {refused.Names().trimmed()}) + QLatin1String(kLineEnd);
  return false;
}

// Copies the row fields into the working copies at the delay numbers of m_nPage. ChangePage calls
// it after the checks, while m_nPage is still the page being left.
void CVIntergreenDelays::TakePage() {
  for (int row = 0; row < kRows; ++row) {
    const int d = kRows * m_nPage + row;
    const auto at = static_cast<std::size_t>(row);
    const QComboBox* list = LosingList(row);
    const int choice = list ? list->currentIndex() : -1;
    // With no selection the list could not show the stored phase, so the working copy keeps it.
    if (choice >= 0)
      m_losingPhases[static_cast<std::size_t>(d)] =
          choice < 1 ? kNoPhase : static_cast<std::uint32_t>(choice - 1);
    m_gainingPhases[static_cast<std::size_t>(d)] =
        static_cast<std::uint32_t>(PhaseListToMask(m_rowGaining[at]));
    m_descriptions[d] = m_rowDescriptions[at];
    m_detectorNames[d] = m_rowNames[at];
    // Only a row that is not started can hold a blank period: it stores none.
    const int period = m_rowMaxPeriods[at];
    m_maxPeriods[static_cast<std::size_t>(d)] =
        period >= 0 && period <= kMaxPeriod ? static_cast<std::uint32_t>(period) : 0;
  }
}

// Checks and takes the current page, then shows the requested one. On failure the old page stays
// with its entries. The page must be within range, and passing the current page, as SaveFrmData
// does, checks and takes it without moving.
bool CVIntergreenDelays::ChangePage(int page) {
  m_bValid = true;
  m_strIntegerError.clear();
  // The heading alone stands for "no errors": the result below is found by comparing the text with
  // it, so only row messages may be added before that comparison.
  m_strErrorText = LoadText(kErrorsHeading);
  // A period box that does not read as a number keeps this, which no period can be.
  m_rowMaxPeriods.fill(kUnreadable);
  UpdateData(true);
  // The loop goes on after a faulty row, so the engineer sees the issues of the whole page
  // together.
  for (int row = 0; row < kRows; ++row) {
    const QString issues = RowIssues(row);
    if (issues.isEmpty()) continue;
    m_bValid = false;
    m_strErrorText += issues;
  }
  // A period box that cannot be read gets its row's period message, not the integer message.
  m_bValid = m_strErrorText == LoadText(kErrorsHeading) && UpdateIONames();
  if (m_bValid) {
    // This order matters: TakePage and ShowPage both work out delay numbers from m_nPage. Changing
    // the page first would store the old rows under the new page's delays.
    TakePage();
    m_nPage = page;
    ShowPage();
  } else {
    // The list already shows the page the user picked, so it is set back to the one still on
    // screen.
    ShowPageChoice();
    if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
  }
  return m_bValid;
}

// Assigns only the lists that differ from the stored ones, so saving an unaltered form does not
// mark the data as changed on their account. A stored list of another length differs from its
// padded copy and is replaced at full length.
void CVIntergreenDelays::WriteBack() {
  if (m_descriptions != m_pData->m_igDescriptions) {
    m_pData->m_igDescriptions = m_descriptions;
    m_bDataChanged = true;
  }
  if (m_detectorNames != m_pData->m_igInputNames) {
    m_pData->m_igInputNames = m_detectorNames;
    m_bDataChanged = true;
  }
  // The three number lists share a type, so one loop over pointer pairs handles them; the pointers
  // make the assignment reach the stored list.
  for (auto [working, stored] : {std::pair{&m_losingPhases, &m_pData->m_igFromPhases},
                                 std::pair{&m_gainingPhases, &m_pData->m_igToPhases},
                                 std::pair{&m_maxPeriods, &m_pData->m_igMaxTimes}}) {
    if (*working == *stored) continue;
    *stored = *working;
    m_bDataChanged = true;
  }
  ByteArray& autoMax = m_pData->m_igAutoMax;
  // Missing modes are added as 0, which reads as unchecked just as in LoadFrmData, so the growth
  // alone is not marked as a change.
  if (autoMax.size() < static_cast<std::size_t>(kModes)) autoMax.resize(kModes, 0);
  for (int mode = 0; mode < kModes; ++mode) {
    const auto* box = qobject_cast<QCheckBox*>(Control(kModeBoxes[mode].id));
    if (!box) continue;
    const std::uint8_t state = box->isChecked() ? 1 : 0;
    // Only on or off is compared: a stored 5 with its box checked stays 5 and is no change.
    if ((autoMax[static_cast<std::size_t>(mode)] != 0) == (state != 0)) continue;
    autoMax[static_cast<std::size_t>(mode)] = state;
    m_bDataChanged = true;
  }
}

bool CVIntergreenDelays::SaveFrmData() {
  if (!m_pData) {
    m_bValid = true;
    return true;  // nothing was loaded: nothing to check or store
  }
  // Pages left through ChangePage were checked at that time, so only the current one remains to be
  // read and checked.
  if (!ChangePage(m_nPage)) return false;
  // Replaces the bare heading that a successful ChangePage leaves in the error text.
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteBack();
  return true;
}

void CVIntergreenDelays::OnPageChoice() {
  if (m_bShowingPage || !m_pData) return;
  const QComboBox* pages = PageList();
  const int page = pages ? pages->currentIndex() : m_nPage;
  // An index of -1 means the list has no selection. The current page needs no change.
  if (page < 0 || page >= kPages || page == m_nPage) return;
  ChangePage(page);
}

// Suggests gaining phases for a newly chosen losing phase: those that conflict with it in the
// matrix. An empty gaining box is required, so entries already made are kept.
void CVIntergreenDelays::OnLosingPhase(int row) {
  const QComboBox* list = LosingList(row);
  const CDOppConPhases* matrix = CDOppConPhases::GetPointer();
  if (!list || list->currentIndex() < 1 || !matrix) return;
  auto* gaining = qobject_cast<QLineEdit*>(Control(GainingPhasesId(row)));
  if (!gaining || !gaining->text().isEmpty()) return;
  // Entry 0 was ruled out above, so this is a phase number from 0.
  const int losing = list->currentIndex() - 1;
  if (losing >= matrix->GetRowCount()) return;
  QStringList conflicting;
  // The matrix may have fewer columns than there are phases, so the smaller count ends the loop.
  for (int phase = 0; phase < std::min<int>(CDPhases::NumPhases(), matrix->GetColCount()); ++phase)
    if (matrix->IsConflicting(losing, phase)) conflicting.append(GetPhaseLetter(phase));
  // Only the box changes here; the row field follows when ChangePage next calls UpdateData(true).
  gaining->setText(conflicting.join(QLatin1Char(',')));
}

void CVIntergreenDelays::SelectGainingPhases(int row) {
  auto* gaining = qobject_cast<QLineEdit*>(Control(GainingPhasesId(row)));
  if (!gaining) return;
  CVSelectPhases picker(this);
  picker.SetPrompt(kSelectGainingPhases);
  picker.SetMaxSelection(CVSelectPhases::kPhaseCount);
  // The picker opens with the phases already in the box, and cancelling it leaves the box as it
  // was.
  picker.SetSelectedMask(PhaseListToMask(gaining->text()));
  picker.SetVisibleRange(0, CDPhases::NumPhases() - 1);
  if (RunPicker(picker) != QDialog::Accepted) return;
  gaining->setText(PhaseMaskToString(picker.GetSelectedMask()));
}

bool CVIntergreenDelays::eventFilter(QObject* watched, QEvent* event) {
  // The picker opens when the engineer moves into the box, not when the
  // focus comes back to it as the picker closes.
  if (event->type() == QEvent::FocusIn) {
    // Only a click, Tab or Shift+Tab counts as moving in; focus returning from a closed window has
    // another reason, and reacting to it would open the picker again and again.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
      for (int row = 0; row < kRows; ++row)
        if (watched == Control(GainingPhasesId(row)) && static_cast<QWidget*>(watched)->isEnabled()) {
          RunCommand("CVIntergreenDelays::SelectGainingPhases", [this, row] { SelectGainingPhases(row); });
          break;
        }
  }
  // The event is passed on even after the picker has run, so the box still handles its own focus
  // change.
  return CVBaseFrm::eventFilter(watched, event);
}

void CVIntergreenDelays::wheelEvent(QWheelEvent* event) {
  // The wheel steps through the pages.
  if (QComboBox* pages = PageList(); pages && pages->isEnabled()) {
    pages->setFocus(Qt::OtherFocusReason);
    // The list turns the wheel step into a new index, which reaches OnPageChoice. Paging by wheel
    // therefore goes through the same checks as a choice from the list.
    QApplication::sendEvent(pages, event);
    return;
  }
  CVBaseFrm::wheelEvent(event);
}

// Moves to a page straight from the working copies, without the checking and taking over that
// ChangePage does. Pages out of range and a form without data are ignored.
void CVIntergreenDelays::ShowFormPage(int page) {
  if (page < 0 || page >= kPages || !m_pData) return;
  m_nPage = page;
  ShowPageChoice();
  ShowPage();
}

QString CVIntergreenDelays::FormPageName(int page) {
  const QComboBox* pages = PageList();
  const QString shown = pages && page >= 0 && page < pages->count() ? pages->itemText(page) : QString();
  return FormatText(LoadText(kDelaysPage), {shown});
}

// Remembers the page for PrintForm and tells whether to print it. The answer is 2 when a delay on
// it has a losing phase or when empty pages are wanted too, 1 for an empty page with others after
// it, and 0 for an empty last page or one out of range.
int CVIntergreenDelays::PreparePrintPage(int page, bool requiredDataOnly) {
  m_nPrintPage = page;
  if (page < 0 || page >= kPages) return 0;
  // This looks at the working copies, so a losing phase chosen on screen counts only once
  // ChangePage has taken it.
  for (int d = kRows * page; d < kRows * (page + 1); ++d)
    if (EntryOf(m_losingPhases, d, kNoPhase) != kNoPhase) return 2;
  if (!requiredDataOnly) return 2;
  return page < kPages - 1 ? 1 : 0;
}

int CVIntergreenDelays::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // The base prints the controls as they stand, so the prepared page has to be shown first. It
  // remains the current page afterwards.
  if (m_nPrintPage != m_nPage && m_nPrintPage >= 0 && m_nPrintPage < kPages) {
    m_nPage = m_nPrintPage;
    ShowPage();
  }
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // 1 means that further pages follow, 0 that this was the last.
  return m_nPage < kPages - 1 ? 1 : 0;
}

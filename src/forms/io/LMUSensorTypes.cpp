/*
 * Shows the lamp sensors in use as a paged table and lets the user choose a load type, an LLF
 * profile and an LED setting for each. LoadFrmData reads the data objects, fills the drop-down
 * lists, builds m_list and shows its first page. From there values go from m_list to the row
 * arrays (ShowPage) and on to the controls (UpdateData); SelectPage brings them back the same way
 * before it changes page. m_list therefore holds the edits of all pages, and the data object
 * changes only when SaveFrmData calls WriteData.
 */
#include "forms/io/LMUSensorTypes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/ELVLoadTypes.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LVLoadTypes.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/io/LmuDriveTable.h"
#include "forms/io/LmuSensorTypeTable.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kErrorsHeading = 40648;       // "The following errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kNoneText = 40058;            // "None"
constexpr int kAutoText = 42093;            // "Auto"
constexpr int kPageName = 92244;            // "Page %d": a page as the page list numbers it
constexpr int kEnabledText = 42499;         // "Enabled"
constexpr int kFirstPhaseLetter = 40321;
const char kLineEnd[] = "\r\n";

// The byte for "none": a sensor whose type is 255 is not listed, and 255 is also what is stored
// for no CLS signal and no LLF profile.
constexpr std::uint8_t kNoType = 255;
constexpr int kProfiles = 8;
// The LED R+W entries: "Auto", then "Enabled" where the controller has it.
constexpr int kLedAuto = 0;
constexpr int kLedEnabled = 1;
constexpr int kOnBoardPerCard = 8;
constexpr int kExternalPerCard = 4;
// Sensors 1 to 32 are the on-board ones; external sensors follow from 33, four to a card.
constexpr int kOnBoardSensors = 32;
constexpr int kLastSensor = 48;
constexpr int kLastSensorPelkoElv = 96;
// LED R+W needs KX512 issue 31 on a Murv, or 47514 issue 6.
constexpr unsigned kLedMurvIssue = 31;
constexpr unsigned kLedIssue = 6;

using T = CVLMUSensorTypes;

constexpr T::RowIds Run(int first) {
  T::RowIds ids{};
  for (int r = 0; r < T::kRows; ++r) ids[static_cast<std::size_t>(r)] = first + r;
  return ids;
}

// ---------------------------------------------------------------- template
// 275, in dialog units

constexpr int kFirstRowTop = 34;
// Sixteen rows of 14 units from 34 put the last row at 244. Its lists are 12 high and end at 256,
// just above the page group at 258.
constexpr int kRowHeight = 14;

// The context has to match the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the source text.
QString Translated(const char* text) { return QCoreApplication::translate("CVLMUSensorTypes", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int id, int x, int y, int w,
              Qt::Alignment align = Qt::AlignLeft) {
  auto* label = AddLabel(form, id, text, FromDialogUnits(x, y, w, 10));
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVLMUSensorTypes", "LMU Sensor Load Types")),
           FromDialogUnits(7, 4, 498, 296));
  const struct {
    const char* text;
    int x, w;
  } headings[] = {
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Sensor"), 14, 30},
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Phase"), 48, 40},
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Sensor Type"), 92, 116},
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Load Type"), 210, 156},
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "LLF Profile"), 370, 74},
      {QT_TRANSLATE_NOOP("CVLMUSensorTypes", "LED R+W"), 448, 50},
  };
  for (const auto& h : headings) Label(form, Translated(h.text), 0, h.x, 20, h.w, Qt::AlignHCenter);
  for (int r = 0; r < T::kRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    const int top = kFirstRowTop + r * kRowHeight;
    // The row number is only the initial text: this label is in the exchange, so ShowPage replaces
    // it with the sensor number.
    Label(form, QString::number(r + 1), T::SensorIds()[i], 14, top + 1, 26, Qt::AlignRight);
    Label(form, QString(), T::PhaseIds()[i], 48, top + 1, 40, Qt::AlignHCenter);
    Label(form, QString(), T::TypeIds()[i], 92, top + 1, 116);
    AddCombo(form, T::LoadIds()[i], FromDialogUnits(210, top, 156, 12));
    AddCombo(form, T::LlfIds()[i], FromDialogUnits(370, top, 74, 12));
    AddCombo(form, T::LedIds()[i], FromDialogUnits(448, top, 50, 12));
  }
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Screen Select")),
           FromDialogUnits(14, 258, 150, 38));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLMUSensorTypes", "Page")), 0, 22, 276, 22);
  AddCombo(form, T::kPageListId, FromDialogUnits(46, 274, 40, 12));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLMUSensorTypes", "of")), 0, 92, 276, 12);
  Label(form, QString(), T::kPageCountId, 106, 276, 24);
  form.resize(FromDialogUnits(0, 0, 512, 306).size());
}

}  // namespace

const T::RowIds& CVLMUSensorTypes::SensorIds() {
  static const RowIds ids = [] {
    // Row 1 takes the id just after the run, so the sixteen ids stay distinct and end right before
    // the phase ids, which start at 3348.
    RowIds run = Run(3331);
    run[0] = 3347;  // rows 2 to 16 are 3332 to 3346
    return run;
  }();
  return ids;
}
const T::RowIds& CVLMUSensorTypes::PhaseIds() {
  static const RowIds ids = Run(3348);
  return ids;
}
const T::RowIds& CVLMUSensorTypes::TypeIds() {
  static const RowIds ids = Run(3364);
  return ids;
}
const T::RowIds& CVLMUSensorTypes::LoadIds() {
  static const RowIds ids = Run(3380);
  return ids;
}
const T::RowIds& CVLMUSensorTypes::LlfIds() {
  static const RowIds ids = Run(3396);
  return ids;
}
const T::RowIds& CVLMUSensorTypes::LedIds() {
  static const RowIds ids = Run(3414);
  return ids;
}

CVLMUSensorTypes::CVLMUSensorTypes() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // The exchange keeps pointers into the row arrays, so ShowPage only has to fill the arrays and
  // call UpdateData(false).
  for (int r = 0; r < kRows; ++r)
    m_exchange.Add(SensorIds()[static_cast<std::size_t>(r)], ExchangeKind::IntOrBlank,
                   &m_sensor[static_cast<std::size_t>(r)]);
  for (int r = 0; r < kRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    m_exchange.Add(PhaseIds()[i], ExchangeKind::Text, &m_phase[i]);
    m_exchange.Add(TypeIds()[i], ExchangeKind::Text, &m_type[i]);
  }
  // The three drop-down columns are not in the exchange; the UpdateData override carries them. An
  // index of -1 means no selection.
  m_load.fill(-1);
  m_llf.fill(-1);
  m_led.fill(-1);
  // A wheel turn over any of these children is to change the page, not the child's own value. The
  // page list is left out because it is the one that must receive the event.
  for (QWidget* child : findChildren<QWidget*>())
    if (child != Control(kPageListId)) child->installEventFilter(this);
  if (auto* pages = qobject_cast<QComboBox*>(Control(kPageListId)))
    connect(pages, &QComboBox::currentIndexChanged, this, [this](int index) {
      // Index -1 reports that the list has no current entry, which is no page to go to.
      if (index >= 0) RunCommand("CVLMUSensorTypes::SelectPage", [this, index] { SelectPage(index); });
    });
}

CVLMUSensorTypes::~CVLMUSensorTypes() = default;

// Gives null for a row outside the table or a control that is no combo box.
QComboBox* CVLMUSensorTypes::Combo(const RowIds& column, int row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return qobject_cast<QComboBox*>(Control(column[static_cast<std::size_t>(row)]));
}

// The base class moves the sensor, phase and type texts; the loop then does the same for the
// drop-down columns. When showing, an index that the list does not have becomes -1, so a row shows
// an empty box rather than a wrong entry.
void CVLMUSensorTypes::UpdateData(bool saving) {
  CVBaseFrm::UpdateData(saving);
  for (const auto& [ids, values] :
       {std::pair{&LoadIds(), &m_load}, std::pair{&LlfIds(), &m_llf}, std::pair{&LedIds(), &m_led}}) {
    for (int r = 0; r < kRows; ++r) {
      QComboBox* list = Combo(*ids, r);
      if (!list) continue;
      int& index = (*values)[static_cast<std::size_t>(r)];
      if (saving)
        index = list->currentIndex();
      else
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
  }
}

// ---------------------------------------------------------------- loading

void CVLMUSensorTypes::LoadFrmData() {
  m_pLmu = CDLmu::GetInstance();
  if (!m_pLmu) {
    ShowDeveloperText(QStringLiteral("Failed to create DLmu object in CVLMUSensorTypes::LoadFrmData"));
    return;
  }
  m_pLsls = CDLslsConfig::GetInstance();
  if (!m_pLsls) {
    ShowDeveloperText(QStringLiteral("Failed to create DLslsConfig object in CVLMUSensorTypes::LoadFrmData"));
    return;
  }
  if (!CDInputsOutputs::GetInstance()) {
    ShowDeveloperText(
        QStringLiteral("Failed to create DInputsOutputs object in CVLMUSensorTypes::LoadFrmData"));
    return;
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // These four flags decide which columns apply and how a load code is read. FillLists, BuildList
  // and ShowPage all depend on them, so they are set first. Without a general configuration, ELV
  // and LED R+W count as absent.
  m_lastRedPelko = CDSiteData::IsLastRedReqdPelko() != 0;
  m_clsVoltage = m_pLmu->IsCLSVoltage();
  m_elv = general && general->IsAnyElv();
  m_ledAllowed =
      general &&
      ((general->IsMurv() && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kLedMurvIssue)) ||
       general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kLedIssue));
  // The lists must be filled before ShowPage, which checks each load index against the number of
  // entries in its combo box.
  FillLists();
  BuildList();

  // Rounds up: 20 sensors give (20 + 15) / 16 = 2 pages with 4 rows on the last. With 32 sensors
  // the remainder is 0, which means a full last page of 16; an empty list gives 0 pages and 0
  // rows.
  m_pages = static_cast<int>((m_list.size() + kRows - 1) / kRows);
  const int remainder = static_cast<int>(m_list.size() % kRows);
  m_lastPageRows = remainder == 0 && !m_list.empty() ? kRows : remainder;
  m_page = 0;
  if (auto* pages = qobject_cast<QComboBox*>(Control(kPageListId))) {
    // Refilling the list would otherwise emit currentIndexChanged and run SelectPage, which would
    // copy the controls' old contents into the newly built m_list.
    const QSignalBlocker blocker(pages);
    pages->clear();
    for (int p = 1; p <= m_pages; ++p) pages->addItem(FormatText(QStringLiteral("%d"), {p}));
    pages->setCurrentIndex(m_pages > 0 ? 0 : -1);
    pages->setFocus();
  }
  SetControlText(Control(kPageCountId), FormatText(QStringLiteral("%d"), {m_pages}));
  ShowPage();
}

void CVLMUSensorTypes::FillLists() {
  QStringList loadTypes =
      m_elv ? CELVLoadTypes::GetInstance()->Texts() : CLVLoadTypes::GetInstance()->Texts();
  QStringList profiles;
  // Entry 0 is "None" and profile p is entry p + 1, although its text starts with p itself.
  // MakeListed and WriteData use the same shift. Without last-red monitoring the column stays
  // empty and disabled.
  if (m_lastRedPelko) {
    profiles << LoadText(kNoneText);
    for (int p = 0; p < kProfiles; ++p)
      profiles << FormatText(QStringLiteral("%d: %s"), {p, m_pLmu->GetProfileText(&CDLmu::m_pNames, p)});
  }
  QStringList led{LoadText(kAutoText)};
  if (m_ledAllowed) led << LoadText(kEnabledText);
  for (int r = 0; r < kRows; ++r) {
    for (const auto& [ids, texts] :
         {std::pair{&LoadIds(), &loadTypes}, std::pair{&LlfIds(), &profiles}, std::pair{&LedIds(), &led}}) {
      QComboBox* list = Combo(*ids, r);
      if (!list) continue;
      list->clear();
      list->addItems(*texts);
      // Adding entries to an empty combo box selects the first one; this removes that selection
      // until ShowPage sets the real one.
      list->setCurrentIndex(-1);
    }
    Combo(LlfIds(), r)->setEnabled(m_lastRedPelko);
    Combo(LedIds(), r)->setEnabled(m_ledAllowed);
  }
}

// A stored code that no entry of its list stands for is listed as the
// list's none (no load type, no CLS signal, no profile, Auto): the screen
// shows what it would store, and the engineer sees and can choose the entry.
T::Listed CVLMUSensorTypes::MakeListed(int sensor, const QString& phase) const {
  // Sensors are numbered from 1, the data object's entries from 0.
  const int k = sensor - 1;
  Listed listed;
  listed.sensor = sensor;
  listed.phase = phase;
  listed.type = lmu_sensor_types::TextOfCode(m_pLmu->GetSensorType(k));
  if (m_elv) {
    const int load = m_pLmu->GetLoadType(k);
    // In ELV mode the code is itself the list index, so a code at or past the end of the list
    // becomes 255.
    listed.load = load < static_cast<int>(CELVLoadTypes::GetInstance()->Texts().size()) ? load : kNoType;
  } else if (m_clsVoltage) {
    // Entry 0 of the list is no signal: code k is entry k + 1.
    const int signal = m_pLmu->GetCLSSignal(k);
    // With five texts, codes 0 to 3 stand for entries 1 to 4; code 4 would need entry 5 and is
    // listed as none, as is 255.
    listed.load =
        signal + 1 < static_cast<int>(CLVLoadTypes::GetInstance()->Texts().size()) ? signal : kNoType;
  }
  if (m_lastRedPelko) {
    const std::uint8_t profile = m_pLmu->GetLLFType(k);
    // Profile 3 becomes entry 4; 255 and other codes from 8 up become entry 0, "None".
    listed.llf = profile < kProfiles ? profile + 1 : 0;
  }
  if (m_ledAllowed) {
    const std::uint8_t led = m_pLmu->GetCLSWaits(k);
    listed.led = led <= kLedEnabled ? led : kLedAuto;
  }
  return listed;
}

void CVLMUSensorTypes::BuildList() {
  m_list.clear();
  if (m_elv)
    ListElvSensors();
  else
    ListSensorsOfCards();
}

void CVLMUSensorTypes::ListElvSensors() {
  // The allocation is brought up to date first, so that the sensors are
  // listed by the outputs they watch now.
  const int cards = m_pLsls->GetNumCardsUsed();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const int last = general && general->IsPelkoElv() ? kLastSensorPelkoElv : kLastSensor;
  // Gives the first output the sensor watches, or null when the lookup reports an error or finds
  // none. Further outputs of the same sensor do not appear in the phase text.
  const auto watchedOutput = [this](int sensor) -> const CDLslsOutput* {
    CDLslsAllocator::OutputList outputs;
    if (m_pLsls->GetSensorOutputs(sensor, outputs, false) == 0 || outputs.empty()) return nullptr;
    return outputs.front();
  };
  // This pass covers all 96 numbers whatever the controller type; only the second pass is bounded
  // by last.
  for (int sensor = 1; sensor <= kLastSensorPelkoElv; ++sensor) {
    if (m_pLmu->GetSensorType(sensor - 1) == kNoType) continue;
    const CDLslsOutput* output = watchedOutput(sensor);
    if (!output) continue;
    QString phase = output->GetPhaseText();
    if (output->IsSwitchedSign()) phase += QLatin1Char('/') + output->GetSwitchedSignText();
    m_list.push_back(MakeListed(sensor, phase));
  }
  // The sensors kept for the regulatory signs of the cards in use.
  for (int sensor = std::max(1, last - kExternalPerCard * cards + 1); sensor <= last; ++sensor) {
    // A sensor that watches an output was already listed by the first pass and must not appear
    // twice.
    if (m_pLmu->GetSensorType(sensor - 1) == kNoType || watchedOutput(sensor)) continue;
    Listed listed = MakeListed(sensor, LoadText(lmu_sensor_types::kNotApplicableText));
    // No stored load type is replaced by the external one here, so saving stores that type even if
    // the user leaves the row alone.
    if (listed.load == kNoType) listed.load = kElvExternalLoadType;
    m_list.push_back(listed);
  }
}

void CVLMUSensorTypes::ListSensorsOfCards() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int cards = io ? io->m_aspectDrives.GetNumLampSwitchCards() : 0;
  // Each card brings 8 on-board and 4 external sensors: 3 cards give sensors 1 to 24 and 33 to 44.
  // From 4 cards on, the limits of 32 and 48 hold; with no cards both loops are skipped.
  const int onBoard = std::min(kOnBoardPerCard * cards, kOnBoardSensors);
  for (int sensor = 1; sensor <= onBoard; ++sensor)
    if (m_pLmu->GetSensorType(sensor - 1) != kNoType)
      m_list.push_back(MakeListed(sensor, LoadText(kFirstPhaseLetter + sensor - 1)));
  const int lastExternal = std::min(kOnBoardSensors + kExternalPerCard * cards, kLastSensor);
  const LmuDriveTable drives = LmuDriveTable::Current();
  for (int sensor = kOnBoardSensors + 1; sensor <= lastExternal; ++sensor) {
    if (m_pLmu->GetSensorType(sensor - 1) == kNoType) continue;
    // External drives are indexed from 0, so sensor 33 reads drive 0. An entry of 0 or less means
    // the drive has no text in the table, and the phase reads as not applicable.
    const int entry = drives.EntryOf(m_pLmu->GetDrive(sensor - kOnBoardSensors - 1));
    const QString phase = entry > 0 ? drives.Text(entry) : LoadText(lmu_sensor_types::kNotApplicableText);
    m_list.push_back(MakeListed(sensor, phase));
  }
}

// ---------------------------------------------------------------- pages

int CVLMUSensorTypes::RowsOnPage(int page) const {
  // Returning 0 for a page that does not exist keeps the loops of ShowPage and TakeBackPage from
  // indexing past m_list.
  if (page < 0 || page >= m_pages) return 0;
  return page == m_pages - 1 ? m_lastPageRows : kRows;
}

// Turns a listed load code into a list index; TakeBackPage does the reverse. For CLS, 255 gives
// entry 0 and code 2 gives entry 3. With neither ELV nor CLS voltage the result is -1.
int CVLMUSensorTypes::LoadIndex(int load, int count) const {
  int index = -1;
  if (m_elv)
    index = load;  // 255 and codes past the list show nothing
  else if (m_clsVoltage)
    index = load == kNoType ? 0 : load + 1;
  return index >= 0 && index < count ? index : -1;
}

void CVLMUSensorTypes::ShowPage() {
  const int rows = RowsOnPage(m_page);
  // Rows past the end of the last page (every row of an empty list) are hidden.
  const bool lastPage = m_pages == 0 || m_page == m_pages - 1;
  for (int r = 0; r < kRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    if (r < rows) {
      // Row 3 of page 1 is list entry 16 * 1 + 3 = 19.
      const Listed& listed = m_list[static_cast<std::size_t>(kRows * m_page + r)];
      m_sensor[i] = listed.sensor;
      m_phase[i] = listed.phase;
      m_type[i] = listed.type;
      QComboBox* load = Combo(LoadIds(), r);
      m_load[i] = LoadIndex(listed.load, load ? load->count() : 0);
      if (load) load->setEnabled(m_elv || m_clsVoltage);
      m_llf[i] = m_lastRedPelko ? listed.llf : -1;
      m_led[i] = m_ledAllowed ? listed.led : 0;
    } else {
      // INT_MAX is the value an IntOrBlank field shows as blank.
      m_sensor[i] = INT_MAX;
      m_phase[i].clear();
      m_type[i].clear();
      m_load[i] = m_llf[i] = m_led[i] = -1;
    }
    const bool shown = r < rows || !lastPage;
    for (const RowIds* ids : {&SensorIds(), &PhaseIds(), &TypeIds(), &LoadIds(), &LlfIds(), &LedIds()})
      ShowItem((*ids)[i], shown);
  }
  UpdateData(false);
}

// Works from the row arrays, not the controls, so UpdateData(true) has to run first, and m_page
// must still be the page those rows belong to.
void CVLMUSensorTypes::TakeBackPage() {
  const int rows = RowsOnPage(m_page);
  for (int r = 0; r < rows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    Listed& listed = m_list[static_cast<std::size_t>(kRows * m_page + r)];
    // A list without a selection keeps the stored value it could not show.
    const int load = m_load[i];
    if (load >= 0) {
      if (m_elv)
        listed.load = load;
      else if (m_clsVoltage)
        listed.load = load == 0 ? kNoType : load - 1;
    }
    if (m_lastRedPelko && m_llf[i] >= 0) listed.llf = m_llf[i];
    if (m_ledAllowed && m_led[i] >= 0) listed.led = m_led[i];
  }
}

// The controls are read and taken back before m_page changes; the other way round, the edits would
// land on the sensors of the new page. Choosing the current page again is valid and simply
// collects its edits, which is how SaveFrmData uses it.
void CVLMUSensorTypes::SelectPage(int page) {
  m_bValid = true;
  m_strIntegerError.clear();
  m_strErrorText = LoadText(kErrorsHeading);
  UpdateData(true);
  TakeBackPage();
  // A page out of range goes to the nearest one; with no pages the result is 0, for which
  // RowsOnPage gives no rows.
  if (page < 0 || page >= m_pages) page = std::max(0, std::min(page, m_pages - 1));
  m_page = page;
  if (auto* pages = qobject_cast<QComboBox*>(Control(kPageListId))) {
    // Callers other than the page list also come here, and moving the list's index unblocked would
    // start SelectPage again from within itself.
    const QSignalBlocker blocker(pages);
    pages->setCurrentIndex(m_pages > 0 ? m_page : -1);
  }
  ShowPage();
}

// The page list changes its own index on the event, and its signal then runs SelectPage.
void CVLMUSensorTypes::wheelEvent(QWheelEvent* event) {
  if (auto* pages = qobject_cast<QComboBox*>(Control(kPageListId))) {
    pages->setFocus();
    QCoreApplication::sendEvent(pages, event);
    return;
  }
  CVBaseFrm::wheelEvent(event);
}

bool CVLMUSensorTypes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched != Control(kPageListId)) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    // Returning true ends the event here, so the combo box under the pointer keeps its selection.
    return true;
  }
  return CVBaseFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- storing and printing

bool CVLMUSensorTypes::SaveFrmData() {
  // Brings the edits of the page on show into m_list; those of other pages were taken back when
  // the user left them. It also resets m_bValid, so the test below reflects this read alone.
  SelectPage(m_page);
  if (!m_bValid) {
    m_strErrorText += m_strIntegerError + kLineEnd;
    return false;
  }
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteData();
  return true;
}

void CVLMUSensorTypes::WriteData() {
  if (!m_pLmu) return;
  const auto store = [this](std::uint8_t (CDLmu::*get)(int) const, void (CDLmu::*set)(int, std::uint8_t),
                            int k, int value) {
    // A value that does not fit a byte is skipped and leaves the stored one alone.
    if (value < 0 || value > 255) return;
    const std::uint8_t byte = static_cast<std::uint8_t>(value);
    // Equal values are not written, so saving an unedited form does not set m_bDataChanged on
    // their account.
    if ((m_pLmu->*get)(k) == byte) return;
    (m_pLmu->*set)(k, byte);
    m_bDataChanged = true;
  };
  // Goes through every page's sensors. A code MakeListed replaced is written too: a stored profile
  // of 9 is listed as "None" and becomes 255.
  for (const Listed& listed : m_list) {
    const int k = listed.sensor - 1;
    if (m_elv)
      store(&CDLmu::GetLoadType, &CDLmu::SetLoadType, k, listed.load);
    else if (m_clsVoltage)
      store(&CDLmu::GetCLSSignal, &CDLmu::SetCLSSignal, k, listed.load);
    // Entry 0 is stored as 255, entry 4 as profile 3. The column is left untouched when it does
    // not apply, as are the load and LED columns.
    if (m_lastRedPelko)
      store(&CDLmu::GetLLFType, &CDLmu::SetLLFType, k, listed.llf == 0 ? kNoType : listed.llf - 1);
    if (m_ledAllowed) store(&CDLmu::GetCLSWaits, &CDLmu::SetCLSWaits, k, listed.led);
  }
}

void CVLMUSensorTypes::ShowFormPage(int page) {
  if (page < 0 || page >= m_pages) return;
  // As the page list shows a page, but taking nothing back from the page shown before.
  m_page = page;
  if (auto* pages = qobject_cast<QComboBox*>(Control(kPageListId))) {
    const QSignalBlocker blocker(pages);
    pages->setCurrentIndex(m_page);
  }
  ShowPage();
}

// Pages count from 0 in the code and from 1 for the user, so page 0 is named as page 1.
QString CVLMUSensorTypes::FormPageName(int page) { return FormatText(LoadText(kPageName), {page + 1}); }

int CVLMUSensorTypes::PreparePrintPage(int page, bool) {
  // PrintForm takes its page from here, so this call has to come before each printed page.
  m_printPage = page;
  return 2;
}

int CVLMUSensorTypes::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // Printing moves the screen to the printed page and takes back the edits of the page shown
  // before.
  if (m_pages > 0) SelectPage(m_printPage);
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // Gives 1 while more pages follow: of three pages, 0 and 1 return 1 and page 2 returns 0. An
  // empty list returns 0 at once.
  return m_printPage < m_pages - 1 ? 1 : 0;
}

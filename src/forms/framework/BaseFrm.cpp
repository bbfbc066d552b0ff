/*
 * Carries the behaviour that data-entry screens share. The constructor builds the controls and
 * tags them with ids, and Control finds them again by id for everything else. UpdateData moves
 * values between controls and members along the exchange table; run between StartValidation and
 * FinishValidation, its failures end up in the text of the Errors window. A right click builds the
 * menu of related screens and passes the choice to the edit mode. PrintForm turns the visible
 * controls into descriptors, maps the form onto the page and draws them. The last template id, the
 * open-menu flag and the sheet area are file-level values shared by all forms.
 */
#include "forms/framework/BaseFrm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/TranslateErrors.h"
#include "forms/controls/FontChoice.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/ExchangeTable.h"
#include "forms/framework/FormHost.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;
constexpr int kValidationErrorsHeading = 40310;
constexpr int kPositiveIntegerError = 40117;
constexpr int kIntegerError = 40118;
// The parse messages of the numeric exchange (our wording).
constexpr int kParseIntMessage = 92001;
constexpr int kParseUIntMessage = 92002;
constexpr int kParseByteMessage = 92003;

const char kLineEnd[] = "\r\n";

// Printing: the largest scale in tenths of the form's screen size.
constexpr int kMaxPrintScale = 12;
// The narrowest the print font is made, in percent of its own width.
constexpr int kMinPrintStretch = 80;
// Button kinds of the style byte of a printed button.
constexpr int kPushButtonKind = 0;
constexpr int kDefaultPushButtonKind = 1;
constexpr int kCheckBoxKind = 3;
constexpr int kThreeStateKind = 6;
constexpr int kRadioButtonKind = 9;

int g_lastFormTemplateId = 0;
QRect g_printSheetArea;  // device pixels; invalid when no sheet is being printed
// Set while a related-screens menu runs, so that a second right click cannot rebuild the menus
// under the open one.
bool g_navigationPopupOpen = false;
CVBaseFrm::PopupRunner g_popupRunner;
std::function<QString()> g_conditioningErrorsSource;

// Without a host the result is null, which makes the form a window of its own.
QWidget* FormParent() {
  FormHost* host = FormHost::Get();
  return host ? host->FormParent() : nullptr;
}

// Compares with '0' to '9' instead of asking QChar, which would also accept the digits of other
// scripts. Empty text is refused, so callers need no check of their own.
bool IsAsciiDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// A run of decimal digits below the limit; false for anything else, however long.
bool DigitsBelow(const QString& text, int limit) {
  // With a limit of 16, "15" and "007" pass and "16" does not.
  if (!IsAsciiDigits(text)) return false;
  bool ok = false;
  const qulonglong value = text.toULongLong(&ok);
  // The conversion reports an overflow through ok, so an overlong run of digits is refused and not
  // read as 0.
  return ok && value < static_cast<qulonglong>(limit);
}

// An unsigned number with optional blanks around it and nothing else.
bool ParseUnsigned(const QString& text, qulonglong maximum, qulonglong* value) {
  // " 42 " reads as 42, while "+42", "4 2" and blank text are refused.
  const QString trimmed = text.trimmed();
  if (!IsAsciiDigits(trimmed)) return false;
  bool ok = false;
  *value = trimmed.toULongLong(&ok);
  // The output may have been written even when the result is false: "300" with a maximum of 255
  // stores 300 and fails. Callers use the value only on success.
  return ok && *value <= maximum;
}

// Reads an optional single sign and digits, with blanks allowed around the whole but not after the
// sign: " -5 " gives -5, "- 5" and "--5" fail.
bool ParseSigned(const QString& text, long long minimum, long long maximum, long long* value) {
  QString trimmed = text.trimmed();
  const bool negative = trimmed.startsWith(QLatin1Char('-'));
  if (negative || trimmed.startsWith(QLatin1Char('+'))) trimmed.remove(0, 1);
  if (!IsAsciiDigits(trimmed)) return false;
  bool ok = false;
  // The magnitude is read without its sign in 64 bits, so the lowest int works too: 2147483648
  // fits and is then negated.
  const long long magnitude = trimmed.toLongLong(&ok);
  if (!ok) return false;
  *value = negative ? -magnitude : magnitude;
  return *value >= minimum && *value <= maximum;
}

// The condition of each facility kind of CheckFacilityEnabled, and its warning.
struct FacilityRule {
  // The condition is a plain function pointer, so the lambdas in the table cannot capture
  // anything; what they test arrives as the two arguments.
  bool (*enabled)(const CDSiteData& site, const CDConfigGeneral& general);
  int messageId;
};

// The position in this table is the kind passed to CheckFacilityEnabled, so a new rule belongs at
// the end: inserting one would shift the kinds after it. The message ids do not follow the
// positions: kind 8 uses 41811 and kind 9 uses 41802.
const FacilityRule kFacilityRules[] = {
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetCLFReqd() != 0; }, 41794},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetNBTCLFReqd() || s.GetCLFReqd(); }, 41795},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetHCReqd() != 0; }, 41796},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetBPReqd() || s.GetEVReqd(); }, 41797},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetUTCReqd() != 0; }, 41798},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetMCReqd() || s.GetStandaloneManualReqd(); },
     41799},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetMTCReqd() != 0; }, 41800},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetRLMReqd() != 0; }, 41801},
    {[](const CDSiteData& s, const CDConfigGeneral&) {
       // This part is a static call: it does not look at the site object passed in.
       return s.GetRLMReqd() || CDSiteData::IsLastRedReqdMurv();
     },
     41811},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetIntegLMUReqd() != 0; }, 41802},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetLinkedFTReqd() != 0; }, 41803},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.IsSdeSaReqd(0) != 0; }, 41804},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetExtendAllRedReqd() != 0; }, 41805},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetMSOReqd() != 0; }, 41806},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetPuffinToucanReqd() != 0; }, 41808},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetHolidayClockReqd() != 0; }, 41810},
    {[](const CDSiteData& s, const CDConfigGeneral& g) {
       // The one rule that reads the general configuration as well. GetSerialMovaReqd is enough
       // alone; otherwise IsAnyPelko must hold together with GetSerialUTCReqd or a mode other than
       // 0.
       return s.GetSerialMovaReqd() || (g.IsAnyPelko() && (s.GetSerialUTCReqd() || s.GetMOVAMode()));
     },
     41809},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetMOVAMode() != 0; }, 42303},
    {[](const CDSiteData& s, const CDConfigGeneral&) { return s.GetLRTModeRequired() != 0; }, 42421},
};

}  // namespace

// ---------------------------------------------------------------- construction

CVBaseFrm::CVBaseFrm(int templateId, const TemplateBuilder& buildTemplate)
    : QWidget(FormParent()), m_strErrorText(LoadText(kNoValidationErrors)), templateId_(templateId) {
  // Every screen is laid out for the sans font printing uses, at 9 pt, not for
  // whatever the desktop's default happens to be.
  setFont(QFont(FontChoice::SansFamily(), 9));
  // The builder runs inside the base constructor, before the members of a derived form exist. It
  // gets the form as a CVBaseFrm for that reason and may only create and tag controls; a derived
  // constructor binds its members to them afterwards.
  if (buildTemplate)
    buildTemplate(*this);
  else
    BuildBaseTemplate();
  ControlId::SetTemplate(this, templateId);
  g_lastFormTemplateId = templateId;

  // The size must be settled before it is given to the host as the scroll range. A derived
  // constructor may replace that range afterwards.
  adjustSize();
  if (FormHost* host = FormHost::Get()) host->SetScrollSizes(size());

  m_bDataChanged = false;
  // A form without a navigator still works: the absence is reported, the frame keeps the caption
  // its template gave it, and the related-screens menu comes up empty.
  m_pNav = CDScreenNav::GetPointer();
  if (!m_pNav) ShowDeveloperText(QStringLiteral("No Navigator object in CVBaseFrm::CVBaseFrm"));
  if (QWidget* frame = Control(kFrameGroupBoxId); frame && m_pNav)
    SetControlText(frame, m_pNav->GetCurrentScreenTitle());
}

CVBaseFrm::~CVBaseFrm() {
  DestroyMenus();
  m_quietInitIds.clear();
}

// Used when the constructor gets no builder. The group box carries kFrameGroupBoxId, so the
// constructor can replace its caption with the screen title as it does for other templates.
void CVBaseFrm::BuildBaseTemplate() {
  auto* frame = new QGroupBox(tr("Base Form"), this);
  ControlId::Set(frame, kFrameGroupBoxId);
  auto* text = new QLabel(tr("This is the base form"), frame);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(text);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  setMinimumSize(420, 240);
}

int CVBaseFrm::LastFormTemplateId() { return g_lastFormTemplateId; }

bool CVBaseFrm::IsNavigationPopupOpen() { return g_navigationPopupOpen; }

void CVBaseFrm::SetPopupRunner(PopupRunner runner) { g_popupRunner = std::move(runner); }

// The source is called anew each time the Errors text is built. With none set, that part of the
// text is empty.
void CVBaseFrm::SetConditioningErrorsSource(std::function<QString()> source) {
  g_conditioningErrorsSource = std::move(source);
}

// ---------------------------------------------------------------- virtual protocol

void CVBaseFrm::ShowErrorLocation(const QString&) {}

// Joins the form's validation text, the translation report and the conditioning report, in that
// order. The result is a reference to a member that the next call overwrites, so a caller that
// needs the text for longer must copy it.
QString& CVBaseFrm::GetErrorsText() {
  // The stored reports are shown by their first lines, so that the Errors
  // window opens at once whatever report the configuration holds.
  CDTranslateErrors* translateErrors = CDTranslateErrors::GetInstance();
  const QString translateText =
      translateErrors ? StoredReport::ShownText(translateErrors->GetText()) : QString();
  const QString conditioningText =
      g_conditioningErrorsSource ? StoredReport::ShownText(g_conditioningErrorsSource()) : QString();
  m_strErrorsReport = m_strErrorText + kLineEnd + QStringLiteral("\r\n\r\n") + translateText + kLineEnd +
                      QStringLiteral("\r\n\r\n") + conditioningText;
  return m_strErrorsReport;
}

int CVBaseFrm::PreparePrintPage(int, bool) { return 2; }

// Collects the controls, maps the painter and draws, then undoes what it changed on the form. If
// no usable scale is found nothing is drawn, yet the descriptors are freed, the palette is
// restored and the result is still 0. With saveState false the painter keeps the form's mapping,
// and the caller has to reset it.
int CVBaseFrm::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  m_bPrinting = true;
  // While printing, controls that draw themselves do so on white.
  const QPalette screenColours = palette();
  QPalette white = screenColours;
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  setPalette(white);
  if (saveState) painter->save();
  CollectPrintControls(withValues);
  if (ApplyPrintMapping(painter, area)) DrawPrintControls(painter);
  FreePrintControls();
  if (saveState) painter->restore();
  setPalette(screenColours);
  m_bPrinting = false;
  return 0;
}

void CVBaseFrm::Resize(unsigned, int, int) {}

void CVBaseFrm::IndentText(QWidget* control) {
  if (control) SetControlText(control, QStringLiteral("   ") + ControlText(control));
}

// Undoes IndentText, but takes away any number of leading blanks and not just three. Blanks at the
// end stay.
void CVBaseFrm::TrimText(QWidget* control) {
  if (!control) return;
  QString text = ControlText(control);
  int start = 0;
  while (start < text.size() && text.at(start).isSpace()) ++start;
  SetControlText(control, text.mid(start));
}

void CVBaseFrm::Undo() {}

// The data is loaded even with noShow, so that a form can be filled, for instance to be printed or
// checked, without appearing.
void CVBaseFrm::ShowForm(bool noShow, int) {
  LoadFrmData();
  if (noShow) return;
  show();
  setFocus();
}

// A derived form returns false when its data is not acceptable; ShowNavigationMenu then opens no
// menu on the screens it stores first.
bool CVBaseFrm::SaveFrmData() { return true; }

void CVBaseFrm::RefreshPage() {}

// Tells the user why a facility is not available and returns false. Where the question cannot be
// decided, because the site or general data is missing or the kind lies beyond the table, the
// facility counts as enabled and nothing is shown.
bool CVBaseFrm::CheckFacilityEnabled(unsigned kind) {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!site || !general || kind >= std::size(kFacilityRules)) return true;
  const FacilityRule& rule = kFacilityRules[kind];
  if (rule.enabled(*site, *general)) return true;
  ShowUserMessage(rule.messageId, {}, MessageButtons::Ok, MessageIcon::Information);
  return false;
}

// Searches the rule table itself, so the message of a newly added rule is recognised without a
// second list.
bool CVBaseFrm::IsFacilityNotice(int stringId) {
  return std::any_of(std::begin(kFacilityRules), std::end(kFacilityRules),
                     [stringId](const FacilityRule& rule) { return rule.messageId == stringId; });
}

// 0 is none of the ids that ShowNavigationMenu stores first, so a form that does not override this
// gets its menu without being saved.
std::uint16_t CVBaseFrm::GetScreenId() { return 0; }

void CVBaseFrm::LoadFrmData() {}

int CVBaseFrm::FormPageCount() { return 1; }

void CVBaseFrm::ShowFormPage(int) {}

QString CVBaseFrm::FormPageName(int) { return {}; }

// isVisibleTo asks whether the grid would show if the form did, so grids count even while the form
// itself is hidden.
QList<CVGridContainer*> CVBaseFrm::ShownGrids() const {
  QList<CVGridContainer*> shown;
  // The grid is no QObject class of its own: found by its C++ type.
  for (QWidget* child : findChildren<QWidget*>())
    if (auto* grid = dynamic_cast<CVGridContainer*>(child); grid && grid->isVisibleTo(this))
      shown.append(grid);
  return shown;
}

// Stops at the first grid that refuses its cells, so only that grid's message is reported. The
// text goes straight into m_strErrorText and not through AddErrorLine, so a StartValidation and
// FinishValidation run after this replaces it.
bool CVBaseFrm::CommitShownGrids() {
  for (CVGridContainer* grid : ShownGrids()) {
    if (grid->CommitCells()) continue;
    m_bValid = false;
    m_strErrorText = LoadText(kValidationErrorsHeading) + grid->InvalidEntryMessage() + kLineEnd;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- keyboard and mouse

void CVBaseFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter acts like Tab here. The event is accepted so that it does not travel on to a parent
      // widget.
      focusNextChild();
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();  // a data-entry screen is not closed by Esc
      return;
    default: QWidget::keyPressEvent(event);
  }
}

void CVBaseFrm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    ShowNavigationMenu(event->buttons(), event->position().toPoint());
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------- related-screens menu

void CVBaseFrm::ShowNavigationMenu(Qt::MouseButtons, const QPoint& point) {
  // Stores the form first where that matters, builds the menus, runs them and acts on the choice
  // after they are gone. The point is in form coordinates and is mapped to the screen here.
  const std::uint16_t screenId = GetScreenId();
  if (screenId == 1 || screenId == 3 || screenId == 70 || screenId == 71) {
    // These screens decide which others apply: store them first, so that the menu lists the right ones.
    if (!SaveFrmData()) {
      // The menu is not opened over data that could not be stored; the Errors window shows what is
      // wrong instead.
      if (g_pEditMode) g_pEditMode->ShowErrorsWindow();
      return;
    }
    if (CDSiteData* site = CDSiteData::GetPointer()) site->UpdateScreenNav();
  }
  if (g_navigationPopupOpen) return;
  g_navigationPopupOpen = true;
  // Slot 0 is the top menu. The count is that of the last slot used, and BuildNavigationMenu
  // raises it as it adds submenus.
  m_menuCount = 0;

  if (m_pNav) {
    BuildNavigationMenu(0);
  } else {
    m_menus[0] = std::make_unique<QMenu>();
  }
  QMenu& top = *m_menus[0];
  const QPoint globalPoint = mapToGlobal(point);
  // A runner that has been set takes the place of the blocking exec call and returns the chosen
  // action, or null for none.
  QAction* chosen = g_popupRunner ? g_popupRunner(top, globalPoint) : top.exec(globalPoint);
  // The number is read before DestroyMenus, because the chosen action is deleted together with its
  // menu. A dismissed menu gives 0.
  const int command = chosen ? chosen->data().toInt() : 0;

  DestroyMenus();
  g_navigationPopupOpen = false;
  // Items carry the command base plus the screen id, so screen 12 arrives as base + 12 and leaves
  // as 12.
  if (command >= kNavigationCommandBase && command <= kNavigationCommandBase + 100)
    OnNavigationCommand(command - kNavigationCommandBase);
}

std::uint16_t CVBaseFrm::ListChildScreens(std::uint16_t parentIndex,
                                          std::vector<CDBaseScreenNav::ChildScreen>& records) {
  return m_pNav ? m_pNav->GetChildScreens(parentIndex, records, true) : 0;
}

// Fills one menu and calls itself for each record that is not enabled, which becomes a submenu
// heading. The result tells whether all screens below were visited, and the parent ticks the
// heading with it. Slots are taken depth first: the top menu is 0, its first submenu 1, a submenu
// inside that 2, and the top menu's next submenu 3.
bool CVBaseFrm::BuildNavigationMenu(std::uint16_t parentIndex) {
  const int menuIndex = m_menuCount;
  m_menus[menuIndex] = std::make_unique<QMenu>();
  QMenu* menu = m_menus[menuIndex].get();

  std::vector<CDBaseScreenNav::ChildScreen> records;
  // The returned count is held to the menu limit here, and the loop also stops at the end of the
  // records, whichever comes first.
  const int count = std::min<int>(ListChildScreens(parentIndex, records), kMaxMenus);
  bool allVisited = true;
  for (int i = 0; i < count && i < static_cast<int>(records.size()); ++i) {
    const CDBaseScreenNav::ChildScreen& record = records[i];
    if (record.enabled) {
      QAction* item = menu->addAction(record.title);
      item->setData(kNavigationCommandBase + record.screenId);
      item->setCheckable(true);
      // A tick marks a screen already visited; a single unvisited one takes the tick off every
      // heading above it.
      item->setChecked(record.notVisited == 0);
      if (record.notVisited) allVisited = false;
      continue;
    }
    // The count rises before the limit is tested and is not taken back, so it can pass the last
    // slot. DestroyMenus caps it for that reason.
    ++m_menuCount;
    if (m_menuCount >= kMaxMenus) {
      ShowUserText(QStringLiteral("Max number of menus exceeded!"), MessageButtons::Ok, MessageIcon::Error);
      continue;
    }
    // Kept aside because the nested call raises m_menuCount further when it adds submenus of its
    // own.
    const int subIndex = m_menuCount;
    const bool subVisited = BuildNavigationMenu(record.index);
    QMenu* subMenu = m_menus[subIndex].get();
    subMenu->setTitle(record.title);
    // QMenu::addMenu does not take ownership: the submenu stays owned by its slot in m_menus.
    QAction* heading = menu->addMenu(subMenu);
    heading->setCheckable(true);
    heading->setChecked(subVisited);
    if (!subVisited) allVisited = false;
  }
  return allVisited;
}

void CVBaseFrm::DestroyMenus() {
  // Runs from the highest slot down, so a submenu goes before the menu that lists it. Resetting an
  // empty slot does nothing, so a second call is harmless.
  for (int i = std::min(m_menuCount, kMaxMenus - 1); i >= 0; --i) m_menus[i].reset();
}

QMenu* CVBaseFrm::Menu(int index) const {
  return index >= 0 && index < kMaxMenus ? m_menus[index].get() : nullptr;
}

// The edit mode is the timer's context object, so the call is dropped if it is deleted first. The
// lambda captures the edit mode and the id but nothing of this form, which may be gone by then.
void CVBaseFrm::OnNavigationCommand(int screenId) {
  // Leaving the screen deletes this form: the edit mode goes there once the popup's handling is over.
  if (CVEditMode* editMode = g_pEditMode)
    QTimer::singleShot(0, editMode, [editMode, screenId] { editMode->GotoScreen(screenId); });
}

// ---------------------------------------------------------------- controls

QWidget* CVBaseFrm::Control(int id) const {
  // 0 is the id of controls that were never given one, so it names no control in particular.
  if (id == 0) return nullptr;
  if (ControlId::Of(this) == id) return const_cast<CVBaseFrm*>(this);
  const auto found = controlsById_.constFind(id);
  // A known entry counts only while its control still carries the id; a control that was given
  // another id leads to a new scan.
  if (found != controlsById_.cend() && *found && ControlId::Of(*found) == id) return *found;
  // Not known, or no longer that control: the widgets are looked at again
  // only when they changed since the last scan.
  if (found == controlsById_.cend() && findChildren<QWidget*>().size() == controlsScanned_) return nullptr;
  ScanControls();
  return controlsById_.value(id);
}

// Rebuilds the whole id table. Where two controls share an id, the first one found keeps it, and
// the number of widgets is remembered so that Control can tell whether another scan is worth it.
void CVBaseFrm::ScanControls() const {
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  controlsById_.clear();
  for (QWidget* widget : widgets)
    if (const int id = ControlId::Of(widget); id != 0 && !controlsById_.contains(id))
      controlsById_.insert(id, widget);
  controlsScanned_ = widgets.size();
}

// Like DisableItem and ShowItem, returns false only when no control has the id; the control's
// earlier state makes no difference.
bool CVBaseFrm::EnableItem(int id) {
  QWidget* control = Control(id);
  if (!control) return false;
  control->setEnabled(true);
  return true;
}

bool CVBaseFrm::DisableItem(int id) {
  QWidget* control = Control(id);
  if (!control) return false;
  control->setEnabled(false);
  return true;
}

bool CVBaseFrm::ShowItem(int id, bool show) {
  QWidget* control = Control(id);
  if (!control) return false;
  control->setVisible(show);
  return true;
}

// Picks the text by the kind of control. Kinds not listed, spin boxes among them, fall through to
// the window title, and null gives an empty string.
QString CVBaseFrm::ControlText(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText();
  if (auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
  return control ? control->windowTitle() : QString();
}

void CVBaseFrm::SetControlText(QWidget* control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    plain->setPlainText(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    rich->setPlainText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A list that cannot be edited shows only its own entries: for a text it does not hold,
    // findText gives -1 and the selection is cleared.
    if (combo->isEditable())
      combo->setEditText(text);
    else
      combo->setCurrentIndex(combo->findText(text));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  } else if (control) {
    control->setWindowTitle(text);
  }
}

// Sets the listed controls both ways, so it also enables them again when quiet initialisation is
// off or there is no site data. A form that disables one of them for another reason must do so
// after this call.
void CVBaseFrm::ApplyQuietInitialisation() {
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool quiet = site && site->GetQuietInitialisation() != 0;
  for (int id : m_quietInitIds)
    if (QWidget* control = Control(id)) control->setEnabled(!quiet);
}

bool CVBaseFrm::HasOptionP() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasOptionP();
}

bool CVBaseFrm::HasOptionSE() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasConOption(QStringLiteral("SE"));
}

// ---------------------------------------------------------------- data exchange

void CVBaseFrm::UpdateData(bool saving) {
  const DataExchange dx{saving};
  for (const ::ExchangeField& field : m_exchange.Fields()) {
    QWidget* control = Control(field.controlId);
    // A stored value its control cannot show, left alone, is kept as stored,
    // and checked as a typed one is: a file's value outside the field's
    // limits is refused with the field's own words.
    if (saving && StoredValues::KeepStoredValue(field, control)) {
      CheckLimits(field);
      continue;
    }
    ExchangeField(dx, field);
    if (saving)
      CheckLimits(field);
    else
      StoredValues::RememberLoaded(field, control);
  }
}

// Inside the class the plain name ExchangeField is this method, so the table's record type needs
// the leading "::". The kind must match the pointer type held in the member, or std::get throws.
void CVBaseFrm::ExchangeField(const DataExchange& dx, const ::ExchangeField& field) {
  const int id = field.controlId;
  switch (field.kind) {
    case ExchangeKind::Text: DDXText(dx, id, *std::get<QString*>(field.member)); break;
    case ExchangeKind::IntOrBlank: DDXIntOrBlank(dx, id, *std::get<int*>(field.member)); break;
    case ExchangeKind::UInt: DDXUInt(dx, id, *std::get<unsigned*>(field.member)); break;
    case ExchangeKind::Byte: DDXByte(dx, id, *std::get<std::uint8_t*>(field.member)); break;
    case ExchangeKind::Short: DDXShort(dx, id, *std::get<std::int16_t*>(field.member)); break;
    case ExchangeKind::Check: DDXCheck(dx, id, *std::get<bool*>(field.member)); break;
  }
}

// Both limits are included in the range. For text it is the length that is checked: with limits 1
// and 8, "ABC" counts as 3 and passes.
void CVBaseFrm::CheckLimits(const ::ExchangeField& field) {
  if (!field.HasLimits()) return;
  long long value = 0;
  switch (field.kind) {
    case ExchangeKind::Text: value = std::get<QString*>(field.member)->size(); break;
    case ExchangeKind::IntOrBlank:
      value = *std::get<int*>(field.member);
      if (value == INT_MAX) return;  // a blank box holds no value to check
      break;
    case ExchangeKind::UInt: value = *std::get<unsigned*>(field.member); break;
    case ExchangeKind::Byte: value = *std::get<std::uint8_t*>(field.member); break;
    case ExchangeKind::Short: value = *std::get<std::int16_t*>(field.member); break;
    case ExchangeKind::Check: return;
  }
  // A value outside makes the form invalid even when the field has no message of its own; the
  // Errors text may then hold nothing but its heading.
  if (value >= field.minimum && value <= field.maximum) return;
  m_bValid = false;
  if (field.messageId != 0) AddErrorLine(LoadText(field.messageId));
}

// As in the other exchanges, a missing control leaves the member untouched in both directions.
void CVBaseFrm::DDXText(const DataExchange& dx, int id, QString& value) {
  QWidget* control = Control(id);
  if (!control) return;
  if (dx.saving)
    value = ControlText(control);
  else
    SetControlText(control, value);
}

// INT_MAX stands for an empty box in both directions, so a member that has no value shows nothing
// instead of a large number.
void CVBaseFrm::DDXIntOrBlank(const DataExchange& dx, int id, int& value) {
  QWidget* control = Control(id);
  if (!control) return;
  if (!dx.saving) {
    SetControlText(control, value == INT_MAX ? QString() : QString::number(value));
    return;
  }
  const QString text = ControlText(control);
  if (text.isEmpty()) {
    value = INT_MAX;
    return;
  }
  // This test is stricter than ParseSigned, which would also take " 5" and "+5". After it, parsing
  // can fail only because the number is out of range.
  if (IsIntegerText(text)) {
    if (text == QLatin1String("-")) {  // read as a number, a lone sign is 0
      value = 0;
      return;
    }
    long long number = 0;
    if (ParseSigned(text, INT_MIN, INT_MAX, &number)) {
      value = static_cast<int>(number);
      return;
    }
  }
  // Not a number, or too many digits for one: the value stays, the form is told.
  m_bValid = false;
  // Unlike the other numeric kinds, this one opens no message box; the error is seen only in the
  // Errors text.
  m_strIntegerError = LoadText(kIntegerError);
}

void CVBaseFrm::DDXUInt(const DataExchange& dx, int id, unsigned& value) {
  QWidget* control = Control(id);
  if (!control) return;
  if (!dx.saving) {
    SetControlText(control, QString::number(value));
    return;
  }
  // An empty box does not parse as a number, so it is refused here and not read as 0.
  qulonglong number = 0;
  if (ParseUnsigned(ControlText(control), UINT_MAX, &number)) {
    value = static_cast<unsigned>(number);
    return;
  }
  // The member keeps its earlier value. The user is told at once by the message, and the Errors
  // text gets its line from m_strIntegerError later.
  ShowUserMessage(kParseUIntMessage);
  m_bValid = false;
  m_strIntegerError = LoadText(kPositiveIntegerError);
}

void CVBaseFrm::DDXByte(const DataExchange& dx, int id, std::uint8_t& value) {
  QWidget* control = Control(id);
  if (!control) return;
  if (!dx.saving) {
    SetControlText(control, QString::number(value));
    return;
  }
  qulonglong number = 0;
  // "255" is stored; "256" is refused, so the narrowing cast cannot lose anything.
  if (ParseUnsigned(ControlText(control), 255, &number)) {
    value = static_cast<std::uint8_t>(number);
    return;
  }
  ShowUserMessage(kParseByteMessage);
  m_bValid = false;
  m_strIntegerError = LoadText(kPositiveIntegerError);
}

void CVBaseFrm::DDXShort(const DataExchange& dx, int id, std::int16_t& value) {
  QWidget* control = Control(id);
  if (!control) return;
  if (!dx.saving) {
    SetControlText(control, QString::number(value));
    return;
  }
  long long number = 0;
  // The limits are -32768 and 32767, both accepted, which keeps the cast below within range.
  if (ParseSigned(ControlText(control), SHRT_MIN, SHRT_MAX, &number)) {
    value = static_cast<std::int16_t>(number);
    return;
  }
  ShowUserMessage(kParseIntMessage);
  m_bValid = false;
  // One string serves all numeric fields: several bad boxes give a single line, with the wording
  // of the last one.
  m_strIntegerError = LoadText(kIntegerError);
}

void CVBaseFrm::DDXCheck(const DataExchange& dx, int id, bool& value) {
  // The cast gives null both for a missing control and for one that is no button, and either way
  // the member stays as it was.
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (!button) return;
  if (dx.saving)
    value = button->isChecked();
  else
    button->setChecked(value);
}

// ---------------------------------------------------------------- validation text

void CVBaseFrm::StartValidation() {
  // Must run before UpdateData(true) and AddErrorLine, since it forgets what an earlier check left
  // behind. The text shown to the user stays as it was until FinishValidation.
  m_bValid = true;
  m_strIntegerError.clear();
  pendingErrorLines_.clear();
}

void CVBaseFrm::AddErrorLine(const QString& line) {
  m_bValid = false;
  pendingErrorLines_.append(line);
}

// Turns the collected errors into the shown text and returns whether the form is valid. A cleared
// m_bValid is enough to fail, even without any line.
bool CVBaseFrm::FinishValidation() {
  if (m_bValid && pendingErrorLines_.isEmpty()) {
    m_strErrorText = LoadText(kNoValidationErrors);
    return true;
  }
  m_bValid = false;
  QString text = LoadText(kValidationErrorsHeading);
  QStringList lines = pendingErrorLines_;
  // The number error goes to the top, whatever the order in which the fields failed.
  if (!m_strIntegerError.isEmpty()) lines.prepend(m_strIntegerError);
  // Loaded texts may already end in a line break; adding one only where it is lacking avoids blank
  // lines between errors.
  for (const QString& line : lines) text += line.endsWith(QLatin1String(kLineEnd)) ? line : line + kLineEnd;
  m_strErrorText = text;
  pendingErrorLines_.clear();
  return false;
}

// ---------------------------------------------------------------- text checks

bool CVBaseFrm::IsIntegerText(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (first != QLatin1Char('-') && (first < QLatin1Char('0') || first > QLatin1Char('9'))) return false;
  return text.size() == 1 || IsAsciiDigits(text.mid(1));
}

// Text beginning with '*' must be a reference of a kind the caller allows; other printable text
// passes. "*SCR5" needs allowScr and "*1SCRT20" needs allow1Scrt, while a lone "*" is refused.
bool CVBaseFrm::ValidateFieldReference(const QString& text, bool allowEmpty, bool allowScr, bool allow1Scrt,
                                       bool allow2Scrt) {
  if (text.startsWith(QLatin1Char(' '))) return false;
  if (text.isEmpty()) return allowEmpty;
  if (!IsPrintableAscii(text, false, false)) return false;
  if (!text.startsWith(QLatin1Char('*'))) return true;  // a plain value: the form checks it
  const QString rest = text.mid(1);
  if (allowScr && IsScrReference(rest)) return true;
  if (allow1Scrt || allow2Scrt) return IsScrtSetReference(rest, allow1Scrt, allow2Scrt);
  return false;
}

bool CVBaseFrm::IsScrReference(const QString& text) {
  const QString upper = text.toUpper();
  // A prefix that matches without a valid number does not end the search. "SCRT16" fails as SCRT
  // because of the limit, and then as SCR because "T16" is no number. Upper and lower case are
  // alike, so "scr15" passes.
  for (const char* prefix : {"SCRT", "ROUGH", "SCR", "RGH"}) {
    const QLatin1String name(prefix);
    if (upper.startsWith(name) && DigitsBelow(upper.mid(name.size()), 16)) return true;
  }
  return false;
}

// The first digit chooses the set and the number after the five-character prefix runs from 0 to
// 255: "1SCRT255" passes and "1SCRT256" does not.
bool CVBaseFrm::IsScrtSetReference(const QString& text, bool allow1, bool allow2) {
  const QString upper = text.toUpper();
  if (allow1 && upper.startsWith(QLatin1String("1SCRT"))) return DigitsBelow(upper.mid(5), 256);
  if (allow2 && upper.startsWith(QLatin1String("2SCRT"))) return DigitsBelow(upper.mid(5), 256);
  return false;
}

// ---------------------------------------------------------------- time boxes with tenths

QString CVBaseFrm::FilterTenthsText(const QString& text, bool* changed) {
  QString out;
  bool pointSeen = false;
  bool removed = false;
  for (QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      out += c;
    } else if (c == QLatin1Char('.') && !pointSeen) {
      out += c;
      pointSeen = true;
    } else {
      removed = true;
    }
  }
  *changed = removed;
  if (removed) return out;  // the next pass looks at the decimals

  int point = out.indexOf(QLatin1Char('.'));
  if (point < 0) return out;
  // A leading point gets a zero before it, so ".4" becomes "0.4"; the index moves along with the
  // text.
  if (point == 0) {
    out.prepend(QLatin1Char('0'));
    point = 1;
    *changed = true;
  }
  const QString decimals = out.mid(point + 1);
  const bool zero =
      std::all_of(decimals.begin(), decimals.end(), [](QChar c) { return c == QLatin1Char('0'); });
  // Also leaves when nothing follows the point, since all_of is true for an empty range. The digit
  // read below therefore exists, and a half-typed "1." is not disturbed.
  if (zero) return out;
  const int firstDigit = decimals.at(0).digitValue();
  // "1.05" is cut to "1.0" and "1.46" to "1.4".
  if (firstDigit == 0 || decimals.size() > 1) {
    out.truncate(point + 2);  // one decimal at most
    *changed = true;
  } else if (firstDigit % 2 != 0) {
    out.truncate(point + 1);  // tenths go in steps of 0.2 s
    *changed = true;
  }
  return out;
}

void CVBaseFrm::OnNumericEditChange(int id) {
  auto* edit = qobject_cast<QLineEdit*>(Control(id));
  if (!edit) return;
  QString filtered = edit->text().left(19);
  bool changedOnce = false;
  // The loop ends because a pass either shortens the text or puts one zero before a leading point,
  // which can happen only once.
  for (bool changed = true; changed;) {  // until the text is stable
    filtered = FilterTenthsText(filtered, &changed);
    changedOnce = changedOnce || changed;
  }
  // Text that needed no correction is not written back, so the cursor stays where the user is
  // typing.
  if (!changedOnce) return;
  QApplication::beep();
  // setText does not emit textEdited, the signal FilterTenths listens to, so the correction does
  // not call this method again.
  edit->setText(filtered);
  edit->setCursorPosition(edit->text().size());
}

// Only what the user types is filtered: a stored value shows as it is stored,
// even one the filter would not let the user type.
void CVBaseFrm::FilterTenths(int id) {
  auto* edit = qobject_cast<QLineEdit*>(Control(id));
  if (!edit) return;
  ConnectSlot(edit, &QLineEdit::textEdited, "CVBaseFrm::OnNumericEditChange",
              [this, id] { OnNumericEditChange(id); });
}

// ---------------------------------------------------------------- arrays and names

namespace {
// Compares only the length both have in common: {1, 2} and {1, 2, 3} do not differ here. A caller
// for whom the length matters has to compare the sizes as well.
template <typename Array>
bool ArraysDiffer(const Array& a, const Array& b) {
  const auto common = std::min(a.size(), b.size());
  for (decltype(a.size()) i = 0; i < common; ++i)
    if (a[i] != b[i]) return true;
  return false;
}
}  // namespace

bool CVBaseFrm::ByteArraysDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  return ArraysDiffer(a, b);
}

bool CVBaseFrm::StringArraysDiffer(const QStringList& a, const QStringList& b) { return ArraysDiffer(a, b); }

bool CVBaseFrm::UIntArraysDiffer(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
  return ArraysDiffer(a, b);
}

// Index 0 gives "A", 25 gives "Z", 26 gives "A2" and 51 gives "Z2"; a negative index gives an
// empty string.
QString CVBaseFrm::GetPhaseLetter(int index) {
  if (index < 0) return {};
  if (index < 26) return QString(QChar(QLatin1Char('A').unicode() + index));
  return GetPhaseLetter(index - 26) + QLatin1Char('2');
}

// ---------------------------------------------------------------- printing

namespace {

// One past the last pixel, unlike QRect::right(), which is one less. BottomOf does the same for
// the height.
int RightOf(const QRect& r) { return r.x() + r.width(); }
int BottomOf(const QRect& r) { return r.y() + r.height(); }

// Lays out every widget below the form, so that a form never shown still has its controls in place.
void ActivateLayouts(QWidget* widget) {
  // The parent's layout goes first, because it gives the children the sizes their own layouts
  // divide up.
  if (QLayout* layout = widget->layout()) layout->activate();
  for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) ActivateLayouts(child);
}

// Plain containers hold controls of the form; their children are walked as the form's own.
bool IsContainer(const QWidget* widget) {
  // The exact type is compared because a cast would let in every class derived from QWidget or
  // QFrame, QLabel among them.
  const QMetaObject* type = widget->metaObject();
  return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
         qobject_cast<const QGroupBox*>(widget);
}

// The kind fills the low four bits and kLeftText is added as a flag; AddPrintControl takes the
// kind out again with the mask 0x0F.
int ButtonStyle(const QAbstractButton* button) {
  int kind = kPushButtonKind;
  if (qobject_cast<const QRadioButton*>(button)) {
    kind = kRadioButtonKind;
  } else if (auto* check = qobject_cast<const QCheckBox*>(button)) {
    kind = check->isTristate() ? kThreeStateKind : kCheckBoxKind;
  } else if (auto* push = qobject_cast<const QPushButton*>(button); push && push->isDefault()) {
    kind = kDefaultPushButtonKind;
  }
  if (button->layoutDirection() == Qt::RightToLeft) kind |= CVRadioButton::kLeftText;
  return kind;
}

int CheckState(const QAbstractButton* button) {
  // Check boxes are asked for their three states, since isChecked() cannot tell a partly checked
  // box from a checked one.
  if (auto* check = qobject_cast<const QCheckBox*>(button)) {
    switch (check->checkState()) {
      case Qt::Checked: return CVRadioButton::kChecked;
      case Qt::PartiallyChecked: return CVRadioButton::kIndeterminate;
      default: return CVRadioButton::kUnchecked;
    }
  }
  return button->isChecked() ? CVRadioButton::kChecked : CVRadioButton::kUnchecked;
}

// Edit boxes: single and multi-line plain edits, spin boxes and date pickers.
bool IsEditBox(const QWidget* widget) {
  // Plain text edits are matched by exact type, so that a class with its own meta-object derived
  // from one is not printed as a simple box.
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         widget->metaObject() == &QPlainTextEdit::staticMetaObject;
}

QString EditText(const QWidget* widget) {
  // ControlText does not know spin boxes and would return their window title.
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->text();
  return CVBaseFrm::ControlText(widget);
}

// A descriptor whose text, and its caption's, prints grey when its control was disabled.
template <typename Descriptor>
std::unique_ptr<Descriptor> Greyed(std::unique_ptr<Descriptor> descriptor, bool disabled) {
  descriptor->m_bGreyed = disabled;
  // Decided at compile time: CVStatic has no separate caption to grey, so the line must not be
  // compiled for it.
  if constexpr (!std::is_same_v<Descriptor, CVStatic>) descriptor->m_pCaption->m_bGreyed = disabled;
  return descriptor;
}

template <typename List>
void DrawAll(const List& list, QPainter* painter) {
  for (const auto& descriptor : list) descriptor->Draw(painter);
}

}  // namespace

// Prepares the font once per form; CollectPrintControls calls this only while there is none. When
// the dialog font cannot be measured, the font stays null. At 96 dots per inch a 9 point font
// gives 9 * 96 / 72 = 12 pixels.
void CVBaseFrm::BuildPrintFont() {
  const QFont dialogFont = font();
  const QFontMetrics metrics(dialogFont);
  if (metrics.height() <= 0) {
    ShowDeveloperText(QStringLiteral("Printing Error: Could not read dialog font"));
    return;
  }
  // The dialog font's character height (its height less the internal leading) in Arial,
  // narrowed to the dialog font's average character width less 3.
  const int characterHeight = dialogFont.pixelSize() > 0
                                  ? dialogFont.pixelSize()
                                  : qRound(dialogFont.pointSizeF() * logicalDpiY() / 72.0);
  auto printFont = std::make_unique<QFont>(FontChoice::SansFamily());
  printFont->setPixelSize(std::max(1, characterHeight));
  // An average width of 8 asks for 5; where the print font's own average is 6, that is 5 * 100 / 6
  // = 83 percent. An average of 6 would ask for 50 percent and is held at 80.
  const int wantedWidth = metrics.averageCharWidth() - 3;
  const int naturalWidth = QFontMetrics(*printFont).averageCharWidth();
  // Narrower than four fifths of its own width Arial is hard to read on paper, so it goes no further.
  if (wantedWidth > 0 && naturalWidth > 0)
    printFont->setStretch(std::clamp(wantedWidth * 100 / naturalWidth, kMinPrintStretch, 100));
  m_pPrintFont = std::move(printFont);
}

void CVBaseFrm::CollectPrintControls(bool withValues) {
  // Clears what an earlier run may have left, so that no control is drawn twice.
  FreePrintControls();
  if (!m_pPrintFont) BuildPrintFont();
  // The descriptors copy the positions of the controls, so the layouts must be settled before
  // collecting.
  ActivateLayouts(this);
  // A form prints nothing while it is hidden. One that was shown counts as
  // shown even inside a view that is not on the screen.
  const bool shown = isVisible() || (testAttribute(Qt::WA_WState_ExplicitShowHide) && !isHidden());
  if (!shown) return;
  CollectPrintControlsBelow(this, withValues);
}

// Descends only into plain containers and group boxes; what lies inside other widgets is theirs to
// print. Separate windows and controls hidden within the form are left out together with their
// children.
void CVBaseFrm::CollectPrintControlsBelow(QWidget* parent, bool withValues) {
  for (QObject* object : parent->children()) {
    auto* control = qobject_cast<QWidget*>(object);
    if (!control || control->isWindow() || !control->isVisibleTo(this)) continue;
    AddPrintControl(control, withValues);
    if (IsContainer(control)) CollectPrintControlsBelow(control, withValues);
  }
}

void CVBaseFrm::AddPrintControl(QWidget* control, bool withValues) {
  // The position is mapped to the form itself, because a control inside a group box knows only its
  // place within that box.
  const QRect rect(control->mapTo(this, QPoint(0, 0)), control->size());
  const QFont* font = m_pPrintFont.get();
  // The paper shows what the screen shows: a control that cannot be changed
  // keeps its text, in grey.
  const bool disabled = !control->isEnabled();
  const bool quiet = IsQuietInitControl(ControlId::Of(control));

  if (auto* label = qobject_cast<QLabel*>(control)) {
    m_staticList.push_back(Greyed(std::make_unique<CVStatic>(rect, label->text(), font), disabled));
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    m_groupBoxList.push_back(Greyed(std::make_unique<CVGroupBox>(rect, group->title(), font), disabled));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    const int style = ButtonStyle(button);
    const int kind = style & 0x0F;
    // Push buttons leave early: they have no check state to print.
    if (kind == kPushButtonKind || kind == kDefaultPushButtonKind) {
      m_pushButtonList.push_back(
          Greyed(std::make_unique<CVPushButton>(rect, button->text(), font), disabled));
      return;
    }
    // Without values the form prints as a blank one: boxes unticked, and edits and combos empty
    // but still framed by their descriptors.
    const int check = withValues ? CheckState(button) : CVRadioButton::kUnchecked;
    m_checkList.push_back(
        Greyed(std::make_unique<CVRadioButton>(rect, button->text(), font, style, check), disabled));
  } else if (IsEditBox(control)) {
    // A box that does not apply stays off the paper, unless the form keeps
    // it disabled only while its data cannot be changed.
    if (disabled && !quiet) return;
    m_editList.push_back(
        Greyed(std::make_unique<CVEdit>(rect, withValues ? EditText(control) : QString(), font), disabled));
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (disabled && !quiet) return;
    m_comboList.push_back(Greyed(
        std::make_unique<CVCombo>(rect, withValues ? combo->currentText() : QString(), font), disabled));
  } else if (!IsContainer(control)) {
    // Grids, lists and rich edits print themselves, in the same font.
    control->setFont(font ? *font : QFont());
    control->update();
  }
}

void CVBaseFrm::FreePrintControls() {
  m_staticList.clear();
  m_checkList.clear();
  m_editList.clear();
  m_comboList.clear();
  m_groupBoxList.clear();
  m_pushButtonList.clear();
}

void CVBaseFrm::DrawPrintControls(QPainter* painter) {
  // Group boxes go first, so that the controls lying inside them are painted on top.
  DrawGroupBoxes(painter);
  DrawStatics(painter);
  DrawCheckButtons(painter);
  DrawEdits(painter);
  DrawCombos(painter);
  DrawPushButtons(painter);
}

void CVBaseFrm::DrawGroupBoxes(QPainter* painter) { DrawAll(m_groupBoxList, painter); }
void CVBaseFrm::DrawCheckButtons(QPainter* painter) { DrawAll(m_checkList, painter); }
void CVBaseFrm::DrawEdits(QPainter* painter) { DrawAll(m_editList, painter); }
void CVBaseFrm::DrawCombos(QPainter* painter) { DrawAll(m_comboList, painter); }
void CVBaseFrm::DrawPushButtons(QPainter* painter) { DrawAll(m_pushButtonList, painter); }

void CVBaseFrm::DrawStatics(QPainter* painter) {
  // Labels wrap within their own rectangle, and a single '&' in the text underlines the next
  // letter instead of being printed.
  for (const auto& text : m_staticList)
    text->Draw(painter, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic);
}

// The scale is in tenths and rounds down so that the form still fits. A form of 800 by 600 in an
// area reaching to 1000 by 700 gives 12 across and 11 down, so 11 is used, or 1.1 times the screen
// size. 0 means that it cannot be printed.
int CVBaseFrm::PrintScale(const QSize& formSize, const QRect& area) {
  if (formSize.width() <= 0 || formSize.height() <= 0) return 0;
  const int sx = std::min(RightOf(area) * 10 / formSize.width(), kMaxPrintScale);
  const int sy = std::min(BottomOf(area) * 10 / formSize.height(), kMaxPrintScale);
  return std::max(0, std::min(sx, sy));
}

// The area stays in force for later forms until it is set again; an invalid rectangle switches the
// limit off.
void CVBaseFrm::SetPrintSheetArea(const QRect& deviceArea) { g_printSheetArea = deviceArea; }

bool CVBaseFrm::ApplyPrintMapping(QPainter* painter, const QRect& area) {
  int scale = PrintScale(size(), area);
  const int dx = logicalDpiX(), dy = logicalDpiY();
  const int px = painter->device()->logicalDpiX(), py = painter->device()->logicalDpiY();
  // False makes PrintForm skip the drawing. The check also keeps the divisions below away from
  // zero.
  if (scale <= 0 || dx <= 0 || dy <= 0 || px <= 0 || py <= 0) return false;
  // The form starts at the area's top left as the caller's mapping places it
  // on the device, whatever the printer's resolution, so that it keeps below
  // a sheet's header; where the printing gave a sheet area, the form is made
  // smaller until it keeps within that too.
  const QRectF room = painter->combinedTransform().mapRect(QRectF(0, 0, RightOf(area), BottomOf(area)));
  if (g_printSheetArea.isValid()) {
    const QRectF sheet = room.intersected(QRectF(g_printSheetArea));
    const auto fits = [&](int tenths) {
      // The form's size in device pixels at this scale: 800 wide at 96 dots per inch, on a 600 dpi
      // printer with scale 11, is 800 * 600 * 11 / 960 = 5500. One pixel of tolerance covers
      // rounding.
      return static_cast<double>(width()) * px * tenths / (dx * 10) <= sheet.width() + 1 &&
             static_cast<double>(height()) * py * tenths / (dy * 10) <= sheet.height() + 1;
    };
    while (scale > 1 && !fits(scale)) --scale;
  }
  // The caller's transform is already contained in room, so it is taken off here; left in place it
  // would be applied a second time.
  painter->setWorldTransform(QTransform());
  painter->setViewport(qRound(room.x()), qRound(room.y()), px * scale, py * scale);
  // Maps dx * 10 form pixels onto px * scale device pixels. From 96 to 600 dots per inch at scale
  // 11, 960 become 6600: the ratio of the resolutions times 1.1.
  painter->setWindow(0, 0, dx * 10, dy * 10);
  return true;
}

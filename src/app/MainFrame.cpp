/*
 * Runs the main window: it builds menus, toolbars and status bar from the menu resource and gives
 * each command id a single action that they share. A triggered action goes to RunCommandId, which
 * checks the command's rule and handler, runs the handler as one user command and then refreshes
 * the state of the actions. The frame mode decides the title, the edit toolbar and whether the
 * window may close. The constructor only prepares an empty frame; OnCreate must follow to build
 * the bars and load the stored profile, which a permitted close writes back. Paths from the shell
 * wait until an opener is set.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <utility>

#include "app/COToolOptions.h"
#include "app/CommandIds.h"
#include "app/ConfigurationFacts.h"
#include "app/HelpMapping.h"
#include "app/JyxApp.h"
#include "app/MultiLanguage.h"
#include "app/ShellSettings.h"
#include "app/SiteDataMaintenance.h"
#include "app/SplashWnd.h"
#include "app/ToolbarIcons.h"
#include "forms/framework/ControlId.h"
#include "foundation/CommandGuard.h"
#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

// Points to the frame without owning it; the constructor sets it and the destructor clears it.
CMainFrame* g_frame = nullptr;

// String numbers of the frame's texts.
enum : int {
  kDocumentTemplate = 128,
  kMainTitle = 40244,
  kUntitled = 40243,
  kEditMode = 40245,
  kCompileConditioningMode = 40249,
  kIoAllocationMode = 40251,
  kTranslationMode = 40252,
  kReadOnly = 40274,
  kMainToolbarCaption = 40276,
  kEditToolbarCaption = 40277,
  kDebugTitle = 40279,
  kUndefinedMode = 40398,
  kLanguageMissing = 42274,
  kIdleMessage = 57345,
  kHelpTopicMissing = 91001,
};

constexpr int kMultiPrintTimer = 19;
// Counts both the slots stored in the profile and the command ids used from kRecentFileFirst
// upwards, so those ids must stay free for this purpose.
constexpr int kRecentFiles = 4;
constexpr int kMultiPrintDelayMs = 300;
// The help request of the frame itself, when no form has the focus.
constexpr int kFrameTemplate = 128;
// Screens whose text the overwrite state applies to: special conditioning and special instructions.
constexpr int kConditioningScreen = 4;
constexpr int kInstructionsScreen = 5;

// These two names locate the stored profile; with either one changed, the program would start
// without its saved settings.
const char kOrganisation[] = "Veltrix plc";
const char kApplication[] = "Jyx Vorn";

// QSettings cannot be copied, so the returned object is built directly in the caller's variable.
// Each caller gets its own object with no group open.
QSettings Profile() {
  return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

// Tests for the file first, so that a missing topic gives false and WinHelpInternal can tell the
// user.
bool DefaultHelpOpener(const QString& topicPath) {
  return QFileInfo(topicPath).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(topicPath));
}
CMainFrame::HelpOpener g_helpOpener = DefaultHelpOpener;

// The status panes after the message pane, in their order.
const int kIndicators[] = {FrameId::kIndicatorOverwrite, FrameId::kIndicatorCaps, FrameId::kIndicatorNum,
                           FrameId::kIndicatorScroll};

// The second part of a command's prompt ("prompt\ntip") names toolbar-only commands.
QString PromptPart(int commandId, int part) {
  // Part 0 is the status bar prompt and part 1 the tip. A text without a line break has only part
  // 0, so part 1 comes back empty.
  const QStringList parts = LoadText(commandId).split(QLatin1Char('\n'));
  return part < parts.size() ? parts[part] : QString();
}

QString TemplateTitle() {
  const QString title = LoadText(kDocumentTemplate).section(QLatin1Char('\n'), 0, 0);
  return title.isEmpty() ? QStringLiteral("Veltrix Jyx") : title;
}

// A command of the user, from its start to its end: a notice it shows more
// than once (the current form checked before each step) is shown once.
bool RunUserCommand(const char* commandName, const std::function<void()>& body) {
  // The scope needs a name: an unnamed temporary would end before the body runs.
  const OneCommandScope command;
  return RunCommand(commandName, body);
}
}  // namespace

CMainFrame::CMainFrame() {
  g_frame = this;
  setObjectName(QStringLiteral("MainFrame"));
  // Each start gives one timeout, so a further print step needs another call of
  // StartMultiPrintTimer.
  multiPrintTimer_.setSingleShot(true);
  connect(&multiPrintTimer_, &QTimer::timeout, this, [this] { OnTimer(kMultiPrintTimer); });
  menus_ = MenuResource::BuiltIn();
  SetView(nullptr);
  setAcceptDrops(true);
  resize(1024, 720);
}

CMainFrame::~CMainFrame() {
  // If a later frame has taken over the pointer, destroying an earlier one must not clear it.
  if (g_frame == this) g_frame = nullptr;
}

CMainFrame* CMainFrame::Instance() { return g_frame; }

int CMainFrame::OnCreate() {
  menus_ = MenuResource::BuiltIn();
  // The language text has to be in place before BuildMenus and BuildToolbars copy the texts into
  // actions.
  menus_.ApplyLanguageText(TheLanguage().LanguageFileText());
  BuildMenus();
  if (!BuildToolbars()) return -1;
  BuildStatusBar();
  ConnectOwnCommands();
  // Must follow BuildToolbars, because restoreState can only place toolbars that already exist.
  LoadBarState();
  // The restored state may have shown the edit toolbar, which belongs to the edit mode only, so it
  // is hidden again here.
  ShowEditToolbar(false);
  RestoreWindowPlacement();
  // Loads the debug flags among other values, so it has to come before Debug_Initialise and the
  // title, which both use them.
  ReadSettings();
  Debug_Initialise(QStringLiteral("Jyx.dbg"), static_cast<std::int32_t>(DebugFlags::Get()));
  CSplashWnd::ShowSplashScreen(this);
  RefreshTitleBar();
  return 0;
}

// ---- commands ----

QAction* CMainFrame::MakeAction(int commandId) {
  // Menu, toolbar and shortcut share the one action of an id, so a change of its enabled or
  // checked state shows in all of them.
  auto it = actions_.find(commandId);
  if (it != actions_.end()) return it->second;
  auto* action = new QAction(this);
  ControlId::Set(action, commandId);
  action->setStatusTip(PromptPart(commandId, 0));
  // Captures the id and not a handler: the handler is looked up when the action fires, so one
  // connected or replaced later takes effect without new wiring.
  connect(action, &QAction::triggered, this, [this, commandId] { RunCommandId(commandId); });
  actions_[commandId] = action;
  return action;
}

// Unlike MakeAction this creates nothing; an id without an action gives null.
QAction* CMainFrame::Action(int commandId) const {
  const auto it = actions_.find(commandId);
  return it == actions_.end() ? nullptr : it->second;
}

// Replaces any earlier handler of the id. The refresh is needed because a command without a
// handler stays disabled.
void CMainFrame::ConnectCommand(int commandId, Handler handler) {
  handlers_[commandId] = std::move(handler);
  UpdateCommandUi();
}

bool CMainFrame::IsCommandConnected(int commandId) const { return handlers_.count(commandId) != 0; }

CommandState CMainFrame::CurrentCommandState() const {
  const ConfigurationFacts facts = ConfigurationFacts::Current();
  CommandState state;
  state.frameMode = frameMode_;
  state.readOnly = readOnly_ != 0;
  state.controlMode = ShellSettings::controlMode;
  state.multiPrintRunning = multiPrintRunning_;
  state.openConfigIsElv = facts.generalDataExist && facts.anyElv;
  state.quietInitialisationOffered = facts.quietInitialisationOffered;
  state.quietInitialisationOn = facts.quietInitialisationOn;
  state.editToolbarSwitch = editToolbarSwitch_ != 0;
  state.issuePreviewSwitch = issuePreviewSwitch_ != 0;
  state.applicationLanguage = CJyxApp::ApplicationLanguage();
  // isHidden is used because isVisible would also be false while the frame itself is not yet
  // shown. The pointer is tested because BuildMenus asks for this state before the toolbars are
  // built.
  state.mainToolbarVisible = mainToolbar_ && !mainToolbar_->isHidden();
  state.statusBarVisible = !statusBar()->isHidden();
  return state;
}

void CMainFrame::UpdateCommandUi() {
  const CommandState state = CurrentCommandState();
  for (const auto& [id, action] : actions_) {
    const CommandUi ui = CommandRule(id, state);
    // A command needs both a rule that allows it and a connected handler.
    action->setEnabled(ui.enabled && IsCommandConnected(id));
    // Has to come before setChecked, which has no effect on an action that is not checkable.
    // Setting the check does not emit triggered, so no handler runs from here.
    action->setCheckable(ui.checked.has_value());
    if (ui.checked) action->setChecked(*ui.checked);
  }
  UpdateOverwriteIndicator();
}

bool CMainFrame::RunCommandId(int commandId) {
  const auto handler = handlers_.find(commandId);
  // The rule is asked again at this moment, since the action's enabled state dates from the last
  // refresh and the program's state may have moved on.
  if (handler == handlers_.end() || !CommandRule(commandId, CurrentCommandState()).enabled) {
    UpdateCommandUi();
    return false;
  }
  // Works on a copy, because the handler may replace or erase its own entry in handlers_ while it
  // runs.
  const Handler work = handler->second;
  const QByteArray name = "command " + QByteArray::number(commandId);
  RunUserCommand(name.constData(), work);
  UpdateCommandUi();
  // True means that the handler was started, not that its work succeeded.
  return true;
}

void CMainFrame::ConnectOwnCommands() {
  // Leaves through close(), so closeEvent can still refuse the exit.
  ConnectCommand(CommandId::kAppExit, [this] { close(); });
  ConnectCommand(CommandId::kEditToolbar, [this] { OnEditToolbar(); });
  ConnectCommand(CommandId::kPreviewIssue, [this] { OnPreviewIssue(); });
  ConnectCommand(CommandId::kToggleInsert, [this] { OnToggleInsert(); });
  for (const int id : {CommandId::kLanguageAuto, CommandId::kLanguageEnglish, CommandId::kLanguageChinese})
    ConnectCommand(id, [this, id] { OnLanguage(id); });
  for (const int id : {CommandId::kHelpTopics, CommandId::kDefaultHelp})
    ConnectCommand(id, [this] { WinHelpInternal(0); });
  ConnectCommand(CommandId::kHelp, [this] { ShowHelpForFocus(false); });
  ConnectCommand(CommandId::kContextHelp, [this] { ShowHelpForFocus(true); });
  ConnectCommand(CommandId::kViewMainToolbar, [this] { mainToolbar_->setVisible(mainToolbar_->isHidden()); });
  ConnectCommand(CommandId::kViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
  // The maintenance object is a temporary and lives only for this call, so it carries nothing over
  // to the next command.
  ConnectCommand(CommandId::kDataArchive, [this] { SiteDataMaintenance(*this).OnDataArchive(); });
  ConnectCommand(CommandId::kDataRecover, [this] { SiteDataMaintenance(*this).OnDataRecover(); });
  ConnectCommand(CommandId::kDataDelete, [this] { SiteDataMaintenance(*this).OnDataDelete(); });
  ConnectCommand(CommandId::kIssueHistory,
                 [this] { SiteDataMaintenance(*this).OnViewModificationhistory(); });
  ConnectCommand(CommandId::kOptions, [this] { COToolOptions::OnOptions(this); });
}

// ---- menus, bars ----

void CMainFrame::BuildMenus() {
  // The command actions belong to the frame and outlast the old menus, so MakeAction finds them
  // again and the toolbar buttons stay valid.
  menuBar()->clear();
  for (const MenuResource::Item& popup : menus_.Menus()) {
    if (popup.kind != MenuResource::Kind::Popup) continue;
    QMenu* menu = menuBar()->addMenu(popup.text);
    FillMenu(menu, popup.children);
  }
  // Accelerators: every key of the table on its command's action. The Insert
  // key reaches the frame through the application's message filter instead,
  // whatever has the focus, so it is no shortcut here.
  std::map<int, QList<QKeySequence>> keys;
  // Keys are collected per command first because setShortcuts replaces the whole list; set one at
  // a time, a command with two keys would keep only the last.
  for (const MenuResource::Accelerator& accelerator : menus_.Accelerators()) {
    if (accelerator.id == CommandId::kToggleInsert) continue;
    keys[accelerator.id].push_back(QKeySequence(accelerator.key, QKeySequence::PortableText));
  }
  for (const auto& [id, sequences] : keys) {
    QAction* action = MakeAction(id);
    action->setShortcuts(sequences);
    // A command without a menu item has no text yet and takes its tip instead.
    if (action->text().isEmpty()) action->setText(PromptPart(id, 1));
    addAction(action);  // keeps accelerators of commands without a menu item alive
  }
  MakeAction(CommandId::kToggleInsert);
  UpdateCommandUi();
}

void CMainFrame::FillMenu(QMenu* menu, const std::vector<MenuResource::Item>& items) {
  // Brings the commands up to date just before the menu opens, whatever has changed since the last
  // refresh.
  connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
  for (const MenuResource::Item& item : items) {
    switch (item.kind) {
      case MenuResource::Kind::Popup: FillMenu(menu->addMenu(item.text), item.children); break;
      case MenuResource::Kind::Separator: menu->addSeparator(); break;
      case MenuResource::Kind::RecentFiles: {
        // The id belongs to the slot and not to the file: the second file always uses
        // kRecentFileFirst + 1. A rebuilt list therefore gives the same actions new texts and
        // paths.
        const QStringList files = RecentFiles();
        for (int i = 0; i < files.size(); ++i) {
          QAction* action = MakeAction(CommandId::kRecentFileFirst + i);
          action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
          // The label shows only the file name, so the full path travels in the action's data,
          // where the handler from SetShellOpen reads it.
          action->setData(files[i]);
          menu->addAction(action);
        }
        break;
      }
      case MenuResource::Kind::Command: {
        QAction* action = MakeAction(item.id);
        action->setText(item.text);
        menu->addAction(action);
        break;
      }
    }
  }
}

QToolBar* CMainFrame::BuildToolbar(int id, int captionStringId,
                                   const std::vector<MenuResource::ToolButton>& buttons) {
  auto* toolbar = new QToolBar(LoadText(captionStringId), this);
  // saveState and restoreState recognise toolbars by object name; a changed name would lose the
  // stored position.
  toolbar->setObjectName(id == FrameId::kMainToolbar ? QStringLiteral("MainToolbar")
                                                     : QStringLiteral("EditToolbar"));
  ControlId::Set(toolbar, id);
  toolbar->setAllowedAreas(Qt::AllToolBarAreas);
  toolbar->setIconSize(QSize(24, 24));
  for (const MenuResource::ToolButton& button : buttons) {
    // Id 0 marks a separator.
    if (button.id == 0) {
      toolbar->addSeparator();
      continue;
    }
    QAction* action = MakeAction(button.id);
    action->setIcon(ToolbarIcon(button.icon));
    const QString tip = PromptPart(button.id, 1);
    // Text set by the menus takes precedence, which is why the menus are built before the
    // toolbars.
    if (action->text().isEmpty()) action->setText(tip);
    if (!tip.isEmpty()) action->setToolTip(tip);
    toolbar->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, toolbar);
  return toolbar;
}

bool CMainFrame::BuildToolbars() {
  setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
  mainToolbar_ = BuildToolbar(FrameId::kMainToolbar, kMainToolbarCaption, menus_.MainToolbar());
  editToolbar_ = BuildToolbar(FrameId::kEditToolbar, kEditToolbarCaption, menus_.EditToolbar());
  // Actions first made for a toolbar button start enabled; this disables those without a handler
  // or against their rule.
  UpdateCommandUi();
  return mainToolbar_ && editToolbar_;
}

void CMainFrame::BuildStatusBar() {
  ControlId::Set(statusBar(), FrameId::kStatusBar);
  for (const int id : kIndicators) {
    // Reuses an existing label, so building the bar again does not make a second set of panes.
    auto* label = indicators_.count(id) ? indicators_[id] : new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ControlId::Set(label, id);
    indicators_[id] = label;
    statusBar()->addPermanentWidget(label);
  }
  SetIndicatorTexts();
}

void CMainFrame::SetIndicatorTexts() {
  for (const int id : kIndicators) {
    QLabel* label = indicators_[id];
    // Reserves the width of the full text plus 12 pixels, so the pane keeps its size when its text
    // comes and goes. A change of language needs a new measurement.
    const int width = label->fontMetrics().horizontalAdvance(LoadText(id)) + 12;
    label->setMinimumWidth(width);
  }
  statusBar()->showMessage(LoadText(kIdleMessage));
  UpdateOverwriteIndicator();
}

QString CMainFrame::IndicatorText(int paneId) const {
  const auto it = indicators_.find(paneId);
  return it == indicators_.end() ? QString() : it->second->text();
}

void CMainFrame::UpdateOverwriteIndicator() {
  const auto it = indicators_.find(FrameId::kIndicatorOverwrite);
  // The first refreshes come from BuildMenus, before the status bar has its panes.
  if (it == indicators_.end()) return;
  const int screen = ConfigurationFacts::Current().currentScreen;
  // The pane lights only on screens 4 and 5 with insert state 0; on another screen it stays blank
  // whatever the state is.
  const bool on = (screen == kConditioningScreen || screen == kInstructionsScreen) && insertState_ == 0;
  it->second->setText(on ? LoadText(FrameId::kIndicatorOverwrite) : QString());
}

void CMainFrame::ShowEditToolbar(bool show) {
  if (!editToolbar_) return;
  editToolbar_->setVisible(show);
}

void CMainFrame::SetView(QWidget* view) {
  // A null view stands for no view: a plain placeholder fills the centre.
  if (!view) {
    view = new QWidget(this);
    view->setObjectName(QStringLiteral("ViewPlaceholder"));
    view->setAutoFillBackground(true);
  }
  view_ = view;
  // The main window takes ownership and deletes the widget it replaces, so a pointer from View
  // must not be kept across this call.
  setCentralWidget(view);
}

QWidget* CMainFrame::View() const { return view_; }

// ---- state and title ----

void CMainFrame::SetFrameMode(int mode) {
  // Title, edit toolbar and command states depend on the mode, so a change should go through here
  // and not straight to the field.
  frameMode_ = mode;
  RefreshTitleBar();
}

void CMainFrame::SetInsertState(int state) {
  insertState_ = state;
  UpdateOverwriteIndicator();
}

void CMainFrame::SetTitleBar() {
  const QString debugText = DebugFlags::Get() != 0
                                ? FormatText(LoadText(kDebugTitle), {static_cast<int>(DebugFlags::Get())})
                                : QString();
  QString modeText;
  QString readOnlyText;
  switch (frameMode_) {
    case FrameMode::kNone:
      // Entering this mode also forgets the file title; the kMain case keeps it.
      fileTitle_.clear();
      modeText = LoadText(kMainTitle);
      break;
    case FrameMode::kEdit:
      modeText = LoadText(kEditMode);
      if (readOnly_) readOnlyText = LoadText(kReadOnly);
      break;
    case FrameMode::kCompileConditioning: modeText = LoadText(kCompileConditioningMode); break;
    case FrameMode::kIoAllocation: modeText = LoadText(kIoAllocationMode); break;
    case FrameMode::kTranslation: modeText = LoadText(kTranslationMode); break;
    case FrameMode::kMain: modeText = LoadText(kMainTitle); break;
    // "Undefined Mode -" (sending, programming) stands after the name as the
    // other modes' texts do, and its own dash joins it to the program's name.
    default: modeText = QStringLiteral(" - ") + LoadText(kUndefinedMode); break;
  }
  // Works on a copy, so the substitute for a missing name appears in the title but is not stored
  // in fileTitle_.
  QString name = fileTitle_;
  if (name.isEmpty() && frameMode_ != FrameMode::kNone && frameMode_ != FrameMode::kMain)
    name = LoadText(kUntitled);
  documentTitle_ = debugText + name + readOnlyText + modeText;
  // A mode text that ends in a dash gets only a space, so the program's name follows a single
  // dash; other texts get " - " between them and the name.
  const bool joined = modeText.endsWith(QLatin1Char('-'));
  setWindowTitle(documentTitle_ + (joined ? QStringLiteral(" ") : QStringLiteral(" - ")) + TemplateTitle());
}

void CMainFrame::RefreshTitleBar() {
  SetTitleBar();
  // The switch keeps the user's choice while another mode hides the toolbar, and it counts again
  // on return to the edit mode.
  ShowEditToolbar(frameMode_ == FrameMode::kEdit && editToolbarSwitch_ != 0);
  UpdateCommandUi();
}

// ---- small commands ----

void CMainFrame::OnEditToolbar() {
  editToolbarSwitch_ = editToolbarSwitch_ ? 0 : 1;
  ShowEditToolbar(editToolbarSwitch_ != 0);
  UpdateCommandUi();
}

void CMainFrame::OnPreviewIssue() {
  // WriteSettings stores this switch with the other values, so it survives a restart.
  issuePreviewSwitch_ = issuePreviewSwitch_ ? 0 : 1;
  UpdateCommandUi();
}

void CMainFrame::OnToggleInsert() {
  insertState_ = insertState_ ? 0 : 1;
  UpdateOverwriteIndicator();
}

void CMainFrame::OnLanguage(int commandId) {
  // Automatic, unless one of the two tests below finds a specific language.
  int requested = 1024;
  if (commandId == CommandId::kLanguageEnglish) requested = 2057;
  if (commandId == CommandId::kLanguageChinese) requested = 2052;
  if (TheLanguage().LoadLanguage(static_cast<std::uint16_t>(requested))) {
    // Records the id that the language object reports after loading, not the number requested.
    CJyxApp::SetApplicationLanguage(TheLanguage().LanguageId());
  } else {
    QString text = FormatText(LoadText(kLanguageMissing), {menus_.CommandText(commandId)});
    // Menu texts mark their access keys with an ampersand, which has no place in a message.
    text.remove(QLatin1Char('&'));
    ShowUserText(text, MessageButtons::Ok, MessageIcon::Information);
  }
  UpdateCommandUi();
}

void CMainFrame::ReloadLanguageResources() {
  // Starts again from the built-in texts, so an entry that the new language file does not cover
  // does not keep the previous language.
  menus_ = MenuResource::BuiltIn();
  menus_.ApplyLanguageText(TheLanguage().LanguageFileText());
  for (auto& [id, action] : actions_) {
    // Texts must be emptied before BuildMenus, because menus and toolbars fill in a tip only where
    // the text is empty; an old text would otherwise stay.
    action->setText(QString());
    action->setStatusTip(PromptPart(id, 0));
  }
  BuildMenus();
  for (QToolBar* toolbar : {mainToolbar_, editToolbar_}) {
    if (!toolbar) continue;
    toolbar->setWindowTitle(LoadText(toolbar == mainToolbar_ ? kMainToolbarCaption : kEditToolbarCaption));
    for (QAction* action : toolbar->actions()) {
      const int id = ControlId::Of(action);
      // Separators were given no command id and have nothing to translate.
      if (id == 0) continue;
      const QString tip = PromptPart(id, 1);
      if (action->text().isEmpty()) action->setText(tip);
      if (!tip.isEmpty()) action->setToolTip(tip);
    }
  }
  SetIndicatorTexts();
  statusBar()->repaint();
  SetTitleBar();
}

// ---- timers ----

void CMainFrame::OnTimer(int timerId) {
  if (timerId != kMultiPrintTimer) return;
  multiPrintTimer_.stop();
  // The step runs as a user command of its own, under the same guard as a menu command.
  if (multiPrintStep_) RunUserCommand("CMainFrame::PrintNextMultiPrintFile", multiPrintStep_);
}

// Starting a timer that is already running restarts its 300 ms, so repeated calls delay the one
// step and do not queue several.
void CMainFrame::StartMultiPrintTimer() { multiPrintTimer_.start(kMultiPrintDelayMs); }

// ---- settings ----

// The "Settings" values of the frame, in the order they are read and written.
const std::vector<CMainFrame::SettingsValue>& CMainFrame::SettingsValues() {
  // Each row joins a key with its getter and setter, so reading and writing use the same list. The
  // keys are the stored names: a changed spelling would lose the value users have saved.
  static const std::vector<SettingsValue> values = {
      {"Debug", [](CMainFrame*) -> QVariant { return static_cast<int>(DebugFlags::Get()); },
       [](CMainFrame*, const QVariant& v) { DebugFlags::Set(static_cast<std::uint32_t>(v.toInt())); }},
      {"Stealth", [](CMainFrame*) -> QVariant { return ShellSettings::stealth; },
       [](CMainFrame*, const QVariant& v) { ShellSettings::stealth = v.toInt(); }},
      {"Test Time Enable", [](CMainFrame*) -> QVariant { return ShellSettings::testTimeEnable; },
       [](CMainFrame*, const QVariant& v) { ShellSettings::testTimeEnable = v.toInt(); }},
      {"Jyx Control Mode", [](CMainFrame*) -> QVariant { return ShellSettings::controlMode; },
       [](CMainFrame*, const QVariant& v) { ShellSettings::controlMode = v.toInt(); }},
      {"Text Editor", [](CMainFrame*) -> QVariant { return ShellSettings::textEditor; },
       [](CMainFrame*, const QVariant& v) { ShellSettings::textEditor = v.toString(); }},
      {"Issue Visable", [](CMainFrame* f) -> QVariant { return f->issuePreviewSwitch_; },
       [](CMainFrame* f, const QVariant& v) { f->issuePreviewSwitch_ = v.toInt(); }},
  };
  return values;
}

void CMainFrame::ReadSettings() {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Settings"));
  // Each value keeps what it holds now when the profile has none.
  for (const SettingsValue& value : SettingsValues()) {
    const QString key = QString::fromLatin1(value.key);
    // The current value serves as the default, so a first start without a profile changes nothing.
    value.set(this, profile.value(key, value.get(this)));
  }
}

void CMainFrame::WriteSettings() {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Settings"));
  for (const SettingsValue& value : SettingsValues()) {
    const QString key = QString::fromLatin1(value.key);
    profile.setValue(key, value.get(this));
    // The observer hears of a key only after its value has been set.
    if (settingsObserver_) settingsObserver_(key);
  }
}

void CMainFrame::SaveBarState() {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Toolbars"));
  profile.setValue(QStringLiteral("State"), saveState());
  // QMainWindow's saved state covers toolbars and docks but not the status bar, which therefore
  // has a key of its own.
  profile.setValue(QStringLiteral("StatusBar"), !statusBar()->isHidden());
}

void CMainFrame::LoadBarState() {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Toolbars"));
  const QByteArray state = profile.value(QStringLiteral("State")).toByteArray();
  // On a first start nothing is stored and the toolbars stay where BuildToolbar put them.
  if (!state.isEmpty()) restoreState(state);
  statusBar()->setVisible(profile.value(QStringLiteral("StatusBar"), true).toBool());
}

bool CMainFrame::ReadWindowPlacement(QString* placementText) const {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Settings"));
  const QString text = profile.value(QStringLiteral("WindowPos")).toString();
  const QStringList fields = text.split(QLatin1Char(','));
  // Accepts exactly ten fields, each a whole number; otherwise the caller's text is left
  // untouched. RestoreWindowPlacement relies on this count when it indexes the fields.
  if (text.isEmpty() || fields.size() != 10) return false;
  for (const QString& field : fields) {
    bool ok = false;
    field.trimmed().toInt(&ok);
    if (!ok) return false;
  }
  *placementText = text;
  return true;
}

void CMainFrame::WriteWindowPlacement(const QString& placementText) {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Settings"));
  profile.setValue(QStringLiteral("WindowPos"), placementText);
}

bool CMainFrame::RestoreWindowPlacement() {
  QString text;
  if (!ReadWindowPlacement(&text)) return false;
  std::vector<int> n;
  for (const QString& field : text.split(QLatin1Char(','))) n.push_back(field.trimmed().toInt());
  const int flags = n[0];
  const int showCommand = n[1];
  // The stored right and bottom edges lie one past the window, while QRect counts its last pixel,
  // hence the - 1: 100,50,1124,770 gives 1024 by 720.
  const QRect normal(QPoint(n[6], n[7]), QPoint(n[8] - 1, n[9] - 1));
  // An empty rectangle is ignored and the present size stays. The normal geometry is set before
  // maximising, so that leaving the maximised state returns to it.
  if (normal.width() > 0 && normal.height() > 0) setGeometry(normal);
  // 3 shows maximised; a window minimised from the maximised state (flag 2) comes back maximised.
  if (showCommand == 3 || (showCommand == 2 && (flags & 2) != 0))
    setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

QString CMainFrame::PlacementText() const {
  const bool maximised = isMaximized();
  // Minimised is tested first. A window minimised from the maximised state is written with flag 2
  // and show command 2, which RestoreWindowPlacement turns back into maximised.
  const int showCommand = isMinimized() ? 2 : (maximised ? 3 : 1);
  // Stores the size the window has when not maximised; otherwise the full-screen size would become
  // its normal one.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
      .arg(maximised ? 2 : 0)
      .arg(showCommand)
      .arg(-1)
      .arg(-1)
      .arg(-1)
      .arg(-1)
      .arg(normal.left())
      .arg(normal.top())
      .arg(normal.right() + 1)
      .arg(normal.bottom() + 1);
}

bool CMainFrame::SaveWindowPlacement() {
  WriteWindowPlacement(PlacementText());
  return true;
}

// ---- close ----

bool CMainFrame::ShutDown() {
  switch (frameMode_) {
    case FrameMode::kEdit: {
      // The close command's own handler does the work, so closing the window follows the same path
      // as closing the file from the menu.
      const auto close = handlers_.find(CommandId::kFileClose);
      if (close != handlers_.end())
        RunUserCommand("CMainFrame::OnFileEditClose", close->second);
      else
        SetFrameMode(FrameMode::kNone);
      break;
    }
    // With kNone nothing is open. In the three build modes nothing is done either, so the mode
    // stays and the test at the end refuses to close.
    case FrameMode::kNone:
    case FrameMode::kCompileConditioning:
    case FrameMode::kIoAllocation:
    case FrameMode::kTranslation: break;
    default:
      ShowDeveloperText(
          QStringLiteral("Application shutdown request while in undefined mode in CMainFrame::ShutDown"));
      break;
  }
  // The mode itself is the answer: if the close handler leaves the frame in the edit mode, the
  // window stays open.
  return frameMode_ == FrameMode::kNone;
}

bool CMainFrame::OnClose() {
  // Nothing is saved or deleted before this agrees, so after a refused close the program goes on
  // with its tool options intact.
  if (!ShutDown()) return false;
  SaveBarState();
  WriteSettings();
  SaveWindowPlacement();
  CDToolOptions::DeleteInstance();
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Starts as false, so a command that breaks off before OnClose returns leaves the window open.
  bool closing = false;
  RunUserCommand("CMainFrame::OnClose", [&] { closing = OnClose(); });
  if (closing) {
    CSplashWnd::HideSplashScreen();
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- files from the shell ----

void CMainFrame::SetShellOpen(ShellOpen open) {
  shellOpen_ = std::move(open);
  for (int i = 0; i < kRecentFiles; ++i) {
    const int id = CommandId::kRecentFileFirst + i;
    if (!shellOpen_) {
      // Without an opener the recent entries lose their handlers, and the refresh below disables
      // them.
      handlers_.erase(id);
      continue;
    }
    handlers_[id] = [this, id] {
      QAction* action = Action(id);
      if (!action) return;
      // Read when the command runs, so the slot follows a rebuilt list. The copy also keeps the
      // path for the test below, should opening the file change the action's data.
      const QString path = action->data().toString();
      OpenFromShell(path);
      // An entry whose file has gone leaves the list once the user was told.
      if (!path.isEmpty() && !QFileInfo::exists(path)) RemoveFromRecentFileList(path);
    };
  }
  UpdateCommandUi();
  // The exchange empties the pending path before opening, so it is opened once even if an opener
  // is set again later.
  if (shellOpen_ && !pendingShellPath_.isEmpty()) OpenFromShell(std::exchange(pendingShellPath_, QString()));
}

QStringList CMainFrame::RecentFiles() const {
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Recent File List"));
  QStringList files;
  for (int i = 0; i < kRecentFiles; ++i) {
    const QString path = profile.value(QStringLiteral("File%1").arg(i + 1)).toString();
    // Empty slots are skipped, so the result holds no gaps and at most four paths.
    if (!path.isEmpty()) files << path;
  }
  return files;
}

void CMainFrame::AddToRecentFileList(const QString& path) {
  QStringList files = RecentFiles();
  // The absolute form lets a file reached through different relative paths match its earlier
  // entry, which then moves to the front and is not listed twice.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  files.removeAll(absolute);
  files.prepend(absolute);
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Recent File List"));
  // Writes all four slots: unused ones are blanked, and a fifth path drops off the end.
  for (int i = 0; i < kRecentFiles; ++i)
    profile.setValue(QStringLiteral("File%1").arg(i + 1), i < files.size() ? files[i] : QString());
  profile.endGroup();
  // The menus read the list back from the profile, so the new values must be written first.
  BuildMenus();
}

void CMainFrame::RemoveFromRecentFileList(const QString& path) {
  QStringList files = RecentFiles();
  // Tries the path as given, then its absolute form; when neither is listed, the profile and the
  // menus are left alone.
  if (files.removeAll(path) == 0 && files.removeAll(QFileInfo(path).absoluteFilePath()) == 0) return;
  QSettings profile = Profile();
  profile.beginGroup(QStringLiteral("Recent File List"));
  for (int i = 0; i < kRecentFiles; ++i)
    profile.setValue(QStringLiteral("File%1").arg(i + 1), i < files.size() ? files[i] : QString());
  profile.endGroup();
  BuildMenus();
}

bool CMainFrame::OpenFromShell(const QString& path) {
  if (path.isEmpty()) return true;
  if (!shellOpen_) {
    // Only one path can wait, so a later one replaces it. True here means accepted, not yet
    // opened.
    pendingShellPath_ = path;
    return true;
  }
  bool opened = false;
  RunUserCommand("CMainFrame::OpenFromShell", [&] { opened = shellOpen_(path); });
  UpdateCommandUi();
  return opened;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first item dragged is looked at, and it must be a local file.
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // The same test as on entering, since the drop carries its own data; further files in the drop
  // are ignored.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  OpenFromShell(urls.first().toLocalFile());
}

// ---- help ----

void CMainFrame::SetHelpOpener(HelpOpener opener) {
  // An empty opener restores the default, so g_helpOpener can always be called.
  g_helpOpener = opener ? std::move(opener) : DefaultHelpOpener;
}

void CMainFrame::WinHelpInternal(std::uint32_t data) {
  // The topic depends on the request, on the screen now showing and on the last form's template,
  // so the same request can lead to different topics.
  const HelpMapping::Target target = HelpMapping::Resolve(data, ConfigurationFacts::Current().currentScreen,
                                                          ConfigurationFacts::LastFormTemplateId());
  const QString topic = HelpMapping::TopicPath(CMultiLanguage::HelpPath(), target);
  // The message names the topic path that could not be opened.
  if (!g_helpOpener(topic))
    ShowUserMessage(kHelpTopicMissing, {topic}, MessageButtons::Ok, MessageIcon::Information);
}

void CMainFrame::ShowHelpForFocus(bool) {
  // The nearest window that carries a dialog template id asks for its own help;
  // otherwise the frame does.
  int templateId = kFrameTemplate;
  // Climbs from the focused widget through its parents and stops at the first template id. Without
  // a focused widget the loop does not run and the frame's 128 stays.
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    const int id = ControlId::TemplateOf(widget);
    if (id != 0) {
      templateId = id;
      break;
    }
  }
  // Adding the base marks the number as a dialog's template, in the form that HelpMapping
  // resolves.
  WinHelpInternal(HelpMapping::kDialogBase + static_cast<std::uint32_t>(templateId));
}

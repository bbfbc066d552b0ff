#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>

#include "app/CommandGating.h"
#include "app/MenuResource.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The single main window: menus, the main and edit toolbars, the status bar
// and the title. It owns the frame mode, which says what the program is doing
// and gates every command together with the read-only state of the open
// configuration and the installation's control mode. It keeps its settings in
// the user's profile, refuses to close while a step runs and maps help
// requests onto the help folder of the language in use.
//
// Commands whose work is done elsewhere are connected by their owners with
// ConnectCommand; until then they stay disabled, whatever their own rule says.
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The one frame of the process, null when none exists.
  static CMainFrame* Instance();

  // Builds the bars, restores their state and the placement, reads the
  // settings, starts the diagnostic log and shows the splash window.
  // Returns 0, or -1 when a bar cannot be made.
  int OnCreate();

  // The work of a command. Connected commands are enabled by their own rule.
  using Handler = std::function<void()>;
  void ConnectCommand(int commandId, Handler handler);
  bool IsCommandConnected(int commandId) const;
  // The action of a command id (menu, toolbar or accelerator); null when none.
  QAction* Action(int commandId) const;
  // Re-evaluates the enabled and checked state of every command.
  void UpdateCommandUi();
  // A command as the user would run it: nothing when it is disabled.
  bool RunCommandId(int commandId);

  // Opening a file that comes from the shell: the command line, a file dropped
  // on the window or an entry of the recent-file list. The document connects
  // it; a file that arrives before that waits for it.
  // The opener returns whether the file is open. OpenFromShell returns false
  // when the file could not be opened; true when it opened, or waits.
  using ShellOpen = std::function<bool(const QString& path)>;
  void SetShellOpen(ShellOpen open);
  bool OpenFromShell(const QString& path);
  QString PendingShellPath() const { return pendingShellPath_; }
  // Puts a file at the top of the recent-file list (four entries) and into the File menu.
  void AddToRecentFileList(const QString& path);
  QStringList RecentFiles() const;
  // Takes a file off the recent-file list (a file that has gone).
  void RemoveFromRecentFileList(const QString& path);

  // State that the commands of other parts set.
  int FrameMode() const { return frameMode_; }
  void SetFrameMode(int mode);
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  QString FileTitle() const { return fileTitle_; }
  void SetFileTitle(const QString& title) { fileTitle_ = title; }
  bool IsMultiPrintRunning() const { return multiPrintRunning_; }
  void SetMultiPrintRunning(bool running) { multiPrintRunning_ = running; }
  int EmulateFlag() const { return emulateFlag_; }
  void SetEmulateFlag(int flag) { emulateFlag_ = flag; }
  int InsertState() const { return insertState_; }
  void SetInsertState(int state);
  bool EditToolbarSwitch() const { return editToolbarSwitch_ != 0; }
  int IssuePreviewSwitch() const { return issuePreviewSwitch_; }
  CommandState CurrentCommandState() const;

  // The view area; a plain placeholder until the view is set.
  void SetView(QWidget* view);
  QWidget* View() const;

  // The title: the document title, then " - " and the program's title.
  void SetTitleBar();
  void RefreshTitleBar();
  QString DocumentTitle() const { return documentTitle_; }
  void ShowEditToolbar(bool show);
  QToolBar* MainToolbar() const { return mainToolbar_; }
  QToolBar* EditToolbar() const { return editToolbar_; }
  // The text of a status pane (empty while the pane is off).
  QString IndicatorText(int paneId) const;

  // Rebuilds menus, status bar and title after a language switch.
  void ReloadLanguageResources();

  // The close request: false when it was refused.
  bool OnClose();
  bool ShutDown();

  // "WindowPos": ten numbers of the placement, or false when the text does not give ten.
  bool ReadWindowPlacement(QString* placementText) const;
  void WriteWindowPlacement(const QString& placementText);
  bool RestoreWindowPlacement();
  bool SaveWindowPlacement();
  QString PlacementText() const;

  // The frame's help hook: 0 or 0x20000 for the introduction, 0x20000 plus a
  // dialog template id for a dialog or form.
  void WinHelpInternal(std::uint32_t data);
  // Opens a help topic file; tests replace it. Returns false when the topic cannot be shown.
  using HelpOpener = std::function<bool(const QString& topicPath)>;
  static void SetHelpOpener(HelpOpener opener);

  // Timers of the frame: 19 continues a Multi Print.
  void OnTimer(int timerId);
  void StartMultiPrintTimer();
  // The Multi Print step that timer 19 runs (set by the print commands).
  void SetMultiPrintStep(Handler step) { multiPrintStep_ = std::move(step); }

  // The "Settings" values the frame reads at creation and writes at close, in that order.
  struct SettingsValue {
    const char* key;
    QVariant (*get)(CMainFrame*);
    void (*set)(CMainFrame*, const QVariant&);
  };
  static const std::vector<SettingsValue>& SettingsValues();
  // Told the name of each value as it is written (tests).
  void SetSettingsObserver(std::function<void(const QString&)> observer) {
    settingsObserver_ = std::move(observer);
  }

  // Commands of this frame.
  void OnEditToolbar();
  void OnPreviewIssue();
  void OnToggleInsert();
  void OnLanguage(int commandId);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(int commandId);
  void BuildMenus();
  void FillMenu(QMenu* menu, const std::vector<MenuResource::Item>& items);
  bool BuildToolbars();
  QToolBar* BuildToolbar(int id, int captionStringId, const std::vector<MenuResource::ToolButton>& buttons);
  void BuildStatusBar();
  void SetIndicatorTexts();
  void UpdateOverwriteIndicator();
  void ReadSettings();
  void WriteSettings();
  void SaveBarState();
  void LoadBarState();
  void ConnectOwnCommands();
  void ShowHelpForFocus(bool contextHelp);

  MenuResource menus_;
  std::map<int, QAction*> actions_;
  std::map<int, Handler> handlers_;
  QToolBar* mainToolbar_ = nullptr;
  QToolBar* editToolbar_ = nullptr;
  std::map<int, QLabel*> indicators_;
  QPointer<QWidget> view_;
  QTimer multiPrintTimer_;
  QString documentTitle_;
  Handler multiPrintStep_;
  ShellOpen shellOpen_;
  QString pendingShellPath_;
  std::function<void(const QString&)> settingsObserver_;

  int emulateFlag_ = 0;
  int readOnly_ = 0;
  QString fileTitle_;
  int editToolbarSwitch_ = 1;
  int issuePreviewSwitch_ = 1;  // "Issue Visable": the preview is on unless the profile says otherwise
  int frameMode_ = 0;
  bool multiPrintRunning_ = false;
  int insertState_ = 1;  // 1 insert, 0 overwrite
};

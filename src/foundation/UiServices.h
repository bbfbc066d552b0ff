#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/DebugFlags.h"
#include "foundation/TextFormat.h"

// Buttons answered by a message box; the numbers are those the system's
// command flows compare with.
enum MessageAnswer {
  kAnswerNone = 0,  // the box could not be shown
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerAbort = 3,
  kAnswerRetry = 4,
  kAnswerIgnore = 5,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// Default: exclamation for Ok and OkCancel boxes, question mark for Yes/No ones.
enum class MessageIcon { Default, None, Information, Warning, Error, Question };

struct MessageRequest {
  int stringId = 0;  // 0 when the caller composed the text itself
  QString text;      // the text as shown, arguments filled in
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::Default;
  QString caption;         // empty: the program's name
  int defaultButton = 0;   // 0: the first button
  bool developer = false;  // a developer message (gated on the debug-flags word)

  bool IsQuestion() const { return buttons != MessageButtons::Ok; }
};

struct FileDialogRequest {
  bool save = false;
  bool multiple = false;
  QString title;
  QString folder;    // initial folder
  QString fileName;  // proposed name
  QString filter;    // Qt form: "Configurations (*.qsd *.qzp);;All Files (*)"
  QString defaultSuffix;
  QString acceptLabel;  // the OK button's text; empty: the dialog's own
};

// A progress window with a Cancel button the caller polls.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetStep(int step) = 0;
  virtual void StepIt() = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetPercent(int percent) = 0;
  virtual bool IsCancelled() const = 0;
  // Hides the Cancel button of work that cannot be stopped part-way; the
  // window then never reports a cancel. Windows without a button ignore it.
  virtual void HideCancel() {}
  // Escape does what the Cancel button does, as in the waits of the
  // programmers and the controller; elsewhere (an import, a compile) it does
  // nothing. Windows without a button ignore it.
  virtual void LetEscapeCancel() {}
};

// The modeless "communicating" window with its activity marker.
class ActivityWindow {
 public:
  virtual ~ActivityWindow() = default;
  virtual void SetText(const QString& text) = 0;
  virtual void Tick() = 0;
};

// Everything below the forms, and the forms' own messages, reach the user
// through this one interface. The GUI installs the Qt implementation, tests a
// scripted one, fuzz targets and benchmarks a silent one.
class UiServices {
 public:
  virtual ~UiServices() = default;

  // Shows a message box; returns the answer, or kAnswerNone when it could not be shown.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  // Returns the chosen paths; empty when the user cancelled.
  virtual QStringList ChooseFiles(const FileDialogRequest& request) = 0;
  // Returns the chosen folder; empty when the user cancelled.
  virtual QString ChooseFolder(const QString& title, const QString& folder) = 0;
  virtual std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) = 0;
  // A wait of the programmers or the controller: Escape does what its Cancel
  // button does from the moment the window shows.
  virtual std::unique_ptr<ProgressWindow> OpenWait(const QString& caption) {
    std::unique_ptr<ProgressWindow> window = OpenProgress(caption);
    if (window) window->LetEscapeCancel();
    return window;
  }
  virtual std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // Busy: the main window is disabled against re-entry while a local loop runs.
  virtual void SetBusy(bool on) = 0;
  // Lets pending events run (a local message pump step).
  virtual void ProcessEvents() = 0;

  // The installed services; the silent ones until something else is installed.
  static UiServices& Get();
  // Installs services (not owned); null goes back to the silent ones.
  static void Install(UiServices* services);
};

// A user message by string number, arguments filled in.
int ShowUserMessage(int stringId, const FormatArgs& args = {}, MessageButtons buttons = MessageButtons::Ok,
                    MessageIcon icon = MessageIcon::Default, int defaultButton = 0,
                    const QString& caption = {});
// A message composed of several string-table entries, shown under the number
// of its main text (so that tests and logs know it by that number).
int ShowComposedMessage(int stringId, const QString& text, MessageIcon icon = MessageIcon::Default);
// A user message whose text the caller composed.
int ShowUserText(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                 MessageIcon icon = MessageIcon::Default, int defaultButton = 0, const QString& caption = {});
// A developer message, shown only when the debug-flags word passes the gate.
// Returns the answer, or kAnswerNone when the gate held it back.
int ShowDeveloperText(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::AnyNonZero,
                      MessageButtons buttons = MessageButtons::Ok);

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { UiServices::Get().SetWaitCursor(true); }
  ~WaitCursor() { UiServices::Get().SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// One command of the user, for the life of the object (scopes may nest; the
// outermost counts): an information box with only an OK button that a check
// of the current form (FormCheckScope) already showed during the command is
// not shown again. A command may check the current form more than once
// (Compile > All checks it, then saves it twice, each save checking it
// again); what the check only tells the engineer is said once. Warnings,
// errors and questions always show, and so does every notice outside a form
// check (a dialog the command opens tells each of its steps).
class OneCommandScope {
 public:
  OneCommandScope();
  ~OneCommandScope();
  OneCommandScope(const OneCommandScope&) = delete;
  OneCommandScope& operator=(const OneCommandScope&) = delete;
};

// A check of the current form, for the life of the object (see OneCommandScope).
class FormCheckScope {
 public:
  FormCheckScope();
  ~FormCheckScope();
  FormCheckScope(const FormCheckScope&) = delete;
  FormCheckScope& operator=(const FormCheckScope&) = delete;
};

// What a command hands over to the engineer, for the life of the object: a
// dialog they work in (View Differences' Refresh and Update, the pages of
// the options) or a choice it asks again until it is made. Each of their
// actions there is a command of its own, told every notice it gives, however
// often (a second Refresh is complete too); the command's once-only rule
// applies again after, with what it had said before.
class EngineerActionsScope {
 public:
  EngineerActionsScope();
  ~EngineerActionsScope();
  EngineerActionsScope(const EngineerActionsScope&) = delete;
  EngineerActionsScope& operator=(const EngineerActionsScope&) = delete;
};

// Disables the main window for the life of the object while a local loop runs.
class BusyScope {
 public:
  BusyScope() { UiServices::Get().SetBusy(true); }
  ~BusyScope() { UiServices::Get().SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

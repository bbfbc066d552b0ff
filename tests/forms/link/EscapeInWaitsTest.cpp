// Escape in a wait of a PROM programming or of a controller transfer does
// what the wait window's Cancel button does, the questions the cancel leads
// to included. The windows are the program's own (the progress window of the
// UI services, the programming dialog, the communicating dialog), found as
// they open: each window that shows with a Cancel button is a wait window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/framework/QtUiServices.h"
#include "forms/link/CPControllerDlg.h"
#include "forms/link/CPProgrammingDlg.h"
#include "foundation/StringTable.h"
#include "link/ControllerActivity.h"
#include "link/ControllerHandshake.h"
#include "link/SerialClock.h"
#include "linksim/ProgrammerLinkTest.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/StandInUiServices.h"

namespace {

enum class Press { kCancelButton, kEscape };

// The visible Cancel button of a wait window; null for any other window.
QPushButton* CancelButtonOf(QWidget* window) {
  if (!window) return nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->isVisible() && button->text().contains(QStringLiteral("Cancel"))) return button;
  return nullptr;
}

// Presses Cancel, or Escape as the keyboard gives it (to the widget that has
// the focus in the window), in the first wait window of the title, when the
// work first lets events run that many milliseconds after the window opened
// and, when given, `ready` holds (till then it looks again as the work lets
// events run). Every wait window shown is noted.
class WaitWindowPresser : public QObject {
 public:
  WaitWindowPresser(Press press, QString title, int afterMs = 0, std::function<bool()> ready = {})
      : press_(press), title_(std::move(title)), afterMs_(afterMs), ready_(std::move(ready)) {
    qApp->installEventFilter(this);
  }
  ~WaitWindowPresser() override { qApp->removeEventFilter(this); }

  bool Pressed() const { return pressed_; }
  // When it pressed, on the serial clock; -1: not yet.
  qint64 PressedAtMs() const { return pressedAtMs_; }
  const QStringList& Seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isWindow()) return false;
    QPointer<QDialog> window(dialog);
    // The title may be set only once the window shows.
    QTimer::singleShot(afterMs_, this, [this, window] {
      if (!window || !window->isVisible() || !CancelButtonOf(window)) return;
      seen_.append(window->windowTitle());
      if (pressed_ || window->windowTitle() != title_) return;
      PressWhenReady(window);
    });
    return false;
  }

 private:
  void PressWhenReady(const QPointer<QDialog>& window) {
    if (!window || !window->isVisible() || !CancelButtonOf(window) || pressed_) return;
    if (ready_ && !ready_()) {
      QTimer::singleShot(kLookAgainMs, this, [this, window] { PressWhenReady(window); });
      return;
    }
    pressed_ = true;
    pressedAtMs_ = SerialClock::Current().NowMs();
    if (press_ == Press::kCancelButton) {
      CancelButtonOf(window)->click();
      return;
    }
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window.data();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &escape);
  }

  static constexpr int kLookAgainMs = 5;
  Press press_;
  QString title_;
  int afterMs_;
  std::function<bool()> ready_;
  bool pressed_ = false;
  qint64 pressedAtMs_ = -1;
  QStringList seen_;
};

// The program's own progress windows, a message record, and every question
// answered with the button that gives up (Cancel, No, Abort).
class WaitWindowsUi : public StandInUiServices {
 public:
  explicit WaitWindowsUi(QWidget* mainWindow) { qt_.SetMainWindow(mainWindow); }
  int ShowMessage(const MessageRequest& request) override {
    shown.push_back(request.stringId);
    switch (request.buttons) {
      case MessageButtons::Ok: return kAnswerOk;
      case MessageButtons::YesNo:
      case MessageButtons::YesNoCancel: return kAnswerNo;
      case MessageButtons::AbortRetryIgnore: return kAnswerAbort;
      default: return kAnswerCancel;
    }
  }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    return qt_.OpenProgress(caption);
  }
  std::unique_ptr<ProgressWindow> OpenWait(const QString& caption) override { return qt_.OpenWait(caption); }
  void ProcessEvents() override { QApplication::processEvents(); }

  std::vector<int> shown;

 private:
  QtUiServices qt_;
};

struct Outcome {
  std::vector<int> shown;
  int result = -1;
  bool pressed = false;
  qint64 ms = 0;
  QStringList windows;
  qint64 afterPressMs = -1;  // from the press to the run's end, on the serial clock
  // What reached the programmer: its commands in order, and whether the image came whole.
  QByteArrayList commands = {};
  bool imageArrived = false;
};

// ---------------------------------------------------------------- PROM programmers

// The waits a programmer that does not answer keeps open end at this bound,
// on the serial clock: far beyond any run that a press ends, however busy
// the machine, so that a run which ends before it was ended by the press.
constexpr int kBoundMs = 60000;
// A press in such a wait comes while it waits.
constexpr int kWhileWaitingMs = 150;

struct ProgrammingCase {
  const char* name;
  bool dataMan;
  QByteArray silentCommand;  // the programmer never answers it: its wait lasts to the bound
  QString window;
  int pressAfterMs;   // 0: as the window opens (its work may take less than any wait)
  long lineRate = 0;  // the programmer reads at the line rate of this many baud; 0: at once
};

// One Program > PROM with programmers of their own: what a cancelled run left
// in a programmer (half an image) never reaches the next run.
class ProgrammingRun : public ProgrammerLinkTest {
 public:
  explicit ProgrammingRun(QWidget& mainWindow) : mainWindow_(mainWindow) {
    SetUp();
    CPProgrammingDlg::Register(&mainWindow_);
  }
  ~ProgrammingRun() override {
    ProgrammingActivity::SetFactory(nullptr);
    TearDown();
  }
  void TestBody() override {}

  // Runs the command, pressing in the window the case names.
  Outcome Program(const ProgrammingCase& c, Press press) {
    c.dataMan ? UseDataMan() : UseElan();
    SimulatedProgrammer& programmer = c.dataMan ? static_cast<SimulatedProgrammer&>(dataMan_) : elan_;
    if (!c.silentCommand.isEmpty()) programmer.SetAnswer(c.silentCommand, {QByteArray()});
    if (c.lineRate > 0) {
      options_->SetBaudRate(static_cast<int>(c.lineRate));
      programmer.ReadAtLineRate();
    }
    WriteImage(4096);
    WaitWindowsUi ui(&mainWindow_);
    // A press meant for the wait of the command the programmer never answers
    // comes once that command has reached it: the window shows for earlier
    // steps too, and how far they got by any time is the machine's pace.
    std::function<bool()> ready;
    if (!c.silentCommand.isEmpty())
      ready = [&programmer, command = c.silentCommand] { return programmer.CommandCount(command) > 0; };
    WaitWindowPresser presser(press, c.window, c.pressAfterMs, ready);
    QElapsedTimer clock;
    clock.start();
    CPPromBlow reader;
    CPPromBlow::ProgrammerTimes times = FastTimes();
    times.settingLimitMs = times.clearRamLimitMs = times.blankCheckLimitMs = times.verifyLimitMs =
        times.programLimitMs = kBoundMs;
    reader.SetProgrammerTimes(times);
    const int result = reader.ProgramProm(imagePath_);
    const qint64 afterPress =
        presser.PressedAtMs() < 0 ? -1 : SerialClock::Current().NowMs() - presser.PressedAtMs();
    // What had left before the press still reaches the programmer.
    EXPECT_TRUE(programmer.AwaitAllRead());
    return {ui.shown,       result,     presser.Pressed(),          clock.elapsed(),
            presser.Seen(), afterPress, programmer.CommandsHeard(), programmer.EndLineArrived()};
  }

 private:
  QWidget& mainWindow_;
};

TEST(EscapeInProgrammingWaits, EscapeInEachWaitOfAProgrammerThatIsSlowDoesWhatCancelDoes) {
  QWidget mainWindow;
  mainWindow.show();
  const QString checking = LoadText(42150);      // "Checking programmer"
  const QString transferring = LoadText(42152);  // "Transferring data"
  const QString loading = LoadText(42122);       // "Loading PROM file"
  const QString programming = QStringLiteral("Programming PROM...");
  const ProgrammingCase cases[] = {
      {"Elan, image load", false, {}, loading, 0},
      {"Elan, data format", false, "F83", checking, kWhileWaitingMs},
      {"Elan, image transfer", false, {}, transferring, 0},
      {"Elan, blank check", false, "BC", programming, kWhileWaitingMs},
      {"Elan, verify", false, "VF", programming, kWhileWaitingMs},
      {"DataMan, device type", true, "27C512", checking, kWhileWaitingMs},
      {"DataMan, image transfer", true, {}, transferring, 0},
      {"DataMan, programming", true, "PG", programming, kWhileWaitingMs},
  };
  for (const ProgrammingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome cancel = ProgrammingRun(mainWindow).Program(c, Press::kCancelButton);
    const Outcome escape = ProgrammingRun(mainWindow).Program(c, Press::kEscape);
    ASSERT_TRUE(cancel.pressed && escape.pressed)
        << "wait windows: " << cancel.windows.join(QStringLiteral(", ")).toStdString() << ", then "
        << escape.windows.join(QStringLiteral(", ")).toStdString();
    // What the program does: its result, its messages and what reached the
    // programmer. (Which brief windows showed on the way is a matter of
    // when the events ran, not of what was pressed.)
    EXPECT_EQ(escape.result, cancel.result);
    EXPECT_EQ(escape.shown, cancel.shown);
    EXPECT_EQ(escape.commands, cancel.commands);
    EXPECT_EQ(escape.imageArrived, cancel.imageArrived);
    EXPECT_TRUE(std::find(escape.shown.begin(), escape.shown.end(), kMayNotBeProgrammed) !=
                    escape.shown.end() ||
                escape.result != 0)
        << "the run went on as if nothing was pressed";
    // Neither waited for the programmer that does not answer: its wait
    // would have lasted to the bound.
    if (!c.silentCommand.isEmpty()) {
      EXPECT_LT(cancel.afterPressMs, kBoundMs / 2);
      EXPECT_LT(escape.afterPressMs, kBoundMs / 2);
    }
  }
  EXPECT_TRUE(mainWindow.isEnabled());
}

// A programmer that takes the image at the line rate: at 9,600 baud the
// transmit queue holds more than a second of it. Cancel and Escape in the
// "Transferring data" window drop what the port still queues and end the run
// with 42162 alone, within half a second of the press.
TEST(EscapeInProgrammingWaits, CancelOrEscapeWhileTheImageGoesAtTheLineRateEndsTheRunAtOnce) {
  QWidget mainWindow;
  mainWindow.show();
  const QString transferring = LoadText(42152);  // "Transferring data"
  const ProgrammingCase cases[] = {
      {"Elan", false, {}, transferring, 300, 9600},
      {"DataMan", true, {}, transferring, 300, 9600},
  };
  for (const ProgrammingCase& c : cases) {
    for (const Press press : {Press::kCancelButton, Press::kEscape}) {
      SCOPED_TRACE(std::string(c.name) + (press == Press::kEscape ? ", Escape" : ", Cancel"));
      const Outcome outcome = ProgrammingRun(mainWindow).Program(c, press);
      ASSERT_TRUE(outcome.pressed);
      EXPECT_EQ(outcome.shown, std::vector<int>{kMayNotBeProgrammed});
      EXPECT_EQ(outcome.result, 0);  // the run was started with a loaded image
      EXPECT_GE(outcome.afterPressMs, 0);
      EXPECT_LE(outcome.afterPressMs, 500);
    }
  }
  EXPECT_TRUE(mainWindow.isEnabled());
}

// ---------------------------------------------------------------- controller link

class EscapeInControllerWaitsTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    mainWindow_.show();
    CPControllerDlg::Register(&mainWindow_);
  }
  void TearDown() override {
    ControllerActivity::SetFactory(nullptr);
    SimulatedLinkTest::TearDown();
  }
  QWidget mainWindow_;
};

// A controller that does not answer: the link tries to connect again and
// again, each try a wait, until Cancel.
TEST_F(EscapeInControllerWaitsTest, EscapeWhileTheLinkWaitsForASilentControllerDoesWhatCancelDoes) {
  constexpr int kAttempts = 20;
  controller_.SetSilent(true);
  Outcome outcomes[2];
  for (const Press press : {Press::kCancelButton, Press::kEscape}) {
    WaitWindowsUi ui(&mainWindow_);
    WaitWindowPresser presser(press, QStringLiteral("Communicating with controller.."));
    SerialPortHandle port = OpenControllerPort();
    ASSERT_EQ(port->Status(), kSerialOk);
    QElapsedTimer clock;
    clock.start();
    int result = -1;
    {
      std::unique_ptr<ControllerActivity> window = ControllerActivity::Open(false);
      result = ControllerHandshake::Connect(*port, kAttempts, *window);
    }
    outcomes[int(press)] = {ui.shown, result, presser.Pressed(), clock.elapsed(), presser.Seen()};
    port.reset();
  }
  const Outcome& cancel = outcomes[int(Press::kCancelButton)];
  const Outcome& escape = outcomes[int(Press::kEscape)];
  ASSERT_TRUE(cancel.pressed && escape.pressed);
  EXPECT_EQ(escape.shown, cancel.shown);
  EXPECT_EQ(escape.shown, std::vector<int>{}) << "a cancelled connect says nothing more";
  EXPECT_EQ(escape.result, cancel.result);
  EXPECT_EQ(escape.result, 1);
  EXPECT_TRUE(mainWindow_.isEnabled());
}

}  // namespace

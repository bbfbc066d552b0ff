#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "facilities/FacilityRegistration.h"
#include "forms/framework/EditMode.h"
#include "support/ConfigurationObjectsReset.h"
#include "support/TestEnvironment.h"

namespace {

// The top-level widgets there were when the test started.
std::vector<QPointer<QWidget>> g_windowsBefore;

// A key press sent to a widget first passes the shortcut check that the window
// system would make, and Qt takes its modifiers for the keyboard's state; no
// key sent is ever released, so a Shift+F10 sent by one test reads as a Shift
// held down in the next (the name and reason dialog's OK then opens the hidden
// screen). A press with no modifier puts the state back.
void ReleaseHeldModifiers() {
  if (QGuiApplication::keyboardModifiers() == Qt::NoModifier) return;
  QWidget receiver;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
  QApplication::sendEvent(&receiver, &press);
}

bool WasThereBefore(const QWidget* window) {
  for (const QPointer<QWidget>& before : g_windowsBefore)
    if (before == window) return true;
  return false;
}

// A menu, dialog or window a test leaves behind takes the keys, the focus or
// the modal state of the tests after it: the test that left it fails, and it
// is closed.
void CheckNoWindowLeft() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (WasThereBefore(window)) continue;
    ADD_FAILURE() << "the test left a " << window->metaObject()->className() << " window"
                  << (window->isVisible() ? " open" : "") << " (\"" << window->windowTitle().toStdString()
                  << "\")";
    window->close();
    window->deleteLater();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RecordWindows() {
  g_windowsBefore.clear();
  for (QWidget* window : QApplication::topLevelWidgets()) g_windowsBefore.emplace_back(window);
}

}  // namespace

int main(int argc, char** argv) {
  TestEnvironment::Prepare();
  RegisterFacilities();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  TestEnvironment::InstallPerTestListener();
  ResetConfigurationObjectsBeforeEachTest();
  TestEnvironment::AddResetBeforeEachTest([] {
    ReleaseHeldModifiers();
    // What an edit changed, which the next build of a chosen file would take as its own.
    g_bConditioningChanged = false;
    g_bConfigDataChanged = false;
    RecordWindows();
  });
  TestEnvironment::AddCheckAfterEachTest(CheckNoWindowLeft);
  const int result = RUN_ALL_TESTS();
  QDir(TestEnvironment::HomeFolder()).removeRecursively();
  return result;
}

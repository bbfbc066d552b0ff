#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSettings>
#include <functional>

#include "app/ConfigurationFacts.h"
#include "app/JyxApp.h"
#include "app/MainFrame.h"
#include "app/MultiLanguage.h"
#include "app/ShellSettings.h"
#include "app/SplashWnd.h"
#include "forms/framework/BaseFrm.h"
#include "forms/general/SpecialTextBaseFrm.h"
#include "foundation/StringTable.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/MergeDocument.h"
#include "link/ProgrammingActivity.h"

// Every test of the shell starts from an empty profile, the built-in English
// texts, no splash and nothing known of an open configuration.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    Profile().clear();
    ShellSettings::stealth = 0;
    ShellSettings::testTimeEnable = 0;
    ShellSettings::controlMode = 0;
    ShellSettings::textEditor = QStringLiteral("xdg-open");
    ConfigurationFacts::SetProvider(nullptr);
    ConfigurationFacts::SetLastFormTemplateId(0);
    CSplashWnd::EnableSplashScreen(false);
    CJyxApp::SetApplicationLanguage(1024);
    StringTable::Instance().ResetToBuiltIn();
    qunsetenv("APPLICATION_LANGID");
  }
  void TearDown() override {
    CSplashWnd::HideSplashScreen();
    ConfigurationFacts::SetProvider(nullptr);
    CMainFrame::SetHelpOpener(nullptr);
    StringTable::Instance().ResetToBuiltIn();
    qunsetenv("APPLICATION_LANGID");
    QLocale::setDefault(locale_);  // the application takes its language's locale
    // What an application's start-up registered with the layers below the shell.
    ControllerActivity::SetFactory(nullptr);
    ProgrammingActivity::SetFactory(nullptr);
    CPProgController::SetHandsetWindow(nullptr);
    CPProgController::SetTextEntryDialog(nullptr);
    MergeDocument::Install(nullptr);
    CVSpecialTextBaseFrm::SetTextEditorSource({});
    CVBaseFrm::SetConditioningErrorsSource({});
  }
  static QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }
  static void ShowFacts(const ConfigurationFacts& facts) {
    ConfigurationFacts::SetProvider([facts] { return facts; });
  }

  const QLocale locale_;  // the one the test found
};

// A key press and release sent as the window system delivers a key that is no
// shortcut: the shortcut check first, then the press to the widget,
// travelling up its parents while nobody takes it.
inline void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
  override.ignore();
  QApplication::sendEvent(widget, &override);
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &release);
}

inline void SendClick(QWidget* widget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// Lets events run until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

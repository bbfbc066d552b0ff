#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// The start picture, centred over the main window while the program starts.
// It goes after two seconds, or at the first key or mouse press anywhere in
// the program.
class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 2000;

  // Set at start-up from the command line: off for a start by embedding or automation.
  static void EnableSplashScreen(bool enable);
  static bool IsSplashScreenEnabled();
  // Shows the splash over the parent unless it is disabled or already shown.
  static void ShowSplashScreen(QWidget* parent);
  // The splash now shown; null when none.
  static CSplashWnd* Current();
  static void HideSplashScreen();
  // The application's message filter asks first: a key or mouse press while the
  // splash is shown hides it and goes nowhere else (true).
  static bool PreTranslateAppMessage(const QEvent* event);
  // A dialog or message box that opens while the splash is shown closes it, so
  // the splash never hides a question; windows the splash owns leave it.
  static void OnWindowShown(const QWidget* window);

  // One tick of the timer: the splash stays while a window that it owns is the active popup.
  void OnTimer();
  int TimerIntervalMs() const { return timer_.interval(); }
  bool IsTimerRunning() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit CSplashWnd(QWidget* parent);
  ~CSplashWnd() override;
  QPixmap picture_;
  QTimer timer_;
};

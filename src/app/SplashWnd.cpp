/*
 * Shows at most one start picture and takes it down at whichever comes first: a timer tick, a
 * dialog opening, or a key or mouse press. These paths meet in HideSplashScreen and share
 * g_splash, which is null whenever no splash is up. EnableSplashScreen(true) has to come before
 * ShowSplashScreen, as the flag starts out false.
 */
#include "app/SplashWnd.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include "app/Pictures.h"

namespace {
bool g_enabled = false;
CSplashWnd* g_splash = nullptr;

// A widget counts as within itself; a null widget is within nothing.
bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
  for (; widget; widget = widget->parentWidget())
    if (widget == ancestor) return true;
  return false;
}
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }

bool CSplashWnd::IsSplashScreenEnabled() { return g_enabled; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
  if (!g_enabled || g_splash) return;
  g_splash = new CSplashWnd(parent);
  g_splash->show();
  // Paints at once instead of waiting for the event loop, which may not be running yet during
  // start-up.
  g_splash->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(Pictures::SplashPicture()) {
  setObjectName(QStringLiteral("SplashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(picture_.size());
  QRect area = parent ? parent->frameGeometry() : QRect();
  // Without a usable parent rectangle the splash is centred on the screen.
  if (!area.isValid() && screen()) area = screen()->availableGeometry();
  move(area.center() - rect().center());
  connect(&timer_, &QTimer::timeout, this, &CSplashWnd::OnTimer);
  timer_.start(kShowMs);
}

CSplashWnd::~CSplashWnd() {
  if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd::OnTimer() {
  QWidget* active = QApplication::activeModalWidget();
  if (!active) active = QApplication::activePopupWidget();
  // The timer keeps running, so the test is repeated after another interval.
  if (active && active != this && IsWithin(active, this)) return;
  HideSplashScreen();
}

void CSplashWnd::OnWindowShown(const QWidget* window) {
  if (!g_splash || !window || !window->isWindow() || !qobject_cast<const QDialog*>(window)) return;
  if (IsWithin(window, g_splash)) return;
  HideSplashScreen();
}

void CSplashWnd::HideSplashScreen() {
  if (!g_splash) return;
  CSplashWnd* splash = g_splash;
  // Cleared first, so that a nested call during hiding finds nothing to do.
  g_splash = nullptr;
  QWidget* owner = splash->parentWidget();
  splash->timer_.stop();
  splash->hide();
  // Deletion is deferred because OnTimer, a member of this object, may be the caller.
  splash->deleteLater();
  if (owner) owner->repaint();
}

bool CSplashWnd::PreTranslateAppMessage(const QEvent* event) {
  if (!g_splash) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: HideSplashScreen(); return true;
    default: return false;
  }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

/*
 * Sees events before their receivers do: it reports shown widgets to the splash, offers it key and
 * mouse presses, and watches the rest for Insert. State carries over between calls, namely the
 * last key event with its receiver, and a flag that links a shortcut check to the key press after
 * it.
 */
#include "app/AppMessageFilter.h"

#include <QKeyEvent>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/SplashWnd.h"

namespace {
bool IsStrictAncestor(const QObject* ancestor, const QObject* object) {
  for (const QObject* o = object ? object->parent() : nullptr; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

bool AppMessageFilter::IsPropagationOfLastKey(QObject* receiver, const QEvent* event) {
  // The address alone proves nothing, since a later event can reuse it; the receiver must also be
  // a parent of the previous one.
  const bool propagation =
      event == lastKeyEvent_ && lastKeyReceiver_ && IsStrictAncestor(receiver, lastKeyReceiver_);
  lastKeyEvent_ = event;
  lastKeyReceiver_ = receiver;
  return propagation;
}

bool AppMessageFilter::eventFilter(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show && receiver->isWidgetType()) {
    CSplashWnd::OnWindowShown(static_cast<const QWidget*>(receiver));
    return QObject::eventFilter(receiver, event);
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress &&
      type != QEvent::NonClientAreaMouseButtonPress)
    return QObject::eventFilter(receiver, event);
  if (!receiver->isWidgetType() && !receiver->isWindowType()) return false;
  if (type == QEvent::KeyPress && IsPropagationOfLastKey(receiver, event)) return false;

  // A key that closed the splash in its shortcut check goes nowhere after it either.
  if (type == QEvent::KeyPress && swallowNextKeyPress_) {
    swallowNextKeyPress_ = false;
    return true;
  }
  if (CSplashWnd::PreTranslateAppMessage(event)) {
    if (type == QEvent::ShortcutOverride) {
      // Accepting the override stops Qt from running a shortcut for the key; the key press that
      // follows is caught by the flag.
      event->accept();
      swallowNextKeyPress_ = true;
    }
    return true;
  }
  if (type == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad's Insert counts too, but Shift+Insert and Ctrl+Insert do not toggle.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
      if (CMainFrame* frame = CMainFrame::Instance()) frame->OnToggleInsert();
    }
  }
  return false;
}

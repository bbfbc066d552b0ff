#pragma once

#include <QObject>
#include <QPointer>

// The application-level message filter: every event of the program passes it
// first. A key or mouse press while the splash is shown only hides the
// splash; the Insert key reaches the main frame's insert/overwrite toggle
// whatever has the focus, and then goes on to the focused control.
class AppMessageFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  // A key event travels up the parents of its first receiver; it is acted on once.
  bool IsPropagationOfLastKey(QObject* receiver, const QEvent* event);
  const QEvent* lastKeyEvent_ = nullptr;
  QPointer<QObject> lastKeyReceiver_;
  bool swallowNextKeyPress_ = false;
};

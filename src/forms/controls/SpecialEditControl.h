#pragma once

#include <QPlainTextEdit>

// The read-only text of a message window. A double click on a line, after
// the usual word selection, hands that line to the edit mode's current form
// (CVBaseFrm::ShowErrorLocation), which can show where the message points.
class CVSpecialEditControl : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CVSpecialEditControl(QWidget* parent);

  // The text of the line at a point of the viewport (at most 256 characters).
  QString LineAt(const QPoint& viewportPoint) const;

  // The control's notifications when its text cannot grow: out of space
  // (a page is full) and at its maximum length (an insertion was cut short).
  void OnErrSpace();
  void OnMaxText();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
};

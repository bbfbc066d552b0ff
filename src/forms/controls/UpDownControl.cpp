/*
 * Steps the number in a buddy edit box from two arrow buttons or from the buddy's own Up and Down
 * keys. Both routes end in Step, which takes the current value from the buddy's text each time, so
 * no separate position can drift from what the user typed.
 */
#include "forms/controls/UpDownControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    // Clicking an arrow leaves the focus, and so the cursor, in the buddy.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
  }
  connect(up, &QToolButton::clicked, this, &UpDownControl::StepUp);
  connect(down, &QToolButton::clicked, this, &UpDownControl::StepDown);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
}

void UpDownControl::SetBuddy(QLineEdit* buddy) {
  // The old buddy must lose the filter first, or its keys would still reach this control.
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void UpDownControl::SetRange(int lower, int upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
}

void UpDownControl::Step(int delta) {
  if (!buddy_) return;
  bool ok = false;
  const long long shown = buddy_->text().trimmed().toLongLong(&ok);
  // A text that is not a number within the limits starts again from the near end.
  long long position = ok ? std::clamp<long long>(shown, lower_, upper_) : lower_;
  position += delta;
  if (!wrap_) {
    position = std::clamp<long long>(position, lower_, upper_);
    // At a limit the text stays as it is: nothing changed.
    if (ok && position == shown) return;
  }
  // Wrapping lands on the opposite limit and drops any excess: with 0 to 100 and a step of 5, 98
  // goes to 103 and then to 0.
  if (position > upper_) position = lower_;
  if (position < lower_) position = upper_;
  buddy_->setText(QString::number(position));
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? step_ : -step_);
      // The key is used up here and does not reach the edit box.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

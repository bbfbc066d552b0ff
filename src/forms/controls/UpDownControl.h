#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

// A pair of arrow buttons that steps the whole number shown in its buddy
// edit box between two limits, wrapping round at either end unless told to
// stop there. The Up and Down keys in the buddy step it too.
class UpDownControl : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownControl(QWidget* parent = nullptr);
  void SetBuddy(QLineEdit* buddy);
  void SetRange(int lower, int upper);
  // false: a step past a limit leaves the number at the limit.
  void SetWrap(bool wrap) { wrap_ = wrap; }
  // How far one step moves the number (1 unless set).
  void SetStep(int step) { step_ = step > 0 ? step : 1; }
  // One step up or down, as the arrows do.
  void StepUp() { Step(step_); }
  void StepDown() { Step(-step_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int delta);

  QPointer<QLineEdit> buddy_;
  int lower_ = 0;
  int upper_ = 100;
  bool wrap_ = true;
  int step_ = 1;
};

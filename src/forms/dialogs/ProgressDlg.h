#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// The modeless progress window of long work done on the user-interface
// thread: a bar, its percentage and a Cancel button the caller polls. While
// it is up the main window is disabled, and every move of the bar lets the
// waiting events run so that the screen stays painted and Cancel can be
// pressed.
class CProgressDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 102;
  static constexpr int kDefaultCaptionId = 103;  // "Progress"
  enum ControlIds { kBarId = 1003, kPercentId = 1004, kCancelId = 2281 };

  explicit CProgressDlg(unsigned captionId = 0);
  ~CProgressDlg() override;

  // Disables the owner (the parent's top-level window, else the main window)
  // when it is enabled, and shows the window. False when no window could be made.
  bool Create(QWidget* parent = nullptr);
  // Enables the owner again when this window disabled it, and closes the window.
  bool DestroyWindow();
  bool IsCreated() const { return created_; }

  void SetRange(int lower, int upper);
  void SetStep(int step);
  // Each returns the bar's previous position, after letting waiting events run.
  int SetPos(int pos);
  int StepIt();
  bool IsCancelled() const { return m_bCancel; }
  // For work that cannot be stopped part-way: the button goes, a cancel with it.
  void HideCancel();
  void PumpMessages();
  // A line of text above the bar for callers that describe the work (hidden while empty).
  void SetMessageText(const QString& text);

  // The window that Create disabled, if any.
  QWidget* Owner() const { return owner_; }

  // The Cancel button.
  void OnCancel() { m_bCancel = m_bCancel || !cancelHidden_; }
  // Esc does what the Cancel button does (nothing while it is hidden): for the
  // waits of the programmers and the controller.
  void LetEscapeCancel() { escapeCancels_ = true; }
  // Enter closes nothing, nor does Esc: the work ends the window. Esc does
  // nothing else unless the caller let it cancel.
  void accept() override {}
  void reject() override {
    if (escapeCancels_) OnCancel();
  }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool escapeCancels_ = false;
  void UpdatePercent(int pos);
  void ApplyRangeToBar();

  unsigned m_nCaptionID;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  bool m_bParentDisabled = false;
  bool m_bCancel = false;
  bool cancelHidden_ = false;

  bool created_ = false;
  QPointer<QWidget> owner_;
  QProgressBar* m_Progress = nullptr;
  QLabel* percent_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

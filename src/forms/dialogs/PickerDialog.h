#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QGroupBox;

// What the phase, stage, stream and LRT-unit pickers share: a framed grid of
// numbered buttons with OK and Cancel, the prompt shown as the frame's
// caption, and the list of chosen indexes that the caller walks after the
// dialog has closed.
class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kOkId = 1;
  static constexpr int kCancelId = 2;

  // The walk over the chosen indexes; the picker's "none" value after the last.
  int GetFirstSelected();
  int GetNextSelected();

  // The button of an index (tests click it), null outside the picker.
  QAbstractButton* Button(int index) const;
  int Count() const { return static_cast<int>(buttons_.size()); }
  // OK as the button does it.
  virtual void OnOK() = 0;

 public:
  // How a picker's dialog looks.
  struct Layout {
    int templateId;
    QString title;
    std::vector<int> controlIds;  // in index order
    int frameId;
    int perRow;
    bool checkBoxes;  // check boxes, else radio buttons of one group
    QStringList captions;
  };

 protected:
  PickerDialog(QWidget* parent, const Layout& layout);

  void showEvent(QShowEvent* event) override;
  // Runs when the dialog is shown, after the frame has taken the prompt.
  virtual void OnShow() {}
  // Every button whose index lies outside first..last is disabled.
  void DisableOutside(int first, int last);
  // The chosen list := the indexes of the ticked buttons, in index order.
  void TakeSelectionFromButtons();
  int NoneValue() const { return Count(); }

  QString m_strPrompt;
  std::vector<std::uint8_t> m_selected;
  int m_nWalkPos = 0;
  std::vector<int> m_controlIds;

 private:
  QGroupBox* frame_ = nullptr;
  std::vector<QAbstractButton*> buttons_;
};

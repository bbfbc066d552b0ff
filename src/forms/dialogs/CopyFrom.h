#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class UpDownControl;

// "Copy From": asks which numbered set the values shown are copied from,
// either as a number between two limits or by name from a list the caller
// fills. It only returns the choice; the screen does the copying.
class CVCopyFrom : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 172;
  enum ControlIds {
    kOkId = 1,
    kCancelId = 2,
    kGroupId = 1874,
    kListId = 1875,
    kUpDownId = 1877,
    kNumberId = 1878
  };

  explicit CVCopyFrom(QWidget* parent = nullptr);

  // Runs the dialog for a screen; tests answer it. Empty runs it modally.
  using Runner = std::function<int(CVCopyFrom& dialog)>;
  // Asks, under the label, which of the choices to copy from: the index
  // chosen, or -1 when the dialog was cancelled or chose none or current.
  static int AskSource(QWidget* parent, int labelId, const QStringList& choices, int current,
                       const Runner& runner);

  void SetSourceLabel(int stringId);
  // Number mode with these limits.
  void SetNumberRange(int lower, int upper);
  // List mode over these names, in this order.
  void SetChoices(const QStringList& choices);
  // Accepts the choice: m_nSource := the list index (-1 for none) or the number.
  void OnOK();

  // After OK: the list index, or the number.
  int m_nSource = -1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Controls to members; false (after the message) when the number box does not hold a whole number.
  bool UpdateData(bool saving);

  int m_nNumber = 0;
  int m_nListIndex = -1;
  QString m_strLabel;
  bool m_bListMode = false;
  bool m_bNumberMode = false;
  QStringList m_choices;
  int m_nUpper = -1;
  int m_nLower = -1;

  QGroupBox* group_ = nullptr;
  QLineEdit* number_ = nullptr;
  UpDownControl* upDown_ = nullptr;
  QComboBox* list_ = nullptr;
};

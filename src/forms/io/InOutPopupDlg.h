#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "New IO Line": asks the name of a new I/O line for the Inputs and Outputs
// screen, which checks the name and puts it on its current line.
class CVInOutPopupDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 197;
  enum ControlIds { kOkId = 1, kCancelId = 2, kNameId = 1277, kPromptId = 2357 };
  // A signal name is at most this long.
  static constexpr int kMaxNameLength = 8;
  // What DoModal returns.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  explicit CVInOutPopupDlg(QWidget* parent = nullptr);

  // kIdOk with the name entered in m_strName, else kIdCancel.
  int DoModal();
  void OnOK();

  QString m_strName;

 private:
  QLineEdit* name_ = nullptr;
};

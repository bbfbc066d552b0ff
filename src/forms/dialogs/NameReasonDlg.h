#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// "Enter Your Name and Reason for Edit": asked at the start of every edit.
// OK records the issue in the configuration's issue history; Up Issue raises
// the PROM issue for this edit.
class CVNameReason : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 131;
  enum ControlIds {
    kOkId = 1,
    kCancelId = 2,
    kNameLabelId = 1055,
    kNameId = 1056,
    kReasonLabelId = 1057,
    kReasonId = 1058,
    kIssueId = 1059,
    kVersionId = 1060,
    kConfigurationLabelId = 1061,
    kVersionLabelId = 1062,
    kIssueLabelId = 1063,
    kEditId = 1064,
    kUpIssueId = 2431,
    kEditLabelId = 2445,
  };

  explicit CVNameReason(QWidget* parent = nullptr);

  void OnOK();
  void OnUpIssue();

  QString m_strName;
  QString m_strReason;
  int m_nIssue = 0;    // PROM issue
  int m_nVersion = 0;  // answer-file issue
  int m_nEdit = 0;     // the edit issue this edit gets
  bool m_bShift = false;
  bool m_bUpIssued = false;

  // Members to controls (false) or controls to members (true).
  void UpdateData(bool saving);

  // Whether Shift is held as OK is pressed; tests replace it.
  static void SetShiftStateSource(std::function<bool()> source);

 private:
  QLineEdit* name_ = nullptr;
  QPlainTextEdit* reason_ = nullptr;
  QLineEdit* issue_ = nullptr;
  QLineEdit* version_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

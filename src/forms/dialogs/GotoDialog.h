#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "forms/dialogs/ShortcutTemplate.h"

class CDBaseScreenNav;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// One dialog in two modes. "Go To Form": the engineer picks a form of the
// navigator by title (all forms or one group, narrowed by typing its first
// letters) and OK moves the edit mode there. "Print Form(s)": asks what to
// print (the current form, one form, all, a group or the technicians print
// list) and how; the printing reads the answer from the members.
class CVGotoDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 130;
  enum ControlIds {
    kOkId = 1,
    kCancelId = 2,
    kAllFormsId = 1005,
    kListId = 1014,
    kTypedTextId = 1015,
    kGroupId = 1016,
    kSubsetId = 1017,
    kListCaptionId = 1092,
    kTypeHintId = 1093,
    kCurrentFormId = 1094,
    kSpecificFormId = 1345,
    kPrintDataId = 1350,
    kRequiredDataOnlyId = 1351,
    kPrintIssueHistoryId = 1352,
  };
  // m_nFormsChoice
  enum FormsChoice { kCurrentForm = 0, kSpecificForm = 1, kSubsetOfForms = 2, kAllForms = 4 };
  // m_nSelection of the technicians print list.
  static constexpr int kPrintListSelection = 999;
  static constexpr char kPrintListName[] = "Technicians Print List";

  explicit CVGotoDialog(bool goTo);
  ~CVGotoDialog() override;

  // Runs the dialog modally (the dialog initialises itself as it is shown).
  int DoModal() { return exec(); }

  // ---- what the buttons and boxes do
  void OnAllForms();
  void OnSpecificForm();
  void OnCurrentForm();
  void OnSubsetOfForms();
  void OnGroupChanged();
  void OnTypedTextChanged();
  void OnListClicked();
  void OnListDoubleClicked();
  void OnPrintData();
  void OnPrintIssueHistory();
  void OnRequiredDataOnly();
  void OnOK();
  void OnCancel();

  // The printing takes the print list over after OK in print mode; null once released.
  std::unique_ptr<CShortcutTemplate> TakePrintList() { return std::move(m_pPrintList); }
  CShortcutTemplate* PrintList() const { return m_pPrintList.get(); }

  QString m_strTyped;
  QString m_strListEntry;
  QString m_strGroup;
  bool m_bGoTo;
  int m_nFormsChoice = kAllForms;
  int m_nSelection = -1;
  bool m_bPrintData = true;
  bool m_bRequiredDataOnly = true;
  bool m_bPrintIssueHistory = false;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override { OnCancel(); }

 private:
  void OnInitDialog();
  // Controls to members (the typed text, the chosen entry, the chosen group).
  void UpdateData();
  void FillGroupCombo();
  void FillFormList(int navIndex);
  // A form entry shown in the lists (the filter of "Required Data Only").
  bool IsListed(int navIndex) const;
  int FindScreenByTitle(const QString& title, int navIndex) const;
  void UpdateButtonsAndCaption();
  // The list entries can be chosen (Go To, or printing one specific form).
  bool ListChoosesAForm() const;
  void EmptyList();
  void AddToList(const QString& title);

  CDBaseScreenNav* m_pNav = nullptr;
  std::unique_ptr<CShortcutTemplate> m_pPrintList;
  bool initialised_ = false;

  QRadioButton* current_ = nullptr;
  QRadioButton* specific_ = nullptr;
  QRadioButton* subset_ = nullptr;
  QRadioButton* all_ = nullptr;
  QComboBox* group_ = nullptr;
  QLineEdit* typed_ = nullptr;
  QLabel* listCaption_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* printData_ = nullptr;
  QCheckBox* requiredOnly_ = nullptr;
  QCheckBox* issueHistory_ = nullptr;
};

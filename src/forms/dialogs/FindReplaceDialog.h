#pragma once

#include <QDialog>
#include <QString>
#include <QTextDocument>

class CVSpecialEditViewControl;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless find (findOnly) or find-and-replace dialog of a text control.
// Searching starts at the selection and goes round the text once; a search
// that finds nothing beeps. Replacing never takes the text past the
// control's limit.
class CVFindReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  CVFindReplaceDialog(CVSpecialEditViewControl* control, bool findOnly);

  bool IsFindOnly() const { return m_findOnly; }
  void SetFindText(const QString& text);

  // The dialog's buttons. FindNext selects the next match and returns
  // whether there was one; Replace replaces the selected match and finds the
  // next; ReplaceAll returns how many it replaced.
  bool FindNext();
  bool Replace();
  int ReplaceAll();

  QLineEdit* FindEdit() const { return m_find; }
  QLineEdit* ReplaceEdit() const { return m_replace; }
  QCheckBox* WholeWordBox() const { return m_wholeWord; }
  QCheckBox* MatchCaseBox() const { return m_matchCase; }
  // Null in the find-and-replace dialog, which always searches down.
  QRadioButton* UpButton() const { return m_up; }

 private:
  QTextDocument::FindFlags Flags(bool forwardOnly) const;
  bool SelectionMatches() const;
  bool ReplacementFits(int selectedLength) const;
  void UpdateButtons();

  CVSpecialEditViewControl* m_control;
  bool m_findOnly;
  QLineEdit* m_find = nullptr;
  QLineEdit* m_replace = nullptr;
  QCheckBox* m_wholeWord = nullptr;
  QCheckBox* m_matchCase = nullptr;
  QRadioButton* m_up = nullptr;
  QPushButton* m_findNextButton = nullptr;
  QPushButton* m_replaceButton = nullptr;
  QPushButton* m_replaceAllButton = nullptr;
};

#pragma once

#include <QFont>
#include <QString>

#include "forms/general/SpecialTextBaseFrm.h"

class CDSpecialInstructions;
class CDToolOptions;

// The "Special Instructions" screen (screen 5, form type 5): free text of the
// configuration in numbered pages, shown one page at a time. Only printable
// ASCII, tabs and line breaks may be stored; text files can be inserted
// (among them the items lists the I/O allocation writes) or opened in the
// user's text editor, and the pages print one or more sheets each.
class CVSpecialInstructions : public CVSpecialTextBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 5;
  static constexpr int kTextLimit = 65535;
  // 10 points on screen; 7.8 points, weight 500 on paper.
  static constexpr double kScreenPointSize = 10.0;
  static constexpr double kPrintPointSize = 7.8;
  static constexpr int kPrintWeight = 500;

  CVSpecialInstructions();
  ~CVSpecialInstructions() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void RefreshPage() override;
  void OnEditClick(unsigned flags, int x, int y) override;
  void OnEditKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnEditUpdate() override;
  void OnEditSetFocus() override;

  void ShowPage();
  // Stores the control's text as the shown page; false (page unchanged) when
  // the data object refuses it.
  bool StorePage();
  void UpdateStatusLine();

  // The buttons.
  void OnNextPage();
  void OnPreviousPage();
  void OnImportFile();
  void OnOpenFile();
  void OnFindText();
  void OnFindReplace();
  void OnInsertItemlist();
  // Inserts the lines of a text file into m_strPage before the caret's line;
  // with checkEm, the file's first line must be the configuration's EM number.
  void ImportFile(const QString& path, bool checkEm);

  int m_nPrintPage = 0;  // the page being printed, 0 when no print is under way
  int m_nPage = 1;       // the page shown, from 1
  QString m_strPage;     // the page text as last read from or written to the control
  CDSpecialInstructions* m_pData = nullptr;
  CDToolOptions* m_pToolOptions = nullptr;
  QFont m_font;

 private:
  void Layout();
  QString DataFolder() const;
  // The file dialog of Import File and Open File; empty when cancelled.
  QString ChooseTextFile(int titleId) const;
  // Reads the control into m_strPage, inserts the file, and puts it back.
  void InsertFile(const QString& path, bool checkEm);
  // The next page from m_nPrintPage on that holds text; 0 when none does.
  int NextPageToPrint() const;
  // Prints rows of the kept page text; true when the sheet ended before it did.
  bool PrintRows(QPainter& painter, const QRect& area, int lineHeight);

  // What a print keeps from sheet to sheet.
  QString m_printText;
  int m_printLine = 0;
};

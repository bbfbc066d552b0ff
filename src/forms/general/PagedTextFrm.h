#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/general/SpecialTextBaseFrm.h"

class CDToolOptions;

// What the special instructions and special conditioning screens share: one
// page of a paged text in the control at a time, the status line, Next and
// Previous Page, the check of the characters, Import File and Open File,
// find and replace, and printing each page from a new sheet. The screen
// built on it names its texts and reaches its data object.
class CVPagedTextFrm : public CVSpecialTextBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kTextLimit = 65535;
  // 10 points on screen.
  static constexpr double kScreenPointSize = 10.0;
  static constexpr int kPrintWeight = 500;

  // What differs between the screens.
  struct Texts {
    int screenTitle;        // the start of the status line
    int invalidCharacters;  // the validation message of a character outside ASCII 32 - 126
    int filesFilter;        // the name of the file dialogs' first filter
    QStringList patterns;   // its patterns, such as "*.txt"
    double printPointSize;
    const char* className;  // for developer messages
    // On paper a ";*" or ";>" line is left out (false: it takes no row and
    // ";>" starts a new sheet) or left blank (true: it keeps its row).
    bool markerLinesKeepTheirRow;
  };

  explicit CVPagedTextFrm(Texts texts);
  ~CVPagedTextFrm() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a page of the text: leaving the screen checks and stores only the page shown.
  int FormPageCount() override;
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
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
  virtual void OnNextPage();
  void OnPreviousPage();
  void OnImportFile();
  void OnOpenFile();
  void OnFindText();
  void OnFindReplace();

  // Inserts the lines of a text file into m_strPage before the caret's line;
  // `firstLine`, when given, is shown the file's first line.
  void ImportFile(const QString& path, const std::function<void(const QString&)>& firstLine = {});

  int m_nPrintPage = 0;  // the page being printed, 0 when no print is under way
  int m_nPage = 1;       // the page shown, from 1
  QString m_strPage;     // the page text as last read from or written to the control
  CDToolOptions* m_pToolOptions = nullptr;
  QFont m_font;

 protected:
  // The data object's pages, counted from 1. HasPages is false without the
  // object; PageText grows the pages up to n, as the objects do.
  virtual bool HasPages() const = 0;
  virtual int PageCount() const = 0;
  virtual QString PageText(int n) = 0;
  virtual bool StorePageText(int n, const QString& text) = 0;
  // Finds the data object when the form loads; false (after a developer message) without one.
  virtual bool FindData() = 0;

  // Connects a button of the template to a handler.
  void ConnectButton(int id, const char* slotName, std::function<void()> handler);
  QString DataFolder() const;
  // The file dialog of Import File and Open File; empty when cancelled.
  QString ChooseTextFile(int titleId) const;
  // Reads the control into m_strPage, inserts the file, and puts it back.
  void InsertFile(const QString& path, const std::function<void(const QString&)>& firstLine = {});
  // Stores the page, or says why it cannot be and keeps it in the control.
  bool StorePageOrSay();

  const Texts m_texts;

 private:
  void Layout();
  // The next page from m_nPrintPage on that holds text; 0 when none does.
  int NextPageToPrint();
  // Prints rows of the kept page text; true when the sheet ended before it did.
  bool PrintRows(QPainter& painter, const QRect& area, int lineHeight);

  // What a print keeps from sheet to sheet.
  QString m_printText;
  int m_printLine = 0;
};

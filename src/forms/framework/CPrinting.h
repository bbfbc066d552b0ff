#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDBaseScreenNav;
class CVBaseFrm;
class CVGotoDialog;
class QLabel;
class QPainter;
class QPrinter;

// One screen to print.
struct PRINT_ENTRY {
  std::uint16_t id = 0;
  QString title;
};

// One line of the index: a navigator entry with its section number ("2.4.1").
struct INDEX_ENTRY {
  int depth = 0;
  QString number;
  QString title;
  bool printed = false;  // a screen that printed a sheet, or a group heading
};

// Prints a configuration as a bound document: the sheets of each chosen
// screen's form, framed, with a header naming the job and the screen and a
// footer with the last-modified date, the issue and the screen's section
// number; then, for all forms, the index of the screens; then the issue
// history. It is also the small "Printing..." window shown while the job
// runs. Construction asks what to print and on which printer; the job runs
// when the timer that the view starts fires, and runs to its end.
class CPrinting : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 211;
  static constexpr int kPageTextId = 2429;
  // Print kinds, also the id of the job's timer.
  enum Kind {
    kEditedConfiguration = 1,
    kChosenConfiguration = 2,
    kFirstMultiPrint = 3,
    kLaterMultiPrint = 4
  };
  // m_nSelection: the technicians print list, and nothing to print.
  static constexpr int kPrintListSelection = 999;
  static constexpr int kNothing = -1;

  CPrinting(QWidget* view, int kind);
  ~CPrinting() override;

  bool IsReady() const { return m_bReady; }
  // Starts the job's timer; the job runs once, when it fires.
  void StartTimer(int id, int milliseconds);
  // Runs the whole job, then closes what the kind says.
  void OnTimer(int id);
  // The next form of the print list, built and loaded without being shown; null after the last.
  CVBaseFrm* CreateForm();

  // The shared printer choice. Quiet, once a printer was chosen, gives that
  // printer without asking; otherwise the print dialog asks. Null when cancelled.
  static QPrinter* PrinterSetup(bool quiet);
  // Deletes the shared printer (the view's end).
  static void ReleasePrintDialog();

  // Runs the "Print Form(s)" dialog instead of showing it modally (tests).
  using PrintFormsDialogRunner = std::function<void(CVGotoDialog& dialog)>;
  static void SetPrintFormsDialogRunner(PrintFormsDialogRunner runner);
  // Answers the print dialog instead of showing it (tests): true for OK, with the printer set up.
  using PrinterDialogRunner = std::function<bool(QPrinter& printer)>;
  static void SetPrinterDialogRunner(PrinterDialogRunner runner);

  // What the shell does when a job ends: close the configuration loaded for
  // it (false when there is no view to do it) and let Multi Print go on.
  struct ShellHooks {
    std::function<bool()> closeSource;
    std::function<void()> continueMultiPrint;
  };
  static void SetShellHooks(ShellHooks hooks);

  // ---- the answers of the questions, and the lists built from them
  std::vector<std::uint16_t> m_pTechSpec;
  int m_nSelection = kNothing;
  int m_nFormsChoice = 0;
  bool m_bPrintData = false;
  bool m_bRequiredDataOnly = false;
  bool m_bPrintIssueHistory = true;
  // The screens to print and the numbered list of every listed entry; both grow as needed.
  std::vector<PRINT_ENTRY> m_printList;
  std::vector<INDEX_ENTRY> m_index;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void AskWhatToPrint();
  void ReadHeaderTexts();
  void RunJob();
  void BuildIndex();
  void AddIndexLevel(std::uint16_t parent, int depth, const QString& prefix);
  void BuildPrintList();
  void AddPrintLevel(std::uint16_t parent, int depth);
  QString ScreenTitle(std::uint16_t id) const;
  void PrintForms();
  void PrintOneForm();
  void StartSheet();
  void PrepareDC();
  void MoveOriginDown();
  void MoveOriginIntoBox();
  void MoveOriginBack();
  void DrawSheetFrame();
  void PrintHeader(const QString& title);
  void PrintFooter(int sheet);
  QString LastModifiedText() const;
  void PrintIndex();
  bool PrintIssueHistorySheet();
  void DrawTextAt(int x, int y, const QString& text);
  void ShowSheetCount();

  int m_nKind;
  QPointer<QWidget> m_pParentView;
  CDBaseScreenNav* m_pNav = nullptr;
  QPrinter* m_pPrinter = nullptr;  // the shared printer, not owned
  QPainter* m_pDC = nullptr;       // the job's painter while the job runs
  CVBaseFrm* m_pForm = nullptr;    // owned while it is printed
  bool m_bReady = false;
  bool m_bSheetStarted = false;
  int m_nTimerId = 0;
  int m_nLineHeight = 0;
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  int m_nScreenUnitsX = 0;
  int m_nScreenUnitsY = 0;
  int m_nPrinterUnitsX = 0;
  int m_nPrinterUnitsY = 0;
  int m_nSheetsPrinted = 0;
  int m_nNextEntry = 0;
  int m_nIssuePage = 1;
  int m_nIssueNext = 0;
  std::unique_ptr<QFont> m_pFont;
  std::unique_ptr<QFont> m_pBigFont;
  QString m_strWorksOrder;
  QString m_strEmNumber;
  QString m_strEngineer;
  QString m_strIntersection;
  QString m_strIssue;
  QString m_strCurrentTitle;  // the title of the print entry being printed
  QLabel* m_pPageText = nullptr;
};

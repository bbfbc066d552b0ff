#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CJyxView;
class CMainFrame;
class QDialog;

// File > Print, Printer Setup and Multi Print. Print prints the
// configuration being edited, or one the user chooses when none is open.
// Multi Print loads each chosen file quietly and prints the configurations
// one after another (each job, when it ends, brings the next file through the
// frame's timer 19); the files that are not configurations are listed at the
// end and may be printed as plain text by the installation's script
// "textprin.sh", run once per file with the file as its one argument.
class PrintCommands {
 public:
  // The failed-files dialog's buttons.
  static constexpr int kPrintAsTextId = 1;
  static constexpr int kCancelId = 2;
  static constexpr int kFailedListTemplateId = 217;
  static constexpr int kFailedListTextId = 1277;
  static constexpr char kTextPrintScript[] = "textprin.sh";

  PrintCommands(CMainFrame& frame, CJyxView& view);
  ~PrintCommands();
  PrintCommands(const PrintCommands&) = delete;
  PrintCommands& operator=(const PrintCommands&) = delete;

  // Connects the three commands and the frame's Multi Print step.
  void Connect();

  void OnFileEditPrint();
  void OnPrinterSetup();
  // The framework's print command of the view (57607): the print dialog for
  // one page, printed blank. No key or menu item leads to it; Ctrl+P is Print.
  static void OnViewPrint();
  void OnFileMultiPrint();
  // One Multi Print step: loads files until one starts printing, or finishes.
  void PrintNextMultiPrintFile();

  // Runs the failed-files dialog instead of showing it modally (tests); returns the button pressed.
  using DialogRunner = std::function<int(QDialog& dialog)>;
  static void SetFailedListRunner(DialogRunner runner);

  // The text-printing script: in the working folder of the tool options, else in the current folder.
  static QString TextPrintScript();

 private:
  void FinishMultiPrint();
  bool AskPrintAsText() const;
  static void PrintAsText(const QString& script, const QString& path);
  void ResetMultiPrint();

  CMainFrame& frame_;
  CJyxView& view_;
  // Multi Print state: the chosen files, the next one, the files that did not load as configurations.
  QStringList paths_;
  int position_ = 0;
  QStringList failedPaths_;
  QString failedListText_;
  QString currentPath_;
  bool firstPrintDone_ = false;
};

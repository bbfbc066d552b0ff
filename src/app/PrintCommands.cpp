#include "app/PrintCommands.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "forms/framework/CPrinting.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kPrinterNotStarted = 92740;  // the printer could not be started (ours)

constexpr int kPrintSourceTitle = 40316;  // "Print Site Source Data"
constexpr int kMultiPrintTitle = 40226;   // "Select Multiple Sites To Print"
// The script could not be started: the file is missing, or it cannot be run.
constexpr int kScriptMissing = 40570;        // "Process Call %S No Such File Or Directory"
constexpr int kScriptNotExecutable = 40572;  // "Process Call %S File is not Executable"
constexpr int kScriptPollMs = 100;

// The system's reasons for a failed start, as the process reports them, and their messages.
struct StartFailure {
  const char* reason;
  int messageId;
};
const StartFailure kStartFailures[] = {
    {"Argument list too long", 40569},  // "Process Call %S Argument List too Big"
    {"No such file or directory", kScriptMissing},
    {"Invalid argument", 40571},  // "Process Call %S Invalid Mode Argument"
    {"Exec format error", kScriptNotExecutable},
    {"Permission denied", kScriptNotExecutable},
    {"Cannot allocate memory", 40573},  // "Process Call %S Not Enough Memory"
};

PrintCommands::DialogRunner g_failedListRunner;

QString DataFolder(const char* handler) {
  if (const CDToolOptions* options = CDToolOptions::GetInstance()) return options->GetDataPath();
  ShowDeveloperText(
      QStringLiteral("No DToolOptions object when in CMainFrame::%1").arg(QLatin1String(handler)));
  return {};
}

QStringList ChooseFiles(int titleId, const QString& folder, const QString& filter, bool multiple) {
  FileDialogRequest request;
  request.multiple = multiple;
  request.title = LoadText(titleId);
  request.folder = folder;
  request.filter = FileFilters::ToDialogFilter(filter + QLatin1Char('|'));
  return UiServices::Get().ChooseFiles(request);
}

}  // namespace

void PrintCommands::SetFailedListRunner(DialogRunner runner) { g_failedListRunner = std::move(runner); }

PrintCommands::PrintCommands(CMainFrame& frame, CJyxView& view) : frame_(frame), view_(view) {}

PrintCommands::~PrintCommands() { frame_.SetMultiPrintStep({}); }

void PrintCommands::Connect() {
  frame_.ConnectCommand(CommandId::kFilePrint, [this] { OnFileEditPrint(); });
  frame_.ConnectCommand(CommandId::kPrinterSetup, [this] { OnPrinterSetup(); });
  frame_.ConnectCommand(CommandId::kMultiPrint, [this] { OnFileMultiPrint(); });
  frame_.ConnectCommand(CommandId::kFrameworkPrint, [] { OnViewPrint(); });
  frame_.SetMultiPrintStep([this] { PrintNextMultiPrintFile(); });
}

// ---------------------------------------------------------------- Print

void PrintCommands::OnFileEditPrint() {
  if (frame_.FrameMode() == 0) {
    const QStringList chosen =
        ChooseFiles(kPrintSourceTitle, DataFolder("OnFileOpen"), FileFilters::GetSourceFilter(), false);
    // A started job closes the configuration itself when it ends.
    if (!chosen.isEmpty() && view_.LoadSource(chosen.first(), false) == CJyxView::kLoaded &&
        view_.Print(CPrinting::kChosenConfiguration) != 0)
      view_.CloseSource();
  } else if (frame_.FrameMode() == 1) {
    view_.Print(CPrinting::kEditedConfiguration);
  }
  frame_.RefreshTitleBar();
}

void PrintCommands::OnPrinterSetup() { CPrinting::PrinterSetup(false); }

void PrintCommands::OnViewPrint() {
  // The view draws nothing of its own: the print dialog offers one page and
  // that page comes out blank. Configurations print through File > Print.
  QPrinter* printer = CPrinting::PrinterSetup(false);
  if (!printer) return;
  QPainter painter;
  if (!painter.begin(printer)) {
    ShowUserMessage(kPrinterNotStarted, {}, MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  painter.end();
}

// ---------------------------------------------------------------- Multi Print

void PrintCommands::OnFileMultiPrint() {
  if (frame_.FrameMode() == 0) {
    // The chooser hands back any number of files; no name buffer can overflow.
    const QStringList chosen = ChooseFiles(kMultiPrintTitle, DataFolder("OnFileMultiPrint"),
                                           FileFilters::GetMultiPrintFilter(), true);
    if (!chosen.isEmpty()) {
      ResetMultiPrint();
      paths_ = chosen;
      PrintNextMultiPrintFile();
    }
  }
  frame_.RefreshTitleBar();
}

void PrintCommands::PrintNextMultiPrintFile() {
  if (frame_.FrameMode() != 0) return;
  bool started = false;
  while (position_ < paths_.size() && !started) {
    currentPath_ = paths_[position_++];
    if (view_.LoadSource(currentPath_, true) == CJyxView::kLoaded) {
      const int kind = firstPrintDone_ ? CPrinting::kLaterMultiPrint : CPrinting::kFirstMultiPrint;
      if (view_.Print(kind) == 0) {
        started = true;
        if (kind == CPrinting::kFirstMultiPrint) firstPrintDone_ = true;
      } else {
        view_.CloseSource();
      }
    } else {
      failedListText_ += QFileInfo(currentPath_).fileName() + QStringLiteral("\r\n");
      failedPaths_.append(currentPath_);
    }
  }
  if (started) {
    frame_.SetMultiPrintRunning(true);
    frame_.UpdateCommandUi();
    return;
  }
  FinishMultiPrint();
}

void PrintCommands::FinishMultiPrint() {
  if (!failedListText_.isEmpty() && AskPrintAsText()) {
    const QString script = TextPrintScript();
    // The path goes unchanged: on Linux a lower-cased path names another file.
    for (const QString& path : failedPaths_) PrintAsText(script, path);
  }
  ResetMultiPrint();
  frame_.UpdateCommandUi();
}

void PrintCommands::ResetMultiPrint() {
  paths_.clear();
  position_ = 0;
  failedPaths_.clear();
  failedListText_.clear();
  currentPath_.clear();
  firstPrintDone_ = false;
  frame_.SetMultiPrintRunning(false);
}

bool PrintCommands::AskPrintAsText() const {
  QDialog dialog(&frame_);
  ControlId::SetTemplate(&dialog, kFailedListTemplateId);
  dialog.setWindowTitle(QStringLiteral("Dialog"));
  auto* list = new QPlainTextEdit(&dialog);
  ControlId::Set(list, kFailedListTextId);
  list->setReadOnly(true);
  list->setPlainText(QString(failedListText_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  auto* printAsText = new QPushButton(QObject::tr("Print as Text"), &dialog);
  ControlId::Set(printAsText, kPrintAsTextId);
  printAsText->setDefault(true);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), &dialog);
  ControlId::Set(cancel, kCancelId);
  QObject::connect(printAsText, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kPrintAsTextId); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kCancelId); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(printAsText);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addLayout(buttons);
  const int answer = g_failedListRunner ? g_failedListRunner(dialog) : dialog.exec();
  return answer == kPrintAsTextId;
}

QString PrintCommands::TextPrintScript() {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  const QString folder = options ? options->GetWorkingPath() : QDir::currentPath();
  return QDir(folder.isEmpty() ? QDir::currentPath() : folder)
      .filePath(QString::fromLatin1(kTextPrintScript));
}

// Runs the script with the path as its one argument, never through a shell, and waits for it.
void PrintCommands::PrintAsText(const QString& script, const QString& path) {
  const QFileInfo info(script);
  if (!info.exists()) {
    ShowUserMessage(kScriptMissing, {script}, MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  if (!info.isFile() || !info.isExecutable()) {
    ShowUserMessage(kScriptNotExecutable, {script}, MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  QProcess process;
  process.setProgram(script);
  process.setArguments({path});
  process.start();
  if (!process.waitForStarted()) {
    // Any other reason shows nothing; the next file follows in any case.
    const QString reason = process.errorString();
    for (const StartFailure& failure : kStartFailures) {
      if (!reason.contains(QLatin1String(failure.reason), Qt::CaseInsensitive)) continue;
      ShowUserMessage(failure.messageId, {script}, MessageButtons::Ok, MessageIcon::Error);
      break;
    }
    return;
  }
  BusyScope busy;
  while (!process.waitForFinished(kScriptPollMs)) {
    if (process.state() == QProcess::NotRunning) break;
    UiServices::Get().ProcessEvents();
  }
}

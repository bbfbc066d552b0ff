/*
 * Drives the print commands through the frame and view with scripted answers, then reads the
 * resulting PDF back as text to see what was printed. The fixture points the shared tool options
 * at the test's own folder and replaces the dialog that lists files which are not configurations
 * with a hook that records its text. A test queues its file, form and printer answers first, runs
 * the command, and waits for the print driver to hide before reading the PDF. Files refused as
 * configurations go to a shell script, whose log shows what it was given.
 */
#include <QFile>
#include <QPlainTextEdit>

#include "FileCommandsTestSupport.h"
#include "app/PrintCommands.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/framework/CPrinting.h"

namespace {

// The shell with the print commands connected; the text-printing script lives in the test's working folder.
class PrintCommandsTest : public FileCommandsTest {
 protected:
  // The base fixture goes first because the commands need its frame, view and folder. The working
  // path is saved before it is replaced, so that TearDown can put it back.
  void SetUp() override {
    FileCommandsTest::SetUp();
    workingPath_ = CDToolOptions::GetInstance()->GetWorkingPath();
    CDToolOptions::GetInstance()->SetWorkingPath(folder_.path() + QLatin1Char('/'));
    printCommands_ = std::make_unique<PrintCommands>(*frame_, *view_);
    printCommands_->Connect();
    PrintCommands::SetFailedListRunner([this](QDialog& dialog) {
      ++failedListShown_;
      // Copied while the dialog exists, as the tests look at the text only after the command has
      // moved on.
      failedListText_ =
          ControlId::Find<QPlainTextEdit>(&dialog, PrintCommands::kFailedListTextId)->toPlainText();
      return failedListAnswer_;
    });
  }
  // The hooks are static and the runner captures this fixture, so both are emptied before it goes.
  // The commands hold references to the frame and view and are therefore destroyed before the base
  // tears down.
  void TearDown() override {
    PrintCommands::SetFailedListRunner({});
    CJyxView::SetAvailableMemorySource({});
    printCommands_.reset();
    CDToolOptions::GetInstance()->SetWorkingPath(workingPath_);
    FileCommandsTest::TearDown();
  }
  QString Pdf() const { return PathOf(QStringLiteral("job.pdf")); }
  QString Pelican() const { return PathOf(QStringLiteral("PelicanCrossing.QSD")); }
  QString ScriptLog() const { return PathOf(QStringLiteral("printed-as-text.log")); }
  // A text-printing script that notes each argument it is given.
  void WriteScript(bool executable = true) {
    const QString script = PrintCommands::TextPrintScript();
    // Only %1 is filled in by arg(); the %s stays for the shell's printf. Appending with >> keeps
    // one line for each run, so the log also shows count and order.
    WriteFile(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(ScriptLog()).toUtf8());
    // Without the execute permission the script is present but cannot be started.
    QFile::setPermissions(script, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             : QFile::ReadOwner | QFile::WriteOwner);
  }
  QString WriteOther(const QString& name) {
    const QString path = PathOf(name);
    WriteFile(path, "not a configuration\r\n");
    return path;
  }
  static void CurrentFormOnly(CVGotoDialog& dialog) {
    dialog.OnCurrentForm();
    dialog.OnOK();
  }
  // A driver that does not exist yet counts as not ended, so a job that never starts fails at the
  // limit instead of passing at once.
  bool WaitForJobEnd() {
    return WaitFor([this] { return view_->PrintDriver() && view_->PrintDriver()->isHidden(); }, 10000);
  }
  QString PrintedText() { return Squeezed(PdfSheets(Pdf()).join(QLatin1Char(' '))); }

  std::unique_ptr<PrintCommands> printCommands_;
  PrintScript script_;
  QString workingPath_;
  // Read when the list is shown, so a test that wants another answer sets it before running the
  // command.
  int failedListAnswer_ = PrintCommands::kPrintAsTextId;
  int failedListShown_ = 0;
  QString failedListText_;
};

TEST_F(PrintCommandsTest, PrintWhileEditingPrintsTheOpenConfigurationAndLeavesItOpen) {
  Open(Junction());
  script_.AnswerForms(CurrentFormOnly);
  script_.ChoosePdf(Pdf());
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFilePrint));
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_EQ(view_->GetSourceFileName(), Junction());
  EXPECT_TRUE(PrintedText().contains(QStringLiteral("Form Ref:")));
}

TEST_F(PrintCommandsTest, PrintWithNothingOpenPrintsAChosenConfigurationAndClosesIt) {
  Ui().ChooseNextFiles({Pelican()});
  script_.AnswerForms(CurrentFormOnly);
  script_.ChoosePdf(Pdf());
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFilePrint));
  EXPECT_EQ(Ui().FileDialogs().back().title, "Print Site Source Data");
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_TRUE(view_->GetSourceFileName().isEmpty());
  EXPECT_TRUE(PrintedText().contains(QStringLiteral("Form Ref:")));
}

TEST_F(PrintCommandsTest, TheFrameworksPrintCommandPrintsOneBlankPageAndNothingAfterCancel) {
  Open(Junction());
  // An empty path stands for cancelling the printer choice. This half comes first, since the
  // second half creates the very file whose absence is checked.
  script_.ChoosePdf(QString());
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFrameworkPrint));
  EXPECT_FALSE(QFile::exists(Pdf()));

  script_.ChoosePdf(Pdf());
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFrameworkPrint));
  const QStringList sheets = PdfSheets(Pdf());
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.front().trimmed().isEmpty());
  EXPECT_EQ(view_->GetSourceFileName(), Junction());
}

TEST_F(PrintCommandsTest, MultiPrintPrintsEachConfigurationAndOffersTheOtherFilesAsText) {
  WriteScript();
  const QString notes = WriteOther(QStringLiteral("Site Notes.TXT"));
  const QString other = WriteOther(QStringLiteral("E6Mixed.Dat"));
  Ui().ChooseNextFiles({Junction(), notes, Pelican(), other});
  script_.ChoosePdf(Pdf());  // asked once: the later configuration goes to the same printer
  // Each job's end brings the next step; what the job printed is read there.
  QStringList jobs;
  // The job's text must be taken before the next file is started, because each job writes to the
  // same PDF. This step replaces the frame's own, so it has to start the next file itself or the
  // run would stop after one.
  frame_->SetMultiPrintStep([this, &jobs] {
    jobs << PrintedText();
    printCommands_->PrintNextMultiPrintFile();
  });
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kMultiPrint));
  EXPECT_TRUE(frame_->IsMultiPrintRunning());
  EXPECT_FALSE(Enabled(CommandId::kMultiPrint));
  EXPECT_FALSE(Enabled(CommandId::kFilePrint));
  ASSERT_TRUE(WaitFor([this] { return failedListShown_ > 0; }, 20000));

  EXPECT_EQ(script_.PrinterQuestions(), 1);
  // The list shows bare file names, while the script receives full paths.
  EXPECT_EQ(failedListText_, "Site Notes.TXT\nE6Mixed.Dat\n");
  // The script ran once per file, in order, with each path as it stands.
  EXPECT_EQ(QString::fromUtf8(ReadFile(ScriptLog())), notes + QLatin1Char('\n') + other + QLatin1Char('\n'));
  // One job a configuration, all forms with the index, each closed when printed.
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_TRUE(jobs[0].contains(QStringLiteral("High Street / Station Road")));
  EXPECT_TRUE(jobs[1].contains(QStringLiteral("Market Street, stand-alone Pelican crossing")));
  for (const QString& job : jobs) EXPECT_TRUE(job.contains(QStringLiteral("Index 1 General Junction Data")));
  EXPECT_TRUE(view_->GetSourceFileName().isEmpty());
  EXPECT_FALSE(frame_->IsMultiPrintRunning());
  EXPECT_TRUE(Enabled(CommandId::kMultiPrint));
}

TEST_F(PrintCommandsTest, CancelInTheListOfOtherFilesPrintsNoneAsText) {
  // A working script is in place so that a missing log can only come from the cancel.
  WriteScript();
  failedListAnswer_ = PrintCommands::kCancelId;
  Ui().ChooseNextFiles({WriteOther(QStringLiteral("a.txt")), WriteOther(QStringLiteral("b.txt"))});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kMultiPrint));
  EXPECT_EQ(failedListShown_, 1);  // every file listed at once, nothing printed as a configuration
  EXPECT_EQ(failedListText_, "a.txt\nb.txt\n");
  EXPECT_FALSE(QFile::exists(ScriptLog()));
  EXPECT_EQ(script_.PrinterQuestions(), 0);
}

TEST_F(PrintCommandsTest, AScriptThatCannotStartIsReportedWithItsPathForEachFile) {
  struct Case {
    bool present;
    bool executable;
    int message;
  };
  // An absent script gives 40570, and one that is there but not executable gives 40572.
  for (const Case& c : {Case{false, false, 40570}, Case{true, false, 40572}}) {
    QFile::remove(PrintCommands::TextPrintScript());
    if (c.present) WriteScript(c.executable);
    // Clears the previous case's messages, so the count of 2 below is one for each file of this
    // case.
    Ui().ClearRecord();
    Ui().ChooseNextFiles({WriteOther(QStringLiteral("a.txt")), WriteOther(QStringLiteral("b.txt"))});
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kMultiPrint));
    EXPECT_EQ(Ui().CountShown(c.message), 2) << c.message;
    EXPECT_TRUE(Ui().WasShownText(PrintCommands::TextPrintScript())) << c.message;
  }
}

TEST_F(PrintCommandsTest, PrintingFromTheSensorsScreenWithLittleMemoryAsksFirst) {
  Open(Junction());
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  struct Case {
    std::uint16_t screen;
    unsigned long long memory;
    bool asks;
  };
  // The limit is 3000 KiB: 3,071,999 / 1024 rounds down to 2999 and asks, while 3,072,500 / 1024
  // rounds down to 3000 and does not.
  const Case cases[] = {
      {11, 3071999, true},   // below 3,072,000 bytes in whole KiB
      {11, 3072000, false},  // exactly the limit
      {11, 3072500, false},  // rounds down to the limit
      {1, 1000, false},      // another screen never asks
  };
  for (const Case& c : cases) {
    navigator->SetCurrentScreen(c.screen);
    CJyxView::SetAvailableMemorySource([memory = c.memory] { return memory; });
    // Either way the print is cancelled: at the memory question, or later in the choice of forms.
    if (c.asks)
      Ui().AnswerNext(40567, kAnswerCancel);
    else
      script_.AnswerForms([](CVGotoDialog& d) { d.OnCancel(); });
    Ui().ClearRecord();
    EXPECT_EQ(view_->Print(CPrinting::kEditedConfiguration), 0);
    EXPECT_EQ(Ui().WasShown(40567), c.asks) << c.memory;
    // Print returns 0 on both paths, so the driver tells them apart: it exists only where the
    // memory question did not stop the print.
    EXPECT_EQ(view_->PrintDriver() != nullptr, !c.asks) << c.memory;
  }
}

}  // namespace

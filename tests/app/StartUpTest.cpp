// The program started as main starts it: the application's start-up, with
// the main window's view and commands made once the frame exists, and a
// configuration named on the command line.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "ExampleConfigurations.h"
#include "app/JyxApp.h"
#include "app/MainFrame.h"
#include "app/ProgramCommands.h"
#include "datamodel/JyxDoc.h"
#include "forms/FormTestSupport.h"
#include "foundation/DotQZPFile.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kLoadFailed = 40412;   // "Configuration data load failed."
constexpr int kLoadSuspect = 40270;  // "Configuration data load suspect.\n\nContinue anyway?"
constexpr int kFileInUse = 40181;    // the file is being edited elsewhere: open it read-only?

class StartUpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
    Ui().ClearRecord();
  }
  void TearDown() override {
    if (app_ && app_->MainFrame() && app_->MainFrame()->FrameMode() == 1)
      commands_->Files().OnFileEditClose();
    commands_.reset();
    app_.reset();
    document_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
    Ui().ClearRecord();
    ShellTest::TearDown();
  }

  // Starts the program with these arguments after its name: InitInstance's result.
  bool Start(const QStringList& arguments) {
    app_ = std::make_unique<CJyxApp>(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")} +
                                     arguments);
    app_->SetFrameSetUp(
        [this](CMainFrame& frame) { commands_ = std::make_unique<ProgramCommands>(frame, document_); });
    return app_->InitInstance();
  }
  static std::vector<int> Shown() {
    std::vector<int> ids;
    for (const MessageRequest& message : Ui().Messages()) ids.push_back(message.stringId);
    return ids;
  }

  QTemporaryDir folder_;
  CJyxDoc document_;
  std::unique_ptr<CJyxApp> app_;
  std::unique_ptr<ProgramCommands> commands_;  // goes before the frame
};

// The command line's file cannot be opened: the program ends after the
// document's own message, with nothing of its own; it does not stay with an
// empty main window.
TEST_F(StartUpTest, AConfigurationNamedOnTheCommandLineThatCannotBeOpenedEndsTheProgram) {
  const QString missing = folder_.filePath(QStringLiteral("Missing.QSD"));
  EXPECT_FALSE(Start({missing}));
  EXPECT_EQ(Shown(), std::vector<int>{kLoadFailed});
  EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
}

// The engineer who gives no name and reason for the edit has the file not
// opened either: the program ends as for a file that does not open.
TEST_F(StartUpTest, AConfigurationNamedOnTheCommandLineWithoutANameAndReasonEndsTheProgram) {
  const QString path = folder_.filePath(QStringLiteral("FourArmJunction.QSD"));
  ASSERT_EQ(WriteExample(ExampleConfigurations().front(), path), 0);
  WhenNameReasonShows([](CVNameReason& dialog) { dialog.reject(); });
  EXPECT_FALSE(Start({path}));
  EXPECT_EQ(app_->MainFrame()->FrameMode(), 0);
  EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
}

// A file that opens is edited, with the engineer's name and reason, and the
// program goes on to run.
TEST_F(StartUpTest, AConfigurationNamedOnTheCommandLineOpensForEditing) {
  const QString path = folder_.filePath(QStringLiteral("FourArmJunction.QSD"));
  ASSERT_EQ(WriteExample(ExampleConfigurations().front(), path), 0);
  WhenNameReasonShows([](CVNameReason& dialog) {
    Fill(dialog, QStringLiteral("Ann"), QStringLiteral("New timings"));
    dialog.OnOK();
  });
  ASSERT_TRUE(Start({path}));
  EXPECT_EQ(app_->MainFrame()->FrameMode(), 1);
  EXPECT_EQ(QDir::cleanPath(document_.GetSourceFileName()), QDir::cleanPath(path));
  EXPECT_EQ(Shown(), std::vector<int>{});
}

// A configuration named on the command line that opens after the engineer
// was asked keeps the program running: one changed outside the program (its
// checksum is "suspect", answered OK), a package (read-only) and one that
// another copy of the program edits (answered Yes: read-only). Closed, each
// leaves the in-use marker free, or to the other copy.
TEST_F(StartUpTest, AConfigurationOpenedAfterAQuestionOrReadOnlyKeepsTheProgramRunning) {
  enum class Way { kSuspect, kPackage, kInUse };
  for (const Way way : {Way::kSuspect, Way::kPackage, Way::kInUse}) {
    SCOPED_TRACE(static_cast<int>(way));
    const QString source = folder_.filePath(QStringLiteral("FourArmJunction.QSD"));
    ASSERT_EQ(WriteExample(ExampleConfigurations().front(), source), 0);
    QString path = source;
    std::vector<int> asked;
    if (way == Way::kSuspect) {
      QFile file(source);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QByteArray text = file.readAll();
      file.close();
      ASSERT_TRUE(text.contains("four-arm junction"));
      text.replace("four-arm junction", "four-arm junction, edited by hand");
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(text);
      file.close();
      Ui().AnswerNext(kLoadSuspect, kAnswerOk);
      asked = {kLoadSuspect};
    } else if (way == Way::kPackage) {
      path = folder_.filePath(QStringLiteral("FourArmJunction.QZP"));
      std::unique_ptr<DotQZPFile> zip = DotQZPFile::OpenOrCreate(path, true);
      ASSERT_NE(zip, nullptr);
      ASSERT_TRUE(zip->Compress(source));
      ASSERT_TRUE(zip->Close());
    } else {
      CDToolOptions::GetInstance()->SetCurrentEdit(source);  // another running copy edits it
      Ui().AnswerNext(kFileInUse, kAnswerYes);
      asked = {kFileInUse};
    }
    WhenNameReasonShows([](CVNameReason& dialog) {
      Fill(dialog, QStringLiteral("Ann"), QStringLiteral("Checking"));
      dialog.OnOK();
    });
    EXPECT_TRUE(Start({path}));
    EXPECT_EQ(app_->MainFrame()->FrameMode(), 1);
    EXPECT_EQ(app_->MainFrame()->IsReadOnly(), way != Way::kSuspect);
    EXPECT_EQ(Shown(), asked);
    Ui().CheckAllAnswersUsed();
    // Closed, it leaves the file to the next session, or to the other copy still editing it.
    commands_->Files().OnFileEditClose();
    EXPECT_EQ(CDToolOptions::GetInstance()->GetCurrentEdit(),
              way == Way::kInUse ? source : QStringLiteral("BLANK"));
    TearDown();
    SetUp();
  }
}

TEST_F(StartUpTest, WithoutAConfigurationOnTheCommandLineTheProgramStartsWithNothingOpen) {
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(app_->MainFrame()->FrameMode(), 0);
  EXPECT_TRUE(Ui().Messages().empty());
}

}  // namespace

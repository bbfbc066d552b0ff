// The program started as main starts it: the application's start-up, with
// the main window's view and commands made once the frame exists, and a
// configuration named on the command line.
#include <QDir>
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
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kLoadFailed = 40412;  // "Configuration data load failed."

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

TEST_F(StartUpTest, WithoutAConfigurationOnTheCommandLineTheProgramStartsWithNothingOpen) {
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(app_->MainFrame()->FrameMode(), 0);
  EXPECT_TRUE(Ui().Messages().empty());
}

}  // namespace

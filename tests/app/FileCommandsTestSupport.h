#pragma once

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "AppTestSupport.h"
#include "ExampleConfigurations.h"
#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "datamodel/JyxDoc.h"
#include "forms/FormTestSupport.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The shell as the program puts it together: a frame, the document, the view
// and the file commands, with the sample configurations written to a folder of
// the test's own.
class FileCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_EQ(frame_->OnCreate(), 0);
    view_ = new CJyxView(document_);
    frame_->SetView(view_);
    commands_ = std::make_unique<FileCommands>(*frame_, *view_, document_);
    commands_->Connect();
    for (const ExampleConfiguration& example : ExampleConfigurations())
      ASSERT_EQ(WriteExample(example, PathOf(example.fileName)), 0);
  }
  void TearDown() override {
    if (frame_->FrameMode() == 1) commands_->OnFileEditClose();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenFactory::SetTestMaker({});
    commands_.reset();
    frame_.reset();
    document_.CloseSource();
    FileCommands::SetOpenChooser({});
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
    ShellTest::TearDown();
  }
  QString PathOf(const QString& name) const { return folder_.filePath(name); }
  QString Junction() const { return PathOf(QStringLiteral("FourArmJunction.QSD")); }
  // Answers the name and reason dialog the next edit start shows.
  static void GiveNameAndReason(const QString& name = QStringLiteral("Ann"),
                                const QString& reason = QStringLiteral("New timings")) {
    WhenNameReasonShows([name, reason](CVNameReason& dialog) {
      Fill(dialog, name, reason);
      dialog.OnOK();
    });
  }
  // File > Open of a path, with the name and reason given.
  void Open(const QString& path) {
    Ui().ChooseNextFiles({path});
    GiveNameAndReason();
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  }
  bool Enabled(int id) {
    frame_->UpdateCommandUi();
    return frame_->Action(id) && frame_->Action(id)->isEnabled();
  }

  QTemporaryDir folder_;
  CJyxDoc document_;
  std::unique_ptr<CMainFrame> frame_;
  CJyxView* view_ = nullptr;  // owned by the frame
  std::unique_ptr<FileCommands> commands_;
};

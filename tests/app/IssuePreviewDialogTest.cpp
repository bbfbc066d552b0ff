#include <QLineEdit>
#include <QPushButton>

#include "FileCommandsTestSupport.h"
#include "app/IssuePreviewDialog.h"
#include "forms/framework/ControlId.h"

TEST_F(FileCommandsTest, OpenDialogPreviewShowsTheSelectedFilesIssueAndClearsOnNewSelection) {
  IssuePreviewDialog dialog(nullptr, QStringLiteral("Select Existing Site Source Data"), folder_.path(),
                            FileFilters::ToDialogFilter(FileFilters::GetOpenFilter() + QLatin1Char('|')));
  dialog.selectFile(Junction());
  ASSERT_TRUE(WaitFor([&] { return dialog.selectedFiles().value(0) == Junction(); }, 2000));
  dialog.OnPreview();
  EXPECT_EQ(dialog.ConfigurationIssueText(), QStringLiteral("1.0.1"));
  EXPECT_EQ(dialog.PromIssueText(), QString()) << "no image beside the source: an empty EM number";
  emit dialog.currentChanged(PathOf(QStringLiteral("PelicanCrossing.QSD")));
  EXPECT_TRUE(dialog.ConfigurationIssueText().isEmpty());
  EXPECT_TRUE(dialog.PromIssueText().isEmpty());
}

TEST_F(FileCommandsTest, OpenUsesThePreviewDialogOnlyWhileThePreviewIsOn) {
  int previews = 0;
  FileCommands::SetOpenChooser([&](const QString&, const QString&, const QString&) {
    ++previews;
    return QString();
  });
  ASSERT_EQ(frame_->IssuePreviewSwitch(), 1);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(previews, 1);
  frame_->OnPreviewIssue();
  Ui().ChooseNextFiles({});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// Controller > Send Configuration as the user runs it, up to the link.
#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"
#include "datamodel/NameReason.h"
#include "link/ControllerActivity.h"

namespace {

constexpr int kConfirmSend = 41857;

using Ids = std::vector<int>;

// The communicating window, counted.
class CountedActivity : public ControllerActivity {
 public:
  explicit CountedActivity(int* opened) { ++*opened; }
  void ShowProgress(const QString&, bool) override {}
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}
};

}  // namespace

class SendCommandTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    ASSERT_EQ(view_->LoadSource(CasePath(BuildCase::Clean), false), CJyxView::kLoaded);
    ASSERT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
    ASSERT_EQ(view_->Translate(QStringLiteral("Clean")), 0);
    view_->DeletePromDoc();
    view_->CloseSource();
    controller_ = std::make_unique<ControllerCommands>(*frame_, *view_, *build_);
    controller_->Connect();
    ControllerActivity::SetFactory([this](bool) { return std::make_unique<CountedActivity>(&windows_); });
    Ui().ClearRecord();
  }
  void TearDown() override {
    ControllerActivity::SetFactory(nullptr);
    controller_.reset();
    BuildCommandsTest::TearDown();
  }
  QString Image() const { return DataFile(QStringLiteral("Clean.QBN")); }
  static QString IssueOf(const QString& path) {
    CJyxDoc reader;
    EXPECT_EQ(reader.LoadConfigIssue(path), 0);
    const QString issue = FormatText(QStringLiteral("%d.%d.%d"), {int{CDNameReason::GetCurrentMajorIssue()},
                                                                  int{CDNameReason::GetCurrentMinorIssue()},
                                                                  int{CDNameReason::GetCurrentPointIssue()}});
    CDNameReason::DeleteAll();
    return issue;
  }

  std::unique_ptr<ControllerCommands> controller_;
  int windows_ = 0;
};

TEST_F(SendCommandTest, CancelAtTheIssueQuestionStillShowsTheLinkAndSendsNothing) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Clean.QSD"))));
  FrameWatch watch(*frame_);
  Ui().AnswerNext(kConfirmSend, kAnswerCancel);
  RunOn(CommandId::kControllerSend, Image());
  EXPECT_EQ(Shown(), Ids{kConfirmSend});
  const QString text = Ui().Messages().front().text;
  EXPECT_TRUE(text.contains(QStringLiteral("Configuration source file issue is ") +
                            IssueOf(DataFile(QStringLiteral("Clean.QSD"))) +
                            QStringLiteral(" \n\nFile to be downloaded issue is E1001")))
      << text.toStdString();
  EXPECT_EQ(watch.At(kConfirmSend).frameMode, 5);
  // The communicating window opened though nothing was sent.
  EXPECT_EQ(windows_, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(SendCommandTest, AnUnreadableImageIsNotDefined) {
  const QString image = DataFile(QStringLiteral("Bad.QBN"));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not an image");
  file.close();
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Bad.QSD"))));
  Ui().AnswerNext(kConfirmSend, kAnswerCancel);
  RunOn(CommandId::kControllerSend, image);
  ASSERT_EQ(Shown(), Ids{kConfirmSend});
  EXPECT_TRUE(
      Ui().Messages().front().text.contains(QStringLiteral("File to be downloaded issue is Not Defined")));
}

TEST_F(SendCommandTest, CancelAtTheFileDialogEndsWithNothingShown) {
  Ui().ChooseNextFiles({});
  Run(CommandId::kControllerSend);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(windows_, 0);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

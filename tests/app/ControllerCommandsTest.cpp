// Controller > Send Configuration, up to the link, and View Differences, up to the comparison.
#include <QListWidget>
#include <QPushButton>

#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"
#include "app/PromIssue.h"
#include "datamodel/NameReason.h"
#include "forms/link/CPViewDifferences.h"
#include "forms/link/CSelectConfigDlg.h"
#include "link/ControllerActivity.h"

namespace {

constexpr int kConfirmSend = 41857;

using Ids = std::vector<int>;

// A control of a dialog by the id it carries.
template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>())
    if (widget->property("controlId").toInt() == id) return widget;
  return nullptr;
}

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

// ---------------------------------------------------------------- View Differences

namespace {

constexpr int kNothingToCompare = 42068;
constexpr int kRebuildCompileFailed = 40662;
constexpr int kRebuildTranslateFailed = 40663;
constexpr int kSourceNotSaved = 40551;

}  // namespace

class ViewDifferencesTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    controller_ = std::make_unique<ControllerCommands>(*frame_, *view_, *build_);
    controller_->Connect();
    Ui().ClearRecord();
  }
  void TearDown() override {
    ControllerCommands::SetSelectConfigRunner({});
    ControllerCommands::SetDifferencesRunner({});
    controller_.reset();
    BuildCommandsTest::TearDown();
  }
  // Chooses "Select Config" with the named file selected (none: nothing selected).
  static void Select(CSelectConfigDlg& dialog, const QString& name) {
    if (!name.isEmpty()) {
      auto* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
      ASSERT_NE(list, nullptr);
      const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchStartsWith);
      ASSERT_FALSE(items.isEmpty());
      items.front()->setSelected(true);
    }
    auto* button = FindControl<QPushButton>(dialog, CSelectConfigDlg::kSelectId);
    ASSERT_NE(button, nullptr);
    button->click();
  }

  std::unique_ptr<ControllerCommands> controller_;
};

TEST_F(ViewDifferencesTest, TheRebuildReportsWhyNoImageCouldBeMadeAndLeavesNothingLoaded) {
  struct Case {
    BuildCase kind;
    int result;
    Ids shown;
  };
  const Case cases[] = {
      {BuildCase::Clean, 1, {}},
      {BuildCase::TranslationWarning, 1, {}},
      {BuildCase::ConditioningError, 0, {kRebuildCompileFailed}},
      {BuildCase::TranslationError, 0, {kRebuildTranslateFailed}},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    EXPECT_EQ(controller_->RebuildBinary(CasePath(c.kind)), c.result) << CasePath(c.kind).toStdString();
    EXPECT_EQ(Shown(), c.shown) << CasePath(c.kind).toStdString();
    EXPECT_EQ(frame_->FrameMode(), 10);
    EXPECT_TRUE(DocumentIsEmpty());
  }
  // Built beside the source, where the comparison reads it.
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Clean.QBN"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
}

TEST_F(ViewDifferencesTest, ARebuildNeverWritesOverTheDataFoldersImageOfAConfigurationOfTheSameName) {
  const QByteArray other = "the image of another configuration called Clean";
  WriteFile(DataFile(QStringLiteral("Clean.QBN")), other);
  EXPECT_EQ(controller_->RebuildBinary(CasePath(BuildCase::Clean)), 1);
  EXPECT_EQ(ReadFile(DataFile(QStringLiteral("Clean.QBN"))), other);
  EXPECT_TRUE(PromIdentity(PathOf(QStringLiteral("Clean.QBN"))).startsWith(QStringLiteral("E1001")));
  // Afterwards the build steps keep their images in the data folder again.
  ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("Clean.QBN"))));
  ASSERT_EQ(view_->LoadSource(CasePath(BuildCase::Clean), false), CJyxView::kLoaded);
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
  view_->DeletePromDoc();
  view_->CloseSource();
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
}

TEST_F(ViewDifferencesTest, AStaleImageBesideASourceOutsideTheDataFolderIsRebuiltThereBeforeTheComparison) {
  // The source is listed from a folder of "config_files.ini", in the current folder.
  QTemporaryDir current;
  ASSERT_TRUE(current.isValid());
  const QString previous = QDir::currentPath();
  QDir::setCurrent(current.path());
  WriteFile(current.filePath(QStringLiteral("config_files.ini")),
            "[CONFIG_FILES]\r\nPATH_LIST=" + QFile::encodeName(folder_.path()) + "/\r\n");
  // An image built an hour before the source was last written.
  const QString image = PathOf(QStringLiteral("Clean.QBN"));
  ASSERT_EQ(controller_->RebuildBinary(CasePath(BuildCase::Clean)), 1);
  frame_->SetFrameMode(FrameMode::kNone);
  const QDateTime sourceWritten = QFileInfo(CasePath(BuildCase::Clean)).lastModified();
  {
    QFile stale(image);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(sourceWritten.addSecs(-3600), QFileDevice::FileModificationTime));
  }
  ControllerCommands::SetSelectConfigRunner(
      [](CSelectConfigDlg& dialog) { Select(dialog, QStringLiteral("Clean")); });
  int compared = 0;
  ControllerCommands::SetDifferencesRunner([&](CPViewDifferences&) { ++compared; });
  Run(CommandId::kViewDifferences);
  QDir::setCurrent(previous);
  EXPECT_EQ(compared, 1);
  EXPECT_GE(QFileInfo(image).lastModified(), sourceWritten.addSecs(-60));
  EXPECT_TRUE(PromIdentity(image).startsWith(QStringLiteral("E1001")));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(ViewDifferencesTest, ARebuildOfAConfigurationThatCannotBeLoadedAbandonsTheComparison) {
  EXPECT_EQ(controller_->RebuildBinary(DataFile(QStringLiteral("Missing.QSD"))), 0);
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_FALSE(Ui().WasShown(kSourceNotSaved));
}

TEST_F(ViewDifferencesTest, SelectConfigWithoutAFileAsksForOneAndShowsTheChoiceAgain) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Clean.QSD"))));
  int shown = 0;
  ControllerCommands::SetSelectConfigRunner([&](CSelectConfigDlg& dialog) {
    if (++shown == 1)
      Select(dialog, QString());
    else
      dialog.reject();
  });
  FrameWatch watch(*frame_);
  Run(CommandId::kViewDifferences);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Shown(), Ids{kNothingToCompare});
  EXPECT_EQ(watch.At(kNothingToCompare).frameMode, 10);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(ViewDifferencesTest, AMissingImageIsRebuiltBeforeTheComparison) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Clean.QSD"))));
  ControllerCommands::SetSelectConfigRunner(
      [](CSelectConfigDlg& dialog) { Select(dialog, QStringLiteral("Clean")); });
  int compared = 0;
  ControllerCommands::SetDifferencesRunner([&](CPViewDifferences&) { ++compared; });
  Run(CommandId::kViewDifferences);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_EQ(compared, 1);
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(ViewDifferencesTest, CompileErrorsInTheRebuildCompareNothing) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::ConditioningError), DataFile(QStringLiteral("Broken.QSD"))));
  ControllerCommands::SetSelectConfigRunner(
      [](CSelectConfigDlg& dialog) { Select(dialog, QStringLiteral("Broken")); });
  int compared = 0;
  ControllerCommands::SetDifferencesRunner([&](CPViewDifferences&) { ++compared; });
  Run(CommandId::kViewDifferences);
  EXPECT_TRUE(Ui().WasShown(kRebuildCompileFailed));
  EXPECT_EQ(compared, 0);
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// Controller > Send Configuration, up to the link, and View Differences, up to the comparison.
#include <QDateTime>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "ControllerCommandsTestSupport.h"
#include "app/PromIssue.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "facilities/InputsOutputs.h"
#include "forms/framework/ControlId.h"
#include "forms/link/CPViewDifferences.h"
#include "forms/link/CSelectConfigDlg.h"
#include "foundation/DotQZPFile.h"
#include "prom/ImageRecord.h"

namespace {

constexpr int kConfirmSend = 41857;

using Ids = std::vector<int>;

}  // namespace

class SendCommandTest : public ControllerCommandsTest {
 protected:
  void SetUp() override {
    ControllerCommandsTest::SetUp();
    BuildCleanImage();
    Ui().ClearRecord();
  }
  static QString IssueOf(const QString& path) {
    CJyxDoc reader;
    EXPECT_EQ(reader.LoadConfigIssue(path), 0);
    const QString issue = FormatText(QStringLiteral("%d.%d.%d"), {int{CDNameReason::GetCurrentMajorIssue()},
                                                                  int{CDNameReason::GetCurrentMinorIssue()},
                                                                  int{CDNameReason::GetCurrentPointIssue()}});
    CDNameReason::DeleteAll();
    return issue;
  }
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
  // The title keeps the name of the configuration being sent.
  EXPECT_TRUE(watch.At(kConfirmSend).title.startsWith(QStringLiteral("Clean")))
      << watch.At(kConfirmSend).title.toStdString();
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

// ---------------------------------------------------------------- an image of another configuration

namespace {

constexpr int kConfirmProm = 40217;
constexpr int kUsbProgrammer = 90311;  // shown once the programmer has the image
// "The Translated Data File - %s - was not built from the Source File - %s - as it now is. ..."
constexpr int kNotBuiltFromSource = 93550;
// "Failed to open the Serial Port %d (%s) for communicating with the controller. ..."
constexpr int kCannotOpenControllerPort = 93551;
// "The record of what the Translated Data File - %s - was built from is damaged or was made for other ..."
constexpr int kRecordUnusable = 93552;
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllDone = 40517;

}  // namespace

// Two configurations of one name in two folders build their images into the
// data folder under that name. Once the second is built, the image there is
// not the first one's when their data differ, however much newer than its
// source it is: Program > PROM and Send of it ask before they go on. When
// both hold the same data the image is the first one's as much as the
// second's, and nothing is asked.
TEST_F(ControllerCommandsTest, AnImageBuiltFromAnotherFoldersConfigurationOfTheSameNameAsksBeforeUse) {
  CDToolOptions::GetInstance()->SetProgrammerType(3);
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x.y")));
  const QString own = DataFile(QStringLiteral("St. Peters.QSD"));
  const QString other = PathOf(QStringLiteral("x.y/St. Peters.QSD"));
  const QString image = DataFile(QStringLiteral("St. Peters.QBN"));
  const auto buildAll = [this](const QString& path) {
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    RunOn(CommandId::kCompileAll, path);
    ASSERT_TRUE(Ui().WasShown(kBuildAllDone));
  };
  struct Row {
    const char* name;
    bool sameData;
  };
  const Row rows[] = {{"another junction", false}, {"a copy of this one", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const QString& path : {own, other}) {
      QFile::remove(path);
      ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), path));
    }
    if (!row.sameData) {
      ASSERT_EQ(view_->LoadSource(other, false), CJyxView::kLoaded);
      CDConfigGeneral::GetPointer()->SetLampPower(900);
      ASSERT_EQ(view_->SaveSource(QString()), 0);
      view_->CloseSource();
    }
    buildAll(own);
    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmProm, kAnswerOk);
    RunOn(CommandId::kProgramProm, image);
    ASSERT_EQ(Shown(), (Ids{kConfirmProm, kUsbProgrammer})) << "its own image asks nothing";

    buildAll(other);
    if (row.sameData) {
      Ui().ClearRecord();
      Ui().AnswerNext(kConfirmProm, kAnswerOk);
      RunOn(CommandId::kProgramProm, image);
      EXPECT_EQ(Shown(), (Ids{kConfirmProm, kUsbProgrammer}));
      continue;
    }
    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmProm, kAnswerOk);
    Ui().AnswerNext(kNotBuiltFromSource, kAnswerCancel);
    RunOn(CommandId::kProgramProm, image);
    EXPECT_EQ(Shown(), (Ids{kConfirmProm, kNotBuiltFromSource}));

    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmSend, kAnswerOk);
    Ui().AnswerNext(kNotBuiltFromSource, kAnswerCancel);
    RunOn(CommandId::kControllerSend, image);
    EXPECT_EQ(Shown(), (Ids{kConfirmSend, kNotBuiltFromSource}));
    EXPECT_TRUE(Ui().Messages().back().text.contains(own)) << Ui().Messages().back().text.toStdString();
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

// Compile > Conditioning of a configuration with no image yet writes an
// image of the conditioning item alone: no translation ever made the rest.
// Program > PROM and Send ask before they use it, as for an image not built
// from its configuration, whatever lies beside it: its record, no record
// (the image then newer than its source), or no source. The whole image a
// Compile > All makes of the same configuration afterwards asks nothing.
TEST_F(ControllerCommandsTest, AnImageOnlyAConditioningCompileWroteAsksBeforeUse) {
  constexpr int kCompileDone = 41569;
  CDToolOptions::GetInstance()->SetProgrammerType(3);
  const QString source = DataFile(QStringLiteral("Partial.QSD"));
  const QString image = DataFile(QStringLiteral("Partial.QBN"));
  struct Row {
    const char* name;
    bool record;
    bool source;
  };
  const Row rows[] = {
      {"with its record", true, true},
      {"its record gone, the image newer than its source", false, true},
      {"no source beside it", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const QString& path : {source, image, ImageRecord::PathOf(image)}) QFile::remove(path);
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), source));
    Ui().ClearRecord();
    RunOn(CommandId::kCompileConditioning, source);
    ASSERT_EQ(Shown(), (Ids{kCompileDone}));
    ASSERT_TRUE(QFileInfo::exists(image));
    EXPECT_FALSE(ImageRecord::HoldsTranslatedItems(image));
    if (!row.record) {
      ASSERT_TRUE(QFile::remove(ImageRecord::PathOf(image)));
      QFile file(image);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(
          file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    if (!row.source) ASSERT_TRUE(QFile::remove(source));
    for (const auto& [command, confirm] : {std::pair{CommandId::kProgramProm, kConfirmProm},
                                           std::pair{CommandId::kControllerSend, kConfirmSend}}) {
      SCOPED_TRACE(command);
      Ui().ClearRecord();
      Ids expected;
      // Without its source no issue can be confirmed.
      if (row.source) {
        Ui().AnswerNext(confirm, kAnswerOk);
        expected.push_back(confirm);
      }
      Ui().AnswerNext(kNotBuiltFromSource, kAnswerCancel);
      expected.push_back(kNotBuiltFromSource);
      RunOn(command, image);
      EXPECT_EQ(Shown(), expected);
      EXPECT_EQ(frame_->FrameMode(), 0);
    }
  }

  Ui().ClearRecord();
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), source));
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, source);
  ASSERT_TRUE(Ui().WasShown(kBuildAllDone));
  EXPECT_TRUE(ImageRecord::HoldsTranslatedItems(image));
  Ui().ClearRecord();
  Ui().AnswerNext(kConfirmProm, kAnswerOk);
  RunOn(CommandId::kProgramProm, image);
  EXPECT_EQ(Shown(), (Ids{kConfirmProm, kUsbProgrammer}));
}

// A record beside the image that does not vouch for it, damaged, empty or
// made for another image, tells nothing of what the image was built from:
// however much newer than its source the image is, Program > PROM and Send
// ask before they go on, and View Differences builds the image afresh.
TEST_F(ControllerCommandsTest, AnImageWhoseRecordDoesNotVouchForItAsksBeforeUse) {
  CDToolOptions::GetInstance()->SetProgrammerType(3);
  const QString source = DataFile(QStringLiteral("Clean.QSD"));
  const QString record = ImageRecord::PathOf(Image());
  BuildImageInDataFolder(CasePath(BuildCase::Clean), QStringLiteral("Other"));
  const QByteArray othersRecord = ReadFile(DataFile(QStringLiteral("Other.QBR")));
  struct Row {
    const char* name;
    std::function<void()> spoil;
  };
  const Row rows[] = {
      {"empty", [&] { WriteFile(record, QByteArray()); }},
      {"cut short", [&] { WriteFile(record, ReadFile(record).left(60)); }},
      {"not a record", [&] { WriteFile(record, QByteArray(5000, '\x01')); }},
      {"its last line gone",
       [&] {
         QByteArray text = ReadFile(record);
         text.truncate(text.lastIndexOf("Translation:"));
         WriteFile(record, text);
       }},
      {"another image's", [&] { WriteFile(record, othersRecord); }},
      {"the image replaced by another image",
       [&] {
         ASSERT_TRUE(QFile::remove(Image()));
         ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("Other.QBN")), Image()));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BuildCleanImage();
    QFile::remove(source);
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), source));
    ASSERT_EQ(ImageRecord::Compare(Image(), source), ImageRecord::BuiltFrom::ThisSource);
    row.spoil();
    {
      QFile image(Image());
      ASSERT_TRUE(image.open(QIODevice::ReadWrite));
      ASSERT_TRUE(
          image.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmProm, kAnswerOk);
    Ui().AnswerNext(kRecordUnusable, kAnswerCancel);
    RunOn(CommandId::kProgramProm, Image());
    EXPECT_EQ(Shown(), (Ids{kConfirmProm, kRecordUnusable}));

    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmSend, kAnswerOk);
    Ui().AnswerNext(kRecordUnusable, kAnswerCancel);
    RunOn(CommandId::kControllerSend, Image());
    EXPECT_EQ(Shown(), (Ids{kConfirmSend, kRecordUnusable}));
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

// A configuration and its image copied together, record and all, to another
// folder (a renamed share, another machine): Program > PROM and Send ask
// nothing there, whatever the copies' times; after an edit there both ask with
// a text that says the image was not built from the configuration as it now
// is. Send, with no port to open, names the port as the options do; the
// title meanwhile joins the name and the mode as a title does.
TEST_F(ControllerCommandsTest, APairCopiedTogetherToAnotherFolderAsksNothingUntilEditedThere) {
  CDToolOptions& options = *CDToolOptions::GetInstance();
  options.SetProgrammerType(3);
  const LineSettings previousLine = LineSettings::Of(options);
  options.SetControllerComPort(9);
  const QString noDevice = PathOf(QStringLiteral("no-such-device"));
  SerialPortDevices::Assign(8, noDevice);
  BuildCleanImage();
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("renamed share")));
  const QString source = PathOf(QStringLiteral("renamed share/Clean.QSD"));
  const QString image = PathOf(QStringLiteral("renamed share/Clean.QBN"));
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), source));
  ASSERT_TRUE(QFile::copy(Image(), image));
  ASSERT_TRUE(QFile::copy(ImageRecord::PathOf(Image()), ImageRecord::PathOf(image)));
  {
    QFile copy(image);
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        copy.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  }

  Ui().ClearRecord();
  Ui().AnswerNext(kConfirmProm, kAnswerOk);
  RunOn(CommandId::kProgramProm, image);
  EXPECT_EQ(Shown(), (Ids{kConfirmProm, kUsbProgrammer}));

  Ui().ClearRecord();
  {
    FrameWatch watch(*frame_);
    Ui().AnswerNext(kConfirmSend, kAnswerOk);
    RunOn(CommandId::kControllerSend, image);
    ASSERT_EQ(Shown(), (Ids{kConfirmSend, kCannotOpenControllerPort}));
    const QString text = Ui().Messages().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Failed to open the Serial Port 9 (") + noDevice +
                                QStringLiteral(") for communicating with the controller.\n\nError: (-")))
        << text.toStdString();
    EXPECT_EQ(watch.At(kCannotOpenControllerPort).windowTitle,
              QStringLiteral("Clean - Undefined Mode - Veltrix Jyx"));
  }
  EXPECT_EQ(frame_->FrameMode(), 0);

  ASSERT_EQ(view_->LoadSource(source, false), CJyxView::kLoaded);
  CDConfigGeneral::GetPointer()->SetLampPower(900);
  ASSERT_EQ(view_->SaveSource(QString()), 0);
  view_->CloseSource();
  const QString notBuiltText = QStringLiteral("The Translated Data File - ") + image +
                               QStringLiteral(" - was not built from the Source File - ") + source +
                               QStringLiteral(" - as it now is.");
  for (const auto& [command, confirm] : {std::pair{CommandId::kProgramProm, kConfirmProm},
                                         std::pair{CommandId::kControllerSend, kConfirmSend}}) {
    SCOPED_TRACE(command);
    Ui().ClearRecord();
    Ui().AnswerNext(confirm, kAnswerOk);
    Ui().AnswerNext(kNotBuiltFromSource, kAnswerCancel);
    RunOn(command, image);
    ASSERT_EQ(Shown(), (Ids{confirm, kNotBuiltFromSource}));
    EXPECT_TRUE(Ui().Messages().back().text.startsWith(notBuiltText))
        << Ui().Messages().back().text.toStdString();
  }
  previousLine.ApplyTo(options);
  SerialPortDevices::ForgetAll();
}

// ---------------------------------------------------------------- View Differences

namespace {

constexpr int kNothingToCompare = 42068;
constexpr int kRebuildCompileFailed = 40662;
constexpr int kRebuildTranslateFailed = 40663;
constexpr int kSourceNotSaved = 40551;

}  // namespace

class ViewDifferencesTest : public ControllerCommandsTest {
 protected:
  void SetUp() override {
    ControllerCommandsTest::SetUp();
    Ui().ClearRecord();
  }
  void TearDown() override {
    ControllerCommands::SetSelectConfigRunner({});
    ControllerCommands::SetDifferencesRunner({});
    ControllerCommandsTest::TearDown();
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
    // The source is saved by the rebuild, compile errors or not.
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    {
      QFile source(CasePath(c.kind));
      ASSERT_TRUE(source.open(QIODevice::ReadWrite));
      ASSERT_TRUE(source.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(controller_->RebuildBinary(CasePath(c.kind)), c.result) << CasePath(c.kind).toStdString();
    EXPECT_EQ(Shown(), c.shown) << CasePath(c.kind).toStdString();
    EXPECT_GT(QFileInfo(CasePath(c.kind)).lastModified(), anHourAgo.addSecs(1800))
        << CasePath(c.kind).toStdString();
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
  // A stale image: one without a record of what it was built from (as an
  // earlier version left it) written an hour before the source, or one built
  // before an edit of the source, however much newer.
  const QString image = PathOf(QStringLiteral("Clean.QBN"));
  const QString source = CasePath(BuildCase::Clean);
  struct Row {
    const char* name;
    std::function<void()> makeStale;
  };
  const auto setImageTime = [image](const QDateTime& time) {
    QFile stale(image);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(time, QFileDevice::FileModificationTime));
  };
  const Row rows[] = {
      {"unrecorded and older",
       [&] {
         ASSERT_TRUE(QFile::remove(ImageRecord::PathOf(image)));
         setImageTime(QFileInfo(source).lastModified().addSecs(-3600));
       }},
      {"built before an edit",
       [&] {
         ASSERT_EQ(view_->LoadSource(source, false), CJyxView::kLoaded);
         CDConfigGeneral::GetPointer()->SetLampPower(900);
         ASSERT_EQ(view_->SaveSource(QString()), 0);
         view_->CloseSource();
         setImageTime(QFileInfo(source).lastModified().addSecs(3600));
       }},
      {"its record damaged, however much newer",
       [&] {
         WriteFile(ImageRecord::PathOf(image), ReadFile(ImageRecord::PathOf(image)).left(40));
         setImageTime(QFileInfo(source).lastModified().addSecs(3600));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(controller_->RebuildBinary(source), 1);
    frame_->SetFrameMode(FrameMode::kNone);
    row.makeStale();
    ASSERT_NE(ImageRecord::Compare(image, source), ImageRecord::BuiltFrom::ThisSource);
    ControllerCommands::SetSelectConfigRunner(
        [](CSelectConfigDlg& dialog) { Select(dialog, QStringLiteral("Clean")); });
    int compared = 0;
    ControllerCommands::SetDifferencesRunner([&](CPViewDifferences&) { ++compared; });
    Run(CommandId::kViewDifferences);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(ImageRecord::Compare(image, source), ImageRecord::BuiltFrom::ThisSource) << "rebuilt";
    EXPECT_TRUE(PromIdentity(image).startsWith(QStringLiteral("E1001")));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
    EXPECT_TRUE(DocumentIsEmpty());
  }
  QDir::setCurrent(previous);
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

// Each choice made without a file is answered: the engineer is asked for a
// file every time, not only the first.
TEST_F(ViewDifferencesTest, EachChoiceWithoutAFileIsAskedForOne) {
  int shown = 0;
  ControllerCommands::SetSelectConfigRunner([&](CSelectConfigDlg& dialog) {
    if (++shown <= 2)
      Select(dialog, QString());
    else
      dialog.reject();
  });
  Run(CommandId::kViewDifferences);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(Shown(), (Ids{kNothingToCompare, kNothingToCompare}));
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

// ---------------------------------------------------------------- the newest firmware's package

namespace {

constexpr int kSourceNotFound = 42081;
constexpr int kLoadSuspect = 40270;

// What the differences window showed of its comparison.
struct Compared {
  int frameMode = -1;
  QString image;  // the image named in the window's header
  bool imageExists = false;
  QString identity;   // the EM number read from that image
  QDateTime written;  // when that image was last written
};

}  // namespace

// From the newest firmware (47514 issue 1) the PROM image is kept in the
// configuration's package (".QZP", on a Pelko controller), and View
// Differences compares the image inside it.
class NewestFirmwareDifferencesTest : public ViewDifferencesTest {
 protected:
  void SetUp() override {
    ViewDifferencesTest::SetUp();
    // The clean case made for a Pelko controller on the newest firmware, its
    // I/O laid out on the Pelko's boards as the model's choice on the
    // Administration screen does, and every screen left as the engineer would.
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, Source(), {},
                             [] {
                               CDConfigGeneral* general = CDConfigGeneral::GetInstance();
                               general->SetConHardware(QStringLiteral("Pelko"));
                               general->SetConType(QStringLiteral("47514 ISS 1"));
                               CDInputsOutputs::GetInstance()->ReMaptoHardware(1);
                             }),
              0);
    // The firmware's own defaults file, which the Administration screen names.
    const QString working = CDToolOptions::GetInstance()->GetWorkingPath();
    QFile::remove(working + QStringLiteral("standard47514.QDF"));
    ASSERT_TRUE(
        QFile::copy(working + QStringLiteral("standard.QDF"), working + QStringLiteral("standard47514.QDF")));
    Ui().ClearRecord();
    ControllerCommands::SetSelectConfigRunner(
        [](CSelectConfigDlg& dialog) { Select(dialog, QStringLiteral("Newest")); });
    ControllerCommands::SetDifferencesRunner([this](CPViewDifferences& dialog) {
      dialog.Initialise();
      const QString header =
          ::ControlId::Find<QPlainTextEdit>(&dialog, CPViewDifferences::kHeaderId)->toPlainText();
      Compared seen;
      seen.frameMode = frame_->FrameMode();
      seen.image =
          header.left(header.indexOf(QStringLiteral(" - Controller data has not yet been extracted.")));
      seen.imageExists = QFile::exists(seen.image);
      seen.identity = PromIdentity(seen.image);
      seen.written = QFileInfo(seen.image).lastModified();
      compared_.push_back(seen);
    });
  }
  QString Source() const { return DataFile(QStringLiteral("Newest.QSD")); }
  QString Package() const { return DataFile(QStringLiteral("Newest.QZP")); }
  // Builds the package as View Differences would, then dates the source an
  // hour before the image, so that the package is up to date.
  void BuildPackage() {
    ASSERT_EQ(controller_->RebuildBinary(Source()), 1);
    ASSERT_TRUE(QFile::exists(Package()));
    SetWritten(Source(), QDateTime::currentDateTime().addSecs(-3600));
    frame_->SetFrameMode(FrameMode::kNone);
    Ui().ClearRecord();
  }
  static void SetWritten(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  }
  // The package as an earlier build left it: the image was written an hour
  // before the source was last changed.
  void MakePackageStale() {
    QTemporaryDir staging;
    ASSERT_TRUE(staging.isValid());
    const QString image = staging.filePath(QStringLiteral("Newest.QSB"));
    {
      auto built = DotQZPFile::OpenOrCreate(Package(), false);
      ASSERT_TRUE(built);
      ASSERT_TRUE(QFile::copy(built->GetPromImageFilename(), image));
      built->CloseWithoutSave();
    }
    const QDateTime sourceWritten = QDateTime::currentDateTime();
    SetWritten(Source(), sourceWritten);
    SetWritten(image, sourceWritten.addSecs(-3600));
    auto package = DotQZPFile::OpenOrCreate(Package(), true);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->Compress(Source()));
    ASSERT_TRUE(package->Compress(image));
    ASSERT_TRUE(package->Close());
  }
  // The folders the packages were unpacked into: none is left behind.
  bool UnpackedImagesRemain() const {
    for (const Compared& seen : compared_)
      if (QFile::exists(seen.image)) return true;
    return false;
  }

  std::vector<Compared> compared_;
};

TEST_F(NewestFirmwareDifferencesTest, TheImageInsideAnUpToDatePackageIsCompared) {
  BuildPackage();
  const QByteArray package = ReadFile(Package());
  Run(CommandId::kViewDifferences);
  ASSERT_EQ(compared_.size(), 1u);
  const Compared& seen = compared_.front();
  // The package's image member, unpacked outside the data folder.
  EXPECT_TRUE(seen.image.endsWith(QStringLiteral("/Newest.QSB"))) << seen.image.toStdString();
  EXPECT_NE(QFileInfo(seen.image).absolutePath(), QFileInfo(Source()).absolutePath());
  EXPECT_TRUE(seen.imageExists);
  EXPECT_TRUE(seen.identity.startsWith(QStringLiteral("E1001"))) << seen.identity.toStdString();
  EXPECT_EQ(seen.frameMode, 10);
  // Nothing was rebuilt, and the unpacked copy is gone afterwards.
  EXPECT_EQ(ReadFile(Package()), package);
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Newest.QBN"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Newest.QSB"))));
  EXPECT_FALSE(UnpackedImagesRemain());
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(NewestFirmwareDifferencesTest, AStalePackageIsRebuiltAndTheFreshImageInsideItCompared) {
  BuildPackage();
  MakePackageStale();
  const QDateTime sourceWritten = QFileInfo(Source()).lastModified();
  Run(CommandId::kViewDifferences);
  ASSERT_EQ(compared_.size(), 1u);
  const Compared& seen = compared_.front();
  EXPECT_TRUE(seen.image.endsWith(QStringLiteral("/Newest.QSB"))) << seen.image.toStdString();
  EXPECT_TRUE(seen.imageExists);
  EXPECT_TRUE(seen.identity.startsWith(QStringLiteral("E1001"))) << seen.identity.toStdString();
  // The image compared was built after the source's last change (a package
  // keeps times to two seconds), and the package holds it.
  EXPECT_GE(seen.written, sourceWritten.addSecs(-2));
  {
    auto package = DotQZPFile::OpenOrCreate(Package(), false);
    ASSERT_TRUE(package);
    EXPECT_GE(QFileInfo(package->GetPromImageFilename()).lastModified(), sourceWritten.addSecs(-2));
    package->CloseWithoutSave();
  }
  EXPECT_EQ(seen.frameMode, 10);
  EXPECT_FALSE(Ui().WasShown(kRebuildCompileFailed));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Newest.QSB"))));
  EXPECT_FALSE(UnpackedImagesRemain());
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// The package's image is judged by what it was built from, as a loose one is:
// the file times of the source do not count, an edit saved since does.
TEST_F(NewestFirmwareDifferencesTest, ThePackagesImageIsRebuiltOnlyAfterAnEditOfItsSource) {
  struct Row {
    const char* name;
    std::function<void()> change;
    bool rebuilt;
  };
  const Row rows[] = {
      {"the source written an hour after the image",
       [this] { SetWritten(Source(), QDateTime::currentDateTime().addSecs(3600)); }, false},
      {"an edit saved, the source dated an hour back",
       [this] {
         ASSERT_EQ(view_->LoadSource(Source(), false), CJyxView::kLoaded);
         CDConfigGeneral::GetPointer()->SetLampPower(CDConfigGeneral::GetPointer()->GetLampPower() + 1);
         ASSERT_EQ(view_->SaveSource(QString()), 0);
         view_->CloseSource();
         SetWritten(Source(), QDateTime::currentDateTime().addSecs(-3600));
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BuildPackage();
    row.change();
    const QByteArray package = ReadFile(Package());
    compared_.clear();
    Run(CommandId::kViewDifferences);
    ASSERT_EQ(compared_.size(), 1u);
    EXPECT_EQ(ReadFile(Package()) != package, row.rebuilt);
    {
      auto built = DotQZPFile::OpenOrCreate(Package(), false);
      ASSERT_TRUE(built);
      EXPECT_EQ(ImageRecord::Compare(built->GetPromImageFilename(), Source()),
                ImageRecord::BuiltFrom::ThisSource);
      built->CloseWithoutSave();
    }
    EXPECT_TRUE(DocumentIsEmpty());
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

TEST_F(NewestFirmwareDifferencesTest, APackageThatCannotBeUnpackedComparesNothingButTheImageIsStillChecked) {
  WriteFile(Package(), "not a zip archive");
  Run(CommandId::kViewDifferences);
  EXPECT_TRUE(compared_.empty());
  // The missing loose image was still checked: its rebuild was tried, and
  // stopped because the build could not read the image from the package.
  EXPECT_TRUE(Ui().WasShown(kRebuildCompileFailed));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(NewestFirmwareDifferencesTest, BeforeTheNewestFirmwareAPackageBesideTheSourceIsPassedOver) {
  ASSERT_TRUE(QFile::remove(Source()));
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), Source()));
  ASSERT_EQ(controller_->RebuildBinary(Source()), 1);
  // A package beside it, as a build for a later firmware left it.
  QTemporaryDir staging;
  ASSERT_TRUE(staging.isValid());
  const QString packedImage = staging.filePath(QStringLiteral("Newest.QSB"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("Newest.QBN")), packedImage));
  {
    auto package = DotQZPFile::OpenOrCreate(Package(), true);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->Compress(Source()));
    ASSERT_TRUE(package->Compress(packedImage));
    ASSERT_TRUE(package->Close());
  }
  frame_->SetFrameMode(FrameMode::kNone);
  Ui().ClearRecord();
  Run(CommandId::kViewDifferences);
  ASSERT_EQ(compared_.size(), 1u);
  EXPECT_EQ(compared_.front().image, DataFile(QStringLiteral("Newest.QBN")));
  EXPECT_TRUE(compared_.front().identity.startsWith(QStringLiteral("E1001")));
  EXPECT_FALSE(Ui().WasShown(kSourceNotFound));
}

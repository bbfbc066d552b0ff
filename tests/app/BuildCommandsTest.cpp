// The Compile menu, Program > PROM and Print Aspect Labels, as the user runs them.
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <functional>

#include "BuildCommandsTestSupport.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "facilities/Conditioning.h"
#include "facilities/InputsOutputs.h"
#include "forms/framework/TextForm.h"
#include "prom/ImageRecord.h"
#include "support/ReadOnlyFolder.h"

namespace {

constexpr int kSourceNotSaved = 40551;
constexpr int kAllocationFailedEdit = 40474;
constexpr int kAllocationNotSaved = 40515;
constexpr int kAllocationDone = 40532;
constexpr int kAllocationFailed = 40475;
constexpr int kCompileFailedEdit = 40403;
constexpr int kCompileFailedView = 40415;
constexpr int kCompileDone = 41569;
constexpr int kTranslateDone = 40513;
constexpr int kTranslateFailedEdit = 40466;
constexpr int kTranslateFailedView = 40467;
constexpr int kTranslateWarningsChosen = 40514;
constexpr int kTranslateWarningsOpen = 40512;
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllDone = 40517;
constexpr int kBuildAllFailed = 40518;
constexpr int kConfirmProm = 40217;
constexpr int kNotElv = 41956;
constexpr int kNoSourceBesideImage = 42081;  // the programmer's own check
constexpr int kUsbProgrammer = 90311;        // shown once the programmer has the image
constexpr int kSourceNewer = 42083;          // the programmer's own check: the image looks stale
// "The Translated Data File - %s - was not built from the Source File - %s - as it now is. ..."
constexpr int kNotBuiltFromSource = 93550;
constexpr int kSaveBeforeClosing = 91201;

using Ids = std::vector<int>;

// Sets a file's modification time well into the past, so that a save shows.
void MakeOld(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
}
bool SavedSinceMadeOld(const QString& path) {
  return QFileInfo(path).lastModified() > QDateTime::currentDateTime().addDays(-1);
}

}  // namespace

// ---------------------------------------------------------------- Compile I/O

TEST_F(BuildCommandsTest, CompileIoOfAChosenFileSavesOnlyWhenToldAndClosesIt) {
  struct Case {
    int answer;
    Ids shown;
  };
  const Case cases[] = {{kAnswerNo, {kAskOptimise, kAllocationNotSaved}},
                        {kAnswerYes, {kAskOptimise, kAllocationNotSaved, kAllocationDone}}};
  for (const Case& c : cases) {
    MakeOld(CasePath(BuildCase::Clean));
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSaved, c.answer);
    RunOn(CommandId::kCompileIo, CasePath(BuildCase::Clean));
    EXPECT_EQ(Shown(), c.shown) << c.answer;
    EXPECT_EQ(SavedSinceMadeOld(CasePath(BuildCase::Clean)), c.answer == kAnswerYes);
    EXPECT_TRUE(DocumentIsEmpty());
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

TEST_F(BuildCommandsTest, AFailedAllocationOfAChosenFileOffersTheEditOrClosesIt) {
  Ui().AnswerNext(kAskOptimise, kAnswerCancel);
  Ui().AnswerNext(kAllocationFailedEdit, kAnswerNo);
  RunOn(CommandId::kCompileIo, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationFailedEdit}));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);

  frame_->SetReadOnly(true);
  Ui().AnswerNext(kAskOptimise, kAnswerCancel);
  Ui().AnswerNext(kAllocationFailedEdit, kAnswerYes);
  GiveNameAndReason();
  RunOn(CommandId::kCompileIo, CasePath(BuildCase::Clean));
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_FALSE(frame_->IsReadOnly());
  EXPECT_NE(g_pEditMode, nullptr);
  EXPECT_EQ(frame_->RecentFiles().value(0), CasePath(BuildCase::Clean));
  EXPECT_EQ(frame_->DocumentTitle(), QStringLiteral("Clean - Edit"));
}

TEST_F(BuildCommandsTest, CompileIoOfTheEditedConfigurationReportsAndSavesNothing) {
  Edit(BuildCase::Clean);
  MakeOld(CasePath(BuildCase::Clean));
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileIo);
  Ui().AnswerNext(kAskOptimise, kAnswerCancel);
  Run(CommandId::kCompileIo);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationDone, kAskOptimise, kAllocationFailed}));
  EXPECT_FALSE(SavedSinceMadeOld(CasePath(BuildCase::Clean)));
  EXPECT_EQ(frame_->FrameMode(), 1);
}

// ---------------------------------------------------------------- Compile Conditioning

TEST_F(BuildCommandsTest, ConditioningErrorsOfAChosenFileAreSavedAndOfferTheConditioningScreen) {
  const QString path = CasePath(BuildCase::ConditioningError);
  MakeOld(path);
  Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
  RunOn(CommandId::kCompileConditioning, path);
  EXPECT_EQ(Shown(), (Ids{kCompileFailedEdit}));
  EXPECT_TRUE(SavedSinceMadeOld(path));
  EXPECT_TRUE(ReadFile(path).contains("Unknown operand A"));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);

  Ui().AnswerNext(kCompileFailedEdit, kAnswerYes);
  GiveNameAndReason();
  RunOn(CommandId::kCompileConditioning, path);
  ASSERT_EQ(frame_->FrameMode(), 1);
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 4);
}

TEST_F(BuildCommandsTest, ACleanCompileOfAChosenFileReportsAndLeavesNothingOpen) {
  RunOn(CommandId::kCompileConditioning, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kCompileDone}));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(view_->PromDoc(), nullptr);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(BuildCommandsTest, CompilingTheEditedConfigurationRefreshesAnOpenErrorsWindowInsteadOfAsking) {
  struct Case {
    BuildCase kind;
    bool errorsWindow;
    Ids shown;
  };
  const Case cases[] = {
      {BuildCase::ConditioningError, true, {}},
      {BuildCase::Clean, true, {}},
      {BuildCase::ConditioningError, false, {kCompileFailedView}},
      {BuildCase::Clean, false, {kCompileDone}},
  };
  for (const Case& c : cases) {
    Edit(c.kind);
    if (c.errorsWindow) view_->ShowErrors();
    if (!c.shown.empty() && c.shown.front() == kCompileFailedView)
      Ui().AnswerNext(kCompileFailedView, kAnswerYes);
    Run(CommandId::kCompileConditioning);
    EXPECT_EQ(Shown(), c.shown) << c.errorsWindow;
    EXPECT_EQ(frame_->FrameMode(), 1);
    if (c.kind == BuildCase::ConditioningError) {
      ASSERT_NE(g_pErrorsWindow, nullptr);
      EXPECT_TRUE(g_pErrorsWindow->isVisible());
      EXPECT_TRUE(g_pErrorsWindow->Text().contains(QStringLiteral("Unknown operand A"))) << c.errorsWindow;
      EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), c.errorsWindow ? 1 : 4);
    }
    commands_->OnFileEditClose();
  }
}

// ---------------------------------------------------------------- Compile Translation

TEST_F(BuildCommandsTest, TranslationWarningsOfAChosenFileOfferTheEdit) {
  Ui().AnswerNext(kTranslateWarningsChosen, kAnswerNo);
  RunOn(CommandId::kCompileTranslation, CasePath(BuildCase::TranslationWarning));
  EXPECT_EQ(Shown(), (Ids{kTranslateWarningsChosen}));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(view_->PromDoc(), nullptr);
  EXPECT_EQ(frame_->FrameMode(), 0);

  frame_->SetReadOnly(true);
  Ui().AnswerNext(kTranslateWarningsChosen, kAnswerYes);
  GiveNameAndReason();
  RunOn(CommandId::kCompileTranslation, CasePath(BuildCase::TranslationWarning));
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_FALSE(frame_->IsReadOnly());
  EXPECT_EQ(frame_->DocumentTitle(), QStringLiteral("Warning - Edit"));
}

TEST_F(BuildCommandsTest, TranslationOfAChosenFileReportsItsOutcome) {
  struct Case {
    BuildCase kind;
    Ids shown;
  };
  const Case cases[] = {{BuildCase::Clean, {kTranslateDone}},
                        {BuildCase::TranslationError, {kTranslateFailedEdit}}};
  for (const Case& c : cases) {
    Ui().ClearRecord();
    if (c.kind == BuildCase::TranslationError) Ui().AnswerNext(kTranslateFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileTranslation, CasePath(c.kind));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(DocumentIsEmpty());
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Translation.QBN"))));
}

TEST_F(BuildCommandsTest, TranslationOfTheEditedConfigurationSavesItAndAsksAfterItsOutcome) {
  struct Case {
    BuildCase kind;
    int shown;
  };
  const Case cases[] = {{BuildCase::Clean, kTranslateDone},
                        {BuildCase::TranslationWarning, kTranslateWarningsOpen},
                        {BuildCase::TranslationError, kTranslateFailedView}};
  for (const Case& c : cases) {
    Edit(c.kind);
    MakeOld(CasePath(c.kind));
    if (c.shown != kTranslateDone) Ui().AnswerNext(c.shown, kAnswerNo);
    Run(CommandId::kCompileTranslation);
    EXPECT_EQ(Shown(), Ids{c.shown});
    EXPECT_TRUE(SavedSinceMadeOld(CasePath(c.kind)));
    EXPECT_EQ(frame_->FrameMode(), 1);
    if (c.shown == kTranslateDone) {
      EXPECT_EQ(Ui().Messages().back().text, QStringLiteral("Translate completed successfully "));
    }
    commands_->OnFileEditClose();
  }
}

// ---------------------------------------------------------------- Compile All

TEST_F(BuildCommandsTest, CompileAllOfAChosenFileRunsEveryStepUnderTheAllocationTitleUntilTheTranslation) {
  FrameWatch watch(*frame_);
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
  EXPECT_EQ(watch.At(kAskOptimise).title, QStringLiteral("Clean - I/O Allocation"));
  EXPECT_EQ(watch.At(kBuildAllDone).title, QStringLiteral("Clean - Translation"));
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(view_->PromDoc(), nullptr);
  EXPECT_EQ(frame_->FrameMode(), 0);

  // The compile runs under the allocation's title too: its failure asks there.
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
  RunOn(CommandId::kCompileAll, CasePath(BuildCase::ConditioningError));
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kCompileFailedEdit, kBuildAllFailed}));
  EXPECT_EQ(watch.At(kCompileFailedEdit).title, QStringLiteral("Conditioning - I/O Allocation"));
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(BuildCommandsTest, CompileAllOfAChosenFileStillAsksToSaveAfterAFailedAllocation) {
  MakeOld(CasePath(BuildCase::Clean));
  Ui().AnswerNext(kAskOptimise, kAnswerCancel);
  Ui().AnswerNext(kAllocationFailedEdit, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationFailedEdit, kAllocationNotSavedAll, kBuildAllFailed}));
  EXPECT_TRUE(SavedSinceMadeOld(CasePath(BuildCase::Clean)));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(BuildCommandsTest, CompileAllOfTheEditedConfigurationTranslatesAfterAConditioningFailureAnsweredNo) {
  Edit(BuildCase::ConditioningError);
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kCompileFailedView, kAnswerNo);
  Ui().AnswerNext(kTranslateFailedView, kAnswerNo);
  Run(CommandId::kCompileAll);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kCompileFailedView, kTranslateFailedView, kBuildAllFailed}));
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_FALSE(DocumentIsEmpty());
}

TEST_F(BuildCommandsTest, CompileAllOfTheEditedConfigurationKeepsItsImageAndStaysOpen) {
  Edit(BuildCase::Clean);
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  EXPECT_NE(view_->PromDoc(), nullptr);
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_EQ(document_.GetSourceFileName(), CasePath(BuildCase::Clean));
}

// A Rask on KX512 firmware before issue 19, edited on General Junction Data:
// the form's check advises the later issue (an information box). Compile >
// All checks the form, then saves it twice, each save checking it again; the
// engineer is told once, before the allocation's question. Each command tells
// once: File > Save and Compile > Translation too.
TEST_F(BuildCommandsTest, AnOldRaskFirmwareIsAdvisedAgainstOncePerCommand) {
  constexpr int kRaskLatestIssue = 42264;  // "... please select firmware issue 19 or later."
  const QString path = PathOf(QStringLiteral("Rask.QSD"));
  ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, QStringLiteral("Rask"),
                           [] {
                             CDConfigGeneral* general = CDConfigGeneral::GetInstance();
                             general->SetConOptions(QStringLiteral("KTD SE"));
                             general->SetConType(QStringLiteral("KX512 ISS 18"));
                             // The sample's I/O on the Rask's boards, as the form's model change does.
                             CDInputsOutputs::GetInstance()->ReMaptoHardware(1);
                           }),
            0);
  Open(path);
  ASSERT_EQ(frame_->FrameMode(), 1);
  view_->EditMode()->GotoScreen(1);
  ASSERT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 1);
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  const Ids shown = Shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(Ids(shown.begin(), shown.begin() + 2), (Ids{kRaskLatestIssue, kAskOptimise}));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kRaskLatestIssue), 1);
  EXPECT_EQ(frame_->FrameMode(), 1);

  for (const int command : {CommandId::kFileSave, CommandId::kCompileTranslation}) {
    Ui().ClearRecord();
    Run(command);
    const Ids told = Shown();
    EXPECT_EQ(std::count(told.begin(), told.end(), kRaskLatestIssue), 1) << command;
  }
}

// An Errors window left open shows the report of the build just run: a
// translation that failed for screens not yet visited, then, once they are
// visited, a Compile All that completes, which leaves no stale line behind.
TEST_F(BuildCommandsTest, AnOpenErrorsWindowShowsTheReportOfTheLastBuild) {
  const QString notVisited = QStringLiteral("has not been visited");
  Edit(BuildCase::TranslationError);
  view_->ShowErrors();
  ASSERT_NE(g_pErrorsWindow, nullptr);
  Run(CommandId::kCompileTranslation);
  ASSERT_TRUE(g_pErrorsWindow->isVisible());
  ASSERT_TRUE(g_pErrorsWindow->Text().contains(notVisited)) << g_pErrorsWindow->Text().toStdString();

  // The engineer looks at every screen the report names.
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
    navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_FALSE(g_pErrorsWindow->Text().contains(notVisited)) << g_pErrorsWindow->Text().toStdString();
  EXPECT_FALSE(g_pErrorsWindow->Text().contains(QStringLiteral("Translation error Messages")));
  EXPECT_TRUE(
      g_pErrorsWindow->Text().contains(QStringLiteral("Last configuration translation performed at")));
  commands_->OnFileEditClose();
}

TEST_F(BuildCommandsTest, AReadOnlyEditCannotBeCompiled) {
  Edit(BuildCase::Clean);
  const int compiles[] = {CommandId::kCompileIo, CommandId::kCompileConditioning,
                          CommandId::kCompileTranslation, CommandId::kCompileAll};
  for (const int id : compiles) EXPECT_TRUE(Enabled(id)) << id;
  frame_->SetReadOnly(true);
  for (const int id : compiles) EXPECT_FALSE(Enabled(id)) << id;
}

// A source that could not be saved leaves a PROM image that does not match
// it: as written, Compile Translation still reported success and Compile All
// "completed with no errors".
TEST_F(BuildCommandsTest, AChosenFileWhoseSourceCannotBeSavedIsNeverReportedBuilt) {
  ReadOnlyFolder locked(folder_.path());
  if (!locked.Active()) GTEST_SKIP() << "this file system cannot make the folder read-only";
  RunOn(CommandId::kCompileTranslation, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kSourceNotSaved}));
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("config file  Clean.")));
  EXPECT_TRUE(DocumentIsEmpty());

  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(),
            (Ids{kAskOptimise, kAllocationNotSavedAll, kSourceNotSaved, kSourceNotSaved, kBuildAllFailed}));
  EXPECT_TRUE(DocumentIsEmpty());
}

// ---------------------------------------------------------------- PROM

class PromCommandTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    // The USB programmer cannot be driven here: it says so once it holds the image.
    CDToolOptions::GetInstance()->SetProgrammerType(3);
    BuildImageInDataFolder(CasePath(BuildCase::Clean), QStringLiteral("Clean"));
    Ui().ClearRecord();
  }
  QString Image() const { return DataFile(QStringLiteral("Clean.QBN")); }
  // The source beside the image, older than it.
  void PlaceSource(const QString& stem) {
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(stem + QStringLiteral(".QSD"))));
    MakeOld(DataFile(stem + QStringLiteral(".QSD")));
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

TEST_F(PromCommandTest, TheIssueAndIdentityAreConfirmedBeforeProgramming) {
  PlaceSource(QStringLiteral("Clean"));
  Ui().AnswerNext(kConfirmProm, kAnswerCancel);
  RunOn(CommandId::kProgramProm, Image());
  EXPECT_EQ(Shown(), (Ids{kConfirmProm}));
  const QString text = Ui().Messages().front().text;
  EXPECT_TRUE(text.contains(QStringLiteral("Configuration issue is ") +
                            IssueOf(DataFile(QStringLiteral("Clean.QSD"))) +
                            QStringLiteral(" \n\nPROM identity number is E1001")))
      << text.toStdString();
  EXPECT_EQ(frame_->FrameMode(), 0);

  FrameWatch watch(*frame_);
  Ui().ClearRecord();
  Ui().AnswerNext(kConfirmProm, kAnswerOk);
  RunOn(CommandId::kProgramProm, Image());
  EXPECT_EQ(Shown(), (Ids{kConfirmProm, kUsbProgrammer}));
  EXPECT_EQ(watch.At(kConfirmProm).frameMode, 5);
  EXPECT_EQ(watch.At(kUsbProgrammer).frameMode, 5);
  // The title keeps the name of the configuration being programmed.
  for (const int shown : {kConfirmProm, kUsbProgrammer}) {
    EXPECT_TRUE(watch.At(shown).title.startsWith(QStringLiteral("Clean")))
        << watch.At(shown).title.toStdString();
  }
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(PromCommandTest, WithoutItsSourceBesideItAnImageIsProgrammedUnconfirmed) {
  Ui().AnswerNext(kNoSourceBesideImage, kAnswerOk);
  RunOn(CommandId::kProgramProm, Image());
  EXPECT_EQ(Shown(), (Ids{kNoSourceBesideImage, kUsbProgrammer}));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(PromCommandTest, AnImageThatCannotBeReadHasNoIdentity) {
  WriteFile(DataFile(QStringLiteral("Bad.QBN")), QByteArray("not an image"));
  PlaceSource(QStringLiteral("Bad"));
  Ui().AnswerNext(kConfirmProm, kAnswerCancel);
  RunOn(CommandId::kProgramProm, DataFile(QStringLiteral("Bad.QBN")));
  ASSERT_EQ(Shown(), (Ids{kConfirmProm}));
  EXPECT_TRUE(Ui().Messages().front().text.contains(QStringLiteral("PROM identity number is Not Defined\n")));
}

// Program > PROM straight after Compile > All: the build saves the source a
// moment after it writes the image, yet an image is never older than the
// source it was made from, so the programmer's check asks nothing. An edit
// saved after the build makes the source newer, and the question comes.
class ImageAfterBuildTest : public PromCommandTest {
 protected:
  void SetUp() override {
    PromCommandTest::SetUp();
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), Source()));
  }
  QString Source() const { return DataFile(QStringLiteral("Fresh.QSD")); }
  QString FreshImage() const { return DataFile(QStringLiteral("Fresh.QBN")); }

  // Program > PROM of the image, cancelled at the stale-image question if it
  // comes (the script fails the test when it comes unexpected): what was shown.
  // An image with a record asks why it is not the source's; one without, by
  // the times.
  Ids ProgramFresh(bool stale, int question = kNotBuiltFromSource) {
    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmProm, kAnswerOk);
    if (stale) Ui().AnswerNext(question, kAnswerCancel);
    RunOn(CommandId::kProgramProm, FreshImage());
    return Shown();
  }
  // An engineer's edit, saved to the configuration's own file once the file
  // system's clock has moved on from the build (its times are coarse).
  void EditAndSave(const std::function<void()>& edit = [] {
    CDConfigGeneral::GetPointer()->SetLampPower(CDConfigGeneral::GetPointer()->GetLampPower() + 1);
  }) {
    const QString probe = DataFile(QStringLiteral("clock"));
    for (int i = 0; i < 5000; ++i) {
      WriteFile(probe, QByteArray("tick"));
      if (QFileInfo(probe).lastModified() > QFileInfo(Source()).lastModified()) break;
      QThread::msleep(1);
    }
    Open(Source());
    ASSERT_EQ(frame_->FrameMode(), 1);
    edit();
    ASSERT_EQ(commands_->OnFileSave(), 1);
    commands_->OnFileEditClose();
  }
};

TEST_F(ImageAfterBuildTest, CompileAllOfAChosenFileLeavesAnImageProgrammedUnaskedUntilAnEdit) {
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, Source());
  ASSERT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
  EXPECT_GE(QFileInfo(FreshImage()).lastModified(), QFileInfo(Source()).lastModified());
  EXPECT_EQ(ProgramFresh(false), (Ids{kConfirmProm, kUsbProgrammer}));

  EditAndSave();
  EXPECT_EQ(ProgramFresh(true), (Ids{kConfirmProm, kNotBuiltFromSource}));
}

// The edited configuration: Compile All leaves the build's results unsaved,
// and they are saved as the edit closes.
TEST_F(ImageAfterBuildTest, CompileAllOfTheEditedFileSavedOnCloseLeavesAnImageProgrammedUnaskedUntilAnEdit) {
  Open(Source());
  ASSERT_EQ(frame_->FrameMode(), 1);
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  ASSERT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  Ui().AnswerNext(kSaveBeforeClosing, kAnswerYes);
  Run(CommandId::kFileClose);
  ASSERT_EQ(frame_->FrameMode(), 0);
  EXPECT_EQ(ProgramFresh(false), (Ids{kConfirmProm, kUsbProgrammer}));

  EditAndSave();
  EXPECT_EQ(ProgramFresh(true), (Ids{kConfirmProm, kNotBuiltFromSource}));
}

// One build step after an edit rewrites the image, but leaves the part the
// other step makes as an earlier build made it: the image is not made from
// the source saved after it, and the question still comes.
TEST_F(ImageAfterBuildTest, OneBuildStepAfterAnEditOfTheOtherPartLeavesTheQuestion) {
  struct Row {
    const char* name;
    int step;
    std::function<void()> edit;
  };
  const Row rows[] = {
      {"timings edited, conditioning compiled", CommandId::kCompileConditioning,
       [] {
         CDConfigGeneral::GetPointer()->SetLampPower(CDConfigGeneral::GetPointer()->GetLampPower() + 1);
       }},
      {"conditioning edited, translated", CommandId::kCompileTranslation,
       [] {
         CDConditioning* conditioning = CDConditioning::GetInstance();
         ASSERT_TRUE(conditioning->SetPage(1, conditioning->GetPage(1) + QStringLiteral("\n; edited")));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(FreshImage());
    QFile::remove(Source());
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), Source()));
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    RunOn(CommandId::kCompileAll, Source());
    ASSERT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
    EditAndSave(row.edit);
    Ui().ClearRecord();
    RunOn(row.step, Source());
    EXPECT_TRUE(QFileInfo::exists(FreshImage())) << Shown().size();
    EXPECT_EQ(ProgramFresh(true), (Ids{kConfirmProm, kNotBuiltFromSource}));
  }
}

// Compile > All of the file being edited, then File > Save: the save writes
// the image held since the build again, a moment after the source. Whether
// the image is the configuration's is told by what it was built from, not by
// those times: it asks once an edit was saved with it, and not before.
TEST_F(ImageAfterBuildTest, ASaveAfterABuildOfTheEditedFileLeavesTheImageAskingOnlyAfterAnEdit) {
  struct Row {
    const char* name;
    bool edit;
  };
  const Row rows[] = {{"saved with no edit", false}, {"an edit saved", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(Source());
    ASSERT_EQ(frame_->FrameMode(), 1);
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Run(CommandId::kCompileAll);
    ASSERT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
    if (row.edit) {
      CDConfigGeneral* general = CDConfigGeneral::GetPointer();
      general->SetLampPower(general->GetLampPower() + 1);
    }
    ASSERT_EQ(commands_->OnFileSave(), 1);
    // The held image went out again with the source: by its time it would pass.
    EXPECT_GE(QFileInfo(FreshImage()).lastModified(), QFileInfo(Source()).lastModified());
    Run(CommandId::kFileClose);
    ASSERT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(ProgramFresh(row.edit),
              row.edit ? (Ids{kConfirmProm, kNotBuiltFromSource}) : (Ids{kConfirmProm, kUsbProgrammer}));
  }
}

// An image whose record is gone (one an earlier version built) is judged by
// its time against its source's.
TEST_F(ImageAfterBuildTest, AnImageWithoutItsRecordIsJudgedByItsTime) {
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, Source());
  ASSERT_TRUE(QFile::remove(DataFile(QStringLiteral("Fresh.QBR"))));
  EXPECT_EQ(ProgramFresh(false), (Ids{kConfirmProm, kUsbProgrammer})) << "not older than its source";
  MakeOld(FreshImage());
  EXPECT_EQ(ProgramFresh(true, kSourceNewer), (Ids{kConfirmProm, kSourceNewer}));
}

// Compile > All of the chosen file, then what an engineer may do to its files
// afterwards: Program > PROM asks exactly when the source no longer holds the
// data the image was built from, whatever the file times and however often the
// configuration was saved. The configuration has been edited before (its
// creation date is set), so that a later editing session with no edit adds
// only its history record and edit number, which no build step reads.
TEST_F(ImageAfterBuildTest, TheQuestionComesOnlyWhenTheSourcesDataIsNotWhatTheImageWasBuiltFrom) {
  const auto setTime = [](const QString& path, int secondsFromNow) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                                 QFileDevice::FileModificationTime));
  };
  const auto saveUnedited = [this](int saves) {
    Open(Source());
    ASSERT_EQ(frame_->FrameMode(), 1);
    for (int i = 0; i < saves; ++i) ASSERT_EQ(commands_->OnFileSave(), 1);
    commands_->OnFileEditClose();
  };
  const auto rewriteSource = [this](const QString& pattern, const QString& with) {
    QString text = QString::fromUtf8(ReadFile(Source()));
    const QString before = text;
    text.replace(QRegularExpression(pattern), with);
    ASSERT_NE(text, before) << pattern.toStdString();
    WriteFile(Source(), text.toUtf8());
  };
  struct Row {
    const char* name;
    std::function<void()> after;
    bool asks;
  };
  const Row rows[] = {
      {"nothing", [] {}, false},
      {"opened and saved with no edit", [&] { saveUnedited(1); }, false},
      {"opened and saved twice with no edit", [&] { saveUnedited(2); }, false},
      {"the source written an hour after the image", [&] { setTime(Source(), 3600); }, false},
      {"the image dated an hour before the source", [&] { setTime(FreshImage(), -3600); }, false},
      {"only the image checksum and the file checksum rewritten",
       [&] {
         rewriteSource(QStringLiteral("Prom CRC:[-0-9]+"), QStringLiteral("Prom CRC:4711"));
         rewriteSource(QStringLiteral("\\[ConfigCrc\\]\\r?\\n[^\\r\\n]*"),
                       QStringLiteral("[ConfigCrc]\r\nCrc:1,2"));
       },
       false},
      {"Compile > Translation with no edit", [&] { RunOn(CommandId::kCompileTranslation, Source()); }, false},
      {"Compile > Special Conditioning with no edit",
       [&] { RunOn(CommandId::kCompileConditioning, Source()); }, false},
      {"an edit saved, the image dated an hour later",
       [&] {
         EditAndSave();
         setTime(FreshImage(), 3600);
       },
       true},
      {"an edit saved, the source dated an hour back",
       [&] {
         EditAndSave();
         setTime(Source(), -3600);
       },
       true},
      {"a data line changed by another program",
       [&] { rewriteSource(QStringLiteral("Lamp Power:[0-9]+"), QStringLiteral("Lamp Power:77")); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(FreshImage());
    QFile::remove(Source());
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), Source()));
    saveUnedited(1);
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    RunOn(CommandId::kCompileAll, Source());
    ASSERT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
    Ui().ClearRecord();
    row.after();
    ASSERT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(ProgramFresh(row.asks),
              row.asks ? (Ids{kConfirmProm, kNotBuiltFromSource}) : (Ids{kConfirmProm, kUsbProgrammer}));
  }
}

// Compile > All of the chosen file, then an editing session of it: what the
// engineer looked at, and the edits saved or taken back, decide the question
// only through the data a build reads. The screen the configuration opens at
// next time is no such data; a screen first visited is (a build reads which
// screens were visited), and so is the issue a saved edit raised.
TEST_F(ImageAfterBuildTest, AnEditingSessionAsksOnlyWhenItChangedWhatABuildReads) {
  const auto lampPower = [](int by) {
    CDConfigGeneral* general = CDConfigGeneral::GetPointer();
    general->SetLampPower(general->GetLampPower() + by);
  };
  struct Row {
    const char* name;
    std::function<void()> session;  // in the edit, the configuration open
    bool asks;
  };
  const Row rows[] = {
      {"saved with no edit", [] {}, false},
      {"another screen shown, then saved",
       [&] {
         CDScreenNav* navigator = CDScreenNav::GetPointer();
         const std::uint16_t first = navigator->GetCurrentScreen();
         // A screen already visited: leaving it marks nothing new.
         ASSERT_TRUE(navigator->IsScreenVisited(first));
         Run(CommandId::kNextScreen);
         ASSERT_NE(navigator->GetCurrentScreen(), first);
         ASSERT_TRUE(navigator->IsScreenVisited(navigator->GetCurrentScreen()));
       },
       false},
      {"an edit taken back before the save", [&] { lampPower(1), lampPower(-1); }, false},
      {"an edit saved", [&] { lampPower(1); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(FreshImage());
    QFile::remove(Source());
    ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), Source()));
    // Every screen visited once, as a configuration that was built and sent is.
    Open(Source());
    ASSERT_EQ(frame_->FrameMode(), 1);
    CDScreenNav* navigator = CDScreenNav::GetPointer();
    for (std::uint16_t id = 1; id <= CDBaseScreenNav::kLastScreenId; ++id) navigator->SetScreenVisited(id);
    ASSERT_EQ(commands_->OnFileSave(), 1);
    commands_->OnFileEditClose();
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    RunOn(CommandId::kCompileAll, Source());
    ASSERT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));

    Open(Source());
    ASSERT_EQ(frame_->FrameMode(), 1);
    row.session();
    ASSERT_EQ(commands_->OnFileSave(), 1);
    commands_->OnFileEditClose();
    ASSERT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(ProgramFresh(row.asks),
              row.asks ? (Ids{kConfirmProm, kNotBuiltFromSource}) : (Ids{kConfirmProm, kUsbProgrammer}));
  }
}

// Compile > All of the configuration being edited, then File > Save As under
// a new name: the image stays the old configuration's, built from it as it is
// on disk, and the new configuration has no image until it is built.
TEST_F(ImageAfterBuildTest, SaveAsAfterABuildLeavesTheImageTheOldConfigurationsOnly) {
  const QString renamed = DataFile(QStringLiteral("Renamed.QSD"));
  const QString renamedImage = DataFile(QStringLiteral("Renamed.QBN"));
  Open(Source());
  ASSERT_EQ(frame_->FrameMode(), 1);
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  ASSERT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  Ui().ChooseNextFiles({renamed});
  ASSERT_EQ(commands_->OnFileSaveAs(), 1);
  Run(CommandId::kFileClose);
  ASSERT_EQ(frame_->FrameMode(), 0);
  EXPECT_FALSE(QFileInfo::exists(renamedImage));
  EXPECT_EQ(ProgramFresh(false), (Ids{kConfirmProm, kUsbProgrammer}));

  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
  RunOn(CommandId::kCompileAll, renamed);
  ASSERT_TRUE(Ui().WasShown(kBuildAllDone));
  EXPECT_EQ(ImageRecord::Compare(renamedImage, renamed), ImageRecord::BuiltFrom::ThisSource);
  EXPECT_EQ(ProgramFresh(false), (Ids{kConfirmProm, kUsbProgrammer})) << "the old one's image is untouched";
}

// ---------------------------------------------------------------- Print Aspect Labels

TEST_F(BuildCommandsTest, AspectLabelsOfAChosenConfigurationThatIsNotElvAreRefusedAndItIsClosed) {
  RunOn(CommandId::kPrintAspectLabels, CasePath(BuildCase::Clean));
  EXPECT_EQ(Shown(), (Ids{kNotElv}));
  EXPECT_EQ(Ui().Messages().front().icon, MessageIcon::Warning);
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

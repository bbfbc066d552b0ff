// The special conditioning's structure mark through the program's own
// commands: a previous-generation site imported at complexity Low, a phase
// deleted on the structure screen, the configuration saved and opened
// again; and every Compile command, on a chosen file and on the edited one,
// while the mark stands.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "BuildCommandsTestSupport.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Streams.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/Conditioning.h"
#include "forms/dialogs/PickerDialog.h"
#include "forms/general/GeneralJunctionData.h"
#include "forms/io/Conditioning.h"
#include "forms/structure/StreamsStagesPhasesFrm.h"
#include "import/DocumentImporters.h"

namespace {

constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
constexpr int kCompileFailedEdit = 40403;
constexpr int kCompileFailedView = 40415;
constexpr int kTranslateFailedEdit = 40466;
constexpr int kTranslateFailedView = 40467;
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllDone = 40517;
constexpr int kBuildAllFailed = 40518;
// "Medium, High or Maximum": the complexities that offer the screen.
constexpr int kFromMedium = 92963;

using Ids = std::vector<int>;

bool OfferedNow(std::uint16_t screen) {
  const CDScreenNav* nav = CDScreenNav::GetPointer();
  return nav->GetEntry(nav->GetScreenIndex(screen)).available != 0;
}

}  // namespace

class ConditioningMarkBuildTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    RegisterDocumentImporters();
  }
  void TearDown() override {
    CVStreamsStagesPhasesFrm::SetPickerRunner({});
    CJyxDoc::SetImporterMaker({});
    BuildCommandsTest::TearDown();
  }

  // Deletes the real phase (or the stream) at the position on the structure
  // screen, as the engineer does with Delete At.
  static void DeleteOnTheScreen(int radio, int position) {
    CVStreamsStagesPhasesFrm::SetPickerRunner([position](PickerDialog& picker) {
      picker.show();
      picker.Button(position)->click();
      picker.OnOK();
      return 1;
    });
    CVStreamsStagesPhasesFrm form;
    form.ShowForm(true, 1);
    qobject_cast<QAbstractButton*>(form.Control(radio))->click();
    qobject_cast<QAbstractButton*>(form.Control(CVStreamsStagesPhasesFrm::kDeleteAtId))->click();
  }

  // The clean build case at the complexity, with conditioning naming phase
  // C, saved with the mark a structure change leaves; the line every build
  // is to give for it.
  QString WriteMarkedCase(const QString& path, std::int16_t complexity) {
    EXPECT_EQ(WriteBuildCase(BuildCase::Clean, path, {},
                             [complexity] {
                               CDSiteData::GetInstance()->SetComplexity(complexity);
                               CDConditioning* conditioning = CDConditioning::GetInstance();
                               conditioning->GetPage(1);
                               conditioning->SetPage(1, QStringLiteral("PHASEC = SCRT0"));
                             }),
              0);
    EXPECT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    CDScreenNav::GetPointer()->SetScreenNotVisited(kConditioningScreen, CDScreenNav::kReasonConditioningMoved,
                                                   {QStringLiteral("PHASEC")});
    const QString line = ConditioningStructureCheck::BuildErrorLine();
    EXPECT_EQ(view_->SaveSource(QString()), 0);
    view_->CloseSource();
    return line;
  }
  // The operands the mark in the saved file names; empty without a mark.
  QStringList SavedMark(const QString& path) {
    EXPECT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    const QStringList operands = CDScreenNav::GetPointer()->GetNotVisitedArguments(kConditioningScreen);
    view_->CloseSource();
    return operands;
  }
};

// The outside check's junction: E9001.ANS (two streams) with its
// conditioning naming phase C and stream 1 imports at complexity Low, which
// does not offer the Special Conditioning screen. Deleting phase B and
// stream 0 there marks it all the same; the mark and the text as typed come
// back from the saved file, and Compile > Conditioning stops with a line
// naming the operands and what to set to reach the screen, a line the saved
// compile report keeps, the mark still in the file after the build's save.
TEST_F(ConditioningMarkBuildTest, AnImportedSiteAtComplexityLowIsMarkedByStructureChangesAndDoesNotCompile) {
  const QString site = PathOf(QStringLiteral("E9001.ANS"));
  const QString text = QStringLiteral("PHASEC + DISFT1 = SCRT0");
  const QStringList operands{QStringLiteral("PHASEC, DISFT1")};
  WriteFile(site, ReadFile(QStringLiteral(JV_FIXTURES "/import/E9001.ANS")));
  WriteFile(PathOf(QStringLiteral("E9001.cc")), text.toLatin1() + "\r\nFIN\r\n");
  ASSERT_EQ(document_.LoadImportObjects(site), CJyxDoc::kImportWithErrors);
  ASSERT_EQ(CDSiteData::GetPointer()->GetComplexity(), 0);
  ASSERT_FALSE(OfferedNow(kConditioningScreen));
  ASSERT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
  ASSERT_EQ(CDPhases::NumRealPhases(), 4);
  ASSERT_EQ(CDStreams::NumStreams(), 2);

  DeleteOnTheScreen(CVStreamsStagesPhasesFrm::kRealRadioId, 1);
  DeleteOnTheScreen(CVStreamsStagesPhasesFrm::kStreamsRadioId, 0);
  ASSERT_EQ(CDPhases::NumRealPhases(), 3);
  ASSERT_EQ(CDStreams::NumStreams(), 1);
  const QString saved = DataFile(QStringLiteral("E9001.QSD"));
  ASSERT_EQ(document_.SaveAs(saved), 0);
  document_.CloseSource();

  ASSERT_EQ(view_->LoadSource(saved, false), CJyxView::kLoaded);
  EXPECT_FALSE(OfferedNow(kConditioningScreen));
  EXPECT_EQ(CDScreenNav::GetPointer()->GetNotVisitedArguments(kConditioningScreen), operands);
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
  const QString line = ConditioningStructureCheck::BuildErrorLine();
  EXPECT_TRUE(line.contains(operands.front())) << line.toStdString();
  EXPECT_TRUE(line.contains(LoadText(kFromMedium))) << line.toStdString();
  view_->CloseSource();

  Ui().ClearRecord();
  Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
  RunOn(CommandId::kCompileConditioning, saved);
  EXPECT_EQ(Shown(), (Ids{kCompileFailedEdit}));
  EXPECT_TRUE(QString::fromUtf8(ReadFile(saved)).contains(line));
  EXPECT_EQ(SavedMark(saved), operands);
}

// While the mark stands every Compile command stops: Conditioning,
// Translation and All, on a chosen file and on the edited configuration,
// where the screen is offered and where the complexity does not offer it.
// Each report gives the line; nothing is reported built, and the mark is
// still in the file after each build's save.
TEST_F(ConditioningMarkBuildTest, EveryCompileCommandStopsWithTheLineWhileTheMarkStands) {
  for (const std::int16_t complexity : {std::int16_t{0}, std::int16_t{3}}) {
    SCOPED_TRACE(complexity);
    const QString path = PathOf(QStringLiteral("Marked.QSD"));
    const QString line = WriteMarkedCase(path, complexity);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(line.contains(LoadText(kFromMedium)), complexity == 0) << line.toStdString();

    Ui().ClearRecord();
    Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileConditioning, path);
    EXPECT_EQ(Shown(), (Ids{kCompileFailedEdit}));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(path)).contains(line)) << "the saved compile report";

    Ui().ClearRecord();
    Ui().AnswerNext(kTranslateFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileTranslation, path);
    EXPECT_EQ(Shown(), (Ids{kTranslateFailedEdit}));

    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileAll, path);
    EXPECT_EQ(Shown(), (Ids{kAskOptimise, kAllocationNotSavedAll, kCompileFailedEdit, kBuildAllFailed}));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Marked.QBN"))));
    EXPECT_EQ(SavedMark(path), QStringList{QStringLiteral("PHASEC")});

    // The failed compile left the file on the conditioning screen: the edit
    // opens there, with the operands to check above the text.
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    ASSERT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), kConditioningScreen);
    const auto* note = ControlId::Find<QLabel>(g_pEditMode->GetForm(), CVConditioning::kMarkNoteId);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), ConditioningStructureCheck::MarkText());
    // Until the screen is left the mark stands, and a build from it stops too.
    Ui().ClearRecord();
    Ui().AnswerNext(kCompileFailedView, kAnswerNo);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileConditioning));
    EXPECT_EQ(Shown(), (Ids{kCompileFailedView}));
    EXPECT_TRUE(
        CDConditioningErrors::GetInstance()->GetText().contains(ConditioningStructureCheck::MarkText()));
    commands_->OnFileEditClose();

    // The edited configuration, opened on another screen.
    WriteMarkedCase(path, complexity);
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    ASSERT_NE(CDScreenNav::GetPointer()->GetCurrentScreen(), kConditioningScreen);
    Ui().ClearRecord();
    Ui().AnswerNext(kCompileFailedView, kAnswerNo);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileConditioning));
    EXPECT_TRUE(CDConditioningErrors::GetInstance()->GetText().contains(line));
    Ui().AnswerNext(kTranslateFailedView, kAnswerNo);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileTranslation));
    EXPECT_TRUE(CDTranslateErrors::GetInstance()->GetText().contains(line));
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kCompileFailedView, kAnswerNo);
    Ui().AnswerNext(kTranslateFailedView, kAnswerNo);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileAll));
    EXPECT_EQ(Shown(), (Ids{kCompileFailedView, kTranslateFailedView, kAskOptimise, kCompileFailedView,
                            kTranslateFailedView, kBuildAllFailed}));
    commands_->OnFileEditClose();
    EXPECT_EQ(SavedMark(path), QStringList{QStringLiteral("PHASEC")});
  }
}

// On the screen the engineer reads which operands to check; once the
// screen has been left, the builds go on and the file holds no mark.
TEST_F(ConditioningMarkBuildTest, AVisitToTheScreenShowsTheOperandsAndLetsTheBuildsGoOn) {
  const QString path = PathOf(QStringLiteral("Marked.QSD"));
  WriteMarkedCase(path, 3);
  Open(path);
  ASSERT_EQ(frame_->FrameMode(), 1);
  g_pEditMode->GotoScreen(kConditioningScreen);
  const CVBaseFrm* form = g_pEditMode->GetForm();
  const auto* note = ControlId::Find<QLabel>(const_cast<CVBaseFrm*>(form), CVConditioning::kMarkNoteId);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().contains(QStringLiteral("PHASEC")));
  g_pEditMode->GotoScreen(1);
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileAll));
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  commands_->OnFileEditClose();
  EXPECT_TRUE(SavedMark(path).isEmpty());
}

// Save As Template of a configuration whose special conditioning screen is
// marked (a structure change moved operands its text names), from that
// screen and from another: the template keeps the text with the mark and its
// operands, opens with them, and a configuration saved from it keeps them
// until the screen is visited, so its build stops with the line.
TEST_F(ConditioningMarkBuildTest, TheMarkAndItsOperandsSurviveSaveAsTemplate) {
  const QStringList operands{QStringLiteral("PHASEC")};
  for (const bool onTheScreen : {true, false}) {
    SCOPED_TRACE(onTheScreen ? "saved from the conditioning screen" : "saved from another screen");
    const QString path = PathOf(QStringLiteral("Marked.QSD"));
    const QString line = WriteMarkedCase(path, 3);
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    if (onTheScreen) g_pEditMode->GotoScreen(kConditioningScreen);
    ASSERT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen() == kConditioningScreen, onTheScreen);
    const QString templatePath = DataFile(QStringLiteral("Marked.QTP"));
    QFile::remove(templatePath);
    Ui().ChooseNextFiles({templatePath});
    ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
    commands_->OnFileEditClose();
    EXPECT_EQ(SavedMark(templatePath), operands);

    // File > New from the template, saved under a new name.
    Ui().ChooseNextFiles({templatePath});
    GiveNameAndReason();
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileNew));
    ASSERT_EQ(frame_->FrameMode(), 1);
    EXPECT_EQ(CDScreenNav::GetPointer()->GetNotVisitedArguments(kConditioningScreen), operands);
    // The template opens on the Administration screen, which wants the new site's EM number.
    auto* em = ControlId::Find<QLineEdit>(g_pEditMode->GetForm(), CVGeneralJunctionData::kEmId);
    ASSERT_NE(em, nullptr);
    em->setText(QStringLiteral("E2002"));
    const QString made = DataFile(QStringLiteral("FromTemplate.QSD"));
    QFile::remove(made);
    Ui().ChooseNextFiles({made});
    ASSERT_EQ(commands_->OnFileSaveAs(), 1);
    commands_->OnFileEditClose();
    EXPECT_EQ(SavedMark(made), operands);

    Ui().ClearRecord();
    Ui().AnswerNext(kCompileFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileConditioning, made);
    EXPECT_EQ(Shown(), (Ids{kCompileFailedEdit}));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(made)).contains(line)) << "the saved compile report";
  }
}

// Every command that builds an image first has the screens the configuration
// offers judge it, whichever screen, page or cell the file opens at: what a
// screen refuses, or would store otherwise than the file holds, is an error
// line of the build in the screen's words, and nothing is built or written.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>

#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"
#include "app/ViewMergeDocument.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/ScreenTable.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/CallCancel.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/GroupDFM.h"
#include "facilities/InputsOutputs.h"
#include "forms/LeaveScreens.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/StandInUiServices.h"
#include "translation/Translate.h"

namespace {

constexpr int kTranslateFailedEdit = 40466;  // "Translation Failure.\n\nDo you wish to edit ...?"
constexpr int kTranslateFailedView = 40467;  // "Translation Failure.\n\nDo you wish to view the errors now ?"
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllFailed = 40518;  // "Build All has failed or been aborted"
constexpr int kRebuildRefused = 92411;
constexpr int kMergeRefused = 92412;
constexpr int kEmulatorRefused = 92413;

constexpr std::uint16_t kAdministration = 1;
constexpr std::uint16_t kStreamsStagesPhases = 2;

// The questions of a build answered as an engineer who wants the image does,
// and the edit it offers after a failure declined.
class EngineerAnswers : public StandInUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    Ui().ShowMessage(MessageRequest{request.stringId, request.text, MessageButtons::Ok, request.icon,
                                    request.caption, 0, request.developer});
    shown.push_back(request.stringId);
    if (!request.IsQuestion()) return kAnswerOk;
    return request.stringId == kAllocationNotSavedAll ? kAnswerYes : kAnswerNo;
  }
  bool Shown(int id) const { return std::find(shown.begin(), shown.end(), id) != shown.end(); }
  std::vector<int> shown;
};

CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }

// A Pelko on its newest firmware, as the Administration screen's choice of
// model leaves it: the I/O on its boards, every stage a next stage.
void OnAPelko() {
  General().SetConHardware(QStringLiteral("Pelko"));
  General().SetConType(QStringLiteral("47514 ISS 8"));
  CDInputsOutputs::GetInstance()->ReMaptoHardware(1);
  const int stages = CDStages::NumStages();
  for (int s = 0; s < stages; ++s)
    CDFixedTime::GetInstance()->SetNextStage(std::uint8_t(s), std::uint8_t((s + 1) % stages));
}

struct Row {
  const char* what;
  std::uint16_t screen;  // the screen that refuses
  std::function<void()> configure;
  std::function<QString()> words;  // what the error line holds
};

// The rows of what a check from outside saw build with no line.
std::vector<Row> Rows() {
  return {
      {"Phase Type and Conditions: appearance type 4", 14, [] { CDPhases::GetPhase(0)->SetAppearance(4); },
       [] { return FormatText(LoadText(40083), {QStringLiteral("A")}); }},
      {"General Junction Data: dimming on, 0 volts and 1000 W", kAdministration,
       [] {
         General().SetDimming(QStringLiteral("120"));
         General().SetVolts(0);
         General().SetLampPower(1000);
       },
       [] { return LoadText(40222); }},
      {"Call Cancel: a unit on a phase with no signal name", 54,
       [] { CDCallCancel::GetInstance()->SetDemandedPhase(1, LoadText(40321)); },
       [] { return FormatText(LoadText(40139), {1}); }},
      {"DFM Group Timings: an inactive minimum of 200 above its maximum of 100", 57,
       [] {
         CDSiteData::GetInstance()->SetGrpDFMReqd(1);
         CDGroupDFM::GetInstance()->SetHSetMinInact(200);
         CDGroupDFM::GetInstance()->SetHSetMaxInact(100);
       },
       [] { return LoadText(40492); }},
      {"General Junction Data: a peak current of 250 A on a Murv", kAdministration,
       [] { General().SetPeakCurrent(250); }, [] { return FormatText(LoadText(42482), {30}); }},
      {"General Junction Data: 6000 W dimmed at 160 V", kAdministration,
       [] {
         General().SetDimming(QStringLiteral("160"));
         General().SetLampPower(6000);
       },
       [] { return FormatText(LoadText(42483), {5732}); }},
      {"Intergreen Delays: delay 20, on the second page, with no detector input name", 73,
       [] {
         OnAPelko();
         CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
         CDExtendAllRed* delays = CDExtendAllRed::GetInstance();
         delays->m_igFromPhases[20] = 0;
         delays->m_igToPhases[20] = 1u << 2;
         delays->m_igMaxTimes[20] = 10;
       },
       [] { return LoadText(42295); }},
      {"Prohibited/Alternative/Ignored Moves: an alternative move to stage 9 of four", 34,
       [] { CDProAltIgnore::GetSet(0)->SetAt(0, 1, 9); },
       [] {
         return FormatText(LoadText(42209), {0, 3}).replace(QLatin1String("\n\n"), QLatin1String(" - "));
       }},
  };
}

}  // namespace

class ScreenJudgingBuildTest : public BuildCommandsTest {
 protected:
  // The sample changed through the data objects, every other screen left as
  // the engineer leaves it, saved by the program (its checksum the file's)
  // to open at another screen than the one that refuses.
  QString Write(const Row& row, const QString& name) {
    const QString path = DataFile(name + QStringLiteral(".QSD"));
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(document_.Load(path), 0);
    row.configure();
    CDSiteData::GetInstance()->UpdateScreenNav();
    EXPECT_EQ(LeaveScreens([&row](std::uint16_t screen) { return screen != row.screen; }), QStringList());
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
    nav->MakeCurrent(row.screen == kAdministration ? kStreamsStagesPhases : kAdministration);
    EXPECT_EQ(document_.SaveAs(path), 0);
    document_.CloseSource();
    return path;
  }
  static QString Title(std::uint16_t screen) {
    for (const ScreenRow& row : kScreenTable)
      if (!row.heading && row.screenId == screen) return LoadText(row.titleId);
    return {};
  }
};

TEST_F(ScreenJudgingBuildTest,
       WhatAScreenRefusesFailsCompileAllWhicheverScreenTheFileOpensAtAndWritesNothing) {
  int n = 0;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    const QString name = QStringLiteral("Judged%1").arg(n++);
    const QString path = Write(row, name);
    if (::testing::Test::HasFatalFailure()) return;
    const QByteArray written = ReadFile(path);
    const QString title = Title(row.screen);
    EngineerAnswers answers;
    CTTranslate::ClearReportTexts();
    Ui().ChooseNextFiles({path});
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kCompileAll));
    const QString errors = CTTranslate::GetErrorText();
    const QStringList lines = errors.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(std::any_of(
        lines.begin(), lines.end(),
        [&](const QString& line) { return line.startsWith(title) && line.contains(row.words()); }))
        << title.toStdString() << ": " << row.words().toStdString() << "\nnot in\n"
        << errors.toStdString();
    EXPECT_TRUE(answers.Shown(kTranslateFailedEdit));
    EXPECT_TRUE(answers.Shown(kBuildAllFailed));
    EXPECT_FALSE(answers.Shown(kAllocationNotSavedAll)) << "nothing is saved";
    EXPECT_FALSE(QFile::exists(DataFile(name + QStringLiteral(".QBN")))) << "no image";
    EXPECT_EQ(ReadFile(path), written) << "the file as it was";
  }
}

// The configuration being edited: Compile > All and Compile > Translation
// stop before File > Save, with the lines in the Errors window's report.
TEST_F(ScreenJudgingBuildTest, TheEditedConfigurationIsNeitherSavedNorBuiltWhileAScreenRefuses) {
  const Row row = Rows().front();
  const QString path = Write(row, QStringLiteral("Edited"));
  const QByteArray written = ReadFile(path);
  Open(path);
  ASSERT_EQ(frame_->FrameMode(), 1);
  for (const int command : {CommandId::kCompileAll, CommandId::kCompileTranslation}) {
    SCOPED_TRACE(command);
    EngineerAnswers answers;
    CTTranslate::ClearReportTexts();
    ASSERT_TRUE(frame_->RunCommandId(command));
    EXPECT_TRUE(answers.Shown(kTranslateFailedView));
    EXPECT_TRUE(CTTranslate::GetErrorText().contains(row.words()))
        << CTTranslate::GetErrorText().toStdString();
    EXPECT_EQ(ReadFile(path), written);
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Edited.QBN"))));
    EXPECT_EQ(frame_->FrameMode(), 1);
  }
}

// The merge of controller changes, the emulator's build and the rebuild of
// View Differences stop the same way, saying why.
TEST_F(ScreenJudgingBuildTest, TheMergeTheEmulatorBuildAndTheDifferencesRebuildStopWhileAScreenRefuses) {
  const Row row = Rows().front();
  const QString path = Write(row, QStringLiteral("Other"));
  const QByteArray written = ReadFile(path);
  {
    EngineerAnswers answers;
    EXPECT_FALSE(ViewMergeDocument().LoadSource(path));
    EXPECT_TRUE(answers.Shown(kMergeRefused));
  }
  ControllerCommands controller(*frame_, *view_, *build_);
  controller.Connect();
  {
    EngineerAnswers answers;
    Ui().ChooseNextFiles({path});
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kMultiEmulatorBuild));
    EXPECT_TRUE(answers.Shown(kEmulatorRefused));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Other.QSM"))));
  }
  {
    EngineerAnswers answers;
    EXPECT_EQ(controller.RebuildBinary(path), 0);
    EXPECT_TRUE(answers.Shown(kRebuildRefused));
  }
  EXPECT_EQ(ReadFile(path), written);
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Other.QBN"))));
  EXPECT_TRUE(DocumentIsEmpty());
}

// A Pelko ELV configuration made as a new user makes one: File > New from a
// template (the four-arm sample saved as a template), Pelko ELV chosen on the
// Administration screen, the screens filled in one order or another, the
// configuration saved under its own name and its I/O compiled. The Aspect
// Drives (ELV) screen then counts the LSLS cards that the phases' drive
// outputs fill, and the external sensors screen offers the four top sensors
// of each of those cards.
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <functional>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/Lmu.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "forms/io/AspectDrivesVimboElv.h"
#include "forms/io/LMUSensorTypes.h"
#include "forms/io/LmuExternSensors.h"
#include "forms/io/LmuOnBoardSensors.h"
#include "forms/structure/ModesAndFacilities.h"
#include "forms/structure/PhaseTypeandCondition.h"
#include "forms/structure/StreamsStagesPhasesFrm.h"
#include "forms/timing/FixedTime.h"
#include "prom/PromImage.h"

namespace {

constexpr int kIoAllocated = 40532;  // "I/O Allocation Completed successfully."
constexpr int kAllocationNotSaved =
    40515;                            // "Hardware allocation data just generated has not been saved. ..."
constexpr int kPelkoElvSensors = 96;  // the LMU sensors of Pelko ELV hardware
constexpr int kExternalSensorsPerCard = 4;
constexpr int kNoFailFlashOutputs = 42030;  // "... no H/W Fail Flash drive outputs have been set up. ..."
constexpr int kNoLoadType = 41972;          // "At least one sensor has not had its Load Type selected. ..."
constexpr std::uint16_t kOutputPhasesItem = 875;     // the phase of each LSLS output
constexpr std::uint16_t kLampSwitchCardsItem = 809;  // the LSLS cards the controller has
constexpr std::uint16_t kPhsConflictItem = 880;      // the conflict table of the LSLS outputs

}  // namespace

class PelkoElvNewConfigurationTest : public SampleControllerModelsTest {
 protected:
  // The sample saved with File > Save As Template.
  QString MakeTemplate() {
    OpenSample();
    const QString path = PathOf(QStringLiteral("Junction.QTP"));
    Ui().ChooseNextFiles({path});
    EXPECT_EQ(commands_->OnFileSaveAsTemplate(), 1);
    CloseWithoutSaving();
    return path;
  }

  // File > New from the template, with the EM number the template leaves blank.
  Gjd& NewFrom(const QString& path) {
    Ui().ChooseNextFiles({path});
    GiveNameAndReason();
    EXPECT_TRUE(frame_->RunCommandId(CommandId::kFileNew));
    Ui().ClearRecord();
    auto* form = dynamic_cast<Gjd*>(view_->EditMode()->GetForm());
    if (!form) throw std::runtime_error("File > New does not open on the Administration screen");
    qobject_cast<QLineEdit*>(form->Control(Gjd::kEmId))->setText(QStringLiteral("E1234"));
    return *form;
  }

  // Pelko ELV chosen on the Administration screen, which is left with Next.
  void ChoosePelkoElv() {
    auto* form = dynamic_cast<Gjd*>(g_pEditMode->GetForm());
    ASSERT_NE(form, nullptr);
    const int pelkoElv = List(*form, Gjd::kHardwareId).findText(QStringLiteral("Pelko ELV"));
    ASSERT_GE(pelkoElv, 0);
    SwitchTo(*form, pelkoElv, 0);
    ASSERT_FALSE(ErrorsWindowShown()) << g_pErrorsWindow->Text().toStdString();
  }

  // What the engineer does on a screen on the way: integral lamp monitoring
  // (and, when asked for, Fail To Hardware Flashing) ticked on Modes and
  // Facilities, each stage's next stage on Fixed Time (47514 firmware wants
  // them), and, when asked for, manual output allocation on Phase Type and
  // Conditions.
  void FillScreen(bool manualAllocation, bool failFlash = false) {
    CVBaseFrm* form = g_pEditMode->GetForm();
    if (auto* modes = dynamic_cast<CVModesAndFacilities*>(form)) {
      qobject_cast<QCheckBox*>(modes->Control(CVModesAndFacilities::kLampMonitoringId))->setChecked(true);
      if (failFlash)
        qobject_cast<QCheckBox*>(modes->Control(CVModesAndFacilities::kFailToHardwareFlashingId))
            ->setChecked(true);
    }
    if (CDScreenNav::GetPointer()->GetCurrentScreen() == CVFixedTime::kFormType) {
      const int stages = CDStages::NumStages();
      for (int stage = 0; stage < stages; ++stage)
        qobject_cast<QLineEdit*>(form->Control(CVFixedTime::NextStageId(stage)))
            ->setText(QString::number((stage + 1) % stages));
    }
    if (auto* types = dynamic_cast<CVPhaseTypeandCondition*>(form); types && manualAllocation)
      qobject_cast<QCheckBox*>(types->Control(CVPhaseTypeandCondition::kManualAllocationId))
          ->setChecked(true);
  }

  // Next through every remaining screen, each filled on the way.
  void WalkEveryScreen(bool manualAllocation = false) {
    ErrorsNotViewed services;
    services.DeclineQuestions();
    CDScreenNav* nav = CDScreenNav::GetPointer();
    for (int step = 0; step < CDScreenNav::GetEntryCount(); ++step) {
      FillScreen(manualAllocation);
      const std::uint16_t here = nav->GetCurrentScreen();
      if (nav->GetNextScreen(true) == here) break;
      Run(CommandId::kNextScreen);
      ASSERT_FALSE(ErrorsWindowShown()) << here << ": " << g_pErrorsWindow->Text().toStdString();
      ASSERT_NE(nav->GetCurrentScreen(), here);
    }
    ASSERT_TRUE(view_->ValidateForm());
  }

  // Next from the Administration screen to Modes and Facilities, which is filled and left.
  void FillModesAndFacilitiesOnly() {
    while (CDScreenNav::GetPointer()->GetCurrentScreen() != CVModesAndFacilities::kFormType)
      Run(CommandId::kNextScreen);
    FillScreen(false);
    Run(CommandId::kNextScreen);
    ASSERT_FALSE(ErrorsWindowShown()) << g_pErrorsWindow->Text().toStdString();
  }

  // More real phases on the Phases, Stages and Streams screen, one at a time.
  void AddRealPhases(int more) {
    g_pEditMode->GotoScreen(CVStreamsStagesPhasesFrm::kFormType);
    auto* form = dynamic_cast<CVStreamsStagesPhasesFrm*>(g_pEditMode->GetForm());
    ASSERT_NE(form, nullptr);
    for (int k = 0; k < more; ++k) {
      qobject_cast<QLineEdit*>(form->Control(CVStreamsStagesPhasesFrm::kRealPhasesId))
          ->setText(QString::number(CDPhases::NumRealPhases() + 1));
      form->OnCountChanged(CVStreamsStagesPhasesFrm::Object::Phases, false);
    }
  }

  QString SavedPath() const { return PathOf(QStringLiteral("E1234.QSD")); }
  // A load type for every sensor watching an output; the regulatory sign
  // sensors of the cards in use take the screen's own when it is left.
  void ChooseLoadTypes() {
    for (int s = 1; s <= kPelkoElvSensors; ++s) {
      CDLslsAllocator::OutputList watched;
      if (CDLslsConfig::GetPointer()->GetSensorOutputs(s, watched, false) != 0)
        CDLmu::GetPointer()->SetLoadType(s - 1, 1);
    }
    g_pEditMode->GotoScreen(CVLMUSensorTypes::kFormType);
    ASSERT_NE(dynamic_cast<CVLMUSensorTypes*>(g_pEditMode->GetForm()), nullptr);
    ASSERT_TRUE(view_->ValidateForm());
  }
  void SaveUnderItsName() {
    Ui().ChooseNextFiles({SavedPath()});
    ASSERT_EQ(commands_->OnFileSaveAs(), 1);
  }
  // Compile > I/O on the configuration open for editing.
  void CompileIoHere() {
    Ui().AnswerNext(kAskOptimise, kAnswerYes);  // a new configuration's I/O layout is not fixed yet
    Run(CommandId::kCompileIo);
    EXPECT_TRUE(Ui().WasShown(kIoAllocated));
  }
  // Compile > I/O with nothing open, on the saved file, then File > Open of it.
  void CompileIoOnTheFileThenOpen() {
    commands_->OnFileEditClose();
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerYes);
    Ui().AnswerNext(kAllocationNotSaved, kAnswerYes);
    Ui().ChooseNextFiles({SavedPath()});
    Run(CommandId::kCompileIo);
    EXPECT_TRUE(Ui().WasShown(kIoAllocated));
    Open(SavedPath());
    ASSERT_EQ(frame_->FrameMode(), 1);
  }
};

TEST_F(PelkoElvNewConfigurationTest, TheElvScreensShowTheCardsThePhasesDrivesFillAfterCompileIo) {
  const QString templatePath = MakeTemplate();
  struct Path {
    const char* name;
    std::function<void()> steps;
    int cards;  // the template's six phases drive one output a colour: 18 outputs on one card
  };
  const std::vector<Path> paths = {
      {"every screen with Next",
       [&] {
         ChoosePelkoElv();
         WalkEveryScreen();
         SaveUnderItsName();
         CompileIoHere();
       },
       1},
      // The phases' drive outputs never stored: the Phase Type and
      // Conditions screen shows one a colour for each of them.
      {"Modes and Facilities only, then Compile > I/O",
       [&] {
         ChoosePelkoElv();
         FillModesAndFacilitiesOnly();
         SaveUnderItsName();
         CompileIoHere();
       },
       1},
      // Five phases added after the drive outputs were stored: 33 outputs.
      {"every screen, then five more phases",
       [&] {
         ChoosePelkoElv();
         WalkEveryScreen();
         AddRealPhases(5);
         SaveUnderItsName();
         CompileIoHere();
       },
       2},
      {"every screen with manual output allocation",
       [&] {
         ChoosePelkoElv();
         WalkEveryScreen(true);
         SaveUnderItsName();
         CompileIoHere();
       },
       1},
      {"every screen on the template's model, then Pelko ELV and every screen again",
       [&] {
         Run(CommandId::kNextScreen);
         WalkEveryScreen();
         g_pEditMode->GotoScreen(Gjd::kFormType);
         ChoosePelkoElv();
         WalkEveryScreen();
         SaveUnderItsName();
         CompileIoHere();
       },
       1},
      {"Modes and Facilities only, saved, Compile > I/O on the file, File > Open",
       [&] {
         ChoosePelkoElv();
         FillModesAndFacilitiesOnly();
         SaveUnderItsName();
         CompileIoOnTheFileThenOpen();
       },
       1},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    QFile::remove(SavedPath());
    NewFrom(templatePath);
    path.steps();
    if (HasFatalFailure()) return;
    ASSERT_NE(g_pEditMode, nullptr);

    using Elv = CVAspectDrivesVimboElv;
    g_pEditMode->GotoScreen(Elv::kFormType);
    auto* drives = dynamic_cast<Elv*>(g_pEditMode->GetForm());
    ASSERT_NE(drives, nullptr);
    const QString title = CVBaseFrm::ControlText(drives->Control(Elv::kCardGroupId));
    EXPECT_TRUE(title.contains(QStringLiteral("LSLS 1 of %1 cards").arg(path.cards))) << title.toStdString();

    g_pEditMode->GotoScreen(CVLmuExternSensors::kFormType);
    auto* sensors = dynamic_cast<CVLmuExternSensors*>(g_pEditMode->GetForm());
    ASSERT_NE(sensors, nullptr);
    for (int row = 0; row < kExternalSensorsPerCard * CVLmuExternSensors::kGroups; ++row) {
      const QString shown = CVBaseFrm::ControlText(
          sensors->Control(CVLmuExternSensors::SensorIds()[static_cast<std::size_t>(row)]));
      EXPECT_EQ(shown, row < kExternalSensorsPerCard * path.cards ? QString::number(kPelkoElvSensors - row)
                                                                  : QString())
          << row;
    }
    CloseWithoutSaving();
  }
}

// Fail To Hardware Flashing ticked on Modes and Facilities, after every
// screen was filled, keeps card 1 for the fail-flash outputs; with no phase
// flashing yet card 1 is empty and the template's 18 outputs are on card 2.
// After Compile > I/O both cards are fitted: the screens count and show
// them, the HPU of card 2 can be chosen, the top sensors of both cards are
// kept for regulatory signs, and the build, once the sensors' load types are
// chosen, asks only for a fail-flash drive output.
TEST_F(PelkoElvNewConfigurationTest,
       WithHardwareFailFlashCard2IsTheCardInUseOnEveryScreenAndTheBuildAsksForAFailFlashOutput) {
  NewFrom(MakeTemplate());
  ChoosePelkoElv();
  WalkEveryScreen();
  g_pEditMode->GotoScreen(CVModesAndFacilities::kFormType);
  FillScreen(false, true);
  ASSERT_TRUE(view_->ValidateForm());
  ASSERT_NE(CDSiteData::GetPointer()->GetFailToFlashReqd(), 0);
  SaveUnderItsName();
  CompileIoHere();

  using Elv = CVAspectDrivesVimboElv;
  g_pEditMode->GotoScreen(Elv::kFormType);
  auto* drives = dynamic_cast<Elv*>(g_pEditMode->GetForm());
  ASSERT_NE(drives, nullptr);
  const auto title = [&] { return CVBaseFrm::ControlText(drives->Control(Elv::kCardGroupId)); };
  EXPECT_TRUE(title().contains(QStringLiteral("LSLS 1 of 2 cards"))) << title().toStdString();
  qobject_cast<QLineEdit*>(drives->Control(Elv::kCardBoxId))->setText(QStringLiteral("2"));
  EXPECT_TRUE(title().contains(QStringLiteral("LSLS 2 of 2 cards"))) << title().toStdString();
  auto* hpu = qobject_cast<QComboBox*>(drives->Control(Elv::kHpuId));
  ASSERT_TRUE(hpu->isEnabled()) << "the HPU of the card in use";
  hpu->setCurrentIndex(1);  // HPU 2

  g_pEditMode->GotoScreen(CVLmuOnBoardSensors::kFormType);
  ASSERT_EQ(CDLslsConfig::GetPointer()->GetCard(1)->GetHPU(), 1) << "stored on leaving the screen";
  CVBaseFrm* onBoard = g_pEditMode->GetForm();
  ASSERT_NE(dynamic_cast<CVLmuOnBoardSensors*>(onBoard), nullptr);
  EXPECT_EQ(CVBaseFrm::ControlText(onBoard->Control(CVLmuOnBoardSensors::kCardsFittedId)), "2");

  g_pEditMode->GotoScreen(CVLmuExternSensors::kFormType);
  auto* sensors = dynamic_cast<CVLmuExternSensors*>(g_pEditMode->GetForm());
  ASSERT_NE(sensors, nullptr);
  for (int row = 0; row < kExternalSensorsPerCard * CVLmuExternSensors::kGroups; ++row)
    EXPECT_EQ(CVBaseFrm::ControlText(sensors->Control(CVLmuExternSensors::SensorIds()[std::size_t(row)])),
              row < kExternalSensorsPerCard * 2 ? QString::number(kPelkoElvSensors - row) : QString())
        << row;

  // The build first has the screens judge the configuration: Phase Type and
  // Conditions refuses hardware fail flash with no fail-flash drive output,
  // and LMU Sensor Load Types would store the regulatory sign load type of
  // the external sensors of card 2, now in use, that hold none.
  CompileAll();
  const QString failFlash = QStringLiteral("Phase Type and Conditions: ") + LoadText(kNoFailFlashOutputs);
  EXPECT_TRUE(CTTranslate::GetErrorText().contains(failFlash.trimmed()))
      << CTTranslate::GetErrorText().toStdString();
  EXPECT_TRUE(CTTranslate::GetErrorText().contains(QStringLiteral("LMU Sensor Load Types: ")))
      << CTTranslate::GetErrorText().toStdString();
  ChooseLoadTypes();
  // With no phase flashing yet, hardware fail flash has no fail-flash drive
  // output: the build refuses it in Phase Type and Conditions' words, and
  // nothing else stops it.
  CompileAll();
  EXPECT_EQ(CTTranslate::GetErrorText().trimmed().toStdString(), failFlash.trimmed().toStdString());
  CloseWithoutSaving();
}

// Fail To Hardware Flashing with phase A's amber as the fail-flash output:
// card 1 holds that output and card 2 the template's other outputs. Once
// the sensors' load types are chosen the build goes through, and the image
// tells the controller of both cards, with card 2's outputs and their
// conflicts.
TEST_F(PelkoElvNewConfigurationTest, WithAFailFlashOutputTheImageTellsTheControllerOfCard2sOutputs) {
  NewFrom(MakeTemplate());
  ChoosePelkoElv();
  WalkEveryScreen();
  g_pEditMode->GotoScreen(CVModesAndFacilities::kFormType);
  FillScreen(false, true);
  ASSERT_TRUE(view_->ValidateForm());
  using Types = CVPhaseTypeandCondition;
  g_pEditMode->GotoScreen(Types::kFormType);
  auto* types = dynamic_cast<Types*>(g_pEditMode->GetForm());
  ASSERT_NE(types, nullptr);
  qobject_cast<QComboBox*>(types->Control(Types::FailFlashId(0)))->setCurrentIndex(Types::kFailFlashAmber);
  ASSERT_TRUE(view_->ValidateForm()) << types->m_strErrorText.toStdString();
  ASSERT_EQ(CDPhases::FailFlashOutputs(), 1);
  SaveUnderItsName();
  CompileIoHere();

  ChooseLoadTypes();
  CompileAll();
  ASSERT_EQ(CTTranslate::GetErrorText().toStdString(), std::string());
  const auto payload = [](std::uint16_t id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(id)) item->GetPayload(data);
    return data;
  };
  EXPECT_EQ(payload(kLampSwitchCardsItem), QByteArray(1, 2)) << "cards 1 and 2";
  const QByteArray phs = payload(kPhsConflictItem);
  ASSERT_EQ(phs.size(), 4640);
  EXPECT_EQ(phs.mid(4, 4), QByteArray("\x02\0\0\0", 4));
  // Card 2's outputs are in the table: the conflict words of its greens.
  const QByteArray card2Words = phs.mid(8 + 24 + 768, 768);
  EXPECT_NE(card2Words, QByteArray(768, 0));
  // The template's phases drive one output a colour: phase A's amber on
  // card 1, the other 17 on card 2.
  const QByteArray phases = payload(kOutputPhasesItem);
  ASSERT_EQ(phases.size(), 192);
  const auto used = [&phases](int card) {
    return std::count_if(phases.begin() + 32 * card, phases.begin() + 32 * (card + 1),
                         [](char b) { return b != 0; });
  };
  EXPECT_EQ(used(0), 1);
  EXPECT_EQ(used(1), 17);
  EXPECT_EQ(phases.mid(64), QByteArray(128, 0));
  CloseWithoutSaving();
}

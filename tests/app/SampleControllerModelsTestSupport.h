#pragma once

// The four-arm sample moved on its Administration screen to each controller
// model and firmware the screen offers, in a working folder that the first
// run made from the installation beside the program.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <stdexcept>
#include <vector>

#include "BuildCommandsTestSupport.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/Stages.h"
#include "forms/framework/TextForm.h"
#include "forms/general/GeneralJunctionData.h"
#include "forms/timing/FixedTime.h"
#include "support/StandInUiServices.h"
#include "translation/Translate.h"

using Gjd = CVGeneralJunctionData;

inline constexpr int kAskPelkoUpgrade = 42287;  // "Once an upgrade to Pelko hardware has taken place, ..."

inline bool ErrorsWindowShown() { return g_pErrorsWindow && g_pErrorsWindow->isVisible(); }

// The scripted services, except that a build that found errors is answered
// No when it offers to show them: a case of the loop may end so or not.
class ErrorsNotViewed : public StandInUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    // The samples keep their I/O layout; the build may stop before it asks.
    if (request.stringId == kViewErrors || request.stringId == kAskOptimise) return kAnswerNo;
    if (declineQuestions_ && request.IsQuestion()) return kAnswerNo;
    return Ui().ShowMessage(request);
  }
  // Every further question is answered No, as an engineer leaves a screen unchanged.
  void DeclineQuestions() { declineQuestions_ = true; }

 private:
  static constexpr int kViewErrors = 40467;  // "Translation Failure.\n\nDo you wish to view the errors now ?"
  static constexpr int kAskOptimise = 42195;  // "Do you wish to optimise the I/O? ..."
  bool declineQuestions_ = false;
};

class SampleControllerModelsTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    // A new user: no working folder chosen, none made yet. The first run
    // makes it from the installation's files beside the program.
    QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"))
        .remove(QStringLiteral("ToolOptions2/WorkingPath"));
    CDToolOptions firstRun(QStringLiteral(JV_PROGRAM_FOLDER));
    ASSERT_FALSE(firstRun.GetWorkingPath().isEmpty());
    QDir(firstRun.GetWorkingPath()).removeRecursively();
    firstRun.Load();
    firstRunWorking_ = firstRun.GetWorkingPath();
    ASSERT_TRUE(QFileInfo(firstRunWorking_).isDir());
    CDToolOptions::GetInstance()->SetWorkingPath(firstRunWorking_);
  }

  // A fresh copy of the four-arm sample, open on its first screen.
  Gjd& OpenSample() {
    const QString copy = PathOf(QStringLiteral("Switched.QSD"));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")), copy));
    Open(copy);
    EXPECT_EQ(frame_->FrameMode(), 1);
    Ui().ClearRecord();
    auto* form = dynamic_cast<Gjd*>(view_->EditMode()->GetForm());
    if (!form) throw std::runtime_error("the sample does not open on its Administration screen");
    return *form;
  }
  static QComboBox& List(Gjd& form, int id) { return *qobject_cast<QComboBox*>(form.Control(id)); }

  // Chooses the model and the firmware as an engineer does on the screen, with
  // what the screen then asks for (a kit type option, the lamp figures an ELV
  // supply blanks), and leaves the screen with Next.
  void SwitchTo(Gjd& form, int hardware, int firmware) {
    QComboBox& models = List(form, Gjd::kHardwareId);
    if (models.itemText(hardware).contains(QLatin1String("Pelko")))
      Ui().AnswerNext(kAskPelkoUpgrade, kAnswerYes);
    models.setCurrentIndex(hardware);
    List(form, Gjd::kFirmwareId).setCurrentIndex(firmware);
    bool kitChosen = false;
    QAbstractButton* firstEnabled = nullptr;
    for (int id : {Gjd::kUkStdId, Gjd::kNonUkId, Gjd::kSmallNonUkId, Gjd::kPedId}) {
      auto* radio = qobject_cast<QAbstractButton*>(form.Control(id));
      kitChosen = kitChosen || (radio->isEnabled() && radio->isChecked());
      if (!firstEnabled && radio->isEnabled()) firstEnabled = radio;
    }
    if (!kitChosen && firstEnabled) firstEnabled->click();
    for (const auto& [id, value] : {std::pair{int(Gjd::kPeakCurrentId), "5"},
                                    {int(Gjd::kLampPowerId), "500"},
                                    {int(Gjd::kTotalPowerId), "600"}}) {
      auto* box = qobject_cast<QLineEdit*>(form.Control(id));
      if (box->text().isEmpty()) box->setText(QString::fromLatin1(value));
    }
    Run(CommandId::kNextScreen);
  }

  // Walks the remaining screens with Next, as an engineer fills the screens a
  // new model brings in; false when a screen stops the walk with its errors.
  bool WalkTheScreens() {
    ErrorsNotViewed services;
    services.DeclineQuestions();
    CDScreenNav* nav = CDScreenNav::GetPointer();
    for (int step = 0; step < CDScreenNav::GetEntryCount(); ++step) {
      const std::uint16_t here = nav->GetCurrentScreen();
      if (nav->GetNextScreen(true) == here) break;
      Run(CommandId::kNextScreen);
      if (ErrorsWindowShown() || nav->GetCurrentScreen() == here) return false;
    }
    return view_->ValidateForm();
  }

  // The walk above; where it stops on the Fixed Time screen, which the 47514
  // firmware has want every stage's next stage, those are given as the
  // engineer gives them and the walk goes on.
  bool WalkTheScreensFillingNextStages() {
    if (WalkTheScreens()) return true;
    if (CDScreenNav::GetPointer()->GetCurrentScreen() != CVFixedTime::kFormType) return false;
    CVBaseFrm* fixedTime = g_pEditMode->GetForm();
    const int stages = CDStages::NumStages();
    for (int stage = 0; stage < stages; ++stage)
      qobject_cast<QLineEdit*>(fixedTime->Control(CVFixedTime::NextStageId(stage)))
          ->setText(QString::number((stage + 1) % stages));
    if (g_pErrorsWindow) g_pErrorsWindow->hide();
    return WalkTheScreens();
  }

  void CompileAll() {
    CTTranslate::ClearReportTexts();
    ErrorsNotViewed services;
    Run(CommandId::kCompileAll);
  }

  // Closes the edit; the switched copy is thrown away with the next one.
  void CloseWithoutSaving() {
    commands_->OnFileEditClose();
    Ui().ClearRecord();
  }

  // The pairings of model and firmware, as the screen lists them: each
  // model, then the firmware list it fills.
  struct Pairing {
    int hardware;
    int firmware;
    QString text;
  };
  std::vector<Pairing> OfferedPairings(QStringList& models) {
    models.clear();
    std::vector<Pairing> offered;
    {
      Gjd& form = OpenSample();
      for (int h = 0; h < List(form, Gjd::kHardwareId).count(); ++h)
        models << List(form, Gjd::kHardwareId).itemText(h);
      CloseWithoutSaving();
    }
    for (int h = 0; h < models.size(); ++h) {
      Gjd& form = OpenSample();
      if (models[h].contains(QLatin1String("Pelko"))) Ui().AnswerNext(kAskPelkoUpgrade, kAnswerYes);
      List(form, Gjd::kHardwareId).setCurrentIndex(h);
      for (int f = 0; f < List(form, Gjd::kFirmwareId).count(); ++f)
        offered.push_back({h, f, List(form, Gjd::kFirmwareId).itemText(f)});
      CloseWithoutSaving();
    }
    return offered;
  }

  QString firstRunWorking_;
};

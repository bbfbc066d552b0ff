// The four-arm sample moved on its Administration screen to each controller
// model and firmware the screen offers, built with Compile > All in a working
// folder that the first run made from the installation beside the program.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <set>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/HurryCall.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/Lmu.h"
#include "facilities/MOVAData.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"
#include "forms/framework/ScreenFactory.h"
#include "forms/io/AspectDrivesVimboElv.h"
#include "forms/io/LmuExternSensors.h"
#include "forms/timing/FixedTime.h"
#include "translation/Defaults.h"

namespace {

constexpr int kIoAllocated = 40532;  // "I/O Allocation Completed successfully."
const QString kMissingFile = QStringLiteral(" does not exist");
const QString kDefaultsReadError = QStringLiteral("Error reading information from default PROM data file");
const QString kSourceReadError = QStringLiteral("Error Reading data from configuration source file");
const QString kNotSupported = QStringLiteral("not supported on the Selected Firmware/Issue");

}  // namespace

// Every pairing of model and firmware the screen's lists offer finds its
// defaults file in the first run's working folder: the build never reports a
// missing defaults file, nor the errors of items that need one.
TEST_F(SampleControllerModelsTest, EveryModelAndFirmwareOfTheScreenFindsItsDefaultsFileAfterTheFirstRun) {
  QStringList models;
  const std::vector<Pairing> offered = OfferedPairings(models);
  ASSERT_EQ(models.size(), 9) << models.join(QStringLiteral(", ")).toStdString();
  ASSERT_EQ(offered.size(), std::size_t{17 + 14 + 2 * 5 + 2 * 1 + 3 * 3});

  int builtThrough = 0;
  QStringList walked;
  for (const auto& [h, f, firmware] : offered) {
    {
      SCOPED_TRACE((models[h] + QStringLiteral(" on ") + firmware).toStdString());
      Gjd& again = OpenSample();
      SwitchTo(again, h, f);
      ASSERT_FALSE(ErrorsWindowShown()) << g_pErrorsWindow->Text().toStdString();
      EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConHardware(), models[h]);
      EXPECT_EQ(CDConfigGeneral::GetPointer()->GetConType(), firmware);
      const QString defaults = CDSiteData::GetPointer()->GetDefaultsFile();
      EXPECT_EQ(defaults, DefaultsFileFor(firmware));
      EXPECT_TRUE(QFileInfo(QDir(firstRunWorking_).filePath(defaults)).isFile()) << defaults.toStdString();

      // Screens that the new model brings in and that need the engineer's
      // data stop the walk; the build then reports them, never the defaults.
      const bool filled = WalkTheScreens();
      CompileAll();
      const QString errors = CTTranslate::GetErrorText();
      EXPECT_FALSE(errors.contains(kMissingFile)) << errors.toStdString();
      EXPECT_FALSE(errors.contains(kDefaultsReadError)) << errors.toStdString();
      EXPECT_FALSE(errors.contains(kSourceReadError)) << errors.toStdString();
      if (filled) {
        // Older firmware refuses what the sample uses and came later (its
        // stand-alone pedestrian times): each such error names its facility
        // and says so; the build reports nothing else.
        QStringList others;
        const QStringList lines = errors.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i) {
          const bool refusedFacility = lines[i].contains(kNotSupported) ||
                                       (i + 1 < lines.size() && lines[i + 1].contains(kNotSupported));
          if (!refusedFacility) others << lines[i];
        }
        EXPECT_EQ(others.join(QStringLiteral("\n")).toStdString(), std::string());
        if (errors.isEmpty()) ++builtThrough;
        walked << models[h] + QStringLiteral(" on ") + firmware +
                      (errors.isEmpty() ? QString() : QStringLiteral(" (refused facilities)"));
      }
      CloseWithoutSaving();
    }
  }
  EXPECT_GT(builtThrough, 0);
  std::cout << "[ models   ] " << offered.size() << " pairings, " << walked.size()
            << " with every screen filled, " << builtThrough
            << " built without an error: " << walked.join(QStringLiteral(", ")).toStdString() << "\n";
}

// A defaults file of the engineer's own naming gets the firmware in its name
// too; when no such file is there, the build names it with the folder it
// belongs in, once, and adds no errors that only repeat that.
TEST_F(SampleControllerModelsTest, AnOwnDefaultsFileThatIsMissingIsNamedOnceWithItsFolder) {
  Gjd& form = OpenSample();
  ASSERT_TRUE(CDSiteData::GetPointer()->SetDefaultsFile(QStringLiteral("SITE.QDF")));
  const int vimbo = List(form, Gjd::kHardwareId).findText(QStringLiteral("Vimbo"));
  ASSERT_GE(vimbo, 0);
  SwitchTo(form, vimbo, 0);
  ASSERT_FALSE(ErrorsWindowShown()) << g_pErrorsWindow->Text().toStdString();
  ASSERT_EQ(CDSiteData::GetPointer()->GetDefaultsFile(), QStringLiteral("SITEKX513.QDF"));
  // The screens the model offers anew are visited, as the build's judging of them asks.
  ASSERT_TRUE(WalkTheScreens());
  CompileAll();
  const QString errors = CTTranslate::GetErrorText();
  const QString missing = QStringLiteral("Default file %1 does not exist")
                              .arg(QDir(firstRunWorking_).filePath(QStringLiteral("SITEKX513.QDF")));
  EXPECT_EQ(errors.count(missing), 1) << errors.toStdString();
  EXPECT_EQ(errors.count(kMissingFile), 1) << errors.toStdString();
  EXPECT_FALSE(errors.contains(kDefaultsReadError)) << errors.toStdString();
  EXPECT_FALSE(errors.contains(kSourceReadError)) << errors.toStdString();
  CloseWithoutSaving();
}

// A Pelko ELV configuration made on the screens: the four-arm sample moved to
// Pelko ELV, its screens filled with Next and its I/O compiled. The Aspect
// Drives (ELV) screen then counts the LSLS cards its phases' drives fill, and
// the external sensors screen offers the four top sensors of each card in use.
TEST_F(SampleControllerModelsTest, APelkoElvConfigurationShowsItsLslsCardsAfterCompileIo) {
  Gjd& form = OpenSample();
  const int pelkoElv = List(form, Gjd::kHardwareId).findText(QStringLiteral("Pelko ELV"));
  ASSERT_GE(pelkoElv, 0);
  SwitchTo(form, pelkoElv, 0);
  ASSERT_FALSE(ErrorsWindowShown()) << g_pErrorsWindow->Text().toStdString();
  CDSiteData::GetPointer()->SetIntegLMUReqd(1);  // ticked on Modes and Facilities
  // 47514 firmware wants every stage's next stage on the Fixed Time screen.
  bool walked = WalkTheScreens();
  if (!walked && CDScreenNav::GetPointer()->GetCurrentScreen() == CVFixedTime::kFormType) {
    CVBaseFrm* fixedTime = g_pEditMode->GetForm();
    const int stages = CDStages::NumStages();
    for (int stage = 0; stage < stages; ++stage)
      qobject_cast<QLineEdit*>(fixedTime->Control(CVFixedTime::NextStageId(stage)))
          ->setText(QString::number((stage + 1) % stages));
    g_pErrorsWindow->hide();
    walked = WalkTheScreens();
  }
  ASSERT_TRUE(walked);
  Ui().AnswerNext(kAskOptimise, kAnswerYes);  // a new configuration's I/O layout is not fixed yet
  Run(CommandId::kCompileIo);
  EXPECT_TRUE(Ui().WasShown(kIoAllocated));
  // Every real phase drives its lamps: one output a colour unless set otherwise.
  int outputs = CDSiteData::GetPointer()->GetNoSwitchedSigns();
  for (int p = 0; p < CDPhases::NumRealPhases(); ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    for (std::uint8_t lines :
         {phase->GetRedDriveLines(), phase->GetAmberDriveLines(), phase->GetGreenDriveLines()})
      outputs += lines == 255 ? 1 : lines;
  }
  const int cards = (outputs + 31) / 32;
  ASSERT_GT(cards, 0);

  using Elv = CVAspectDrivesVimboElv;
  ASSERT_NE(g_pEditMode, nullptr);
  g_pEditMode->GotoScreen(Elv::kFormType);
  auto* drives = dynamic_cast<Elv*>(g_pEditMode->GetForm());
  ASSERT_NE(drives, nullptr);
  EXPECT_TRUE(CVBaseFrm::ControlText(drives->Control(Elv::kCardGroupId))
                  .contains(QStringLiteral("LSLS 1 of %1 cards").arg(cards)))
      << CVBaseFrm::ControlText(drives->Control(Elv::kCardGroupId)).toStdString();

  // The external sensors: 96 on Pelko ELV, the four top ones of each card in use.
  std::unique_ptr<CVBaseFrm> sensors(ScreenFactory::Create(CVLmuExternSensors::kFormType));
  ASSERT_NE(sensors, nullptr);
  sensors->LoadFrmData();
  for (int row = 0; row < 4 * CVLmuExternSensors::kGroups; ++row) {
    const QString shown = CVBaseFrm::ControlText(
        sensors->Control(CVLmuExternSensors::SensorIds()[static_cast<std::size_t>(row)]));
    EXPECT_EQ(shown, row < 4 * cards ? QString::number(96 - row) : QString()) << row;
  }
  sensors.reset();
  CloseWithoutSaving();
}

namespace {

// The item ids that hold a keyed record in the defaults file.
std::set<unsigned> KeyedItemsOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  CTDefaults::ReadFrom(file);
  std::set<unsigned> items;
  const UIntArray& list = CTDefaults::GetKeyedList();
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i] == CTDefaults::kRecordMarker) {
      items.insert(list[i + 1]);
      i += 2 + (i + 2 < list.size() ? list[i + 2] : 0);
    }
  return items;
}

}  // namespace

// A configuration with everything switched on, built in the working folder
// the first run made, asks the example defaults files for nothing they lack:
// no "not found" warning and no read error, and each item the translation
// asked of a defaults file has its record in all three.
TEST_F(SampleControllerModelsTest, ARichConfigurationFindsEveryItemItReadsInTheFirstRunsDefaultsFiles) {
  const QString notInDefaults = LoadText(40678);  // "Item not found in QDF (Defaults) file ..."
  std::vector<RichCase> cases;
  for (const auto& [hardware, firmware] : {std::pair{"Murv", "KX512 ISS 31"},
                                           {"Rask", "KX512 ISS 25"},
                                           {"Vimbo", "KX513 ISS 8"},
                                           {"Vimbo ELV", "KX513 ISS 8"},
                                           {"Pelko", "47514 ISS 6"},
                                           {"Pelko ELV", "47514 ISS 6"}})
    for (const auto outstation : {RichCase::kFreestanding, RichCase::kIntegral, RichCase::kSerial})
      cases.push_back({hardware, firmware, outstation});
  std::set<unsigned> asked;
  for (const RichCase& c : cases) {
    SCOPED_TRACE(std::string(c.hardware) + " on " + c.firmware + ", outstation " +
                 std::to_string(c.outstation));
    const QString path = PathOf(QStringLiteral("Rich.QSD"));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {}, [&c] { SwitchEverythingOn(c); }), 0);
    ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    CTTranslate::ClearReportTexts();
    view_->Translate(QStringLiteral("Rich"));
    const QString report = CTTranslate::GetErrorText() + CTTranslate::GetWarningText();
    EXPECT_FALSE(report.contains(notInDefaults)) << report.toStdString();
    EXPECT_FALSE(report.contains(kDefaultsReadError)) << report.toStdString();
    EXPECT_FALSE(report.contains(kMissingFile)) << report.toStdString();
    asked.insert(CTDefaults::ItemsAsked().begin(), CTDefaults::ItemsAsked().end());
    view_->DeletePromDoc();
    view_->CloseSource();
  }
  // The UTC, priority, lamp monitoring, MOVA and light rail records at least.
  for (const unsigned item : {672u, 692u, 733u, 849u, 717u, 776u, 782u, 917u, 929u})
    EXPECT_TRUE(asked.count(item)) << "the rich configurations never asked for item " << item;
  for (const char* name : {"standard.QDF", "standardKX513.QDF", "standard47514.QDF"}) {
    SCOPED_TRACE(name);
    const std::set<unsigned> held = KeyedItemsOf(QDir(firstRunWorking_).filePath(QLatin1String(name)));
    std::vector<unsigned> missing;
    std::set_difference(asked.begin(), asked.end(), held.begin(), held.end(), std::back_inserter(missing));
    EXPECT_EQ(missing, std::vector<unsigned>{});
  }
}

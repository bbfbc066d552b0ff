// The four-arm sample moved on its Administration screen to each controller
// model and firmware the screen offers, built with Compile > All in a working
// folder that the first run made from the installation beside the program.
#include <iostream>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/SiteData.h"

namespace {

const QString kMissingFile = QStringLiteral(" does not exist");
const QString kDefaultsReadError = QStringLiteral("Error reading information from default PROM data file");
const QString kSourceReadError = QStringLiteral("Error Reading data from configuration source file");
const QString kNotSupported = QStringLiteral("not supported on the Selected Firmware/Issue");

// The defaults file the program names for a firmware text.
QString DefaultsFileFor(const QString& firmware) {
  if (firmware.startsWith(QLatin1String("47514"))) return QStringLiteral("standard47514.QDF");
  if (firmware.startsWith(QLatin1String("KX513"))) return QStringLiteral("standardKX513.QDF");
  return QStringLiteral("standard.QDF");
}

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

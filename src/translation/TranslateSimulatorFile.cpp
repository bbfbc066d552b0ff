// The emulator I/O file of a translation run: the names of the signals on
// every I/O port and of the integral OTU's bits, which the controller
// emulator shows on its panels.
#include "datamodel/SiteData.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/FileError.h"
#include "foundation/PlainTextFile.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/UtcMova.h"

QString CTTranslate::SimulatorText() {
  QString text = CTInputOutput::GetSimulatorIOText();
  // A free-standing OTU has UTC lines of its own in the I/O section.
  if (const CDSiteData* site = CDSiteData::GetPointer(); site && !site->GetFreestandingOTUReqd())
    text += CTUtcMova::GetSimulatorIntOutText();
  return text + QStringLiteral("\n***");
}

void CTTranslate::CreateSimulatorTextFile(const QString& name) {
  QString folder;
  if (const CDToolOptions* options = CDToolOptions::GetInstance())
    folder = options->GetDataPath();
  else
    ShowDeveloperText(QStringLiteral("No DToolOptions object when in CTTranslate::CreateSimulatorTextFile"));
  const QString path = ConfigurationFiles::FileOf(folder, name, QStringLiteral("QIN"));

  // Written whole in the plain code page, each line end as CR LF; a file
  // that cannot be written leaves the old one and the run's result alone.
  PlainTextFile file;
  if (!file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite)) {
    ShowDeveloperText(QStringLiteral("Unable to open source file in CTTranslate::CreateSimulatorTextFile"));
    return;
  }
  try {
    file.WriteString(SimulatorText());
    file.Commit();
  } catch (const FileError&) {
    ShowDeveloperText(QStringLiteral("Unable to write file in CTTranslate::CreateSimulatorTextFile"));
  }
}

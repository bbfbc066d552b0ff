// The PROM command's work on the reader: the image against its source, the
// load, and the programmer of the tool options on its port.
#include <QFileInfo>

#include "foundation/ConfigurationFiles.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/DatamanRemote.h"
#include "link/SerialLinkSettings.h"
#include "link/SerialPortDevices.h"
#include "link/ServicePort.h"
#include "link/UsbProgrammerRun.h"
#include "link/WaitClock.h"
#include "prom/ImageRecord.h"

namespace {

// "Unable to Find or Open Source Data File - %s - to check when the file was Last Modified. ..."
constexpr int kNoSourceFile = 42081;
// "Unable to Find or Open PROM Data File - %s - to check when the file was Last Modified. ..."
constexpr int kNoImageFile = 42082;
constexpr int kLoadingPromFile = 42122;  // "Loading PROM file"
// Ours, naming the port as the options do, by number and device, where the
// Windows text said "COM%d": "Failed to open the Serial Port %d (%s) during PROM Programming. ..."
constexpr int kCannotOpenPort = 90312;
// "Unknown PROM Programmer Type set in Options->PROM Programmer Setup"
constexpr int kUnknownProgrammer = 42149;
// Ours: "The Dataman Pro USB programmer is not supported on Linux."
constexpr int kUsbProgrammerMissing = 90311;

// The image's source: the ".QSD" of the image's name beside it, or the one
// saved there with its extension in another case.
QString SourcePathOf(const QString& imagePath) {
  return ConfigurationFiles::FindSiblingOf(imagePath, QStringLiteral("QSD"));
}

bool IsExistingFile(const QFileInfo& info) { return info.exists() && info.isFile(); }

// 0 when the image may be programmed as far as its source goes, else 255. An
// image not built from its source's data as they now are asks first, whatever
// the file times; one without a record of what it was built from asks when
// its source was written later than it.
std::uint8_t CheckImageAgainstSource(const QString& imagePath) {
  const QString sourcePath = SourcePathOf(imagePath);
  const QFileInfo source(sourcePath);
  const QFileInfo image(imagePath);
  int answer = kAnswerOk;
  if (!IsExistingFile(source)) {
    answer = ShowUserMessage(kNoSourceFile, {sourcePath}, MessageButtons::OkCancel);
  } else if (!IsExistingFile(image)) {
    ShowUserMessage(kNoImageFile, {imagePath});
    return CPPromBlow::kFailed;
  } else if (!ImageRecord::ConfirmUse(imagePath, sourcePath)) {
    answer = kAnswerCancel;
  }
  return answer == kAnswerOk ? 0 : CPPromBlow::kFailed;
}

}  // namespace

std::uint8_t CPPromBlow::ProgramProm(const QString& imagePath) {
  if (CheckImageAgainstSource(imagePath) != 0) return kFailed;

  std::uint8_t result = 0;
  {
    std::unique_ptr<ProgressWindow> window = UiServices::Get().OpenWait(LoadText(kLoadingPromFile));
    if (window) {
      window->SetRange(0, 100);
      window->SetStep(10);
    }
    SetProgressWindow(window.get());
    result = Load(imagePath);
    SetProgressWindow(nullptr);
  }
  if (result != 0) return kFailed;

  toolOptions_ = CDToolOptions::GetInstance();
  if (!toolOptions_) {
    ShowDeveloperText(QStringLiteral(
        "No Programmer Tool Options.\n\nError During Prom Blow Cannot Complete Prom Programme."));
    return result;
  }
  const std::uint8_t type = toolOptions_->GetProgrammerType();
  if (type == kDatamanProUsb) {
    // The vendor's remote control exists only where its library does; none
    // is installed in the program, so nothing is loaded or started.
    DatamanRemote* remote = DatamanRemote::Installed();
    if (!remote) {
      ShowUserMessage(kUsbProgrammerMissing);
      return kFailed;
    }
    ProgramUsb(*remote, WaitClock::Real());
    return result;
  }

  const SerialLinkSettings settings = SerialLinkSettings::ForProgrammer(*toolOptions_);
  SerialPortHandle port(settings.Open());
  if (port->Status() < 0) {
    ShowUserMessage(kCannotOpenPort,
                    {settings.portNumber, SerialPortDevices::PathFor(settings.PortIndex()), port->Status()});
    return kFailed;
  }
  if (type == kElan5000 || type == kElanC41) {
    ProgramElan(*port);
  } else if (type == kDataMan) {
    ProgramDataMan(*port);
  } else {
    ShowUserMessage(kUnknownProgrammer);
  }
  return result;
}

std::uint8_t CPPromBlow::ProgramUsb(DatamanRemote& remote, WaitClock& clock) {
  if (!toolOptions_) return kFailed;
  UsbProgrammerRun run(remote, clock, *toolOptions_, path_, DatamanServiceSetting());
  return run.ProgramUsb();
}

#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/TextFormat.h"

class CDToolOptions;
class DatamanRemote;
class ProgressWindow;
class WaitClock;
struct UsbAnswerFlags;

// One run of the USB programmer ("Dataman Pro USB", programmer type 3)
// through its vendor's remote control: the library loaded, the application
// started and connected, then the device selected, blank-checked, loaded with
// the image and programmed, and the application closed again.
class UsbProgrammerRun {
 public:
  static constexpr char kApplicationFile[] = "pg4uw.exe";
  static constexpr char kRemoteArgument[] = "/enableremote:autoanswer";
  static constexpr int kDefaultWaitSeconds = 10;
  static constexpr int kProgrammingWaitSeconds = 30;

  UsbProgrammerRun(DatamanRemote& remote, WaitClock& clock, const CDToolOptions& options,
                   const QString& imagePath, const QString& service);
  ~UsbProgrammerRun();
  UsbProgrammerRun(const UsbProgrammerRun&) = delete;
  UsbProgrammerRun& operator=(const UsbProgrammerRun&) = delete;

  // The whole run: 0, or 255 after a failure or a cancel (shown).
  std::uint8_t ProgramUsb();

  // True when the library loaded and has every entry point; else it is unloaded again.
  bool LoadRemoteLibrary();
  void UnloadRemoteLibrary();

  // The progress window "Veltrix Jyx: <text>", range 0 to n, step 1.
  void OpenProgress(int textId, int range);
  void StepProgress();
  void SetProgressPos(int pos);
  void CloseProgress();

  // True when the flag became 1 within the seconds (0: 10), a tick a second.
  bool WaitForAnswer(std::int32_t& flag, int textId, int seconds);
  // True when the application said it is ready within 10 seconds.
  bool WaitClientReady();

  // The device type passed on: the text after the option's first "-", or all of it.
  static QString DeviceTypeOf(const QString& option);

 private:
  bool StartAndConnect();
  void HideClient(bool alreadyRunning);
  void ProgramDevice();
  bool ProgrammerConnected();
  bool SelectDevice();
  bool BlankCheck();
  bool CopyToSharedFolder();
  bool LoadImage();
  void Program();
  void CloseClient();
  void Fail(int message, const FormatArgs& args = {});

  DatamanRemote& remote_;
  WaitClock& clock_;
  const CDToolOptions& options_;
  UsbAnswerFlags& flags_;
  QString imagePath_;
  QString service_;
  QString manufacturer_;
  QString deviceType_;
  QString target_;  // the image file the application loads
  std::unique_ptr<ProgressWindow> progress_;
  int progressRange_ = 0;
  int progressPos_ = 0;
  bool cancelled_ = false;
  std::uint8_t result_ = 0;
};

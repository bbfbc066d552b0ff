// The USB programmer's run, step by step as its vendor's remote control
// expects it. Every failure after the connection closes the application
// again; before it, only the connection and the library are closed.
#include "link/UsbProgrammerRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/DatamanRemote.h"
#include "link/ServicePort.h"
#include "link/UsbAnswerFlags.h"
#include "link/WaitClock.h"

namespace {

constexpr int kWaitingForClient = 42121;  // "Waiting for client"
constexpr int kLoadingPromFile = 42122;   // "Loading PROM file"
constexpr int kInitialising = 42123;      // "Initialising..."
// "Error during PROM Blow. No Dataman library functions. ..."
constexpr int kNoLibrary = 42124;
// "Error during PROM Blow. Cannot start Dataman client. ..."
constexpr int kCannotStartClient = 42125;
constexpr int kConnectingToClient = 42126;  // "Connecting to client"
constexpr int kHidingClient = 42127;        // "Hiding client"
// "Error during PROM Blow. Dataman client not ready. ..."
constexpr int kClientNotReady = 42128;
// "Programmer is not connected. ... To retry: ... To cancel: ..."
constexpr int kProgrammerNotConnected = 42129;
constexpr int kSettingPromType = 42130;  // "Setting PROM type"
// "Error During PROM Blow. Unknown Manufacturer "%s" or PROM type "%s". ..."
constexpr int kUnknownDevice = 42131;
constexpr int kCheckingProm = 42132;  // "Checking PROM"
// "PROM insertion test fail. ... select Retry."
constexpr int kInsertionTestFail = 42133;
// "PROM not blank. ... Retry ... Ignore ... Abort ..."
constexpr int kNotBlank = 42134;
constexpr int kCopyingPromFile = 42135;  // "Copying PROM file"
// "Error During PROM Blow. Cannot copy data file to shared directory "%s".\nError: %s ..."
constexpr int kCannotCopy = 42136;
// "Error During PROM Blow. Unknown or invalid data file "%s". ..."
constexpr int kInvalidDataFile = 42137;
// "Manufacturer:\t"%s".\nProm Type:\t"%s".\nFile:\t\t"%s".\n\nStart programming?"
constexpr int kStartProgramming = 42138;
constexpr int kProgramming = 42139;  // "Programming"
// "Programming is taking longer than was estimated.\n\nContinue programming?"
constexpr int kTakingLonger = 42140;
// "Programming successful.\n\nProm Checksum = %d (%08Xh)."
constexpr int kProgrammedWithChecksum = 42141;
// "Programming successful, but checksum cannot be read."
constexpr int kProgrammedNoChecksum = 42142;
// "Error during PROM blow. PROM Programming could not be completed."
constexpr int kProgrammingFailed = 42143;
constexpr int kCancelledByUser = 42144;      // "PROM programming cancelled by user."
constexpr int kClosingClient = 42145;        // "Closing client"
constexpr int kDisconnectingClient = 42146;  // "Disconnecting client"
constexpr int kCannotDisconnect = 42147;     // "Cannot disconnect Dataman client."
// "The Telnet service appears to be in use. ..."
constexpr int kServiceInUse = 42484;

constexpr std::uint8_t kFailed = 255;
constexpr int kProgrammerPolls = 10;  // the first call and 9 more, 250 ms apart
constexpr int kProgrammerPollMs = 250;
constexpr int kTickMs = 1000;
constexpr int kRetryPauseMs = 200;

// The library's entry points, all of which must be present.
constexpr const char* kEntryPoints[] = {
    "CreateClientAndMakeConnectionToServer",
    "CreateServerAndMakeListenToClients",
    "MakeClientConnectionToServer",
    "MakeClientDisconnectionFromServer",
    "MakeClientServertCloseConnectionAndFree",
    "SendOperationResultToServer",
    "SendLineToServer",
    "ClientServerObjectExists",
    "ClientConnectionIsClosed",
    "ServerHasConnectedClient",
    "EnableWriteEventsToLog",
    "GetCurrentPort",
    "GetCurrentAddr",
    "ClientServerProcessMessages",
    "SEND_CMD_BringToFront",
    "SEND_CMD_ShowMainForm",
    "SEND_CMD_HideMainForm",
    "SEND_CMD_BlankCheckDevice",
    "SEND_CMD_ReadDevice",
    "SEND_CMD_VerifyDevice",
    "SEND_CMD_ProgramDevice",
    "SEND_CMD_EraseDevice",
    "SEND_CMD_RepeatLastDevOperation",
    "SEND_CMD_Stop",
    "SEND_CMD_CloseApp",
    "SEND_CMD_SelectDevice",
    "SEND_CMD_EPROMFLASH_AutoSelect",
    "SEND_CMD_PROCESS_CMDLINE",
    "SEND_CMD_LoadProject",
    "SEND_CMD_LoadFile",
    "SEND_CMD_GetProgStatus",
    "SEND_CMD_Quest_is_Client_Ready",
    "SEND_CMD_WBUFFER",
    "SEND_CMD_RBUFFER",
    "SEND_CMD_GetDev_Checksum",
    "GetCommandStringFromFIFO",
    "SEND_CMD_GetProgrammerConnectedStatus",
};

QByteArray EightBit(const QString& text) { return text.toLocal8Bit(); }

// Two folders are one when they lead to the same place (links followed).
bool IsSameFolder(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  const QString cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

}  // namespace

UsbProgrammerRun::UsbProgrammerRun(DatamanRemote& remote, WaitClock& clock, const CDToolOptions& options,
                                   const QString& imagePath, const QString& service)
    : remote_(remote),
      clock_(clock),
      options_(options),
      flags_(UsbAnswerFlags::Get()),
      imagePath_(imagePath),
      service_(service) {}

UsbProgrammerRun::~UsbProgrammerRun() = default;

QString UsbProgrammerRun::DeviceTypeOf(const QString& option) {
  const qsizetype dash = option.indexOf(QLatin1Char('-'));
  return dash < 0 ? option : option.mid(dash + 1);
}

bool UsbProgrammerRun::LoadRemoteLibrary() {
  if (!remote_.LoadLibrary()) return false;
  for (const char* name : kEntryPoints) {
    if (!remote_.HasEntryPoint(name)) {
      remote_.UnloadLibrary();
      return false;
    }
  }
  return true;
}

void UsbProgrammerRun::UnloadRemoteLibrary() {
  remote_.MakeClientServertCloseConnectionAndFree();
  remote_.UnloadLibrary();
}

void UsbProgrammerRun::OpenProgress(int textId, int range) {
  CloseProgress();
  const QString text = LoadText(textId);
  progress_ = UiServices::Get().OpenProgress(QStringLiteral("Veltrix Jyx: ") + text);
  progressRange_ = range;
  progressPos_ = 0;
  if (!progress_) return;
  // The run never looks for a cancel in these windows: no button to offer one.
  progress_->HideCancel();
  progress_->SetText(text);
  progress_->SetRange(0, range);
  progress_->SetStep(1);
}

void UsbProgrammerRun::StepProgress() {
  ++progressPos_;
  if (progress_) progress_->StepIt();
}

void UsbProgrammerRun::SetProgressPos(int pos) {
  UiServices::Get().ProcessEvents();
  progressPos_ = pos;
  if (!progress_) return;
  progress_->SetPos(pos);
  progress_->SetPercent(progressRange_ > 0 ? pos * 100 / progressRange_ : 100);
}

void UsbProgrammerRun::CloseProgress() { progress_.reset(); }

bool UsbProgrammerRun::WaitForAnswer(std::int32_t& flag, int textId, int seconds) {
  if (seconds <= 0) seconds = kDefaultWaitSeconds;
  OpenProgress(textId, seconds);
  for (int left = seconds; flag == 0 && left > 0; --left) {
    UiServices::Get().ProcessEvents();
    clock_.Sleep(kTickMs);
    StepProgress();
  }
  SetProgressPos(seconds);
  CloseProgress();
  return flag == 1;
}

bool UsbProgrammerRun::WaitClientReady() {
  flags_.clientReady = 0;
  OpenProgress(kWaitingForClient, kDefaultWaitSeconds);
  for (int i = 0; i < kDefaultWaitSeconds && flags_.clientReady != 1; ++i) {
    remote_.SEND_CMD_Quest_is_Client_Ready();
    UiServices::Get().ProcessEvents();
    clock_.Sleep(kTickMs);
    StepProgress();
  }
  SetProgressPos(kDefaultWaitSeconds);
  CloseProgress();
  return flags_.clientReady == 1;
}

void UsbProgrammerRun::Fail(int message, const FormatArgs& args) {
  ShowUserMessage(message, args);
  result_ = kFailed;
}

std::uint8_t UsbProgrammerRun::ProgramUsb() {
  BusyScope busy;
  result_ = 0;
  cancelled_ = false;
  if (!StartAndConnect()) return kFailed;

  if (!WaitClientReady()) {
    Fail(kClientNotReady);
  } else {
    ProgramDevice();
    if (cancelled_) {
      ShowUserMessage(kCancelledByUser, {}, MessageButtons::Ok, MessageIcon::Error);
      result_ = kFailed;
    }
  }
  CloseClient();
  return result_;
}

// Steps 1 to 7: the library, the service, the application, the server, the
// connection and the hidden window. False when the run ended (shown).
bool UsbProgrammerRun::StartAndConnect() {
  OpenProgress(kInitialising, 5);
  StepProgress();
  if (!LoadRemoteLibrary()) {
    CloseProgress();
    ShowUserMessage(kNoLibrary);
    return false;
  }
  StepProgress();
  if (!IsServicePortFree(service_)) {
    ShowUserMessage(kServiceInUse);
    CloseProgress();
    UnloadRemoteLibrary();
    return false;
  }

  const QString program =
      QDir(remote_.ProgramFilesFolder())
          .filePath(QStringLiteral("Dataman/Dataman-Pro/") + QLatin1String(kApplicationFile));
  qint64 processId = 0;
  const bool alreadyRunning = remote_.CountProcesses(QLatin1String(kApplicationFile), &processId) > 0;
  StepProgress();
  if (!alreadyRunning) {
    if (!remote_.StartApplication(program, {QLatin1String(kRemoteArgument)})) {
      ShowUserMessage(kCannotStartClient);
      CloseProgress();
      UnloadRemoteLibrary();
      return false;
    }
    remote_.CountProcesses(QLatin1String(kApplicationFile), &processId);
  }

  StepProgress();
  flags_.connected = 0;
  DatamanRemote::Callbacks callbacks;
  callbacks.answer = [this](const QByteArray& answer) { flags_.Apply(answer); };
  callbacks.connected = [this]() { flags_.connected = 1; };
  callbacks.disconnected = [this]() { flags_.disconnected = 1; };
  remote_.CreateServerAndMakeListenToClients(callbacks, service_);
  StepProgress();
  CloseProgress();

  if (!WaitForAnswer(flags_.connected, kConnectingToClient, kDefaultWaitSeconds)) {
    ShowUserMessage(kCannotStartClient);
    UnloadRemoteLibrary();
    return false;
  }
  HideClient(alreadyRunning);
  return true;
}

void UsbProgrammerRun::HideClient(bool alreadyRunning) {
  OpenProgress(kHidingClient, 4);
  remote_.SEND_CMD_HideMainForm();
  StepProgress();
  clock_.Sleep(kTickMs);
  StepProgress();
  remote_.SEND_CMD_HideMainForm();
  StepProgress();
  // An application that was already running may still be busy with a device.
  if (alreadyRunning) remote_.SEND_CMD_Stop();
  StepProgress();
  CloseProgress();
}

// Steps 9 to 15; a step that fails returns with its message shown.
void UsbProgrammerRun::ProgramDevice() {
  if (!ProgrammerConnected()) return;
  if (!SelectDevice()) return;
  if (!BlankCheck()) return;
  if (!WaitClientReady()) {
    Fail(kClientNotReady);
    return;
  }
  if (!CopyToSharedFolder()) return;
  if (!LoadImage()) return;
  Program();
}

bool UsbProgrammerRun::ProgrammerConnected() {
  bool connected = remote_.SEND_CMD_GetProgrammerConnectedStatus() != 0;
  for (int poll = 1; poll < kProgrammerPolls && !connected; ++poll) {
    clock_.Sleep(kProgrammerPollMs);
    connected = remote_.SEND_CMD_GetProgrammerConnectedStatus() != 0;
  }
  while (!connected) {
    if (ShowUserMessage(kProgrammerNotConnected, {}, MessageButtons::RetryCancel, MessageIcon::Question) !=
        kAnswerRetry) {
      UiServices::Get().ProcessEvents();
      cancelled_ = true;
      break;
    }
    connected = remote_.SEND_CMD_GetProgrammerConnectedStatus() != 0;
  }
  remote_.SEND_CMD_HideMainForm();
  return connected;
}

bool UsbProgrammerRun::SelectDevice() {
  manufacturer_ = options_.GetDPPromManuf();
  deviceType_ = DeviceTypeOf(options_.GetDPPromType());
  flags_.deviceSelected = 0;
  remote_.SEND_CMD_SelectDevice(EightBit(manufacturer_), EightBit(deviceType_));
  if (!WaitForAnswer(flags_.deviceSelected, kSettingPromType, kDefaultWaitSeconds)) {
    Fail(kUnknownDevice, {manufacturer_, deviceType_});
    return false;
  }
  return true;
}

// True when the device is blank (or the engineer chose to program it anyway).
bool UsbProgrammerRun::BlankCheck() {
  for (;;) {
    flags_.insertionError = 0;
    flags_.blankCheck = 0;
    remote_.SEND_CMD_BlankCheckDevice();
    const bool blank = WaitForAnswer(flags_.blankCheck, kCheckingProm, kDefaultWaitSeconds);
    bool repeat = false;
    if (flags_.insertionError == -1) {
      if (ShowUserMessage(kInsertionTestFail, {}, MessageButtons::RetryCancel, MessageIcon::Question) ==
          kAnswerRetry) {
        repeat = true;
      } else {
        cancelled_ = true;
      }
    } else if (!blank) {
      const int answer =
          ShowUserMessage(kNotBlank, {}, MessageButtons::AbortRetryIgnore, MessageIcon::Question);
      if (answer == kAnswerRetry) {
        repeat = true;
      } else if (answer == kAnswerIgnore) {
        flags_.blankCheck = 1;
      } else {
        cancelled_ = true;
      }
    }
    remote_.SEND_CMD_Stop();
    if (!repeat) break;
    clock_.Sleep(kRetryPauseMs);
  }
  remote_.SEND_CMD_Stop();
  // A cancel at the insertion test ends the run even when the check itself passed.
  return !cancelled_ && flags_.blankCheck == 1;
}

// The application loads the image from the shared folder: a copy goes there
// unless that folder is the image's own.
bool UsbProgrammerRun::CopyToSharedFolder() {
  const QFileInfo image(imagePath_);
  const QString imageFolder = image.absolutePath();
  const QString option = options_.GetDPClientPath();
  const QString sharedFolder = option.isEmpty() ? imageFolder : option;
  if (IsSameFolder(imageFolder, sharedFolder)) {
    target_ = image.absoluteFilePath();
    return true;
  }
  target_ = QDir(sharedFolder).filePath(image.fileName());

  OpenProgress(kCopyingPromFile, 3);
  StepProgress();
  QString error;
  QFile source(imagePath_);
  SaveFile copy(target_);
  if (!source.open(QIODevice::ReadOnly)) {
    error = source.errorString();
  } else if (!copy.open(QIODevice::WriteOnly)) {
    error = copy.errorString();
  } else {
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
      error = source.errorString();
    } else if (copy.write(bytes) != bytes.size() || !copy.commit()) {
      error = copy.errorString();
    }
  }
  if (!error.isEmpty()) {
    copy.cancelWriting();
    CloseProgress();
    Fail(kCannotCopy, {target_, error});
    return false;
  }
  StepProgress();
  // A read-only target keeps its permissions through the rename; the copy is made writable again.
  QFile::setPermissions(target_,
                        QFile::permissions(target_) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  StepProgress();
  CloseProgress();
  return true;
}

bool UsbProgrammerRun::LoadImage() {
  flags_.fileLoaded = 0;
  remote_.SEND_CMD_LoadFile(QFile::encodeName(target_));
  if (!WaitForAnswer(flags_.fileLoaded, kLoadingPromFile, kDefaultWaitSeconds)) {
    Fail(kInvalidDataFile, {target_});
    return false;
  }
  return true;
}

void UsbProgrammerRun::Program() {
  if (ShowUserMessage(kStartProgramming, {manufacturer_, deviceType_, target_}, MessageButtons::OkCancel,
                      MessageIcon::Question) != kAnswerOk) {
    cancelled_ = true;
    return;
  }
  remote_.SEND_CMD_ProgramDevice();
  flags_.programming = 0;
  for (;;) {
    remote_.SEND_CMD_GetProgStatus();
    if (WaitForAnswer(flags_.programming, kProgramming, kProgrammingWaitSeconds) || flags_.programming != 0)
      break;
    if (ShowUserMessage(kTakingLonger, {}, MessageButtons::YesNo, MessageIcon::Question) != kAnswerYes) {
      remote_.SEND_CMD_Stop();
      remote_.SEND_CMD_Stop();
      cancelled_ = true;
      break;
    }
  }
  remote_.SEND_CMD_Stop();

  if (flags_.programming == 1) {
    std::uint32_t checksum = 0;
    if (remote_.SEND_CMD_GetDev_Checksum(0, &checksum) == 0) {
      ShowUserMessage(kProgrammedWithChecksum, {static_cast<int>(checksum), checksum}, MessageButtons::Ok,
                      MessageIcon::Information);
    } else {
      ShowUserMessage(kProgrammedNoChecksum, {}, MessageButtons::Ok, MessageIcon::Information);
    }
    cancelled_ = false;
  } else {
    ShowUserMessage(kProgrammingFailed, {}, MessageButtons::Ok, MessageIcon::Information);
    result_ = kFailed;
  }
}

void UsbProgrammerRun::CloseClient() {
  OpenProgress(kClosingClient, 3);
  flags_.disconnected = 0;
  remote_.SEND_CMD_CloseApp();
  StepProgress();
  clock_.Sleep(kTickMs);
  StepProgress();
  remote_.SEND_CMD_CloseApp();
  StepProgress();
  CloseProgress();
  if (!WaitForAnswer(flags_.disconnected, kDisconnectingClient, kDefaultWaitSeconds)) {
    ShowUserMessage(kCannotDisconnect, {}, MessageButtons::Ok, MessageIcon::Information);
    result_ = kFailed;
  }
  remote_.MakeClientServertCloseConnectionAndFree();
  UnloadRemoteLibrary();
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "link/CPSerialPort.h"
#include "link/HandsetGuardArguments.h"
#include "link/HandsetSession.h"
#include "link/SerialLinkSettings.h"

class ControllerActivity;
class CPPromBlow;

// The controller link: made for one controller command (Send, Retrieve,
// Convert, View Differences) and deleted when it ends. It owns the port to
// the controller's handset port, the handset exchange on it, the
// "Communicating with controller.." window and the PROM image reader, which
// it publishes (CPPromBlow::Current) while it exists.
//
// Every transfer goes: construct, ShowCommunicatingDialog, OpenPort,
// ConnectController, "PIC" and CheckControllerFirmware, the command's own
// steps ("CIC" and CheckConfigurationIdentity where identities are compared),
// then the port is closed and the link destroyed. Steps return 0 or 1 and
// show their own message where they fail, so callers only stop.
class CPProgController {
 public:
  // Shows the handset window modally on the link's port; the forms register
  // it at start-up. Without one nothing is shown.
  using HandsetWindowFunction = std::function<void(CPSerialPort* port)>;
  static void SetHandsetWindow(HandsetWindowFunction show);

  // Part numbers as ParseFirmwarePartNumber reads them.
  static constexpr int kPartKX512 = 512;
  // Send and the hex-dump retrieval need KX512 issue 5.
  static constexpr int kSendLowestIssue = 5;
  static constexpr int kFirmwareTooOldForSend = 41856;

  CPProgController();
  virtual ~CPProgController();
  CPProgController(const CPProgController&) = delete;
  CPProgController& operator=(const CPProgController&) = delete;

  // Opens the communicating window; moveDown places it lower (View Differences).
  void ShowCommunicatingDialog(bool moveDown);
  // 0 open, 1 failed (shown; the port is closed).
  int OpenPort();
  // 0 connected, 1 not.
  int ConnectController();
  // Judges the "PIC" reply: 0 passed, 1 refused (shown unless quiet). With
  // `compareWithImage` the firmware named by the image's item 1 must match.
  int CheckControllerFirmware(const QString& reply, int lowestIssue, int messageId, bool quiet,
                              bool compareWithImage);
  // Judges the "CIC" reply against the image's EM number text: 1 go on, 0 stop.
  int CheckConfigurationIdentity(const QString& imageText, const QString& reply, bool comparison);

  // Send configuration, in two halves. PrepareSend loads the image, checks
  // the controller and starts its load sequence: 1 ready (port left open),
  // 0 not (port closed, shown).
  int PrepareSend(const QString& emText, const QString& imagePath);
  // Sends the Intel-hex lines and judges the load: 0 loaded and taken into
  // use, non-zero otherwise. The port is closed afterwards.
  int SendConfiguration();
  // 0 when the load reply says success and the engineer wants it used, else 1.
  int ShowLoadResult(const QString& reply);
  // "USE=": 0 success, 1 failure (shown). `pressed`: the engineer has just
  // pressed the level 3 button, so no reminder is needed.
  int UseNewConfiguration(bool pressed);

  // The code of an item-format name of the comparison rules; 0 when unknown.
  static int ItemFormatCode(const QString& name);
  static int ItemFormatCount();

  // The texts kept by the firmware check, for the incompatibility message.
  QString ControllerPart() const { return controllerPart_; }
  QString ControllerIssue() const { return controllerIssue_; }
  QString ImagePart() const { return imagePart_; }
  QString ImageIssue() const { return imageIssue_; }

  CPSerialPort* Port() const { return port_.get(); }
  CPPromBlow& Reader() { return *reader_; }
  ControllerActivity& Activity();
  HandsetSession& Session() { return session_; }
  bool IsCancelled() const;

  // The wait after "LOD=" is eight pauses of this many ms (tests shorten it).
  void SetLoadPreparationPauseMs(int ms) { loadPauseMs_ = ms; }

  // The copy of a send's lines, in the current folder.
  static constexpr char kSendCopyName[] = "download.dmp";

 private:
  void ClosePort();
  int FailSend();
  void ShowHandsetWindow();
  // Step 3 of the firmware check: the image's part and issue from its item 1.
  bool ReadImageFirmware(int& imagePart);
  // Sends every line, keeping a copy; false when a line could not be sent.
  bool SendLines(QStringList& copy, bool& cancelled);
  void WriteSendCopy(const QStringList& copy);
  QString ReadLoadReply();

  SerialLinkSettings settings_;
  int bufferSize_ = 300000;
  int uploadRetries_ = 8;
  int retryTotal_ = 0;
  SerialPortHandle port_;
  HandsetSession session_;
  std::unique_ptr<ControllerActivity> activity_;
  std::unique_ptr<CPPromBlow> reader_;
  HandsetGuardArguments guards_;
  int loadPauseMs_ = 1000;

  // Retrieval state (hex dump and item stream).
  QStringList textArray_;
  QByteArray retrieved_;
  int readPosition_ = 0;
  std::uint16_t lastRecordCount_ = 0;
  std::uint16_t lastRecordAddress_ = 0;

  QString controllerPart_;
  QString controllerIssue_;
  QString imagePart_;
  QString imageIssue_;
  QString imagePartText_;
};

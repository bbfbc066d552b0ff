#include "link/CPProgController.h"

#include <QDir>
#include <QElapsedTimer>
#include <thread>

#include "datamodel/ConfigDocText.h"
#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPPromBlow.h"
#include "link/ControllerActivity.h"
#include "link/ControllerHandshake.h"
#include "link/HandsetTrace.h"
#include "link/SerialPortDevices.h"

namespace {

// Ours, naming the port as the options do, by number and device: "Failed to
// open the Serial Port %d (%s) for communicating with the controller. ..."
constexpr int kCannotOpenPort = 93551;
constexpr int kNoHandshaking = 41813;  // "Failed to apply hardware handshaking to PC communication port"
constexpr int kNoDtr = 41814;          // "Failed to apply DTR to communication port"
// "The controller response %s to the CIC handset command is invalid.\n\nDownload will be terminated "
constexpr int kInvalidCicReply = 41858;
// "The current controller configuration has a different EM number to the one ... selected for download. ..."
constexpr int kOtherEmForDownload = 41859;
// "The current controller configuration has a different EM number ... for comparison of handset changes. ..."
constexpr int kOtherEmForComparison = 41899;
// "The Configuration in the controller has the same issue state information as the one which about to be ..."
constexpr int kSameIssue = 41861;
// "The configuration in the controller is at a later issue state than the one which is about to be ..."
constexpr int kControllerLater = 41862;
// "Unable to Separate EM number and Issue ... Continue With Upload/Download?"
constexpr int kCannotSeparateIssue = 41909;
// "The function should not be performed because the Controller Firmware Type is %s and the ..."
constexpr int kOtherFirmwareType = 41905;
// "Jyx cannot be used to transfer the configuration file to/from this Controller. ..."
constexpr int kFamilyNotServed = 42371;

// "A handset dialogue will now be displayed. ..."
constexpr int kHandsetDialogue = 41863;
// "The controller has failed to respond to commands to start the configuration load sequence. ..."
constexpr int kNoLoadStart = 41864;
constexpr int kRecordNumber = 41866;  // "Please Wait Downloading Configuration data - Record number %d"
constexpr int kSentAskUse = 41876;  // "The configuration data has been successfully transmitted ... use ...?"
constexpr int kNowInUse = 41877;    // "The transmitted configuration data is now available for use ..."
constexpr int kUseFailed = 41878;   // "Controller has failed to use the new configuration data. ..."
constexpr int kNoValidData = 41879;         // "Controller has no valid configuration data to load . ..."
constexpr int kUnknownUseReply = 41880;     // "Unknown controller response to the USE command."
constexpr int kControllerResponse = 41831;  // "Controller Response  : "
constexpr int kSendSucceeded =
    41886;  // "Configuration data has been successfully loaded from the PC to the controller."
constexpr int kSendFailed = 41887;  // "No configuration data has been loaded from the PC to the controller."
constexpr int kPreparing = 41889;   // "Please Wait - Controller is preparing to receive configuration data"
// "Incompatibility between Controller Firmware KX%s Issue %s and\nConfiguration Firmware KX%s Issue %s ..."
constexpr int kIncompatible = 41904;
// The same without the configuration's issue, when the image gave none.
constexpr int kIncompatibleNoIssue = 42027;
// "The copy of the sent lines could not be written to %s: %s"
constexpr int kCopyNotWritten = 90302;

constexpr int kPreparationPauses = 8;
constexpr int kLoadReplyReads = 10;
constexpr int kRetrievedBufferSize = 20000;
constexpr int kTextArrayReserve = 200;
constexpr char kSuccessCode[] = "00000001";
constexpr char kIncompatibleCode[] = "FFFFFFF4";

struct LoadFailure {
  const char* code;
  int message;
};

// Failure codes of the load reply, tested in this order.
constexpr LoadFailure kLoadFailures[] = {
    {"FFFFFFFF", 41867},  // "Timeout has been detected when loading configuration data"
    {"FFFFFFFE", 41868},  // "ASCII to binary conversion failure when loading configuration data"
    {"FFFFFFFD", 41869},  // "Address wrong when loading configuration data"
    {"FFFFFFFC", 41870},  // "Bad end of record detected when loading configuration data"
    {"FFFFFFFB", 41871},  // "Unknown record type detected when loading configuration data"
    {"FFFFFFFA", 41872},  // "Invalid intel Hex record checksum when loading configuration data"
    {"FFFFFFF9", 41883},  // "Dursa has insufficient RAM fitted to receive the configuration data."
    {"FFFFFFF6", 41873},  // "Invalid configuration checksum when loading configuration data"
    {"FFFFFFF5", 41874},  // "Invalid Configuration item when loading configuration data"
};
constexpr int kUnknownLoadFailure = 41875;  // "Unknown reason for failure reported by Controller ..."

struct ItemFormat {
  const char* name;
  int code;
};

// The item formats of the View Differences rules; the name of 35 ends with a blank.
constexpr ItemFormat kItemFormats[] = {
    {"FAZBIT", 1},   {"FAZDEC", 2},       {"FAZINT", 3},        {"FIXED", 4},    {"FX2INT", 5},
    {"FXFINT", 6},   {"IGNORE1", 7},      {"INTBIT", 8},        {"INTDEC", 9},   {"INTFAZ", 10},
    {"INTHEX", 11},  {"INTINT", 12},      {"NFZBIT", 13},       {"NONINT", 14},  {"NX2INT", 15},
    {"NX4DEC", 16},  {"NX4INT", 17},      {"NX32INT", 18},      {"XCDT", 19},    {"XDATE", 20},
    {"XDGP", 21},    {"XDETF0", 22},      {"XDETF1", 23},       {"XPCA", 24},    {"XTDY", 25},
    {"XTSD", 26},    {"XTSH", 27},        {"XTTB", 28},         {"RLMDATA", 29}, {"NX5INT", 30},
    {"UNKNOWN", 31}, {"XCDT1", 32},       {"XKRT", 33},         {"NONDEC", 34},  {"NX8AINT ", 35},
    {"NXPINT", 36},  {"LRTNX8X6INT", 37}, {"LRTNX6INTINT", 38}, {"NX3INT", 39},  {"NX3DEC1", 40},
    {"NX3DEC2", 41}, {"LLFINTBIT", 42},
};

const QHash<QString, int>& ItemFormats() {
  static const QHash<QString, int> formats = [] {
    QHash<QString, int> map;
    for (const ItemFormat& format : kItemFormats) map.insert(QString::fromLatin1(format.name), format.code);
    return map;
  }();
  return formats;
}

CPProgController::HandsetWindowFunction& RegisteredHandsetWindow() {
  static CPProgController::HandsetWindowFunction show;
  return show;
}

// Reads a reply the way the controller's C formats describe it: a blank in
// the pattern takes any run of white space (none included), a number may
// carry a sign. Numbers beyond a billion are held there.
class ReplyScanner {
 public:
  explicit ReplyScanner(const QString& text) : text_(text) {}

  bool Literal(QLatin1StringView literal) {
    for (const char c : literal) {
      if (c == ' ') {
        SkipSpace();
      } else if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char(c)) {
        ++pos_;
      } else {
        return false;
      }
    }
    return true;
  }

  bool Number(long long& value) {
    SkipSpace();
    qsizetype at = pos_;
    bool negative = false;
    if (at < text_.size() && (text_.at(at) == u'+' || text_.at(at) == u'-'))
      negative = text_.at(at++) == u'-';
    const qsizetype digitsStart = at;
    value = 0;
    while (at < text_.size() && text_.at(at) >= u'0' && text_.at(at) <= u'9') {
      value = std::min<long long>(value * 10 + (text_.at(at).unicode() - u'0'), kLimit);
      ++at;
    }
    if (at == digitsStart) return false;
    if (negative) value = -value;
    pos_ = at;
    return true;
  }

  // Up to `width` characters that are not white space.
  bool Word(int width, QString& word) {
    SkipSpace();
    const qsizetype start = pos_;
    while (pos_ < text_.size() && pos_ - start < width && !text_.at(pos_).isSpace()) ++pos_;
    word = text_.mid(start, pos_ - start);
    return !word.isEmpty();
  }

 private:
  static constexpr long long kLimit = 1000000000;
  void SkipSpace() {
    while (pos_ < text_.size() && text_.at(pos_).isSpace()) ++pos_;
  }
  const QString& text_;
  qsizetype pos_ = 0;
};

// "PIC:" + number + " ISS" + number, with or without "KX" before the part.
bool MatchesPicReply(const QString& reply, bool withKx) {
  ReplyScanner scan(reply);
  long long part = 0;
  long long issue = 0;
  return scan.Literal(withKx ? QLatin1StringView("PIC:KX") : QLatin1StringView("PIC:")) &&
         scan.Number(part) && scan.Literal(QLatin1StringView(" ISS")) && scan.Number(issue);
}

// The leading number of a text, as the controllers' issue texts are read: 0 when there is none.
long long LeadingNumber(const QString& text) {
  ReplyScanner scan(text);
  long long value = 0;
  return scan.Number(value) ? value : 0;
}

// issue.version as one value: issue x 4096 + version.
long long IssueValue(const QString& identity) {
  const QString issueText = identity.mid(identity.indexOf(QLatin1Char(' ')) + 1).trimmed();
  const qsizetype dot = issueText.indexOf(QLatin1Char('.'));
  const long long issue = LeadingNumber(dot >= 0 ? issueText.left(dot) : issueText);
  const long long version = dot >= 0 ? LeadingNumber(issueText.mid(dot + 1)) : 0;
  return issue * 4096 + version;
}

}  // namespace

void CPProgController::SetHandsetWindow(HandsetWindowFunction show) {
  RegisteredHandsetWindow() = std::move(show);
}

int CPProgController::ItemFormatCode(const QString& name) { return ItemFormats().value(name, 0); }

int CPProgController::ItemFormatCount() { return static_cast<int>(ItemFormats().size()); }

CPProgController::CPProgController()
    : reader_(std::make_unique<CPPromBlow>()),
      guards_(HandsetGuardArguments::Load()),
      retrieved_(kRetrievedBufferSize, '\0') {
  textArray_.reserve(kTextArrayReserve);
  CPPromBlow::SetCurrent(reader_.get());
}

CPProgController::~CPProgController() {
  ClosePort();
  activity_.reset();
  if (CPPromBlow::Current() == reader_.get()) CPPromBlow::SetCurrent(nullptr);
}

void CPProgController::ShowCommunicatingDialog(bool moveDown) {
  activity_ = ControllerActivity::Open(moveDown);
}

ControllerActivity& CPProgController::Activity() {
  if (!activity_) ShowCommunicatingDialog(false);
  return *activity_;
}

bool CPProgController::IsCancelled() const { return activity_ && activity_->IsCancelled(); }

void CPProgController::ClosePort() {
  session_.SetPort(nullptr);
  port_.reset();
}

void CPProgController::AttachPort(CPSerialPort* port) {
  ClosePort();
  port_.reset(port);
  session_.SetPort(port);
}

int CPProgController::OpenPort() {
  ClosePort();
  const CDToolOptions& options = *CDToolOptions::GetInstance();
  settings_ = SerialLinkSettings::ForController(options);
  bufferSize_ = options.GetControllerFileBufSize();
  uploadRetries_ = options.GetControllerViewDiffsRetryLimit();
  HandsetTrace::Step(QStringLiteral("Controller link: opening port %1 at %2 baud")
                         .arg(settings_.portNumber)
                         .arg(settings_.baudRate));
  port_.reset(settings_.Open());
  int failure = 0;
  if (port_->Status() != kSerialOk) {
    ShowUserMessage(kCannotOpenPort, {settings_.portNumber, SerialPortDevices::PathFor(settings_.PortIndex()),
                                      port_->Status()});
    ClosePort();
    return 1;
  }
  if (port_->UseRtsCts(true) != kSerialOk) {
    failure = kNoHandshaking;
  } else if (port_->SetDtr(true) != kSerialOk) {
    failure = kNoDtr;
  }
  if (failure != 0) {
    ShowUserMessage(failure);
    ClosePort();
    return 1;
  }
  session_.SetPort(port_.get());
  return 0;
}

int CPProgController::ConnectController() {
  if (!port_) return 1;
  return ControllerHandshake::Connect(*port_, settings_.connectAttempts, Activity());
}

bool CPProgController::ReadImageFirmware(int& imagePart) {
  QString partText = QStringLiteral("KX512");
  int issue = 0;
  bool fromImage = false;
  const QByteArray* store = reader_->GetStore(false);
  // Item 1's record: id, offset, length, then the part text and the issue.
  constexpr int kPartAt = 6;
  constexpr int kPartLength = 5;
  if (store && store->size() >= kPartAt + kPartLength + 1 && store->at(0) == 1 && store->at(1) == 0) {
    partText = QString::fromLatin1(store->mid(kPartAt, kPartLength));
    issue = static_cast<std::uint8_t>(store->at(kPartAt + kPartLength));
    fromImage = true;
  }
  int number = 0;
  const bool known = ParseFirmwarePartNumber(partText, &number);
  imagePart = known ? number : -1;
  imagePart_ = known ? QString::number(number) : partText;
  imageIssue_ = QString::number(issue);
  imagePartText_ = partText;
  return fromImage && known;
}

int CPProgController::CheckControllerFirmware(const QString& reply, int lowestIssue, int messageId,
                                              bool quiet, bool compareWithImage) {
  if (IsFamilyNotServed(reply)) {
    ShowUserMessage(kFamilyNotServed);
    return 1;
  }
  ReplyScanner scan(reply);
  QString partText;
  long long issue = 0;
  const bool both = scan.Literal(QLatin1StringView("PIC:")) && scan.Word(5, partText) &&
                    scan.Literal(QLatin1StringView(" ISS")) && scan.Number(issue);
  int part = 0;
  const bool partKnown = both && ParseFirmwarePartNumber(partText, &part);
  bool passed = partKnown && !(part == kPartKX512 && issue < lowestIssue);
  if (partKnown) {
    controllerPart_ = QString::number(part);
    controllerIssue_ = QString::number(issue);
  }
  if (!passed) {
    if (!quiet) ShowUserMessage(messageId);
    return 1;
  }
  if (compareWithImage) {
    int imagePart = -1;
    if (ReadImageFirmware(imagePart) && imagePart != part) {
      if (ShowUserMessage(kOtherFirmwareType, {partText, imagePartText_}, MessageButtons::YesNo,
                          MessageIcon::Question) != kAnswerYes) {
        passed = false;
      }
    }
  }
  return passed ? 0 : 1;
}

int CPProgController::CheckConfigurationIdentity(const QString& imageText, const QString& reply,
                                                 bool comparison) {
  static const QString kCicPrefix = QStringLiteral("CIC:");
  if (!reply.startsWith(kCicPrefix)) {
    ShowUserMessage(kInvalidCicReply, {reply});
    return 0;
  }
  const QString controller = reply.mid(kCicPrefix.size());
  const auto yes = [](int answer) { return answer == kAnswerYes ? 1 : 0; };
  const qsizetype controllerBlank = controller.indexOf(QLatin1Char(' '));
  const qsizetype imageBlank = imageText.indexOf(QLatin1Char(' '));
  if (controllerBlank < 0 || imageBlank < 0) {
    return yes(ShowUserMessage(kCannotSeparateIssue, {controller, imageText}, MessageButtons::YesNo,
                               MessageIcon::Question));
  }
  const QString controllerEm = controller.left(controllerBlank);
  const QString imageEm = imageText.left(imageBlank);
  if (controllerEm != imageEm) {
    return yes(ShowUserMessage(comparison ? kOtherEmForComparison : kOtherEmForDownload,
                               {controllerEm, imageEm}, MessageButtons::YesNo, MessageIcon::Question));
  }
  if (comparison) return 1;
  const long long controllerIssue = IssueValue(controller);
  const long long imageIssue = IssueValue(imageText);
  if (controllerIssue == imageIssue) {
    ShowUserMessage(kSameIssue);
    return 0;
  }
  if (imageIssue > controllerIssue) return 1;
  return yes(ShowUserMessage(kControllerLater, {controller, imageText}, MessageButtons::YesNo,
                             MessageIcon::Question));
}

void CPProgController::ShowHandsetWindow() {
  ShowUserMessage(kHandsetDialogue);
  OpenHandsetWindow();
}

void CPProgController::OpenHandsetWindow() {
  if (RegisteredHandsetWindow()) RegisteredHandsetWindow()(port_.get());
}

bool CPProgController::IsFamilyNotServed(const QString& picReply) {
  return MatchesPicReply(picReply, false) && !MatchesPicReply(picReply, true);
}

int CPProgController::FailSend() {
  ClosePort();
  ShowUserMessage(kSendFailed);
  return 0;
}

int CPProgController::PrepareSend(const QString& emText, const QString& imagePath) {
  if (reader_->LoadWithProgress(imagePath) != 0) return FailSend();
  if (OpenPort() != 0) return 0;
  if (ConnectController() != 0) return FailSend();
  QString reply;
  if (session_.SendCommand(QStringLiteral("PIC"), reply, 0, 0, false) != 0) return FailSend();
  if (CheckControllerFirmware(reply, kSendLowestIssue, kFirmwareTooOldForSend, false, true) != 0) {
    return FailSend();
  }
  if (session_.SendCommand(QStringLiteral("CIC"), reply, 0, 0, false) != 0) return FailSend();
  if (CheckConfigurationIdentity(emText, reply, false) == 0) return FailSend();
  ShowHandsetWindow();
  if (session_.SendCommand(guards_.LoadCommand(), reply, 0, 1, true) != 0) {
    ShowUserMessage(kNoLoadStart);
    return FailSend();
  }
  for (int pause = 0; pause < kPreparationPauses; ++pause) {
    CPSerialPort::WaitMs(port_.get(), loadPauseMs_);
    Activity().ShowProgress(LoadText(kPreparing), false);
    if (IsCancelled()) return FailSend();
  }
  return 1;
}

// Each line is followed by a wait of nine bit times for each of its
// characters and its CR, so that the controller's receive queue keeps up.
bool CPProgController::SendLines(QStringList& copy, bool& cancelled) {
  bool allSent = true;
  const long baud = port_ ? port_->LineSettings().baudRate : 0;
  int count = 0;
  for (QString line = reader_->GetNextHexLine(true);; line = reader_->GetNextHexLine(false)) {
    if (line.isEmpty()) {
      const QString end = QString::fromLatin1(CPPromBlow::kEndLine);
      copy.append(end);
      if (session_.SendLine(end) != 0) allSent = false;
      break;
    }
    copy.append(line);
    QElapsedTimer paced;
    paced.start();
    if (session_.SendLine(line) != 0) allSent = false;
    if (baud > 0) {
      const qint64 lineNs = (line.size() + 1) * 9LL * 1000000000LL / baud;
      const qint64 left = lineNs - paced.nsecsElapsed();
      if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    ++count;
    if (count % 8 == 7) Activity().ShowProgress(FormatText(LoadText(kRecordNumber), {count}), false);
    if (IsCancelled()) {
      cancelled = true;
      break;
    }
  }
  return allSent;
}

void CPProgController::WriteSendCopy(const QStringList& copy) {
  const QString path = QDir::current().filePath(QString::fromLatin1(kSendCopyName));
  SaveFile file(path);
  bool written = file.open(QIODevice::WriteOnly);
  for (const QString& line : copy) {
    if (!written) break;
    written = file.write(line.toLatin1() + "\r\n") >= 0;
  }
  if (written) written = file.commit();
  if (!written) {
    ShowUserMessage(kCopyNotWritten, {path, file.errorString()});
    file.cancelWriting();
  }
}

QString CPProgController::ReadLoadReply() {
  QString reply;
  for (int read = 0; read < kLoadReplyReads && reply.isEmpty(); ++read) {
    reply = session_.ReadLine().trimmed();
    Activity().ShowProgress(QString(), true);
  }
  HandsetTrace::Step(QStringLiteral("Load reply: ") + reply);
  return reply;
}

int CPProgController::SendConfiguration() {
  int result = ConnectController();
  bool cancelled = false;
  if (result == 0) {
    QStringList copy;
    if (!SendLines(copy, cancelled)) result = 1;
    WriteSendCopy(copy);
    if (result == 0 && !cancelled && !IsCancelled()) {
      result = ShowLoadResult(ReadLoadReply());
      if (result == 0) {
        ShowHandsetWindow();
        result = UseNewConfiguration(true);
      }
    }
  }
  ClosePort();
  cancelled = cancelled || IsCancelled();
  ShowUserMessage(result == 0 && !cancelled ? kSendSucceeded : kSendFailed);
  return result == 0 && !cancelled ? 0 : 1;
}

int CPProgController::ShowLoadResult(const QString& reply) {
  if (reply.contains(QLatin1String(kSuccessCode))) {
    return ShowUserMessage(kSentAskUse, {}, MessageButtons::YesNo, MessageIcon::Question) == kAnswerYes ? 0
                                                                                                        : 1;
  }
  for (const LoadFailure& failure : kLoadFailures) {
    if (reply.contains(QLatin1String(failure.code))) {
      ShowUserMessage(failure.message);
      return 1;
    }
  }
  if (reply.contains(QLatin1String(kIncompatibleCode))) {
    if (imageIssue_ == QStringLiteral("0")) {
      ShowUserMessage(kIncompatibleNoIssue, {controllerPart_, controllerIssue_, imagePart_});
    } else {
      ShowUserMessage(kIncompatible, {controllerPart_, controllerIssue_, imagePart_, imageIssue_});
    }
    return 1;
  }
  ShowUserMessage(kUnknownLoadFailure);
  return 1;
}

int CPProgController::UseNewConfiguration(bool pressed) {
  QString reply;
  session_.SendCommand(guards_.UseCommand(), reply, pressed ? 0 : 3, 1, true);
  if (reply.contains(QLatin1Char(':') + guards_.use)) {
    ShowUserMessage(kNowInUse);
    return 0;
  }
  if (reply.contains(QLatin1String(":255"))) {
    ShowUserMessage(kUseFailed);
  } else if (reply.contains(QLatin1String(":254"))) {
    ShowUserMessage(kNoValidData);
  } else {
    ShowComposedMessage(kUnknownUseReply, LoadText(kUnknownUseReply) + QStringLiteral("\r\n") +
                                              LoadText(kControllerResponse) + reply);
  }
  return 1;
}

#include "link/HandsetSession.h"

#include <algorithm>

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPSerialPort.h"
#include "link/HandsetTrace.h"
#include "link/SerialClock.h"

namespace {

constexpr int kEchoMissLimit = 10;  // misses in a row that end an echo
constexpr int kReplyMissLimit = 9;  // more misses than this give no reply
constexpr int kLineLength = 100;    // characters of a reply line
constexpr int kCommandRoomPauseMs = 100;
constexpr int kCommandRoomLimitMs = 100 * kCommandRoomPauseMs;
constexpr int kLineRoomPauseMs = 20;
constexpr int kLineRoomLimitMs = 10000;

struct Refusal {
  char letter;
  int message;
};

// The reason letters after "*" in a controller's refusal.
constexpr Refusal kRefusals[] = {
    {'A', 41815},  // "Access Level for command has not been enabled"
    {'B', 41816},  // "The handset system is busy storing data from the previous command ..."
    {'C', 41817},  // "The facility for this command is not available on this controller"
    {'F', 41818},  // "The + and - keys are not applicable to the command"
    {'I', 41819},  // "The facility to which the command relates is not accessible"
    {'L', 41820},  // "This command is not accepted until the signals are switched off"
    {'M', 41821},  // "The Three character command mnemonic is not recognised"
    {'N', 41822},  // "Phases specified are non conflicting"
    {'P', 41823},  // "The command contains insufficient data"
    {'R', 41824},  // "The value specified is out of range"
    {'S', 41825},  // "Invalid character detected"
    {'V', 41826},  // "An =, + or - operation has been attempted but no handset command ..."
    {'W', 41827},  // "Modification of the information specified is not permitted. ..."
    {'X', 41828},  // "Attempt has been made to change timings for a Pelican Phase ..."
};
constexpr int kUnknownRefusal = 41829;      // "Unknown Error Code"
constexpr int kCommandTransmitted = 41830;  // "Command Transmitted : "
constexpr int kControllerResponse = 41831;  // "Controller Response  : "
// "Application is terminating as there has been no response from the controller to handset command "
constexpr int kNoResponse = 41833;
constexpr int kInvalidResponse = 41834;  // "Application is terminating as the command response is invalid"
// "Level 3 handset command ... Please Press Level 3 access command button on CPU PCB before proceeding. "
constexpr int kLevel3Command = 41835;
// "You are currently connected to a Veltrix OMU. Please connect the PC to the controller handset port, ..."
constexpr int kOmuConnected = 41893;
// "The link to the controller was lost during the handset command %s..."
constexpr int kLinkLostText = 90301;

const QString kCrLf = QStringLiteral("\r\n");

bool IsCapital(int c) { return c >= 'A' && c <= 'Z'; }

QString TransmittedAndResponse(const QString& command, const QString& reply) {
  return LoadText(kCommandTransmitted) + command + kCrLf + LoadText(kControllerResponse) + reply + kCrLf;
}

}  // namespace

int HandsetSession::RefusalMessage(const QString& reply) {
  const qsizetype star = reply.indexOf(QLatin1Char('*'));
  if (star < 0 || star + 1 >= reply.size()) return kUnknownRefusal;
  const QChar letter = reply.at(star + 1);
  for (const Refusal& refusal : kRefusals) {
    if (letter == QLatin1Char(refusal.letter)) return refusal.message;
  }
  return kUnknownRefusal;
}

bool HandsetSession::IsCtsOn() const { return port_ && CPSerialPort::IsCtsOn(*port_) > 0; }

bool HandsetSession::WaitForTransmitRoom(int length, int pauseMs, int limitMs) {
  const SerialDeadline waited(limitMs);
  for (;;) {
    const int free = port_->TxFree();
    // A port that cannot tell its room, or has failed, will not make room.
    if (free < 0) return false;
    if (free >= length) return true;
    if (waited.Expired()) return false;
    CPSerialPort::WaitMs(port_, pauseMs);
  }
}

int HandsetSession::SendCommand(const QString& command, QString& reply, int level, int retries, bool quiet) {
  DiscardPartLine();
  if (level >= 3) ShowUserMessage(kLevel3Command);
  reply.clear();
  if (retries < 0) return 0;
  const QByteArray bytes = command.toLatin1();
  const QString mnemonic = command.left(3);
  const bool plusOrMinus = command.contains(QLatin1Char('+')) || command.contains(QLatin1Char('-'));
  int attempts = 0;
  for (;;) {
    QString echo;
    bool lineEnded = true;
    reply.clear();
    if (IsCtsOn()) {
      if (!WaitForTransmitRoom(static_cast<int>(bytes.size()), kCommandRoomPauseMs, kCommandRoomLimitMs)) {
        if (!quiet) ShowNoResponse(command);
        return 1;
      }
      HandsetTrace::Command(command, typed_);
      CPSerialPort::WriteStringTimed(*port_, bytes, kTerminatorNone, charTimeoutMs_);
      if (!plusOrMinus) {
        echo = ReadEcho(command);
        CPSerialPort::WriteStringTimed(*port_, "\r", kTerminatorNone, charTimeoutMs_);
      } else {
        echo = PlusOrMinusMarker();  // these commands act without Enter
      }
      reply = ReadReply(lineEnded);
      HandsetTrace::Reply(reply, command, typed_);
    }
    if (IsLinkLost()) {  // no retry: the port fails at once from now on
      if (!quiet) ShowNoResponse(command);
      return 1;
    }
    if (reply.isEmpty() || echo.isEmpty()) {
      if (++attempts <= retries) continue;
      if (!quiet) ShowNoResponse(command);
      return 1;
    }
    // A reply cut short (a time-out or a full line before the CR) may hold
    // the mnemonic by chance: it is never accepted.
    if (!lineEnded) {
      if (!quiet)
        ShowComposedMessage(kInvalidResponse,
                            LoadText(kInvalidResponse) + kCrLf + TransmittedAndResponse(command, reply));
      return 1;
    }
    if (reply.contains(QLatin1Char('*'))) {
      if (!quiet) ShowErrorReply(command, reply);
      return 1;
    }
    if (reply.contains(mnemonic) || mnemonic.contains(QLatin1Char('+')) ||
        mnemonic.contains(QLatin1Char('-'))) {
      return 0;
    }
    if (!quiet) {
      if (reply.contains(QLatin1String("KX36"))) {
        ShowUserMessage(kOmuConnected);  // an outstation monitoring unit answered
      } else {
        ShowComposedMessage(kInvalidResponse,
                            LoadText(kInvalidResponse) + kCrLf + TransmittedAndResponse(command, reply));
      }
    }
    return 1;
  }
}

QString HandsetSession::ReadEcho(const QString& command) {
  const QByteArray expected = command.toLatin1();
  QByteArray echo;
  int misses = 0;
  while (echo != expected) {
    if (misses >= kEchoMissLimit) return {};
    const int c = CPSerialPort::ReadCharTimed(*port_, charTimeoutMs_);
    if (c < 0 || (echo.isEmpty() && !IsCapital(c))) {
      ++misses;
      continue;
    }
    echo.append(static_cast<char>(c));
    misses = 0;
    // An echo longer than the command can never match it: a babbling line
    // must not keep the exchange going for ever.
    if (echo.size() > expected.size()) return {};
  }
  const QString text = QString::fromLatin1(echo);
  HandsetTrace::Echo(text, command, typed_);
  return text;
}

QString HandsetSession::ReadReply(bool& lineEnded) {
  lineEnded = false;
  // The first letter has its windows, the rest of the line one more; the
  // rest may use whatever the first letter left of them all.
  const SerialDeadline whole((kReplyMissLimit + 2) * charTimeoutMs_);
  int first = 0;
  for (int misses = 0;;) {
    first = CPSerialPort::ReadCharTimed(*port_, charTimeoutMs_);
    if (IsCapital(first)) break;
    if (first == kSerialLinkLost || ++misses > kReplyMissLimit) return {};
  }
  QByteArray rest;
  // 0 only when the CR ended the line: an earlier failure kept in the port
  // must not count against this reply.
  port_->ClearError();
  const int restMs = std::max(charTimeoutMs_, whole.Left());
  lineEnded = CPSerialPort::ReadStringTimed(*port_, rest, kLineLength + 1, '\r', restMs) == kSerialOk;
  QString reply = QChar(first) + QString::fromLatin1(rest);
  qsizetype end = reply.size();
  while (end > 0 && reply.at(end - 1).isSpace()) --end;
  reply.truncate(end);
  return reply;
}

bool HandsetSession::IsLinkLost() const { return port_ && port_->Status() == kSerialLinkLost; }

void HandsetSession::ShowNoResponse(const QString& command) const {
  if (IsLinkLost()) {
    ShowUserMessage(kLinkLostText, {command});
  } else {
    ShowComposedMessage(kNoResponse, LoadText(kNoResponse) + command);
  }
}

void HandsetSession::ShowErrorReply(const QString& command, const QString& reply) const {
  const int reason = RefusalMessage(reply);
  ShowComposedMessage(reason, TransmittedAndResponse(command, reply) + LoadText(reason));
}

int HandsetSession::SendLine(const QString& text) {
  const QByteArray bytes = text.toLatin1() + '\r';
  DiscardPartLine();
  if (!IsCtsOn()) return 1;
  if (!WaitForTransmitRoom(static_cast<int>(bytes.size()), kLineRoomPauseMs, kLineRoomLimitMs)) return 1;
  port_->ClearError();
  const int result = CPSerialPort::WriteStringTimed(*port_, bytes, kTerminatorNone, charTimeoutMs_);
  return result == kSerialOk && port_->Status() == kSerialOk ? 0 : 1;
}

QString HandsetSession::ReadLine() {
  if (!port_) return {};
  port_->ClearError();
  const SerialDeadline window(charTimeoutMs_);
  for (;;) {
    const int c = CPSerialPort::ReadCharTimed(*port_, window.Left());
    if (c == kSerialNoData) return {};  // what came so far waits for the next window
    if (c < 0) {
      DiscardPartLine();
      return {};
    }
    if (c == '\n' && partLineCrHeld_) {
      const QString line = QString::fromLatin1(partLine_);
      DiscardPartLine();
      return line;
    }
    // A CR is part of the line unless the LF follows it.
    if (partLineCrHeld_) partLine_.append('\r');
    partLineCrHeld_ = c == '\r';
    if (!partLineCrHeld_) partLine_.append(static_cast<char>(c));
    if (partLine_.size() > kLineLength) {  // longer than any reply: refused as the full buffer was
      DiscardPartLine();
      return {};
    }
  }
}

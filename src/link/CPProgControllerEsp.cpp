// The binary message protocol of the controller link (ESP): frames, item
// messages, reading and writing items, pings, the link start and the level-2
// access check.
#include <QThread>
#include <algorithm>
#include <cstdint>

#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/HandsetTrace.h"
#include "link/SerialClock.h"

namespace {

constexpr int kCannotOpenPort = 41812;  // "Failed to open PC serial port for communicating with controller"
constexpr int kEstablishingBinary = 41895;  // "Please wait - establishing the binary link "
// "Unable to establish the binary link to the controller. This process will now terminate."
constexpr int kNoBinaryLink = 41896;
constexpr int kUploading = 41897;  // "Please wait - uploading Data from Controller "
constexpr int kPinging = 41898;    // "Please wait - establishing ESP Communications with the Controller"
constexpr int kValueOutOfLimits = 41919;
constexpr int kInvalidLevel2 = 41926;  // "Invalid Level 2 Handset Command, please try again. ..."
constexpr int kTooMuchDataText = 41931;
constexpr int kReadOnlyText = 41932;
// "The number of retries has been exceeded while attempting to Update the Controller. ..."
constexpr int kRetriesExceeded = 41933;
// "A facility/configuration item exists in Jyx, but is not recognised by the controller. ..."
constexpr int kItemNotRecognised = 41938;
// "Invalid handset response from controller. Download may not have worked."
constexpr int kInvalidHandsetResponse = 42095;

constexpr std::uint8_t kStartOfMessage = 0xBB;
// A 2-byte length, a 1-byte code and a 2-byte zero make 5. DownloadData sends these bytes in its
// first frame only, and AppendToESPMsg strips them from the first frame received.
constexpr int kHeaderBytes = 5;    // of an item message: length, code, zero word
// The first frame's body is 5 + 1019 = 1024 bytes, and later frames carry up to 1019. ESPTXRaw
// refuses a body above kMaxFrameData, so a larger chunk needs that limit checked too.
constexpr int kFirstChunk = 1019;  // data bytes after the header in a write frame
// Length word 2, operation 1, zero word 2, item 2, offset 2 and size 2 add up to 11, which is what
// BuildItemMessage lays out for a read.
constexpr int kRequestBytes = 11;  // a read request without its sum
constexpr int kMaxPings = 8;
// DownloadData judges the last reply up to seven times: once as it came, then after each of six
// further requests.
constexpr int kFinalRounds = 6;
// L counts type, address word and count (4 bytes) as well as the data, so 11 means 7 data bytes,
// with the code in the third.
constexpr int kReplyCodeLength = 11;  // L of a reply that carries a code
constexpr int kBinaryAnswerLength = 100;
constexpr int kItem870 = 870;
// The one item that BuildItemMessage reads in pieces; its request carries a real offset and size
// where other items send zeros.
constexpr int kItem823 = 823;
constexpr int kWriteMarker = 0x21;
constexpr int kLastMessageCount = 255;  // the count is one byte
// Beyond two character times, the line counts as quiet after this long without
// a byte: what a USB adapter or the controller may hold back between bytes.
constexpr int kQuietMarginMs = 50;

// One callback is shared by all controller objects. As a static inside a function it is built on
// first use, so it can be registered early in start-up.
CPProgController::TextEntryFunction& RegisteredTextEntry() {
  static CPProgController::TextEntryFunction ask;
  return ask;
}

// Plain char may be signed, and 0xBB would then read as -69 and fail to match the start byte; the
// cast keeps values within 0 to 255.
std::uint8_t Byte(const QByteArray& bytes, qsizetype at) { return static_cast<std::uint8_t>(bytes.at(at)); }

// Low byte first: 2C 01 gives 0x012C = 300. The caller must make sure that both bytes exist.
int Word(const QByteArray& bytes, qsizetype at) { return Byte(bytes, at) | (Byte(bytes, at + 1) << 8); }

// Appends low byte first, so 1030 (0x0406) goes out as 06 04. Anything above 65535 loses its upper
// bits, so callers have to keep lengths within 16 bits.
void PutWord(QByteArray& bytes, int value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Adds plain bytes and keeps the low 16 bits: 300 bytes of FF give 76500, which becomes 10964. It
// stops at the end of the array, so a count that is too large does not read beyond it.
int Sum16(const QByteArray& bytes, qsizetype from, qsizetype count) {
  unsigned sum = 0;
  for (qsizetype i = from; i < from + count && i < bytes.size(); ++i) sum += Byte(bytes, i);
  return static_cast<int>(sum & 0xFFFF);
}

// The parts of a received frame; every accessor is bounded by what arrived.
int FrameLength(const QByteArray& frame) { return frame.size() >= 3 ? Word(frame, 1) : 0; }
// The -1 for a frame that is too short can't equal a real type, as Byte gives 0 to 255; callers
// can compare without checking the size first.
int FrameType(const QByteArray& frame) { return frame.size() > 3 ? Byte(frame, 3) : -1; }
int FrameCount(const QByteArray& frame) { return frame.size() > 6 ? Byte(frame, 6) : -1; }
// Data starts at index 7, after the start byte, length word, type, address word and count. A frame
// with L = 11 yields 7 bytes from index 7; one with no data, or with fewer bytes than L promises,
// yields an empty array.
QByteArray FrameData(const QByteArray& frame) {
  const int length = FrameLength(frame);
  if (length <= 4 || frame.size() < 7 + length - 4) return {};
  return frame.mid(7, length - 4);
}

QString Hex(int value) { return QString::number(value, 16); }

}  // namespace

// Must be called before CheckLevel2Command, which returns 0 at once while no callback is
// registered.
void CPProgController::SetTextEntryDialog(TextEntryFunction ask) { RegisteredTextEntry() = std::move(ask); }

// Guards the dumps that write one log line per byte; the short status messages are logged either
// way.
bool CPProgController::LogBytes() const { return DebugFlags::Get() != 0; }

// Returns a pointer to a member, which the controller goes on owning, or null for an unknown
// destination. Callers test for null and then keep the data in wholeReceived_ only.
QByteArray* CPProgController::ItemBuffer(int destination) {
  switch (destination) {
    case kGroupItems: return &groupItems_;
    case kJunctionItems: return &junctionItems_;
    case kRetrievedData: return &retrieved_;
    case kDefaultRecord: return &defaultRecord_;
    default: return nullptr;
  }
}

// Builds one frame and sends it, returning 1 on success and 0 on failure. For item frames, mode 1
// is a write: data is header plus chunk, and the header goes out with count 0 only. In other modes
// just count 0 carries data, and a later count sends an empty frame that asks for the next part.
// Other types send the first length bytes, whatever the mode.
int CPProgController::ESPTXRaw(const QByteArray& data, int type, int count, int length, int mode) {
  QByteArray body;
  if (type == kEspItem) {
    if (mode == 1) {
      body = count == 0 ? data.left(kHeaderBytes + length) : data.mid(kHeaderBytes, length);
    } else if (count == 0) {
      body = data.left(length);
    }
  } else {
    body = data.left(length);
  }
  if (!port_ || body.size() > kMaxFrameData) {
    Debug_Output(QStringLiteral("Unable to send ESP Message\r\n"));
    return 0;
  }
  // L covers type, address word, count and body. A ping has no body, so L is 4 and the whole frame
  // is 9 bytes: start byte, length word, those 4 and the sum.
  const int frameLength = static_cast<int>(body.size()) + 4;
  QByteArray frame;
  frame.append(static_cast<char>(kStartOfMessage));
  PutWord(frame, frameLength);
  frame.append(static_cast<char>(type));
  PutWord(frame, 0);
  frame.append(static_cast<char>(count & 0xFF));
  frame.append(body);
  // The sum runs over the L bytes from the type at index 3, leaving out the start byte and the
  // length word. ReadESPMsg checks the same range.
  PutWord(frame, Sum16(frame, 3, frameLength));

  if (LogBytes()) {
    // A handset command's data after its "=" is an access code: masked, as
    // in the handset trace, and so is the sum that would give it away.
    qsizetype maskFrom = body.size();
    if (type == kEspHandset) {
      const qsizetype equals = body.indexOf('=');
      // For "CIC=..." the "=" is at index 3, so masking starts at 4. Without an "=", everything
      // after the first three letters is masked.
      maskFrom = equals >= 0 ? equals + 1 : 3;
    }
    Debug_Output(QStringLiteral("Send ESP msg byte Som = %1").arg(Hex(kStartOfMessage)));
    Debug_Output(QStringLiteral("Send ESP msg byte Len1 = %1").arg(Hex(frameLength & 0xFF)));
    Debug_Output(QStringLiteral("Send ESP msg byte Type = %1").arg(Hex(type)));
    Debug_Output(QStringLiteral("Send ESP msg byte ret addr = %1").arg(Hex(0)));
    Debug_Output(QStringLiteral("Send ESP msg byte Msg count = %1").arg(Hex(count & 0xFF)));
    for (qsizetype i = 0; i < body.size(); ++i) {
      Debug_Output(QStringLiteral("Send ESP msg data byte %1 = %2")
                       .arg(i)
                       .arg(i >= maskFrom ? QStringLiteral("***") : Hex(Byte(body, i))));
    }
    for (int i = 0; i < 2; ++i) {
      const qsizetype at = frame.size() - 2 + i;
      Debug_Output(QStringLiteral("Send ESP msg byte checksum[%1] = %2")
                       .arg(i)
                       .arg(type == kEspHandset ? QStringLiteral("***") : Hex(Byte(frame, at)).toUpper()));
    }
  }
  port_->ClearError();
  // The status alone is not enough: the port's count must also equal the frame size, so a frame
  // that went out in part is reported as not sent.
  if (CPSerialPort::WriteBufferTimed(*port_, frame.constData(), static_cast<int>(frame.size()),
                                     timings_.frameWriteMs) != kSerialOk ||
      port_->Count() != frame.size()) {
    Debug_Output(QStringLiteral("Unable to send ESP Message\r\n"));
    return 0;
  }
  return 1;
}

// Reads in two steps: three bytes that give the start and L, then the L + 2 bytes that are left,
// sum included. Returns 1 only when the sum matches. On failure area keeps whatever arrived, so
// callers must go by the result and not by the contents.
int CPProgController::ReadESPMsg(QByteArray& area) {
  area.clear();
  if (!port_) return 0;
  auto failed = [&] {
    if (LogBytes()) {
      // A handset frame's data may hold an access code.
      const bool handset = FrameType(area) == kEspHandset;
      // Index 7 is the first data byte; the seven bytes before it are frame header and are logged
      // even for a handset frame.
      for (qsizetype i = 0; i < area.size(); ++i) {
        const QString value =
            handset && i >= 7 ? QStringLiteral("**") : Hex(Byte(area, i)).rightJustified(2, u'0');
        Debug_Output(QStringLiteral("Receive ESP msg data byte %1  (of %2 received) = %3")
                         .arg(i)
                         .arg(area.size())
                         .arg(value));
      }
    }
    return 0;
  };
  port_->ClearError();
  CPSerialPort::ReadBufferTimed(*port_, area, 3, timings_.frameStartMs);
  if (area.isEmpty()) {
    Debug_Output(QStringLiteral("ReadESPMsg: No ESP Message received\r\n"));
    return 0;
  }
  if (area.size() < 3) {
    Debug_Output(QStringLiteral("ReadESPMsg: ESP Message Length Bytes not received\r\n"));
    return failed();
  }
  if (Byte(area, 0) != kStartOfMessage) {
    const char first = area.at(0);
    Debug_Output(QStringLiteral("ReadESPMsg: First Bytes Received is not SOM Character, but %1 '%2'\r\n")
                     .arg(Hex(Byte(area, 0)).toUpper().rightJustified(2, u'0'))
                     .arg(first >= 0x20 && first < 0x7F ? QChar::fromLatin1(first) : QChar(u'.')));
    return failed();
  }
  const int length = FrameLength(area);
  // The length word comes from the line and can be as high as 65535, so it is checked against the
  // receive area before the second read asks for that many bytes.
  if (length + 2 > kReceiveAreaSize - 3) {
    Debug_Output(QStringLiteral("ReadESPMsg: ESP Message appears too long\r\n"));
    return failed();
  }
  const qsizetype before = area.size();
  const int result = CPSerialPort::ReadBufferTimed(*port_, area, length + 2, timings_.frameRestMs);
  const auto got = static_cast<unsigned>(area.size() - before);
  if (result != kSerialOk || got != static_cast<unsigned>(length + 2)) {
    if (got > 0) Debug_Output(QStringLiteral("ReadESPMsg: ESP Message stopped part way through\r\n"));
    Debug_Output(QStringLiteral("ReadESPMsg: 2nd part of read message failed, return = %1,status = %2")
                     .arg(result)
                     .arg(port_->Status()));
    Debug_Output(
        QStringLiteral("ReadESPMsg: 2nd read, Count = %1, Expected = %2.\r\n").arg(got).arg(length + 2));
    ShowDeveloperText(QStringLiteral("Read failed"));
    return failed();
  }
  Debug_Output(
      QStringLiteral("ReadESPMsg: 2nd read, Return = %1, Status = %2.\r\n").arg(result).arg(port_->Status()));
  Debug_Output(
      QStringLiteral("ReadESPMsg: 2nd read, Count = %1, Expected = %2.\r\n").arg(got).arg(length + 2));
  // The sum sits right behind the L bytes: with L = 4 they occupy indexes 3 to 6, and the sum is
  // at 7 and 8.
  if (Sum16(area, 3, length) != Word(area, 3 + length)) {
    Debug_Output(QStringLiteral("ReadESPMsg: ESP Message Checksum is incorrect\r\n"));
    return failed();
  }
  Debug_Output(QStringLiteral("ReadESPMsg: ESP message received and checksummed ok\r\n"));
  return 1;
}

// Reads one frame and returns 1 if its type, zero address, count and leading data match what is
// expected.
int CPProgController::ExpectESPMsg(const QByteArray& data, int type, int count, int length) {
  QByteArray expected;
  expected.append(static_cast<char>(type));
  PutWord(expected, 0);
  expected.append(static_cast<char>(count & 0xFF));
  expected.append(data.left(length));
  QByteArray frame;
  if (ReadESPMsg(frame) != 1) return 0;
  // A frame with L = 0 and a zero sum passes ReadESPMsg, because the sum over no bytes is 0; it
  // has to be refused here.
  if (FrameLength(frame) == 0) {
    Debug_Output(QStringLiteral("ESP Message received is empty\r\n"));
    return 0;
  }
  // Only as many bytes as expected are compared, so an answer with further data behind them still
  // matches.
  if (frame.mid(3, expected.size()) != expected) {
    Debug_Output(
        QStringLiteral(
            "ESP Message received is different to expected message msg type = %1, rx msg type = %2\r\n")
            .arg(type)
            .arg(FrameType(frame)));
    return 0;
  }
  return 1;
}

// Drops input until the line has been silent long enough, so that the rest of a late answer is not
// read as the answer to the next request. On false the caller must not send; SendPings and
// UploadData use up that attempt instead.
bool CPProgController::AwaitQuietLine(const QString& step) {
  if (!port_) return true;  // nothing arrives: the send fails on its own
  const int characterUs = CPSerialPort::CharacterTimeUs(port_->LineSettings());
  // The addition of 999 rounds up to whole milliseconds: at 520 us a character, (1040 + 999) /
  // 1000 = 2, plus 50 gives 52 ms. The wait is at least frameStartMs, the time ReadESPMsg allows
  // for an answer to begin.
  const int quietMs = std::max((2 * characterUs + 999) / 1000 + kQuietMarginMs, timings_.frameStartMs);
  const int limitMs = timings_.frameStartMs + timings_.frameRestMs;
  bool quiet = false;
  const int dropped = CPSerialPort::DrainUntilQuiet(*port_, quietMs, limitMs, quiet);
  if (dropped > 0) {
    Debug_Output(QStringLiteral("%1: %2 bytes dropped before the retry\r\n").arg(step).arg(dropped));
  }
  if (!quiet) Debug_Output(QStringLiteral("%1: The line is still busy, nothing sent\r\n").arg(step));
  return quiet;
}

// Returns 0 once a ping is echoed and 1 after eight tries or a cancel. That is the reverse of
// ESPTXRaw and ReadESPMsg, where 1 means success.
int CPProgController::SendPings() {
  Debug_Output(QStringLiteral("SendPings: Pinging the link\r\n"));
  for (int ping = 1; ping <= kMaxPings; ++ping) {
    Activity().ShowProgress(LoadText(kPinging), false);
    if (IsCancelled()) {
      Debug_Output(QStringLiteral("SendPings: User cancelled.\r\n"));
      break;
    }
    // What is left of an earlier answer must not be taken for this one's start.
    bool lineFree = true;
    if (ping == 1) {
      if (port_) CPSerialPort::ClearRxBuffer(*port_);
    } else {
      lineFree = AwaitQuietLine(QStringLiteral("SendPings"));
    }
    // The order matters: nothing is sent on a busy line, and no answer is awaited for a ping that
    // did not go out.
    if (lineFree && ESPTXRaw({}, kEspPing, 0, 0, 0) == 1 && ExpectESPMsg({}, kEspPing, 0, 0) == 1) {
      Debug_Output(QStringLiteral("\r\nSendPings: Ping %1 received\r\n").arg(ping));
      return 0;
    }
    Debug_Output(QStringLiteral("\r\nSendPings: Ping %1 no reply received\r\n").arg(ping));
  }
  Debug_Output(QStringLiteral("SendPings: No response from the Controller, or user cancelled."));
  return 1;
}

// Lays out an item message without its sum, which UploadData or DownloadData appends. The leading
// length word counts the bytes behind it, again without the sum. Reads return that length; writes
// return the size of the area built.
int CPProgController::BuildItemMessage(QByteArray& area, int item, int n, bool read, int operation,
                                       int offset) {
  area.clear();
  if (read) {
    const bool chunked = item == kItem823;
    // Both cases give 9 for the usual n of 6, matching the 9 bytes laid out after the length word.
    // For item 823, n is the size of the piece wanted, so the length is fixed instead of derived
    // from it.
    const int length = chunked ? 9 : n + 3;
    PutWord(area, length);
    area.append(static_cast<char>(operation));
    PutWord(area, 0);
    PutWord(area, item);
    PutWord(area, chunked ? offset : 0);
    PutWord(area, chunked ? n : 0);
    return length;
  }
  // WriteItem870 passes n = 8, so the length is 11: operation 1 and five words. The message is
  // complete as it stands, with no data to append.
  if (item == kItem870) {
    PutWord(area, n + 3);
    area.append(static_cast<char>(operation));
    PutWord(area, 0);
    PutWord(area, item);
    PutWord(area, 0);
    PutWord(area, 2);
    PutWord(area, 1024);
    return static_cast<int>(area.size());
  }
  // Ten bytes follow the length word here: operation 1, four words 8 and the marker 1. The n data
  // bytes are appended afterwards through AppendToESPMsg, and the length already includes them.
  PutWord(area, n + 10);
  area.append(static_cast<char>(operation));
  PutWord(area, 0);
  PutWord(area, item);
  PutWord(area, 0);
  PutWord(area, 1);
  area.append(static_cast<char>(kWriteMarker));
  return static_cast<int>(area.size());
}

// Collects message bytes in one of two directions. Received data goes to wholeReceived_ unchanged
// and to the destination buffer without the message header; outgoing data gathers in outgoing_
// until DownloadData sends it.
void CPProgController::AppendToESPMsg(const QByteArray& data, int direction, int count, int destination,
                                      int group) {
  Debug_Output(QStringLiteral("Appending following data to ESP msg:\n"));
  if (direction == kEspReceived) {
    wholeReceived_.append(data);
    if (QByteArray* buffer = ItemBuffer(destination))
      buffer->append(count == 0 ? data.mid(kHeaderBytes) : data);
    return;
  }
  outgoing_.append(data);
  // A negative group, as WriteItem870 passes, adds nothing beyond data.
  if (group >= 0) outgoing_.append(groupData_.value(group));
}

// Fetches one item and appends its content to the destination buffer, returning 1 on success.
// Frames are appended as they arrive, so after a 0 the buffer may hold part of an item;
// RetrieveConfigurationESPP gives up then and does not parse it.
int CPProgController::UploadData(const QByteArray& requestArea, int destination) {
  QByteArray request = requestArea.left(kRequestBytes);
  // The sum covers the 9 bytes after the length word and makes the request 13 bytes long.
  PutWord(request, Sum16(request, 2, request.size() - 2));
  Activity().ShowProgress(LoadText(kUploading), false);
  int expected = 1;
  int received = 0;
  int count = 0;
  bool unknown = false;
  QByteArray frame;
  QByteArray message;  // this upload's reply as it arrived
  // Starting at 1 lets the loop run once; the first data then sets the true size. Frames without
  // data raise count but not received, which is why count needs its own limit.
  while (received < expected) {
    Activity().ShowProgress(QString(), true);
    if (IsCancelled()) {
      Debug_Output(QStringLiteral("UploadData: Upload cancelled by user.\n"));
      return 0;
    }
    // The count is one byte: a reply that never ends is not followed past it.
    if (count > kLastMessageCount) return 0;
    bool arrived = false;
    int retries = 0;
    // At least one attempt is made even when the configured number is zero or negative.
    const int attempts = std::max(1, uploadRetries_);
    for (int attempt = 1; attempt <= attempts && !arrived; ++attempt) {
      bool lineFree = true;
      if (attempt == 1) {
        if (port_) CPSerialPort::ClearRxBuffer(*port_);
      } else {
        lineFree = AwaitQuietLine(QStringLiteral("UploadData"));
      }
      if (!lineFree) {
        // The attempt is spent waiting for the earlier answer to end.
      } else if (ESPTXRaw(request, kEspItem, count, static_cast<int>(request.size()), 2) != 1) {
        Debug_Output(QStringLiteral("UploadData: ESPTXRaw invalid return status (%1)\n").arg(attempt));
      } else if (ReadESPMsg(frame) == 1) {
        arrived = true;
        break;
      }
      Debug_Output(QStringLiteral("UploadData: Retry for upload required.\n"));
      ++retries;
      if (IsCancelled()) {
        Debug_Output(QStringLiteral("UploadData: Upload cancelled by user during retries.\n"));
        return 0;
      }
    }
    // The total runs across items, so the display shows the retries of the whole retrieval;
    // RetrieveConfigurationESPP resets it to 0.
    retryTotal_ += retries;
    if (retries > 0) Activity().SetRetryCount(retryTotal_);
    if (!arrived) {
      Debug_Output(QStringLiteral("UploadData: Upload failed even after maximum configured retries\r\n"));
      return 0;
    }
    const int length = FrameLength(frame);
    // The reply must echo the count just sent. An answer with another count ends the upload
    // without a retry, since its data would land in the wrong place.
    if (FrameType(frame) != kEspItem || FrameCount(frame) != count || length > kMaxReceivedLength) return 0;
    if (length > 4) {
      const QByteArray data = FrameData(frame);
      if (count == 0) {
        if (data.size() < 3) return 0;
        // The whole message: its length word, N bytes and the sum.
        expected = Word(data, 0) + 4;
        // The controller answered but did not return the item. The remaining frames are still
        // read, so that they don't disturb the next request, but nothing goes into the buffers.
        if (Byte(data, 2) != kReadReplyCode) {
          unknown = true;
          ShowDeveloperText(LoadText(kItemNotRecognised));
        }
      }
      received += static_cast<int>(data.size());
      message.append(data);
      if (!unknown) AppendToESPMsg(data, kEspReceived, count, destination);
    }
    ++count;
  }
  // An item the controller does not recognise counts as done, letting the caller go on to the next
  // one.
  if (unknown) return 1;
  // The message's sum covers its N bytes after the length word.
  const int n = Word(message, 0);
  // With N = 103 the message needs 107 bytes and its sum is at index 105. The size test comes
  // first because Word does not check bounds.
  if (message.size() < n + 4 || Sum16(message, 2, n) != Word(message, n + 2)) return 0;
  QByteArray* buffer = ItemBuffer(destination);
  if (buffer) {
    // Only the bytes behind this message's data: anything the controller
    // sent after the sum is dropped with it.
    const qsizetype extra = message.size() - (n + 4);
    // The 2 is the message's own sum. With N = 103 and nothing extra, the buffer gained 107 - 5 =
    // 102 bytes and keeps 100 after the cut. The minimum stops the cut at the buffer's size.
    buffer->chop(std::min<qsizetype>(buffer->size(), extra + 2));
  }
  return 1;
}

// Sends outgoing_ in numbered frames, each acknowledged before the next, then waits for the
// controller's verdict. Returns 1 only for kWriteAccepted. It works on a copy, so the sum is not
// left in outgoing_, and it does not clear old input first.
int CPProgController::DownloadData() {
  QByteArray message = outgoing_;
  PutWord(message, Sum16(message, 2, message.size() - 2));
  Debug_Output(QStringLiteral("Total Message length is %1 bytes").arg(message.size()));
  const QByteArray header = message.left(kHeaderBytes);
  qsizetype index = kHeaderBytes;
  int count = 0;
  QByteArray reply;
  while (index < message.size() || count == 0) {
    Debug_Output(QStringLiteral("Current esp index (index into total msg) is %1").arg(index));
    // A message of 3000 bytes, sum included, goes out as bytes 0 to 1023, 1024 to 2042 and 2043 to
    // 2999.
    const QByteArray chunk = message.mid(index, kFirstChunk);
    if (LogBytes()) {
      for (qsizetype i = 0; i < chunk.size(); ++i) {
        Debug_Output(QStringLiteral("UPDLData Byte %1 = %2").arg(index + i).arg(Hex(Byte(chunk, i))));
      }
    }
    // Counts 0 to 255 allow 256 frames, or 1024 + 255 * 1019 = 260869 bytes with header and sum. A
    // longer message fails part way, after its earlier frames have been sent.
    if (count > kLastMessageCount ||
        ESPTXRaw(header + chunk, kEspItem, count, static_cast<int>(chunk.size()), 1) != 1) {
      return 0;
    }
    Debug_Output(QStringLiteral("Download message sent successfully, msg count = %1").arg(count));
    if (ReadESPMsg(reply) != 1 || FrameType(reply) != kEspItem || FrameCount(reply) != count) return 0;
    index += chunk.size();
    ++count;
  }
  for (int round = 0;; ++round) {
    // The acknowledgement of the last data frame may already carry the code, so it is judged
    // before anything more is sent. A shorter one means that the outcome is still open.
    if (FrameLength(reply) >= kReplyCodeLength) {
      const QByteArray data = FrameData(reply);
      const int code = data.size() > 2 ? Byte(data, 2) : -1;
      if (code == kWriteAccepted) {
        Debug_Output(QStringLiteral("download accepted - reply code = %1\n").arg(code));
        return 1;
      }
      Debug_Output(QStringLiteral("download failed - reply code = %1\n").arg(code));
      // A number for a text, hiding the byte array of the same name. Codes outside these three
      // give 0, which leads to another request instead of an immediate failure.
      const int message = code == kOutOfLimits   ? kValueOutOfLimits
                          : code == kTooMuchData ? kTooMuchDataText
                          : code == kReadOnly    ? kReadOnlyText
                                                 : 0;
      if (message != 0) {
        ShowUserMessage(message);
        return 0;
      }
    }
    if (round >= kFinalRounds || IsCancelled()) break;
    // Ask again for the outcome with an empty frame of the next count.
    if (ESPTXRaw({}, kEspItem, count, 0, 2) != 1 || ReadESPMsg(reply) != 1) reply.clear();
    ++count;
  }
  ShowUserMessage(kRetriesExceeded);
  return 0;
}

// Returns DownloadData's result, 1 for accepted. It replaces whatever outgoing_ held, so a caller
// must build its own message after the link start.
int CPProgController::WriteItem870() {
  QByteArray area;
  BuildItemMessage(area, kItem870, 8, false, kWriteItem, 0);
  outgoing_.clear();
  AppendToESPMsg(area, kEspOutgoing, 0, 0, -1);
  return DownloadData();
}

// Switches the controller from text commands to the binary protocol: command and answer at the
// current line settings, change to 19200 8N1, pings, then the write of item 870. Returns 0 on
// success and 1 otherwise.
int CPProgController::StartBinaryLink() {
  if (!port_) return 1;
  CPSerialPort::ClearRxBuffer(*port_);
  Activity().ShowProgress(LoadText(kEstablishingBinary), false);
  if (settings_.connectAttempts < 1) {
    ShowUserMessage(kNoBinaryLink);
    return 1;
  }
  const QString command = guards_.BinaryCommand();
  const QString answer = QStringLiteral("UDP:") + guards_.binary;
  bool answered = false;
  // The header has no step: attempt goes up in the body, and only when no valid answer came.
  for (int attempt = 0; attempt < settings_.connectAttempts && !answered && !IsCancelled();) {
    QByteArray reply;
    int pauseMs = timings_.binaryRetryPauseMs;
    // With CTS off nothing is sent, but the attempt still counts and its pause is still waited
    // out.
    if (CPSerialPort::IsCtsOn(*port_) > 0) {
      HandsetTrace::Command(command, false);
      CPSerialPort::WriteStringTimed(*port_, (command + QLatin1Char('\r')).toLatin1(), kTerminatorNone,
                                     timings_.frameWriteMs);
      CPSerialPort::WaitMs(port_.get(), timings_.binaryAnswerPauseMs);
      int status = CPSerialPort::ReadStringTimed(*port_, reply, kBinaryAnswerLength + 1, '\r',
                                                 timings_.binaryAnswerMs);
      // An answer still coming on a slow line is read on, within the pause
      // before the next attempt, and judged once its line has ended.
      if (status == kSerialNoData && !reply.isEmpty() && reply.size() < kBinaryAnswerLength) {
        // Reading on uses up the pause instead of adding to it: if the rest takes 300 ms of a 1000
        // ms pause, 700 ms are left to wait.
        const SerialDeadline readOn(pauseMs);
        QByteArray more;
        status = CPSerialPort::ReadStringTimed(
            *port_, more, kBinaryAnswerLength + 1 - static_cast<int>(reply.size()), '\r', pauseMs);
        reply += more;
        pauseMs = readOn.Left();
      }
      if (status < 0 && status != kSerialNoData) {
        ShowDeveloperText(
            QStringLiteral("CPProgController::ConnectController Error Reading controller response"));
      }
    }
    const QString text = QString::fromLatin1(reply);
    // The answer may stand anywhere in the text, so an echo or stray characters before it do no
    // harm.
    answered = text.contains(answer);
    if (!answered) {
      CPSerialPort::WaitMs(port_.get(), pauseMs);
      ++attempt;
    }
    Activity().ShowProgress(QString(), false);
    if (LogBytes()) {
      const QByteArray masked = HandsetTrace::MaskReply(text, command, false).toLatin1();
      for (qsizetype i = 0; i < masked.size(); ++i) {
        Debug_Output(QStringLiteral("Receive Handset Command Data %1  (of %2 received) = %3")
                         .arg(i)
                         .arg(masked.size())
                         .arg(Hex(Byte(masked, i)).rightJustified(2, u'0')));
      }
    }
  }
  if (!answered) {
    if (!IsCancelled()) ShowUserMessage(kNoBinaryLink);
    return 1;
  }
  // The speed changes only after the answer has arrived at the old one. If a later step fails, the
  // port and settings_ stay at 19200 8N1.
  if (port_->SetParams(19200, 'N', 8, 1) != kSerialOk) {
    ShowUserMessage(kCannotOpenPort);
    return 1;
  }
  settings_.baudRate = 19200;
  settings_.parityCode = 0;
  settings_.dataBits = 8;
  settings_.stopBits = 1;
  CPSerialPort::WaitMs(port_.get(), timings_.binaryStartPauseMs);
  if (SendPings() != 0) {
    Debug_Output(QStringLiteral("StartBinaryLink: Ping failed.\n"));
    return 1;
  }
  Debug_Output(
      QStringLiteral("StartBinaryLink: Number of chars used in Receive Buffer %1 \r\n").arg(port_->RxUsed()));
  // Late ping answers must go, because DownloadData would otherwise read one as the reply to its
  // first frame and fail on the type.
  CPSerialPort::ClearRxBuffer(*port_);
  Debug_Output(QStringLiteral("StartBinaryLink: Number of chars used in Receive Buffer after Clear %1 \r\n")
                   .arg(port_->RxUsed()));
  Debug_Output(
      QStringLiteral("StartBinaryLink: UDP reply received and link pinged ok, ready to download\r\n"));
  // Turns DownloadData's 1 for success into the 0 that callers of the link start expect.
  return WriteItem870() == 1 ? 0 : 1;
}

// Asks for the access code until it is accepted or the dialog is cancelled, then sends it over the
// binary link. Returns 0 on a cancel, a failed transfer or an unexpected frame, and 1 once a
// handset reply has come. StartBinaryLink must have succeeded before.
int CPProgController::CheckLevel2Command() {
  const Level2AccessCodes codes = Level2AccessCodes::Load();
  for (;;) {
    QString typed;
    if (!RegisteredTextEntry() || !RegisteredTextEntry()(typed)) return 0;
    if (codes.Accepts(typed)) break;
    ShowUserMessage(kInvalidLevel2, {}, MessageButtons::Ok, MessageIcon::Error);
  }
  // The first spelling goes out whatever was typed.
  const QByteArray command = (codes.first + QLatin1Char('\r')).toLatin1();
  // The handset type makes ESPTXRaw send the text as it is and mask the code in the log.
  if (ESPTXRaw(command, kEspHandset, 0, static_cast<int>(command.size()), 0) != 1) return 0;
  QByteArray reply;
  if (ReadESPMsg(reply) != 1) return 0;
  // The command goes out with count 0, and its reply is expected with count 1, unlike item frames,
  // whose replies echo the count.
  if (FrameType(reply) != kEspHandset || FrameCount(reply) != 1) return 0;
  const QString text = QString::fromLatin1(FrameData(reply));
  // A reply without the confirmation text brings up a message, but the result is still 1.
  if (!text.contains(codes.Confirmation())) ShowUserMessage(kInvalidHandsetResponse);
  return 1;
}

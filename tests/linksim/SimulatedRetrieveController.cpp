/*
 * Plays a device on a serial link: bytes reach HandleByte, which runs either a text command line
 * or, after the binary command, a frame parser that passes whole frames with a matching sum to
 * HandleFrame. An opening frame starts a read or a write of an item, and the frames after it fetch
 * further reply pieces or extend the write. The text dump goes out line by line from WatchLines on
 * RTS pulses, or all at once from HandleByte when streaming. Setters and getters take lock_, while
 * the handlers and send helpers take none themselves. Faults are plain fields that the handlers
 * consult just before they answer.
 */
#include "linksim/SimulatedRetrieveController.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "link/HandsetGuardArguments.h"
#include "prom/compression/CompressionRoundTrip.h"
#include "prom/compression/DclImplode.h"

namespace {

constexpr int kMaxFrameData = 1024;
constexpr int kDumpBytesPerLine = 16;

// Writes the low 16 bits, low byte first: 480 (0x01E0) becomes E0 01. Higher bits are dropped.
void PutWord(QByteArray& bytes, int value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

int Word(const QByteArray& bytes, qsizetype at) {
  // The casts to unsigned stop a byte of 0x80 or more from being sign-extended and spoiling the
  // other half of the word.
  return static_cast<std::uint8_t>(bytes.at(at)) | (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

int Sum16(const QByteArray& bytes, qsizetype from, qsizetype count) {
  unsigned sum = 0;
  for (qsizetype i = from; i < from + count; ++i) sum += static_cast<std::uint8_t>(bytes.at(i));
  return static_cast<int>(sum & 0xFFFF);
}

// An item message: length, code, zero word, body, sum.
QByteArray ItemMessage(int code, const QByteArray& body) {
  QByteArray message;
  // The length counts the code, the zero word and the body, but neither itself nor the sum. An
  // empty body gives 3 in a message of 7 bytes.
  PutWord(message, static_cast<int>(body.size()) + 3);
  message.append(static_cast<char>(code));
  PutWord(message, 0);
  message.append(body);
  // The sum starts at the code, leaving out the length. It is worked out before it is appended, so
  // size() - 2 is exactly the rest of the message.
  PutWord(message, Sum16(message, 2, message.size() - 2));
  return message;
}

QByteArray HexLine(int count, int address, int type, const QByteArray& data) {
  QByteArray record;
  record.append(static_cast<char>(count));
  record.append(static_cast<char>((address >> 8) & 0xFF));
  record.append(static_cast<char>(address & 0xFF));
  record.append(static_cast<char>(type));
  record.append(data);
  unsigned sum = 0;
  for (const char b : record) sum += static_cast<std::uint8_t>(b);
  // Two's complement of the sum, so that all bytes of the record add up to 0 modulo 256. The outer
  // mask turns 0x100 into 0 when the sum is already a multiple of 256.
  record.append(static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF));
  return ":" + record.toHex().toUpper();
}

}  // namespace

SimulatedRetrieveController::SimulatedRetrieveController() {
  UseStandardReplies();
  const HandsetGuardArguments guards = HandsetGuardArguments::Load();
  binaryCommand_ = guards.BinaryCommand().toLatin1();
  retrieveCommand_ = guards.RetrieveCommand().toLatin1();
  // Replaces the reply given in the member's initializer; SetLevel2Reply can replace it again.
  level2Data_ = Level2AccessCodes::Load().Confirmation().toLatin1() + "\r\n";
}

QByteArray SimulatedRetrieveController::Frame(int type, int count, const QByteArray& data) {
  QByteArray frame;
  frame.append(static_cast<char>(0xBB));
  // The length covers type, zero word, count byte and data, hence the 4. A frame without data has
  // length 4 and 9 bytes in all: the start byte, the length word, those 4 and the sum.
  PutWord(frame, static_cast<int>(data.size()) + 4);
  frame.append(static_cast<char>(type));
  PutWord(frame, 0);
  frame.append(static_cast<char>(count & 0xFF));
  frame.append(data);
  // Summed from the type onwards, so the start byte and the length are not protected by it.
  PutWord(frame, Sum16(frame, 3, data.size() + 4));
  return frame;
}

// Item, offset and size words, then the data. The six header bytes are what all the record walks
// here step over, and the size word limits one record to 65,535 bytes.
QByteArray SimulatedRetrieveController::Record(int item, int offset, const QByteArray& data) {
  QByteArray record;
  PutWord(record, item);
  PutWord(record, offset);
  PutWord(record, static_cast<int>(data.size()));
  return record + data;
}

QByteArray SimulatedRetrieveController::Pack(const QByteArray& source, std::uint32_t& crc) {
  std::vector<std::byte> work(DclFormat::kWorkBufferSize);
  // Compressed output can be longer than its source, so there is room for twice the size; the 64
  // bytes serve a very short or empty source.
  std::vector<std::uint8_t> packed(source.size() * 2 + 64);
  CompressTransfer transfer{};
  transfer.mode = kCompressing;
  // CRC-32 starts from all ones and is complemented at the end, which happens after the run below.
  transfer.crc = 0xFFFFFFFFu;
  transfer.inputBuffer = reinterpret_cast<const std::uint8_t*>(source.constData());
  transfer.inputSize = static_cast<std::uint32_t>(source.size());
  transfer.packedBuffer = packed.data();
  transfer.packedSize = static_cast<std::uint32_t>(packed.size());
  DclImplode::Run(CompressReadCallback, CompressWriteCallback, {work.data(), work.size()}, &transfer,
                  DclFormat::kAscii, 4096);
  crc = ~transfer.crc;
  return QByteArray(reinterpret_cast<const char*>(packed.data()), transfer.packedPosition);
}

// Spreads the packed bytes over twenty items, so at most 20 * perItem bytes fit, 50,000 by
// default. With 6,000 bytes, items 480 and 481 get 2,500 each, 482 gets 1,000 and 483 to 499 get
// the empty record. perRecord must be above 0 or the inner loop would not advance.
QMap<int, QByteArray> SimulatedRetrieveController::SourceItems(const QByteArray& packed, std::uint32_t crc,
                                                               int perItem, int perRecord) {
  QMap<int, QByteArray> items;
  QByteArray crcBytes;
  // Low word first, so with PutWord's byte order the CRC is little-endian: 0x12345678 is stored as
  // 78 56 34 12.
  PutWord(crcBytes, static_cast<int>(crc & 0xFFFF));
  PutWord(crcBytes, static_cast<int>(crc >> 16));
  qsizetype at = 0;
  for (int item = 480; item <= 499; ++item) {
    QByteArray records = item == 480 ? Record(837, 0, crcBytes) : QByteArray();
    const QByteArray part = packed.mid(at, perItem);
    at += part.size();
    if (part.isEmpty()) {
      records += Record(item, 0, {});
    } else {
      // Offsets count from the start of the item, not of the source: 2,500 bytes in records of
      // 1,000 give offsets 0, 1000 and 2000, the last with 500 bytes.
      for (qsizetype offset = 0; offset < part.size(); offset += perRecord) {
        records += Record(item, static_cast<int>(offset), part.mid(offset, perRecord));
      }
    }
    items.insert(item, records);
  }
  return items;
}

QByteArray SimulatedRetrieveController::OutstationStream(const QByteArray& packed, std::uint32_t crc,
                                                         int crcItem) {
  QByteArray crcBytes;
  PutWord(crcBytes, static_cast<int>(crc & 0xFFFF));
  PutWord(crcBytes, static_cast<int>(crc >> 16));
  return Record(crcItem, 0, crcBytes) + Record(836, 0, packed);
}

void SimulatedRetrieveController::SetItemRecords(const QMap<int, QByteArray>& records) {
  std::lock_guard<PeerLock> hold(lock_);
  items_ = records;
}

void SimulatedRetrieveController::SetDefaultRecords(const QMap<int, QByteArray>& records) {
  std::lock_guard<PeerLock> hold(lock_);
  defaults_ = records;
}

QMap<int, QByteArray> SimulatedRetrieveController::ItemsOfImage(const QByteArray& image) {
  QMap<int, QByteArray> items;
  // Stops when fewer than six bytes are left, as no header fits there. Each step moves on by at
  // least six bytes, so records of length 0 do not stall the loop.
  for (qsizetype at = 0; at + 6 <= image.size();) {
    const int item = Word(image, at);
    const qsizetype size = 6 + Word(image, at + 4);
    items[item] += image.mid(at, size);
    at += size;
  }
  return items;
}

void SimulatedRetrieveController::SetGroups(const QMap<int, QList<int>>& groups) {
  std::lock_guard<PeerLock> hold(lock_);
  groups_ = groups;
}

void SimulatedRetrieveController::KeepWrittenItems(bool keep) {
  std::lock_guard<PeerLock> hold(lock_);
  keepWrites_ = keep;
}

QByteArray SimulatedRetrieveController::ItemRecords(int item) const {
  std::lock_guard<PeerLock> hold(lock_);
  return items_.value(item);
}

// The records of a finished item-871 write (after the message's twelve bytes
// of length, operation, item, offset, count and the 0x21, before its sum).
void SimulatedRetrieveController::KeepWrite() {
  // Every poll after a complete write comes here, so writeKept_ lets the records be merged just
  // once per write.
  if (!keepWrites_ || writeKept_ || writeItem_ != 871 || currentWriteCode_ != 11) return;
  writeKept_ = true;
  // The expected size includes the twelve bytes in front and the two of the sum, hence 14.
  const QByteArray records = write_.mid(12, writeExpected_ - 14);
  for (qsizetype at = 0; at + 6 <= records.size();) {
    const int item = Word(records, at);
    const int offset = Word(records, at + 2);
    const QByteArray record = records.mid(at, 6 + Word(records, at + 4));
    at += record.size();
    // Creates an empty entry for an item not held so far, which then counts as known to later
    // reads.
    QByteArray& held = items_[item];
    qsizetype found = -1;
    for (qsizetype r = 0; r + 6 <= held.size(); r += 6 + Word(held, r + 4)) {
      if (Word(held, r + 2) == offset) {
        found = r;
        break;
      }
    }
    // The old record is cut out by its own length, so the new one may be longer or shorter without
    // harming its neighbours.
    if (found < 0)
      held.append(record);
    else
      held.replace(found, 6 + Word(held, found + 4), record);
  }
}

QList<int> SimulatedRetrieveController::DefaultItemsRead() const {
  std::lock_guard<PeerLock> hold(lock_);
  return defaultItemsRead_;
}

void SimulatedRetrieveController::SetDumpStream(const QByteArray& stream) {
  std::lock_guard<PeerLock> hold(lock_);
  dumpStream_ = stream;
}

void SimulatedRetrieveController::SetDumpLines(const QList<QByteArray>& lines) {
  std::lock_guard<PeerLock> hold(lock_);
  dumpLines_ = lines;
  // Remembered apart from the list itself, so that an empty list also counts as the test's own and
  // is not filled from the stream.
  ownDumpLines_ = true;
}

// Callers keep the result in dumpLines_ and do not build it again, so the stream has to be set
// before the first line is due. A stream of 40 bytes gives lines of 16, 16 and 8 bytes at
// addresses 0, 16 and 32, then the end record.
QList<QByteArray> SimulatedRetrieveController::MakeDumpLines() const {
  QList<QByteArray> lines;
  for (qsizetype at = 0; at < dumpStream_.size(); at += kDumpBytesPerLine) {
    const QByteArray data = dumpStream_.mid(at, kDumpBytesPerLine);
    lines.append(HexLine(static_cast<int>(data.size()), static_cast<int>(at), 0, data));
  }
  lines.append(":00000001FF");
  return lines;
}

// SendReadFrame counts both numbers down, the good frames first. With times 2 and after 1, the
// first reply is good, the next two are damaged and the fourth is good again.
void SimulatedRetrieveController::DamageReadFrames(FrameFault fault, int times, int after) {
  std::lock_guard<PeerLock> hold(lock_);
  fault_ = fault;
  faultTimes_ = times;
  faultAfter_ = after;
}

void SimulatedRetrieveController::SilentAfterReadFrames(int frames) {
  // The limit is compared with all read replies since construction, not with those of one read.
  std::lock_guard<PeerLock> hold(lock_);
  silentAfterRead_ = frames;
}

void SimulatedRetrieveController::HangUpAfterReadFrames(int frames) {
  std::lock_guard<PeerLock> hold(lock_);
  hangUpAfterRead_ = frames;
}

void SimulatedRetrieveController::SetPingsAnswered(bool answered) {
  std::lock_guard<PeerLock> hold(lock_);
  pingsAnswered_ = answered;
}

void SimulatedRetrieveController::SetNoiseBeforeFirstPing(const QByteArray& bytes) {
  std::lock_guard<PeerLock> hold(lock_);
  pingNoise_ = bytes;
}

void SimulatedRetrieveController::SetBinaryAnswered(bool answered) {
  std::lock_guard<PeerLock> hold(lock_);
  binaryAnswered_ = answered;
}

void SimulatedRetrieveController::BadSumForItem(int item) {
  std::lock_guard<PeerLock> hold(lock_);
  badSumItem_ = item;
}

void SimulatedRetrieveController::UnknownItem(int item) {
  std::lock_guard<PeerLock> hold(lock_);
  unknownItem_ = item;
}

void SimulatedRetrieveController::SetWriteReplyCode(int code) {
  std::lock_guard<PeerLock> hold(lock_);
  writeCode_ = code;
}

void SimulatedRetrieveController::SetLevel2Reply(int type, int count, const QByteArray& data) {
  std::lock_guard<PeerLock> hold(lock_);
  level2Type_ = type;
  level2Count_ = count;
  level2Data_ = data;
}

void SimulatedRetrieveController::SilentAfterDumpLines(int lines) {
  std::lock_guard<PeerLock> hold(lock_);
  silentAfterDump_ = lines;
}

void SimulatedRetrieveController::SetLineRate(long baud, int piece) {
  std::lock_guard<PeerLock> hold(lock_);
  lineRate_ = baud;
  // At least 1, because the sending loop steps by this value and would never end on 0.
  linePiece_ = std::max(1, piece);
}

bool SimulatedRetrieveController::InBinaryMode() const {
  std::lock_guard<PeerLock> hold(lock_);
  return binary_;
}

QList<QByteArray> SimulatedRetrieveController::FramesReceived() const {
  std::lock_guard<PeerLock> hold(lock_);
  return frames_;
}

QList<int> SimulatedRetrieveController::ItemsRead() const {
  std::lock_guard<PeerLock> hold(lock_);
  return itemsRead_;
}

QByteArray SimulatedRetrieveController::LastWrite() const {
  // A read that starts after the write empties this buffer; Writes() still has the message then.
  std::lock_guard<PeerLock> hold(lock_);
  return write_;
}

QList<QByteArray> SimulatedRetrieveController::Writes() const {
  std::lock_guard<PeerLock> hold(lock_);
  return writes_;
}

void SimulatedRetrieveController::ClearWrites() {
  std::lock_guard<PeerLock> hold(lock_);
  writes_.clear();
}

void SimulatedRetrieveController::SetWriteReplyCodes(const QList<int>& codes) {
  std::lock_guard<PeerLock> hold(lock_);
  // One code is taken as each write opens, so the list must be set before the write it is meant
  // for.
  nextWriteCodes_ = codes;
}

void SimulatedRetrieveController::FailWrite(int write, WriteFault fault) {
  std::lock_guard<PeerLock> hold(lock_);
  failingWrite_ = write;
  writeFault_ = fault;
}

int SimulatedRetrieveController::PingsAnswered() const {
  std::lock_guard<PeerLock> hold(lock_);
  return pings_;
}

int SimulatedRetrieveController::DumpLinesSent() const {
  std::lock_guard<PeerLock> hold(lock_);
  return dumpNext_;
}

bool SimulatedRetrieveController::HandshakingOn() const {
  std::lock_guard<PeerLock> hold(lock_);
  return rtsCts_;
}

bool SimulatedRetrieveController::DtrOn() const {
  std::lock_guard<PeerLock> hold(lock_);
  return dtr_;
}

int SimulatedRetrieveController::RtsPulses() const {
  std::lock_guard<PeerLock> hold(lock_);
  return rtsPulses_;
}

void SimulatedRetrieveController::SendPacedLocked(const QByteArray& bytes) {
  // The whole run is counted before its first byte leaves, so during a paced send the count is
  // ahead of the line.
  sentBytes_ += bytes.size();
  const auto noteLastByte = [this] {
    lastByteAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
  };
  if (lineRate_ <= 0) {
    Write(bytes);
    noteLastByte();
    return;
  }
  // Ten bit times a character on the serial clock: each piece goes out when
  // its last byte is due.
  const qsizetype piece = linePiece_;
  const qint64 startUs = SettledLineClock::LastUs();
  for (qsizetype at = 0; at < bytes.size(); at += piece) {
    const qsizetype size = std::min<qsizetype>(piece, bytes.size() - at);
    // Each due time is reckoned from the start of the run, so rounding does not add up from piece
    // to piece. At 9,600 baud a 9-byte frame in pieces of 8 is due at 8,333 and 9,375
    // microseconds.
    PauseUntilUs(startUs + (at + size) * 10LL * 1000000LL / lineRate_);
    Write(bytes.mid(at, size));
  }
  noteLastByte();
}

void SimulatedRetrieveController::StreamDump(bool stream) { streamDump_ = stream; }

void SimulatedRetrieveController::WatchLines(const SerialLineSettings& settings) {
  // A streaming controller heeds no modem line (and is busy sending under its lock).
  if (streamDump_) return;
  std::lock_guard<PeerLock> hold(lock_);
  // Must be worked out before rts_ takes the new state, or no edge would ever be seen.
  const bool rising = settings.rts && !rts_;
  rts_ = settings.rts;
  rtsCts_ = settings.rtsCts;
  dtr_ = settings.dtr;
  // A pulse counts only with hardware handshaking off and after the retrieve command; the line
  // states above are noted in any case.
  if (!rising || settings.rtsCts || !dumping_) return;
  ++rtsPulses_;
  if (!ownDumpLines_ && dumpLines_.isEmpty()) dumpLines_ = MakeDumpLines();
  if (silentAfterDump_ >= 0 && dumpNext_ >= silentAfterDump_) return;
  if (dumpNext_ < dumpLines_.size()) {
    SendPacedLocked(dumpLines_.at(dumpNext_++) + "\r\n");
  } else {
    // The empty line counts as sent too: after a dump of 4 lines, the fifth pulse brings
    // DumpLinesSent to 5.
    ++dumpNext_;
    SendPacedLocked("\r\n");  // the dump is over: an empty line
  }
}

void SimulatedRetrieveController::HandleByte(char byte) {
  if (binary_) {
    // A handshake between frames starts the next command's handset session:
    // the binary session of the last one is over.
    if (frameIn_.isEmpty() && byte == '/') {
      binary_ = false;
      line_.clear();
      SimulatedController::HandleByte(byte);
      return;
    }
    frameIn_.append(byte);
    while (!frameIn_.isEmpty() && static_cast<std::uint8_t>(frameIn_.at(0)) != 0xBB) frameIn_.remove(0, 1);
    // The start byte and the length word are needed before the frame's size is known.
    if (frameIn_.size() < 3) return;
    const int length = Word(frameIn_, 1);
    // Start byte, length word and sum are not in the length, hence 5 more.
    if (frameIn_.size() < length + 5) return;
    const QByteArray frame = frameIn_.left(length + 5);
    frameIn_.remove(0, length + 5);
    // Recorded before the sum is checked, so FramesReceived also shows frames that get no answer
    // because their sum is wrong.
    frames_.append(frame);
    if (Sum16(frame, 3, length) == Word(frame, 3 + length)) HandleFrame(frame);
    return;
  }
  if (byte == '\r' && line_ == binaryCommand_) {
    line_.clear();
    // The command is swallowed without a reply and the text mode stays on.
    if (!binaryAnswered_) return;
    SendPacedLocked("UDP:" + binaryCommand_.mid(4) + "\r\n");
    binary_ = true;
    return;
  }
  if (byte == '\r' && line_ == retrieveCommand_) {
    line_.clear();
    SendPacedLocked("RET\r\n");
    dumping_ = true;
    if (streamDump_) {
      if (!ownDumpLines_ && dumpLines_.isEmpty()) dumpLines_ = MakeDumpLines();
      // Sends the whole dump within this call, up to the silence limit, and without the empty line
      // that closes a paced dump.
      while (dumpNext_ < dumpLines_.size() && (silentAfterDump_ < 0 || dumpNext_ < silentAfterDump_))
        SendPacedLocked(dumpLines_.at(dumpNext_++) + "\r\n");
    }
    return;
  }
  SimulatedController::HandleByte(byte);
}

void SimulatedRetrieveController::HandleFrame(const QByteArray& frame) {
  // Set by SendReadFrame and not cleared again; from then on pings and writes go unanswered as
  // well.
  if (silentNow_) return;
  const int type = static_cast<std::uint8_t>(frame.at(3));
  const int count = static_cast<std::uint8_t>(frame.at(6));
  // The length also covers type, zero word and count, so the data is 4 bytes shorter.
  const QByteArray data = frame.mid(7, Word(frame, 1) - 4);
  if (type == 0) {
    if (!pingsAnswered_) return;
    // The noise goes with the first answer, the two as one stream on the line.
    SendPacedLocked((pings_ == 0 ? pingNoise_ : QByteArray()) + Frame(0, 0, {}));
    ++pings_;
    return;
  }
  if (type == 4) {
    SendPacedLocked(Frame(level2Type_, level2Count_, level2Data_));
    return;
  }
  if (type != 1) return;
  // Count 0 with a full request header opens a new message. Other type 1 frames carry on the write
  // or read in progress.
  if (count == 0 && data.size() >= 11) {
    const int operation = static_cast<std::uint8_t>(data.at(2));
    const int item = Word(data, 5);
    if (operation == 1) {
      write_ = data;
      writes_.append(data);
      // Settled when the write opens, so a later change of the reply code does not touch a write
      // under way.
      currentWriteCode_ = nextWriteCodes_.isEmpty() ? writeCode_ : nextWriteCodes_.takeFirst();
      // The message's length leaves out its own word and the sum, 4 bytes together.
      writeExpected_ = Word(data, 0) + 4;
      writeItem_ = item;
      writeKept_ = false;
      SendPacedLocked(Frame(1, count, {}));
      return;
    }
    const QMap<int, QByteArray>& table = operation == 3 ? defaults_ : items_;
    (operation == 3 ? defaultItemsRead_ : itemsRead_).append(item);
    // Groups apply to operation 2 alone; their members come from items_, and a group is answered
    // even when none of them is held.
    const bool group = operation == 2 && groups_.contains(item);
    QByteArray body = group ? QByteArray() : table.value(item);
    if (group) {
      for (const int member : groups_.value(item)) body += items_.value(member);
    }
    // A chunked read (offset and count given) gets the record of that chunk.
    const int offset = Word(data, 7);
    const int chunkCount = Word(data, 9);
    // The count only marks the read as chunked; its value does not limit the reply. An offset
    // without a record gives an empty body, still under code 0x11.
    if (chunkCount > 0) {
      QByteArray chunk;
      for (qsizetype at = 0; at + 6 <= body.size(); at += 6 + Word(body, at + 4)) {
        if (Word(body, at + 2) == offset) chunk = body.mid(at, 6 + Word(body, at + 4));
      }
      body = chunk;
    }
    QByteArray message;
    if (item == unknownItem_ || !(group || table.contains(item))) {
      message = ItemMessage(0x12, {});
    } else {
      message = ItemMessage(0x11, body);
      if (item == badSumItem_)
        message[message.size() - 2] = static_cast<char>(message.at(message.size() - 2) ^ 0x01);
    }
    // Kept whole until the next read, so a frame can be asked for again by its count. A 2,500-byte
    // record makes a message of 2,513 bytes with its 6 header bytes and the 7 around the body:
    // pieces of 1,024, 1,024 and 465.
    readChunks_.clear();
    for (qsizetype at = 0; at < message.size(); at += kMaxFrameData)
      readChunks_.append(message.mid(at, kMaxFrameData));
    // Ends a write in progress; otherwise the following counts would be taken as its continuation
    // and not as requests for pieces.
    writeExpected_ = 0;
    write_.clear();
    SendReadFrame(0);
    return;
  }
  if (writeExpected_ > 0) {
    // The write is listed when it opens, so the size is its number counted from 1. Its opening
    // frame has been answered by then, and the default -1 matches no write.
    if (writes_.size() == failingWrite_) {
      if (writeFault_ == WriteFault::HangUp) HangUp();
      return;
    }
    if (!data.isEmpty()) {
      write_.append(data);
      // ClearWrites may have emptied the list in the middle of a write, while write_ goes on
      // gathering the message.
      if (!writes_.isEmpty()) writes_.last().append(data);
      SendPacedLocked(Frame(1, count, {}));
      return;
    }
    // A poll for the outcome.
    if (write_.size() >= writeExpected_ && currentWriteCode_ >= 0) {
      KeepWrite();
      QByteArray body;
      PutWord(body, writeItem_);
      PutWord(body, 0);
      PutWord(body, 0);
      SendPacedLocked(Frame(1, count, ItemMessage(currentWriteCode_, body)));
    } else {
      SendPacedLocked(Frame(1, count, {}));
    }
    return;
  }
  // No write is open, so the count picks a piece of the last read's reply.
  SendReadFrame(count);
}

void SimulatedRetrieveController::SendReadFrame(int count) {
  // Tested before the hang-up, so silence wins when both limits are reached together.
  if (silentAfterRead_ >= 0 && readFramesSent_ >= silentAfterRead_) {
    silentNow_ = true;
    return;
  }
  if (hangUpAfterRead_ >= 0 && readFramesSent_ >= hangUpAfterRead_) {
    HangUp();
    return;
  }
  ++readFramesSent_;
  // A count past the last piece is answered with a frame without data.
  QByteArray frame = Frame(1, count, count < readChunks_.size() ? readChunks_.at(count) : QByteArray());
  if (fault_ != FrameFault::None && faultTimes_ != 0 && faultAfter_ > 0) {
    --faultAfter_;
  } else if (fault_ != FrameFault::None && faultTimes_ != 0) {
    // A negative number is left as it is, so the damage goes on for every frame.
    if (faultTimes_ > 0) --faultTimes_;
    switch (fault_) {
      case FrameFault::WrongStart: frame[0] = static_cast<char>(0xBA); break;
      case FrameFault::TooLong:
        // One more than the largest proper length, 1,024 data bytes + 4 = 1,028. Only the length
        // word changes; the frame's real size and its sum stay as they were.
        frame[1] = static_cast<char>(1029 & 0xFF);
        frame[2] = static_cast<char>(1029 >> 8);
        break;
      case FrameFault::BadChecksum:
        // The last byte is the high half of the sum, so the sum is off by 0x4000 while the data
        // stays intact.
        frame[frame.size() - 1] = static_cast<char>(frame.at(frame.size() - 1) ^ 0x40);
        break;
      case FrameFault::None: break;
    }
  }
  SendPacedLocked(frame);
}

/*
 * Simulates a serial programmer whose command framing is left to a derived class. HandleByte sends
 * bytes to TakeByte, which calls Act for a finished command, or to the image reader once the
 * input-data command has come. Act records the command, may echo it, then answers with blank
 * lines, a set reply or silence. An end record closes the image and brings the good or bad reply.
 * Settings and image data are shared under lock_, while command times and order have heardLock_,
 * so they can be read during a long answer.
 */
#include "linksim/SimulatedProgrammer.h"

#include <thread>

#include "link/SerialStatus.h"
#include "linksim/SettledLineClock.h"

SimulatedProgrammer::SimulatedProgrammer() = default;

// Only CTS follows the connection; DSR stays on even after a disconnect.
int SimulatedProgrammer::ModemLines() const { return cts_.load() ? kModemCts | kModemDsr : kModemDsr; }

void SimulatedProgrammer::DisconnectOn(const QByteArray& command) {
  std::lock_guard<PeerLock> hold(lock_);
  disconnectOn_ = command;
  gone_ = false;
}

void SimulatedProgrammer::SetAnswer(const QByteArray& command, const QList<QByteArray>& replies) {
  std::lock_guard<PeerLock> hold(lock_);
  answers_.insert(command, replies);
}

void SimulatedProgrammer::SetInputData(const QByteArray& command, const QByteArray& good,
                                       const QByteArray& bad) {
  std::lock_guard<PeerLock> hold(lock_);
  inputCommand_ = command;
  goodInput_ = good;
  badInput_ = bad;
}

void SimulatedProgrammer::SetEchoCommands(bool echo, const QByteArrayList& only) {
  std::lock_guard<PeerLock> hold(lock_);
  echo_ = echo;
  echoOnly_ = only;
}

void SimulatedProgrammer::SendLinesEndingWith(const QByteArray& end) {
  std::lock_guard<PeerLock> hold(lock_);
  lineEnd_ = end;
}

void SimulatedProgrammer::SendEchoesEndingWith(const QByteArray& end) {
  std::lock_guard<PeerLock> hold(lock_);
  echoEnd_ = end;
}

void SimulatedProgrammer::SplitRepliesAt(char mark, int pauseMs) {
  std::lock_guard<PeerLock> hold(lock_);
  splitMark_ = mark;
  splitMs_ = pauseMs;
}

void SimulatedProgrammer::SplitEchoes(bool split) {
  std::lock_guard<PeerLock> hold(lock_);
  splitEchoes_ = split;
}

void SimulatedProgrammer::SetBlankLines(const QByteArray& command, int everyMs, int forMs) {
  std::lock_guard<PeerLock> hold(lock_);
  blankLines_.insert(command, {everyMs, forMs});
}

void SimulatedProgrammer::SetBusyMs(int ms) {
  std::lock_guard<PeerLock> hold(lock_);
  busyMs_ = ms;
}

void SimulatedProgrammer::SetCommandBusyMs(const QByteArray& command, int ms) {
  std::lock_guard<PeerLock> hold(lock_);
  commandBusy_.insert(command, ms);
}

void SimulatedProgrammer::SetGarbled(bool garbled) {
  std::lock_guard<PeerLock> hold(lock_);
  garbled_ = garbled;
}

void SimulatedProgrammer::CorruptDataLine(int number) {
  std::lock_guard<PeerLock> hold(lock_);
  corruptLine_ = number;
}

QByteArray SimulatedProgrammer::LoadedFile() const {
  std::lock_guard<PeerLock> hold(lock_);
  return file_;
}

QList<QByteArray> SimulatedProgrammer::LinesReceived() const {
  std::lock_guard<PeerLock> hold(lock_);
  return lines_;
}

bool SimulatedProgrammer::ImageFaulty() const {
  std::lock_guard<PeerLock> hold(lock_);
  return faulty_;
}

int SimulatedProgrammer::CommandCount(const QByteArray& command) const {
  std::lock_guard<PeerLock> hold(lock_);
  return counts_.value(command);
}

qint64 SimulatedProgrammer::CommandAtMs(const QByteArray& command) const {
  std::lock_guard<std::mutex> hold(heardLock_);
  return heardAt_.value(command, -1);
}

qint64 SimulatedProgrammer::LoadMs() const {
  std::lock_guard<PeerLock> hold(lock_);
  if (!endArrived_.load()) return -1;
  // Both time points are plain members read under lock_; endArrived_ tells whether the end time
  // has been set.
  return std::chrono::duration_cast<std::chrono::milliseconds>(endAt_ - headerAt_).count();
}

void SimulatedProgrammer::HandleByte(char byte) {
  // Once gone, the programmer swallows every byte, even in the middle of an image.
  if (gone_) return;
  if (inImage_) {
    TakeImageByte(byte);
    return;
  }
  TakeByte(byte);
}

void SimulatedProgrammer::Heard(const QByteArray& command) {
  ++counts_[command];
  std::lock_guard<std::mutex> hold(heardLock_);
  heardAt_.insert(command, SettledLineClock::LastMs());
  heard_.append(command);
}

QByteArrayList SimulatedProgrammer::CommandsHeard() const {
  std::lock_guard<std::mutex> hold(heardLock_);
  return heard_;
}

void SimulatedProgrammer::Act(const QByteArray& command, const QByteArray& prefix, const QByteArray& suffix) {
  // Recorded before the disconnect check, so the command that makes the programmer go away is
  // still counted, though it gets neither echo nor answer.
  Heard(command);
  // The empty check matters because an empty command would otherwise match the unset default and
  // disconnect.
  if (!disconnectOn_.isEmpty() && command == disconnectOn_) {
    cts_ = false;
    gone_ = true;
    return;
  }
  Echo(command);
  if (IsInputData(command)) {
    StartImage();
    return;
  }
  // Blank lines take the place of the answer, so no entry is taken from the command's reply list.
  if (SendBlankLines(command)) return;
  QByteArray reply = "?";
  auto found = answers_.find(command);
  if (found != answers_.end() && !found->isEmpty()) {
    // Replies A and B give A to the first command and B to the second and later ones, because the
    // last entry is not removed.
    reply = found->size() > 1 ? found->takeFirst() : found->first();
  }
  // Null means silence, whereas an empty but non-null reply still sends the prefix and suffix.
  if (reply.isNull()) return;
  Reply(prefix + reply + suffix, commandBusy_.value(command, busyMs_));
}

void SimulatedProgrammer::Echo(const QByteArray& command) {
  if (!echo_ || (!echoOnly_.isEmpty() && !echoOnly_.contains(command))) return;
  if (echoEnd_.isEmpty()) {
    // With the mark '|', PROG becomes PR|OG, and SendLines then cuts it there and drops the mark.
    // An echo with its own line end goes straight to Write and is not split.
    const bool split = splitEchoes_ && splitMark_ != 0;
    SendLines((split ? command.left(2) + splitMark_ + command.mid(2) : command) + "\r\n");
  } else {
    Write(command + echoEnd_);
  }
}

void SimulatedProgrammer::Reply(const QByteArray& text, int busyMs) {
  if (busyMs > 0) Rest(busyMs);
  // Garbling acts here, so echoes and blank lines, which do not pass through Reply, stay readable.
  SendLines(garbled_ ? QByteArray("#~%!\r\n") : text);
}

bool SimulatedProgrammer::SendBlankLines(const QByteArray& command) {
  const auto blank = blankLines_.constFind(command);
  if (blank == blankLines_.constEnd()) return false;
  SendLines("\r\n");
  // With everyMs 100 and forMs 300, lines go out at 0, 100, 200 and 300 ms, four in all. everyMs
  // must be above 0 when forMs is, or the loop would not end.
  for (int ms = 0; ms < blank->forMs; ms += blank->everyMs) {
    Rest(blank->everyMs);
    SendLines("\r\n");
  }
  return true;
}

void SimulatedProgrammer::SendLines(const QByteArray& text) {
  // Line ends are exchanged on a copy before the cut, so each piece already carries the ones set.
  const QByteArray lines = QByteArray(text).replace("\r\n", lineEnd_);
  if (splitMark_ == 0) {
    Write(lines);
    return;
  }
  const QList<QByteArray> pieces = lines.split(splitMark_);
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) Rest(splitMs_);
    // A mark at the very start gives an empty first piece: nothing is written for it, but the
    // pause before the next piece still applies.
    if (!pieces[i].isEmpty()) Write(pieces[i]);
  }
}

void SimulatedProgrammer::StartImage() {
  inImage_ = true;
  inRecord_ = false;
  // Record numbers come from the size of this list, so clearing it makes the next record the
  // header, number 0.
  lines_.clear();
  file_.clear();
  nextAddress_ = 0;
  faulty_ = false;
}

void SimulatedProgrammer::TakeImageByte(char byte) {
  // A start code inside a record cuts it (the rest of it was dropped on the
  // way): the record is faulty and a new one begins.
  if (inRecord_ && byte == ':') {
    // The cut record stays in the list and so takes a number; the records after it count on from
    // there.
    lines_.append(record_);
    faulty_ = true;
    inRecord_ = false;
  }
  if (inRecord_) {
    if (byte == '\r') {
      inRecord_ = false;
      TakeRecord(record_);
    } else {
      record_.append(byte);
    }
    return;
  }
  // Anything else between records, such as the LF after a CR, is dropped.
  if (byte == ':') {
    inRecord_ = true;
    record_ = ":";
  }
}

void SimulatedProgrammer::TakeRecord(QByteArray text) {
  const int number = static_cast<int>(lines_.size());  // 0 is the header
  // For a line starting :0800000041, index 10 is the final 1, so the first data byte 41 becomes 40
  // and the checksum no longer fits.
  if (number == corruptLine_ && text.size() > 10) text[10] = text[10] == '0' ? '1' : '0';
  lines_.append(text);
  const QByteArray record = QByteArray::fromHex(text.mid(1));
  if (text.size() % 2 == 0 || record.size() < 5 ||
      record.size() != 5 + static_cast<std::uint8_t>(record.at(0))) {
    // A malformed record has no type to rely on, so the image stays open until a well-formed end
    // record arrives.
    faulty_ = true;
    return;
  }
  std::uint8_t sum = 0;
  for (const char b : record) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(b));
  // Reading goes on after a bad checksum, so the addresses keep in step and an end record is still
  // recognised.
  if (sum != 0) faulty_ = true;
  const int count = static_cast<std::uint8_t>(record.at(0));
  const quint32 address =
      (static_cast<std::uint8_t>(record.at(1)) << 8) | static_cast<std::uint8_t>(record.at(2));
  const int type = record.at(3);
  if (type == 1) {
    endAt_ = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> hold(heardLock_);
      // Replaces the time at which the command itself came, so the answer's delay can be measured
      // from the end line. The lock is released before Reply rests.
      heardAt_.insert(inputCommand_, SettledLineClock::LastMs());
    }
    endArrived_ = true;
    // Cleared before answering, so that the bytes after the image are read as commands again.
    inImage_ = false;
    const QByteArray& answer = faulty_ ? badInput_ : goodInput_;
    // Blank lines replace the good answer only; a faulty image still gets the bad one.
    if (!faulty_ && SendBlankLines(inputCommand_)) return;
    if (!answer.isNull()) Reply(answer + "\r\n", commandBusy_.value(inputCommand_, busyMs_));
    return;
  }
  if (type != 0) faulty_ = true;
  if (number == 0) {
    headerAt_ = std::chrono::steady_clock::now();
    if (address != 0 || count != 8) faulty_ = true;
  } else if (address != (nextAddress_ & 0xFFFF)) {
    faulty_ = true;
  }
  // Kept unmasked and compared in 16 bits: a line of 16 bytes at 0xFFF0 gives 0x10000, so the next
  // line must start at 0.
  nextAddress_ = address + count;
  file_ += record.mid(4, count);
}

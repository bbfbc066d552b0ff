/*
 * Receives an Intel-hex load byte by byte and judges it. The load command arms it; from then on a
 * colon at the start of a line opens a record, which TakeRecord checks and adds to the image,
 * while other input goes to the base controller. The end record disarms it and triggers the reply,
 * built from the first fault kept. Setters and getters take lock_ around the shared settings and
 * results.
 */
#include "linksim/SimulatedLoadController.h"

#include "link/HandsetGuardArguments.h"

SimulatedLoadController::SimulatedLoadController() {
  UseStandardReplies();
  loadCommand_ = HandsetGuardArguments::Load().LoadCommand().toLatin1();
  clock_.start();
}

void SimulatedLoadController::SetIdentity(const QByteArray& picReply, const QByteArray& cicReply) {
  SetReply("PIC", picReply);
  SetReply("CIC", cicReply);
}

void SimulatedLoadController::SetUseReply(const QByteArray& reply) {
  SetReply(HandsetGuardArguments::Load().UseCommand().toLatin1(), reply);
}

void SimulatedLoadController::SetLoadReply(const QByteArray& reply) {
  std::lock_guard<PeerLock> hold(lock_);
  loadReply_ = reply;
}

void SimulatedLoadController::SetLoadReplyPace(int delayMs, int byteMs) {
  std::lock_guard<PeerLock> hold(lock_);
  loadReplyDelayMs_ = delayMs;
  loadReplyByteMs_ = byteMs;
}

void SimulatedLoadController::SetSilentToLoad(bool silent) {
  std::lock_guard<PeerLock> hold(lock_);
  silentToLoad_ = silent;
}

void SimulatedLoadController::SetSilentAfterLastLine(bool silent) {
  std::lock_guard<PeerLock> hold(lock_);
  silentAfterLast_ = silent;
}

void SimulatedLoadController::CorruptDataLine(int number) {
  std::lock_guard<PeerLock> hold(lock_);
  corruptLine_ = number;
}

QByteArray SimulatedLoadController::LoadedFile() const {
  std::lock_guard<PeerLock> hold(lock_);
  return file_;
}

QList<QByteArray> SimulatedLoadController::LinesReceived() const {
  std::lock_guard<PeerLock> hold(lock_);
  return lines_;
}

qint64 SimulatedLoadController::LoadMs() const {
  std::lock_guard<PeerLock> hold(lock_);
  // Both times start at -1, so -1 is returned until a header and an end line have been timed.
  return headerAtMs_ >= 0 && endAtMs_ >= 0 ? endAtMs_ - headerAtMs_ : -1;
}

void SimulatedLoadController::HandleByte(char byte) {
  // Comes first because a CR inside a record ends the record and must not be taken as the end of a
  // command.
  if (armed_ && inRecord_) {
    if (byte == '\r') {
      inRecord_ = false;
      TakeRecord(record_);
    } else {
      record_.append(byte);
    }
    return;
  }
  if (armed_ && byte == ':' && line_.isEmpty()) {
    inRecord_ = true;
    record_ = ":";
    return;
  }
  if (armed_ && byte == '\n') return;
  if (byte == '\r' && line_ == loadCommand_) {
    line_.clear();
    // Leaves the load unarmed, so records that follow are handled as ordinary input.
    if (silentToLoad_) return;
    Write("LOD\r\n");
    armed_ = true;
    fault_.clear();
    file_.clear();
    nextAddress_ = 0;
    return;
  }
  SimulatedController::HandleByte(byte);
}

void SimulatedLoadController::Fault(const QByteArray& code) {
  // Later faults are often consequences of the first, so the first code stays until the next load
  // command clears it.
  if (fault_.isEmpty()) fault_ = code;
}

void SimulatedLoadController::TakeRecord(QByteArray text) {
  const int number = lineCount_.load();  // 0 is the header
  // Index 10 is the second digit of the first data byte, after the colon and eight digits of
  // count, address and type. Changing it leaves the checksum wrong.
  if (number == corruptLine_ && text.size() > 10) text[10] = text[10] == '0' ? '1' : '0';
  lines_.append(text);
  ++lineCount_;
  const QByteArray record = QByteArray::fromHex(text.mid(1));
  // A colon plus two digits per byte gives an odd length. Five bytes are the frame: count, two
  // address bytes, type and checksum. A count of 8 therefore needs 13 bytes, or 27 characters.
  if (text.size() % 2 == 0 || record.size() < 5 ||
      record.size() != 5 + static_cast<std::uint8_t>(record.at(0))) {
    Fault("FFFFFFFE");
    return;
  }
  // The checksum byte brings the sum to 0 modulo 256: 00 00 00 01 FF adds up to 0x100, which is 0
  // in eight bits.
  std::uint8_t sum = 0;
  for (const char b : record) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(b));
  if (sum != 0) {
    // Returning here leaves nextAddress_ behind, so the next record looks misplaced too; Fault
    // keeps this earlier code.
    Fault("FFFFFFFA");
    return;
  }
  const int count = static_cast<std::uint8_t>(record.at(0));
  const quint32 address =
      (static_cast<std::uint8_t>(record.at(1)) << 8) | static_cast<std::uint8_t>(record.at(2));
  const int type = record.at(3);
  if (type == 1) {
    endAtMs_ = clock_.elapsed();
    endArrived_ = true;
    armed_ = false;
    if (silentAfterLast_) return;
    QByteArray reply = loadReply_;
    if (reply.isEmpty()) reply = fault_.isEmpty() ? QByteArray("00000001") : fault_;
    reply += "\r\n";
    // Without a byte pace the reply goes out whole and the start delay is not applied.
    if (loadReplyByteMs_ <= 0) {
      Write(reply);
      return;
    }
    Rest(loadReplyDelayMs_);
    for (qsizetype i = 0; i < reply.size(); ++i) {
      if (i > 0) Rest(loadReplyByteMs_);
      Write(reply.mid(i, 1));
    }
    return;
  }
  if (type != 0) {
    Fault("FFFFFFFB");
    return;
  }
  if (number == 0) {
    headerAtMs_ = clock_.elapsed();
    if (address != 0 || count != 8) Fault("FFFFFFFD");
  } else if (address != (nextAddress_ & 0xFFFF)) {
    Fault("FFFFFFFD");
  }
  // The header's 8 bytes make 8 the first data address. The comparison masks to 16 bits, so after
  // 0xFFF0 plus 16 bytes address 0 is expected.
  nextAddress_ = address + count;
  file_ += record.mid(4, count);
}

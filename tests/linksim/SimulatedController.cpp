#include "linksim/SimulatedController.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "link/HandsetGuardArguments.h"
#include "link/QtSerialDriver.h"
#include "linksim/SettledLineClock.h"

SimulatedController::SimulatedController() {
  if (!terminal_.IsOpen()) return;
  // A pseudo-terminal of an earlier test may have had this name.
  QtSerialDriver::ForgetTraffic(DevicePath());
  SettledLineClock::Register(this);
  thread_ = std::thread([this] { Run(); });
}

SimulatedController::~SimulatedController() {
  SettledLineClock::Unregister(this);
  StopThread();
}

SimulatedController::LineState SimulatedController::Line() const {
  LineState line;
  if (!terminal_.IsOpen()) return line;  // a peer that has gone waits for nothing
  qint64 in = 0;
  qint64 out = 0;
  bool working = false;
  bool pausing = false;
  {
    std::lock_guard<std::mutex> hold(trafficLock_);
    // Once the clock has reached the end of its pause, the peer works again
    // until it has gone on: the clock waits for it.
    pausing = pauseEndUs_ >= 0 && SettledLineClock::LastUs() < pauseEndUs_;
    line.pauseEndUs = pauseEndUs_;
    working = working_;
    in = bytesIn_;
    out = bytesOut_;
  }
  if (working && !pausing) {
    line.settled = false;
    return line;
  }
  const QtSerialDriver::Traffic traffic = QtSerialDriver::TrafficOn(DevicePath());
  const int atSlave = terminal_.WaitingAtSlave();
  const bool toPeer = BytesComing() > in;                     // sent by the program, not read yet
  const bool toProgram = traffic.fromDevice + atSlave < out;  // sent by the peer, not arrived yet
  // A pausing peer reads nothing: what the program sent meanwhile waits for it.
  line.settled = (pausing || !toPeer) && !toProgram;
  line.bytesLost = !line.settled && !working && !pausing && atSlave == 0 && terminal_.WaitingAtMaster() == 0;
  return line;
}

qint64 SimulatedController::BytesComing() const {
  const qint64 handed = QtSerialDriver::TrafficOn(DevicePath()).toDevice;
  std::lock_guard<std::mutex> hold(trafficLock_);
  return handed - discarded_;
}

void SimulatedController::OutputDiscarded() {
  if (!terminal_.IsOpen()) return;
  const qint64 handed = QtSerialDriver::TrafficOn(DevicePath()).toDevice;
  // Nothing is on its way inside the device after the discard but what waits
  // to be read: the rest of what was handed over is gone.
  std::lock_guard<std::mutex> hold(trafficLock_);
  discarded_ = std::max<qint64>(discarded_, handed - bytesIn_ - terminal_.WaitingAtMaster());
}

void SimulatedController::ReadAtLineRate(int chunk) {
  readChunk_ = std::max(1, chunk);
  readPace_ = ReadPace::kLineRate;
}

void SimulatedController::SetReadBaud(long baud, int chunk) {
  readBaud_ = baud;
  readChunk_ = std::max(1, chunk);
  readPace_ = baud > 0 ? ReadPace::kFixedBaud : ReadPace::kAtOnce;
}

qint64 SimulatedController::ReadCharacterNs() const {
  switch (readPace_.load()) {
    case ReadPace::kLineRate: return terminal_.CharacterTimeNs();
    case ReadPace::kFixedBaud: return 10LL * 1000000000LL / readBaud_.load();
    case ReadPace::kAtOnce: break;
  }
  return 0;
}

void SimulatedController::PaceRead(qsizetype n, qint64 characterNs) {
  // An idle line brings these bytes from now on; a busy one (they waited
  // when the bytes before had been taken) after the bytes before, however
  // late the machine woke the peer for them.
  const qint64 nowNs = SettledLineClock::LastUs() * 1000;
  if (!lineBusy_) lineDueNs_ = std::max(lineDueNs_, nowNs);
  lineDueNs_ += n * characterNs;
  PauseUntilUs((lineDueNs_ + 999) / 1000);
  // A pause the machine's clock ended (the program was away and the serial
  // clock stood still) took its time on that clock: the line's schedule
  // stays with the serial clock, or the program would find the peer ahead of
  // its time when it comes back.
  lineDueNs_ = std::min(lineDueNs_, SettledLineClock::LastUs() * 1000);
}

void SimulatedController::PauseUntilUs(qint64 endUs) {
  using namespace std::chrono;
  const qint64 fromUs = SettledLineClock::LastUs();
  if (endUs <= fromUs) return;
  const steady_clock::time_point wallEnd = steady_clock::now() + microseconds(endUs - fromUs);
  // Inside the program's own call the program cannot move the clock on.
  if (SettledLineClock::OnProgramThread()) {
    std::this_thread::sleep_until(wallEnd);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(trafficLock_);
    pauseEndUs_ = endUs;
  }
  while (!stop_ && SettledLineClock::LastUs() < endUs &&
         (steady_clock::now() < wallEnd || !SettledLineClock::ProgramAway())) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  std::lock_guard<std::mutex> hold(trafficLock_);
  pauseEndUs_ = -1;
}

bool SimulatedController::AwaitAllRead(int limitMs) const {
  using namespace std::chrono;
  // The program waits for the controller here, not on the line.
  SettledLineClock::ProgramLeaves();
  const steady_clock::time_point limit = steady_clock::now() + milliseconds(limitMs);
  for (;;) {
    qint64 in = 0;
    bool working = false;
    {
      std::lock_guard<std::mutex> hold(trafficLock_);
      in = bytesIn_;
      working = working_;
    }
    if (!terminal_.IsOpen() || (!working && BytesComing() <= in)) return true;
    if (steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
}

void SimulatedController::StopThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void SimulatedController::Run() {
  while (!stop_) {
    pollfd watch{terminal_.MasterFd(), POLLIN, 0};
    if (::poll(&watch, 1, 10) <= 0 || !(watch.revents & POLLIN)) continue;
    SetWorking(true);
    char bytes[256];
    const qint64 characterNs = ReadCharacterNs();
    // A peer reading at the line rate takes no more than a chunk from the
    // device: the rest waits there as it would on the wire.
    const qsizetype limit =
        characterNs > 0 ? std::min<qsizetype>(readChunk_.load(), sizeof bytes) : sizeof bytes;
    ssize_t n = 0;
    {
      // Read and counted at once: a discard is measured against both.
      std::lock_guard<std::mutex> hold(trafficLock_);
      n = ::read(terminal_.MasterFd(), bytes, static_cast<size_t>(limit));
      if (n > 0) bytesIn_ += n;
    }
    if (n <= 0) {
      SetWorking(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (characterNs > 0) PaceRead(n, characterNs);
    {
      std::lock_guard<PeerLock> hold(lock_);
      for (ssize_t i = 0; i < n; ++i) {
        received_.append(bytes[i]);
        if (!silent_) HandleByte(bytes[i]);
      }
    }
    lineBusy_ = terminal_.WaitingAtMaster() > 0;
    SetWorking(false);
  }
}

void SimulatedController::SetWorking(bool working) {
  std::lock_guard<std::mutex> hold(trafficLock_);
  working_ = working;
}

void SimulatedController::HandleByte(char byte) {
  if (line_.isEmpty() && byte == '/') {
    Write(handshakeReply_);
    return;
  }
  if (byte == '\r' || byte == '\n') {
    if (byte == '\n' || line_.isEmpty()) return;
    const QByteArray reply = ReplyTo(line_);
    line_.clear();
    if (replyDelayMs_ > 0) Rest(replyDelayMs_);
    if (hangUpAfter_ >= 0) {
      Write((reply + lineEnd_).left(hangUpAfter_));
      terminal_.CloseMaster();
      return;
    }
    Write(reply + lineEnd_);
    return;
  }
  if (echo_) Write(QByteArray(1, byte));
  line_.append(byte);
  // Increment and decrement commands act without Enter.
  if (byte == '+' || byte == '-') {
    const QByteArray reply = ReplyTo(line_);
    line_.clear();
    Write("\r\n" + reply + "\r\n");
  }
}

QByteArray SimulatedController::ReplyTo(const QByteArray& command) const {
  const auto found = replies_.constFind(command);
  if (found != replies_.constEnd()) return *found;
  return command.left(3) + " *M";
}

void SimulatedController::Write(const QByteArray& bytes) {
  // The program takes an answer line at its CR.
  const qsizetype complete = bytes.endsWith("\r\n") ? bytes.size() - 1 : bytes.size();
  qsizetype done = 0;
  bool interrupted = false;
  while (done < bytes.size()) {
    if (!terminal_.IsOpen() || stop_) return;
    if (byteDelayMs_ > 0) Rest(byteDelayMs_);
    // Looked for after the pause, just before the next byte goes out: input
    // seen here came while the answer was incomplete, however late the
    // machine ran this thread after the byte before.
    if (done > 0 && done < complete && !interrupted) {
      pollfd watch{terminal_.MasterFd(), POLLIN, 0};
      interrupted = ::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN);
      if (interrupted) ++inputWhileAnswering_;
    }
    const qsizetype chunk = byteDelayMs_ > 0 ? 1 : bytes.size() - done;
    const ssize_t n = ::write(terminal_.MasterFd(), bytes.constData() + done, chunk);
    if (n > 0) {
      done += n;
      {
        std::lock_guard<std::mutex> hold(trafficLock_);
        bytesOut_ += n;
      }
      if (stallAfterByte_ > 0 && done >= stallAfterByte_) {
        stallAfterByte_ = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs_));
      }
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

void SimulatedController::HangUp() { terminal_.CloseMaster(); }

void SimulatedController::SetReply(const QByteArray& command, const QByteArray& reply) {
  std::lock_guard<PeerLock> hold(lock_);
  replies_.insert(command, reply);
}

void SimulatedController::UseStandardReplies() {
  const HandsetGuardArguments guards = HandsetGuardArguments::Load();
  std::lock_guard<PeerLock> hold(lock_);
  replies_.insert("PIC", "PIC:KX512 ISS31");
  replies_.insert("CIC", "CIC:1234 2.1");
  replies_.insert("LOD=" + guards.load.toLatin1(), "LOD");
  replies_.insert("USE=" + guards.use.toLatin1(), "USE:" + guards.use.toLatin1());
  replies_.insert("RET=" + guards.retrieve.toLatin1(), "RET");
  replies_.insert("UDP=" + guards.binary.toLatin1(), "UDP:" + guards.binary.toLatin1());
}

void SimulatedController::SetHandshakeReply(const QByteArray& bytes) {
  std::lock_guard<PeerLock> hold(lock_);
  handshakeReply_ = bytes;
}

void SimulatedController::SetByteDelayMs(int ms) {
  std::lock_guard<PeerLock> hold(lock_);
  byteDelayMs_ = ms;
}

void SimulatedController::HangUpAfterReplyBytes(int bytes) {
  std::lock_guard<PeerLock> hold(lock_);
  hangUpAfter_ = bytes;
}

void SimulatedController::StallAfterByte(int byte, int ms) {
  std::lock_guard<PeerLock> hold(lock_);
  stallAfterByte_ = byte;
  stallMs_ = ms;
}

void SimulatedController::SetSilent(bool silent) {
  std::lock_guard<PeerLock> hold(lock_);
  silent_ = silent;
}

void SimulatedController::SetEcho(bool echo) {
  std::lock_guard<PeerLock> hold(lock_);
  echo_ = echo;
}

void SimulatedController::SetReplyDelayMs(int ms) {
  std::lock_guard<PeerLock> hold(lock_);
  replyDelayMs_ = ms;
}

void SimulatedController::SetLineEnd(const QByteArray& end) {
  std::lock_guard<PeerLock> hold(lock_);
  lineEnd_ = end;
}

QByteArray SimulatedController::Received() const {
  std::lock_guard<PeerLock> hold(lock_);
  return received_;
}

int SimulatedController::CountReceived(const QByteArray& bytes) const {
  std::lock_guard<PeerLock> hold(lock_);
  return static_cast<int>(received_.count(bytes));
}

void SimulatedController::ClearReceived() {
  std::lock_guard<PeerLock> hold(lock_);
  received_.clear();
}

void SimulatedController::Send(const QByteArray& bytes) {
  std::lock_guard<PeerLock> hold(lock_);
  Write(bytes);
}

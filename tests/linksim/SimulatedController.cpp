#include "linksim/SimulatedController.h"

#include <poll.h>
#include <unistd.h>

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

bool SimulatedController::IsSettled() const {
  if (!terminal_.IsOpen()) return true;  // a peer that has gone waits for nothing
  qint64 in = 0;
  qint64 out = 0;
  bool resting = false;
  {
    std::lock_guard<std::mutex> hold(trafficLock_);
    // A peer that has overslept its rest is working: the clock waits for it.
    resting = resting_ && std::chrono::steady_clock::now() < restUntil_ &&
              (restUntilLineMs_ < 0 || SettledLineClock::LastMs() < restUntilLineMs_);
    if (working_ && !resting) return false;
    in = bytesIn_;
    out = bytesOut_;
  }
  const QtSerialDriver::Traffic traffic = QtSerialDriver::TrafficOn(DevicePath());
  // A resting peer reads nothing: what the program sent meanwhile waits for it.
  return (resting || traffic.toDevice <= in) && traffic.fromDevice + terminal_.WaitingAtSlave() >= out;
}

void SimulatedController::RestUntil(std::chrono::steady_clock::time_point until) {
  {
    std::lock_guard<std::mutex> hold(trafficLock_);
    resting_ = true;
    restUntil_ = until;
  }
  std::this_thread::sleep_until(until);
  std::lock_guard<std::mutex> hold(trafficLock_);
  resting_ = false;
}

void SimulatedController::RestOnLineClock(int ms) {
  using namespace std::chrono;
  const qint64 until = SettledLineClock::LastMs() + ms;
  const steady_clock::time_point latest = steady_clock::now() + milliseconds(ms + SettledLineClock::kStallMs);
  {
    std::lock_guard<std::mutex> hold(trafficLock_);
    resting_ = true;
    restUntil_ = latest;
    restUntilLineMs_ = until;
  }
  while (SettledLineClock::LastMs() < until && steady_clock::now() < latest && !stop_) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  std::lock_guard<std::mutex> hold(trafficLock_);
  resting_ = false;
  restUntilLineMs_ = -1;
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
    const ssize_t n = ::read(terminal_.MasterFd(), bytes, sizeof bytes);
    if (n <= 0) {
      SetWorking(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    {
      std::lock_guard<std::mutex> hold(trafficLock_);
      bytesIn_ += n;
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (ssize_t i = 0; i < n; ++i) {
        received_.append(bytes[i]);
        if (!silent_) HandleByte(bytes[i]);
      }
    }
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
  qsizetype done = 0;
  bool interrupted = false;
  while (done < bytes.size()) {
    if (!terminal_.IsOpen() || stop_) return;
    if (done > 0 && !interrupted) {
      pollfd watch{terminal_.MasterFd(), POLLIN, 0};
      interrupted = ::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN);
      if (interrupted) ++inputWhileAnswering_;
    }
    if (byteDelayMs_ > 0) Rest(byteDelayMs_);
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
  std::lock_guard<std::mutex> hold(lock_);
  replies_.insert(command, reply);
}

void SimulatedController::UseStandardReplies() {
  const HandsetGuardArguments guards = HandsetGuardArguments::Load();
  std::lock_guard<std::mutex> hold(lock_);
  replies_.insert("PIC", "PIC:KX512 ISS31");
  replies_.insert("CIC", "CIC:1234 2.1");
  replies_.insert("LOD=" + guards.load.toLatin1(), "LOD");
  replies_.insert("USE=" + guards.use.toLatin1(), "USE:" + guards.use.toLatin1());
  replies_.insert("RET=" + guards.retrieve.toLatin1(), "RET");
  replies_.insert("UDP=" + guards.binary.toLatin1(), "UDP:" + guards.binary.toLatin1());
}

void SimulatedController::SetHandshakeReply(const QByteArray& bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  handshakeReply_ = bytes;
}

void SimulatedController::SetByteDelayMs(int ms) {
  std::lock_guard<std::mutex> hold(lock_);
  byteDelayMs_ = ms;
}

void SimulatedController::HangUpAfterReplyBytes(int bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  hangUpAfter_ = bytes;
}

void SimulatedController::StallAfterByte(int byte, int ms) {
  std::lock_guard<std::mutex> hold(lock_);
  stallAfterByte_ = byte;
  stallMs_ = ms;
}

void SimulatedController::SetSilent(bool silent) {
  std::lock_guard<std::mutex> hold(lock_);
  silent_ = silent;
}

void SimulatedController::SetEcho(bool echo) {
  std::lock_guard<std::mutex> hold(lock_);
  echo_ = echo;
}

void SimulatedController::SetReplyDelayMs(int ms) {
  std::lock_guard<std::mutex> hold(lock_);
  replyDelayMs_ = ms;
}

void SimulatedController::SetLineEnd(const QByteArray& end) {
  std::lock_guard<std::mutex> hold(lock_);
  lineEnd_ = end;
}

QByteArray SimulatedController::Received() const {
  std::lock_guard<std::mutex> hold(lock_);
  return received_;
}

int SimulatedController::CountReceived(const QByteArray& bytes) const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(received_.count(bytes));
}

void SimulatedController::ClearReceived() {
  std::lock_guard<std::mutex> hold(lock_);
  received_.clear();
}

void SimulatedController::Send(const QByteArray& bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  Write(bytes);
}

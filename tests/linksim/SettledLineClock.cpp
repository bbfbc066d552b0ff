/*
 * Keeps one shared clock for serial time-outs that follows real time only while the registered
 * peers' lines are settled. On each call NowUs asks the peers for their line state, advances or
 * holds the time, and publishes it in atomics, on which the peer threads pace themselves through
 * the static functions. The peer list and the other plain fields have no lock, so registering,
 * unregistering and reading the clock must not overlap on different threads.
 */
#include "linksim/SettledLineClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "link/QtSerialDriver.h"
#include "linksim/SimulatedController.h"

namespace {
// The time of the program's last look when it has left.
constexpr std::chrono::steady_clock::rep kLeft = std::numeric_limits<std::chrono::steady_clock::rep>::min();

SettledLineClock& Clock() {
  static SettledLineClock clock;
  return clock;
}
}  // namespace

void SettledLineClock::Register(SimulatedController* peer) {
  SettledLineClock& clock = Clock();
  clock.peers_.push_back(peer);
  if (!clock.machineClock_.load()) SerialClock::Install(&clock);
  // What a port discards never reaches its peer: the peer's line must not wait for it.
  QtSerialDriver::SetDiscardWatcher([](const QString& devicePath) {
    for (SimulatedController* each : Clock().peers_) {
      if (each->DevicePath() == devicePath) each->OutputDiscarded();
    }
  });
}

// The flag is never cleared again, so peers registered later leave the machine's clock in place.
void SettledLineClock::UseMachineClock() {
  Clock().machineClock_.store(true);
  SerialClock::Install(nullptr);
}

void SettledLineClock::Unregister(SimulatedController* peer) {
  SettledLineClock& clock = Clock();
  std::erase(clock.peers_, peer);
  if (clock.peers_.empty()) QtSerialDriver::SetDiscardWatcher(nullptr);
  if (clock.peers_.empty() && !clock.machineClock_.load()) SerialClock::Install(nullptr);
}

bool SettledLineClock::WireTakesTime(const QString& devicePath) {
  for (const SimulatedController* peer : peers_) {
    if (peer->DevicePath() == devicePath) return !peer->ReadsAtOnce();
  }
  return true;
}

qint64 SettledLineClock::NowUs() {
  using namespace std::chrono;
  const steady_clock::time_point now = steady_clock::now();
  // A gap of 500 ms between two looks counts as 20 ms. last_ moves on even while the clock is
  // held, so unsettled time is dropped, not made up later.
  const microseconds step =
      std::min<microseconds>(duration_cast<microseconds>(now - last_), milliseconds(kLargestStepMs));
  last_ = now;
  lastLook_.store(now.time_since_epoch().count());
  reader_.store(std::this_thread::get_id());

  bool settled = true;
  bool lost = true;  // every unsettled line is held only by bytes in no queue
  qint64 pauseEndUs = std::numeric_limits<qint64>::max();
  for (const SimulatedController* peer : peers_) {
    const SimulatedController::LineState line = peer->Line();
    if (!line.settled) {
      settled = false;
      lost = lost && line.bytesLost;
    }
    if (line.pauseEndUs >= 0) pauseEndUs = std::min(pauseEndUs, line.pauseEndUs);
  }
  // With no unsettled line the loop leaves lost true, so it must be cleared here.
  lost = lost && !settled;
  if (lost && !lost_) lostSince_ = now;
  if (!lost) lostReported_ = false;
  lost_ = lost;
  const bool givenUp = lost && now - lostSince_ >= milliseconds(kLostBytesMs);
  if (givenUp && !lostReported_) {
    lostReported_ = true;
    ADD_FAILURE()
        << "The line to a simulated peer has waited " << kLostBytesMs / 1000
        << " s for bytes that are in no queue (discarded by the kernel?): the serial clock runs on, "
           "and the test's outcome does not hold.";
  }

  // The step covers the time since the previous look, so the lines must be settled at both ends of
  // it. At 100000 us, with a step of 5000 and a pause ending at 102000, the clock stops at 102000.
  if ((settled && settled_) || givenUp) {
    // Never past the end of a peer's pause: the clock waits there until the peer has gone on.
    const qint64 to = std::min<qint64>(now_.count() + step.count(), pauseEndUs);
    // A pause end already behind the clock must not turn it back.
    now_ = microseconds(std::max<qint64>(now_.count(), to));
  }
  settled_ = settled;
  lastUs_.store(now_.count());
  return now_.count();
}

qint64 SettledLineClock::LastMs() { return LastUs() / 1000; }

qint64 SettledLineClock::LastUs() {
  using namespace std::chrono;
  if (Clock().machineClock_.load())
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  return Clock().lastUs_.load();
}

bool SettledLineClock::ProgramAway() {
  using namespace std::chrono;
  const steady_clock::rep look = Clock().lastLook_.load();
  // Checked first, because subtracting the smallest value of the type below would overflow.
  if (look == kLeft) return true;
  return steady_clock::now() - steady_clock::time_point(steady_clock::duration(look)) >=
         milliseconds(kAwayMs);
}

void SettledLineClock::ProgramLeaves() { Clock().lastLook_.store(kLeft); }

bool SettledLineClock::OnProgramThread() { return Clock().reader_.load() == std::this_thread::get_id(); }

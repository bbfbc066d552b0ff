#include "linksim/SettledLineClock.h"

#include <algorithm>

#include "linksim/SimulatedController.h"

namespace {
SettledLineClock& Clock() {
  static SettledLineClock clock;
  return clock;
}
}  // namespace

void SettledLineClock::Register(SimulatedController* peer) {
  SettledLineClock& clock = Clock();
  clock.peers_.push_back(peer);
  SerialClock::Install(&clock);
}

void SettledLineClock::Unregister(SimulatedController* peer) {
  SettledLineClock& clock = Clock();
  std::erase(clock.peers_, peer);
  if (clock.peers_.empty()) SerialClock::Install(nullptr);
}

bool SettledLineClock::AllSettled() const {
  return std::all_of(peers_.begin(), peers_.end(),
                     [](const SimulatedController* peer) { return peer->IsSettled(); });
}

qint64 SettledLineClock::NowMs() {
  using namespace std::chrono;
  const steady_clock::time_point now = steady_clock::now();
  const microseconds step =
      std::min<microseconds>(duration_cast<microseconds>(now - last_), milliseconds(kLargestStepMs));
  last_ = now;
  const bool settled = AllSettled();
  if (!settled && settled_) unsettledSince_ = now;
  const bool stalled = !settled && now - unsettledSince_ >= milliseconds(kStallMs);
  if ((settled && settled_) || stalled) now_ += step;
  settled_ = settled;
  const qint64 ms = duration_cast<milliseconds>(now_).count();
  lastMs_.store(ms);
  return ms;
}

qint64 SettledLineClock::LastMs() { return Clock().lastMs_.load(); }

/*
 * Gives all deadlines one process-wide time source, the steady clock unless another is installed.
 * A deadline asks for the current clock at each check, so swapping clocks while it runs mixes
 * readings with different starts.
 */
#include "link/SerialClock.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

class SteadyClock : public SerialClock {
 public:
  SteadyClock() { timer_.start(); }
  qint64 NowMs() override { return timer_.elapsed(); }
  qint64 NowUs() override { return timer_.nsecsElapsed() / 1000; }

 private:
  QElapsedTimer timer_;
};

SerialClock* g_installed = nullptr;

}  // namespace

SerialClock& SerialClock::Current() {
  if (g_installed) return *g_installed;
  static SteadyClock steady;
  return steady;
}

void SerialClock::Install(SerialClock* clock) { g_installed = clock; }

SerialDeadline::SerialDeadline(int timeoutMs)
    : timeoutMs_(timeoutMs), start_(SerialClock::Current().NowMs()) {}

bool SerialDeadline::Expired() const {
  // A 100 ms deadline begun at 5000 expires at 5100; one of 0 expires at once.
  return timeoutMs_ != -1 && SerialClock::Current().NowMs() - start_ >= timeoutMs_;
}

int SerialDeadline::Left() const {
  if (timeoutMs_ == -1) return -1;
  return static_cast<int>(std::max<qint64>(0, timeoutMs_ - (SerialClock::Current().NowMs() - start_)));
}

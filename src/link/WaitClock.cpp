/*
 * Waits by blocking in a local event loop until a single-shot timer, armed beforehand, quits it.
 */
#include "link/WaitClock.h"

#include <QEventLoop>
#include <QTimer>

namespace {

class RealWaitClock : public WaitClock {
 public:
  void Sleep(int ms) override {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

}  // namespace

WaitClock& WaitClock::Real() {
  static RealWaitClock clock;
  return clock;
}

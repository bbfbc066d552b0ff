#pragma once

// The pauses of the USB programmer's waits (the one-second ticks, the
// 250 ms programmer polls). The real clock lets events run while it waits,
// so the remote's answers arrive; tests install one of their own.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual void Sleep(int ms) = 0;

  // A clock that waits the real time, running the event loop meanwhile.
  static WaitClock& Real();
};

#pragma once

#include <QtGlobal>

// The time the serial layer's waits and time-outs are measured on. By
// default the machine's steady clock; a test that talks to a simulated peer
// installs a clock of its own, so that the outcome of a wait depends on what
// the peer and the program do rather than on how fast the machine runs them.
class SerialClock {
 public:
  virtual ~SerialClock() = default;
  // Milliseconds since a fixed start; never goes back.
  virtual qint64 NowMs() = 0;

  // The clock in use.
  static SerialClock& Current();
  // Null goes back to the steady clock. The clock is not owned.
  static void Install(SerialClock* clock);
};

// A time-out in ms on the current serial clock; -1 for none.
class SerialDeadline {
 public:
  explicit SerialDeadline(int timeoutMs);
  bool Expired() const;
  // The time left, -1 for none.
  int Left() const;

 private:
  int timeoutMs_;
  qint64 start_;
};

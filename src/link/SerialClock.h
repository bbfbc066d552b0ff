#pragma once

#include <QString>
#include <QtGlobal>

// The time the serial layer's waits and time-outs are measured on, and the
// wire's time. By default the machine's steady clock; a test that talks to a
// simulated peer installs a clock of its own, so that the outcome of a wait
// depends on what the peer and the program do rather than on how fast the
// machine runs them.
class SerialClock {
 public:
  virtual ~SerialClock() = default;
  // Milliseconds since a fixed start; never goes back.
  virtual qint64 NowMs() = 0;
  // Microseconds since the same start, for the character times of a line.
  virtual qint64 NowUs() { return NowMs() * 1000; }
  // Whether the bytes a port hands to the device at `devicePath` take the
  // wire's time to leave it. On every line the program opens they do; a test
  // whose simulated peer takes each byte the moment it comes says they do
  // not, so that its exchanges are not held to the line's rate.
  virtual bool WireTakesTime(const QString& devicePath) {
    Q_UNUSED(devicePath);
    return true;
  }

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

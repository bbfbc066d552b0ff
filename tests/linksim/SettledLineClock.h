#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "link/SerialClock.h"

class SimulatedController;

// The serial clock of the tests against simulated peers. It runs with the
// machine's clock, but only while every line to a peer is settled: no byte is
// on its way in either direction and each peer either waits for input or
// rests on purpose. A peer's pauses (a busy time, a slow line) are kept on
// this clock too, and the clock does not pass the end of a pause until the
// peer has gone on. So the program sees every peer at its own pace, however
// late the machine runs the peer's thread or the program's: a late peer stops
// the clock instead of making a quiet line, a late program does not see the
// peer speed up. A silent peer still makes every time-out run out at the
// usual speed.
//
// Every simulated peer registers itself; the clock is installed while at
// least one peer exists. The program's thread is the one that reads the clock
// (NowMs); the time moves on only when it looks.
class SettledLineClock : public SerialClock {
 public:
  static void Register(SimulatedController* peer);
  static void Unregister(SimulatedController* peer);
  // For a benchmark, which measures the machine's time: from now on the
  // program's time-outs and every peer's pauses run on the machine's steady
  // clock, and no peer installs this clock.
  static void UseMachineClock();

  qint64 NowMs() override { return NowUs() / 1000; }
  qint64 NowUs() override;
  // The wire of a device takes its time unless the peer on it takes every
  // byte the moment it comes: a peer reading at once makes a wire of no time.
  bool WireTakesTime(const QString& devicePath) override;
  // The time the program last read, for a peer to pace itself on; any thread may ask.
  static qint64 LastMs();
  static qint64 LastUs();
  // Whether the program has not looked at the clock for kAwayMs: it is not
  // waiting on a line then (a dialog, the test's own steps), and a peer's
  // pause ends by the machine's clock instead.
  static bool ProgramAway();
  // The program's thread stops looking at the clock for a while (it waits
  // for a peer): it counts as away until it looks again.
  static void ProgramLeaves();
  // Whether this is the thread that reads the clock: a peer acting inside the
  // program's own call (a modem-line watcher) pauses by the machine's clock.
  static bool OnProgramThread();

  // The most the clock moves on at one look, so that a pause of the program's
  // own thread cannot by itself make a time-out run out.
  static constexpr int kLargestStepMs = 20;
  static constexpr int kAwayMs = 3000;
  // A line held unsettled this long only by bytes that are in no queue (the
  // peer idle, nothing waiting at either end: bytes the kernel discarded)
  // fails the test, and the clock then runs on so that the test ends. A peer
  // that is answering, resting or has input waiting never counts so.
  static constexpr int kLostBytesMs = 10000;

 private:
  std::vector<SimulatedController*> peers_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  bool settled_ = true;
  std::chrono::steady_clock::time_point lostSince_{};
  bool lost_ = false;
  bool lostReported_ = false;
  std::chrono::microseconds now_{0};
  std::atomic<qint64> lastUs_{0};
  std::atomic<std::chrono::steady_clock::rep> lastLook_{0};
  std::atomic<std::thread::id> reader_{};
  std::atomic<bool> machineClock_{false};
};

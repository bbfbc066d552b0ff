#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <vector>

#include "link/SerialClock.h"

class SimulatedController;

// The serial clock of the tests against simulated peers: it runs with the
// machine's clock, but only while every line to a peer is settled, that is
// while no byte is on its way in either direction and each peer either waits
// for input or rests on purpose (a busy time, a slow line). While a peer
// still works, or has overslept its rest because the machine is busy, the
// time-outs of the program under test do not run on. So a wait ends by what
// the peer and the program do, not by how quickly the machine gets round to
// them; a silent peer still makes every time-out run out at the usual speed.
//
// Every simulated peer registers itself; the clock is installed while at
// least one peer exists.
class SettledLineClock : public SerialClock {
 public:
  static void Register(SimulatedController* peer);
  static void Unregister(SimulatedController* peer);

  qint64 NowMs() override;
  // The time the program last read, for a peer to measure its busy time on;
  // any thread may ask.
  static qint64 LastMs();

  // A line that has not settled for this long counts as settled (a peer whose
  // traffic cannot be told, such as one whose queue the kernel has emptied).
  static constexpr int kStallMs = 3000;
  // The most the clock moves on at one look, so that a pause of the program's
  // own thread cannot by itself make a time-out run out.
  static constexpr int kLargestStepMs = 20;

 private:
  bool AllSettled() const;

  std::vector<SimulatedController*> peers_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point unsettledSince_ = last_;
  bool settled_ = true;
  std::chrono::microseconds now_{0};
  std::atomic<qint64> lastMs_{0};
};

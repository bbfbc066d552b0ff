#pragma once

class CPSerialPort;
class ControllerActivity;

// Wakes the controller's handset port: "/" is sent until the controller
// answers with its prompt ">" or its banner, then the banner is drained.
class ControllerHandshake {
 public:
  // Attempts come from the tool options (none when 0 or less). Returns 0
  // when connected, 1 otherwise; a failure that was not a cancel has been shown.
  static int Connect(CPSerialPort& port, int attempts, ControllerActivity& activity);

  // About 1.6 s go by per attempt: the pause after "/", the prompt's time-out
  // and the pause before the next attempt.
  static constexpr int kPauseAfterSlashMs = 500;
  static constexpr int kPromptTimeoutMs = 100;
  static constexpr int kPauseBetweenAttemptsMs = 1000;
  // The wait for each of the two banner lines after the prompt.
  static constexpr int kBannerLineTimeoutMs = 1000;

  // Every wait above, settable so that tests against a simulated controller
  // do not sit out a real controller's times.
  struct Waits {
    int pauseAfterSlashMs = kPauseAfterSlashMs;
    int promptTimeoutMs = kPromptTimeoutMs;
    int pauseBetweenAttemptsMs = kPauseBetweenAttemptsMs;
    int bannerLineTimeoutMs = kBannerLineTimeoutMs;
  };
  static void SetWaits(const Waits& waits);

 private:
  // One "/" and its answer; true when the controller answered.
  static bool TryOnce(CPSerialPort& port);
};

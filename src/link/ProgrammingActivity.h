#pragma once

#include <functional>
#include <memory>

// The "Programming PROM..." window of a serial device programmer's blank
// check, programming and verification, as the drivers see it: Animate lets
// waiting events run and steps the activity marker; its Cancel button only
// raises a flag the driver tests at its next step. The forms register the
// real dialog at start-up; until then a progress window of the UI services,
// whose Cancel is polled, stands in.
class ProgrammingActivity {
 public:
  using Factory = std::function<std::unique_ptr<ProgrammingActivity>()>;

  virtual ~ProgrammingActivity() = default;
  virtual void Animate() = 0;
  virtual bool IsCancelled() const = 0;

  // Opens and shows the window over the main window; it goes with the object.
  static std::unique_ptr<ProgrammingActivity> Open();
  // Null goes back to the stand-in.
  static void SetFactory(Factory factory);
};

#pragma once

#include <QString>
#include <functional>
#include <memory>

// The "Communicating with controller.." window as the link sees it: an
// activity marker stepped at every step of a transfer, a status text, the
// retry count and the Cancel button the transfer polls. The forms register
// the real dialog at start-up; until then the UI services' activity window
// stands in (it is never cancelled).
class ControllerActivity {
 public:
  using Factory = std::function<std::unique_ptr<ControllerActivity>(bool moveDown)>;

  virtual ~ControllerActivity() = default;
  // Steps the marker (backwards while reading from the controller) and shows
  // the text when it is not empty.
  virtual void ShowProgress(const QString& text, bool backwards) = 0;
  virtual bool IsCancelled() const = 0;
  virtual void SetRetryCount(int count) = 0;

  // Opens the window; moveDown places it lower (under the View Differences window).
  static std::unique_ptr<ControllerActivity> Open(bool moveDown);
  // Null goes back to the stand-in.
  static void SetFactory(Factory factory);
};

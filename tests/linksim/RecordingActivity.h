#pragma once

#include <QString>
#include <QStringList>

#include "link/ControllerActivity.h"

// A communicating window for tests: it records what the link shows and can
// press Cancel after a number of marker steps.
class RecordingActivity : public ControllerActivity {
 public:
  void ShowProgress(const QString& text, bool backwards) override {
    ++steps;
    if (backwards) ++backwardSteps;
    if (!text.isEmpty()) texts.append(text);
  }
  bool IsCancelled() const override { return cancelAfterSteps >= 0 && steps >= cancelAfterSteps; }
  void SetRetryCount(int count) override { retryCount = count; }

  QStringList texts;
  int steps = 0;
  int backwardSteps = 0;
  int retryCount = 0;
  int cancelAfterSteps = -1;  // -1: never
};

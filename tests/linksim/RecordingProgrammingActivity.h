#pragma once

#include <memory>

#include "link/ProgrammingActivity.h"

// The programming dialog for tests: counts the dialogs opened and their
// animation steps, and presses Cancel after a number of steps. Register()
// makes the drivers open it; the counts outlive each dialog.
class RecordingProgrammingActivity : public ProgrammingActivity {
 public:
  struct Record {
    int opened = 0;
    int closed = 0;
    int animations = 0;
    int cancelAfterAnimations = -1;  // -1: never
  };

  explicit RecordingProgrammingActivity(std::shared_ptr<Record> record) : record_(std::move(record)) {
    ++record_->opened;
  }
  ~RecordingProgrammingActivity() override { ++record_->closed; }

  void Animate() override { ++record_->animations; }
  bool IsCancelled() const override {
    return record_->cancelAfterAnimations >= 0 && record_->animations >= record_->cancelAfterAnimations;
  }

  static std::shared_ptr<Record> Register() {
    auto record = std::make_shared<Record>();
    ProgrammingActivity::SetFactory(
        [record] { return std::make_unique<RecordingProgrammingActivity>(record); });
    return record;
  }

 private:
  std::shared_ptr<Record> record_;
};

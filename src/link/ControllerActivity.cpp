#include "link/ControllerActivity.h"

#include "foundation/UiServices.h"

namespace {

// A function-local static is built on first use, so a factory can be registered during static
// initialisation.
ControllerActivity::Factory& RegisteredFactory() {
  static ControllerActivity::Factory factory;
  return factory;
}

// The UI services' activity window in place of the dialog.
class ServicesActivity : public ControllerActivity {
 public:
  ServicesActivity() : window_(UiServices::Get().OpenActivity(QString())) {}

  void ShowProgress(const QString& text, bool) override {
    // Events are processed even when no window was opened.
    UiServices::Get().ProcessEvents();
    if (!window_) return;
    window_->Tick();
    if (!text.isEmpty()) window_->SetText(text);
  }
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}

 private:
  std::unique_ptr<ActivityWindow> window_;
};

}  // namespace

std::unique_ptr<ControllerActivity> ControllerActivity::Open(bool moveDown) {
  if (RegisteredFactory()) {
    if (auto activity = RegisteredFactory()(moveDown)) return activity;
  }
  return std::make_unique<ServicesActivity>();
}

void ControllerActivity::SetFactory(Factory factory) { RegisteredFactory() = std::move(factory); }

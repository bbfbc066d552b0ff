#include "link/ProgrammingActivity.h"

#include "foundation/UiServices.h"

namespace {

ProgrammingActivity::Factory& RegisteredFactory() {
  static ProgrammingActivity::Factory factory;
  return factory;
}

// A progress window of the UI services in place of the dialog, so that a
// programmer that never answers can still be given up.
class ServicesProgrammingActivity : public ProgrammingActivity {
 public:
  ServicesProgrammingActivity()
      : window_(UiServices::Get().OpenWait(QStringLiteral("Programming PROM..."))) {}

  void Animate() override { UiServices::Get().ProcessEvents(); }
  bool IsCancelled() const override { return window_ && window_->IsCancelled(); }

 private:
  std::unique_ptr<ProgressWindow> window_;
};

}  // namespace

std::unique_ptr<ProgrammingActivity> ProgrammingActivity::Open() {
  if (RegisteredFactory()) {
    if (auto activity = RegisteredFactory()()) return activity;
  }
  return std::make_unique<ServicesProgrammingActivity>();
}

void ProgrammingActivity::SetFactory(Factory factory) { RegisteredFactory() = std::move(factory); }

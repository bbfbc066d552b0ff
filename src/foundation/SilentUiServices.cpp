/*
 * Answers UI requests at once and without a window: a message goes through DefaultAnswer, choosers
 * return empty results, and progress and activity requests give the caller an object of its own
 * whose setters do nothing.
 */
#include "foundation/SilentUiServices.h"

namespace {
class SilentProgress : public ProgressWindow {
 public:
  void SetCaption(const QString&) override {}
  void SetText(const QString&) override {}
  void SetRange(int, int) override {}
  void SetStep(int) override {}
  void StepIt() override {}
  void SetPos(int) override {}
  void SetPercent(int) override {}
  // Work that polls this for a stop request runs to its end.
  bool IsCancelled() const override { return false; }
};

class SilentActivity : public ActivityWindow {
 public:
  void SetText(const QString&) override {}
  void Tick() override {}
};
}  // namespace

int SilentUiServices::DefaultAnswer(const MessageRequest& request) {
  // 0 stands for no default named; the button set then decides, so YesNo with defaultButton 0
  // gives kAnswerYes.
  if (request.defaultButton != 0) return request.defaultButton;
  switch (request.buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return kAnswerOk;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return kAnswerYes;
    case MessageButtons::RetryCancel: return kAnswerRetry;
    case MessageButtons::AbortRetryIgnore: return kAnswerAbort;
  }
  // Reached only by a buttons value outside the cases above.
  return kAnswerOk;
}

int SilentUiServices::ShowMessage(const MessageRequest& request) { return DefaultAnswer(request); }

QStringList SilentUiServices::ChooseFiles(const FileDialogRequest&) { return {}; }

QString SilentUiServices::ChooseFolder(const QString&, const QString&) { return {}; }

std::unique_ptr<ProgressWindow> SilentUiServices::OpenProgress(const QString&) {
  return std::make_unique<SilentProgress>();
}

std::unique_ptr<ActivityWindow> SilentUiServices::OpenActivity(const QString&) {
  return std::make_unique<SilentActivity>();
}

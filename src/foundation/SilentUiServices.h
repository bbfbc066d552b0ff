#pragma once

#include "foundation/UiServices.h"

// Shows nothing: messages take their default button, dialogs are cancelled.
// For fuzz targets, benchmarks and the time before the GUI exists.
class SilentUiServices : public UiServices {
 public:
  int ShowMessage(const MessageRequest& request) override;
  QStringList ChooseFiles(const FileDialogRequest& request) override;
  QString ChooseFolder(const QString& title, const QString& folder) override;
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override;
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override;
  void SetWaitCursor(bool) override {}
  void SetBusy(bool) override {}
  void ProcessEvents() override {}

  // The answer a box gives when nobody is there to press a button.
  static int DefaultAnswer(const MessageRequest& request);
};

#pragma once

// Services that stand in for the scripted ones while they live: installed
// when made, the scripted ones put back when gone. Everything is handed to
// the scripted ones; a stand-in overrides what it answers differently.
#include "foundation/UiServices.h"
#include "support/ScriptedUiServices.h"

class StandInUiServices : public UiServices {
 public:
  StandInUiServices() { UiServices::Install(this); }
  ~StandInUiServices() override { UiServices::Install(&Ui()); }
  StandInUiServices(const StandInUiServices&) = delete;
  StandInUiServices& operator=(const StandInUiServices&) = delete;

  int ShowMessage(const MessageRequest& request) override { return Ui().ShowMessage(request); }
  QStringList ChooseFiles(const FileDialogRequest& request) override { return Ui().ChooseFiles(request); }
  QString ChooseFolder(const QString& title, const QString& folder) override {
    return Ui().ChooseFolder(title, folder);
  }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    return Ui().OpenProgress(caption);
  }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override {
    return Ui().OpenActivity(text);
  }
  void SetWaitCursor(bool on) override { Ui().SetWaitCursor(on); }
  void SetBusy(bool on) override { Ui().SetBusy(on); }
  void ProcessEvents() override { Ui().ProcessEvents(); }
};

#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/UiServices.h"

class QFileDialog;

// The user-interface services shown with Qt's message boxes and dialogs.
class QtUiServices : public UiServices {
 public:
  // The main window is the parent of every box and is disabled while busy.
  void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

  int ShowMessage(const MessageRequest& request) override;
  QStringList ChooseFiles(const FileDialogRequest& request) override;
  QString ChooseFolder(const QString& title, const QString& folder) override;
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override;
  std::unique_ptr<ProgressWindow> OpenWait(const QString& caption) override;
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override;
  void SetWaitCursor(bool on) override;
  void SetBusy(bool on) override;
  void ProcessEvents() override;

  // What every file dialog of the program shows alike, these services' own
  // and File > Open with its issue preview: the side bar with the home,
  // data, samples and working folders, and the file list in detail with its
  // columns whole. Called once the dialog holds all its controls.
  static void PrepareFileDialog(QFileDialog& dialog);

 private:
  // The window a message or a file dialog belongs to: the modal dialog that
  // raised it when one is up (so the box stays above it), else the main window.
  QWidget* Owner() const;

  QPointer<QWidget> mainWindow_;
  int waitDepth_ = 0;
  int busyDepth_ = 0;
};

#pragma once

#include "forms/link/LinkActivityDialog.h"
#include "link/ProgrammingActivity.h"

class QFrame;
class QPushButton;

// The modeless "Programming PROM..." window of a serial device programmer's
// blank check, programming and verification: a picture with the red
// zig-zag that Animate moves on, and "Cancel Programming" (LinkActivityDialog).
// The zig-zag's place belongs to the program, so each dialog goes on where
// the last one stopped. While the dialog shows, its owner window is disabled.
class CPProgrammingDlg : public LinkActivityDialog, public ProgrammingActivity {
  Q_OBJECT

 public:
  enum ControlId { kCancelButton = 2, kPicture = 1000 };

  static constexpr int kZigZagStart = 170;
  static constexpr int kZigZagStep = 25;

  explicit CPProgrammingDlg(QWidget* owner = nullptr);
  ~CPProgrammingDlg() override;

  void Animate() override;
  bool IsCancelled() const override { return WasCancelled(); }

  static int ZigZagPosition();
  static void ResetZigZag();

  // Makes this dialog, owned by the main window, the programmers' programming window.
  static void Register(QWidget* mainWindow);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawDevice(QPainter& painter) const;

  QFrame* picture_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

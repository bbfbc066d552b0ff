#pragma once

#include <QDialog>
#include <QPointer>

#include "link/ProgrammingActivity.h"

class QFrame;
class QPushButton;

// The modeless "Programming PROM..." window of a serial device programmer's
// blank check, programming and verification: a picture with the red
// zig-zag that Animate moves on, and "Cancel Programming", which only raises
// a flag the driver tests at its next step; Enter does nothing. The zig-zag's
// place belongs to the program, so each dialog goes on where the last one
// stopped. While the dialog shows, its owner window is disabled.
class CPProgrammingDlg : public QDialog, public ProgrammingActivity {
  Q_OBJECT

 public:
  enum ControlId { kCancelButton = 2, kPicture = 1000 };

  static constexpr int kZigZagStart = 170;
  static constexpr int kZigZagStep = 25;

  explicit CPProgrammingDlg(QWidget* owner = nullptr);
  ~CPProgrammingDlg() override;

  void Animate() override;
  bool IsCancelled() const override { return cancelled_; }

  static int ZigZagPosition();
  static void ResetZigZag();

  // Makes this dialog, owned by the main window, the programmers' programming window.
  static void Register(QWidget* mainWindow);

 protected:
  void reject() override;  // Cancel and Escape
  void accept() override;  // Enter does nothing
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawDevice(QPainter& painter) const;

  QFrame* picture_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPointer<QWidget> owner_;
  bool ownerDisabled_ = false;
  bool cancelled_ = false;
};

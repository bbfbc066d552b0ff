#pragma once

#include "forms/link/LinkActivityDialog.h"
#include "link/ControllerActivity.h"

class QFrame;
class QLineEdit;
class QPushButton;

// The modeless "Communicating with controller.." window of a controller
// transfer: a red activity marker stepped at every step, the status text,
// the retry count, and "Cancel Data Transfer" (LinkActivityDialog). The window
// stays until the transfer's link goes; meanwhile its owner window is disabled.
class CPControllerDlg : public LinkActivityDialog, public ControllerActivity {
  Q_OBJECT

 public:
  enum ControlId { kCancelButton = 2, kPicture = 1000, kStatusEdit = 1277, kRetryCountEdit = 1278 };

  // The marker's place: it starts here, steps by 25 and wraps within the picture.
  static constexpr int kMarkerStart = 170;
  static constexpr int kMarkerStep = 25;
  static constexpr int kMoveDownPixels = 180;

  explicit CPControllerDlg(QWidget* parent = nullptr);
  ~CPControllerDlg() override;

  void ShowProgress(const QString& text, bool backwards) override;
  bool IsCancelled() const override { return WasCancelled(); }
  void SetRetryCount(int count) override;

  QString StatusText() const;
  static int MarkerPosition();
  static void ResetMarker();

  // Makes this dialog, child of the main window, the link's communicating window.
  static void Register(QWidget* mainWindow);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFrame* picture_ = nullptr;
  QLineEdit* statusEdit_ = nullptr;
  QLineEdit* retryEdit_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>

class QFrame;
class QPushButton;

// What the modeless windows of a controller transfer and of a device
// programming share: a window of its own placed above its owner (as a child
// it would be disabled together with the owner it disables), the sunken
// picture the activity marker runs in, and one cancel button that only
// raises a flag the work tests at its next step. Escape and closing the
// window cancel too; Enter does nothing. While it shows, its owner window is
// disabled.
class LinkActivityDialog : public QDialog {
  Q_OBJECT

 public:
  ~LinkActivityDialog() override;

 protected:
  explicit LinkActivityDialog(const QString& title);

  bool WasCancelled() const { return cancelled_; }
  // The picture, carrying control id `id`, at `place`.
  QFrame* AddPicture(int id, const QRect& place);
  // The cancel button, carrying control id `id`, in the middle of a window
  // `width` wide at `top`; the window ends 15 below it.
  QPushButton* AddCancelButton(int id, const QString& caption, int width, int top);
  // Places the window above the owner's window and disables that window.
  void AttachToOwner(QWidget* owner);

  void reject() override;  // Cancel and Escape
  void accept() override;  // Enter does nothing
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> owner_;
  bool ownerDisabled_ = false;
  bool cancelled_ = false;
};

/*
 * Checks the buttons that DialogControls adds to a dialog: which one Return presses, and where
 * each keeps its id. The OkCancelDialog fixture builds a dialog with OK, Cancel and one more
 * button, and wires the first two to accept and reject, so the dialog's result tells which button
 * was pressed.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kOtherId = 3;

// The order of the members matters: they are initialised as declared, and buttons needs the
// address of a dialog that already exists.
struct OkCancelDialog {
  QDialog dialog;
  DialogControls::OkCancel buttons = DialogControls::AddOkCancel(&dialog, kOkId, kCancelId);
  QPushButton* other = nullptr;

  OkCancelDialog() {
    auto* row = new QHBoxLayout(&dialog);
    other = DialogControls::AddButton(&dialog, kOtherId, QStringLiteral("Other"), row);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  }

  void PressReturnOn(QWidget* focus) {
    dialog.show();
    focus->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the caller can read the result at once.
    QApplication::sendEvent(focus, &press);
  }
};

// Enter always means "OK": a button that takes the focus does not become the default.
TEST(DialogControls, ReturnPressesOkWhicheverButtonHasTheFocus) {
  // Each round makes a new dialog, so that the result of the first cannot pass for the second.
  for (const bool onCancel : {true, false}) {
    OkCancelDialog d;
    d.PressReturnOn(onCancel ? d.buttons.cancel : d.other);
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted) << onCancel;
  }
}

TEST(DialogControls, ButtonsCarryTheirIdsWhereTheirKindOfDialogLooksThemUp) {
  OkCancelDialog d;
  EXPECT_EQ(ControlId::Find<QPushButton>(&d.dialog, kOkId), d.buttons.ok);
  EXPECT_EQ(ControlId::Find<QPushButton>(&d.dialog, kCancelId), d.buttons.cancel);
  EXPECT_EQ(ControlId::Find<QPushButton>(&d.dialog, kOtherId), d.other);
  EXPECT_EQ(d.buttons.ok->text(), "OK");
  EXPECT_EQ(d.buttons.cancel->text(), "Cancel");

  // The link windows keep theirs in the "controlId" property.
  QDialog link;
  QPushButton* close =
      DialogControls::AddButton(&link, 7, QStringLiteral("Close"), nullptr, DialogControls::IdKind::Link);
  EXPECT_EQ(close->property("controlId").toInt(), 7);
  // An id kept as a link id is not seen by ControlId::Of, which gives 0 here.
  EXPECT_EQ(ControlId::Of(close), 0);
  EXPECT_FALSE(close->autoDefault());
}

}  // namespace

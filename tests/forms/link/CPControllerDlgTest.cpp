/*
 * Drives the dialog shown during a controller transfer, first alone, then as the window the link
 * opens for itself, and last under a handshake with a simulated port. Key presses and clicks are
 * sent directly, and the results are read back through the dialog's accessors and child controls.
 * The marker position and the registered factory are static, so tests reset them around their use.
 */
#include "forms/link/CPControllerDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "foundation/StringTable.h"
#include "link/ControllerHandshake.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/TestFiles.h"

namespace {

template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  // A widget without the property reads as 0, so an id of 0 would match the first such widget.
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->property("controlId").toInt() == id) return widget;
  }
  return nullptr;
}

void PressKey(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  // sendEvent delivers before it returns and does not take ownership, so the event can live on the
  // stack and the caller can check the effect at once.
  QCoreApplication::sendEvent(&widget, &press);
}

TEST(CommunicatingDialog, DisablesItsOwnerForItsLifeAndCancelOnlyRaisesTheFlag) {
  QWidget mainWindow;
  mainWindow.show();
  {
    CPControllerDlg dialog(&mainWindow);
    dialog.show();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    PressKey(dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsCancelled());
    PressKey(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsCancelled());
    // Neither Escape nor close hides the dialog; it goes only when its owner destroys it.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    CPControllerDlg second(&mainWindow);
    auto* cancel = FindControl<QPushButton>(second, CPControllerDlg::kCancelButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel Data Transfer"));
    cancel->click();
    EXPECT_TRUE(second.IsCancelled());
  }
  // Checked after the block because both dialogs must be destroyed first.
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST(CommunicatingDialog, TheMarkerStepsAndWrapsBothWays) {
  CPControllerDlg dialog;
  CPControllerDlg::ResetMarker();
  // Each step adds 25 and the reset place is 170, so the first call gives 195; from 295 the next
  // step wraps to 170 instead of reaching 320.
  const int forwards[] = {195, 220, 245, 270, 295, 170, 195};
  for (int expected : forwards) {
    dialog.ShowProgress(QString(), false);
    EXPECT_EQ(CPControllerDlg::MarkerPosition(), expected);
  }
  CPControllerDlg::ResetMarker();
  // Backwards from 170 the first step wraps to 320, then 25 comes off each time; 195 wraps to 320
  // without showing 170.
  const int backwards[] = {320, 295, 270, 245, 220, 195, 320};
  for (int expected : backwards) {
    dialog.ShowProgress(QString(), true);
    EXPECT_EQ(CPControllerDlg::MarkerPosition(), expected);
  }
}

TEST(CommunicatingDialog, ShowsTextOnlyWhenGivenAndTheRetryCount) {
  CPControllerDlg dialog;
  dialog.ShowProgress(QStringLiteral("Sending"), false);
  dialog.ShowProgress(QString(), false);
  EXPECT_EQ(dialog.StatusText(), QStringLiteral("Sending"));
  dialog.SetRetryCount(3);
  auto* retries = FindControl<QLineEdit>(dialog, CPControllerDlg::kRetryCountEdit);
  ASSERT_NE(retries, nullptr);
  EXPECT_EQ(retries->text(), QStringLiteral("3"));
}

TEST(CommunicatingDialog, RegisteredItBecomesTheLinksWindowMovedDownOnRequest) {
  QWidget mainWindow;
  mainWindow.show();
  CPControllerDlg::Register(&mainWindow);
  std::unique_ptr<ControllerActivity> plain = ControllerActivity::Open(false);
  auto* dialog = dynamic_cast<CPControllerDlg*>(plain.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  const QPoint place = dialog->pos();
  // The first dialog is released before the second opens, so the two positions are compared with
  // only one alive at a time.
  plain.reset();
  std::unique_ptr<ControllerActivity> lower = ControllerActivity::Open(true);
  EXPECT_EQ(dynamic_cast<CPControllerDlg*>(lower.get())->pos().y(),
            place.y() + CPControllerDlg::kMoveDownPixels);
  lower.reset();
  EXPECT_TRUE(mainWindow.isEnabled());
  // The factory outlasts the test while mainWindow does not, so it is removed here.
  ControllerActivity::SetFactory(nullptr);
}

class CommunicatingHandshakeTest : public SimulatedLinkTest {};

TEST_F(CommunicatingHandshakeTest, TheHandshakeShowsItsTextInTheDialog) {
  SerialPortHandle port = OpenControllerPort();
  ASSERT_EQ(port->Status(), kSerialOk);
  CPControllerDlg dialog;
  dialog.show();
  EXPECT_EQ(ControllerHandshake::Connect(*port, 3, dialog), 0);
  EXPECT_EQ(dialog.StatusText(), LoadText(41855));
  if (const QString path = ScreenshotPath(QStringLiteral("communicating-dialog.png")); !path.isEmpty())
    dialog.grab().save(path);
  // Releases the port while the dialog still exists; left to scope end, the dialog would go first.
  port.reset();
}

}  // namespace

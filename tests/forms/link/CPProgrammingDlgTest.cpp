/*
 * Drives the programming dialog through its public methods and through widgets looked up by their
 * controlId property, and checks keys, the button, closing, layout, the zig-zag and registration.
 * The zig-zag position is static, so it outlives each dialog and has to be reset before steps are
 * counted. The main window is watched as well: it is disabled while a dialog is open over it and
 * enabled again once that dialog is destroyed. Registration puts a factory into
 * ProgrammingActivity, which a test must take out again.
 */
#include "forms/link/CPProgrammingDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "forms/link/CPControllerDlg.h"
#include "support/TestFiles.h"

namespace {

template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  // A widget without the property reads as 0, so looking for id 0 would return the first untagged
  // widget of the type.
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->property("controlId").toInt() == id) return widget;
  }
  return nullptr;
}

void PressKey(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
}

TEST(ProgrammingDialog, EnterDoesNothingAndCancelProgrammingOnlyRaisesTheFlag) {
  QWidget mainWindow;
  mainWindow.show();
  {
    // The inner scope destroys the dialog before the final check, which is about the main window
    // afterwards.
    CPProgrammingDlg dialog(&mainWindow);
    dialog.show();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Programming PROM..."));
    PressKey(dialog, Qt::Key_Return);
    PressKey(dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsCancelled());

    auto* cancel = FindControl<QPushButton>(dialog, CPProgrammingDlg::kCancelButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel Programming"));
    cancel->click();
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());
    // A close request must leave the dialog visible, just as the button does; it goes away when
    // its owner destroys it.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
  }
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST(ProgrammingDialog, TheDialogIsThePicturePlusEightyWideWithTheButtonInTheMiddle) {
  CPProgrammingDlg dialog;
  auto* picture = FindControl<QFrame>(dialog, CPProgrammingDlg::kPicture);
  auto* cancel = FindControl<QPushButton>(dialog, CPProgrammingDlg::kCancelButton);
  ASSERT_TRUE(picture && cancel);
  EXPECT_EQ(dialog.width(), picture->contentsRect().width() + 80);
  // Integer halving and QRect::center() both round, so the two middles may lie one pixel apart.
  EXPECT_LE(std::abs(cancel->geometry().center().x() - dialog.width() / 2), 1);
}

TEST(ProgrammingDialog, TheZigZagGoesOnFromItsLastPlaceInTheNextDialog) {
  CPProgrammingDlg::ResetZigZag();
  EXPECT_EQ(CPProgrammingDlg::ZigZagPosition(), CPProgrammingDlg::kZigZagStart);
  // Each step adds 25 until 320, after which the marker goes back to 170. Three dialogs take three
  // steps each, so the second starts from 245 and moves to 270.
  const int expected[] = {195, 220, 245, 270, 295, 320, 170, 195, 220};
  const int controllerMarker = CPControllerDlg::MarkerPosition();
  int step = 0;
  for (int dialogs = 0; dialogs < 3; ++dialogs) {
    CPProgrammingDlg dialog;
    dialog.show();
    for (int i = 0; i < 3; ++i, ++step) {
      dialog.Animate();
      EXPECT_EQ(CPProgrammingDlg::ZigZagPosition(), expected[step]) << "step " << step;
    }
  }
  // The communicating window's marker keeps its own place.
  EXPECT_EQ(CPControllerDlg::MarkerPosition(), controllerMarker);
}

TEST(ProgrammingDialog, RegisteredItBecomesTheDriversWindowOverTheMainWindow) {
  QWidget mainWindow;
  mainWindow.show();
  CPProgrammingDlg::Register(&mainWindow);
  {
    std::unique_ptr<ProgrammingActivity> activity = ProgrammingActivity::Open();
    auto* dialog = dynamic_cast<CPProgrammingDlg*>(activity.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    activity->Animate();
    if (const QString path = ScreenshotPath(QStringLiteral("programming-dialog.png")); !path.isEmpty())
      dialog->grab().save(path);
  }
  EXPECT_TRUE(mainWindow.isEnabled());
  // The factory is static and was registered with this test's main window, so it must not outlive
  // the test.
  ProgrammingActivity::SetFactory(nullptr);
}

}  // namespace

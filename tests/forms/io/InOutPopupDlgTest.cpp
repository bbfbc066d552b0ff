/*
 * Drives the name dialog through its own child widgets, found by control id, and checks what
 * reaches m_strName. Two tests show the dialog and return at once, one of them calling OnOK
 * directly. The OK and Cancel cases run DoModal instead, so their clicks are queued before the
 * call.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "forms/FormTestSupport.h"
#include "forms/io/InOutPopupDlg.h"
#include "support/TestFiles.h"

// The "New IO Line" dialog: a prompt and a name of at most eight characters.
namespace {

QLineEdit* NameBox(CVInOutPopupDlg& dialog) {
  return ControlId::Find<QLineEdit>(&dialog, CVInOutPopupDlg::kNameId);
}

// Sends one key press per character straight to the widget, so no window focus from the desktop is
// needed. The key code is the upper-case letter, as Qt reports letter keys, while the event text
// keeps the case given.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

TEST(InOutPopupDlg, ThePromptAsksForTheNameAndTheBoxStartsEmpty) {
  CVInOutPopupDlg dialog;
  dialog.show();
  EXPECT_EQ(ControlId::Find<QLabel>(&dialog, CVInOutPopupDlg::kPromptId)->text(),
            QStringLiteral("Enter the Name of the new IO Line :-"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New IO Line"));
  EXPECT_TRUE(NameBox(dialog)->text().isEmpty());
  EXPECT_TRUE(dialog.m_strName.isEmpty());
}

TEST(InOutPopupDlg, ANinthCharacterIsRefused) {
  CVInOutPopupDlg dialog;
  dialog.show();
  NameBox(dialog)->setFocus();
  Type(NameBox(dialog), QStringLiteral("DETECTOR1"));
  EXPECT_EQ(NameBox(dialog)->text(), QStringLiteral("DETECTOR"));
  dialog.OnOK();
  EXPECT_EQ(dialog.m_strName, QStringLiteral("DETECTOR"));
}

TEST(InOutPopupDlg, OkReturnsTheTextAndCancelGivesIdCancel) {
  {
    CVInOutPopupDlg dialog;
    // DoModal does not return until the dialog closes, so the click has to be queued first; the
    // zero timer fires once the modal event loop runs.
    QTimer::singleShot(0, [&dialog] {
      NameBox(dialog)->setText(QStringLiteral("Ped 1"));
      ControlId::Find<QPushButton>(&dialog, CVInOutPopupDlg::kOkId)->click();
    });
    EXPECT_EQ(dialog.DoModal(), CVInOutPopupDlg::kIdOk);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("Ped 1"));
  }
  {
    CVInOutPopupDlg dialog;
    QTimer::singleShot(0, [&dialog] {
      NameBox(dialog)->setText(QStringLiteral("Ped 2"));
      ControlId::Find<QPushButton>(&dialog, CVInOutPopupDlg::kCancelId)->click();
    });
    EXPECT_EQ(dialog.DoModal(), CVInOutPopupDlg::kIdCancel);
    EXPECT_EQ(CVInOutPopupDlg::kIdCancel, 2);
    // The box held "Ped 2" when Cancel was clicked, yet the member stays empty.
    EXPECT_TRUE(dialog.m_strName.isEmpty());
  }
}

TEST(InOutPopupDlg, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("new-io-line.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  CVInOutPopupDlg dialog;
  dialog.show();
  NameBox(dialog)->setText(QStringLiteral("PB1"));
  QApplication::processEvents();
  ASSERT_TRUE(dialog.grab().save(path));
}

}  // namespace

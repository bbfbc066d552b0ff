/*
 * Drives the level 2 command check from outside while its modal dialog is on screen. The check
 * returns only once the dialog has been answered, so a timer started beforehand finds the active
 * dialog, types the next scripted text and clicks its button. The result, message count and titles
 * are compared afterwards.
 */
#include "forms/link/TextEntryDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "link/CPProgController.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kInvalidLevel2 = 41926;

// A widget without the property reads as 0, so the id looked for must not be 0.
template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->property("controlId").toInt() == id) return widget;
  }
  return nullptr;
}

// The registered dialog is what the link asks: a wrong entry is refused and
// asked again, Cancel ends the check.
TEST(TextEntryDialogTest, TheLinkAsksThroughTheRegisteredDialog) {
  CTextEntryDialog::Register(nullptr);
  struct Step {
    QString text;
    bool ok;
  };
  std::vector<Step> steps = {{QStringLiteral("QTA=61"), true}, {QStringLiteral("qta=615"), false}};
  std::size_t next = 0;
  QStringList titles;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<CTextEntryDialog*>(QApplication::activeModalWidget());
    // Ticks may come before a dialog is active or after the last step; they do nothing and a later
    // tick tries again.
    if (!dialog || next >= steps.size()) return;
    titles.append(dialog->windowTitle());
    QLineEdit* text = FindControl<QLineEdit>(*dialog, CTextEntryDialog::kTextId);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().isEmpty()) << "each showing starts empty";
    text->setText(steps[next].text);
    FindControl<QPushButton>(*dialog, steps[next].ok ? CTextEntryDialog::kOkId : CTextEntryDialog::kCancelId)
        ->click();
    ++next;
  });
  driver.start();
  CPProgController link;
  EXPECT_EQ(link.CheckLevel2Command(), 0);
  driver.stop();
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(Ui().CountShown(kInvalidLevel2), 1);
  EXPECT_EQ(titles, QStringList(2, QStringLiteral("Level 2 Handset Command:")));
  // The registration is made through a static call and would otherwise outlast this test's link
  // object.
  CPProgController::SetTextEntryDialog(nullptr);
}

}  // namespace

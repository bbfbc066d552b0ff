/*
 * Exercises the copy-source dialog in its two forms: a number box with up and down arrows, or a
 * drop-down list of names. Each test sets the range or the choices first, then shows the dialog,
 * works its controls and calls OnOK. The answer is read back from m_nSource, which holds the
 * number typed or the index of the name chosen.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "forms/FormTestSupport.h"
#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/CopyFrom.h"
#include "support/ScriptedUiServices.h"

namespace {

QLineEdit* NumberBox(CVCopyFrom& dialog) {
  return ControlId::Find<QLineEdit>(&dialog, CVCopyFrom::kNumberId);
}
QComboBox* List(CVCopyFrom& dialog) { return ControlId::Find<QComboBox>(&dialog, CVCopyFrom::kListId); }
UpDownControl* Arrows(CVCopyFrom& dialog) {
  return ControlId::Find<UpDownControl>(&dialog, CVCopyFrom::kUpDownId);
}

// With limits 0 and 7, a step down from 0 gives 7 and a step up from 7 gives 0 again.
TEST(CopyFrom, NumberModeStartsAtZeroAndWrapsRoundAtTheLimits) {
  CVCopyFrom dialog;
  dialog.SetSourceLabel(40046);
  dialog.SetNumberRange(0, 7);
  dialog.show();
  EXPECT_EQ(ControlId::Find<QGroupBox>(&dialog, CVCopyFrom::kGroupId)->title(), "Source Lamp Sequence");
  EXPECT_FALSE(List(dialog)->isVisible());
  EXPECT_EQ(NumberBox(dialog)->text(), "0");
  Arrows(dialog)->StepDown();
  EXPECT_EQ(NumberBox(dialog)->text(), "7");
  Arrows(dialog)->StepUp();
  EXPECT_EQ(NumberBox(dialog)->text(), "0");
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // The key goes to the number box itself, so this also covers the box turning arrow keys into
  // steps.
  QApplication::sendEvent(NumberBox(dialog), &down);
  EXPECT_EQ(NumberBox(dialog)->text(), "7");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nSource, 7);
}

TEST(CopyFrom, NumberModeRefusesTextThatIsNotAWholeNumberOrOutsideTheLimits) {
  CVCopyFrom dialog;
  dialog.SetNumberRange(0, 15);
  dialog.show();
  // "x", the empty text and 99999999999, which is too large for a 32-bit int, count as unreadable.
  // 16 and -1 can be read but miss the range 0 to 15, hence the other message.
  const struct {
    const char* text;
    int messageId;
  } cases[] = {{"x", 92001}, {"", 92001}, {"99999999999", 92001}, {"16", 92151}, {"-1", 92151}};
  for (const auto& c : cases) {
    // Without this, a message from the case before could satisfy the check.
    Ui().ClearRecord();
    NumberBox(dialog)->setText(c.text);
    dialog.OnOK();
    EXPECT_TRUE(Ui().WasShown(c.messageId)) << c.text;
    EXPECT_TRUE(dialog.isVisible()) << c.text;
  }
  NumberBox(dialog)->setText(" 15 ");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nSource, 15);
}

QStringList TimeSetNames() {
  QStringList names;
  for (char letter = 'A'; letter <= 'H'; ++letter)
    names.append(StringTable::Instance().Format(42416, {letter}));
  return names;
}

TEST(CopyFrom, ListModeOkWithoutAChoiceGivesMinusOne) {
  CVCopyFrom dialog;
  dialog.SetSourceLabel(40156);
  dialog.SetChoices(TimeSetNames());
  dialog.show();
  EXPECT_FALSE(NumberBox(dialog)->isVisible());
  EXPECT_FALSE(Arrows(dialog)->isVisible());
  EXPECT_EQ(List(dialog)->count(), 8);
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nSource, -1);
}

TEST(CopyFrom, ListModeGivesTheIndexOfTheChosenName) {
  CVCopyFrom dialog;
  dialog.SetChoices(TimeSetNames());
  dialog.show();
  // The names run from A to H, so C is at index 2.
  List(dialog)->setCurrentIndex(List(dialog)->findText("Time Set C"));
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nSource, 2);
}

}  // namespace

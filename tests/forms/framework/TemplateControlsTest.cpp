#include "forms/framework/TemplateControls.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "forms/LayoutCheck.h"

namespace {

// A title longer than its box, as Phase Type and Conditions loads it: the box
// shows where the title starts, not only its tail ("ossing, nearside").
TEST(TemplateControls, AnEditBoxTheProgramFillsShowsTheStartOfALongerText) {
  const QFont before = QApplication::font();
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(9);
  QApplication::setFont(font);
  {
    QWidget form;
    form.resize(300, 100);
    QLineEdit* edit = AddEdit(form, 1598, QRect(10, 10, 99, 20));
    edit->setText(QStringLiteral("Puffin crossing, nearside"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_TRUE(CheckLayout(form).faults.empty());
    edit->setText(QStringLiteral("Puffin crossing, far side"));
    EXPECT_EQ(edit->cursorPosition(), 0);
  }
  QApplication::setFont(before);
}

}  // namespace

#include "forms/controls/TemplateControls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <functional>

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

// However a form fills a list (one entry at a time, a whole list, an entry
// changed), its drop-down is wide enough to show every entry whole.
TEST(TemplateControls, ADropDownListIsAsWideAsItsWidestEntryHoweverItIsFilled) {
  struct Case {
    const char* what;
    std::function<void(QComboBox&)> fill;
    QString widest;
  };
  const QString longest = QStringLiteral("FA+FG: Flashing Amber/Flashing Green");
  const Case cases[] = {
      {"entries added one at a time",
       [&](QComboBox& list) {
         list.addItem(QStringLiteral("Red"));
         list.addItem(longest);
       },
       longest},
      {"a whole list added at once",
       [&](QComboBox& list) {
         list.addItems({QStringLiteral("Red"), longest});
       },
       longest},
      {"an entry renamed",
       [&](QComboBox& list) {
         list.addItems({QStringLiteral("Red"), QStringLiteral("Amber")});
         list.setItemText(1, longest);
       },
       longest},
      {"the long entry taken out again",
       [&](QComboBox& list) {
         list.addItems({QStringLiteral("Amber"), longest});
         list.removeItem(1);
       },
       QStringLiteral("Amber")},
  };
  for (const Case& c : cases) {
    QWidget form;
    QComboBox* list = AddCombo(form, 1467, QRect(10, 10, 60, 20));
    c.fill(*list);
    const int widest = QFontMetrics(list->font()).horizontalAdvance(c.widest);
    EXPECT_GE(list->view()->minimumWidth(), widest) << c.what;
    EXPECT_LT(list->view()->minimumWidth(), widest + 40) << c.what;
  }
}

}  // namespace

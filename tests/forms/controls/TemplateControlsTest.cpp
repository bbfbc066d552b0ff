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

// A closed list narrower than an entry it is given grows until the layout
// check finds that entry whole in it; a list whose entries fit keeps its width.
TEST(TemplateControls, AClosedListGrowsToShowItsWidestEntryWhole) {
  const QFont before = QApplication::font();
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(9);
  QApplication::setFont(font);
  {
    QWidget form;
    form.resize(400, 100);
    QComboBox* types = AddCombo(form, 1403, QRect(10, 10, 70, 20));
    QComboBox* fits = AddCombo(form, 1404, QRect(10, 40, 200, 20));
    fits->addItems({QStringLiteral("0 - UK Traffic"), QStringLiteral("1 - UK Pedestrian")});
    EXPECT_EQ(fits->width(), 200);
    SetListEntries(types, {QStringLiteral("0 - UK Traffic"), QStringLiteral("4 - UK Pelican Vehicle"),
                           QStringLiteral("5 - UK Pelican Pedestrian")});
    types->setCurrentIndex(1);
    EXPECT_GT(types->width(), 70);
    EXPECT_EQ(types->x(), 10);
    const LayoutReport report = CheckLayout(form);
    QStringList faults;
    for (const LayoutFault& fault : report.faults) faults << fault.Line();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    // An entry added one at a time later grows it again.
    const int width = types->width();
    types->addItem(QStringLiteral("7 - Toucan Pedestrian and Cycle (far side)"));
    EXPECT_GT(types->width(), width);
    EXPECT_TRUE(CheckLayout(form).faults.empty());
  }
  QApplication::setFont(before);
}

}  // namespace

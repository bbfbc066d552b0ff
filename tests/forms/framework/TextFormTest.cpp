/*
 * Tests a read-only text window: how its placement is kept in the settings under the window's
 * section name, parsed and written back as text, and how its edit control sits, hides and answers
 * a double click. A placement has to be stored before Create, since the window takes its geometry
 * from the section that was set beforehand.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTextBlock>

#include "forms/FormTestSupport.h"
#include "forms/controls/SpecialEditControl.h"
#include "forms/framework/TextForm.h"

namespace {

QSettings Profile() { return QSettings("Veltrix plc", "Jyx Vorn"); }

void StorePlacement(const QString& section, const QString& text) {
  // sync writes the value out at once, so it is there before the window under test reads its
  // section.
  QSettings profile = Profile();
  profile.setValue(section + "/WindowPos", text);
  profile.sync();
}

TEST(TextForm, AKeptPlacementOfTenNumbersRoundTrips) {
  // The last four numbers are left, top, right and bottom, so 40,60,640,460 gives a window 640 -
  // 40 = 600 wide and 460 - 60 = 400 high.
  const QString kept = "0,1,-1,-1,-1,-1,40,60,640,460";
  StorePlacement("Errors", kept);
  {
    CVTextForm window;
    window.SetSection("Errors");
    window.Create();
    EXPECT_EQ(window.geometry(), QRect(40, 60, 600, 400));
    window.show();
    QApplication::processEvents();
    window.SavePlacement();
  }
  EXPECT_EQ(Profile().value("Errors/WindowPos").toString(), kept);
}

TEST(TextForm, APlacementOfOtherThanTenNumbersIsIgnored) {
  // Nine numbers, eleven, a plain word, a letter among the numbers, and a right edge of 40 with
  // the left edge at 640 each leave the geometry as it was.
  for (const char* text : {"0,1,-1,-1,-1,-1,40,60,640", "0,1,-1,-1,-1,-1,40,60,640,460,1", "junk",
                           "0,1,-1,-1,-1,-1,40,60,x,460", "0,1,-1,-1,-1,-1,640,60,40,460"}) {
    StorePlacement("Issue History", text);
    CVTextForm window;
    const QRect before = window.geometry();
    window.SetSection("Issue History");
    window.Create();
    EXPECT_EQ(window.geometry(), before) << text;
    CVTextForm::Placement parsed;
    EXPECT_FALSE(CVTextForm::ParsePlacement(text, &parsed)) << text;
  }
  Profile().remove("Issue History");
}

TEST(TextForm, PlacementTextRoundTripsThroughTheParser) {
  // QRect takes width and height, while the text holds edges: 10 + 300 = 310 and 20 + 200 = 220.
  CVTextForm::Placement placement{2, 3, {-32000, -32000}, {-8, -8}, QRect(10, 20, 300, 200)};
  CVTextForm::Placement parsed;
  ASSERT_TRUE(CVTextForm::ParsePlacement(CVTextForm::PlacementText(placement), &parsed));
  EXPECT_EQ(parsed, placement);
  EXPECT_EQ(CVTextForm::PlacementText(placement), "2,3,-32000,-32000,-8,-8,10,20,310,220");
}

TEST(TextForm, TheTextKeepsSevenFromEveryEdge) {
  CVTextForm window;
  window.Create();
  window.show();
  window.resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(window.EditControl()->geometry(), QRect(7, 7, window.width() - 14, window.height() - 14));
  EXPECT_TRUE(window.EditControl()->isReadOnly());
}

TEST(TextForm, ClosingHidesTheWindowAndKeepsItsText) {
  CVTextForm window;
  window.Create();
  window.SetText("One\r\nTwo");
  window.show();
  EXPECT_TRUE(window.IsShown());
  window.close();
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(window.Text(), "One\nTwo");
  window.show();
  EXPECT_TRUE(window.RestoreIfMinimized());
}

class DoubleClickTest : public ConfigurationTest {};

TEST_F(DoubleClickTest, ADoubleClickedLineGoesToTheCurrentForm) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new NumberForm; });
  editMode_ = std::make_unique<CVEditMode>();
  editMode_->CreateForm(4);
  CVTextForm window;
  window.Create();
  window.SetText("First line\r\nError 12: line 7 of page 1\r\nLast");
  window.show();
  QApplication::processEvents();
  CVSpecialEditControl* edit = window.EditControl();
  QTextCursor cursor(edit->document()->findBlockByNumber(1));
  // cursorRect is in viewport coordinates, which is why the event goes to the viewport and not to
  // the control.
  const QPoint point = edit->cursorRect(cursor).center();
  QMouseEvent click(QEvent::MouseButtonDblClick, point, edit->viewport()->mapToGlobal(point), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit->viewport(), &click);
  auto* form = dynamic_cast<NumberForm*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->shownLocations, QStringList({"Error 12: line 7 of page 1"}));
}

}  // namespace

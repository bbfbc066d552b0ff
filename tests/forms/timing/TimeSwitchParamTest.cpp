/*
 * Drives two time-switch screens, the list of 32 events with a type and a name each and the grid
 * of 32 events against 32 parameters, through their real controls. A test seeds the stored
 * parameters, opens the form through the screen factory, types, selects or clicks, calls
 * SaveFrmData and then compares the store, the error text and the changed flag. Seeding comes
 * before Open, because the controls are expected to show the stored values as soon as the form is
 * up. Both fixtures share one template, which owns the open form and puts the site flag in the
 * state that lets a save go through.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "facilities/TimeSwitchParams.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/TimeSwitchParam.h"
#include "forms/timing/TimeSwitchParamArr.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// Number of the message the screens show when a save finds the site's MTC flag at 0.
constexpr int kMtcNotEnabled = 41800;
// Number of the error text for a name that cannot be stored; its one argument is the event number,
// counted from 0.
constexpr int kUnstorableName = 92651;

// Asks for the instance on every call, so it stays right after a test has called DeleteInstance. A
// reference kept from before that call would dangle.
CDTimeSwitchParams& Stored() { return *CDTimeSwitchParams::GetInstance(); }

// Widens the bytes of one event's row to int, so it can be compared with a plain vector and a
// failure prints numbers, not characters.
std::vector<int> Row(int event) {
  const ByteArray& row = Stored().GetRow(event);
  return {row.begin(), row.end()};
}

// Form has to offer kFormType, from which the screen factory builds the screen under test.
template <typename Form>
class TimeSwitchTest : public ConfigurationTest {
 protected:
  // The MTC flag must be 1, or a save drops the edits. The message record is cleared last, so that
  // nothing shown during set-up can satisfy a later WasShown.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(1000, 700);
    site_->SetMTCReqd(1);
    Ui().ClearRecord();
  }
  // The form goes first, before the document is closed and the base fixture takes down the
  // configuration it was working on.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // The separate reset destroys the old form before its successor is created. With the second
  // reset alone, the new form would be built while the old one still existed. Unsaved edits go
  // with the old form, and pointers from Type, Name or Grid are stale after this call.
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- the events screen

class TimeSwitchParamTest : public TimeSwitchTest<CVTimeSwitchParam> {
 protected:
  // Gives null if the control with this id is not a combo box. Needs an open form.
  QComboBox* Type(int event) {
    return qobject_cast<QComboBox*>(form_->Control(CVTimeSwitchParam::TypeId(event)));
  }
  QLineEdit* Name(int event) {
    return qobject_cast<QLineEdit*>(form_->Control(CVTimeSwitchParam::NameId(event)));
  }
};

TEST_F(TimeSwitchParamTest, ANewConfigurationShowsNoActionForEveryEventAndIsNotRequiredData) {
  Open();
  // An untouched event has to show the entry "No Action", not an empty selection.
  for (int event = 0; event < CVTimeSwitchParam::kEvents; ++event) {
    ASSERT_EQ(Type(event)->count(), 16) << event;
    EXPECT_EQ(Type(event)->currentText(), "No Action") << event;
    EXPECT_EQ(Name(event)->text(), "") << event;
  }
  EXPECT_EQ(Type(0)->itemText(0), "Alternate Max");
  EXPECT_EQ(Type(0)->itemText(11), "Audibles (Tarvo/Kelmo)");
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  // With the flag true, page 0 answers 1 while nothing is set up and 2 once event 7 has been saved
  // below. With it false the answer is 2 even for the empty configuration.
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  Type(7)->setCurrentIndex(CDTimeSwitchParams::kPartTime);
  Name(7)->setText(QStringLiteral("SBYENB"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

// The build has nothing to send for an event that acts on a facility it
// does not name: the screen refuses it in the build's words, naming the
// event; types that act on nothing need no name.
TEST_F(TimeSwitchParamTest, AnEventTypeThatActsOnAFacilityWithNoNameIsRefused) {
  // Events 3 and 4 both stay without a name, but only type Alternate DFM acts on a facility, so
  // the error may mention event 3 and not event 4.
  Open();
  Type(3)->setCurrentIndex(CDTimeSwitchParams::kAlternateDfm);
  Type(4)->setCurrentIndex(CDTimeSwitchParams::kUnavailable13);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(form_->m_strErrorText.contains(
      QStringLiteral("Event 3 - No Event data specified for type Alternate DFM")))
      << form_->m_strErrorText.toStdString();
  EXPECT_FALSE(form_->m_strErrorText.contains(QStringLiteral("Event 4")))
      << form_->m_strErrorText.toStdString();
  // The combo box already shows Alternate DFM, but a refused save must leave the store at the old
  // type.
  EXPECT_EQ(CDTimeSwitchParams::GetInstance()->GetEventType(3), CDTimeSwitchParams::kNoAction)
      << "nothing stored";
  // Same form, no reopening: the type chosen before the refusal is still in its control, so the
  // name alone completes the entry.
  Name(3)->setText(QStringLiteral("ALTDFM1"));
  EXPECT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(CDTimeSwitchParams::GetInstance()->GetEventType(3), CDTimeSwitchParams::kAlternateDfm);
}

// The ids follow no single formula. Event 0 has its name at 2288 and its type at 2303, event 31
// has 2364 and 2365 side by side. Name ids step by 16 from event 0 to 1, then rise by 60 over the
// next 30 events.
TEST_F(TimeSwitchParamTest, EachEventsOwnControlsCarryItsTypeAndName) {
  EXPECT_EQ(CVTimeSwitchParam::NameId(0), 2288);
  EXPECT_EQ(CVTimeSwitchParam::NameId(1), 2304);
  EXPECT_EQ(CVTimeSwitchParam::NameId(31), 2364);
  EXPECT_EQ(CVTimeSwitchParam::TypeId(0), 2303);
  EXPECT_EQ(CVTimeSwitchParam::TypeId(31), 2365);
  // First, second, middle and last event. Event 0 is there because its ids break the pattern of
  // the others.
  for (int event : {0, 1, 16, 31}) {
    form_.reset();
    // Deleting the store makes each round start from empty names and type 15. The form is released
    // first, so it does not outlive the data it was opened on.
    CDTimeSwitchParams::DeleteInstance();
    Open();
    Name(event)->setText(QStringLiteral("Night"));
    Type(event)->setCurrentIndex(CDTimeSwitchParams::kDeleteStage);
    ASSERT_TRUE(form_->SaveFrmData());
    // Looks at all 32 events, so a value that also lands in a neighbour's place fails the test. 15
    // is the type an untouched event holds, the last of the sixteen list entries.
    for (int other = 0; other < CVTimeSwitchParam::kEvents; ++other) {
      EXPECT_EQ(Stored().GetEvent(other), other == event ? "Night" : "") << event << " " << other;
      EXPECT_EQ(Stored().GetEventType(other), other == event ? CDTimeSwitchParams::kDeleteStage : 15)
          << event << " " << other;
    }
  }
}

TEST_F(TimeSwitchParamTest, AStoredTypeOutsideTheListShowsNoSelectionAndIsKeptAsStored) {
  // The list has entries 0 to 15, so 16 is the first value without one. The box then sits at index
  // -1, and a save that copied the index back would destroy the stored 16.
  Stored().SetEventType(3, 16);
  Open();
  EXPECT_EQ(Type(3)->currentIndex(), -1);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().GetEventType(3), 16);
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Stored().GetEventType(4), 15);
}

TEST_F(TimeSwitchParamTest, OneChangedNameWritesTheWholeListOnceAndAnUnchangedSaveNothing) {
  Stored().SetEvent(2, QStringLiteral("Old"));
  Open();
  // A save with no edit comes first, to show that loading and saving alone do not raise the
  // changed flag.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Name(9)->setText(QStringLiteral("School"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  // The names are kept as one list of 32. After a single edit the other entries must still be
  // there, such as "Old" at event 2.
  EXPECT_EQ(Stored().GetEvents().size(), 32);
  EXPECT_EQ(Stored().GetEvent(9), "School");
  EXPECT_EQ(Stored().GetEvent(2), "Old");
  // Lowered by hand because the earlier save raised it; now only the next save could raise it
  // again.
  form_->m_bDataChanged = false;
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(TimeSwitchParamTest, ANameTheFileCannotHoldIsNamedAndNothingIsStored) {
  // A line break, the text **EOO and a control character, each inside an otherwise ordinary name.
  for (const char* name : {"a\nb", "x**EOO", "bell\x07"}) {
    form_.reset();
    CDTimeSwitchParams::DeleteInstance();
    Open();
    // A good name at a lower event than the bad one. It must not be stored either, which shows
    // that all names are checked before the first is written.
    Name(4)->setText(QStringLiteral("Kept"));
    Name(12)->setText(QString::fromUtf8(name));
    EXPECT_FALSE(form_->SaveFrmData()) << name;
    EXPECT_TRUE(form_->m_strErrorText.contains(FormatText(LoadText(kUnstorableName), {12}))) << name;
    EXPECT_EQ(Stored().GetEvent(4), "") << name;
    EXPECT_FALSE(form_->IsDataChanged());
  }
  Open();
  // Tabs and commas are allowed here, although the other control characters tried above are
  // refused.
  Name(12)->setText(QStringLiteral("Tab\there, commas, too"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().GetEvent(12), "Tab\there, commas, too");
}

TEST_F(TimeSwitchParamTest, WithTheMasterTimeClockOffTheEditsAreDropped) {
  // Turned off before the form opens. The save still returns true: the screen warns and drops the
  // edit instead of holding the user back with an error.
  site_->SetMTCReqd(0);
  Open();
  Name(0)->setText(QStringLiteral("Lost"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kMtcNotEnabled));
  EXPECT_EQ(Stored().GetEvent(0), "");
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- the parameters array

class TimeSwitchParamArrTest : public TimeSwitchTest<CVTimeSwitchParamArr> {
 protected:
  CVGridContainer& Grid() { return *form_->m_pGrid; }
  // Row 0 and column 0 of the grid hold the labels, hence the + 1 on both. Click(3, 0) hits cell
  // column 4, row 1. The column comes first here, while the store's SetAt and GetAt take the event
  // first.
  void Click(int parameter, int event) {
    Grid().OnLButtonUp(Grid().CellWindowRect(parameter + 1, event + 1).center(), false);
  }
};

TEST_F(TimeSwitchParamArrTest, RowsAreEventsLabelledByTheirNamesAndColumnsParameters) {
  Stored().SetEvent(0, QStringLiteral("Night"));
  Open();
  EXPECT_EQ(form_->TemplateId(), 170);
  EXPECT_EQ(Grid().DataColumns(), 32);
  EXPECT_EQ(Grid().DataRows(), 32);
  // Row labels are the event names, and an event without a name reads "Unused".
  EXPECT_EQ(Grid().RowLabel(0), "Night");
  EXPECT_EQ(Grid().RowLabel(5), "Unused");
  EXPECT_EQ(Grid().ColumnLabel(31), "31");
  EXPECT_EQ(Grid().m_strColTitle, "Parameters");
  EXPECT_EQ(Grid().m_strRowTitle, "Events");
}

TEST_F(TimeSwitchParamArrTest, AStoredTwoShowsSetAndIsRewrittenAsOne) {
  // Event 4, parameter 7, value 2. With the label row and column counted in, that is grid cell (8,
  // 5).
  Stored().SetAt(4, 7, 2);
  Open();
  const CVCell* cell = Grid().FindCell(8, 5);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->m_strText, "SET");
  EXPECT_TRUE(form_->SaveFrmData());
  // Nothing was clicked, yet the flag goes up: the cell knows only set or clear, so the save
  // writes 1 where 2 was stored and that counts as a change.
  EXPECT_TRUE(form_->IsDataChanged());
  std::vector<int> expected(32, 0);
  expected[7] = 1;
  EXPECT_EQ(Row(4), expected);
}

TEST_F(TimeSwitchParamArrTest, ClickedCellsAreStoredAndClearingARowWritesZeros) {
  // First, an inner and last parameter, so both ends of the row are covered.
  for (int parameter : {0, 3, 31}) Stored().SetAt(0, parameter, 1);
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  // A click toggles: these three cells were set and become clear, while the cell of event 9 below
  // was clear and becomes set.
  for (int parameter : {0, 3, 31}) Click(parameter, 0);
  Click(2, 9);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  // A cleared row stays a full row of 32 zeros; it is not shortened or removed.
  EXPECT_EQ(Row(0), std::vector<int>(32, 0));
  EXPECT_EQ(Stored().GetAt(9, 2), 1);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(TimeSwitchParamArrTest, AnEmptyArrayIsNotRequiredDataAndAFacilityOffStoresNothing) {
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  // Turned off after the form was opened, so the save has to go by the flag's present value and
  // not by the one found at opening.
  site_->SetMTCReqd(0);
  Click(1, 1);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kMtcNotEnabled));
  EXPECT_EQ(Stored().GetAt(1, 1), 0);
}

// Pictures of the two screens with named events, for a person to look at
// when JV_SCREENSHOT_DIR names a folder.
TEST_F(TimeSwitchParamArrTest, Screenshot) {
  // Skips unless a folder for pictures is set, so an ordinary run writes no file.
  const QString path = ScreenshotPath(QStringLiteral("TimeSwitchParamArr.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Stored().SetEvent(0, QStringLiteral("Night Plan"));
  Stored().SetEvent(1, QStringLiteral("School Peak"));
  Stored().SetEvent(2, QStringLiteral("Market Day"));
  Stored().SetAt(0, 0, 1);
  Stored().SetAt(1, 0, 1);
  Stored().SetAt(2, 3, 1);
  area_->resize(1100, 800);
  nav_->SetCurrentScreen(CVTimeSwitchParamArr::kFormType);
  area_->show();
  Open().show();
  // Lets pending layout and paint events run, so that the picture shows the finished screen.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

TEST_F(TimeSwitchParamTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("TimeSwitchParam.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Two events at a distance from each other carry a name and a type; the rest show how an
  // untouched event looks.
  Stored().SetEvent(0, QStringLiteral("Night Plan"));
  Stored().SetEventType(0, CDTimeSwitchParams::kAlternateMax);
  Stored().SetEvent(17, QStringLiteral("Market Day"));
  Stored().SetEventType(17, CDTimeSwitchParams::kSwitchedSignOn);
  area_->resize(950, 620);
  nav_->SetCurrentScreen(CVTimeSwitchParam::kFormType);
  area_->show();
  Open().show();
  QApplication::processEvents();
  // QPixmap::save returns false when the file cannot be written, and the test fails then.
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace

/*
 * Checks the LRT timing screen, where each column is one delay, each row one of sixteen units, and
 * one time set is shown at a time. Typed text passes through two stages: choosing a time set
 * checks the boxes and takes them into the form's working copy, and SaveFrmData writes the working
 * copy to the CDLRTTimeSet objects. The tests therefore compare boxes, Working(column, set, unit)
 * and the stored sets separately. Units get their phases and sets their seed values before Open,
 * which reads them into the form.
 */
#include <QDialog>

#include "facilities/LRTTimeSet.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/priority/LRTTestSupport.h"
#include "forms/priority/LRTTimingData.h"

namespace {

using T = CVLRTTimingData;

// Adds the time sets to the LRT fixture, and helpers that drive the screen through its real
// buttons, so the click handling is tested along with the data.
class LRTTimingDataTest : public LRTFormTest<T> {
 public:
  // The base set-up comes first, so the site and the six phases exist before the time sets are
  // made. A failed assertion here stops the test body from running, so no test calls GetSet
  // without them.
  void SetUp() override {
    LRTFormTest<T>::SetUp();
    ASSERT_NE(CDLRTTimeSet::New(), nullptr);
  }
  // The runner is set on the class, not on one form, so it would outlast the test; an empty
  // function takes it away again.
  void TearDown() override {
    T::SetCopyFromRunner({});
    LRTFormTest<T>::TearDown();
  }
  static CDLRTTimeSet& Set(int s) { return *CDLRTTimeSet::GetSet(s); }
  void ChooseTimeSet(int s) { Button(T::kFirstTimeSetId + s).click(); }
  // Collects all ticked buttons instead of stopping at the first, so a comparison with {0} also
  // proves that no second button is ticked.
  std::vector<int> TickedTimeSets() {
    std::vector<int> sets;
    for (int s = 0; s < T::kTimeSets; ++s)
      if (Button(T::kFirstTimeSetId + s).isChecked()) sets.push_back(s);
    return sets;
  }
  // Stands in for the user in the copy dialog: it fills in the source set and answers Accepted.
  // The source is captured by value because the runner is called after this function has returned.
  static void CopyFrom(int source) {
    T::SetCopyFromRunner([source](CVCopyFrom& dialog) {
      dialog.m_nSource = source;
      return int(QDialog::Accepted);
    });
  }
};

// Only unit 5 has a phase, so in each column row 5 alone is enabled, while the other fifteen rows
// still show their zeros.
TEST_F(LRTTimingDataTest, AFreshConfigurationShowsZerosInDisabledRowsUntilAUnitHasAPhase) {
  Configure({{5, 1}});
  Open();
  EXPECT_EQ(form_->TemplateId(), 268);
  EXPECT_EQ(TickedTimeSets(), std::vector<int>{0});
  for (int c = 0; c < T::kColumns; ++c)
    for (int r = 0; r < 16; ++r) {
      EXPECT_EQ(Box(T::BoxId(c, r)).text(), "0");
      EXPECT_EQ(Enabled(T::BoxId(c, r)), r == 5) << c << " " << r;
    }
}

TEST_F(LRTTimingDataTest, EachColumnStoresIntoItsOwnArrayOfTheTimeSetShown) {
  Configure({{0, 0}, {15, 1}});
  Open();
  ChooseTimeSet(3);
  // Each column gets its own value, 10 for column 0 up to 19 for column 9, so two columns stored
  // into each other's arrays would be noticed.
  for (int c = 0; c < T::kColumns; ++c) Box(T::BoxId(c, 15)).setText(QString::number(10 + c));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  const CDLRTTimeSet& set = Set(3);
  // The getters stand in the column order of the screen; the loop below relies on that to pair
  // stored[c] with 10 + c.
  const std::uint8_t stored[] = {set.GetPrepareDelay(15),          set.GetAdvanceDelay(15),
                                 set.GetStoplinePresenceDelay(15), set.GetStoplineClearedDelay(15),
                                 set.GetCancelDelay(15),           set.GetStoplineInfluencePeriod(15),
                                 set.GetCancelTimeout(15),         set.GetFollowInhibit(15),
                                 set.GetOverlapWindow(15),         set.GetOverlapInhibit(15)};
  for (int c = 0; c < T::kColumns; ++c) EXPECT_EQ(stored[c], 10 + c) << c;
  EXPECT_EQ(Set(0).GetPrepareDelay(15), 0);
  EXPECT_TRUE(form_->IsDataChanged());
}

// Unit 2 has three bad entries (two empty, and 256, one above the limit) but is reported once. The
// valid 42 of unit 7 is held back too, because one bad unit stops the whole save.
TEST_F(LRTTimingDataTest, ABadValueOfAConfiguredUnitGivesOneMessageAndTheTimeSetCannotBeLeft) {
  Configure({{2, 0}, {7, 1}});
  Open();
  Box(T::BoxId(0, 2)).setText("");
  Box(T::BoxId(4, 2)).setText("256");
  Box(T::BoxId(9, 2)).setText("");
  Box(T::BoxId(1, 7)).setText("42");
  // The click itself moves the tick, so after the refusal the form has to put it back on time set
  // 0.
  ChooseTimeSet(1);
  EXPECT_EQ(form_->ShownTimeSet(), 0);
  EXPECT_EQ(TickedTimeSets(), std::vector<int>{0});
  EXPECT_EQ(Errors(), PageLines({Unit(42410, 2)}));
  EXPECT_EQ(Box(T::BoxId(4, 2)).text(), "256") << "the entries as typed stay";
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), PageLines({Unit(42410, 2)}));
  EXPECT_EQ(Set(0).GetAdvanceDelay(7), 0) << "nothing stored";
  Box(T::BoxId(0, 2)).setText("1");
  Box(T::BoxId(4, 2)).setText("255");
  Box(T::BoxId(9, 2)).setText("0");
  // With 1, 255 and 0 the entries pass, and the move takes them into the working copy. The later
  // save then stores time set 0 although time set 1 is on the screen.
  ChooseTimeSet(1);
  EXPECT_EQ(form_->ShownTimeSet(), 1);
  EXPECT_EQ(Box(T::BoxId(1, 7)).text(), "0") << "time set B's own value";
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(0).GetAdvanceDelay(7), 42);
  EXPECT_EQ(Set(0).GetCancelDelay(2), 255);
}

// Pressing the button of the set already shown takes the typed 9 into the working copy, but the
// stored set keeps its 0.
TEST_F(LRTTimingDataTest, ChoosingTheTimeSetShownStoresWithoutMoving) {
  Configure({{0, 0}});
  Open();
  Box(T::BoxId(6, 0)).setText("9");
  ChooseTimeSet(0);
  EXPECT_EQ(form_->ShownTimeSet(), 0);
  EXPECT_EQ(form_->Working(6, 0, 0), 9);
  EXPECT_EQ(Set(0).GetCancelTimeout(0), 0) << "stored only by validation";
}

// The seeds differ by unit and column: unit 4 holds 5 in column 0, and unit 15 holds 115 in column
// 9. Only unit 0 has a phase, so the checks on the other units show that disabled rows are copied
// as well.
TEST_F(LRTTimingDataTest, CopyingASetReplacesEveryColumnOfEveryUnitAndDiscardsWhatWasTyped) {
  Configure({{0, 0}});
  for (int u = 0; u < 16; ++u) {
    Set(0).m_prepareDelays[u] = static_cast<std::uint8_t>(u + 1);
    Set(0).m_overlapInhibits[u] = static_cast<std::uint8_t>(100 + u);
  }
  Open();
  ChooseTimeSet(2);
  // This entry belongs to the target set and is lost: column 3 of the source is 0, and that is
  // what the box shows after the copy.
  Box(T::BoxId(3, 0)).setText("77");
  CopyFrom(0);
  form_->OnCopySet();
  EXPECT_EQ(Box(T::BoxId(3, 0)).text(), "0");
  EXPECT_EQ(Box(T::BoxId(0, 0)).text(), "1");
  for (int u = 0; u < 16; ++u) {
    EXPECT_EQ(form_->Working(0, 2, u), u + 1) << "also units without a phase";
    EXPECT_EQ(form_->Working(9, 2, u), 100 + u);
  }
  EXPECT_EQ(Set(2).GetPrepareDelay(4), 0) << "copying stores nothing";
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(2).GetPrepareDelay(4), 5);
  EXPECT_EQ(Set(2).GetOverlapInhibit(15), 115);
}

// A source of -1 is the dialog accepted without a set. In both rounds the typed 5 does not even
// reach the working copy.
TEST_F(LRTTimingDataTest, CopyingFromTheSetShownOrFromNoSetChangesNothing) {
  Configure({{0, 0}});
  Open();
  Box(T::BoxId(2, 0)).setText("5");
  for (const int source : {0, -1}) {
    CopyFrom(source);
    form_->OnCopySet();
    EXPECT_EQ(form_->Working(2, 0, 0), 0);
  }
}

// Undo drops the 8 typed in set 5, goes back to set 0 and shows its stored 4. The save that
// follows finds nothing different, so the data does not count as changed.
TEST_F(LRTTimingDataTest, UndoShowsTimeSetAWithItsStoredValues) {
  Configure({{0, 0}});
  Set(0).m_cancelTimeouts[0] = 4;
  Open();
  ChooseTimeSet(5);
  Box(T::BoxId(6, 0)).setText("8");
  form_->Undo();
  EXPECT_EQ(form_->ShownTimeSet(), 0);
  EXPECT_EQ(TickedTimeSets(), std::vector<int>{0});
  EXPECT_EQ(Box(T::BoxId(6, 0)).text(), "4");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LRTTimingDataTest, ARefusedTimeSetChangeShowsTheErrorsWindow) {
  Configure({{0, 0}});
  // The form is opened through the edit mode here, so the test finds it and its boxes by control
  // id instead of using the fixture's form_.
  StartEditOn(T::kFormType);
  auto* form = dynamic_cast<T*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  ControlId::Find<QLineEdit>(form, T::BoxId(5, 0))->setText("");
  qobject_cast<QAbstractButton*>(form->Control(T::kFirstTimeSetId + 4))->click();
  EXPECT_EQ(form->ShownTimeSet(), 0);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_TRUE(g_pErrorsWindow->Text().contains(Unit(42410, 0))) << g_pErrorsWindow->Text().toStdString();
  // The window is reached through a global pointer, so it is closed here to keep it from staying
  // open after the test.
  g_pErrorsWindow->close();
}

// SetUp switched the mode on, so it is switched off again before opening. The save returns true
// although nothing is stored: the missing facility is a warning, not a refusal.
TEST_F(LRTTimingDataTest, WithLRTModeOffTheFormWarnsAndStoresNothing) {
  Configure({{0, 0}});
  site_->SetLRTModeRequired(0);
  Open();
  Box(T::BoxId(0, 0)).setText("3");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(42421));
  EXPECT_EQ(Set(0).GetPrepareDelay(0), 0);
}

// With no configured unit, required data only gives no page, while a full print gives one for each
// time set. One configured unit is enough to make all eight pages required, and sheet 6 is the
// page of set 6.
TEST_F(LRTTimingDataTest, PrintingGivesATimeSetAPageWithoutChecking) {
  EXPECT_TRUE(NothingPrinted(Print(true))) << "no configured unit: nothing required";
  EXPECT_EQ(Print(false).size(), 8);
  Configure({{0, 0}});
  Set(6).m_followInhibits[0] = 123;
  const QStringList sheets = Print(true);
  ASSERT_EQ(sheets.size(), 8);
  EXPECT_TRUE(sheets[6].contains("123")) << sheets[6].toStdString();
  EXPECT_FALSE(sheets[5].contains("123"));

  Open();
  // An empty box would make SaveFrmData fail, yet the page of set 2 is still prepared and drawn,
  // and the form moves to that set.
  Box(T::BoxId(0, 0)).setText("");
  QImage page(1200, 1600, QImage::Format_RGB32);
  QPainter painter(&page);
  ASSERT_EQ(form_->PreparePrintPage(2, true), 2);
  EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1100, 1500), true, true), 1);
  EXPECT_EQ(form_->ShownTimeSet(), 2);
  EXPECT_EQ(Set(0).GetPrepareDelay(0), 0);
}

TEST_F(LRTTimingDataTest, Screenshot) {
  Configure({{0, 0}, {1, 1}, {4, 3}});
  Set(0).m_prepareDelays[1] = 12;
  Open();
  SaveScreenshot("lrt-timing-data", 760, 520);
}

}  // namespace

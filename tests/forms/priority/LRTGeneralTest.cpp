/*
 * Exercises the form that gives units their phase, event monitoring counts and inhibited units,
 * one row per unit. The phase list steers the row: a phase enables the other fields and the blank
 * entry disables them, but their values are still checked and stored. Inhibited units are chosen
 * in a picker dialog, which the tests replace by a runner that inspects or operates it. Further
 * tests cover what a changed phase means for other screens, and phases the list cannot show.
 */
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>

#include "forms/dialogs/SelectLrtUnits.h"
#include "forms/priority/LRTGeneral.h"
#include "forms/priority/LRTTestSupport.h"

namespace {

using G = CVLRTGeneral;

class LRTGeneralTest : public LRTFormTest<G> {
 public:
  // The runner is static and the tests' lambdas capture local variables by reference, so it has to
  // be dropped before a later call could reach variables that no longer exist.
  void TearDown() override {
    G::SetPickerRunner({});
    LRTFormTest<G>::TearDown();
  }
  // True when all fields of the row are enabled. This is not the opposite of RowDisabled(): for a
  // partly enabled row both are false, so either check catches a forgotten field. The phase list
  // is left out because it stays enabled in both states.
  bool RowEnabled(int row) {
    for (const int id : {G::ContExtId(row), G::PhaseDemId(row), G::LRTRequestId(row), G::InhibitId(row),
                         G::CountUpId(row), G::CountDownId(row), G::ThresholdId(row), G::AutoResetId(row)})
      if (!Enabled(id)) return false;
    return true;
  }
  bool RowDisabled(int row) {
    for (const int id : {G::ContExtId(row), G::PhaseDemId(row), G::LRTRequestId(row), G::InhibitId(row),
                         G::CountUpId(row), G::CountDownId(row), G::ThresholdId(row), G::AutoResetId(row)})
      if (Enabled(id)) return false;
    return true;
  }
};

TEST_F(LRTGeneralTest, AFreshConfigurationShowsBlankPhaseListsAndDisabledRows) {
  Open();
  EXPECT_EQ(form_->TemplateId(), 267);
  for (int r = 0; r < G::kUnits; ++r) {
    SCOPED_TRACE(r);
    QComboBox& list = List(G::PhaseListId(r));
    EXPECT_EQ(list.currentIndex(), 0);
    ASSERT_EQ(list.count(), 7) << "the blank entry and one per phase";
    EXPECT_EQ(list.itemText(1), "A");
    EXPECT_EQ(list.itemText(6), "F");
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(RowDisabled(r));
    EXPECT_EQ(Box(G::CountUpId(r)).text(), "0");
    EXPECT_EQ(Box(G::InhibitId(r)).text(), "");
  }
}

TEST_F(LRTGeneralTest, APhaseChangeKeepsTheRowEnabledAndTheBlankEntryDisablesItKeepingItsValues) {
  Configure({{2, 0}});
  Open();
  EXPECT_TRUE(RowEnabled(2));
  // Index 2 is the second phase, since index 0 is the blank entry.
  List(G::PhaseListId(2)).setCurrentIndex(2);
  EXPECT_TRUE(RowEnabled(2));
  Box(G::CountUpId(2)).setText("12");
  Button(G::PhaseDemId(2)).setChecked(true);
  List(G::PhaseListId(2)).setCurrentIndex(0);
  EXPECT_TRUE(RowDisabled(2));
  EXPECT_EQ(Box(G::CountUpId(2)).text(), "12");
  List(G::PhaseListId(5)).setCurrentIndex(3);
  EXPECT_TRUE(RowEnabled(5));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The blank entry is stored as 255, and index 3 of unit 5 as phase 2.
  EXPECT_EQ(Lrt().GetLRTPhase(2), 255);
  EXPECT_EQ(Lrt().GetEMDCountUp(2), 12) << "a disabled row's values are stored";
  EXPECT_EQ(Lrt().GetRevertivePhaseDem(2), 1);
  EXPECT_EQ(Lrt().GetLRTPhase(5), 2);
}

TEST_F(LRTGeneralTest, EventMonitoringValuesOutsideAByteGiveOneMessagePerUnit) {
  // Three bad boxes in one row still give one message. The valid case has to come last, because it
  // stores 255 as the threshold of unit 4 and the refused cases expect 0 there.
  const struct {
    int row;
    std::vector<std::pair<int, const char*>> typed;  // box id, text
    bool valid;
  } cases[] = {
      {4, {{G::ThresholdId(4), ""}}, false},
      {4, {{G::CountUpId(4), "256"}, {G::CountDownId(4), "300"}, {G::ThresholdId(4), ""}}, false},
      {9, {{G::CountDownId(9), "999"}}, false},
      {4, {{G::ThresholdId(4), "255"}, {G::CountUpId(4), "0"}}, true},
  };
  for (const auto& c : cases) {
    Open();
    for (const auto& [id, text] : c.typed) Box(id).setText(text);
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    EXPECT_EQ(Errors(), c.valid ? LoadText(40404) : PageLines({Unit(42408, c.row)}));
    if (!c.valid) {
      EXPECT_EQ(Lrt().GetEMDCountThreshold(4), 0) << "nothing stored";
    }
  }
}

TEST_F(LRTGeneralTest, ABlankThresholdIsReportedAlsoWhenItsRowWasDisabledAfterwards) {
  Configure({{1, 3}});
  Open();
  Box(G::ThresholdId(1)).setText("");
  // Disabling the row does not excuse the empty box, because the values of disabled rows are
  // stored as well.
  List(G::PhaseListId(1)).setCurrentIndex(0);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), PageLines({Unit(42408, 1)}));
  EXPECT_EQ(Lrt().GetLRTPhase(1), 3);
}

TEST_F(LRTGeneralTest, TheInhibitBoxShowsTheMaskAsACommaList) {
  // One bit per inhibited unit: bits 0, 2 and 15 give 1 + 4 + 32768 = 32773 and are listed in
  // rising order.
  Lrt().m_lrtUnitInhibits[6] = (1u << 0) | (1u << 2) | (1u << 15);
  Open();
  EXPECT_EQ(Box(G::InhibitId(6)).text(), "0,2,15");
  EXPECT_EQ(Box(G::InhibitId(7)).text(), "");
}

TEST_F(LRTGeneralTest, ThePickerOffersOnlyOtherConfiguredUnitsAndDropsAStoredInhibitOfOthers) {
  Configure({{3, 0}, {1, 1}, {8, 2}});
  Lrt().m_lrtUnitInhibits[3] = (1u << 1) | (1u << 5);  // unit 5 has no phase
  Open();
  int enabled = 0;
  int ticked = 0;
  QString prompt;
  // Records the state of the buttons as bit masks while the picker is open, since the dialog is
  // not available after the runner returns.
  G::SetPickerRunner([&](CVSelectLrtUnits& picker) {
    picker.show();
    for (int u = 0; u < 16; ++u) {
      auto* box = qobject_cast<QAbstractButton*>(picker.Button(u));
      if (box->isEnabled()) enabled |= 1 << u;
      if (box->isChecked()) ticked |= 1 << u;
    }
    prompt = picker.findChild<QGroupBox*>()->title();
    picker.reject();
    return int(QDialog::Rejected);
  });
  form_->OnInhibitUnitsFocus(3);
  EXPECT_EQ(enabled, (1 << 1) | (1 << 8)) << "neither unit 3 itself nor units without a phase";
  EXPECT_EQ(ticked, 1 << 1);
  EXPECT_EQ(prompt, "Select LRT Units to be inhibited for Unit 3");
  // The picker was cancelled, yet unit 5 is gone from the box: the clean-up happens without the
  // user confirming anything.
  EXPECT_EQ(Box(G::InhibitId(3)).text(), "1");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Lrt().m_lrtUnitInhibits[3], 1u << 1);
}

TEST_F(LRTGeneralTest, ThePickerOpensOnAClickIntoTheBoxButNotWhenTheFocusReturns) {
  Configure({{0, 0}, {1, 1}});
  Open();
  int opened = 0;
  G::SetPickerRunner([&](CVSelectLrtUnits& picker) {
    ++opened;
    picker.show();
    picker.Button(1)->setChecked(true);
    picker.OnOK();
    return picker.result();
  });
  // The event carries its reason, which is what the form has to tell apart: a click opens the
  // picker.
  QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(&Box(G::InhibitId(0)), &click);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Box(G::InhibitId(0)).text(), "1");
  // Focus comes back with this reason when the window becomes active again, as after closing a
  // dialog. Opening on it would bring the picker up again right after it was closed.
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&Box(G::InhibitId(0)), &back);
  EXPECT_EQ(opened, 1);
}

TEST_F(LRTGeneralTest, StoringAPhaseChangeAsksForARevisitOfTheTimingDetectorAndInfluenceScreens) {
  for (const std::uint16_t screen : {77, 78, 79, 80, 81, 82}) nav_->SetScreenVisited(screen);
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_TRUE(nav_->IsScreenVisited(77)) << "an unchanged store asks for nothing";
  // Index 1 stores phase 0 in place of 255, a real change, so the save below clears the visited
  // marks of 77 to 80 and leaves 81 and 82 set.
  List(G::PhaseListId(0)).setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  for (const std::uint16_t screen : {77, 78, 79, 80}) EXPECT_FALSE(nav_->IsScreenVisited(screen)) << screen;
  EXPECT_TRUE(nav_->IsScreenVisited(81));
  EXPECT_TRUE(nav_->IsScreenVisited(82));
}

TEST_F(LRTGeneralTest, AStoredPhaseBeyondThePhaseListShowsBlankAndIsKeptWhenLeftAlone) {
  // Phase 20 lies beyond the six phases in the list.
  Configure({{4, 20}});
  Open();
  EXPECT_EQ(List(G::PhaseListId(4)).currentIndex(), 0);
  ASSERT_TRUE(form_->SaveFrmData());
  // A blank list that was not touched must not be stored as 255; that happens when the user picks
  // the blank entry.
  EXPECT_EQ(Lrt().GetLRTPhase(4), 20);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LRTGeneralTest, UndoReloadsTheStoredValuesAndRefillsThePhaseLists) {
  Configure({{0, 1}});
  Open();
  Box(G::CountUpId(0)).setText("77");
  List(G::PhaseListId(0)).setCurrentIndex(4);
  form_->Undo();
  EXPECT_EQ(Box(G::CountUpId(0)).text(), "0");
  // The stored phase 1 is shown at index 2, one further because of the blank entry.
  EXPECT_EQ(List(G::PhaseListId(0)).currentIndex(), 2);
  // Refilling must replace the entries; adding to the old ones would double the phases.
  EXPECT_EQ(List(G::PhaseListId(0)).count(), 7);
}

TEST_F(LRTGeneralTest, WithLRTModeOffTheFormWarnsAndStoresNothing) {
  site_->SetLRTModeRequired(0);
  Open();
  List(G::PhaseListId(0)).setCurrentIndex(1);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(42421));
  // The chosen phase is dropped, so the unit keeps 255, the value for no phase.
  EXPECT_EQ(Lrt().GetLRTPhase(0), 255);
}

TEST_F(LRTGeneralTest, ARequiredDataOnlyPrintNeedsAConfiguredUnit) {
  // Without a configured unit the print of required data yields nothing, while the full print
  // below still gives the page.
  EXPECT_TRUE(NothingPrinted(Print(true)));
  EXPECT_EQ(Print(false).size(), 1);
  Configure({{11, 5}});
  const QStringList sheets = Print(true);
  ASSERT_EQ(sheets.size(), 1);
}

TEST_F(LRTGeneralTest, Screenshot) {
  Configure({{0, 0}, {1, 2}, {3, 5}});
  // Bits 1 and 3, both of them units with a phase, so the picture shows a box with a valid list.
  Lrt().m_lrtUnitInhibits[0] = 0b1010;
  Lrt().m_emdCountThreshold[1] = 40;
  Open();
  SaveScreenshot("lrt-general", 640, 560);
}

}  // namespace

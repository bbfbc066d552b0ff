/*
 * Checks which pairs of push-button demand and kerbside detector the form proposes, shows and
 * stores. A typical test gives the phases their demands and detectors, opens the form, picks list
 * entries and reads the pairs back from the phase. The way of opening matters: OpenOnScreen()
 * shows the form, which writes defaulted pairs into the phases at once and drops those of renamed
 * demands, while Open() loads it and leaves the phases alone.
 */
#include "forms/priority/PelPuffToucPbKbsPairs.h"

#include <QComboBox>

#include "forms/priority/CrossingTestSupport.h"

namespace {

using T = CVPelPuffToucPbKbsPairs;

class PelPuffToucPbKbsPairsTest : public CrossingFormTest<T> {
 public:
  static CDPhase& Phase(int n) { return *CDPhases::GetPhase(n); }
  // A failed ASSERT in this helper ends the helper and not the test that called it.
  static void Give(int phase, const QStringList& demands, const QStringList& kerbside) {
    ASSERT_EQ(Phase(phase).SetVADemInputs(demands), 0);
    ASSERT_EQ(Phase(phase).SetKerbsideInputs(kerbside), 0);
  }
  // The form as the edit mode shows it: loading it brings the pairs up to date.
  T& OpenOnScreen() {
    // The old form is destroyed first; a single reset() would build the new one while the old
    // still exists.
    form_.reset();
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    form_->ShowForm(false, 1);
    return *form_;
  }
  QComboBox& List(int row) { return *qobject_cast<QComboBox*>(form_->Control(T::ListId(row))); }
  QStringList Entries(int row) {
    QStringList entries;
    for (int i = 0; i < List(row).count(); ++i) entries << List(row).itemText(i);
    return entries;
  }
  static QStringList Pairs(int phase) { return Phase(phase).GetPushbuttonKerbsideAssocs(); }
};

TEST_F(PelPuffToucPbKbsPairsTest, ListIdsFollowTheTemplatesFourBlocks) {
  // Rows 0 to 15 count up by one from 2745. From row 16 on the step is two, so row 63 is 2776 + 2
  // * 47 = 2870.
  EXPECT_EQ(T::ListId(0), 2745);
  EXPECT_EQ(T::ListId(15), 2760);
  EXPECT_EQ(T::ListId(16), 2776);
  EXPECT_EQ(T::ListId(31), 2806);
  EXPECT_EQ(T::ListId(32), 2808);
  EXPECT_EQ(T::ListId(48), 2840);
  EXPECT_EQ(T::ListId(63), 2870);
  MakePhases(1);
  OpenOnScreen();
  for (int row = 0; row < T::kRows; ++row) {
    ASSERT_NE(form_->Control(T::ListId(row)), nullptr) << row;
    EXPECT_NE(form_->Control(T::PhaseTextId(row)), nullptr) << row;
    EXPECT_NE(form_->Control(T::DemandTextId(row)), nullptr) << row;
  }
}

TEST_F(PelPuffToucPbKbsPairsTest, DemandsAndDetectorsAtTheSamePositionsArePairedTheFirstTime) {
  MakePhases(2);
  Give(1, {"PB1", "PB2", "", ""}, {"KB2", "KB1", "", ""});
  OpenOnScreen();
  // Phase A has no demands and takes no row, so B starts at row 0.
  EXPECT_EQ(Box(T::PhaseTextId(0)).text(), "B");
  EXPECT_EQ(Box(T::DemandTextId(0)).text(), "PB1");
  EXPECT_EQ(Box(T::DemandTextId(1)).text(), "PB2");
  EXPECT_EQ(Entries(0), (QStringList{"", "KB1", "KB2"}));  // alphabetical, the blank entry first
  EXPECT_EQ(List(0).currentText(), "KB2");
  EXPECT_EQ(List(1).currentText(), "KB1");
  EXPECT_FALSE(List(2).isEnabled());
  EXPECT_EQ(Box(T::PhaseTextId(2)).text(), "");
  EXPECT_TRUE(Phase(1).IsPhaseAssocDefaulted());
  // Showing the form has already stored the defaults, so this save finds nothing new.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Pairs(1), (QStringList{"KB2", "KB1", "", ""}));
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPuffToucPbKbsPairsTest, ADemandWithoutADetectorAtItsPositionWaitsForAChoice) {
  MakePhases(1);
  Give(0, {"PB1", "PB2", "", ""}, {"KB1", "", "", ""});
  OpenOnScreen();
  // One demand without a detector at its position leaves the whole phase unpaired: PB1 is not
  // given KB1 either.
  EXPECT_EQ(List(0).currentIndex(), -1);
  EXPECT_EQ(List(1).currentIndex(), -1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_EQ(Pairs(0), (QStringList{"<blank>", "<blank>", "", ""}));
  EXPECT_TRUE(form_->IsDataChanged());

  // The blank entry is stored as "<blank>", shown blank and never defaulted again.
  OpenOnScreen();
  // Index 0 is the blank entry, whereas -1 meant that nothing had been chosen; saving turned the
  // one into the other.
  EXPECT_EQ(List(0).currentIndex(), 0);
  List(1).setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Pairs(0), (QStringList{"<blank>", "KB1", "", ""}));
  OpenOnScreen();
  EXPECT_EQ(List(0).currentIndex(), 0);
  EXPECT_EQ(List(1).currentText(), "KB1");
}

TEST_F(PelPuffToucPbKbsPairsTest, APhaseWithoutKerbsideDetectorsTakesNoRowAndLosesItsPairs) {
  MakePhases(3);
  Give(0, {"PA", "", "", ""}, {"", "", "", ""});
  Give(2, {"PC", "", "", ""}, {"KC", "", "", ""});
  ASSERT_TRUE(Phase(0).SetPushbuttonKerbsideAssoc(0, "KX"));
  OpenOnScreen();
  EXPECT_EQ(Box(T::PhaseTextId(0)).text(), "C");
  EXPECT_FALSE(List(1).isEnabled());
  ASSERT_TRUE(Phase(0).SetPushbuttonKerbsideAssoc(2, "STALE"));  // kept by nothing on the screen
  // Saving empties all four pairs of a phase without detectors, even the one added after the form
  // was loaded.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Pairs(0), (QStringList{"", "", "", ""}));
  EXPECT_EQ(Pairs(2), (QStringList{"KC", "", "", ""}));
}

TEST_F(PelPuffToucPbKbsPairsTest, ARenamedDemandLosesItsPairAndWithNoneLeftAllAreDefaultedAgain) {
  MakePhases(1);
  Give(0, {"PB1", "PB2", "", ""}, {"KB1", "KB2", "", ""});
  OpenOnScreen();
  List(0).setCurrentIndex(2);  // KB2
  List(1).setCurrentIndex(0);  // none
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Pairs(0), (QStringList{"KB2", "<blank>", "", ""}));

  // A changed name drops the pair at its position. The blank marker stored for PB2 still counts as
  // a pair, so the phase is not defaulted yet.
  ASSERT_EQ(Phase(0).SetVADemInput(0, "PB1X"), 0);
  OpenOnScreen();
  EXPECT_EQ(List(0).currentIndex(), 0);  // its pair is gone
  EXPECT_EQ(Pairs(0), (QStringList{"", "<blank>", "", ""}));

  // With PB2 renamed as well no pair is left, and the phase is paired by position as if for the
  // first time.
  ASSERT_EQ(Phase(0).SetVADemInput(1, "PB2X"), 0);
  Phase(0).SetPushbuttonKerbsideAssoc(0, "");
  OpenOnScreen();
  EXPECT_EQ(Pairs(0), (QStringList{"KB1", "KB2", "", ""}));
  EXPECT_EQ(List(0).currentText(), "KB1");
  EXPECT_EQ(List(1).currentText(), "KB2");
}

TEST_F(PelPuffToucPbKbsPairsTest, DemandsBeyondTheLastRowLoseTheirPairsOnSaving) {
  MakePhases(17);
  for (int p = 0; p < 17; ++p) Give(p, {"P1", "P2", "P3", "P4"}, {"K1", "K2", "K3", "K4"});
  OpenOnScreen();
  // Four demands on each of 16 phases fill the 64 rows: row 63 is 15 * 4 + 3, the fourth demand of
  // P.
  EXPECT_EQ(Box(T::PhaseTextId(63)).text(), "P");
  EXPECT_EQ(Box(T::DemandTextId(63)).text(), "P4");
  EXPECT_FALSE(Phase(16).IsPhaseAssocDefaulted());  // not shown, not updated
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Pairs(15), (QStringList{"K1", "K2", "K3", "K4"}));
  EXPECT_EQ(Pairs(16), (QStringList{"", "", "", ""}));
}

TEST_F(PelPuffToucPbKbsPairsTest, AFormMadeForPrintingShowsThePairsButChangesNoPhase) {
  MakePhases(1);
  Give(0, {"PB1", "PB2", "", ""}, {"KB1", "KB2", "", ""});
  Open();  // loaded without being shown, as printing does
  EXPECT_EQ(List(0).currentText(), "KB1");
  EXPECT_EQ(List(1).currentText(), "KB2");
  // The lists show pairs worked out for display, while the phase keeps its empty pairs, remembered
  // demands and default flag.
  EXPECT_EQ(Pairs(0), (QStringList{"", "", "", ""}));
  EXPECT_EQ(Phase(0).GetOldDemands(), (QStringList{"", "", "", ""}));
  EXPECT_FALSE(Phase(0).IsPhaseAssocDefaulted());
}

TEST_F(PelPuffToucPbKbsPairsTest, TheScreenHasNoFacilityCheck) {
  site_->SetPuffinToucanReqd(0);
  MakePhases(1);
  Give(0, {"PB1", "", "", ""}, {"KB1", "", "", ""});
  OpenOnScreen();
  Ui().ClearRecord();
  // With the facility off, the phase-times and stream-times forms warn and drop the entries; this
  // one stores them.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(Ui().WasShown(41808));
  EXPECT_EQ(Pairs(0), (QStringList{"KB1", "", "", ""}));
}

TEST_F(PelPuffToucPbKbsPairsTest, Screenshot) {
  MakePhases(3);
  Give(0, {"PB1", "PB2", "", ""}, {"KB1", "KB2", "", ""});
  Give(2, {"PBC", "", "", ""}, {"KBC", "KBD", "", ""});
  OpenOnScreen();
  SaveScreenshot("crossing_pairs", 900, 480);
}

}  // namespace

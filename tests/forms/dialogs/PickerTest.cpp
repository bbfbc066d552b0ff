/*
 * Exercises the dialogs that pick phases, stages, streams and LRT units by tick boxes or buttons.
 * All are driven through the shared PickerDialog interface: limits, range and pre-ticked items are
 * set first, then the dialog is shown, clicked and closed, and the selection is read last. The
 * main difference lies in Cancel, which leaves the phase, stage and stream pickers with no
 * selection but gives the LRT picker back the one it was shown with.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QGroupBox>

#include "forms/FormTestSupport.h"
#include "forms/dialogs/PhaseListText.h"
#include "forms/dialogs/SelectLrtUnits.h"
#include "forms/dialogs/SelectPhases.h"
#include "forms/dialogs/SelectStages.h"
#include "forms/dialogs/SelectStreams.h"
#include "support/ScriptedUiServices.h"

namespace {

// The picker itself remembers where the walk has got to, so GetFirstSelected must come first.
// Count() marks the end: with nothing selected the loop does not run.
std::vector<int> Selected(PickerDialog& picker) {
  std::vector<int> chosen;
  for (int i = picker.GetFirstSelected(); i != picker.Count(); i = picker.GetNextSelected())
    chosen.push_back(i);
  return chosen;
}

std::vector<int> Enabled(PickerDialog& picker) {
  std::vector<int> enabled;
  for (int i = 0; i < picker.Count(); ++i)
    if (picker.Button(i)->isEnabled()) enabled.push_back(i);
  return enabled;
}

std::vector<int> Ticked(PickerDialog& picker) {
  std::vector<int> ticked;
  for (int i = 0; i < picker.Count(); ++i)
    if (picker.Button(i)->isChecked()) ticked.push_back(i);
  return ticked;
}

// The ids are not one run: boxes 0 to 23 have 1014 to 1037, and boxes 24 to 31 go on from 1046.
TEST(PhasePicker, BoxesCarryTheirIdsAndPhaseNames) {
  CVSelectPhases picker;
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&picker, 1014), picker.Button(0));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&picker, 1037), picker.Button(23));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&picker, 1046), picker.Button(24));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&picker, 1053), picker.Button(31));
  EXPECT_EQ(picker.Button(28)->text(), "C2");
  EXPECT_EQ(picker.windowTitle(), "Select Phase");
}

TEST(PhasePicker, MoreTicksThanTheMaximumAreRefusedAndTheDialogStaysOpen) {
  CVSelectPhases picker;
  picker.SetMaxSelection(4);
  picker.SetVisibleRange(0, 31);
  // 0x1F ticks five boxes, one more than the maximum of four.
  picker.SetSelectedMask(0x1F);
  picker.show();
  picker.OnOK();
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 40416);
  EXPECT_EQ(Ui().Messages()[0].caption, "WARNING!");
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(picker.isVisible());
  // The result is still 0 because the refused OK has not closed the dialog.
  EXPECT_EQ(picker.result(), 0);

  // Unticks the fifth box, which leaves 0xF, just the four allowed.
  picker.Button(4)->click();
  picker.OnOK();
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.GetSelectedMask(), 0xF);
}

TEST(PhasePicker, OkWithNothingTickedClosesWithNoSelection) {
  CVSelectPhases picker;
  picker.SetMaxSelection(4);
  picker.SetVisibleRange(0, 7);
  picker.show();
  picker.OnOK();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  // 32 is the number of boxes and stands for "none", as no box has that index.
  EXPECT_EQ(picker.GetFirstSelected(), 32);
  EXPECT_EQ(picker.GetSelectedMask(), 0);
}

TEST(PhasePicker, PreTickedPhasesAreWalkedInOrderAfterOk) {
  CVSelectPhases picker;
  picker.SetSingleSelection(false);
  picker.SetVisibleRange(0, 3);
  // 0x80000005 is bits 0, 2 and 31. The range 0 to 3 greys box 31 but does not drop its tick, so
  // it is still returned.
  picker.SetSelectedMask(static_cast<int>(0x80000005u));  // A, C and F2, which is greyed
  picker.show();
  picker.OnOK();
  EXPECT_EQ(Selected(picker), (std::vector<int>{0, 2, 31}));
  EXPECT_EQ(picker.GetNextSelected(), 32);
  EXPECT_EQ(PhaseMaskToString(picker.GetSelectedMask()), "A,C,F2");
}

TEST(PhasePicker, BoxesOutsideTheRangeAreGreyedNotHidden) {
  CVSelectPhases picker;
  picker.SetPrompt(40290);
  picker.SetVisibleRange(2, 5);
  picker.show();
  EXPECT_EQ(Enabled(picker), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_TRUE(picker.Button(0)->isVisible());
  EXPECT_EQ(ControlId::Find<QGroupBox>(&picker, 1038)->title(),
            "Select position at which new item will be add.");
}

TEST(PhasePicker, WithAMaximumOfOneOnlyTheLastBoxClickedStaysTicked) {
  // No maximum is set here, so the picker's starting maximum of one applies, and a click moves the
  // tick instead of being refused.
  CVSelectPhases picker;
  picker.SetVisibleRange(0, 31);
  picker.show();
  picker.Button(0)->click();
  picker.Button(1)->click();
  EXPECT_EQ(Ticked(picker), (std::vector<int>{1}));
  picker.Button(1)->click();  // clicking the ticked box again keeps it
  EXPECT_EQ(Ticked(picker), (std::vector<int>{1}));
  picker.OnOK();
  EXPECT_EQ(picker.GetSelectedMask(), 0x2);
}

TEST(PhasePicker, TheMaximumIsAtMostThirtyTwo) {
  CVSelectPhases picker;
  picker.SetMaxSelection(40);
  EXPECT_EQ(picker.MaxSelection(), 32u);
}

// Cancel drops ticks set beforehand as well as those clicked. "None" is 32 for phases and stages
// but 8 for streams, the number of buttons in each.
TEST(Pickers, CancelledPhaseStageAndStreamPickersHoldNoSelection) {
  CVSelectPhases phases;
  phases.SetSingleSelection(false);
  phases.SetVisibleRange(0, 31);
  phases.SetSelectedMask(0x3);
  phases.show();
  phases.reject();
  EXPECT_EQ(phases.GetFirstSelected(), 32);
  EXPECT_EQ(phases.GetSelectedMask(), 0);

  CVSelectStages stages;
  stages.SetVisibleRange(0, 3);
  stages.show();
  stages.Button(2)->click();
  stages.reject();
  EXPECT_EQ(stages.GetFirstSelected(), 32);

  CVSelectStreams streams;
  streams.SetVisibleRange(0, 3);
  streams.show();
  streams.Button(1)->click();
  streams.reject();
  EXPECT_EQ(streams.GetFirstSelected(), 8);
}

TEST(Pickers, StageAndStreamPickersHoldOneChoiceWithinTheirRange) {
  CVSelectStages stages;
  stages.SetPrompt(40291);
  stages.SetVisibleRange(0, 4);
  stages.show();
  EXPECT_EQ(Enabled(stages), (std::vector<int>{0, 1, 2, 3, 4}));
  // The ids jump here too: button 6 has 1045 and button 7 has 1054, and from there they run on to
  // 1078 for button 31.
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&stages, 1045), stages.Button(6));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&stages, 1054), stages.Button(7));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&stages, 1078), stages.Button(31));
  EXPECT_EQ(ControlId::Find<QGroupBox>(&stages, 1088)->title(), "Select item to be deleted.");
  stages.Button(1)->click();
  // The second click replaces the first choice, so only 3 is left.
  stages.Button(3)->click();
  stages.OnOK();
  EXPECT_EQ(stages.result(), QDialog::Accepted);
  EXPECT_EQ(Selected(stages), (std::vector<int>{3}));

  CVSelectStreams streams;
  streams.SetVisibleRange(0, 1);
  streams.show();
  EXPECT_EQ(Enabled(streams), (std::vector<int>{0, 1}));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&streams, 1086), streams.Button(7));
  streams.OnOK();  // nothing chosen
  EXPECT_EQ(streams.GetFirstSelected(), 8);
}

TEST(LrtUnitPicker, ACancelledPickerReturnsTheUnitsPreTickedWhenShown) {
  CVSelectLrtUnits picker;
  picker.SetSingleSelection(false);
  picker.SetEnabledMask(0xFF);
  picker.SetSelectedMask(LrtUnitListToMask("0,3"));
  // The 2 is filled into the prompt as the unit number.
  picker.SetPrompt(42409, 2);
  picker.show();
  EXPECT_EQ(ControlId::Find<QGroupBox>(&picker, 3273)->title(),
            "Select LRT Units to be inhibited for Unit 2");
  // Unticks unit 0 and ticks unit 5. Cancel must undo both, which gives "0,3" and not "3,5".
  picker.Button(0)->click();
  picker.Button(5)->click();
  picker.reject();
  EXPECT_EQ(LrtUnitMaskToString(picker.GetSelectedMask()), "0,3");
}

TEST(LrtUnitPicker, OnlyUnitsOfTheEnabledMaskCanBeTicked) {
  CVSelectLrtUnits never;
  // Without an enabled mask no unit can be ticked.
  never.show();
  EXPECT_TRUE(Enabled(never).empty());

  CVSelectLrtUnits picker;
  picker.SetMaxSelection(2);
  // 0x18001 is bits 0, 15 and 16. There are 16 units, 0 to 15, so bit 16 enables nothing, and the
  // tick asked for it below does not appear in the result 0x8001.
  picker.SetEnabledMask(static_cast<int>(0x18001u));  // bit 16 lies beyond the units
  picker.SetSelectedMask(0x10000);
  picker.show();
  EXPECT_EQ(Enabled(picker), (std::vector<int>{0, 15}));
  EXPECT_EQ(ControlId::Find<QAbstractButton>(&picker, 3272), picker.Button(15));
  picker.Button(0)->click();
  picker.Button(15)->click();
  picker.OnOK();
  EXPECT_EQ(picker.GetSelectedMask(), 0x8001);
}

}  // namespace

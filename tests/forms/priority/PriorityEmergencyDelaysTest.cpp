/*
 * Checks the form for priority delays, their limits and the boxes that relate one unit to another.
 * Data goes into the shared CDPriorityEmergency instance, Open() loads it, boxes are clicked or
 * filled, and a save writes everything back or, if a check fails, nothing. The instance keeps its
 * values from one Open() to the next, so later steps of a test see what earlier saves stored. The
 * conditioning setting decides whether the number boxes can be edited, but not whether they are
 * checked.
 */
#include <functional>

#include "datamodel/PriorityEmergency.h"
#include "forms/priority/PriorityEmergencyDelays.h"
#include "forms/priority/PriorityTestSupport.h"

namespace {

using T = CVPriorityEmergencyDelays;

class PriorityEmergencyDelaysTest : public PriorityFormTest<T> {
 public:
  static CDPriorityEmergency& Data() { return *CDPriorityEmergency::GetInstance(); }
  // Every delay and limit box as the user sees it.
  std::vector<QLineEdit*> NumberBoxes() {
    std::vector<QLineEdit*> boxes;
    for (int u = 0; u < T::kUnits; ++u) {
      boxes.push_back(&Box(T::kFirstDelayIds[u]));
      boxes.push_back(&Box(T::kSecondDelayIds[u]));
    }
    for (int id : {T::kFirstMinId, T::kFirstMaxId, T::kSecondMinId, T::kSecondMaxId})
      boxes.push_back(&Box(id));
    return boxes;
  }
};

TEST_F(PriorityEmergencyDelaysTest, TheBoxInTheRowOfAUnitAndTheColumnOfAnotherIsAnElementOfTheColumnsRow) {
  Data().SetInputFromConditioning(1);
  Open();
  EXPECT_EQ(form_->TemplateId(), 182);
  Button(T::InhibitBoxId(2, 5)).click();
  Button(T::AssociationBoxId(1, 6)).click();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  // Screen and data swap the two indexes: the box in row 2, column 5 is stored as element (5, 2).
  EXPECT_EQ(Data().GetUnitInhibited(5, 2), 1);
  EXPECT_EQ(Data().GetUnitInhibited(2, 5), 0);
  EXPECT_EQ(Data().GetUnitAssociated(6, 1), 1);
  EXPECT_FALSE(Button(T::AssociationBoxId(3, 3)).isEnabled()) << "a unit is not associated with itself";

  Data().SetUnitInhibited(7, 0, 1);
  Open();
  // The same swap applies on loading, so element (7, 0) marks box (0, 7).
  EXPECT_TRUE(Button(T::InhibitBoxId(2, 5)).isChecked());
  EXPECT_TRUE(Button(T::InhibitBoxId(0, 7)).isChecked());
  EXPECT_FALSE(Button(T::InhibitBoxId(7, 0)).isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged()) << "an unchanged form";
}

TEST_F(PriorityEmergencyDelaysTest, DelaysAndLimitsAreCheckedAtBothEndsAndNothingIsStoredWhileOneFails) {
  Data().SetInputFromConditioning(1);
  struct Case {
    const char* what;
    // Runs between opening and saving, so its edits meet a freshly loaded form.
    std::function<void(PriorityEmergencyDelaysTest&)> type;
    QString errors;  // empty: valid
  };
  // Delays and limits are bytes, so 255 passes and 256 does not. Equal limits are valid; a minimum
  // above its maximum is not.
  const Case cases[] = {
      {"first delay 256", [](auto& t) { t.Box(T::kFirstDelayIds[4]).setText("256"); },
       Lines({Unit(40021, 4)})},
      {"first delay 255", [](auto& t) { t.Box(T::kFirstDelayIds[4]).setText("255"); }, {}},
      {"a pasted negative second delay", [](auto& t) { t.Box(T::kSecondDelayIds[4]).setText("-1"); },
       Lines({Unit(40022, 4)})},
      {"a blank second delay", [](auto& t) { t.Box(T::kSecondDelayIds[4]).clear(); },
       Lines({Unit(40022, 4)})},
      {"first minimum 10 above maximum 9",
       [](auto& t) {
         t.Box(T::kFirstMinId).setText("10");
         t.Box(T::kFirstMaxId).setText("9");
       },
       Lines({LoadText(40113)})},
      {"equal first limits",
       [](auto& t) {
         t.Box(T::kFirstMinId).setText("10");
         t.Box(T::kFirstMaxId).setText("10");
       },
       {}},
      {"second maximum 256 and minimum -2",
       [](auto& t) {
         t.Box(T::kSecondMaxId).setText("256");
         t.Box(T::kSecondMinId).setText("-2");
       },
       Lines({LoadText(40111), LoadText(40112)})},
      {"second minimum above maximum",
       [](auto& t) {
         t.Box(T::kSecondMinId).setText("200");
         t.Box(T::kSecondMaxId).setText("100");
       },
       Lines({LoadText(40114)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    Button(T::InhibitBoxId(0, 1)).click();  // shows whether anything was stored
    c.type(*this);
    EXPECT_EQ(form_->SaveFrmData(), c.errors.isEmpty());
    // Without a fault the error text is message 40404 and not empty.
    EXPECT_EQ(Errors(), c.errors.isEmpty() ? LoadText(40404) : c.errors);
    EXPECT_EQ(Data().GetUnitInhibited(1, 0), c.errors.isEmpty() ? 1 : 0);
    // The click toggles the box, so the element goes back to 0 for the next case to switch it on
    // again.
    Data().SetUnitInhibited(1, 0, 0);
  }
  Open();
  // The first limits still stand at 10 and 10 from the table, yet 17 is accepted: a delay is held
  // to 0 to 255 here and not to those limits.
  Box(T::kFirstDelayIds[3]).setText("17");
  Box(T::kSecondMaxId).setText("90");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Data().Get1stPriDelay(3), 17);
  EXPECT_EQ(Data().Get2ndPriDelayMax(), 90);
}

TEST_F(PriorityEmergencyDelaysTest, WithoutInputsFromConditioningTheBoxesAreGreyedButStillCheckedAndStored) {
  Data().Set1stPriDelay(2, 40);
  Data().Set2ndPriDelayMin(44);
  Open();
  for (QLineEdit* box : NumberBoxes()) EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(Button(T::InhibitBoxId(0, 1)).isEnabled());
  // A stored minimum above the maximum is checked as if typed.
  Data().Set2ndPriDelayMax(20);
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({LoadText(40114)}));
  Data().Set2ndPriDelayMax(255);
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Data().Get1stPriDelay(2), 40);

  Data().SetInputFromConditioning(1);
  Open();
  for (QLineEdit* box : NumberBoxes()) EXPECT_TRUE(box->isEnabled());
}

TEST_F(PriorityEmergencyDelaysTest, WithTheFacilityOffTheFormWarnsCountsAsValidAndStoresNothing) {
  site_->SetBPReqd(0);
  site_->SetEVReqd(0);
  Open();
  // Gives the save something to store, so that the 0 read back shows it was dropped.
  Button(T::InhibitBoxId(0, 1)).click();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41797));
  EXPECT_EQ(Data().GetUnitInhibited(1, 0), 0);
}

TEST_F(PriorityEmergencyDelaysTest, Screenshot) {
  Data().SetInputFromConditioning(1);
  // Shows in row 2, column 5, and the association below in row 1, column 0.
  Data().SetUnitInhibited(5, 2, 1);
  Data().SetUnitAssociated(0, 1, 1);
  Data().Set1stPriDelay(0, 12);
  Open();
  SaveScreenshot("priority-delays", 760, 560);
}

}  // namespace

/*
 * Drives the form for priority and emergency units through its own controls and compares what it
 * shows, what it refuses and what reaches the CDPriorityEmergency singleton and the input lines. A
 * test writes stored values first, then calls Open(), edits boxes, lists and buttons, and calls
 * SaveFrmData(). Values written to the singleton after Open() are therefore not what the boxes are
 * expected to show. A failed check must leave the stored data alone, while a name that finds no
 * input line fails later, with the other values stored.
 */
#include <QComboBox>
#include <functional>

#include "datamodel/PriorityEmergency.h"
#include "forms/priority/PriorityEmergency.h"
#include "forms/priority/PriorityTestSupport.h"

namespace {

using T = CVPriorityEmergency;

class PriorityEmergencyTest : public PriorityFormTest<T> {
 public:
  static CDPriorityEmergency& Data() { return *CDPriorityEmergency::GetInstance(); }
  // Needs an open form, and an id that belongs to a combo box, because the result of the cast is
  // dereferenced at once.
  QComboBox& PhaseList(int unit) { return *qobject_cast<QComboBox*>(form_->Control(T::kPhaseIds[unit])); }
  // A unit with a name and a phase, as a valid row has them.
  void Name(int unit, const QString& name, int phaseIndex) {
    Box(T::kNameIds[unit]).setText(name);
    // Counts list entries, not phases: entry 0 is the blank one, so 3 selects phase C, which is
    // stored as phase 2.
    PhaseList(unit).setCurrentIndex(phaseIndex);
  }
  // Collects the units in ascending order, so comparing with an exact vector also proves that the
  // units left out are not of the emergency type.
  std::vector<int> Emergency() {
    std::vector<int> units;
    for (int u = 0; u < T::kUnits; ++u)
      if (Button(T::EmergencyTypeId(u)).isChecked()) units.push_back(u);
    return units;
  }
  std::vector<int> SelfResetEnabled() {
    std::vector<int> units;
    for (int u = 0; u < T::kUnits; ++u)
      if (Box(T::kSelfResetIds[u]).isEnabled()) units.push_back(u);
    return units;
  }
};

// A click on one unit's type also changes its neighbours, so that the emergency units stay
// together at the high unit numbers. Self-reset boxes are open for exactly the other units.
TEST_F(PriorityEmergencyTest, EmergencyUnitsAlwaysFormOneBlockAtTheTopWhenATypeIsClicked) {
  Open();
  EXPECT_EQ(form_->TemplateId(), 179);
  // Making unit 4 an emergency unit takes units 5, 6 and 7 along.
  Button(T::EmergencyTypeId(4)).click();
  EXPECT_EQ(Emergency(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(SelfResetEnabled(), (std::vector<int>{0, 1, 2, 3}));
  // The rule works the other way too: making unit 6 a priority unit turns 4 and 5 back as well and
  // leaves only 7.
  Button(T::PriorityTypeId(6)).click();
  EXPECT_EQ(Emergency(), (std::vector<int>{7}));
  EXPECT_EQ(SelfResetEnabled(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  for (int u = 0; u < T::kUnits; ++u) EXPECT_EQ(Data().GetUnitType(u), u == 7 ? 1 : 0) << u;
}

// Units 0 and 2 are emergency units with priority unit 1 between them, which clicking could not
// produce. Opening must not repair this, and saving an untouched form must not report a change.
TEST_F(PriorityEmergencyTest, StoredTypesThatBreakTheBlockRuleShowAsStored) {
  Data().SetUnitType(0, 1);
  Data().SetUnitType(2, 1);
  Open();
  EXPECT_EQ(Emergency(), (std::vector<int>{0, 2}));
  EXPECT_FALSE(Box(T::kSelfResetIds[0]).isEnabled());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PriorityEmergencyTest, EachPhaseListHoldsABlankAndTheConfiguredPhases) {
  MakePhases(12);
  // Stored phases count from 0, so 11 is the twelfth phase, L, at list entry 12 behind the blank.
  Data().SetUnitPhase(3, 11);
  Open();
  for (int u = 0; u < T::kUnits; ++u) {
    ASSERT_EQ(PhaseList(u).count(), 13) << u;
    EXPECT_EQ(PhaseList(u).itemText(0), " ");
    EXPECT_EQ(PhaseList(u).itemText(1), "A");
    EXPECT_EQ(PhaseList(u).itemText(12), "L");
  }
  EXPECT_EQ(PhaseList(3).currentText(), "L");
  EXPECT_EQ(PhaseList(0).currentIndex(), 0);
}

// Each case makes one edit on a newly opened form. The DFM time of unit 0 serves as a probe: it is
// valid in itself, so it is stored only if the whole form passes.
TEST_F(PriorityEmergencyTest, EveryCheckListsItsUnitAndNothingIsStoredWhileOneFails) {
  MakePhases(2);
  struct Case {
    const char* what;
    const char* firmware;
    std::function<void(PriorityEmergencyTest&)> type;
    QString errors;  // empty: valid
  };
  // The self-reset cases sit on both sides of the limits: 1 passes and 2 fails on the older
  // firmware, 255 passes and 256 fails from KX513 issue 1.
  const Case cases[] = {
      {"self-reset 2 below KX513 issue 1", "KX512 ISS 6",
       [](auto& t) { t.Box(T::kSelfResetIds[3]).setText("2"); }, Lines({Unit(41966, 3)})},
      {"self-reset 1 below KX513 issue 1",
       "KX512 ISS 6",
       [](auto& t) { t.Box(T::kSelfResetIds[3]).setText("1"); },
       {}},
      {"self-reset 255 from KX513 issue 1",
       "KX513 ISS 1",
       [](auto& t) { t.Box(T::kSelfResetIds[3]).setText("255"); },
       {}},
      {"self-reset 256 from KX513 issue 1", "KX513 ISS 1",
       [](auto& t) { t.Box(T::kSelfResetIds[3]).setText("256"); }, Lines({Unit(41967, 3)})},
      {"a name with the blank phase", "KX513 ISS 1", [](auto& t) { t.Name(3, "BUS3", 0); },
       Lines({Unit(40215, 3)})},
      {"a phase without a name", "KX513 ISS 1", [](auto& t) { t.Name(3, "", 2); }, Lines({Unit(40216, 3)})},
      {"a name and a phase", "KX513 ISS 1", [](auto& t) { t.Name(3, "BUS3", 2); }, {}},
      {"a name beginning with *", "KX513 ISS 1", [](auto& t) { t.Name(3, "*SCR1", 2); },
       Lines({Unit(40030, 3)})},
      {"a name beginning with a blank", "KX513 ISS 1", [](auto& t) { t.Name(3, " BUS", 2); },
       Lines({Unit(40030, 3)})},
      {"a comma that would split the stored list", "KX513 ISS 1", [](auto& t) { t.Name(3, "A,B", 2); },
       Lines({Unit(40030, 3)})},
      {"the end-of-object marker", "KX513 ISS 1", [](auto& t) { t.Name(3, "X**EOO", 2); },
       Lines({Unit(40030, 3)})},
      {"a blank DFM time", "KX513 ISS 1", [](auto& t) { t.Box(T::kDFMTimeIds[3]).clear(); },
       Lines({Unit(40009, 3)})},
      {"a blank gap time of an emergency unit", "KX513 ISS 1",
       [](auto& t) {
         // The unit's type decides which message a bad gap time gets: 40008 here, 92880 for a
         // priority unit. The click makes units 4 to 7 emergency units too, but only unit 3 has
         // its box emptied, so one line is expected.
         t.Button(T::EmergencyTypeId(3)).click();
         t.Box(T::kGapTimeIds[3]).clear();
       },
       Lines({Unit(40008, 3)})},
      {"a blank gap time of a priority unit", "KX513 ISS 1",
       [](auto& t) { t.Box(T::kGapTimeIds[3]).clear(); }, Lines({Unit(92880, 3)})},
      {"a gap time of 256 on a priority unit", "KX513 ISS 1",
       [](auto& t) { t.Box(T::kGapTimeIds[3]).setText("256"); }, Lines({Unit(92880, 3)})},
      {"two faults of one unit", "KX513 ISS 1",
       [](auto& t) {
         // Both faults must be listed in one pass, the DFM time before the self-reset, so
         // validation may not stop at the first.
         t.Box(T::kDFMTimeIds[3]).setText("300");
         t.Box(T::kSelfResetIds[3]).setText("300");
       },
       Lines({Unit(40009, 3), Unit(41967, 3)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Open(), so that the form is built for this firmware.
    general_->SetConType(c.firmware);
    Open();
    Box(T::kDFMTimeIds[0]).setText("99");  // shows whether anything was stored
    c.type(*this);
    EXPECT_EQ(form_->SaveFrmData(), c.errors.isEmpty());
    // A successful save leaves text 40404 as the error text rather than an empty one.
    EXPECT_EQ(Errors(), c.errors.isEmpty() ? LoadText(40404) : c.errors);
    EXPECT_EQ(Data().GetUnitDFMTime(0), c.errors.isEmpty() ? 99 : 30);
    // A valid case has stored 99; without putting 30 back, the next failing case would find 99 and
    // look as if it had stored something. Other values from valid cases, such as the name BUS3,
    // are not put back.
    Data().SetUnitDFMTime(0, 30);
  }
}

TEST_F(PriorityEmergencyTest, ANameTakesAnInputLineOfItsUnitAndTheChangedPropertiesAreStored) {
  MakePhases(3);
  Open();
  Name(5, "BUS5", 3);
  Box(T::kDFMTimeIds[5]).setText("12");
  Button(T::SetBoxId(1, 5, 2)).click();  // revertive demand in set 2 off
  Button(T::SetBoxId(2, 5, 0)).click();  // inhibit timer in set 0 on
  Button(T::kConditioningId).click();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Data().GetInputName(5), "BUS5");
  EXPECT_EQ(Data().GetUnitPhase(5), 2);
  EXPECT_EQ(Data().GetUnitDFMTime(5), 12);
  EXPECT_EQ(Data().GetUnitRevDemandSet2(5), 0);
  EXPECT_EQ(Data().GetUnitInhibitTimerSet0(5), 1);
  EXPECT_EQ(Data().GetInputFromConditioning(), 1);
  const CDInOut* line = Io().FindIOLine("BUS5");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), 'I');
  // One bit per unit: unit 5 gives 1 shifted by 5, which is 32, so no other unit may be recorded
  // as a user of the line.
  EXPECT_EQ(line->GetUsedPri(), 1u << 5);

  // A new form after the save gives a fresh change flag, which shows that reading and storing the
  // same values is no change.
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged()) << "an unchanged form";
  Name(5, "BUS6", 3);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Io().FindIOLine("BUS5"), nullptr) << "the line was renamed";
  EXPECT_NE(Io().FindIOLine("BUS6"), nullptr);
}

TEST_F(PriorityEmergencyTest, ANameWithoutAFreeInputLineIsListedWhileTheUnitPropertiesAreStored) {
  MakePhases(2);
  ASSERT_EQ(Data().SetInputName(1, "OLD1"), 0);
  Data().SetUnitPhase(1, 0);
  // Comes after OLD1 has been given its line; what is left to fill are the lines still without a
  // name.
  FillEveryInput();
  Open();
  Name(1, "NEW1", 2);
  Box(T::kDFMTimeIds[1]).setText("7");
  // Unlike a failed check, this failure comes while storing: the time 7 and the phase are kept,
  // list entry 2 becoming phase 1, and only the name stays as it was.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW1"));
  EXPECT_EQ(Data().GetUnitDFMTime(1), 7);
  EXPECT_EQ(Data().GetUnitPhase(1), 1);
  EXPECT_EQ(Data().GetInputName(1), "OLD1");
}

TEST_F(PriorityEmergencyTest, WithTheFacilityOffTheFormWarnsCountsAsValidAndStoresNothing) {
  // SetUp turns both facilities on, so both are cleared here.
  site_->SetBPReqd(0);
  site_->SetEVReqd(0);
  Open();
  // Out of range, since even 300 is refused elsewhere, so a true result shows that the check was
  // not applied. The gap time of 5 would be a change from the stored 4.
  Box(T::kDFMTimeIds[2]).setText("999");
  Box(T::kGapTimeIds[2]).setText("5");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41797));
  EXPECT_EQ(Data().GetUnitGapTime(2), 4);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PriorityEmergencyTest, UndoShowsTheStoredValuesAgain) {
  Open();
  Box(T::kDFMTimeIds[0]).setText("77");
  // By the block rule this turns all units into emergency units, so an empty list after Undo()
  // means that each one went back.
  Button(T::EmergencyTypeId(0)).click();
  form_->Undo();
  EXPECT_EQ(Box(T::kDFMTimeIds[0]).text(), "30");
  EXPECT_TRUE(Emergency().empty());
}

TEST_F(PriorityEmergencyTest, Screenshot) {
  MakePhases(6);
  ASSERT_EQ(Data().SetInputName(0, "BUS0"), 0);
  Data().SetUnitPhase(0, 1);
  // Units 6 and 7 form a proper block at the end, and unit 0 has both a name and a phase, so the
  // picture shows rows that would pass the checks.
  Data().SetUnitType(6, 1);
  Data().SetUnitType(7, 1);
  Open();
  SaveScreenshot("priority-emergency", 900, 560);
}

}  // namespace

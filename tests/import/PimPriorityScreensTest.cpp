/*
 * These tests import the hurry call, vehicle priority, demand and time set screens and compare
 * both the stored values and the whole error report. A facility record on screen 0040 has to come
 * first, because the other screens change nothing unless the site requires their facility. Most
 * keywords end in a unit digit followed by a field, set or phase digit, counted from zero. Many
 * cells are given a starting value that differs from the expected one, so that a record which did
 * nothing would be noticed. Report lines are compared in the order in which the records stand in
 * the file.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"

// Hurry call, priority and emergency vehicle units, allowed and enforced
// demands and priority time sets.
namespace {

class PimPriorityScreensTest : public PimScreenTest {
 protected:
  // To be put before the records under test, so that the facility is already required when their
  // screens are read.
  static QStringList HurryCallSite() { return Screen("0040", {{"HCM", "Y"}}); }
  static QStringList BusPrioritySite() { return Screen("0040", {{"BP", "Y"}}); }

  // Gives null when no line has the name, which the tests use to show that none was created.
  static CDInOut* Line(const char* name) {
    return CDInputsOutputs::GetPointer()->FindIOLine(QLatin1String(name));
  }
  // Dereferences the singleton unchecked, so the priority facility must exist; the test without a
  // facility checks the pointer first. The same holds for TimeSet.
  static CDPriorityEmergency& Units() { return *CDPriorityEmergency::GetPointer(); }
  static CDPriorityTimeSets& TimeSet(int n) { return *CDPriorityTimeSets::GetSet(n); }
};

TEST_F(PimPriorityScreensTest, HurryCallUnitsTheirLinesAndLimits) {
  // In HURCAL10 to HURCAL16 the 1 is the unit and the last digit the field: 0 stage, 1 call input,
  // 2 cancel input, 3 confirm, 4 delay, 5 hold, 6 prevent. Units 0 and 1 are the two that exist.
  const CPimImport& import = Run(HurryCallSite() + Screen("0520", {{"HURCAL10", "3"},
                                                                   {"HURCAL11", "HC1.."},
                                                                   {"HURCAL12", "HCX"},
                                                                   {"HURCAL13", "HCC"},
                                                                   {"HURCAL14", "12"},
                                                                   {"HURCAL15", "7"},
                                                                   {"HURCAL16", "40"},
                                                                   {"HURCAL04", "."},
                                                                   {"HURCAL20", "2"},
                                                                   {"HURCAL21", "HC2"},
                                                                   {"HURCAL17", "9"},
                                                                   {"HCDELMAX", "30"},
                                                                   {"HCDELMIN", "5"},
                                                                   {"HCHLDMAX", "60"},
                                                                   {"HCHLDMIN", "."},
                                                                   {"HCPRVMAX", "90"},
                                                                   {"HCPRVMIN", "8"}}));
  const CDHurryCall& hurryCall = *CDHurryCall::GetPointer();
  EXPECT_EQ(hurryCall.m_stage.at(1), 3);
  // Written as "HC1.." in the file: the trailing dots are filler and must not become part of the
  // line's name.
  EXPECT_EQ(hurryCall.GetCallInput(1), QStringLiteral("HC1"));
  EXPECT_EQ(hurryCall.GetCancelInput(1), QStringLiteral("HCX"));
  EXPECT_EQ(hurryCall.GetConfirmInput(1), QStringLiteral("HCC"));
  EXPECT_EQ(hurryCall.m_delay.at(1), 12);
  EXPECT_EQ(hurryCall.m_hold.at(1), 7);
  EXPECT_EQ(hurryCall.m_prevent.at(1), 40);
  // A lone dot is an unset value, so unit 0 keeps its delay of 0.
  EXPECT_EQ(hurryCall.m_delay.at(0), 0);
  // Entry 0 the maximum, entry 1 the minimum; an unset value keeps the entry.
  EXPECT_EQ(hurryCall.m_delayLimits, (ByteArray{30, 5}));
  // HCHLDMIN was a dot, so only the maximum changed.
  EXPECT_EQ(hurryCall.m_holdLimits, (ByteArray{60, 0}));
  EXPECT_EQ(hurryCall.m_preventLimits, (ByteArray{90, 8}));
  // Call and cancel are inputs, the confirm an output, all of the hurry call's usage.
  const struct {
    const char* name;
    char type;
  } lines[] = {{"HC1", 'I'}, {"HCX", 'I'}, {"HCC", 'O'}};
  for (const auto& l : lines) {
    CDInOut* line = Line(l.name);
    // ASSERT rather than EXPECT, as the next checks dereference the line.
    ASSERT_NE(line, nullptr) << l.name;
    EXPECT_EQ(line->GetType(), l.type) << l.name;
    EXPECT_TRUE(line->IsUsedAs(5)) << l.name;
  }
  // A third unit is ignored without a report; a field past 6 is reported.
  EXPECT_EQ(hurryCall.m_stage.at(2), CDHurryCall::kNoStage);
  // The name given for the third unit must not leave a line behind either.
  EXPECT_EQ(Line("HC2"), nullptr);
  EXPECT_EQ(import.Errors(), KeywordOutside("0520", "HURCAL17", QStringLiteral("9"),
                                            QStringLiteral("field 7"), QStringLiteral("fields 0 to 6")));
}

TEST_F(PimPriorityScreensTest, AHurryCallNameTheUnitCannotKeepIsReportedAndGetsNoLine) {
  // The comma makes the name unacceptable. The check has to come before the line is created, or an
  // input that no unit refers to would remain.
  const CPimImport& import = Run(HurryCallSite() + Screen("0520", {{"HURCAL01", "A,B"}}));
  EXPECT_TRUE(CDHurryCall::GetPointer()->GetCallInput(0).isEmpty());
  EXPECT_EQ(Line("A,B"), nullptr);
  EXPECT_EQ(import.Errors(), RecordError("0520", "HURCAL01", QStringLiteral("A,B")));
}

TEST_F(PimPriorityScreensTest, ScreensOfAFacilityTheSiteDoesNotRequireChangeNothing) {
  // One or more records for each facility screen but no 0040 record, so nothing has switched a
  // facility on.
  const QStringList records = Screen("0520", {{"HURCAL11", "HC1"}, {"HCDELMAX", "30"}}) +
                              Screen("0810", {{"EVDATA10", "E"}}) + Screen("0815", {{"PDLM000", "20"}}) +
                              Screen("0820", {{"INHTIM12", "1"}}) + Screen("0830", {{"PRINH12", "1"}}) +
                              Screen("0840", {{"ALWDVA12", "1"}}) + Screen("0860", {{"TS0MAX10", "40"}}) +
                              Screen("0870", {{"TS0CMP12", "9"}});
  const CPimImport& import = Run(records);
  EXPECT_TRUE(import.Errors().isEmpty());
  EXPECT_EQ(Line("HC1"), nullptr);
  // The object may or may not exist at this point, and both are accepted. If it exists it must
  // still hold its starting values, such as a delay limit of 255 and not the 30 of the file.
  if (const CDHurryCall* hurryCall = CDHurryCall::GetPointer()) {
    EXPECT_EQ(hurryCall->m_delayLimits.at(0), 255);
  }
  if (const CDPriorityEmergency* units = CDPriorityEmergency::GetPointer()) {
    EXPECT_EQ(units->GetUnitType(1), 0);
    EXPECT_EQ(units->Get1stPriDelayMax(), 255);
    EXPECT_EQ(units->GetUnitInhibitTimerSet2(1), 0);
    EXPECT_EQ(units->GetUnitInhibited(2, 1), 0);
  }
  if (const CDAllowedEnforcedDemands* demands = CDAllowedEnforcedDemands::GetPointer()) {
    EXPECT_EQ(demands->GetAt(1, 2), 0);
  }
  // The starting values here are a maximum green of 15, against the 40 in the file, and an empty
  // cell, against its 9.
  if (CDPriorityTimeSets::GetPointer()) {
    EXPECT_EQ(TimeSet(0).GetMaxGrn(1), 15);
    EXPECT_EQ(TimeSet(0).GetAt(1, 2), 0);
  }

  // Either vehicle priority facility opens the priority screens.
  StartAfresh();
  // The other tests open the priority screens with BP; here EV alone must do the same.
  Run(Screen("0040", {{"EV", "Y"}}) + Screen("0810", {{"EVDATA10", "E"}}));
  EXPECT_EQ(Units().GetUnitType(1), 1);
}

TEST_F(PimPriorityScreensTest, UnitTypePhaseAndTimes) {
  // Emergency units to start with, so that a bus unit shows.
  for (int unit : {0, 2, 3}) CDPriorityEmergency::GetInstance()->SetUnitType(unit, 1);
  // The second last digit is the unit and the last the item: 0 type, 1 phase, 2 DFM time, 3 gap
  // time. Unit 9 is passed over silently, while item 4 is reported.
  const CPimImport& import = Run(BusPrioritySite() + Screen("0810", {{"EVDATA00", "BUS"},
                                                                     {"EVDATA10", "E"},
                                                                     {"EVDATA20", "B"},
                                                                     {"EVDATA30", "."},
                                                                     {"EVDATA01", "C"},
                                                                     {"EVDATA11", "Z"},
                                                                     {"EVDATA02", "12"},
                                                                     {"EVDATA03", "6"},
                                                                     {"EVDATA04", "1"},
                                                                     {"EVDATA90", "E"}}));
  // "BUS" and plain "B" both give a bus unit.
  EXPECT_EQ(Units().GetUnitType(0), 0);
  EXPECT_EQ(Units().GetUnitType(1), 1);
  EXPECT_EQ(Units().GetUnitType(2), 0);
  EXPECT_EQ(Units().GetUnitType(3), 1);  // an unset value stores nothing
  // The letter C is stored as phase index 2.
  EXPECT_EQ(Units().GetUnitPhase(0), 2);
  // Z names no phase of a four-phase junction.
  EXPECT_EQ(Units().GetUnitPhase(1), 255);
  EXPECT_EQ(Units().GetUnitDFMTime(0), 12);
  EXPECT_EQ(Units().GetUnitGapTime(0), 6);
  EXPECT_EQ(import.Errors(), RangeError("0810", "EVDATA11", QStringLiteral("Z"), "phases A to D") +
                                 KeywordOutside("0810", "EVDATA04", QStringLiteral("1"),
                                                QStringLiteral("item 4"), QStringLiteral("items 0 to 3")));
}

TEST_F(PimPriorityScreensTest, AnyValueOtherThanBusMakesAnEmergencyUnit) {
  // Unit 2 starts as a bus unit; only a set value without "B" turns it.
  for (const char* value : {"E", "Y", "1"}) {
    Run(BusPrioritySite() + Screen("0810", {{"EVDATA20", value}}));
    EXPECT_EQ(Units().GetUnitType(2), 1) << value;
    // Without this the unit would already be an emergency unit for the second value, and a value
    // that did nothing would pass.
    StartAfresh();
  }
}

TEST_F(PimPriorityScreensTest, PriorityDelaysAndTheirLimits) {
  // FPD1030 is unit 3, first delay, and FPD1031 the second delay of the same unit. In PDLM the
  // second last digit picks the delay and the last the limit, 0 for maximum and 1 for minimum, so
  // PDLM011 is the minimum of the second delay.
  const CPimImport& import = Run(BusPrioritySite() + Screen("0815", {{"FPD1030", "11"},
                                                                     {"FPD1031", "22"},
                                                                     {"FPD1032", "33"},
                                                                     {"FPD1090", "44"},
                                                                     {"PDLM000", "50"},
                                                                     {"PDLM001", "2"},
                                                                     {"PDLM010", "60"},
                                                                     {"PDLM011", "3"}}));
  EXPECT_EQ(Units().Get1stPriDelay(3), 11);
  EXPECT_EQ(Units().Get2ndPriDelay(3), 22);
  EXPECT_EQ(Units().Get1stPriDelayMax(), 50);
  EXPECT_EQ(Units().Get1stPriDelayMin(), 2);
  EXPECT_EQ(Units().Get2ndPriDelayMax(), 60);
  EXPECT_EQ(Units().Get2ndPriDelayMin(), 3);
  // Unit 9 does not exist: nothing stored, nothing reported.
  EXPECT_EQ(import.Errors(), KeywordOutside("0815", "FPD1032", QStringLiteral("33"),
                                            QStringLiteral("delay 2"), QStringLiteral("delays 0 to 1")));
}

TEST_F(PimPriorityScreensTest, DemandSetFlagsAreSetOnlyByAOne) {
  // Clear the flags the records name, so that a set one shows.
  CDPriorityEmergency& units = *CDPriorityEmergency::GetInstance();
  // These flags start at 1 in a new unit, so without clearing them the two records with a 1 would
  // prove nothing.
  units.SetUnitDemandSet2(1, 0);
  units.SetUnitDemandSet3(1, 0);
  units.SetUnitRevDemandSet0(4, 0);
  // EMVPRI12 is unit 1, set 2. Both digits have a range of their own: EMVPRI80 fails on the unit
  // and EMVPRI14 on the set, and each gets its own line.
  const CPimImport& import = Run(BusPrioritySite() + Screen("0820", {{"EMVPRI12", "1"},
                                                                     {"EMVPRI13", "0"},
                                                                     {"REVDMD40", "1"},
                                                                     {"INHTIM73", "1"},
                                                                     {"INHTIM72", "0"},
                                                                     {"BUSDFM51", "1"},
                                                                     {"EMVPRI80", "1"},
                                                                     {"EMVPRI14", "1"}}));
  EXPECT_EQ(Units().GetUnitDemandSet2(1), 1);
  EXPECT_EQ(Units().GetUnitDemandSet3(1), 0);
  EXPECT_EQ(Units().GetUnitRevDemandSet0(4), 1);
  EXPECT_EQ(Units().GetUnitInhibitTimerSet3(7), 1);
  EXPECT_EQ(Units().GetUnitInhibitTimerSet2(7), 0);
  EXPECT_EQ(Units().GetUnitDFMSelfReset(5), 1);
  // Unit 4 is the neighbour of the unit named by BUSDFM51 and must stay clear.
  EXPECT_EQ(Units().GetUnitDFMSelfReset(4), 0);
  EXPECT_EQ(import.Errors(), KeywordOutside("0820", "EMVPRI80", QStringLiteral("1"), QStringLiteral("unit 8"),
                                            QStringLiteral("units 0 to 7")) +
                                 KeywordOutside("0820", "EMVPRI14", QStringLiteral("1"),
                                                QStringLiteral("set 4"), QStringLiteral("sets 0 to 3")));
}

TEST_F(PimPriorityScreensTest, AZeroTakesANewUnitOutOfTheSet) {
  // A new unit demands, and reverts, in every set: the file's "0" must clear it.
  Run(BusPrioritySite() +
      Screen("0820", {{"EMVPRI20", "0"}, {"EMVPRI21", "1"}, {"REVDMD23", "0"}, {"EMVPRI33", "."}}));
  EXPECT_EQ(Units().GetUnitDemandSet0(2), 0);
  EXPECT_EQ(Units().GetUnitDemandSet1(2), 1);
  EXPECT_EQ(Units().GetUnitRevDemandSet3(2), 0);
  // REVDMD23 cleared set 3 only. Set 0 of the same unit was not named and keeps its starting 1.
  EXPECT_EQ(Units().GetUnitRevDemandSet0(2), 1);
  EXPECT_EQ(Units().GetUnitDemandSet3(3), 1);  // an unset value stores nothing
}

TEST_F(PimPriorityScreensTest, InhibitAndAssociationCellsAreRowLastDigitColumnUnit) {
  const CPimImport& import =
      Run(BusPrioritySite() +
          Screen("0830", {{"PRINH21", "1"}, {"PRINH34", "0"}, {"ASSPU70", "1"}, {"PRINH18", "1"}}));
  // PRINH21 is read from the right: row 1, column 2. The next check looks at the mirrored cell,
  // which a swap of the digits would have filled.
  EXPECT_EQ(Units().GetUnitInhibited(1, 2), 1);
  EXPECT_EQ(Units().GetUnitInhibited(2, 1), 0);
  EXPECT_EQ(Units().GetUnitInhibited(4, 3), 0);
  EXPECT_EQ(Units().GetUnitAssociated(0, 7), 1);
  // ASSPU70 sets a cell of the association matrix; the same cell of the inhibit matrix must not
  // change with it.
  EXPECT_EQ(Units().GetUnitInhibited(0, 7), 0);
  // Here the last digit is a unit too, so the 8 is reported as unit 8.
  EXPECT_EQ(import.Errors(), KeywordOutside("0830", "PRINH18", QStringLiteral("1"), QStringLiteral("unit 8"),
                                            QStringLiteral("units 0 to 7")));
}

TEST_F(PimPriorityScreensTest, PhaseColumnsReachOnlyTheFirstSixteenPhases) {
  Structure twentyPhases;
  // Twenty phases put indexes 16 to 19 in the junction but out of reach of a single hexadecimal
  // digit, whose highest value is F, 15.
  twentyPhases.real = 20;
  const CPimImport& import =
      Run(BusPrioritySite() +
              Screen("0840", {{"ALWDVA2F", "1"}, {"ALWDVA3G", "1"}, {"ALWDVA80", "1"}, {"ALWDVA40", "0"}}) +
              Screen("0850", {{"PHDMD13", "1"}}) +
              Screen("0870", {{"TS2CMP4F", "9"}, {"TS2CMP4G", "9"}, {"TS2CMP94", "9"}, {"TS4CMP44", "9"}}),
          twentyPhases);
  // Screens 0840 and 0850 fill one shared matrix of units and phases: ALWDVA2F marks unit 2, phase
  // 15 as allowed, and PHDMD13 marks unit 1, phase 3 as enforced.
  const CDAllowedEnforcedDemands& demands = *CDAllowedEnforcedDemands::GetPointer();
  EXPECT_EQ(demands.GetAt(2, 15), CDAllowedEnforcedDemands::kAllowed);
  EXPECT_EQ(demands.GetAt(1, 3), CDAllowedEnforcedDemands::kEnforced);
  EXPECT_EQ(demands.GetAt(4, 0), CDAllowedEnforcedDemands::kNoDemand);
  EXPECT_EQ(TimeSet(2).GetAt(4, 15), 9);
  // G must not be taken as the digit after F. If it were, ALWDVA3G and TS2CMP4G would set phase 16
  // in these rows.
  for (int phase = 16; phase < 20; ++phase) {
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(demands.GetAt(row, phase), 0) << row << "," << phase;
      EXPECT_EQ(TimeSet(2).GetAt(row, phase), 0) << row << "," << phase;
    }
  }
  // A character that is no hexadecimal digit and a digit that is out of range are told apart: the
  // first says which digits the keyword lacks, the second names the unit or set and its limits.
  EXPECT_EQ(
      import.Errors(),
      KeywordWithoutDigits("0840", "ALWDVA3G", QStringLiteral("1"),
                           QStringLiteral("the hexadecimal digits of its unit and phase digit")) +
          KeywordOutside("0840", "ALWDVA80", QStringLiteral("1"), QStringLiteral("unit 8"),
                         QStringLiteral("units 0 to 7")) +
          KeywordWithoutDigits("0870", "TS2CMP4G", QStringLiteral("9"),
                               QStringLiteral("the hexadecimal digits of its set, unit and phase digit")) +
          KeywordOutside("0870", "TS2CMP94", QStringLiteral("9"), QStringLiteral("unit 9"),
                         QStringLiteral("units 0 to 7")) +
          KeywordOutside("0870", "TS4CMP44", QStringLiteral("9"), QStringLiteral("set 4"),
                         QStringLiteral("sets 0 to 3")));
}

TEST_F(PimPriorityScreensTest, TimeSetsTakeTheirNumberFromTheSixthDigitFromTheRight) {
  // Counting back from the end of TS2MAX30, the sixth character is the 2, so the set is 2; the 3
  // is the unit. In TS1CMP12 the last two digits are unit 1 and phase 2.
  const CPimImport& import = Run(BusPrioritySite() +
                                 Screen("0860", {{"TS2MAX30", "40"},
                                                 {"TS2INT30", "12"},
                                                 {"TS2DEC30", "4"},
                                                 {"TS2INH30", "70"},
                                                 {"TS1CMP12", "5"}}) +
                                 Screen("0880", {{"TS0MAX30", "41"}}) +
                                 // The screen number does not choose the set.
                                 Screen("0920", {{"TS1MAX30", "42"}, {"TS4MAX30", "9"}, {"TS0MAX80", "9"}}) +
                                 Screen("0930", {{"TS3CMP25", "6"}}));
  EXPECT_EQ(TimeSet(2).GetMaxGrn(3), 40);
  EXPECT_EQ(TimeSet(2).GetExtInt(3), 12);
  EXPECT_EQ(TimeSet(2).GetExtDec(3), 4);
  EXPECT_EQ(TimeSet(2).GetInhibit(3), 70);
  EXPECT_EQ(TimeSet(1).GetAt(1, 2), 5);
  // Sets 0 and 1 hold 41 and 42 for the same unit that has 40 in set 2, so the three records did
  // not overwrite each other.
  EXPECT_EQ(TimeSet(0).GetMaxGrn(3), 41);
  EXPECT_EQ(TimeSet(1).GetMaxGrn(3), 42);
  // No record names MAX for set 3, although screens 0920 and 0930 were read, so it keeps its
  // starting 15.
  EXPECT_EQ(TimeSet(3).GetMaxGrn(3), 15);
  // A four-phase junction has no phase 5: the matrix does not grow.
  EXPECT_EQ(TimeSet(3).GetAt(2, 5), -1);
  EXPECT_EQ(TimeSet(3).GetColCount(), 4);
  EXPECT_EQ(import.Errors(), KeywordOutside("0920", "TS4MAX30", QStringLiteral("9"), QStringLiteral("set 4"),
                                            QStringLiteral("sets 0 to 3")) +
                                 KeywordOutside("0920", "TS0MAX80", QStringLiteral("9"),
                                                QStringLiteral("unit 8"), QStringLiteral("units 0 to 7")));

  // A second import with a phase the junction has, to show that screen 0930 does store a value
  // when the column exists.
  StartAfresh();
  Run(BusPrioritySite() + Screen("0930", {{"TS3CMP23", "6"}}));
  EXPECT_EQ(TimeSet(3).GetAt(2, 3), 6);
  EXPECT_EQ(TimeSet(0).GetAt(2, 3), 0);
}

TEST_F(PimPriorityScreensTest, ScreenHeadersOfThePriorityScreensAreNeverReported) {
  // Each header's own letters read as indexes out of range ("DUMMYHDR": D, then no digit).
  QStringList records = BusPrioritySite();
  for (const char* screen :
       {"0820", "0830", "0840", "0850", "0860", "0870", "0880", "0890", "0900", "0910", "0920", "0930"})
    records += Screen(screen, {{"NONE", "."}});
  const CPimImport& import = Run(records);
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
  // The warnings are checked as well because a header whose count did not match its records would
  // show up there.
  EXPECT_TRUE(import.Warnings().isEmpty()) << import.Warnings().toStdString();
}

}  // namespace

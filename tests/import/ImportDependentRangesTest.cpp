/*
 * Feeds the importers records that meet or break a range set by other records, then compares the
 * whole error text and the values stored. The site-file cases pair screen records with an expected
 * report and a check lambda and go through RunCases, while the junction-design test builds its own
 * export through RunLinsig. Small formatters put the expected lines together, so each wording
 * stands in one place. The order of records matters: several cases give a value before the record
 * that sets its range, and these pass only if the check waits for the rest of the file.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "import/LinsigImport.h"

// Values whose screen range depends on other fields: a minimum green within
// its phase's handset limits, the limits as a pair, the starting intergreen
// within its limits (which a later screen gives), the phase a call/cancel
// unit demands, a hurry call's stage, a termination's associated phase.
// Each case a site file or junction-design export, with the whole report
// and the values stored: both ends of each range taken, one past refused,
// the field keeping what it held and the records after it stored.
namespace {

// Phases are indexed from 0, so index 0 is phase A and index 3 phase D. The at() call throws for
// an index past the junction's phases instead of reading beyond them.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDPhaseCom& Common() { return *CDPhaseCom::GetInstance(); }
CDCallCancel& CallCancel() { return *CDCallCancel::GetInstance(); }

// Adds the expected report lines and a run of the junction-design importer to the site-file
// support of PimScreenTest. The formatters repeat the report's wording to the character, because
// the cases compare the complete text and a changed space or line end fails them.
class ImportDependentRangesTest : public PimScreenTest {
 protected:
  using Case = RangeCase;

  // The line of a value outside the range its other fields give once the
  // whole file is read, with the value the field kept.
  static QString Kept(const char* screen, const char* keyword, const char* value, const QString& range,
                      const char* kept) {
    // The keyword is padded to ten columns, so PDEM2 appears as "PDEM2     ". Giving arg all five
    // strings in one call fills the markers in a single pass, so a value holding a percent sign
    // would not be taken for a marker.
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, so the "
               "value kept is %5\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value),
             range, QLatin1String(kept));
  }
  // Only the range part of a line, to be passed to Kept: limits 3 and 60 for phase A read "3 to
  // 60, the minimum green handset limits of phase A".
  static QString MinGreenLimits(int low, int high, const char* phase) {
    return QStringLiteral("%1 to %2, the minimum green handset limits of phase %3")
        .arg(low)
        .arg(high)
        .arg(QLatin1String(phase));
  }
  // The keyword and value name the record refused, while low and high are the pair as it stood
  // when crossed. One of the two therefore equals the value: MXMG00 with 10 against a minimum of
  // 50 gives low 50 and high 10.
  static QString Crossed(const char* keyword, const char* value, int low, int high) {
    return QStringLiteral(
               "Unable to import for Pim screen [0110]  item [%1]  data [%2]: the minimum limit %3 is above "
               "the maximum limit %4, so the value held was kept\r\n")
        .arg(QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value))
        .arg(low)
        .arg(high);
  }

  // The junction-design export: six phases, five stages, three streams.
  CILinsigImport& RunLinsig(const QStringList& records) {
    // The header counts must come before the records and EOF after them. A004 6 gives the six
    // phases, and A003 4 is the highest stage index, which makes five stages, 0 to 4.
    QByteArray bytes;
    for (const QString& line :
         QStringList{QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 6")} + records +
             QStringList{QStringLiteral("EOF")})
      bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    CILinsigImport* import = CILinsigImport::GetInstance();
    // EXPECT_TRUE is used because an ASSERT macro returns without a value and so cannot stand in a
    // function that returns a reference. Prepare has to come before Import on the same file.
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.DAT"), file);
    // The reference stays valid until TearDown deletes the singleton, so a test can read the
    // errors after the run.
    return *import;
  }
  // The Linsig importer is a singleton that this fixture creates itself, so it is deleted here;
  // otherwise its errors would still be there for the next test.
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }
};

// ---------------------------------------------------------------- screen 110

TEST_F(ImportDependentRangesTest, AMinimumGreenLiesWithinItsPhasesHandsetLimitsWhereverTheScreenGivesThem) {
  // The first digit of each keyword is the phase index: BMETIM11 is the minimum green of phase B,
  // and MNMG10 and MXMG10 are its limits. BMETIM11 comes before its limits here, so checking it on
  // reading would use the limits held until then and let the 61 of the second case through, as the
  // limits held are 3 to 255.
  const std::vector<Case> cases = {
      {"both ends of the limits, equal limits, and limits the screen gives after the minimum green",
       Screen("0110", {{"MNMG00", "3"},
                       {"MXMG00", "60"},
                       {"BMETIM01", "3"},
                       {"BMETIM11", "60"},
                       {"MNMG10", "3"},
                       {"MXMG10", "60"},
                       {"MNMG20", "10"},
                       {"MXMG20", "10"},
                       {"BMETIM21", "10"}}),
       "",
       [] {
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 3);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 60);
         // Limits of 10 to 10 leave one permitted value, and both ends count as inside the range.
         EXPECT_EQ(PhaseNo(2).GetMinGreen(), 10);
         EXPECT_EQ(PhaseNo(2).GetMinLimitMinGrn(), 10);
         EXPECT_EQ(PhaseNo(2).GetMaxLimitMinGrn(), 10);
       }},
      {"0 and 61 with the limits 3 to 60, one of them given after: refused, the minimum green held kept and "
       "the records after them stored",
       Screen("0110", {{"MNMG00", "3"},
                       {"MXMG00", "60"},
                       {"BMETIM01", "0"},
                       {"BMETIM00", "9"},
                       {"BMETIM11", "61"},
                       {"MNMG10", "3"},
                       {"MXMG10", "60"},
                       {"EXTINT10", "4"}}),
       Kept("0110", "BMETIM01", "0", MinGreenLimits(3, 60, "A"), "7") +
           Kept("0110", "BMETIM11", "61", MinGreenLimits(3, 60, "B"), "7"),
       [] {
         // The refused 0 leaves the 7 held before, and the blackout time from the very next record
         // is stored all the same.
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7);
         EXPECT_EQ(PhaseNo(0).GetBlackoutTime(), 9);
         EXPECT_EQ(PhaseNo(0).GetMaxLimitMinGrn(), 60);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 7);
         EXPECT_EQ(PhaseNo(1).GetExtTimeInt(), 4);
       }},
      {"without limits a phase's own stand: 3 to 255",
       Screen("0110", {{"BMETIM01", "2"}, {"BMETIM11", "255"}, {"BMETIM21", "3"}}),
       Kept("0110", "BMETIM01", "2", MinGreenLimits(3, 255, "A"), "7"),
       [] {
         // With no limits in the file, 2 lies just below the held minimum of 3 and is refused,
         // while 255 and 3 sit exactly on the ends.
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 255);
         EXPECT_EQ(PhaseNo(2).GetMinGreen(), 3);
       }},
  };
  RunCases(cases);
}

// A crossed pair gives back one end, as every pair of limits of the site
// file does (the end read later, unless the other alone puts the pair in
// order): the value read later is the one that crossed them.
TEST_F(ImportDependentRangesTest, CrossedMinimumGreenLimitsAreRefusedAtTheEndsTheFileGave) {
  // The pair is settled before the minimum greens are checked. For phase A the later MXMG00 of 10
  // is given back and the maximum returns to 255, so the minimum green of 60 lies within 50 to 255
  // and is stored. Were the crossed pair left as 50 to 10, no minimum green could fit.
  const std::vector<Case> cases = {
      {"both ends crossed: the end read later is refused; one end crossed with the other held: that end",
       Screen("0110", {{"MNMG00", "50"},
                       {"MXMG00", "10"},
                       {"BMETIM01", "60"},
                       {"MXMG10", "2"},
                       {"MNMG20", "255"},
                       {"BMETIM21", "255"},
                       {"MXMG30", "3"},
                       {"BMETIM31", "3"}}),
       Crossed("MXMG00", "10", 50, 10) + Crossed("MXMG10", "2", 3, 2),
       [] {
         EXPECT_EQ(PhaseNo(0).GetMinLimitMinGrn(), 50);
         EXPECT_EQ(PhaseNo(0).GetMaxLimitMinGrn(), 255);
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 60);
         // Only the maximum was given for phase B. The 2 lies below the held minimum of 3, so the
         // maximum goes back to 255 and the minimum is untouched.
         EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 3);
         EXPECT_EQ(PhaseNo(1).GetMaxLimitMinGrn(), 255);
         // Each end may meet the other.
         EXPECT_EQ(PhaseNo(2).GetMinLimitMinGrn(), 255);
         EXPECT_EQ(PhaseNo(3).GetMaxLimitMinGrn(), 3);
       }},
      {"limits that leave the minimum green held outside say so",
       Screen("0110", {{"MNMG10", "10"}, {"MXMG10", "20"}}),
       QStringLiteral(
           "The minimum green of phase B is 7, outside its handset limits 10 to 20: correct it on the "
           "Phase Minimums, Maximums, Extensions, Ped Leaving Periods screen\r\n"),
       [] { EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 10); }},
      {"an end given twice: only its later value, which crossed the pair, is refused; the earlier holds",
       Screen("0110", {{"MNMG10", "5"}, {"MXMG10", "10"}, {"MNMG10", "50"}, {"BMETIM11", "10"}}),
       Crossed("MNMG10", "50", 50, 10),
       [] {
         // The refused 50 falls back to the 5 given earlier in the file, not to the 3 a phase
         // starts with. The expected report has no line for a record given again, because the 50
         // never replaced the 5.
         EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 5);
         EXPECT_EQ(PhaseNo(1).GetMaxLimitMinGrn(), 10);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 10);
       }},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- screens 150 and 201

TEST_F(ImportDependentRangesTest, TheStartingIntergreenLiesWithinTheLimitsOfTheLaterScreenOrIsNone) {
  // These records are added after screen 0150 in each case, so the limits are not yet known when
  // STRTIG is read.
  const auto limits = Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}});
  const QString range = QStringLiteral("2 to 20 (or 0 for none), the starting intergreen handset limits");
  std::vector<Case> cases;
  // Both ends, and 0, which is below the lower limit but stands for no starting intergreen. The
  // lambda copies the pointer to a string literal, which is still valid when RunCases calls it
  // after this loop has ended.
  for (const char* value : {"2", "20", "0"})
    cases.push_back({value, Screen("0150", {{"STRTIG", value}}) + limits, "", [value] {
                       EXPECT_EQ(Common().GetStartingIG(), QString(QLatin1String(value)).toInt());
                     }});
  // One below the range, one above it and one well outside. The starting intergreen keeps the 9 it
  // held, and the maximum of 20 is stored although the value it ruled out was refused.
  for (const char* value : {"1", "21", "50"})
    cases.push_back({value, Screen("0150", {{"STRTIG", value}, {"IGRLIM", "150"}}) + limits,
                     Kept("0150", "STRTIG", value, range, "9"), [] {
                       EXPECT_EQ(Common().GetStartingIG(), 9);
                       EXPECT_EQ(Common().GetMaxSIG(), 20);
                     }});
  // No STRTIG is given here, so there is no record to quote. The held 9 is reported against the
  // limits 10 to 20 and left as it is, for the user to correct on the named screen.
  cases.push_back(
      {"limits that leave the starting intergreen held outside",
       Screen("0201", {{"MNV010", "10"}, {"MXV011", "20"}}),
       QStringLiteral("The starting intergreen is 9, outside its handset limits 10 to 20: correct it on "
                      "the Facilities/Modes Enabled and Mode Priority Levels screen\r\n"),
       [] { EXPECT_EQ(Common().GetStartingIG(), 9); }});
  RunCases(cases);
}

// ---------------------------------------------------------------- screen 460

TEST_F(ImportDependentRangesTest, ACallCancelUnitDemandsAPhaseOfTheJunctionAndHasASignalToDemandItWith) {
  // PDEM counts units from 1 and CCUNTS from 0, so PDEM4 and CCUNTS30 both belong to unit 3. PDEM4
  // comes before the record that names its signal and is still taken, so the test for a signal
  // name waits too. Unit 2 gets no name at all, and its phase B is refused.
  const std::vector<Case> cases = {
      {"the first and the last phase, a phase past the junction's, a unit without a signal name",
       Screen("0460", {{"CCUNTS00", "PB1.."},
                       {"PDEM1", "A"},
                       {"CCUNTS10", "PB2.."},
                       {"PDEM2", "E"},
                       {"PDEM3", "B"},
                       {"PDEM4", "D"},
                       {"CCUNTS30", "PB4.."},
                       {"CCUNTS31", "5"}}),
       Kept("0460", "PDEM2", "E", QStringLiteral("phases A to D"), "no phase") +
           QStringLiteral(
               "Unable to import for Pim screen [0460]  item [PDEM3     ]  data [B]: call/cancel unit 2 "
               "has no signal name to demand the phase with, so the value held was kept\r\n"),
       [] {
         EXPECT_EQ(CallCancel().GetDemandedPhase(0), QStringLiteral("A"));
         EXPECT_EQ(CallCancel().GetDemandedPhase(1), QString());
         EXPECT_EQ(CallCancel().GetDemandedPhase(2), QString());
         EXPECT_EQ(CallCancel().GetDemandedPhase(3), QStringLiteral("D"));
         EXPECT_EQ(CallCancel().m_callDelay[3], 5);
       }},
      {"a blank or \"-\" is the screen's blank box, no phase, with a signal name or without",
       Screen("0460", {{"CCUNTS00", "PB1.."},
                       {"PDEM1", "A"},
                       {"PDEM1", "-"},
                       {"CCUNTS10", "PB2.."},
                       {"PDEM2", "   "},
                       {"PDEM3", "-"},
                       {"CCUNTS30", "PB4.."},
                       {"PDEM4", "D"}}),
       // The "-" given again is held: the phase it replaced is named.
       GivenAgain("0460", "PDEM1", QStringLiteral("A"), "the file", QStringLiteral("-")),
       [] {
         // Three ways to no phase: unit 0 had A replaced by "-", unit 1 has a name and a blank,
         // and unit 2 has "-" without a name. Only the first gives a line, since there a phase was
         // lost.
         for (int unit : {0, 1, 2}) EXPECT_EQ(CallCancel().GetDemandedPhase(unit), QString()) << unit;
         EXPECT_EQ(CallCancel().GetDemandedPhase(3), QStringLiteral("D"));
       }},
  };
  RunCases(cases);
  // Phase Z on a six-phase junction.
  RunCases({{"Z of six phases", Screen("0460", {{"CCUNTS00", "PB1.."}, {"PDEM1", "Z"}}),
             Kept("0460", "PDEM1", "Z", QStringLiteral("phases A to F"), "no phase"),
             [] { EXPECT_EQ(CallCancel().GetDemandedPhase(0), QString()); }}},
           Structure{6, 0, 4, 2});
}

// ---------------------------------------------------------------- a field given more than once

// A field checked once the whole file is read, given more than once: each
// record is checked against the range the file leaves, every one refused is
// reported in file order with the value the field kept, and the field
// stores the last record it takes, whichever order the file gives them in.
TEST_F(ImportDependentRangesTest, AFieldGivenTwiceKeepsTheLastValueItTakes) {
  // Limits of 3 to 20 for phase B, put before the minimum greens in the first two cases and after
  // them in the third.
  const auto limits = Screen("0110", {{"MNMG10", "3"}, {"MXMG10", "20"}});
  const QString minGreen = MinGreenLimits(3, 20, "B");
  const auto startingLimits = Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}});
  const QString starting = QStringLiteral("2 to 20 (or 0 for none), the starting intergreen handset limits");
  // Names the signal of unit 0 first, so the phase letter is the one thing that can be refused.
  const auto unit = [](const char* first, const char* second) {
    return Screen("0460", {{"CCUNTS00", "PB1.."}, {"PDEM1", first}, {"PDEM1", second}});
  };
  // Each pair is run in both orders and must give the same report and the same value. For Z then
  // B, the line about Z already names phase B as the value kept, so it can be worded only once the
  // later record has been judged. When 30 and 40 are both refused, each line names the held 7.
  const std::vector<Case> cases = {
      {"minimum green 6 then 30", limits + Screen("0110", {{"BMETIM11", "6"}, {"BMETIM11", "30"}}),
       Kept("0110", "BMETIM11", "30", minGreen, "6"), [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 6); }},
      {"minimum green 30 then 6", limits + Screen("0110", {{"BMETIM11", "30"}, {"BMETIM11", "6"}}),
       Kept("0110", "BMETIM11", "30", minGreen, "6"), [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 6); }},
      {"minimum green 30 then 40: both refused, in file order, the value held kept",
       Screen("0110", {{"BMETIM11", "30"}, {"BMETIM11", "40"}}) + limits,
       Kept("0110", "BMETIM11", "30", minGreen, "7") + Kept("0110", "BMETIM11", "40", minGreen, "7"),
       [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 7); }},
      {"starting intergreen 5 then 30", Screen("0150", {{"STRTIG", "5"}, {"STRTIG", "30"}}) + startingLimits,
       Kept("0150", "STRTIG", "30", starting, "5"), [] { EXPECT_EQ(Common().GetStartingIG(), 5); }},
      {"starting intergreen 30 then 5", Screen("0150", {{"STRTIG", "30"}, {"STRTIG", "5"}}) + startingLimits,
       Kept("0150", "STRTIG", "30", starting, "5"), [] { EXPECT_EQ(Common().GetStartingIG(), 5); }},
      {"demanded phase B then Z", unit("B", "Z"),
       Kept("0460", "PDEM1", "Z", QStringLiteral("phases A to D"), "phase B"),
       [] { EXPECT_EQ(CallCancel().GetDemandedPhase(0), QStringLiteral("B")); }},
      {"demanded phase Z then B", unit("Z", "B"),
       Kept("0460", "PDEM1", "Z", QStringLiteral("phases A to D"), "phase B"),
       [] { EXPECT_EQ(CallCancel().GetDemandedPhase(0), QStringLiteral("B")); }},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- screens 80 and 520

TEST_F(ImportDependentRangesTest,
       ATerminationThatNeedsAnAssociatedPhaseAndAHurryCallWithoutAStageAreReported) {
  // A termination of type 1 or 2 needs an associated phase; phase C has type 0 and draws no line.
  // For hurry calls, HURCAL01 is the call input of unit 0 and HURCAL10 the stage of unit 1, so
  // unit 0 has an input without a stage.
  const std::vector<Case> cases = {
      {"terminations 1 and 2 with and without their associated phase",
       Screen("0080", {{"PHASIN01", "1"}, {"PHASIN11", "2"}, {"PHASIN12", "D"}, {"PHASIN21", "0"}}),
       QStringLiteral(
           "Phase A has termination type 1 but no associated phase: give it one on the Phase Type and "
           "Conditions screen\r\n"),
       [] {
         // The type is stored although it is reported: the line asks for the missing phase and
         // refuses nothing.
         EXPECT_EQ(PhaseNo(0).GetTermination(), 1);
         // The letter D is stored as phase index 3.
         EXPECT_EQ(PhaseNo(1).GetAssociatedPhase(), 3);
       }},
      {"a hurry call with a call input and no stage; one with both",
       Screen("0040", {{"HCM", "Y"}}) +
           Screen("0520", {{"HURCAL01", "HC1.."}, {"HURCAL10", "3"}, {"HURCAL11", "HC2.."}}),
       QStringLiteral(
           "Hurry call unit 0 has a call input but no stage: give it one on the Hurry Call screen\r\n"),
       [] {
         // The unit's stage stays at the marker for none, so a missing stage is not mistaken for
         // stage 0.
         EXPECT_EQ(CDHurryCall::GetInstance()->m_stage[0], CDHurryCall::kNoStage);
         EXPECT_EQ(CDHurryCall::GetInstance()->m_stage[1], 3);
       }},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- screens 140 and 180

TEST_F(ImportDependentRangesTest,
       AnIntergreenBetweenPhasesOfOneStageIsRefusedOnceTheLaterScreenGivesTheStages) {
  // IGR01 is the intergreen from phase A to phase B and PHI11 puts phase B in stage 1. Phases that
  // run together in a stage get no intergreen, but screen 0180 follows the intergreens, so the
  // conflict shows up only after they have been read. IGR10 with 199 is refused for the shared
  // stage and not for its size, since A to C takes the same 199.
  const std::vector<Case> cases = {
      {"A and B run in stage 1 (given after them), C in stage 2: A to B and B to A refused, A to C, the "
       "highest, "
       "stored, the records after them stored",
       Screen("0140", {{"IGR01", "5"}, {"IGR10", "199"}, {"IGR02", "199"}, {"IGR20", "1"}, {"IGR03", "0"}}) +
           Screen("0180", {{"PHI10", "1"}, {"PHI11", "1"}, {"PHI22", "1"}, {"FIX23", "1"}}),
       QStringLiteral(
           "Unable to import for Pim screen [0140]  item [IGR01     ]  data [5]: phases A and B both run "
           "in stage 1, so no intergreen was stored\r\n"
           "Unable to import for Pim screen [0140]  item [IGR10     ]  data [199]: phases B and A both "
           "run in stage 1, so no intergreen was stored\r\n"),
       [] {
         const CDInterGreens& intergreens = *CDInterGreens::GetPointer();
         // 255 is what a pair without an intergreen holds, so neither refused value got in.
         EXPECT_EQ(intergreens.GetAt(0, 1), 255);
         EXPECT_EQ(intergreens.GetAt(1, 0), 255);
         EXPECT_EQ(intergreens.GetAt(0, 2), 199);
         EXPECT_EQ(intergreens.GetAt(2, 0), 1);
         // The fixed phase comes from FIX23, the last record of the file, which shows that the two
         // refusals did not stop the import.
         EXPECT_TRUE(CDStages::GetStage(2)->GetFixedPhases()[3] != 0);
       }},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- group G

TEST_F(ImportDependentRangesTest, AJunctionDesignMinimumGreenLiesWithinItsPhasesHandsetLimits) {
  // The G records count phases from 1, so G3 is phase C at index 2. The export gives no handset
  // limits here, so the 3 to 255 each phase holds apply: 3 and 255 are taken, 2 and 0 refused.
  const CILinsigImport& import =
      RunLinsig({QStringLiteral("G1 3"), QStringLiteral("G2 255"), QStringLiteral("G3 2"),
                 QStringLiteral("G4 0"), QStringLiteral("M3 40")});
  // This importer words the line differently: it says that the value held was kept but does not
  // name it, and the item is not padded.
  const auto outside = [](const char* item, const char* value, const char* phase) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is outside %3, so the value held "
               "was kept\r\n")
        .arg(QLatin1String(item), QLatin1String(value), MinGreenLimits(3, 255, phase));
  };
  EXPECT_EQ(import.Errors().toStdString(), (outside("G3", "2", "C") + outside("G4", "0", "D")).toStdString());
  EXPECT_EQ(PhaseNo(0).GetMinGreen(), 3);
  EXPECT_EQ(PhaseNo(1).GetMinGreen(), 255);
  EXPECT_EQ(PhaseNo(2).GetMinGreen(), 7);
  // M3 follows the refused G3 and G4 and belongs to phase C as well; its maximum green is stored
  // although the minimum green was not.
  EXPECT_EQ(PhaseNo(2).GetMaxGreen(0), 40);
  EXPECT_EQ(PhaseNo(3).GetMinGreen(), 7);
}

}  // namespace

/*
 * Sends the fixed-time, manual panel, clock and timer screens through the importer and checks the
 * facility objects they fill. Several tests put screen 0040 in front to switch on the facility
 * that the later records belong to. For the timetable the order of records matters: day, time
 * parts and function are gathered one by one, and a PLAN record then writes them out as an entry.
 * Other records carry their target in the digits of the keyword, and the tests show how those
 * digits become indexes.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/TimeSwitchParams.h"

// Fixed-time, manual-panel, clock and timer screens.
namespace {

using PimPanelClockScreensTest = PimScreenTest;

// The zeros and empty strings are what a test sees if the timetable lookup leaves a member
// unwritten.
struct TimetableEntry {
  std::uint8_t dayType = 0;
  QString time;
  QString description;
  std::uint8_t function = 0;
  std::uint8_t plan = 0;
};

// Wraps the lookup, which returns its result through five output arguments, so that a test can
// read an entry as one value. An entry that was not written is recognised by its empty time.
TimetableEntry Entry(int index) {
  TimetableEntry entry;
  CDMtc::GetPointer()->GetTimeTableEntry(static_cast<std::uint8_t>(index), &entry.dayType, entry.time,
                                         entry.description, &entry.function, &entry.plan);
  return entry;
}

// PLAN140, PLAN150 and PLAN160 write entries 4, 5 and 6. Writing an entry uses up the time parts,
// but the day and the function stay until they are replaced.
TEST_F(PimPanelClockScreensTest, ATimetableEntryIsWrittenByItsPlanRecord) {
  const CPimImport& import = Run(Screen("0040", {{"MTCREQ", "Y"}}) +
                                 Screen("0570", {{"DAY", "2"},
                                                 {"HOUR", "07"},
                                                 {"MIN", "30"},
                                                 {"SEC", "00"},
                                                 {"FNUM", "1"},
                                                 {"PLAN140", "3"},
                                                 // No time: nothing written, day and function carry over.
                                                 {"DAY", "5"},
                                                 {"FNUM", "2"},
                                                 {"PLAN150", "4"},
                                                 {"HOUR", "08"},
                                                 {"MIN", "15"},
                                                 {"SEC", "10"},
                                                 {"PLAN160", "6"},
                                                 {"HOUR", "09"},
                                                 {"PLAN500", "1"}}));
  const TimetableEntry four = Entry(4);
  EXPECT_EQ(four.time, QStringLiteral("07:30:00"));
  EXPECT_EQ(four.dayType, 2);
  EXPECT_EQ(four.function, 1);
  EXPECT_EQ(four.plan, 3);
  EXPECT_TRUE(four.description.isEmpty());
  // No hour, minute or second came after PLAN140, so PLAN150 has no time to write and the entry
  // stays empty.
  EXPECT_TRUE(Entry(5).time.isEmpty());
  const TimetableEntry six = Entry(6);
  EXPECT_EQ(six.time, QStringLiteral("08:15:10"));
  // Day 5 and function 2 were sent before PLAN150 and not repeated, so entry 6 shows that they
  // outlive a plan record that wrote nothing.
  EXPECT_EQ(six.dayType, 5);
  EXPECT_EQ(six.function, 2);
  EXPECT_EQ(six.plan, 6);
  // PLAN500 names no entry that can be written. The message gives the range of timetable screens
  // instead of the one screen that was sent.
  EXPECT_TRUE(import.Errors().contains(RecordError("0570 to 585", "PLAN500", QStringLiteral("1"))));
}

// A clock part is read as a number of its range and held in two digits, as
// the time screens hold it; a part given twice keeps its last accepted value.
TEST_F(PimPanelClockScreensTest, ATimetableTimeHoldsTwoDigitsAPartAndItsLastAcceptedParts) {
  // "0005" and "030" are read as the numbers 5 and 30 and written back as "05" and "30". In the
  // second entry "2.5" is refused, so the 07 accepted before it remains the hour.
  const CPimImport& import = Run(Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "0005"},
                                                                                     {"MIN", "030"},
                                                                                     {"SEC", "00"},
                                                                                     {"FNUM", "1"},
                                                                                     {"PLAN140", "3"},
                                                                                     {"HOUR", "07"},
                                                                                     {"HOUR", "2.5"},
                                                                                     {"MIN", "15"},
                                                                                     {"SEC", "00"},
                                                                                     {"FNUM", "1"},
                                                                                     {"PLAN150", "4"}}));
  EXPECT_EQ(Entry(4).time, QStringLiteral("05:30:00"));
  EXPECT_EQ(Entry(5).time, QStringLiteral("07:15:00"));
  // Equality also proves that the long but valid "0005" and "030" raise no message. The keyword is
  // padded with spaces to ten characters in the text.
  EXPECT_EQ(import.Errors().toStdString(),
            "Unable to import for Pim screen [0570]  item [HOUR      ]  data [2.5]: the value is not a whole "
            "number, "
            "and the field takes 0 to 23, so the value held was kept\r\n");
}

// The first import ends with a full time but no PLAN record. If those parts survived into the
// second import, its lone PLAN140 would write 07:30:00 to entry 4.
TEST_F(PimPanelClockScreensTest, EachImportStartsWithAnEmptyTimetableEntry) {
  Run(Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"}, {"MIN", "30"}, {"SEC", "00"}}));
  StartAfresh();
  Run(Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"PLAN140", "3"}}));
  EXPECT_TRUE(Entry(4).time.isEmpty());
}

TEST_F(PimPanelClockScreensTest, FixedTimeToCurrentMaximumYesClearsBothFlags) {
  Run(Screen("0220", {{"FTOMAX", "Y"}}) +
      Screen("0250", {{"DDPIFT10", "Y"}, {"DDPIFT20", "N"}, {"DDPIFT90", "N"}}));
  const CDFixedTime& fixedTime = *CDFixedTime::GetPointer();
  // The flags run opposite to the answer: "Y" for phase 1 gives 0 in both lists, while "N" for
  // phase 2 gives 1 in both.
  EXPECT_EQ(fixedTime.m_ftMaxDemPhase.at(1), 0);
  EXPECT_EQ(fixedTime.m_ftMaxExtPhase.at(1), 0);
  EXPECT_EQ(fixedTime.m_ftMaxDemPhase.at(2), 1);
  EXPECT_EQ(fixedTime.m_ftMaxExtPhase.at(2), 1);
}

// The same FTDUR2 record has two possible targets. Without linked fixed time it sets the time of
// stage 2; with LFTREQ answered "Y" it sets the time of step 2, and the stage time stays 0.
TEST_F(PimPanelClockScreensTest, StageTimesGoToTheStepsWithLinkedFixedTime) {
  Run(Screen("0230", {{"FTDUR2", "15"}, {"FTORD1", "3"}}));
  EXPECT_EQ(CDFixedTime::GetPointer()->m_time.at(2), 15);
  EXPECT_EQ(CDFixedTime::GetPointer()->m_nextStage.at(1), 3);
  StartAfresh();
  Run(Screen("0040", {{"LFTREQ", "Y"}}) + Screen("0230", {{"FTDUR2", "15"}, {"LFTOR17", "2"}}));
  EXPECT_EQ(CDFixedTime::GetPointer()->m_time.at(2), 0);
  EXPECT_EQ(CDFixedTimeSteps::GetPointer()->GetStepTime(2), 15);
  // Streams are 16 numbers apart here, so 17 is 16 + 1. The manual step-on screen spaces them by
  // 17, which makes the same position entry 18 there.
  EXPECT_EQ(CDFixedTimeSteps::GetPointer()->GetAt(1, 1), 2);  // entry 17: stream 1, step 1
}

TEST_F(PimPanelClockScreensTest, ManualPanelButtonsSwitchesAndAppearance) {
  // Button 3 calls a stage of each stream, as the Manual Panel screen asks.
  Run(Screen("0040", {{"MC", "Y"}}) + Screen("0130", {{"STRM1X0", "Y"}, {"STRM2X2", "Y"}}) +
      Screen("0255", {{"MPADES20", "PED"},
                      {"MPADES21", "CROSSING.."},
                      {"MPADES22", "THIRD"},  // no third stream
                      {"MAPSTG30", "0"},
                      {"MAPSTG31", "2"},
                      {"MPSW12", "Y"},
                      {"MPSW20", "Y"},
                      {"MPSW01", "Y"},  // switches count from 1
                      {"MPLED32", "Y"}}) +
      Screen("0265", {{"OPTALW1", "1"}, {"OPTFCE1", "0"}, {"OPTALW2", "1"}, {"OPTFCE2", "1"}}));
  CDManualMode& manual = *CDManualMode::GetPointer();
  // The texts for the two streams are joined with a comma, and the dots that fill up "CROSSING.."
  // are dropped. The third text has no stream to go to and is left out.
  EXPECT_EQ(manual.GetButtonTitle(2), QStringLiteral("PED,CROSSING"));
  // MAPSTG31 reads as button 3, stream 1, and its value 2 is the stage called.
  EXPECT_EQ(manual.GetButtonCalls(3)->at(1), 2);
  // The first digit of MPSW is the switch, held one lower, and the last digit picks the list:
  // MPSW12 sets entry 0 of m_condSws and MPSW20 entry 1 of m_momentarySws. MPSW01 would be switch
  // 0, so it must leave no mark.
  EXPECT_EQ(manual.m_condSws.at(0), 1);
  EXPECT_EQ(manual.m_momentarySws.at(1), 1);
  EXPECT_EQ(manual.m_dimOverrideSws.at(0), 0);
  EXPECT_EQ(manual.m_condAuxLeds.at(2), 1);
  // Both phases have OPTALW set to 1, so OPTFCE decides between them: 0 gives shown on demand, 1
  // gives always shown.
  EXPECT_EQ(manual.m_phaseAppearance.at(1), CDManualMode::kShownOnDemand);
  EXPECT_EQ(manual.m_phaseAppearance.at(2), CDManualMode::kAlwaysShown);
}

TEST_F(PimPanelClockScreensTest, TimeSwitchEventsAndConditioningTimers) {
  Run(Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0590", {{"EVSTD123", "1"}, {"EVSTD223", "1"}}) +
      Screen("0600", {{"TTSDEF31", "LATE.."}, {"TTSDEF30", "2"}}) +
      Screen("0700", {{"CONDT151", "120"}, {"CONDTG51", "99"}}));
  const CDTimeSwitchParams& events = *CDTimeSwitchParams::GetPointer();
  // The last two digits of EVSTD are the two indexes, and the first digit selects a group of eight
  // for the second index. EVSTD123 lands at 2, 3 and EVSTD223 at 2, 11, which is 3 + 8.
  EXPECT_EQ(events.GetAt(2, 3), 1);
  EXPECT_EQ(events.GetAt(2, 11), 1);
  // The last digit of TTSDEF tells the two fields of event 3 apart: 1 carries the text, stored
  // without its filling dots, and 0 the type. The text may arrive before the type.
  EXPECT_EQ(events.GetEvent(3), QStringLiteral("LATE"));
  EXPECT_EQ(events.GetEventType(3), 2);
  const CDConditioningTimers& timers = *CDConditioningTimers::GetPointer();
  // The timer number is hexadecimal: the 15 in CONDT151 is 16 + 5, timer 21. The value is held as
  // text.
  EXPECT_EQ(timers.GetCndtimersValue(21), QStringLiteral("120"));
  // G is no hexadecimal digit, so the record must be dropped and not fall back to timer 5 through
  // its second digit.
  EXPECT_NE(timers.GetCndtimersValue(5), QStringLiteral("99"));
}

}  // namespace

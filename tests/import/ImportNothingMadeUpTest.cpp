/*
 * Feeds small record files to the Pim and Linsig importers, then compares the error and warning
 * text, and after it the data model, with what is expected. Pim records go in through Run of the
 * base fixture, often from tables handed to RunCases; Linsig records go in through RunLinsig,
 * which adds the header and the end mark. The importers and the data model are reached through
 * static accessors and keep their state after a run, so StartAfresh or StartLinsigAfresh has to
 * come between two imports of one test. Reports are compared whole, so an extra, missing or
 * reordered line fails as surely as a wrong one.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/LinsigImport.h"

// What a file does not give is never made up, and what it gives is never
// dropped without a line: a timetable entry or a clock time without its hour
// or minutes, a phase delay row without its delay, a record numbering a
// phase, stage or row the junction does not have. Each line quotes the
// record as the file holds it and gives the one range its field takes and
// the true reason. The records the formats leave out on purpose stay silent,
// each with its reason.
namespace {

// Copy of one stored timetable entry. An entry that was not written is expected to read back as
// these defaults: an empty time and zeros.
struct TimetableEntry {
  std::uint8_t dayType = 0;
  QString time;
  std::uint8_t function = 0;
  std::uint8_t plan = 0;
};
// The number is the one the report lines use, so Entry(1) is "timetable entry 1". The description
// is fetched because the call needs somewhere to put it, and is then dropped. QString() compares
// equal to any empty string, so a check against it does not tell null from empty.
TimetableEntry Entry(int n) {
  TimetableEntry entry;
  QString description;
  CDMtc::GetInstance()->GetTimeTableEntry(static_cast<std::uint8_t>(n), &entry.dayType, entry.time,
                                          description, &entry.function, &entry.plan);
  return entry;
}

// A phase delay row as "phase from to delay".
QString DelayRow(int row) {
  // Phases are printed by index, so phase A prints as 0, and a row nobody wrote prints as "255 255
  // 255 0". The index is the stored one: Pim row 1 is read with DelayRow(1), but the Linsig lines
  // count rows from 1, so their row 2 is read with DelayRow(1).
  const CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  const auto r = static_cast<std::uint8_t>(row);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(delays.GetDelayPhase(r))
      .arg(delays.GetFromStage(r))
      .arg(delays.GetToStage(r))
      .arg(delays.GetDelay(r));
}

const CDUTCGeneral& Utc() { return *CDUTCGeneral::GetInstance(); }

// The index counts from 0: phase A is 0, B is 1 and C is 2.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }

// Adds the Linsig side to the Pim fixture, together with the builders of the expected report
// lines. The Linsig importer is a second singleton, so this class also takes care of deleting it
// between runs and after each test.
class ImportNothingMadeUpTest : public PimScreenTest {
 protected:
  // One row of a table test: the records to import and everything that must follow from them. An
  // empty errors or warnings string is a demand that nothing is reported, not a field left
  // unchecked.
  struct Case {
    const char* name;
    QStringList records;
    QString errors;  // the whole error report
    QString warnings;
    // Runs after the two reports are compared and looks at the stored data. RunCases calls it
    // without testing it first, and calling an empty std::function throws, so each case has to
    // supply one.
    std::function<void()> check;
  };
  // One structure serves the whole table. Each case starts from a fresh state, so cases do not
  // depend on their order, and since the checks are EXPECT and not ASSERT, one failing case does
  // not stop those after it.
  void RunCases(const std::vector<Case>& cases, Structure structure = Structure()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      StartAfresh();
      const CPimImport& import = Run(c.records, structure);
      // Compared as std::string because GoogleTest prints that as readable text and shows a line
      // by line difference for long reports, which it does not do for a QString.
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      EXPECT_EQ(import.Warnings().toStdString(), c.warnings.toStdString());
      c.check();
    }
  }
  // Builds the 0040 screen that switches facilities on. It goes in front of the screens that
  // depend on it: without MTCREQ, for example, the 0570 records are passed over in silence, and a
  // test expecting an error there would see none.
  static QStringList Facilities(std::initializer_list<Item> flags) { return Screen("0040", flags); }

  // The junction-design export: six phases, the stages given (last index
  // + 1), three streams.
  CILinsigImport& RunLinsig(const QStringList& records, int stages = 5) {
    QByteArray bytes;
    // The A003 record carries the last stage index and not the count: the default of 5 stages is
    // written as "A003 4", and a call with 3 stages writes "A003 2".
    const QStringList header = {QStringLiteral("A002 3"), QStringLiteral("A003 %1").arg(stages - 1),
                                QStringLiteral("A004 6")};
    // The tested records stand between the header and the EOF line, because the data ends at the
    // EOF mark and anything after it is not read. Each line is closed with CR and LF.
    for (const QString& line : header + records + QStringList{QStringLiteral("EOF")})
      bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    // The caller gets a reference to this singleton, so its reports have to be read before the
    // next StartLinsigAfresh deletes it.
    CILinsigImport* import = CILinsigImport::GetInstance();
    // EXPECT and not ASSERT, since GoogleTest allows ASSERT only in functions returning void. A
    // failed preparation is therefore recorded and the import is still attempted.
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.DAT"), file);
    return *import;
  }
  // StartAfresh is the reset the Pim tests use on its own; a Linsig run also needs its importer
  // deleted, so that reports of an earlier run cannot appear in the next comparison.
  void StartLinsigAfresh() {
    CILinsigImport::DeleteInstance();
    StartAfresh();
  }
  // Removes the Linsig importer before the base class clears up, so that the next test does not
  // begin with this one's reports. The call to the base version has to stay, as overriding
  // replaces it.
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }

  // Gives the error line expected from the Pim importer. The keyword is padded to ten characters,
  // so "HOUR" appears as [HOUR      ]. All four texts go into one arg call, which fills the places
  // in a single pass, so a percent sign inside a quoted value is not taken for a place to fill.
  static QString Line(const char* screen, const char* keyword, const QString& value, const QString& rest) {
    return QStringLiteral("Unable to import for Pim screen [%1]  item [%2]  data [%3]: %4\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), value, rest);
  }
  // The Linsig counterpart of Line. It differs in leaving the item unpadded, so "J024" appears as
  // [J024].
  static QString LinsigLine(const char* item, const QString& value, const QString& rest) {
    return QStringLiteral("Unable to import for Linsig item [%1]  data [%2]: %3\r\n")
        .arg(QLatin1String(item), value, rest);
  }
};

// ---------------------------------------------------------------- 1: clock times

TEST_F(ImportNothingMadeUpTest, ATimetableEntryIsWrittenOnlyWithTheHourAndMinutesItsRecordsGive) {
  // The time clock has to be switched on first, or the 0570 records below would be left out
  // without a line.
  const QStringList clock = Facilities({{"MTCREQ", "Y"}});
  // An entry is the run of records that its PLAN record ends, and the PLAN keyword gives the entry
  // number: PLAN110 closes entry 1 and PLAN120 closes entry 2. For this reason a missing HOUR or
  // MIN is reported against the PLAN record, where it first becomes certain that the value will
  // not come.
  const std::vector<Case> cases = {
      {"no HOUR: the entry is not written, and its day and function carry over to the next",
       clock + Screen("0570", {{"DAY", "2"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"FNUM", "1"},
                               {"PLAN110", "3"},
                               {"HOUR", "08"},
                               {"MIN", "00"},
                               {"SEC", "00"},
                               {"PLAN120", "4"}}),
       Line("0570", "PLAN110", QStringLiteral("3"),
            QStringLiteral("timetable entry 1 has no HOUR value, so it was not imported")),
       QString(),
       [] {
         // The records before PLAN110 hold minutes and seconds but no hour, so neither the time
         // nor plan 3 may reach entry 1.
         EXPECT_EQ(Entry(1).time, QString());
         EXPECT_EQ(Entry(1).plan, 0);
         EXPECT_EQ(Entry(2).time, QStringLiteral("08:00:00"));
         // Day 2 and function 1 were given only once, ahead of the PLAN110 that was turned down.
         // They still apply to entry 2, so refusing an entry must not clear them.
         EXPECT_EQ(Entry(2).dayType, 2);
         EXPECT_EQ(Entry(2).function, 1);
         EXPECT_EQ(Entry(2).plan, 4);
       }},
      {"no MIN: the entry is not written",
       clock + Screen("0570", {{"HOUR", "07"}, {"SEC", "00"}, {"DAY", "2"}, {"FNUM", "1"}, {"PLAN110", "3"}}),
       Line("0570", "PLAN110", QStringLiteral("3"),
            QStringLiteral("timetable entry 1 has no MIN value, so it was not imported")),
       QString(), [] { EXPECT_EQ(Entry(1).time, QString()); }},
      {"neither HOUR nor MIN", clock + Screen("0570", {{"SEC", "15"}, {"PLAN110", "3"}}),
       Line("0570", "PLAN110", QStringLiteral("3"),
            QStringLiteral("timetable entry 1 has no HOUR, MIN value, so it was not imported")),
       QString(), [] { EXPECT_EQ(Entry(1).time, QString()); }},
      {"no SEC: the entry is written as the time screens take an hour and minutes, and said",
       clock + Screen("0570", {{"HOUR", "07"}, {"MIN", "30"}, {"DAY", "2"}, {"FNUM", "1"}, {"PLAN110", "3"}}),
       QString(),
       QStringLiteral(
           "Pim screen [0570]  item [PLAN110   ]  data [3]: timetable entry 1 has no SEC value, so its "
           "time was taken as 07:30:00, as the time screens take an hour and minutes alone\r\n"),
       [] {
         // Seconds are the one part that may be filled in: HOUR 07 and MIN 30 give 07:30:00, and a
         // warning tells the user so. A missing hour or minute is an error instead.
         EXPECT_EQ(Entry(1).time, QStringLiteral("07:30:00"));
         EXPECT_EQ(Entry(1).dayType, 2);
         EXPECT_EQ(Entry(1).plan, 3);
       }},
      {"no PLAN between two entries: the records given again in the entry are named, the later held; "
       "records no PLAN ends are said",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"DAY", "2"},
                               {"HOUR", "08"},
                               {"MIN", "15"},
                               {"SEC", "00"},
                               {"DAY", "3"},
                               {"FNUM", "1"},
                               {"PLAN120", "4"},
                               {"HOUR", "09"},
                               {"MIN", "00"}}),
       GivenAgain("0570", "HOUR", QStringLiteral("07"), "the same timetable entry", QStringLiteral("08")) +
           GivenAgain("0570", "MIN", QStringLiteral("30"), "the same timetable entry", QStringLiteral("15")) +
           GivenAgain("0570", "SEC", QStringLiteral("00"), "the same timetable entry", QStringLiteral("00")) +
           GivenAgain("0570", "DAY", QStringLiteral("2"), "the same timetable entry", QStringLiteral("3")) +
           Line("0570", "HOUR", QStringLiteral("09"),
                QStringLiteral(
                    "no PLAN record ends the timetable entry this record begins, so the entry was not "
                    "imported")),
       QString(),
       [] {
         // PLAN120 takes the later of each repeated record, hence 08:15:00 and day 3. SEC gets its
         // line too, though both of its values are 00: the repetition is reported, not the
         // difference. The closing HOUR 09 and MIN 00 meet no PLAN and give one line, quoted at
         // HOUR, the first record of that run.
         EXPECT_EQ(Entry(2).time, QStringLiteral("08:15:00"));
         EXPECT_EQ(Entry(2).dayType, 3);
       }},
  };
  RunCases(cases);
}

// Covers an hour that is present but cannot be used, as against one that is absent. Such an hour
// is reported against its own HOUR record, with the reason and the fate of the entry in the same
// line.
TEST_F(ImportNothingMadeUpTest, ARefusedHourLeavesItsEntryUnwrittenAndSaysSo) {
  const struct {
    const char* hour;
    const char* reason;
  } hours[] = {
      {"2.5", "the value is not a whole number, and the field takes 0 to 23"},
      {"24", "the value is outside 0 to 23"},
      {"  ", "the value is not a number, and the field takes 0 to 23"},
      {"7x", "the value is not written as a plain number and reads as 7, which is outside 0 to 23"},
  };
  for (const auto& h : hours) {
    SCOPED_TRACE(h.hour);
    StartAfresh();
    const CPimImport& import =
        Run(Facilities({{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", QLatin1String(h.hour)},
                                                            {"MIN", "30"},
                                                            {"SEC", "00"},
                                                            {"DAY", "1"},
                                                            {"FNUM", "1"},
                                                            {"PLAN110", "2"}}));
    if (QByteArray(h.hour) == "7x") {
      // A number that goes on after its digits is read as that number: 7 is
      // an hour, with a warning, and the entry is written.
      EXPECT_EQ(import.Errors().toStdString(), "");
      EXPECT_EQ(Entry(1).time, QStringLiteral("07:30:00"));
      continue;
    }
    // Only this one line may appear. The entry also lacks an hour by the time PLAN110 is reached,
    // but the refused record has already accounted for that, so no second line about a missing
    // HOUR follows.
    EXPECT_EQ(import.Errors().toStdString(),
              Line("0570", "HOUR", QLatin1String(h.hour),
                   QLatin1String(h.reason) + QStringLiteral(", so timetable entry 1 was not imported"))
                  .toStdString());
    // The other records of the entry are valid (day 1, function 1, plan 2), yet they must all stay
    // out along with the time. Half an entry would be a setting the file never gave.
    const TimetableEntry entry = Entry(1);
    EXPECT_EQ(entry.time, QString());
    EXPECT_EQ(entry.dayType, 0);
    EXPECT_EQ(entry.function, 0);
    EXPECT_EQ(entry.plan, 0);
  }
  // Given again and taken, the hour is the entry's; the refused one is said
  // to have kept it.
  StartAfresh();
  // The end of a refused record's line depends on what follows it. HOUR 24 alone would cost the
  // entry, but HOUR 06 comes before PLAN110, so the line says a value was kept and the entry is
  // written as 06:30:00.
  const CPimImport& again = Run(
      Facilities({{"MTCREQ", "Y"}}) +
      Screen(
          "0570",
          {{"HOUR", "24"}, {"HOUR", "06"}, {"MIN", "30"}, {"SEC", "00"}, {"FNUM", "1"}, {"PLAN110", "2"}}));
  EXPECT_EQ(again.Errors().toStdString(),
            Line("0570", "HOUR", QStringLiteral("24"),
                 QStringLiteral("the value is outside 0 to 23, so the value held was kept"))
                .toStdString());
  EXPECT_EQ(Entry(1).time, QStringLiteral("06:30:00"));
}

TEST_F(ImportNothingMadeUpTest, ASyncTimeIsWrittenOnlyWithTheHourAndMinutesItsRecordsGive) {
  // Plays the part MTCREQ plays for the timetable: the 0795 records are tested on a site that has
  // the UTC facility.
  const QStringList utc = Facilities({{"UTC", "Y"}});
  // Unlike a timetable entry, a sync time has no closing record to quote. The line about a missing
  // part quotes an hour or minute record that is there: RTCMIN when RTCHR is missing, RTCHR when
  // RTCMIN is missing. A refused part is quoted itself.
  const std::vector<Case> cases = {
      {"no RTCHR: the sync time is not written",
       utc + Screen("0795", {{"RTCDAY", "2"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCMIN", QStringLiteral("30"),
            QStringLiteral("the sync time has no RTCHR value, so it was not imported")),
       QString(),
       [] {
         // The time not imported leaves its day as it was too.
         EXPECT_EQ(Utc().GetSyncTime(), QStringLiteral("00:00:00"));
         // RTCDAY 2 was valid and came first, so this holds only if the day is stored together
         // with its time and not as soon as it is read.
         EXPECT_EQ(Utc().GetSyncDay(), 0);
       }},
      {"no RTCMIN: the sync time is not written",
       utc + Screen("0795", {{"RTCDAY", "2"}, {"RTCHR", "03"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCHR", QStringLiteral("03"),
            QStringLiteral("the sync time has no RTCMIN value, so it was not imported")),
       QString(), [] { EXPECT_EQ(Utc().GetSyncTime(), QStringLiteral("00:00:00")); }},
      {"no RTCONSEC: the confirm time is written as the time screens take an hour and minutes, and said",
       utc + Screen("0795", {{"RTCONDAY", "3"}, {"RTCONHR", "23"}, {"RTCONMIN", "45"}}), QString(),
       QStringLiteral(
           "Pim screen [0795]  item [RTCONHR   ]  data [23]: the sync confirm time has no RTCONSEC "
           "value, so its time was taken as 23:45:00, as the time screens take an hour and minutes "
           "alone\r\n"),
       [] { EXPECT_EQ(Utc().GetSyncConfirmTime(), QStringLiteral("23:45:00")); }},
      {"a refused RTCHR: the sync time is not written, and the line says so",
       utc + Screen("0795", {{"RTCDAY", "2"}, {"RTCHR", "2.5"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCHR", QStringLiteral("2.5"),
            QStringLiteral(
                "the value is not a whole number, and the field takes 0 to 23, so the sync time was not "
                "imported")),
       QString(), [] { EXPECT_EQ(Utc().GetSyncTime(), QStringLiteral("00:00:00")); }},
      {"a time without its day record is a time alone, as one whose day is not set",
       utc + Screen("0795", {{"RTCHR", "03"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}), QString(), QString(),
       [] {
         // A missing day does not hold the time back, in contrast to a missing hour or minute.
         // Neither report gets a line for it.
         EXPECT_EQ(Utc().GetSyncTime(), QStringLiteral("03:30:00"));
         EXPECT_EQ(Utc().GetSyncDay(), CDUTCGeneral::kEveryDay);
       }},
  };
  RunCases(cases);
}

// A signal is a run of records its BUS record ends: one that no BUS record
// ends is said, and the next signal takes nothing of it.
TEST_F(ImportNothingMadeUpTest, ASignalThatNoBusRecordEndsIsSaidAndTheNextTakesNothingOfIt) {
  // Three runs: DETA is cut short when the next INP begins a new signal, DETB is closed by BUS,
  // and DETC is cut short by the end of the data. The two unfinished ones are each reported at
  // their INP record.
  const CPimImport& import = Run(Screen("0390", {{"INP", "DETA"},
                                                 {"INV", "Y"},
                                                 {"PHD", "A"},
                                                 {"INP", "DETB"},
                                                 {"PHD", "B"},
                                                 {"BUS", "."},
                                                 {"INP", "DETC"},
                                                 {"PHD", "C"}}));
  const QString notEnded =
      QStringLiteral("no BUS record ends the signal this record begins, so the signal was not imported");
  EXPECT_EQ(import.Errors().toStdString(), (Line("0390", "INP", QStringLiteral("DETA"), notEnded) +
                                            Line("0390", "INP", QStringLiteral("DETC"), notEnded))
                                               .toStdString());
  // Phases A and C were named only by the unfinished signals, so they must have no demand input,
  // while phase B has the one from DETB.
  EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QString());
  // The phase holds the input name with a "#" in front, while the input line below is looked up by
  // the bare name.
  EXPECT_EQ(PhaseNo(1).GetVADemInput(0), QStringLiteral("#DETB"));
  EXPECT_EQ(PhaseNo(2).GetVADemInput(0), QString());
  const CDInOut* detb = CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETB"));
  // ASSERT here, because the pointer is dereferenced next and a null one would crash the test
  // program instead of failing the test.
  ASSERT_NE(detb, nullptr);
  EXPECT_EQ(detb->GetInv(), 0) << "DETA's inversion is not DETB's";
  // An unfinished signal may not leave an input line behind either, even one that no phase uses.
  EXPECT_EQ(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETA")), nullptr);
}

// ---------------------------------------------------------------- 2: phase delays

TEST_F(ImportNothingMadeUpTest, APhaseDelayRowIsNeverWrittenWithADelayTheFileDidNotGive) {
  // In these keywords the last digit picks the field (0 phase, 1 from stage, 2 to stage, 3 delay)
  // and the digits before it pick the row, so APHDE110 to APHDE113 fill row 1 and APHDE123 is the
  // delay of row 2. A missing delay is quoted at the row's first record, a refused one at the
  // delay record itself.
  const std::vector<Case> cases = {
      {"a row of phase, stages and no delay is not written",
       Screen("0160", {{"APHDE110", "A"},
                       {"APHDE111", "0"},
                       {"APHDE112", "3"},
                       {"APHDE113", "10"},
                       {"APHDE120", "D"},
                       {"APHDE121", "3"},
                       {"APHDE122", "0"}}),
       Line("0160", "APHDE120", QStringLiteral("D"),
            QStringLiteral("phase delay row 2 has no APHDE123 value, so it was not imported")),
       QString(),
       [] {
         // A, 0, 3 and 10 are stored as "0 0 3 10". The complete row 1 is imported although row 2
         // of the same screen is turned down.
         EXPECT_EQ(DelayRow(1), QStringLiteral("0 0 3 10"));
         // Phase D and stages 3 and 0 were valid but must not be stored: with them in place the
         // row would read as a real delay of 0.
         EXPECT_EQ(DelayRow(2), QStringLiteral("255 255 255 0"));
       }},
      {"a refused delay: the row is not written, and the line says so",
       Screen("0160", {{"APHDE110", "A"}, {"APHDE111", "0"}, {"APHDE112", "3"}, {"APHDE113", "256"}}),
       Line("0160", "APHDE113", QStringLiteral("256"),
            QStringLiteral("the value is outside 0 to 255, so phase delay row 1 was not imported")),
       QString(), [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
      {"a delay given again and refused keeps the one taken",
       Screen(
           "0160",
           {{"APHDE110", "A"}, {"APHDE111", "0"}, {"APHDE112", "3"}, {"APHDE113", "5"}, {"APHDE113", "abc"}}),
       Line("0160", "APHDE113", QStringLiteral("abc"),
            QStringLiteral(
                "the value is not a number, and the field takes 0 to 255, so the value held was kept")),
       QString(), [] { EXPECT_EQ(DelayRow(1), QStringLiteral("0 0 3 5")); }},
      {"a row that names nothing needs no delay", Screen("0160", {{"APHDE120", "-"}, {"APHDE121", "-1"}}),
       QString(), QString(), [] { EXPECT_EQ(DelayRow(2), QStringLiteral("255 255 255 0")); }},
  };
  RunCases(cases);
}

TEST_F(ImportNothingMadeUpTest, AJunctionDesignDelayRowIsNeverWrittenWithADelayTheFileDidNotGive) {
  // Three ways for a delay to be unusable: one past the top of the range, no text at all, and a
  // fraction. Each must cost the row, and each has its own reason text.
  for (const char* delay : {"256", "", "2.5"}) {
    SCOPED_TRACE(delay);
    StartLinsigAfresh();
    // The field order differs from the Pim screen: within J021 to J024 the stages come first, then
    // the phase in J023 and the delay in J024.
    const CILinsigImport& import =
        RunLinsig({QStringLiteral("J021 1"), QStringLiteral("J022 2"), QStringLiteral("J023 C"),
                   QStringLiteral("J024 ") + QLatin1String(delay)});
    const QString reason =
        QByteArray(delay) == "256" ? QStringLiteral("the value is outside 0 to 255")
        : QByteArray(delay) == "2.5"
            ? QStringLiteral("the value is not a whole number, and the field takes 0 to 255")
            : QStringLiteral("the value is not a number, and the field takes 0 to 255");
    EXPECT_EQ(import.Errors().toStdString(),
              LinsigLine("J024", QLatin1String(delay),
                         reason + QStringLiteral(", so phase delay row 2 was not imported"))
                  .toStdString());
    // The report calls this row 2, counting from 1; it is stored at index 1.
    EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0"));
  }
  // A delay given again and refused: the row keeps the delay written before.
  StartLinsigAfresh();
  // The first J024 completes the row, so the second one has something to fall back on. The same
  // value 256 that cost the row above now costs only itself.
  const CILinsigImport& again =
      RunLinsig({QStringLiteral("J021 1"), QStringLiteral("J022 2"), QStringLiteral("J023 C"),
                 QStringLiteral("J024 7"), QStringLiteral("J024 256")});
  EXPECT_EQ(again.Errors().toStdString(),
            LinsigLine("J024", QStringLiteral("256"),
                       QStringLiteral("the value is outside 0 to 255, so the value held was kept"))
                .toStdString());
  // Phase C is index 2, the stages are 1 and 2, and the delay is the 7 given first.
  EXPECT_EQ(DelayRow(1), QStringLiteral("2 1 2 7"));
}

// ---------------------------------------------------------------- 3: record numbers outside the junction

TEST_F(ImportNothingMadeUpTest, AJunctionDesignRecordOfPhaseZeroOrAStageOrRowOutsideIsSaid) {
  // With three stages, K records count them 1 to 3 while C records count them 0 to 2, so K0104 and
  // C3 both name one stage too many and K0001 one too few. In J records the last digit is the
  // field and the rest is the row: J004 is row 0 and J1214 is row 121. Each field of a bad row
  // gets its own line, which makes eight lines for the two rows.
  const CILinsigImport& import = RunLinsig(
      {QStringLiteral("G0 9"), QStringLiteral("K0001 P"), QStringLiteral("K0104 P"), QStringLiteral("C3 A"),
       QStringLiteral("J001 1"), QStringLiteral("J002 2"), QStringLiteral("J003 A"), QStringLiteral("J004 5"),
       QStringLiteral("J1211 1"), QStringLiteral("J1212 2"), QStringLiteral("J1213 A"),
       QStringLiteral("J1214 5"), QStringLiteral("H0002 5")},
      3);
  // Shared by G0 and H0002. The second names two phases, 0 and 2, and the 0 alone is enough to
  // turn it down.
  const QString phaseZero = QStringLiteral(
      "the record number names phase 0, and the phases are numbered from 1, so the record was not imported");
  const auto row = [](int number) {
    return QStringLiteral(
               "the record number names phase delay row %1, outside rows 1 to 120, so the record was not "
               "imported")
        .arg(number);
  };
  EXPECT_EQ(
      import.Errors().toStdString(),
      (LinsigLine("G0", QStringLiteral("9"), phaseZero) +
       LinsigLine(
           "K0001", QStringLiteral("P"),
           QStringLiteral(
               "the record number names stage 0, outside stages 1 to 3, so the record was not imported")) +
       LinsigLine(
           "K0104", QStringLiteral("P"),
           QStringLiteral(
               "the record number names stage 4, outside stages 1 to 3, so the record was not imported")) +
       LinsigLine(
           "C3", QStringLiteral("A"),
           QStringLiteral(
               "the record number names stage 3, outside stages 0 to 2, so the record was not imported")) +
       LinsigLine("J001", QStringLiteral("1"), row(0)) + LinsigLine("J002", QStringLiteral("2"), row(0)) +
       LinsigLine("J003", QStringLiteral("A"), row(0)) + LinsigLine("J004", QStringLiteral("5"), row(0)) +
       LinsigLine("J1211", QStringLiteral("1"), row(121)) +
       LinsigLine("J1212", QStringLiteral("2"), row(121)) +
       LinsigLine("J1213", QStringLiteral("A"), row(121)) +
       LinsigLine("J1214", QStringLiteral("5"), row(121)) +
       LinsigLine("H0002", QStringLiteral("5"), phaseZero))
          .toStdString());
  EXPECT_EQ(import.Warnings().toStdString(), "");
  // Every row is searched, not only the first and last, since a row number out of range could end
  // up in some other row if it were wrapped or clamped.
  for (int r = 0; r < static_cast<int>(CDPhaseDelays::kRows); ++r)
    EXPECT_EQ(DelayRow(r), QStringLiteral("255 255 255 0")) << r;
  // The two K records were marked P, so a move stored under a wrong stage would show as a
  // restriction somewhere in this table of three by three stages.
  for (int from = 0; from < 3; ++from)
    for (int to = 0; to < 3; ++to)
      EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(from, to), CDProAltIgnore::kNoRestriction);
}

// The records the formats leave out on purpose: each stores nothing and
// adds no line, the reason beside it.
TEST_F(ImportNothingMadeUpTest, TheRecordsTheFormatsLeaveOutOnPurposeStaySilent) {
  // Each record is run alone, so that a line or a stored value can be put down to it. The reason
  // doubles as the trace text of a failure.
  const struct {
    const char* record;
    const char* reason;
  } junctionDesign[] = {
      {"B01 anything", "group B holds nothing the configuration keeps"},
      {"G7 9",
       "a phase past the header's count: the export gives records of phases the junction does not have"},
      {"D7 Far side", "the same, a phase type description"},
      {"H0701 5", "the same, an intergreen from a phase past the count"},
      {"H0102 0", "an intergreen of 0 is the export's empty cell"},
      {"H0101 0", "the diagonal's empty cell"},
      {"K0102 X", "a move not marked P is no move, whatever stages it names"},
      {"K0009 X", "the same"},
      {"J021 -1", "a row naming no stages and no delay holds nothing back (the export's row of a phase)"},
      {"C1 -", "a stage without fixed phases, its none written as a lone \"-\" as in every phase field"},
      {"C2", "the same, its value left out"},
  };
  StartLinsigAfresh();
  RunLinsig({});
  // The saved text of an export with nothing but its header. Comparing whole saved texts shows any
  // stored value, including ones no check here would think of reading.
  const QByteArray plainExport = doc_.SavedText();
  for (const auto& r : junctionDesign) {
    SCOPED_TRACE(r.reason);
    StartLinsigAfresh();
    QStringList records{QLatin1String(r.record)};
    // The J row is completed with a "to" stage of 255, the valid phase F (the sixth of six) and a
    // delay of 255. The row is silent because it names no stages, not because fields are missing.
    if (QByteArray(r.record).startsWith("J02"))
      records << QStringLiteral("J022 255") << QStringLiteral("J023 F") << QStringLiteral("J024 255");
    const CILinsigImport& import = RunLinsig(records);
    EXPECT_EQ(import.Errors().toStdString(), "") << r.record;
    EXPECT_EQ(import.Warnings().toStdString(), "") << r.record;
    // (A phase delay record makes the phase delays, empty.)
    if (QByteArray(r.record).startsWith("J"))
      for (int row = 0; row < static_cast<int>(CDPhaseDelays::kRows); ++row)
        EXPECT_EQ(DelayRow(row), QStringLiteral("255 255 255 0")) << row;
    else
      EXPECT_EQ(doc_.SavedText().toStdString(), plainExport.toStdString()) << r.record;
  }
  const QStringList clock = Facilities({{"MTCREQ", "Y"}});
  // The same idea for the Pim screens. Here each case needs its own comparison text, because the
  // screen's header by itself can already change what is saved.
  const struct {
    // Records used in both runs of a case, so the facility they switch on does not show up as a
    // difference. Left empty where the silence comes from the site lacking the facility.
    QStringList base;
    QStringList records;
    const char* reason;
  } siteFile[] = {
      {{}, Screen("0215", {{"ANYTHING", "2.5"}}), "a screen no handler takes"},
      {{},
       Screen("0060", {{"NAMES0", "North"}, {"NAMES40", "South"}}),
       "names are numbered from 1 to the phases"},
      {{}, Screen("0080", {{"PHASIN91", "3"}}), "a phase digit past the phases"},
      {{}, Screen("0095", {{"CONFPH04", "1"}}), "a conflict with a dummy phase: only real phases conflict"},
      {{},
       Screen("0570", {{"HOUR", "25"}, {"PLAN110", "77"}}),
       "the clock screens of a site without the time clock"},
      {{},
       Screen("0201", {{"MNV020", "999"}, {"MXV021", "x"}}),
       "the CLF group offsets of a site without non-base-time CLF"},
      {{}, Screen("0205", {{"MINGO0", "999"}}), "the CLF offset ranges of a site without non-base-time CLF"},
      {{}, Screen("0266", {{"STEP0001", "99"}}), "the step-on stages of a site without manual step-on"},
      {clock, Screen("0570", {{"HOUR", "..."}, {"MIN", "..."}, {"SEC", "..."}, {"PLAN110", "..."}}),
       "an unused timetable entry, all padding"},
      {clock,
       Screen("0570",
              {{"DAY", "0"}, {"HOUR", ".."}, {"MIN", ".."}, {"SEC", ".."}, {"FNUM", "0"}, {"PLAN110", "0"}}),
       "an unused timetable entry, its time padded and its numbers 0: an entry without a time is not "
       "written"},
      {clock, Screen("0570", {{"DAY", "3"}, {"FNUM", "1"}, {"PLAN4F0", "5"}}),
       "the same, the last entry, its time records left out"},
      {{},
       Screen("0160", {{"APHDE110", "....."}, {"APHDE113", "....."}}),
       "an unused phase delay row, all padding"},
      {{},
       Screen("0390", {{"INP", "....."}, {"PHD", "A"}, {"BUS", "."}}),
       "a signal without a name is no signal"},
  };
  for (const auto& r : siteFile) {
    SCOPED_TRACE(r.reason);
    // The screen's header alone makes the screen's data, as it stands.
    StartAfresh();
    // The first record of a screen is its header, so this run has the screen without its items.
    // Four real phases and one dummy phase are what give the table its meaning: digit 4 in
    // CONFPH04 is the dummy phase, and digit 9 in PHASIN91 is past the phases.
    Run(r.base + QStringList{r.records.front()}, Structure{4, 1, 4, 2});
    const QByteArray without = doc_.SavedText();
    StartAfresh();
    const CPimImport& import = Run(r.base + r.records, Structure{4, 1, 4, 2});
    EXPECT_EQ(import.Errors().toStdString(), "");
    EXPECT_EQ(import.Warnings().toStdString(), "");
    // Equal texts show that the items added nothing to what the header alone leaves behind.
    EXPECT_EQ(doc_.SavedText().toStdString(), without.toStdString());
  }
}

// ---------------------------------------------------------------- 4: loop spacing

TEST_F(ImportNothingMadeUpTest, TheLoopSpacingIsAYesOrNoReadFromTheText) {
  // A text that names neither spacing is read as the 3.05 m one, and said.
  const struct {
    // A "12" is looked for anywhere in the text, so "120" and "ft 12" count as the 12 foot
    // spacing. "3.66" contains no 12 and so gives the 3.05 m spacing with a warning, though it is
    // the metric size of the larger one.
    const char* value;
    // 1 stands for the 3.66 m spacing and 0 for the 3.05 m one.
    std::uint8_t spacing366;
    // Whether a warning is expected. Dots and "@" pass as a value left unset and give 0 quietly,
    // while blanks give the same 0 with a warning.
    bool said;
  } cases[] = {{"12", 1, false},  {"10", 0, false},  {".....", 0, false}, {"@", 0, false},
               {"3.66", 0, true}, {"120", 1, false}, {"ft 12", 1, false}, {"  ", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    StartAfresh();
    const CPimImport& import =
        Run(Facilities({{"SMD", "Y"}}) + Screen("0940", {{"LPSPAC", QLatin1String(c.value)}}));
    EXPECT_EQ(CDSdeSa::GetInstance()->GetLoopSpacing366(), c.spacing366);
    EXPECT_EQ(import.Errors().toStdString(), "");
    EXPECT_EQ(import.Warnings().toStdString(),
              c.said ? QStringLiteral(
                           "Pim screen [0940]  item [LPSPAC    ]  data [%1]: the value names neither the 12 "
                           "foot (3.66 m) nor the 10 foot (3.05 m) loop spacing, so the loop spacing was "
                           "taken as 3.05 m\r\n")
                           .arg(QLatin1String(c.value))
                           .toStdString()
                     : std::string());
  }
}

// ---------------------------------------------------------------- 5: what each line says

TEST_F(ImportNothingMadeUpTest, ALineQuotesTheValueAsTheFileHoldsIt) {
  // Values that would look different after a trip through a number: "0005" would come back as 5
  // and "0x10" could come back as 16. The line has to show the original characters.
  for (const char* value : {"0005", "0x10", "A0x1B"}) {
    SCOPED_TRACE(value);
    StartLinsigAfresh();
    const CILinsigImport& import = RunLinsig({QStringLiteral("C0 ") + QLatin1String(value)});
    QString others = QLatin1String(value);
    // Takes out the phase letters these values contain, leaving what the line should complain
    // about: "A0x1B" becomes "0x1". A new value using another phase letter needs that letter
    // removed here too.
    others.remove(u'A').remove(u'B');
    EXPECT_EQ(
        import.Errors().toStdString(),
        LinsigLine(
            "C0", QLatin1String(value),
            QStringLiteral("the characters %1 name no phase, so only the phases of the letters were imported")
                .arg(others))
            .toStdString());
  }
}

TEST_F(ImportNothingMadeUpTest, ALineSaysWhatWasKept) {
  // DV 140 is accepted first, so the refused "abc" has a value to fall back on, and the line must
  // name that value and not merely say that something was kept.
  const CPimImport& import = Run(Screen("0030", {{"DIM", "Y"}, {"DV", "140"}, {"DV", "abc"}}));
  EXPECT_EQ(
      import.Errors().toStdString(),
      Line("0030", "DV", QStringLiteral("abc"),
           QStringLiteral("the dimming voltage is none of 160, 140, 120, 154, 27.5, so the dimming voltage "
                          "held, 140, was kept"))
          .toStdString());
  EXPECT_EQ(CDConfigGeneral::GetInstance()->GetDimming(), QStringLiteral("140"));
}

// A field whose range depends on others names that one range whatever kept
// the value out: a fraction, a number past the field's own range, text.
TEST_F(ImportNothingMadeUpTest, AFieldNamesTheOneRangeItTakes) {
  // The range text is written once and used for all three refusals, which is the point of the
  // test: a fraction, a number too large and plain text must all name the same limits, with the
  // lower one at 3 and not 0.
  const QString minGreen = QStringLiteral("3 to 255, the minimum green handset limits of phase A");
  // A good value comes first on both fields, then the bad ones. A number outside the range ends
  // with the value kept, 9 or 5, while a fraction or text ends with "the value held was kept".
  const CPimImport& import =
      Run(Screen("0110", {{"BMETIM01", "9"}, {"BMETIM01", "2.5"}, {"BMETIM01", "256"}, {"BMETIM01", "abc"}}) +
          Screen("0150", {{"STRTIG", "5"}, {"STRTIG", "2.5"}, {"STRTIG", "256"}}) +
          Screen("0201", {{"MNV010", "2"}, {"MXV011", "9"}}));
  // The 0 stands apart from the range: it is allowed and means none, while 1 lies outside.
  const QString starting = QStringLiteral("2 to 9 (or 0 for none), the starting intergreen handset limits");
  EXPECT_EQ(
      import.Errors().toStdString(),
      (Line("0110", "BMETIM01", QStringLiteral("2.5"),
            QStringLiteral(
                "the value is not a whole number, and the field takes %1, so the value held was kept")
                .arg(minGreen)) +
       Line("0110", "BMETIM01", QStringLiteral("256"),
            QStringLiteral("the value is outside %1, so the value kept is 9").arg(minGreen)) +
       Line("0110", "BMETIM01", QStringLiteral("abc"),
            QStringLiteral("the value is not a number, and the field takes %1, so the value held was kept")
                .arg(minGreen)) +
       Line("0150", "STRTIG", QStringLiteral("2.5"),
            QStringLiteral(
                "the value is not a whole number, and the field takes %1, so the value held was kept")
                .arg(starting)) +
       Line("0150", "STRTIG", QStringLiteral("256"),
            QStringLiteral("the value is outside %1, so the value kept is 5").arg(starting)))
          .toStdString());
  // The first value of each field has survived every refusal after it.
  EXPECT_EQ(PhaseNo(0).GetMinGreen(), 9);
  EXPECT_EQ(CDPhaseCom::GetInstance()->GetStartingIG(), 5);
}

TEST_F(ImportNothingMadeUpTest, ALineGivesTheTrueReason) {
  // No earlier CONDT110 record exists, so the value kept is the one the timer had before the
  // import. Unlike a timetable hour, a refused timer value leaves nothing else unwritten.
  const CPimImport& timer = Run(Screen("0700", {{"CONDT110", "2.5"}}));
  EXPECT_EQ(
      timer.Errors().toStdString(),
      Line("0700", "CONDT110", QStringLiteral("2.5"),
           QStringLiteral(
               "the value is not a whole number, and the field takes 0 to 255, so the value held was kept"))
          .toStdString());
  StartAfresh();
  // With a single phase, CONFPH02 reads as phases A and C, and C does not exist. In CONFPH0G the G
  // is no hexadecimal digit, so no phase can be named at all and the reason has to be a different
  // one.
  const CPimImport& conflict =
      Run(Screen("0095", {{"CONFPH02", "1"}, {"CONFPH0G", "1"}}), Structure{1, 0, 1, 1});
  EXPECT_EQ(conflict.Errors().toStdString(),
            (Line("0095", "CONFPH02", QStringLiteral("1"),
                  QStringLiteral("the keyword names phase C, and the junction's phases are A, so the record "
                                 "was not imported")) +
             Line("0095", "CONFPH0G", QStringLiteral("1"),
                  QStringLiteral("the keyword does not end in the hexadecimal digits of two phases, so the "
                                 "record was not imported")))
                .toStdString());
  StartAfresh();
  // The 32 real phases take three aspect drives each, 96 in all, which leaves room for no switched
  // sign, so even one is too many.
  const CPimImport& signs = Run(Screen("0050", {{"SS ", "1"}}), Structure{32, 0, 1, 1});
  EXPECT_EQ(signs.Errors().toStdString(),
            Line("0050", "SS ", QStringLiteral("1"),
                 QStringLiteral(
                     "the 32 real phases take 96 of the 96 aspect drives, so no more than 0 switched signs "
                     "fit, and the switched signs held were kept"))
                .toStdString());
  EXPECT_EQ(CDSiteData::GetInstance()->GetNoSwitchedSigns(), 0);
}

TEST_F(ImportNothingMadeUpTest, AFailedPreparationSaysWhereTheDataEnds) {
  // A blank header count gives no count.
  PlainTextFile& site =
      OpenLines({Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("  ")),
                 Record(QStringLiteral("0001"), QStringLiteral("DUMPHAS"), QStringLiteral("0")),
                 Record(QStringLiteral("0001"), QStringLiteral("STAGES"), QStringLiteral("2")),
                 Record(QStringLiteral("0001"), QStringLiteral("NUMSTRM"), QStringLiteral("1"))});
  // Prepare is called directly because this header is meant to fail. The counts after REALPHAS are
  // valid, so the blank one is the sole cause.
  EXPECT_FALSE(CPimImport::GetInstance()->Prepare(site));
  EXPECT_EQ(
      CPimImport::GetInstance()->FailureCause(),
      QStringLiteral("The header record REALPHAS on line 1 gives no count: the count must be 1 to 32."));
  file_.Close();
  // Prepares one Linsig file with a new importer and returns the cause of the failure. The file of
  // the call before is closed first, as all calls share file_. The return type is deduced as a
  // plain value, so the text is a copy that outlives the importer, which the next call deletes.
  const auto prepared = [this](const QByteArray& bytes) {
    CILinsigImport::DeleteInstance();
    file_.Close();
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    EXPECT_FALSE(CILinsigImport::GetInstance()->Prepare(file));
    return CILinsigImport::GetInstance()->FailureCause();
  };
  // The A004 record is there but its value is blank, which must be told apart from a record that
  // is not found.
  EXPECT_EQ(prepared("A002 1\r\nA003 1\r\nA004 \r\nEOF\r\n"),
            QStringLiteral("The header record A004 on line 3 gives no count: the count must be 1 to 32."));
  // Data that stops at a line ending in EOF is named there, with the lines after it.
  EXPECT_EQ(prepared("A002 1\r\nA003 1\r\nD1 NORTHEOF\r\nA004 4\r\n\r\nG1 7\r\n"),
            QStringLiteral(
                "The header record A004 was not found: the data ends at the EOF mark on line 3, and the 2 "
                "lines of the file after it are not read."));
  // Here the EOF mark is the last line of the file, so the text says where the file ends and
  // mentions no unread lines.
  EXPECT_EQ(prepared("A002 1\r\nA003 1\r\nEOF\r\n"),
            QStringLiteral("The header record A004 was not found: the file ends at line 3."));
}

}  // namespace

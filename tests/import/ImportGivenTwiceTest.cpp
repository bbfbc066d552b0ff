/*
 * Runs small site files and junction-design exports that repeat, blank out or misplace records,
 * and compares the complete error and warning texts with expected ones, then checks what the data
 * model holds. Site-file cases go through RunCases and exports through RunLinsigCases; both start
 * afresh for each case, because the importers and the data model are singletons that would carry
 * values over. The helpers near the top turn stored rows and times into short strings, so one
 * comparison covers several fields. The line helpers compose the expected report, whose order and
 * spacing have to match exactly.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/CallCancel.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/LinsigImport.h"

// A record given twice in its group, a row of another group, a blank value
// and the end of an export's data never cost a value without a line: the
// record given again is named and the later value held, a blank never
// replaces a value given before, a delay record of a row outside its group
// is refused, a delay row without its phase is not written, a sync time not
// imported leaves its day as it was, the records after an export's EOF are
// counted, an intergreen between phases of one stage is left out by both
// importers, and every line gives its reason and quotes the record.
namespace {

// One timetable entry as the clock facility returns it, with zeros and an empty time until Entry
// fills it.
struct TimetableEntry {
  std::uint8_t dayType = 0;
  QString time;
  std::uint8_t function = 0;
  std::uint8_t plan = 0;
};
// Reads entry n through the out-parameters of GetTimeTableEntry. The description is fetched
// because the call asks for it and is then dropped, since no case checks it.
TimetableEntry Entry(int n) {
  TimetableEntry entry;
  QString description;
  CDMtc::GetInstance()->GetTimeTableEntry(static_cast<std::uint8_t>(n), &entry.dayType, entry.time,
                                          description, &entry.function, &entry.plan);
  return entry;
}

// A phase delay row as "phase from to delay".
QString DelayRow(int row) {
  // Phase A from stage 1 to stage 2 with a delay of 7 reads "0 1 2 7". A row that was never
  // written reads "255 255 255 0", which is how the cases show that nothing was stored.
  const CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  const auto r = static_cast<std::uint8_t>(row);
  return QStringLiteral("%1 %2 %3 %4")
      .arg(delays.GetDelayPhase(r))
      .arg(delays.GetFromStage(r))
      .arg(delays.GetToStage(r))
      .arg(delays.GetDelay(r));
}

const CDUTCGeneral& Utc() { return *CDUTCGeneral::GetInstance(); }
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
// Day and time are joined so that one comparison shows whether a refused time left the day alone
// as well. Before any import they read "0 00:00:00".
QString SyncDayAndTime() { return QStringLiteral("%1 %2").arg(Utc().GetSyncDay()).arg(Utc().GetSyncTime()); }
QString ConfirmDayAndTime() {
  return QStringLiteral("%1 %2").arg(Utc().GetSyncConfirmDay()).arg(Utc().GetSyncConfirmTime());
}

// Holds two kinds of case, one for each importer. Both compare the report as a whole, so an
// additional line fails a case just as a missing one does.
class ImportGivenTwiceTest : public PimScreenTest {
 protected:
  // Warnings are kept apart from errors, because a value may be stored with a remark, as the loop
  // spacing is, without counting as an error.
  struct Case {
    const char* name;
    QStringList records;
    QString errors;  // the whole error report
    QString warnings;
    std::function<void()> check;
  };
  void RunCases(const std::vector<Case>& cases, Structure structure = Structure()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Without this, a value from the case before could pass for one that this case's records
      // stored.
      StartAfresh();
      const CPimImport& import = Run(c.records, structure);
      // Converted to std::string so that gtest prints the two texts readably when they differ.
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      EXPECT_EQ(import.Warnings().toStdString(), c.warnings.toStdString());
      c.check();
    }
  }
  static QStringList Facilities(std::initializer_list<Item> flags) { return Screen("0040", flags); }

  // The junction-design export: six phases, five stages (indexes 0 to 4),
  // three streams, ended by its EOF line unless the lines give their own.
  struct LinsigCase {
    const char* name;
    QStringList records;
    QString errors;
    std::function<void()> check;
    // Set by the cases that test the end of the data and so bring their own EOF line. Otherwise
    // RunLinsig adds one after the records.
    bool ownEnd = false;
  };
  CILinsigImport& RunLinsig(const QStringList& records, bool ownEnd = false) {
    QByteArray bytes;
    const QStringList header = {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 6")};
    for (const QString& line :
         header + records + (ownEnd ? QStringList() : QStringList{QStringLiteral("EOF")}))
      bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    CILinsigImport* import = CILinsigImport::GetInstance();
    // Prepare must come before Import. The check does not stop the function, as an ASSERT macro
    // cannot be used where a reference is returned.
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.DAT"), file);
    return *import;
  }
  void RunLinsigCases(const std::vector<LinsigCase>& cases) {
    for (const LinsigCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Deleted before the fresh start, so GetInstance in RunLinsig makes a new importer whose
      // error text is empty. This also ends the life of the importer that the previous case
      // referred to.
      CILinsigImport::DeleteInstance();
      StartAfresh();
      const CILinsigImport& import = RunLinsig(c.records, c.ownEnd);
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      c.check();
    }
  }
  // The last case's importer is still alive at this point, so it is deleted before the base cleans
  // up.
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }

  // An error line of the site-file importer. The keyword is padded to ten columns, and the value
  // is quoted as the file gave it, blanks included. All four strings go into one arg call, so a
  // percent sign in a value is not read as a marker.
  static QString Line(const char* screen, const char* keyword, const QString& value, const QString& rest) {
    return QStringLiteral("Unable to import for Pim screen [%1]  item [%2]  data [%3]: %4\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), value, rest);
  }
  // The form of a warning: the same fields without "Unable to import for", as a value was stored
  // after all.
  static QString Note(const char* screen, const char* keyword, const QString& value, const QString& rest) {
    return QStringLiteral("Pim screen [%1]  item [%2]  data [%3]: %4\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), value, rest);
  }
  // The export importer does not pad its item, so G1 appears as "[G1]". A record with no value is
  // quoted with empty brackets.
  static QString LinsigLine(const char* item, const QString& value, const QString& rest) {
    return QStringLiteral("Unable to import for Linsig item [%1]  data [%2]: %3\r\n")
        .arg(QLatin1String(item), value, rest);
  }
  // Completes a line that quotes the earlier record, the one that was lost, and names the value
  // that took its place. The group says how far a repetition counts: within one timetable entry,
  // one signal or the whole file.
  static QString Again(const char* group, const QString& later) {
    return QStringLiteral(
               "the record is given again later in %1, with the value [%2], which replaces this value")
        .arg(QLatin1String(group), later);
  }
  // The reverse of Again: the line quotes the later, blank record and names the earlier value,
  // which stays.
  static QString NoValue(const QString& earlier, const char* group) {
    return QStringLiteral(
               "the record gives no value, and the value [%1] given before in %2 is held, so the record was "
               "not imported")
        .arg(earlier, QLatin1String(group));
  }
};

// ---------------------------------------------------------------- 1: a record given twice

TEST_F(ImportGivenTwiceTest, ATimetableRecordGivenTwiceInItsEntryIsNamedAndTheLaterHeld) {
  // The timetable cases put this facility record before the entries of screen 0570.
  const QStringList clock = Facilities({{"MTCREQ", "Y"}});
  const QString entry = QStringLiteral("the same timetable entry");
  // Records gather into an entry until a PLAN record ends it and names its number; PLAN110 is
  // entry 1. With HOUR 07 and then 08 the entry reads 08:30:00 and the line quotes 07. In the
  // third case the repeated HOUR, MIN and others draw no line, because the first PLAN110 closed
  // their entry; the one loss reported is that entry as a whole.
  const std::vector<Case> cases = {
      {"HOUR twice",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"HOUR", "08"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"DAY", "2"},
                               {"FNUM", "1"},
                               {"PLAN110", "3"}}),
       Line("0570", "HOUR", QStringLiteral("07"), Again("the same timetable entry", QStringLiteral("08"))),
       QString(), [] { EXPECT_EQ(Entry(1).time, QStringLiteral("08:30:00")); }},
      {"MIN, SEC, DAY and FNUM twice",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"DAY", "2"},
                               {"FNUM", "1"},
                               {"MIN", "45"},
                               {"SEC", "15"},
                               {"DAY", "3"},
                               {"FNUM", "2"},
                               {"PLAN110", "3"}}),
       Line("0570", "MIN", QStringLiteral("30"), Again("the same timetable entry", QStringLiteral("45"))) +
           Line("0570", "SEC", QStringLiteral("00"),
                Again("the same timetable entry", QStringLiteral("15"))) +
           Line("0570", "DAY", QStringLiteral("2"), Again("the same timetable entry", QStringLiteral("3"))) +
           Line("0570", "FNUM", QStringLiteral("1"), Again("the same timetable entry", QStringLiteral("2"))),
       QString(),
       [] {
         // The hour was given once and stays 07, while minutes, seconds, day and function come
         // from the second round. Their lines follow the order of the records that were replaced.
         EXPECT_EQ(Entry(1).time, QStringLiteral("07:45:15"));
         EXPECT_EQ(Entry(1).dayType, 3);
         EXPECT_EQ(Entry(1).function, 2);
       }},
      {"two entries ended by PLAN110: the earlier is named, the later held",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"DAY", "2"},
                               {"FNUM", "1"},
                               {"PLAN110", "3"},
                               {"HOUR", "09"},
                               {"MIN", "00"},
                               {"SEC", "00"},
                               {"DAY", "4"},
                               {"FNUM", "1"},
                               {"PLAN110", "5"}}),
       Line("0570", "PLAN110", QStringLiteral("3"),
            QStringLiteral(
                "a later entry ends with the same record, so timetable entry 1 holds that entry and "
                "the one this record ends was not imported")),
       QString(),
       [] {
         // Time, day and plan all come from the second entry, so nothing of the first is mixed
         // into it.
         EXPECT_EQ(Entry(1).time, QStringLiteral("09:00:00"));
         EXPECT_EQ(Entry(1).dayType, 4);
         EXPECT_EQ(Entry(1).plan, 5);
       }},
      {"PLAN110 given again with no entry before it",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"FNUM", "1"},
                               {"PLAN110", "3"},
                               {"PLAN110", "6"}}),
       Line("0570", "PLAN110", QStringLiteral("6"),
            QStringLiteral("timetable entry 1 was ended before by the same record, and no time record comes "
                           "before this one, so the record was not imported")),
       QString(), [] { EXPECT_EQ(Entry(1).plan, 3); }},
      {"a blank HOUR never replaces the hour given",
       clock + Screen("0570", {{"HOUR", "07"},
                               {"HOUR", "  "},
                               {"MIN", "30"},
                               {"SEC", "00"},
                               {"FNUM", "1"},
                               {"PLAN110", "3"}}),
       Line("0570", "HOUR", QStringLiteral("  "), NoValue(QStringLiteral("07"), "the same timetable entry")),
       QString(), [] { EXPECT_EQ(Entry(1).time, QStringLiteral("07:30:00")); }},
  };
  RunCases(cases);
  (void)entry;
}

TEST_F(ImportGivenTwiceTest, ASyncTimeDelayRowSignalOrUnitRecordGivenTwiceIsNamedAndTheLaterHeld) {
  // The group differs by record: a repeated PHD counts within its signal, which runs from INP to
  // BUS, while sync times, delay rows and call/cancel units count over the whole file. RTCDAY 2, 5
  // and then a blank gives two lines, one for the replaced 2 and one for the blank, and the day
  // stays 5. A BUS straight after another BUS has no signal to end and is refused, yet the signal
  // after it is still imported.
  const std::vector<Case> cases = {
      {"RTCHR twice",
       Facilities({{"UTC", "Y"}}) +
           Screen("0795",
                  {{"RTCDAY", "2"}, {"RTCHR", "03"}, {"RTCHR", "04"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCHR", QStringLiteral("03"), Again("the file", QStringLiteral("04"))), QString(),
       [] { EXPECT_EQ(SyncDayAndTime(), QStringLiteral("2 04:30:00")); }},
      {"RTCDAY twice, then blank",
       Facilities({{"UTC", "Y"}}) + Screen("0795", {{"RTCDAY", "2"},
                                                    {"RTCDAY", "5"},
                                                    {"RTCDAY", " "},
                                                    {"RTCHR", "03"},
                                                    {"RTCMIN", "30"},
                                                    {"RTCSEC", "00"}}),
       Line("0795", "RTCDAY", QStringLiteral("2"), Again("the file", QStringLiteral("5"))) +
           Line("0795", "RTCDAY", QStringLiteral(" "), NoValue(QStringLiteral("5"), "the file")),
       QString(), [] { EXPECT_EQ(SyncDayAndTime(), QStringLiteral("5 03:30:00")); }},
      {"a delay record given twice",
       Screen(
           "0160",
           {{"APHDE110", "A"}, {"APHDE111", "1"}, {"APHDE112", "2"}, {"APHDE113", "5"}, {"APHDE113", "7"}}),
       Line("0160", "APHDE113", QStringLiteral("5"), Again("the file", QStringLiteral("7"))), QString(),
       [] { EXPECT_EQ(DelayRow(1), QStringLiteral("0 1 2 7")); }},
      {"a record of one signal given twice",
       Screen("0390", {{"INP", "DETA"}, {"PHD", "A"}, {"PHD", "B"}, {"BUS", "."}}),
       Line("0390", "PHD", QStringLiteral("A"), Again("the same signal", QStringLiteral("B"))), QString(),
       [] {
         // Phase A must not keep the signal from the replaced record, or DETA would demand both
         // phases.
         EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QString());
         EXPECT_EQ(PhaseNo(1).GetVADemInput(0), QStringLiteral("#DETA"));
       }},
      {"a BUS record with no INP record before it",
       Screen("0390", {{"INP", "DETA"}, {"BUS", "."}, {"BUS", "3"}, {"INP", "DETB"}, {"BUS", "."}}),
       Line("0390", "BUS", QStringLiteral("3"),
            QStringLiteral(
                "no INP record begins the signal this record ends, so the record was not imported")),
       QString(),
       [] { EXPECT_NE(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETB")), nullptr); }},
      {"a call/cancel unit's name given twice, then blank",
       Screen("0460", {{"CCUNTS00", "PB1.."}, {"CCUNTS00", "PB2.."}, {"CCUNTS00", "   "}}),
       Line("0460", "CCUNTS00", QStringLiteral("PB1.."), Again("the file", QStringLiteral("PB2.."))) +
           Line("0460", "CCUNTS00", QStringLiteral("   "), NoValue(QStringLiteral("PB2.."), "the file")),
       QString(),
       [] {
         // The name is held without its trailing dots. An input line exists for PB2 and none for
         // PB1, so the replaced name left no unused input behind.
         EXPECT_EQ(CDCallCancel::GetInstance()->GetSignalName(0), QStringLiteral("PB2"));
         EXPECT_NE(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("PB2")), nullptr);
         EXPECT_EQ(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("PB1")), nullptr);
       }},
  };
  RunCases(cases);
}

TEST_F(ImportGivenTwiceTest, AJunctionDesignRecordGivenTwiceIsNamedAndTheLaterHeld) {
  // Exports have no group in this wording; the marker is filled in each case with the value that
  // won.
  const QString later =
      QStringLiteral("the record is given again later, with the value [%1], which replaces this value");
  // J011 and J012 are the stages a delay runs from and to, J013 its phase and J014 the delay in
  // seconds or steps as given, so J011 2, J012 3, J013 C and J014 4 read "2 2 3 4" in row 0. A
  // repeated count is the exception to the later value winning: the junction has already been
  // built from A004 6, so the 7 is refused.
  const std::vector<LinsigCase> cases = {
      {"J011 twice",
       {QStringLiteral("J011 1"), QStringLiteral("J011 2"), QStringLiteral("J012 3"),
        QStringLiteral("J013 C"), QStringLiteral("J014 4")},
       LinsigLine("J011", QStringLiteral("1"), later.arg(QStringLiteral("2"))),
       [] { EXPECT_EQ(DelayRow(0), QStringLiteral("2 2 3 4")); }},
      {"J014 twice",
       {QStringLiteral("J011 1"), QStringLiteral("J012 3"), QStringLiteral("J013 C"),
        QStringLiteral("J014 4"), QStringLiteral("J014 6")},
       LinsigLine("J014", QStringLiteral("4"), later.arg(QStringLiteral("6"))),
       [] { EXPECT_EQ(DelayRow(0), QStringLiteral("2 1 3 6")); }},
      {"a stage's fixed phases given twice: the later held",
       {QStringLiteral("C1 AB"), QStringLiteral("C1 C")},
       LinsigLine("C1", QStringLiteral("AB"), later.arg(QStringLiteral("C"))),
       [] {
         // The second C1 replaces the set and does not add to it: A and B are cleared and only C
         // is fixed.
         const ByteArray& fixed = CDStages::GetStage(1)->GetFixedPhases();
         EXPECT_EQ(fixed[0], 0);
         EXPECT_EQ(fixed[1], 0);
         EXPECT_EQ(fixed[2], 1);
       }},
      {"a minimum green given, then blank",
       {QStringLiteral("G1 9"), QStringLiteral("G1")},
       LinsigLine(
           "G1", QString(),
           QStringLiteral("the record gives no value, and the value [9] given before is held, so the record "
                          "was not imported")),
       [] { EXPECT_EQ(PhaseNo(0).GetMinGreen(), 9); }},
      {"a header count given again",
       {QStringLiteral("A004 7")},
       LinsigLine(
           "A004", QStringLiteral("7"),
           QStringLiteral("the header record is given again, and the junction was built from the count 6, "
                          "so this record was not imported")),
       [] { EXPECT_EQ(CDPhases::NumPhases(), 6); }},
  };
  RunLinsigCases(cases);
}

// ---------------------------------------------------------------- 2, 3: phase delay rows

TEST_F(ImportGivenTwiceTest, ADelayRecordOfRowDigitFIsRefusedAndNeverStoredOnTheNextGroupsRow) {
  // A group holds 15 rows, digits 0 to E, and group 2 starts at row 15 with APHDE200. Digit F of
  // group 1 would count to 0 + 15 = 15 as well, so its records would land on the row of another
  // group if they were not refused.
  const QString refused = QStringLiteral(
      "the keyword names row digit F, outside row digits 0 to E, so the record was not imported");
  // The first case gives both spellings and expects row 15 to hold only what the APHDE20x records
  // say. The second gives digit F alone and expects the row to stay unwritten.
  const std::vector<Case> cases = {
      {"APHDE1F0 to APHDE1F3 beside row 15's own records",
       Screen("0160", {{"APHDE1F0", "B"},
                       {"APHDE1F1", "1"},
                       {"APHDE1F2", "2"},
                       {"APHDE1F3", "9"},
                       {"APHDE200", "C"},
                       {"APHDE201", "0"},
                       {"APHDE202", "3"},
                       {"APHDE203", "4"}}),
       Line("0160", "APHDE1F0", QStringLiteral("B"), refused) +
           Line("0160", "APHDE1F1", QStringLiteral("1"), refused) +
           Line("0160", "APHDE1F2", QStringLiteral("2"), refused) +
           Line("0160", "APHDE1F3", QStringLiteral("9"), refused),
       QString(), [] { EXPECT_EQ(DelayRow(15), QStringLiteral("2 0 3 4")); }},
      {"APHDE1F0 alone", Screen("0160", {{"APHDE1F0", "B"}, {"APHDE1F3", "9"}}),
       Line("0160", "APHDE1F0", QStringLiteral("B"), refused) +
           Line("0160", "APHDE1F3", QStringLiteral("9"), refused),
       QString(), [] { EXPECT_EQ(DelayRow(15), QStringLiteral("255 255 255 0")); }},
  };
  RunCases(cases);
}

TEST_F(ImportGivenTwiceTest, ADelayRowWithoutAValidPhaseIsNotWrittenAndSaysSo) {
  // The reason for a row that has stages or a delay but no phase to apply them to.
  const QString noPhase =
      QStringLiteral("phase delay row 1 names no delayed phase, so the phase delay row was not written");
  // The whole row is left out, even where its stages and delay are valid, and one line reports it.
  // That line quotes the phase record if there is one, otherwise the record that is there, as with
  // the lone delay of 5. A phase out of range gets its own reason instead. Where every record is
  // blank or an unset value, nothing was lost and no line appears.
  const std::vector<Case> cases = {
      {"phase 0",
       Screen("0160", {{"APHDE110", "0"}, {"APHDE111", "1"}, {"APHDE112", "2"}, {"APHDE113", "3"}}),
       Line("0160", "APHDE110", QStringLiteral("0"), noPhase), QString(),
       [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
      {"phase -",
       Screen("0160", {{"APHDE110", "-"}, {"APHDE111", "1"}, {"APHDE112", "2"}, {"APHDE113", "3"}}),
       Line("0160", "APHDE110", QStringLiteral("-"), noPhase), QString(),
       [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
      {"a refused phase",
       Screen("0160", {{"APHDE110", "Z"}, {"APHDE111", "1"}, {"APHDE112", "2"}, {"APHDE113", "3"}}),
       Line("0160", "APHDE110", QStringLiteral("Z"),
            QStringLiteral("the value is outside phases A to D, so phase delay row 1 was not imported")),
       QString(), [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
      {"a delay alone", Screen("0160", {{"APHDE113", "5"}}),
       Line("0160", "APHDE113", QStringLiteral("5"), noPhase), QString(),
       [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
      {"a row that names nothing stays silent",
       Screen("0160", {{"APHDE110", " "}, {"APHDE111", "-1"}, {"APHDE112", "255"}, {"APHDE113", "255"}}),
       QString(), QString(), [] { EXPECT_EQ(DelayRow(1), QStringLiteral("255 255 255 0")); }},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- 4: call/cancel units

TEST_F(ImportGivenTwiceTest, ABlankCallCancelSignalNameGivesALine) {
  // No name was given before, so the reason differs from that of a blank following a value. The
  // call delay of 3 after it adds no line of its own.
  const CPimImport& import = Run(Screen("0460", {{"CCUNTS10", "  "}, {"CCUNTS11", "3"}}));
  EXPECT_EQ(import.Errors().toStdString(),
            Line("0460", "CCUNTS10", QStringLiteral("  "),
                 QStringLiteral("the signal name is blank, so call/cancel unit 1 was given no signal name"))
                .toStdString());
  EXPECT_EQ(CDCallCancel::GetInstance()->GetSignalName(1), QString());
}

// ---------------------------------------------------------------- 5: sync times

TEST_F(ImportGivenTwiceTest, ASyncTimeNotImportedLeavesItsDayAsItWas) {
  // The sync time cases put the UTC facility record before screen 0795.
  const QStringList utc = Facilities({{"UTC", "Y"}});
  const QString untouched = QStringLiteral("0 00:00:00");
  // Day and time are stored together or not at all, so in the refused cases the day must still be
  // 0. The line quotes the refused record or the first one given: RTCMIN when the hour is missing,
  // RTCDAY when it stands alone. Missing seconds are not listed among the missing values. A day of
  // dots counts as not given, and a time without a day is stored with day 7, as the last case
  // shows.
  const std::vector<Case> cases = {
      {"no RTCHR", utc + Screen("0795", {{"RTCDAY", "7"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCMIN", QStringLiteral("30"),
            QStringLiteral("the sync time has no RTCHR value, so it was not imported")),
       QString(), [untouched] { EXPECT_EQ(SyncDayAndTime(), untouched); }},
      {"a refused RTCHR",
       utc + Screen("0795", {{"RTCDAY", "3"}, {"RTCHR", "25"}, {"RTCMIN", "30"}, {"RTCSEC", "00"}}),
       Line("0795", "RTCHR", QStringLiteral("25"),
            QStringLiteral("the value is outside 0 to 23, so the sync time was not imported")),
       QString(), [untouched] { EXPECT_EQ(SyncDayAndTime(), untouched); }},
      {"the confirm time without RTCONMIN", utc + Screen("0795", {{"RTCONDAY", "5"}, {"RTCONHR", "12"}}),
       Line("0795", "RTCONHR", QStringLiteral("12"),
            QStringLiteral("the sync confirm time has no RTCONMIN value, so it was not imported")),
       QString(), [untouched] { EXPECT_EQ(ConfirmDayAndTime(), untouched); }},
      {"a day alone", utc + Screen("0795", {{"RTCDAY", "3"}}),
       Line("0795", "RTCDAY", QStringLiteral("3"),
            QStringLiteral("the sync time has no RTCHR, RTCMIN value, so it was not imported")),
       QString(), [untouched] { EXPECT_EQ(SyncDayAndTime(), untouched); }},
      {"a day left unset and no time: nothing given", utc + Screen("0795", {{"RTCDAY", "...."}}), QString(),
       QString(), [untouched] { EXPECT_EQ(SyncDayAndTime(), untouched); }},
      {"minutes before the hour are taken",
       utc + Screen("0795", {{"RTCMIN", "30"}, {"RTCHR", "06"}, {"RTCSEC", "00"}}), QString(), QString(),
       [] { EXPECT_EQ(SyncDayAndTime(), QStringLiteral("7 06:30:00")); }},
  };
  RunCases(cases);
}

TEST_F(ImportGivenTwiceTest, ATimetableEntryTakesItsRecordsInAnyOrderAsTheSyncTimeDoes) {
  StartAfresh();
  // The minutes and seconds come before the hour, so HOUR cannot be what opens an entry. The day,
  // function and plan then follow as usual.
  const CPimImport& import = Run(
      Facilities({{"MTCREQ", "Y"}}) +
      Screen("0570",
             {{"MIN", "30"}, {"SEC", "15"}, {"HOUR", "06"}, {"DAY", "2"}, {"FNUM", "1"}, {"PLAN110", "3"}}));
  EXPECT_EQ(import.Errors().toStdString(), "");
  EXPECT_EQ(Entry(1).time, QStringLiteral("06:30:15"));
  EXPECT_EQ(Entry(1).dayType, 2);
}

// ---------------------------------------------------------------- 6: the end of an export's data

TEST_F(ImportGivenTwiceTest, RecordsAfterAnExportsEndOfDataAreCountedInALine) {
  const std::vector<LinsigCase> cases = {
      {"a description ending in EOF",
       {QStringLiteral("D2 SouthEOF"), QStringLiteral("G1 9"), QStringLiteral("G2 9"), QStringLiteral("EOF")},
       QStringLiteral(
           "The data ends at the EOF that ends line 4, so the record of that line, \"D2 SouthEOF\", and "
           "the 2 records of the file after it were not imported.\r\n"),
       [] {
         // The record whose own text ended the data is lost too, so phase B has no description.
         EXPECT_EQ(PhaseNo(1).GetTypeDesc(), QString());
         EXPECT_NE(PhaseNo(0).GetMinGreen(), 9);
       },
       true},
      {"a lone EOF line",
       {QStringLiteral("G1 8"), QStringLiteral("EOF"), QString(), QStringLiteral("G2 9"),
        QStringLiteral("  ")},
       QStringLiteral(
           "The data ends at the EOF line on line 5, and the 1 records of the file after it were not "
           "imported.\r\n"),
       [] { EXPECT_EQ(PhaseNo(0).GetMinGreen(), 8); },
       true},
      {"nothing after the EOF line",
       {QStringLiteral("G1 8"), QStringLiteral("EOF"), QStringLiteral("  ")},
       QString(),
       [] {},
       true},
  };
  RunLinsigCases(cases);
}

// ---------------------------------------------------------------- 7: intergreens within one stage

TEST_F(ImportGivenTwiceTest, AnIntergreenBetweenPhasesOfOneStageIsLeftOutByBothImporters) {
  const QString within = QStringLiteral("phases A and B both run in stage 1, so no intergreen was stored");
  // H0102 is the intergreen from the first phase to the second, and C1 AB fixes both in stage 1.
  // The result is the same whether the stage comes before or after the intergreen, so the check
  // cannot be made while H0102 is being read. H0103 shares no stage with C and is stored.
  const std::vector<LinsigCase> cases = {
      {"fixed phases before",
       {QStringLiteral("C1 AB"), QStringLiteral("H0102 6"), QStringLiteral("H0103 5")},
       LinsigLine("H0102", QStringLiteral("6"), within),
       [] {
         EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 1), 255);
         EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 2), 5);
       }},
      {"fixed phases after",
       {QStringLiteral("H0102 6"), QStringLiteral("C1 AB")},
       LinsigLine("H0102", QStringLiteral("6"), within),
       [] { EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 1), 255); }},
  };
  RunLinsigCases(cases);
  // A site file's fixed phases run in their stage too.
  CILinsigImport::DeleteInstance();
  // The export cases leave stages and intergreens behind that would spoil this check, so the data
  // model is cleared before the site file is run.
  StartAfresh();
  const CPimImport& import =
      Run(Screen("0140", {{"IGR01", "6"}}) + Screen("0180", {{"FIX10", "1"}, {"FIX11", "1"}}));
  EXPECT_EQ(import.Errors().toStdString(), Line("0140", "IGR01", QStringLiteral("6"), within).toStdString());
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 1), 255);
}

// ---------------------------------------------------------------- 8: loop spacing

TEST_F(ImportGivenTwiceTest, ALoopSpacingTextNamingNeitherSpacingSaysWhatWasStored) {
  const QString neither = QStringLiteral(
      "the value names neither the 12 foot (3.66 m) nor the 10 foot (3.05 m) loop spacing, so the loop "
      "spacing "
      "was taken as 3.05 m");
  const QStringList speed = Facilities({{"SMD", "Y"}});
  // None of these is a known spelling, not even "3.66", although the message mentions that figure.
  // Each gives a warning and not an error, because a spacing is stored: 3.05 m, with the flag at
  // 0.
  for (const char* value : {"Y", "YES", "3.66", "  "}) {
    SCOPED_TRACE(value);
    StartAfresh();
    const CPimImport& import = Run(speed + Screen("0940", {{"LPSPAC", QLatin1String(value)}}));
    EXPECT_EQ(import.Warnings().toStdString(),
              Note("0940", "LPSPAC", QLatin1String(value), neither).toStdString());
    EXPECT_EQ(CDSdeSa::GetInstance()->m_isLoopSpacing366, 0);
  }
  // These three are accepted without a remark: 12 sets the flag, while 10 and the unset ".." leave
  // it at 0.
  for (const char* value : {"12", "10", ".."}) {
    SCOPED_TRACE(value);
    StartAfresh();
    const CPimImport& import = Run(speed + Screen("0940", {{"LPSPAC", QLatin1String(value)}}));
    EXPECT_EQ(import.Warnings().toStdString(), "");
    // The value is wrapped in a QByteArray because comparing two char pointers with == would
    // compare addresses and not text.
    EXPECT_EQ(CDSdeSa::GetInstance()->m_isLoopSpacing366, QByteArray(value) == "12" ? 1 : 0);
  }
}

// ---------------------------------------------------------------- 9: every line gives its reason

TEST_F(ImportGivenTwiceTest, EveryLineGivesTheReasonAndTheRangeAndQuotesTheRecord) {
  const QStringList clock = Facilities({{"MTCREQ", "Y"}});
  // The markers take the part of the keyword that is out of range and the range itself, both
  // filled in one arg call.
  const QString outside = QStringLiteral("the keyword names %1, outside %2, so the record was not imported");
  // Several keywords lie just past an end of their range: PLAN500 is entry 64 of 0 to 63, APHDE010
  // is group 0 of 1 to 8, and the B in PRORTYB0 counts as 11 against a last mode of 10. Function 0
  // takes no plan but 0, so the 5 is refused while the entry's time is still stored. A lower-case
  // b is not accepted as a phase letter, and its line names the phases the field takes.
  const std::vector<Case> cases = {
      {"PLAN500",
       clock +
           Screen("0570", {{"HOUR", "07"}, {"MIN", "30"}, {"SEC", "00"}, {"FNUM", "1"}, {"PLAN500", "2"}}),
       Line("0570", "PLAN500", QStringLiteral("2"),
            outside.arg(QStringLiteral("timetable entry 64"), QStringLiteral("entries 0 to 63"))),
       QString(), [] {}},
      {"APHDE900", Screen("0160", {{"APHDE900", "A"}}),
       Line("0160", "APHDE900", QStringLiteral("A"),
            outside.arg(QStringLiteral("group 9"), QStringLiteral("groups 1 to 8"))),
       QString(), [] {}},
      {"APHDE010", Screen("0160", {{"APHDE010", "A"}}),
       Line("0160", "APHDE010", QStringLiteral("A"),
            outside.arg(QStringLiteral("group 0"), QStringLiteral("groups 1 to 8"))),
       QString(), [] {}},
      {"APHDE8F0", Screen("0160", {{"APHDE8F0", "A"}}),
       Line("0160", "APHDE8F0", QStringLiteral("A"),
            outside.arg(QStringLiteral("row digit F"), QStringLiteral("row digits 0 to E"))),
       QString(), [] {}},
      {"APHDE114", Screen("0160", {{"APHDE114", "5"}}),
       Line("0160", "APHDE114", QStringLiteral("5"),
            outside.arg(QStringLiteral("item 4"), QStringLiteral("items 0 to 3"))),
       QString(), [] {}},
      {"PHASIN03", Screen("0080", {{"PHASIN03", "0"}}),
       Line("0080", "PHASIN03", QStringLiteral("0"),
            outside.arg(QStringLiteral("item 3"), QStringLiteral("items 0 to 2"))),
       QString(), [] {}},
      {"CCUNTS03", Screen("0460", {{"CCUNTS03", "120"}}),
       Line("0460", "CCUNTS03", QStringLiteral("120"),
            outside.arg(QStringLiteral("item 3"), QStringLiteral("items 0 to 2"))),
       QString(), [] {}},
      {"PRORTYB0", Screen("0510", {{"PRORTYB0", "7"}}),
       Line("0510", "PRORTYB0", QStringLiteral("7"),
            outside.arg(QStringLiteral("mode 11"), QStringLiteral("modes 0 to 10"))),
       QString(), [] {}},
      {"a plan under function 0",
       clock +
           Screen("0570", {{"HOUR", "07"}, {"MIN", "30"}, {"SEC", "00"}, {"FNUM", "0"}, {"PLAN110", "5"}}),
       Line("0570", "PLAN110", QStringLiteral("5"),
            QStringLiteral(
                "the value is outside 0 to 0, the plans or parameters that function 0 of the timetable "
                "entry takes, so the value held was kept")),
       QString(), [] { EXPECT_EQ(Entry(1).time, QStringLiteral("07:30:00")); }},
      {"phase letters that are no letters",
       Screen("0390", {{"INP", "DETA"}, {"PHD", "b"}, {"PHE", "+3"}, {"BUS", "."}}),
       Line("0390", "PHD", QStringLiteral("b"),
            QStringLiteral(
                "the value is not a phase letter, and the field takes phases A to D, so the value held "
                "was kept")) +
           Line("0390", "PHE", QStringLiteral("+3"),
                QStringLiteral(
                    "the value is not a phase letter, and the field takes phases A to D, so the value "
                    "held was kept")),
       QString(), [] {}},
  };
  RunCases(cases);

  // In the first case the line quotes J013, the record at fault, although J011 comes first in the
  // row. The export counts this row as 1 while the data model holds it as row 0. The "@" of the
  // second case is the character just before A, so a plain subtraction would give an index of -1.
  const std::vector<LinsigCase> linsig = {
      {"a phase delay row whose phase is 0 is quoted on its phase record",
       {QStringLiteral("J011 1"), QStringLiteral("J012 2"), QStringLiteral("J013 0"),
        QStringLiteral("J014 3")},
       LinsigLine("J013", QStringLiteral("0"),
                  QStringLiteral(
                      "phase delay row 1 names no delayed phase, so the phase delay row was not written")),
       [] { EXPECT_EQ(DelayRow(0), QStringLiteral("255 255 255 0")); }},
      {"an associated phase that is no letter",
       {QStringLiteral("F1 @")},
       LinsigLine(
           "F1", QStringLiteral("@"),
           QStringLiteral("the value is not a phase letter, and the field takes phases A to F, so the value "
                          "held was kept")),
       [] {}},
  };
  RunLinsigCases(linsig);
}

}  // namespace

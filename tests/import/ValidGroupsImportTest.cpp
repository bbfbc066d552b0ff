/*
 * Feeds records built in memory to the two importers and checks what lands in the shared model
 * objects, which are reached through GetInstance. Screen records go through Run, while the
 * junction-design text is opened as a file, prepared and then imported. Each test checks the
 * importer's error text first and then sample values from the model. SavesAndReopens comes after
 * those checks, because it closes the document and loads it again.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/LinsigImport.h"

// Valid records that come in groups (timetable entries, clock times, phase
// delay rows, signals) at the ends of what they hold, in the orders and
// spellings a valid file may give them: stored with no line, and saved and
// reopened unchanged.
namespace {

class ValidGroupsImportTest : public PimScreenTest {
 protected:
  // The junction-design importer is one shared instance, so it is dropped here, ahead of the base
  // class's own clearing up, and no test starts with one that an earlier test used.
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }
  // Saves, reopens and saves again: the same bytes.
  void SavesAndReopens() {
    const QString saved = PathOf(QStringLiteral("S.QSD"));
    ASSERT_EQ(doc_.SaveAs(saved), 0);
    // The text is taken before CloseSource, so the comparison sets the imported data against its
    // reload. An ASSERT that fails in here ends only this helper; the calling test goes on.
    const QByteArray held = doc_.SavedText();
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(saved), 0);
    EXPECT_EQ(doc_.SavedText().toStdString(), held.toStdString());
  }
};

// Every timetable entry, 0 to 63, with the last second, minute and plan;
// parts with one digit or trailing blanks; both clock times, a day record
// after its time, seconds before their hour, a padded day (every day).
TEST_F(ValidGroupsImportTest, EveryTimetableEntryAndBothClockTimes) {
  QStringList lines = Screen("0040", {{"MTCREQ", "Y"}, {"UTC", "Y"}});
  QStringList clock;
  // Counts the records as they are built, because the header that states their number stands in
  // front of them: 4 pages of 16 entries with 6 records each give 384.
  int count = 0;
  for (int page = 1; page <= 4; ++page)
    for (int e = 0; e < 16; ++e) {
      // The keyword is the page, the entry as one hex digit, then 0: page 2 with e = 10 gives
      // PLAN2A0, entry (2 - 1) * 16 + 10 = 26. toUpper is needed because arg writes hex digits in
      // lower case.
      const QString plan = QStringLiteral("PLAN%1%2").arg(page).arg(e, 0, 16).toUpper() + u'0';
      const int hour = (page * 16 + e) % 24;
      // Only the plan keyword carries the entry's number. The five records before it use the same
      // keywords in all 64 entries, so their place ahead of the plan is what ties them to it.
      clock << Record(QStringLiteral("0570"), QStringLiteral("DAY"), QString::number(e % 8))
            << Record(QStringLiteral("0570"), QStringLiteral("HOUR"), QString::number(hour))
            << Record(QStringLiteral("0570"), QStringLiteral("MIN"), QStringLiteral("59"))
            << Record(QStringLiteral("0570"), QStringLiteral("SEC"), QStringLiteral("0   "))
            << Record(QStringLiteral("0570"), QStringLiteral("FNUM"), QStringLiteral("4"))
            << Record(QStringLiteral("0570"), plan, QStringLiteral("31"));
      count += 6;
    }
  lines << Record(QStringLiteral("0570"), QStringLiteral("DUMMYHDR"), QString::number(count)) << clock;
  lines += Screen("0795", {{"RTCONSEC", "59"},
                           {"RTCDAY", "7"},
                           {"RTCHR", "23"},
                           {"RTCMIN", "0"},
                           {"RTCSEC", "00"},
                           {"RTCONDAY", "....."},
                           {"RTCONHR", "0"},
                           {"RTCONMIN", "00"}});
  const CPimImport& import = Run(lines);
  EXPECT_EQ(import.Errors().toStdString(), "");
  EXPECT_EQ(import.Warnings().toStdString(), "");
  for (int n = 0; n < 64; ++n) {
    QString time, description;
    std::uint8_t day = 0, function = 0, plan = 0;
    CDMtc::GetInstance()->GetTimeTableEntry(static_cast<std::uint8_t>(n), &day, time, description, &function,
                                            &plan);
    // Pages count from 1 in the hour's sum, so entry n holds hour (n + 16) % 24: entry 0 gives
    // 16:59:00 and entry 63 gives 07:59:00. One-digit hours and the blank-padded second come back
    // as two digits.
    EXPECT_EQ(time, QStringLiteral("%1:59:00").arg((n + 16) % 24, 2, 10, QLatin1Char('0'))) << n;
    EXPECT_EQ(plan, 31) << n;
  }
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncTime(), QStringLiteral("23:00:00"));
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmTime(), QStringLiteral("00:00:59"));
  // The day given as five dots is stored as the number 7.
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmDay(), 7);
  SavesAndReopens();
}

// The first and last phase delay rows, records in any order, a delay of 0
// and 255; a row of nones with its delay.
TEST_F(ValidGroupsImportTest, TheFirstAndLastPhaseDelayRows) {
  // In APHDE8E3 the 8 is the page, E the row on it and 3 the field. A page has 15 rows, 0 to E, so
  // this is row (8 - 1) * 15 + 14 = 119. Field 0 is the phase letter, 1 and 2 are the stages and 3
  // is the delay. The first row gives its delay ahead of its phase, so no field may be relied on
  // to open a row.
  const CPimImport& import = Run(Screen("0160", {{"APHDE103", "0"},
                                                 {"APHDE100", "A"},
                                                 {"APHDE101", "0"},
                                                 {"APHDE102", "3"},
                                                 {"APHDE8E0", "D"},
                                                 {"APHDE8E1", "3"},
                                                 {"APHDE8E2", "0"},
                                                 {"APHDE8E3", "255"},
                                                 {"APHDE120", "-"},
                                                 {"APHDE121", "255"},
                                                 {"APHDE122", "-1"},
                                                 {"APHDE123", "0"}}));
  // No error here also means that row 2 was accepted with its two spellings of no stage, 255 and
  // -1, and with - for no phase.
  EXPECT_EQ(import.Errors().toStdString(), "");
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(119), 255);
  // Phases are stored from 0, so the letter A reads back as 0.
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(0), 0);
  SavesAndReopens();
}

// The junction-design export's first and last stages, delay rows and phases,
// zero-padded record numbers, a move from a stage to itself.
TEST_F(ValidGroupsImportTest, TheJunctionDesignExportsEnds) {
  // The last digit of a J record is the field: 1 the from stage, 2 the other stage, 3 the phase, 4
  // the delay. The digits before it are the row, counted from 1, so J1204 is the delay at index
  // 119. J011 and J0021 pad the row to different widths, so the field has to be taken from the
  // end.
  QByteArray bytes =
      "A002 1\r\nA003 4\r\nA004 6\r\nC00 AB\r\nC4 F\r\nK0101 P\r\nK0505 P\r\nK0105 P\r\n"
      "J011 0\r\nJ012 4\r\nJ013 F\r\nJ014 0\r\nJ1201 4\r\nJ1202 0\r\nJ1203 A\r\nJ1204 255\r\n"
      "J0021 1\r\nJ0022 2\r\nJ0023 B\r\nJ0024 7\r\nG006 7\r\nH0601 5\r\nEOF\r\n";
  PlainTextFile& file = OpenBytes(bytes, QStringLiteral("S.DAT"));
  CILinsigImport* import = CILinsigImport::GetInstance();
  // Import is called only on a file that Prepare has accepted, so a refusal stops the test here.
  ASSERT_TRUE(import->Prepare(file));
  import->Import(QStringLiteral("S.DAT"), file);
  EXPECT_EQ(import->Errors().toStdString(), "");
  EXPECT_EQ(import->Warnings().toStdString(), "");
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(1), 7);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(119), 255);
  // K0505 counts both of its stages from 1, which puts it in cell 4, 4.
  EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(4, 4), CDProAltIgnore::kIgnored);
  SavesAndReopens();
}

// Signals one after another, each ended by its BUS record, and an unnamed one.
TEST_F(ValidGroupsImportTest, SignalsEachEndedByTheirBusRecord) {
  QStringList records = {};
  // The phase letters run A, B, C, D and then A again, so D0 and D4 share a phase and differ only
  // by name.
  for (int s = 0; s < 5; ++s)
    records +=
        QStringList{Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("D%1..").arg(s)),
                    Record(QStringLiteral("0390"), QStringLiteral("PHD"), QString(QChar(u'A' + s % 4))),
                    Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."))};
  records += QStringList{Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("....")),
                         Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."))};
  // The header needs the finished list: 5 signals of 3 records and an unnamed one of 2 give 17.
  const CPimImport& import = Run(QStringList{Record(QStringLiteral("0390"), QStringLiteral("DUMMYHDR"),
                                                    QString::number(records.size()))} +
                                 records);
  EXPECT_EQ(import.Errors().toStdString(), "");
  // The record gave the name as D4 with two dots; the dots are padding and not part of the name
  // looked up.
  EXPECT_NE(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("D4")), nullptr);
  SavesAndReopens();
}

// A group given twice keeps the last values it takes, and each value it
// replaced is named.
TEST_F(ValidGroupsImportTest, AGroupGivenTwiceKeepsItsLastValuesAndNamesThoseReplaced) {
  const CPimImport& site = Run(
      Screen("0040", {{"MTCREQ", "Y"}, {"UTC", "Y"}}) +
      Screen("0160", {{"APHDE110", "A"},
                      {"APHDE111", "0"},
                      {"APHDE112", "3"},
                      {"APHDE113", "5"},
                      {"APHDE110", "B"},
                      {"APHDE113", "6"}}) +
      Screen(
          "0570",
          {{"HOUR", "07"}, {"HOUR", "08"}, {"MIN", "30"}, {"SEC", "00"}, {"FNUM", "1"}, {"PLAN110", "2"}}) +
      Screen("0795", {{"RTCHR", "01"},
                      {"RTCMIN", "02"},
                      {"RTCSEC", "03"},
                      {"RTCHR", "04"},
                      {"RTCMIN", "05"},
                      {"RTCSEC", "06"}}));
  // Builds one line of the expected error text. The item is padded to 10 columns, so HOUR is
  // followed by six blanks. One arg call with all five texts fills them in a single pass, so a
  // percent sign in a value could not be taken for a marker.
  const auto replaced = [](const char* screen, const char* keyword, const char* earlier, const char* group,
                           const char* later) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the record is given again later "
               "in "
               "%4, with the value [%5], which replaces this value\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(earlier),
             QLatin1String(group), QLatin1String(later));
  };
  // The lines come in the order of the records. HOUR is judged within its entry, not within the
  // file, because every timetable entry has its own; the other keywords belong to one place and
  // may stand once in the file.
  EXPECT_EQ(site.Errors().toStdString(), (replaced("0160", "APHDE110", "A", "the file", "B") +
                                          replaced("0160", "APHDE113", "5", "the file", "6") +
                                          replaced("0570", "HOUR", "07", "the same timetable entry", "08") +
                                          replaced("0795", "RTCHR", "01", "the file", "04") +
                                          replaced("0795", "RTCMIN", "02", "the file", "05") +
                                          replaced("0795", "RTCSEC", "03", "the file", "06"))
                                             .toStdString());
  EXPECT_EQ(site.Warnings().toStdString(), "");
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), 1);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(1), 6);
  QString time, description;
  std::uint8_t day = 0, function = 0, plan = 0;
  // PLAN110 is page 1, digit 1, and so entry 1.
  CDMtc::GetInstance()->GetTimeTableEntry(1, &day, time, description, &function, &plan);
  EXPECT_EQ(time, QStringLiteral("08:30:00"));
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncTime(), QStringLiteral("04:05:06"));
  SavesAndReopens();
  // All that is read through site is checked above this point. The importer, the file and the
  // document are then cleared in turn, so that the junction-design values below land in a fresh
  // model.
  CPimImport::DeleteInstance();
  file_.Close();
  doc_.CloseSource();
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  PlainTextFile& file = OpenBytes(
      "A002 1\r\nA003 4\r\nA004 6\r\nJ011 0\r\nJ012 4\r\nJ013 F\r\nJ014 3\r\n"
      "J011 1\r\nJ014 9\r\nEOF\r\n",
      QStringLiteral("S.DAT"));
  CILinsigImport* design = CILinsigImport::GetInstance();
  ASSERT_TRUE(design->Prepare(file));
  design->Import(QStringLiteral("S.DAT"), file);
  // These messages name no group and do not pad the item. J012 and J013 are given once, so only
  // the two repeated fields are reported.
  EXPECT_EQ(design->Errors().toStdString(),
            "Unable to import for Linsig item [J011]  data [0]: the record is given again later, with the "
            "value [1], "
            "which replaces this value\r\n"
            "Unable to import for Linsig item [J014]  data [3]: the record is given again later, with the "
            "value [9], "
            "which replaces this value\r\n");
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetFromStage(0), 1);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(0), 9);
}

}  // namespace

/*
 * Feeds small hand-built site files and junction-design exports to the two importers and compares
 * the error report, the warning report and the stored data with what is expected. Many site-file
 * tests list Case rows and hand them to RunCases, which starts afresh, imports the row's records,
 * compares both reports whole and then calls the row's check. Junction-design tests go through
 * RunLinsig, which wraps the records in a header and an end record. The importers and the data
 * they fill are singletons, so a test that imports twice calls StartAfresh in between, and
 * anything read from the first import must be read before that.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/LinsigImport.h"

// Values the screens refuse, values they take and refusals that took other
// data with them: each case a site file or junction-design export, with the
// report and the values stored, the rest of a refused record included.
namespace {

// Index 0 is phase A, so record G1 of a junction design is PhaseNo(0). The phase is looked up anew
// on each call, which matters because the cases of one test start afresh between imports: hold the
// index, not the reference. The cast is there because the container is indexed by an unsigned
// size.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDStage& StageNo(int index) { return *(*CDStages::GetPointer())[static_cast<std::size_t>(index)]; }
CDStream& StreamNo(int index) { return *(*CDStreams::GetPointer())[static_cast<std::size_t>(index)]; }

// One row of the master clock's timetable. The fields start at zero and an empty time, so an
// expected 0 or QString() means the row holds nothing there; a time that was imported reads as
// hh:mm:ss, for example "07:30:00".
struct TimetableEntry {
  std::uint8_t dayType = 0;
  QString time;
  std::uint8_t function = 0;
  std::uint8_t plan = 0;
};
// The number n is the one in the middle of the PLAN keyword: PLAN110 belongs to Entry(1), PLAN140
// to Entry(4), PLAN150 to Entry(5).
TimetableEntry Entry(int n) {
  TimetableEntry entry;
  // Fetched because the call hands it back with the rest; no check here looks at it, so it is
  // dropped.
  QString description;
  CDMtc::GetInstance()->GetTimeTableEntry(static_cast<std::uint8_t>(n), &entry.dayType, entry.time,
                                          description, &entry.function, &entry.plan);
  return entry;
}

class ImportRefusalCasesTest : public PimScreenTest {
 protected:
  // One row of a table of imports. The member order matters, as the tables fill it by position:
  // name, records, errors, check and, last, the warnings.
  struct Case {
    const char* name;
    QStringList records;
    QString errors;               // the whole error report
    std::function<void()> check;  // what was stored
    // Left out by rows that expect no warning. RunCases compares it all the same, so an unexpected
    // warning fails such a row.
    QString warnings = QString();
  };

  // The one structure serves every row of the table, so a case that needs other counts of phases
  // or stages has to be run outside it, as the 16-phase junction is. The default has four stages,
  // which is why its messages say "stages 0 to 3".
  void RunCases(const std::vector<Case>& cases, Structure structure = Structure()) {
    for (const Case& c : cases) {
      // The rows share the same comparison lines, so without the name a failure would not tell
      // which row it came from.
      SCOPED_TRACE(c.name);
      StartAfresh();
      const CPimImport& import = Run(c.records, structure);
      // Compared as std::string because gtest prints that as text and shows the lines that differ;
      // a QString would be printed character by character. The whole report is compared, so an
      // extra line, a missing one or a change of order fails the case.
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      EXPECT_EQ(import.Warnings().toStdString(), c.warnings.toStdString());
      // Runs after the import and before the next StartAfresh, the one time when the data holds
      // this case's values.
      c.check();
    }
  }

  // The flags decide whether some of the other screens are read at all. Without MTCREQ the records
  // of screen 0570 are passed over in silence, so a case that leaves its flag out would see
  // neither the values nor the refusals it is about.
  static QStringList Facilities(std::initializer_list<Item> flags) { return Screen("0040", flags); }

  // The junction-design export: six phases (unless said), five stages, three streams.
  CILinsigImport& RunLinsig(const QStringList& records, int phases = 6) {
    // A003 holds the highest stage number, not a count: 4 gives stages 0 to 4, five in all. A004
    // is a plain count, so 6 gives phases A to F.
    const QStringList header = {QStringLiteral("A002 3"), QStringLiteral("A003 4"),
                                QStringLiteral("A004 %1").arg(phases)};
    // The file is built as bytes, with one Latin-1 byte for each character and CR LF after each
    // line. Length cases depend on this: a value of 100,000 characters is 100,000 bytes in the
    // file.
    QByteArray bytes;
    // The header goes first and the EOF record last, so callers list just the records they are
    // about.
    for (const QString& line : header + records + QStringList{QStringLiteral("EOF")})
      bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    CILinsigImport* import = CILinsigImport::GetInstance();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.DAT"), file);
    // Refers to the singleton itself, so it holds until DeleteInstance is called. A test that
    // imports a second design has to read the first report before that.
    return *import;
  }
  // The junction-design importer goes before the base class clears up its own part, so its report
  // and state do not reach the next test. This also runs after tests that imported site files
  // alone.
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }
  // The line of a value whose refusal left its entry, time or row unwritten.
  static QString NotImported(const char* screen, const char* keyword, const char* value, const char* reason,
                             const char* subject) {
    // The keyword is padded to ten characters, as the report lines it up: RTCONHR is followed by
    // three blanks. The values go in with one call of arg, which fills all the places in one pass,
    // so a value that itself held a "%1" would not be filled in again.
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: %4, so %5 was not imported\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value),
             QLatin1String(reason), QLatin1String(subject));
  }
  // Counterpart of RangeError for the junction design. The item is quoted as it stands, without
  // the padding a Pim keyword gets.
  static QString LinsigRangeError(const QString& item, const QString& value, const QString& range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is outside %3, so the value held "
               "was kept\r\n")
        .arg(item, value, range);
  }
};

// ---------------------------------------------------------------- values the screens refuse (1 to 8)

TEST_F(ImportRefusalCasesTest, ValuesTheScreensRefuseAreReportedAndLeaveTheFieldAsItWas) {
  // A function and not a stored pointer: the table is built before RunCases starts afresh, so the
  // object must be asked for when the check runs. The checks capture it by reference, which holds
  // because RunCases returns before this scope ends.
  const auto moves = [] { return CDStgToStgMoves::GetInstance(); };
  const auto timeSet = [] { return CDPriorityTimeSets::GetSet(1); };
  const std::vector<Case> cases = {
      {"1: stage-to-stage moves 9 and 255; 7 and 1 stored, the move still asks for extended all-red",
       Screen("0550", {{"IGEXUT01", "9"}, {"IGEXUT02", "255"}, {"IGEXUT10", "7"}, {"IGEXUT12", "1"}}),
       RangeError("0550", "IGEXUT01", "9", "1 to 7 (or 0 for none)") +
           RangeError("0550", "IGEXUT02", "255", "1 to 7 (or 0 for none)"),
       [&] {
         // The two digits of IGEXUT01 are the stage moved from and the stage moved to. 0 is "none"
         // here, so a refused 9 leaves the move as unset as it was.
         EXPECT_EQ(moves()->GetAt(0, 1), 0);
         EXPECT_EQ(moves()->GetAt(0, 2), 0);
         EXPECT_EQ(moves()->GetAt(1, 0), 7);
         EXPECT_EQ(moves()->GetAt(1, 2), 1);
         // The site's flag is raised although the first two records of the screen were refused:
         // the stored moves are enough for it.
         EXPECT_EQ(CDSiteData::GetInstance()->GetExtendAllRedReqd(), 1);
       }},
      {"2: independent intergreen flags 2 and 255; 1 stored",
       Screen("0550", {{"IGEXUT01", "3"}}) +
           Screen("0561", {{"SCIGMK01", "2"}, {"SCIGMK02", "255"}, {"SCIGMK03", "1"}}),
       RangeError("0561", "SCIGMK01", "2", "0 to 1") + RangeError("0561", "SCIGMK02", "255", "0 to 1"),
       [] {
         // SCIGMK01 and SCIGMK02 keep 0. A flag is 0 or 1 and nothing else; 2 and 255 are not
         // taken as "set" for being other than zero. SCIGMK03 comes after both refusals and is
         // stored.
         EXPECT_EQ(CDIndependIntrgrns::GetInstance()->GetAt(0, 1), 0);
         EXPECT_EQ(CDIndependIntrgrns::GetInstance()->GetAt(0, 2), 0);
         EXPECT_EQ(CDIndependIntrgrns::GetInstance()->GetAt(0, 3), 1);
       }},
      {"3: all-red extensions 32 and 255; 31 stored",
       Screen("0550", {{"IGEXUT01", "3"}}) +
           Screen("0560", {{"REXINT0", "32"}, {"REXINT1", "255"}, {"REXINT2", "31"}, {"REXDEC2", "8"}}),
       RangeError("0560", "REXINT0", "32", "0 to 31") + RangeError("0560", "REXINT1", "255", "0 to 31"),
       [] {
         // A time is held in two fields, whole seconds and tenths, each judged by itself: REXINT2
         // 31 with REXDEC2 8 is 31.8. Index 2 is the keyword's last digit.
         const CDExtendAllRed* allRed = CDExtendAllRed::GetInstance();
         EXPECT_EQ(allRed->GetExtInt(0), 0);
         EXPECT_EQ(allRed->GetExtInt(1), 0);
         EXPECT_EQ(allRed->GetExtInt(2), 31);
         EXPECT_EQ(allRed->GetExtDec(2), 8);
       }},
      {"4: priority extensions 32, 255 and tenths 10, 255; 31.8 stored",
       Facilities({{"BP", "Y"}}) + Screen("0880", {{"TS1INT00", "32"},
                                                   {"TS1INT10", "255"},
                                                   {"TS1DEC00", "10"},
                                                   {"TS1DEC10", "255"},
                                                   {"TS1INT20", "31"},
                                                   {"TS1DEC20", "8"}}),
       RangeError("0880", "TS1INT00", "32", "0 to 31") + RangeError("0880", "TS1INT10", "255", "0 to 31") +
           RangeError("0880", "TS1DEC00", "10", "0 to 8 in steps of 2") +
           RangeError("0880", "TS1DEC10", "255", "0 to 8 in steps of 2"),
       [&] {
         // This 10 is the whole part the set held before, not the tenths value 10 of TS1DEC00. The
         // second row shows it: its tenths record gave 255 and its whole part is 10 too.
         EXPECT_EQ(timeSet()->GetExtInt(0), 10);
         EXPECT_EQ(timeSet()->GetExtInt(1), 10);
         EXPECT_EQ(timeSet()->GetExtDec(0), 0);
         EXPECT_EQ(timeSet()->GetExtDec(1), 0);
         EXPECT_EQ(timeSet()->GetExtInt(2), 31);
         EXPECT_EQ(timeSet()->GetExtDec(2), 8);
       }},
      {"5: intergreens 200 and 254; 199 stored, 255 and -1 are none",
       Screen("0140",
              {{"IGR01", "200"}, {"IGR02", "254"}, {"IGR03", "199"}, {"IGR10", "255"}, {"IGR12", "-1"}}),
       RangeError("0140", "IGR01", "200", "0 to 199 (or 255 for none)") +
           RangeError("0140", "IGR02", "254", "0 to 199 (or 255 for none)"),
       [] {
         // 255 is both what the table held and what "none" is stored as, so these checks alone
         // cannot tell a refused 200 from a value taken as none. The error lines do that: there is
         // one for 200 and one for 254, and none for 255 or -1.
         const CDInterGreens* intergreens = CDInterGreens::GetInstance();
         EXPECT_EQ(intergreens->GetAt(0, 1), 255);
         EXPECT_EQ(intergreens->GetAt(0, 2), 255);
         EXPECT_EQ(intergreens->GetAt(0, 3), 199);
         EXPECT_EQ(intergreens->GetAt(1, 0), 255);
         EXPECT_EQ(intergreens->GetAt(1, 2), 255);
       }},
      {"6: a confirm time of 24:60:60 is not stored, and its lines say so; a good sync time is",
       Facilities({{"UTC", "Y"}}) + Screen("0795", {{"RTCONDAY", "2"},
                                                    {"RTCONHR", "24"},
                                                    {"RTCONMIN", "60"},
                                                    {"RTCONSEC", "60"},
                                                    {"RTCDAY", "3"},
                                                    {"RTCHR", "23"},
                                                    {"RTCMIN", "59"},
                                                    {"RTCSEC", "59"}}),
       NotImported("0795", "RTCONHR", "24", "the value is outside 0 to 23", "the sync confirm time") +
           NotImported("0795", "RTCONMIN", "60", "the value is outside 0 to 59", "the sync confirm time") +
           NotImported("0795", "RTCONSEC", "60", "the value is outside 0 to 59", "the sync confirm time"),
       [] {
         // Each of the three bad parts gets a line of its own, and each line says that the confirm
         // time as a whole was not imported. The parts are not brought back into range: 24:60:60
         // does not become 23:59:59.
         const CDUTCGeneral* utc = CDUTCGeneral::GetInstance();
         // The confirm time not imported leaves its day as it was too.
         EXPECT_EQ(utc->GetSyncConfirmTime(), QStringLiteral("00:00:00"));
         EXPECT_EQ(utc->m_syncConfirmDay, 0);
         // The sync time is on the same screen and is judged apart from the confirm time: 23:59:59
         // with day 3 is the upper end of its parts and is stored.
         EXPECT_EQ(utc->GetSyncTime(), QStringLiteral("23:59:59"));
         EXPECT_EQ(utc->m_syncDay, 3);
       }},
      {"7: a first delay minimum above its maximum keeps the minimum it had",
       Facilities({{"BP", "Y"}}) +
           Screen("0815", {{"PDLM000", "0"}, {"PDLM001", "255"}, {"PDLM010", "40"}, {"PDLM011", "40"}}),
       QStringLiteral(
           "Unable to import for Pim screen [0815]  item [PDLM001   ]  data [255]: the minimum limit 255 "
           "is above the maximum limit 0, so the value held was kept\r\n"),
       [] {
         // PDLM000 is the first delay's maximum and PDLM001 its minimum. The maximum of 0 is
         // stored, then 255 is above it and the minimum stays at 0. For the second delay both are
         // 40: a minimum equal to its maximum is accepted.
         const CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
         EXPECT_EQ(units->Get1stPriDelayMax(), 0);
         EXPECT_EQ(units->Get1stPriDelayMin(), 0);
         EXPECT_EQ(units->Get2ndPriDelayMax(), 40);
         EXPECT_EQ(units->Get2ndPriDelayMin(), 40);
       }},
      {"odd tenths of a handset range, which its screen refuses",
       Screen("0201", {{"MXEXTDEC", "4"}, {"MXEXTDEC", "3"}, {"MNAMBDEC", "9"}}),
       RangeError("0201", "MXEXTDEC", "3", "0 to 8 in steps of 2") +
           RangeError("0201", "MNAMBDEC", "9", "0 to 8 in steps of 2"),
       [] { EXPECT_EQ(CDPhaseCom::GetInstance()->GetMinExtDec(), 4); }},
      {"an integral OTU's count of 5 words is past its control words, not its reply words",
       Facilities({{"UTC", "Y"}, {"INTOTU", "Y"}}) +
           Screen("0710", {{"UTCDAT10", "2"}, {"UTCDAT10", "5"}, {"UTCDAT10", "15"}}),
       QStringLiteral("Unable to import for Pim screen [0710]  item [UTCDAT10  ]  data [5]: the value is "
                      "outside 0 to 3 for the control words, so the control words held were kept and the "
                      "reply words took the value\r\n") +
           RangeError("0710", "UTCDAT10", "15", "0 to 3"),
       [] {
         // One record feeds two fields with different limits. 2 fits both, so both take it. 5 is
         // past the 3 allowed for control words, so these stay at 2 while the reply words become
         // 5. 15 fits neither and changes nothing, which leaves 2 and 5.
         EXPECT_EQ(CDUTCGeneral::GetInstance()->m_controlWords, 2);
         EXPECT_EQ(CDUTCGeneral::GetInstance()->m_replyWords, 5);
       }},
      {"an integral OTU's address past 14 is refused; the address before it is kept",
       Facilities({{"UTC", "Y"}, {"INTOTU", "Y"}}) + Screen("0710", {{"OTUADD", "3"}, {"OTUADD", "15"}}),
       RangeError("0710", "OTUADD", "15", "0 to 14"),
       [] { EXPECT_EQ(CDUTCGeneral::GetInstance()->GetAddress(), 3); }},
      {"8: an alternative stage past the four stages is refused; the ALTMO record's set is checked",
       Screen("0345", {{"ALTSET00", "0"}}) +
           Screen("0350", {{"ALTMO012", "9"}, {"ALTMO013", "2"}, {"ALTMO4FE", "."}}),
       RangeError("0350", "ALTMO012", "9", "stages 0 to 3 (or 255 for none)"),
       [] {
         // The digits of ALTMO012 are the set, the stage from and the stage to, so the value is at
         // (1, 2) of set 0. The 9 is refused and the place keeps 255, none; its neighbour ALTMO013
         // takes stage 2.
         const CDProAltIgnore* set = CDProAltIgnore::GetSet(0);
         EXPECT_EQ(set->GetAt(1, 2), 255);
         EXPECT_EQ(set->GetAt(1, 3), 2);
       }},
  };
  RunCases(cases);
}

// The junction design takes the same range as screen 0140. Its records count phases from 1 with
// two digits each, so H0102 is from phase A to phase B and is stored at (0, 1), where the site
// file would write IGR01.
TEST_F(ImportRefusalCasesTest, AJunctionDesignIntergreenOutsideTheScreensRangeIsRefused) {
  const CILinsigImport& import =
      RunLinsig({QStringLiteral("H0102 200"), QStringLiteral("H0103 254"), QStringLiteral("H0104 199")});
  EXPECT_EQ(import.Errors(), LinsigRangeError("H0102", "200", "0 to 199 (or 255 for none)") +
                                 LinsigRangeError("H0103", "254", "0 to 199 (or 255 for none)"));
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 255);
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 2), 255);
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 3), 199);
}

// ---------------------------------------------------------------- valid values now taken (9 to 15)

TEST_F(ImportRefusalCasesTest, ValuesTheScreensTakeAreStoredWithoutAMessage) {
  // Screen 140 of a 16-phase junction: 256 intergreen records after its header.
  QStringList sixteen = {Record(QStringLiteral("0140"), QStringLiteral("DUMMYHDR"), QStringLiteral("256"))};
  // The keyword has one hexadecimal digit for each phase, in capitals: from 15 to 14 is IGRFE. The
  // loops give 16 times 16 records, the diagonal included, to match the 256 of the header.
  for (int from = 0; from < 16; ++from)
    for (int to = 0; to < 16; ++to)
      sixteen << Record(QStringLiteral("0140"),
                        QStringLiteral("IGR%1%2").arg(from, 0, 16).arg(to, 0, 16).toUpper(),
                        QStringLiteral("5"));
  // Most rows expect an empty report, so their checks carry the weight: silence would also come
  // from a record that was dropped, and the stored value tells the two apart.
  const std::vector<Case> cases = {
      {"10: day types 99, 115 and 215 are taken; 116 and 216 are not",
       Facilities({{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                       {"MIN", "30"},
                                                       {"SEC", "00"},
                                                       {"DAY", "99"},
                                                       {"FNUM", "2"},
                                                       {"PLAN110", "31"},
                                                       {"HOUR", "08"},
                                                       {"MIN", "00"},
                                                       {"SEC", "00"},
                                                       {"DAY", "115"},
                                                       {"PLAN120", "0"},
                                                       {"HOUR", "09"},
                                                       {"MIN", "00"},
                                                       {"SEC", "00"},
                                                       {"DAY", "215"},
                                                       {"PLAN130", "0"}}),
       QString(),
       [] {
         // Each group of records ends in a PLAN record whose middle digit gives the entry number,
         // here 1 to 3. The day types are the last of each block the screen allows: 99, 115 and
         // 215.
         EXPECT_EQ(Entry(1).dayType, 99);
         EXPECT_EQ(Entry(1).function, 2);
         EXPECT_EQ(Entry(1).plan, 31);
         EXPECT_EQ(Entry(2).dayType, 115);
         EXPECT_EQ(Entry(3).dayType, 215);
       }},
      // The start-up stage is no such row: its screen takes a stage of the stream only.
      {"11: -1 and 255 spell no stage on every stage row that takes none",
       Facilities({{"HCM", "Y"}, {"MC", "Y"}, {"MANSTPON", "Y"}, {"LFTREQ", "Y"}}) +
           Screen("0130", {{"PSWST0", "-1"}, {"PSWST1", "255"}}) +
           Screen("0160", {{"APHDE110", "B"}, {"APHDE111", "-1"}, {"APHDE112", "-1"}, {"APHDE113", "4"}}) +
           Screen("0230", {{"FTORD1", "-1"}, {"LFTOR3", "-1"}}) + Screen("0255", {{"MAPSTG01", "-1"}}) +
           Screen("0266", {{"STEP0002", "-1"}, {"STEP0016", "-1"}}) + Screen("0270", {{"REVERT0", "-1"}}) +
           Screen("0345", {{"ALTSET00", "0"}}) +
           Screen("0350", {{"ALTMO012", "-1"}, {"ALTMO013", "255"}, {"ALTMO021", "3"}, {"ALTMO4FE", "."}}) +
           Screen("0520", {{"HURCAL00", "-1"}}),
       // Phase B's row names no stage, so it is said to be unfinished.
       PartialDelayError(1, "B", "none", "none"),
       [] {
         // The two spellings end as the same 255: PSWST0 gave -1 and PSWST1 gave 255.
         EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 255);
         EXPECT_EQ(StreamNo(1).GetPartTimeOffStage(), 255);
         // The site file's row is stored although it names no stage: phase B, delay 4 and two
         // nones, with a line saying so. A junction design with the same gap is treated
         // differently, there nothing of the row is stored.
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), 1);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetFromStage(1), 255);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetToStage(1), 255);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(1), 4);
         // From here on each check reads one keyword of the case: FTORD1 is element 1 of the fixed
         // time order, LFTOR3 column 3 of the steps, MAPSTG01 the call of button 0 in stream place
         // 1, STEP0002 column 2 of row 0.
         EXPECT_EQ(CDFixedTime::GetInstance()->m_nextStage[1], 255);
         EXPECT_EQ(CDFixedTimeSteps::GetInstance()->GetAt(0, 3), 255);
         EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[1], 255);
         EXPECT_EQ(CDManStepOn::GetInstance()->GetAt(0, 2), 255);
         EXPECT_EQ(StreamNo(0).GetAllRedStage(), 255);
         EXPECT_EQ(CDHurryCall::GetInstance()->m_stage[0], 255);
         // The set holds a real move too, ALTMO021 with stage 3, so it is seen to have been
         // imported and not passed over as a whole.
         EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(2, 1), 3);
       }},
      {"12: a blank delayed phase is no phase: the row without one is not written",
       Screen("0160", {{"APHDE110", "   "}, {"APHDE111", "1"}, {"APHDE113", "4"}}),
       QStringLiteral(
           "Unable to import for Pim screen [0160]  item [APHDE110  ]  data [   ]: phase delay row 1 "
           "names no delayed phase, so the phase delay row was not written\r\n"),
       [] {
         // The stage is none as well, although the file gave stage 1 for it and a delay of 4: the
         // row is written whole or not at all when its phase is blank.
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), 255);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetFromStage(1), 255);
       }},
      {"13: a phase value of - or 0 names no phase, as the letter parser reads it",
       Facilities({{"BP", "Y"}}) + Screen("0160", {{"APHDE110", "-"}}) +
           Screen("0210", {{"REV0", "-"}, {"REV1", "0"}}) +
           Screen("0390", {{"INP", "DETA"}, {"PHD", "-"}, {"PHE", "0"}, {"BUS", "."}}) +
           Screen("0810", {{"EVDATA01", "-"}}),
       QString(),
       [] {
         // The row's phase record is "-" and the row has no other record, so there is nothing to
         // report. In the case before, the blank phase came with a stage and a delay, which would
         // have been lost without a word, and so got a line.
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), 255);
         EXPECT_EQ(CDPriorityEmergency::GetInstance()->GetUnitPhase(0), 255);
         // Neither the "-" demand phase nor the "0" extend phase may end up as phase A, so all
         // four phases are looked at. Qt holds a null and an empty string equal, so either passes.
         for (int p = 0; p < 4; ++p) EXPECT_EQ(PhaseNo(p).GetVADemInput(0), QString());
         // The signal itself is stored; having no phase does not make it invalid.
         EXPECT_NE(CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETA")), nullptr);
       }},
      {"a site without an integral OTU: its OTU address is not checked, as its screen leaves it",
       Facilities({{"UTC", "Y"}}) + Screen("0710", {{"OTUADD", "20"}}), QString(),
       [] { EXPECT_EQ(CDUTCGeneral::GetInstance()->GetAddress(), 20); }},
      {"15: without the master time clock the clock screens are not read, so not checked",
       Screen("0570", {{"HOUR", "25"}, {"DAY", "999"}, {"FNUM", "9"}, {"PLAN110", "77"}}), QString(),
       [] { EXPECT_EQ(Entry(1).time, QString()); }},
      {"a record naming a step, cell, stream or unit the data does not have is ignored, so not checked",
       Facilities({{"BP", "Y"}, {"MANSTPON", "Y"}}) + Screen("0230", {{"LFTOR99", "99"}}) +
           Screen("0266", {{"STEP0099", "99"}, {"STEP0001", "2"}}) +
           Screen("0550", {{"IGEXUT01", "3"}, {"IGEXUT9A", "9"}}) +
           Screen("0560", {{"REXINT9", "99"}, {"REXINT1", "5"}}) + Screen("0561", {{"SCIGMK9A", "9"}}) +
           Screen("0810", {{"EVDATA91", "Z"}, {"EVDATA92", "999"}, {"EVDATA12", "40"}}),
       QString(),
       [] {
         // Where it is stored is judged before what is stored: REXINT9 with 99 names no cell, so
         // its value, well past 31, gets no line. The good records on the same screens, such as
         // STEP0001 with 2, show that the screens were read.
         EXPECT_EQ(CDManStepOn::GetInstance()->GetAt(0, 1), 2);
         EXPECT_EQ(CDStgToStgMoves::GetInstance()->GetAt(0, 1), 3);
         EXPECT_EQ(CDExtendAllRed::GetInstance()->GetExtInt(1), 5);
         EXPECT_EQ(CDPriorityEmergency::GetInstance()->GetUnitDFMTime(1), 40);
       }},
  };
  RunCases(cases);
  // 9: a count beyond a byte is a count.
  StartAfresh();
  // Run by itself because it needs its own structure: 16 real phases, no dummy ones, 4 stages and
  // 2 streams. The count of 256 in the header would be 0 in a single byte, and the intergreen
  // records would then count as none.
  const CPimImport& import = Run(sixteen + Screen("0150", {{"IGRLIM", "199"}}), Structure{16, 0, 4, 2});
  EXPECT_EQ(import.Errors(), QString());
  EXPECT_EQ(import.Warnings(), QString());
  // The last record but one of the table, IGRFE: finding its 5 here shows the import read on to
  // the end and did not stop at an earlier count.
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(15, 14), 5);
}

// A phase delay row names its phase and both stages, or none of them. The
// export gives a row for each phase; one with neither stages nor a delay
// (255, "-" or blank; -1 is a stage's none too) holds nothing back: nothing
// is stored and nothing said. A row that names a phase and a delay but not
// both stages, or stages without a phase, would not build: it is refused
// with a line quoting its delay record, and nothing of it is stored.
TEST_F(ImportRefusalCasesTest, AJunctionDesignDelayRowWithoutItsStagesIsSilentOrRefusedWhole) {
  // Builds the line for a row that names some of its parts. The item quoted is the delay record,
  // J024 for row 2, whichever part is the one not given.
  const auto partial = [](const char* item, const char* value, const char* row, const char* phase,
                          const char* from, const char* to) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: phase delay row %3 names phase %4, from "
               "stage "
               "%5 and to stage %6, and a phase delay names all three or none of them, so nothing of the row "
               "was imported\r\n")
        .arg(QLatin1String(item), QLatin1String(value), QLatin1String(row), QLatin1String(phase),
             QLatin1String(from), QLatin1String(to));
  };
  // The four texts become records J021 to J024: the last digit is the part (1 from, 2 to, 3 phase,
  // 4 delay) and the digits before it are the row, counted from 1. Row 2 is therefore index 1 in
  // the data.
  const struct {
    const char* from;
    const char* to;
    const char* phase;
    const char* delay;
    // Empty for a row that is passed over in silence. A delay of 255 is silent when both stages
    // are none, yet refused when the to-stage is 3; a delay of 0 is a real delay, so with phase C
    // and no stages it is refused.
    QString error;
  } cases[] = {
      {"-1", "255", "F", "255", QString()},
      {"-", "-", "C", "-", QString()},
      {"255", "", "C", "", QString()},
      {"-1", "-1", "C", "4", partial("J024", "4", "2", "C", "none", "none")},
      {"-", "-", "C", "0", partial("J024", "0", "2", "C", "none", "none")},
      {"1", "-", "C", "4", partial("J024", "4", "2", "C", "1", "none")},
      {"-", "3", "C", "255", partial("J024", "255", "2", "C", "none", "3")},
      // A row without its phase is not used: the line quotes its phase record.
      {"1", "3", "-", "4",
       QStringLiteral("Unable to import for Linsig item [J023]  data [-]: phase delay row 2 names no delayed "
                      "phase, so the phase delay row was not written\r\n")},
  };
  for (const auto& c : cases) {
    // Made a std::string first, as two char pointers cannot be joined with "+".
    SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.phase + " " + c.delay);
    // A new importer for each row of the table, so that the report compared below belongs to this
    // row alone. On the first pass there is none to delete.
    CILinsigImport::DeleteInstance();
    StartAfresh();
    // Row 1 whole, row 2 the case's, row 3 whole: the rows around it are stored.
    const CILinsigImport& import =
        RunLinsig({QStringLiteral("J011 0"), QStringLiteral("J012 1"), QStringLiteral("J013 A"),
                   QStringLiteral("J014 4"), QStringLiteral("J021 %1").arg(QLatin1String(c.from)).trimmed(),
                   QStringLiteral("J022 %1").arg(QLatin1String(c.to)).trimmed(),
                   QStringLiteral("J023 %1").arg(QLatin1String(c.phase)).trimmed(),
                   QStringLiteral("J024 %1").arg(QLatin1String(c.delay)).trimmed(), QStringLiteral("J031 2"),
                   QStringLiteral("J032 3"), QStringLiteral("J033 B"), QStringLiteral("J034 6")});
    // The blank values were trimmed, so "J022 " reached the file as "J022", a record with no value
    // at all and not one holding a space.
    EXPECT_EQ(import.Errors().toStdString(), c.error.toStdString());
    EXPECT_EQ(import.Warnings().toStdString(), "");
    const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
    // The same four values for the silent rows and the refused ones: nothing of the row is stored
    // either way, and the reports are what differ. An empty row holds 255 for its phase and stages
    // but 0 for its delay.
    EXPECT_EQ(delays->GetDelayPhase(1), 255);
    EXPECT_EQ(delays->GetFromStage(1), 255);
    EXPECT_EQ(delays->GetToStage(1), 255);
    EXPECT_EQ(delays->GetDelay(1), 0);
    // Row 1 has phase A, index 0, with a delay of 4, and row 3 has phase B, index 1, from stage 2
    // to 3 with 6. Neither is shifted or lost when row 2 between them is left out.
    EXPECT_EQ(delays->GetDelayPhase(0), 0);
    EXPECT_EQ(delays->GetDelay(0), 4);
    EXPECT_EQ(delays->GetDelayPhase(2), 1);
    EXPECT_EQ(delays->GetFromStage(2), 2);
    EXPECT_EQ(delays->GetToStage(2), 3);
    EXPECT_EQ(delays->GetDelay(2), 6);
  }
}

// 14: of "AF" on five phases, A is made fixed in stage 2 and F left out.
TEST_F(ImportRefusalCasesTest, AFixedPhaseLetterPastThePhasesIsLeftOutAlone) {
  // The record is "AG" on the six phases RunLinsig gives by default. A is index 0 and exists; G
  // would be index 6, one past F, so the line names it and the rest of the record is used.
  const CILinsigImport& import = RunLinsig({QStringLiteral("C2 AG")});
  EXPECT_EQ(import.Errors(),
            QStringLiteral("Unable to import for Linsig item [C2]  data [AG]: phase G is outside "
                           "phases A to F, so only that phase was left out\r\n"));
  EXPECT_EQ(StageNo(2).GetFixedPhase(0), 1);
  // The other five phases are checked so that G is not taken for one of them, say the last.
  for (int p = 1; p < 6; ++p) EXPECT_EQ(StageNo(2).GetFixedPhase(static_cast<std::uint8_t>(p)), 0);
}

// ---------------------------------------------------------------- a refusal takes nothing else (16 to 18)

TEST_F(ImportRefusalCasesTest, ASignalWithAUnitPastThePriorityUnitsIsImportedWithoutThatInput) {
  // Unit 9 is refused in the middle of a signal that is otherwise good. The signal must come in
  // with all its other fields, and the next INP record must start a new signal and not add to this
  // one.
  const CPimImport& import = Run(Facilities({{"BP", "Y"}}) + Screen("0390", {{"INP", "DETA...."},
                                                                             {"INV", "Y"},
                                                                             {"PHD", "A"},
                                                                             {"PHE", "B"},
                                                                             {"LAT", "Y"},
                                                                             {"DFM", "A"},
                                                                             {"DFG", "2"},
                                                                             {"BUS", "9"},
                                                                             {"INP", "DETB"},
                                                                             {"PHD", "A"},
                                                                             {"BUS", "3"}}));
  EXPECT_EQ(import.Errors(),
            QStringLiteral(
                "Unable to import for Pim screen [0390]  item [BUS       ]  data [9]: the value is outside "
                "0 to 7, so the signal was imported without a priority unit input\r\n"));
  // The refused unit's signal: its line, demand and extend inputs, inversion and monitoring.
  const CDInOut* line = CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETA"));
  // An assertion that stops the test, as the lines below read through the pointer. The name is
  // looked up without the dots that pad it in the file.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetInv(), 1);
  EXPECT_EQ(line->GetDFM(), 'A');
  EXPECT_EQ(line->GetDFMGroup(), 2);
  // The plain name goes with INV "Y". DETB has no INV record and is held as "#DETB" in its demand
  // input below, while its priority unit holds it without the mark.
  EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QStringLiteral("DETA"));
  EXPECT_EQ(PhaseNo(1).GetVAExtInput(0), QStringLiteral("DETA"));
  // The next signal is the next, with its own unit.
  EXPECT_EQ(PhaseNo(0).GetVADemInput(1), QStringLiteral("#DETB"));
  const CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  // DETB asked for unit 3 and has it, so the refusal before it did not shift the units.
  EXPECT_EQ(units->GetInputName(3), QStringLiteral("DETB"));
  // Every unit is looked at, so that 9 cannot have been cut down to another one: the remainder of
  // 9 by 8, for instance, would put DETA in unit 1.
  for (std::uint8_t unit = 0; unit < 8; ++unit) EXPECT_NE(units->GetInputName(unit), QStringLiteral("DETA"));
}

// 150 lies in the gap between the blocks 100 to 115 and 200 to 215. A day type is refused alone,
// unlike a part of the time, which takes the whole entry with it.
TEST_F(ImportRefusalCasesTest, ARefusedDayTypeLeavesTheEntrysDayTypeAndTheRestOfTheEntryIsWritten) {
  const CPimImport& import = Run(Facilities({{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                                                 {"MIN", "30"},
                                                                                 {"SEC", "00"},
                                                                                 {"DAY", "150"},
                                                                                 {"FNUM", "3"},
                                                                                 {"PLAN140", "12"},
                                                                                 {"HOUR", "08"},
                                                                                 {"MIN", "00"},
                                                                                 {"SEC", "00"},
                                                                                 {"DAY", "2"},
                                                                                 {"FNUM", "1"},
                                                                                 {"PLAN150", "3"}}));
  EXPECT_EQ(import.Errors(), RangeError("0570", "DAY", "150", "0 to 99 or 100 to 115 or 200 to 215"));
  // The entry keeps the day type it held; its time, function and plan are the file's.
  EXPECT_EQ(Entry(4).dayType, 0);
  // The entry is number 4 because its last record is PLAN140; its value 12 is the plan.
  EXPECT_EQ(Entry(4).time, QStringLiteral("07:30:00"));
  EXPECT_EQ(Entry(4).function, 3);
  EXPECT_EQ(Entry(4).plan, 12);
  // The next entry is the file's.
  EXPECT_EQ(Entry(5).dayType, 2);
  EXPECT_EQ(Entry(5).time, QStringLiteral("08:00:00"));
  EXPECT_EQ(Entry(5).function, 1);
  EXPECT_EQ(Entry(5).plan, 3);
}

// A row is never written with a delay the file did not give: a refused
// delay leaves its row unwritten, and the next row is the file's.
TEST_F(ImportRefusalCasesTest, ARefusedDelayLeavesItsRowUnwrittenAndTheNextRowIsWritten) {
  // 300 is the refused delay. Cut to a byte it would be 44, a delay that looks real, which is why
  // the row must stay empty and not take such a number. Rows 1 and 2 are otherwise alike and
  // whole.
  const CILinsigImport& import =
      RunLinsig({QStringLiteral("J011 1"), QStringLiteral("J012 2"), QStringLiteral("J013 C"),
                 QStringLiteral("J014 300"), QStringLiteral("J021 3"), QStringLiteral("J022 4"),
                 QStringLiteral("J023 D"), QStringLiteral("J024 5")});
  EXPECT_EQ(import.Errors(),
            QStringLiteral("Unable to import for Linsig item [J014]  data [300]: the value is "
                           "outside 0 to 255, so phase delay row 1 was not imported\r\n"));
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  // All four fields are as in a row never given, although stages 1 and 2 and phase C were valid.
  EXPECT_EQ(delays->GetFromStage(0), 255);
  EXPECT_EQ(delays->GetToStage(0), 255);
  EXPECT_EQ(delays->GetDelayPhase(0), 255);
  EXPECT_EQ(delays->GetDelay(0), 0);
  EXPECT_EQ(delays->GetFromStage(1), 3);
  EXPECT_EQ(delays->GetToStage(1), 4);
  EXPECT_EQ(delays->GetDelayPhase(1), 3);
  EXPECT_EQ(delays->GetDelay(1), 5);
}

// Past "Z" the letter parser reads "[" to "`" as phases 27 to 32 ("A2" to
// "F2"): a 32-phase junction names them so in every phase field.
TEST_F(ImportRefusalCasesTest, TheCharactersAfterZNamePhasesTwentySevenToThirtyTwo) {
  // The letter is read as its distance from "A" in ASCII: "[" is 91 - 65 = 26 and "`" is 96 - 65 =
  // 31, the last index of 32 phases. The records cover a list of phases (C1), a single phase (F1)
  // and a delay row (J013).
  const CILinsigImport& design =
      RunLinsig({QStringLiteral("C1 A["), QStringLiteral("F1 `"), QStringLiteral("J011 0"),
                 QStringLiteral("J012 4"), QStringLiteral("J013 ["), QStringLiteral("J014 5")},
                32);
  EXPECT_EQ(design.Errors(), QString());
  EXPECT_EQ(StageNo(1).GetFixedPhase(0), 1);
  EXPECT_EQ(StageNo(1).GetFixedPhase(26), 1);
  EXPECT_EQ(PhaseNo(0).GetAssociatedPhase(), 31);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(0), 26);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(0), 5);
  // On six phases "[" names none of them and is skipped, as other characters are.
  CILinsigImport::DeleteInstance();
  // The 32-phase design is read no further from here on; the data starts again for the junction of
  // six.
  StartAfresh();
  // A letter past the last phase, such as G, gets a line, while "[" here gets none. B after it is
  // still made fixed, so the skipped character does not end the list.
  const CILinsigImport& six = RunLinsig({QStringLiteral("C1 [B")});
  EXPECT_EQ(six.Errors(), QString());
  EXPECT_EQ(StageNo(1).GetFixedPhase(1), 1);
  CILinsigImport::DeleteInstance();
  // A site file of 28 phases.
  StartAfresh();
  // The backslash is one character in the file, 92 - 65 = 27, the last index of 28 phases.
  // PHASIN02 belongs to phase 0 and PHASIN12 to phase 1.
  const CPimImport& site =
      Run(Screen("0080", {{"PHASIN02", "["}, {"PHASIN12", "\\"}}) + Screen("0210", {{"REV0", "["}}),
          Structure{28, 0, 4, 2});
  EXPECT_EQ(site.Errors(), QString());
  EXPECT_EQ(PhaseNo(0).GetAssociatedPhase(), 26);
  EXPECT_EQ(PhaseNo(1).GetAssociatedPhase(), 27);
  EXPECT_EQ(PhaseNo(0).GetRevDem(), 26);
}

// ---------------------------------------------------------------- the message says what was kept

TEST_F(ImportRefusalCasesTest, TheReportSaysWhatARefusalKept) {
  // The line for a refused unit normally says that the signal was imported without it. That would
  // be untrue for a signal left out for want of a name, so the plain range line is expected here.
  const std::vector<Case> cases = {
      {"a signal without a name is not imported: its refused unit is reported as such",
       Facilities({{"BP", "Y"}}) +
           Screen("0390", {{"INP", "....."}, {"PHD", "A"}, {"BUS", "9"}, {"INP", "DETB"}, {"BUS", "3"}}),
       RangeError("0390", "BUS", "9", "0 to 7"),
       [] {
         // The nameless signal's demand on phase A is dropped with it, while the signal after it
         // is stored with unit 3.
         EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QString());
         EXPECT_EQ(CDPriorityEmergency::GetInstance()->GetInputName(3), QStringLiteral("DETB"));
       }},
  };
  RunCases(cases);
}

// Two lines are expected for one bad letter: the first says why G was refused, the second that the
// row had no earlier phase to fall back on, so its stages and delay were not written either.
TEST_F(ImportRefusalCasesTest, ADelayRowLeftWithoutAPhaseIsReportedAsNotWritten) {
  const CILinsigImport& import = RunLinsig({QStringLiteral("J011 1"), QStringLiteral("J012 2"),
                                            QStringLiteral("J013 G"), QStringLiteral("J014 4")});
  EXPECT_EQ(import.Errors(),
            LinsigRangeError("J013", "G", "phases A to F") +
                QStringLiteral("Unable to import for Linsig item [J014]  data [4]: the delayed "
                               "phase of the row was refused and the row held none, so the "
                               "phase delay row was not written\r\n"));
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetDelayPhase(0), 255);
  EXPECT_EQ(delays->GetFromStage(0), 255);
  EXPECT_EQ(delays->GetDelay(0), 0);
  // A row that holds a phase keeps it and takes the rest: the refusal is
  // reported, and the records given again name the values they replaced.
  CILinsigImport::DeleteInstance();
  StartAfresh();
  // Row 1 is given twice. The first time it is whole, with phase C; the second time its phase G is
  // refused, and the row falls back on C.
  const CILinsigImport& again =
      RunLinsig({QStringLiteral("J011 1"), QStringLiteral("J012 2"), QStringLiteral("J013 C"),
                 QStringLiteral("J014 4"), QStringLiteral("J011 3"), QStringLiteral("J012 4"),
                 QStringLiteral("J013 G"), QStringLiteral("J014 6")});
  // The line for a value overwritten by a later record with the same item. It is in the error
  // report although the later value is stored.
  const auto replaced = [](const char* item, const char* earlier, const char* later) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the record is given again later, with the "
               "value "
               "[%3], which replaces this value\r\n")
        .arg(QLatin1String(item), QLatin1String(earlier), QLatin1String(later));
  };
  // J013 has a range line and no "given again" line: G was refused, so C was not replaced. The
  // other three items were, and each names both values.
  EXPECT_EQ(again.Errors(), replaced("J011", "1", "3") + replaced("J012", "2", "4") +
                                LinsigRangeError("J013", "G", "phases A to F") + replaced("J014", "4", "6"));
  // Phase C, index 2, from the first group, with the stage 3 and the delay 6 of the second.
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(0), 2);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetFromStage(0), 3);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(0), 6);
}

// ---------------------------------------------------------------- text, "-" and blank in number and stage
// fields

TEST_F(ImportRefusalCasesTest, TextInANumberFieldIsRefusedNeverZero) {
  // Several records are given twice, a good value and then a text. That tells "kept what it held"
  // from "put back to a default" or "set to 0", which a single bad record could not.
  const std::vector<Case> cases = {
      {"minimum green ABC, extension ?, leaving ambers x5, maximum green N/A keep the values before them",
       Screen("0110", {{"BMETIM01", "12"},
                       {"BMETIM01", "ABC"},
                       {"EXTINT00", "4"},
                       {"EXTINT00", "?"},
                       {"AMBINT00", "5"},
                       {"AMBINT00", "x5"},
                       {"BMETIM11", "9"}}) +
           Screen("0120", {{"MAX00", "40"}, {"MAX00", "N/A"}, {"MAX01", "30"}}),
       // The minimum green is judged once the file is read, against its phase's limits.
       NoNumberError("0110", "EXTINT00", "?", "0 to 31") +
           NoNumberError("0110", "AMBINT00", "x5", "0 to 31") +
           NoNumberError("0120", "MAX00", "N/A", "0 to 255") +
           NoNumberError("0110", "BMETIM01", "ABC", "3 to 255, the minimum green handset limits of phase A"),
       [] {
         // 12 from the first BMETIM01. The 0 that a failed number conversion gives in Qt must not
         // get through.
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 12);
         EXPECT_EQ(PhaseNo(0).GetExtTimeInt(), 4);
         // One AMBINT00 record fills the time of all eight sets, so the refused "x5" has to leave
         // the 5 in each of them.
         for (std::uint8_t set = 0; set < 8; ++set) EXPECT_EQ(PhaseNo(0).GetLatTim(set), 5);
         EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 40);
         // The records after them are stored.
         EXPECT_EQ(PhaseNo(0).GetMaxGreen(1), 30);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 9);
       }},
      {"a day type ABC leaves the entry's day type; its time, function and plan and the next entry are the "
       "file's",
       Facilities({{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                       {"MIN", "30"},
                                                       {"SEC", "00"},
                                                       {"DAY", "ABC"},
                                                       {"FNUM", "3"},
                                                       {"PLAN140", "12"},
                                                       {"HOUR", "08"},
                                                       {"MIN", "00"},
                                                       {"SEC", "00"},
                                                       {"DAY", "2"},
                                                       {"FNUM", "1"},
                                                       {"PLAN150", "3"}}),
       NoNumberError("0570", "DAY", "ABC", "0 to 99 or 100 to 115 or 200 to 215"),
       [] {
         // 0 is the day type the entry held, not a reading of "ABC"; the line in the report is
         // what shows the difference.
         EXPECT_EQ(Entry(4).dayType, 0);
         EXPECT_EQ(Entry(4).time, QStringLiteral("07:30:00"));
         EXPECT_EQ(Entry(4).function, 3);
         EXPECT_EQ(Entry(4).plan, 12);
         EXPECT_EQ(Entry(5).dayType, 2);
         EXPECT_EQ(Entry(5).time, QStringLiteral("08:00:00"));
       }},
      {"an hour of x5 leaves the entry unwritten: no hour is made up for it",
       Facilities({{"MTCREQ", "Y"}}) +
           Screen(
               "0570",
               {{"HOUR", "x5"}, {"MIN", "30"}, {"SEC", "00"}, {"DAY", "4"}, {"FNUM", "2"}, {"PLAN110", "7"}}),
       NotImported("0570", "HOUR", "x5", "the value is not a number, and the field takes 0 to 23",
                   "timetable entry 1"),
       [] {
         // An hour is needed to write the entry at all, so the valid day type 4, function 2 and
         // plan 7 are left out with it.
         EXPECT_EQ(Entry(1).time, QString());
         EXPECT_EQ(Entry(1).dayType, 0);
         EXPECT_EQ(Entry(1).plan, 0);
       }},
  };
  RunCases(cases);
}

TEST_F(ImportRefusalCasesTest, ADashOrBlankIsNoStageAndNoMoveSetNeverStageZero) {
  // A "-" read as a number would come out as 0, and 0 is a real stage, so the mistake would look
  // like valid data. Each stage row is therefore checked for 255.
  const std::vector<Case> cases = {
      {"- and blank on every stage row are none (255), not stage 0; the start-up stage takes no none",
       Facilities({{"HCM", "Y"}, {"MC", "Y"}, {"MANSTPON", "Y"}, {"LFTREQ", "Y"}}) +
           Screen("0130", {{"STRM1X0", "Y"},
                           {"STRM1X1", "Y"},
                           {"STRM2X2", "Y"},
                           {"STRM2X3", "Y"},
                           {"PSWST0", "-"},
                           {"SWST0", " "},
                           {"SWST1", "2"}}) +
           Screen("0160", {{"APHDE110", "B"}, {"APHDE111", "-"}, {"APHDE112", "   "}, {"APHDE113", "4"}}) +
           Screen("0230", {{"FTORD1", "-"}, {"LFTOR3", " "}}) + Screen("0255", {{"MAPSTG01", "-"}}) +
           Screen("0266", {{"STEP0002", " "}, {"STEP0016", "-"}}) + Screen("0270", {{"REVERT0", "-"}}) +
           Screen("0345", {{"ALTSET00", "0"}}) +
           Screen("0350", {{"ALTMO012", "-"}, {"ALTMO013", " "}, {"ALTMO021", "3"}, {"ALTMO4FE", "."}}) +
           Screen("0520", {{"HURCAL00", "-"}}),
       NoNumberError("0130", "SWST0", " ", "stages 0 to 3") + PartialDelayError(1, "B", "none", "none"),
       [] {
         EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 255);
         // This 255 is not the blank's. The start-up stage has no "none", so the blank was refused
         // with a line and the stream kept what it held. Stream 1, given 2, takes it.
         EXPECT_EQ(StreamNo(0).GetStartUpStage(), 255);
         EXPECT_EQ(StreamNo(1).GetStartUpStage(), 2);
         // Stored with its two nones and reported as partial, just as when the stages are written
         // -1.
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), 1);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetFromStage(1), 255);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetToStage(1), 255);
         EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(1), 4);
         EXPECT_EQ(CDFixedTime::GetInstance()->m_nextStage[1], 255);
         EXPECT_EQ(CDFixedTimeSteps::GetInstance()->GetAt(0, 3), 255);
         EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[1], 255);
         EXPECT_EQ(CDManStepOn::GetInstance()->GetAt(0, 2), 255);
         EXPECT_EQ(StreamNo(0).GetAllRedStage(), 255);
         EXPECT_EQ(StreamNo(0).GetStageArtRev(), 255);
         EXPECT_EQ(CDHurryCall::GetInstance()->m_stage[0], 255);
         // "-" and a blank side by side, (1, 2) and (1, 3), both give none, and the move after
         // them still takes its stage 3.
         EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(1, 2), 255);
         EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(1, 3), 255);
         EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(2, 1), 3);
       }},
      {"ALTSET - gives the mode no alternative move set; the next mode's set is the file's",
       Screen("0345", {{"ALTSET00", "-"}, {"ALTSET10", "0"}}) +
           Screen("0350", {{"ALTMO012", "3"}, {"ALTMO4FE", "."}}),
       QString(),
       [] {
         // Set 0 is in use through ALTSET10, the second mode, so its move from ALTMO012 is there
         // to be read.
         const CDProAltIgnore* set = CDProAltIgnore::GetSet(0);
         EXPECT_EQ(set->GetAt(1, 2), 3);
         EXPECT_EQ(set->GetAppliesToCLF(), 1);
         // The first mode was given "-". Had that been read as 0, set 0 would apply to VA; all
         // four sets are looked at so that no other was picked either.
         for (int index = 0; index < 4; ++index)
           EXPECT_EQ(CDProAltIgnore::GetSet(index)->GetAppliesToVA(), 0) << index;
       }},
      {"a detector fault group of - is no group, not group 0",
       Screen("0390", {{"INP", "DETA"}, {"DFM", "Y"}, {"DFG", "-"}, {"BUS", "."}}), QString(),
       [] {
         // The index of "no group" is 255 because 0 is a group of its own, the one a "-" read as a
         // number would choose.
         const CDInOut* line = CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETA"));
         ASSERT_NE(line, nullptr);
         EXPECT_EQ(line->GetDFMGroup(), 255);
       }},
      {"- and blank in a number field without none are refused, never 0",
       Screen("0110", {{"BMETIM01", "12"}, {"BMETIM01", "-"}, {"MXMG00", "40"}, {"MXMG00", " "}}) +
           Screen("0150", {{"STRTIG", "5"}, {"STRTIG", "-"}}),
       // A blank after a value never replaces it: named, left out.
       NoValueAfter("0110", "MXMG00", QStringLiteral(" "), QStringLiteral("40"), "the file") +
           NoNumberError("0110", "BMETIM01", "-", "3 to 40, the minimum green handset limits of phase A") +
           NoNumberError("0150", "STRTIG", "-",
                         "4 to 12 (or 0 for none), the starting intergreen handset limits"),
       [] {
         // The refusal of "-" quotes 3 to 40, and the 40 is the MXMG00 of this same file, which
         // comes after BMETIM01. The minimum green is held against its limits when the whole file
         // has been read, which is also why its line follows the one for MXMG00.
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 12);
         EXPECT_EQ(PhaseNo(0).GetMaxLimitMinGrn(), 40);
         // 5 stays. For this field 0 means none, so a "-" taken as 0 would have passed the range
         // and switched the value off without a line.
         EXPECT_EQ(CDPhaseCom::GetInstance()->GetStartingIG(), 5);
       }},
  };
  RunCases(cases);
}

// A priority unit has no "none": the signal is imported without that input,
// and the next signal takes its own unit.
TEST_F(ImportRefusalCasesTest, ASignalWithATextOrDashUnitIsImportedWithoutThatInput) {
  // Three signals in a row, the first two with a bad unit in different spellings, so that the
  // second refusal and the good unit after it are seen as well.
  const CPimImport& import = Run(Facilities({{"BP", "Y"}}) + Screen("0390", {{"INP", "DETA"},
                                                                             {"PHD", "A"},
                                                                             {"BUS", "-"},
                                                                             {"INP", "DETB"},
                                                                             {"PHD", "B"},
                                                                             {"BUS", "ABC"},
                                                                             {"INP", "DETC"},
                                                                             {"BUS", "3"}}));
  // Says "without a priority unit input" and not "the value held was kept", because a new signal
  // holds no earlier unit. The keyword's padding is written out in the text.
  const auto line = [](const char* value) {
    return QStringLiteral(
               "Unable to import for Pim screen [0390]  item [BUS       ]  data [%1]: the value is not a "
               "number, and the field takes 0 to 7, so the signal was imported without a priority unit "
               "input\r\n")
        .arg(QLatin1String(value));
  };
  EXPECT_EQ(import.Errors(), line("-") + line("ABC"));
  // Both signals reached their phases; the "#" is there because neither has an INV record.
  EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QStringLiteral("#DETA"));
  EXPECT_EQ(PhaseNo(1).GetVADemInput(0), QStringLiteral("#DETB"));
  const CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  EXPECT_EQ(units->GetInputName(3), QStringLiteral("DETC"));
  // Unit 0 matters most, as that is where a "-" or "ABC" read as a number would have put the
  // signal.
  for (std::uint8_t unit = 0; unit < 8; ++unit) {
    EXPECT_NE(units->GetInputName(unit), QStringLiteral("DETA"));
    EXPECT_NE(units->GetInputName(unit), QStringLiteral("DETB"));
  }
}

TEST_F(ImportRefusalCasesTest, JunctionDesignTextIsRefusedAndADashOrBlankStageIsNoStage) {
  // The M1 and H0102 records come twice, a good value and then a text, so the first must survive.
  // The three delay rows differ in what is left of them after the refusals: a missing stage,
  // nothing at all, and a missing delay.
  const CILinsigImport& import = RunLinsig(
      {QStringLiteral("G1 ABC"), QStringLiteral("M1 40"), QStringLiteral("M1 N/A"), QStringLiteral("H0102 5"),
       QStringLiteral("H0102 ?"), QStringLiteral("J011 x5"), QStringLiteral("J012 2"),
       QStringLiteral("J013 C"), QStringLiteral("J014 4"), QStringLiteral("J021 -"), QStringLiteral("J022"),
       QStringLiteral("J023 D"), QStringLiteral("J024 -"), QStringLiteral("J031 1"), QStringLiteral("J032 2"),
       QStringLiteral("J033 E"), QStringLiteral("J034 -"), QStringLiteral("G2 9")});
  // The same sentence serves number and stage fields; the range says which it is. The row lines
  // further down are written out, as they end differently.
  const auto line = [](const char* item, const char* value, const char* range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is not a number, and the field "
               "takes %3, so the value held was kept\r\n")
        .arg(QLatin1String(item), QLatin1String(value), QLatin1String(range));
  };
  // Row 1 has two lines: "x5" is refused as a stage, and the row, now without its from-stage, is
  // then refused as partial. Row 2 has none, and row 3 has the one for its delay.
  EXPECT_EQ(
      import.Errors(),
      line("G1", "ABC", "3 to 255, the minimum green handset limits of phase A") +
          line("M1", "N/A", "0 to 255") + line("H0102", "?", "0 to 199 (or 255 for none)") +
          line("J011", "x5", "stages 0 to 4 (or 255 for none)") +
          QStringLiteral("Unable to import for Linsig item [J014]  data [4]: phase delay row 1 "
                         "names phase C, from stage none and to stage 2, and a phase delay "
                         "names all three or none of them, so nothing of the row was "
                         "imported\r\n") +
          QStringLiteral("Unable to import for Linsig item [J034]  data [-]: the value is not a number, and "
                         "the field takes 0 to 255, so phase delay row 3 was not imported\r\n"));
  // The fields keep what they held: a minimum green of 7, not 0.
  EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7);
  // 40 from the first M1; "N/A" after it changed nothing. The intergreen below keeps its 5 in the
  // same way after "?".
  EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 40);
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 5);
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  // Row 1: the refused from-stage is the one it held, none, which leaves
  // the row without it: nothing of the row is stored.
  EXPECT_EQ(delays->GetFromStage(0), 255);
  EXPECT_EQ(delays->GetToStage(0), 255);
  EXPECT_EQ(delays->GetDelayPhase(0), 255);
  EXPECT_EQ(delays->GetDelay(0), 0);
  // Row 2: "-" and blank stages are none, and with a delay of "-" the row
  // says nothing: nothing stored, nothing reported.
  EXPECT_EQ(delays->GetFromStage(1), 255);
  EXPECT_EQ(delays->GetToStage(1), 255);
  EXPECT_EQ(delays->GetDelayPhase(1), 255);
  EXPECT_EQ(delays->GetDelay(1), 0);
  // Row 3: a delay of "-" with stages is text; the row is not written
  // without its delay.
  EXPECT_EQ(delays->GetFromStage(2), 255);
  EXPECT_EQ(delays->GetToStage(2), 255);
  EXPECT_EQ(delays->GetDelayPhase(2), 255);
  EXPECT_EQ(delays->GetDelay(2), 0);
  // The record after them.
  EXPECT_EQ(PhaseNo(1).GetMinGreen(), 9);
}

// ---------------------------------------------------------------- number texts as the screens read them

// A junction-design number holding a full stop is refused with a line
// naming the record and quoting the value, never stored as 0 nor taken for
// another stage; a phase delay row takes the rest of its records (and is
// refused whole when that leaves it without a stage), and a field given
// twice keeps the value it took. A value that goes on after
// its number, or is signed where the field takes no sign, is read as that
// number, with a warning quoting the value and the number taken.
TEST_F(ImportRefusalCasesTest, JunctionDesignFractionsAreRefusedAndSignedOrTrailedNumbersAreWarned) {
  // Rows 1 and 2 lose a stage by different paths. In row 1 J011 is given twice and keeps its 1,
  // but "3.0" leaves J012 with none; in row 2 it is J021 that has no earlier value. "3.0" is
  // refused for its full stop although its value is whole.
  const CILinsigImport& import = RunLinsig(
      {QStringLiteral("M1 40"), QStringLiteral("M1 2.5"), QStringLiteral("M2 12."), QStringLiteral("J011 1"),
       QStringLiteral("J011 2.5"), QStringLiteral("J012 3.0"), QStringLiteral("J013 C"),
       QStringLiteral("J014 4.5"), QStringLiteral("J021 2.5"), QStringLiteral("J022 3"),
       QStringLiteral("J023 B"), QStringLiteral("J024 5"), QStringLiteral("G3 5x"), QStringLiteral("M3 +5"),
       QStringLiteral("M4 -0"), QStringLiteral("G4 12AB")});
  // Worded "not a whole number" to set it apart from a text without any number, which is said to
  // be "not a number".
  const auto notWhole = [](const char* item, const char* value, const char* range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is not a whole number, and the "
               "field takes %3, so the value held was kept\r\n")
        .arg(QLatin1String(item), QLatin1String(value), QLatin1String(range));
  };
  // A warning, without "Unable to import": the number is stored, and the line says which.
  const auto readAs = [](const char* item, const char* value, const char* number) {
    return QStringLiteral(
               "Linsig item [%1]  data [%2]: the value is not written as a plain number, so it was read as "
               "%3\r\n")
        .arg(QLatin1String(item), QLatin1String(value), QLatin1String(number));
  };
  // %3 to %6 are the row and what it holds after refusals, so row 1 is quoted "from stage 1 and to
  // stage none" though both its records were given.
  const auto partial = [](const char* item, const char* value, const char* row, const char* phase,
                          const char* from, const char* to) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: phase delay row %3 names phase %4, from "
               "stage "
               "%5 and to stage %6, and a phase delay names all three or none of them, so nothing of the row "
               "was imported\r\n")
        .arg(QLatin1String(item), QLatin1String(value), QLatin1String(row), QLatin1String(phase),
             QLatin1String(from), QLatin1String(to));
  };
  const char* stages = "stages 0 to 4 (or 255 for none)";
  // Row 1 gets two lines at its delay record, one for 4.5 not being whole and one for the missing
  // to-stage, as neither reason covers the other. The partial line quotes the file's "4.5".
  EXPECT_EQ(
      import.Errors().toStdString(),
      (notWhole("M1", "2.5", "0 to 255") + notWhole("M2", "12.", "0 to 255") +
       notWhole("J011", "2.5", stages) + notWhole("J012", "3.0", stages) +
       QStringLiteral("Unable to import for Linsig item [J014]  data [4.5]: the value is not a whole number, "
                      "and the field takes 0 to 255, so phase delay row 1 was not imported\r\n") +
       partial("J014", "4.5", "1", "C", "1", "none") + notWhole("J021", "2.5", stages) +
       partial("J024", "5", "2", "B", "none", "3"))
          .toStdString());
  // The warnings are kept apart from the errors and follow the order of the file. "-0" is warned
  // about too, although it gives a plain 0.
  EXPECT_EQ(import.Warnings().toStdString(), (readAs("G3", "5x", "5") + readAs("M3", "+5", "5") +
                                              readAs("M4", "-0", "0") + readAs("G4", "12AB", "12"))
                                                 .toStdString());
  // The first M1 stands. Phase B was given "12." alone and has nothing to fall back on; it is
  // compared with phase F, which has no record, so the check does not depend on what the default
  // is.
  EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 40);
  // Phase B's maximum green as an untouched phase's.
  EXPECT_EQ(PhaseNo(1).GetMaxGreen(0), PhaseNo(5).GetMaxGreen(0));
  // G3 "5x" and M3 "+5" both give 5. For phase D, M4 "-0" gives 0 and G4 "12AB" gives 12: reading
  // stops at the first character that is not a digit.
  EXPECT_EQ(PhaseNo(2).GetMinGreen(), 5);
  EXPECT_EQ(PhaseNo(2).GetMaxGreen(0), 5);
  EXPECT_EQ(PhaseNo(3).GetMaxGreen(0), 0);
  EXPECT_EQ(PhaseNo(3).GetMinGreen(), 12);
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  // Row 1 keeps the from-stage the file gave before the refused one, but its
  // refused to-stage is the none it held, and row 2's refused from-stage
  // likewise: each row is left without a stage, so nothing of it is stored.
  for (std::uint8_t row : {0, 1}) {
    EXPECT_EQ(delays->GetFromStage(row), 255);
    EXPECT_EQ(delays->GetToStage(row), 255);
    EXPECT_EQ(delays->GetDelayPhase(row), 255);
    EXPECT_EQ(delays->GetDelay(row), 0);
  }
}

// The site file's counterpart: its padding of full stops is "not set" only
// when the whole value is full stops or "@"; a number holding a full stop
// is refused with a line, the field keeping what it held.
TEST_F(ImportRefusalCasesTest, SiteFileFractionsAreRefusedAndSignedOrTrailedNumbersAreWarned) {
  // The warning for a site file. It differs from the junction design's in naming the screen and
  // padding the keyword to ten characters.
  const auto readAs = [](const char* screen, const char* keyword, const char* value, const char* number) {
    return QStringLiteral(
               "Pim screen [%1]  item [%2]  data [%3]: the value is not written as a plain number, so it was "
               "read as %4\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value),
             QLatin1String(number));
  };
  // "12." counts as a number with a full stop, though nothing follows the stop. A value of stops
  // alone does not come here.
  const auto notWhole = [](const char* screen, const char* keyword, const char* value, const char* range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is not a whole number, "
               "and the field takes %4, so the value held was kept\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value),
             QLatin1String(range));
  };
  const std::vector<Case> cases = {
      {"2.5 and 12. keep the values before them; full stops and @ alone are not set",
       Screen("0030", {{"VOLTAGE", "230"}, {"VOLTAGE", "2.5"}, {"VOLTAGE", "...."}}) +
           Screen("0110", {{"AMBINT00", "5"},
                           {"AMBINT00", "12."},
                           {"AMBINT00", "@"},
                           {"EXTINT00", "4"},
                           {"EXTINT00", "4.5"}}) +
           Screen("0120", {{"MAX00", "40"}, {"MAX00", "40.0"}, {"MAX01", "30"}}),
       notWhole("0030", "VOLTAGE", "2.5", "0 to 65535") + notWhole("0110", "AMBINT00", "12.", "0 to 31") +
           notWhole("0110", "EXTINT00", "4.5", "0 to 31") + notWhole("0120", "MAX00", "40.0", "0 to 255"),
       [] {
         // VOLTAGE was given three times: 230 is stored, "2.5" refused with a line, and "...."
         // passed over without one. Padding after a value does not clear it.
         EXPECT_EQ(CDConfigGeneral::GetInstance()->GetVolts(), 230);
         for (std::uint8_t set = 0; set < 8; ++set) EXPECT_EQ(PhaseNo(0).GetLatTim(set), 5);
         EXPECT_EQ(PhaseNo(0).GetExtTimeInt(), 4);
         // 40 is also what "40.0" would have given, so this check cannot show the refusal; the
         // line for MAX00 in the report does.
         EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 40);
         EXPECT_EQ(PhaseNo(0).GetMaxGreen(1), 30);
       }},
      {"5x, +5, -0 and 12AB read as their leading numbers, each with a warning",
       Screen("0110", {{"AMBINT00", "5x"}, {"EXTINT00", "+5"}, {"AMBINT10", "-0"}}) +
           Screen("0120", {{"MAX00", "12AB"}}),
       QString(),
       [] {
         // AMBINT00 is phase A and AMBINT10 phase B: the first digit is the phase. Each field
         // takes the digits its text starts with.
         EXPECT_EQ(PhaseNo(0).GetLatTim(0), 5);
         EXPECT_EQ(PhaseNo(0).GetExtTimeInt(), 5);
         EXPECT_EQ(PhaseNo(1).GetLatTim(0), 0);
         EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 12);
       },
       readAs("0110", "AMBINT00", "5x", "5") + readAs("0110", "EXTINT00", "+5", "5") +
           readAs("0110", "AMBINT10", "-0", "0") + readAs("0120", "MAX00", "12AB", "12")},
  };
  RunCases(cases);
}

// A value read as the field's "none" ("-", a blank) is quoted as the file
// writes it in every line about its record, never as the number it stands for.
TEST_F(ImportRefusalCasesTest, ADashOrBlankIsQuotedAsWritten) {
  // The record has two digits where four are needed, and no value. The data is quoted as an empty
  // pair of brackets; a blank intergreen would be stored as 255, and that number must not appear
  // in the line.
  const CILinsigImport& linsig = RunLinsig({QStringLiteral("H03")});
  EXPECT_EQ(
      linsig.Errors().toStdString(),
      "Unable to import for Linsig item [H03]  data []: the record number names one phase only, and an "
      "intergreen record names two digits of the phase it is from and two of the phase it is to, so the "
      "record was not imported\r\n");
}

// A site file that turns dimming on cannot give the average lamp power the
// General Junction Data screen needs with it: the import says so, naming the
// screen and the field, before the first save is refused.
TEST_F(ImportRefusalCasesTest, DimmingWithoutTheFiguresItNeedsIsWarned) {
  // One line for each figure that is not set, worded alike, so the cases can join them in the
  // order expected: lamp power before supply voltage.
  const auto line = [](const char* field) {
    return QStringLiteral(
               "Dimming is on (dimming voltage 160) but the %1 is not set: enter it on the General Junction "
               "Data screen, which refuses dimming without it\r\n")
        .arg(QLatin1String(field));
  };
  // The checks are empty, as the warning is the whole point here. The third case has a dimming
  // voltage but "N" for dimming, and the voltage alone asks for nothing.
  const std::vector<Case> cases = {
      {"a mains supply voltage given", Screen("0030", {{"VOLTAGE", "230"}, {"DIM", "Y"}, {"DV", "160"}}),
       QString(), [] {}, line("Average Lamp Power")},
      {"no mains supply voltage", Screen("0030", {{"DIM", "Y"}, {"DV", "160"}}), QString(), [] {},
       line("Average Lamp Power") + line("Mains Supply voltage")},
      {"no dimming", Screen("0030", {{"VOLTAGE", "230"}, {"DIM", "N"}, {"DV", "160"}}), QString(), [] {},
       QString()},
  };
  RunCases(cases);
}

// ---------------------------------------------------------------- a text longer than a line

// The import reads a line of at most PlainTextFile::kMaxLineLength
// characters: a longer value is reported with its length and the length
// kept, as a warning (the import is no longer "successful"), and the
// records after it are read.
TEST_F(ImportRefusalCasesTest, AValueLongerThanALineIsReportedWithTheLengthKept) {
  // Two million characters and four dots of padding make the 2000004 of the warning: the length
  // reported is that of the value as the file has it, dots included.
  const QString name(2'000'000, u'N');
  CPimImport& pim = Run(
      Screen("0010", {{"CUSTNAME", name + QStringLiteral("....")}, {"SITE", QStringLiteral("HIGH.STREET")}}));
  // 17 is what stands in the line before the value. The limit is on the line, so the value gets
  // what is left of it.
  const int kept = PlainTextFile::kMaxLineLength - 17;
  EXPECT_EQ(pim.Errors(), QString());
  EXPECT_EQ(pim.Warnings(),
            QStringLiteral("Pim screen [0010]  item [CUSTNAME  ]: the value is 2000004 characters "
                           "long, longer than a line the import reads, so only its first %1 "
                           "characters were kept\r\n")
                .arg(kept));
  EXPECT_EQ(CDConfigGeneral::GetInstance()->GetCustomerName(), QString(kept, u'N'));
  // The record after the cut one is read from its own start, so the rest of the long line was
  // passed over and not taken for records. The full stop inside the text is stored as a blank.
  EXPECT_EQ(CDConfigGeneral::GetInstance()->GetIntersectionDescription(), QStringLiteral("HIGH STREET"));
  // The result is neither an error nor a plain success, and the text shown to the user must agree
  // with it, so the sentence about success may not be there.
  EXPECT_EQ(pim.CheckforanyErrors(), CBaseImport::kWarningsOnly);
  EXPECT_FALSE(CDImportErrors::GetPointer()->GetText().contains(QStringLiteral("Import of data successful")));

  CPimImport::DeleteInstance();
  StartAfresh();
  const QString description(100'000, u'D');
  CILinsigImport& design = RunLinsig({QStringLiteral("A001 ") + description, QStringLiteral("G1 9")});
  // "A001 " is five characters, so the description has the limit less 5.
  const int keptDescription = PlainTextFile::kMaxLineLength - 5;
  EXPECT_EQ(design.Errors(), QString());
  EXPECT_EQ(design.Warnings(),
            QStringLiteral("Linsig item [A001]: the value is 100000 characters long, longer "
                           "than a line the import reads, so only its first %1 characters "
                           "were kept\r\n")
                .arg(keptDescription));
  EXPECT_EQ(CDConfigGeneral::GetInstance()->GetIntersectionDescription(), QString(keptDescription, u'D'));
  // The record after the long one, to show that reading went on.
  EXPECT_EQ(PhaseNo(0).GetMinGreen(), 9);
  EXPECT_EQ(design.CheckforanyErrors(), CBaseImport::kWarningsOnly);
  EXPECT_FALSE(CDImportErrors::GetPointer()->GetText().contains(QStringLiteral("Import of data successful")));
}

// Blanks past the end of a line hold nothing: a line padded past what is read is no cut value.
TEST_F(ImportRefusalCasesTest, BlanksPastALineAreNoCutValue) {
  // The line is longer than what is read, as in the test before, but what is cut off is blank. The
  // dots there did count towards the length; blanks do not.
  CPimImport& pim = Run(Screen("0010", {{"CUSTNAME", QStringLiteral("COUNTY") + QString(40'000, u' ')}}));
  EXPECT_EQ(pim.Warnings(), QString());
  CPimImport::DeleteInstance();
  StartAfresh();
  CILinsigImport& design = RunLinsig({QStringLiteral("A001 HIGH STREET") + QString(40'000, u' ')});
  EXPECT_EQ(design.Warnings(), QString());
  // Trailing blanks do not become part of the stored text either, and the blank between the two
  // words stays.
  EXPECT_EQ(CDConfigGeneral::GetInstance()->GetIntersectionDescription(), QStringLiteral("HIGH STREET"));
}

// ---------------------------------------------------------------- valid values at the ends of their ranges

// A junction of 32 phases given every group at the last phase, stage and
// delay row, the records the format ignores on purpose (group B, a phase
// past the count, an intergreen of 0 (on the diagonal too), a move without
// "P"), and "none" as the format spells it: all stored, no line.
TEST_F(ImportRefusalCasesTest, JunctionDesignValuesAtTheEndsOfTheirRangesGoInWithoutALine) {
  // Both ends are given where a range has two: stages 0 and 4, intergreens 1 and 199, delays 0 and
  // 255, maximum greens 0 and 255. G33 and G033 name a phase past the 32 and are passed over,
  // while M01 shows that a leading zero is accepted.
  const CILinsigImport& import = RunLinsig(
      {QStringLiteral("B01 anything"), QStringLiteral("C0 A"),           QStringLiteral("C4 F"),
       QStringLiteral("D32 Far side"), QStringLiteral("E32 Pedestrian"), QStringLiteral("F32 A"),
       QStringLiteral("G32 7"),        QStringLiteral("G033 9"),         QStringLiteral("G33 9"),
       QStringLiteral("M32 255"),      QStringLiteral("M01 0"),          QStringLiteral("H3201 199"),
       QStringLiteral("H0132 1"),      QStringLiteral("H0102 0"),        QStringLiteral("H0101 0"),
       QStringLiteral("H3232 00"),     QStringLiteral("K0501 P"),        QStringLiteral("K0102 X"),
       QStringLiteral("J1201 0"),      QStringLiteral("J1202 4"),        QStringLiteral("J1203 F"),
       QStringLiteral("J1204 255"),    QStringLiteral("J011 -"),         QStringLiteral("J012 -"),
       QStringLiteral("J013 -"),       QStringLiteral("J014 0")},
      32);
  EXPECT_EQ(import.Errors().toStdString(), "");
  EXPECT_EQ(import.Warnings().toStdString(), "");
  EXPECT_EQ(StageNo(0).GetFixedPhase(0), 1);
  EXPECT_EQ(StageNo(4).GetFixedPhase(5), 1);
  EXPECT_EQ(PhaseNo(31).GetTypeNo(), 1);
  EXPECT_EQ(PhaseNo(31).GetMinGreen(), 7);
  EXPECT_EQ(PhaseNo(31).GetMaxGreen(0), 255);
  EXPECT_EQ(PhaseNo(0).GetMaxGreen(0), 0);
  // H3201 is from phase 32 to phase 1 and H0132 the other way round, so a swap of the two indexes
  // would show.
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(31, 0), 199);
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 31), 1);
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  // J1201 is row 120, part 1: the last digit is the part and the digits before it the row. Counted
  // from 0 that is index 119. The 255 of its delay is a real delay here, since the row names its
  // phase and stages.
  EXPECT_EQ(delays->GetFromStage(119), 0);
  EXPECT_EQ(delays->GetToStage(119), 4);
  EXPECT_EQ(delays->GetDelayPhase(119), 5);
  EXPECT_EQ(delays->GetDelay(119), 255);
  // Row 1 has "-" for its phase and stages and a delay of 0, and is passed over in silence. With a
  // phase named, the same 0 would be refused.
  EXPECT_EQ(delays->GetDelayPhase(0), 255);
}

// The site file's clock parts at both ends, with and without their leading
// zero, the last phase and stage of a junction of 32 of each, the dimming
// voltages the screen offers, and the records the format ignores on purpose
// (NAMES0, a NAMES past the phases, CONFPH of a dummy phase): all stored, no line.
TEST_F(ImportRefusalCasesTest, SiteFileValuesAtTheEndsOfTheirRangesGoInWithoutALine) {
  // The two cases differ in how the clock parts are written, two digits or one. Both must give the
  // same form in the data, hh:mm:ss.
  const std::vector<Case> clocks = {
      {"midnight and the last second, two digits",
       Facilities({{"MTCREQ", "Y"}, {"UTC", "Y"}}) +
           Screen("0570", {{"HOUR", "00"},
                           {"MIN", "00"},
                           {"SEC", "00"},
                           {"DAY", "0"},
                           {"FNUM", "0"},
                           {"PLAN110", "0"},
                           {"HOUR", "23"},
                           {"MIN", "59"},
                           {"SEC", "59"},
                           {"PLAN120", "0"}}) +
           Screen("0795", {{"RTCDAY", "0"},
                           {"RTCHR", "00"},
                           {"RTCMIN", "00"},
                           {"RTCSEC", "00"},
                           {"RTCONDAY", "0"},
                           {"RTCONHR", "23"},
                           {"RTCONMIN", "59"},
                           {"RTCONSEC", "59"}}),
       QString(),
       [] {
         // 00:00:00 of an entry is a time given by the file: an entry not written has an empty
         // time. The sync time starts at 00:00:00, so for that one the empty error report has to
         // show that it was taken.
         EXPECT_EQ(Entry(1).time, QStringLiteral("00:00:00"));
         EXPECT_EQ(Entry(2).time, QStringLiteral("23:59:59"));
         EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncTime(), QStringLiteral("00:00:00"));
         EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmTime(), QStringLiteral("23:59:59"));
       }},
      {"one digit",
       Facilities({{"MTCREQ", "Y"}, {"UTC", "Y"}}) +
           Screen("0570", {{"HOUR", "0"},
                           {"MIN", "0"},
                           {"SEC", "0"},
                           {"PLAN110", "0"},
                           {"HOUR", "7"},
                           {"MIN", "5"},
                           {"SEC", "9"},
                           {"PLAN120", "0"}}) +
           Screen("0795", {{"RTCHR", "0"},
                           {"RTCMIN", "0"},
                           {"RTCSEC", "0"},
                           {"RTCONHR", "9"},
                           {"RTCONMIN", "5"},
                           {"RTCONSEC", "1"}}),
       QString(),
       [] {
         EXPECT_EQ(Entry(1).time, QStringLiteral("00:00:00"));
         // 7, 5 and 9 are filled out to 07:05:09.
         EXPECT_EQ(Entry(2).time, QStringLiteral("07:05:09"));
         EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncTime(), QStringLiteral("00:00:00"));
         EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmTime(), QStringLiteral("09:05:01"));
       }},
  };
  RunCases(clocks);
  // "27.5" holds a full stop and is taken, unlike in the number fields: the dimming voltage is
  // read back as the text that was given.
  for (const char* voltage : {"120", "140", "160", "154", "27.5"}) {
    SCOPED_TRACE(voltage);
    StartAfresh();
    // The file turns dimming on without the figures that go with it, which brings warnings, so the
    // errors alone are compared here.
    const CPimImport& import = Run(Screen("0030", {{"DIM", "Y"}, {"DV", QLatin1String(voltage)}}));
    EXPECT_EQ(import.Errors().toStdString(), "");
    EXPECT_EQ(CDConfigGeneral::GetInstance()->GetDimming(), QLatin1String(voltage));
  }
  StartAfresh();
  const CPimImport& names =
      Run(Screen("0060", {{"NAMES0", "North"}, {"NAMES40", "South"}, {"NAMES32", "West......"}}) +
              Screen("0210", {{"REVF", "`"}, {"REV0", "A"}}) + Screen("0015", {{"ANYTHING", "2.5"}}) +
              Screen("0345", {{"ALTSET00", "0"},
                              {"ALTSET70", "4"},
                              {"ALTSET60", "255"},
                              {"ALTSET50", "-1"},
                              {"ALTSET40", "@"},
                              {"ALTSET30", "..."}}),
          Structure{31, 1, 32, 2});
  // One line for the whole mixture: the names past the phases, a screen with an unknown keyword,
  // and the move sets 0, 4, 255, -1 and padding are all passed over or taken without a word.
  EXPECT_EQ(names.Errors().toStdString(), "");
  // REVF is phase 15, one hexadecimal digit, and its "`" is phase 32, index 31. That last phase is
  // the dummy one of the structure, so a dummy phase may be named here.
  EXPECT_EQ(PhaseNo(15).GetRevDem(), 31);
  EXPECT_EQ(PhaseNo(0).GetRevDem(), 0);
  // 31 real phases and 1 dummy make 32.
  EXPECT_EQ(CDPhases::NumPhases(), 32);
  EXPECT_EQ(CDStages::GetPointer()->size(), 32U);
  StartAfresh();
  // Phases 0 to 2 are real and phase 3 is the dummy, so each of the two records names it once, as
  // the first digit or the second.
  const CPimImport& dummy =
      Run(Screen("0095", {{"CONFPH03", "1"}, {"CONFPH30", "1"}}), Structure{3, 1, 4, 2});
  EXPECT_EQ(dummy.Errors().toStdString(), "");
  // The lowest counts, written with their leading zeros.
  StartAfresh();
  // The counts are written out as records here, and not given through a Structure, because their
  // leading zeros are what is tried.
  PlainTextFile& file =
      OpenLines({Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("01")),
                 Record(QStringLiteral("0001"), QStringLiteral("DUMPHAS"), QStringLiteral("00")),
                 Record(QStringLiteral("0001"), QStringLiteral("STAGES"), QStringLiteral("01")),
                 Record(QStringLiteral("0001"), QStringLiteral("NUMSTRM"), QStringLiteral("01"))});
  CPimImport* smallest = CPimImport::GetInstance();
  // The test body returns nothing, so ASSERT can be used, and an import is not attempted on a file
  // that failed to prepare.
  ASSERT_TRUE(smallest->Prepare(file));
  smallest->Import(QStringLiteral("SITE.PIM"));
  EXPECT_EQ(smallest->Errors().toStdString(), "");
  EXPECT_EQ(CDPhases::NumPhases(), 1);
  EXPECT_EQ(CDStages::GetPointer()->size(), 1U);
}

// The site file's padding ("@", a whole field of dots) is "not set" in a
// clock part, a phase letter and the dimming voltage alike: no line refuses
// it. A time whose hour is not set is not written (no hour is made up for
// it), and the line that says so quotes the record given, not the padding.
TEST_F(ImportRefusalCasesTest, TheSiteFilesPaddingIsNotSetWithoutALine) {
  // One character, a few stops and a run of "@": the length of the padding makes no difference, as
  // the value is nothing but padding.
  for (const char* unset : {"@", "..", "@@@@"}) {
    SCOPED_TRACE(unset);
    StartAfresh();
    const CPimImport& import = Run(Facilities({{"UTC", "Y"}, {"MTCREQ", "Y"}}) +
                                   Screen("0795", {{"RTCHR", QLatin1String(unset)}, {"RTCMIN", "05"}}) +
                                   Screen("0210", {{"REV1", QLatin1String(unset)}}) +
                                   Screen("0030", {{"DIM", "Y"}, {"DV", QLatin1String(unset)}}));
    // The line quotes RTCMIN, the part that was given, since without it no one would see that a
    // minute of 05 was lost. The padded phase letter and dimming voltage add nothing to the
    // report.
    EXPECT_EQ(
        import.Errors().toStdString(),
        "Unable to import for Pim screen [0795]  item [RTCMIN    ]  data [05]: the sync time has no RTCHR "
        "value, so it was not imported\r\n");
    // Not 00:05:00: the minute is not stored beside an hour that nobody gave.
    EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncTime().toStdString(), "00:00:00");
    EXPECT_EQ(CDConfigGeneral::GetInstance()->GetDimming().toStdString(), "");
  }
}

TEST_F(ImportRefusalCasesTest, TheLowestJunctionDesignCountsWithLeadingZerosMakeTheJunction) {
  // Written as bytes and not through RunLinsig, whose header has counts of its own. A003 is the
  // highest stage number, so 00 still gives one stage, stage 0.
  PlainTextFile& file =
      OpenBytes("A002 01\r\nA003 00\r\nA004 01\r\nG01 7\r\nEOF\r\n", QStringLiteral("SITE.DAT"));
  CILinsigImport* import = CILinsigImport::GetInstance();
  ASSERT_TRUE(import->Prepare(file));
  import->Import(QStringLiteral("SITE.DAT"), file);
  EXPECT_EQ(import->Errors().toStdString(), "");
  EXPECT_EQ(CDPhases::NumPhases(), 1);
  EXPECT_EQ(CDStages::GetPointer()->size(), 1U);
  // G01 is phase A, and its value shows that the records after the header are read on the smallest
  // junction too.
  EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7);
}

}  // namespace

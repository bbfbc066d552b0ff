/*
 * Checks the exact error and warning texts that Pim and Linsig imports report for a value refused
 * or read as something else, and what the configuration holds afterwards. Every test passes a
 * table of cases to RunPim or RunLinsig. For each case these start from a fresh configuration,
 * import the records, compare both reports as whole strings and then run the case's own check on
 * the data objects. Since whole reports are compared, a second line for the same record or a
 * changed order fails just as wrong wording does. The checks read shared singletons, so they have
 * to run before the next case starts afresh.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/CallCancel.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "import/LinsigImport.h"

// Each refused or re-read value gets one line, and that line tells what the
// field kept and why, in the terms of the range that decided it.
namespace {

// Counts from 0, while the reports name phases by letter and Linsig records number them from 1:
// PhaseNo(0) is phase A and the phase of record G01.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
// Counts from 0, as the reports do. The STRM keywords count streams from 1, so STRM1X0 puts stage
// 0 into StreamNo(0), whereas PSWST0 and SWST1 carry the index used here.
CDStream& StreamNo(int index) { return *(*CDStreams::GetPointer())[static_cast<std::size_t>(index)]; }

// Builds the part of a Pim report line that quotes the record. The keyword is padded to ten
// characters, as in the record itself, so STRTIG is followed by four blanks inside its brackets;
// the value is quoted as given.
QString Pim(const char* screen, const char* keyword, const QString& value) {
  // The three texts go into one arg() call, which fills the places in a single pass. With chained
  // calls, a value that itself held %1 would be filled in again.
  return QStringLiteral("Pim screen [%1]  item [%2]  data [%3]")
      .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), value);
}
// Sets errors apart from warnings: a refused record's line begins with these words, while the
// warnings expected here begin directly with the quoted record.
QString Unable(const QString& line) { return QStringLiteral("Unable to import for ") + line; }

class ImportWordingTest : public PimScreenTest {
 protected:
  // One row of a test table, filled by position, so the order of the fields matters: errors and
  // warnings have the same type, and swapping them would compile and expect each text in the wrong
  // report.
  struct Case {
    const char* name;
    QStringList records;
    // The complete text of the report, line ends included. An empty string demands an empty
    // report, so it is a check in its own right.
    QString errors;
    QString warnings;
    // Called without a test for emptiness, and an empty std::function throws when called. A case
    // with nothing further to look at therefore passes an empty lambda.
    std::function<void()> check;
  };

  void RunPim(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The cases share the same expectation lines below, so only this trace tells which of them
      // failed.
      SCOPED_TRACE(c.name);
      // Without a fresh start a value stored by one case would be the value held in the next. In
      // the STRTIG table, 5x stores 5, and the case after it expects the untouched 9.
      StartAfresh();
      const CPimImport& import = Run(c.records);
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      EXPECT_EQ(import.Warnings().toStdString(), c.warnings.toStdString());
      // Runs while the configuration of this case is still loaded. An ASSERT that fails inside the
      // lambda leaves the lambda only, and the loop goes on with the next case.
      c.check();
    }
  }

  // The junction-design export: four phases, four stages, two streams.
  void RunLinsig(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      StartAfresh();
      // The importer is a singleton too. A new one for each case keeps reports and half-gathered
      // delay rows of the case before out of this one.
      CILinsigImport::DeleteInstance();
      QByteArray bytes;
      // The three header records come first because Prepare builds the junction from them: A002 2
      // gives two streams, A004 4 gives four phases, and A003 4 gives stages 0 to 4, one more than
      // the number it states. The EOF line ends the data, so a case's records have to stand before
      // it.
      for (const QString& line :
           QStringList{QStringLiteral("A002 2"), QStringLiteral("A003 4"), QStringLiteral("A004 4")} +
               c.records + QStringList{QStringLiteral("EOF")})
        bytes += line.toLatin1() + "\r\n";
      PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
      CILinsigImport* import = CILinsigImport::GetInstance();
      // Prepare returns false when one of the three counts is missing or unusable, and Import
      // would then have no junction to fill. A failure here leaves the whole helper, so the
      // remaining cases of the table are not run.
      ASSERT_TRUE(import->Prepare(file));
      import->Import(QStringLiteral("SITE.DAT"), file);
      EXPECT_EQ(import->Errors().toStdString(), c.errors.toStdString());
      EXPECT_EQ(import->Warnings().toStdString(), c.warnings.toStdString());
      c.check();
      // OpenBytes opened the fixture's own file object, and the next case writes SITE.DAT again
      // and reopens it through the same object.
      file_.Close();
    }
  }
  void TearDown() override {
    // Runs after the tests that used only RunPim as well, so the call has to cope with there being
    // no Linsig importer. It comes before the base class takes down the rest of the fixture.
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }
};

// Every report line ends with CR LF, the last one included, so an expected text of two lines holds
// this twice.
const QString kEnd = QStringLiteral("\r\n");

// Three outcomes for text that is not a plain number: 1e2 is read up to the e as 1 and refused for
// being below 2; 5x is read as 5, stored and warned of; 2.5 is refused for its full stop, without
// being cut to 2.
TEST_F(ImportWordingTest, AValueCheckedOnceTheFileIsReadGetsOneLineTellingWhatWasKept) {
  // Appended after the STRTIG record in each case. The limits 2 and 20 can appear in that record's
  // line only if the value is judged once the whole file has been read.
  const QStringList limits = Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}});
  const QString startingLimits =
      QStringLiteral("2 to 20 (or 0 for none), the starting intergreen handset limits");
  RunPim({
      {"1e2 reads as 1, below the limits: one error saying so and what was kept",
       Screen("0150", {{"STRTIG", "1e2"}}) + limits,
       Unable(Pim("0150", "STRTIG", "1e2")) +
           QStringLiteral(": the value is not written as a plain number and reads as 1, which is outside %1, "
                          "so the value kept is 9")
               .arg(startingLimits) +
           kEnd,
       QString(), [] { EXPECT_EQ(CDPhaseCom::GetInstance()->GetStartingIG(), 9); }},
      {"5x reads as 5, within the limits: stored, with its warning only",
       Screen("0150", {{"STRTIG", "5x"}}) + limits, QString(),
       Pim("0150", "STRTIG", "5x") +
           QStringLiteral(": the value is not written as a plain number, so it was read as 5") + kEnd,
       [] { EXPECT_EQ(CDPhaseCom::GetInstance()->GetStartingIG(), 5); }},
      {"a fraction quotes the handset limits the file gave after it",
       Screen("0150", {{"STRTIG", "2.5"}}) + limits,
       Unable(Pim("0150", "STRTIG", "2.5")) +
           QStringLiteral(
               ": the value is not a whole number, and the field takes %1, so the value held was kept")
               .arg(startingLimits) +
           kEnd,
       QString(), [] { EXPECT_EQ(CDPhaseCom::GetInstance()->GetStartingIG(), 9); }},
      {"a minimum green's fraction quotes its phase's handset limits",
       Screen("0110", {{"BMETIM01", "12."}, {"MNMG00", "3"}, {"MXMG00", "60"}, {"BMETIM11", "4.5"}}),
       Unable(Pim("0110", "BMETIM01", "12.")) +
           QStringLiteral(": the value is not a whole number, and the field takes 3 to 60, the minimum green "
                          "handset limits of phase A, so the value held was kept") +
           kEnd + Unable(Pim("0110", "BMETIM11", "4.5")) +
           QStringLiteral(
               ": the value is not a whole number, and the field takes 3 to 255, the minimum green "
               "handset limits of phase B, so the value held was kept") +
           kEnd,
       QString(),
       [] {
         // Both phases keep the 7 they started with. "12." is refused for its full stop although
         // 12 lies within 3 to 60. Phase B is quoted 3 to 255, since the file gives handset limits
         // for phase A alone.
         EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 7);
       }},
      {"a minimum green read from more than digits below its limits: one error",
       Screen("0110", {{"MNMG00", "3"}, {"MXMG00", "60"}, {"BMETIM01", "1e2"}}),
       Unable(Pim("0110", "BMETIM01", "1e2")) +
           QStringLiteral(
               ": the value is not written as a plain number and reads as 1, which is outside 3 to 60, "
               "the minimum green handset limits of phase A, so the value kept is 7") +
           kEnd,
       QString(), [] { EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7); }},
      {"-0 on an intergreen: a zero is not stored, and the line says the 6 given before was kept",
       Screen("0140", {{"IGR01", "6"}, {"IGR01", "-0"}, {"IGR10", "0x"}}), QString(),
       Pim("0140", "IGR01", "-0") +
           QStringLiteral(
               ": the value is not written as a plain number and reads as 0, and a zero intergreen "
               "is not stored, so the intergreen kept is 6") +
           kEnd + Pim("0140", "IGR10", "0x") +
           QStringLiteral(
               ": the value is not written as a plain number and reads as 0, and a zero intergreen "
               "is not stored, so the intergreen kept is none") +
           kEnd,
       [] {
         // IGR01 runs from phase index 0 to 1. The first record stores 6, and the -0 after it
         // reads as zero, which is not stored, so the 6 stays and the line can quote it.
         EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 6);
         // The opposite direction has a cell of its own. 255 marks a cell in which nothing was
         // stored, which the report words as "none".
         EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(1, 0), 255);
       }},
      {"- as a part-time switch-off stage names no stage",
       Screen("0040", {{"PT", "Y"}}) +
           Screen("0130", {{"STRM1X0", "Y"}, {"STRM1X1", "Y"}, {"STRM2X2", "Y"}, {"STRM2X3", "Y"}}) +
           Screen("0130", {{"PSWST0", "1"}, {"PSWST0", "-"}}),
       Unable(Pim("0130", "PSWST0", "-")) +
           QStringLiteral(": the value names no stage, and the field takes the stages of stream 0 (0, 1), so "
                          "the value held was kept") +
           kEnd,
       QString(), [] { EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 1); }},
  });
}

// A value checked once the file is read against other records (a stage of
// its stream, the other end of its pair, the unit's signal name) gets one
// line: taken, or refused, never a warning that it was read and an error
// that it was not.
TEST_F(ImportWordingTest, ARecordCheckedOnceTheFileIsReadGetsOneLine) {
  // Gives stages 0 and 1 to stream 0 and stages 2 and 3 to stream 1. The cases rely on this split:
  // 2 is a real stage, yet it is refused as a switch-off stage of stream 0.
  const QStringList streams =
      Screen("0040", {{"PT", "Y"}, {"GRPDFM", "Y"}}) +
      Screen("0130", {{"STRM1X0", "Y"}, {"STRM1X1", "Y"}, {"STRM2X2", "Y"}, {"STRM2X3", "Y"}});
  // A value read from its leading number is warned of only if it is then taken. 3x becomes stage 3
  // of stream 1 with a warning; 5x becomes a maximum of 5 below the minimum of 10 and gets the
  // crossed-limits error alone. In the last case PDEM1 belongs to unit 0, which CCUNTS00 gave a
  // signal name, and PDEM2 to unit 1, which has none: a valid B is refused there for the missing
  // name, but Z for the letter itself.
  RunPim({
      {"a switch-off stage read as a stage of another stream: one error saying what it was read as",
       streams + Screen("0130", {{"PSWST0", "1"}, {"PSWST0", "2e2"}}),
       Unable(Pim("0130", "PSWST0", "2e2")) +
           QStringLiteral(": the value is not written as a plain number and reads as 2, which is outside the "
                          "stages of stream 0 (0, 1), so the value held was kept") +
           kEnd,
       QString(), [] { EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 1); }},
      {"a start-up stage read as a stage of its stream: its warning only",
       streams + Screen("0130", {{"SWST1", "3x"}}), QString(),
       Pim("0130", "SWST1", "3x") +
           QStringLiteral(": the value is not written as a plain number, so it was read as 3") + kEnd,
       [] { EXPECT_EQ(StreamNo(1).GetStartUpStage(), 3); }},
      {"a limit read as its leading number and crossed: the crossed line alone",
       streams + Screen("0450", {{"DFMACT0", "10"}, {"DFMACT1", "5x"}}),
       Unable(Pim("0450", "DFMACT1", "5x")) +
           QStringLiteral(": the minimum limit 10 is above the maximum limit 5, so the value held was kept") +
           kEnd,
       QString(), [] {}},
      {"a demanded phase followed by the blanks of a fixed-width line is its phase",
       Screen("0460", {{"CCUNTS00", "PB1"}, {"PDEM1", "B   "}}), QString(), QString(),
       [] { EXPECT_EQ(CDCallCancel::GetInstance()->GetDemandedPhase(0), QStringLiteral("B")); }},
      {"a demanded phase: one line a record, with or without the unit's signal name",
       Screen("0460", {{"CCUNTS00", "PB1"}, {"PDEM1", "B"}, {"PDEM1", "5x"}, {"PDEM2", "B"}, {"PDEM2", "Z"}}),
       Unable(Pim("0460", "PDEM1", "5x")) +
           QStringLiteral(": the value is outside phases A to D, so the value kept is phase B") + kEnd +
           Unable(Pim("0460", "PDEM2", "B")) +
           QStringLiteral(
               ": call/cancel unit 1 has no signal name to demand the phase with, so the value held "
               "was kept") +
           kEnd + Unable(Pim("0460", "PDEM2", "Z")) +
           QStringLiteral(": the value is outside phases A to D, so the value kept is no phase") + kEnd,
       QString(), [] {}},
  });
}

TEST_F(ImportWordingTest, JunctionDesignLinesTellWhatWasKeptAndWhy) {
  // Quotes a Linsig record as the reports do: the group letter and record number run together,
  // with no screen and no padding. A record without a number shows its letter alone, as in [H].
  const auto linsig = [](const char* item, const QString& value) {
    return QStringLiteral("Linsig item [%1]  data [%2]").arg(QLatin1String(item), value);
  };
  // The record number decides what a line means, so faults in it are told apart from faults in the
  // value. J015 splits into row 01 and kind 5, which does not exist; H03 and K03 have digits for
  // one end of a pair only; a letter followed by a blank has no number at all. Each gets one line
  // that says what its group's number should hold, except groups A and B, whose line says only
  // that the number is missing.
  RunLinsig({
      {"a minimum green's fraction quotes its phase's handset limits",
       {QStringLiteral("G01 2.5")},
       Unable(linsig("G01", "2.5")) +
           QStringLiteral(
               ": the value is not a whole number, and the field takes 3 to 255, the minimum green "
               "handset limits of phase A, so the value held was kept") +
           kEnd,
       QString(),
       [] { EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7); }},
      {"a minimum green read from more than digits below its limits: one error",
       {QStringLiteral("G01 1e2")},
       Unable(linsig("G01", "1e2")) +
           QStringLiteral(
               ": the value is not written as a plain number and reads as 1, which is outside 3 to "
               "255, the minimum green handset limits of phase A, so the value held was kept") +
           kEnd,
       QString(),
       [] { EXPECT_EQ(PhaseNo(0).GetMinGreen(), 7); }},
      {"a delay record of kind 5 names the kinds there are",
       {QStringLiteral("J015 9")},
       Unable(linsig("J015", "9")) +
           QStringLiteral(
               ": the last digit of the record number, 5, is no kind of phase delay record (1 "
               "from-stage, 2 to-stage, 3 delayed phase, 4 delay), so the record was not imported") +
           kEnd,
       QString(),
       [] { EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(0), 0); }},
      {"a bare intergreen record of one phase says the phase it is to is missing",
       {QStringLiteral("H03")},
       Unable(linsig("H03", "")) +
           QStringLiteral(
               ": the record number names one phase only, and an intergreen record names two digits "
               "of the phase it is from and two of the phase it is to, so the record was not "
               "imported") +
           kEnd,
       QString(),
       [] {}},
      {"a stage move record of one stage says the other is missing",
       {QStringLiteral("K03 P")},
       Unable(linsig("K03", "P")) +
           QStringLiteral(
               ": the record number names one stage only, and a stage move record names two digits "
               "of the stage it is from and two of the stage it is to, so the record was not "
               "imported") +
           kEnd,
       QString(),
       [] { EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(2, 0), CDProAltIgnore::kNoRestriction); }},
      {"no record number: one line, naming what the group's record number is",
       {QStringLiteral("H 5"), QStringLiteral("G 12"), QStringLiteral("J 4"), QStringLiteral("A Crossroads"),
        QStringLiteral("B 1")},
       Unable(linsig("H", "5")) +
           QStringLiteral(": the record has no record number after its group letter, where the record takes "
                          "two digits of one phase and two of another, so the record was not imported") +
           kEnd + Unable(linsig("G", "12")) +
           QStringLiteral(
               ": the record has no record number after its group letter, where the record takes a "
               "phase number (digits alone), so the record was not imported") +
           kEnd + Unable(linsig("J", "4")) +
           QStringLiteral(": the record has no record number after its group letter, where the record takes "
                          "the digits of a phase delay row and one digit of its kind, 1 to 4, so the record "
                          "was not imported") +
           kEnd + Unable(linsig("A", "Crossroads")) +
           QStringLiteral(": the record has no record number after its group letter, so the record was not "
                          "imported") +
           kEnd + Unable(linsig("B", "1")) +
           QStringLiteral(": the record has no record number after its group letter, so the record was not "
                          "imported") +
           kEnd,
       QString(),
       [] {
         // "G 12" must not be taken as a green time for some phase, so the four phases are all
         // looked at; p is printed to tell which one changed.
         for (int p = 0; p < 4; ++p) EXPECT_EQ(PhaseNo(p).GetMinGreen(), 7) << p;
         // A001 is the record that stores the description. "A Crossroads" lacks the number and
         // must leave the description empty.
         EXPECT_TRUE(CDConfigGeneral::GetInstance()->GetIntersectionDescription().isEmpty());
       }},
      {"-0 on an intergreen keeps the 6 given before, and says so",
       {QStringLiteral("H0102 6"), QStringLiteral("H0102 -0")},
       QString(),
       linsig("H0102", "-0") +
           QStringLiteral(
               ": the value is not written as a plain number and reads as 0, and a zero intergreen "
               "is not stored, so the intergreen kept is 6") +
           kEnd,
       [] { EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 6); }},
  });
}

// A refused record takes nothing else: the other records of its delay row,
// intergreens and stage moves are stored as they would have been.
TEST_F(ImportWordingTest, AJunctionDesignRecordRefusedForItsNumberTakesNothingElse) {
  // Compares row 0, which is row 01 of the file. Stages are expected as the numbers written in the
  // records, but the phase as an index from 0: J013 B gives 1.
  const auto delayRow = [](int from, int to, int phase, int delay) {
    // Fetched on each call, because the lambda runs once for each case and each case has a newly
    // built configuration.
    const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
    EXPECT_EQ(delays->GetFromStage(0), from);
    EXPECT_EQ(delays->GetToStage(0), to);
    EXPECT_EQ(delays->GetDelayPhase(0), phase);
    EXPECT_EQ(delays->GetDelay(0), delay);
  };
  // The four kinds of record of one delay row, in order, so row[0] is kind 1. The delay, kind 4,
  // has to come last: it writes the row from the stages and the phase gathered before it.
  const QString row[] = {QStringLiteral("J011 1"), QStringLiteral("J012 2"), QStringLiteral("J013 B"),
                         QStringLiteral("J014 4")};
  // The refused record stands between the good ones, where it could do harm: if J015 or the bare J
  // cleared or overwrote the fields gathered so far, the closing J014 would write a wrong row or
  // none, and delayRow(1, 2, 1, 4) would fail.
  RunLinsig({
      {"a delay record of no kind amid its row",
       {row[0], QStringLiteral("J015 9"), row[1], row[2], row[3]},
       Unable(QStringLiteral("Linsig item [J015]  data [9]")) +
           QStringLiteral(
               ": the last digit of the record number, 5, is no kind of phase delay record (1 "
               "from-stage, 2 to-stage, 3 delayed phase, 4 delay), so the record was not imported") +
           kEnd,
       QString(),
       [&] { delayRow(1, 2, 1, 4); }},
      {"a delay record without a record number amid its row",
       {row[0], row[1], QStringLiteral("J 7"), row[2], row[3]},
       Unable(QStringLiteral("Linsig item [J]  data [7]")) +
           QStringLiteral(": the record has no record number after its group letter, where the record takes "
                          "%1, so the record was not imported")
               .arg(QStringLiteral("the digits of a phase delay row and one digit of its kind, 1 to 4")) +
           kEnd,
       QString(),
       [&] { delayRow(1, 2, 1, 4); }},
      {"intergreen and stage move records of one phase or stage amid others",
       {QStringLiteral("H0102 5"), QStringLiteral("H03 6"), QStringLiteral("H0201 7"),
        QStringLiteral("K02 P"), QStringLiteral("K0102 P")},
       Unable(QStringLiteral("Linsig item [H03]  data [6]")) +
           QStringLiteral(
               ": the record number names one phase only, and an intergreen record names two digits "
               "of the phase it is from and two of the phase it is to, so the record was not "
               "imported") +
           kEnd + Unable(QStringLiteral("Linsig item [K02]  data [P]")) +
           QStringLiteral(
               ": the record number names one stage only, and a stage move record names two digits "
               "of the stage it is from and two of the stage it is to, so the record was not "
               "imported") +
           kEnd,
       QString(),
       [] {
         // The records before and after the refused H03 are both stored, 5 from phase A to B and 7
         // from B to A; the 6 of H03 goes nowhere.
         EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 5);
         EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(1, 0), 7);
         // K0102 comes directly after the refused K02 and is still entered as the move from the
         // first stage to the second.
         EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(0, 1), CDProAltIgnore::kIgnored);
       }},
  });
}

// A detector fault letter the screen refuses takes nothing else of its signal.
TEST_F(ImportWordingTest, ASignalWithARefusedDetectorFaultLetterKeepsItsOtherFields) {
  // The records after INP describe the signal DETA, and the refused X stands in their midst. Only
  // its own line may appear, and the fields given before it have to be stored as usual.
  RunPim({{"DFM X",
           Screen("0390", {{"INP", "DETA"},
                           {"INV", "Y"},
                           {"PHD", "A"},
                           {"PHE", "B"},
                           {"DFM", "X"},
                           {"DFG", "2"},
                           {"BUS", "."}}),
           Unable(QStringLiteral("Pim screen [0390]  item [DFM       ]  data [X]")) +
               QStringLiteral(
                   ": the value is not one of the detector fault monitoring letters Y, N, A, I, so the "
                   "value held was kept") +
               kEnd,
           QString(), [] {
             const CDInOut* line = CDInputsOutputs::GetInstance()->FindIOLine(QStringLiteral("DETA"));
             // A signal that was not found ends the lambda here, before the pointer is used below.
             ASSERT_NE(line, nullptr);
             EXPECT_EQ(line->GetInv(), 1);
             // PHD A makes the signal the demand input of phase A, held with a # before its name.
             // PHE B makes it the extension input of phase B, held under the bare name.
             EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QStringLiteral("#DETA"));  // not latched
             EXPECT_EQ(PhaseNo(1).GetVAExtInput(0), QStringLiteral("DETA"));
           }}});
}

}  // namespace

/*
 * Feeds short lists of screen records through the Pim import and checks what the data model then
 * holds. Each test is a table of cases handed to one shared routine, which clears the state, runs
 * the import, compares the error lines with the number of repeated records and then calls the
 * case's own check. The checks read the model through global getters, so they mean something only
 * after that case's import and before the next case starts. The values sit on the edges of ranges
 * that other records define, often with those records coming later in the list.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ClfPlans.h"
#include "facilities/FixedTime.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"

namespace {

// These look the object up at the moment of the call and dereference it unchecked, so a check may
// name only a stream or phase the case's structure has. Streams count from 0 here: SWST1 is read
// back through StreamNo(1).
CDStream& StreamNo(int index) { return *CDStreams::GetStream(index); }
CDPhaseCom& Common() { return *CDPhaseCom::GetInstance(); }
// The phase cases read MNMG10, MXMG10 and BMETIM11 all back through PhaseNo(1).
CDPhase& PhaseNo(int p) { return *CDPhases::GetPhase(p); }

// Both tests go through Probe, so covering another value takes one more row in a table, with no
// counting of expected error lines by hand.
class ValidDependentValuesImportTest : public PimScreenTest {
 protected:
  // Stays an aggregate so that the tables can brace-initialise it; the field order is the order in
  // which the rows give their values.
  struct Case {
    const char* name;
    // The order matters: several cases differ only in whether a value comes before or after the
    // limits it depends on.
    QStringList records;
    // Left empty where the absence of error lines is all the case asserts, as in the DAY cases.
    std::function<void()> check;
    // Has a default so that rows can leave it out; only the single-stream case passes its own.
    Structure structure = Structure();
  };
  // Each case imports with no error line but those naming a value a record
  // given again replaced: one for each record of a screen and keyword that
  // a later record gives again.
  void Probe(const std::vector<Case>& cases) {
    // The expectations used here are non-fatal, so a failing case still runs its check and the
    // later cases still run.
    for (const Case& c : cases) {
      // The cases share the same expectation lines, so without the name a failure would not tell
      // which row it came from.
      SCOPED_TRACE(c.name);
      // Must come before the import: the checks read shared objects, and a value left by the
      // previous case could make this one pass or add to its errors.
      StartAfresh();
      const CPimImport& import = Run(c.records, c.structure);
      std::map<QString, int> given;
      int again = 0;
      // The first 17 characters hold the screen number and keyword, so the value plays no part in
      // the match. A new key starts at 0 and the test sees the count before the increment: a
      // keyword given three times adds 2, one for each value replaced. DUMMYHDR records are left
      // out, so a header repeated by joining two lists for one screen is not taken for a repeated
      // value.
      for (const QString& record : c.records)
        if (!record.contains(QLatin1String("DUMMYHDR")) && given[record.left(17).trimmed()]++ > 0) ++again;
      // Empty parts are dropped because the text after a final line end would otherwise count as
      // one more line.
      const QStringList lines = import.Errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      // The two counts work as a pair: this one wants a line for each replaced value, the next
      // wants no other line. With no repeats both demand an empty report.
      EXPECT_EQ(lines.filter(QStringLiteral("the record is given again later")).size(), again)
          << import.Errors().toStdString();
      EXPECT_EQ(lines.size(), again) << import.Errors().toStdString();
      // Calling an empty std::function throws, hence the test.
      if (c.check) c.check();
    }
  }
  // Puts stages 0 and 1 in the first stream and 2 and 3 in the second, so the last stages are 1
  // and 3. The STRM keywords number the streams from 1, while SWST, REVERT and StreamNo number
  // them from 0.
  static QStringList TwoStreams() {
    return Screen("0130", {{"STRM1X0", "Y"}, {"STRM1X1", "Y"}, {"STRM2X2", "Y"}, {"STRM2X3", "Y"}});
  }
};

// Values a screen takes, at the ends of ranges that depend on other fields,
// given in any order and in every spelling the screens read: no error line
// but those naming the values records given again replaced.
TEST_F(ValidDependentValuesImportTest, EveryEndOfADependentRangeIsTakenAndOnlyTheValuesReplacedAreNamed) {
  // Passing needs values to be judged against the limits the whole list ends with, not those held
  // when a record is read.
  Probe({
      {"equal pair and min green at it",
       Screen("0110", {{"MNMG10", "10"}, {"MXMG10", "10"}, {"BMETIM11", "10"}}),
       [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 10); }},
      {"min green before limits, at low",
       Screen("0110", {{"BMETIM11", "7"}, {"MXMG10", "60"}, {"MNMG10", "7"}}),
       [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 7); }},
      {"min green before limits, at high",
       Screen("0110", {{"BMETIM11", "60"}, {"MXMG10", "60"}, {"MNMG10", "7"}}),
       [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 60); }},
      {"min limit given twice", Screen("0110", {{"MNMG10", "50"}, {"MXMG10", "60"}, {"MNMG10", "5"}}),
       [] {
         // The later 5 replaces 50 and the maximum between them is kept, so one line is expected.
         EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 5);
         EXPECT_EQ(PhaseNo(1).GetMaxLimitMinGrn(), 60);
       }},
      {"min limit given twice, the first crossed with a later max",
       Screen("0110", {{"MNMG10", "50"}, {"MNMG10", "5"}, {"MXMG10", "10"}}),
       [] {
         // The replaced 50 would lie above the maximum of 10; only the final pair, 5 to 10, may be
         // judged, so the one line names the replacement and no crossed range.
         EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 5);
         EXPECT_EQ(PhaseNo(1).GetMaxLimitMinGrn(), 10);
       }},
      {"max green pair given twice, the first crossed",
       Screen("0201", {{"MNV030", "50"}, {"MXV031", "10"}, {"MNV030", "5"}}),
       [] {
         // Here the maximum of 10 arrives while the minimum is still 50, so the pair is crossed
         // midway and put right only by the last record.
         EXPECT_EQ(Common().GetMinMax(), 5);
         EXPECT_EQ(Common().GetMaxMax(), 10);
       }},
      {"min green text trailing", Screen("0110", {{"MNMG10", "5s"}, {"MXMG10", "+60"}, {"BMETIM11", " 7"}}),
       [] {
         // The leading number counts: "5s" gives 5, "+60" gives 60 and " 7" gives 7, with no
         // complaint about the other characters.
         EXPECT_EQ(PhaseNo(1).GetMinLimitMinGrn(), 5);
         EXPECT_EQ(PhaseNo(1).GetMaxLimitMinGrn(), 60);
         EXPECT_EQ(PhaseNo(1).GetMinGreen(), 7);
       }},
      {"min green 12AB", Screen("0110", {{"BMETIM11", "12AB"}}),
       [] { EXPECT_EQ(PhaseNo(1).GetMinGreen(), 12); }},
      {"starting IG 0 with limits after",
       Screen("0150", {{"STRTIG", "0"}}) + Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}}),
       [] { EXPECT_EQ(Common().GetStartingIG(), 0); }},
      {"starting IG at min",
       Screen("0150", {{"STRTIG", "2"}}) + Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}}),
       [] { EXPECT_EQ(Common().GetStartingIG(), 2); }},
      {"starting IG at max",
       Screen("0150", {{"STRTIG", "20s"}}) + Screen("0201", {{"MNV010", "2"}, {"MXV011", "20"}}),
       [] { EXPECT_EQ(Common().GetStartingIG(), 20); }},
      {"starting IG at equal limits",
       Screen("0150", {{"STRTIG", "9"}}) + Screen("0201", {{"MXV011", "9"}, {"MNV010", "9"}}),
       [] { EXPECT_EQ(Common().GetStartingIG(), 9); }},
      {"SWST before the streams, last stage",
       Screen("0130", {{"SWST1", "3"},
                       {"SWST0", "1"},
                       {"STRM1X0", "Y"},
                       {"STRM1X1", "Y"},
                       {"STRM2X2", "Y"},
                       {"STRM2X3", "Y"}}),
       [] {
         // Both start-up stages are given before any STRM record has allocated stages, so they can
         // be checked against their streams only once the list is complete.
         EXPECT_EQ(StreamNo(1).GetStartUpStage(), 3);
         EXPECT_EQ(StreamNo(0).GetStartUpStage(), 1);
       }},
      {"SWST given twice, first wrong",
       TwoStreams() + Screen("0130", {{"SWST1", "0"}, {"SWST1", "3"}, {"SWST0", "0"}}),
       [] { EXPECT_EQ(StreamNo(1).GetStartUpStage(), 3); }},
      {"REVERT dash is none",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) + Screen("0270", {{"REVERT1", "-"}}),
       [] { EXPECT_EQ(StreamNo(1).GetArtRevText().toStdString(), ""); }},
      {"REVERT -1 is none",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) + Screen("0270", {{"REVERT1", "-1"}}),
       [] { EXPECT_EQ(StreamNo(1).GetArtRevText().toStdString(), ""); }},
      {"REVERT 255 is none",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) + Screen("0270", {{"REVERT1", "255"}}),
       [] { EXPECT_EQ(StreamNo(1).GetArtRevText().toStdString(), ""); }},
      {"REVERT last stage",
       Screen("0270", {{"REVERT1", "3"}}) + TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}),
       [] { EXPECT_EQ(StreamNo(1).GetArtRevText().toStdString(), "3"); }},
      {"PSWST off part time",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}, {"PSWST1", "0"}}),
       [] { EXPECT_EQ(StreamNo(1).GetPartTimeOffStage(), 0); }},
      {"PSWST with part time, last",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}, {"PSWST1", "3"}, {"PSWST0", "1"}}) +
           Screen("0040", {{"PT", "Y"}}),
       [] { EXPECT_EQ(StreamNo(1).GetPartTimeOffStage(), 3); }},
      {"one stream, no stages allocated, SWST last", Screen("0130", {{"SWST0", "3"}}),
       [] { EXPECT_EQ(StreamNo(0).GetStartUpStage(), 3); }, Structure{4, 0, 4, 1}},
      {"MAPSTG both streams last stage",
       Screen("0040", {{"MC", "Y"}}) + TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) +
           Screen("0255", {{"MAPSTG01", "3"}, {"MAPSTG00", "1"}}),
       [] { EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[1], 3); }},
      {"MAPSTG both streams none dash",
       Screen("0040", {{"MC", "Y"}}) + TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) +
           Screen("0255", {{"MAPSTG01", "-"}, {"MAPSTG00", "  "}}),
       [] { EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[1], 255); }},
      {"MAPSTG MC off",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) + Screen("0255", {{"MAPSTG01", "0"}}),
       {}},
      {"FTORD last stage and dash",
       TwoStreams() + Screen("0130", {{"SWST1", "3"}, {"SWST0", "0"}}) +
           Screen("0230", {{"FTORD2", "3"}, {"FTORD3", "-"}, {"FTORD0", "1"}, {"FTORD1", "0"}}),
       [] {
         // The digit in FTORD is the index of the stage and the value is the stage that follows
         // it; a dash is stored as 255. The values given stay within a stream: 0 and 1 lead to
         // each other, and 2 leads to 3.
         EXPECT_EQ(CDFixedTime::GetInstance()->m_nextStage[2], 3);
         EXPECT_EQ(CDFixedTime::GetInstance()->m_nextStage[3], 255);
       }},
      {"SS 32", Screen("0050", {{"SS", "32"}}),
       [] { EXPECT_EQ(CDSiteData::GetInstance()->GetNoSwitchedSigns(), 32); }},
      {"clf pairs equal",
       Screen("0040", {{"CLF", "Y"}}) + Screen("0201", {{"MNV020", "7"}, {"MXV021", "7"}}) +
           Screen("0205", {{"MINGO0", "3"}, {"MINGO1", "59"}, {"MAXG00", "3"}, {"MAXG01", "59"}}),
       {}},
      {"DAY top",
       Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                           {"MIN", "30"},
                                                           {"SEC", "00"},
                                                           {"DAY", "215"},
                                                           {"FNUM", "1"},
                                                           {"PLAN110", "15"}}),
       {}},
      {"DAY 99",
       Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                           {"MIN", "30"},
                                                           {"SEC", "00"},
                                                           {"DAY", "99"},
                                                           {"FNUM", "2"},
                                                           {"PLAN110", "31"}}),
       {}},
      {"DAY 115",
       Screen("0040", {{"MTCREQ", "Y"}}) + Screen("0570", {{"HOUR", "07"},
                                                           {"MIN", "30"},
                                                           {"SEC", "00"},
                                                           {"DAY", "115"},
                                                           {"FNUM", "1"},
                                                           {"PLAN110", "0"}}),
       {}},
  });
}

}  // namespace

namespace {

// Pairs of limits whose ends are given more than once with values the
// screens take, in seconds and tenths too: what is stored at the end is an
// ordered pair, so no line, and the values are the last ones given.
TEST_F(ValidDependentValuesImportTest, APairWhoseEndsAreGivenAgainEndsInOrderNamingTheValuesReplaced) {
  // Each case here repeats records twice over, so Probe expects two lines from each: two keywords
  // given twice in the first, one keyword given three times in the others.
  Probe({
      {"a leaving range whose minimum is raised to its maximum in a later record",
       Screen("0201", {{"MXAMBINT", "3"},
                       {"MXAMBDEC", "2"},
                       {"MNAMBINT", "2"},
                       {"MNAMBDEC", "0"},
                       {"MNAMBINT", "3"},
                       {"MNAMBDEC", "2"}}),
       [] {
         // The whole and decimal parts are separate records, so the minimum passes from 2.0
         // through 3.0 to 3.2, ending equal to the maximum.
         EXPECT_EQ(Common().GetMinLATInt(), 3);
         EXPECT_EQ(Common().GetMinLATDec(), 2);
         EXPECT_EQ(Common().GetMaxLATInt(), 3);
         EXPECT_EQ(Common().GetMaxLATDec(), 2);
       }},
      {"a maximum lowered and raised again, the minimum between",
       Screen("0201", {{"MXV031", "40"}, {"MXV031", "10"}, {"MNV030", "20"}, {"MXV031", "020"}}),
       [] {
         // The minimum of 20 arrives while the maximum is 10; the last record lifts it to 20.
         // "020" is read as decimal, where octal would give 16.
         EXPECT_EQ(Common().GetMinMax(), 20);
         EXPECT_EQ(Common().GetMaxMax(), 20);
       }},
      {"both ends at the top of their field, given twice",
       Screen("0201", {{"MNV000", "255"}, {"MXV001", "255"}, {"MNV000", "0"}, {"MNV000", "255"}}),
       [] {
         // The minimum goes 255, 0, 255, so the final value matches the first and yet both earlier
         // records count as replaced.
         EXPECT_EQ(Common().GetMinPDly(), 255);
         EXPECT_EQ(Common().GetMaxPDly(), 255);
       }},
  });
}

}  // namespace

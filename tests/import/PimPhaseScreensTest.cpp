/*
 * These tests feed short lists of Pim records through the importer and read the result back from
 * the datamodel singletons. Run puts a header in front of the records, lets Prepare build the
 * phases, stages and streams, and then imports the screens, so the helpers below may be used only
 * after it. A keyword's closing digits say which phase, stream, stage or set a value belongs to,
 * and the tests pin down where that count starts. They also separate records that are dropped
 * silently from those that must add an exact line to the error report.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"

// The phase data of a Pim site file: descriptions, kinds, appearance,
// conflicting and opposing phases, timings, maximum greens, the streams'
// stages and the intergreens.
namespace {

using PimPhaseScreensTest = PimScreenTest;

// The index counts from zero, and at() throws when the junction has no such phase, so a wrong
// index cannot read past the list.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDStream& StreamNo(int index) { return *CDStreams::GetPointer()->at(static_cast<std::size_t>(index)); }
// Row a, column b of the relation matrix. The tests below read 0 as no relation, 1 as opposing, 2
// as conflicting and 3 as both at once.
int Relation(int a, int b) { return CDOppConPhases::GetPointer()->GetAt(a, b); }

// Zero-based phase indexes for the default junction of four real phases.
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;

TEST_F(PimPhaseScreensTest, NamesNumberPhasesFromOneAndKeepInnerDots) {
  // NAMES3 lands on index 2, phase C. The leading blanks and the trailing dots are filler and go,
  // while the dot inside the name stays. NAMES0 and NAMES40 name no phase of the four and are
  // dropped without a report; a keyword with no number at all is reported.
  const CPimImport& import = Run(Screen("0060", {{"NAMES3", "  NORTH.ROAD......"},
                                                 {"NAMES0", "NONE"},
                                                 {"NAMES40", "TOO FAR"},
                                                 {"NAMES", "NO NUMBER"}}));
  EXPECT_EQ(PhaseNo(kC).GetTypeDesc(), QStringLiteral("NORTH.ROAD"));
  // The neighbours of C stay empty, which a count from zero or an offset of one would break.
  for (int phase : {kB, kD}) EXPECT_EQ(PhaseNo(phase).GetTypeDesc(), QString());
  EXPECT_EQ(import.Errors(), RecordError("0060", "NAMES", QStringLiteral("NO NUMBER")));
}

// TYPES counts phases from one as NAMES does: TP gives type 0, PED type 1 and G type 2. The X in
// place of a number is what gets TYPESX reported, as its value P is never the subject of the
// message.
TEST_F(PimPhaseScreensTest, TypesGiveTheLampSequenceOfThePhaseKind) {
  const CPimImport& import =
      Run(Screen("0070", {{"TYPES1", "TP"}, {"TYPES2", "PED"}, {"TYPES3", "G"}, {"TYPESX", "P"}}));
  EXPECT_EQ(PhaseNo(kA).GetTypeNo(), 0);
  EXPECT_EQ(PhaseNo(kB).GetTypeNo(), 1);
  EXPECT_EQ(PhaseNo(kC).GetTypeNo(), 2);
  EXPECT_EQ(import.Errors(), RecordError("0070", "TYPESX", QStringLiteral("P")));
}

TEST_F(PimPhaseScreensTest, ASignalSequenceIsWarnedAboutNotImported) {
  const CPimImport& import = Run(Screen("0070", {{"SEQSET1", "0"}, {"SEQSET2", "3"}}));
  // Two records, yet exactly one warning line in the report.
  EXPECT_EQ(Occurrences(import.Warnings(), QStringLiteral("Pim Signal sequence data has not been imported")),
            1);
}

TEST_F(PimPhaseScreensTest, PhasinItemsSetAppearanceTerminationAndAssociatedPhase) {
  // The second last digit is the phase, here counted from zero, and the last digit the item: 0
  // appearance, 1 termination, 2 associated phase. PHASIN20 therefore sets the appearance of phase
  // C.
  const CPimImport& import = Run(Screen("0080", {{"PHASIN20", "3"},
                                                 {"PHASIN21", "2"},
                                                 {"PHASIN21", "7"},
                                                 {"PHASIN22", "B"},
                                                 {"PHASIN23", "1"},
                                                 {"PHASIN91", "9"}}));
  // PHASIN91 names no phase of the four: it is ignored, its value not read.
  EXPECT_EQ(PhaseNo(kC).GetAppearance(), 3);
  // A termination type past the three kept the one before it.
  EXPECT_EQ(PhaseNo(kC).GetTermination(), 2);
  // The associated phase is written as a letter and held as an index, so B becomes 1.
  EXPECT_EQ(PhaseNo(kC).GetAssociatedPhase(), kB);
  EXPECT_EQ(import.Errors(), RangeError("0080", "PHASIN21", QStringLiteral("7"), "0 to 2") +
                                 KeywordOutside("0080", "PHASIN23", QStringLiteral("1"),
                                                QStringLiteral("item 3"), QStringLiteral("items 0 to 2")));
}

TEST_F(PimPhaseScreensTest, ConflictsAreBothWaysAndOpposingOneWay) {
  // CONFPH01 puts 2 in both A-B and B-A, and OPPOPH01 then adds 1 to A-B alone, which gives 3 one
  // way and 2 the other.
  Run(Screen("0095", {{"CONFPH01", "1"}, {"CONFPH12", "0"}}) + Screen("0100", {{"OPPOPH01", "1"}}));
  EXPECT_EQ(Relation(kA, kB), 3);
  EXPECT_EQ(Relation(kB, kA), 2);
  EXPECT_EQ(Relation(kB, kC), 0);
  EXPECT_EQ(Relation(kC, kB), 0);
}

TEST_F(PimPhaseScreensTest, ARepeatedOpposingRecordLeavesTheCellOpposing) {
  // Opposing must be set as a flag and not added. Adding it twice would turn an empty cell into 2,
  // a conflict, and a conflict cell of 2 into 4. Screen 0100 is given both before and after 0095,
  // so the cell is tried empty and already conflicting.
  Run(Screen("0100", {{"OPPOPH23", "1"}, {"OPPOPH23", "1"}}) + Screen("0095", {{"CONFPH01", "1"}}) +
      Screen("0100", {{"OPPOPH01", "1"}, {"OPPOPH01", "1"}}));
  EXPECT_EQ(Relation(kC, kD), 1);
  EXPECT_EQ(Relation(kA, kB), 3);
}

TEST_F(PimPhaseScreensTest, AConflictWithADummyPhaseIsIgnoredAndABadDigitReported) {
  // Three real phases and one dummy make index 3, phase D, the dummy one. CONFPH03 is dropped
  // without a line in the report, unlike the two bad keywords. G is no hexadecimal digit, and 9
  // counts from A to J.
  const CPimImport& import =
      Run(Screen("0095", {{"CONFPH03", "1"}, {"CONFPH0G", "1"}, {"CONFPH09", "1"}}), {3, 1, 2, 1});
  EXPECT_EQ(Relation(kA, kD), 0);
  EXPECT_EQ(Relation(kD, kA), 0);
  // Each line says why: a digit that is none, a phase past the junction's.
  EXPECT_EQ(
      import.Errors().toStdString(),
      "Unable to import for Pim screen [0095]  item [CONFPH0G  ]  data [1]: the keyword does not end in the "
      "hexadecimal digits of two phases, so the record was not imported\r\n"
      "Unable to import for Pim screen [0095]  item [CONFPH09  ]  data [1]: the keyword names phase J, and "
      "the "
      "junction's phases are A to D, so the record was not imported\r\n");
}

TEST_F(PimPhaseScreensTest, TimingRecordsSetThePhaseOfTheirSecondLastDigit) {
  using Getter = std::uint8_t (CDPhase::*)() const;
  // Each keyword is paired with the getter of the field it must reach. All of them carry 1 as
  // second last digit, so phase B is the target; for BMETIM the last digit also picks the field, 0
  // for blackout and 1 for minimum green.
  const struct {
    const char* keyword;
    Getter get;
  } cases[] = {
      {"BMETIM10", &CDPhase::GetBlackoutTime}, {"BMETIM11", &CDPhase::GetMinGreen},
      {"EXTINT1X", &CDPhase::GetExtTimeInt},   {"EXTDEC1X", &CDPhase::GetExtTimeDec},
      {"MXMG1X", &CDPhase::GetMaxLimitMinGrn}, {"MNMG1X", &CDPhase::GetMinLimitMinGrn},
  };
  for (const auto& c : cases) {
    // Without a new configuration a 6 stored by an earlier keyword would still be there and could
    // hide a record that went to the wrong phase.
    StartAfresh();
    // 6: a time of every field's range, the extension's tenths included.
    Run(Screen("0110", {{c.keyword, "6"}}));
    EXPECT_EQ((PhaseNo(kB).*c.get)(), 6) << c.keyword;
    for (int other : {kA, kC}) EXPECT_NE((PhaseNo(other).*c.get)(), 6) << c.keyword;
  }
}

TEST_F(PimPhaseScreensTest, LeavingAmberRecordsSetAllEightSets) {
  // The keyword has a phase digit, 2 for C, but no set digit, so one record has to fill sets 0 to
  // 7.
  Run(Screen("0110", {{"AMBINT2X", "4"}, {"AMBDEC2X", "6"}}));
  for (std::uint8_t set = 0; set < 8; ++set) {
    EXPECT_EQ(PhaseNo(kC).GetLatTim(set), 4) << int(set);
    EXPECT_EQ(PhaseNo(kC).GetLatTimDec(set), 6) << int(set);
  }
}

TEST_F(PimPhaseScreensTest, TimingRecordsWithoutAValueOrPhaseChangeNothingAndABadBmetimIsReported) {
  // The first record stores 5, and the later ones must not disturb it. Both "..." and "@" count as
  // no value. Phase 9 is passed over silently, whereas item 2 is reported because BMETIM has only
  // items 0 and 1.
  const CPimImport& import = Run(Screen(
      "0110",
      {{"BMETIM21", "5"}, {"BMETIM21", "..."}, {"BMETIM91", "9"}, {"BMETIM21", "@"}, {"BMETIM22", "8"}}));
  EXPECT_EQ(PhaseNo(kC).GetMinGreen(), 5);
  // The records that give no value after the 5 are named, and change nothing.
  EXPECT_EQ(import.Errors(),
            NoValueAfter("0110", "BMETIM21", QStringLiteral("..."), QStringLiteral("5"), "the file") +
                NoValueAfter("0110", "BMETIM21", QStringLiteral("@"), QStringLiteral("5"), "the file") +
                KeywordOutside("0110", "BMETIM22", QStringLiteral("8"), QStringLiteral("item 2"),
                               QStringLiteral("items 0 to 1")));
}

TEST_F(PimPhaseScreensTest, MaximumGreensBySet) {
  // Phase digit, then set digit, both from zero: MAX12 is phase B, set 2. Set 9 and phase 9 must
  // not spill into the cells checked here.
  Run(Screen("0120", {{"MAX12", "30"}, {"MAX19", "40"}, {"MAX92", "50"}}));
  EXPECT_EQ(PhaseNo(kB).GetMaxGreen(2), 30);
  for (int phase : {kA, kC, kD}) EXPECT_NE(PhaseNo(phase).GetMaxGreen(2), 30);
}

TEST_F(PimPhaseScreensTest, StrmCountsStreamsFromOneAndTheSwitchStagesFromZero) {
  // STRM1X2 is stream index 0 and stage 2, since its stream digit counts from one and its stage
  // digit from zero. Stream 3 and stage 9 lie past the two streams and four stages. PSWST1 and
  // SWST0 count their streams from zero.
  Run(Screen("0130", {{"STRM1X2", "Y"},
                      {"STRM2X3", "Y"},
                      {"STRM0X1", "Y"},
                      {"STRM3X1", "Y"},
                      {"STRM1X9", "Y"},
                      {"PSWST1", "3"},
                      {"SWST0", "2"}}));
  EXPECT_EQ(StreamNo(0).GetStage(2), 1);
  EXPECT_EQ(StreamNo(1).GetStage(3), 1);
  EXPECT_EQ(StreamNo(0).GetStage(1), 0) << "stream digit 0 is no stream";
  EXPECT_EQ(StreamNo(1).GetPartTimeOffStage(), 3);
  EXPECT_EQ(StreamNo(0).GetStartUpStage(), 2);
  // PSWST ends in the letters SWST, so a match on the end of the keyword would store the 3 as a
  // start-up stage too.
  EXPECT_NE(StreamNo(1).GetStartUpStage(), 3) << "PSWST never reaches SWST";
}

TEST_F(PimPhaseScreensTest, IntergreensAndTheirRanges) {
  // The same pair of records, a value and then a zero, behaves differently on two screens: IGR01
  // keeps its 9, but MINGR01 goes from 5 to 0. In both keywords the first digit is the row and the
  // second the column, so MINGR21 is the cell from C to B.
  Run(Screen("0140", {{"IGR01", "9"}, {"IGR01", "0"}, {"IGR12", "6"}, {"IGR19", "7"}}) +
      Screen("0145", {{"MINGR01", "5"}, {"MINGR01", "0"}, {"MINGR21", "4"}}) +
      Screen("0150", {{"IGRLIM", "25"}, {"STRTIG", "11"}}));
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(kA, kB), 9) << "a zero intergreen is not stored";
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(kB, kC), 6);
  EXPECT_EQ(CDInterGreenRanges::GetPointer()->GetAt(kA, kB), 0);
  EXPECT_EQ(CDInterGreenRanges::GetPointer()->GetAt(kC, kB), 4);
  EXPECT_EQ(CDInterGreenRanges::GetPointer()->GetMaxLimit(), 25);
  EXPECT_EQ(CDPhaseCom::GetPointer()->GetStartingIG(), 11);
}

}  // namespace

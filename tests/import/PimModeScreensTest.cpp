/*
 * Feeds keyword and value records to the importer and checks what then stands in the site's data
 * objects. A test builds its records, hands them to Run in one go, then reads the result through
 * the global objects behind Site, StreamNo and MoveSet, and the messages through the import that
 * Run returns. The move tests share one path: screen 0345 ties a mode to an alternative set,
 * screens 0350 to 0380 fill those sets, and modes that end up with equal moves are gathered into
 * one of four move sets.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ManStepOn.h"

// Phase, stream, move and mode screens: revertive demands, manual step-on,
// arterial reversion, the alternative moves and their transfer into the
// move sets, mode priority levels and flash times.
namespace {

CDSiteData& Site() { return *CDSiteData::GetPointer(); }
CDStream& StreamNo(int index) { return *CDStreams::GetPointer()->at(static_cast<std::size_t>(index)); }
CDProAltIgnore& MoveSet(int index) { return *CDProAltIgnore::GetSet(index); }

// The modes a move set applies in, VA first, as eight digits.
std::string Modes(const CDProAltIgnore& set) {
  // The leftmost digit is mode 0, so a set that applies in modes 0, 1 and 4 reads "11001000".
  std::string modes;
  for (int mode = 0; mode < CPimImport::kMoveModes; ++mode)
    modes += set.GetAppliesTo(static_cast<CDProAltIgnore::Mode>(mode)) ? '1' : '0';
  return modes;
}

class PimModeScreensTest : public PimScreenTest {
 protected:
  // Screen 345 giving each listed mode its alternative move set.
  static QStringList AlternativeSets(std::initializer_list<std::pair<int, int>> modeSets) {
    // The closing '0' is added apart from the pattern because Qt would read "%10" as place marker
    // 10 and the zero would be lost. The pair {4, 1} gives the keyword ALTSET40 with the value 1.
    QStringList records;
    for (const auto& [mode, set] : modeSets)
      records << Record(QStringLiteral("0345"), QStringLiteral("ALTSET%1").arg(mode) + QLatin1Char('0'),
                        QString::number(set));
    return records;
  }

  // An alternative move of a set: ALTMO + set, from-stage and to-stage digits.
  static QString AlternativeMove(int set, int from, int to, const QString& value) {
    // Stages are written in base 16 so that each of 0 to 15 takes one digit, and toUpper turns a
    // digit such as "a" into "A". Set 1, from-stage 0 and to-stage 2 give ALTMO102. The value is
    // the stage to go through instead.
    return Record(QStringLiteral("0350"),
                  QStringLiteral("ALTMO%1%2%3").arg(set).arg(from, 0, 16).arg(to, 0, 16).toUpper(), value);
  }

  // The keyword stands for set 4, from-stage 15 and to-stage 14. Its value ".." must raise no
  // message, since a test that sends this record expects an empty error text.
  static QString LastAlternativeMove() {
    return Record(QStringLiteral("0380"), QStringLiteral("ALTMO4FE"), QStringLiteral(".."));
  }
};

TEST_F(PimModeScreensTest, ModesWithEqualMovesShareASetAndAModeWithoutMovesGetsNone) {
  // VA and UTC use set 1, CLF set 2 (the same moves), Manual set 3 (other
  // moves), Hurry call set 0, which has no moves.
  QStringList records = AlternativeSets({{0, 1}, {4, 1}, {1, 2}, {2, 3}, {3, 0}});
  records << AlternativeMove(1, 0, 2, QStringLiteral("1")) << AlternativeMove(2, 0, 2, QStringLiteral("1"))
          << AlternativeMove(3, 1, 3, QStringLiteral("3")) << LastAlternativeMove();
  const CPimImport& import = Run(records);

  // Sets are handed out in mode order. VA opens set 0, and CLF joins it because the moves are
  // compared, not the number of the alternative set, so digits 0, 1 and 4 are set.
  EXPECT_EQ(Modes(MoveSet(0)), "11001000");
  EXPECT_EQ(MoveSet(0).GetAt(0, 2), 1);
  EXPECT_EQ(Modes(MoveSet(1)), "00100000");
  // The alternative that names the to-stage itself is an ignored move.
  EXPECT_EQ(MoveSet(1).GetAt(1, 3), CDProAltIgnore::kIgnored);
  // The move from 0 to 2 belongs to the first matrix and must not show in Manual's set.
  EXPECT_EQ(MoveSet(1).GetAt(0, 2), CDProAltIgnore::kNoRestriction);
  // Hurry call has no moves, so it takes no set and the third one still applies in no mode.
  EXPECT_EQ(Modes(MoveSet(2)), "00000000");
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
}

// The loop gives sets 0 to 3 the moves 3 to 0 through 1, 3 to 0 through 2, 3 to 1 through 1 and 3
// to 1 through 2. With Manual's prohibited move that makes five different matrices for four move
// sets.
TEST_F(PimModeScreensTest, AFifthDistinctMatrixIsReportedAndAttachedToNoSet) {
  // Modes 0 to 4 each with moves of their own: prohibited moves for Manual
  // (screen 300) and alternative moves for the others.
  QStringList records = AlternativeSets({{0, 0}, {1, 1}, {3, 2}, {4, 3}});
  records << Screen("0300", {{"PROMAN01", "1"}});
  // Four different moves, each to a stage of the four.
  for (int set = 0; set < 4; ++set) records << AlternativeMove(set, 3, set / 2, QString::number(set % 2 + 1));
  records << LastAlternativeMove();
  const CPimImport& import = Run(records);

  // Modes 0 to 3 take sets 0 to 3 in turn. UTC, mode 4, comes last and finds none free, so the
  // fifth digit stays 0 in all four strings.
  EXPECT_EQ(Modes(MoveSet(0)), "10000000");
  EXPECT_EQ(Modes(MoveSet(1)), "01000000");
  EXPECT_EQ(Modes(MoveSet(2)), "00100000");
  EXPECT_EQ(MoveSet(2).GetAt(0, 1), CDProAltIgnore::kProhibited);
  EXPECT_EQ(Modes(MoveSet(3)), "00010000");
  EXPECT_TRUE(
      import.Errors().contains(QStringLiteral("Unable to import UTC mode prohibit and alternate moves")));
}

// The transfer into the move sets must not depend on the record ALTMO4FE arriving. Here one
// prohibited move is the whole input, and it still has to reach set 0.
TEST_F(PimModeScreensTest, MovesReachTheSetsWithoutTheLastAlternativeMoveRecord) {
  const CPimImport& import = Run(Screen("0280", {{"PROVA12", "1"}}));
  EXPECT_EQ(MoveSet(0).GetAt(1, 2), CDProAltIgnore::kProhibited);
  EXPECT_EQ(Modes(MoveSet(0)), "10000000");
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(PimModeScreensTest, MoveIndexesOutOfRangeAreReported) {
  const QString moveDigits = QStringLiteral("the hexadecimal digits of a set, a from-stage and a to-stage");
  // The cases fall into two kinds. A digit that can be read but is too large is reported with its
  // number and the accepted range, so F is named as mode 15. A character that is no hexadecimal
  // digit, or a keyword that ends too early, is reported by the digits expected. The four ALTMO
  // screens share these rules.
  const struct {
    const char* screen;
    const char* keyword;
    QString line;
  } cases[] = {
      {"0345", "ALTSET80",
       KeywordOutside("0345", "ALTSET80", QStringLiteral("1"), QStringLiteral("mode 8"),
                      QStringLiteral("modes 0 to 7"))},
      {"0345", "ALTSETF0",
       KeywordOutside("0345", "ALTSETF0", QStringLiteral("1"), QStringLiteral("mode 15"),
                      QStringLiteral("modes 0 to 7"))},
      {"0350", "ALTMO512",
       KeywordOutside("0350", "ALTMO512", QStringLiteral("1"), QStringLiteral("set 5"),
                      QStringLiteral("sets 0 to 4"))},
      {"0360", "ALTMO1G2", KeywordWithoutDigits("0360", "ALTMO1G2", QStringLiteral("1"), moveDigits)},
      {"0370", "ALTMO11G", KeywordWithoutDigits("0370", "ALTMO11G", QStringLiteral("1"), moveDigits)},
      {"0380", "ALTMO", KeywordWithoutDigits("0380", "ALTMO", QStringLiteral("1"), moveDigits)}};
  // Each keyword gets an import of its own, so that the line looked for is tied to that keyword.
  for (const auto& c : cases) {
    StartAfresh();
    const CPimImport& import = Run(Screen(c.screen, {{c.keyword, "1"}}));
    EXPECT_TRUE(import.Errors().contains(c.line)) << c.keyword << "\n" << import.Errors().toStdString();
  }
}

// A stream takes 17 numbers, steps 0 to 16, so the number divided by 17 is the stream and the
// remainder the step. STEP16, STEP33 and STEP50 are therefore step 16 of streams 0, 1 and 2, and
// their values become all-red stages.
TEST_F(PimModeScreensTest, StepsOfStepSixteenSetTheAllRedStageOfTheirStream) {
  Structure structure;
  // STEP50 belongs to stream 2, so the structure needs three streams for it to land.
  structure.streams = 3;
  Run(Screen("0040", {{"MANSTPON", "Y"}}) + Screen("0266", {{"STEP16", "2"},
                                                            {"STEP33", "3"},
                                                            {"STEP50", "1"},
                                                            {"STEP18", "3"},
                                                            {"STDUR5", "7"},
                                                            {"STDUR16", "9"},
                                                            {"STEPX", "2"}}),
      structure);
  EXPECT_EQ(StreamNo(0).GetAllRedStage(), 2);
  EXPECT_EQ(StreamNo(1).GetAllRedStage(), 3);
  EXPECT_EQ(StreamNo(2).GetAllRedStage(), 1);
  CDManStepOn* stepOn = CDManStepOn::GetPointer();
  // An assertion that ends the test is needed here, because the pointer is dereferenced straight
  // after.
  ASSERT_NE(stepOn, nullptr);
  EXPECT_EQ(stepOn->GetAt(1, 1), 3);  // entry 18: stream 1, step 1
  EXPECT_EQ(stepOn->GetStepTime(5), 7);
  // The duration 9 sent for step 16 is not stored, as that step carries the all-red stage and not
  // a timed step.
  EXPECT_EQ(stepOn->GetStepTime(16), 0);
}

TEST_F(PimModeScreensTest, ArterialReversionLeavesOnlyTheStage) {
  // Stage 2 in stream 0, as the Stages in Streams screen asks of its reversion.
  Run(Screen("0130", {{"STRM1X2", "1"}}) + Screen("0270", {{"REVERT0", "2"}, {"REVERT9", "1"}}));
  // The value 2 is turned into a flag at index 2, with the other entries left at 0.
  const ByteArray& stages = StreamNo(0).GetStageArtRevs();
  for (std::size_t stage = 0; stage < stages.size(); ++stage)
    EXPECT_EQ(stages[stage], stage == 2 ? 1 : 0) << stage;
  for (std::uint8_t phase : StreamNo(0).GetPhaseArtRevs()) EXPECT_EQ(phase, 0);
}

TEST_F(PimModeScreensTest, RevertiveDemandNamesOnePhase) {
  Run(Screen("0210", {{"REV1", "C"}, {"REV9", "A"}}));
  // The phase letter becomes an index counted from A as 0, so "C" sets entry 2 in the demands of
  // phase 1.
  const ByteArray& demands = CDPhases::GetPointer()->at(1)->GetRevDems();
  for (std::size_t phase = 0; phase < demands.size(); ++phase)
    EXPECT_EQ(demands[phase], phase == 2 ? 1 : 0) << phase;
}

TEST_F(PimModeScreensTest, PriorityLevelsAndFlashTimes) {
  const CPimImport& import = Run(
      Screen("0510",
             {{"DUMMY", ""}, {"PRORTY00", "3"}, {"PRORTY60", "4"}, {"PRORTYA0", "5"}, {"PRORTYB0", "6"}}) +
      Screen("0980", {{"FLSHON", "25"}, {"FLSHOFF", "30"}}));
  // No record here names VA or fixed time, yet they are expected at 10 and 11.
  EXPECT_EQ(Site().GetVAPriorityLevel(), 10);
  EXPECT_EQ(Site().GetFTPriorityLevel(), 11);
  // The mode digit of this screen follows another order than the move screens: 0 is the emergency
  // vehicle level here, 6 is CLF and the hexadecimal A, mode 10, is part time.
  EXPECT_EQ(Site().GetEVPriorityLevel(), 3);
  EXPECT_EQ(Site().GetCLFPriorityLevel(), 4);
  EXPECT_EQ(Site().GetPTPriorityLevel(), 5);
  EXPECT_TRUE(import.Errors().contains(KeywordOutside(
      "0510", "PRORTYB0", QStringLiteral("6"), QStringLiteral("mode 11"), QStringLiteral("modes 0 to 10"))));
  // Flash times are held at 20 times the screen value: 25 becomes 500 and 30 becomes 600.
  EXPECT_EQ(Site().GetFlashOnTime(), 500);
  EXPECT_EQ(Site().GetFlashOffTime(), 600);
}

}  // namespace

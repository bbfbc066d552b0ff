/*
 * Imports stage and phase timing screens and checks where each keyword's digits lead: to a row of
 * the phase delay table, to a stage and phase pair, to a stage's window or to one limit of a
 * range. Records go through Run, sometimes with explicit junction sizes, and StageNo, Delays and
 * the common timing and CLF objects are read afterwards. Out-of-range digits are tried on most
 * screens, because some are reported and others are passed over in silence.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/ClfPlans.h"

// Phase delays, the phases of each stage, stage windows, the handset ranges
// of the common phase timings and the CLF offset ranges.
namespace {

using PimStageScreensTest = PimScreenTest;

CDStage& StageNo(int index) { return *CDStages::GetPointer()->at(static_cast<std::size_t>(index)); }
CDPhaseDelays& Delays() { return *CDPhaseDelays::GetInstance(); }

// Phase indexes count from 0 for A, so C is 2 and D is 3.
constexpr int kC = 2, kD = 3;
TEST_F(PimStageScreensTest, PhaseDelayRowsComeInGroupsOfFifteen) {
  // The three digits are group, row and item, and the table row is (group - 1) * 15 + row: 21
  // gives 1 * 15 + 1 = 16, and 8E gives 7 * 15 + 14 = 119. Items 0 to 3 are the phase, the from
  // stage, the to stage and the delay.
  const CPimImport& import = Run(Screen("0160", {{"APHDE100", "B"},
                                                 {"APHDE103", "2"},
                                                 {"APHDE210", "C"},
                                                 {"APHDE211", "1"},
                                                 {"APHDE212", "3"},
                                                 {"APHDE213", "4"},
                                                 {"APHDE214", "9"}}) +
                                 Screen("0175", {{"APHDE8E0", "D"}, {"APHDE8E3", "6"}}));
  EXPECT_EQ(Delays().GetDelayPhase(0), 1);
  EXPECT_EQ(Delays().GetDelayPhase(16), kC);
  EXPECT_EQ(Delays().GetFromStage(16), 1);
  EXPECT_EQ(Delays().GetToStage(16), 3);
  EXPECT_EQ(Delays().GetDelay(16), 4);
  EXPECT_EQ(Delays().GetDelay(119), 6) << "the last row: d3 = 8, d2 = E";
  // Row 0 names a phase and no stages: kept, and said to be unfinished.
  EXPECT_EQ(import.Errors(), KeywordOutside("0160", "APHDE214", QStringLiteral("9"), QStringLiteral("item 4"),
                                            QStringLiteral("items 0 to 3")) +
                                 PartialDelayError(0, "B", "none", "none") +
                                 PartialDelayError(119, "D", "none", "none"));
}

TEST_F(PimStageScreensTest, ADelayRowOutsideTheTableOrAPhaseNotOfTheJunctionIsReported) {
  // Group 8 with row F would be 7 * 15 + 15 = 120, one past the last row. The other records try
  // group 0, a group that is no hexadecimal digit and a phase beyond D; the full stops at the end
  // add no report.
  const CPimImport& import = Run(Screen(
      "0170",
      {{"APHDE8F0", "A"}, {"APHDE000", "A"}, {"APHDEX10", "A"}, {"APHDE110", "Z"}, {"APHDE110", "....."}}));
  EXPECT_EQ(Delays().GetDelayPhase(1), CDPhaseDelays::kNone);
  // Row digit F is no row of its group: never the next group's first row.
  EXPECT_EQ(
      import.Errors(),
      KeywordOutside("0170", "APHDE8F0", QStringLiteral("A"), QStringLiteral("row digit F"),
                     QStringLiteral("row digits 0 to E")) +
          KeywordOutside("0170", "APHDE000", QStringLiteral("A"), QStringLiteral("group 0"),
                         QStringLiteral("groups 1 to 8")) +
          KeywordWithoutDigits("0170", "APHDEX10", QStringLiteral("A"),
                               QStringLiteral("the hexadecimal digits of a group, a row and an item")) +
          ReasonedError("0170", "APHDE110", QStringLiteral("Z"),
                        QStringLiteral("the value is outside phases A to D, so phase delay row 1 was not "
                                       "imported")));
}

TEST_F(PimStageScreensTest, StageTwoRecordsStayOnStageTwoAndTheLongFormAddsEight) {
  // The sizes give eleven stages, so that stage 10 exists. PHIST23 is stage 2 and phase 3, while
  // the extra digit in PHIST223 makes it stage 2 + 8 = 10 with the same phase.
  Run(Screen("0180", {{"PHIST23", "Y"}, {"PHIST223", "Y"}, {"FIXPS23", "Y"}, {"FIXPS2A1", "Y"}}),
      {4, 0, 11, 1});
  EXPECT_EQ(StageNo(2).GetPhase(kD), 1);
  EXPECT_EQ(StageNo(10).GetPhase(kD), 1);
  EXPECT_EQ(StageNo(2).GetFixedPhase(kD), 1);
  EXPECT_EQ(StageNo(10).GetFixedPhase(kD), 0) << "only FIXPS23 named stage 2";
  // These are all the stages but 2 and 10, so a record that strayed to another stage would show.
  for (int stage : {0, 1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(StageNo(stage).GetPhase(kD), 0) << stage;
}

TEST_F(PimStageScreensTest, AStageOrPhaseThatIsNotThereIsIgnored) {
  const CPimImport& import =
      Run(Screen("0185", {{"PHIST43", "Y"}, {"PHIST223", "Y"}, {"PHIST19", "Y"}, {"PHIST13", "..."}}),
          {4, 0, 4, 1});
  for (int stage = 0; stage < 4; ++stage) EXPECT_EQ(StageNo(stage).GetPhase(kD), 0) << stage;
  // With four stages, stages 4 and 10 and phase 9 are passed over without a report, unlike the
  // delay rows above, where a bad digit gives a line.
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(PimStageScreensTest, WindowTimesByStageDigit) {
  Run(Screen("0200", {{"WINDOW2X", "8"}, {"WINDOW9X", "7"}}));
  EXPECT_EQ(StageNo(2).GetWindowTime(), 8);
  // Stage 9 is not there; its value 7 must not land on a stage that is.
  for (int stage : {0, 1, 3}) EXPECT_NE(StageNo(stage).GetWindowTime(), 7);
}

TEST_F(PimStageScreensTest, HandsetRangesOfTheCommonTimings) {
  using Getter = std::uint8_t (CDPhaseCom::*)() const;
  // Each its own value: whole seconds, then times of 0.2 s steps up to 31.8 s.
  const struct {
    // The extension keywords cross over: those with MX are read back as the minimum and those with
    // MN as the maximum. The AMB keywords do not.
    const char* keyword;
    Getter get;
    int value;
  } cases[] = {
      {"MNV000", &CDPhaseCom::GetMinPDly, 20},    {"MXV001", &CDPhaseCom::GetMaxPDly, 21},
      {"MNV010", &CDPhaseCom::GetMinSIG, 22},     {"MXV011", &CDPhaseCom::GetMaxSIG, 23},
      {"MNV030", &CDPhaseCom::GetMinMax, 24},     {"MXV031", &CDPhaseCom::GetMaxMax, 25},
      {"MNV040", &CDPhaseCom::GetMinPBT, 26},     {"MXV041", &CDPhaseCom::GetMaxPBT, 27},
      {"MXEXTINT", &CDPhaseCom::GetMinExtInt, 1}, {"MXEXTDEC", &CDPhaseCom::GetMinExtDec, 2},
      {"MNEXTINT", &CDPhaseCom::GetMaxExtInt, 9}, {"MNEXTDEC", &CDPhaseCom::GetMaxExtDec, 4},
      {"MNAMBINT", &CDPhaseCom::GetMinLATInt, 2}, {"MNAMBDEC", &CDPhaseCom::GetMinLATDec, 6},
      {"MXAMBINT", &CDPhaseCom::GetMaxLATInt, 5}, {"MXAMBDEC", &CDPhaseCom::GetMaxLATDec, 8},
  };
  QStringList records;
  for (const auto& c : cases) records << Screen("0201", {{c.keyword, QString::number(c.value)}});
  // All the limits go through one import, so a value stored in its neighbour's place is caught by
  // the checks that follow.
  Run(records);
  for (const auto& c : cases) EXPECT_EQ((CDPhaseCom::GetPointer()->*c.get)(), c.value) << c.keyword;
}

TEST_F(PimStageScreensTest, ClfOffsetRangesOnlyOnceTheSiteHasNonBaseTimeClf) {
  const QStringList clfRecords =
      Screen("0201", {{"MNV020", "10"}, {"MXV021", "90"}}) +
      Screen("0205", {{"MINGO0", "1"}, {"MINGO1", "2"}, {"MAXG00", "3"}, {"MAXG01", "4"}});
  Run(clfRecords);
  // The defaults of a CLF plan object, if one was made at all.
  if (const CDClfPlans* plans = CDClfPlans::GetPointer()) {
    // The records asked for 10 and 90, so the values here show that they were not applied.
    EXPECT_EQ(plans->m_groupOffsetMin, 0);
    EXPECT_EQ(plans->m_groupOffsetMax, 255);
    EXPECT_EQ(plans->m_offsetMinMinutes, 0);
    EXPECT_EQ(plans->m_offsetMinSeconds, 0);
    EXPECT_EQ(plans->m_offsetMaxMinutes, 255);
    EXPECT_EQ(plans->m_offsetMaxSeconds, 59);
  }

  StartAfresh();
  Run(Screen("0040", {{"CLF", "Y"}}) + clfRecords);
  const CDClfPlans& linked = *CDClfPlans::GetPointer();
  EXPECT_EQ(linked.m_groupOffsetMin, 10);
  EXPECT_EQ(linked.m_groupOffsetMax, 90);
  // Final digit 0 is minutes and 1 is seconds, so the range runs from 1 min 2 s to 3 min 4 s.
  EXPECT_EQ(linked.m_offsetMinMinutes, 1);
  EXPECT_EQ(linked.m_offsetMinSeconds, 2);
  EXPECT_EQ(linked.m_offsetMaxMinutes, 3);
  EXPECT_EQ(linked.m_offsetMaxSeconds, 4);
}

}  // namespace

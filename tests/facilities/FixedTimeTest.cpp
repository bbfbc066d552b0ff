/*
 * Checks two fixed time facilities: one has four arrays of 32 entries kept by stage or phase, the
 * other a table of stage numbers with a row per stream and a list of step times. The value 255
 * stands for no stage in both. The tests change the structure through StructureChanger and follow
 * two effects: entries move with their stage, phase or stream, and stored stage numbers are
 * corrected to keep naming the same stage. Streams are made before the step table is filled,
 * because its rows follow them.
 */
#include <gtest/gtest.h>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// Fixed time, section "[FixedTime]", and linked fixed time, section "[LinkedFixedTime]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Line(const char* key, const std::vector<int>& values) {
  QString line = QLatin1String(key);
  for (int value : values) line += QStringLiteral(" %1,").arg(value);
  return line + u'\n';
}

// Pads the given values with rest up to size: Filled({1, 2, 0}, 255) is 1, 2, 0 and then 29 times
// 255.
std::vector<int> Filled(std::vector<int> first, int rest, std::size_t size = 32) {
  first.resize(size, rest);
  return first;
}

// n must not be larger than the array, because the end iterator is not checked.
ByteArray Head(const ByteArray& array, std::size_t n) { return ByteArray(array.begin(), array.begin() + n); }

class FixedTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    DebugFlags::Set(0);
  }
  static CDFixedTime& FixedTime() { return *CDFixedTime::GetInstance(); }
  static CDFixedTimeSteps& Steps() { return *CDFixedTimeSteps::GetInstance(); }
  static void MakeStreams(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(StructureChanger::AppendStream());
  }

  CJyxDoc doc_;
};

TEST_F(FixedTimeTest, ANewFixedTimeSavesItsDefaultsAndLoadsBackUnchanged) {
  const QString text = QStringLiteral("[FixedTime]\n") + Line("Next Stage:", Filled({}, 255)) +
                       Line("Time:", Filled({}, 0)) + Line("FTmax Dem Phase:", Filled({}, 0)) +
                       Line("FTmax Ext Phase:", Filled({}, 0)) + QStringLiteral("**EOO\n");
  EXPECT_EQ(Save(FixedTime()), text);
  // An entry counts its value plus one: 256 for a next stage of 255 and 1 for a zero in the other
  // three arrays. The sum is 8288, which is 96 in one byte.
  EXPECT_EQ(Crc(FixedTime()), std::uint8_t(32 * 256 + 32 * 3));
  ASSERT_EQ(Load(FixedTime(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(FixedTime()), text);
}

TEST_F(FixedTimeTest, EveryFixedTimeSettingRoundTripsAndCountsIndexByIndex) {
  const QString text = QStringLiteral("[FixedTime]\n") + Line("Next Stage:", Filled({1, 2, 0}, 255)) +
                       Line("Time:", Filled({10, 20, 30}, 0)) + Line("FTmax Dem Phase:", Filled({0, 1}, 0)) +
                       Line("FTmax Ext Phase:", Filled({1}, 0)) + QStringLiteral("**EOO\n");
  ASSERT_EQ(Load(FixedTime(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(FixedTime()), text);
  const int defaults = 32 * 256 + 32 * 3;
  // The three next stages replace 255 and so lower the sum; the times add 10 + 20 + 30 and the two
  // flags 1 each. That leaves 7588, which is 164 in one byte.
  EXPECT_EQ(Crc(FixedTime()), std::uint8_t(defaults + (1 - 255) + (2 - 255) + (0 - 255) + 60 + 1 + 1));
  // A short line sets its entries only; an unknown line is reported.
  ASSERT_EQ(Load(FixedTime(), QStringLiteral("Time: 7,\nColour:red\n**EOO\n")), 0);
  // Entries 1 and 2 still come from the load before.
  EXPECT_EQ(Head(FixedTime().m_time, 3), (ByteArray{7, 20, 30}));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDFixedTime::")));
  EXPECT_EQ(Load(FixedTime(), QStringLiteral("Time: 7,\n")), 1);
}

TEST_F(FixedTimeTest, SettersRefuseIndexesPastTheArrays) {
  EXPECT_EQ(FixedTime().SetTime(31, 9), 0);
  EXPECT_EQ(FixedTime().m_time[31], 9);
  const ByteArray before = FixedTime().m_time;
  EXPECT_EQ(FixedTime().SetTime(32, 1), 1);
  EXPECT_EQ(FixedTime().SetNextStage(200, 1), 1);
  EXPECT_EQ(FixedTime().SetFTmaxDemandPhase(32, 1), 1);
  EXPECT_EQ(FixedTime().SetFTmaxExtendPhase(255, 1), 1);
  EXPECT_EQ(FixedTime().m_time, before);
  EXPECT_EQ(FixedTime().m_time.size(), 32u);
}

TEST_F(FixedTimeTest, NextStagesFollowTheStages) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  for (int stage = 0; stage < 3; ++stage) {
    FixedTime().SetNextStage(stage, std::uint8_t((stage + 1) % 3));
    FixedTime().SetTime(stage, std::uint8_t(10 * (stage + 1)));
  }
  // Next stages of 1 or more go up by one, so 1, 2, 0 becomes 2, 3, 0, and the new stage gets 255
  // and a time of 0 at index 1.
  ASSERT_TRUE(StructureChanger::InsertStage(1));
  EXPECT_EQ(Head(FixedTime().m_nextStage, 5), (ByteArray{2, 255, 3, 0, 255}));
  EXPECT_EQ(Head(FixedTime().m_time, 5), (ByteArray{10, 0, 20, 30, 0}));
  EXPECT_EQ(FixedTime().m_nextStage.size(), 32u);
  // Takes the inserted stage out again, which brings back 1, 2, 0. The second call then deletes
  // the old stage 1: stage 0 named it and gets 255, while the old stage 2 moves down to 1 and
  // still leads to 0.
  ASSERT_TRUE(StructureChanger::DeleteStage(1));
  ASSERT_TRUE(StructureChanger::DeleteStage(1));
  EXPECT_EQ(Head(FixedTime().m_nextStage, 3), (ByteArray{255, 0, 255}));
  EXPECT_EQ(Head(FixedTime().m_time, 3), (ByteArray{10, 30, 0}));
  ASSERT_TRUE(StructureChanger::DeleteLastStage());  // stage 1 goes
  // The freed slot at 1 goes back to 255, and the array keeps its 32 entries.
  EXPECT_EQ(Head(FixedTime().m_nextStage, 2), (ByteArray{255, 255}));
  EXPECT_EQ(FixedTime().m_time.size(), 32u);
}

TEST_F(FixedTimeTest, DeletingAStageNamedAsNextStageLeavesNone) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  for (int stage = 0; stage < 3; ++stage) FixedTime().SetNextStage(stage, std::uint8_t((stage + 1) % 3));
  ASSERT_TRUE(StructureChanger::DeleteStage(1));
  EXPECT_EQ(Head(FixedTime().m_nextStage, 3), (ByteArray{255, 0, 255}));
}

TEST_F(FixedTimeTest, PhaseFlagsFollowThePhases) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  FixedTime().SetFTmaxDemandPhase(2, 1);  // phase C
  FixedTime().SetFTmaxExtendPhase(4, 1);  // the dummy phase
  // The new phase at 0 moves C from 2 to 3 and the dummy phase from 4 to 5.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
  EXPECT_EQ(Head(FixedTime().m_ftMaxDemPhase, 6), (ByteArray{0, 0, 0, 1, 0, 0}));
  ASSERT_TRUE(StructureChanger::AppendRealPhase());  // in front of the dummy phase
  EXPECT_EQ(Head(FixedTime().m_ftMaxExtPhase, 7), (ByteArray{0, 0, 0, 0, 0, 0, 1}));
  // Phase C is at 3 now; its flag goes with it and does not pass to the phase that moves into its
  // place.
  ASSERT_TRUE(StructureChanger::DeletePhase(3));
  EXPECT_EQ(Head(FixedTime().m_ftMaxDemPhase, 6), (ByteArray{0, 0, 0, 0, 0, 0}));
  // Five real phases are left at 0 to 4. When 4 goes, the dummy phase moves from 5 to 4 and takes
  // its flag along.
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  EXPECT_EQ(Head(FixedTime().m_ftMaxExtPhase, 6), (ByteArray{0, 0, 0, 0, 1, 0}));
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_EQ(FixedTime().m_ftMaxExtPhase, ByteArray(32, 0));
}

TEST_F(FixedTimeTest, ANewStepTableHasARowOf255PerStream) {
  MakeStreams(2);
  const QString text = QStringLiteral("[LinkedFixedTime]\n") + Line("StepTimes:", Filled({}, 0)) +
                       QStringLiteral("**SOA\n") + Line("ROW0:", Filled({}, 255)) +
                       Line("ROW1:", Filled({}, 255)) + QStringLiteral("**EOA\n**EOO\n");
  EXPECT_EQ(Save(Steps()), text);
  // The 32 step times of 0 count 32 and the 64 cells of 255 count 256 each, so one byte holds 32.
  EXPECT_EQ(Crc(Steps()), std::uint8_t(32 + 64 * 256));
  ASSERT_EQ(Load(Steps(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Steps()), text);
}

TEST_F(FixedTimeTest, StepTimesAndCellsRoundTrip) {
  MakeStreams(1);
  const QString text = QStringLiteral("[LinkedFixedTime]\n") + Line("StepTimes:", Filled({5, 6}, 0)) +
                       QStringLiteral("**SOA\n") + Line("ROW0:", Filled({0, 1, 1}, 255)) +
                       QStringLiteral("**EOA\n**EOO\n");
  ASSERT_EQ(Load(Steps(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Steps()), text);
  // The step times count 32 + 5 + 6 and the cells 32 + 0 + 1 + 1 + 29 x 255. Together that is
  // 7472, or 48 in one byte.
  EXPECT_EQ(Crc(Steps()), std::uint8_t(32 + 11 + 32 + 2 + 29 * 255));
  EXPECT_EQ(Load(Steps(), QStringLiteral("StepTimes: 1,\n")), 1);  // cut off before "**EOO"
  Ui().ClearRecord();
  EXPECT_EQ(Load(Steps(), QStringLiteral("Colour:red\n**EOO\n")), 0);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDFixedTimeSteps::")));
}

TEST_F(FixedTimeTest, StepTimeAccessors) {
  EXPECT_EQ(Steps().SetStepTime(31, 4), 0);
  EXPECT_EQ(Steps().GetStepTime(31), 4);
  EXPECT_EQ(Steps().SetStepTime(32, 4), 1);
  EXPECT_EQ(Steps().GetStepTime(40), 0);
  // Of forty values the first 32 are taken. The shorter array below sets its own two entries and
  // leaves the 9 at index 2.
  EXPECT_EQ(Steps().SetStepTimes(ByteArray(40, 9)), 0);
  EXPECT_EQ(Steps().GetStepTimes(), ByteArray(32, 9));
  EXPECT_EQ(Steps().SetStepTimes(ByteArray{1, 2}), 0);
  EXPECT_EQ(Head(Steps().GetStepTimes(), 3), (ByteArray{1, 2, 9}));
}

TEST_F(FixedTimeTest, TheRowsFollowTheStreams) {
  MakeStreams(3);
  // Column 0 holds the number of the row, so a row can be recognised after it moves.
  for (int row = 0; row < 3; ++row) Steps().SetAt(row, 0, std::uint8_t(row));
  ASSERT_TRUE(StructureChanger::InsertStream(1));
  ASSERT_EQ(Steps().GetRowCount(), 4);
  EXPECT_EQ(Steps().GetRow(1), ByteArray(32, 255));
  EXPECT_EQ(Steps().GetAt(2, 0), 1);
  // Row 3 is the former row 2, so the former row 1 stays at index 2.
  ASSERT_TRUE(StructureChanger::DeleteStream(3));
  ASSERT_EQ(Steps().GetRowCount(), 3);
  EXPECT_EQ(Steps().GetAt(2, 0), 1);
  while (CDStreams::NumStreams() > 0) ASSERT_TRUE(StructureChanger::DeleteLastStream());
  EXPECT_EQ(Steps().GetRowCount(), 0);  // the row of the only stream goes too
}

TEST_F(FixedTimeTest, StreamHooksRefuseWhatTheyCannotDo) {
  DebugFlags::Set(1);
  EXPECT_EQ(CDFixedTimeSteps::AddStreamAt(0), 1);  // no object
  MakeStreams(8);
  ASSERT_EQ(Steps().GetRowCount(), 8);
  // Eight rows are the limit. The hook is called directly, so the table itself has to refuse the
  // ninth.
  CDFixedTimeSteps::AddStream();
  EXPECT_EQ(Steps().GetRowCount(), 8);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Cannot Add Stream as Number Of Streams is Already At the MAX CDFixedTimeSteps::AddStream")));
  EXPECT_EQ(CDFixedTimeSteps::AddStreamAt(2), 1);
  EXPECT_EQ(CDFixedTimeSteps::AddStreamAt(8), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Position is not within the Group of current Streams")));
  EXPECT_EQ(CDFixedTimeSteps::DelStreamAt(8), 1);
  EXPECT_EQ(Steps().GetRowCount(), 8);
}

TEST_F(FixedTimeTest, CellsKeepNamingTheirStages) {
  MakeStreams(1);
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  Steps().SetAt(0, 0, 5);
  Steps().SetAt(0, 1, 0);
  // A cell holds a stage number, so a new stage 0 raises 5 to 6 and 0 to 1; left alone, the cells
  // would name other stages.
  ASSERT_TRUE(StructureChanger::InsertStage(0));
  EXPECT_EQ(Steps().GetAt(0, 0), 6);
  EXPECT_EQ(Steps().GetAt(0, 1), 1);
  // The first cell names stage 6 and becomes 255; the 1 in the second lies below 6 and stays.
  ASSERT_TRUE(StructureChanger::DeleteStage(6));
  EXPECT_EQ(Steps().GetAt(0, 0), 255);
  EXPECT_EQ(Steps().GetAt(0, 1), 1);
  // Stage 1 moves down to 0, and the cell naming it follows.
  ASSERT_TRUE(StructureChanger::DeleteStage(0));
  EXPECT_EQ(Steps().GetAt(0, 1), 0);
}

}  // namespace

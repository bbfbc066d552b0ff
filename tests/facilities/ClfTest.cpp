/*
 * Tests the text form, checksum and editing rules of two tables that each hold 16 sets of 32
 * entries. Helpers build the expected section text, Load reads it without its header line, and
 * Save must return the full text unchanged. The checksum is a byte-wide sum that treats the first
 * eight sets differently from the later ones. Both tables are shared instances that the tests
 * expect to find with their defaults, so the fixture closes the document before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The cableless linking plans, section "[ClfPlans]", and influence sets, section "[ClfInfluenceSets]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// Puts a comma before each value and none at the end, unlike PerPlan, whose lines end with one.
// Texts are compared exactly, so the difference matters.
QString Indexed(const char* key, int set, const std::vector<int>& values) {
  QString line = QLatin1String(key) + QString::number(set);
  for (int value : values) line += QStringLiteral(",%1").arg(value);
  return line + u'\n';
}

QString PerPlan(const char* key, int value) {
  return QLatin1String(key) + QStringLiteral("%1,").arg(value).repeated(16) + u'\n';
}

std::vector<int> Filled(std::vector<int> first, int rest, std::size_t size = 32) {
  first.resize(size, rest);
  return first;
}

// Copies the half-open range from..to of one set: set 4 with 0 and 10 gives entries 128 to 137.
ByteArray Group(const ByteArray& entries, int set, std::size_t from, std::size_t to) {
  return ByteArray(entries.begin() + set * 32 + from, entries.begin() + set * 32 + to);
}

QString NewPlansText() {
  QString text = QStringLiteral("[ClfPlans]\n");
  for (int plan = 0; plan < 16; ++plan) text += Indexed("Group Offset:", plan, Filled({}, 255));
  text += PerPlan("Offset (mins):", 0) + PerPlan("Offset (secs):", 0) + PerPlan("Cycle Time:", 0) +
          PerPlan("Entry Point:", 255) + PerPlan("Exit Point:", 255) + PerPlan("Smooth Slow:", 0) +
          PerPlan("Smooth Fast:", 0) + PerPlan("Set:", 0);
  return text + QStringLiteral(
                    "Reentry Time (mins):0\nReentry Time (secs):0\nReentry Req:0\nBase Time:00:00:00\n"
                    "Base Date:xx/xx/xx\nOffsetMinMinutes:0\nOffsetMinSeconds:0\nOffsetMaxMinutes:255\n"
                    "OffsetMaxSeconds:59\nGroupOffsetMin:0\nGroupOffsetMax:255\n**EOO\n");
}

class ClfTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override { doc_.CloseSource(); }
  static CDClfPlans& Plans() { return *CDClfPlans::GetInstance(); }
  static CDClfInfluenceSets& Sets() { return *CDClfInfluenceSets::GetInstance(); }

  CJyxDoc doc_;
};

// "00:00:00" (8 characters, 48 x 6 + 58 x 2 + 8), 1 + 1 + 1 for the re-entry,
// plans 0 to 7 with 8 values and 32 group offsets, then the six limits.
constexpr int kNewPlansCrc =
    (48 * 6 + 58 * 2 + 8) + 3 + 8 * ((1 + 1 + 1 + 256 + 256 + 1) + 32 * 256) + (1 + 1 + 256 + 60 + 1 + 256);

TEST_F(ClfTest, ANewPlanTableSavesItsDefaultsAndLoadsBackUnchanged) {
  const QString text = NewPlansText();
  EXPECT_EQ(Save(Plans()), text);
  // Each counted value adds itself plus one, so an unset 255 adds 256 and a 0 adds 1. The smooth
  // times and the base date add nothing while at their defaults, which is why the constant has no
  // term for them. The sum is 70654, which leaves 254 in a byte.
  EXPECT_EQ(Crc(Plans()), std::uint8_t(kNewPlansCrc));
  ASSERT_EQ(Load(Plans(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Plans()), text);
  EXPECT_EQ(Plans().GetBaseTime(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Plans().GetBaseDate(), QStringLiteral("xx/xx/xx"));
}

TEST_F(ClfTest, TheChecksumLeavesOutDefaultsWhereItShould) {
  struct Case {
    const char* what;
    std::function<void(CDClfPlans&)> change;
    int difference;
  };
  // The differences follow from what the default already added. Plan 9's cycle time wasn't counted
  // before, so 60 adds the full 61; plan 7's group offset was counted as 256, so 10 gives 11 -
  // 256.
  const Case cases[] = {
      {"smooth slow of plan 3 set", [](CDClfPlans& p) { p.m_smoothSlow[3] = 5; }, 6},
      {"smooth fast of plan 0 set", [](CDClfPlans& p) { p.m_smoothFast[0] = 1; }, 2},
      {"a base date", [](CDClfPlans& p) { p.SetBaseDate(QStringLiteral("01/02/03")); },
       48 * 3 + 49 + 50 + 51 + 47 * 2 + 8},
      {"cycle time of plan 9", [](CDClfPlans& p) { p.m_cycleTime[9] = 60; }, 61},
      {"entry point of plan 15", [](CDClfPlans& p) { p.m_entryPoint[15] = 2; }, 3},
      {"a group offset of plan 8", [](CDClfPlans& p) { p.m_groupOffsets[8 * 32 + 4] = 10; }, 11},
      {"a group offset of plan 7", [](CDClfPlans& p) { p.m_groupOffsets[7 * 32 + 4] = 10; }, 11 - 256},
  };
  for (const Case& c : cases) {
    CDClfPlans::DeleteInstance();
    c.change(Plans());
    EXPECT_EQ(Crc(Plans()), std::uint8_t(kNewPlansCrc + c.difference)) << c.what;
  }
  CDClfPlans::DeleteInstance();
  Plans().m_smoothSlow[3] = 5;
  // Back at its default the value drops out of the sum again: what counts is the present value,
  // not that it was once set.
  Plans().m_smoothSlow[3] = 0;
  EXPECT_EQ(Crc(Plans()), std::uint8_t(kNewPlansCrc));
}

TEST_F(ClfTest, EveryPlanSettingRoundTrips) {
  QString text = NewPlansText();
  // Each pattern must match exactly one line, because replace changes every occurrence.
  // "Set:0,0,0," works since the match is case-sensitive and the "Offset:" lines have a small s.
  text.replace(QStringLiteral("Group Offset:2,255,255,"), QStringLiteral("Group Offset:2,0,17,"));
  text.replace(QStringLiteral("Cycle Time:0,0,"), QStringLiteral("Cycle Time:90,120,"));
  text.replace(QStringLiteral("Set:0,0,0,"), QStringLiteral("Set:0,1,15,"));
  text.replace(QStringLiteral("Reentry Req:0"), QStringLiteral("Reentry Req:1"));
  text.replace(QStringLiteral("Reentry Time (secs):0"), QStringLiteral("Reentry Time (secs):30"));
  text.replace(QStringLiteral("Base Time:00:00:00"), QStringLiteral("Base Time:07:30:15"));
  text.replace(QStringLiteral("Base Date:xx/xx/xx"), QStringLiteral("Base Date:31/12/26"));
  text.replace(QStringLiteral("GroupOffsetMax:255"), QStringLiteral("GroupOffsetMax:99"));
  ASSERT_EQ(Load(Plans(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Plans()), text);
  EXPECT_EQ(Plans().m_groupOffsets[2 * 32 + 1], 17);
  EXPECT_EQ(Plans().GetBaseTime(), QStringLiteral("07:30:15"));  // both colons kept
  EXPECT_EQ(Plans().m_set[2], 15);
  EXPECT_EQ(Plans().m_reentryReq, 1);
}

TEST_F(ClfTest, IndexedLinesOfOtherSetsAndLengths) {
  ASSERT_EQ(
      Load(Plans(), QStringLiteral("Group Offset:16,1,2,3\nGroup Offset:272,4\nGroup Offset:x,5\n**EOO\n")),
      0);
  EXPECT_EQ(Plans().m_groupOffsets, ByteArray(16 * 32, 255));  // 16 and 272 (16 as a byte) are no plans
  // A short line overwrites only the entries it has: two values replace the first two sevens and
  // the rest of plan 1 stays.
  ASSERT_EQ(Load(Plans(),
                 Indexed("Group Offset:", 1, Filled({}, 7)) + QStringLiteral("Group Offset:1,3,4\n**EOO\n")),
            0);
  EXPECT_EQ(Group(Plans().m_groupOffsets, 1, 0, 4), (ByteArray{3, 4, 7, 7}));
  EXPECT_EQ(Group(Plans().m_groupOffsets, 0, 0, 2), (ByteArray{255, 255}));
}

TEST_F(ClfTest, AShortStagesLineNeverTakesTheInfluenceValues) {
  const QString influence = Indexed("Influence:", 4, Filled({}, 9));
  const QString stages = Indexed("Stages:", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(Load(Sets(), influence + stages + QStringLiteral("**EOO\n")), 0);
  EXPECT_EQ(Group(Sets().m_stages, 4, 0, 10), (ByteArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The ten values given leave 22 entries, which must stay at 255 and not pick up the nines from
  // the longer line read just before.
  EXPECT_EQ(Group(Sets().m_stages, 4, 10, 32), ByteArray(22, 255));
  EXPECT_EQ(Group(Sets().m_influence, 4, 0, 32), ByteArray(32, 9));
}

TEST_F(ClfTest, InfluenceSetsRoundTripAndCountSetsEightOnOnlyWhereSet) {
  QString text = QStringLiteral("[ClfInfluenceSets]\n");
  for (int set = 0; set < 16; ++set)
    text += Indexed("Influence:", set, Filled(set == 0 ? std::vector<int>{1, 2} : std::vector<int>{}, 255)) +
            Indexed("Stages:", set, Filled(set == 9 ? std::vector<int>{3} : std::vector<int>{}, 255));
  text += QStringLiteral("**EOO\n");
  ASSERT_EQ(Load(Sets(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Sets()), text);
  // Sets 0 to 7 count every entry (each of 255 adds 0 modulo 256), the later sets only what is set.
  EXPECT_EQ(Crc(Sets()), std::uint8_t(2 + 3 + 4));
  CDClfInfluenceSets::DeleteInstance();
  EXPECT_EQ(Crc(Sets()), 0);
}

TEST_F(ClfTest, UnknownLinesAreSkippedSilently) {
  ASSERT_EQ(Load(Plans(), QStringLiteral("Colour:red\nSmooth Slow:3,\n**EOO\n")), 0);
  ASSERT_EQ(Load(Sets(), QStringLiteral("Colour:red\nStages:0,4\n**EOO\n")), 0);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(Plans().m_smoothSlow[0], 3);
  EXPECT_EQ(Sets().m_stages[0], 4);
  // Without the closing **EOO the load reports 1, even though the line itself is valid.
  EXPECT_EQ(Load(Sets(), QStringLiteral("Stages:0,4\n")), 1);
}

TEST_F(ClfTest, BaseTimeAndDateRefuseTextsThatWouldBreakTheSection) {
  // A line break would split the saved line, and **EOO on a line of its own would end the section
  // early on the next load. A refused text leaves the old value in place.
  const QString refused[] = {QStringLiteral("07:00\n**EOO"), QStringLiteral("**EOO"), QStringLiteral("a\nb"),
                             QStringLiteral("a\rb")};
  for (const QString& text : refused) {
    EXPECT_FALSE(Plans().SetBaseTime(text)) << text.toStdString();
    EXPECT_FALSE(Plans().SetBaseDate(text)) << text.toStdString();
  }
  EXPECT_EQ(Plans().GetBaseTime(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Plans().GetBaseDate(), QStringLiteral("xx/xx/xx"));
  EXPECT_TRUE(Plans().SetBaseTime(QStringLiteral("23:59:59")));
  EXPECT_TRUE(Plans().SetBaseDate(QStringLiteral("01/06/27")));
  EXPECT_EQ(Plans().GetBaseDate(), QStringLiteral("01/06/27"));
}

TEST_F(ClfTest, InfluenceStagesKeepNamingTheirStages) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  Sets().m_stages[0] = 0;
  Sets().m_stages[1] = 2;
  Sets().m_stages[15 * 32 + 31] = 3;
  Sets().m_influence[0] = 2;
  // Stages from 1 on move up by one, so entries 2 and 3 become 3 and 4 while 0 stays. Deleting
  // stage 3 then clears the entry naming it to 255 and turns the 4 back into 3, which is the last
  // stage and is cleared in turn by DeleteLastStage.
  ASSERT_TRUE(StructureChanger::InsertStage(1));
  EXPECT_EQ(Group(Sets().m_stages, 0, 0, 3), (ByteArray{0, 3, 255}));
  EXPECT_EQ(Sets().m_stages[15 * 32 + 31], 4);
  EXPECT_EQ(Sets().m_influence[0], 2);  // influences are no stages
  ASSERT_TRUE(StructureChanger::DeleteStage(3));
  EXPECT_EQ(Group(Sets().m_stages, 0, 0, 2), (ByteArray{0, 255}));
  ASSERT_TRUE(StructureChanger::DeleteLastStage());
  EXPECT_EQ(Sets().m_stages[15 * 32 + 31], 255);
  EXPECT_EQ(Sets().m_influence[0], 2);
}

}  // namespace

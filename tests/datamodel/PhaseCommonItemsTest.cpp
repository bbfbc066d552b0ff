/*
 * Checks the single object that holds the limits common to all phases, by loading section text
 * into it and comparing its saved text, its getters and its checksum. GetInstance creates the
 * object with defaults when there is none, so deleting it is how a test gets back to a known
 * state. Lines absent from a loaded section leave their items as they were.
 */
#include <gtest/gtest.h>

#include "datamodel/PhaseCommonItems.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The items common to all phases, section "[PhaseCommonItems]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// The text has 33 single items followed by two arrays of four. The round-trip test takes its keys
// from here, so a new single item also changes the count used there.
const char* const kDefaultText =
    "[PhaseCommonItems]\nStartingIG:9\nMinRA:2\nMaxRA:2\nMinMax:0\nMaxMax:255\nMinLATInt:3\nMinLATDec:0\n"
    "MaxLATInt:3\nMaxLATDec:0\nMinPBT:0\nMaxPBT:12\nMinExtInt:0\nMinExtDec:0\nMaxExtInt:10\nMaxExtDec:0\n"
    "MinSIG:4\nMaxSIG:12\nMinPDly:0\nMaxPDly:255\nMinPelAR:0\nMaxPelAR:0\nMinPDD:0\nMaxPDD:0\nMinPDXInt:0\n"
    "MinPDXDec:0\nMaxPDXInt:0\nMaxPDXDec:0\nMinCMX:0\nMaxCMX:0\nMinCDY0:0\nMaxCDY0:0\nMinCRD:0\nMaxCRD:0\n"
    "MinPelIT: 0, 0, 0, 0,\nMaxPelIT: 0, 0, 0, 0,\n**EOO\n";

class PhaseCommonItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { CDPhaseCom::DeleteInstance(); }
  void TearDown() override {
    CDPhaseCom::DeleteInstance();
    DebugFlags::Set(0);
  }
  static CDPhaseCom& Items() { return *CDPhaseCom::GetInstance(); }
};

TEST_F(PhaseCommonItemsTest, ANewObjectSavesTheDefaultsAndAdds74) {
  EXPECT_EQ(Save(Items()), QString::fromLatin1(kDefaultText));
  EXPECT_EQ(Crc(Items()), 74);
}

TEST_F(PhaseCommonItemsTest, ChecksumContributionsOfSingleItems) {
  struct Case {
    const char* line;  // loaded into a new object
    int added;         // over the defaults' 74
  };
  const Case cases[] = {
      {"MinPDXInt:3", 10},  // the PDX minimum counts twice, as a 16-bit value
      {"MaxPDXInt:3", 0},   // the PDX maximum not at all
      {"MaxPDXDec:7", 0},
      {"MinPDXDec:1", 6},
      {"MinPelAR:1", 3},
      {"MaxCRD:255", 257},
      {"StartingIG:10", 1},  // an always-counted item
      {"MinPelIT: 0, 0, 5, 0,", 6},
      {"MaxPelIT: 1, 0, 0, 2,", 2 + 3},
  };
  for (const Case& c : cases) {
    // Without a new object the items of earlier cases would stay set and add to the sum.
    CDPhaseCom::DeleteInstance();
    ASSERT_EQ(Load(Items(), QString::fromLatin1(c.line) + QStringLiteral("\n**EOO\n")), 0) << c.line;
    // The sum wraps at eight bits: 74 + 257 = 331 is compared as 75. In the arrays each non-zero
    // entry adds its value plus 1, so 1 and 2 add 2 + 3.
    EXPECT_EQ(Crc(Items()), std::uint8_t(74 + c.added)) << c.line;
  }
}

TEST_F(PhaseCommonItemsTest, ASectionWithOneItemKeepsTheOtherDefaults) {
  const std::uint8_t maxMax = Items().GetMaxMax();
  // 256 is no byte: that line is not read.
  ASSERT_EQ(Load(Items(), QStringLiteral("StartingIG:7\nMinPelIT:1,2\nMaxMax:256\n**EOO\n")), 0);
  EXPECT_EQ(Items().GetStartingIG(), 7);
  EXPECT_EQ(Items().GetMaxMax(), maxMax);
  EXPECT_EQ(Items().GetMinRA(), 2);
  EXPECT_EQ(Items().GetPitRangeMin(0), 1);
  EXPECT_EQ(Items().GetPitRangeMin(1), 2);
  EXPECT_EQ(Items().GetPitRangeMin(2), 0);
  EXPECT_EQ(Items().GetPitRangeMin(3), 0);
}

TEST_F(PhaseCommonItemsTest, PitRangesOutsideTheArrayGiveZeroAndOne) {
  DebugFlags::Set(1);
  EXPECT_EQ(Items().GetPitRangeMin(4), 0);
  // The count is taken before the next calls outside the range, which could add messages of their
  // own.
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("GetPitRangeMin")));
  EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("Index 4  Upper Bound 3")));
  EXPECT_EQ(Items().GetPitRangeMax(200), 0);
  // The value comes first and the index second, so this puts 5 in the last entry.
  EXPECT_EQ(Items().SetPitRangeMax(5, 3), 0);
  EXPECT_EQ(Items().GetPitRangeMax(3), 5);
  EXPECT_EQ(Items().SetPitRangeMax(5, 4), 1);
  EXPECT_EQ(Items().SetPitRangeMin(5, 4), 1);
  // One " 5," in the saved text shows that the two refused calls stored nothing.
  EXPECT_EQ(Save(Items()).count(QStringLiteral(" 5,")), 1);
}

TEST_F(PhaseCommonItemsTest, EveryItemRoundTrips) {
  // Each single item set to a value of its own, the arrays too.
  QString text = QStringLiteral("[PhaseCommonItems]\n");
  const QStringList keys = QString::fromLatin1(kDefaultText).split(u'\n').mid(1, 33);
  // Each key gets its position as value, from 1 up to 33 for MaxCRD, so two items mixed up in
  // loading or saving would show.
  for (int i = 0; i < keys.size(); ++i)
    text += keys[i].left(keys[i].indexOf(u':') + 1) + QString::number(i + 1) + u'\n';
  text += QStringLiteral("MinPelIT: 1, 2, 3, 4,\nMaxPelIT: 5, 6, 7, 8,\n**EOO\n");
  ASSERT_EQ(Load(Items(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Items()), text);
  EXPECT_EQ(Items().GetMaxCRD(), 33);
  Items().SetMinCMX(0);
  EXPECT_EQ(Items().GetMinCMX(), 0);
}

}  // namespace

/*
 * Checks that two arrays of 64 flags and one clearance flag are saved, loaded and counted in the
 * checksum as one section, and that storing or loading more values does not make an array grow.
 * Flags() fetches the shared object and creates it if needed; deleting it brings the defaults
 * back. The tests feed text to Load or use the setters, then read the flags back or compare the
 * saved text and the checksum.
 */
#include <gtest/gtest.h>

#include "facilities/FaultFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The fault flag combinations, section "[FaultFlagCombinations]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString FlagLine(const QString& key, const std::vector<int>& values) {
  QString line = key;
  for (int value : values) line += u' ' + QString::number(value) + u',';
  return line + u'\n';
}

// No document is needed here: the arrays have a fixed size, so deleting the single object is
// enough to reset a test.
class FaultFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { CDFaultFlags::DeleteInstance(); }
  void TearDown() override { CDFaultFlags::DeleteInstance(); }
  static CDFaultFlags& Flags() { return *CDFaultFlags::GetInstance(); }
};

TEST_F(FaultFlagsTest, ANewObjectSaves64ZerosPerArrayAndAdds128) {
  const std::vector<int> zeros(64, 0);
  EXPECT_EQ(Save(Flags()), QStringLiteral("[FaultFlagCombinations]\n") +
                               FlagLine(QStringLiteral("FlagsToSetConditioing:"), zeros) +
                               FlagLine(QStringLiteral("FlagsToActivate:"), zeros) +
                               QStringLiteral("AutoSCClearance: 0\n**EOO\n"));
  // A flag adds its value plus one, so two arrays of 64 zeros give 128, and a clearance flag of 0
  // adds nothing.
  EXPECT_EQ(Crc(Flags()), 128);
}

TEST_F(FaultFlagsTest, EverySettingRoundTrips) {
  std::vector<int> set(64, 0), activate(64, 0);
  // The first, an inner and the last index are set, so a shifted or shortened list would show.
  set[0] = set[17] = set[63] = 1;
  activate[5] = 1;
  activate[40] = 2;
  const QString text =
      QStringLiteral("[FaultFlagCombinations]\n") + FlagLine(QStringLiteral("FlagsToSetConditioing:"), set) +
      FlagLine(QStringLiteral("FlagsToActivate:"), activate) + QStringLiteral("AutoSCClearance: 1\n**EOO\n");
  ASSERT_EQ(Load(Flags(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Flags()), text);
  EXPECT_EQ(Flags().m_autoSCClearance, 1);
  EXPECT_EQ(Flags().IsFlagToSet(17), 1);
  EXPECT_EQ(Flags().IsFlagToActivate(40), 2);
  // 128, the flags 3 + 1 + 2, the clearance flag 2.
  EXPECT_EQ(Crc(Flags()), 128 + 3 + 3 + 2);
}

TEST_F(FaultFlagsTest, ArrayLinesOfOtherLengths) {
  // Fills the array with ones first, so that flags left alone by a shorter line can be told from
  // cleared ones.
  ASSERT_EQ(Load(Flags(), FlagLine(QStringLiteral("FlagsToActivate:"), std::vector<int>(64, 1)) +
                              QStringLiteral("**EOO\n")),
            0);
  std::vector<int> ten(10, 0), seventy(70, 3);
  ten[9] = 5;
  ASSERT_EQ(Load(Flags(), FlagLine(QStringLiteral("FlagsToActivate:"), ten) + QStringLiteral("**EOO\n")), 0);
  EXPECT_EQ(Flags().IsFlagToActivate(9), 5);
  EXPECT_EQ(Flags().IsFlagToActivate(10), 1) << "flags after a short line keep their value";
  // Seventy values are given; the first 64 are kept, and reading index 64 or -1 gives 0.
  ASSERT_EQ(
      Load(Flags(), FlagLine(QStringLiteral("FlagsToSetConditioing:"), seventy) + QStringLiteral("**EOO\n")),
      0);
  EXPECT_EQ(Flags().GetFlagsToSet().size(), 64u);
  EXPECT_EQ(Flags().IsFlagToSet(63), 3);
  EXPECT_EQ(Flags().IsFlagToSet(64), 0);
  EXPECT_EQ(Flags().IsFlagToSet(-1), 0);
}

TEST_F(FaultFlagsTest, AClearanceValueThatIsNoNumberIsReportedAndChangesNothing) {
  // Set to 1, since a bad value taken as 0 would go unseen on a new object.
  Flags().m_autoSCClearance = 1;
  ASSERT_EQ(Load(Flags(), QStringLiteral("AutoSCClearance: yes\n**EOO\n")), 0);
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral("CDFaultFlags::Load failed to find match for (or failed to load) the following: "
                           "AutoSCClearance: yes"));
  EXPECT_EQ(Flags().m_autoSCClearance, 1);
  EXPECT_EQ(Load(Flags(), QStringLiteral("AutoSCClearance: 0\n")), 1) << "the file ends before **EOO";
}

// A 65th flag would be saved but not read back, and the reloaded file would
// fail its checksum: the arrays keep 64 entries whatever is stored.
TEST_F(FaultFlagsTest, StoredFlagsStayWithinTheSixtyFourAFileKeeps) {
  EXPECT_TRUE(Flags().SetFlagToSet(63, 1));
  EXPECT_TRUE(Flags().SetFlagToActivate(0, 1));
  // 64 is the first index past the end; a refused call returns false and must not lengthen the
  // array.
  for (int n : {64, 100, -1}) {
    EXPECT_FALSE(Flags().SetFlagToSet(n, 1)) << n;
    EXPECT_FALSE(Flags().SetFlagToActivate(n, 1)) << n;
  }
  EXPECT_EQ(Flags().GetFlagsToSet().size(), 64u);
  EXPECT_EQ(Flags().GetFlagsToActivate().size(), 64u);

  Flags().CopyFlagsToSet(ByteArray(70, 1));
  EXPECT_EQ(Flags().GetFlagsToSet(), ByteArray(64, 1));
  Flags().CopyFlagsToActivate(ByteArray{1, 1});
  ByteArray expected(64, 0);
  expected[0] = expected[1] = 1;
  EXPECT_EQ(Flags().GetFlagsToActivate(), expected);

  // 64 ones count 128, and two ones among 64 flags count 66, so the checksum is 194. The object is
  // deleted before the reload, so an equal checksum must come from the saved text.
  const std::uint8_t crc = Crc(Flags());
  const QString saved = Save(Flags());
  CDFaultFlags::DeleteInstance();
  ASSERT_EQ(Load(Flags(), saved.mid(saved.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Crc(Flags()), crc);
}

}  // namespace

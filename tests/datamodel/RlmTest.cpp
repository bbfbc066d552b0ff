/*
 * Checks the defaults, section text, checksum and stream bookkeeping of the single CDRlm object.
 * Its threshold default depends on the hardware held by CDConfigGeneral at the moment the object
 * is made, so the order in which the two are set up matters. The fixture therefore releases both
 * around each test, and the first call of Rlm() makes the object. Tests then load lines or set
 * members directly and compare what Save, Crc and the members give.
 */
#include <gtest/gtest.h>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Rlm.h"
#include "datamodel/Streams.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The red lamp monitoring settings, section "[Rlm]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// Puts a comma after each entry, the last one too, and adds no line break; callers append it.
QString BlackoutLine(const std::vector<int>& entries) {
  QString line = QStringLiteral("RLF2 Blackout:");
  for (int entry : entries) line += QString::number(entry) + u',';
  return line;
}

class RlmTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDRlm::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
  }
  static CDRlm& Rlm() { return *CDRlm::GetInstance(); }
};

// The 118 is made of the eight settings, 78 in all, plus 1 for each of them, plus 32 for the
// blackout entries, which are 0 + 1 each. The fault speed of 0 adds nothing.
TEST_F(RlmTest, ANewObjectSavesTheDefaultsAndAdds118) {
  const QString expected = QStringLiteral(
                               "[Rlm]\nRLF1 Clear:0\nRLF2 Clear:0\nRLF2 Cancel:0\nPhase Delay HS Min:2\n"
                               "Phase Delay HS Max:10\n2nd Fail Time:4\n1st Fail Time:12\nThreshold:50\n"
                               "Red Lamp Fault Speed:0\n") +
                           BlackoutLine(std::vector<int>(32, 0)) + QStringLiteral("\n**EOO\n");
  EXPECT_EQ(Save(Rlm()), expected);
  EXPECT_EQ(Crc(Rlm()), 118);
}

TEST_F(RlmTest, TheThresholdDefaultFollowsTheHardwareWhenTheObjectIsMade) {
  struct Case {
    const char* hardware;  // null: no general configuration
    int threshold;
  };
  const Case cases[] = {{nullptr, 50}, {"Murv", 50}, {"Vimbo ELV", 12}, {"Kelmo ELV", 12}, {"Pelko", 50}};
  for (const Case& c : cases) {
    Release();
    if (c.hardware) CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(c.hardware));
    // Rlm() makes the object here, after the hardware is set; made any earlier, it would have
    // missed the setting.
    EXPECT_EQ(Rlm().m_threshold, c.threshold) << (c.hardware ? c.hardware : "none");
  }
  // Made on ELV hardware: a later change of hardware, or a section without
  // "Threshold:", keeps the default the object was made with.
  Release();
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko ELV"));
  // Called only to make the object while the ELV hardware is still set.
  Rlm();
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Murv"));
  ASSERT_EQ(Load(Rlm(), QStringLiteral("RLF1 Clear:1\n**EOO\n")), 0);
  EXPECT_EQ(Rlm().m_threshold, 12);
  EXPECT_EQ(Rlm().m_rlf1Clear, 1);
}

TEST_F(RlmTest, TheFaultSpeedCountsOnlyWhenSet) {
  const std::uint8_t base = Crc(Rlm());
  Rlm().SetRedLampFaultSpeed(5);
  // A speed of 5 adds 5 + 1. The whole 6 is new, because an unset speed does not even add the 1.
  EXPECT_EQ(Crc(Rlm()), std::uint8_t(base + 6));
  EXPECT_EQ(Rlm().GetRedLampFaultSpeed(), 5);
}

TEST_F(RlmTest, BlackoutLinesOfOtherLengths) {
  ASSERT_EQ(Load(Rlm(), BlackoutLine(std::vector<int>(32, 3)) + QStringLiteral("\n**EOO\n")), 0);
  // The second load goes into the same object: its eight entries replace the first eight, and the
  // other 24 keep the 3 from the load before.
  ASSERT_EQ(Load(Rlm(), BlackoutLine({1, 0, 1, 0, 1, 0, 1, 1}) + QStringLiteral("\n**EOO\n")), 0);
  ByteArray expected = {1, 0, 1, 0, 1, 0, 1, 1};
  expected.resize(32, 3);
  EXPECT_EQ(Rlm().m_rlf2Blackout, expected);

  std::vector<int> forty(40);
  for (int i = 0; i < 40; ++i) forty[i] = i;
  // Entries 32 to 39 have no place in the list of 32 and are dropped, so the last one kept is 31.
  ASSERT_EQ(Load(Rlm(), BlackoutLine(forty) + QStringLiteral("\n**EOO\n")), 0);
  ASSERT_EQ(Rlm().m_rlf2Blackout.size(), 32u);
  EXPECT_EQ(Rlm().m_rlf2Blackout[31], 31);
}

TEST_F(RlmTest, ValuesNoByteHoldsAndUnknownLinesAreReported) {
  const std::uint8_t clear = Rlm().m_rlf2Clear;
  // Gives one message per line: 300 does not fit a byte, the threshold is empty and the key is
  // unknown. The settings keep their values and the load still returns 0.
  ASSERT_EQ(Load(Rlm(), QStringLiteral("RLF2 Clear:300\nThreshold:\nColour:red\n**EOO\n")), 0);
  EXPECT_EQ(Rlm().m_rlf2Clear, clear);
  EXPECT_EQ(Rlm().m_threshold, 50);
  EXPECT_EQ(Ui().Messages().size(), 3u);
  EXPECT_TRUE(Ui().WasShown(42049));
  // Without the **EOO line the load returns 1.
  EXPECT_EQ(Load(Rlm(), QStringLiteral("RLF1 Clear:1\n")), 1);
}

TEST_F(RlmTest, EverySettingRoundTrips) {
  // Each setting differs from its default, so one that is not loaded or not saved shows in the
  // comparison.
  const QString text = QStringLiteral(
                           "[Rlm]\nRLF1 Clear:1\nRLF2 Clear:1\nRLF2 Cancel:1\nPhase Delay HS Min:3\n"
                           "Phase Delay HS Max:200\n2nd Fail Time:9\n1st Fail Time:255\nThreshold:12\n"
                           "Red Lamp Fault Speed:7\n") +
                       BlackoutLine({1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}) +
                       QStringLiteral("\n**EOO\n");
  ASSERT_EQ(Load(Rlm(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Rlm()), text);
  // 1+1+1+3+200+9+255+12 + 8, speed 7 + 1, blackout 1+1+1+1+2 + 32
  EXPECT_EQ(Crc(Rlm()), std::uint8_t(482 + 8 + 8 + 6 + 32));
}

TEST_F(RlmTest, BlackoutEntriesFollowTheirStreams) {
  Rlm().m_rlf2Blackout[0] = 1;
  Rlm().m_rlf2Blackout[1] = 2;
  Rlm().m_rlf2Blackout[2] = 3;
  Rlm().m_rlf2Blackout[31] = 9;
  StructureChange& hooks = CDRlm::StructureHooks();
  // The new stream gets 0 at position 1 and later entries move up one. The list stays at 32, so
  // the 9 at the end drops out.
  hooks.AddStreamAt(1);
  EXPECT_EQ((ByteArray(Rlm().m_rlf2Blackout.begin(), Rlm().m_rlf2Blackout.begin() + 4)),
            (ByteArray{1, 0, 2, 3}));
  EXPECT_EQ(Rlm().m_rlf2Blackout.size(), 32u);
  EXPECT_EQ(Rlm().m_rlf2Blackout[31], 0);
  // The entry of stream 0 goes, the others move down one, and the list is filled up to 32 again.
  hooks.DelStreamAt(0);
  EXPECT_EQ((ByteArray(Rlm().m_rlf2Blackout.begin(), Rlm().m_rlf2Blackout.begin() + 4)),
            (ByteArray{0, 2, 3, 0}));
  EXPECT_EQ(Rlm().m_rlf2Blackout.size(), 32u);
  // No streams: the deleted last stream's entry (position 0) is cleared.
  ASSERT_EQ(CDStreams::NumStreams(), 0);
  Rlm().m_rlf2Blackout[0] = 5;
  hooks.DelLastStream();
  EXPECT_EQ(Rlm().m_rlf2Blackout[0], 0);
  // Without the object the hooks do nothing.
  CDRlm::DeleteInstance();
  hooks.AddStreamAt(0);
  hooks.DelStreamAt(0);
  // GetPointer does not make the object, so null shows that the hooks did not make one either.
  EXPECT_EQ(CDRlm::GetPointer(), nullptr);
}

}  // namespace

/*
 * Checks which sensor the automatic allocator gives to the outputs of phases and switched signs,
 * and on which card and slot those outputs land. The tests set up phases, drive lines and signs
 * through the shared fixture, run an allocation, then read the result back as text from the lists,
 * the cards and the Lmu tables. Several repeat the allocation after a change, so the second result
 * depends on the first. Others go through loading, saving, a reset or a structure change instead.
 * Sensor numbers start at 1, while phases, cards and Lmu entries are indexed from 0.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "facilities/LslsAutomaticAllocator.h"
#include "facilities/LslsTestSupport.h"
#include "support/TestFiles.h"

// The automatic LSLS output allocator, reached through the LSLS configuration.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class LslsAutomaticAllocatorTest : public LslsTest {
 protected:
  // The cast finds its object only while the automatic allocator is the one in use, so a test
  // using this helper must not select the manual one.
  static CDLslsAutomaticAllocator& Automatic() {
    auto* automatic = dynamic_cast<CDLslsAutomaticAllocator*>(&Allocator());
    EXPECT_NE(automatic, nullptr);
    return *automatic;
  }
  // The outputs of list (p, c) as "<sensor>", "<sensor>/S<n>" for a sign.
  static QStringList ListOf(int p, int c) {
    QStringList outputs;
    // Reading a list also checks it: list (1, 0) must hold outputs that carry phase number 2 and
    // the colour for index 0.
    for (const auto& output : Automatic().GetList(p, c)) {
      EXPECT_EQ(output->GetPhase(), p + 1);
      EXPECT_EQ(output->GetColour(), CDLslsAllocator::IndexToColour(c));
      outputs << QString::number(output->GetSensor()) +
                     (output->IsSwitchedSign() ? QStringLiteral("/S%1").arg(output->GetSignNumber())
                                               : QString());
    }
    return outputs;
  }
  static void Allocate() { Automatic().PerformOutputAllocation(); }
};

// Phase A puts its two reds and its green on sensor 1. Phase B needs two sensors because its amber
// is a wait indicator, so it takes 2 and 3.
TEST_F(LslsAutomaticAllocatorTest, AFreshAllocationGivesEachPhaseTheFirstFreeSensor) {
  AddPhase(2, kNone, 1);
  // Amber as a wait indicator: red and green on one sensor, amber on the next.
  AddPhase(1, 1, 1, kWaitSequence);
  Allocate();
  EXPECT_EQ(ListOf(0, 0), QStringList({"1", "1"}));
  EXPECT_TRUE(ListOf(0, 1).isEmpty());
  EXPECT_EQ(ListOf(0, 2), QStringList({"1"}));
  EXPECT_EQ(ListOf(1, 0), QStringList({"2"}));
  EXPECT_EQ(ListOf(1, 1), QStringList({"3"}));
  EXPECT_EQ(ListOf(1, 2), QStringList({"2"}));
  // The Lmu index is the sensor number less one: the wait sensor 3 is read at index 2.
  EXPECT_EQ(Lmu().GetSensorType(0), CDLmu::kSensorAsSequence);
  EXPECT_EQ(Lmu().GetSensorType(1), CDLmu::kSensorRedGreen);
  EXPECT_EQ(Lmu().GetSensorType(2), CDLmu::kSensorWait);
  EXPECT_EQ(Automatic().GetConfigured(), 1);
}

TEST_F(LslsAutomaticAllocatorTest, CardsHoldTheOutputsInListOrderFromEitherEnd) {
  AddPhase(1, 1, 1);
  AddPhase(1, 1, 1);
  const QStringList inOrder = {"A/Red@1", "A/Amber@1", "A/Green@1", "B/Red@2", "B/Amber@2", "B/Green@2"};
  // Kit type 0 leaves card 1 not reversed: filled from slot 31 down.
  QStringList positions = CardSlots(0, true);
  // Six outputs filled downwards take slots 31 to 26, so reading upwards from slot 26 shows them
  // in reverse order.
  EXPECT_EQ(positions.mid(26),
            QStringList({"B/Green@2", "B/Amber@2", "B/Red@2", "A/Green@1", "A/Amber@1", "A/Red@1"}));
  EXPECT_EQ(positions.mid(0, 26), QStringList(26, QStringLiteral("null")));
  Lsls().SetCardReversed(0, 1);
  positions = CardSlots(0, true);
  EXPECT_EQ(positions.mid(0, 6), inOrder);
  EXPECT_EQ(positions.mid(6), QStringList(26, QStringLiteral("null")));
  EXPECT_TRUE(CardSlots(1).isEmpty());
}

TEST_F(LslsAutomaticAllocatorTest, MoreThan32OutputsGoOnToTheNextCard) {
  // Twenty reds and twenty greens make 40 outputs: card 1 takes the reds and 12 greens, and 8
  // greens are left for card 2.
  AddPhase(20, kNone, 20);
  // The first request for a card takes over the kit type and may rewrite the reversed flags, so it
  // has to come before the flags are set.
  Lsls().GetCard(0);
  Lsls().SetCardReversed(0, 1);
  Lsls().SetCardReversed(1, 1);
  EXPECT_EQ(CardSlots(0).size(), 32);
  EXPECT_EQ(CardSlots(1), QStringList(8, QStringLiteral("A/Green@1")));
  EXPECT_EQ(Lsls().GetNumCardsUsed(), 2);
}

TEST_F(LslsAutomaticAllocatorTest, DriveLineChangesAddAndRemoveOutputsOnThePhaseSensor) {
  CDPhase& a = AddPhase(1, 1, 1);
  AddPhase(1, 1, 1);
  Allocate();
  a.SetRedDriveLines(3);
  Allocate();
  // The two added reds join the sensor the phase already has, and phase B stays on sensor 2
  // instead of being moved along.
  EXPECT_EQ(ListOf(0, 0), QStringList({"1", "1", "1"}));
  EXPECT_EQ(ListOf(1, 0), QStringList({"2"}));
  a.SetRedDriveLines(1);
  Allocate();
  EXPECT_EQ(ListOf(0, 0), QStringList({"1"}));
  // A phase that had none takes a free sensor.
  CDPhase& c = AddPhase(kNone, kNone, kNone);
  Allocate();
  // With red and amber at zero, the two greens share sensor 3, the first one that A and B leave
  // free.
  SetDriveLines(c, 0, 0, 2);
  Allocate();
  EXPECT_EQ(ListOf(2, 2), QStringList({"3", "3"}));
  EXPECT_EQ(Lmu().GetSensorType(2), CDLmu::kSensorAsSequence);
}

TEST_F(LslsAutomaticAllocatorTest, FewerSwitchedSignsRemoveTheLastSignAndFreeItsSensor) {
  // The phase takes sensor 1, so signs 1 and 2 get sensors 2 and 3.
  AddPhase(1, 0, 1);
  SetSwitchedSigns(2);
  Allocate();
  EXPECT_EQ(Automatic().GetNumSwitchedSignOutputs(), 2);
  std::vector<CDLslsOutput*> watched;
  ASSERT_NE(Lsls().GetSensorOutputs(3, watched, false), 0);
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0]->GetSignNumber(), 2);
  EXPECT_EQ(Lmu().GetSensorType(2), CDLmu::kSensorSwitchedTube);
  // Both sign sensors get a load type, to show that only the one set free, at index 2, loses it.
  Lmu().SetLoadType(2, 5);
  Lmu().SetLoadType(1, 5);
  SetSwitchedSigns(1);
  Allocate();
  EXPECT_EQ(Automatic().GetNumSwitchedSignOutputs(), 1);
  // The pointer collected earlier was to the output of the sign now removed, so it is dropped
  // before the query is repeated.
  watched.clear();
  EXPECT_EQ(Lsls().GetSensorOutputs(3, watched, true), 0);
  EXPECT_EQ(Lmu().GetLoadType(2), CDLmu::kNoType);
  EXPECT_EQ(Lmu().GetLoadType(1), 5) << "sign 1 keeps its sensor";
}

TEST_F(LslsAutomaticAllocatorTest, ASignWithoutItsDriveGetsNoOutputAndNoSensor) {
  AddPhase(1, 0, 0);
  Site().SetNoSwitchedSigns(2);  // no sign drives made
  Allocate();
  EXPECT_EQ(Automatic().GetNumSwitchedSignOutputs(), 0);
  EXPECT_FALSE(Automatic().AddSwitchedSignOutput(1));
  // Sensor 1 went to the phase. The refused sign used up nothing, so 2 is still free.
  EXPECT_EQ(Automatic().GetFirstFreeSensor(), 2);
  EXPECT_EQ(Lmu().GetSensorType(1), 254) << "sensor 2 keeps its default type";
}

TEST_F(LslsAutomaticAllocatorTest, StructureEventsMoveTheListsWithTheirPhases) {
  AddPhase(1, 0, 0);
  AddPhase(2, 0, 0);
  AddPhase(1, 0, 0);
  Lsls().GetCard(0);
  Lmu().SetLoadType(0, 3);
  ASSERT_TRUE(StructureChanger::DeletePhase(0));
  // The outputs keep their sensors when the phases move up, but their phase numbers must change,
  // which ListOf checks.
  EXPECT_EQ(ListOf(0, 0), QStringList({"2", "2"}));  // formerly B
  EXPECT_EQ(ListOf(1, 0), QStringList({"3"}));
  EXPECT_TRUE(ListOf(2, 0).isEmpty());
  EXPECT_EQ(Lmu().GetLoadType(0), CDLmu::kNoType);
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  EXPECT_EQ(ListOf(0, 0), QStringList({"2", "2"}));
  EXPECT_TRUE(ListOf(1, 0).isEmpty()) << "the new phase has no outputs yet";
  // The phase inserted at index 1 pushes the former C from list 1 to list 2, still on sensor 3.
  EXPECT_EQ(ListOf(2, 0), QStringList({"3"}));
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  EXPECT_TRUE(ListOf(2, 0).isEmpty());
  // A dummy phase appended after the real ones changes nothing.
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_EQ(ListOf(0, 0), QStringList({"2", "2"}));
}

TEST_F(LslsAutomaticAllocatorTest, PhaseColourLinesLoadOnlyWhatTheyHold) {
  struct Case {
    const char* line;
    QStringList red;  // list (0, 0) afterwards
  };
  // A line holds the phase index, the colour index and a count, then groups of sensor, sign flag
  // and sign number: "7,1,3" reads back as "7/S3".
  const Case cases[] = {
      {"LslsPhaseColour:0,0,2,5,0,0,5,0,0", {"5", "5"}},
      {"LslsPhaseColour:0,1,0", {}},
      {"LslsPhaseColour:0,0,1,7,1,3", {"7/S3"}},
      // The count sizes nothing: only the complete groups present are taken.
      {"LslsPhaseColour:0,0,1000000,5,0,0", {"5"}},
      {"LslsPhaseColour:0,0,3,5,0,0,6,0", {"5"}},
      {"LslsPhaseColour:0,0,1,5,0,0,6,0,0", {"5"}},
      // No such list.
      {"LslsPhaseColour:32,0,1,5,0,0", {}},
      {"LslsPhaseColour:-1,0,1,5,0,0", {}},
      {"LslsPhaseColour:0,3,1,5,0,0", {}},
      {"LslsPhaseColour:", {}},
      {"LslsPhaseColour:0,x,1,5,0,0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new allocator for each case keeps the outputs of one line from hiding a failure of the
    // next.
    CDLslsAutomaticAllocator allocator;
    ASSERT_EQ(Load(allocator, QString::fromLatin1(c.line) + QStringLiteral("\n**EOO\n")), 0);
    QStringList red;
    for (const auto& output : allocator.GetList(0, 0))
      red << QString::number(output->GetSensor()) +
                 (output->IsSwitchedSign() ? QStringLiteral("/S%1").arg(output->GetSignNumber()) : QString());
    EXPECT_EQ(red, c.red);
    // The other 95 lists must stay empty, so a line with phase 32 or colour 3 cannot have landed
    // in a neighbouring list.
    for (int p = 0; p < 32; ++p)
      for (int k = (p == 0 ? 1 : 0); k < 3; ++k) EXPECT_TRUE(allocator.GetList(p, k).empty());
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(LslsAutomaticAllocatorTest, TheListsRoundTripInOrderWithTheirChecksum) {
  AddPhase(2, 1, 1);
  AddPhase(1, 1, 1, kWaitSequence);
  SetSwitchedSigns(1);
  Allocate();
  const QString saved = Save(Lsls());
  EXPECT_TRUE(
      saved.contains(QStringLiteral("\nLslsAllocator:AUTO\nLslsConfigured:1\n"
                                    "LslsPhaseColour:0,0,2,1,0,0,1,0,0\nLslsPhaseColour:0,1,1,1,0,0\n")));
  EXPECT_TRUE(saved.contains(QStringLiteral("\nLslsPhaseColour:31,2,0\n**EOO\n")));
  // Empty lists are written too, with a count of 0: 32 phases by 3 colours give 96 lines.
  EXPECT_EQ(saved.count(QStringLiteral("LslsPhaseColour:")), 96);
  const std::uint8_t crc = Crc(Lsls());
  // Load takes the text after the section heading, so the first line is cut off.
  const QString body = saved.mid(saved.indexOf(u'\n') + 1);
  ASSERT_EQ(Load(Lsls(), body), 0);
  EXPECT_EQ(Save(Lsls()), saved);
  EXPECT_EQ(Crc(Lsls()), crc);
}

TEST_F(LslsAutomaticAllocatorTest, MorePhasesThanSensorsAllocateWithSensorZero) {
  // 32 wait-indicator phases want 64 sensors; Vimbo ELV has 48.
  for (int p = 0; p < 32; ++p) AddPhase(1, 1, 1, kWaitSequence);
  EXPECT_NO_THROW(Allocate());
  // At two sensors a phase, the first 24 phases use up all 48. The amber at index 23 gets the last
  // one, and later phases get 0, which stands for no sensor.
  EXPECT_EQ(ListOf(23, 1), QStringList({"48"}));
  EXPECT_EQ(ListOf(24, 0), QStringList({"0"}));
  EXPECT_EQ(ListOf(31, 1), QStringList({"0"}));
  EXPECT_EQ(Automatic().GetFirstFreeSensor(), 0);
  // Raising a drive-line count with every sensor taken, and a reset, go as well.
  CDPhases::GetPhase(31)->SetRedDriveLines(2);
  EXPECT_NO_THROW(Allocate());
  Lmu().SetLoadType(47, 4);
  EXPECT_NO_THROW(Lsls().ResetAllocation());
  EXPECT_EQ(Lmu().GetLoadType(47), CDLmu::kNoType);
}

TEST_F(LslsAutomaticAllocatorTest, HardwareFailFlashPutsTheFlashingAspectsOnCardOne) {
  AddPhase(1, 1, 1, 0, 1);  // red flashes
  AddPhase(1, 2, 1, 0, 2);  // amber flashes
  AddPhase(1, 1, 1);
  Site().SetFailToFlashReqd(1);
  // Reversed cards fill from slot 0 upwards, so the expected texts below can be written in list
  // order.
  for (int n = 0; n < 3; ++n) {
    Lsls().GetCard(n);
    Lsls().SetCardReversed(n, 1);
  }
  // Card 1 takes only the flashing aspects, B's amber twice for its two drive lines. The other
  // seven outputs start on card 2 although card 1 has room.
  EXPECT_EQ(CardSlots(0), QStringList({"A/Red@1", "B/Amber@2", "B/Amber@2"}));
  EXPECT_EQ(CardSlots(1), QStringList({"A/Amber@1", "A/Green@1", "B/Red@2", "B/Green@2", "C/Red@3",
                                       "C/Amber@3", "C/Green@3"}));
  EXPECT_TRUE(CardSlots(2).isEmpty());
}

TEST_F(LslsAutomaticAllocatorTest, AResetAllocatesAfreshAndClearsTheLoadTypes) {
  AddPhase(1, 0, 0);
  // The loaded list disagrees with the phase on purpose: two reds on sensor 7 against one drive
  // line. The reset must drop it and start again from sensor 1.
  ASSERT_EQ(
      Load(Lsls(), QStringLiteral("LslsAllocator:AUTO\nLslsConfigured:1\nLslsPhaseColour:0,0,2,7,0,0,7,0,0\n"
                                  "**EOO\n")),
      0);
  Lmu().SetLoadType(0, 4);
  Lsls().ResetAllocation();
  EXPECT_EQ(ListOf(0, 0), QStringList({"1"}));
  EXPECT_EQ(Lmu().GetLoadType(0), CDLmu::kNoType);
}

}  // namespace

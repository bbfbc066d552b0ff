/*
 * Checks that the hand-arranged LSLS output list stays stable while phases, drive lines and
 * switched signs change around it. A typical test alters the site or its phases, runs an
 * allocation and compares the whole list as short texts, in which a dash marks a gap. Inserting or
 * deleting a phase updates the list at once, without an allocation. With hardware fail-flash
 * required, the first 32 positions form card one and are kept for the flashing aspects, and the
 * other outputs start at position 32.
 */
#include <gtest/gtest.h>

#include "facilities/LslsManualAllocator.h"
#include "facilities/LslsTestSupport.h"

// The manual LSLS output allocator: one ordered list that is the card layout.
namespace {

using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class LslsManualAllocatorTest : public LslsTest {
 protected:
  void SetUp() override {
    LslsTest::SetUp();
    // The base set-up closes the source and creates the mandatory objects, so the switch to manual
    // allocation has to come after it and before an allocator is first selected.
    Site().SetAutomaticAllocation(0);
  }
  static CDLslsManualAllocator& Manual() {
    // Allocator() selects the allocator anew on each call, so the cast also checks that the site
    // setting led to the manual one.
    auto* manual = dynamic_cast<CDLslsManualAllocator*>(&Allocator());
    EXPECT_NE(manual, nullptr);
    return *manual;
  }
  static void Allocate() { Manual().PerformOutputAllocation(); }
  // The whole list, "-" for a gap.
  static QStringList List() {
    QStringList list;
    for (int k = 0; k < Manual().GetNumManualOutputs(); ++k) list << Describe(Manual().GetOutput(k));
    return list;
  }
  static QStringList Gaps(int n) { return QStringList(n, QStringLiteral("-")); }
};

TEST_F(LslsManualAllocatorTest, DeletingAPhaseLeavesAGapAndRenumbersTheLaterOutputs) {
  for (int p = 0; p < 3; ++p) AddPhase(1, kNone, kNone);
  Allocate();
  ASSERT_EQ(List(), QStringList({"A/Red@1", "B/Red@2", "C/Red@3"}));
  // Load types are indexed from 0 and sensors from 1, so index 1 belongs to sensor 2, the one
  // phase B uses. Deleting B has to clear this entry along with its output.
  Lmu().SetLoadType(1, 6);
  ASSERT_TRUE(StructureChanger::DeletePhase(1));
  EXPECT_EQ(List(), QStringList({"A/Red@1", "-", "B/Red@3"}));
  EXPECT_EQ(Lmu().GetLoadType(1), CDLmu::kNoType);
  // An inserted phase moves the later ones up and takes no position.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
  EXPECT_EQ(List(), QStringList({"B/Red@1", "-", "C/Red@3"}));
  // The last real phase goes whatever the configured flag.
  Manual().ClearConfigured();
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  // The gaps at the end remain because no allocation runs after the deletion, and it is the
  // allocation that trims them.
  EXPECT_EQ(List(), QStringList({"B/Red@1", "-", "-"}));
}

TEST_F(LslsManualAllocatorTest, NewLinesAreAppendedAtTheEndAndRemovedLinesBecomeGaps) {
  CDPhase& a = AddPhase(1, 1, 1);
  AddPhase(1, 1, 1);
  Allocate();
  const QStringList fresh = {"A/Red@1", "A/Amber@1", "A/Green@1", "B/Red@2", "B/Amber@2", "B/Green@2"};
  ASSERT_EQ(List(), fresh);
  a.SetAmberDriveLines(2);
  a.SetRedDriveLines(2);
  Allocate();
  // Amber was raised before red, yet the new lines are appended red first: the order comes from
  // the allocation, not from the calls. Both take sensor 1, which phase A already uses.
  EXPECT_EQ(List(), fresh + QStringList({"A/Red@1", "A/Amber@1"}));
  a.SetRedDriveLines(1);
  Allocate();
  EXPECT_EQ(List(), fresh + QStringList({"-", "A/Amber@1"}));
  a.SetAmberDriveLines(0);
  Allocate();
  EXPECT_EQ(List(), QStringList({"A/Red@1", "-", "A/Green@1", "B/Red@2", "B/Amber@2", "B/Green@2"}))
      << "trailing gaps are trimmed";
}

TEST_F(LslsManualAllocatorTest, TheOutputLineRoundTrips) {
  struct Case {
    const char* line;
    const char* saved;
  };
  // The line holds a count and then five values per output. The smaller of the count and the
  // number of complete groups decides what is loaded: a count of 2 with seven values gives one
  // output, a count of 1 with ten values also gives one, and a count of -4 gives none. The fourth
  // value is a flag, so 7 is saved as 1.
  const Case cases[] = {
      {"LslsManualOutputs:0", "LslsManualOutputs:0"},
      {"LslsManualOutputs:2,1,2,3,0,0,0,0,0,0,0", "LslsManualOutputs:2,1,2,3,0,0,0,0,0,0,0"},
      {"LslsManualOutputs:1,4,3,9,1,2", "LslsManualOutputs:1,4,3,9,1,2"},
      {"LslsManualOutputs:1,4,3,9,7,2", "LslsManualOutputs:1,4,3,9,1,2"},
      // The count sizes nothing: only the complete groups present are taken.
      {"LslsManualOutputs:1000000,1,2,3,0,0", "LslsManualOutputs:1,1,2,3,0,0"},
      {"LslsManualOutputs:2,1,2,3,0,0,2,2", "LslsManualOutputs:1,1,2,3,0,0"},
      {"LslsManualOutputs:1,1,2,3,0,0,2,2,5,0,0", "LslsManualOutputs:1,1,2,3,0,0"},
      {"LslsManualOutputs:", "LslsManualOutputs:0"},
      {"LslsManualOutputs:-4,1,2,3,0,0", "LslsManualOutputs:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CDLslsManualAllocator allocator;
    ASSERT_EQ(Load(allocator, QStringLiteral("LslsConfigured:1\n%1\n**EOO\n").arg(QLatin1String(c.line))), 0);
    EXPECT_EQ(Save(allocator), QStringLiteral("LslsConfigured:1\n%1\n").arg(QLatin1String(c.saved)));
  }
}

TEST_F(LslsManualAllocatorTest, WithHardwareFailFlashCardOneHoldsTheFlashingAspects) {
  Site().SetFailToFlashReqd(1);
  AddPhase(2, 1, 1, 0, 1);
  AddPhase(1, 1, 1, 0, 2);
  Allocate();
  const QStringList list = List();
  // The last argument of AddPhase picks the flashing aspect: 1 gave phase A's two reds and 2 gave
  // phase B's amber. Three outputs and 29 gaps fill card one's 32 positions.
  EXPECT_EQ(list.mid(0, 3), QStringList({"A/Red@1", "A/Red@1", "B/Amber@2"}));
  EXPECT_EQ(list.mid(3, 29), Gaps(29));
  EXPECT_EQ(list.mid(32), QStringList({"A/Amber@1", "A/Green@1", "B/Red@2", "B/Green@2"}));
  // A new fail-flash line fills card 1's next gap.
  CDPhases::GetPhase(1)->SetAmberDriveLines(2);
  Allocate();
  EXPECT_EQ(List().mid(0, 4), QStringList({"A/Red@1", "A/Red@1", "B/Amber@2", "B/Amber@2"}));
}

TEST_F(LslsManualAllocatorTest, TrimmingWithHardwareFailFlashKeeps32Positions) {
  Site().SetFailToFlashReqd(1);
  AddPhase(0, 0, 0, 0, 1);
  Allocate();
  EXPECT_EQ(List(), Gaps(32));
  Allocate();
  EXPECT_EQ(List(), Gaps(32));
}

TEST_F(LslsManualAllocatorTest, AShortListWithHardwareFailFlashGetsCardOnesGapsBack) {
  Site().SetFailToFlashReqd(1);
  AddPhase(1, kNone, kNone);
  // The loaded list holds a single output at position 0. It does not flash, so the allocation has
  // to put 32 gaps in front of it, which moves it to position 32.
  ASSERT_EQ(
      Load(Lsls(), QStringLiteral("LslsAllocator:MANUAL\nLslsConfigured:1\nLslsManualOutputs:1,1,2,1,0,0\n"
                                  "**EOO\n")),
      0);
  Allocate();
  const QStringList once = List();
  EXPECT_EQ(once, Gaps(32) + QStringList({"A/Red@1"}));
  Allocate();
  EXPECT_EQ(List(), once) << "a second allocation moves nothing";
}

TEST_F(LslsManualAllocatorTest, MoreThan32FailFlashOutputsKeepTheFirst32) {
  Site().SetFailToFlashReqd(1);
  AddPhase(20, 0, 1, 0, 1);
  AddPhase(20, 0, 0, 0, 1);
  Allocate();
  const QStringList list = List();
  // Forty flashing reds compete for 32 positions: A takes 20, B gets the remaining 12, and B's
  // other 8 do not spill over onto the next card.
  EXPECT_EQ(list.mid(0, 32),
            QStringList(20, QStringLiteral("A/Red@1")) + QStringList(12, QStringLiteral("B/Red@2")));
  EXPECT_EQ(list.mid(32), QStringList({"A/Green@1"}));
}

TEST_F(LslsManualAllocatorTest, AFlashingAspectMovesOntoCardOneWithItsSensor) {
  Site().SetFailToFlashReqd(1);
  CDPhase& a = AddPhase(2, 1, 0);
  Allocate();
  ASSERT_EQ(List().mid(32), QStringList({"A/Red@1", "A/Red@1", "A/Amber@1"}));
  a.SetFailFlash(1);
  Allocate();
  // The 32 gaps are the 30 unused positions of card one plus positions 32 and 33, which the two
  // reds left. Amber therefore stays at position 34.
  EXPECT_EQ(List(), QStringList({"A/Red@1", "A/Red@1"}) + Gaps(32) + QStringList({"A/Amber@1"}));
}

TEST_F(LslsManualAllocatorTest, RemovingASwitchedSignLeavesAGapAndMovesNothing) {
  CDPhase& a = AddPhase(1, 0, 1);
  SetSwitchedSigns(3);
  Allocate();
  // The second green is appended behind the signs, so the gap left by S3 lies inside the list and
  // is not trimmed away.
  a.SetGreenDriveLines(2);
  Allocate();
  const QStringList before = List();
  ASSERT_EQ(before.size(), 6);
  ASSERT_TRUE(before[4].endsWith(QStringLiteral("/S3"))) << before.join(u' ').toStdString();
  const int sensor = Manual().GetOutput(4)->GetSensor();
  Lmu().SetLoadType(sensor - 1, 2);
  SetSwitchedSigns(2);
  Allocate();
  QStringList expected = before;
  expected[4] = QStringLiteral("-");
  EXPECT_EQ(List(), expected);
  EXPECT_EQ(Lmu().GetLoadType(sensor - 1), CDLmu::kNoType);
}

TEST_F(LslsManualAllocatorTest, TheArrangedOrderIsCopiedAndTheCallerKeepsItsEntries) {
  AddPhase(1, kNone, 1);
  Allocate();
  CDLslsOutput gap;
  // Two of these pointers lead into the allocator's own list, so their contents must be copied
  // before that list is replaced. The null entry is dropped, while the empty output stays as a
  // gap.
  const CDLslsAllocator::OutputList arranged = {Manual().GetOutput(1), &gap, nullptr, Manual().GetOutput(0)};
  Lsls().SetManualOutputs(arranged);
  EXPECT_EQ(List(), QStringList({"A/Green@1", "-", "A/Red@1"}));
  EXPECT_EQ(Manual().GetConfigured(), 1);
  gap.SetPhase(2);
  EXPECT_EQ(Describe(Manual().GetOutput(1)), QStringLiteral("-"));
}

}  // namespace

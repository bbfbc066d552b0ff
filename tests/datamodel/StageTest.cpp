/*
 * Checks that the stage list keeps its limits, that the phase entries of a stage follow the phase
 * list as phases come and go, and that stage sections save and load without loss. Structure
 * changes mostly go through events_, which passes phase changes on to the stage hooks so that the
 * entries shift with them. The save, load and checksum tests write sections to bytes and read them
 * back into stages made by CDStages::New. Stages and phases are static lists shared by the tests,
 * so the fixture empties both before and after each one.
 */
#include <gtest/gtest.h>

#include <random>

#include "StructureTestSupport.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CDStages::DeleteAll();
    CDPhases::DeleteAll();
  }

  StructureEvents events_{{&CDStages::PhaseHooks()}};

  // Stages come first, so each phase appended afterwards reaches them through the hooks and adds
  // its entry to them. A failed assertion in here returns from this helper only, not from the
  // calling test.
  void MakeStructure(int real, int dummy, int stages) {
    for (int i = 0; i < stages; ++i) ASSERT_TRUE(events_.AppendStage());
    for (int i = 0; i < real; ++i) ASSERT_TRUE(events_.AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(events_.AppendDummyPhase());
  }
  static QByteArray SaveAllStages() {
    return WriteSectionBytes([](TextLineFile& file) {
      for (int i = 0; i < CDStages::NumStages(); ++i) ASSERT_EQ(CDStages::GetStage(i)->Save(file), 0);
    });
  }
  // Gives one result per section read, in file order: 0 for a clean section, 1 for one that was
  // cut short or held an unmatched line.
  static std::vector<int> LoadStages(const QString& text) {
    return ReadSections(WriteSectionBytes([&](TextLineFile& file) { file.WriteString(text); }),
                        {{CDStage::GetSectionHeader(), [] { return CDStages::New(); }}});
  }
  static QString Section(int stageNo, const QString& more = {}) {
    return QStringLiteral("[Stage]\nStage No:%1\n%2**EOO\n").arg(stageNo).arg(more);
  }
};

TEST_F(StageTest, ThirtyTwoStagesRefuseEveryAdd) {
  for (int i = 0; i < 31; ++i) ASSERT_NE(CDStages::New(), nullptr);
  ASSERT_NE(CDStages::NewAt(31), nullptr);  // appends
  EXPECT_EQ(CDStages::New(), nullptr);
  EXPECT_EQ(CDStages::NewAt(0), nullptr);
  EXPECT_EQ(CDStages::NumStages(), 32);
  CDStages::DeleteAll();

  for (int i = 0; i < 3; ++i) ASSERT_NE(CDStages::New(), nullptr);
  // With three stages, position 3 would append, but position 4 would leave a gap and is refused.
  // Deleting position 3 fails with 1 because the last stage is 2.
  EXPECT_EQ(CDStages::NewAt(4), nullptr);
  EXPECT_EQ(CDStages::Del_Stages(3), 1);
  EXPECT_EQ(CDStages::NumStages(), 3);
}

TEST_F(StageTest, PhaseInsertHooksStayInsideTheirGroups) {
  // N = 4, D = 1: the real group ends at 3.
  struct Case {
    bool real;
    int position;
    bool inserts;
  };
  // A real phase may go in at 3, just behind the last real one, but not at 4, behind the dummy
  // phase. A dummy phase may not go in at 2, among the real ones, but may at 3, the start of its
  // own group.
  const Case cases[] = {{true, 3, true}, {true, 4, false}, {false, 2, false}, {false, 3, true}};
  for (const Case& c : cases) {
    Reset();
    MakeStructure(3, 1, 1);
    CDStage& stage = *CDStages::GetStage(0);
    stage.SetPhase(3, 1);  // the dummy phase's entry
    if (c.real)
      CDStages::PhaseHooks().AddRealPhase(c.position);
    else
      CDStages::PhaseHooks().AddDummyPhaseAt(c.position);
    SCOPED_TRACE(std::to_string(c.real) + " " + std::to_string(c.position));
    EXPECT_EQ(stage.GetPhases().size(), c.inserts ? 5u : 4u);
    // The mark set at entry 3 shows where the new entry went: an accepted insert lands in front of
    // it and moves it to 4, a refused one leaves it at 3.
    EXPECT_EQ(stage.GetPhase(c.inserts ? 4 : 3), 1);
  }
}

TEST_F(StageTest, AppendedRealPhaseTakesItsEntryBeforeTheDummyPhases) {
  MakeStructure(2, 1, 2);
  CDStages::GetStage(1)->SetPhase(2, 1);  // the dummy phase runs in stage 1
  CDStages::GetStage(1)->SetFixedPhase(2, 1);
  ASSERT_TRUE(events_.AppendRealPhase());
  for (int s = 0; s < 2; ++s) EXPECT_EQ(CDStages::GetStage(s)->GetPhases().size(), 4u);
  // The new real phase takes entry 2, so the dummy phase's mark moves from 2 to 3. The fixed
  // phases must shift in the same way.
  EXPECT_EQ(CDStages::GetStage(1)->GetPhases(), (ByteArray{0, 0, 0, 1}));
  EXPECT_EQ(CDStages::GetStage(1)->GetFixedPhases(), (ByteArray{0, 0, 0, 1}));
}

TEST_F(StageTest, EveryStageHoldsOneEntryPerPhaseAfterAnySequenceOfEvents) {
  // The fixed seed gives the same sequence of events on every run, so a failure at a given step
  // can be repeated.
  std::mt19937 random(7);
  MakeStructure(2, 1, 3);
  for (int step = 0; step < 400; ++step) {
    const int n = CDPhases::NumPhases();
    const int r = CDPhases::NumRealPhases();
    switch (random() % 9) {
      case 0: events_.AppendRealPhase(); break;
      case 1: events_.AppendDummyPhase(); break;
      // Results are not checked in this switch, because an event may be refused at a limit or on
      // an empty group. The test for r > 0 avoids a remainder by zero.
      case 2: events_.AddRealPhase(static_cast<std::uint8_t>(r > 0 ? random() % r : 0)); break;
      // Picks a position inside the dummy group: with 2 real phases of 4, it is 2 or 3. With no
      // dummy phase it is r, the end of the real group.
      case 3: events_.AddDummyPhaseAt(static_cast<std::uint8_t>(r + (n > r ? random() % (n - r) : 0))); break;
      case 4:
        if (n > 0) events_.DelPhaseAt(static_cast<std::uint8_t>(random() % n));
        break;
      case 5: events_.DelLastRealPhase(); break;
      case 6: events_.DelLastDummyPhase(); break;
      case 7: events_.AppendStage(); break;
      case 8:
        // Keeps at least one stage, so the size checks below have something to look at in each
        // step.
        if (CDStages::NumStages() > 1) events_.DelLastStage();
        break;
    }
    ASSERT_EQ(CDPhases::NumPhases(), CDPhases::NumRealPhases() + CDPhases::NumDummyPhases());
    for (int i = 0; i < CDPhases::NumPhases(); ++i) {
      // Real phases fill the front of the list and dummy phases the rest, without mixing.
      ASSERT_EQ(CDPhases::GetPhase(i)->IsRealPhase(), i < CDPhases::NumRealPhases());
      ASSERT_EQ(CDPhases::GetPhase(i)->GetAssociatedPhases().size(), CDPhases::NumPhases());
    }
    for (int s = 0; s < CDStages::NumStages(); ++s) {
      ASSERT_EQ(CDStages::GetStage(s)->GetPhases().size(), CDPhases::NumPhases()) << "step " << step;
      ASSERT_EQ(CDStages::GetStage(s)->GetFixedPhases().size(), CDPhases::NumPhases());
    }
  }
}

TEST_F(StageTest, PhaseEntriesFollowTheirPhases) {
  MakeStructure(3, 2, 1);
  CDStage& stage = *CDStages::GetStage(0);
  stage.SetPhases({1, 0, 1, 0, 1});  // A, C and the second dummy phase
  ASSERT_TRUE(events_.AddRealPhase(1));
  EXPECT_EQ(stage.GetPhases(), (ByteArray{1, 0, 0, 1, 0, 1}));
  ASSERT_TRUE(events_.DelPhaseAt(0));
  EXPECT_EQ(stage.GetPhases(), (ByteArray{0, 0, 1, 0, 1}));
  // Three real phases are left at this point, so the last one is entry 2, which holds C's mark.
  ASSERT_TRUE(events_.DelLastRealPhase());  // C goes
  EXPECT_EQ(stage.GetPhases(), (ByteArray{0, 0, 0, 1}));
  ASSERT_TRUE(events_.DelLastDummyPhase());
  EXPECT_EQ(stage.GetPhases(), (ByteArray{0, 0, 0}));
  // One past the last entry, reading gives 255 and writing returns 1.
  EXPECT_EQ(stage.GetPhase(3), 255);
  EXPECT_EQ(stage.GetFixedPhase(3), 255);
  EXPECT_EQ(stage.SetPhase(3, 1), 1);
}

TEST_F(StageTest, DefaultSectionTextAndPosition) {
  MakeStructure(2, 0, 6);
  const QString text =
      SectionText(WriteSectionBytes([](TextLineFile& f) { CDStages::GetStage(5)->Save(f); }));
  EXPECT_EQ(text, QStringLiteral(
                      "[Stage]\nStage No:5\nWindowTime:0\nUnl Dem To Start Maxs:1\nDemanded On Start Up:0\n"
                      "Demanded On Leaving Man or FT:0\nExceptional Stage:0\nPhases In Stage: 0, 0,\n"
                      "Fixed Phases: 0, 0,\n**EOO\n"));
}

TEST_F(StageTest, ExceptionalStageCountsOnlyWhenSet) {
  ASSERT_EQ(LoadStages(Section(0) + Section(1, QStringLiteral("Exceptional Stage:0\n")) +
                       Section(2, QStringLiteral("Exceptional Stage:1\n"))),
            (std::vector<int>{0, 0, 0}));
  // Stage numbers differ by one, so each checksum is one more than the last without the flag.
  EXPECT_EQ(CrcOf(*CDStages::GetStage(1)), std::uint8_t(CrcOf(*CDStages::GetStage(0)) + 1));
  // One 2 is the difference in stage number, the other is what the set flag adds.
  EXPECT_EQ(CrcOf(*CDStages::GetStage(2)), std::uint8_t(CrcOf(*CDStages::GetStage(0)) + 2 + 2));
}

TEST_F(StageTest, StagesReadOutOfOrderEndInOrderUnlessASectionIsCutShort) {
  ASSERT_EQ(LoadStages(Section(1, QStringLiteral("WindowTime:11\n")) +
                       Section(0, QStringLiteral("WindowTime:10\n"))),
            (std::vector<int>{0, 0}));
  EXPECT_EQ(CDStages::GetStage(0)->GetWindowTime(), 10);
  EXPECT_EQ(CDStages::GetStage(1)->GetWindowTime(), 11);

  CDStages::DeleteAll();
  // The second section has no end marker, so its result is 1 and the stage read first stays at
  // index 0 with its window time of 11.
  const std::vector<int> results =
      LoadStages(Section(1, QStringLiteral("WindowTime:11\n")) + QStringLiteral("[Stage]\nStage No:0\n"));
  EXPECT_EQ(results, (std::vector<int>{0, 1}));
  EXPECT_EQ(CDStages::GetStage(0)->GetWindowTime(), 11);  // not reordered
}

TEST_F(StageTest, UnmatchedLineIsReportedAndMakesTheResultOne) {
  // The key lacks its colon, so the line matches nothing. The section still runs to its end
  // marker, but its result is 1.
  EXPECT_EQ(LoadStages(Section(0, QStringLiteral("Phases In Stage 1,\n"))), std::vector<int>{1});
  EXPECT_TRUE(Ui().WasShown(42049));
}

TEST_F(StageTest, SectionsRoundTripByteForByteWithTheirChecksum) {
  // Runs the smallest structure and then the full one of 32 phases and 32 stages.
  for (const auto& [phases, stages] : {std::pair{1, 1}, std::pair{32, 32}}) {
    Reset();
    MakeStructure(phases, 0, stages);
    for (int s = 0; s < stages; ++s) {
      CDStage& stage = *CDStages::GetStage(s);
      stage.SetWindowTime(static_cast<std::uint8_t>(s));
      stage.SetDemandedOnStartUp(s % 2);
      stage.SetExceptionalStage(s % 3 == 0);
      stage.SetPhase(static_cast<std::uint8_t>(s % phases), 1);
      // The fixed entry sits one phase further on than the plain entry, wrapping at the end, so
      // with 32 phases a mix-up of the two lists would show. With one phase both are entry 0.
      stage.SetFixedPhase(static_cast<std::uint8_t>((s + 1) % phases), 1);
    }
    const QByteArray saved = SaveAllStages();
    std::uint8_t crc = 0;
    // The sum runs on through the stages in one byte and wraps at 256.
    for (int s = 0; s < stages; ++s) CDStages::GetStage(s)->CalculateCrc(&crc);

    CDStages::DeleteAll();
    ASSERT_EQ(ReadSections(saved, {{CDStage::GetSectionHeader(), [] { return CDStages::New(); }}}),
              std::vector<int>(stages, 0));
    std::uint8_t reloaded = 0;
    for (int s = 0; s < stages; ++s) CDStages::GetStage(s)->CalculateCrc(&reloaded);
    EXPECT_EQ(reloaded, crc);
    EXPECT_EQ(SaveAllStages(), saved);
  }
}

}  // namespace

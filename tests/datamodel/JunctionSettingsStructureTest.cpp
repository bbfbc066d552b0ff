#include <gtest/gtest.h>

#include "StructureTestSupport.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/Stages.h"

// The speed discrimination data, the phase delays and the priority units
// through whole structure events: the list operation, then their hooks.
namespace {

class JunctionSettingsStructureTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CDStages::DeleteAll();
    CDPhases::DeleteAll();
    CDSdeSa::DeleteInstance();
    CDPhaseDelays::DeleteInstance();
    CDPriorityEmergency::DeleteInstance();
  }

  // Two real phases, one dummy phase and three stages; every object names
  // the dummy phase (position 2) and stage 1.
  void MakeJunction() {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(events_.AppendStage());
    ASSERT_TRUE(events_.AppendRealPhase());
    ASSERT_TRUE(events_.AppendRealPhase());
    ASSERT_TRUE(events_.AppendDummyPhase());
    SdeSa().m_associatedPhasesMasks[0] = 0b101;
    SdeSa().m_extraIntergreenTimes[2] = 7;
    Delays().SetDelayPhase(0, 2);
    Delays().SetFromStage(0, 1);
    Delays().SetToStage(0, 2);
    Units().SetUnitPhase(0, 2);
  }
  static CDSdeSa& SdeSa() { return *CDSdeSa::GetInstance(); }
  static CDPhaseDelays& Delays() { return *CDPhaseDelays::GetInstance(); }
  static CDPriorityEmergency& Units() { return *CDPriorityEmergency::GetInstance(); }

  StructureEvents events_{{&CDStages::PhaseHooks(), &CDSdeSa::StructureHooks(),
                           &CDPhaseDelays::StructureHooks(), &CDPriorityEmergency::StructureHooks()}};
};

TEST_F(JunctionSettingsStructureTest, AnAppendedRealPhaseGoesInFrontOfTheDummyPhase) {
  MakeJunction();
  ASSERT_TRUE(events_.AppendRealPhase());
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b1001u);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes[3], 7);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes[2], 0);
  EXPECT_EQ(Delays().GetDelayPhase(0), 3);
  EXPECT_EQ(Units().GetUnitPhase(0), 3);
  EXPECT_EQ(Units().GetUnitPhase(1), 255);
}

TEST_F(JunctionSettingsStructureTest, DeletingThePhaseClearsWhatNamedIt) {
  MakeJunction();
  ASSERT_TRUE(events_.DelPhaseAt(2));
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b1u);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes[2], 0);
  EXPECT_EQ(Delays().GetDelayPhase(0), 255);
  EXPECT_EQ(Units().GetUnitPhase(0), 255);
  // A real phase deleted before it moves the references down.
  Reset();
  MakeJunction();
  ASSERT_TRUE(events_.DelLastRealPhase());
  EXPECT_EQ(Delays().GetDelayPhase(0), 1);
  EXPECT_EQ(Units().GetUnitPhase(0), 1);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b11u);
}

TEST_F(JunctionSettingsStructureTest, TheLastDummyPhaseDeleted) {
  MakeJunction();
  ASSERT_TRUE(events_.DelLastDummyPhase());
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b1u);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes[2], 0);
  EXPECT_EQ(Delays().GetDelayPhase(0), 255);
  EXPECT_EQ(Units().GetUnitPhase(0), 255);
}

TEST_F(JunctionSettingsStructureTest, PhaseDelayStagesFollowTheirStages) {
  MakeJunction();
  ASSERT_TRUE(events_.AddStageAt(0));
  EXPECT_EQ(Delays().GetFromStage(0), 2);
  EXPECT_EQ(Delays().GetToStage(0), 3);
  ASSERT_TRUE(events_.DelStageAt(0));
  EXPECT_EQ(Delays().GetFromStage(0), 1);
  EXPECT_EQ(Delays().GetToStage(0), 2);
  EXPECT_EQ(Delays().GetDelayPhase(0), 2);  // phases untouched by stage events
  // The row's to stage goes: the row holds back nothing and is cleared whole.
  ASSERT_TRUE(events_.DelLastStage());
  EXPECT_EQ(Delays().GetToStage(0), 255);
  EXPECT_EQ(Delays().GetFromStage(0), 255);
  EXPECT_EQ(Delays().GetDelayPhase(0), 255);
}

}  // namespace

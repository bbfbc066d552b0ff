/*
 * Builds one junction of three stages, three phases and two streams, names some of them in the
 * settings objects, then sends insert and delete events through StructureChanger and checks that
 * the stored references moved or were cleared. The events run one after another on the same
 * junction, so each expected number depends on the events before it.
 */
#include <gtest/gtest.h>

#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"

// The junction settings take their places in the structure changer's order.
namespace {

class JunctionSettingsInTheStructureOrder : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CDStreams::DeleteAll();
    CDStages::DeleteAll();
    CDPhases::DeleteAll();
    CDSdeSa::DeleteInstance();
    CDPhaseDelays::DeleteInstance();
    CDPriorityEmergency::DeleteInstance();
    CDRlm::DeleteInstance();
  }
};

TEST_F(JunctionSettingsInTheStructureOrder, EveryObjectFollowsTheChangersEvents) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendStream());
  // Bit n stands for phase n: bits 1 and 2 both move up when a phase is inserted at 1, giving
  // 0b1100.
  CDSdeSa::GetInstance()->m_associatedPhasesMasks[0] = 0b110;
  CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  delays.SetDelayPhase(0, 2);
  delays.SetFromStage(0, 1);
  // Phase 0 lies below both the insertion at 1 and the deletion at 3, so row 1 survives for the
  // stage check.
  delays.SetDelayPhase(1, 0);
  delays.SetFromStage(1, 1);
  delays.SetToStage(1, 2);
  CDPriorityEmergency::GetInstance()->SetUnitPhase(0, 1);
  CDRlm::GetInstance()->m_rlf2Blackout[1] = 1;

  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  EXPECT_EQ(CDSdeSa::GetPointer()->m_associatedPhasesMasks[0], 0b1100u);
  EXPECT_EQ(delays.GetDelayPhase(0), 3);
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetUnitPhase(0), 2);

  // Phase 3 is the former phase 2 that row 0 names; the unit's phase 2 lies below it and stays.
  ASSERT_TRUE(StructureChanger::DeletePhase(3));
  EXPECT_EQ(delays.GetDelayPhase(0), 255);
  EXPECT_EQ(delays.GetFromStage(0), 255) << "the row is cleared whole";
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetUnitPhase(0), 2);

  ASSERT_TRUE(StructureChanger::InsertStage(0));
  EXPECT_EQ(delays.GetFromStage(1), 2);
  EXPECT_EQ(delays.GetToStage(1), 3);

  // Stream 1 becomes stream 0 and takes its value along.
  ASSERT_TRUE(StructureChanger::DeleteStream(0));
  EXPECT_EQ(CDRlm::GetPointer()->m_rlf2Blackout[0], 1);
  EXPECT_EQ(CDRlm::GetPointer()->m_rlf2Blackout[1], 0);
}

}  // namespace

/*
 * Checks how numbers, arrays and lists become 32-bit masks, and how a stage or stream yields the
 * mask of its phases. The configuration is built through StructureChanger and the CD classes, then
 * read back through CTStage and CTUtills. CTUtills reaches the stage data through the CTStage
 * singleton, so the result depends on whether GetInstance has run before the mask is asked for.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/Phases.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "translation/Stage.h"
#include "translation/Utills.h"

namespace {

const QString kStagePastConfigured = QStringLiteral("Stage number is greater than configured stages ");

class UtillsTest : public TranslationTest {
 protected:
  // The singleton outlives a test unless it is deleted here, and the last test asserts that it
  // starts with none.
  void TearDown() override {
    CTStage::DeleteInstance();
    TranslationTest::TearDown();
  }

  // P phases and S stages; stage s runs phases s and s + 1, and fixes phase s.
  static void MakeStages(int phases, int stages) {
    // Callers pass at least one phase more than stages, because the last stage also uses phase s +
    // 1. A failed ASSERT leaves only this helper, not the calling test.
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int s = 0; s < stages; ++s) {
      ASSERT_TRUE(StructureChanger::AppendStage());
      CDStage* stage = CDStages::GetStage(s);
      stage->SetPhase(std::uint8_t(s), 1);
      stage->SetPhase(std::uint8_t(s + 1), 1);
      stage->SetFixedPhase(std::uint8_t(s), 1);
    }
  }
};

TEST_F(UtillsTest, LowBitsAndSingleBitMasks) {
  const struct {
    unsigned n;
    std::uint32_t low, bit;
  } cases[] = {
      {0, 0xFFFFFFFF, 0x1},         {1, 0x1, 0x2},         {5, 0x1F, 0x20}, {7, 0x7F, 0x80},
      {31, 0x7FFFFFFF, 0x80000000}, {32, 0xFFFFFFFF, 0x1}, {33, 0x1, 0x2},
  };
  // Both masks take n modulo 32, so 33 behaves as 1. A remainder of 0 gives all 32 low bits, even
  // for n = 0, but bit 0 as the single bit.
  for (const auto& c : cases) {
    EXPECT_EQ(CTUtills::GetLowBitsMask(c.n), c.low) << c.n;
    EXPECT_EQ(CTUtills::GetBitMask(c.n), c.bit) << c.n;
  }
}

// Entry i sets bit i. Without a second argument any nonzero entry counts, so {0, 3, 0, 1} gives
// bits 1 and 3, 0xA; with one, only entries equal to it count.
TEST_F(UtillsTest, ArraysAndListsBecomeMasks) {
  const ByteArray mixed{0, 3, 0, 1};
  // Entry i sets bit i. Without a second argument a nonzero entry counts, so bits 1 and 3 give
  // 0xA; with one, only entries equal to it count.
  EXPECT_EQ(CTUtills::ConvertArraytoLong(mixed), 0xAu);
  EXPECT_EQ(CTUtills::ConvertArraytoLong(mixed, 1), 0x8u);
  EXPECT_EQ(CTUtills::ConvertArraytoLong(mixed, 0), 0x5u);
  EXPECT_EQ(CTUtills::ConvertArraytoLong({}), 0u);
  EXPECT_EQ(CTUtills::ConvertListToMask({0, 5, 40}), 0x21u);
  // A repeated number sets its bit once, and numbers from 32 up are dropped rather than wrapped:
  // 32 does not set bit 0, unlike in GetBitMask.
  EXPECT_EQ(CTUtills::ConvertListToMask({31, 31, 32, 255}), 0x80000000u);
}

TEST_F(UtillsTest, OnlyTheFirst32EntriesCountAndTheDeveloperIsToldOfTheRest) {
  DebugFlags::Set(1);
  const ByteArray forty(40, 7);
  EXPECT_EQ(CTUtills::ConvertArraytoLong(forty), 0xFFFFFFFFu);
  EXPECT_EQ(CTUtills::ConvertArraytoLong(forty, 7), 0xFFFFFFFFu);
  ByteArray highOnly(40, 0);
  // Entry 35 lies past the mask; if it wrapped it would set bit 3 and give 0x8.
  highOnly[35] = 1;
  EXPECT_EQ(CTUtills::ConvertArraytoLong(highOnly), 0u);
  DebugFlags::Set(0);
  EXPECT_EQ(CTUtills::ConvertArraytoLong(forty), 0xFFFFFFFFu);
  int shown = 0;
  for (const MessageRequest& m : Ui().Messages())
    shown += m.developer && m.text == "CTUtills::ConvertArraytoLong - Error array to big to convert to mask";
  // Three oversized calls ran with the flag at 1; the fourth gives the same mask but no message.
  EXPECT_EQ(shown, 3) << "only while debugging";
}

TEST_F(UtillsTest, StagePhasesAreTheEntriesOfOneArrayWithinTheConfiguredPhases) {
  MakeStages(4, 3);
  const CTStage& stages = *CTStage::GetInstance();
  EXPECT_EQ(stages.GetStagePhases(555, 0, CTStage::kPhasesInStage), 0x3u);
  EXPECT_EQ(stages.GetStagePhases(555, 2, CTStage::kPhasesInStage), 0xCu);
  EXPECT_EQ(stages.GetStagePhases(555, 2, CTStage::kFixedPhases), 0x4u);
  // A selector that is neither of the two arrays gives an empty mask, without an error line.
  EXPECT_EQ(stages.GetStagePhases(555, 1, 2), 0u);
  // An entry of 2 is not a phase in the stage.
  CDStages::GetStage(1)->SetPhase(3, 2);
  EXPECT_EQ(stages.GetStagePhases(555, 1, CTStage::kPhasesInStage), 0x6u);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(UtillsTest, AStagePastTheConfiguredOnesIsAnErrorOfTheItemAndGivesNoPhases) {
  MakeStages(4, 3);
  EXPECT_EQ(CTStage::GetInstance()->GetStagePhases(555, 3, CTStage::kPhasesInStage), 0u);
  // A negative stage takes the same path as one past the end, so the same line is reported twice.
  EXPECT_EQ(CTStage::GetInstance()->GetStagePhases(555, -1, CTStage::kFixedPhases), 0u);
  const QString line = QStringLiteral("Optional Phases in Stages - ") + kStagePastConfigured;
  EXPECT_EQ(ErrorLines(), (QStringList{line, line}));
}

TEST_F(UtillsTest, AStreamsPhasesAreThoseOfItsStages) {
  MakeStages(6, 4);
  ASSERT_TRUE(StructureChanger::AppendStream());
  ASSERT_TRUE(StructureChanger::AppendStream());
  CDStream* second = CDStreams::GetStream(1);
  // Stream 0 gets stages 0 and 1, stream 1 gets stages 2 and 3.
  for (std::uint8_t s = 0; s < 4; ++s) {
    CDStreams::GetStream(0)->SetStage(s, s < 2 ? 1 : 0);
    second->SetStage(s, s < 2 ? 0 : 1);
  }
  CTStage::GetInstance();
  EXPECT_EQ(CTStage::GetInstance()->GetStreamStages(539, 1), 0xCu);
  EXPECT_EQ(CTUtills::GetStagesPhaseMask(0, 540), 0x7u);
  // Stages 2 and 3 run phases 2, 3 and 3, 4; their union is bits 2 to 4, 0x1C.
  EXPECT_EQ(CTUtills::GetStagesPhaseMask(1, 540), 0x1Cu);
  EXPECT_EQ(CTUtills::GetStagePhaseMask(3, 540), 0x18u);
  // Unlike a stage past the configured ones, a stream past the end gives zero without an error
  // line.
  EXPECT_EQ(CTStage::GetInstance()->GetStreamStages(539, 2), 0u) << "no third stream";
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(UtillsTest, WithoutAStageTranslatorTheStageMasksAreZero) {
  MakeStages(4, 3);
  // GetPointer only looks the singleton up, while GetInstance makes it, so this check does not
  // disturb the precondition.
  ASSERT_EQ(CTStage::GetPointer(), nullptr);
  EXPECT_EQ(CTUtills::GetStagePhaseMask(0, 555), 0u);
  EXPECT_EQ(CTUtills::GetStagesPhaseMask(0, 540), 0u);
  EXPECT_EQ(CTStage::GetPointer(), nullptr) << "the masks never make the stage translator";
}

}  // namespace

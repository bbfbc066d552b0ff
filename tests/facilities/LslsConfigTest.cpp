#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "datamodel/UnreadLines.h"
#include "facilities/LslsAutomaticAllocator.h"
#include "facilities/LslsManualAllocator.h"
#include "facilities/LslsTestSupport.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The LSLS configuration ("[LslsConfig]"): cards, kit type, the allocator
// choice and the queries of the configuration build.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class LslsConfigTest : public LslsTest {
 protected:
  // The six reversed flags as "001001", after a card was asked for.
  static QString ReversedAfterACard() {
    Lsls().GetCard(0);
    QString flags;
    for (int n = 0; n < CDLslsConfig::kCards; ++n) flags += QString::number(Lsls().GetCard(n)->GetReversed());
    return flags;
  }
  static void SetKitType(int kit) { CDConfigGeneral::GetInstance()->SetKitType(kit); }
};

// Six reversed flags of 0 and HPU 0, 0, 0, 1, 1, 1 as 32-bit values.
constexpr std::uint8_t kDefaultCrc = 6 * 4 + 3 * 4 + 3 * 5;

TEST_F(LslsConfigTest, ANewObjectSavesItsCardsAndNoAllocator) {
  EXPECT_EQ(Save(Lsls()),
            QStringLiteral("[LslsConfig]\nReversed:000000\nHPU:000111\nReversalKitType:Unknown\n**EOO\n"));
  EXPECT_EQ(Crc(Lsls()), kDefaultCrc);
}

TEST_F(LslsConfigTest, AskingForACardTakesTheKitTypeAndMakesTheAllocator) {
  ASSERT_EQ(CDConfigGeneral::GetInstance()->GetKitType(), 0);
  Lsls().GetCard(0);
  const QString saved = Save(Lsls());
  EXPECT_TRUE(
      saved.startsWith(QStringLiteral("[LslsConfig]\nReversed:001001\nHPU:000111\nReversalKitType:CAB\n"
                                      "LslsAllocator:AUTO\nLslsConfigured:0\nLslsPhaseColour:0,0,0\n")));
  EXPECT_TRUE(saved.endsWith(QStringLiteral("\nLslsPhaseColour:31,2,0\n**EOO\n")));
  // Two reversed cards, the kit type 0 (4 more) and the allocator's configured flag (1).
  EXPECT_EQ(Crc(Lsls()), std::uint8_t(kDefaultCrc + 2 + 4 + 1));
}

TEST_F(LslsConfigTest, TheKitTypeSetsTheReversedCardsOnlyWhenItChanged) {
  struct Case {
    const char* fileKit;
    int kit;
    const char* reversed;
  };
  const Case cases[] = {
      {"CAB", 0, "110000"},                         // unchanged: the file's flags stay
      {"RACK", 0, "001001"},                        // cabinet: cards 3 and 6
      {"CAB", 1, "000000"},                         // rack: none
      {"RACK", 1, "110000"}, {"CAB", 7, "110000"},  // another kit changes no flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileKit + std::to_string(c.kit));
    SetKitType(c.kit);
    ASSERT_EQ(
        Load(Lsls(),
             QStringLiteral("Reversed:110000\nReversalKitType:%1\n**EOO\n").arg(QLatin1String(c.fileKit))),
        0);
    EXPECT_EQ(ReversedAfterACard(), QLatin1String(c.reversed));
    EXPECT_EQ(Lsls().GetReversalKitType(), c.kit);
  }
}

// One character a card, "0" or "1": a line of fewer flags than cards leaves
// the others as they were (HPU 0, 0, 0, 1, 1, 1 at first), and a line holding
// another character changes no card; the load names both lines.
TEST_F(LslsConfigTest, ReversedAndHpuReadOneCharacterACard) {
  UnreadLineLog log;
  const UnreadLineLog::Scope recording(log);
  ASSERT_EQ(Load(Lsls(), QStringLiteral("Reversed:1\nHPU:01x1\nReversalKitType:CAB\n**EOO\n")), 0);
  EXPECT_EQ(ReversedAfterACard(), QStringLiteral("100000"));
  for (int n = 0; n < CDLslsConfig::kCards; ++n) EXPECT_EQ(Lsls().GetCard(n)->GetHPU(), n >= 3 ? 1 : 0) << n;
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].cause, UnreadCause::Short);
  EXPECT_EQ(log.Lines()[1].cause, UnreadCause::Value);
  EXPECT_EQ(log.Lines()[1].found, QStringList{QStringLiteral("01x1")});
}

TEST_F(LslsConfigTest, AnUnknownKitTypeLoadsAsNotSetAndAddsNothing) {
  struct Case {
    const char* value;
    int kit;
    const char* saved;
    std::uint8_t crc;
  };
  const Case cases[] = {
      {"CAB", 0, "CAB", kDefaultCrc + 4},
      {"RACK", 1, "RACK", kDefaultCrc + 5},
      {"19-inch RACK", 1, "RACK", kDefaultCrc + 5},
      {"Other", 2, "Unknown", kDefaultCrc},
      {"", 2, "Unknown", kDefaultCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(Load(Lsls(), QStringLiteral("ReversalKitType:%1\n**EOO\n").arg(QLatin1String(c.value))), 0);
    EXPECT_EQ(Lsls().GetReversalKitType(), c.kit);
    EXPECT_TRUE(Save(Lsls()).contains(QStringLiteral("\nReversalKitType:%1\n").arg(QLatin1String(c.saved))));
    EXPECT_EQ(Crc(Lsls()), c.crc);
  }
}

TEST_F(LslsConfigTest, CardIndexesStopAtTheSixthCard) {
  EXPECT_NE(Lsls().GetCard(5), nullptr);
  EXPECT_EQ(Lsls().GetCard(6), nullptr);
  EXPECT_EQ(Lsls().GetCard(-1), nullptr);
}

TEST_F(LslsConfigTest, OffTheElvModelsNothingIsWrittenReadOrSummed) {
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
  AddPhase(1, 1, 1);
  Lsls().GetCard(0);
  EXPECT_EQ(Save(Lsls()), QString());
  EXPECT_EQ(Crc(Lsls()), 0);
  EXPECT_EQ(Load(Lsls(), QStringLiteral("ReversalKitType:RACK\nLslsAllocator:MANUAL\n**EOO\n")), 0);
  EXPECT_EQ(Lsls().GetReversalKitType(), 0) << "as GetCard left it";
  EXPECT_FALSE(Lsls().GetAllocator()->IsManual());
}

TEST_F(LslsConfigTest, AnAllocatorOfAnUnknownKindIsSkippedAndMadeAgainWhenNeeded) {
  ASSERT_EQ(
      Load(Lsls(), QStringLiteral("LslsAllocator:SEMI\nLslsConfigured:1\nLslsManualOutputs:1,1,2,3,0,0\n"
                                  "**EOO\n")),
      0);
  EXPECT_EQ(Lsls().GetAllocator(), nullptr);
  EXPECT_TRUE(Ui().Messages().empty());
  Lsls().GetCard(0);
  ASSERT_NE(Lsls().GetAllocator(), nullptr);
  EXPECT_FALSE(Lsls().GetAllocator()->IsManual());
}

TEST_F(LslsConfigTest, TheEndOfTheFileInsideTheSectionGivesResult1) {
  DebugFlags::Set(1);
  for (const char* body : {"Reversed:1\n", "LslsAllocator:AUTO\nLslsConfigured:1\n", "LslsAllocator:X\n"}) {
    SCOPED_TRACE(body);
    Ui().ClearRecord();
    const int result = Load(Lsls(), QString::fromLatin1(body));
    // The allocator's own result is not passed on.
    EXPECT_EQ(result, QString::fromLatin1(body).contains(QStringLiteral("AUTO")) ? 0 : 1);
    EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDLsls")));
  }
}

TEST_F(LslsConfigTest, ChangingTheAllocationSettingCarriesTheOutputsOverBothWays) {
  AddPhase(1, 1, 1);
  AddPhase(2, kNone, 1);
  Lsls().GetCard(0);
  Lsls().SetCardReversed(0, 1);
  const QStringList automatic = CardSlots(0);
  ASSERT_EQ(automatic.size(), 6);
  Site().SetAutomaticAllocation(0);
  EXPECT_EQ(CardSlots(0), automatic);
  auto* manual = dynamic_cast<CDLslsManualAllocator*>(Lsls().GetAllocator());
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->GetNumManualOutputs(), 6);
  EXPECT_EQ(manual->GetConfigured(), 1);
  // A manual change, then back to automatic: the outputs come over in card order.
  CDLslsAllocator::OutputList swapped = {manual->GetOutput(3), manual->GetOutput(4), manual->GetOutput(5),
                                         manual->GetOutput(0), manual->GetOutput(1), manual->GetOutput(2)};
  Lsls().SetManualOutputs(swapped);
  Site().SetAutomaticAllocation(1);
  EXPECT_EQ(CardSlots(0), automatic) << "the automatic lists keep phase order";
  auto* back = dynamic_cast<CDLslsAutomaticAllocator*>(Lsls().GetAllocator());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetList(1, 0).size(), 2u);
}

// The cards in use run from card 1 to the last card that carries an output
// with a phase: the controller addresses an output by its card's position,
// so an empty card before a used one is still fitted, and every query over
// the cards in use reaches the last one.
TEST_F(LslsConfigTest, TheCardsInUseRunToTheLastCardCarryingAnOutput) {
  struct Case {
    const char* what;
    int automatic;
    int failFlash;      // hardware fail flash
    int phaseFlashing;  // the phases' fail-flash value (1: red)
    int spread;         // manual layout only: the second phase's output moved to this list position
    int cards;
  };
  const Case cases[] = {
      // Card 1 kept for the fail-flash outputs and empty: every output is on card 2.
      {"fail flash, no phase flashing", 1, 1, 0, 0, 2},
      {"fail flash, the reds flashing on card 1", 1, 1, 1, 0, 2},
      {"no fail flash", 1, 0, 0, 0, 1},
      // A manual layout with card 2 left empty between cards 1 and 3.
      {"manual, outputs on cards 1 and 3", 0, 0, 0, 64, 3},
      // Both ends of a card and of the six cards the hardware takes.
      {"manual, the last output of card 1", 0, 0, 0, 31, 1},
      {"manual, the first output of card 2", 0, 0, 0, 32, 2},
      {"manual, outputs on cards 1 and 6", 0, 0, 0, 160, 6},
      {"manual, the last output of card 6", 0, 0, 0, 191, 6},
      {"manual with fail flash, the last output of card 6", 0, 1, 0, 191, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Site().SetAutomaticAllocation(static_cast<std::uint8_t>(c.automatic));
    Site().SetFailToFlashReqd(static_cast<std::uint8_t>(c.failFlash));
    AddPhase(1, 1, 1, 0, static_cast<std::uint8_t>(c.phaseFlashing));
    AddPhase(1, 1, 1, 0, static_cast<std::uint8_t>(c.phaseFlashing));
    Lsls().GetCard(0);
    if (c.spread != 0) {
      auto* manual = dynamic_cast<CDLslsManualAllocator*>(Lsls().GetAllocator());
      ASSERT_NE(manual, nullptr);
      // The allocation as laid out, with phase B's green moved to the position.
      CDLslsOutput gap;
      CDLslsAllocator::OutputList list;
      for (int k = 0; k < manual->GetNumManualOutputs(); ++k) list.push_back(manual->GetOutput(k));
      const auto bGreen = std::find_if(list.begin(), list.end(), [](const CDLslsOutput* output) {
        return output->GetPhase() == 2 && output->GetColour() == CDLslsOutput::kGreen;
      });
      ASSERT_NE(bGreen, list.end());
      CDLslsOutput* moved = *bGreen;
      *bGreen = &gap;
      list.resize(std::max(list.size(), std::size_t(c.spread) + 1), &gap);
      ASSERT_EQ(list[std::size_t(c.spread)], &gap);
      list[std::size_t(c.spread)] = moved;
      Lsls().SetManualOutputs(list);
      EXPECT_EQ(manual->GetNumManualOutputs(), c.spread + 1);
    }
    EXPECT_EQ(Lsls().GetNumCardsUsed(), c.cards);
    // Every output of the two phases is on a card in use, none laid past the last.
    int phaseOutputs = 0;
    for (int n = 0; n < c.cards; ++n)
      for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot)
        if (const CDLslsOutput* output = Lsls().GetCard(n)->GetOutput(slot);
            output && output->GetPhase() != 0)
          ++phaseOutputs;
    EXPECT_EQ(phaseOutputs, 6);
    // Phase B's green output, on the last card in use, is counted by the queries
    // over the cards in use, and the sensors kept for the external signs are
    // those of every card in use.
    const CDLslsCard* last = Lsls().GetCard(c.cards - 1);
    const CDLslsOutput* green = nullptr;
    for (int slot = 0; last && slot < CDLslsCard::kOutputs; ++slot)
      if (const CDLslsOutput* output = last->GetOutput(slot);
          output && output->GetPhase() == 2 && output->GetColour() == CDLslsOutput::kGreen)
        green = output;
    ASSERT_NE(green, nullptr) << "phase B's green is on the last card in use";
    const CDLslsOutput copy = *green;
    EXPECT_EQ(Lsls().CountMatchingOutputs(copy, CDLslsConfig::kCardsInUse), 1);
    EXPECT_EQ(Lsls().CountPhaseColourSensors(2, CDLslsOutput::kGreen), 1);
    const int firstExternal = CDLslsConfig::GetMaxSensors() - 4 * c.cards + 1;
    EXPECT_TRUE(Lsls().IsSensorAboveCardRange(firstExternal, CDLslsConfig::kCardsInUse));
    EXPECT_FALSE(Lsls().IsSensorAboveCardRange(firstExternal - 1, CDLslsConfig::kCardsInUse));
  }
}

// With no output carrying a phase no card is in use, whichever allocator and
// whether or not card 1 is kept for the fail-flash outputs.
TEST_F(LslsConfigTest, NoOutputWithAPhaseLeavesNoCardInUse) {
  for (const int automatic : {1, 0})
    for (const int failFlash : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "automatic " << automatic << ", fail flash " << failFlash);
      SetUp();
      Site().SetAutomaticAllocation(static_cast<std::uint8_t>(automatic));
      Site().SetFailToFlashReqd(static_cast<std::uint8_t>(failFlash));
      Lsls().GetCard(0);
      EXPECT_EQ(Lsls().GetNumCardsUsed(), 0);
      EXPECT_EQ(Lsls().CountMatchingOutputs(CDLslsOutput(), CDLslsConfig::kCardsInUse), 0);
    }
}

// A real phase whose drive-line counts were never set (the Phase Type and
// Conditions screen not stored since it was added) has the one output a
// colour that screen shows for it, with either allocator, on a fresh
// allocation and on a later one; a phase with some counts set keeps "not
// set" as no output of that colour, and a dummy phase gets none.
TEST_F(LslsConfigTest, ARealPhaseWhoseDrivesWereNeverSetHasOneOutputAColour) {
  for (const int automatic : {1, 0}) {
    SCOPED_TRACE(automatic ? "automatic" : "manual");
    SetUp();
    Site().SetAutomaticAllocation(static_cast<std::uint8_t>(automatic));
    AddPhase(kNone, kNone, kNone);
    AddPhase(2, kNone, 1);
    ASSERT_TRUE(StructureChanger::AppendDummyPhase());
    EXPECT_EQ(Lsls().GetNumCardsUsed(), 1);
    EXPECT_EQ(CardSlots(0, false).size(), 6);
    const QStringList fresh = {"A/Red@1", "A/Amber@1", "A/Green@1", "B/Red@2", "B/Red@2", "B/Green@2"};
    QStringList inOrder = CardSlots(0);
    if (Lsls().GetCard(0)->GetReversed() == 0) std::reverse(inOrder.begin(), inOrder.end());
    EXPECT_EQ(inOrder, fresh);
    // Added after the allocation, 11 more never-set phases fill a second card.
    for (int k = 0; k < 11; ++k) AddPhase(kNone, kNone, kNone);
    EXPECT_EQ(Lsls().GetNumCardsUsed(), 2);
  }
}

TEST_F(LslsConfigTest, ChangesOfSensorAlongAPhaseColourAreCounted) {
  Site().SetAutomaticAllocation(0);
  AddPhase(4, kNone, 1);
  Lsls().GetCard(0);
  CDLslsOutput outputs[5];
  CDLslsAllocator::OutputList list;
  const std::uint8_t sensors[] = {5, 5, 6, 5, 5};
  for (int k = 0; k < 5; ++k) {
    outputs[k].SetPhase(1);
    outputs[k].SetColour(k < 4 ? CDLslsOutput::kRed : CDLslsOutput::kGreen);
    outputs[k].SetSensor(sensors[k]);
    list.push_back(&outputs[k]);
  }
  Lsls().SetManualOutputs(list);
  EXPECT_EQ(Lsls().CountPhaseColourSensors(1, CDLslsOutput::kRed), 3);
  EXPECT_EQ(Lsls().CountPhaseColourSensors(1, CDLslsOutput::kGreen), 1);
  EXPECT_EQ(Lsls().CountPhaseColourSensors(2, CDLslsOutput::kRed), 0);
  EXPECT_EQ(Lsls().CountMatchingOutputs(outputs[0], CDLslsConfig::kCardsInUse), 3);
  EXPECT_EQ(Lsls().CountMatchingOutputs(outputs[0], 0), 0);
}

TEST_F(LslsConfigTest, SensorsAboveTheCardRangeDependOnTheModelAndTheCards) {
  EXPECT_FALSE(Lsls().IsSensorAboveCardRange(48, 1)) << "no allocator yet";
  Lsls().GetCard(0);
  EXPECT_TRUE(Lsls().IsSensorAboveCardRange(45, 1));
  EXPECT_FALSE(Lsls().IsSensorAboveCardRange(44, 1));
  EXPECT_FALSE(Lsls().IsSensorAboveCardRange(48, CDLslsConfig::kCardsInUse));  // no cards used
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko ELV")));
  EXPECT_TRUE(Lsls().IsSensorAboveCardRange(93, 1));
  EXPECT_FALSE(Lsls().IsSensorAboveCardRange(92, 1));
}

TEST_F(LslsConfigTest, StructureEventsWithoutTheObjectCreateNothing) {
  AddPhase(1, 1, 1);
  ASSERT_TRUE(StructureChanger::DeletePhase(0));
  EXPECT_EQ(CDLslsConfig::GetPointer(), nullptr);
}

// A whole Vimbo ELV configuration with each allocator: saved, loaded under a
// valid checksum and saved again to the same bytes.
class LslsDocumentTest : public LslsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LslsDocumentTest, TheSectionRoundTripsInAWholeConfiguration) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("lsls.QSD"));
  Site().SetAutomaticAllocation(std::uint8_t(GetParam()));
  Site().SetFailToFlashReqd(GetParam() == 0 ? 1 : 0);
  AddPhase(2, 1, 1, 0, 1);
  AddPhase(1, 1, 1, kWaitSequence);
  SetSwitchedSigns(2);
  Lsls().GetCard(0);
  Lsls().SetCardReversed(1, 1);
  const int cards = Lsls().GetNumCardsUsed();
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray first = ReadFile(path);
  EXPECT_TRUE(
      first.contains(GetParam() == 0 ? "\r\nLslsAllocator:MANUAL\r\n" : "\r\nLslsAllocator:AUTO\r\n"));
  EXPECT_TRUE(first.contains("\r\n[LslsConfig]\r\nReversed:011001\r\n"));
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(CDLslsConfig::GetPointer()->GetNumCardsUsed(), cards) << "the cards in use after reopening";
  const QStringList positions = CardSlots(0);
  EXPECT_FALSE(positions.isEmpty());
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_TRUE(Ui().Messages().empty());
}

// Card 1 kept for the fail-flash outputs with no phase flashing: it is empty
// and the outputs are on card 2. Reopened, both cards are still in use, the
// outputs where they were, and nothing is reported.
TEST_P(LslsDocumentTest, AnEmptyCard1KeptForFailFlashIsStillInUseWhenReopened) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("lsls.QSD"));
  Site().SetAutomaticAllocation(std::uint8_t(GetParam()));
  Site().SetFailToFlashReqd(1);
  AddPhase(1, 1, 1);
  AddPhase(1, 1, 1);
  Lsls().GetCard(0);
  ASSERT_EQ(Lsls().GetNumCardsUsed(), 2);
  const QStringList card2 = CardSlots(1);
  for (int reopened = 0; reopened < 2; ++reopened) {
    ASSERT_EQ(doc_.SaveAs(path), 0);
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(path), kLoadOk);
    EXPECT_EQ(CDLslsConfig::GetPointer()->GetNumCardsUsed(), 2) << reopened;
    for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
      if (const CDLslsOutput* output = Lsls().GetCard(0)->GetOutput(slot)) {
        EXPECT_EQ(output->GetPhase(), 0) << slot;
      }
    }
    EXPECT_EQ(CardSlots(1), card2) << reopened;
  }
  const QByteArray saved = ReadFile(path);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_TRUE(Ui().Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Allocators, LslsDocumentTest, ::testing::Values(0, 1));

}  // namespace

/*
 * Checks the bytes, words and report lines that the translator builds for the red lamp monitoring,
 * last red and LSLS output items. A test fills the site, phase and lamp data, asks the translator
 * for an item by number, and compares both the result and the warning or error lines left behind.
 * The data objects and report texts are shared, so a test with several calls either clears the
 * texts between them or counts the lines of those calls together. The middle group places outputs
 * on LSLS cards and reads the conflict table back through offset helpers. The last group runs a
 * whole translation and reads the stored payloads, which ties each item number to its writer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "LampMonTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "prom/PromImage.h"
#include "translation/Stage.h"

using namespace lamp_mon_test;

namespace {

// Last red on a Murv needs KX512 issue 28.
class RedLampItemsTest : public LampMonItemsTest {
 protected:
  // The blackout test creates the stage translator, which is a singleton, so it is deleted here to
  // keep it from reaching the next test. It goes before the base fixture takes down its own data.
  void TearDown() override {
    CTStage::DeleteInstance();
    LampMonItemsTest::TearDown();
  }
  static void MakeLastRedMurv() {
    SetController("Murv", "KX512 ISS 28");
    Site().SetLastRedReqd(1);
  }
};

// Item 763 comes out the same under red lamp monitoring alone and under last red alone, and is
// empty when neither is on. The second argument picks which of the four RLM values the shared
// writer returns.
TEST_F(RedLampItemsTest, RlmDataItemsUnderRedLampMonitoringOrLastRed) {
  Site().SetRLMReqd(1);
  Rlm().m_rlf2Cancel = 1;
  CTLampMon& t = Translator();
  EXPECT_EQ(t.GetandSetRLMdata(763, 3), (ByteArray{10, 2}));
  EXPECT_EQ(t.GetandSetRLMdata(761, 0), ByteArray{1});
  EXPECT_EQ(t.GetandSetRLMdata(759, 1), ByteArray{0});
  Site().SetRLMReqd(0);
  EXPECT_EQ(Translator().GetandSetRLMdata(763, 3), kNoBytes);
  MakeLastRedMurv();
  EXPECT_EQ(Translator().GetandSetRLMdata(763, 3), (ByteArray{10, 2}));
  // With last red still on, the missing RLM object is now the only reason for an empty item, and
  // that case must leave one warning saying the data was not visited.
  CDRlm::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetRLMdata(760, 2), kNoBytes);
  ASSERT_EQ(WarningLines().size(), 1);
  EXPECT_TRUE(WarningLines()[0].endsWith(LoadText(kNotVisited)));
}

TEST_F(RedLampItemsTest, AnRlmFlagOtherThanZeroOrOneIsAnErrorLineAndAnEmptyItem) {
  struct Case {
    unsigned item;
    int kind;
    // A pointer to member lets one loop body set a different flag for each item, so a writer that
    // read a neighbouring flag would fail on its own row.
    std::uint8_t CDRlm::*flag;
  };
  const Case cases[] = {
      {761, 0, &CDRlm::m_rlf2Cancel},
      {759, 1, &CDRlm::m_rlf1Clear},
      {760, 2, &CDRlm::m_rlf2Clear},
  };
  Site().SetRLMReqd(1);
  for (const Case& c : cases)
    for (const std::uint8_t value : {0, 1, 2, 255}) {
      SCOPED_TRACE(testing::Message() << "item " << c.item << ", value " << int(value));
      // The report texts pile up across calls. Without this clear, the error from value 2 would
      // still be there when 255 is checked, and the exact list comparison would fail.
      CTTranslate::ClearReportTexts();
      Rlm().*c.flag = value;
      const ByteArray built = Translator().GetandSetRLMdata(c.item, c.kind);
      // The flag goes back to 0 before anything is checked, so an out-of-range value cannot carry
      // over into the next item's cases.
      Rlm().*c.flag = 0;
      if (value <= 1) {
        EXPECT_EQ(built, ByteArray{value});
        EXPECT_TRUE(ErrorLines().isEmpty());
        continue;
      }
      EXPECT_EQ(built, kNoBytes);
      EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(c.item) +
                                          QStringLiteral(" - %1 cannot be sent to the controller: it must "
                                                         "be from 0 to 1.")
                                              .arg(value)});
    }
}

// Issues 21 and 20 sit on either side of the limit: the same stored speed gives one byte on the
// first and an empty item on the second.
TEST_F(RedLampItemsTest, RedLampFaultSpeedFromKX512Issue21) {
  Site().SetRLMReqd(1);
  Rlm().SetRedLampFaultSpeed(33);
  SetController("Vimbo", "KX512 ISS 21");
  EXPECT_EQ(Translator().GetandSetRedLampFaultSpeed(455), ByteArray{33});
  SetController("Vimbo", "KX512 ISS 20");
  EXPECT_EQ(Translator().GetandSetRedLampFaultSpeed(455), kNoBytes);
}

TEST_F(RedLampItemsTest, PhaseDelaysAreRowsOf32AndInhibitsAreMasks) {
  Site().SetRLMReqd(1);
  CDRLF1PhaseDelays::GetInstance();
  CDRLF2PhaseInhibits::GetInstance();
  AddPhases(5);
  // Row 1, column 2 lands at byte 1 * 32 + 2 = 34. Five phases give 5 * 32 = 160 bytes, so 159 of
  // them must stay 0.
  CDRLF1PhaseDelays::GetPointer()->SetAt(1, 2, 7);
  const ByteArray delays = Translator().GetandSetRLF1PhaseDelays(387);
  ASSERT_EQ(delays.size(), 160u);
  EXPECT_EQ(delays[32 + 2], 7);
  EXPECT_EQ(std::count(delays.begin(), delays.end(), 0), 159);

  CDRLF2PhaseInhibits& inhibits = *CDRLF2PhaseInhibits::GetPointer();
  inhibits.SetAt(0, 1, 1);
  // Any non-zero cell sets one bit, whatever its value: columns 1 and 3 of row 0 give 2 + 8 = 10,
  // and the 5 stored here does not show in the mask. There is one word for each of the five
  // phases.
  inhibits.SetAt(0, 3, 5);
  EXPECT_EQ(Translator().GetandSetRLF2PhaseInhibits(758), (UIntArray{10, 0, 0, 0, 0}));

  // Missing matrices: the item warning, except on a pedestrian kit.
  CDRLF1PhaseDelays::DeleteInstance();
  CDRLF2PhaseInhibits::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetRLF1PhaseDelays(387), kNoBytes);
  EXPECT_EQ(Translator().GetandSetRLF2PhaseInhibits(758), UIntArray());
  EXPECT_EQ(WarningLines().size(), 2);
  // Clears the two warnings just counted, so the empty check below speaks only for the pedestrian
  // kit.
  CTTranslate::ClearReportTexts();
  CDConfigGeneral::GetInstance()->SetKitTypeOptions(3);  // option P
  Translator().GetandSetRLF1PhaseDelays(387);
  Translator().GetandSetRLF2PhaseInhibits(758);
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The mask is reached through three links: a marked stream leads to its stages, and those to their
// phases. Here stream 0 has stage 0 with phase 0, and stream 1 has stage 1 with phase 2.
TEST_F(RedLampItemsTest, BlackoutTakesThePhasesOfTheStreamsMarked) {
  Site().SetRLMReqd(1);
  AddPhases(3);
  ASSERT_TRUE(StructureChanger::AppendStream());
  ASSERT_TRUE(StructureChanger::AppendStream());
  ASSERT_TRUE(StructureChanger::AppendStage());
  ASSERT_TRUE(StructureChanger::AppendStage());
  ASSERT_EQ(CDStreams::GetStream(0)->SetStage(0, 1), 0);
  ASSERT_EQ(CDStreams::GetStream(1)->SetStage(1, 1), 0);
  ASSERT_EQ(CDStages::GetStage(0)->SetPhase(0, 1), 0);
  ASSERT_EQ(CDStages::GetStage(1)->SetPhase(2, 1), 0);
  CTStage::GetInstance();
  Rlm().m_rlf2Blackout.assign(CDRlm::kBlackoutEntries, 0);
  EXPECT_EQ(Translator().GetandSetRLF2Blackout(762), UIntArray{0});
  // Entry 1 marks stream 1, whose stage 1 holds phase 2, so only bit 2 is set. Phase 0 stays out
  // because stream 0 is not marked.
  Rlm().m_rlf2Blackout[1] = 1;
  EXPECT_EQ(Translator().GetandSetRLF2Blackout(762), UIntArray{0b100});
}

// Setter indices start at 0 while the item's bytes are numbered by sensor from 1, with byte 0 left
// at 0. Index 32 is therefore sensor 33 and shows up in byte 33.
TEST_F(RedLampItemsTest, RedLampSensorsAreTheVehiclePhasesAndTheirExternalRedDrives) {
  Site().SetRLMReqd(1);
  MakeLmuSite(2);
  CDLampSequence::GetSequence(1)->SetPedestrian();
  CDPhases::GetPhase(1)->SetTypeNo(1);
  Lmu().SetSensorType(32, 254);
  Lmu().SetDrive(0, 2);  // phase A, second red drive
  Lmu().SetSensorType(33, 254);
  Lmu().SetDrive(1, 3);  // phase A, amber: not counted
  const ByteArray sensors = Translator().GetandSetRlmSensors(774);
  // Byte 1 is phase A's own sensor and byte 33 the external one on A's second red. Byte 2 stays 0
  // because phase B is pedestrian, and byte 34 because its drive is an amber.
  EXPECT_EQ(sensors, Bytes({{1, 1}, {33, 1}}, 52, 0));
}

TEST_F(RedLampItemsTest, LastRedItemsOnAMurv) {
  MakeLastRedMurv();
  Lmu().SetLastRedLFDisable(0, 1);
  Lmu().SetLastRedLFDisable(47, 1);
  // A ticked flag is any number but 0: 200 is ticked, not twice 200 cut to a byte.
  Lmu().SetLastRedLFDisable(5, 200);
  // Each ticked flag is written as 2, one byte past its index: 0, 5 and 47 go to bytes 1, 6 and
  // 48.
  EXPECT_EQ(Translator().GetandSetLastRedLFDisable(774), Bytes({{1, 2}, {6, 2}, {48, 2}}, 52, 0));

  // Neither fail flashing nor an RLF2 inhibit: the warning and no wattages.
  EXPECT_EQ(Translator().GetandSetLastRedWatts(249), kNoBytes);
  EXPECT_EQ(WarningLines(), QStringList{LoadText(42271)});
}

TEST_F(RedLampItemsTest, LastRedWattsLeaveOutPedestrianPhasesAndSensorsNoCardCarries) {
  MakeLastRedMurv();
  Site().SetSWFailFlashingReqd(1);
  MakeLmuSite(2);  // one lamp switch card: on-board sensors 1-8, external 33-36
  CDLampSequence::GetSequence(1)->SetPedestrian();
  CDPhases::GetPhase(1)->SetTypeNo(1);
  // Every sensor gets a wattage, so each zero in the result comes from the writer leaving that
  // sensor out and not from missing data.
  for (int k = 0; k < CDLmu::kLastRedSensors; ++k) Lmu().SetLastRedWatts(k, 20);
  ByteArray expected(52, 0);
  // The list holds zero-based sensors and the byte is one higher. Index 1 is missing because phase
  // B is pedestrian, and 8 to 31 and 36 onwards because the single card does not carry them.
  for (int k : {0, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35}) expected[std::size_t(k + 1)] = 20;
  EXPECT_EQ(Translator().GetandSetLastRedWatts(249), expected);
  // Enabling pedestrians brings back just phase B's sensor, index 1, which is byte 2. The sensors
  // without a card stay at 0.
  Lmu().SetLastRedEnablePed(1);
  expected[2] = 20;
  EXPECT_EQ(Translator().GetandSetLastRedWatts(249), expected);
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The 192 bytes are six blocks of 32 outputs. Firmware 47514 gets them as zeros, while KX512 gets
// an empty item and no report line.
TEST_F(RedLampItemsTest, OutputItemsOnMainsHardwareHoldZerosFromFirmware47514) {
  CDLslsConfig::GetInstance();
  SetController("Vimbo", "47514 ISS 2");
  EXPECT_EQ(Translator().GetandSetLslsOutputPhases(875), ByteArray(192, 0));
  EXPECT_EQ(Translator().GetandSetLslsOutputColours(876), ByteArray(192, 0));
  SetController("Vimbo", "KX512 ISS 30");
  EXPECT_EQ(Translator().GetandSetLslsOutputPhases(875), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  // The controller is still the KX512 one, for which an empty item was silent above. Once the
  // configuration object is gone, the empty item comes with a warning.
  CDLslsConfig::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetLslsOutputSensors(877), kNoBytes);
  EXPECT_EQ(WarningLines().size(), 1);
}

// The three controllers give three outcomes: a full-size table of zeros, a silent empty item, and
// an empty item with an error. The error lines are counted after all three calls, so the first two
// must not have added one.
TEST_F(RedLampItemsTest, ConflictDataOffElvHardware) {
  SetController("Pelko", "47514 ISS 2");
  EXPECT_EQ(Translator().GetandSetPhsConflictData(880, *CTPhase::GetInstance()), ByteArray(4640, 0));
  SetController("Vimbo", "47514 ISS 2");
  EXPECT_EQ(Translator().GetandSetPhsConflictData(880, *CTPhase::GetInstance()), kNoBytes);
  SetController("Vimbo ELV", "47514 ISS 2");
  EXPECT_EQ(Translator().GetandSetPhsConflictData(880, *CTPhase::GetInstance()), kNoBytes);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].endsWith(LoadText(41532)));
}

}  // namespace

// ---------------------------------------------------------------- LSLS outputs

namespace {

// An output laid out by the manual allocator: phase 1 first, 0 for an empty slot.
struct Slot {
  std::uint8_t phase = 0;
  std::uint8_t colour = 0;
  std::uint8_t sensor = 0;
  bool sign = false;
};

// Fixture for the tests on LSLS cards. Phase numbers in a Slot and in SlotOf count from 1, while
// Conflict and the data matrices count phases from 0, so phase A is 1 in one place and 0 in the
// other.
class LslsOutputItemsTest : public LampMonElvTest {
 protected:
  // The outputs in slot order, 32 a card; the phases' drive lines must match them.
  static void LayOut(const std::vector<Slot>& layout) {
    Site().SetAutomaticAllocation(0);
    Lsls().GetCard(0);
    // Sized in full before the loop because the list keeps pointers to the elements. Growing the
    // vector while filling it would move them and leave the earlier pointers dangling.
    std::vector<CDLslsOutput> outputs(layout.size());
    CDLslsAllocator::OutputList list;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      outputs[i].SetPhase(layout[i].phase);
      outputs[i].SetColour(layout[i].colour);
      outputs[i].SetSensor(layout[i].sensor);
      outputs[i].SetSwitchedSign(layout[i].sign ? 1 : 0);
      list.push_back(&outputs[i]);
    }
    Lsls().SetManualOutputs(list);
  }
  // Phases A and B in conflict, with intergreens both ways.
  static void Conflict(int a, int b) {
    // Writes both orders of the pair, so the matrices stay symmetric and a test can look up the
    // conflict from either phase's side.
    for (auto [j, k] : {std::pair{a, b}, std::pair{b, a}}) {
      CDOppConPhases::GetInstance()->SetAt(j, k, 2);
      CDInterGreens::GetInstance()->SetAt(j, k, 5);
    }
  }
  // Puts a word together with its lowest byte first, so the bytes 3, 0, 0, 0 read as 3. The caller
  // must leave at least four bytes from the offset to the end.
  static std::uint32_t WordAt(const ByteArray& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  }
  // Drops the phase translator and makes a new one, so nothing it kept from an earlier call can
  // reach this table. Tests that change settings and build the table again depend on this.
  static ByteArray PhsTable() {
    CTPhase::DeleteInstance();
    return Translator().GetandSetPhsConflictData(880, *CTPhase::GetInstance());
  }
  static int AllocateOnFill() { return Lsls().GetAllocator()->GetAllocateOnFill(); }
  // Where a card holds the output of that phase (1 first) and colour: a card
  // not reversed is filled from its last slot. -1 when it holds none.
  static int SlotOf(int card, std::uint8_t phase, std::uint8_t colour, bool sign = false) {
    const CDLslsCard* laidOut = Lsls().GetCard(card);
    for (int o = 0; o < CDLslsCard::kOutputs; ++o)
      if (const CDLslsOutput* output = laidOut->GetOutput(o); output && output->GetPhase() == phase &&
                                                              output->GetColour() == colour &&
                                                              (output->IsSwitchedSign() != 0) == sign)
        return o;
    return -1;
  }
  // A slot of -1 gives an empty mask instead of an invalid shift. An output that was not found
  // would then quietly vanish from an expected mask, which is why the tests first assert that the
  // slots they need exist.
  static std::uint32_t Bit(int slot) { return slot < 0 ? 0 : std::uint32_t{1} << slot; }
  // Where item 880 keeps the word of card c's output in slot o against card `against`.
  static std::size_t ConflictWordAt(int c, int o, int against) {
    // Eight bytes hold the checksum and card count, and 24 more begin with card 0's correspondence
    // mask. Each card then takes 32 outputs of six words, or 32 * 24 = 768 bytes. Card 1, slot 2
    // against card 0 is at 32 + 768 + 48 = 848.
    return 8 + 24 + std::size_t(c) * 768 + std::size_t(o) * 24 + std::size_t(against) * 4;
  }
};

constexpr std::uint8_t G = CDLslsOutput::kGreen;
constexpr std::uint8_t R = CDLslsOutput::kRed;
constexpr std::uint8_t A = CDLslsOutput::kAmber;

// Item 775 on ELV hardware holds each sensor's phase (A = 0) in the low five
// bits of its byte, the colour above them for a switched sign. A phase past
// F2 (only from a hand-edited file) is an error line naming the sensor, and
// the sensor stays unmonitored (255), never a byte whose high bits read as a colour.
TEST_F(LslsOutputItemsTest, ASensorPhasePastF2IsAnErrorNamingTheSensorAndNoPhase) {
  // The arguments are the red, amber and green drives in that order, with kNone for a colour the
  // phase does not use.
  AddPhase(kNone, kNone, 1);
  std::vector<Slot> layout(3);
  layout[0] = {1, G, 1};
  layout[1] = {32, R, 2};
  layout[2] = {40, G, 3};
  LayOut(layout);
  CTTranslate::ClearReportTexts();
  const ByteArray phases = Translator().GetandSetSensorPhases(775);
  ASSERT_EQ(phases.size(), std::size_t(CDLslsConfig::GetSensorCheckBound()));
  // Phases count from 1 in the layout and from 0 in the item, so 1 becomes 0 and 32 becomes 31,
  // the largest value five bits can hold. Phase 40 would need 39, which does not fit.
  EXPECT_EQ(phases[1], 0);
  EXPECT_EQ(phases[2], 31);
  EXPECT_EQ(phases[3], 255);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(775) +
                        ", row 3 - 40 cannot be sent to the controller: it must be from 1 to 32."});
}

TEST_F(LslsOutputItemsTest, ThePhsTableOfThreeUsedCardsOnAPelkoElv) {
  SetController("Pelko ELV", "47514 ISS 2");
  for (int p = 0; p < 3; ++p) AddPhase(kNone, kNone, 1);
  // At 32 slots a card, indices 0, 32 and 64 are the first slots of three different cards, so 65
  // entries are the fewest that put three cards in use.
  std::vector<Slot> layout(65);
  layout[0] = {1, G, 1};
  layout[32] = {2, G, 2};
  layout[64] = {3, G, 3};
  LayOut(layout);
  Conflict(0, 1);
  const ByteArray table = PhsTable();
  ASSERT_EQ(table.size(), 4640u);
  EXPECT_EQ((ByteArray(table.begin() + 4, table.begin() + 8)), (ByteArray{3, 0, 0, 0}));
  // Three used cards end at 32 + 3 * 768 = 2336. On this controller the table keeps its full size
  // of 32 + 6 * 768 = 4640, and the rest must be zeros.
  EXPECT_TRUE(std::all_of(table.begin() + 2336, table.end(), [](std::uint8_t b) { return b == 0; }));
  // The checksum fills the first four bytes and is taken over everything after them, the trailing
  // zeros included.
  const std::uint32_t checksum = CIPromImage::Checksum(std::span(table).subspan(4), 0, true);
  EXPECT_EQ(WordAt(table, 0), checksum);
  // Card 0's green output of A conflicts with card 1's green output of B only.
  const int a = SlotOf(0, 1, G);
  ASSERT_GE(a, 0);
  ASSERT_GE(SlotOf(1, 2, G), 0);
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, a, 1)), Bit(SlotOf(1, 2, G))) << "A against card 1";
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, a, 0)), 0u) << "A never against itself";
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, a, 2)), 0u) << "A against C: no conflict";
  EXPECT_EQ(WordAt(table, ConflictWordAt(1, SlotOf(1, 2, G), 0)), Bit(a)) << "B against card 0";
  EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();
  // Building the item must leave allocation on fill switched on, since the setting belongs to the
  // shared allocator and outlasts the call.
  EXPECT_EQ(AllocateOnFill(), 1);
}

// Hardware fail flash keeps card 1 for the fail-flash outputs: with no phase
// flashing it is empty and the outputs fill cards 2 and 3. The controller
// takes its cards from card 1 on, so the card count and every item that walks
// the cards in use reach card 3.
TEST_F(LslsOutputItemsTest, WithCard1KeptForFailFlashTheItemsReachTheLastCardInUse) {
  SetController("Pelko ELV", "47514 ISS 2");
  Site().SetFailToFlashReqd(1);
  // A to J take 30 outputs, so K has two on card 2 and its third on card 3. That split is what the
  // load type check further down needs.
  for (int p = 0; p < 11; ++p) AddPhase(1, 1, 1);  // A to K: 33 outputs, K across cards 2 and 3
  AddPhase(3, 1, 1);                               // L, its three reds on one sensor, on card 3
  for (int s = 0; s < CDLmu::kSensors; ++s) Lmu().SetLoadType(s, 1);
  Conflict(0, 11);
  EXPECT_EQ(Lsls().GetNumCardsUsed(), 3);
  for (int o = 0; o < CDLslsCard::kOutputs; ++o)
    ASSERT_EQ(Lsls().GetCard(0)->GetOutput(o), nullptr) << "card 1 carries no output";

  CTPhase::DeleteInstance();
  // The count is 3 although only two cards carry outputs, because it runs from card 1 up to the
  // last one in use.
  EXPECT_EQ(CTPhase::GetInstance()->GetandSetLampSwitchCards(809), ByteArray{3});

  const ByteArray table = PhsTable();
  ASSERT_EQ(table.size(), 4640u);
  EXPECT_EQ((ByteArray(table.begin() + 4, table.begin() + 8)), (ByteArray{3, 0, 0, 0}));
  const int aGreen = SlotOf(1, 1, G);
  // Card indices start at 0, so 2 here is card 3, and 12 is phase L counted from 1.
  const int lGreen = SlotOf(2, 12, G);
  ASSERT_GE(aGreen, 0);
  ASSERT_GE(lGreen, 0);
  // A green conflicts with the other phase's green and monitored amber.
  EXPECT_EQ(WordAt(table, ConflictWordAt(1, aGreen, 2)), Bit(lGreen) | Bit(SlotOf(2, 12, A)))
      << "A on card 2 against card 3";
  EXPECT_EQ(WordAt(table, ConflictWordAt(2, lGreen, 1)), Bit(aGreen) | Bit(SlotOf(1, 1, A)))
      << "L on card 3 against card 2";

  // L's three reds on one sensor, and K's sensor on cards 2 and 3 once card 3
  // has the second HPU.
  CTTranslate::ClearReportTexts();
  Translator().GetandSetLslsOutputSensors(877);
  EXPECT_EQ(WarningLines(), QStringList{Text(41951, {SensorOf(11), SensorOf(11)})});
  Lsls().GetCard(2)->SetHPU(1);
  CTTranslate::ClearReportTexts();
  Translator().GetandSetLoadTypes(461);
  EXPECT_EQ(ErrorLines(), QStringList{Text(42023, {SensorOf(10)})});

  // The four top sensors of each of the three cards are the external ones.
  Lmu().SetSensorType(84, 7);  // sensor 85
  Lmu().SetSensorType(83, 7);  // sensor 84
  const ByteArray types = Translator().GetandSetSensorTypes(773);
  // Three cards of 32 sensors plus the unused byte 0 make 97. With four external sensors a card,
  // the top twelve are 85 to 96, so the type set on sensor 85 is kept and the one on sensor 84 is
  // not.
  ASSERT_EQ(types.size(), 97u);
  EXPECT_EQ(types[85], 7);
  EXPECT_EQ(types[84], kNone);
}

TEST_F(LslsOutputItemsTest, CorrespondenceMasksFollowTheSiteData) {
  SetController("Vimbo ELV", "47514 ISS 2");
  // Phase A and switched sign 1, laid out by the automatic allocator.
  Site().SetNoSwitchedSigns(1);
  CDInputsOutputs::GetInstance()->SetNumSwitchedSigns(1);
  AddPhase(1, 1, 1);
  const std::uint32_t green = Bit(SlotOf(0, 1, G));
  const std::uint32_t red = Bit(SlotOf(0, 1, R));
  const std::uint32_t amber = Bit(SlotOf(0, 1, A));
  std::uint32_t sign = 0;
  // The test does not assume which phase number or colour the allocator gives the sign. It tries
  // each combination, and those that match no output add 0 to the mask.
  for (std::uint8_t colour : {G, R, A})
    for (std::uint8_t phase = 1; phase <= 2; ++phase) sign |= Bit(SlotOf(0, phase, colour, true));
  // A missing output would give a zero mask here, and the cases below could then pass without
  // checking that colour at all.
  ASSERT_NE(green, 0u);
  ASSERT_NE(red, 0u);
  ASSERT_NE(amber, 0u);
  ASSERT_NE(sign, 0u) << "the sign's output";
  struct Case {
    bool red, amber, sign, ignored;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {false, false, false, false, green},
      {true, false, false, false, green | red},
      {true, true, false, false, green | red | amber},
      {true, true, false, true, green},
      {false, false, true, false, green | sign},
  };
  // All four settings are written on each pass, so no case depends on the one before it. The
  // fourth case has red and amber on, yet the ignore setting brings the mask back to green alone.
  for (const Case& c : cases) {
    Site().SetRedCorrespondenceReq(c.red);
    Site().SetAmberCorrespondenceReq(c.amber);
    Site().SetSwitchSignCorrespondenceReq(c.sign);
    Site().SetIgnoreRedsAmbersInSWFailFlash(c.ignored);
    const ByteArray table = PhsTable();
    // One card needs 32 + 768 = 800 bytes: here the table is cut to the cards in use and not
    // padded to six.
    ASSERT_EQ(table.size(), 800u) << "one used card off the Pelko family";
    EXPECT_EQ(WordAt(table, 8), c.mask) << c.red << c.amber << c.sign << c.ignored;
  }
}

TEST_F(LslsOutputItemsTest, GreenConflictsWithAmberOnlyWhereTheAmberIsMonitored) {
  SetController("Vimbo ELV", "47514 ISS 2");
  AddPhase(kNone, kNone, 1);
  AddPhase(kNone, 1, 1);
  LayOut({{1, G, 1}, {2, G, 2}, {2, A, 2}});
  Conflict(0, 1);
  // A phase's own bit: a green output of A conflicts with itself only then.
  CDInterGreens::GetInstance()->SetAt(0, 0, 3);
  CDOppConPhases::GetInstance()->SetAt(0, 0, 2);
  const int a = SlotOf(0, 1, G);
  const int b = SlotOf(0, 2, G);
  const int bAmber = SlotOf(0, 2, A);
  ASSERT_GE(bAmber, 0);
  CDOppConPhases::GetInstance()->SetAmberConflict(0);
  ByteArray table = PhsTable();
  ASSERT_EQ(table.size(), 800u);
  // A's cell against itself was set above, so its own bit appears. B's was not, so B's green shows
  // only A's.
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, a, 0)), Bit(a) | Bit(b)) << "A's green: itself and B's green";
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, b, 0)), Bit(a)) << "B's green: A's green";
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, bAmber, 0)), 0u) << "amber conflicts not monitored";
  CDLampSequence::GetSequence(0)->SetAmberIsWait(0);
  CDOppConPhases::GetInstance()->SetAmberConflict(1);
  table = PhsTable();
  // With amber conflicts on, the same pair shows from both sides: A's green gains B's amber, and
  // B's amber gains A's green. A has no amber output that could add a bit.
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, a, 0)), Bit(a) | Bit(b) | Bit(bAmber));
  EXPECT_EQ(WordAt(table, ConflictWordAt(0, bAmber, 0)), Bit(a)) << "B's amber against A's green";
}

TEST_F(LslsOutputItemsTest, WithoutAConflictTableThePhsItemIsEmptyAndAllocationStaysOn) {
  SetController("Vimbo ELV", "47514 ISS 2");
  AddPhase(kNone, kNone, 1);
  LayOut({{1, G, 1}});
  Site().SetOnStreetConfig(1);
  EXPECT_EQ(PhsTable(), kNoBytes);
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(41949)});
  // Giving the item up with an error must leave the allocator as a successful build does, so later
  // fills still allocate.
  EXPECT_EQ(AllocateOnFill(), 1);
}

TEST_F(LslsOutputItemsTest, OutputBytesAndTheKelmoElvLimit) {
  SetController("Vimbo ELV", "47514 ISS 2");
  AddPhase(1, kNone, 1);
  std::vector<Slot> layout(33);
  layout[0] = {1, G, 4};
  layout[32] = {1, R, 5};
  LayOut(layout);
  // Unless screens 70 and 71 count as visited, the output items report them as not visited, and
  // the check for no error lines below would fail.
  CDScreenNav::GetInstance()->SetScreenVisited(70);
  CDScreenNav::GetInstance()->SetScreenVisited(71);
  const std::size_t green = std::size_t(SlotOf(0, 1, G));
  // The item runs card after card, so the red on the second card sits 32 bytes beyond its slot
  // number.
  const std::size_t red = 32 + std::size_t(SlotOf(1, 1, R));
  ASSERT_LT(green, 32u);
  ASSERT_LT(red, 64u);
  ByteArray phases = Translator().GetandSetLslsOutputPhases(875);
  ASSERT_EQ(phases.size(), 192u);
  EXPECT_EQ(phases[green], 1);
  EXPECT_EQ(phases[red], 1);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), 0), 190);
  const ByteArray colours = Translator().GetandSetLslsOutputColours(876);
  EXPECT_EQ((ByteArray{colours[green], colours[red]}), (ByteArray{G, R}));
  const ByteArray sensors = Translator().GetandSetLslsOutputSensors(877);
  ASSERT_EQ(sensors.size(), 192u);
  EXPECT_EQ((ByteArray{sensors[green], sensors[red]}), (ByteArray{4, 5}));
  EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();

  // The layout is unchanged and only the controller differs. An output on the second card is too
  // many here, and the first card's green, written a moment ago, is zeroed with it.
  SetController("Kelmo ELV", "47514 ISS 2");
  phases = Translator().GetandSetLslsOutputPhases(875);
  EXPECT_EQ(phases, ByteArray(192, 0)) << "card 1's bytes and those before them dropped";
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral("Phase Type and Conditions, Too many LSLS drive outputs for "
                                       "compatibility with a Kelmo ELV controller.")});
}

// The phase has no drives and both sensor screens are unvisited, so all three complaints must
// appear in one call, in this order, and not stop at the first.
TEST_F(LslsOutputItemsTest, OutputPhasesNeedTheDriveLinesAndTheSensorScreens) {
  SetController("Vimbo ELV", "47514 ISS 2");
  AddPhase(kNone, kNone, kNone);
  Lsls();
  CDScreenNav::GetInstance()->SetScreenNotVisited(70);
  CDScreenNav::GetInstance()->SetScreenNotVisited(71);
  Translator().GetandSetLslsOutputPhases(875);
  const QString notVisited = QStringLiteral(", ") + LoadText(kNotVisited);
  EXPECT_EQ(ErrorLines(), (QStringList{LoadText(40372) + notVisited, LoadText(40664) + notVisited,
                                       LoadText(40665) + notVisited}));
}

TEST_F(LslsOutputItemsTest, SensorsOnMoreThanTwoOutputsOrTwoOnOneRedAreWarned) {
  Site().SetRLMReqd(1);
  AddPhase(3, kNone, kNone);
  LayOut({{1, R, 6}, {1, R, 6}, {1, R, 6}});
  Translator().GetandSetLslsOutputSensors(877);
  EXPECT_EQ(WarningLines(), QStringList{Text(41951, {6, 6})});
  EXPECT_EQ(AllocateOnFill(), 1);

  CTTranslate::ClearReportTexts();
  // Sensor 7 is on two outputs, which is within the limit of the first warning. Both are reds of
  // phase A, though, so the second warning appears and names the phase.
  LayOut({{1, R, 6}, {1, R, 7}, {1, R, 7}});
  Translator().GetandSetLslsOutputSensors(877);
  EXPECT_EQ(WarningLines(), QStringList{Text(41952, {QStringLiteral("A")})});
  // The layout stays as it was, which shows that the warning about shared reds depends on red lamp
  // monitoring being on.
  Site().SetRLMReqd(0);
  CTTranslate::ClearReportTexts();
  Translator().GetandSetLslsOutputSensors(877);
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(LslsOutputItemsTest, ElvRedLampSensorsComeFromTheOutputs) {
  Site().SetRLMReqd(1);
  AddPhase(1, kNone, 1);
  LayOut({{1, R, 3}, {1, G, 3}});
  // Index 2 is sensor 3, which the layout puts on both a red and a green output. The red one is
  // enough to count it, so byte 3 is 1.
  Lmu().SetSensorType(2, 254);
  const ByteArray sensors = Translator().GetandSetRlmSensors(774);
  EXPECT_EQ(sensors, Bytes({{3, 1}}, 52, 0));
}

}  // namespace

// ---------------------------------------------------------------- the walk

// Item 774 follows the walk's choice and 880 is given the phase translator.
class RedLampItemWalkTest : public TranslationTest {
 protected:
  // An item that does not exist and one with an empty payload both come back as an empty array, so
  // a size of 0 in the test covers either case.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // Expected and actual bytes are both compared as hex text, so a mismatch prints readable digits.
  static QByteArray Hex(std::initializer_list<int> values) {
    QByteArray data;
    for (int v : values) data += char(v);
    return data.toHex();
  }
  void Translate(const char* model, const char* firmware) {
    // Items and report texts from an earlier run are removed first. Otherwise an item the new run
    // does not write would still show its old payload.
    CIPromImage::DeleteAll();
    CTTranslate::ClearReportTexts();
    // A failed ASSERT leaves only this helper, not the calling test, which would then go on to
    // read payloads from an emptied image.
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
    CTTranslate translate;
    translate.DoTranslate(QStringLiteral("JUNCTION1"));
  }
};

TEST_F(RedLampItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Murv")));
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 28")));
  MakeCleanConfiguration();
  for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDSiteData& site = *CDSiteData::GetInstance();
  site.SetLastRedReqd(1);
  site.SetSWFailFlashingReqd(1);
  CDRlm& rlm = *CDRlm::GetInstance();
  // Over the two runs the flags read 1 then 0, 0 then 1, and 1 then 1. Each has its own pattern,
  // so swapping any two of items 759, 760 and 761 would fail in at least one run.
  rlm.m_rlf1Clear = 1;
  rlm.m_rlf2Clear = 0;
  rlm.m_rlf2Cancel = 1;
  CDRLF2PhaseInhibits::GetInstance()->SetAt(1, 0, 1);
  CDLmu& lmu = *CDLmu::GetInstance();
  lmu.SetLastRedLFDisable(2, 1);
  lmu.SetLastRedWatts(0, 9);

  Translate("Murv", "KX512 ISS 28");
  EXPECT_EQ(Payload(759).toHex(), Hex({1}));
  EXPECT_EQ(Payload(760).toHex(), Hex({0}));
  EXPECT_EQ(Payload(761).toHex(), Hex({1}));
  EXPECT_EQ(Payload(763).toHex(), Hex({10, 2}));
  // Two phases give two words, lowest byte first. Row 1, column 0 sets bit 0 of the second word,
  // which is the fifth byte.
  EXPECT_EQ(Payload(758).toHex(), Hex({0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Payload(762).toHex(), Hex({0, 0, 0, 0}));
  EXPECT_EQ(Payload(774).size(), 52);
  EXPECT_EQ(Payload(774).at(3), 2) << "last red: twice the LF disable flag";
  EXPECT_EQ(Payload(249).at(1), 9);
  EXPECT_EQ(Payload(880).size(), 0);

  // Last red stays on while monitoring is added, so item 774 must now follow monitoring: byte 1 is
  // the sensor mark 1.
  site.SetRLMReqd(1);
  lmu.SetSensorType(0, 254);
  rlm.m_rlf1Clear = 0;
  rlm.m_rlf2Clear = 1;
  Translate("Murv", "KX512 ISS 28");
  EXPECT_EQ(Payload(759).toHex(), Hex({0}));
  EXPECT_EQ(Payload(760).toHex(), Hex({1}));
  EXPECT_EQ(Payload(761).toHex(), Hex({1}));
  EXPECT_EQ(Payload(774).at(1), 1) << "red lamp monitoring: phase A's sensor counts";
  EXPECT_EQ(Payload(387).size(), 0) << "no RLF1 matrix";

  // With both features off, item 774 is empty. The 47514 firmware on a Pelko still gets items 880,
  // 875 and 876 at their full sizes.
  site.SetRLMReqd(0);
  site.SetLastRedReqd(0);
  Translate("Pelko", "47514 ISS 2");
  EXPECT_EQ(Payload(774).size(), 0);
  EXPECT_EQ(Payload(880).size(), 4640);
  EXPECT_EQ(Payload(875).size(), 192);
  EXPECT_EQ(Payload(876).size(), 192);
}

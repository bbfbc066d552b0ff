/*
 * These tests check how the configured phase data becomes the bytes, masks and report lines of the
 * controller items. Most of them fill the data model's shared instances, ask the phase translator
 * directly for one item and compare both the result and the error lines; the last fixture runs a
 * complete translation and reads the stored payloads instead. Phases are appended before their
 * fields are set, and the controller type has to be chosen before an item is asked for, because it
 * decides whether some items are given at all. Error lines accumulate across calls, so loops that
 * compare them per case clear the report texts.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LslsConfig.h"
#include "support/SectionText.h"
#include "translation/Phase.h"

namespace {

// The second line of a refusal for an unsupported facility; the line before it names the phase
// that has the facility configured.
const QString kNotSupported = QStringLiteral(
    "This facility however, is not supported on the Selected Firmware/Issue. Data not translated.");

// Starts from Vimbo with KX512 ISS 6, on which the stand-alone pedestrian times and the pre-timed
// maximum are translated; tests of older or other controllers switch away from it themselves.
class PhaseDataTest : public TranslationTest {
 protected:
  // The base set-up runs first, then the controller is chosen, then the mandatory objects are
  // created. CreateMandatoryObjects returns a false value on success, hence ASSERT_FALSE.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX512 ISS 6");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  // Drops the shared translator before the base tear-down, so that the next test does not go on
  // with this test's instance.
  void TearDown() override {
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  static CTPhase& Translator() { return *CTPhase::GetInstance(); }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  static CDPhase& Phase(int p) { return *CDPhases::GetPhase(p); }
  // A failing ASSERT in a helper returns from the helper, not from the test that called it: the
  // failure is recorded, but the test runs on with the controller it had before. The same holds
  // for AddPhases.
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(General().SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(General().SetConType(QString::fromLatin1(firmware)));
  }
  // Phases appended through the structure changer, so that every matrix follows.
  static void AddPhases(int real, int dummy = 0) {
    // Real phases come before dummy ones within a call, so AddPhases(1, 1) on an empty
    // configuration makes index 0 the real phase and index 1 the dummy.
    for (int p = 0; p < real; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int p = 0; p < dummy; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // The kind chooses the field that is read, while the item number supplies the title of error
  // lines. The index chooses the maximum green or leaving amber set, counted from 0.
  static ByteArray Data(int kind, unsigned item, int index = 0) {
    return Translator().GetPhaseData(kind, item, index);
  }
  // The time byte of a time it holds.
  static std::uint8_t TimeByte(std::uint8_t seconds, std::uint8_t tenths) {
    // Meant for times that fit, so no place name is needed for an error line. If one does not fit,
    // the EXPECT records it and 0 is returned, which lets the calling test finish instead of
    // reading an empty optional.
    const std::optional<std::uint8_t> byte = CTCommon::EncodeTime(QString(), seconds, tenths);
    EXPECT_TRUE(byte.has_value()) << int(seconds) << "." << int(tenths);
    return byte.value_or(0);
  }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Lines are sized just when there are none yet. Tests call this helper repeatedly, and sizing
    // again is avoided once lines exist, so that names already given to them stay.
    if (io.GetNumIOLines() == 0) io.SizeIOLines();
    return io;
  }
};

// The time bytes of the extension, PDX and leaving ambers: a time the byte
// cannot hold (odd tenths, tenths past 8, seconds past 31) is an error line
// naming item, phase and time, and the phase's byte holds nothing of it.
TEST_F(PhaseDataTest, TimeBytesHoldEighthsAndRefuseWhatDoesNotFit) {
  // A byte is seconds x 8 + tenths / 2: 3.4 gives 24 + 2 = 26 and 31.8 gives 248 + 4 = 252. Phases
  // B, C and D hold the three refused times 3.5, 2.9 and 32.0. Phase G holds a real 0.0, whose
  // byte is also 0, so a refused time can be told from it by the error line alone.
  const struct {
    std::uint8_t seconds, tenths, byte;
  } cases[] = {{3, 4, 26}, {3, 5, 0}, {2, 9, 0}, {32, 0, 0}, {0, 8, 4}, {31, 8, 252}, {0, 0, 0}};
  AddPhases(std::size(cases));
  for (std::size_t p = 0; p < std::size(cases); ++p) {
    Phase(int(p)).SetExtTimeInt(cases[p].seconds);
    Phase(int(p)).SetExtTimeDec(cases[p].tenths);
    Phase(int(p)).SetPDXTimeInt(cases[p].seconds);
    Phase(int(p)).SetPDXTimeDec(cases[p].tenths);
    // Sets count from 0 but are lettered from A in the report, so set 2 is the "leaving set C" of
    // the expected lines.
    ASSERT_EQ(Phase(int(p)).SetLatTim(2, cases[p].seconds), 0);
    ASSERT_EQ(Phase(int(p)).SetLatTimDec(2, cases[p].tenths), 0);
  }
  const ByteArray expected = {26, 0, 0, 0, 4, 252, 0};
  const QString refused =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  // The item numbers matter here for the titles. Leaving amber has its own texts because its lines
  // name the set as well as the phase.
  const struct {
    int kind;
    unsigned item;
    const char* phaseB;
    const char* phaseC;
    const char* phaseD;
  } kinds[] = {
      {CTPhase::kExtension, 43, ", phase B", ", phase C", ", phase D"},
      {CTPhase::kPDX, 442, ", phase B", ", phase C", ", phase D"},
      {CTPhase::kLeavingAmber, 395, ", phase B, leaving set C", ", phase C, leaving set C",
       ", phase D, leaving set C"},
  };
  for (const auto& k : kinds) {
    CTTranslate::ClearReportTexts();
    // Index 2 picks the leaving set filled above. Extension and PDX are asked with the same index
    // and give the same bytes, as they have one time per phase.
    EXPECT_EQ(Data(k.kind, k.item, 2), expected) << k.item;
    const QString title = GetItemIdDescription(k.item);
    // The three refusals come in phase order, and the phases after them are still translated: E, F
    // and G keep their bytes 4, 252 and 0.
    EXPECT_EQ(ErrorLines(),
              (QStringList{title + k.phaseB + " - 3.5" + refused, title + k.phaseC + " - 2.9" + refused,
                           title + k.phaseD + " - 32.0" + refused}))
        << k.item;
  }
}

TEST_F(PhaseDataTest, EachKindReadsItsOwnFieldOfEveryPhase) {
  // One real and one dummy phase show that the items cover dummy phases too, after the real ones.
  AddPhases(1, 1);
  CDPhase& a = Phase(0);
  a.SetMinGreen(7);
  ASSERT_EQ(a.SetMaxGrn(0, 30), 0);
  ASSERT_EQ(a.SetMaxGrn(5, 45), 0);
  a.SetExtTimeInt(1);
  a.SetExtTimeDec(0);
  ASSERT_EQ(a.SetLatTim(0, 3), 0);
  ASSERT_EQ(a.SetLatTimDec(0, 0), 0);
  ASSERT_EQ(a.SetLatTim(7, 4), 0);
  ASSERT_EQ(a.SetLatTimDec(7, 6), 0);
  a.SetRATime(2);
  a.SetBlackoutTime(9);
  a.SetMinLimitMinGrn(5);
  a.SetMaxLimitMinGrn(60);
  a.SetTypeNo(2);
  a.SetTermination(0);
  a.SetPDDTime(11);
  a.SetCMXTime(13);
  a.SetCDY0Time(14);
  a.SetCDY1Time(15);
  a.SetCRDTime(16);
  // Times are packed as time bytes, so 1.0 becomes 8, 3.0 becomes 24 and 4.6 becomes 4 x 8 + 3 =
  // 35. Clearance delays take two bytes per phase, CDY 0 then CDY 1, which makes four bytes for
  // two phases. The dummy phase's bytes are mostly read back from its own getters, so a changed
  // default does not break this test.
  const struct {
    int kind, index;
    ByteArray bytes;  // phase A, then the dummy phase with its defaults
  } cases[] = {
      {CTPhase::kMinGreen, 0, {7, Phase(1).GetMinGreen()}},
      {CTPhase::kMaxGreen, 0, {30, Phase(1).GetMaxGreen(0)}},
      {CTPhase::kMaxGreen, 5, {45, Phase(1).GetMaxGreen(5)}},
      {CTPhase::kExtension, 0, {8, TimeByte(Phase(1).GetExtTimeInt(), Phase(1).GetExtTimeDec())}},
      {CTPhase::kLeavingAmber, 0, {24, TimeByte(Phase(1).GetLatTim(0), Phase(1).GetLatTimDec(0))}},
      {CTPhase::kLeavingAmber, 7, {35, TimeByte(Phase(1).GetLatTim(7), Phase(1).GetLatTimDec(7))}},
      {CTPhase::kRedAmber, 0, {2, Phase(1).GetRATime()}},
      {CTPhase::kBlackout, 0, {9, Phase(1).GetBlackoutTime()}},
      {CTPhase::kMinLimitMinGreen, 0, {5, Phase(1).GetMinLimitMinGrn()}},
      {CTPhase::kMaxLimitMinGreen, 0, {60, Phase(1).GetMaxLimitMinGrn()}},
      {CTPhase::kSequenceNumber, 0, {2, Phase(1).GetTypeNo()}},
      {CTPhase::kTermination, 0, {0, Phase(1).GetTermination()}},
      {CTPhase::kPDD, 0, {11, 0}},
      {CTPhase::kCMX, 0, {13, 0}},
      {CTPhase::kClearanceDelays, 0, {14, 15, 0, 0}},
      {CTPhase::kCRD, 0, {16, 0}},
  };
  // Item number 41 is passed for all kinds: with values that fit no title is needed, and the kind
  // alone decides what is read.
  for (const auto& c : cases) EXPECT_EQ(Data(c.kind, 41, c.index), c.bytes) << c.kind << "/" << c.index;
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(PhaseDataTest, NoAssociatedPhaseIsZeroBeforeFirmware47514AndStays255From) {
  AddPhases(3);
  Phase(1).SetAssociatedPhase(2, 1);
  EXPECT_EQ(Data(CTPhase::kAssociatedPhase, 527), (ByteArray{0, 2, 0}));
  // The phases are not touched between the two reads, so the change from 0 to 255 for phases A and
  // C comes from the firmware alone. Phase B, which has an associated phase, gives 2 both times.
  General().SetConType(QStringLiteral("47514 ISS 1"));
  EXPECT_EQ(Data(CTPhase::kAssociatedPhase, 527), (ByteArray{255, 2, 255}));
}

TEST_F(PhaseDataTest, SequenceTypesFollowThePhasesSequencesAndStopAtAMissingOne) {
  AddPhases(5);
  // The type codes seen here are 3 for a pelican vehicle sequence, 2 for a green arrow and 1 for a
  // pedestrian one. The phases reach them through their sequence numbers 3, 5, 4 and 3, while
  // phase C keeps its default sequence and gives 0.
  CDLampSequence::GetSequence(3)->SetPelVehicle();
  CDLampSequence::GetSequence(4)->SetGreenArrow();
  CDLampSequence::GetSequence(5)->SetPedestrian();
  Phase(0).SetTypeNo(3);
  Phase(1).SetTypeNo(5);
  Phase(3).SetTypeNo(4);
  Phase(4).SetTypeNo(3);
  EXPECT_EQ(Data(CTPhase::kSequenceType, 522), (ByteArray{3, 1, 0, 2, 3}));
  EXPECT_TRUE(ErrorLines().isEmpty());

  // kSlots is one past the last sequence number. The lookup fails at phase C and the walk ends
  // there: D and E give 0 although their sequences exist, A and B keep their bytes, and the item
  // still has five bytes. One error line covers it.
  Phase(2).SetTypeNo(CDLampSequence::kSlots);  // no such sequence
  EXPECT_EQ(Data(CTPhase::kSequenceType, 522), (ByteArray{3, 1, 0, 0, 0}));
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral(
                "Phase Lamp Sequence Types - Error Reading data from configuration source file")});
}

TEST_F(PhaseDataTest, ASequenceWithoutATypeFlagCountsAsTraffic) {
  AddPhases(1);
  CDLampSequence& sequence = *CDLampSequence::GetSequence(6);
  sequence.SetBlank();
  sequence.SetGreenArrow();
  Phase(0).SetTypeNo(6);
  // Reading 2 first proves that phase A really follows sequence 6, so the 0 expected at the end
  // comes from the cleared flag and not from a wrong lookup.
  ASSERT_EQ(Data(CTPhase::kSequenceType, 522), ByteArray{2});
  // Loaded files can hold a sequence with no flag set.
  ASSERT_EQ(
      SectionRoundTrip::Load(sequence, QStringLiteral("SequenceId:6\nTraffic:0\nGreenArrow:0\n**EOO\n")), 0);
  // Loading must refill the existing object. If it put another one in the slot, the reference held
  // here would no longer describe what the translator reads.
  ASSERT_EQ(CDLampSequence::GetSequence(6), &sequence);
  ASSERT_FALSE(sequence.IsGreenArrow());
  EXPECT_EQ(Data(CTPhase::kSequenceType, 522), ByteArray{0});
}

TEST_F(PhaseDataTest, ATerminationTypeNeedsAGreenArrowSequenceButIsStoredAnyway) {
  AddPhases(3);
  CDLampSequence::GetSequence(2)->SetGreenArrow();
  Phase(0).SetTypeNo(2);
  Phase(0).SetTermination(1);
  Phase(1).SetTypeNo(0);
  Phase(1).SetTermination(2);
  // Unlike a time that does not fit, the refused termination type 2 of phase B stays in the item,
  // and the error line is the sole sign of it. Phase C has type 0, which needs no green arrow and
  // gives no line.
  EXPECT_EQ(Data(CTPhase::kTermination, 526), (ByteArray{1, 2, 0}));
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral("Phase Termination Types - Phase B, The Termination Type of this "
                                       "phase requires a Lamp Sequence with a Green Arrow Sequence Type")});
}

TEST_F(PhaseDataTest, StandAlonePedestrianTimesNeedKX512Issue6) {
  SetController("Vimbo", "KX512 ISS 5");
  AddPhases(3);
  // PDX is configured through its tenths alone and the clearance delays through CDY 1 alone, so a
  // non-zero value in just one part of a two-part time must already count as configured.
  const struct {
    int kind;
    void (CDPhase::*set)(std::uint8_t);
    std::uint8_t value;
  } cases[] = {
      {CTPhase::kPDD, &CDPhase::SetPDDTime, 5}, {CTPhase::kPDX, &CDPhase::SetPDXTimeDec, 2},
      {CTPhase::kCMX, &CDPhase::SetCMXTime, 1}, {CTPhase::kClearanceDelays, &CDPhase::SetCDY1Time, 3},
      {CTPhase::kCRD, &CDPhase::SetCRDTime, 4},
  };
  // For each kind the item is empty on issue 5 in both states, but the report differs: silence
  // while all times are zero, and two lines once phase B has one. Clearing the texts and setting
  // the field back to 0 leaves the next kind to be tried with its own field alone.
  for (const auto& c : cases) {
    EXPECT_TRUE(Data(c.kind, 435).empty()) << c.kind;
    EXPECT_TRUE(ErrorLines().isEmpty()) << "nothing configured, nothing said: " << c.kind;
    (Phase(1).*c.set)(c.value);
    EXPECT_TRUE(Data(c.kind, 435).empty()) << c.kind;
    EXPECT_EQ(ErrorLines(),
              QStringList(
                  {QStringLiteral("A Stand Alone Ped Time has been configured for a PhaseB"), kNotSupported}))
        << c.kind;
    CTTranslate::ClearReportTexts();
    (Phase(1).*c.set)(0);
  }
}

TEST_F(PhaseDataTest, PreTimedMaximumNeedsKX512Issue6) {
  AddPhases(3);
  Phase(0).SetPreTimedMax(1);
  Phase(2).SetPreTimedMax(1);
  // All phases share one word, with phase A at bit 0: A and C give 1 + 4 = 0b101.
  EXPECT_EQ(Translator().GetandSetPreTimedMax(447), UIntArray{0b101});
  SetController("Vimbo", "KX512 ISS 5");
  EXPECT_TRUE(Translator().GetandSetPreTimedMax(447).empty());
  // The pair of lines is repeated for each phase concerned; phase B has no pre-timed maximum and
  // is not mentioned.
  EXPECT_EQ(ErrorLines(),
            QStringList({QStringLiteral("Pre Timed has been configured for PhaseA"), kNotSupported,
                         QStringLiteral("Pre Timed has been configured for PhaseC"), kNotSupported}));
}

TEST_F(PhaseDataTest, AppearanceDemandAndRevertiveMasksHoldABitPerPhase) {
  AddPhases(4);
  const std::uint8_t appearance[] = {1, 2, 1, 3};
  const std::uint8_t termination[] = {0, 1, 0, 2};
  for (int p = 0; p < 4; ++p) {
    Phase(p).SetAppearance(appearance[p]);
    Phase(p).SetTermination(termination[p]);
  }
  // Selectors 1 to 3 give the phases with that appearance, so 2 gives phase B alone, which is bit
  // 1. No phase has appearance 4, yet selector 4 gives bits 0 and 2: phases A and C, whose
  // termination type is 0.
  EXPECT_EQ(Translator().GetandSetAppearance(528, 1), 0b0101u);
  EXPECT_EQ(Translator().GetandSetAppearance(529, 2), 0b0010u);
  EXPECT_EQ(Translator().GetandSetAppearance(530, 3), 0b1000u);
  EXPECT_EQ(Translator().GetandSetAppearance(531, 4), 0b0101u);

  // The arrays run from phase A and the masks from bit 0, so {0, 0, 0, 1} is 0b1000. The three
  // patterns differ, which makes a selector that reads the wrong flag show up.
  const std::uint8_t unlatched[] = {0, 0, 0, 1}, startUp[] = {1, 1, 0, 0}, leaving[] = {0, 0, 1, 0};
  for (int p = 0; p < 4; ++p) {
    Phase(p).SetUnlDemStartMaxs(unlatched[p]);
    Phase(p).SetDemandedOnStrtUp(startUp[p]);
    Phase(p).SetDemandedLeavingFTMAN(leaving[p]);
  }
  EXPECT_EQ(Translator().GetandSetDemands(536, 0), 0b1000u);
  EXPECT_EQ(Translator().GetandSetDemands(537, 1), 0b0011u);
  EXPECT_EQ(Translator().GetandSetDemands(538, 2), 0b0100u);

  // This item has one word per phase, and the bit set in it is that of the phase demanded: A
  // demanding phase 3 gives 1 << 3 = 8. C demanding phase 0 gives 1, which keeps it distinct from
  // the 0 of B and D, where nothing was set.
  Phase(0).SetRevDem(3);
  Phase(2).SetRevDem(0);
  EXPECT_EQ(Translator().GetandSetRevertiveDemands(535), (UIntArray{1u << 3, 0, 1, 0}));
}

TEST_F(PhaseDataTest, IntergreenItemsHold32BytesPerPhase) {
  AddPhases(3);
  CDInterGreens& intergreens = *CDInterGreens::GetInstance();
  // Confirms that appending through the structure changer has grown the matrix; the writes below
  // need rows and columns 0 to 2.
  ASSERT_EQ(intergreens.GetRowCount(), 3);
  intergreens.SetAt(1, 0, 5);
  intergreens.SetAt(1, 2, 6);
  intergreens.SetAt(2, 1, 7);
  // Rows are always 32 bytes wide however few phases there are, so the value of row r, column c is
  // at r x 32 + c and three phases take 96 bytes.
  const ByteArray& item = Translator().GetandSetIntergreens(418);
  ASSERT_EQ(item.size(), 96u);
  ByteArray row1(item.begin() + 32, item.begin() + 64);
  ByteArray expected(32, 0);
  expected[0] = 5;
  // The diagonal is compared with what the matrix itself holds, since this test does not set it.
  expected[1] = intergreens.GetAt(1, 1);
  expected[2] = 6;
  EXPECT_EQ(row1, expected);
  EXPECT_EQ(item[64 + 1], 7);
  // Column 3 belongs to no phase, as there are just three, and it must be filled with 0.
  EXPECT_EQ(item[64 + 3], 0) << "padded with 0";

  CDInterGreenRanges& ranges = *CDInterGreenRanges::GetInstance();
  ranges.SetAt(0, 2, 9);
  ranges.SetMaxLimit(120);
  const ByteArray& rangeItem = Translator().GetandSetMinIntergreenRanges(623);
  ASSERT_EQ(rangeItem.size(), 96u);
  EXPECT_EQ(rangeItem[2], 9);
  EXPECT_EQ(Translator().GetandSetMaxIntergreenLimit(622), ByteArray{120});
  // The intergreen range has a maximum alone; its second byte, where other ranges put their
  // minimum, is 0.
  EXPECT_EQ(Translator().GetandSetHSRanges(0, CTPhase::kRangeIntergreen), (ByteArray{120, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());

  // With the matrices gone the two items come back empty, while the handset range keeps its two
  // bytes and holds zeros. All three calls together leave three error lines.
  CDInterGreens::DeleteInstance();
  CDInterGreenRanges::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetIntergreens(418).empty());
  EXPECT_TRUE(Translator().GetandSetMaxIntergreenLimit(622).empty());
  EXPECT_EQ(Translator().GetandSetHSRanges(0, CTPhase::kRangeIntergreen), (ByteArray{0, 0}));
  EXPECT_EQ(ErrorLines().size(), 3);
}

// The high limit of intergreen handset changes is what the handset range
// limits screen takes, 0 to 199; a higher one (only from a hand-edited file)
// is an error line naming the limit, and its byte holds 0.
TEST_F(PhaseDataTest, AnIntergreenHighLimitTheScreenRefusesIsAnErrorNamingTheLimit) {
  CDInterGreenRanges& ranges = *CDInterGreenRanges::GetInstance();
  const QString line =
      GetItemIdDescription(622) + QStringLiteral(
                                      ", maximum - %1 cannot be sent to the controller: it must "
                                      "be from 0 to 199.");
  // 199 is the last limit accepted, 200 the first refused, and 255 the highest the field can hold.
  // A limit of 0 is valid and sends the same byte as a refused one, so the error flag separates
  // them.
  const struct {
    std::uint8_t limit;
    std::uint8_t sent;
    bool error;
  } cases[] = {
      {0, 0, false},
      {199, 199, false},
      {200, 0, true},
      {255, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << int(c.limit));
    CTTranslate::ClearReportTexts();
    ranges.SetMaxLimit(c.limit);
    EXPECT_EQ(Translator().GetandSetMaxIntergreenLimit(622), ByteArray{c.sent});
    EXPECT_EQ(Translator().GetandSetHSRanges(622, CTPhase::kRangeIntergreen), (ByteArray{c.sent, 0}));
    // The same limit goes out through two calls, and each reports it. The lines are identical
    // because the handset range is asked for with item 622 as well.
    const QStringList expected = c.error ? QStringList{line.arg(c.limit), line.arg(c.limit)} : QStringList{};
    EXPECT_EQ(ErrorLines(), expected);
  }
}

// The handset limits of the extension, leaving amber and PDX times are time
// bytes too: a limit the byte cannot hold is an error line naming the item
// and which limit, and its byte holds nothing of it.
TEST_F(PhaseDataTest, ATimeHandsetLimitTheTimeByteCannotHoldIsAnErrorNamingTheLimit) {
  // Each range has one limit that does not fit and one that does, so a refusal must leave its
  // partner alone: minimum extension 0.8 still gives 4, and maximum leaving amber 31.8 still gives
  // 252. Tenths are printed as stored, which is why 40 and 12 read as 40.12.
  CDPhaseCom& common = *CDPhaseCom::GetInstance();
  common.SetMaxExtInt(40);
  common.SetMaxExtDec(12);
  common.SetMinExtInt(0);
  common.SetMinExtDec(8);
  common.SetMaxLATInt(31);
  common.SetMaxLATDec(8);
  common.SetMinLATInt(2);
  common.SetMinLATDec(5);
  common.SetMaxPDXInt(32);
  common.SetMaxPDXDec(0);
  common.SetMinPDXInt(0);
  common.SetMinPDXDec(0);
  const QString refused =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  const struct {
    unsigned item;
    int kind;
    ByteArray bytes;
    QString line;
  } cases[] = {
      {605, CTPhase::kRangeExtension, {0, 4}, GetItemIdDescription(605) + ", maximum - 40.12" + refused},
      {764, CTPhase::kRangeLeavingAmber, {252, 0}, GetItemIdDescription(764) + ", minimum - 2.5" + refused},
      {845, CTPhase::kRangePDX, {0, 0}, GetItemIdDescription(845) + ", maximum - 32.0" + refused},
  };
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(Translator().GetandSetHSRanges(c.item, c.kind), c.bytes) << c.item;
    EXPECT_EQ(ErrorLines(), QStringList{c.line}) << c.item;
  }
}

TEST_F(PhaseDataTest, ThePhaseRangeLimitIsTheLastPhaseThenZero) {
  AddPhases(5, 2);
  // Five real and two dummy phases end at index 6, so the dummy phases count towards the limit.
  EXPECT_EQ(Translator().GetandSetPhaseRangeLimit(598), (ByteArray{6, 0}));
}

TEST_F(PhaseDataTest, HandsetRangesGiveMaximumThenMinimum) {
  CDPhaseCom& common = *CDPhaseCom::GetInstance();
  common.SetMaxExtInt(4);
  common.SetMaxExtDec(2);
  common.SetMinExtInt(0);
  common.SetMinExtDec(8);
  common.SetMaxMax(200);
  common.SetMinMax(10);
  common.SetMaxPDly(30);
  common.SetMinPDly(1);
  common.SetMaxSIG(12);
  common.SetMinSIG(4);
  common.SetMaxPBT(20);
  common.SetMinPBT(2);
  common.SetMaxRA(3);
  common.SetMinRA(1);
  common.SetMaxLATInt(5);
  common.SetMaxLATDec(0);
  common.SetMinLATInt(3);
  common.SetMinLATDec(4);
  common.SetMaxPelAR(6);
  common.SetMinPelAR(1);
  common.SetMaxCMX(40);
  common.SetMinCMX(4);
  common.SetMaxCDY0(41);
  common.SetMinCDY0(5);
  common.SetMaxCRD(42);
  common.SetMinCRD(6);
  common.SetMaxPDXInt(7);
  common.SetMaxPDXDec(6);
  common.SetMinPDXInt(1);
  common.SetMinPDXDec(0);
  common.SetMaxPDD(43);
  common.SetMinPDD(7);
  // PIT has four pairs of limits, which are sent interleaved as 50, 10, 51, 11 and so on, not as
  // four maxima followed by four minima.
  for (std::uint8_t n = 0; n < 4; ++n) {
    ASSERT_EQ(common.SetPitRangeMax(static_cast<std::uint8_t>(50 + n), n), 0);
    ASSERT_EQ(common.SetPitRangeMin(static_cast<std::uint8_t>(10 + n), n), 0);
  }
  // The starting intergreen itself is a separate item; kRangeStartingIG gives its limits, 12 and
  // 4, set above.
  common.SetStartingIG(11);
  // The time limits are packed as time bytes: 4.2 gives 33, 0.8 gives 4, 3.4 gives 26 and 7.6
  // gives 59. On issue 5 the PAR, PIT, CMX, CDY, CRD, PDX and PDD ranges are empty, and that is
  // not an error even though limits are configured.
  const struct {
    unsigned item;
    int kind;
    ByteArray issue6, issue5;
  } cases[] = {
      {605, CTPhase::kRangeExtension, {33, 4}, {33, 4}},
      {606, CTPhase::kRangeMaxGreen, {200, 10}, {200, 10}},
      {607, CTPhase::kRangePhaseDelay, {30, 1}, {30, 1}},
      {608, CTPhase::kRangeStartingIG, {12, 4}, {12, 4}},
      {613, CTPhase::kRangePBT, {20, 2}, {20, 2}},
      {765, CTPhase::kRangeRedAmber, {3, 1}, {3, 1}},
      {764, CTPhase::kRangeLeavingAmber, {40, 26}, {40, 26}},
      {634, CTPhase::kRangePAR, {6, 1}, {}},
      {637, CTPhase::kRangePIT, {50, 10, 51, 11, 52, 12, 53, 13}, {}},
      {842, CTPhase::kRangeCMX, {40, 4}, {}},
      {843, CTPhase::kRangeCDY, {41, 5}, {}},
      {844, CTPhase::kRangeCRD, {42, 6}, {}},
      {845, CTPhase::kRangePDX, {59, 8}, {}},
      {846, CTPhase::kRangePDD, {43, 7}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Translator().GetandSetHSRanges(c.item, c.kind), c.issue6) << c.item;
  EXPECT_EQ(Translator().GetandSetStartingIntergreen(54), ByteArray{11});
  SetController("Vimbo", "KX512 ISS 5");
  for (const auto& c : cases) EXPECT_EQ(Translator().GetandSetHSRanges(c.item, c.kind), c.issue5) << c.item;
  EXPECT_TRUE(ErrorLines().isEmpty());
  // An unknown kind gives two zero bytes, not the empty item that an unsupported range gives.
  EXPECT_EQ(Translator().GetandSetHSRanges(605, 15), (ByteArray{0, 0})) << "no such range";

  // Without the common phase data both items are empty. The count of two also covers the unknown
  // kind above, since the texts are not cleared in between.
  CDPhaseCom::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetHSRanges(606, CTPhase::kRangeMaxGreen).empty());
  EXPECT_TRUE(Translator().GetandSetStartingIntergreen(54).empty());
  EXPECT_EQ(ErrorLines().size(), 2);
}

TEST_F(PhaseDataTest, DriverBoardsMarkUpToFourLampSwitchCards) {
  SetController("Rask", "KX512 ISS 6");  // 12 drives a card
  // At three drives a phase and twelve a card, 4 phases fill one card, 8 fill two and 20 need
  // five. The boards item has just four bytes, so the fifth card does not appear in it.
  const struct {
    int realPhases;
    ByteArray boards;
  } cases[] = {{0, {0, 0, 0, 0}}, {4, {1, 0, 0, 0}}, {8, {1, 1, 0, 0}}, {20, {1, 1, 1, 1}}};
  for (const auto& c : cases) {
    while (CDPhases::NumRealPhases() < c.realPhases) AddPhases(1);
    // The aspect drives are rebuilt after the phases have changed and before the item is read, so
    // that the cards are worked out for the new number of phases.
    Io().m_aspectDrives.Build();
    EXPECT_EQ(Translator().GetandSetPhaseDriverBoards(517), c.boards) << c.realPhases;
  }
  // The card count is not capped at four as the board marks are: 20 x 3 / 12 = 5.
  EXPECT_EQ(Translator().GetandSetLampSwitchCards(809), ByteArray{5});
  CDInputsOutputs::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetPhaseDriverBoards(517).empty());
  EXPECT_TRUE(Translator().GetandSetLampSwitchCards(809).empty());
  EXPECT_EQ(ErrorLines().size(), 2);
}

TEST_F(PhaseDataTest, LampSwitchCardsCheckThePedestrianAndSmallExportLimits) {
  const QString pedestrian = QStringLiteral(
      "This is a Pedestrian Type Controller P and Can only have 2 Streams, and/or 4 Real Phases.");
  // Each limit is tried at its last allowed count and one past it: 4 and 5 for P, 6 and 7 or 8 and
  // 9 for SE, depending on the model. The remaining rows show models, or empty options, to which
  // the limits do not apply.
  const struct {
    const char* model;
    const char* options;
    int realPhases;
    QStringList errors;
  } cases[] = {
      {"Vimbo", "P", 4, {}},
      {"Vimbo", "P", 5, {pedestrian}},
      {"Vimbo ELV", "P", 5, {}},
      {"Rask", "SE", 6, {}},
      {"Rask",
       "SE",
       7,
       {QStringLiteral("This is a Small Export Type Controller as such it can only have 6 Real Phases.")}},
      {"Kelmo",
       "SE",
       7,
       {QStringLiteral("This is a Small Export Type Controller as such it can only have 6 Real Phases.")}},
      {"Murv", "SE", 8, {}},
      {"Murv",
       "SE",
       9,
       {QStringLiteral("This is a Small Export Type Controller as such it can only have 8 Real Phases.")}},
      {"Vimbo",
       "SE",
       9,
       {QStringLiteral("This is a Small Export Type Controller as such it can only have 8 Real Phases.")}},
      {"Vimbo ELV", "SE", 9, {}},
      {"Pelko", "SE", 20, {}},
      {"Rask", "", 20, {}},
  };
  for (const auto& c : cases) {
    SetController(c.model, "KX512 ISS 6");
    ASSERT_TRUE(General().SetConOptions(QString::fromLatin1(c.options)));
    while (CDPhases::NumRealPhases() < c.realPhases) AddPhases(1);
    while (CDPhases::NumRealPhases() > c.realPhases) ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
    Io().m_aspectDrives.Build();
    const ByteArray& item = Translator().GetandSetLampSwitchCards(809);
    // Breaking a limit is reported but does not hold the item back; it still has its one byte.
    EXPECT_EQ(item.size(), 1u) << c.model << " " << c.realPhases;
    EXPECT_EQ(ErrorLines(), c.errors) << c.model << " " << c.options << " " << c.realPhases;
    CTTranslate::ClearReportTexts();
  }
}

TEST_F(PhaseDataTest, OnElvHardwareTheLampSwitchCardsAreTheLslsCardsInUse) {
  SetController("Vimbo ELV", "KX512 ISS 6");
  AddPhases(1);
  Phase(0).SetRedDriveLines(20);
  Phase(0).SetAmberDriveLines(255);
  Phase(0).SetGreenDriveLines(20);
  // Called for its effect, not its result: the cards in use are counted while this configuration
  // exists. Once it is deleted the count is 0 with no error line, whereas missing inputs and
  // outputs are reported on other hardware.
  CDLslsConfig::GetInstance();
  EXPECT_EQ(Translator().GetandSetLampSwitchCards(809), ByteArray{2});
  CDLslsConfig::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetLampSwitchCards(809), ByteArray{0});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(PhaseDataTest, KerbsidePushbuttonsMapEachDemandLineToItsKerbsideLine) {
  SetController("Vimbo", "KX513 ISS 1");
  CDSiteData::GetInstance()->SetPuffinToucanReqd(1);
  AddPhases(2);
  const struct {
    int line;
    const char* name;
  } lines[] = {{10, "PB1"}, {14, "KB1"}, {3, "PB2"}, {5, "PB3"}};
  for (const auto& l : lines) ASSERT_TRUE(Io().GetIOLine(l.line)->SetName(QString::fromLatin1(l.name)));
  ASSERT_EQ(Phase(0).SetVADemInput(0, QStringLiteral("PB1")), 0);
  ASSERT_TRUE(Phase(0).SetPushbuttonKerbsideAssoc(0, QStringLiteral("KB1")));
  ASSERT_EQ(Phase(1).SetVADemInput(2, QStringLiteral("PB2")), 0);
  ASSERT_TRUE(Phase(1).SetPushbuttonKerbsideAssoc(2, QStringLiteral("NOLINE")));
  ASSERT_EQ(Phase(1).SetVADemInput(3, QStringLiteral("PB3")), 0);  // no association
  ASSERT_EQ(Io().GetNumPortsInUse(), 2);

  // The item has one byte per input line, 16 for the two ports in use, and 255 marks a line with
  // no kerbside partner.
  ByteArray expected(16, 255);
  expected[10] = 14;
  EXPECT_EQ(Translator().GetandSetKerbsidePushbuttons(879), expected);
  EXPECT_TRUE(ErrorLines().isEmpty());

  CDSiteData::GetInstance()->SetPuffinToucanReqd(0);
  EXPECT_TRUE(Translator().GetandSetKerbsidePushbuttons(879).empty());
  // The requirement is switched back on first, so that the empty item below is due to the firmware
  // alone. Neither reason for leaving the item out gives an error line.
  CDSiteData::GetInstance()->SetPuffinToucanReqd(1);
  SetController("Vimbo", "KX512 ISS 31");
  EXPECT_TRUE(Translator().GetandSetKerbsidePushbuttons(879).empty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace

// The walk stores each phase item with the selector and writer its map entry names.
class PhaseItemWalkTest : public TranslationTest {
 protected:
  // The configuration is cleaned before the phases are appended, so the walk sees exactly phases A
  // and B.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 6")));
    MakeCleanConfiguration();
    ASSERT_TRUE(StructureChanger::AppendRealPhase());
    ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }

  static QByteArray Payload(unsigned id) {
    QByteArray data;
    // An item that was never stored gives an empty array, so the comparison in the test fails with
    // its number instead of a null pointer being used.
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
};

TEST_F(PhaseItemWalkTest, EachPhaseItemGetsItsOwnSelectorAndWriter) {
  CDPhase& a = *CDPhases::GetPhase(0);
  CDPhase& b = *CDPhases::GetPhase(1);
  a.SetMinGreen(7);
  b.SetMinGreen(9);
  ASSERT_EQ(b.SetMaxGrn(7, 44), 0);
  ASSERT_EQ(b.SetLatTim(1, 3), 0);
  ASSERT_EQ(b.SetLatTimDec(1, 0), 0);
  ASSERT_EQ(a.SetLatTim(1, 2), 0);
  ASSERT_EQ(a.SetLatTimDec(1, 4), 0);
  a.SetAppearance(2);
  b.SetAppearance(1);
  b.SetPreTimedMax(1);
  a.SetCDY0Time(4);
  a.SetCDY1Time(5);
  a.SetRevDem(1);
  // The translation has to come after all the setters, as the payloads compared below are what
  // this one run stored.
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  // Words are stored low byte first, so the mask with phase B's bit 1 is 02 00 00 00. The leaving
  // ambers 2.4 and 3.0 pack to 18 and 24. Phase A's revertive demand for phase 1 fills the first
  // of two words and B's word is 0. Lengths are passed explicitly because the literals contain
  // zero bytes, at which a plain C string would end.
  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {41, QByteArray("\x07\x09", 2)},
      {393, QByteArray(1, '\0') + char(44)},                     // maximum green set 7
      {394, QByteArray(1, char(18)) + char(24)},                 // leaving amber set 1
      {438, QByteArray("\x04\x05\x00\x00", 4)},                  // CDY 0, CDY 1 per phase
      {529, QByteArray("\x01\x00\x00\x00", 4)},                  // appearance 2: one word
      {528, QByteArray("\x02\x00\x00\x00", 4)},                  // appearance 1
      {447, QByteArray("\x02\x00\x00\x00", 4)},                  // pre-timed maximum
      {535, QByteArray("\x02\x00\x00\x00\x00\x00\x00\x00", 8)},  // revertive demands
      {598, QByteArray("\x01\x00", 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item), c.payload) << c.item;
  // Two phases at 32 bytes a row give 64.
  EXPECT_EQ(Payload(418).size(), 64);
  for (unsigned id = 584; id <= 591; ++id) EXPECT_EQ(Payload(id).size(), 616) << id;
  EXPECT_EQ(Payload(767), QByteArray(2, '\0'));
}

/*
 * Checks how CTStage turns stages, streams, phases and fixed time data into the byte and word
 * arrays of numbered items, and which error and warning lines it leaves on the way. A test sets
 * the controller, builds the structure, fills singleton data objects, then asks a fresh translator
 * for an item by its number and, for many items, a selector. Firmware and facility flags decide
 * whether an item is written, so they must be set before the call. Report texts gather until they
 * are cleared. A second fixture runs the whole translation and reads the stored payloads back.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/ManStepOn.h"
#include "foundation/StringTable.h"
#include "translation/Phase.h"
#include "translation/Stage.h"

namespace {

const QString kNotSupported = QStringLiteral(
    "This facility however, is not supported on the Selected Firmware/Issue. Data not translated.");

// Stages and streams built through the structure changer, so that every
// stage- and stream-indexed object follows.
class StageItemsTest : public TranslationTest {
 protected:
  // The controller is chosen before the mandatory objects are created, and CreateMandatoryObjects
  // returns false on success, hence the ASSERT_FALSE.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX512 ISS 25");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  // The translators are singletons, so they go before the base class tears down; otherwise the
  // next test would meet this one's instances.
  void TearDown() override {
    CTStage::DeleteInstance();
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one.
  static CTStage& Translator() {
    // Deleting first means that a reference kept from an earlier call must not be used after
    // another call.
    CTStage::DeleteInstance();
    return *CTStage::GetInstance();
  }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDStage& Stage(int s) { return *CDStages::GetStage(s); }
  static CDStream& Stream(int t) { return *CDStreams::GetStream(t); }
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(General().SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(General().SetConType(QString::fromLatin1(firmware)));
  }
  // The document starts without phases, stages or streams, so the counts are also the final sizes:
  // after Build(4, 2, 2) a per-stream item has two entries.
  static void Build(int phases, int stages, int streams) {
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
  }
  // The phases given run in the stage.
  static void Run(int stage, std::initializer_list<int> phases) {
    // Phases set by an earlier call stay set, so a second call for the same stage adds to it. The
    // setter returns 0 when it accepts the value.
    for (int p : phases) ASSERT_EQ(Stage(stage).SetPhase(std::uint8_t(p), 1), 0);
  }
  static void InStream(int stream, std::initializer_list<int> stages) {
    for (int s : stages) ASSERT_EQ(Stream(stream).SetStage(std::uint8_t(s), 1), 0);
  }
  // Expected texts come from the same string table as the reports, so the tests fix the message
  // number and its arguments, not the wording.
  static QString Text(int id) { return LoadText(id); }
  static QString StreamText(int id, int stream) { return StringTable::Instance().Format(id, {stream}); }
};

// An empty array means that the item is not written at all, which differs from an array of zeros
// or of 255.
const UIntArray kNoWords;
const ByteArray kNoBytes;

// ---------------------------------------------------------------- structure

TEST_F(StageItemsTest, APhaseInNoStageHasNoOtherStagesAndIsWarned) {
  Build(3, 3, 1);
  Run(0, {0});
  Run(1, {1});
  Run(2, {0});
  InStream(0, {0, 1, 2});
  // Each word masks the stages in which the phase does not run. Phase A runs in stages 0 and 2,
  // leaving bit 1; phase B runs in stage 1, leaving bits 0 and 2. Phase C runs nowhere and gets 0,
  // not 0b111.
  EXPECT_EQ(Translator().GetandSetPhaseOtherStages(534), (UIntArray{0b010, 0b101, 0}));
  const QStringList warnings = WarningLines();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].endsWith(QStringLiteral(" - Phase C, ") + Text(41533)))
      << warnings[0].toStdString();
}

TEST_F(StageItemsTest, StreamsSharingAPhaseKeepBothMasksAndTheHighestSharedPhaseIsNamed) {
  Build(4, 2, 2);
  Run(0, {0, 1, 3});
  Run(1, {1, 2, 3});
  InStream(0, {0});
  InStream(1, {1});
  // Phases B and D run in both streams. Their bits stay in both masks, and the single error names
  // only D, the higher of the two.
  EXPECT_EQ(Translator().GetandSetStreamPhases(540), (UIntArray{0b1011, 0b1110}));
  const QStringList errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" - Phase D, ") + Text(41536))) << errors[0].toStdString();
}

TEST_F(StageItemsTest, AStreamWithoutStagesIsAnError) {
  Build(1, 2, 2);
  InStream(0, {0, 1});
  EXPECT_EQ(Translator().GetandSetStreamStages(539), (UIntArray{0b11, 0}));
  const QStringList errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].endsWith(Text(41534)));
}

// A stage is in a stream or not: an entry of "Stage In:" other than 0 or 1,
// which only a hand-edited file holds and the Stages in Streams screen never
// writes, is an error line naming the item, the stream, the stage, the
// value and the range, and the stage gets no bit.
TEST_F(StageItemsTest, AStageInEntryOtherThanZeroOrOneIsAnErrorAndNoBit) {
  // The value 2 has its lowest bit clear and 255 has it set, so neither a test of that bit nor a
  // test for non-zero would treat both as invalid.
  for (const int entry : {2, 255}) {
    SCOPED_TRACE(entry);
    CTTranslate::ClearReportTexts();
    // Build appends, so the document is closed and created afresh for each value; without this the
    // second pass would add to the first one's stages and streams.
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    SetController("Vimbo", "KX512 ISS 25");
    Build(1, 3, 2);
    InStream(0, {0, 1});
    InStream(1, {2});
    // The setter takes the odd value and returns 0; the range is checked when the item is
    // translated.
    ASSERT_EQ(Stream(1).SetStage(1, std::uint8_t(entry)), 0);
    EXPECT_EQ(Translator().GetandSetStreamStages(539), (UIntArray{0b011, 0b100}));
    EXPECT_EQ(ErrorLines(),
              QStringList{QStringLiteral("Stages Configured for each Stream, stream 1, stage 1 - %1 "
                                         "cannot be sent to the controller: it must be from 0 to 1.")
                              .arg(entry)});
  }
}

TEST_F(StageItemsTest, AStandAloneStreamRevertingToNoTrafficPhaseIsWarned) {
  Build(4, 2, 2);
  // Type number 1 is made pedestrian and 2 traffic, so phases A and D are traffic phases and B and
  // C pedestrian ones.
  CDLampSequence::GetSequence(1)->SetPedestrian();
  CDLampSequence::GetSequence(2)->SetTraffic();
  CDPhases::GetPhase(0)->SetTypeNo(2);
  CDPhases::GetPhase(1)->SetTypeNo(1);
  CDPhases::GetPhase(2)->SetTypeNo(1);
  CDPhases::GetPhase(3)->SetTypeNo(2);
  Run(0, {0});
  Run(1, {1, 2});
  InStream(0, {0});
  InStream(1, {1});
  Stream(0).SetStandalonePedestrian(1);
  Stream(1).SetStandalonePedestrian(1);
  Stream(0).SetStageArtRev(0, 1);  // stage 0 runs the traffic phase A
  Stream(1).SetStageArtRev(1, 1);  // stage 1 runs pedestrian phases only
  // The first word masks the phases reverted to and the second the stages. Both stages keep their
  // bit; stream 1 is only warned, and its text is split because it holds line breaks of its own.
  EXPECT_EQ(Translator().GetandSetArterialReversion(557), (UIntArray{0, 0b11}));
  EXPECT_EQ(WarningLines(), QStringList(StreamText(41612, 1).split(QStringLiteral("\r\n"))));
  // Reverting to a traffic phase of its own stage instead: phase D.
  Run(1, {3});
  // Stage 1 now runs phase D as well. Moving stream 1's reversion from the stage to that phase
  // clears bit 1 of the stage word and sets bit 3 of the phase word. The old warning must be
  // cleared, or it would still be listed.
  Stream(1).SetStageArtRev(1, 0);
  Stream(1).SetPhaseArtRev(3, 1);
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetArterialReversion(557), (UIntArray{0b1000, 0b01}));
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(StageItemsTest, StageDemandFlagsGiveStageMasks) {
  Build(1, 3, 1);
  for (int s = 1; s < 3; ++s) Stage(s).SetUnlDemToStartMaxs(0);  // on by default
  Stage(0).SetUnlDemToStartMaxs(1);
  Stage(1).SetDemandedOnStartUp(1);
  Stage(2).SetDemandedOnLeavingManOrFT(1);
  Stage(2).SetExceptionalStage(1);
  CTStage& stage = Translator();
  // The selector picks the flag and bit n stands for stage n. Stage 2 carries two flags, so 0b100
  // comes back for both selector 2 and selector 3.
  EXPECT_EQ(stage.GetandSetDemands(536, 0), 0b001u);
  EXPECT_EQ(stage.GetandSetDemands(537, 1), 0b010u);
  EXPECT_EQ(stage.GetandSetDemands(538, 2), 0b100u);
  EXPECT_EQ(stage.GetandSetDemands(925, 3), 0b100u);
}

TEST_F(StageItemsTest, ReserveStateItemsCollectTheStreamsFromNewFirmware) {
  Build(1, 3, 3);
  // These three settings belong to the class and not to one stream, so the test resets them at its
  // end to keep them out of later tests.
  CDStream::SetShutdownOnTimeout(1);
  CDStream::SetLimitedTimeModeTimeout(20);
  CDStream::SetReserveModeTimeout(30);
  Stream(1).SetPTOnEFCFail(1);
  Stream(0).SetGoToSwitchedOffStage(1);
  Stream(2).SetGoToSwitchedOffStage(1);
  Stream(0).SetLimitedTimeMode(1);
  Stream(1).SetLimitedTimeMode(2);
  Stream(2).SetReserveMode(1);
  Stream(1).SetReserveMode(2);
  Site().SetLinkedFTReqd(1);
  EXPECT_EQ(Translator().GetandSetReserveData(246), kNoBytes);
  EXPECT_EQ(Translator().GetandSetStreamModes(921), kNoBytes);
  SetController("Vimbo", "47514 ISS 1");
  // The values 20 and 30 are the two timeouts, and the last byte masks the streams set by
  // SetPTOnEFCFail. In item 921, 0b101 holds the streams that go to the switched off stage; modes
  // 1 and 2 have masks of their own, so stream 0 with limited time mode 1 gives 0b001 and stream 2
  // with reserve mode 1 gives 0b100.
  EXPECT_EQ(Translator().GetandSetReserveData(246), (ByteArray{1, 0, 0, 0, 20, 30, 0b010}));
  EXPECT_EQ(Translator().GetandSetStreamModes(921), (ByteArray{1, 0b101, 0b001, 0b100, 0b010, 0b010}));
  CDStream::ResetStreamWideSettings();
}

TEST_F(StageItemsTest, ExtendedAllRedMovesSplitByTheirBits) {
  Build(1, 3, 1);
  // The object exists before the first call, so the empty result comes from the flag and not from
  // absent data.
  CDStgToStgMoves::GetInstance();
  EXPECT_EQ(Translator().GetandSetAllRedIgnExt(549, 0), kNoWords);  // the facility is off
  Site().SetExtendAllRedReqd(1);
  // The selector picks one bit of each move's value, and the result has a word per stage left and
  // a bit per stage entered. The 1 from stage 0 to 1 shows only under selector 0, the 6 from 0 to
  // 2 under selectors 1 and 2, and the 7 from 2 to 0 under all three.
  CDStgToStgMoves& moves = *CDStgToStgMoves::GetInstance();
  moves.SetAt(0, 1, 1);
  moves.SetAt(0, 2, 6);
  moves.SetAt(2, 0, 7);
  EXPECT_EQ(Translator().GetandSetAllRedIgnExt(549, 0), (UIntArray{0b010, 0, 0b001}));
  EXPECT_EQ(Translator().GetandSetAllRedIgnExt(550, 1), (UIntArray{0b100, 0, 0b001}));
  EXPECT_EQ(Translator().GetandSetAllRedIgnExt(551, 2), (UIntArray{0b100, 0, 0b001}));
}

// ---------------------------------------------------------------- moves

TEST_F(StageItemsTest, ModeSetsNumberTheirModesAndALaterSetWins) {
  Build(1, 2, 1);
  CDProAltIgnore::GetSet(0)->SetAppliesToVA(1);
  CDProAltIgnore::GetSet(0)->SetAppliesToCLF(1);
  CDProAltIgnore::GetSet(2)->SetAppliesToCLF(1);
  CDProAltIgnore::GetSet(3)->SetAppliesToMOVA(1);
  CDProAltIgnore::GetSet(3)->SetAppliesToFT(1);
  // Entries are indexed by mode and hold the set's index plus one, with 0 for no set. Set 0 gives
  // 1 to the three VA entries. Entry 3, for CLF, is claimed by sets 0 and 2 and ends as 3, because
  // the later set overwrites. Set 3 gives 4 to entry 1 for fixed time and, with 32 entries, to
  // entry 16.
  ByteArray old(16, 0);
  old[2] = old[9] = old[14] = 1;
  old[3] = 3;
  old[1] = 4;
  EXPECT_EQ(Translator().GetandSetModeSets(545), old);  // no entry 16 for MOVA
  SetController("Vimbo", "47514 ISS 1");
  ByteArray current = old;
  current.resize(32, 0);
  current[16] = 4;
  EXPECT_EQ(Translator().GetandSetModeSets(545), current);
}

TEST_F(StageItemsTest, FixedTimeMovesAreWrittenOnlyForAPelko) {
  Build(1, 3, 1);
  CDProAltIgnore& set = *CDProAltIgnore::GetSet(0);
  set.SetAppliesToFT(1);
  set.SetAt(0, 1, CDProAltIgnore::kProhibited);
  set.SetAt(2, 2, 1);
  EXPECT_EQ(Translator().GetandSetProAltIgnore(548, 0), kNoBytes);
  SetController("Pelko", "KX512 ISS 25");
  // Each of the three stages has a row of 32 bytes, and 255 marks a move without an entry. The
  // move from stage 2 to 2 therefore lies at 2 * 32 + 2 = 66.
  ByteArray expected(96, 255);
  expected[1] = CDProAltIgnore::kProhibited;
  expected[2 * 32 + 2] = 1;
  EXPECT_EQ(Translator().GetandSetProAltIgnore(548, 0), expected);
  set.SetAppliesToFT(0);
  set.SetAppliesToHC(1);
  SetController("Vimbo", "KX512 ISS 25");
  EXPECT_EQ(Translator().GetandSetProAltIgnore(548, 0), expected);
}

// ---------------------------------------------------------------- stream data

TEST_F(StageItemsTest, OldFirmwareEmptiesStandAloneStreamItemsAndSaysSo) {
  SetController("Vimbo", "KX512 ISS 5");
  Build(1, 2, 2);
  Stream(1).SetStandalonePedestrian(1);
  // The setter takes the value first and then the index, so stream 0 gets 9 at index 1. Item 36
  // with selector 3 reads that index. Its neighbours 35 and 37 have nothing to lose on the old
  // firmware and so stay silent.
  ASSERT_EQ(Stream(0).SetPV1Time(9, 1), 0);
  CTStage& stage = Translator();
  EXPECT_EQ(stage.GetandStoreStreamData(523, 2), kNoBytes);
  EXPECT_EQ(ErrorLines(), (QStringList{StreamText(41594, 1), kNotSupported}));
  const struct {
    unsigned item;
    int type;
    bool reported;
  } links[] = {{35, 2, false}, {36, 3, true}, {37, 4, false}};
  for (const auto& l : links) {
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(stage.GetandStoreStreamPelTimesData(l.item, l.type), kNoBytes) << l.item;
    const QStringList expected =
        l.reported ? QStringList{StreamText(41601, 0), kNotSupported} : QStringList{};
    EXPECT_EQ(ErrorLines(), expected) << l.item;
  }
  SetController("Vimbo", "KX512 ISS 6");
  EXPECT_EQ(Translator().GetandStoreStreamData(523, 2), (ByteArray{0, 1}));
  EXPECT_EQ(Translator().GetandStoreStreamPelTimesData(36, 3), (ByteArray{9, 0}));
}

// "Standalone Pedestrian:" is a flag: another value, only from a hand-edited
// file, is an error line naming the item, the stream, the value and the
// range, and the stream's byte is 0.
TEST_F(StageItemsTest, AStandAloneFlagOtherThanZeroOrOneIsAnErrorAndAZeroByte) {
  Build(1, 2, 3);
  Stream(0).SetStandalonePedestrian(1);
  for (const int flag : {2, 255}) {
    SCOPED_TRACE(flag);
    CTTranslate::ClearReportTexts();
    Stream(2).SetStandalonePedestrian(std::uint8_t(flag));
    EXPECT_EQ(Translator().GetandStoreStreamData(523, 2), (ByteArray{1, 0, 0}));
    EXPECT_EQ(
        ErrorLines(),
        QStringList{QStringLiteral("Stream Type Intersection or Stand Alone, stream 2 - %1 cannot be sent to "
                                   "the controller: it must be from 0 to 1.")
                        .arg(flag)});
  }
}

TEST_F(StageItemsTest, APartTimeOffStageOfNoneIsInvalid) {
  Build(1, 2, 2);
  InStream(0, {1});
  InStream(1, {0});
  Site().SetPTReqd(1);
  Stream(0).SetPartTimeOffStage(1);
  Stream(1).SetPartTimeOffStage(255);
  // A stage of 255 is not passed on: the byte becomes 0 and the error names the stream. Once the
  // facility is off, the same data gives an empty item.
  EXPECT_EQ(Translator().GetandStoreStreamData(559, 1), (ByteArray{1, 0}));
  const QStringList errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" - Stream 1, ") + Text(41561))) << errors[0].toStdString();
  Site().SetPTReqd(0);
  EXPECT_EQ(Translator().GetandStoreStreamData(559, 1), kNoBytes);
}

TEST_F(StageItemsTest, PelicanTimesLieAtTheirStreamsPlace) {
  SetController("Vimbo", "KX512 ISS 6");
  Build(1, 1, 2);
  ASSERT_EQ(Stream(1).SetPedARTime(7, 4), 0);
  ASSERT_EQ(Stream(1).SetPedITTime(3, 0), 0);
  // Stream 1's all-red times start at 5, five bytes per stream, so index 4 lies at 1 * 5 + 4 = 9.
  // The intergreens take four bytes per stream, which puts its index 0 at 4.
  ByteArray allRed(10, 0);
  allRed[9] = 7;
  ByteArray intergreens(8, 0);
  intergreens[4] = 3;
  EXPECT_EQ(Translator().GetandStoreStreamPelTimesData(74, 0), allRed);
  EXPECT_EQ(Translator().GetandStoreStreamPelTimesData(436, 1), intergreens);
  SetController("Vimbo", "KX512 ISS 5");
  EXPECT_EQ(Translator().GetandStoreStreamPelTimesData(74, 0), kNoBytes);
  EXPECT_EQ(ErrorLines(), (QStringList{StreamText(41597, 1), kNotSupported}));
}

TEST_F(StageItemsTest, AStandAloneStreamNamesItsFirstVehicleAndPedestrianPhases) {
  SetController("Vimbo", "KX512 ISS 6");
  Build(2, 1, 2);
  CDLampSequence::GetSequence(2)->SetTraffic();
  CDPhases::GetPhase(1)->SetTypeNo(2);
  Run(0, {1});
  InStream(0, {0});
  Stream(0).SetStandalonePedestrian(1);
  // Phase 1 is the traffic phase of stream 0's only stage, so its index is sent. Stream 1 is not
  // stand alone and gets 0 without a report. Stream 0 has no pedestrian phase, so for item 655 its
  // 0 comes with an error.
  EXPECT_EQ(Translator().GetandStoreStreamData(656, 3), (ByteArray{1, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_EQ(Translator().GetandStoreStreamData(655, 4), (ByteArray{0, 0}));
  EXPECT_EQ(ErrorLines(), (QStringList{StreamText(41594, 0), Text(41596)}));
}

// ---------------------------------------------------------------- linked fixed time, fixed time, step-on

TEST_F(StageItemsTest, LinkedFixedTimeWithoutDataGivesZeroTimesAndAWarning) {
  Build(1, 2, 1);
  Site().SetLinkedFTReqd(1);
  CDFixedTimeSteps::GetInstance();
  CTStage& stage = Translator();
  EXPECT_EQ(stage.GetandSetLinkedFT(56, 0), ByteArray(32, 0));
  // An unused cell is 255, while an unused time is 0. One warning is expected across both calls,
  // not one for each item.
  EXPECT_EQ(stage.GetandSetLinkedFT(746, 1), ByteArray(32, 255));
  EXPECT_EQ(WarningLines(), QStringList{Text(42418)});
  EXPECT_EQ(stage.GetandSetLinkedFT(747, 2), (ByteArray{0, 0}));
  EXPECT_EQ(stage.GetandSetLinkedFT(554, 3), kNoBytes);
}

TEST_F(StageItemsTest, ALinkedCellOutsideItsStreamIsListedAndStillWritten) {
  Build(1, 3, 2);
  InStream(0, {0, 1});
  InStream(1, {2});
  Site().SetLinkedFTReqd(1);
  CDFixedTimeSteps& steps = *CDFixedTimeSteps::GetInstance();
  steps.SetAt(0, 0, 0);
  steps.SetAt(0, 4, 1);
  steps.SetAt(1, 3, 0);  // stage 0 is in stream 0
  steps.SetAt(1, 5, 2);
  // Rows of 32 steps follow each other by stream, so stream 1's step 3 lies at 35. The stage that
  // belongs to the other stream is reported under a heading line but keeps its place in the array.
  ByteArray expected(64, 255);
  expected[0] = 0;
  expected[4] = 1;
  expected[32 + 3] = 0;
  expected[32 + 5] = 2;
  CTStage& stage = Translator();
  EXPECT_EQ(stage.GetandSetLinkedFT(746, 1), expected);
  EXPECT_EQ(ErrorLines(), (QStringList{Text(42276), StringTable::Instance().Format(42275, {3, 1, 0, 1})}));
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_EQ(stage.GetandSetLinkedFT(747, 2), (ByteArray{4, 0}));
}

// No next stage (255) goes as 0; a next stage past the junction's stages
// (only from a hand-edited file: the Fixed Time screen refuses it) also goes
// as 0 but is an error line, not sent as stage 0 silently.
TEST_F(StageItemsTest, FixedTimeNextStagesPastTheStagesAreZero) {
  Build(1, 4, 1);
  CDFixedTime& fixedTime = *CDFixedTime::GetInstance();
  ASSERT_EQ(fixedTime.SetNextStage(0, 2), 0);
  ASSERT_EQ(fixedTime.SetNextStage(1, 40), 0);
  ASSERT_EQ(fixedTime.SetNextStage(2, 0), 0);
  ASSERT_EQ(fixedTime.SetNextStage(3, 255), 0);
  ASSERT_EQ(fixedTime.SetTime(1, 12), 0);
  // The three zeros have different origins: row 1 is the refused 40, row 2 a real move to stage 0,
  // and row 3 has no next stage. Only row 1 is reported.
  EXPECT_EQ(Translator().GetandSetLinkedFT(554, 3), (ByteArray{2, 0, 0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(554) +
                                      ", row 1 - 40 cannot be sent to the controller: it must be a stage of "
                                      "the stream of stage 1 other than itself (0, 2, 3), or 255 for none."});
  CTTranslate::ClearReportTexts();
  ASSERT_EQ(fixedTime.SetNextStage(1, 3), 0);
  EXPECT_EQ(Translator().GetandSetLinkedFT(554, 3), (ByteArray{2, 3, 0, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  ASSERT_EQ(fixedTime.SetNextStage(1, 40), 0);
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetLinkedFT(56, 0), (ByteArray{0, 12, 0, 0}));
  // With this flag on, the KX512 firmware gets no next stages, while 47514 still gets them, with
  // the 40 again sent as 0.
  Site().SetFTToCurMaxReqd(1);
  EXPECT_EQ(Translator().GetandSetLinkedFT(554, 3), kNoBytes);
  SetController("Vimbo", "47514 ISS 1");
  EXPECT_EQ(Translator().GetandSetLinkedFT(554, 3), (ByteArray{2, 0, 0, 0}));
}

TEST_F(StageItemsTest, EachStepOnWordHoldsTheStagesOfItsStep) {
  Build(1, 4, 2);
  Site().SetMSOReqd(1);
  CDManStepOn& stepOn = *CDManStepOn::GetInstance();
  stepOn.SetAt(0, 0, 1);
  stepOn.SetAt(1, 0, 3);
  stepOn.SetAt(0, 2, 0);
  ASSERT_EQ(stepOn.SetStepTime(2, 9), 0);
  Stream(0).SetAllRedStage(2);
  // A word belongs to a step and is shared by the streams: at step 0, stream 0 gives stage 1 and
  // stream 1 gives stage 3, which makes 0b1010. The last step, 2, is the highest step with a
  // stage.
  UIntArray steps(32, 0);
  steps[0] = 0b1010;
  steps[2] = 0b0001;
  CTStage& stage = Translator();
  EXPECT_EQ(stage.GetandSetManStepOn(752, 0), steps);
  EXPECT_EQ(stage.GetandSetManStepOn(753, 1), (UIntArray{0b100}));
  EXPECT_EQ(stage.GetandSetManStepOnLastStep(754), (ByteArray{2, 0}));
  EXPECT_EQ(stage.GetandSetManStepOnTimes(341)[2], 9);
  EXPECT_TRUE(ErrorLines().isEmpty());
  Site().SetMSOReqd(0);
  EXPECT_EQ(stage.GetandSetManStepOn(752, 0), kNoWords);
}

// A step-on or all-red stage past the junction's stages, the masks' 32 bits
// included (only from a hand-edited file), is an error line and no bit; 255
// is no stage.
TEST_F(StageItemsTest, StepOnStagesPastTheMaskAreErrorsNotBits) {
  Build(1, 4, 2);
  Site().SetMSOReqd(1);
  CDManStepOn& stepOn = *CDManStepOn::GetInstance();
  stepOn.SetAt(0, 0, 1);
  // Shifted into a 32-bit mask, 40 and 33 have no bit of their own, and wrapped round they would
  // name stages 8 and 1. Both are also past the last stage, 3, which is the limit the error gives.
  stepOn.SetAt(1, 0, 40);
  stepOn.SetAt(1, 1, 255);
  Stream(0).SetAllRedStage(33);
  Stream(1).SetAllRedStage(255);
  CTStage& stage = Translator();
  UIntArray steps(32, 0);
  steps[0] = 0b10;
  EXPECT_EQ(stage.GetandSetManStepOn(752, 0), steps);
  EXPECT_EQ(stage.GetandSetManStepOn(753, 1), (UIntArray{0}));
  const QString range =
      QStringLiteral(" cannot be sent to the controller: it must be from 0 to 3, or 255 for none.");
  EXPECT_EQ(ErrorLines(), (QStringList{GetItemIdDescription(752) + ", stream 1, step 0 - 40" + range,
                                       GetItemIdDescription(753) + ", stream 0 - 33" + range}));
}

}  // namespace

// The walk stores each stage item with the selector and writer its map entry names.
class StageItemWalkTest : public TranslationTest {
 protected:
  // This firmware is one for which the mode set, stream mode and reserve items are written in
  // full, which the size checks at the end need.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 1")));
    MakeCleanConfiguration();  // with two stages
    for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }

  // An item that was not stored gives an empty array, which matches none of the payloads expected
  // below.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // Words are laid out lowest byte first, so 0b10 becomes 02 00 00 00.
  static QByteArray Dwords(std::initializer_list<std::uint32_t> words) {
    QByteArray data;
    for (std::uint32_t w : words)
      for (int b = 0; b < 4; ++b) data += char((w >> (8 * b)) & 0xFF);
    return data;
  }
};

TEST_F(StageItemWalkTest, EachStageItemGetsItsOwnSelectorAndWriter) {
  CDStage& first = *CDStages::GetStage(0);
  CDStage& second = *CDStages::GetStage(1);
  ASSERT_EQ(first.SetPhase(0, 1), 0);
  ASSERT_EQ(second.SetPhase(1, 1), 0);
  ASSERT_EQ(second.SetFixedPhase(1, 1), 0);
  // Only stage 1 is added; stage 0 is already in the stream from the clean configuration, which is
  // why item 539 expects 0b11.
  ASSERT_EQ(CDStreams::GetStream(0)->SetStage(1, 1), 0);
  ASSERT_EQ(CDStreams::GetStream(0)->SetStartUpStage(1), 0);
  for (CDStage* stage : {&first, &second}) stage->SetUnlDemToStartMaxs(0);
  for (int p = 0; p < 2; ++p) {  // on by default
    CDPhases::GetPhase(p)->SetUnlDemStartMaxs(0);
    CDPhases::GetPhase(p)->SetDemandedOnStrtUp(0);
  }
  CDPhases::GetPhase(1)->SetDemandedOnStrtUp(1);
  second.SetDemandedOnStartUp(1);
  first.SetExceptionalStage(1);
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  // The data differs from item to item as far as it can, so that a swapped selector shows up. Item
  // 534 gives phase A the other stage 1 and phase B the other stage 0, the reverse of item 555,
  // which lists each stage's own phases.
  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {537, Dwords({0b10, 0b10})}, {536, Dwords({0, 0})},         {925, Dwords({0b01})},
      {539, Dwords({0b11})},       {540, Dwords({0b11})},         {555, Dwords({0b01, 0b10})},
      {556, Dwords({0, 0b10})},    {534, Dwords({0b10, 0b01})},   {596, QByteArray("\x01\x00", 2)},
      {604, QByteArray(2, '\0')},  {558, QByteArray(1, char(1))},
  };
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item), c.payload) << c.item;
  EXPECT_EQ(Payload(545).size(), 32);
  EXPECT_EQ(Payload(921).size(), 6);
  EXPECT_EQ(Payload(246).size(), 7);
}

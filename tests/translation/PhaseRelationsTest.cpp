/*
 * Checks the items that describe how phases relate: conflicts, opposition, amber monitoring,
 * correspondence, switched signs, delays, all-red extensions and demands to consider. The first
 * fixtures fill the data model singletons, ask CTPhase or CTStage for one item by number and
 * selector, and compare the array and the report lines. Firmware often decides an item's length or
 * whether it exists, so a controller is chosen before an item is asked for. Phases and stages must
 * be added before relations between them are set. The last fixture runs a whole translation and
 * reads the stored payloads, to prove that each item number is paired with the right selector.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "translation/Phase.h"
#include "translation/Stage.h"

namespace {

// Tests start from a KX512 issue 6 controller and the mandatory objects, and add their own phases.
// Those that need another firmware switch it before asking for the item.
class PhaseRelationsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX512 ISS 6");
    // This call returns a false value on success, unlike the setters around it.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  // The stage and phase translators are singletons outside the base fixture, so they are removed
  // before its own clean-up.
  void TearDown() override {
    CTStage::DeleteInstance();
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one.
  static CTPhase& Translator() {
    // Each call deletes the previous translator, so a reference kept from an earlier call, or to
    // an array inside it, is dead afterwards. Tests that need one translator for several queries
    // keep the reference and do not call this again.
    CTPhase::DeleteInstance();
    return *CTPhase::GetInstance();
  }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDOppConPhases& OppCon() { return *CDOppConPhases::GetInstance(); }
  static CDInterGreens& Intergreens() { return *CDInterGreens::GetInstance(); }
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(General().SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(General().SetConType(QString::fromLatin1(firmware)));
  }
  // Real phases are added before dummy ones. Indexes count from 0, so phase A is 0 and is bit 0 in
  // the masks.
  static void AddPhases(int real, int dummy = 0) {
    for (int p = 0; p < real; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int p = 0; p < dummy; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // Every pair of the real phases without an intergreen or a relation.
  static void ClearRelations() {
    // The loops cover only the phases that exist now, so AddPhases has to come first. An
    // intergreen of 255 means none, whereas 0 would be a time.
    for (int j = 0; j < CDPhases::NumRealPhases(); ++j)
      for (int k = 0; k < CDPhases::NumRealPhases(); ++k) {
        Intergreens().SetAt(j, k, 255);
        OppCon().SetAt(j, k, 0);
      }
  }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // The lines are built only once; building them again at a later call could lose the names and
    // uses a test has given them.
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    return io;
  }
  static QString Text(int id) { return LoadText(id); }
};

// An empty array means the item has no content for this setup. That differs from an array of
// zeros, and the tests keep the two apart.
const UIntArray kNoWords;
const ByteArray kNoBytes;

// ---------------------------------------------------------------- conflicts and opposing phases

TEST_F(PhaseRelationsTest, ACellOfThreeIsBothAConflictAndAnOpposition) {
  AddPhases(3);
  ClearRelations();
  // In a cell, 1 is opposition, 2 is conflict and 3 is both. Cell (0, 2) therefore sets bit 2 of
  // word 0 in both items, (1, 0) only bit 0 of conflict word 1, and (2, 1) only bit 1 of
  // opposition word 2.
  OppCon().SetAt(0, 2, 3);
  OppCon().SetAt(1, 0, 2);
  OppCon().SetAt(2, 1, 1);
  EXPECT_EQ(Translator().GetandSetConOppPhases(532, 0), (UIntArray{0b100, 0b001, 0}));
  EXPECT_EQ(Translator().GetandSetConOppPhases(533, 1), (UIntArray{0b100, 0, 0b010}));
}

TEST_F(PhaseRelationsTest, NewFirmwareGivesThirtyTwoConflictWordsWithZeroBeyondThePhases) {
  // With this firmware the conflict items have a fixed 32 words. The opposition item keeps one
  // word a phase: two real and one dummy make 3.
  SetController("Vimbo", "47514 ISS 1");
  AddPhases(2, 1);
  ClearRelations();
  OppCon().SetAt(0, 1, 2);
  OppCon().SetAt(1, 0, 2);
  // The two times differ, which is allowed: the balance check asks only that both directions have
  // one.
  Intergreens().SetAt(0, 1, 5);
  Intergreens().SetAt(1, 0, 6);
  UIntArray conflicts(32, 0);
  conflicts[0] = 0b10;
  conflicts[1] = 0b01;
  EXPECT_EQ(Translator().GetandSetConOppPhases(532, 0), conflicts);
  EXPECT_EQ(Translator().GetandSetConOppPhases(533, 1).size(), 3u);
  EXPECT_EQ(Translator().GetandSetConflictTable(808), conflicts);
  EXPECT_TRUE(ErrorLines().isEmpty()) << CTTranslate::GetErrorText().toStdString();
}

// ---------------------------------------------------------------- conflict table

TEST_F(PhaseRelationsTest, AnIntergreenOneWayIsOneImbalanceAndTheTableStaysZero) {
  AddPhases(2);
  ClearRelations();
  OppCon().SetAt(0, 1, 2);
  OppCon().SetAt(1, 0, 2);
  // Only A to B has a time. The pair gives one 41609 line for the imbalance, not one for each
  // direction, and one 41610 line for the mismatch with the conflict cells.
  Intergreens().SetAt(0, 1, 5);
  EXPECT_EQ(Translator().GetandSetConflictTable(808), (UIntArray{0, 0}));
  EXPECT_EQ(ErrorLines(), (QStringList{Text(41609), Text(41610)}));
}

TEST_F(PhaseRelationsTest, AnIntergreenOnAnOpposingOnlyCellDoesNotMatchTheConflicts) {
  AddPhases(2);
  ClearRelations();
  // The times balance, so 41609 stays away. A cell of 1 is no conflict, however, so each of the
  // two directions gives its own 41610 line.
  OppCon().SetAt(0, 1, 1);
  OppCon().SetAt(1, 0, 1);
  Intergreens().SetAt(0, 1, 5);
  Intergreens().SetAt(1, 0, 5);
  EXPECT_EQ(Translator().GetandSetConflictTable(808), (UIntArray{0, 0}));
  EXPECT_EQ(ErrorLines(), (QStringList{Text(41610), Text(41610)}));
  EXPECT_TRUE(Text(41610).contains(QStringLiteral("conflict  check")));
}

TEST_F(PhaseRelationsTest, OnStreetTheConflictTableIsEmptyAndUnchecked) {
  AddPhases(2);
  ClearRelations();
  // A one-way time like this is an error in the tests above, so the empty error list shows that
  // the check was not run.
  Intergreens().SetAt(0, 1, 5);
  Site().SetOnStreetConfig(1);
  EXPECT_EQ(Translator().GetandSetConflictTable(808), kNoWords);
  bool conflicting = true;
  // GetInstance keeps the translator that has just been asked for the table; Translator would
  // replace it. A result of 0 means that there is no table to answer from.
  EXPECT_EQ(CTPhase::GetInstance()->IsPhaseConflict(0, 1, conflicting), 0);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(PhaseRelationsTest, ConflictQueriesAfterTheWalkAddNoLinesAndAgreeWithTheTable) {
  AddPhases(3);
  ClearRelations();
  OppCon().SetAt(0, 1, 2);
  Intergreens().SetAt(0, 1, 5);  // nothing back: unbalanced
  // One translator serves the table and all the queries, since the test is about the result being
  // kept.
  CTPhase& phase = Translator();
  EXPECT_EQ(phase.GetandSetConflictTable(808), (UIntArray{0, 0, 0}));
  const QString errors = CTTranslate::GetErrorText();
  ASSERT_FALSE(errors.isEmpty());
  for (int n = 0; n < 100; ++n) {
    bool conflicting = true;
    // The loop goes round the pairs A-B, B-C and C-A. The result is 1 because a table exists, and
    // the answer is false because the unbalanced pair left it at zero.
    EXPECT_EQ(phase.IsPhaseConflict(n % 3, (n + 1) % 3, conflicting), 1);
    EXPECT_FALSE(conflicting);
  }
  EXPECT_EQ(CTTranslate::GetErrorText(), errors);
}

TEST_F(PhaseRelationsTest, ConflictQueriesReadTheBalancedTableAndNothingPastIt) {
  AddPhases(3);
  ClearRelations();
  // Both directions are set, since a one-way pair would leave the table at zero. The cells hold 3,
  // which must count as a conflict as well as an opposition.
  for (auto [j, k] : {std::pair{0, 2}, std::pair{2, 0}}) {
    OppCon().SetAt(j, k, 3);
    Intergreens().SetAt(j, k, 4);
  }
  CTPhase& phase = Translator();
  // Indexes outside the junction, negative ones included, are answered with "no conflict" and not
  // refused. 40 is also past the 32 bits of a mask word, so it must be caught before any shift.
  const struct {
    int a, b;
    int result;
    bool conflicting;
  } cases[] = {{0, 2, 1, true},  {2, 0, 1, true},    {0, 1, 1, false},  {1, 2, 1, false},
               {3, 0, 1, false}, {200, 0, 1, false}, {-1, 0, 1, false}, {0, 40, 1, false}};
  for (const auto& c : cases) {
    // Starting from the opposite of the expected answer makes a query that leaves the argument
    // unwritten fail.
    bool conflicting = !c.conflicting;
    EXPECT_EQ(phase.IsPhaseConflict(c.a, c.b, conflicting), c.result) << c.a << "," << c.b;
    EXPECT_EQ(conflicting, c.conflicting) << c.a << "," << c.b;
  }
  // Asked first, the table is made once: item 808 adds nothing more and gives the same masks.
  EXPECT_EQ(phase.GetandSetConflictTable(808), (UIntArray{0b100, 0, 0b001}));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// ---------------------------------------------------------------- amber conflicts

TEST_F(PhaseRelationsTest, AmberConflictMonitoringOffIsWarned) {
  SetController("Vimbo", "KX513 ISS 1");
  AddPhases(1);
  // With monitoring off the item still has its word, but as 0 and with a warning.
  OppCon().SetAmberConflict(0);
  EXPECT_EQ(Translator().GetandSetYellowConflicts(878), (UIntArray{0}));
  EXPECT_EQ(WarningLines(), QStringList{Text(42277)});
}

TEST_F(PhaseRelationsTest, TrafficPhasesWhoseSequenceTimesTheAmberAreListedOnce) {
  SetController("Vimbo", "KX513 ISS 1");
  AddPhases(4);
  OppCon().SetAmberConflict(1);
  CDLampSequence::GetSequence(1)->SetTraffic();
  CDLampSequence::GetSequence(1)->SetAmberIsWait(2);
  CDLampSequence::GetSequence(2)->SetTraffic();
  CDLampSequence::GetSequence(2)->SetAmberIsWait(0);
  // A and C use slot 1, whose amber setting is 2, and B and D use slot 2, with 0. Only B and D
  // reach the mask, as bits 1 and 3, and A and C share one warning.
  const int sequenceSlot[] = {1, 2, 1, 2};
  for (int p = 0; p < 4; ++p) CDPhases::GetPhase(p)->SetTypeNo(std::uint8_t(sequenceSlot[p]));
  EXPECT_EQ(Translator().GetandSetYellowConflicts(878), (UIntArray{0b1010}));
  EXPECT_EQ(WarningLines(), QStringList{StringTable::Instance().Format(41976, {QStringLiteral("A,C")})});
}

TEST_F(PhaseRelationsTest, YellowConflictsByFirmware) {
  const struct {
    const char* firmware;
    // 0 means that the item is empty for that firmware, not that its mask is zero.
    std::size_t words;
  } cases[] = {{"KX512 ISS 25", 0}, {"KX513 ISS 1", 1}, {"47514 ISS 1", 1}};
  AddPhases(2);
  OppCon().SetAmberConflict(1);
  for (const auto& c : cases) {
    SetController("Vimbo", c.firmware);
    EXPECT_EQ(Translator().GetandSetYellowConflicts(878).size(), c.words) << c.firmware;
  }
}

// ---------------------------------------------------------------- correspondence and switched signs

class CorrespondenceTest : public PhaseRelationsTest {
 protected:
  // Three real phases; switched sign S1 on the amber drive of phase C.
  void SetUp() override {
    // The base has to create the mandatory objects before phases can be added, and the phases must
    // be there before a drive of phase C is used.
    PhaseRelationsTest::SetUp();
    AddPhases(3);
    Site().SetNoSwitchedSigns(1);
    // Drives run three to a phase with amber second, so phase C, index 2, has its amber at 3 * 2 +
    // 1 = 7.
    CDAspectDrive* amberOfC = Io().m_aspectDrives.GetAspectDrive(3 * 2 + 1);
    ASSERT_NE(amberOfC, nullptr);
    ASSERT_TRUE(amberOfC->SetUse(QStringLiteral("S1")));
  }
  static std::uint32_t Word(unsigned item, int kind) {
    const UIntArray& words = Translator().GetandSetCorrespondence(item, kind);
    EXPECT_EQ(words.size(), 1u) << item;
    // An empty item gives a value that no test expects, so the comparison fails without reading
    // past the end.
    return words.empty() ? 0xDEADu : words[0];
  }
};

TEST_F(CorrespondenceTest, ASignOnAnAmberDriveAddsItsPhaseToTheAmberMask) {
  Site().SetSwitchSignCorrespondenceReq(1);
  Site().SetRedCorrespondenceReq(1);
  Site().SetAmberCorrespondenceReq(0);
  // Amber checking is off for the phases, so the only bit is that of phase C, whose amber drive
  // carries the sign. Dropping the sign requirement below takes it away again.
  EXPECT_EQ(Word(792, 1), 0b100u);
  EXPECT_EQ(Word(795, 4), 0b111u);
  EXPECT_EQ(Word(791, 0), 0b111u);
  EXPECT_EQ(Word(793, 2), 0b111u);
  Site().SetSwitchSignCorrespondenceReq(0);
  EXPECT_EQ(Word(792, 1), 0u);
}

TEST_F(CorrespondenceTest, RedAndAmberNotBothCheckedIsAnErrorOnlyWhereTheHardwareNeedsThem) {
  const struct {
    const char* firmware;
    bool exportConfig;
    bool red, amber;
    // Text numbers of the expected report, with 0 for none. KX512 firmware and an export
    // configuration give only a warning, the other setups an error, and with both colours checked
    // there is neither.
    int warning, error;
  } cases[] = {
      {"KX512 ISS 25", false, true, false, 42031, 0}, {"KX513 ISS 1", true, false, true, 42031, 0},
      {"KX513 ISS 1", false, true, false, 0, 41968},  {"47514 ISS 1", false, false, false, 0, 41968},
      {"47514 ISS 1", false, true, true, 0, 0},
  };
  for (const auto& c : cases) {
    SetController("Vimbo", c.firmware);
    Site().SetExportConfigQuiet(c.exportConfig ? 1 : 0);
    Site().SetRedCorrespondenceReq(c.red ? 1 : 0);
    Site().SetAmberCorrespondenceReq(c.amber ? 1 : 0);
    // Cleared after the setters, so that only what the translation itself reports is compared.
    CTTranslate::ClearReportTexts();
    Word(791, 0);
    // 41968 holds a line break of its own: compare whole texts.
    const auto line = [](int id) { return id ? Text(id) + QStringLiteral("\r\n") : QString(); };
    EXPECT_EQ(CTTranslate::GetWarningText(), line(c.warning)) << c.firmware;
    EXPECT_EQ(CTTranslate::GetErrorText(), line(c.error)) << c.firmware;
  }
}

TEST_F(CorrespondenceTest, FailFlashingItemsNeedFailFlashingAndTheirFirmware) {
  Site().SetSWFailFlashingReqd(0);
  // Two different results with fail flashing off: KX512 has no such item and gives an empty array,
  // while 47514 has it and gives one word of 0.
  EXPECT_EQ(Translator().GetandSetCorrespondence(863, 8), kNoWords);
  SetController("Vimbo", "47514 ISS 1");
  EXPECT_EQ(Translator().GetandSetCorrespondence(863, 8), (UIntArray{0}));
  Site().SetSWFailFlashingReqd(1);
  Site().SetRedCorrespondenceReq(1);
  Site().SetAmberCorrespondenceReq(0);
  // With fail flashing on, red and amber follow their own correspondence settings, so the red mask
  // covers all three phases and the amber one is 0.
  EXPECT_EQ(Word(861, 6), 0b111u);
  EXPECT_EQ(Word(862, 7), 0u);
  EXPECT_EQ(Word(863, 8), 0b111u);
}

TEST_F(CorrespondenceTest, WithoutTheIOObjectTheItemsAreEmpty) {
  // SetUp has already made this object, so it has to be removed to reach the case without it.
  CDInputsOutputs::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetCorrespondence(791, 0), kNoWords);
  EXPECT_EQ(ErrorLines().size(), 1);
}

TEST_F(CorrespondenceTest, SwitchedSignItemsGiveCountPositionAndPhase) {
  // A second sign that no drive carries shows what is sent for an unassigned one.
  Site().SetNoSwitchedSigns(2);  // S2 has no drive
  EXPECT_EQ(Translator().GetandSetSwitchSigns(592, 0), (ByteArray{2}));
  EXPECT_EQ(Translator().GetandSetSwitchSigns(593, 1), (ByteArray{1}));
  ByteArray positions(8, 0);
  // S1 is on drive 7: 7 mod 3 = 1 is its position and 7 / 3 = 2 its phase, C. S2 has neither, so
  // its position is 255 and its phase word has only bit 31 set. Slots past the two signs stay 0.
  positions[0] = 1;
  positions[1] = 255;
  EXPECT_EQ(Translator().GetandSetSwitchSigns(594, 2), positions);
  UIntArray phases(8, 0);
  phases[0] = 0b100;
  phases[1] = 0x80000000u;
  EXPECT_EQ(Translator().GetandSetSwitchedSignAspects(595), phases);
  SetController("Pelko", "KX512 ISS 25");
  EXPECT_EQ(Translator().GetandSetSwitchSigns(593, 1), kNoBytes);
}

// ---------------------------------------------------------------- phase delays

TEST_F(PhaseRelationsTest, PhaseDelayRowsByFirmwareAndRowsNotInUseHoldZero) {
  AddPhases(3);
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  // The setters return 0 on success. An assertion that fails inside the lambda leaves only the
  // lambda, not the test.
  const auto setRow = [&](std::uint8_t row, std::uint8_t phase, std::uint8_t from, std::uint8_t to,
                          std::uint8_t seconds) {
    ASSERT_EQ(delays.SetDelayPhase(row, phase), 0);
    ASSERT_EQ(delays.SetFromStage(row, from), 0);
    ASSERT_EQ(delays.SetToStage(row, to), 0);
    ASSERT_EQ(delays.SetDelay(row, seconds), 0);
  };
  setRow(0, 1, 0, 2, 7);
  setRow(1, 2, 1, 0, 5);  // phase C is deleted below
  // Phase 255 marks a row as not in use, though its stages and its delay still hold values.
  setRow(2, 255, 1, 2, 9);
  ASSERT_TRUE(StructureChanger::DeletePhase(2));
  // Deleting phase C must free row 1, which named it. If it did not, the zero expected for that
  // row would be tested on a row still in use.
  ASSERT_EQ(delays.GetDelayPhase(1), 255);

  // The item has 60 rows up to issue 3 and 120 from issue 4.
  const struct {
    const char* firmware;
    std::size_t rows;
  } firmwares[] = {{"KX512 ISS 3", 60}, {"KX512 ISS 4", 120}};
  for (const auto& f : firmwares) {
    SetController("Vimbo", f.firmware);
    const struct {
      unsigned item;
      int kind;
      std::uint8_t first;
    } items[] = {{331, 0, 7}, {330, 1, 1}, {336, 2, 0}, {337, 3, 2}};
    for (const auto& i : items) {
      // Only row 0 is in use. Rows 1 and 2 still store delays of 5 and 9 seconds, so a zero there
      // proves that unused rows are skipped and not copied.
      ByteArray expected(f.rows, 0);
      expected[0] = i.first;
      EXPECT_EQ(Translator().GetandSetPhaseDelays(i.kind, i.item), expected) << f.firmware << " " << i.item;
    }
  }
}

// ---------------------------------------------------------------- all-red extension and intergreen delays

TEST_F(PhaseRelationsTest, ModesPastTheSixteenEntryTableAreNotWritten) {
  AddPhases(1);
  Site().SetExtendAllRedReqd(1);
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  // Twelve entries cover the modes switched on below; a list one shorter is the failure case at
  // the end of the test.
  allRed.m_modeARExt.assign(12, 0);
  allRed.m_modeARExt[CDExtendAllRed::kManual] = 1;
  allRed.m_modeARExt[CDExtendAllRed::kMova] = 1;
  allRed.m_modeARExt[CDExtendAllRed::kLrt] = 1;
  ByteArray old(16, 0);
  // A mode that is on is sent as 255. Three are on, but only one has its place among the first 16
  // entries; the other two belong at 16 and 17 and must not be written past the end.
  old[4] = 255;
  EXPECT_EQ(Translator().GetandSetAllRedAutoExtend(553), old);
  SetController("Vimbo", "47514 ISS 1");
  ByteArray current(32, 0);
  current[4] = current[16] = current[17] = 255;
  EXPECT_EQ(Translator().GetandSetAllRedAutoExtend(553), current);
  // A list too short for its modes gives one error and a table of zeros, not a partly filled one.
  allRed.m_modeARExt.resize(11);
  EXPECT_EQ(Translator().GetandSetAllRedAutoExtend(553), ByteArray(32, 0));
  EXPECT_EQ(ErrorLines().size(), 1);
}

// Each stream's all-red extension is a time byte: a time it cannot hold
// names its stream and is sent as nothing, never rounded down or as 0 s.
TEST_F(PhaseRelationsTest, AnAllRedExtensionTheTimeByteCannotHoldIsAnErrorNamingTheStream) {
  for (int t = 0; t < 3; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
  Site().SetExtendAllRedReqd(1);
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  // Whole seconds and tenths. 2.4 is sent as 18, which is 2 * 8 + 4 / 2. 2.5 is no multiple of
  // 0.2, and 32.0 would need 32 * 8 = 256, one more than a byte holds.
  const std::uint8_t times[3][2] = {{2, 4}, {2, 5}, {32, 0}};
  for (std::uint8_t t = 0; t < 3; ++t) {
    ASSERT_EQ(allRed.SetExtInt(t, times[t][0]), 0);
    ASSERT_EQ(allRed.SetExtDec(t, times[t][1]), 0);
  }
  EXPECT_EQ(Translator().GetandStoreExtRedTimes(0, 321), (ByteArray{18, 0, 0}));
  const QString refused =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  // Streams are counted from 0 in these lines, and the valid stream 0 gives none.
  EXPECT_EQ(ErrorLines(), (QStringList{GetItemIdDescription(321) + ", stream 1 - 2.5" + refused,
                                       GetItemIdDescription(321) + ", stream 2 - 32.0" + refused}));
}

TEST_F(PhaseRelationsTest, IntergreenDelayInputsGiveTheirMaskAndPortOffset) {
  SetController("Vimbo", "47514 ISS 1");
  AddPhases(3);
  CDInputsOutputs& io = Io();
  CDInOut* line = nullptr;
  // The search stops at the first line on port 3; the input is then found by the name given to
  // that line.
  for (int n = 0; n < io.GetNumIOLines() && !line; ++n)
    if (io.GetIOLine(n)->GetPort() == 3) line = io.GetIOLine(n);
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetName(QStringLiteral("IGD")));
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  // One input name exists, two do not, and one is empty. An empty name means the row has no input
  // and is not an error.
  const struct {
    std::uint32_t from, to;
    const char* input;
    std::uint32_t max;
  } rows[] = {{0, 0b110, "IGD", 12}, {1, 0b100, "NOPE", 7}, {2, 0b001, "", 3}, {2, 0b011, "GONE", 4}};
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    allRed.m_igFromPhases[r] = rows[r].from;
    allRed.m_igToPhases[r] = rows[r].to;
    allRed.m_igInputNames[int(r)] = QString::fromLatin1(rows[r].input);
    allRed.m_igMaxTimes[r] = rows[r].max;
  }
  // The same translator answers the item calls that follow, up to the change of firmware.
  CTPhase& phase = Translator();
  EXPECT_EQ(phase.GetandSetIntergreenDelays(909, 0), (ByteArray{0, 1, 2, 2}));
  EXPECT_EQ(phase.GetandSetIntergreenDelays(244, 2), (ByteArray{12, 7, 3, 4}));
  EXPECT_EQ(phase.GetandSetIntergreenDelays(912, 3), (ByteArray{3, 0}));
  // Only row 0 has an input that can be found, so the other rows get mask 0, whether their name is
  // empty or unknown.
  EXPECT_EQ(phase.GetandSetIntergreenDelays(910, 1), (ByteArray{line->GetBitMask(), 0, 0, 0}));
  // Both unknown names go into a single line with their row numbers counted from 0. Row 2, with
  // its empty name, is left out.
  EXPECT_EQ(ErrorLines(), QStringList{Text(42299) + QStringLiteral(" 1, NOPE;  3, GONE; ")});
  EXPECT_EQ(phase.GetandSetIntergreenDelayInputOffsets(911), (WordArray{744, 0, 0, 0}));
  EXPECT_EQ(phase.GetandSetIntergreenDelayGainingPhases(908), (UIntArray{0b110, 0b100, 0b001, 0b011}));
  SetController("Vimbo", "KX513 ISS 8");
  // This firmware has no such item. The call also replaces the translator, so the reference taken
  // above must not be used after it.
  EXPECT_EQ(Translator().GetandSetIntergreenDelays(909, 0), kNoBytes);
}

// The phases of a started row that the Intergreen Delays screen refuses are
// error lines in its words naming the row, and the row gains no phase.
TEST_F(PhaseRelationsTest, IntergreenDelayPhasesTheScreenRefusesAreErrorLinesNamingTheRow) {
  SetController("Vimbo", "47514 ISS 1");
  AddPhases(2);
  // The losing phase is an index and the gaining phases are a mask: 5 and 0b100000 both mean the
  // sixth phase, which a junction of two does not have.
  struct Case {
    const char* what;
    std::uint32_t from, to;
    std::uint32_t sent;
    const char* line;  // null: none
  };
  const Case cases[] = {
      {"a phase gained from another", 0, 0b10, 0b10, nullptr},
      {"the losing phase among the gaining ones", 0, 0b11, 0,
       "Gaining Phases cannot include the selected Losing Phase."},
      {"no gaining phase", 1, 0, 0, "Gaining Phase(s) not provided."},
      {"a losing phase past the junction's", 5, 0b01, 0,
       "Losing Phase is not one of this junction's phases."},
      {"a gaining phase past the junction's", 1, 0b100000, 0,
       "Gaining Phases include a phase that is not one of this junction's phases."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTTranslate::ClearReportTexts();
    CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
    // Only row 0 is filled, so the item has one word. The first two cases lose phase 0, the same
    // value as an untouched row, and there the gaining mask is what starts the row.
    allRed.m_igFromPhases[0] = c.from;
    allRed.m_igToPhases[0] = c.to;
    EXPECT_EQ(Translator().GetandSetIntergreenDelayGainingPhases(908), UIntArray{c.sent});
    const QStringList expected = c.line
                                     ? QStringList{GetItemIdDescription(908) + QStringLiteral(", row 0 - ") +
                                                   QString::fromUtf8(c.line)}
                                     : QStringList{};
    EXPECT_EQ(ErrorLines(), expected);
  }
  // A row started by its description alone has neither phase.
  CTTranslate::ClearReportTexts();
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  // The last case left a phase that is not in the junction, so row 0 is made valid again and the
  // lines expected below can come only from row 3.
  allRed.m_igFromPhases[0] = 1;
  allRed.m_igToPhases[0] = 0b01;
  allRed.m_igDescriptions[3] = QStringLiteral("North arm");
  // Row 3 adds two lines but no word, so the item still ends after row 0.
  EXPECT_EQ(Translator().GetandSetIntergreenDelayGainingPhases(908), UIntArray{0b01});
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{GetItemIdDescription(908) + QStringLiteral(", row 3 - Losing Phase not provided."),
                   GetItemIdDescription(908) + QStringLiteral(", row 3 - Gaining Phase(s) not provided.")}));
}

// The rows are 32-bit in the file but one byte each in the item: a value a
// hand-edited file holds beyond the byte (the form stops at 255) is an error
// line and a 0 byte, never its low bits.
TEST_F(PhaseRelationsTest, IntergreenDelayValuesBeyondAByteAreErrorsNotLowBits) {
  SetController("Vimbo", "47514 ISS 1");
  AddPhases(3);
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  allRed.m_igFromPhases[0] = 1;
  allRed.m_igMaxTimes[0] = 255;
  // 258 has the low byte 2 and 300 has 44. Both would pass for ordinary values if they were cut to
  // a byte.
  allRed.m_igFromPhases[1] = 256 + 2;
  allRed.m_igMaxTimes[1] = 300;
  const QString sent = QStringLiteral(" cannot be sent to the controller: it must be from 0 to 255.");
  EXPECT_EQ(Translator().GetandSetIntergreenDelays(244, 2), (ByteArray{255, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(244) + QStringLiteral(", row 1 - 300") + sent});
  CTTranslate::ClearReportTexts();
  // Each item checks only its own column: the time of row 1 is reported with item 244 and its
  // losing phase with item 909.
  EXPECT_EQ(Translator().GetandSetIntergreenDelays(909, 0), (ByteArray{1, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(909) + QStringLiteral(", row 1 - 258") + sent});
}

// ---------------------------------------------------------------- demands to consider

TEST_F(PhaseRelationsTest, DemandsToConsiderAreTheStagePhasesWithoutTheFlaggedOnes) {
  AddPhases(3);
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  // Before any flag is taken into account the stage masks are 0b111, 0b010 and 0b100.
  for (int p : {0, 1, 2}) CDStages::GetStage(0)->SetPhase(std::uint8_t(p), 1);
  CDStages::GetStage(1)->SetPhase(1, 1);
  CDStages::GetStage(2)->SetPhase(2, 1);
  Site().SetUTCReqd(1);
  // Asked for before the matrix is set up, the item is empty and a warning says so.
  EXPECT_EQ(Translator().GetandSetDemandsToConsider(669), kNoWords);
  EXPECT_EQ(WarningLines().size(), 1);
  CDDemToCon& matrix = *CDDemToCon::GetInstance();
  matrix.SetAt(0, 1, 1);
  matrix.SetAt(2, 0, 1);
  EXPECT_EQ(Translator().GetandSetDemandsToConsider(669), (UIntArray{0b101, 0, 0b100}));
  Site().SetUTCReqd(0);
  // The flags are still set, so the empty result comes from the UTC setting alone.
  EXPECT_EQ(Translator().GetandSetDemandsToConsider(669), kNoWords);
}

}  // namespace

// The walk stores each phase relation item with the selector and writer its map entry names.
class PhaseRelationWalkTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 25")));
    // The controller is set first and the phases are added last, on top of the clean
    // configuration.
    MakeCleanConfiguration();
    for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }

  static QByteArray Payload(unsigned id) {
    QByteArray data;
    // A missing item and one with no content both give an empty array, so a test for emptiness
    // does not tell them apart.
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // Words are stored with the low byte first: 0b010 becomes the bytes 2, 0, 0, 0.
  static QByteArray Dwords(std::initializer_list<std::uint32_t> words) {
    QByteArray data;
    for (std::uint32_t w : words)
      for (int b = 0; b < 4; ++b) data += char((w >> (8 * b)) & 0xFF);
    return data;
  }
  // A delay item of 120 rows in which only row 0 is in use.
  static QByteArray RowBytes(std::uint8_t first) {
    QByteArray data(120, '\0');
    data[0] = char(first);
    return data;
  }
};

TEST_F(PhaseRelationWalkTest, EachRelationItemGetsItsOwnSelectorAndWriter) {
  CDInterGreens& intergreens = *CDInterGreens::GetInstance();
  CDOppConPhases& oppCon = *CDOppConPhases::GetInstance();
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) {
      intergreens.SetAt(j, k, 255);
      oppCon.SetAt(j, k, 0);
    }
  // A and B conflict both ways with a time each way, so the conflict cells and the balanced table
  // must give the same masks in items 532 and 808.
  for (auto [j, k] : {std::pair{0, 1}, std::pair{1, 0}}) {
    oppCon.SetAt(j, k, 2);
    intergreens.SetAt(j, k, 5);
  }
  // Opposition alone, so it shows in item 533 and must not appear in 532.
  oppCon.SetAt(0, 2, 1);
  // Stages 2 and 3 too, for a phase delay from stage 3 to stage 2.
  for (std::uint8_t stage : {2, 3}) {
    ASSERT_TRUE(StructureChanger::AppendStage());
    ASSERT_EQ(CDStreams::GetStream(0)->SetStage(stage, 1), 0);
  }
  CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  // Phase 1, from stage 3, to stage 2 and 7 seconds are four different values, so a swapped
  // selector changes at least one payload.
  ASSERT_EQ(delays.SetDelayPhase(0, 1), 0);
  ASSERT_EQ(delays.SetFromStage(0, 3), 0);
  ASSERT_EQ(delays.SetToStage(0, 2), 0);
  ASSERT_EQ(delays.SetDelay(0, 7), 0);
  CDSiteData& site = *CDSiteData::GetInstance();
  // Amber off and red on leaves item 792 at zero and, on this firmware, brings the 42031 warning
  // looked for at the end.
  site.SetAmberCorrespondenceReq(0);
  site.SetExtendAllRedReqd(1);
  CDExtendAllRed& allRed = *CDExtendAllRed::GetInstance();
  ASSERT_EQ(allRed.SetExtInt(0, 2), 0);
  ASSERT_EQ(allRed.SetExtDec(0, 4), 0);
  CTTranslate translate;
  // The whole configuration has to be complete by now, because the payloads read below are those
  // stored by this run.
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {532, Dwords({0b010, 0b001, 0})},
      {533, Dwords({0b100, 0, 0})},
      {808, Dwords({0b010, 0b001, 0})},
      {331, RowBytes(7)},
      {330, RowBytes(1)},
      {336, RowBytes(3)},
      {337, RowBytes(2)},
      {791, Dwords({0b111})},
      {792, Dwords({0})},
      {793, Dwords({0b111})},
      {321, QByteArray(1, char(18))},
  };
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item), c.payload) << c.item;
  EXPECT_EQ(Payload(322).size(), 8);
  // The firmware chosen in SetUp has the 16-entry mode table, not the 32-entry one.
  EXPECT_EQ(Payload(553).size(), 16);
  EXPECT_TRUE(Payload(863).isEmpty());
  // A full translation may warn about other things too, so the text is searched and not compared
  // as a whole.
  EXPECT_TRUE(CTTranslate::GetWarningText().contains(LoadText(42031)));
}

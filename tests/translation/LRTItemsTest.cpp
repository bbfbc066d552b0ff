/*
 * Checks the bytes and words that CTLRT builds for the light rail items, 926 to 955. Each test
 * fills the data singletons (unit data, time sets, steps, site data), asks a newly made translator
 * for an item by number and selector, then compares the result and the report lines. The
 * translator must be made after the unit phases are set, because the number of units decides the
 * length of most items. The last fixture runs the whole translation instead and reads the stored
 * payloads, which proves that the item map passes the right selector and writer.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/LRT.h"

namespace {

// Gives each test a controller whose firmware has the light rail items, the mode switched on, and
// time sets and steps ready to fill. No unit has been chosen yet, so a test calls Units before it
// asks for a translator.
class LRTItemsTest : public TranslationTest {
 protected:
  // CreateMandatoryObjects reports trouble by returning true, hence ASSERT_FALSE. The controller
  // is chosen before the objects are made.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "47514 ISS 1");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDSiteData::GetInstance()->SetLRTModeRequired(1);
    CDLRTData::GetInstance();
    CDLRTTimeSet::New();
    CDLRTStep::New();
  }
  // The translator goes first: it is a singleton, and its count of units would otherwise carry
  // over into the next test.
  void TearDown() override {
    CTLRT::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one (the units are counted then).
  static CTLRT& Translator() {
    // A reference from an earlier call must not be used after this, so a test that changes the
    // units asks again.
    CTLRT::DeleteInstance();
    return *CTLRT::GetInstance();
  }
  // A failed ASSERT in a helper leaves only the helper; the calling test runs on with the
  // controller half set.
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  static CDLRTData& Data() { return *CDLRTData::GetInstance(); }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Built on first use only. Later calls return the same lines, so a name that a test gives to a
    // line is kept.
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    return io;
  }
  // Sets the phases of units 0, 1, 2 and so on, and leaves the others not configured. 255 in the
  // list makes a gap: {1, 255, 4} is phase 1 on unit 0, nothing on unit 1 and phase 4 on unit 2.
  // The list must not be longer than kUnits.
  static void Units(std::initializer_list<int> phases) {
    Data().m_lrtPhases.assign(CDLRTData::kUnits, CDLRTData::kNotConfigured);
    int unit = 0;
    for (int phase : phases) Data().m_lrtPhases[std::size_t(unit++)] = std::uint8_t(phase);
  }
  // Every item of the translator, by the item map's selectors.
  static std::vector<std::size_t> AllSizes(CTLRT& t) {
    // Only lengths are collected, so one item number does for several kinds. The mode item comes
    // first, and WithoutUnitsOnlyTheModeItemIsBuilt relies on that when it drops the first
    // element.
    std::vector<std::size_t> sizes;
    for (int kind : {0, 1, 2, 3, 4}) sizes.push_back(t.GetandSetLRTUnitData(926, kind).size());
    sizes.push_back(t.GetandSetEventInputs(929).size());
    for (int kind = 0; kind < 10; ++kind) sizes.push_back(t.GetandSetTimeSetValues(931 + kind, kind).size());
    for (int kind = 0; kind < 4; ++kind) sizes.push_back(t.GetandSetInfluences(942, kind).size());
    sizes.push_back(t.GetandSetInhibitedUnits(944).size());
    for (int set = 0; set < 8; ++set) sizes.push_back(t.GetandSetCompensationTimes(947 + set, set).size());
    sizes.push_back(t.GetandSetPhaseGroups(955).size());
    return sizes;
  }
};

TEST_F(LRTItemsTest, TheUnitsRunToTheLastWithAPhase) {
  while (CDPhases::NumPhases() < 5) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // Phase 4 needs five phases, counted from 0. The gap at unit 1 still takes its place, so there
  // are three units.
  Units({1, 255, 4});
  CTLRT& translator = Translator();
  // The first byte is the index of the last unit, 2 for three units, not the count.
  EXPECT_EQ(translator.GetandSetLRTUnitData(926, 0), (ByteArray{2, 0}));
  EXPECT_EQ(translator.GetandSetLRTUnitData(927, 1), (ByteArray{1, 255, 4}));
  // Lengths are units times a fixed row: 3 x 5 event bytes, 3 x 4 monitoring bytes, 3 x 8 time
  // sets, 3 x 32 phases of one time set, and 3 x 48 periods (8 lists of 6 steps).
  EXPECT_EQ(translator.GetandSetLRTUnitData(930, 4).size(), 15u);
  EXPECT_EQ(translator.GetandSetLRTUnitData(928, 2).size(), 12u);
  EXPECT_EQ(translator.GetandSetTimeSetValues(931, 0).size(), 24u);
  EXPECT_EQ(translator.GetandSetCompensationTimes(947, 0).size(), 96u);
  EXPECT_EQ(translator.GetandSetInfluences(942, 0).size(), 144u);
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// A unit's phase past the junction's (only from a hand-edited file) is an
// error line naming the unit, and the unit's byte says "not configured".
TEST_F(LRTItemsTest, AUnitPhasePastTheJunctionsIsAnErrorLineAndNotConfigured) {
  while (CDPhases::NumPhases() < 3) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  while (CDPhases::NumPhases() > 3) ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  // The junction has exactly three phases, so 0 to 2 are valid and 3 and 254 are not. A refused
  // phase still counts as a unit: 254 on unit 4 makes the item five bytes long, although that byte
  // then goes out as 255.
  Units({0, 2, 3, 255, 254});
  EXPECT_EQ(Translator().GetandSetLRTUnitData(927, 1), (ByteArray{0, 2, 255, 255, 255}));
  const QString range =
      QStringLiteral(" cannot be sent to the controller: it must be from 0 to 2, or 255 for none.");
  // The 255 on unit 3 means none and gets no line; the others are reported in the order of the
  // units.
  EXPECT_EQ(ErrorLines(),
            (QStringList{GetItemIdDescription(927) + QStringLiteral(", unit 2 - 3") + range,
                         GetItemIdDescription(927) + QStringLiteral(", unit 4 - 254") + range}));
}

// The screen lists the dummy phases after the real ones: the last dummy
// phase is a unit's phase like any other.
TEST_F(LRTItemsTest, ADummyPhaseIsAUnitPhase) {
  while (CDPhases::NumPhases() < 2) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  while (CDPhases::NumPhases() > 2) ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // NumPhases counts dummy phases too, so the dummy after two real phases has index 2, the highest
  // that a unit may name.
  ASSERT_EQ(CDPhases::NumPhases(), 3);
  Units({2, 255, 0});
  EXPECT_EQ(Translator().GetandSetLRTUnitData(927, 1), (ByteArray{2, 255, 0}));
  EXPECT_EQ(ErrorLines(), QStringList());
}

TEST_F(LRTItemsTest, WithoutUnitsOnlyTheModeItemIsBuilt) {
  Units({});
  CTLRT& translator = Translator();
  // Zero units and one unit both give 0 as the first byte, since it can't go below 0.
  EXPECT_EQ(translator.GetandSetLRTUnitData(926, 0), (ByteArray{0, 0}));
  std::vector<std::size_t> sizes = AllSizes(translator);
  // Drops the mode item, the one item with bytes here; all the others must be empty.
  sizes.erase(sizes.begin());
  EXPECT_EQ(sizes, std::vector<std::size_t>(sizes.size(), 0));
}

TEST_F(LRTItemsTest, PolarityRevertiveAndMonitoringBytes) {
  // Two units on the same phase are allowed. The values below mostly go to unit 1, so that a wrong
  // row length shows.
  Units({0, 0});
  Data().m_prepareInverts[1] = 1;
  Data().m_cancelDebounces[1] = 7;
  Data().m_revertivePhaseDems[0] = 1;
  Data().m_revertiveLRTRequests[0] = 3;
  Data().m_emdCountUp[1] = 9;
  Data().m_emdAutoReset[1] = 5;
  CTLRT& translator = Translator();
  // Five bytes for each unit, one for each event, with cancel the last. An invert is bit 0 and a
  // debounce bit 1, whatever its number: the 7 on unit 1's cancel gives 2 in byte 5 + 4, and the
  // prepare invert gives 1 in byte 5.
  EXPECT_EQ(translator.GetandSetLRTUnitData(930, 4), (ByteArray{0, 0, 0, 0, 0, 1, 0, 0, 0, 2}));
  // 6 is bits 1 and 2 of unit 0. Bit 0 is that of m_revertiveContExts, which the walk test sets
  // alone.
  EXPECT_EQ(translator.GetandSetLRTUnitData(941, 3), (ByteArray{6, 0}));
  const ByteArray monitoring = translator.GetandSetLRTUnitData(928, 2);
  ASSERT_EQ(monitoring.size(), 8u);
  // Four bytes for each unit, so unit 1 starts at byte 4. The count goes out as it is, but the
  // auto reset is a flag: 5 becomes 1 in byte 7.
  EXPECT_EQ(monitoring[4], 9);
  EXPECT_EQ(monitoring[7], 1);
}

TEST_F(LRTItemsTest, EventInputsArePairsOfMaskAndAddress) {
  Units({0, 0});
  CDInOut* line = nullptr;
  // Looks for the line by port and bit instead of by index, because the expected mask and address
  // follow from those two.
  for (int i = 0; i < Io().GetNumIOLines() && !line; ++i)
    if (Io().GetIOLine(i)->GetPort() == 2 && Io().GetIOLine(i)->GetBitMask() == 8) line = Io().GetIOLine(i);
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetName(QStringLiteral("PREP")));
  int address = 0, mask = 0;
  // The expected mask and address of the conditioning bit come from the compiler's own lookup, so
  // the test doesn't fix where that bit lies.
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &address, &mask), 0);
  // A plain name is an input line, and a leading * marks a conditioning bit. SetInput takes names
  // that match nothing; it is the translation that finds out.
  ASSERT_TRUE(Data().SetInput(CDLRTData::Event::Prepare, 0, QStringLiteral("PREP")));
  ASSERT_TRUE(Data().SetInput(CDLRTData::Event::Advance, 0, QStringLiteral("*SCRT5")));
  ASSERT_TRUE(Data().SetInput(CDLRTData::Event::Cancel, 0, QStringLiteral("*NOSUCHBIT")));
  ASSERT_TRUE(Data().SetInput(CDLRTData::Event::Prepare, 1, QStringLiteral("GONE")));
  const WordArray words = Translator().GetandSetEventInputs(929);
  // 2 units x 5 events x 2 words.
  ASSERT_EQ(words.size(), 20u);
  // The mask comes before the address. 647 is a base of 645 plus port 2. The unknown bit of the
  // cancel event, in words 8 and 9, gives zeros without an error line, unlike the unknown input
  // line of unit 1.
  EXPECT_EQ(WordArray(words.begin(), words.begin() + 10),
            (WordArray{8, 647, std::uint16_t(mask), std::uint16_t(address), 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(words[10], 0);
  EXPECT_EQ(words[11], 0);
  EXPECT_EQ(ErrorLines(), QStringList{StringTable::Instance().Format(41547, {QStringLiteral("GONE")})});

  WriteDefaults("*\n929\n1\n100\n*\n");
  // The defaults file replaces the base address: 100 + port 2 = 102.
  EXPECT_EQ(Translator().GetandSetEventInputs(929)[1], 102);
}

TEST_F(LRTItemsTest, InfluenceBytesLieByUnitListAndStep) {
  Units({0, 0});
  // The list comes first and the unit second in the stored array, while the item is ordered by
  // unit, then list, then step.
  CDLRTStep::GetAt(4)->m_prepareInfluencePeriods[3][1] = 77;
  CDLRTStep::GetAt(2)->m_advanceInfluences[1] = 5;
  // The last phase that exists, so the byte is a valid phase however many the mandatory objects
  // bring.
  const auto lastPhase = static_cast<std::uint8_t>(CDPhases::NumPhases() - 1);
  CDLRTStep::GetAt(2)->m_advanceInfluencePhases[1] = lastPhase;
  CTLRT& translator = Translator();
  const ByteArray periods = translator.GetandSetInfluences(942, 0);
  ASSERT_EQ(periods.size(), 96u);
  // Unit 1, list 3, step 4: 48 + 18 + 4 = byte 70. The count below makes sure that the value is
  // written nowhere else.
  EXPECT_EQ(periods[48 * 1 + 6 * 3 + 4], 77);
  EXPECT_EQ(std::count(periods.begin(), periods.end(), 77), 1);
  const ByteArray advance = translator.GetandSetInfluences(946, 3);
  ASSERT_EQ(advance.size(), 24u);
  // Influence and phase lie side by side, two bytes for each of six steps. Unit 1 starts at 12 and
  // step 2 adds 4, so the influence is byte 16 and its phase byte 17.
  EXPECT_EQ(advance[12 + 4], 5);
  EXPECT_EQ(advance[12 + 5], lastPhase);
}

TEST_F(LRTItemsTest, TimeSetValuesAndCompensationRows) {
  Units({0, 0});
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // Time set 5 and unit 1 differ, so swapping the two would put the value in another byte: 8 x 1 +
  // 5 = 13.
  CDLRTTimeSet::GetAt(5)->m_cancelTimeouts[1] = 42;
  CDLRTTimeSet::GetAt(7)->SetAt(1, 2, 9);
  CTLRT& translator = Translator();
  const ByteArray timeouts = translator.GetandSetTimeSetValues(937, 6);
  ASSERT_EQ(timeouts.size(), 16u);
  EXPECT_EQ(timeouts[8 + 5], 42);
  // Each time set has its own item, 947 + 7 = 954. Within it a unit has 32 bytes, one for each
  // phase, so unit 1 and phase 2 meet at byte 34.
  const ByteArray compensation = translator.GetandSetCompensationTimes(954, 7);
  ASSERT_EQ(compensation.size(), 64u);
  EXPECT_EQ(compensation[32 + 2], 9);
}

TEST_F(LRTItemsTest, PhaseGroupsCoverEveryUnit) {
  // No units on purpose: the phase groups don't depend on them, only on a phase being chosen.
  Units({});
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // With no phase in any group the item is empty, not sixteen zeros.
  EXPECT_EQ(Translator().GetandSetPhaseGroups(955), UIntArray());
  Data().SetAt(9, 0, 1);
  Data().SetAt(9, 2, 1);
  UIntArray expected(16, 0);
  // One number for each group, one bit for each phase: phases 0 and 2 give 1 + 4 = 5.
  expected[9] = 5;
  EXPECT_EQ(Translator().GetandSetPhaseGroups(955), expected);
  EXPECT_TRUE(ErrorLines().isEmpty());

  // A cell is 1 or 0: a 2 (only from a hand-edited file) would mark the next
  // phase if shifted; it is an error line and no bit.
  Data().SetAt(9, 1, 2);
  EXPECT_EQ(Translator().GetandSetPhaseGroups(955), expected);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(955) +
                        ", group 9, phase B - 2 cannot be sent to the controller: it must be from 0 "
                        "to 1."});
}

// What the LRT screens refuse is an error line of the build in their words:
// a phase in two phase groups, a step's influence that acts on a phase with
// none given (for a unit that is configured).
TEST_F(LRTItemsTest, WhatTheLightRailScreensRefuseIsAnErrorLineInTheirWords) {
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  Units({0, 1});
  // Phase B, index 1, goes into groups 2 and 5, and is reported once for the phase, not once for
  // each group.
  Data().SetAt(2, 1, 1);
  Data().SetAt(5, 1, 1);
  Translator().GetandSetPhaseGroups(955);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(955) +
                        QStringLiteral(" - Phase B has been selected for more than one Phase Group.")});

  // Clears the phase group line, so that the list checked at the end holds the influence errors
  // only.
  CTTranslate::ClearReportTexts();
  CDLRTStep::GetAt(3)->m_prepareInfluences[1] = CDLRTStep::kImmediateMove;
  CDLRTStep::GetAt(3)->m_prepareInfluencePhases[1] = CDLRTStep::kNoPhase;
  CDLRTStep::GetAt(4)->m_prepareInfluences[1] = CDLRTStep::kHold;  // acts on no phase
  CDLRTStep::GetAt(4)->m_prepareInfluencePhases[1] = CDLRTStep::kNoPhase;
  CDLRTStep::GetAt(5)->m_prepareInfluences[7] = CDLRTStep::kImmediateMove;  // unit 7 is not configured
  CDLRTStep::GetAt(5)->m_prepareInfluencePhases[7] = CDLRTStep::kNoPhase;
  // The phase after the junction's last shows as no phase on the screen.
  const auto pastLast = static_cast<std::uint8_t>(CDPhases::NumPhases());
  // Unit 0 now covers the three cases at the edge: a move on a phase past the last (error), a hold
  // on the same phase (sent as none), and a move on the last phase (valid).
  CDLRTStep::GetAt(2)->m_prepareInfluences[0] = CDLRTStep::kImmediateMove;
  CDLRTStep::GetAt(2)->m_prepareInfluencePhases[0] = pastLast;
  CDLRTStep::GetAt(1)->m_prepareInfluences[0] = CDLRTStep::kHold;
  CDLRTStep::GetAt(1)->m_prepareInfluencePhases[0] = pastLast;
  CDLRTStep::GetAt(0)->m_prepareInfluences[0] = CDLRTStep::kImmediateMove;
  CDLRTStep::GetAt(0)->m_prepareInfluencePhases[0] = static_cast<std::uint8_t>(pastLast - 1);
  const ByteArray bytes = Translator().GetandSetInfluences(945, 2);
  // A hold acts on no phase: the one past the last goes out as none, as the screen shows it.
  constexpr std::size_t kUnit0Step1Phase = 2 * 1 + 1;
  // Stops before the index below could read past the end of an item that came out empty.
  ASSERT_GT(bytes.size(), kUnit0Step1Phase);
  EXPECT_EQ(bytes[kUnit0Step1Phase], CDLRTStep::kNoPhase);
  EXPECT_EQ(bytes[1], pastLast - 1) << "the junction's last phase is sent as it is";
  const QString needsPhase =
      QStringLiteral(": The influence entered requires that an associated phase is provided.");
  // The lines come by unit and then by step, whatever the order in which the steps were filled
  // above.
  EXPECT_EQ(ErrorLines(),
            (QStringList{GetItemIdDescription(945) + QStringLiteral(" - Unit 0, Step 2") + needsPhase,
                         GetItemIdDescription(945) + QStringLiteral(" - Unit 1, Step 3") + needsPhase}));
}

TEST_F(LRTItemsTest, OlderFirmwareOrModeOffGivesNothingEvenWithoutSiteData) {
  Units({1});
  CDSiteData::GetInstance()->SetLRTModeRequired(0);
  // With the mode off even the mode item is empty, which differs from having no units.
  for (std::size_t size : AllSizes(Translator())) EXPECT_EQ(size, 0u);
  // The site data is removed to show the order of the checks: on the older firmware the translator
  // gives up before it looks for them, so no error appears.
  CDSiteData::DeleteInstance();
  SetController("Vimbo", "KX513 ISS 12");
  for (std::size_t size : AllSizes(Translator())) EXPECT_EQ(size, 0u);
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  // The newer firmware does need the site data, so the same state is now one error line.
  SetController("Vimbo", "47514 ISS 1");
  EXPECT_TRUE(Translator().GetandSetLRTUnitData(926, 0).empty());
  EXPECT_EQ(ErrorLines().size(), 1);
}

TEST_F(LRTItemsTest, MissingDataIsWarnedUnderTheModeItem) {
  Units({0});
  CDLRTTimeSet::DeleteAll();
  // One translator serves the three calls. They all lack the same time sets, yet the report gets
  // one warning, under the title of the mode item instead of the items asked for.
  CTLRT& translator = Translator();
  EXPECT_TRUE(translator.GetandSetTimeSetValues(931, 0).empty());
  EXPECT_TRUE(translator.GetandSetTimeSetValues(932, 1).empty());
  EXPECT_TRUE(translator.GetandSetCompensationTimes(947, 0).empty());
  const QStringList warnings = WarningLines();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("LRT Mode"))) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[0].endsWith(LoadText(41544)));
}

}  // namespace

// The walk stores each LRT item with the selector and writer its map entry names.
class LRTItemWalkTest : public TranslationTest {
 protected:
  // The controller is set before the clean configuration is made. Two more phases make sure that
  // phase 1, which the test gives to a unit, exists.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 1")));
    MakeCleanConfiguration();
    for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Gives an empty array for an item that was not stored, so an absent item and an empty one look
  // alike here.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
};

TEST_F(LRTItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDSiteData::GetInstance()->SetLRTModeRequired(1);
  CDLRTData& data = *CDLRTData::GetInstance();
  CDLRTTimeSet::New();
  CDLRTStep::New();
  // Unit 0 stays not configured and unit 1 has a phase, so every unit item still has two rows.
  // Nearly every value below belongs to unit 1 and must land in the second row.
  data.m_lrtPhases.assign(CDLRTData::kUnits, CDLRTData::kNotConfigured);
  data.m_lrtPhases[1] = 1;
  data.m_revertiveContExts[1] = 1;
  data.m_lrtUnitInhibits[0] = 0x2;
  data.m_emdCountThreshold[1] = 4;
  data.m_advanceDebounces[1] = 1;
  data.SetAt(1, 1, 1);
  // A different value in each time set shows any mix-up in their order.
  for (int t = 0; t < 8; ++t) CDLRTTimeSet::GetAt(t)->m_overlapWindows[1] = std::uint8_t(10 + t);
  CDLRTTimeSet::GetAt(2)->SetAt(1, 0, 3);
  CDLRTStep::GetAt(0)->m_prepareInfluences[0] = 2;
  CDLRTStep::GetAt(1)->m_advanceInfluencePeriods[0][1] = 6;
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  const auto bytes = [](std::initializer_list<int> values) {
    QByteArray data;
    for (int v : values) data += char(v);
    return data;
  };
  EXPECT_EQ(Payload(926).toHex(), bytes({1, 0}).toHex());
  EXPECT_EQ(Payload(927).toHex(), bytes({255, 1}).toHex());
  EXPECT_EQ(Payload(928).toHex(), bytes({0, 0, 0, 0, 0, 0, 4, 0}).toHex());
  // 20 words of two bytes each.
  EXPECT_EQ(Payload(929).size(), 40);
  // Byte 5 + 1 is unit 1's advance event, and a debounce is bit 1.
  EXPECT_EQ(Payload(930).toHex(), bytes({0, 0, 0, 0, 0, 0, 2, 0, 0, 0}).toHex());
  EXPECT_EQ(Payload(939).toHex(), (QByteArray(8, '\0') + bytes({10, 11, 12, 13, 14, 15, 16, 17})).toHex());
  EXPECT_EQ(Payload(941).toHex(), bytes({0, 1}).toHex());
  // Advance periods of list 0, step 1, in unit 1's block of 48 bytes.
  EXPECT_EQ(static_cast<unsigned char>(Payload(943).at(48 + 1)), 6);
  EXPECT_EQ(static_cast<unsigned char>(Payload(945).at(0)), 2);
  // Numbers wider than a byte are stored low byte first.
  EXPECT_EQ(Payload(944).toHex(), bytes({2, 0, 0, 0, 0, 0, 0, 0}).toHex());
  // 949 is time set 2, and byte 32 is where unit 1's phases start.
  EXPECT_EQ(static_cast<unsigned char>(Payload(949).at(32)), 3);
  EXPECT_EQ(Payload(955).size(), 64);
  // 16 groups of four bytes: group 1 starts at byte 4, and phase 1 is bit 1, value 2.
  EXPECT_EQ(static_cast<unsigned char>(Payload(955).at(4)), 2);
}

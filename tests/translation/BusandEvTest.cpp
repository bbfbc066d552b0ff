/*
 * Checks the bytes and words that the priority unit items of a translation consist of, and a few
 * CTCommon helpers. A test fills the data model singletons, asks the translator for an item by its
 * id and type, and compares the array and the error and warning lines that came of it. Which
 * singletons exist matters as much as their values: an object that was never created makes an item
 * empty with a report. The fixture therefore sets up only the site data and the controller type,
 * and a test calls Units() or Io() when it wants those objects to be there.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "translation/BusandEv.h"
#include "translation/Common.h"

namespace {

// The common tail of the warnings for missing data; the name of the item goes in front of it.
const QString kNotVisited =
    QStringLiteral("facility configured but the screen(s) has/have not been visited during Edit");

class BusandEvTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    // With 0 here the items come out empty and without a report, so tests of their contents need
    // it switched on.
    CDSiteData::GetInstance()->SetBPReqd(1);
    // The controller type decides some encodings and offsets; tests of the earlier behaviour
    // change it to KX512 ISS 30 themselves.
    CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1"));
  }
  void TearDown() override {
    // The translator is a singleton as well, so it is dropped here to keep its arrays out of the
    // next test.
    CTBusandEv::DeleteInstance();
    TranslationTest::TearDown();
  }

  static CTBusandEv& Translator() { return *CTBusandEv::GetInstance(); }
  static CDPriorityEmergency& Units() { return *CDPriorityEmergency::GetInstance(); }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Sized only while there are no lines, so a later call in the same test leaves the lines
    // already named alone.
    if (io.GetNumIOLines() == 0) io.SizeIOLines();
    return io;
  }
  // The ASSERTs leave only this helper, so after a failure the line keeps its old port and mask
  // while the test carries on.
  static void NameLine(int n, const char* name, std::uint8_t port, std::uint8_t mask) {
    CDInOut* line = Io().GetIOLine(n);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->SetName(QString::fromUtf8(name)));
    line->SetPort(port);
    line->SetBitMask(mask);
  }
  // Types 10 to 13 belong to items 713 to 716; type 12, for example, gives 713 + 12 - 10 = 715.
  static ByteArray NumPri(int type) { return Translator().GetandSetNumPri(713 + type - 10, type); }
};

// An extension time the time byte cannot hold names its time set and unit,
// and its byte holds nothing of it: 2.9 s is not sent as 0, 2.5 s not as 2.4 s.
TEST_F(BusandEvTest, AnExtensionTimeTheTimeByteCannotHoldIsAnErrorNamingSetAndUnit) {
  ASSERT_NE(CDPriorityTimeSets::New(), nullptr);
  CDPriorityTimeSets& set1 = *CDPriorityTimeSets::GetSet(1);
  set1.SetExtInt(2, 2);
  set1.SetExtDec(2, 9);
  set1.SetExtInt(5, 2);
  set1.SetExtDec(5, 5);
  set1.SetExtInt(6, 31);
  set1.SetExtDec(6, 8);
  const ByteArray& ext = Translator().GetandSetPriMaxInhExtTimes(91, 2);
  EXPECT_EQ(ext[4 * 2 + 1], 0);
  EXPECT_EQ(ext[4 * 5 + 1], 0);
  EXPECT_EQ(ext[4 * 6 + 1], 252);
  const QString refused =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  EXPECT_EQ(ErrorLines(), (QStringList{"Priority Extension Times, time set 1, unit 2 - 2.9" + refused,
                                       "Priority Extension Times, time set 1, unit 5 - 2.5" + refused}));
}

// The letters start again after 25 with a "2" added, so phase 31 is letter 31 - 26 = 5, counted
// from A as 0: F2.
TEST_F(BusandEvTest, PhaseNamesRunFromAToZThenA2ToF2) {
  EXPECT_EQ(CTCommon::GetPhaseName(0), QStringLiteral("A"));
  EXPECT_EQ(CTCommon::GetPhaseName(25), QStringLiteral("Z"));
  EXPECT_EQ(CTCommon::GetPhaseName(26), QStringLiteral("A2"));
  EXPECT_EQ(CTCommon::GetPhaseName(31), QStringLiteral("F2"));
}

TEST_F(BusandEvTest, UnitCountsRunUpToTheHighestNamedUnit) {
  Io();
  Units().SetUnitType(0, 0);
  Units().SetUnitType(1, 1);
  ASSERT_EQ(Units().SetInputName(0, QStringLiteral("BUS1")), 0);
  ASSERT_EQ(Units().SetInputName(1, QStringLiteral("EV1")), 0);
  // Types 11 and 13 are one less than types 10 and 12: the two named units make type 12 give 2 and
  // type 13 give 1.
  EXPECT_EQ(NumPri(10), ByteArray{1});
  EXPECT_EQ(NumPri(11), ByteArray{0});
  EXPECT_EQ(NumPri(12), ByteArray{2});
  EXPECT_EQ(NumPri(13), ByteArray{1});
  EXPECT_EQ(Translator().GetandSetPriRangeLimits(720), (ByteArray{1, 0}));

  // An unnamed unit below a named one still counts, by its type.
  Units().SetUnitType(3, 1);
  ASSERT_EQ(Units().SetInputName(3, QStringLiteral("EV2")), 0);
  EXPECT_EQ(NumPri(10), ByteArray{2});
  // Unit 3 is now the highest named one, so units 0 to 3 make 4 although unit 2 has no name.
  EXPECT_EQ(NumPri(12), ByteArray{4});
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(BusandEvTest, NoNamedUnitGivesZeroUnitsAndTheRangeZeroToOne) {
  Io();
  Units();
  EXPECT_EQ(NumPri(10), ByteArray{0});
  // One less than a count of 0 wraps round in the byte to 255.
  EXPECT_EQ(NumPri(11), ByteArray{255});
  EXPECT_EQ(NumPri(12), ByteArray{0});
  EXPECT_EQ(Translator().GetandSetPriRangeLimits(720), (ByteArray{0, 1}));
  Units().Set1stPriDelayMax(40);
  Units().Set1stPriDelayMin(2);
  // The maximum comes before the minimum; type 15, for which nothing was set here, gives 255 and
  // 0.
  EXPECT_EQ(Translator().GetandSetPvDelayRange(624, 14), (ByteArray{40, 2}));
  EXPECT_EQ(Translator().GetandSetPvDelayRange(625, 15), (ByteArray{255, 0}));
}

// The order of the steps matters. The units object does not exist at first, which is a warning;
// once Units() has created it, the next thing found missing is the input and output object, which
// is an error. A call of Io() before that would hide the second case.
TEST_F(BusandEvTest, MissingDataIsReportedUnderTheItemAndLeavesItEmpty) {
  EXPECT_EQ(NumPri(10), ByteArray{});
  EXPECT_EQ(WarningLines(), QStringList{QStringLiteral("Number of Priority Units ") + kNotVisited});
  Units();
  EXPECT_EQ(Translator().GetandSetPriRangeLimits(720), ByteArray{});
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral("Handset Range Limits FOR Priority - Error reading Input / Output "
                                       "data object ")});
  EXPECT_TRUE(Translator().GetandSetAllowEnforceDems(420, 0).empty());
  EXPECT_EQ(WarningLines().last(), QStringLiteral("Priority Allowed Demands ") + kNotVisited);
}

// All the data objects used here are created, so the empty items and the silence come from the
// site data switch and not from something missing.
TEST_F(BusandEvTest, WithoutBusOrEmergencyVehiclesEveryItemIsEmptyAndQuiet) {
  CDSiteData::GetInstance()->SetBPReqd(0);
  Io();
  Units();
  CDPriorityTimeSets::New();
  EXPECT_TRUE(NumPri(10).empty());
  EXPECT_TRUE(Translator().GetandSetPriTimes(332, 0).empty());
  EXPECT_TRUE(Translator().GetandSetPriMaxInhExtTimes(92, 0).empty());
  EXPECT_TRUE(Translator().GetandSetPriPhases(383).empty());
  EXPECT_TRUE(Translator().GetandSetPriDemandOrderInputs(722).empty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The second argument picks the kind of time: 0 the maximum, 1 the inhibit, 2 the extension. Eight
// units of four sets make 32 bytes, so unit 1 of set 0 is byte 4 and unit 7 of set 2 is byte 30. A
// maximum nobody set reads as 15.
TEST_F(BusandEvTest, TimeSetItemsPlaceUnitJOfSetIAtFourJPlusI) {
  ASSERT_NE(CDPriorityTimeSets::New(), nullptr);
  CDPriorityTimeSets& set0 = *CDPriorityTimeSets::GetSet(0);
  CDPriorityTimeSets& set2 = *CDPriorityTimeSets::GetSet(2);
  set0.SetMaxGrn(1, 20);
  set2.SetInhibit(7, 9);
  set2.SetExtInt(3, 2);
  set2.SetExtDec(3, 4);
  const ByteArray& max = Translator().GetandSetPriMaxInhExtTimes(92, 0);
  ASSERT_EQ(max.size(), 32u);
  EXPECT_EQ(max[4], 20);
  EXPECT_EQ(max[0], 15);
  EXPECT_EQ(Translator().GetandSetPriMaxInhExtTimes(93, 1)[4 * 7 + 2], 9);
  const ByteArray& ext = Translator().GetandSetPriMaxInhExtTimes(91, 2);
  // 2.4 s is 2 * 8 + 4 / 2 = 18.
  EXPECT_EQ(ext[4 * 3 + 2], 18);
  EXPECT_EQ(ext[0], 80);  // 10.0 s

  set2.SetSize(8, 3, 0);
  set2.SetAt(5, 1, 7);
  // The stored value has nowhere to go: the item has 32 bytes for each phase, and this junction
  // has none.
  const ByteArray& comp = Translator().GetandSetPriCompTimes(99);
  EXPECT_TRUE(comp.empty()) << "no phases";
}

TEST_F(BusandEvTest, CompensationTimesPlacePhaseUnitAndSet) {
  for (int p = 0; p < 3; ++p) CDPhases::AppendRealPhase();
  ASSERT_NE(CDPriorityTimeSets::New(), nullptr);
  CDPriorityTimeSets& set1 = *CDPriorityTimeSets::GetSet(1);
  set1.SetSize(8, 3, 0);
  set1.SetAt(5, 2, 7);
  const ByteArray& comp = Translator().GetandSetPriCompTimes(99);
  ASSERT_EQ(comp.size(), 3u * 32);
  // Phase 2, unit 5, set 1 gives 64 + 20 + 1 = byte 85 of 96. The count of zeros below shows that
  // the 7 was written nowhere else.
  EXPECT_EQ(comp[32 * 2 + 4 * 5 + 1], 7);
  EXPECT_EQ(std::count(comp.begin(), comp.end(), 0), 3 * 32 - 1);
}

// No time sets are created, so both items are empty; that is a warning and not an error.
TEST_F(BusandEvTest, AMissingTimeSetEmptiesTheItemWithAWarningNamingTheSet) {
  EXPECT_TRUE(Translator().GetandSetPriMaxInhExtTimes(92, 0).empty());
  EXPECT_EQ(WarningLines(), QStringList{QStringLiteral("Priority Maximum Times set 1, ") + kNotVisited});
  EXPECT_TRUE(Translator().GetandSetPriCompTimes(99).empty());
  EXPECT_EQ(WarningLines().last(), QStringLiteral("Priority Compensation Times ") + kNotVisited);
}

// A flag is sent as 0xFF or 0. Demand flags are on until cleared and inhibit timer flags off until
// set, so the expected arrays start from opposite values. Unit 3 with set 2 is byte 14, unit 7
// with set 3 is byte 31.
TEST_F(BusandEvTest, DemandFlagsAndMatricesBecomeBytesPerUnit) {
  Units().SetUnitDemandSet2(3, 0);
  Units().SetUnitRevDemandSet0(0, 0);
  Units().SetUnitInhibitTimerSet3(7, 1);
  ByteArray demands(32, 0xFF);
  demands[4 * 3 + 2] = 0;
  EXPECT_EQ(Translator().GetandSetPriDemands(94, 7), demands);
  EXPECT_EQ(Translator().GetandSetPriDemands(95, 8)[0], 0);
  ByteArray inhibits(32, 0);
  inhibits[4 * 7 + 3] = 0xFF;
  EXPECT_EQ(Translator().GetandSetPriDemands(96, 9), inhibits);

  Units().SetUnitInhibited(2, 5, 1);
  Units().SetUnitInhibited(4, 5, 1);
  Units().SetUnitAssociated(0, 1, 1);
  // The second argument of SetUnitInhibited picks the byte and the first the bit, so 2 and 4 in
  // byte 5 make 0x04 + 0x10 = 0x14.
  EXPECT_EQ(Translator().GetandSetPriTimes(334, 5), (ByteArray{0, 0, 0, 0, 0, 0x14, 0, 0}));
  EXPECT_EQ(Translator().GetandSetPriTimes(723, 6), (ByteArray{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BusandEvTest, TheSelfResetIsAFlagBeforeKX513) {
  Units().SetUnitDFMSelfReset(2, 3);
  // From KX513 the stored count is sent as it is; on KX512 ISS 30 the same item sends 1 as 0xFF.
  EXPECT_EQ(Translator().GetandSetPriTimes(333, 2)[2], 3);
  CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 30"));
  Units().SetUnitDFMSelfReset(2, 1);
  EXPECT_EQ(Translator().GetandSetPriTimes(333, 2)[2], 0xFF);
  EXPECT_EQ(Translator().GetandSetPriTimes(333, 2)[1], 0);
  EXPECT_TRUE(ErrorLines().isEmpty());
  // A count, which the priority units screen takes only from KX513 issue 1,
  // is an error line and 0 before it, never taken for "on".
  Units().SetUnitDFMSelfReset(2, 3);
  EXPECT_EQ(Translator().GetandSetPriTimes(333, 2)[2], 0);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(333) +
                        ", unit 2 - 3 cannot be sent to the controller: it must be from 0 to 1."});
}

TEST_F(BusandEvTest, UnitPhasesBecomeBitsAndNoPhaseAZeroWord) {
  // A junction of 32 phases, whose last is phase 31.
  for (int p = 0; p < 32; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  Units().SetUnitPhase(0, 0);
  Units().SetUnitPhase(1, 31);
  // Phase n is bit n, so phase 0 gives 1 and phase 31 gives 0x80000000. The six units without a
  // phase give 0, which no phase can produce.
  EXPECT_EQ(Translator().GetandSetPriPhases(383), (UIntArray{1, 0x80000000u, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BusandEvTest, AnEnforcedDemandIsAlsoAllowed) {
  for (int p = 0; p < 3; ++p) CDPhases::AppendRealPhase();
  CDAllowedEnforcedDemands& demands = *CDAllowedEnforcedDemands::GetInstance();
  demands.SetSize(8, 3, 0);
  demands.SetAt(1, 0, CDAllowedEnforcedDemands::kEnforced);
  demands.SetAt(1, 2, CDAllowedEnforcedDemands::kAllowed);
  // Item 420 merges both kinds: enforced phase 0 and allowed phase 2 give 1 + 4 = 5. Item 421
  // carries the enforced phase alone, hence 1.
  EXPECT_EQ(Translator().GetandSetAllowEnforceDems(420, 0), (UIntArray{0, 5, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Translator().GetandSetAllowEnforceDems(421, 1), (UIntArray{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BusandEvTest, DemandOrderInputsTakeMaskAndPortAndAnUnknownNameTakesNoPlace) {
  NameLine(10, "BUS1", 1, 0x04);
  NameLine(20, "BUS3", 2, 0x10);
  ASSERT_EQ(Units().SetInputName(0, QStringLiteral("BUS1")), 0);
  // SetInputName accepts a name that no line carries; the mismatch shows only when the item is
  // translated.
  ASSERT_EQ(Units().SetInputName(1, QStringLiteral("NOPE")), 0);
  ASSERT_EQ(Units().SetInputName(2, QStringLiteral("BUS3")), 0);
  const WordArray& words = Translator().GetandSetPriDemandOrderInputs(722);
  // Two words for each of 8 units, the mask and then the port plus an offset of 645. NOPE leaves
  // no gap, so BUS3 of unit 2 moves up to words 2 and 3.
  WordArray expected(16, 0);
  expected[0] = 0x04;
  expected[1] = 1 + 645;
  expected[2] = 0x10;
  expected[3] = 2 + 645;
  EXPECT_EQ(words, expected);
  EXPECT_EQ(ErrorLines(),
            QStringList{QStringLiteral("Input Name NOPE does not exist in Input Output object")});

  CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 30"));
  // The offset depends on the controller type: 12 here in place of 645.
  EXPECT_EQ(Translator().GetandSetPriDemandOrderInputs(722)[1], 1 + 12);
}

TEST_F(BusandEvTest, PriorityInputsPairEachUnitBitWithADefaultWord) {
  // Record 717 holds two words: 5 is paired with the unit bits normally, 9 once the inputs come
  // from conditioning.
  WriteDefaults("*\n717\n2\n5\n9\n*\n722\n1\n100\n*\n");
  Units();
  WordArray expected;
  for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {std::uint16_t(1u << i), 5});
  EXPECT_EQ(Translator().GetandSetPriInputs(717), expected);
  Units().SetInputFromConditioning(1);
  for (int i = 0; i < 8; ++i) expected[2 * i + 1] = 9;
  EXPECT_EQ(Translator().GetandSetPriInputs(717), expected);

  NameLine(10, "BUS1", 3, 0x04);
  ASSERT_EQ(Units().SetInputName(0, QStringLiteral("BUS1")), 0);
  // The 100 of record 722 in the defaults file replaces the built-in offset, so port 3 becomes
  // 103.
  EXPECT_EQ(Translator().GetandSetPriDemandOrderInputs(722)[1], 3 + 100);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// Both words must be there even though, without conditioning, only the first would be used.
TEST_F(BusandEvTest, PriorityInputsWithoutTwoDefaultWordsAreAnError) {
  Units();
  WriteDefaults("*\n717\n1\n5\n*\n");
  EXPECT_TRUE(Translator().GetandSetPriInputs(717).empty());
  EXPECT_EQ(ErrorLines(), QStringList{QStringLiteral("Inputs to Priority Units - Error Reading data from "
                                                     "configuration source file")});
}

// The steps build on one another. Serial UTC alone makes kind 0 fitted, a freestanding OTU cancels
// that, and an integral OTU makes it fitted again whatever the other two say. On KX513 the default
// kind is fitted while kind 0, with the same site data, is not. Without site data the default kind
// is not fitted either.
TEST_F(BusandEvTest, AUtcFacilityIsFittedByTheSiteDataOrForKind163OnNewerFirmware) {
  CDSiteData& site = *CDSiteData::GetInstance();
  CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
  general.SetConType(QStringLiteral("KX512 ISS 30"));
  EXPECT_FALSE(CTCommon::IsUtcFacilityFittedDefault());
  site.SetSerialUTCReqd(1);
  EXPECT_TRUE(CTCommon::IsUtcFacilityFitted(0));
  site.SetFreestandingOTUReqd(1);
  EXPECT_FALSE(CTCommon::IsUtcFacilityFitted(0));
  site.SetIntegOTUReqd(1);
  EXPECT_TRUE(CTCommon::IsUtcFacilityFitted(0));
  site.SetIntegOTUReqd(0);
  general.SetConType(QStringLiteral("KX513 ISS 1"));
  EXPECT_TRUE(CTCommon::IsUtcFacilityFittedDefault());
  EXPECT_FALSE(CTCommon::IsUtcFacilityFitted(0));
  CDSiteData::DeleteInstance();
  EXPECT_FALSE(CTCommon::IsUtcFacilityFittedDefault());
}

TEST_F(BusandEvTest, ControllerOptionsNeedAGeneralConfiguration) {
  CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
  general.SetKitTypeOptions(3);
  EXPECT_TRUE(CTCommon::HasOptionP());
  EXPECT_FALSE(CTCommon::HasOptionSE());
  general.SetKitTypeOptions(2);
  EXPECT_FALSE(CTCommon::HasOptionP());
  EXPECT_TRUE(CTCommon::HasOptionSE());
  // The reference general is dangling from here on; the checks below go through CTCommon, which
  // must answer false when there is no configuration.
  CDConfigGeneral::DeleteInstance();
  EXPECT_FALSE(CTCommon::HasOptionP());
  EXPECT_FALSE(CTCommon::HasOptionSE());
}

}  // namespace

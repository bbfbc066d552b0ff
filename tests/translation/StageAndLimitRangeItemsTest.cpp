/*
 * Checks the bytes, bit words and error lines that the translators give for single items whose
 * allowed range depends on other data. A test fills the data model's singletons, asks a newly made
 * translator for one item by its number, and compares both the returned data and the collected
 * error lines. The data model and the report texts are shared state that lasts through a test:
 * values set earlier stay in force, and error lines pile up until ClearReportTexts is called. Many
 * checks therefore clear the texts first, while others let several calls add up and compare the
 * whole list in order.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Mtc.h"
#include "translation/BusandEv.h"
#include "translation/General.h"
#include "translation/InputOutput.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Stage.h"

// What the translation sends of a value whose range another field gives it,
// as the screen that edits the value checks it: a value the screen would
// refuse is one error line naming the item, its row and the range, and
// nothing is sent from it (its byte 0, its bit left out); the values the
// screen takes, both ends of each range included, go as they are.
namespace {

// The fixed middle of a refusal line. It stands once here so that a change of wording touches one
// place; Crossed has a wording of its own.
const QString kCannotBeSent = QStringLiteral(" cannot be sent to the controller: it must be ");

// Gives each test a controller with its mandatory objects, and the helpers that build expected
// error lines. Tests that need other firmware call SetController again, which leaves the data
// already entered in place.
class StageAndLimitRangeItemsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX513 ISS 1");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  // The translators go before the base class tears down, so that none made by Fresh is left for
  // the next test.
  void TearDown() override {
    CTTranslate::DeleteTranslators();
    TranslationTest::TearDown();
  }
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
  }
  // Fresh translators, as a new run makes them.
  template <class Translator>
  static Translator& Fresh() {
    // Deleting first forces GetInstance to build a new object, so nothing kept in the translator
    // by an earlier request can affect this one. A reference from an earlier call for the same
    // translator is dead after this, which is why the tests use the result at once.
    Translator::DeleteInstance();
    return *Translator::GetInstance();
  }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDPhaseCom& Common() { return *CDPhaseCom::GetInstance(); }
  // The line of a value sent nowhere, the range in words.
  static QString Refused(unsigned item, const QString& where, const QString& value, const QString& range) {
    // For item 435, ", phase A", "21" and "from 5 to 20, or 0 for none" this gives the item's
    // description followed by ", phase A - 21 cannot be sent to the controller: it must be from 5
    // to 20, or 0 for none."
    return GetItemIdDescription(item) + where + QStringLiteral(" - ") + value + kCannotBeSent + range + u'.';
  }
  // The one line of a pair of limits whose minimum lies above its maximum.
  static QString Crossed(unsigned item, const QString& minimum, const QString& maximum,
                         const QString& where = QStringLiteral(", minimum")) {
    // The limits come in as text because their form differs by item: plain numbers, tenths such as
    // 3.2, or minutes and seconds such as 10:00. The default place suits items with one pair;
    // items with rows pass their row instead.
    return GetItemIdDescription(item) + where + QStringLiteral(" - the minimum limit ") + minimum +
           QStringLiteral(" is above the maximum limit ") + maximum +
           QStringLiteral(", so the minimum cannot be sent to the controller.");
  }
  // Streams and stages: stages 0 and 1 in stream 0, 2 and 3 in stream 1.
  static void TwoStreams() {
    // Stages and streams must exist before they are joined. The division s / 2 puts stages 0 and 1
    // in stream 0 and stages 2 and 3 in stream 1; SetStage answers 0 when it succeeds. Many
    // expected texts below spell out these two groups.
    for (int s = 0; s < 4; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int t = 0; t < 2; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < 4; ++s) ASSERT_EQ(CDStreams::GetStream(s / 2)->SetStage(std::uint8_t(s), 1), 0);
  }
};

// ---------------------------------------------------------------- pairs of handset limits

TEST_F(StageAndLimitRangeItemsTest, AHandsetRangeWhoseMinimumLiesAboveItsMaximumIsAnErrorLine) {
  // The setters are held as member pointers, so one loop can drive pairs that differ only in their
  // item, kind and fields.
  struct Pair {
    unsigned item;
    int kind;
    void (CDPhaseCom::*setMin)(std::uint8_t);
    void (CDPhaseCom::*setMax)(std::uint8_t);
  };
  const Pair pairs[] = {
      {606, CTPhase::kRangeMaxGreen, &CDPhaseCom::SetMinMax, &CDPhaseCom::SetMaxMax},
      {607, CTPhase::kRangePhaseDelay, &CDPhaseCom::SetMinPDly, &CDPhaseCom::SetMaxPDly},
      {608, CTPhase::kRangeStartingIG, &CDPhaseCom::SetMinSIG, &CDPhaseCom::SetMaxSIG},
      {613, CTPhase::kRangePBT, &CDPhaseCom::SetMinPBT, &CDPhaseCom::SetMaxPBT},
      {765, CTPhase::kRangeRedAmber, &CDPhaseCom::SetMinRA, &CDPhaseCom::SetMaxRA},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.item);
    // Equal limits are in order, at both ends of the byte as well; only a minimum strictly above
    // its maximum is refused. 11 against 10 is the smallest crossing and 255 against 0 the widest.
    const struct {
      std::uint8_t min, max;
      bool sent;
    } cases[] = {{0, 0, true},     {10, 10, true},  {0, 255, true},
                 {255, 255, true}, {11, 10, false}, {255, 0, false}};
    for (const auto& c : cases) {
      // The lines of the case before would otherwise still be in the list that is compared whole
      // below.
      CTTranslate::ClearReportTexts();
      (Common().*pair.setMin)(c.min);
      (Common().*pair.setMax)(c.max);
      const ByteArray bytes = Fresh<CTPhase>().GetandSetHSRanges(pair.item, pair.kind);
      if (c.sent) {
        // The maximum is sent first and the minimum second, the reverse of how the cases are
        // written.
        EXPECT_EQ(bytes, (ByteArray{c.max, c.min}));
        EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();
      } else {
        // Only the minimum is dropped. The maximum still goes, so 11 and 10 give the bytes 10 and
        // 0.
        EXPECT_EQ(bytes, (ByteArray{c.max, 0}));
        EXPECT_EQ(ErrorLines(),
                  QStringList{Crossed(pair.item, QString::number(c.min), QString::number(c.max))});
      }
    }
  }
}

TEST_F(StageAndLimitRangeItemsTest, ATimeRangeWhoseMinimumLiesAboveItsMaximumIsAnErrorLine) {
  // The extension (605) and the leaving (764) ranges compare as times.
  const struct {
    // Whole seconds and tenths are separate fields, so each limit needs two setters, and the order
    // of the limits can only be judged from both together.
    unsigned item;
    int kind;
    void (CDPhaseCom::*minSeconds)(std::uint8_t);
    void (CDPhaseCom::*minTenths)(std::uint8_t);
    void (CDPhaseCom::*maxSeconds)(std::uint8_t);
    void (CDPhaseCom::*maxTenths)(std::uint8_t);
  } pairs[] = {
      {605, CTPhase::kRangeExtension, &CDPhaseCom::SetMinExtInt, &CDPhaseCom::SetMinExtDec,
       &CDPhaseCom::SetMaxExtInt, &CDPhaseCom::SetMaxExtDec},
      {764, CTPhase::kRangeLeavingAmber, &CDPhaseCom::SetMinLATInt, &CDPhaseCom::SetMinLATDec,
       &CDPhaseCom::SetMaxLATInt, &CDPhaseCom::SetMaxLATDec},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.item);
    // Stores both limits, clears the report and returns the item's bytes. The error lines seen
    // after a call therefore belong to that call alone.
    const auto set = [&](int minS, int minT, int maxS, int maxT) {
      (Common().*pair.minSeconds)(std::uint8_t(minS));
      (Common().*pair.minTenths)(std::uint8_t(minT));
      (Common().*pair.maxSeconds)(std::uint8_t(maxS));
      (Common().*pair.maxTenths)(std::uint8_t(maxT));
      CTTranslate::ClearReportTexts();
      return Fresh<CTPhase>().GetandSetHSRanges(pair.item, pair.kind);
    };
    // One byte holds a time as its seconds times 8 plus half its tenths: 3.2 becomes 3 * 8 + 1 =
    // 25, and 31.8 becomes 31 * 8 + 4 = 252.
    EXPECT_EQ(set(3, 2, 3, 2), (ByteArray{3 * 8 + 1, 3 * 8 + 1}));
    EXPECT_EQ(set(0, 0, 31, 8), (ByteArray{31 * 8 + 4, 0}));
    EXPECT_EQ(set(31, 8, 31, 8), (ByteArray{31 * 8 + 4, 31 * 8 + 4}));
    EXPECT_TRUE(ErrorLines().isEmpty());
    // The seconds are equal here, so the tenths alone decide: 3.2 lies above 3.0. The maximum is
    // still sent as 24 and the minimum as 0.
    EXPECT_EQ(set(3, 2, 3, 0), (ByteArray{3 * 8, 0}));
    EXPECT_EQ(ErrorLines(), QStringList{Crossed(pair.item, QStringLiteral("3.2"), QStringLiteral("3.0"))});
  }
}

TEST_F(StageAndLimitRangeItemsTest, CrossedClfDfmAndPriorityLimitsAreErrorLines) {
  // CLF group offsets (612), on a site with either kind of linking.
  Site().SetNBTCLFReqd(1);
  CDClfPlans& plans = *CDClfPlans::GetInstance();
  plans.m_groupOffsetMin = 100;
  plans.m_groupOffsetMax = 100;
  EXPECT_EQ(Fresh<CTSWandCLF>().GetandSetGroupOffsetLimits(612), (ByteArray{100, 100}));
  // One above the maximum is enough to cross; the equal pair just before was sent whole.
  plans.m_groupOffsetMin = 101;
  EXPECT_EQ(Fresh<CTSWandCLF>().GetandSetGroupOffsetLimits(612), (ByteArray{100, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(612, QStringLiteral("101"), QStringLiteral("100"))});

  // The plan offset limits (618, 619) in minutes and seconds, with base-time CLF only.
  CTTranslate::ClearReportTexts();
  // 10:00 is a single second above 9:59. Comparing the seconds fields alone would find 0 below 59
  // and miss it, so the limits have to be compared as whole times.
  plans.m_offsetMinMinutes = 10;
  plans.m_offsetMinSeconds = 0;
  plans.m_offsetMaxMinutes = 9;
  plans.m_offsetMaxSeconds = 59;
  EXPECT_EQ(Fresh<CTSWandCLF>().GetandSetClfOffHSData(618, 2), ByteArray{}) << "no base-time CLF: not sent";
  Site().SetCLFReqd(1);
  // Item 618 carries the minimum only, as a minutes byte and a seconds byte, and a crossing clears
  // both. With the maximum raised to 10:00 the same minimum goes as 10 and 0.
  EXPECT_EQ(Fresh<CTSWandCLF>().GetandSetClfOffHSData(618, 2), (ByteArray{0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(618, QStringLiteral("10:00"), QStringLiteral("9:59"))});
  CTTranslate::ClearReportTexts();
  plans.m_offsetMaxMinutes = 10;
  plans.m_offsetMaxSeconds = 0;
  EXPECT_EQ(Fresh<CTSWandCLF>().GetandSetClfOffHSData(618, 2), (ByteArray{10, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());

  // The DFM handset limits (748 active, 749 inactive) of a site whose lines use DFM.
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  io.SizeIOLines();
  io.BuildPortTable(0);
  // One line with a DFM letter is what makes this a site that uses DFM.
  io.GetIOLine(0)->SetDFM('A');
  CDDFMGroup::New();
  CDGroupDFM& limits = *CDGroupDFM::GetInstance();
  limits.SetHSetMinAct(255);
  limits.SetHSetMaxAct(255);
  limits.SetHSetMinInact(21);
  limits.SetHSetMaxInact(20);
  // The inactive limits are crossed already, yet asking for 748 reports nothing: an item checks
  // its own pair only. The line appears when 749 is asked for.
  EXPECT_EQ(Fresh<CTInputOutput>().GetandSetHandsetDFMLimits(748, 0), (ByteArray{255, 255}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_EQ(Fresh<CTInputOutput>().GetandSetHandsetDFMLimits(749, 1), (ByteArray{20, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(749, QStringLiteral("21"), QStringLiteral("20"))});

  // The priority delay limits (624 first, 625 second).
  CTTranslate::ClearReportTexts();
  Site().SetBPReqd(1);
  CDPriorityEmergency& units = *CDPriorityEmergency::GetInstance();
  units.Set1stPriDelayMin(0);
  units.Set1stPriDelayMax(0);
  units.Set2ndPriDelayMin(40);
  units.Set2ndPriDelayMax(39);
  // Limits of 0 and 0 are equal and so in order. The second pair is crossed by now too, but it is
  // reported only through its own item, 625.
  EXPECT_EQ(Fresh<CTBusandEv>().GetandSetPvDelayRange(624, 14), (ByteArray{0, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_EQ(Fresh<CTBusandEv>().GetandSetPvDelayRange(625, 15), (ByteArray{39, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(625, QStringLiteral("40"), QStringLiteral("39"))});
}

// The crossing screens check their limits and the times within them only on
// a site with the crossing facilities.
TEST_F(StageAndLimitRangeItemsTest, CrossingLimitsAndTheTimesWithinThemAreCheckedOnACrossingSite) {
  // The phase and the stream must be added before GetPhase(0) and GetStream(0) can hand them out.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendStream());
  CDPhase& phase = *CDPhases::GetPhase(0);
  CDStream& stream = *CDStreams::GetStream(0);
  Common().SetMinPDD(10);
  Common().SetMaxPDD(5);
  // The crossed pair goes out unchanged, maximum 5 and then minimum 10. The same data gives 5 and
  // 0 as soon as the crossing facility is set below.
  EXPECT_EQ(Fresh<CTPhase>().GetandSetHSRanges(846, CTPhase::kRangePDD), (ByteArray{5, 10}));
  EXPECT_TRUE(ErrorLines().isEmpty()) << "no crossing facilities: not checked, as the screen does not";
  Site().SetPuffinToucanReqd(1);
  EXPECT_EQ(Fresh<CTPhase>().GetandSetHSRanges(846, CTPhase::kRangePDD), (ByteArray{5, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(846, QStringLiteral("10"), QStringLiteral("5"))});

  // The phase times within their limits once every pair lies in order; 0 is off.
  CTTranslate::ClearReportTexts();
  Common().SetMinPDD(5);
  Common().SetMaxPDD(20);
  Common().SetMinPDXInt(1);
  Common().SetMaxPDXInt(3);
  // 0 is accepted although it lies below the minimum of 5, because it means none; 5 and 20 are the
  // two ends of the range.
  for (std::uint8_t pdd : {0, 5, 20}) {
    phase.SetPDDTime(pdd);
    EXPECT_EQ(Fresh<CTPhase>().GetPhaseData(CTPhase::kPDD, 435, 0), ByteArray{pdd});
  }
  EXPECT_TRUE(ErrorLines().isEmpty());
  phase.SetPDDTime(21);
  EXPECT_EQ(Fresh<CTPhase>().GetPhaseData(CTPhase::kPDD, 435, 0), ByteArray{0});
  // 3.2 lies above the limit of 3.0 only by its tenths. The report is not cleared between the two
  // refused times, so both lines are expected, in the order in which the items were asked for.
  phase.SetPDXTimeInt(3);
  phase.SetPDXTimeDec(2);
  EXPECT_EQ(Fresh<CTPhase>().GetPhaseData(CTPhase::kPDX, 442, 0), ByteArray{0});
  EXPECT_EQ(ErrorLines(), (QStringList{Refused(435, QStringLiteral(", phase A"), QStringLiteral("21"),
                                               QStringLiteral("from 5 to 20, or 0 for none")),
                                       Refused(442, QStringLiteral(", phase A"), QStringLiteral("3.2"),
                                               QStringLiteral("from 1.0 to 3.0, or 0.0 for none"))}));

  // A stream's pedestrian all-red time within its limits.
  CTTranslate::ClearReportTexts();
  Common().SetMinPelAR(2);
  Common().SetMaxPelAR(6);
  stream.SetPedARTime(6, 0);
  stream.SetPedARTime(7, 1);
  // The first two bytes are the stream's times 0 and 1. 6 equals the maximum and is sent; 7 is one
  // above it and becomes 0. The remaining three were never set.
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamPelTimesData(74, 0), (ByteArray{6, 0, 0, 0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Refused(74, QStringLiteral(", stream 0"), QStringLiteral("7"),
                                              QStringLiteral("from 2 to 6, or 0 for none"))});

  // Crossed all-red limits: the one line of their own item, nothing of the
  // stream's time, which they leave no range.
  CTTranslate::ClearReportTexts();
  Common().SetMinPelAR(7);
  EXPECT_EQ(Fresh<CTPhase>().GetandSetHSRanges(634, CTPhase::kRangePAR), (ByteArray{6, 0}));
  // With limits 7 and 6 no time could ever fit, so the times are not checked at all: the 7 refused
  // a moment ago is now sent as it is.
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamPelTimesData(74, 0), (ByteArray{6, 7, 0, 0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Crossed(634, QStringLiteral("7"), QStringLiteral("6"))});

  // A crossed intergreen (PIT) row names its row.
  CTTranslate::ClearReportTexts();
  // Gives every row n the range n to 10, which is in order, so that the change after the loop
  // leaves row 1 as the only crossed one.
  for (std::uint8_t n = 0; n < CDPhaseCom::kPitEntries; ++n) {
    Common().SetPitRangeMin(n, n);
    Common().SetPitRangeMax(10, n);
  }
  Common().SetPitRangeMin(11, 1);
  // The bytes run row by row, maximum before minimum. Row 0 sends a true minimum of 0 and row 1 a
  // refused one, which look alike; only the error line tells them apart.
  EXPECT_EQ(Fresh<CTPhase>().GetandSetHSRanges(637, CTPhase::kRangePIT),
            (ByteArray{10, 0, 10, 0, 10, 2, 10, 3}));
  EXPECT_EQ(ErrorLines(),
            QStringList{Crossed(637, QStringLiteral("11"), QStringLiteral("10"), QStringLiteral(", row 1"))});
}

// A pedestrian enable VA mode the screen's list cannot show (only from a
// hand-edited file, which the screen keeps) is an error line and a 0 byte;
// the modes the list holds are sent as they are.
TEST_F(StageAndLimitRangeItemsTest, APedestrianEnableModeTheListCannotShowIsAnErrorLine) {
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendStream());
  Site().SetPuffinToucanReqd(1);
  CDStream& stream = *CDStreams::GetStream(0);
  // The range is read from CDStream rather than written out, so the test follows the list when
  // modes are added. The loop counts in int and narrows to a byte only when it stores the mode.
  const ValueRange modes = CDStream::kPelicanModeRange;
  for (int mode = int(modes.low); mode <= int(modes.high); ++mode) {
    stream.SetPelicanMode(std::uint8_t(mode));
    EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamPelTimesData(448, 6), ByteArray{std::uint8_t(mode)});
  }
  EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();
  // Tries the first mode past the list and the largest value a byte can hold.
  for (const int mode : {int(modes.high) + 1, 255}) {
    CTTranslate::ClearReportTexts();
    stream.SetPelicanMode(std::uint8_t(mode));
    EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamPelTimesData(448, 6), ByteArray{0});
    ASSERT_EQ(ErrorLines().size(), 1) << mode;
    // Only the stream and the refused value are looked for, so the wording of the allowed modes
    // can change without breaking this test.
    EXPECT_TRUE(ErrorLines().front().contains(QStringLiteral(", stream 0")))
        << ErrorLines().front().toStdString();
    EXPECT_TRUE(ErrorLines().front().contains(QString::number(mode))) << ErrorLines().front().toStdString();
  }
}

// ---------------------------------------------------------------- stages of a stream

TEST_F(StageAndLimitRangeItemsTest, AStartUpOrSwitchOffStageOfAnotherStreamIsAnErrorLine) {
  TwoStreams();
  CDStream& first = *CDStreams::GetStream(0);
  CDStream& second = *CDStreams::GetStream(1);
  // The two rounds cover both stages of each stream, first the outer ones, 0 and 3, then the inner
  // ones, 1 and 2.
  first.SetStartUpStage(0);
  second.SetStartUpStage(3);
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamData(558, 0), (ByteArray{0, 3}));
  first.SetStartUpStage(1);
  second.SetStartUpStage(2);
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamData(558, 0), (ByteArray{1, 2}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  // A stage of the other stream, and none, which the Stages in Streams screen never takes.
  first.SetStartUpStage(2);
  second.SetStartUpStage(255);
  // Each refused stage is sent as 0, even for stream 1, which has no stage 0. The expected texts
  // list the stages the stream does have.
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamData(558, 0), (ByteArray{0, 0}));
  EXPECT_EQ(ErrorLines(), (QStringList{Refused(558, QStringLiteral(", stream 0"), QStringLiteral("2"),
                                               QStringLiteral("one of the stages of stream 0 (0, 1)")),
                                       Refused(558, QStringLiteral(", stream 1"), QStringLiteral("255"),
                                               QStringLiteral("one of the stages of stream 1 (2, 3)"))}));

  // The switch-off stage, sent and so checked with part time.
  CTTranslate::ClearReportTexts();
  Site().SetPTReqd(1);
  // Both streams are given stage 1. It belongs to stream 0 and is sent there, while stream 1 holds
  // only 2 and 3 and refuses it, so the check depends on the stream and not on the number alone.
  first.SetPartTimeOffStage(1);
  second.SetPartTimeOffStage(1);
  EXPECT_EQ(Fresh<CTStage>().GetandStoreStreamData(559, 1), (ByteArray{1, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Refused(559, QStringLiteral(", stream 1"), QStringLiteral("1"),
                                              QStringLiteral("one of the stages of stream 1 (2, 3)"))});
}

TEST_F(StageAndLimitRangeItemsTest, AReversionOutsideItsStreamIsAnErrorLineAndNoBits) {
  TwoStreams();
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_EQ(CDStages::GetStage(1)->SetPhase(0, 1), 0);  // phase A first runs in stage 1, stream 0
  ASSERT_EQ(CDStages::GetStage(3)->SetPhase(1, 1), 0);  // phase B in stage 3, stream 1
  CDStream& first = *CDStreams::GetStream(0);
  CDStream& second = *CDStreams::GetStream(1);
  first.SetStageArtRev(1, 1);
  second.SetPhaseArtRev(1, 1);
  // There is one word for each stream, with bit n standing for stage n or phase n. 0b10 is stage 1
  // in the first word and phase B in the second, which is allowed because phase B first runs in
  // stage 3 of stream 1.
  EXPECT_EQ(Fresh<CTStage>().GetandSetArterialReversion(557), (UIntArray{0b10, 0b10}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  first.SetStageArtRev(2, 1);
  second.SetPhaseArtRev(0, 1);
  // Stage 2 is in stream 1, and phase A first runs in stage 1 of stream 0, so both choices now
  // point outside their stream. The words come out empty: stage 1 and phase B, chosen before,
  // leave no bit behind either. The line names a stage by number but a phase by letter.
  EXPECT_EQ(Fresh<CTStage>().GetandSetArterialReversion(557), (UIntArray{0, 0}));
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{
          Refused(557, QStringLiteral(", stream 0"), QStringLiteral("2"),
                  QStringLiteral("one of the stages of stream 0 (0, 1)")),
          Refused(557, QStringLiteral(", stream 1"), QStringLiteral("A"),
                  QStringLiteral("a phase whose first stage is one of the stages of stream 1 (2, 3)"))}));
}

TEST_F(StageAndLimitRangeItemsTest, AFixedTimeNextStageTheScreenRefusesIsAnErrorLine) {
  TwoStreams();
  CDFixedTime& fixedTime = *CDFixedTime::GetInstance();
  // The position in the list is the stage and the value its next stage, so {1, 0, 3, 2} makes the
  // two stages of each stream follow one another. The report is cleared after the values are
  // stored, so the caller sees the lines of this request only.
  const auto next = [&](std::initializer_list<std::uint8_t> stages) {
    std::uint8_t s = 0;
    for (std::uint8_t stage : stages) fixedTime.SetNextStage(s++, stage);
    CTTranslate::ClearReportTexts();
    return Fresh<CTStage>().GetandSetLinkedFT(554, 3);
  };
  EXPECT_EQ(next({1, 0, 3, 2}), (ByteArray{1, 0, 3, 2}));
  // 255 stands for none and is sent as 0 without an error line.
  EXPECT_EQ(next({1, 0, 255, 2}), (ByteArray{1, 0, 0, 2})) << "none before firmware 47514";
  EXPECT_TRUE(ErrorLines().isEmpty());
  // Two different reasons for refusal: stage 0 points to stage 2 of the other stream, and stage 1
  // points to itself. Rows 2 and 3 are valid and still go.
  EXPECT_EQ(next({2, 1, 3, 2}), (ByteArray{0, 0, 3, 2}));
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{Refused(554, QStringLiteral(", row 0"), QStringLiteral("2"),
                           QStringLiteral("a stage of the stream of stage 0 other than itself (1), or 255 "
                                          "for none")),
                   Refused(554, QStringLiteral(", row 1"), QStringLiteral("1"),
                           QStringLiteral("a stage of the stream of stage 1 other than itself (0), or 255 "
                                          "for none"))}));
  SetController("Vimbo", "47514 ISS 1");
  // The bytes equal those sent before the firmware changed, so only the error line shows that none
  // is no longer accepted. Its text drops the offer of 255 as well.
  EXPECT_EQ(next({1, 0, 255, 2}), (ByteArray{1, 0, 0, 2}));
  EXPECT_EQ(ErrorLines(), QStringList{Refused(554, QStringLiteral(", row 2"), QStringLiteral("255"),
                                              QStringLiteral("a stage of the stream of stage 2 other than "
                                                             "itself (3)"))});
  // Linked fixed time leaves the stage moves unused: nothing is sent, so nothing is refused.
  Site().SetLinkedFTReqd(1);
  // Without linking, the first three rows would be refused: stage 2 is in another stream for
  // stages 0 and 1 and is itself for stage 2. The empty result shows that the facility is looked
  // at before the values.
  EXPECT_EQ(next({2, 2, 2, 2}), ByteArray{});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(StageAndLimitRangeItemsTest, AManualPanelCallTheScreenRefusesIsAnErrorLineAndNoBit) {
  TwoStreams();
  Site().SetMCReqd(1);
  CDManualMode& manual = *CDManualMode::GetInstance();
  // GetButtonCalls takes the button, and the array it gives is indexed by stream. first[1] = 3
  // therefore makes button 0 call stage 3 in stream 1.
  ByteArray& first = *manual.GetButtonCalls(0);
  ByteArray& second = *manual.GetButtonCalls(1);
  first[0] = 0;
  first[1] = 3;
  // Each button has one word with a bit for every stage it calls, whatever the stream: stages 0
  // and 3 give 0b1001.
  EXPECT_EQ(Fresh<CTGeneral>().GetandSetManPanelButtonStages(583)[0], 0b1001u);
  EXPECT_TRUE(ErrorLines().isEmpty());
  first[0] = 2;   // a stage of the other stream
  second[1] = 2;  // a call in stream 1 while stream 0 calls none
  // Button 0 loses only its refused call and keeps stage 3, hence 0b1000. Button 1 has 255, none,
  // in stream 0, which is refused now that it calls a stage in stream 1; the first request drew no
  // line for it while it was untouched. The row in each line is the button.
  const UIntArray words = Fresh<CTGeneral>().GetandSetManPanelButtonStages(583);
  EXPECT_EQ(words[0], 0b1000u);
  EXPECT_EQ(words[1], 0b100u) << "its call in stream 1 is a stage of stream 1";
  EXPECT_EQ(ErrorLines(), (QStringList{Refused(583, QStringLiteral(", row 0"), QStringLiteral("2"),
                                               QStringLiteral("one of the stages of stream 0 (0, 1)")),
                                       Refused(583, QStringLiteral(", row 1"), QStringLiteral("255"),
                                               QStringLiteral("one of the stages of stream 0 (0, 1)"))}));
}

// ---------------------------------------------------------------- by firmware

TEST_F(StageAndLimitRangeItemsTest, ATimetableDayTypeOrPlanTheFirmwareDoesNotTakeIsAnErrorLine) {
  Site().SetMTCReqd(1);
  CDMtc& mtc = *CDMtc::GetInstance();
  // A day type without a day of the week is refused, as the end of this test shows, so type 15
  // needs one before it can serve as the upper end of the range.
  mtc.m_dayTypes[15] = CDMtc::kSunday;  // the last day type, with a day
  // Stores timetable row 0 with a fixed time of 07:30:00 and returns the first six bytes sent: day
  // type, hour, minute, second, function and plan. The rest of the table is cut off, so the table
  // must come back with at least six bytes.
  const auto entry = [&](std::uint8_t dayType, std::uint8_t function, std::uint8_t plan) {
    EXPECT_TRUE(mtc.SetTimeTableEntry(0, &dayType, QStringLiteral("07:30:00"), QString(), &function, &plan));
    CTTranslate::ClearReportTexts();
    const ByteArray bytes = Fresh<CTSWandCLF>().GetandSetTimeTable(111);
    return ByteArray(bytes.begin(), bytes.begin() + 6);
  };
  const QString row = QStringLiteral(", row 0");
  // Before KX512 issue 9 the day types 0 to 15 only, before issue 12 eight plans.
  SetController("Vimbo", "KX512 ISS 8");
  EXPECT_EQ(entry(15, 1, 7), (ByteArray{15, 7, 30, 0, 1, 7}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  // Day type and plan are checked separately: each gets its own line and its own 0 byte, while the
  // time and the function of the row are still sent.
  EXPECT_EQ(entry(16, 1, 8), (ByteArray{0, 7, 30, 0, 1, 0}));
  EXPECT_EQ(ErrorLines(),
            (QStringList{Refused(111, row, QStringLiteral("16"), QStringLiteral("from 0 to 15")),
                         Refused(111, row, QStringLiteral("8"), QStringLiteral("from 0 to 7"))}));
  // From issue 12 the special day types and plans 8 to 15; 116 is none of them.
  SetController("Vimbo", "KX512 ISS 12");
  EXPECT_EQ(entry(215, 1, 15), (ByteArray{215, 7, 30, 0, 1, 15}));
  // The plan's range depends on the function: function 2 takes 31 here, whereas function 1 refuses
  // 16 below.
  EXPECT_EQ(entry(99, 2, 31), (ByteArray{99, 7, 30, 0, 2, 31}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_EQ(entry(116, 1, 16), (ByteArray{0, 7, 30, 0, 1, 0}));
  EXPECT_EQ(ErrorLines(),
            (QStringList{Refused(111, row, QStringLiteral("116"),
                                 QStringLiteral("from 0 to 99, from 100 to 115 or from 200 to 215")),
                         Refused(111, row, QStringLiteral("16"), QStringLiteral("from 0 to 15"))}));
  // A day type with no day of the week, and a function the screen does not offer.
  mtc.m_dayTypes[12] = 0;
  // Day type 112 lies within the allowed numbers but rests on day type 12, which has just lost its
  // day. Function 5 is refused on its own account and sent as 0, and plan 0 draws no line.
  EXPECT_EQ(entry(112, 5, 0), (ByteArray{0, 7, 30, 0, 0, 0}));
  EXPECT_EQ(ErrorLines(),
            (QStringList{Refused(111, row, QStringLiteral("112"),
                                 QStringLiteral("a day type with a day of the week (day type 12 "
                                                "has none)")),
                         Refused(111, row, QStringLiteral("5"), QStringLiteral("from 0 to 4"))}));
}

TEST_F(StageAndLimitRangeItemsTest, SwitchedSignsBeyondTheFirmwaresMostAreAnErrorLineNotCapped) {
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  // The I/O lines and the port table are set up before any sign count is stored or asked for.
  io.SizeIOLines();
  io.BuildPortTable(0);
  Site().SetNoSwitchedSigns(8);
  // Eight is the most this firmware takes, and the top of the range is still sent.
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchSigns(592, 0), ByteArray{8});
  EXPECT_TRUE(ErrorLines().isEmpty());
  // Every item that reads the count: one line naming the count, its value
  // and the model's most.
  Site().SetNoSwitchedSigns(12);
  // A count that is too high empties the whole answer; it is neither cut to 8 nor replaced by a 0
  // byte as single values are.
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchSigns(592, 0), ByteArray{});
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchSigns(594, 2), ByteArray{});
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchedSignAspects(595), UIntArray{});
  Site().SetSwitchSignCorrespondenceReq(1);
  // Asks for items 794 and 796. Their data is not compared; they are here to read the same count
  // twice more.
  for (int kind : {3, 5}) Fresh<CTPhase>().GetandSetCorrespondence(791 + unsigned(kind), kind);
  // Five requests, each to a new CTPhase, leave a single line. The translator is rebuilt every
  // time, so what prevents the repeats cannot be held in that object; clearing the report texts is
  // what lets the line appear again.
  EXPECT_EQ(ErrorLines(), QStringList{QStringLiteral("Number of Switched Signs - 12 cannot be sent to the "
                                                     "controller: it must be from 0 to 8.")});
  // A new run reports it again.
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchSigns(593, 1), ByteArray{});
  EXPECT_EQ(ErrorLines().size(), 1);
  // Firmware 47514 takes 32.
  CTTranslate::ClearReportTexts();
  SetController("Vimbo", "47514 ISS 1");
  // The stored count is still the 12 refused above. Only the firmware has changed, so the limit is
  // taken from the controller at the time of the request.
  EXPECT_EQ(Fresh<CTPhase>().GetandSetSwitchSigns(592, 0), ByteArray{12});
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace

/*
 * Checks how the translators treat values whose allowed range comes from other fields: a pair of
 * limits, the junction's phases and stages, or the rest of the same row. The fixture builds a
 * junction of four phases and four stages, and each test hands Check a list of rows. A row changes
 * the data model, has a translator build one item and compares both the numbers sent and the error
 * lines reported. Rows run in order and the data model is not reset between them, so a row starts
 * from what the earlier rows of its test left behind. Moving or removing a row can therefore
 * change what later rows expect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/HurryCall.h"
#include "facilities/ManStepOn.h"
#include "translation/BusandEv.h"
#include "translation/HurryandCallCan.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Stage.h"

// Items whose values have a range that depends on other fields: a value
// the field's screen would refuse is an error line naming the item, the
// phase or row and the value with the range, and the item holds nothing of
// it; values at both ends of the range are sent as they are.
namespace {

// Phases are addressed by index, so A to D are 0 to 3. Both forms appear in expected lines: "from
// A to D" where a phase is entered by letter and "from 0 to 3" where it is a number.
class DependentRangeItemsTest : public TranslationTest {
 protected:
  // The hurry call facility is switched on here for the whole fixture, while the tests for manual
  // step-on, CLF plans and priority units switch on their own facility first.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1")));
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDSiteData::GetInstance()->SetHCReqd(1);
    // Four phases A to D and four stages 0 to 3.
    for (int i = 0; i < 4; ++i) {
      // The loop count fixes the upper end of the ranges in the expected lines. A fifth phase or
      // stage would make 4 a valid index and break the rows named "4 of four".
      ASSERT_TRUE(StructureChanger::AppendRealPhase());
      ASSERT_TRUE(StructureChanger::AppendStage());
    }
  }
  // The translators go before the base class takes down its part, so no translator built on this
  // test's data is left for the next test.
  void TearDown() override {
    CTTranslate::DeleteTranslators();
    TranslationTest::TearDown();
  }

  // Gives a reference by dereferencing the lookup, so the index must be that of an existing phase,
  // here 0 to 3.
  static CDPhase& Phase(int p) { return *CDPhases::GetPhase(p); }
  static CDHurryCall& Hurry() { return *CDHurryCall::GetInstance(); }
  static CDCallCancel& CallCancel() { return *CDCallCancel::GetInstance(); }
  // Turns the bytes into decimal numbers joined by commas, so {3, 60} reads "3,60" and an empty
  // item reads as an empty string. The number of entries is compared along with their values.
  static QString Bytes(const ByteArray& bytes) {
    QStringList text;
    for (std::uint8_t byte : bytes) text << QString::number(byte);
    return text.join(u',');
  }
  // Does the same for 32-bit words. Bit masks show as decimal numbers too, so a word with only bit
  // 3 set reads "8".
  static QString Dwords(const UIntArray& dwords) {
    QStringList text;
    for (std::uint32_t dword : dwords) text << QString::number(dword);
    return text.join(u',');
  }

  // One step of a test. The item number here serves to look up the title of the expected line;
  // send passes its own number to the translator, so the two must agree.
  struct Row {
    const char* name;
    // May do nothing, when the row looks at another item built from the data the row before has
    // set.
    std::function<void()> configure;
    std::function<QString()> send;  // the item as sent
    QString sent;
    QString line;  // the one error line, after the item's title; empty for none
    unsigned item;
  };
  // Runs the rows in order, stopping at no failed comparison, with the row's name added to each
  // failure message.
  void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      // The translator has to go before the item is asked for again, so that the item is built
      // from the changed data and not taken from an earlier row.
      CTTranslate::DeleteTranslators();
      // Report texts add up until they are cleared. Without this a row would also see the lines of
      // the rows before it.
      CTTranslate::ClearReportTexts();
      row.configure();
      EXPECT_EQ(row.send().toStdString(), row.sent.toStdString());
      // An empty line stands for no error line at all. Otherwise exactly one line is expected,
      // made of the item's title with the row's text straight after it, which is why the texts
      // begin with a comma or " - ".
      const QStringList expected =
          row.line.isEmpty() ? QStringList() : QStringList{GetItemIdDescription(row.item) + row.line};
      EXPECT_EQ(ErrorLines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    }
  }
};

// The minimum green and its low limit are separate items, 41 and 621. A value outside its limits
// is reported by the first, and limits that cross are reported by the second.
TEST_F(DependentRangeItemsTest, APhasesMinimumGreenAndItsLimitsAreSentOnlyInOrder) {
  const auto minGreens = [] {
    return Bytes(CTPhase::GetInstance()->GetPhaseData(CTPhase::kMinGreen, 41, 0));
  };
  const auto lowLimits = [] {
    return Bytes(CTPhase::GetInstance()->GetPhaseData(CTPhase::kMinLimitMinGreen, 621, 0));
  };
  // Sets one phase's limits and minimum green together, so a row leaves no half-changed phase
  // behind.
  const auto limits = [](int p, int low, int high, int minGreen) {
    Phase(p).SetMinLimitMinGrn(std::uint8_t(low));
    Phase(p).SetMaxLimitMinGrn(std::uint8_t(high));
    Phase(p).SetMinGreen(std::uint8_t(minGreen));
  };
  // Each byte belongs to one phase. A refused value becomes 0 and leaves its neighbours alone: 61
  // in phase B turns "3,60,10,7" into "3,0,10,7". The last 7 is what phase D has held since SetUp.
  // In the row for equal limits phase B still holds 61, and the low limit item gives no line for
  // it.
  Check({
      {"both ends of the limits; equal limits",
       [&] {
         limits(0, 3, 60, 3);
         limits(1, 3, 60, 60);
         limits(2, 10, 10, 10);
       },
       minGreens, "3,60,10,7", "", 41},
      {"0 below 3", [&] { limits(1, 3, 60, 0); }, minGreens, "3,0,10,7",
       ", phase B - 0 cannot be sent to the controller: it must be from 3 to 60.", 41},
      {"61 above 60", [&] { limits(1, 3, 60, 61); }, minGreens, "3,0,10,7",
       ", phase B - 61 cannot be sent to the controller: it must be from 3 to 60.", 41},
      {"equal limits sent", [] {}, lowLimits, "3,3,10,3", "", 621},
      {"crossed limits, refused once on the low limit",
       [&] {
         // Phase B goes back to a valid 7 so that phase D is the one phase left with something to
         // report.
         limits(1, 3, 60, 7);
         // With a low limit of 50 above a high limit of 10 no minimum green could fit. The next
         // row shows the 20 sent as 0 without a line of its own, as the low limit has already
         // reported the cause.
         limits(3, 50, 10, 20);
       },
       lowLimits, "3,3,10,0",
       ", phase D - the minimum limit 50 is above the maximum limit 10, so the minimum cannot be sent to the "
       "controller.",
       621},
      {"crossed limits give the minimum green no second line", [] {}, minGreens, "3,7,10,0", "", 41},
  });
}

// The order of the checks matters here: a number outside the intergreen range is reported as such,
// even for a pair that shares a stage and could have no intergreen anyway.
TEST_F(DependentRangeItemsTest, PhasesOfOneStageHaveNoIntergreenBetweenThem) {
  CDInterGreens& intergreens = *CDInterGreens::GetInstance();
  // A and B run in stage 2, C in stage 3.
  for (int p : {0, 1}) CDStages::GetStage(2)->SetPhase(std::uint8_t(p), 1);
  CDStages::GetStage(3)->SetPhase(2, 1);
  const auto cells = [] {
    // The item has 32 bytes for each phase losing right of way, so a pair is at from * 32 + to: B
    // to A is 1 * 32 + 0 = 32 and C to B is 2 * 32 + 1 = 65.
    const ByteArray& bytes = CTPhase::GetInstance()->GetandSetIntergreens(418);
    // A to B, B to A, A to C, C to B.
    return Bytes({bytes[1], bytes[32], bytes[2], bytes[65]});
  };
  // 255 stands for no intergreen, both as stored and as sent, so a refused pair reads the same as
  // one that never had any. 0 is a real intergreen and must not be confused with none.
  Check({
      {"none between A and B, 0 and 199 between the others",
       [&] {
         // 0 and 199 are the two ends of the range and must come out unchanged.
         intergreens.SetAt(0, 2, 0);
         intergreens.SetAt(2, 1, 199);
       },
       cells, "255,255,0,199", "", 418},
      {"5 from B to A", [&] { intergreens.SetAt(1, 0, 5); }, cells, "255,255,0,199",
       ", phase B - 5 cannot be sent to the controller: phases B and A both run in stage 2, so they have no "
       "intergreen.",
       418},
      // Past the screen's most (only from a hand-edited file): the pair has none.
      {"200 from A to C",
       [&] {
         // B to A is put back to none, or the shared-stage line of the row before would appear
         // again beside this one.
         intergreens.SetAt(1, 0, 255);
         intergreens.SetAt(0, 2, 200);
       },
       cells, "255,255,255,199",
       ", phase A to phase C - 200 cannot be sent to the controller: it must be from 0 to 199, or 255 for "
       "none.",
       418},
      {"254 from C to B, between phases of different stages",
       [&] {
         // A to C returns to a valid 0 for the same reason. 254 is the largest number below the
         // one for none.
         intergreens.SetAt(0, 2, 0);
         intergreens.SetAt(2, 1, 254);
       },
       cells, "255,255,0,255",
       ", phase C to phase B - 254 cannot be sent to the controller: it must be from 0 to 199, or 255 for "
       "none.",
       418},
      {"200 from B to A, between phases of one stage: one line",
       [&] {
         intergreens.SetAt(2, 1, 199);
         // 200 breaks both rules at once, the range and the shared stage, and one line is expected
         // for it.
         intergreens.SetAt(1, 0, 200);
       },
       cells, "255,255,0,199",
       ", phase B to phase A - 200 cannot be sent to the controller: it must be from 0 to 199, or 255 for "
       "none.",
       418},
  });
}

// For this item 0 means none and is accepted although it lies below the minimum of 2. A refused
// time is also sent as 0, so the error line is what tells the two apart.
TEST_F(DependentRangeItemsTest, TheStartingIntergreenIsSentWithinItsLimitsOrAsNone) {
  CDPhaseCom& common = *CDPhaseCom::GetInstance();
  common.SetMinSIG(2);
  common.SetMaxSIG(20);
  const auto startingIG = [] { return Bytes(CTPhase::GetInstance()->GetandSetStartingIntergreen(54)); };
  // Returns a step that sets the time later, when Check reaches the row. The value is copied into
  // it; the common phase data is held by reference and outlives the rows.
  const auto set = [&common](int value) {
    return [&common, value] { common.SetStartingIG(std::uint8_t(value)); };
  };
  Check({
      {"2", set(2), startingIG, "2", "", 54},
      {"20", set(20), startingIG, "20", "", 54},
      {"0, none", set(0), startingIG, "0", "", 54},
      {"1", set(1), startingIG, "0",
       " - 1 cannot be sent to the controller: it must be from 2 to 20, or 0 for none.", 54},
      {"50", set(50), startingIG, "0",
       " - 50 cannot be sent to the controller: it must be from 2 to 20, or 0 for none.", 54},
      // Crossed limits are the line of their own item (608) alone.
      {"crossed limits give it no second line",
       [&common] {
         // 7 lies outside both 12 and 4, yet no line is expected here. The limits change in the
         // last row because any row after it would inherit them.
         common.SetStartingIG(7);
         common.SetMinSIG(12);
         common.SetMaxSIG(4);
       },
       startingIG, "0", "", 54},
  });
}

// Whether a missing associated phase is an error depends on the termination type of the same
// phase: type 0 may go without, types that need one may not.
TEST_F(DependentRangeItemsTest, ATerminationThatNeedsAnAssociatedPhaseIsNotSentWithoutOne) {
  // Below firmware 47514 issue 1 none is sent as 0.
  const auto associated = [] {
    return Bytes(CTPhase::GetInstance()->GetPhaseData(CTPhase::kAssociatedPhase, 527, 0));
  };
  // In the second row phase B's byte was 0 before and stays 0, so the error line is the sole sign
  // that its missing phase was noticed.
  Check({
      {"termination 2 with phase D, termination 0 without",
       [] {
         // The phase is set together with the termination type, so phase A is complete when the
         // item is built; phase D has index 3 and is sent as 3.
         Phase(0).SetTermination(2);
         Phase(0).SetAssociatedPhase(3, 1);
       },
       associated, "3,0,0,0", "", 527},
      {"termination 1 without", [] { Phase(1).SetTermination(1); }, associated, "3,0,0,0",
       ", phase B - none cannot be sent to the controller: termination type 1 needs an associated phase.",
       527},
  });
}

// A unit can be refused for its phase, when the junction has no such phase, or for lacking the
// signal name that would make the demand.
TEST_F(DependentRangeItemsTest, ACallCancelUnitDemandsAPhaseOfTheJunctionWithItsSignal) {
  const auto demanded = [] {
    return Bytes(CTHurryandCallCan::GetInstance()->GetandSetCallCancelTimes(745, 2));
  };
  // The returned function holds an initializer_list, which does not own its entries. They live
  // until the end of the full expression that calls units, so it must be written directly inside
  // the call to Check; kept in a variable it would read entries that are gone.
  const auto units = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
    return [entries] {
      // All units are emptied first, because a row may list fewer units than the one before it.
      for (std::uint8_t unit = 0; unit < CDCallCancel::kUnits; ++unit) {
        ASSERT_TRUE(CallCancel().SetSignalName(unit, QString()));
        ASSERT_TRUE(CallCancel().SetDemandedPhase(unit, QString()));
      }
      std::uint8_t unit = 0;
      // A unit's number is its position in the list.
      for (const auto& [signal, phase] : entries) {
        ASSERT_TRUE(CallCancel().SetSignalName(unit, QLatin1String(signal)));
        ASSERT_TRUE(CallCancel().SetDemandedPhase(unit, QLatin1String(phase)));
        ++unit;
      }
    };
  };
  // 255 is sent for a unit without a usable phase. In these rows the bytes end with the last unit
  // that has a signal name: three for the first row, two for the others.
  Check({
      {"A and D, the junction's first and last, and none", units({{"CC", "A"}, {"CC", "D"}, {"CC", ""}}),
       demanded, "0,3,255", "", 745},
      {"E past the junction's phases", units({{"CC", "A"}, {"CC", "E"}}), demanded, "0,255",
       ", row 1 - E cannot be sent to the controller: it must be from A to D.", 745},
      {"a unit without a signal name before one with", units({{"", "B"}, {"CC", "C"}}), demanded, "255,2",
       ", row 0 - B cannot be sent to the controller: the unit has no signal name to demand it with.", 745},
  });
}

// Stages are sent as one word for each unit with the stage's bit set, so stage 0 gives 1 and stage
// 3 gives 8. A word of 0 means no stage.
TEST_F(DependentRangeItemsTest, AHurryCallsStageAndLimitsAreSentOnlyAsTheScreenTakesThem) {
  const auto stages = [] { return Dwords(CTHurryandCallCan::GetInstance()->GetandSetHurryStages(704)); };
  const auto delayLimits = [] {
    return Bytes(CTHurryandCallCan::GetInstance()->GetandSetHurryTimes(609, 3));
  };
  const auto unit = [](std::uint8_t u, const char* call, int stage) {
    ASSERT_TRUE(Hurry().SetCallInput(u, QLatin1String(call)));
    // Written straight to the field, so that 4 and 255 are stored just as a row gives them.
    Hurry().m_stage[u] = std::uint8_t(stage);
  };
  Check({
      {"stages 0 and 3; none without a call input",
       [&] {
         unit(0, "HC1", 0);
         unit(1, "HC2", 3);
         // 255 is no stage. It passes without a line here because the unit has no call input; the
         // later row gives unit 1 an input and the same 255 is refused.
         unit(2, "", 255);
       },
       stages, "1,8,0,0,0,0,0,0", "", 704},
      {"stage 4 of four", [&] { unit(1, "HC2", 4); }, stages, "1,0,0,0,0,0,0,0",
       ", unit 1 - 4 cannot be sent to the controller: it must be from 0 to 3.", 704},
      {"a call input without a stage", [&] { unit(1, "HC2", 255); }, stages, "1,0,0,0,0,0,0,0",
       ", unit 1 - none cannot be sent to the controller: a unit with a call input must have a stage from 0 "
       "to 3.",
       704},
      {"equal limits",
       [] {
         Hurry().m_delayLimits = {30, 30};
       },
       delayLimits, "30,30", "", 609},
      {"crossed limits, refused on the minimum",
       [] {
         // The maximum comes first in this pair and the minimum second, so {5, 30} is a minimum of
         // 30 above a maximum of 5. The maximum is still sent and the minimum becomes 0.
         Hurry().m_delayLimits = {5, 30};
       },
       delayLimits, "5,0",
       ", minimum - the minimum limit 30 is above the maximum limit 5, so the minimum cannot be sent to the "
       "controller.",
       609},
  });
}

// Covers two items that follow the same rule, the step-on matrix and the all-red stage of a
// stream. Both send a stage as its bit and 255 as 0.
TEST_F(DependentRangeItemsTest, AManualStepOnStageIsAStageOfTheJunctionOrNone) {
  CDSiteData::GetInstance()->SetMSOReqd(1);
  // One stream, the matrix's one row.
  ASSERT_TRUE(StructureChanger::AppendStream());
  CDManStepOn& stepOn = *CDManStepOn::GetInstance();
  // The lambdas below address row 0 and stream 0, so the test stops here if either does not exist.
  ASSERT_EQ(CDStreams::NumStreams(), 1);
  ASSERT_EQ(stepOn.GetRowCount(), 1);
  CDStream& stream = *CDStreams::GetStream(0);
  // Steps 0 to 2 of stream 0.
  const auto steps = [] {
    const UIntArray& words = CTStage::GetInstance()->GetandSetManStepOn(752, 0);
    return Dwords({words[0], words[1], words[2]});
  };
  const auto allRed = [] { return Dwords(CTStage::GetInstance()->GetandSetManStepOn(753, 1)); };
  const auto cells = [&stepOn](int first, int second, int third) {
    return [&stepOn, first, second, third] {
      stepOn.SetAt(0, 0, std::uint8_t(first));
      stepOn.SetAt(0, 1, std::uint8_t(second));
      stepOn.SetAt(0, 2, std::uint8_t(third));
    };
  };
  const auto allRedStage = [&stream](int stage) {
    return [&stream, stage] { stream.SetAllRedStage(std::uint8_t(stage)); };
  };
  // Shared by both items, whose lines differ in the place named before the number.
  const QString range =
      QStringLiteral(" cannot be sent to the controller: it must be from 0 to 3, or 255 for none.");
  // In the second row step 1 is refused and step 2 still goes out as 4, the bit of stage 2, so one
  // refused cell does not affect the rest of its row.
  Check({
      {"stages 0 and 3, then none", cells(0, 3, 255), steps, "1,8,0", "", 752},
      {"stage 4 of four", cells(0, 4, 2), steps, "1,0,4", ", stream 0, step 1 - 4" + range, 752},
      {"all-red stage 0", allRedStage(0), allRed, "1", "", 753},
      {"all-red stage 3", allRedStage(3), allRed, "8", "", 753},
      {"no all-red stage", allRedStage(255), allRed, "0", "", 753},
      {"all-red stage 4 of four", allRedStage(4), allRed, "0", ", stream 0 - 4" + range, 753},
  });
}

// A plan needs a cycle time from 1 to 255 as soon as a group takes part in it. Without a group a
// cycle time of 0 is accepted and sent.
TEST_F(DependentRangeItemsTest, AClfPlanWithAGroupInItHasACycleTime) {
  CDSiteData::GetInstance()->SetNBTCLFReqd(1);
  // The result is dropped; the call is made so that the object is there before the item is built.
  CDClfInfluenceSets::GetInstance();
  CDClfPlans& plans = *CDClfPlans::GetInstance();
  const auto cycles = [] { return Bytes(CTSWandCLF::GetInstance()->GetandSetCLFdata(326, 4)); };
  const auto plan = [&plans](int k, int offset, int cycle) {
    // The offsets of all plans lie in one flat array, kGroups for each plan, so this is group 3 of
    // plan k. One group is enough to count as being in the plan.
    plans.m_groupOffsets[std::size_t(k) * CDClfPlans::kGroups + 3] = std::uint8_t(offset);
    plans.m_cycleTime[std::size_t(k)] = std::uint8_t(cycle);
  };
  Check({
      {"groups at offsets 0 and 253 with cycle times 1 and 255; 0 for a plan with its group at 254",
       [&] {
         plan(0, 0, 1);
         plan(1, 253, 255);
         // 254 is the first offset that leaves the group out of the plan, while 253 in the line
         // above still counts as in it.
         plan(2, 254, 0);
         plan(3, 0, 60);
       },
       cycles, "1,255,0,60", "", 326},
      {"a group at offset 0 and no cycle time", [&] { plan(2, 0, 0); }, cycles, "1,255,0,60",
       ", row 2 - 0 cannot be sent to the controller: it must be from 1 to 255.", 326},
      {"a plan past those sent",
       [&] {
         // Plan 2 is emptied again so that plan 9 alone is reported. The bytes expected end with
         // plan 3, yet the check reaches the later plan.
         plan(2, 254, 0);
         plan(9, 100, 0);
       },
       cycles, "1,255,0,60", ", row 9 - 0 cannot be sent to the controller: it must be from 1 to 255.", 326},
  });
}

// The Phase Delays screen takes a row's delayed phase from the junction's
// phases and its stages from the junction's stages, all three or none.
// Each of the three items reports its own field of a refused row; the row
// is 0 in all four items.
TEST_F(DependentRangeItemsTest, APhaseDelayRowNamesAPhaseAndStagesOfTheJunctionAllThreeOrNone) {
  // 255 means none for a phase or stage but is an ordinary delay in seconds, as the 255 sent for
  // row 1 shows.
  CDPhaseDelays& delays = *CDPhaseDelays::GetInstance();
  const auto row = [&delays](std::uint8_t r, int phase, int from, int to, int seconds) {
    return [&delays, r, phase, from, to, seconds] {
      // The setters return 0 when they take a value. They take numbers past the junction's phases
      // and stages as well, which leaves the refusal to the translator.
      ASSERT_EQ(delays.SetDelayPhase(r, std::uint8_t(phase)), 0);
      ASSERT_EQ(delays.SetFromStage(r, std::uint8_t(from)), 0);
      ASSERT_EQ(delays.SetToStage(r, std::uint8_t(to)), 0);
      ASSERT_EQ(delays.SetDelay(r, std::uint8_t(seconds)), 0);
    };
  };
  // Rows 0 to 2 of an item.
  const auto rows = [](int kind, unsigned item) {
    // The kind picks the field and the item number goes with it: 1 with 330 for the phase, 0 with
    // 331 for the delay, 2 with 336 for the from stage and 3 with 337 for the to stage.
    return [kind, item] {
      const ByteArray& bytes = CTPhase::GetInstance()->GetandSetPhaseDelays(kind, item);
      return Bytes({bytes[0], bytes[1], bytes[2]});
    };
  };
  const auto phases = rows(1, 330);
  const auto seconds = rows(0, 331);
  const auto fromStages = rows(2, 336);
  const auto toStages = rows(3, 337);
  const QString range =
      QStringLiteral(" cannot be sent to the controller: it must be from 0 to 3, or 255 for none.");
  // Reported by the item whose own field is missing. A row with phase C and to stage 2 gives this
  // line in the from stage item, and none in the phase item.
  const QString partial = QStringLiteral(
      ", row 1 - none cannot be sent to the controller: a phase delay that names a phase or a stage names "
      "its "
      "phase, its from stage and its to stage.");
  // Copies both steps into one, since a row has a single configure and the first needs two delay
  // rows filled.
  const auto both = [](const std::function<void()>& first, const std::function<void()>& second) {
    return [first, second] {
      first();
      second();
    };
  };
  const auto rowsInUse = both(row(0, 0, 1, 2, 10), row(1, 3, 3, 0, 255));
  // One refused field empties the whole delay row: with phase 4 the delay of 20 is sent as 0 too,
  // without a second line. A row with neither phase nor stages is unused, so its delay is dropped
  // without a line.
  Check({
      {"phase A from stage 1 to 2; phase D from stage 3 to 0; an unused row", rowsInUse, phases, "0,3,0", "",
       330},
      {"their delays", [] {}, seconds, "10,255,0", "", 331},
      {"their from stages", [] {}, fromStages, "1,3,0", "", 336},
      {"their to stages", [] {}, toStages, "2,0,0", "", 337},
      {"phase 4 of four", row(1, 4, 3, 0, 20), phases, "0,0,0", ", row 1 - 4" + range, 330},
      {"the delay of the refused row", [] {}, seconds, "10,0,0", "", 331},
      {"phase 40", row(1, 40, 3, 0, 20), phases, "0,0,0", ", row 1 - 40" + range, 330},
      {"from stage 4 of four", row(1, 3, 4, 0, 20), fromStages, "1,0,0", ", row 1 - 4" + range, 336},
      {"to stage 7", row(1, 3, 3, 7, 20), toStages, "2,0,0", ", row 1 - 7" + range, 337},
      {"phase C and to stage 2 without a from stage", row(1, 2, 255, 2, 20), fromStages, "1,0,0", partial,
       336},
      {"the phase of that row", [] {}, phases, "0,0,0", "", 330},
      {"a from stage alone", row(1, 255, 3, 255, 20), phases, "0,0,0", partial, 330},
      {"its to stage", [] {}, toStages, "2,0,0", partial, 337},
      {"a delay alone is an unused row", row(1, 255, 255, 255, 20), seconds, "10,0,0", "", 331},
  });
}

// The priority and emergency vehicle units screen offers the junction's
// phases: a unit's phase past them is an error line and no bit.
TEST_F(DependentRangeItemsTest, APriorityUnitsPhaseIsAPhaseOfTheJunctionOrNone) {
  CDSiteData::GetInstance()->SetBPReqd(1);
  CDPriorityEmergency& units = *CDPriorityEmergency::GetInstance();
  const auto phases = [] { return Dwords(CTBusandEv::GetInstance()->GetandSetPriPhases(383)); };
  const auto unitPhases = [&units](int first, int second, int third) {
    return [&units, first, second, third] {
      units.SetUnitPhase(0, std::uint8_t(first));
      units.SetUnitPhase(1, std::uint8_t(second));
      units.SetUnitPhase(2, std::uint8_t(third));
    };
  };
  const QString range =
      QStringLiteral(" cannot be sent to the controller: it must be from 0 to 3, or 255 for none.");
  // Phase 40 is also past the 32 bits of a word. Its low five bits would be 8, so a bare shift
  // could give 256 where 0 is expected.
  Check({
      {"phases A and D, and none", unitPhases(0, 3, 255), phases, "1,8,0,0,0,0,0,0", "", 383},
      {"phase 4 of four", unitPhases(0, 4, 255), phases, "1,0,0,0,0,0,0,0", ", unit 1 - 4" + range, 383},
      {"phase 9", unitPhases(0, 9, 255), phases, "1,0,0,0,0,0,0,0", ", unit 1 - 9" + range, 383},
      {"phase 40", unitPhases(0, 3, 40), phases, "1,8,0,0,0,0,0,0", ", unit 2 - 40" + range, 383},
  });
}

}  // namespace

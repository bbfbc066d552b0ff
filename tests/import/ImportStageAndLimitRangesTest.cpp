/*
 * Feeds site-file records to the Pim screen import and checks two results for each case: the exact
 * report text and the values the datamodel holds afterwards. A case passed to RunCases is a title,
 * the records built by Screen, the report expected (empty when nothing is to be said) and a lambda
 * that reads the singletons, with a Structure where the site differs. Expected report lines are
 * joined in the order the import writes them, which is not always the order of the records. The
 * lambdas read shared singletons, so their values belong to the case just run.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "PimScreenTestSupport.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ClfPlans.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/FixedTime.h"
#include "facilities/GroupDFM.h"
#include "facilities/HurryCall.h"
#include "facilities/ManualMode.h"

// Values whose range another field gives them, as the site-file import
// checks them once the whole file is read: the other end of a pair of
// handset limits, a stage of the field's own stream, the stages a button
// calls. Both ends of each range are stored, one past is reported with the
// range it broke and the field keeps what it held; the rest of the record
// and the records after it are stored.
namespace {

// Dereferences the pointer without a check, so index is zero-based and must name a stream the case
// has set up; index 1 is used here after TwoStreams.
CDStream& StreamNo(int index) { return *CDStreams::GetStream(index); }
// Returns the shared instance by reference, so a check reads what the import left there and not a
// copy.
CDPhaseCom& Common() { return *CDPhaseCom::GetInstance(); }

// Adds the wording of the expected report lines to the PimScreenTest fixture. The helpers are
// static and hold no state, so they can be called while a case list is still being built.
class ImportStageAndLimitRangesTest : public PimScreenTest {
 protected:
  using Case = RangeCase;

  // The line of an end of a crossed pair that was given back.
  static QString Crossed(const char* screen, const char* keyword, const char* value, const char* low,
                         const char* high) {
    // The report is compared as text, so the keyword padded to ten characters, the double spaces
    // and the closing CR LF all count. The value is the record's own text, while low and high
    // describe the whole ends: a record MNAMBINT of 5 is reported with limits 5.0 and 3.2. Passing
    // the five strings to one arg call fills the places together, so a percent sign in a value is
    // not taken for a place.
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the minimum limit %4 is above "
               "the maximum limit %5, so the value held was kept\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), QLatin1String(value),
             QLatin1String(low), QLatin1String(high));
  }
  // For a value refused on its own account, where Crossed is for two values that disagree. The
  // range is the wording the report gives and has to match it exactly, including any list of
  // stages in brackets.
  static QString Outside(const char* screen, const char* keyword, const char* value, const char* range) {
    return RangeError(screen, keyword, QLatin1String(value), range);
  }
  // Two streams: stages 0 and 1 in stream 0, 2 and 3 in stream 1.
  static QStringList TwoStreams() {
    // In the keyword the stream counts from 1 and the stage from 0, so STRM2X3 puts stage 3 in the
    // stream that StreamNo(1) returns. Cases add this before or after their other records to show
    // whether the order matters.
    return Screen("0130", {{"STRM1X0", "Y"}, {"STRM1X1", "Y"}, {"STRM2X2", "Y"}, {"STRM2X3", "Y"}});
  }
};

// ---------------------------------------------------------------- pairs of handset limits

TEST_F(ImportStageAndLimitRangesTest, ACrossedPairOfLimitsGivesBackOneEndAndTheOthersAreStored) {
  // For a crossed pair of whole numbers the end read later is the first candidate to be given
  // back. If the pair is still crossed with that end's earlier value, the other end goes back
  // instead and the later one stays. Giving back means the last good value of that end, which may
  // come from an earlier record in the same file and not from the data held before the import.
  RunCases({
      {"max green limits crossed: the maximum, read later, is given back; the next pair is stored",
       Screen("0201", {{"MNV030", "50"}, {"MXV031", "10"}, {"MNV040", "3"}, {"MXV041", "20"}}),
       Crossed("0201", "MXV031", "10", "50", "10"),
       [] {
         // 50 against 10 is crossed, and the maximum was read last. With its held 255 the pair is
         // 50 to 255 and in order, so the 50 stays. The second pair, 3 to 20, shows that the fault
         // stops at its own pair.
         EXPECT_EQ(Common().GetMinMax(), 50);
         EXPECT_EQ(Common().GetMaxMax(), 255);
         EXPECT_EQ(Common().GetMinPBT(), 3);
         EXPECT_EQ(Common().GetMaxPBT(), 20);
       }},
      {"both ends equal, and each range from its lowest to its highest, are valid pairs",
       Screen("0201", {{"MNV030", "20"},
                       {"MXV031", "20"},
                       {"MNV000", "0"},
                       {"MXV001", "255"},
                       {"MXEXTINT", "31"},
                       {"MXEXTDEC", "8"},
                       {"MNEXTINT", "31"},
                       {"MNEXTDEC", "8"},
                       {"MNAMBINT", "0"},
                       {"MNAMBDEC", "0"},
                       {"MXAMBINT", "0"},
                       {"MXAMBDEC", "0"}}),
       QString(),
       [] {
         // Equal ends must pass, so the comparison refuses a minimum only when it is greater than
         // its maximum. The extension pair meets at 31.8 and the ambient pair at 0.0, which tests
         // equality on values made of two records.
         EXPECT_EQ(Common().GetMinMax(), 20);
         EXPECT_EQ(Common().GetMaxMax(), 20);
         EXPECT_EQ(Common().GetMinPDly(), 0);
         EXPECT_EQ(Common().GetMaxPDly(), 255);
         EXPECT_EQ(Common().GetMinExtInt(), 31);
         EXPECT_EQ(Common().GetMaxExtDec(), 8);
         EXPECT_EQ(Common().GetMaxLATInt(), 0);
       }},
      {"a minimum one past its maximum: giving back the maximum leaves them crossed, so the minimum goes",
       Screen("0201", {{"MNV010", "13"}, {"MXV011", "12"}}), Crossed("0201", "MNV010", "13", "13", "12"),
       [] {
         // The maximum was read later, but its held value is still below 13, so going back to it
         // would not help. The minimum returns to 4 and the 12 from the file is kept, giving 4 to
         // 12.
         EXPECT_EQ(Common().GetMinSIG(), 4);
         EXPECT_EQ(Common().GetMaxSIG(), 12);
       }},
      {"the order of the records decides nothing: a minimum above the maximum held, then a higher maximum",
       Screen("0201", {{"MNV040", "15"}, {"MXV041", "20"}}), QString(),
       [] {
         // The pair has to be judged on its final values. Checked as each record was read, the 15
         // would be refused against the old maximum although the file goes on to raise that to 20.
         EXPECT_EQ(Common().GetMinPBT(), 15);
         EXPECT_EQ(Common().GetMaxPBT(), 20);
       }},
      {"an end given twice: only its later value, which crossed the pair, is given back",
       Screen("0201", {{"MNV030", "5"},
                       {"MXV031", "10"},
                       {"MNV030", "50"},
                       {"MXV041", "10"},
                       {"MNV040", "5"},
                       {"MXV041", "3"}}),
       Crossed("0201", "MNV030", "50", "50", "10") + Crossed("0201", "MXV041", "3", "5", "3"),
       [] {
         // The 50 goes back to the 5 given earlier in the file, and the 3 goes back to the 10. No
         // line says that a value was given again, because the later value did not replace the
         // earlier one in the end.
         EXPECT_EQ(Common().GetMinMax(), 5);
         EXPECT_EQ(Common().GetMaxMax(), 10);
         EXPECT_EQ(Common().GetMinPBT(), 5);
         EXPECT_EQ(Common().GetMaxPBT(), 10);
       }},
      {"the minimum given twice after the maximum, both crossing it: one line, on the maximum, whose "
       "giving back alone puts the pair in order; the minimum it replaced is named",
       Screen("0201", {{"MXV031", "10"}, {"MNV030", "50"}, {"MNV030", "60"}}),
       Crossed("0201", "MXV031", "10", "60", "10") +
           GivenAgain("0201", "MNV030", QStringLiteral("50"), "the file", QStringLiteral("60")),
       [] {
         // The last record is the 60, but giving it back leaves 50 against 10, still crossed. The
         // maximum goes back to 255 instead, so the 60 stands, and the 50 it replaced gets its own
         // line. The 255 also shows that a case does not start from the 10 left by the case
         // before.
         EXPECT_EQ(Common().GetMinMax(), 60);
         EXPECT_EQ(Common().GetMaxMax(), 255);
       }},
      {"both ends given twice, the later values crossed: one line, and the pair keeps values it took; the "
       "maximum it replaced is named",
       Screen("0201", {{"MNV030", "5"}, {"MXV031", "10"}, {"MNV030", "50"}, {"MXV031", "40"}}),
       GivenAgain("0201", "MXV031", QStringLiteral("10"), "the file", QStringLiteral("40")) +
           Crossed("0201", "MNV030", "50", "50", "40"),
       [] {
         // Giving back the later maximum, 40, would leave 50 against 10. Giving back the minimum
         // leaves 5 against 40, which is in order. The 40 therefore stays and really did replace
         // the 10, which is why that is reported.
         EXPECT_EQ(Common().GetMinMax(), 5);
         EXPECT_EQ(Common().GetMaxMax(), 40);
       }},
      {"the maximum then the minimum on separate screens' records, crossed: the minimum, read later, goes",
       Screen("0201", {{"MXV041", "10"}}) + Screen("0201", {{"MNV040", "11"}}),
       Crossed("0201", "MNV040", "11", "11", "10"),
       [] {
         // The two Screen blocks are checked as one file: 11 from the second is compared with 10
         // from the first, and the minimum falls back to 0.
         EXPECT_EQ(Common().GetMinPBT(), 0);
         EXPECT_EQ(Common().GetMaxPBT(), 10);
       }},
      {"a hurry call pair whose end given twice ends in order is stored whatever the order",
       Screen("0040", {{"HCM", "Y"}}) + Screen("0520", {{"HCDELMIN", "40"},
                                                        {"HCDELMAX", "30"},
                                                        {"HCDELMIN", "20"},
                                                        {"HCHLDMIN", "9"},
                                                        {"HCHLDMAX", "9"},
                                                        {"HCPRVMAX", "5"},
                                                        {"HCPRVMIN", "6"}}),
       GivenAgain("0520", "HCDELMIN", QStringLiteral("40"), "the file", QStringLiteral("20")) +
           Crossed("0520", "HCPRVMIN", "6", "6", "5"),
       [] {
         // These arrays hold the maximum first and the minimum second, so the delay pair 20 to 30
         // reads as {30, 20}. Its first minimum, 40, crossed the 30 only until the 20 replaced it,
         // so no crossing is reported. The prevent minimum of 6 is above 5 and returns to 0.
         const CDHurryCall& units = *CDHurryCall::GetInstance();
         EXPECT_EQ(units.m_delayLimits, (ByteArray{30, 20}));
         EXPECT_EQ(units.m_holdLimits, (ByteArray{9, 9}));
         EXPECT_EQ(units.m_preventLimits, (ByteArray{5, 0}));
       }},
      {"a leaving range of seconds and tenths: the end given back is both of its records",
       Screen("0201", {{"MNAMBINT", "5"}, {"MNAMBDEC", "0"}, {"MXAMBINT", "3"}, {"MXAMBDEC", "2"}}),
       Crossed("0201", "MNAMBINT", "5", "5.0", "3.2") + Crossed("0201", "MNAMBDEC", "0", "5.0", "3.2"),
       [] {
         // The four records form two values, 5.0 and 3.2, and the comparison is made on those. An
         // end is restored as a unit to its held 3.0; restoring one half alone could leave a time
         // that was neither held nor sent. Both of its records are reported, with the same pair of
         // limits.
         EXPECT_EQ(Common().GetMinLATInt(), 3);
         EXPECT_EQ(Common().GetMinLATDec(), 0);
         EXPECT_EQ(Common().GetMaxLATInt(), 3);
         EXPECT_EQ(Common().GetMaxLATDec(), 2);
       }},
      {"a vehicle extension range a tenth past: its maximum (the MN records) is given back",
       Screen("0201", {{"MXEXTINT", "3"}, {"MXEXTDEC", "2"}, {"MNEXTINT", "3"}, {"MNEXTDEC", "0"}}),
       Crossed("0201", "MNEXTINT", "3", "3.2", "3.0") + Crossed("0201", "MNEXTDEC", "0", "3.2", "3.0"),
       [] {
         // The keywords run against the getters: the MX records fill the minimum and the MN
         // records the maximum. The whole seconds are equal, so the tenths decide that 3.2 is
         // above 3.0. The MN end was read later and goes back to 10.0.
         EXPECT_EQ(Common().GetMinExtInt(), 3);
         EXPECT_EQ(Common().GetMinExtDec(), 2);
         EXPECT_EQ(Common().GetMaxExtInt(), 10);
         EXPECT_EQ(Common().GetMaxExtDec(), 0);
       }},
      {"CLF group offset limits crossed on a CLF site",
       Screen("0040", {{"CLF", "Y"}}) + Screen("0201", {{"MNV020", "200"}, {"MXV021", "100"}}),
       Crossed("0201", "MXV021", "100", "200", "100"),
       [] {
         // On a CLF site these two records of screen 0201 are held in CDClfPlans and not in the
         // common phase data, so the result is read there. The maximum returns to 255, which is in
         // order with 200.
         EXPECT_EQ(CDClfPlans::GetInstance()->m_groupOffsetMin, 200);
         EXPECT_EQ(CDClfPlans::GetInstance()->m_groupOffsetMax, 255);
       }},
      {"CLF group offset limits equal at 0",
       Screen("0040", {{"CLF", "Y"}}) + Screen("0201", {{"MNV020", "0"}, {"MXV021", "0"}}), QString(),
       [] { EXPECT_EQ(CDClfPlans::GetInstance()->m_groupOffsetMax, 0); }},
      {"DFM handset limits: active crossed, inactive equal at 255",
       Screen("0040", {{"GRPDFM", "Y"}}) +
           Screen("0450", {{"DFMACT0", "100"}, {"DFMACT1", "99"}, {"DFMINA0", "255"}, {"DFMINA1", "255"}}),
       Crossed("0450", "DFMACT1", "99", "100", "99"),
       [] {
         // The active and inactive pairs are judged apart. The active maximum of 99 is below 100
         // and returns to its held 254, while 255 is a valid limit for both inactive ends even
         // though it lies above that 254.
         const CDGroupDFM& limits = *CDGroupDFM::GetInstance();
         EXPECT_EQ(limits.GetHSetMinAct(), 100);
         EXPECT_EQ(limits.GetHSetMaxAct(), 254);
         EXPECT_EQ(limits.GetHSetMinInact(), 255);
         EXPECT_EQ(limits.GetHSetMaxInact(), 255);
       }},
      {"DFM inactive limits of a site without group DFM, one past",
       Screen("0450", {{"DFM0", "11"}, {"DFM1", "10"}}), Crossed("0450", "DFM1", "10", "11", "10"),
       [] {
         // Without group DFM the records are named DFM0 and DFM1 but land in the same inactive
         // limits, so the same rule applies: 11 against 10 gives the maximum back to 254.
         EXPECT_EQ(CDGroupDFM::GetInstance()->GetHSetMinInact(), 11);
         EXPECT_EQ(CDGroupDFM::GetInstance()->GetHSetMaxInact(), 254);
       }},
      {"priority delay limits: the first pair crossed whatever their order, the second equal",
       Screen("0040", {{"BP", "Y"}}) +
           Screen("0815", {{"PDLM001", "30"}, {"PDLM000", "20"}, {"PDLM011", "7"}, {"PDLM010", "7"}}),
       Crossed("0815", "PDLM000", "20", "30", "20"),
       [] {
         // The last digit of the keyword is 1 for the minimum and 0 for the maximum, and the digit
         // before it picks the pair. PDLM001 of 30 is thus a minimum above PDLM000 of 20, and the
         // maximum returns to 255.
         const CDPriorityEmergency& units = *CDPriorityEmergency::GetInstance();
         EXPECT_EQ(units.Get1stPriDelayMin(), 30);
         EXPECT_EQ(units.Get1stPriDelayMax(), 255);
         EXPECT_EQ(units.Get2ndPriDelayMin(), 7);
         EXPECT_EQ(units.Get2ndPriDelayMax(), 7);
       }},
  });
}

// ---------------------------------------------------------------- stages of a stream

TEST_F(ImportStageAndLimitRangesTest, AStageOfAnotherStreamIsReportedWithTheStagesOfItsOwn) {
  // A stage is tested in two steps. A number that is no stage of the site is refused with the
  // range of all stages, such as 0 to 3. One that passes is then compared with the stages of the
  // field's own stream, which are known only when the whole file is read.
  RunCases({
      {"start-up stages: the first and last stage of each stream taken, a stage of the other stream not",
       TwoStreams() + Screen("0130", {{"SWST0", "0"}, {"SWST1", "3"}}) +
           Screen("0130", {{"SWST0", "1"}, {"SWST1", "1"}, {"PSWST0", "2"}}),
       GivenAgain("0130", "SWST0", QStringLiteral("0"), "the file", QStringLiteral("1")) +
           Outside("0130", "SWST1", "1", "the stages of stream 1 (2, 3)"),
       [] {
         // Stream 0 takes 0 and then 1, so the replaced 0 is reported. Stream 1 takes 3 and then
         // refuses 1, so it goes back to the 3 from the same file and nothing counts as given
         // again.
         EXPECT_EQ(StreamNo(0).GetStartUpStage(), 1);
         EXPECT_EQ(StreamNo(1).GetStartUpStage(), 3) << "the stage it held";
         EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 2) << "not checked without part time";
       }},
      {"a start-up stage is never none", TwoStreams() + Screen("0130", {{"SWST0", "-1"}, {"SWST1", "255"}}),
       Outside("0130", "SWST0", "-1", "stages 0 to 3") + Outside("0130", "SWST1", "255", "stages 0 to 3"),
       [] { EXPECT_EQ(StreamNo(0).GetStartUpStage(), 255); }},
      {"the streams' stages given after the start-up stages decide",
       Screen("0130", {{"SWST1", "2"}, {"SWST0", "2"}}) + TwoStreams(),
       Outside("0130", "SWST0", "2", "the stages of stream 0 (0, 1)"),
       [] {
         // Both records say stage 2 and come before the stage layout. By the layout that follows,
         // stage 2 belongs to stream 1 and is stored there, while stream 0 keeps 255, its mark for
         // no stage yet.
         EXPECT_EQ(StreamNo(1).GetStartUpStage(), 2);
         EXPECT_EQ(StreamNo(0).GetStartUpStage(), 255);
       }},
      {"with part time the switch-off stage is checked: one of the other stream, and none, are refused",
       Screen("0040", {{"PT", "Y"}}) + TwoStreams() +
           Screen("0130", {{"PSWST0", "1"}, {"PSWST0", "3"}, {"PSWST1", "-1"}}),
       Outside("0130", "PSWST0", "3", "the stages of stream 0 (0, 1)") +
           QStringLiteral("Unable to import for Pim screen [0130]  item [PSWST1    ]  data [-1]: the value "
                          "names no stage, and the field takes the stages of stream 1 (2, 3), "
                          "so the value held was kept\r\n"),
       [] {
         // The 3 is a stage of the site but not of stream 0, so the earlier 1 is kept. For stream
         // 1 the held value is already 255, the same byte that stands for none, so it is the
         // report line that shows the -1 was refused.
         EXPECT_EQ(StreamNo(0).GetPartTimeOffStage(), 1) << "the stage its record before gave";
         EXPECT_EQ(StreamNo(1).GetPartTimeOffStage(), 255);
       }},
      {"a single stream without stages holds them all, as the Stages in Streams screen shows it",
       Screen("0130", {{"SWST0", "3"}}), QString(), [] { EXPECT_EQ(StreamNo(0).GetStartUpStage(), 3); },
       Structure{4, 0, 4, 1}},
      {"reversion stages: one of the stream taken, one of the other stream not, none taken",
       TwoStreams() + Screen("0270", {{"REVERT0", "1"}, {"REVERT1", "0"}}),
       Outside("0270", "REVERT1", "0", "the stages of stream 1 (2, 3)"),
       [] {
         // The refused field is read through its text, which is empty while no stage is held.
         // Stage 0 is a real stage and is refused for its stream, not for being zero.
         EXPECT_EQ(StreamNo(0).GetStageArtRev(), 1);
         EXPECT_EQ(StreamNo(1).GetArtRevText(), QString());
       }},
  });
}

// The digit in FTORD is the stage being left and the value is the stage to go to. The permitted
// set therefore differs for each stage: those of its own stream without the stage itself.
TEST_F(ImportStageAndLimitRangesTest, AFixedTimeNextStageIsAnotherStageOfItsStream) {
  RunCases({
      {"next stages within each stream; none taken, as firmware before 47514 takes it",
       TwoStreams() + Screen("0230", {{"FTORD0", "1"}, {"FTORD1", "0"}, {"FTORD2", "3"}, {"FTORD3", "-1"}}),
       QString(),
       [] {
         // The array is indexed by the stage being left. Stages 0 and 1 point to each other, 2
         // points to 3, and the -1 for stage 3 is stored as 255, the byte for none.
         const ByteArray& next = CDFixedTime::GetInstance()->m_nextStage;
         EXPECT_EQ(next[0], 1);
         EXPECT_EQ(next[1], 0);
         EXPECT_EQ(next[2], 3);
         EXPECT_EQ(next[3], 255);
       }},
      {"a next stage of the other stream, and the stage itself",
       TwoStreams() + Screen("0230", {{"FTORD0", "1"}, {"FTORD1", "2"}, {"FTORD2", "2"}, {"FTORD3", "2"}}),
       Outside("0230", "FTORD1", "2",
               "the stages of the stream of stage 1 other than itself (0) (or 255 for none)") +
           Outside("0230", "FTORD2", "2",
                   "the stages of the stream of stage 2 other than itself (3) (or 255 for none)"),
       [] {
         // With two stages in a stream one choice is left for each, so the reported lists hold a
         // single stage: 0 for stage 1 and 3 for stage 2. The refused moves keep the held 255, and
         // the valid move from 3 to 2 is stored despite them.
         const ByteArray& next = CDFixedTime::GetInstance()->m_nextStage;
         EXPECT_EQ(next[1], 255);
         EXPECT_EQ(next[2], 255);
         EXPECT_EQ(next[3], 2);
       }},
      {"fixed time to current maximum leaves the stage moves unused before firmware 47514: not checked",
       TwoStreams() + Screen("0220", {{"FTOMAX", "Y"}}) + Screen("0230", {{"FTORD1", "2"}}), QString(),
       [] { EXPECT_EQ(CDFixedTime::GetInstance()->m_nextStage[1], 2); }},
  });
}

// The first digit after MAPSTG is the button and the second the stream, so MAPSTG01 is what button
// 0 calls in stream 1. Two rules apply: the stage must belong to that stream, and a button calls a
// stage in every stream or in none.
TEST_F(ImportStageAndLimitRangesTest, AManualPanelButtonCallsAStageOfEachStreamOrNone) {
  RunCases({
      {"a stage of each stream, and a button calling none anywhere",
       Screen("0040", {{"MC", "Y"}}) + TwoStreams() +
           Screen("0255", {{"MAPSTG00", "0"}, {"MAPSTG01", "3"}, {"MAPSTG10", "-1"}, {"MAPSTG11", "255"}}),
       QString(),
       [] {
         // GetButtonCalls returns a pointer to one button's calls, indexed by stream. Button 0
         // calls stage 0 in stream 0 and stage 3 in stream 1.
         EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[0], 0);
         EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(0))[1], 3);
       }},
      {"a stage of the other stream; then none in one stream while another calls a stage",
       Screen("0040", {{"MC", "Y"}}) + TwoStreams() +
           Screen("0255", {{"MAPSTG00", "2"}, {"MAPSTG01", "3"}, {"MAPSTG10", "1"}}),
       Outside("0255", "MAPSTG00", "2", "the stages of stream 0 (0, 1)") +
           Outside("0255", "MAPSTG01", "3", "a stage in every stream or in none (stream 0 has none)") +
           Outside("0255", "MAPSTG10", "1", "a stage in every stream or in none (stream 1 has none)"),
       [] {
         // One refusal leads to another. The 2 is no stage of stream 0, so button 0 has none
         // there, and its otherwise valid 3 in stream 1 then breaks the all-or-none rule. Button 1
         // breaks the same rule with a stage in stream 0 alone. Both buttons end with 255 in both
         // streams.
         for (std::uint8_t button : {0, 1})
           for (std::size_t stream : {0, 1})
             EXPECT_EQ((*CDManualMode::GetInstance()->GetButtonCalls(button))[stream], 255);
       }},
  });
}

// ---------------------------------------------------------------- switched signs

// An import chooses no firmware: the switched signs up to the most any
// firmware takes, as the timetable's day types and plans are.
TEST_F(ImportStageAndLimitRangesTest, SwitchedSignsAreTakenUpToTheMostAnyFirmwareTakes) {
  // Both ends of the range, 0 and 32, are stored and 33 is the first count refused. In the second
  // case the 32 is good but replaced by a good 0, which is reported as given again.
  RunCases({
      {"12 signs for a 47514 controller", Screen("0050", {{"SS", "12"}}), QString(),
       [] { EXPECT_EQ(CDSiteData::GetInstance()->GetNoSwitchedSigns(), 12); }},
      {"32 and 0", Screen("0050", {{"SS", "32"}, {"SS", "0"}}),
       GivenAgain("0050", "SS", QStringLiteral("32"), "the file", QStringLiteral("0")),
       [] { EXPECT_EQ(CDSiteData::GetInstance()->GetNoSwitchedSigns(), 0); }},
      {"33", Screen("0050", {{"SS", "32"}, {"SS", "33"}}), Outside("0050", "SS", "33", "0 to 32"),
       [] { EXPECT_EQ(CDSiteData::GetInstance()->GetNoSwitchedSigns(), 32); }},
  });
}

// The file gives a conditioning timer's time only: it lies within the
// handset limits of a new timer, 0 to 255 whole seconds.
TEST_F(ImportStageAndLimitRangesTest, AConditioningTimersTimeLiesWithinItsHandsetLimits) {
  // The time is held as text, so the checks compare strings: an empty string means the timer has
  // no time, which differs from "0". The middle digit of the CONDT number gives the timer, so
  // CONDT120 is timer 2.
  const auto time = [](int timer) { return CDConditioningTimers::GetPointer()->GetCndtimersValue(timer); };
  RunCases({
      {"0 and 255 stored; 256 and -1 refused and the timers keep no time; the next timer stored",
       Screen("0700", {{"CONDT100", "0"},
                       {"CONDT110", "255"},
                       {"CONDT120", "256"},
                       {"CONDT130", "-1"},
                       {"CONDT140", "7"}}),
       Outside("0700", "CONDT120", "256", "0 to 255") + Outside("0700", "CONDT130", "-1", "0 to 255"),
       [&] {
         // A number outside the range is reported through Outside, and text that is no acceptable
         // number through NoNumberError further down. In both, the refused timer keeps its empty
         // time and the timers after it are still stored.
         EXPECT_EQ(time(0), QStringLiteral("0"));
         EXPECT_EQ(time(1), QStringLiteral("255"));
         EXPECT_EQ(time(2), QString());
         EXPECT_EQ(time(3), QString());
         EXPECT_EQ(time(4), QStringLiteral("7"));
       }},
      // A new timer's time is blank, which the screen reads as 0; it takes
      // blanks round a number too.
      {"a blank, a spaced and a signed zero time are taken as the screen reads them, held as their numbers",
       Screen("0700", {{"CONDT150", "   "}, {"CONDT160", " 5"}, {"CONDT170", "-0"}, {"CONDT180", "9"}}),
       {},
       [&] {
         // The three blanks are kept as they came, whereas a spaced or signed number is rewritten
         // as the plain number: " 5" becomes "5" and "-0" becomes "0".
         EXPECT_EQ(time(5), QStringLiteral("   "));
         EXPECT_EQ(time(6), QStringLiteral("5"));
         EXPECT_EQ(time(7), QStringLiteral("0"));
         EXPECT_EQ(time(8), QStringLiteral("9"));
       }},
      // The screen's reading: no character after the number, no digit
      // past the tenths but 0. A fraction is a number, never the padding
      // of an unset field: 10.00 is 10, 2.08 is refused.
      {"10 and 10.00 taken as 10; 5x, 12abc, 2x5 and 2.08 refused and the timers keep no time",
       Screen("0700", {{"CONDT100", "10"},
                       {"CONDT110", "5x"},
                       {"CONDT120", "12abc"},
                       {"CONDT130", "2x5"},
                       {"CONDT140", "2.08"},
                       {"CONDT150", "10.00"}}),
       NoNumberError("0700", "CONDT110", "5x", "0 to 255") +
           NoNumberError("0700", "CONDT120", "12abc", "0 to 255") +
           NoNumberError("0700", "CONDT130", "2x5", "0 to 255") +
           NoNumberError("0700", "CONDT140", "2.08", "0 to 255"),
       [&] {
         // The refused records sit between two good ones, so timer 5 shows that four failures in a
         // row do not stop the import. Both 10 and 10.00 end as the text "10".
         EXPECT_EQ(time(0), QStringLiteral("10"));
         for (int t = 1; t <= 4; ++t) EXPECT_EQ(time(t), QString()) << t;
         EXPECT_EQ(time(5), QStringLiteral("10"));
       }},
  });
}

// The Phase Delays screen takes a row that names its phase, its from stage
// and its to stage, or none of them: a row the file leaves with one or two
// of them is kept for the engineer to finish, and said.
TEST_F(ImportStageAndLimitRangesTest, APhaseDelayRowNamesItsPhaseAndStagesAllOrNone) {
  // Joins a row's phase, from stage, to stage and delay into one string so that a failure shows
  // the whole row. Phases appear by index, A as 0 and D as 3, and 255 stands for none.
  const auto row = [](std::uint8_t r) {
    const CDPhaseDelays& delays = *CDPhaseDelays::GetPointer();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(delays.GetDelayPhase(r))
        .arg(delays.GetFromStage(r))
        .arg(delays.GetToStage(r))
        .arg(delays.GetDelay(r));
  };
  // The last three characters of a keyword are the group of fifteen, the row within it in
  // hexadecimal, and the field: 0 phase, 1 from stage, 2 to stage, 3 delay. APHDE8E0 is therefore
  // the phase of row (8 - 1) * 15 + 14 = 119. A row without a phase is not written at all, while a
  // row with a phase but a stage missing is stored and reported as partial.
  RunCases({
      {"rows of phase A from stage 0 to 3 and phase D from 3 to 0; a delay alone names no phase and is not "
       "written",
       Screen("0160", {{"APHDE110", "A"},
                       {"APHDE111", "0"},
                       {"APHDE112", "3"},
                       {"APHDE113", "10"},
                       {"APHDE120", "D"},
                       {"APHDE121", "3"},
                       {"APHDE122", "0"},
                       {"APHDE123", "0"},
                       {"APHDE133", "7"}}),
       QStringLiteral(
           "Unable to import for Pim screen [0160]  item [APHDE133  ]  data [7]: phase delay row 3 "
           "names no delayed phase, so the phase delay row was not written\r\n"),
       [&] {
         // Stage 0 and delay 0 are real values here and must not be read as missing. Row 3 keeps
         // its delay of 0 and not the 7 from the file, because without a phase nothing of the row
         // is written.
         EXPECT_EQ(row(1), QStringLiteral("0 0 3 10"));
         EXPECT_EQ(row(2), QStringLiteral("3 3 0 0"));
         EXPECT_EQ(row(3), QStringLiteral("255 255 255 0"));
       }},
      {"a phase alone, two stages alone (not written: no phase), and a phase whose to stage is refused",
       Screen("0160", {{"APHDE110", "B"},
                       {"APHDE113", "0"},
                       {"APHDE121", "1"},
                       {"APHDE122", "2"},
                       {"APHDE123", "0"},
                       {"APHDE130", "C"},
                       {"APHDE131", "2"},
                       {"APHDE132", "4"},
                       {"APHDE133", "0"}}),
       Outside("0160", "APHDE132", "4", "stages 0 to 3 (or 255 for none)") +
           QStringLiteral(
               "Unable to import for Pim screen [0160]  item [APHDE121  ]  data [1]: phase delay row 2 "
               "names no delayed phase, so the phase delay row was not written\r\n") +
           PartialDelayError(1, "B", "none", "none") + PartialDelayError(3, "C", "2", "none"),
       [&] {
         // The report goes by kind of check and not by row: first the refused stage 4 of row 3,
         // then the unwritten row 2, then the partial rows 1 and 3. Row 3 is named twice because
         // refusing its to stage is what leaves it incomplete; its phase C and from stage 2 are
         // kept.
         EXPECT_EQ(row(1), QStringLiteral("1 255 255 0"));
         EXPECT_EQ(row(2), QStringLiteral("255 255 255 0"));
         EXPECT_EQ(row(3), QStringLiteral("2 2 255 0"));
       }},
      {"a row of the last group of fifteen", Screen("0175", {{"APHDE8E0", "A"}, {"APHDE8E3", "1"}}),
       PartialDelayError(119, "A", "none", "none"), [] {}},
  });
}

}  // namespace

// Rows of the table of combinations judged when a screen is left: the
// priority, hurry call and extend all red screens, and the timing screens
// (cableless linking, fixed time, MOVA, manual panel and step-on, master
// time clock, UTC).
#include <QStringList>

#include "JudgedCombinations.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ClfPlans.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/HurryCall.h"
#include "facilities/InputsOutputs.h"
#include "facilities/MOVAData.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/TimeSwitchParams.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

// Stores value at index, lengthening a list the file held short.
void Put(ByteArray& array, int index, std::uint8_t value, std::uint8_t fill = 0) {
  if (array.size() <= static_cast<std::size_t>(index))
    array.resize(static_cast<std::size_t>(index) + 1, fill);
  array[static_cast<std::size_t>(index)] = value;
}

// The stage after the junction's last: no stage of the junction.
std::uint8_t StagePastTheLast() { return CDStages::NumStages(); }

// A second stream that runs the junction's last stage, which leaves the first.
void SecondStreamWithTheLastStage() {
  const std::uint8_t last = CDStages::NumStages() - 1;
  CDStream* second = CDStreams::New();
  second->SetStreamNo(1);
  second->SetStage(last, 1);
  CDStreams::GetStream(0)->SetStage(last, 0);
}

// The junction moved to a Pelko running 47514 issue 8, the firmware of the
// Pelko's own facilities.
void MoveToPelko() {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QStringLiteral("Pelko"));
  general->SetConType(QStringLiteral("47514 ISS 8"));
  general->SetConOptions(QStringLiteral("KTD"));
  general->SetKitTypeOptions(0);
  CDInputsOutputs::GetInstance()->SizeIOLines();  // a Pelko has 248 I/O lines
}

// A name no input may have: "*" starts a reference to a special
// conditioning flag, and XYZ is none.
const QString kNoSuchReference = QStringLiteral("*XYZ");

QString Text(int id) { return LoadText(id); }
QString Text(int id, FormatArgs args) { return FormatText(LoadText(id), args); }

}  // namespace

std::vector<JudgedCombination> JudgedPriorityAndTimingCombinations() {
  return {
      // ---------------------------------------------------------------- Extend All Red (32)
      {"Extend All Red: an extension time past its most whole seconds", 32,
       [] {
         CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
         CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
         extend->SetExtInt(0, static_cast<std::uint8_t>(CDExtendAllRed::kExtensionSecondsRange.high + 1));
       },
       40126, [] { return Text(40126, {0}); }},  // "Invalid Extend time entered for Stream %d."
      {"Extend All Red: an extension time past its most whole seconds, with tenths the box cannot show", 32,
       [] {
         CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
         CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
         extend->SetExtInt(0, static_cast<std::uint8_t>(CDExtendAllRed::kExtensionSecondsRange.high + 1));
         extend->SetExtDec(0, 12);
       },
       40126, [] { return Text(40126, {0}); }},
      {"Extend All Red: a detector name that is no input's", 32,
       [] {
         CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
         CDExtendAllRed::GetInstance()->SetAssociatedDetector(0, 0, kNoSuchReference);
       },
       40029, [] { return Text(40029, {1}); }},  // "Extend All Red Unit %d, one or more signal name(s) ..."

      // ---------------------------------------------------------------- Priority and emergency units (33)
      {"Priority and emergency units: an input name that is no input's", 33,
       [] {
         CDSiteData::GetInstance()->SetBPReqd(1);
         CDPriorityEmergency::GetInstance()->SetUnitPhase(0, 0);
         CDPriorityEmergency::GetInstance()->SetInputName(0, kNoSuchReference);
       },
       40030,
       [] { return Text(40030, {0}); }},  // "Priority/Emergency Unit %d, input signal name contains ..."

      // ---------------------------------------------------------------- Priority delays (38)
      {"Priority delays: the second delay's handset minimum above its maximum", 38,
       [] {
         CDSiteData::GetInstance()->SetBPReqd(1);
         CDPriorityEmergency::GetInstance()->Set2ndPriDelayMin(10);
         CDPriorityEmergency::GetInstance()->Set2ndPriDelayMax(5);
       },
       40114, [] { return Text(40114); }},  // "The Second Delay Handset Range MIN is greater than the MAX."

      // ---------------------------------------------------------------- Hurry call (42)
      {"Hurry call: a called stage past the junction's last", 42,
       [] {
         CDSiteData::GetInstance()->SetHCReqd(1);
         CDHurryCall::GetInstance()->SetCallInput(0, QStringLiteral("NDET"));
         Put(CDHurryCall::GetInstance()->m_stage, 0, StagePastTheLast(), CDHurryCall::kNoStage);
       },
       40134, [] { return Text(40134, {0}); }},  // "Invalid Stage defined for Hurry Call %d."
      {"Hurry call: a call input name that is no input's", 42,
       [] {
         CDSiteData::GetInstance()->SetHCReqd(1);
         CDHurryCall::GetInstance()->SetCallInput(0, kNoSuchReference);
         Put(CDHurryCall::GetInstance()->m_stage, 0, 0, CDHurryCall::kNoStage);
       },
       40130, [] { return Text(40130, {0}); }},  // "Invalid Signal Name (Call, Cancel or Confirm) ..."

      // ---------------------------------------------------------------- CLF Base Time (8)
      {"CLF Base Time: a base time of hour 25", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("25:00:00"));
       },
       40308, [] { return Text(40308); }},  // "Controller Base Time - Invalid"
      {"CLF Base Time: a base date other than the first of January", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDClfPlans::GetInstance()->SetBaseDate(QStringLiteral("02/01/27"));
       },
       40556, [] { return Text(40556); }},  // "Controller Base Date - Invalid. ..."
      {"CLF Base Time: a plan's group offset of 60 seconds", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         Put(CDClfPlans::GetInstance()->m_offsetSecs, 2, 60);
       },
       40311, [] { return Text(40311, {2}); }},  // "Plan %d Group Offset Time - Invalid."
      {"CLF Base Time: the offset handset minimum of 60 seconds", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDClfPlans::GetInstance()->m_offsetMinSeconds = 60;
       },
       40104, [] { return Text(40104); }},  // "The Min Handset Range Limit time is invalid."
      {"CLF Base Time: the offset handset maximum of 60 seconds", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDClfPlans::GetInstance()->m_offsetMaxSeconds = 60;
       },
       40105, [] { return Text(40105); }},  // "The Max Handset Range Limit time is invalid."

      // ---------------------------------------------------------------- demand and extend names (58, 18)
      {"VA Demand/Extend: a demand name that is no input's", 58,
       [] { CDPhases::GetPhase(0)->SetVADemInput(0, kNoSuchReference); }, 40452,
       [] {
         return Text(40452, {Text(40321), 1});
       }},  // "Phase %s demand name entry %d contains ..."
      {"UTC Demand/Extend: a demand name that is no UTC control bit", 18,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDPhases::GetPhase(0)->SetUTCDemInput(0, QStringLiteral("NOBIT"));
       },
       40455,
       [] {
         return Text(40455, {Text(40321), 1});
       }},  // "... not defined as a UTC Control Signal."

      // ---------------------------------------------------------------- Fixed Time (31)
      {"Fixed Time: a next stage past the junction's last", 31,
       [] { CDFixedTime::GetInstance()->SetNextStage(0, StagePastTheLast()); }, 40124,
       [] { return Text(40124, {0}); }},  // "The Next Stage entered for Stage %d is invalid"
      {"Fixed Time: a next stage in another stream", 31,
       [] {
         SecondStreamWithTheLastStage();
         CDFixedTime::GetInstance()->SetNextStage(0, CDStages::NumStages() - 1);
       },
       42407, [] { return Text(42407, {0}); }},  // "... is not valid as it is not in the same stream"
      {"Fixed Time: no next stage on 47514 issue 1 and later", 31,
       [] {
         MoveToPelko();
         // Each stage moves to the next but stage 1, which names none.
         const int stages = CDStages::NumStages();
         for (int s = 0; s < stages; ++s)
           CDFixedTime::GetInstance()->SetNextStage(static_cast<std::uint8_t>(s),
                                                    s == 1 ? CDFixedTime::kNoStage : (s + 1) % stages);
       },
       42394,
       [] {
         return Text(42394, {QStringLiteral("1")});
       }},  // "The Next Stage for Stage(s) %s cannot be blank ..."

      // ---------------------------------------------------------------- MOVA stages (74)
      {"MOVA stages: a force bit of kernel 4", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->SetFBit(0, QStringLiteral("MOVA4F1"));
       },
       42304, [] { return Text(42304, {0}); }},  // "Invalid Force Bit defined for stage %d"
      {"MOVA stages: a confirm bit 33", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->SetGBit(1, QStringLiteral("MOVA0CON33"));
       },
       42305, [] { return Text(42305, {1}); }},  // "Invalid Confirm Bit defined for stage %d"
      {"MOVA stages: a deactivate timer past 31.6", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->m_movaDeactTimer = QStringLiteral("31.8");
       },
       93860,
       [] {
         return Text(93860, {QStringLiteral("0.2"), QStringLiteral("31.6"), QStringLiteral("0.2"),
                             QStringLiteral("0, 2, 4 or 6")});
       }},
      // "MOVA Deactivate Timer invalid. Range is %s - %s (in increments of %s; the tenths must be %s)."
      {"MOVA stages: a deactivate timer of x.8", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->m_movaDeactTimer = QStringLiteral("2.8");
       },
       93860,
       [] {
         return Text(93860, {QStringLiteral("0.2"), QStringLiteral("31.6"), QStringLiteral("0.2"),
                             QStringLiteral("0, 2, 4 or 6")});
       }},
      {"MOVA stages: a deactivate timer below 0.2", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->m_movaDeactTimer = QStringLiteral("0.1");
       },
       93860,
       [] {
         return Text(93860, {QStringLiteral("0.2"), QStringLiteral("31.6"), QStringLiteral("0.2"),
                             QStringLiteral("0, 2, 4 or 6")});
       }},
      {"MOVA stages: a control timer of 0", 74,
       [] {
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDMOVAData::GetInstance()->m_movaCtrlTimer = 0;
       },
       42307, [] { return Text(42307); }},  // "MOVA Control Timer invalid. Range is 1 - 255."

      // ---------------------------------------------------------------- Manual step-on (48)
      {"Manual step-on: an all-red stage past the junction's last", 48,
       [] {
         CDSiteData::GetInstance()->SetMSOReqd(1);
         CDStreams::GetStream(0)->SetAllRedStage(StagePastTheLast());
       },
       40180, [] { return Text(40180, {0}); }},  // "The All Red Stage for Stream %d is invalid"

      // ---------------------------------------------------------------- Manual panel (52)
      {"Manual Panel: a button calling a stage past the junction's last", 52,
       [] {
         CDSiteData::GetInstance()->SetMCReqd(1);
         Put(*CDManualMode::GetInstance()->GetButtonCalls(0), 0, StagePastTheLast(), CDManualMode::kNoStage);
       },
       40128,
       [] {
         return Text(40128, {0, 0});
       }},  // "Button no. %d, Called Stage for Stream %d is not in ..."
      {"Manual Panel: a button calling a stage in one stream of two", 52,
       [] {
         CDSiteData::GetInstance()->SetMCReqd(1);
         SecondStreamWithTheLastStage();
         ByteArray& calls = *CDManualMode::GetInstance()->GetButtonCalls(0);
         Put(calls, 0, 0, CDManualMode::kNoStage);
         Put(calls, 1, CDManualMode::kNoStage, CDManualMode::kNoStage);
       },
       40129,
       [] { return Text(40129, {0}); }},  // "Button no. %d, Called Stage defined for some but not ALL ..."
      {"Manual Panel: a button title holding a control character", 52,
       [] {
         CDSiteData::GetInstance()->SetMCReqd(1);
         CDManualMode::GetInstance()->m_buttonTitles[2] = QStringLiteral("UP\x01HILL");
       },
       92602,
       [] { return Text(92602, {2}); }},  // "The title of button no. %d cannot hold a control character ..."

      // ---------------------------------------------------------------- MOVA detectors (67)
      {"MOVA detectors: a detector name that is no input's", 67,
       [] {
         CDSiteData::GetInstance()->SetSerialMovaReqd(1);
         if (!CDUtcMovaDetectors::GetSet(0)) CDUtcMovaDetectors::New();
         CDUtcMovaDetectors::GetSet(0)->SetDetectorNames({QStringLiteral("#AB")});
       },
       40654, [] { return Text(40654, {1}); }},  // "The name entered for MOVA detector %d contains ..."
      // With a set for each MOVA kernel the screen shows one set at a time;
      // leaving it checks the names of the sets not on show too.
      {"MOVA detectors: a refused name in a MOVA kernel's set, not the set on show", 67,
       [] {
         MoveToPelko();
         OnAPelko();  // MOVA mode comes with the 47514 firmware
         CDSiteData::GetInstance()->SetMOVAMode(1);
         CDUtcMovaDetectors::SetShared(0);
         QStringList names(5);
         names[4] = QStringLiteral("#AB");
         CDUtcMovaDetectors::GetSet(2)->SetDetectorNames(names);
       },
       40654, [] { return Text(40654, {5}); }},

      // ---------------------------------------------------------------- MTC day types (7)
      {"MTC Day Types: a day type with no day that a timed entry uses", 7,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDMtc* mtc = CDMtc::GetInstance();
         const int none[1] = {0};
         mtc->SetDayTypeDays(3, none, none, none, none, none, none, none);
         const std::uint8_t dayType = 3;
         const std::uint8_t function = 0;
         const std::uint8_t plan = 0;
         mtc->SetTimeTableEntry(0, &dayType, QStringLiteral("08:00:00"), QString(), &function, &plan);
       },
       40442, [] { return Text(40442, {3}); }},  // "Day Type %d currently in use and cannot be removed."

      // ---------------------------------------------------------------- MTC time switch parameters (40)
      {"MTC Time Switch Parameters: an event name holding a control character", 40,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDTimeSwitchParams::GetInstance()->m_events[4] = QStringLiteral("PEAK\x01AM");
       },
       92651, [] { return Text(92651, {4}); }},  // "The name of event %d cannot hold a control character ..."

      // ---------------------------------------------------------------- UTC general (21)
      {"UTC general: an integral OTU's address of 15", 21,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDSiteData::GetInstance()->SetIntegOTUReqd(1);
         CDUTCGeneral::GetInstance()->m_address =
             static_cast<std::uint8_t>(CDUTCGeneral::kAddressRange.high + 1);
       },
       40473, [] { return Text(40473); }},  // "OTU Address out of range."
      {"UTC general: an RTC synchronisation name that is no input's", 21,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDUTCGeneral::GetInstance()->m_rtcInputName = kNoSuchReference;
       },
       40208, [] { return Text(40208); }},  // "Invalid Signal Name defined for RTC synchronisation"

      // ---------------------------------------------------------------- UTC data format (22)
      {"UTC data format: a control bit name that is no signal's", 22,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDUTCSignals::GetInstance()->SetControlBitName(0, 0, kNoSuchReference);
       },
       40453,
       [] {
         return Text(40453, {1, 1});
       }},  // "Control Word %d, bit %d contains invalid characters."
      {"UTC data format: a reply bit name that is no signal's", 22,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDUTCSignals::GetInstance()->SetReplyBitName(0, 0, kNoSuchReference);
       },
       40454,
       [] {
         return Text(40454, {1, 1});
       }},  // "Reply Word %d, bit %d contains invalid characters."

      // ---------------------------------------------------------------- UTC stage data (23)
      {"UTC stage data: a force bit that follows no flag", 23,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDUTCSignals::GetInstance()->SetFBitName(0, kNoSuchReference);
       },
       40460,
       [] { return Text(40460, {0}); }},  // "UTC - Stage %d F bit definition contains invalid characters."
      {"UTC stage data: a force bit that is no control bit", 23,
       [] {
         CDSiteData::GetInstance()->SetUTCReqd(1);
         CDUTCSignals::GetInstance()->SetFBitName(0, QStringLiteral("NOBIT"));
       },
       40463,
       [] { return Text(40463, {0}); }},  // "UTC - Stage %d F bit not defined as a UTC Control Signal."
  };
}

// Each of these refuses a blank box or a number past 255 typed for a value
// the file keeps as a byte: the load reads no entry past 255 (it names the
// line among those it could not read and keeps the value held), and a file
// holds no blank byte.
std::vector<RefusalNotGivenWhenLeft> PriorityAndTimingRefusalsNotGivenWhenLeft() {
  return {
      {"priority/ExtendAllRed.cpp", 40127,
       "the maximum times are the bytes of \"AR Max Time:\": 256 there is an entry the load does not read, "
       "and 0 to 255 are all taken"},
      {"priority/HurryCall.cpp", 40135,
       "the delay, hold and prevent times are the bytes of \"Delay:\", \"Hold:\" and \"Prevent:\": 256 there "
       "is an entry the load does not read, and 0 to 255 are all taken"},
      {"priority/PriorityEmergency.cpp", 40008,
       "the gap time is a byte of the unit's \"Unit :\" line: 256 there is an entry the load does not read"},
      {"priority/PriorityEmergency.cpp", 40009,
       "the DFM time is a byte of the unit's \"Unit :\" line: 256 there is an entry the load does not read"},
      {"priority/PriorityEmergency.cpp", 41967,
       "the DFM self-reset value is a byte of the unit's \"Unit :\" line, 0 to 255 all taken from KX513 "
       "issue 1: 256 there is an entry the load does not read"},
      {"priority/PriorityEmergencyDelays.cpp", 40021,
       "the first delays are the bytes of \"1st Pri Delay Unit:\": 256 there is an entry the load does not "
       "read, and 0 to 255 are all taken"},
      {"priority/PriorityEmergencyDelays.cpp", 40022,
       "the second delays are the bytes of \"2nd Pri Delay Unit:\": 256 there is an entry the load does not "
       "read, and 0 to 255 are all taken"},
      {"timing/FixedTime.cpp", 40125,
       "the times are the bytes of \"Time:\": 256 there is an entry the load does not read, and 0 to 255 are "
       "all taken"},
      {"timing/MOVAStageData.cpp", 42308,
       "the release timer is the byte of \"MOVA RelTimer:\": the load does not read 256, and 0 to 255 are "
       "all taken"},
  };
}

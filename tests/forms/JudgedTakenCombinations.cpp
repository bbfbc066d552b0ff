// Rows of the table of combinations judged when a screen is left: values
// the screens take, at the ends of what they allow, each of which must load
// from the program's own file, leave its screen with no refusal and build
// with no error line of its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "JudgedCombinations.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataRanges.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/ManualMode.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"

namespace {

std::uint8_t LastPhase() { return static_cast<std::uint8_t>(CDPhases::NumPhases() - 1); }

// The general buttons SW1 to SW3: which is momentary, which serves Dim
// Override and which Remote Reconnect (-1: none).
void SetSwitches(int momentary, int dimOverride, int remoteReconnect) {
  CDSiteData::GetInstance()->SetMCReqd(1);
  CDManualMode* manual = CDManualMode::GetInstance();
  for (int sw = 0; sw < CDManualMode::kSwitches; ++sw) {
    const auto at = static_cast<std::size_t>(sw);
    manual->m_momentarySws[at] = sw == momentary ? 1 : 0;
    manual->m_dimOverrideSws[at] = sw == dimOverride ? 1 : 0;
    manual->m_remoteReconnectSws[at] = sw == remoteReconnect ? 1 : 0;
  }
}

// The name of the configuration's first named input line.
QString FirstInputName() {
  const CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  for (int n = 0; n < io->GetNumIOLines(); ++n)
    if (const CDInOut* line = io->GetIOLine(n); line && line->GetType() == 'I' && !line->GetName().isEmpty())
      return line->GetName();
  return {};
}

// An intergreen delay in row 0 from the losing phase to the gaining ones.
void SetDelay(std::uint32_t losing, std::uint32_t gaining) {
  OnAPelko();
  CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
  CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
  extend->m_igFromPhases[0] = losing;
  extend->m_igToPhases[0] = gaining;
  extend->m_igInputNames[0] = FirstInputName();
  extend->m_igMaxTimes[0] = 20;
}

void HolidayClockOn() {
  CDSiteData::GetInstance()->SetMTCReqd(1);
  CDSiteData::GetInstance()->SetHolidayClockReqd(1);
}

// Light rail runs on a Pelko with firmware 47514; unit 0 serves phase A.
void LightRailOn() {
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko"));
  CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 8"));
  // The I/O lines of the new model, as the General Junction Data screen gives them.
  CDInputsOutputs::GetInstance()->SizeIOLines();
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetLRTModeRequired(1);
  // A level no other mode that is on holds.
  std::array<SiteDataRanges::ModeLevel, SiteDataRanges::kPriorityModes> modes =
      SiteDataRanges::PriorityModeLevels(*site);
  for (int level = int(SiteDataRanges::kPriorityLevelRange.high); level >= 1; --level) {
    modes[SiteDataRanges::kPriorityLRT].level = level;
    const auto checks = SiteDataRanges::CheckPriorityLevels(modes);
    if (std::all_of(checks.begin(), checks.end(), [](SiteDataRanges::LevelCheck check) {
          return check == SiteDataRanges::LevelCheck::kFree;
        }))
      break;
  }
  site->SetLRTPriorityLevel(static_cast<std::uint8_t>(modes[SiteDataRanges::kPriorityLRT].level));
  // With firmware 47514 fixed time moves each stage to a stage of its own.
  for (int s = 0; s < CDStages::NumStages(); ++s)
    CDFixedTime::GetInstance()->SetNextStage(static_cast<std::uint8_t>(s),
                                             static_cast<std::uint8_t>((s + 1) % CDStages::NumStages()));
  CDLRTData::GetInstance()->SetLRTPhase(0, 0);
}

// Unit 0's steps: prepare and advance influences that act on no phase.
void StepsWithoutPhases() {
  LightRailOn();
  if (!CDLRTStep::GetSet(0)) CDLRTStep::New();
  const int influences[] = {CDLRTStep::kRevokeLRTRequest, CDLRTStep::kHold, CDLRTStep::kInsertLRTRequest};
  for (int s = 0; s < 6; ++s) {
    CDLRTStep* step = CDLRTStep::GetSet(s);
    if (!step) continue;
    for (ByteArray* array : {&step->m_prepareInfluences, &step->m_advanceInfluences})
      if (!array->empty()) (*array)[0] = static_cast<std::uint8_t>(influences[s % 3]);
    for (ByteArray* array : {&step->m_prepareInfluencePhases, &step->m_advanceInfluencePhases})
      if (!array->empty()) (*array)[0] = CDLRTStep::kNoPhase;
  }
}

// The modes that need no data of their own on, each mode at a level of its
// own: from `first`, counting up or down.
// Vehicle actuation, manual control, cableless linking and part time on,
// with fixed time, each at a level of its own from `first` on by `step`, as
// the screen asks of every mode it shows on; every other mode off at level
// 0, as the screen stores for a mode that is off, its level skipped.
// Cableless linking runs on the master time clock, which the screen switches
// on with it.
void EveryModeAt(int first, int step) {
  CDSiteData* site = CDSiteData::GetInstance();
  for (void (CDSiteData::*set)(const std::uint8_t&) :
       {&CDSiteData::SetVAReqd, &CDSiteData::SetMCReqd, &CDSiteData::SetCLFReqd, &CDSiteData::SetPTReqd,
        &CDSiteData::SetMTCReqd})
    (site->*set)(1);
  using Level = void (CDSiteData::*)(std::uint8_t);
  const std::pair<Level, bool> levels[] = {
      {&CDSiteData::SetPTPriorityLevel, true},   {&CDSiteData::SetEVPriorityLevel, false},
      {&CDSiteData::SetHCPriorityLevel, false},  {&CDSiteData::SetMCPriorityLevel, true},
      {&CDSiteData::SetUTCPriorityLevel, false}, {&CDSiteData::SetMOVAPriorityLevel, false},
      {&CDSiteData::SetMSOPriorityLevel, false}, {&CDSiteData::SetSelFTVAPriorityLevel, true},
      {&CDSiteData::SetCLFPriorityLevel, true},  {&CDSiteData::SetBPPriorityLevel, false},
      {&CDSiteData::SetVAPriorityLevel, true},   {&CDSiteData::SetLRTPriorityLevel, false},
      {&CDSiteData::SetFTPriorityLevel, true}};
  int level = first;
  for (const auto& [set, on] : levels) {
    (site->*set)(static_cast<std::uint8_t>(on ? level : 0));
    level += step;
  }
}

// The first and the last named line of the first port that has any: the
// port the Inputs and Outputs screen opens at.
std::pair<CDInOut*, CDInOut*> NamedLinesOfFirstPort() {
  const CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  CDInOut* first = nullptr;
  CDInOut* last = nullptr;
  for (int n = 0; n < io->GetNumIOLines(); ++n) {
    CDInOut* line = io->GetIOLine(n);
    if (!line || line->GetName().isEmpty()) continue;
    if (first && line->GetPort() != first->GetPort()) break;
    if (!first) first = line;
    last = line;
  }
  return {first, last};
}

}  // namespace

void OnAPelko() {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QStringLiteral("Pelko"));
  general->SetConType(QStringLiteral("47514 ISS 8"));
  CDInputsOutputs::GetInstance()->ReMaptoHardware(1);
  // The firmware wants every stage's next stage on the Fixed Time screen: the
  // stages of the sample's one stream follow each other.
  CDFixedTime* fixedTime = CDFixedTime::GetInstance();
  const int stages = CDStages::NumStages();
  for (int s = 0; s < stages; ++s)
    fixedTime->SetNextStage(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>((s + 1) % stages));
}

std::vector<JudgedCombination> JudgedTakenCombinations() {
  return {
      {"Manual Panel: SW1 momentary, SW2 Dim Override, SW3 Remote Reconnect",
       52,
       [] { SetSwitches(0, 1, 2); },
       0,
       {}},
      {"Manual Panel: SW3 Dim Override, SW1 Remote Reconnect, SW2 momentary",
       52,
       [] { SetSwitches(1, 2, 0); },
       0,
       {}},
      {"Manual Panel: no switch used", 52, [] { SetSwitches(-1, -1, -1); }, 0, {}},
      {"Intergreen Delays: the last phase losing, the first gaining",
       73,
       [] { SetDelay(LastPhase(), 1u); },
       0,
       {}},
      {"Intergreen Delays: the first phase losing, every other one gaining",
       73,
       [] { SetDelay(0, ((1u << (LastPhase() + 1)) - 1) & ~1u); },
       0,
       {}},
      {"Intergreen Delays on a two-phase junction: B losing, A gaining",
       73,
       [] { SetDelay(1, 1u); },
       0,
       {},
       "PelicanCrossing.QSD"},
      {"Intergreen Delays on a two-phase junction: A losing, B gaining",
       73,
       [] { SetDelay(0, 2u); },
       0,
       {},
       "PelicanCrossing.QSD"},
      {"LRT Phase Groups: every group empty", 82, [] { LightRailOn(); }, 0, {}},
      {"LRT Phase Groups: each phase a group of its own",
       82,
       [] {
         LightRailOn();
         for (int p = 0; p < CDPhases::NumRealPhases(); ++p) CDLRTData::GetInstance()->SetAt(p, p, 1);
       },
       0,
       {}},
      {"LRT demand sequence (prepare): revoke, hold and insert with no phase", 79, StepsWithoutPhases, 0, {}},
      {"LRT demand sequence (advance): revoke, hold and insert with no phase", 80, StepsWithoutPhases, 0, {}},
      {"Special Days: 29/02 of a leap year, the first and last days the screen takes, an open year",
       64,
       [] {
         HolidayClockOn();
         CDSpecialDays* days = CDSpecialDays::GetInstance();
         const struct {
           const char* date;
           int dayType;
         } entries[] = {{"29/02/2028", 0}, {"01/01/1999", 99}, {"31/12/2069", 1},
                        {"29/02/xxxx", 5}, {"1/1/2005", 2},    {"31/12/XXXX", 99}};
         for (int e = 0; e < int(std::size(entries)); ++e) {
           days->SetDate(e, QString::fromLatin1(entries[e].date));
           days->SetDayType(e, static_cast<std::uint8_t>(entries[e].dayType));
         }
         days->SetDate(CDSpecialDays::kDays - 1, QStringLiteral("01/01/2027"));
         days->SetDayType(CDSpecialDays::kDays - 1, 0);
       },
       0,
       {}},
      {"Special Holiday Periods: one day, across a year end, the whole span the screen takes",
       65,
       [] {
         HolidayClockOn();
         CDSpecialWeeks* periods = CDSpecialWeeks::GetInstance();
         const struct {
           const char* start;
           const char* end;
         } entries[] = {{"15/08/2027", "15/08/2027"},
                        {"24/12/2027", "02/01/2028"},
                        {"01/01/1999", "31/12/2069"},
                        {"28/02/2028", "1/3/2028"}};
         for (int p = 0; p < int(std::size(entries)); ++p) {
           periods->SetDate(p, QString::fromLatin1(entries[p].start));
           periods->SetDate2(p, QString::fromLatin1(entries[p].end));
         }
         periods->SetDate(CDSpecialWeeks::kPeriods - 1, QStringLiteral("29/02/2028"));
         periods->SetDate2(CDSpecialWeeks::kPeriods - 1, QStringLiteral("29/02/2028"));
       },
       0,
       {}},
      {"Inputs and Outputs: DFM Y with the first and the last group, N with none",
       51,
       [] {
         const auto [first, last] = NamedLinesOfFirstPort();
         if (!first || first == last) return;
         CDSiteData::GetInstance()->SetGrpDFMReqd(1);
         first->SetDFM('Y');
         first->SetDFMGroup(0);
         last->SetDFM('Y');
         last->SetDFMGroup(7);
       },
       0,
       {}},
      {"Phases in Stages: the last phase fixed in each stage it runs in",
       25,
       [] {
         for (int s = 0; s < CDStages::NumStages(); ++s)
           if (CDStage* stage = CDStages::GetStage(s); stage && stage->GetPhase(LastPhase()) == 1)
             stage->SetFixedPhase(LastPhase(), 1);
       },
       0,
       {}},
      // A file's -1 in a 16-bit or byte field reads as the field's top value,
      // which the screens take as they take it typed.
      {"General Junction Data: PROM number and variant, volts, hertz and total power at their 16-bit top",
       1,
       [] {
         CDConfigGeneral* general = CDConfigGeneral::GetInstance();
         const auto top = static_cast<std::uint16_t>(CDConfigGeneral::kVoltsRange.high);
         general->SetPromNum(top);
         general->SetPromId(top);
         general->SetVolts(top);
         general->SetFreq(static_cast<std::uint16_t>(CDConfigGeneral::kFrequencyRange.high));
         general->SetTotalPower(static_cast<std::uint16_t>(CDConfigGeneral::kTotalPowerRange.high));
       },
       0,
       {}},
      {"Phase Times Handset Ranges: starting I/G (none set) and red/amber limits both at a byte's top",
       17,
       [] {
         CDPhaseCom* common = CDPhaseCom::GetInstance();
         common->SetStartingIG(0);
         const auto top = static_cast<std::uint8_t>(CDPhaseCom::kSecondsLimitRange.high);
         common->SetMinSIG(top);
         common->SetMaxSIG(top);
         common->SetMinRA(top);
         common->SetMaxRA(top);
       },
       0,
       {}},
      {"Modes and Facilities: part time first at level 1, fixed time last at 13",
       3,
       [] { EveryModeAt(1, 1); },
       0,
       {}},
      {"Modes and Facilities: part time first at level 13, fixed time last at 1",
       3,
       [] { EveryModeAt(13, -1); },
       0,
       {}},
      {"Modes and Facilities: every mode but fixed time off with level 0",
       3,
       [] {
         CDSiteData* site = CDSiteData::GetInstance();
         EveryModeAt(0, 0);
         for (void (CDSiteData::*set)(const std::uint8_t&) :
              {&CDSiteData::SetVAReqd, &CDSiteData::SetMCReqd, &CDSiteData::SetCLFReqd,
               &CDSiteData::SetUTCReqd, &CDSiteData::SetHCReqd, &CDSiteData::SetBPReqd,
               &CDSiteData::SetEVReqd, &CDSiteData::SetMSOReqd, &CDSiteData::SetPTReqd})
           (site->*set)(0);
         site->SetFTPriorityLevel(1);
       },
       0,
       {}},
      // Drive counts "not set" (255), as a phase the structure screen adds
      // holds them: only an extra-low-voltage model shows and drives them.
      {"Phase Type and Conditions: every drive count not set on a model that shows none",
       14,
       [] {
         for (int p = 0; p < CDPhases::NumPhases(); ++p) {
           CDPhase* phase = CDPhases::GetPhase(p);
           phase->SetRedDriveLines(CDPhase::kDriveCountNotSet);
           phase->SetAmberDriveLines(CDPhase::kDriveCountNotSet);
           phase->SetGreenDriveLines(CDPhase::kDriveCountNotSet);
         }
       },
       0,
       {}},
  };
}

#include "translation/General.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <vector>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataRanges.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/ValueRange.h"
#include "facilities/ClfPlans.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/FaultFlags.h"
#include "facilities/HurryCall.h"
#include "facilities/ManualMode.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kDecimalError = 41531;  // "Error converting decimal data"
constexpr int kReadError = 41532;     // "Error Reading data from configuration source file"
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoHurryCallData = 41552;  // "Hurry Call Data has not been entered  "
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. ..."
constexpr int kRippleRequested = 41587;  // "The Ripple Facility is requested."
constexpr int kArrayTooLarge = 41600;    // "The Array Is TOO Large"
constexpr int kPelicanManual = 41603;    // "Pelican Manual has been configured"
constexpr int kNoFailureMode =
    41606;  // "Translate has not been able to place Failure Mode in the Mode Priority Table."
constexpr int kSoftwareFlashing = 41614;  // "Fail to Software Flashing has been requested."
constexpr int kUtcWithoutFacility =
    41625;  // "UTC Mode has been configured but no UTC Facility has been selected. ..."
constexpr int kIntegralOmu = 41626;  // "Integral OMU has been requested"
constexpr int kActFlagSet = 41627;   // "- At least one Act Flag has been set. ..."
// The General Junction Data screen's words for an EM number it refuses.
constexpr int kNoEmNumber = 40119;     // "ZQW / EM Number not specified."
constexpr int kEmNotAscii = 42273;     // "%s contains invalid characters. Only ASCII characters are ..."
constexpr int kEmSpaces = 42395;       // "The EM Number '%s' contains one or more space characters ..."
constexpr int kLevelTaken = 40100;     // "%s is not the first/only facility set to priority %d."
constexpr int kLevelNotSet = 40099;    // "Priority for %s facility not set."
constexpr int kStageOfStream = 92973;  // "one of the stages of stream %d (%s)"
// "There appears to be too many Hardware Fail Flash outputs configured (%d), please decrease the amount of
// Fail Flash outputs to 32 or less."
constexpr int kTooManyFailFlashOutputs = 41964;
// "Fail to Hardware Flashing has been selected on the Modes And Facilities screen but currently no H/W Fail
// Flash drive outputs have been set up. Please ensure at least one drive output is set as a Fail Flash
// output."
constexpr int kNoFailFlashOutputs = 42030;

constexpr std::uint8_t kSet = 0xFF;
constexpr std::uint8_t kNoStage = 255;
constexpr unsigned kKX512 = CDConfigGeneral::kPartKX512;
constexpr unsigned kKX513 = CDConfigGeneral::kPartKX513;
constexpr unsigned k47514 = CDConfigGeneral::kPart47514;
// The levels of the mode priority table.
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 13;

const CDSiteData* Site() { return CDSiteData::GetPointer(); }
const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

bool ModelIs(bool (CDConfigGeneral::*predicate)() const) {
  const CDConfigGeneral* general = General();
  return general && (general->*predicate)();
}

bool ManualRequired(const CDSiteData* site) { return site && site->GetMCReqd(); }
bool ManualOrStandaloneRequired(const CDSiteData* site) {
  return site && (site->GetMCReqd() || site->GetStandaloneManualReqd());
}

void ReportNoData(unsigned itemId) { CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError); }

// The manual panel, or the missing-screens warning of the item.
CDManualMode* ManualMode(unsigned itemId) {
  CDManualMode* manual = CDManualMode::GetPointer();
  if (!manual) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return manual;
}

std::uint8_t Entry(const ByteArray& array, std::size_t i) { return i < array.size() ? array[i] : 0; }

void DefaultCase(const char* method) {
  ShowDeveloperText(QLatin1String(method) + QStringLiteral(" - Error Default switch case"));
}

// The item's keyed defaults cut or padded (with 0) to size bytes.
ByteArray DefaultBytes(unsigned itemId, std::size_t size) {
  ByteArray bytes;
  if (const CTDefaults* defaults = CTDefaults::GetInstance()) defaults->GetDefaultBytes(itemId, bytes);
  bytes.resize(size, 0);
  return bytes;
}

bool AnyStandalonePedestrianStream() {
  for (int s = 0; s < CDStreams::NumStreams(); ++s)
    if (const CDStream* stream = CDStreams::GetStream(s); stream && stream->GetStandalonePedestrian())
      return true;
  return false;
}

// The priority level of each mode that the site data gives one.
std::vector<std::pair<std::uint8_t, std::uint8_t>> ModeLevels(const CDSiteData& site) {
  return {
      {CTGeneral::kModeFixedTime, site.GetFTPriorityLevel()},
      {CTGeneral::kModeVA, site.GetVAPriorityLevel()},
      {CTGeneral::kModeCLF, site.GetCLFPriorityLevel()},
      {CTGeneral::kModeManual, site.GetMCPriorityLevel()},
      {CTGeneral::kModeHurryCall, site.GetHCPriorityLevel()},
      {CTGeneral::kModeUTC, site.GetUTCPriorityLevel()},
      {CTGeneral::kModePartTime, site.GetPTPriorityLevel()},
      {CTGeneral::kModeManualStepOn, site.GetMSOPriorityLevel()},
      {CTGeneral::kModeSelectedFTorVA, site.GetSelFTVAPriorityLevel()},
      {CTGeneral::kModeEmergencyVehicle, site.GetEVPriorityLevel()},
      {CTGeneral::kModeBusPriority, site.GetBPPriorityLevel()},
      {CTGeneral::kModeMOVA, site.GetMOVAPriorityLevel()},
      {CTGeneral::kModeLightRail, site.GetLRTPriorityLevel()},
  };
}

// The mode number of each mode that has a priority level, in the order the
// modes claim their level.
constexpr std::array<std::uint8_t, SiteDataRanges::kPriorityModes> kModeOfPriorityMode{
    CTGeneral::kModePartTime,     CTGeneral::kModeEmergencyVehicle,
    CTGeneral::kModeHurryCall,    CTGeneral::kModeManual,
    CTGeneral::kModeUTC,          CTGeneral::kModeMOVA,
    CTGeneral::kModeManualStepOn, CTGeneral::kModeSelectedFTorVA,
    CTGeneral::kModeCLF,          CTGeneral::kModeBusPriority,
    CTGeneral::kModeVA,           CTGeneral::kModeLightRail,
    CTGeneral::kModeFixedTime};

// The modes whose level the Modes and Facilities screen refuses, each with an
// error line: a mode that is on at the level of a mode before it, without a
// level (0, the screen's words), or at a level past the table.
std::vector<std::uint8_t> RefusedModes(unsigned itemId, const CDSiteData& site) {
  using namespace SiteDataRanges;
  const auto levels = PriorityModeLevels(site);
  const auto checks = CheckPriorityLevels(levels);
  std::vector<std::uint8_t> refused;
  for (std::size_t m = 0; m < checks.size(); ++m) {
    const int level = levels[m].level;
    const QString name = LoadText(kPriorityModeNameIds[m]);
    if (checks[m] == LevelCheck::kTaken) {
      CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                StringTable::Instance().Format(kLevelTaken, {name, level}));
      refused.push_back(kModeOfPriorityMode[m]);
    } else if (checks[m] == LevelCheck::kNotSet && kPriorityLevelRange.IsNone(level)) {
      CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                StringTable::Instance().Format(kLevelNotSet, {name}));
      refused.push_back(kModeOfPriorityMode[m]);
    } else if (checks[m] == LevelCheck::kNotSet) {
      CTCommon::SendableIn(GetItemIdDescription(itemId) + QStringLiteral(", ") + name, level,
                           kPriorityLevelRange);
      refused.push_back(kModeOfPriorityMode[m]);
    }
  }
  return refused;
}

}  // namespace

CTGeneral* CTGeneral::GetInstance() {
  if (!s_instance) {
    try {
      s_instance = new CTGeneral();
    } catch (const std::bad_alloc&) {
      s_instance = nullptr;
    }
  }
  return s_instance;
}

void CTGeneral::DeleteInstance() {
  delete s_instance;
  s_instance = nullptr;
}

CTGeneral::CTGeneral()
    : m_timerCount(CDConditioningTimers::TimerCount()), m_modeCount(FirmwareAtLeast(k47514, 1) ? 32 : 16) {}

ByteArray& CTGeneral::GetandSetFirmwareId(unsigned itemId) {
  s_bytes.clear();
  if (!FirmwareAtLeast(kKX513, 1)) return s_bytes;
  QString type, issue;
  General()->GetFirmwareTypeAndIssue(type, issue);
  bool read = false;
  const long long number = issue.trimmed().toLongLong(&read);
  // The issue is one byte: an issue beyond it is an error, never its low bits.
  if (read && !CTCommon::Sendable(GetItemIdDescription(itemId), number, 0, 255)) return s_bytes;
  for (QChar c : type) s_bytes.push_back(static_cast<std::uint8_t>(c.unicode()));
  s_bytes.push_back(static_cast<std::uint8_t>(read ? number : 0));
  return s_bytes;
}

std::optional<std::uint8_t> CTGeneral::EncodeTimerText(const QString& where, const QString& text,
                                                       bool steps200ms, bool* unreadable) {
  if (unreadable) *unreadable = false;
  // The timer's texts read as the conditioning timers screen reads them.
  const std::optional<CDConditioningTimers::Time> time = CDConditioningTimers::ReadTime(text);
  if (!time) {
    if (unreadable) *unreadable = true;
    return {};
  }
  // A time the timer does not count (a tenth in whole seconds, an odd tenth
  // in 0.2 s steps) or past its range: never cut down to fit.
  if (!CDConditioningTimers::TimeInUnits(text, steps200ms)) {
    if (steps200ms)
      CTCommon::ReportTimeUnsendable(where, QStringLiteral("%1%2.%3")
                                                .arg(QLatin1String(time->negative ? "-" : ""))
                                                .arg(time->seconds)
                                                .arg(time->tenths));
    else
      CTCommon::ReportUnsendableInSteps(where, text, QString::number(kByteRange.low),
                                        QString::number(kByteRange.high), QStringLiteral("1"));
    return {};
  }
  if (steps200ms) return CTCommon::EncodeTime(where, time->seconds, time->tenths);
  return static_cast<std::uint8_t>(time->seconds);
}

bool CTGeneral::TimerWithinLimits(unsigned itemId, int timer, TimerLimits limits) {
  const CDConditioningTimers& timers = *CDConditioningTimers::GetPointer();
  const bool steps200ms = Entry(timers.GetCndtimers200msSteps(), timer) != 0;
  const QString minimumText = timers.GetCndtimersMinValue(timer).trimmed();
  const QString maximumText = timers.GetCndtimersMaxValue(timer).trimmed();
  const std::optional<long long> minimum = CDConditioningTimers::TimeInUnits(minimumText, steps200ms);
  const std::optional<long long> maximum = CDConditioningTimers::TimeInUnits(maximumText, steps200ms);
  // A limit its own item refuses gives no range here.
  if (!minimum || !maximum) return true;
  // The timer's name is made only for a line: every timer is checked, used or not.
  if (limits == TimerLimits::kMinimumNotAbove) {
    if (CDConditioningTimers::LimitsInOrder(*minimum, *maximum)) return true;
    CTCommon::ReportCrossedLimits(CTCommon::ItemTimer(itemId, timer), minimumText, maximumText);
    return false;
  }
  // A crossed pair is refused on its minimum, which gives the time no range.
  if (!CDConditioningTimers::LimitsInOrder(*minimum, *maximum)) return true;
  const QString timeText = timers.GetCndtimersValue(timer).trimmed();
  const std::optional<long long> time = CDConditioningTimers::TimeInUnits(timeText, steps200ms);
  if (!time || CDConditioningTimers::TimeRange(*minimum, *maximum).Contains(*time)) return true;
  CTCommon::ReportUnsendable(CTCommon::ItemTimer(itemId, timer),
                             timeText.isEmpty() ? QStringLiteral("0") : timeText, minimumText, maximumText);
  return false;
}

ByteArray& CTGeneral::TimerTimes(unsigned itemId, const QStringList& texts, TimerLimits limits) {
  const CDConditioningTimers& timers = *CDConditioningTimers::GetPointer();
  const ByteArray& steps = timers.GetCndtimers200msSteps();
  ByteArray bytes(m_timerCount, 0);
  bool reported = false;
  for (int i = 0; i < m_timerCount; ++i) {
    bool unreadable = false;
    const QString text = texts.value(i);
    // A blank time is 0 (most of the timers are unused): the timer's name is made only for a text.
    std::optional<std::uint8_t> value =
        text.trimmed().isEmpty()
            ? std::optional<std::uint8_t>(0)
            : EncodeTimerText(CTCommon::ItemTimer(itemId, i), text, Entry(steps, i) != 0, &unreadable);
    // As the screen checks each row: nothing is sent from a value it would refuse.
    if (value && limits != TimerLimits::kNone && !TimerWithinLimits(itemId, i, limits)) value.reset();
    if (value) {
      bytes[i] = *value;
    } else if (unreadable && !reported) {
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kDecimalError);
      reported = true;
    }
  }
  const auto lastNonZero = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0; });
  if (lastNonZero != bytes.rend()) bytes.erase(lastNonZero.base(), bytes.end());
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTGeneral::TimerRangeLimit() {
  const QStringList& texts = CDConditioningTimers::GetPointer()->GetCndtimersValues();
  int n = 0;
  for (int i = std::min<int>(m_timerCount, texts.size()) - 1; i >= 0; --i)
    if (!texts[i].isEmpty()) {
      n = i + 1;
      break;
    }
  if (m_timerCount == CDConditioningTimers::kTimers) {
    if (n == 0)
      s_bytes = {0, 1, 0, 0};
    else
      s_bytes = {static_cast<std::uint8_t>((n - 1) & 0xFF), 0, static_cast<std::uint8_t>((n - 1) >> 8), 0};
  } else {
    if (n == 0)
      s_bytes = {0, 1};
    else
      s_bytes = {static_cast<std::uint8_t>(n - 1), 0};
  }
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetPIRtimers(unsigned itemId, int type) {
  s_bytes.clear();
  if (type < 0 || type > 4) {
    DefaultCase("CTGeneral::GetandSetPIRtimers");
    return s_bytes;
  }
  const CDConditioningTimers* timers = CDConditioningTimers::GetPointer();
  if (!timers) return s_bytes;
  switch (type) {
    case 0: return TimerTimes(itemId, timers->GetCndtimersValues(), TimerLimits::kTimeWithin);
    case 1: return TimerRangeLimit();
    case 2: return TimerTimes(itemId, timers->GetCndtimersMaxValues());
    case 3: return TimerTimes(itemId, timers->GetCndtimersMinValues(), TimerLimits::kMinimumNotAbove);
    default: {
      const ByteArray& steps = timers->GetCndtimers200msSteps();
      s_bytes.assign(m_timerCount, 0);
      for (int i = 0; i < m_timerCount; ++i) s_bytes[i] = Entry(steps, i);
      return s_bytes;
    }
  }
}

ByteArray& CTGeneral::GetandSetManSelectEnable(unsigned itemId) {
  s_bytes.clear();
  if (!ManualOrStandaloneRequired(Site())) return s_bytes;
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  // A value past the three choices (only from a hand-edited file) is an
  // error line and an empty item, not "always".
  if (!CTCommon::SendableIn(GetItemIdDescription(itemId), manual->m_enable, CDManualMode::kEnableRange))
    return s_bytes;
  s_bytes = {static_cast<std::uint8_t>(manual->m_enable == CDManualMode::kEnableAfterMnd ? 1 : 0)};
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetManPanelAllocations(unsigned itemId) {
  s_bytes.clear();
  if (!ManualOrStandaloneRequired(Site())) return s_bytes;
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  ByteArray bytes = DefaultBytes(itemId, 4);
  // Uses the Manual Panel screen refuses are error lines in its words, and
  // no switch is sent for them.
  const std::vector<int> faults = CDManualMode::SwitchUseFaults(manual->GetSwitchUses());
  for (int fault : faults)
    CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") + LoadText(fault));
  if (!faults.empty()) {
    s_bytes = std::move(bytes);
    return s_bytes;
  }
  // The codes of switches 0, 1 and 2; a later switch wins.
  const std::uint8_t switchCodes[] = {18, 19, 5};
  for (std::size_t i = 0; i < 3; ++i) {
    if (Entry(manual->m_dimOverrideSws, i)) bytes[0] = switchCodes[i];
    if (Entry(manual->m_remoteReconnectSws, i)) bytes[3] = switchCodes[i];
  }
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetEMNumber(unsigned itemId) {
  s_bytes.clear();
  const CDConfigGeneral* general = General();
  if (!general) {
    ReportNoData(itemId);
    return s_bytes;
  }
  ByteArray bytes(12, ' ');
  const QString em = general->GetEM().left(CDConfigGeneral::kEmNumberLength);
  // The number the General Junction Data screen would refuse is an error
  // line with the screen's words, and the number stays blank.
  QString fault;
  switch (CDConfigGeneral::EmNumberFault(em, general->GetConHardware())) {
    case CDConfigGeneral::EmFault::kNone: break;
    case CDConfigGeneral::EmFault::kBlank: fault = LoadText(kNoEmNumber); break;
    case CDConfigGeneral::EmFault::kNotPrintableAscii:
      fault = StringTable::Instance().Format(kEmNotAscii, {u'\'' + em + u'\''});
      break;
    case CDConfigGeneral::EmFault::kInnerBlank:
      fault = StringTable::Instance().Format(kEmSpaces, {em});
      break;
  }
  if (!fault.isEmpty()) {
    CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") + fault);
  } else {
    for (qsizetype i = 0; i < em.size(); ++i) bytes[i] = static_cast<std::uint8_t>(em[i].unicode());
  }
  const QString prom = QString::number(general->GetPromIssue());
  const QString answer = QString::number(general->GetAnswerFileIssue());
  QString issues;
  if (prom.size() + answer.size() < 5)
    issues = prom + u'.' + answer;
  else if (prom.size() <= 4)
    issues = prom;
  for (qsizetype i = 0; i < issues.size(); ++i) bytes[7 + i] = static_cast<std::uint8_t>(issues[i].unicode());
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetManPanelType(unsigned /*itemId*/) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!site || !site->GetStandaloneManualReqd()) return s_bytes;
  if (FirmwareAtLeast(kKX512, 6)) {
    s_bytes = {1};
  } else {
    CTTranslate::AddErrorText(LoadText(kPelicanManual));
    CTTranslate::AddErrorText(LoadText(kNotSupported));
  }
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetManPanelButton(unsigned itemId) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!ManualRequired(site)) return s_bytes;
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  ByteArray bytes = DefaultBytes(itemId, 10);
  if (site->GetFTToCurMaxReqd()) bytes[3] = ModelIs(&CDConfigGeneral::IsAnyPelko) ? 1 : 2;
  if (manual->m_switchCLFDisable) bytes[5] = kSet;
  if (manual->m_switchVADisable) bytes[4] = kSet;
  if (manual->m_switchFTDisable) bytes[3] = kSet;
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetManPanelStageButtons(unsigned itemId) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!site) {
    ReportNoData(itemId);
    return s_bytes;
  }
  if (!ManualRequired(site)) return s_bytes;
  CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  std::uint8_t used = 0;
  for (std::uint8_t button = 0; button < CDManualMode::kButtons; ++button) {
    const ByteArray* calls = manual->GetButtonCalls(button);
    if (calls && !calls->empty() && (*calls)[0] != kNoStage) used |= static_cast<std::uint8_t>(1u << button);
  }
  s_bytes = {used};
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetAuxButtons(unsigned itemId, int type) {
  s_bytes.clear();
  if (type != 0 && type != 1) {
    DefaultCase("CTGeneral::GetandSetAuxButtons");
    return s_bytes;
  }
  const CDSiteData* site = Site();
  if (!site) {
    ReportNoData(itemId);
    return s_bytes;
  }
  if (!ManualOrStandaloneRequired(site)) return s_bytes;
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  // Where each switch or LED lies in the three bytes: byte and bit value.
  struct Place {
    std::size_t byte;
    std::uint8_t bit;
  };
  static constexpr Place kPlaces[] = {{2, 0x04}, {2, 0x08}, {0, 0x20}, {0, 0x80}, {1, 0x80}};
  ByteArray bytes(3, 0);
  if (type == 0) {
    // Latched switches are those that are not momentary.
    for (std::size_t i = 0; i < 3; ++i)
      if (!Entry(manual->m_momentarySws, i)) bytes[kPlaces[i].byte] |= kPlaces[i].bit;
  } else {
    for (std::size_t i = 0; i < 5; ++i)
      if (Entry(manual->m_condAuxLeds, i)) bytes[kPlaces[i].byte] |= kPlaces[i].bit;
  }
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetModePriority(unsigned itemId) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!site) {
    ReportNoData(itemId);
    return s_bytes;
  }
  // Below 47514 issue 1 each hurry call unit has its own mode entry.
  const bool hurryCallPerUnit = !FirmwareAtLeast(k47514, 1);
  int hurryCallUnits = 0;
  if (hurryCallPerUnit && site->GetHCReqd()) {
    if (const CDHurryCall* hurryCall = CDHurryCall::GetPointer()) {
      for (std::uint8_t unit = 0; unit < CDHurryCall::kUnits; ++unit)
        if (!hurryCall->GetCallInput(unit).isEmpty()) hurryCallUnits = unit + 1;
    } else {
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoHurryCallData);
    }
  }
  if (!CDStreams::GetPointer()) {
    ReportNoData(itemId);
    return s_bytes;
  }
  ByteArray table(kModePriorityBytes, kModeFailure);
  std::size_t position = 0;
  auto place = [&](std::uint8_t mode) {
    if (position < table.size())
      table[position] = mode;
    else
      table.push_back(mode);
    ++position;
  };
  const auto levels = ModeLevels(*site);
  const auto refused = RefusedModes(itemId, *site);
  for (int level = kLowestLevel; level <= kHighestLevel; ++level)
    for (const auto& [mode, modeLevel] : levels) {
      if (modeLevel != level || std::find(refused.begin(), refused.end(), mode) != refused.end()) continue;
      if (mode == kModeHurryCall && hurryCallPerUnit) {
        for (int unit = 0; unit < hurryCallUnits; ++unit)
          place(static_cast<std::uint8_t>(16 * unit + kModeHurryCall));
      } else {
        place(mode);
      }
    }
  if (AnyStandalonePedestrianStream()) {
    auto first = std::find(table.begin(), table.end(), kModeFailure);
    if (first != table.end()) {
      *first = kModePedestrianStreamOther;
      auto second = std::find(first + 1, table.end(), kModeFailure);
      if (second != table.end()) *second = kModePedestrianStream;
    }
  }
  if (std::find(table.begin(), table.end(), kModeFailure) == table.end())
    CTTranslate::AddErrorText(LoadText(kNoFailureMode));
  if (table.size() > std::size_t(kModePriorityBytes))
    CTTranslate::AddErrorText(QStringLiteral("ID%1").arg(itemId) + LoadText(kArrayTooLarge));
  s_bytes = std::move(table);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetConfiguredModes(unsigned itemId) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!site || !CDStreams::GetPointer()) {
    ReportNoData(itemId);
    return s_bytes;
  }
  ByteArray modes(m_modeCount, 1);
  auto configure = [&modes](std::uint8_t mode) {
    if (mode < modes.size()) modes[mode] = 0;
  };
  const bool from47514 = FirmwareAtLeast(k47514, 1);
  const bool standaloneManual = site->GetStandaloneManualReqd();
  if (from47514 || site->GetLinkedFTReqd() || !site->GetFTToCurMaxReqd()) configure(kModeFixedTime);
  if (site->GetVAReqd()) configure(kModeVA);
  configure(kModeCLF);
  configure(kModeFailure);
  if (site->GetMCReqd() && !standaloneManual) {
    configure(kModeManual);
    configure(kModeSelectedFTorVA);
  }
  if (site->GetHCReqd()) configure(kModeHurryCall);
  if (site->GetUTCReqd()) {
    configure(kModeUTC);
    if (!site->GetSerialUTCReqd() && !site->GetFreestandingOTUReqd() &&
        (!site->GetIntegOTUReqd() || from47514))
      CTTranslate::AddErrorText(LoadText(kUtcWithoutFacility));
  }
  if (site->GetPTReqd()) configure(kModePartTime);
  if (site->GetMSOReqd() && !standaloneManual) configure(kModeManualStepOn);
  if (site->GetEVReqd()) configure(kModeEmergencyVehicle);
  if (site->GetBPReqd()) configure(kModeBusPriority);
  if (site->GetMOVAMode()) configure(kModeMOVA);
  if (site->GetLRTModeRequired()) configure(kModeLightRail);
  if (AnyStandalonePedestrianStream()) {
    configure(kModePedestrianStream);
    configure(kModePedestrianStreamOther);
  }
  s_bytes = std::move(modes);
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetModeDisabledPerStream(unsigned itemId) {
  s_bytes.clear();
  if (!General() || !FirmwareAtLeast(kKX512, 6)) return s_bytes;
  if (!CDStreams::GetPointer()) {
    ReportNoData(itemId);
    return s_bytes;
  }
  ByteArray modes(m_modeCount, 0);
  const bool from47514 = FirmwareAtLeast(k47514, 1);
  auto disable = [&modes](std::uint8_t mode, std::uint8_t bit) {
    if (mode < modes.size()) modes[mode] |= bit;
  };
  for (int s = 0; s < CDStreams::NumStreams(); ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << s);
    if (stream && stream->GetStandalonePedestrian()) {
      for (std::uint8_t mode : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) disable(mode, bit);
      if (from47514) {
        disable(kModeMOVA, bit);
        disable(kModeLightRail, bit);
      }
    } else {
      disable(kModePedestrianStream, bit);
      disable(kModePedestrianStreamOther, bit);
    }
  }
  s_bytes = std::move(modes);
  return s_bytes;
}

UIntArray& CTGeneral::GetandSetManPanelButtonStages(unsigned itemId) {
  s_dwords.clear();
  if (!ManualRequired(Site())) return s_dwords;
  CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_dwords;
  UIntArray words(CDManualMode::kButtons, 0);
  const std::size_t stages = CDStages::NumStages();
  const int streams = CDStreams::NumStreams();
  for (std::uint8_t button = 0; button < CDManualMode::kButtons; ++button) {
    const ByteArray* calls = manual->GetButtonCalls(button);
    if (!calls) continue;
    // A call the Manual Panel screen refuses (a stage of another stream, a
    // stream left without a call while another has one) is an error line and
    // no bit; a stage past the word's 32 bits is one too, never the bit of its
    // low five bits.
    for (std::size_t i = 0; i < std::min(stages, calls->size()); ++i) {
      const std::uint8_t stage = (*calls)[i];
      if (int(i) < streams && !manual->IsCallAllowed(button, int(i), streams)) {
        ByteArray inStream(stages, 0);
        for (std::size_t j = 0; j < stages; ++j)
          inStream[j] = CDStreams::GetStream(int(i))->HoldsStage(j) ? 1 : 0;
        CTCommon::ReportUnsendableAs(
            CTCommon::ItemRow(itemId, button), QString::number(stage),
            StringTable::Instance().Format(kStageOfStream, {int(i), CTCommon::StageListText(inStream)}));
        continue;
      }
      if (stage != kNoStage)
        words[button] |= CTCommon::MaskBit(CTCommon::ItemRow(itemId, button), stage).value_or(0);
    }
  }
  s_dwords = std::move(words);
  return s_dwords;
}

bool CTGeneral::FailFlashOutputsSendable(unsigned itemId) {
  const long long outputs = CDPhases::FailFlashOutputs();
  if (CDPhase::FailFlashOutputsRange(ModelIs(&CDConfigGeneral::IsAnyElv)).Contains(outputs)) return true;
  // The Phase Type and Conditions screen's line, after the item's title.
  const QString line = outputs > 0
                           ? StringTable::Instance().Format(kTooManyFailFlashOutputs,
                                                            {int(std::min<long long>(outputs, INT_MAX))})
                           : LoadText(kNoFailFlashOutputs);
  CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") + line);
  return false;
}

ByteArray& CTGeneral::GetandSetFacilities(unsigned itemId) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  if (!site) {
    ReportNoData(itemId);
    return s_bytes;
  }
  ByteArray bytes = DefaultBytes(itemId, kFacilityBytes);
  auto set = [&bytes](std::size_t byte, std::uint8_t bits, bool condition) {
    if (condition) bytes[byte] |= bits;
  };
  auto reportUnsupported = [itemId](int message) {
    CTTranslate::ReportItemWarning(itemId, message);
    CTTranslate::AddWarningText(LoadText(kNotSupported));
  };
  const bool redLamps = site->GetRLMReqd() || CDSiteData::IsLastRedReqdMurv();
  const CDClfPlans* plans = CDClfPlans::GetPointer();
  const bool baseDateSet = plans && plans->GetBaseDate().toUpper() != u"XX/XX/XX";
  set(1, 1, site->GetBPReqd());
  set(2, 1, redLamps);
  set(5, 1, site->GetCLFReqd());
  set(5, 2, site->GetCLFReqd() && baseDateSet && FirmwareAtLeast(kKX512, 5));
  set(9, 1, site->GetLinkedFTReqd());
  set(10, 1, site->GetMSOReqd());
  set(15, 1, site->GetIntegOTUReqd());
  if (site->GetIntegOMUReqd()) {
    if (FirmwareAtLeast(kKX512, 18))
      set(16, 3, true);
    else
      reportUnsupported(kIntegralOmu);
  }
  set(17, 1, redLamps);
  set(18, 1, site->GetLevel3DownloadReqd());
  if (site->GetSWFailFlashingReqd()) {
    if (FirmwareAtLeast(kKX512, 9))
      set(20, 1, true);
    else
      reportUnsupported(kSoftwareFlashing);
  }
  set(20, 2,
      site->GetFailToFlashReqd() && FailFlashOutputsSendable(itemId) &&
          (ModelIs(&CDConfigGeneral::IsVimboElv) || ModelIs(&CDConfigGeneral::IsAnyPelko)));
  set(21, 1, site->GetFlexibleLampSeqReqd());
  set(22, 1, site->GetOnStreetConfig());
  set(23, 1, site->GetFTToCurMaxReqd());
  if (site->GetRippleChangeReqd()) {
    if (FirmwareAtLeast(kKX512, 5))
      set(24, 1, true);
    else
      reportUnsupported(kRippleRequested);
  }
  set(25, 1, site->IsSdeSaReqd(2) != 0);
  set(26, 1, ModelIs(&CDConfigGeneral::IsRask) || ModelIs(&CDConfigGeneral::IsKelmoNotElv));
  set(26, 2, ModelIs(&CDConfigGeneral::IsKelmoElv));
  const CDFaultFlags* faultFlags = CDFaultFlags::GetPointer();
  set(29, 1, faultFlags && faultFlags->m_autoSCClearance && FirmwareAtLeast(k47514, 1));
  if (CDSiteData::IsLastRedReqdMurv())
    set(30, 1, true);
  else
    set(30, 2, CDSiteData::IsLastRedReqdPelko() != 0);
  set(31, 1, site->GetMOVAMode());
  set(31, 2, site->GetMOVAMode() && CDUtcMovaDetectors::GetShared() == 0);
  set(32, 1, site->GetLRTModeRequired());
  s_bytes = std::move(bytes);
  return s_bytes;
}

UIntArray& CTGeneral::GetandSetManPhaseAppear(unsigned itemId, int type) {
  s_dwords.clear();
  if (type != 0 && type != 1) {
    DefaultCase("CTGeneral::GetandSetManPhaseAppear");
    return s_dwords;
  }
  if (!ManualRequired(Site())) return s_dwords;
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_dwords;
  std::uint32_t bits = 0;
  const int phases = std::min<int>(CDPhases::NumPhases(), 32);
  for (int j = 0; j < phases; ++j) {
    const std::uint8_t appearance = Entry(manual->m_phaseAppearance, j);
    // An appearance the screen never stores (255 from "-1") is an error line
    // and no bit, never read as shown.
    if (!CTCommon::SendableIn(CTCommon::ItemPhase(itemId, j), appearance, CDManualMode::kAppearanceRange))
      continue;
    const bool set =
        type == 0 ? appearance == CDManualMode::kAlwaysShown : appearance != CDManualMode::kNeverShown;
    if (set) bits |= std::uint32_t{1} << j;
  }
  s_dwords = {bits};
  return s_dwords;
}

ByteArray& CTGeneral::GetandSetStartupAfterManual(unsigned itemId) {
  s_bytes.clear();
  if (!Site()) {
    ReportNoData(itemId);
    return s_bytes;
  }
  const CDManualMode* manual = ManualMode(itemId);
  if (!manual) return s_bytes;
  s_bytes = {static_cast<std::uint8_t>(manual->m_signalsOn ? kSet : 0)};
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetFlashTimes(unsigned itemId, int type) {
  s_bytes.clear();
  const CDSiteData* site = Site();
  int milliseconds = 0;
  if (site) milliseconds = type == 0 ? site->GetFlashOnTime() : site->GetFlashOffTime();
  // The controller counts the flash cycle in 20 ms steps, one byte of them.
  if (!CTCommon::Sendable(GetItemIdDescription(itemId), milliseconds, 0, 255 * 20 + 19)) milliseconds = 0;
  s_bytes = {static_cast<std::uint8_t>(milliseconds / 20)};
  return s_bytes;
}

ByteArray& CTGeneral::GetandSetFaultLogFlags(unsigned itemId, int type) {
  s_bytes.clear();
  const CDFaultFlags* flags = CDFaultFlags::GetPointer();
  if (!flags) return s_bytes;
  const ByteArray& source = type == 0 ? flags->GetFlagsToActivate() : flags->GetFlagsToSet();
  ByteArray bytes(CDFaultFlags::kFlags / 8, 0);
  bool any = false;
  for (int f = 0; f < CDFaultFlags::kFlags; ++f)
    if (Entry(source, f)) {
      bytes[f / 8] |= static_cast<std::uint8_t>(1u << (f % 8));
      any = true;
    }
  if (!any) return s_bytes;
  if (type == 0) CTTranslate::ReportItemWarning(itemId, kActFlagSet);
  s_bytes = std::move(bytes);
  return s_bytes;
}

UIntArray& CTGeneral::GetandSetAudGreenRed(unsigned itemId, int type) {
  s_dwords.clear();
  if (type != 1 && type != 2) {
    DefaultCase("CTTranslate::GetandSetAudGreenRed");
    return s_dwords;
  }
  if (!ModelIs(&CDConfigGeneral::IsRask) && !ModelIs(&CDConfigGeneral::IsKelmoNotElv) &&
      !ModelIs(&CDConfigGeneral::IsKelmoElv))
    return s_dwords;
  const CDSiteData* site = Site();
  const CDOppConPhases* matrix = CDOppConPhases::GetPointer();
  s_dwords.assign(2, 0);
  if (!site || !matrix) {
    ReportNoData(itemId);
    return s_dwords;
  }
  if (type == 1) {
    if (site->GetAudChannel1()) s_dwords[0] = 2;
    if (site->GetAudChannel2()) s_dwords[1] = 8;
    return s_dwords;
  }
  // The phases conflicting with phase B (channel 1) or phase D (channel 2).
  auto conflicting = [matrix](int row) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 32; ++i) {
      const int cell = matrix->GetAt(row, i);
      if (cell == 2 || cell == 3) bits |= std::uint32_t{1} << i;
    }
    return bits;
  };
  if (site->GetAudChannel1()) s_dwords[0] = conflicting(1);
  if (site->GetAudChannel2()) s_dwords[1] = conflicting(3);
  return s_dwords;
}

UIntArray& CTGeneral::GetandSetImprovedGAAppearance(unsigned /*itemId*/) {
  s_dwords.clear();
  const CDSiteData* site = Site();
  if (site && site->GetAutoGAAppearance() && ModelIs(&CDConfigGeneral::IsAnyPelko)) s_dwords = {0xFFFFFFFFu};
  return s_dwords;
}

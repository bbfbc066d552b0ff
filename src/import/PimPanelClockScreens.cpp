#include <algorithm>
#include <optional>

#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

// Fixed-time, manual-panel, clock and timer screens of a Pim site file: the
// fixed-time stage order and times and the linked fixed-time steps (screen
// 230), the fixed time to current maximum phases (250), the manual panel's
// switches, LEDs, buttons and phase appearance (255 to 265), the master time
// clock timetable (570 to 585), the time switch events (590 to 600) and the
// conditioning timer times (700, 705).

namespace {

// The linked fixed-time keywords number 16 steps a stream.
constexpr int kStepsPerStream = 16;
// Manual panel switches and LEDs count from 1; their kind is the last digit.
enum PanelSwitchKind { kMomentary = 0, kDimOverride = 1, kConditioning = 2 };
constexpr int kConditioningLed = 2;
// Timetable entries 0 to 63.
constexpr int kHighestTimetableEntry = 63;
constexpr int kTimetableEntriesPerPage = 16;
// The time switch event matrix: EVSTD1 records give columns 0 to 15, the others from 8 on.
constexpr int kEventColumnOffset = 8;
// 480 conditioning timers, 16 a row.
constexpr int kConditioningTimers = 480;
constexpr int kTimersPerRow = 16;

// Sets entry index of a flag array to 1; an index outside it stores nothing.
void SetFlag(ByteArray& flags, int index) {
  if (index >= 0 && index < static_cast<int>(flags.size())) flags[static_cast<std::size_t>(index)] = 1;
}

}  // namespace

// ---------------------------------------------------------------- fixed time

void CPimImport::Screen230import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  const auto missing = [&] {
    ReportMissingObject("CDFixedTime", "Screen230import");
    ReportScreenError("0230", keyword, value);
  };
  if (keyword.contains(QLatin1String("FTORD"))) {
    CDFixedTime* fixedTime = CDFixedTime::GetInstance();
    if (!fixedTime) return missing();
    // A digit that names no stage stores nothing.
    const int stage = HexDigitFromRight(keyword, 1);
    if (!Accepts(keyword, value)) return;
    if (stage >= CDStages::NumStages()) {
      fixedTime->SetNextStage(static_cast<std::uint8_t>(stage), ParseByte(value));
      return;
    }
    // As the Fixed Time screen takes it once the file has given the streams
    // their stages and the site its modes: only while the stage moves are in
    // use whatever the firmware, and none allowed, as before firmware 47514.
    ByteArray& nextStages = fixedTime->m_nextStage;
    const CDSiteData* site = m_pSiteData;
    StoreDeferred(
        keyword, value, QStringLiteral("0230 %1").arg(stage),
        [&nextStages, stage] { return nextStages[static_cast<std::size_t>(stage)]; },
        [fixedTime, stage](std::uint8_t v) { fixedTime->SetNextStage(static_cast<std::uint8_t>(stage), v); },
        ParseByte(value),
        [&nextStages, stage, site]() -> std::optional<DeferredFault> {
          const bool linked = site && site->GetLinkedFTReqd() != 0;
          const bool toCurrentMax = site && site->GetFTToCurMaxReqd() != 0;
          if (!CDFixedTime::StageMovesLive(linked, toCurrentMax, false) ||
              !CDFixedTime::StageMovesLive(linked, toCurrentMax, true))
            return std::nullopt;
          const std::uint8_t next = nextStages[static_cast<std::size_t>(stage)];
          const std::optional<long long> stored =
              next == CDFixedTime::kNoStage ? std::nullopt : std::optional<long long>(next);
          QStringList allowed;
          const ByteArray flags = CDFixedTime::AllowedNextStages(stage);
          for (std::size_t j = 0; j < flags.size(); ++j)
            if (flags[j] != 0) allowed << QString::number(j);
          return OutsideRange(
              CDFixedTime::CheckNextStage(stage, stored, false) == CDFixedTime::NextStageFault::kNone,
              QStringLiteral("the stages of the stream of stage %1 other than itself (%2) (or 255 for none)")
                  .arg(stage)
                  .arg(allowed.isEmpty() ? QStringLiteral("none") : allowed.join(QStringLiteral(", "))));
        });
  } else if (keyword.contains(QLatin1String("FTDUR"))) {
    CDFixedTime* fixedTime = CDFixedTime::GetInstance();
    if (!fixedTime) return missing();
    const int n = ParseInt(keyword, 5, kDecimal);
    if (n < 0 || n > 0xFF) return;
    const auto index = static_cast<std::uint8_t>(n);
    if (m_pSiteData && m_pSiteData->GetLinkedFTReqd() != 0) {
      CDFixedTimeSteps* steps = CDFixedTimeSteps::GetInstance();
      if (steps && AcceptsAs(keyword, value, ImportRanges::Number(CDFixedTimeSteps::kStepTimeRange)))
        steps->SetStepTime(index, ParseByte(value));
    } else if (Accepts(keyword, value)) {
      fixedTime->SetTime(index, ParseByte(value));
    }
  } else if (keyword.contains(QLatin1String("LFTOR"))) {
    CDFixedTimeSteps* steps = CDFixedTimeSteps::GetInstance();
    if (!steps) return missing();
    const int n = ParseInt(keyword, 5, kDecimal);
    // A step outside the table is ignored, so its stage is not checked.
    if (n < 0 || n == kNoNumber || steps->GetAt(n / kStepsPerStream, n % kStepsPerStream) < 0 ||
        !Accepts(keyword, value))
      return;
    steps->SetAt(n / kStepsPerStream, n % kStepsPerStream, ParseByte(value));
  }
}

// ---------------------------------------------------------------- fixed time to current maximum phases

void CPimImport::Screen250import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetFTToCurMaxReqd() == 0) return;
  if (!keyword.contains(QLatin1String("DDPIFT")) || !IsSet(value)) return;
  const int phase = HexDigitFromRight(keyword, 2);
  if (phase >= m_nTotalPhases) return;
  CDFixedTime* fixedTime = CDFixedTime::GetInstance();
  if (!fixedTime) {
    ReportMissingObject("CDFixedTime", "Screen250import");
    ReportScreenError("0250", keyword, value);
    return;
  }
  // "Y" in the site file leaves the phase out of both.
  const std::uint8_t flag = FlagSaysYes(value) ? 0 : 1;
  fixedTime->SetFTmaxDemandPhase(static_cast<std::uint8_t>(phase), flag);
  fixedTime->SetFTmaxExtendPhase(static_cast<std::uint8_t>(phase), flag);
}

// ---------------------------------------------------------------- manual panel

void CPimImport::Screen255import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMCReqd() == 0) return;
  CDManualMode* manual = CDManualMode::GetInstance();
  if (!manual) {
    ReportScreenError("0255", keyword, value);
    return;
  }
  const int high = HexDigitFromRight(keyword, 2);
  const int low = HexDigitFromRight(keyword, 1);
  if (keyword.contains(QLatin1String("MPSW"))) {
    if (!IsSet(value) || !HoldsYes(value)) return;
    // Switch high (from 1) of kind low.
    switch (low) {
      case kMomentary: SetFlag(manual->m_momentarySws, high - 1); break;
      case kDimOverride: SetFlag(manual->m_dimOverrideSws, high - 1); break;
      case kConditioning: SetFlag(manual->m_condSws, high - 1); break;
      default: break;
    }
  } else if (keyword.contains(QLatin1String("MPLED"))) {
    if (IsSet(value) && HoldsYes(value) && low == kConditioningLed) SetFlag(manual->m_condAuxLeds, high - 1);
  } else if (keyword.contains(QLatin1String("MAPSTG"))) {
    // Button high calls a stage in stream low.
    if (!IsSet(value) || high > 0xFF) return;
    ByteArray* calls = manual->GetButtonCalls(static_cast<std::uint8_t>(high));
    if (!calls || low >= static_cast<int>(calls->size()) || !Accepts(keyword, value)) return;
    std::uint8_t& call = (*calls)[static_cast<std::size_t>(low)];
    if (low >= CDStreams::NumStreams()) {
      call = ParseByte(value);
      return;
    }
    // A stage of the stream, as the Manual Panel screen takes it once the
    // file has given the streams their stages; none only while the button
    // calls no stage in another stream.
    const int button = high;
    const int stream = low;
    StoreDeferred(
        keyword, value, QStringLiteral("0255 %1 %2").arg(button).arg(stream), [&call] { return call; },
        [&call](std::uint8_t v) { call = v; }, ParseByte(value),
        [manual, button, stream]() -> std::optional<DeferredFault> {
          const int streams = CDStreams::NumStreams();
          if (!manual->IsCallAllowed(button, stream, streams)) {
            ByteArray stages(CDStages::NumStages(), 0);
            if (const CDStream* data = CDStreams::GetStream(stream))
              for (std::size_t j = 0; j < stages.size(); ++j) stages[j] = data->HoldsStage(j) ? 1 : 0;
            return OutsideRange(false, StreamStagesText(stream, stages));
          }
          // A stage called here asks for one in every stream of the button.
          const ByteArray& calls = *manual->GetButtonCalls(static_cast<std::uint8_t>(button));
          if (calls[static_cast<std::size_t>(stream)] != CDManualMode::kNoStage)
            for (int other = 0; other < streams && other < static_cast<int>(calls.size()); ++other)
              if (calls[static_cast<std::size_t>(other)] == CDManualMode::kNoStage)
                return OutsideRange(
                    false,
                    QStringLiteral("a stage in every stream or in none (stream %1 has none)").arg(other));
          return std::nullopt;
        });
  } else if (keyword.contains(QLatin1String("MPADES"))) {
    // Line low of button high's description; the lines join with commas.
    if (value.contains(u'@') || low >= m_nStreams || high > 0xFF) return;
    QString line = StripDots(value);
    if (!line.isEmpty() && low != 0) line.prepend(u',');
    const auto button = static_cast<std::uint8_t>(high);
    // The lines join in record order; a line given again replaces its text.
    std::vector<std::pair<int, QString>>& lines = m_buttonTitleLines[button];
    const auto given =
        std::find_if(lines.begin(), lines.end(), [low](const auto& l) { return l.first == low; });
    if (given != lines.end())
      given->second = line;
    else
      lines.emplace_back(low, line);
    QString title;
    for (const auto& [number, text] : lines) title += text;
    manual->SetButtonTitle(button, title);
  }
}

void CPimImport::Screen265import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMCReqd() == 0) return;
  CDManualMode* manual = CDManualMode::GetInstance();
  if (!manual) {
    ReportScreenError("0265", keyword, value);
    return;
  }
  if (value.contains(u'@')) return;
  ByteArray& appearance = manual->m_phaseAppearance;
  const int phase = HexDigitFromRight(keyword, 1);
  if (phase >= static_cast<int>(appearance.size())) return;
  std::uint8_t& entry = appearance[static_cast<std::size_t>(phase)];
  const bool marked = value.contains(u'1');
  if (keyword.contains(QLatin1String("OPTALW"))) {
    entry = marked ? CDManualMode::kAlwaysShown : CDManualMode::kNeverShown;
  } else if (keyword.contains(QLatin1String("OPTFCE"))) {
    if (!marked && entry == CDManualMode::kAlwaysShown) entry = CDManualMode::kShownOnDemand;
  }
}

// ---------------------------------------------------------------- master time clock timetable

void CPimImport::Screen570import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMTCReqd() == 0) return;
  CDMtc* clock = CDMtc::GetInstance();
  if (!clock) {
    ReportScreenError("0570 to 585", keyword, value);
    return;
  }
  ClockEntry& entry = m_clockEntry;
  const bool plan = keyword.contains(QLatin1String("PLAN"));
  // The records of an entry come in any order before its PLAN record, as
  // those of the sync time do. A refused value is left out of the entry
  // alone: the entry keeps the value it held there and takes the others.
  if (IsSet(value) && !plan) {
    if (keyword.contains(QLatin1String("DAY"))) {
      entry.dayType = Accepts(keyword, value) ? std::optional<std::uint8_t>(ParseByte(value)) : std::nullopt;
    } else if (keyword.contains(QLatin1String("HOUR"))) {
      TakeTimePart(entry.time, 0, keyword, value);
    } else if (keyword.contains(QLatin1String("MIN"))) {
      TakeTimePart(entry.time, 1, keyword, value);
    } else if (keyword.contains(QLatin1String("SEC"))) {
      TakeTimePart(entry.time, 2, keyword, value);
    } else if (keyword.contains(QLatin1String("FNUM"))) {
      entry.function = Accepts(keyword, value) ? std::optional<std::uint8_t>(ParseByte(value)) : std::nullopt;
    }
  }
  if (!plan) return;
  const int d3 = HexDigitFromRight(keyword, 3);
  const int d2 = HexDigitFromRight(keyword, 2);
  const int index = d3 == kNoIndex || d2 == kNoIndex ? -1 : (d3 - 1) * kTimetableEntriesPerPage + d2;
  // A PLAN record ends an entry. An entry whose records give no time at all
  // (an unused entry, its time padded or left out, whatever its plan) is
  // no entry: it writes nothing and says nothing, and its day and function
  // carry over to the next entry; only a PLAN record that ended an entry
  // before is told that it ends none now.
  if (!entry.time.AnyGiven()) {
    if (const auto ended = m_entriesEnded.find(index); ended != m_entriesEnded.end())
      AddErrorWith(kPimPlanAgainWithoutEntry,
                   {m_strScreenText, keyword, Written(value), QString::number(index)});
    return;
  }
  // Digits that are no hexadecimal digits, or an entry past the last, give no entry.
  if (index < 0 || index > kHighestTimetableEntry) {
    if (d3 == kNoIndex || d2 == kNoIndex)
      ReportKeywordWithoutDigits(keyword, value,
                                 QStringLiteral("the hexadecimal digits of a timetable entry"));
    else
      ReportKeywordOutside(keyword, value, QStringLiteral("timetable entry %1").arg(index),
                           QStringLiteral("entries 0 to %1").arg(kHighestTimetableEntry));
    for (const std::vector<HeldRefusal>& refused : entry.time.refused)
      for (const HeldRefusal& refusal : refused) ReportHeldRefusal(refusal, QString());
    entry = ClockEntry();
    ++m_nEntryGroup;
    ++m_nTimeGroup;
    return;
  }
  // The entry is written only with the time its records give, whole: one
  // without its hour or its minutes is not written (its day and function
  // carry over to the next entry), and an hour is never made up.
  const QString subject = StringTable::Instance().Format(kPimTimetableEntry, {QString::number(index)});
  const std::optional<QString> time =
      SettleTime(entry.time, subject, CurrentRecord(), {"HOUR", "MIN", "SEC"});
  ++m_nTimeGroup;
  if (!time) return;
  const auto at = static_cast<std::uint8_t>(index);
  std::uint8_t heldDay = 0, heldFunction = 0, heldPlan = 0;
  QString heldTime, heldDescription;
  clock->GetTimeTableEntry(at, &heldDay, heldTime, heldDescription, &heldFunction, &heldPlan);
  // The plan a function takes: the widest plans, the firmware being chosen
  // later. The padding gives no plan: the entry keeps the one it held.
  const std::uint8_t function = entry.function.value_or(heldFunction);
  const ValueRange planRange = CDMtc::PlanRange(function, true);
  const ImportRanges::FieldCheck plans = ImportRanges::Number(planRange);
  std::optional<std::uint8_t> planParameter;
  if (IsSet(value)) {
    const ImportRanges::Checked checked =
        ImportRanges::Check(plans, value, JunctionBeingBuilt(), ImportRanges::Padding::kDots);
    const bool numberOutside = checked.reading == ImportRanges::Reading::kOutside && !checked.noNumber &&
                               checked.form != ImportRanges::NumberForm::kFraction;
    // A number outside the plans of the entry's function: the line names the function.
    if (numberOutside)
      AddErrorWith(
          kPimPlanOutsideFunction,
          {m_strScreenText, keyword, Written(value),
           QStringLiteral("%1 to %2").arg(planRange.low).arg(planRange.high), QString::number(function)});
    else if (AcceptsAs(keyword, value, plans))
      planParameter = ParseByte(value);
  }
  const std::optional<std::uint8_t>& dayType = entry.dayType;
  clock->SetTimeTableEntry(at, dayType ? &*dayType : nullptr, *time, QString(),
                           entry.function ? &*entry.function : nullptr,
                           planParameter ? &*planParameter : nullptr);
  // Two entries ended by one record: the later is held, the earlier named.
  if (const auto ended = m_entriesEnded.find(index); ended != m_entriesEnded.end())
    AddErrorWith(kPimEntryEndedAgain, {ended->second.screenText, ended->second.keyword, ended->second.written,
                                       QString::number(index)});
  m_entriesEnded[index] = CurrentRecord();
  entry = ClockEntry();
  ++m_nEntryGroup;
}

void CPimImport::DropUnendedClockEntry() {
  if (m_clockEntry.time.first) {
    const QuotedRecord& first = *m_clockEntry.time.first;
    AddErrorWith(kPimNoPlanRecord, {first.screenText, first.keyword, first.written});
  }
  // Its refused parts are told too, each with its own line.
  for (const std::vector<HeldRefusal>& refused : m_clockEntry.time.refused)
    for (const HeldRefusal& refusal : refused) ReportHeldRefusal(refusal, QString());
  m_clockEntry.time = ClockTime();
  ++m_nTimeGroup;
}

// ---------------------------------------------------------------- time switch events

void CPimImport::Screen590import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMTCReqd() == 0) return;
  CDTimeSwitchParams* events = CDTimeSwitchParams::GetInstance();
  if (!events) {
    ReportScreenError("0590 to 595", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("EVSTD")) || !IsSet(value)) return;
  int column = HexDigitFromRight(keyword, 1);
  if (!keyword.contains(QLatin1String("EVSTD1"))) column += kEventColumnOffset;
  // A cell outside the matrix stores nothing.
  events->SetAt(HexDigitFromRight(keyword, 2), column, 1);
}

void CPimImport::Screen600import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMTCReqd() == 0) return;
  CDTimeSwitchParams* events = CDTimeSwitchParams::GetInstance();
  if (!events) {
    ReportScreenError("600", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("TTSDEF"))) return;
  // An event outside the list is refused by the setters.
  const int event = HexDigitFromRight(keyword, 2);
  if (HexDigitFromRight(keyword, 1) != 0) {
    const QString name = StripDots(value);
    if (!name.isEmpty()) events->SetEvent(event, name);
  } else if (IsSet(value) && Accepts(keyword, value)) {
    events->SetEventType(event, ParseByte(value));
  }
}

// ---------------------------------------------------------------- conditioning timers

void CPimImport::Screen700import(const QString& keyword, const QString& value) {
  if (!IsSet(value) || !keyword.contains(QLatin1String("CONDT"))) return;
  CDConditioningTimers* timers = CDConditioningTimers::GetInstance();
  if (!timers) {
    ReportScreenError("700 to 705", keyword, value);
    return;
  }
  const int timer = (HexDigitFromRight(keyword, 1) + HexDigitFromRight(keyword, 3) - 1) * kTimersPerRow +
                    HexDigitFromRight(keyword, 2);
  // Digits that are no hexadecimal digits give no timer.
  if (timer < 0 || timer >= kConditioningTimers) return;
  if (!AcceptsConditioningTime(*timers, timer, keyword, value)) return;
  // The time as its number reads ("0005" 5, "10.00" 10, "2.40" 2.4); a blank
  // stays as the screen leaves it.
  QString time = value;
  if (const std::optional<CDConditioningTimers::Time> read = CDConditioningTimers::ReadTime(value);
      read && !value.trimmed().isEmpty())
    time = read->tenths == 0 ? QString::number(read->seconds)
                             : QStringLiteral("%1.%2").arg(read->seconds).arg(read->tenths);
  timers->SetCndtimersValue(timer, time);
}

bool CPimImport::AcceptsConditioningTime(const CDConditioningTimers& timers, int timer,
                                         const QString& keyword, const QString& value) {
  // The file gives a timer's time only. It reads as the conditioning timers
  // screen reads it, in the steps the timer counts in (whole seconds for a
  // new timer) and within the handset limits the timer holds; limits the
  // screen would refuse leave the time the timer's own range.
  const std::size_t at = static_cast<std::size_t>(timer);
  const ByteArray& steps = timers.GetCndtimers200msSteps();
  const bool steps200ms = at < steps.size() && steps[at] != 0;
  const std::optional<long long> minimum =
      CDConditioningTimers::TimeInUnits(timers.GetCndtimersMinValue(timer), steps200ms);
  const std::optional<long long> maximum =
      CDConditioningTimers::TimeInUnits(timers.GetCndtimersMaxValue(timer), steps200ms);
  const ValueRange range = minimum && maximum ? CDConditioningTimers::TimeRange(*minimum, *maximum)
                                              : CDConditioningTimers::UnitsRange(steps200ms);
  const auto seconds = [steps200ms](long long units) {
    return steps200ms ? QStringLiteral("%1.%2").arg(units / 10).arg(units % 10) : QString::number(units);
  };
  const QString rangeText =
      QStringLiteral("%1 to %2%3")
          .arg(seconds(range.low), seconds(range.high), QLatin1String(steps200ms ? " in steps of 0.2" : ""));
  const std::optional<CDConditioningTimers::Time> time = CDConditioningTimers::ReadTime(value);
  if (!time) {
    ReportNoNumber(keyword, value, rangeText);
    return false;
  }
  const std::optional<long long> units = CDConditioningTimers::TimeInUnits(value, steps200ms);
  if (units && range.Contains(*units)) return true;
  // A timer of whole seconds takes no fraction of one, whatever its range.
  if (!steps200ms && !CDConditioningTimers::InSteps(*time, steps200ms)) {
    AddErrorWith(kImportValueNotWhole, {m_strScreenText, keyword, Written(value), rangeText});
    return false;
  }
  ReportOutOfRange(keyword, value, rangeText);
  return false;
}

#include "translation/SWandCLF.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kTimeNotRead = 41540;  // "Error converting time"
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
// "MTC - Timetable", offered with the master time clock only.
constexpr std::uint16_t kTimetableScreen = 6;
constexpr int kBaseDateNotRead = 41570;  // "Error converting CLF base date"
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. Data not translated."
constexpr int kIsConfigured = 41588;  // "is Configured."
constexpr int kCycleBelowGroupOffset =
    41589;  // "The CLF cycle time for plan %d is less than one or more of the plan group times. "
constexpr int kPlanBeyondCount = 41615;  // "- data has been entered for a CLF plan which does not exist ..."
constexpr int kPlansBeyondEight =
    41616;  // "- data has been entered for at least one CLF plan in the range 8 - 15. ..."
constexpr int kSetsBeyondEight =
    41617;  // "- data has been entered for at least one Influence Set in the range 8 - 15. ..."
constexpr int kLaterFirmwareData =
    41618;  // "- data has been entered on this screen using a later firmware issue. ..."

constexpr int kThreeSpans = 92976;     // "%s, %s or %s"
constexpr int kDayWithoutDay = 92977;  // "a day type with a day of the week (day type %d has none)"

constexpr std::uint8_t kNoTime = 'X';            // every byte of a timetable entry without a time
constexpr std::uint8_t kNoBaseDate = 136;        // a base date left open ("XX")
constexpr std::uint8_t kOpenYear = 255;          // a holiday date recurring every year
constexpr std::uint8_t kUnreadDayOrMonth = 255;  // a holiday date that is no calendar date
constexpr std::uint8_t kUnreadYear = 147;
// The years a year code holds: 1900 to 1999 as 0 to 99, 2000 to 2254 as 0 to 254.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2000 + kOpenYear - 1;
constexpr int kOldFirmwareCount = 8;  // plans and influence sets before KX512 issue 12
constexpr int kWeekdayMask = 0x7F;    // a day type's Monday to Sunday bits

constexpr unsigned kKX512 = CDConfigGeneral::kPartKX512;

bool MtcRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetMTCReqd();
}
bool HolidayClockRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetHolidayClockReqd();
}
// Cableless linking with a base time.
bool BaseTimeClfRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetCLFReqd();
}
bool NonBaseTimeClfRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetNBTCLFReqd();
}
bool ClfRequired() { return BaseTimeClfRequired() || NonBaseTimeClfRequired(); }

// The item's source when its facility is required; null otherwise, with the
// missing-screens warning of the item when the source is missing.
template <class Source>
Source* Required(unsigned itemId, bool required) {
  if (!required) return nullptr;
  Source* source = Source::GetPointer();
  if (!source) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return source;
}

// Reads up to values.size() whole numbers separated by the separator, as
// "%d:%d:%d" reads them: blanks before a number are skipped, reading stops
// at the first character that does not fit. Returns how many were read;
// the numbers not read stay 0.
template <std::size_t N>
int ScanNumbers(const QString& text, QChar separator, std::array<int, N>& values) {
  values.fill(0);
  qsizetype pos = 0;
  for (std::size_t n = 0; n < N; ++n) {
    if (n > 0) {
      if (pos >= text.size() || text[pos] != separator) return int(n);
      ++pos;
    }
    long long value = 0;
    if (!ScanDecimalInteger(text, pos, value)) return int(n);
    values[n] = int(value);
  }
  return int(N);
}

// Each field of a time or date is one byte: a field beyond it is an error
// line and a 0 byte, never its low bits.
std::uint8_t SendableField(const QString& what, int field) {
  return CTCommon::Sendable(what, field, 0, 255) ? static_cast<std::uint8_t>(field) : std::uint8_t{0};
}

// 1 + the index of the last plan with a cycle time (neither 0 nor 255); 0 when none.
int PlansInUse(const CDClfPlans& plans) {
  int used = 0;
  for (int k = 0; k < CDClfPlans::kPlans; ++k) {
    const std::uint8_t cycle = EntryOf(plans.m_cycleTime, k);
    if (cycle != 0 && cycle != CDClfPlans::kNotSet) used = k + 1;
  }
  return used;
}

// 1 + the index of the last set with an influence; 0 when none.
int SetsInUse(const CDClfInfluenceSets& sets) {
  int used = 0;
  for (int s = 0; s < CDClfInfluenceSets::kSets; ++s)
    for (int g = 0; g < CDClfInfluenceSets::kGroups; ++g)
      if (EntryOf(sets.m_influence, s * CDClfInfluenceSets::kGroups + g, CDClfInfluenceSets::kNone) !=
          CDClfInfluenceSets::kNone)
        used = s + 1;
  return used;
}

// 1 + the index of the last plan whose entry is not 0; 0 when none.
int LastNonZero(const ByteArray& perPlan) {
  int last = 0;
  for (int k = 0; k < CDClfPlans::kPlans; ++k)
    if (EntryOf(perPlan, k) != 0) last = k + 1;
  return last;
}

std::uint8_t GroupOffset(const CDClfPlans& plans, int plan, int group) {
  return EntryOf(plans.m_groupOffsets, plan * CDClfPlans::kGroups + group, CDClfPlans::kNotSet);
}

// The smoothing factors exist on a Murv from KX512 issue 28 and on any model from 47514 issue 6.
bool SmoothingSupported() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return false;
  return (general->IsMurv() && general->IsFirmwareAtLeast(kKX512, 28)) ||
         general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 6);
}

// The seconds of a handset limit of the plan offsets: 0 to 59. Any other
// (only from a hand-edited file) is an error line naming the limit, and the
// caller sends 0 bytes.
bool OffsetSecondsSendable(unsigned itemId, std::uint8_t seconds, bool maximum) {
  return CTCommon::SendableIn(CTCommon::ItemLimit(itemId, maximum), seconds,
                              CDClfPlans::kOffsetSecondsLimitRange);
}

// A plan offset in seconds as the lines name it: "9:59".
QString MinutesText(long long seconds) {
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void PushDate(ByteArray& bytes, const std::optional<CTSWandCLF::DateBytes>& date) {
  if (date) {
    bytes.insert(bytes.end(), {date->day, date->month, date->year});
  } else {
    bytes.insert(bytes.end(), {kUnreadDayOrMonth, kUnreadDayOrMonth, kUnreadYear});
  }
}

// A field of one or two (day, month) or two or four (year) ASCII digits; -1 otherwise.
int DateField(const QString& field, bool year) {
  const QString digits = field.trimmed();
  const bool sized =
      year ? digits.size() == 2 || digits.size() == 4 : digits.size() == 1 || digits.size() == 2;
  if (!sized) return -1;
  int value = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

// ---------------------------------------------------------------- master time clock

// The day type of a timed entry as the timetable screen takes it with the
// firmware (CDMtc::EntryDayTypeFault): any other is an error line and a 0 byte.
std::uint8_t CTSWandCLF::TimetableDayType(const CDMtc& mtc, int entry, const QString& where) {
  const std::uint8_t code = EntryOf(mtc.m_ttDayType, entry);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  switch (mtc.EntryDayTypeFault(code, true, general)) {
    case CDMtc::DayTypeFault::kNone: return code;
    case CDMtc::DayTypeFault::kOutOfRange:
      if (CDMtc::TakesSpecialDayTypes(*general))
        CTCommon::ReportUnsendableAs(
            where, QString::number(code),
            StringTable::Instance().Format(kThreeSpans,
                                           {CTCommon::RangeWords(CDMtc::kSpecialDayTypeRange),
                                            CTCommon::RangeWords(CDMtc::kPlusHundredDayTypeRange),
                                            CTCommon::RangeWords(CDMtc::kPlusTwoHundredDayTypeRange)}));
      else
        CTCommon::SendableIn(where, code, CDMtc::kDayTypeRange);
      return 0;
    case CDMtc::DayTypeFault::kNoWeekday: {
      const long long dayType =
          CDMtc::kPlusTwoHundredDayTypeRange.Contains(code) ? code - CDMtc::kPlusTwoHundredDayTypeRange.low
          : CDMtc::kPlusHundredDayTypeRange.Contains(code)  ? code - CDMtc::kPlusHundredDayTypeRange.low
                                                            : code;
      CTCommon::ReportUnsendableAs(where, QString::number(code),
                                   StringTable::Instance().Format(kDayWithoutDay, {int(dayType)}));
      return 0;
    }
  }
  return 0;
}

// The function of a timed entry and its plan or parameter as the timetable
// screen takes them with the firmware (CDMtc::PlanRangeFor); a refused one is
// an error line and a 0 byte.
void CTSWandCLF::TimetableFunctionAndPlan(const CDMtc& mtc, int entry, const QString& where) {
  const std::uint8_t function = EntryOf(mtc.m_ttFunctionCode, entry);
  const std::uint8_t plan = EntryOf(mtc.m_ttPlanParameter, entry);
  if (!CTCommon::SendableIn(where, function, CDMtc::kFunctionRange)) {
    m_bytes.insert(m_bytes.end(), {0, 0});
    return;
  }
  const bool planSendable =
      CTCommon::SendableIn(where, plan, CDMtc::PlanRangeFor(function, CDConfigGeneral::GetPointer()));
  m_bytes.insert(m_bytes.end(), {function, planSendable ? plan : std::uint8_t{0}});
}

ByteArray& CTSWandCLF::GetandSetDayTypes(unsigned itemId) {
  m_bytes.clear();
  CDMtc* mtc = Required<CDMtc>(itemId, MtcRequired());
  if (!mtc) return m_bytes;
  m_bytes = mtc->GetControllerDayTypes();
  // A day type's mask has a bit for each of the seven weekdays; a mask
  // beyond them (only from a hand-edited file) is an error line and no days,
  // never the weekdays of its low bits.
  for (int d = 0; d < CDMtc::kDayTypes && d < int(m_bytes.size()); ++d)
    if (!CTCommon::Sendable(CTCommon::ItemRow(itemId, d), EntryOf(mtc->m_dayTypes, d), 0, kWeekdayMask))
      m_bytes[std::size_t(d)] = 0;
  return m_bytes;
}

ByteArray& CTSWandCLF::GetandSetTimeTable(unsigned itemId) {
  m_bytes.clear();
  const CDMtc* mtc = MtcRequired() ? CDMtc::GetPointer() : nullptr;
  if (mtc) {
    for (int e = 0; e < CDMtc::kEntries; ++e) {
      const QString time = EntryOf(mtc->m_ttTime, e);
      if (time.isEmpty()) {
        m_bytes.insert(m_bytes.end(), 6, kNoTime);
        continue;
      }
      std::array<int, 3> hms{};
      if (ScanNumbers(time, u':', hms) < 3)
        CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTimeNotRead);
      const QString entry = CTCommon::ItemRow(itemId, e);
      m_bytes.insert(m_bytes.end(), {TimetableDayType(*mtc, e, entry), SendableField(entry, hms[0]),
                                     SendableField(entry, hms[1]), SendableField(entry, hms[2])});
      TimetableFunctionAndPlan(*mtc, e, entry);
    }
  }
  // Linking introduces its plans through the timetable, so an empty
  // timetable is worth a warning whenever either needs it.
  if (m_bytes.empty() && (MtcRequired() || ClfRequired()))
    CTTranslate::ReportScreensNotVisited(itemId, {kTimetableScreen});
  return m_bytes;
}

UIntArray& CTSWandCLF::GetandSetTSEventSwitches(unsigned itemId) {
  m_dwords.clear();
  const CDTimeSwitchParams* params = Required<CDTimeSwitchParams>(itemId, MtcRequired());
  if (!params) return m_dwords;
  m_dwords.assign(CDTimeSwitchParams::kEvents, 0);
  for (int i = 0; i < CDTimeSwitchParams::kEvents; ++i)
    for (int r = 0; r < CDTimeSwitchParams::kEvents; ++r)
      if (params->GetAt(r, i) > 0) m_dwords[std::size_t(i)] |= 1u << r;
  return m_dwords;
}

ByteArray& CTSWandCLF::GetandSetTSEventTypes(unsigned itemId) {
  m_bytes.clear();
  const CDTimeSwitchParams* params = Required<CDTimeSwitchParams>(itemId, MtcRequired());
  if (!params) return m_bytes;
  for (int i = 0; i < CDTimeSwitchParams::kEvents; ++i)
    m_bytes.push_back(EntryOf(params->m_eventTypes, i, CDTimeSwitchParams::kNoAction));
  return m_bytes;
}

WordArray& CTSWandCLF::GetandSetTSEvents(unsigned itemId) {
  m_words.clear();
  const CDTimeSwitchParams* params = Required<CDTimeSwitchParams>(itemId, MtcRequired());
  if (!params) return m_words;
  for (int i = 0; i < CDTimeSwitchParams::kEvents; ++i) {
    const CTInputOutput::TSEventValues values = CTInputOutput::GetTSEventFacility(
        itemId, EntryOf(params->m_eventTypes, i, CDTimeSwitchParams::kNoAction),
        EntryOf(params->m_events, i));
    m_words.push_back(values.mask);
    m_words.push_back(values.address);
  }
  return m_words;
}

// ---------------------------------------------------------------- holiday clock

std::optional<CTSWandCLF::DateBytes> CTSWandCLF::ReadHolidayDate(unsigned itemId, int row,
                                                                 const QString& text) {
  QStringList fields = text.split(u'/');
  if (fields.size() != 3) return std::nullopt;
  const QString yearText = fields[2].trimmed();
  const bool open = yearText.startsWith(u'x') || yearText.startsWith(u'X');
  if (open) fields[2] = QStringLiteral("2000");
  const int day = DateField(fields[0], false);
  const int month = DateField(fields[1], false);
  int year = DateField(fields[2], true);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  if (fields[2].trimmed().size() == 2) year += year < 30 ? 2000 : 1900;
  if (!QDate(year, month, day).isValid()) return std::nullopt;
  // The year code is one byte below the open year's 255: a year beyond it is
  // an error line and no date, never its low bits.
  if (!open && (year < kFirstYear || year > kLastYear)) {
    CTCommon::ReportUnsendable(CTCommon::ItemRow(itemId, row), text.trimmed(),
                               QStringLiteral("01/01/%1").arg(kFirstYear),
                               QStringLiteral("31/12/%1").arg(kLastYear));
    return std::nullopt;
  }
  const int yearCode = year < 2000 ? year - 1900 : year - 2000;
  return DateBytes{std::uint8_t(day), std::uint8_t(month), open ? kOpenYear : std::uint8_t(yearCode)};
}

ByteArray& CTSWandCLF::GetandSetSpecialDays(unsigned itemId) {
  m_bytes.clear();
  const CDSpecialDays* days = Required<CDSpecialDays>(itemId, HolidayClockRequired());
  if (!days) return m_bytes;
  int count = 0;
  for (int d = 0; d < CDSpecialDays::kDays; ++d)
    if (!EntryOf(days->m_dates, d).isEmpty()) count = d + 1;
  if (!FirmwareAtLeast(kKX512, 9)) {
    if (count > 0) CTTranslate::ReportItemWarning(itemId, kLaterFirmwareData);
    return m_bytes;
  }
  // An entry the Special Days screen refuses is an error line in its words
  // and is sent as no date.
  for (int d = 0; d < CDSpecialDays::kDays; ++d) {
    if (const int fault = CDSpecialDays::EntryFault(EntryOf(days->m_dates, d),
                                                    EntryOf(days->m_dayTypes, d, CDSpecialDays::kNotUsed)))
      CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                FormatText(LoadText(fault), {d}));
  }
  for (int d = 0; d < count; ++d) {
    const QString date = EntryOf(days->m_dates, d);
    if (!date.contains(u'/') ||
        CDSpecialDays::EntryFault(date, EntryOf(days->m_dayTypes, d, CDSpecialDays::kNotUsed)) != 0) {
      m_bytes.insert(m_bytes.end(), 4, 0);
      continue;
    }
    PushDate(m_bytes, ReadHolidayDate(itemId, d, date));
    m_bytes.push_back(EntryOf(days->m_dayTypes, d, CDSpecialDays::kNotUsed));
  }
  return m_bytes;
}

ByteArray& CTSWandCLF::GetandSetSpecialWeeks(unsigned itemId) {
  m_bytes.clear();
  const CDSpecialWeeks* periods = Required<CDSpecialWeeks>(itemId, HolidayClockRequired());
  if (!periods) return m_bytes;
  int count = 0;
  for (int p = 0; p < CDSpecialWeeks::kPeriods; ++p)
    if (!EntryOf(periods->m_startDates, p).isEmpty()) count = p + 1;
  if (!FirmwareAtLeast(kKX512, 9)) {
    if (count > 0) CTTranslate::ReportItemWarning(itemId, kLaterFirmwareData);
    return m_bytes;
  }
  // A period the Special Holiday Periods screen refuses is an error line in
  // its words and is sent as no period.
  const auto fault = [periods](int p) {
    return CDSpecialWeeks::PeriodFault(EntryOf(periods->m_startDates, p), EntryOf(periods->m_endDates, p));
  };
  for (int p = 0; p < CDSpecialWeeks::kPeriods; ++p) {
    if (const int message = fault(p))
      CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                FormatText(LoadText(message), {p}));
  }
  for (int p = 0; p < count; ++p) {
    const std::optional<DateBytes> start =
        fault(p) != 0 ? std::nullopt : ReadHolidayDate(itemId, p, EntryOf(periods->m_startDates, p));
    if (!start) {
      m_bytes.insert(m_bytes.end(), 6, 0);
      continue;
    }
    PushDate(m_bytes, start);
    PushDate(m_bytes, ReadHolidayDate(itemId, p, EntryOf(periods->m_endDates, p)));
  }
  return m_bytes;
}

// ---------------------------------------------------------------- cableless linking

ByteArray& CTSWandCLF::GetandSetCLFdata(unsigned itemId, int type) {
  m_bytes.clear();
  if (!ClfRequired()) return m_bytes;
  const CDClfPlans* plans = CDClfPlans::GetPointer();
  const CDClfInfluenceSets* sets = CDClfInfluenceSets::GetPointer();
  if (!plans || !sets) {
    CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
    return m_bytes;
  }
  const int plansFound = PlansInUse(*plans);
  const int setsFound = SetsInUse(*sets);
  const bool allPlans = FirmwareAtLeast(kKX512, 12);
  const int planCount = allPlans ? plansFound : kOldFirmwareCount;
  const int setCount = allPlans ? setsFound : kOldFirmwareCount;
  const auto perPlan = [&](const ByteArray& values, std::uint8_t missing) {
    for (int k = 0; k < planCount; ++k) m_bytes.push_back(EntryOf(values, k, missing));
  };
  const auto perSetRows = [&](const ByteArray& rows) {
    for (int i = 0; i < setCount * CDClfInfluenceSets::kGroups; ++i)
      m_bytes.push_back(EntryOf(rows, i, CDClfInfluenceSets::kNone));
  };
  const QString baseDate = plans->GetBaseDate();
  const QString upperDate = baseDate.toUpper();
  switch (type) {
    case 0:
      for (int k = 0; k < planCount; ++k)
        for (int g = 0; g < CDClfPlans::kGroups; ++g) m_bytes.push_back(GroupOffset(*plans, k, g));
      break;
    case 1:
      for (int k = 0; k < planCount; ++k) {
        m_bytes.push_back(EntryOf(plans->m_offsetSecs, k));
        m_bytes.push_back(EntryOf(plans->m_offsetMins, k));
      }
      if (std::max(LastNonZero(plans->m_offsetMins), LastNonZero(plans->m_offsetSecs)) > planCount)
        CTTranslate::ReportItemWarning(itemId, kPlanBeyondCount);
      break;
    case 2: perPlan(plans->m_entryPoint, CDClfPlans::kNotSet); break;
    case 3: perPlan(plans->m_exitPoint, CDClfPlans::kNotSet); break;
    case 4:
      perPlan(plans->m_cycleTime, 0);
      // As the CLF plans screen checks every plan, sent or not: a plan with
      // a group in it needs a cycle time. The byte sent for none is 0 anyway.
      for (int k = 0; k < CDClfPlans::kPlans; ++k)
        CTCommon::SendableIn(CTCommon::ItemRow(itemId, k), EntryOf(plans->m_cycleTime, k),
                             CDClfPlans::CycleTimeRange(plans->UsesGroups(k)));
      for (int k = 0; k < planCount; ++k) {
        int largest = -1;
        for (int g = 0; g < CDClfPlans::kGroups; ++g)
          if (const std::uint8_t offset = GroupOffset(*plans, k, g); offset != CDClfPlans::kNotSet)
            largest = std::max<int>(largest, offset);
        if (EntryOf(plans->m_cycleTime, k) < largest)
          CTTranslate::AddWarningText(StringTable::Instance().Format(kCycleBelowGroupOffset, {k}));
      }
      if (!allPlans && plansFound > kOldFirmwareCount)
        CTTranslate::ReportItemWarning(itemId, kPlansBeyondEight);
      break;
    case 5:
    case 6:
      if (!SmoothingSupported()) break;
      if (NonBaseTimeClfRequired())
        m_bytes.assign(std::size_t(planCount), 0);
      else
        perPlan(type == 5 ? plans->m_smoothSlow : plans->m_smoothFast, 0);
      break;
    case 7:
      perPlan(plans->m_set, 0);
      if (!allPlans && setsFound > kOldFirmwareCount)
        CTTranslate::ReportItemWarning(itemId, kSetsBeyondEight);
      break;
    case 8:
    case 9:
    case 10: {
      std::array<int, 3> hms{};
      if (ScanNumbers(plans->GetBaseTime(), u':', hms) < 3)
        CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTimeNotRead);
      m_bytes = {SendableField(GetItemIdDescription(itemId), hms[std::size_t(type - 8)])};
      break;
    }
    case 11: perSetRows(sets->m_influence); break;
    case 12:
      perSetRows(sets->m_stages);
      // A related stage past the junction's stages, which the CLF plans
      // screen refuses, is an error line and no stage.
      for (std::size_t i = 0; i < m_bytes.size(); ++i)
        if (!CTCommon::SendableIn(CTCommon::ItemSetGroup(itemId, int(i) / CDClfInfluenceSets::kGroups,
                                                         int(i) % CDClfInfluenceSets::kGroups),
                                  m_bytes[i], CDClfInfluenceSets::RelatedStageRange(CDStages::NumStages())))
          m_bytes[i] = CDClfInfluenceSets::kNone;
      break;
    case 13: {
      if (!FirmwareAtLeast(kKX512, 5)) break;
      if (upperDate.right(2).contains(QLatin1String("XX"))) {
        m_bytes = {kNoBaseDate};
        break;
      }
      std::array<int, 3> dmy{};
      if (ScanNumbers(baseDate, u'/', dmy) < 3)
        CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kBaseDateNotRead);
      m_bytes = {SendableField(GetItemIdDescription(itemId), dmy[2])};
      break;
    }
    case 14:
    case 15: {
      if (!FirmwareAtLeast(kKX512, 5)) {
        if (type == 15 && upperDate != QLatin1String("XX/XX/XX")) {
          CTTranslate::ReportItemWarning(itemId, kIsConfigured);
          CTTranslate::AddWarningText(LoadText(kNotSupported));
        }
        break;
      }
      if (upperDate.contains(QLatin1String("XX/XX"))) {
        m_bytes = {kNoBaseDate};
        break;
      }
      std::array<int, 2> dm{};
      if (ScanNumbers(baseDate, u'/', dm) < 2)
        CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kBaseDateNotRead);
      m_bytes = {SendableField(GetItemIdDescription(itemId), type == 14 ? dm[1] : dm[0])};
      break;
    }
    default:
      ShowDeveloperText(QStringLiteral("CTTSWandCLF::GetandSetCLFdata - Error Default switch case"));
      break;
  }
  return m_bytes;
}

ByteArray& CTSWandCLF::GetandSetGroupOffsetLimits(unsigned itemId) {
  m_bytes.clear();
  if (const CDClfPlans* plans = Required<CDClfPlans>(itemId, ClfRequired())) {
    m_bytes = {plans->m_groupOffsetMax, plans->m_groupOffsetMin};
    // A minimum above the maximum, which the CLF plans screen refuses, is one
    // line naming both limits and a 0 byte.
    if (!CDClfPlans::LimitsInOrder(plans->m_groupOffsetMin, plans->m_groupOffsetMax)) {
      CTCommon::ReportCrossedLimits(CTCommon::ItemLimit(itemId, false), plans->m_groupOffsetMin,
                                    plans->m_groupOffsetMax);
      m_bytes[1] = 0;
    }
  }
  return m_bytes;
}

ByteArray& CTSWandCLF::GetandSetClfOffHSData(unsigned itemId, int type) {
  m_bytes.clear();
  const CDClfPlans* plans = Required<CDClfPlans>(itemId, BaseTimeClfRequired());
  if (!plans) return m_bytes;
  switch (type) {
    case 0: m_bytes = {1, 0}; break;
    case 1: m_bytes = {59, 0}; break;
    case 2: {
      m_bytes = {plans->m_offsetMinMinutes, plans->m_offsetMinSeconds};
      if (!OffsetSecondsSendable(itemId, plans->m_offsetMinSeconds, false)) {
        m_bytes = {0, 0};
        break;
      }
      // A minimum above the maximum, which the CLF base time screen refuses,
      // is one line naming both limits and 0 bytes.
      const long long min = CDClfPlans::OffsetSeconds(plans->m_offsetMinMinutes, plans->m_offsetMinSeconds);
      const long long max = CDClfPlans::OffsetSeconds(plans->m_offsetMaxMinutes, plans->m_offsetMaxSeconds);
      if (!CDClfPlans::LimitsInOrder(min, max)) {
        CTCommon::ReportCrossedLimits(CTCommon::ItemLimit(itemId, false), MinutesText(min), MinutesText(max));
        m_bytes = {0, 0};
      }
      break;
    }
    case 3:
      m_bytes = {plans->m_offsetMaxMinutes, plans->m_offsetMaxSeconds};
      if (!OffsetSecondsSendable(itemId, plans->m_offsetMaxSeconds, true)) m_bytes = {0, 0};
      break;
    default:
      ShowDeveloperText(QStringLiteral("CTSWandCLF::GetandSetClfOffHSData - Error Default switch case"));
      break;
  }
  return m_bytes;
}

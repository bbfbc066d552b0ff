#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "facilities/ClfPlans.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

// Phase delays (screens 160 to 175), the phases of each stage and the fixed
// phases (180 to 195), stage windows (200), the handset ranges of the common
// phase timings (201) and the CLF offset ranges (205).

namespace {

constexpr std::uint8_t kYes = 1;
// Phase delay rows come in groups of 15.
constexpr int kDelayRowsPerGroup = 15;
// The items of a phase delay row: the last digit of its keyword.
enum DelayItem { kPhaseItem = 0, kFromItem = 1, kToItem = 2, kDelayItem = 3 };
// Stages 8 on are written PHIST2 or FIXPS2 + stage digit + phase digit.
constexpr int kHighStageOffset = 8;

// Screen 201: the first row whose keyword the record's keyword contains acts.
// Each record is one end of a pair of handset limits (of a time: its seconds
// or its tenths), whose order is checked once the file is read.
enum class Limits { kPhaseDelay, kStartingIG, kGroupOffset, kMaxGreen, kPbt, kExtension, kLeaving };
using PhaseComSetter = void (CDPhaseCom::*)(std::uint8_t);
using PhaseComGetter = std::uint8_t (CDPhaseCom::*)() const;
struct RangeRow {
  const char* keyword;
  PhaseComSetter set;             // null for the CLF group offsets
  PhaseComGetter get;             // likewise
  std::uint8_t CDClfPlans::*clf;  // the CLF group offset limit, else null
  Limits limits;
  bool lowEnd;
};
// For the vehicle extension the MX keywords give the range minimum and the
// MN keywords its maximum, the other way round from the leaving amber.
const RangeRow kRangeRows[] = {
    {"MNV000", &CDPhaseCom::SetMinPDly, &CDPhaseCom::GetMinPDly, nullptr, Limits::kPhaseDelay, true},
    {"MXV001", &CDPhaseCom::SetMaxPDly, &CDPhaseCom::GetMaxPDly, nullptr, Limits::kPhaseDelay, false},
    {"MNV010", &CDPhaseCom::SetMinSIG, &CDPhaseCom::GetMinSIG, nullptr, Limits::kStartingIG, true},
    {"MXV011", &CDPhaseCom::SetMaxSIG, &CDPhaseCom::GetMaxSIG, nullptr, Limits::kStartingIG, false},
    {"MNV020", nullptr, nullptr, &CDClfPlans::m_groupOffsetMin, Limits::kGroupOffset, true},
    {"MXV021", nullptr, nullptr, &CDClfPlans::m_groupOffsetMax, Limits::kGroupOffset, false},
    {"MNV030", &CDPhaseCom::SetMinMax, &CDPhaseCom::GetMinMax, nullptr, Limits::kMaxGreen, true},
    {"MXV031", &CDPhaseCom::SetMaxMax, &CDPhaseCom::GetMaxMax, nullptr, Limits::kMaxGreen, false},
    {"MNV040", &CDPhaseCom::SetMinPBT, &CDPhaseCom::GetMinPBT, nullptr, Limits::kPbt, true},
    {"MXV041", &CDPhaseCom::SetMaxPBT, &CDPhaseCom::GetMaxPBT, nullptr, Limits::kPbt, false},
    {"MXEXTINT", &CDPhaseCom::SetMinExtInt, &CDPhaseCom::GetMinExtInt, nullptr, Limits::kExtension, true},
    {"MXEXTDEC", &CDPhaseCom::SetMinExtDec, &CDPhaseCom::GetMinExtDec, nullptr, Limits::kExtension, true},
    {"MNEXTINT", &CDPhaseCom::SetMaxExtInt, &CDPhaseCom::GetMaxExtInt, nullptr, Limits::kExtension, false},
    {"MNEXTDEC", &CDPhaseCom::SetMaxExtDec, &CDPhaseCom::GetMaxExtDec, nullptr, Limits::kExtension, false},
    {"MNAMBINT", &CDPhaseCom::SetMinLATInt, &CDPhaseCom::GetMinLATInt, nullptr, Limits::kLeaving, true},
    {"MNAMBDEC", &CDPhaseCom::SetMinLATDec, &CDPhaseCom::GetMinLATDec, nullptr, Limits::kLeaving, true},
    {"MXAMBINT", &CDPhaseCom::SetMaxLATInt, &CDPhaseCom::GetMaxLATInt, nullptr, Limits::kLeaving, false},
    {"MXAMBDEC", &CDPhaseCom::SetMaxLATDec, &CDPhaseCom::GetMaxLATDec, nullptr, Limits::kLeaving, false},
};

// A limit of seconds and tenths as the error line names it: "3.2".
QString TenthsText(long long tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

// Whether the pair's ends lie in order, as the Phase Timing Handset Ranges
// and CLF Plans screens check them, and the crossing as the line names it.
std::optional<CPimImport::DeferredFault> PairFault(Limits limits) {
  const CDPhaseCom* com = CDPhaseCom::GetPointer();
  const auto whole = [](long long low, long long high) {
    return CPimImport::CrossedLimits(CDPhaseCom::LimitsInOrder(low, high), QString::number(low),
                                     QString::number(high));
  };
  const auto time = [](long long lowSeconds, long long lowTenths, long long highSeconds,
                       long long highTenths) {
    const long long low = CDPhaseCom::Tenths(lowSeconds, lowTenths);
    const long long high = CDPhaseCom::Tenths(highSeconds, highTenths);
    return CPimImport::CrossedLimits(CDPhaseCom::LimitsInOrder(low, high), TenthsText(low), TenthsText(high));
  };
  if (limits == Limits::kGroupOffset) {
    const CDClfPlans* plans = CDClfPlans::GetPointer();
    if (!plans) return std::nullopt;
    return CPimImport::CrossedLimits(
        CDClfPlans::LimitsInOrder(plans->m_groupOffsetMin, plans->m_groupOffsetMax),
        QString::number(plans->m_groupOffsetMin), QString::number(plans->m_groupOffsetMax));
  }
  if (!com) return std::nullopt;
  switch (limits) {
    case Limits::kPhaseDelay: return whole(com->GetMinPDly(), com->GetMaxPDly());
    case Limits::kStartingIG: return whole(com->GetMinSIG(), com->GetMaxSIG());
    case Limits::kMaxGreen: return whole(com->GetMinMax(), com->GetMaxMax());
    case Limits::kPbt: return whole(com->GetMinPBT(), com->GetMaxPBT());
    case Limits::kExtension:
      return time(com->GetMinExtInt(), com->GetMinExtDec(), com->GetMaxExtInt(), com->GetMaxExtDec());
    case Limits::kLeaving:
      return time(com->GetMinLATInt(), com->GetMinLATDec(), com->GetMaxLATInt(), com->GetMaxLATDec());
    case Limits::kGroupOffset: break;
  }
  return std::nullopt;
}

// Screen 205.
struct OffsetRow {
  const char* keyword;
  std::uint8_t CDClfPlans::*field;
  bool lowEnd;
};
const OffsetRow kOffsetRows[] = {
    {"MINGO0", &CDClfPlans::m_offsetMinMinutes, true},
    {"MINGO1", &CDClfPlans::m_offsetMinSeconds, true},
    {"MAXG00", &CDClfPlans::m_offsetMaxMinutes, false},
    {"MAXG01", &CDClfPlans::m_offsetMaxSeconds, false},
};

// A plan offset limit in seconds as the error line names it: "9:59".
QString MinutesText(long long seconds) {
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The plan offset limits in order, as the CLF Base Time screen checks them:
// only while the site has base-time CLF, which that screen edits.
std::optional<CPimImport::DeferredFault> OffsetLimitsFault() {
  const CDClfPlans* plans = CDClfPlans::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!plans || !site || site->GetCLFReqd() == 0) return std::nullopt;
  const long long low = CDClfPlans::OffsetSeconds(plans->m_offsetMinMinutes, plans->m_offsetMinSeconds);
  const long long high = CDClfPlans::OffsetSeconds(plans->m_offsetMaxMinutes, plans->m_offsetMaxSeconds);
  return CPimImport::CrossedLimits(CDClfPlans::LimitsInOrder(low, high), MinutesText(low), MinutesText(high));
}

bool StartsHighStage(const QString& keyword) {
  // The prefix and exactly the stage and phase digits after it: PHIST23 is
  // stage 2 of the low form, PHIST223 stage 10.
  const QString trimmed = keyword.trimmed();
  return trimmed.size() == 8 &&
         (trimmed.startsWith(QLatin1String("PHIST2")) || trimmed.startsWith(QLatin1String("FIXPS2")));
}

}  // namespace

// ---------------------------------------------------------------- phase delays

void CPimImport::Screen160import(const QString& keyword, const QString& value) {
  static constexpr const char* kScreens = "0160 to 0175";
  if (!IsSet(value)) return;
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  if (!delays) {
    ReportMissingObject("CDPhaseDelays", "Screen160import");
    ReportScreenError(kScreens, keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("APHDE"))) return;
  // APHDE + d3 d2 d1: group d3 (1 to 8) of 15 rows, row d2 of the group (0
  // to E), item d1. The row is (d3 - 1) x 15 + d2: a row digit F is no row
  // of its group, never the first row of the next one.
  const int d3 = HexDigitFromRight(keyword, 3);
  const int d2 = HexDigitFromRight(keyword, 2);
  const int item = HexDigitFromRight(keyword, 1);
  constexpr int kGroups = static_cast<int>(CDPhaseDelays::kRows) / kDelayRowsPerGroup;
  if (d3 == kNoIndex || d2 == kNoIndex || item == kNoIndex) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digits of a group, a row and an item"));
    return;
  }
  if (d3 < 1 || d3 > kGroups) {
    ReportKeywordOutside(keyword, value, QStringLiteral("group %1").arg(d3),
                         QStringLiteral("groups 1 to %1").arg(kGroups));
    return;
  }
  if (d2 >= kDelayRowsPerGroup) {
    ReportKeywordOutside(keyword, value, QStringLiteral("row digit %1").arg(QChar(u'A' + d2 - 10)),
                         QStringLiteral("row digits 0 to %1").arg(QChar(u'A' + kDelayRowsPerGroup - 11)));
    return;
  }
  if (item > kDelayItem) {
    ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(item),
                         QStringLiteral("items 0 to %1").arg(int(kDelayItem)));
    return;
  }
  const auto at = static_cast<std::uint8_t>((d3 - 1) * kDelayRowsPerGroup + d2);
  // The row is written once the whole file is read (StoreDelayRows), with
  // the last value each of its items took.
  DelayRowRecords& records = m_delayRows[at];
  if (records.first.keyword.isEmpty()) records.first = CurrentRecord();
  std::optional<std::uint8_t>& taken = records.taken[static_cast<std::size_t>(item)];
  if (item == kDelayItem || item == kPhaseItem) {
    // A refused delay or phase is told once the row's fate is known.
    std::vector<HeldRefusal>& refusals = item == kDelayItem ? records.delayRefusals : records.phaseRefusals;
    if (std::optional<HeldRefusal> refusal = HoldRefusal(keyword, value)) {
      refusals.push_back(std::move(*refusal));
      return;
    }
    // A value that holds no letter (a blank one) is no delayed phase.
    taken =
        item == kDelayItem ? ParseByte(value) : static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value));
    if (item == kPhaseItem) records.phaseRecord = CurrentRecord();
    return;
  }
  if (!Accepts(keyword, value)) return;
  taken = ParseByte(value);
}

void CPimImport::StoreDelayRows() {
  CDPhaseDelays* delays = CDPhaseDelays::GetPointer();
  if (!delays) return;
  for (const auto& gathered : m_delayRows) {
    const int row = gathered.first;
    const DelayRowRecords& records = gathered.second;
    const auto at = static_cast<std::uint8_t>(row);
    const auto item = [&records](int i) { return records.taken[static_cast<std::size_t>(i)]; };
    const QString subject = StringTable::Instance().Format(kPimPhaseDelayRow, {QString::number(row)});
    const QString notImported = StringTable::Instance().Format(kPimNotImported, {subject});
    const auto named = [](const std::optional<std::uint8_t>& v) { return v && *v != CDPhaseDelays::kNone; };
    const bool hasPhase = named(item(kPhaseItem));
    // A row is written only with its delayed phase, as the Phase Delays
    // screen uses no row without one: a row that names a stage or a delay
    // but no phase is not written, and said. One that names nothing (a
    // delay of 0 or none aside) is the empty row, and says nothing.
    if (!hasPhase) {
      const bool delayGiven =
          item(kDelayItem) && *item(kDelayItem) != 0 && *item(kDelayItem) != CDPhaseDelays::kNone;
      const bool namesSomething = named(item(kFromItem)) || named(item(kToItem)) || delayGiven ||
                                  !records.phaseRefusals.empty() || !records.delayRefusals.empty();
      if (!namesSomething) continue;
      for (const HeldRefusal& refusal : records.phaseRefusals) ReportHeldRefusal(refusal, notImported);
      if (records.phaseRefusals.empty()) {
        const QuotedRecord& quoted = records.phaseRecord ? *records.phaseRecord : records.first;
        AddErrorWith(kPimDelayRowWithoutPhase,
                     {quoted.screenText, quoted.keyword, quoted.written, QString::number(row)});
      }
      for (const HeldRefusal& refusal : records.delayRefusals) ReportHeldRefusal(refusal, notImported);
      continue;
    }
    // A row that holds a phase back is written with the delay its records
    // give, never with one they do not.
    if (!item(kDelayItem)) {
      if (records.delayRefusals.empty()) {
        QString delayKeyword = records.first.keyword.trimmed();
        if (!delayKeyword.isEmpty()) delayKeyword.back() = QChar(u'0' + kDelayItem);
        AddErrorWith(kPimNoValueNotImported, {records.first.screenText, records.first.keyword,
                                              records.first.written, subject, delayKeyword});
      }
      for (const HeldRefusal& refusal : records.phaseRefusals) ReportHeldRefusal(refusal, QString());
      for (const HeldRefusal& refusal : records.delayRefusals) ReportHeldRefusal(refusal, notImported);
      continue;
    }
    for (const HeldRefusal& refusal : records.phaseRefusals) ReportHeldRefusal(refusal, QString());
    for (const HeldRefusal& refusal : records.delayRefusals) ReportHeldRefusal(refusal, QString());
    delays->SetDelayPhase(at, *item(kPhaseItem));
    if (item(kFromItem)) delays->SetFromStage(at, *item(kFromItem));
    if (item(kToItem)) delays->SetToStage(at, *item(kToItem));
    delays->SetDelay(at, *item(kDelayItem));
  }
  m_delayRows.clear();
}

// ---------------------------------------------------------------- phases in stages

void CPimImport::Screen180import(const QString& keyword, const QString& value) {
  if (!m_pStages) {
    ReportMissingObject("Stage or Stream", "Screen180import");
    ReportScreenError("0180 to 195", keyword, value);
    return;
  }
  const bool runs = keyword.contains(QLatin1String("PHI"));
  if (!runs && !keyword.contains(QLatin1String("FIX"))) return;
  const int phase = PhaseFromHexDigit(keyword, 1);
  int stage = HexDigitFromRight(keyword, 2);
  if (phase == kNoIndex || stage == kNoIndex || !IsSet(value)) return;
  if (StartsHighStage(keyword)) stage += kHighStageOffset;
  CDStage* target = stage < m_nStages ? StageAt(stage) : nullptr;
  if (!target) return;
  if (runs)
    target->SetPhase(static_cast<std::uint8_t>(phase), kYes);
  else
    target->SetFixedPhase(static_cast<std::uint8_t>(phase), kYes);
}

// ---------------------------------------------------------------- stage windows

void CPimImport::Screen200import(const QString& keyword, const QString& value) {
  if (!m_pStages) {
    ReportMissingObject("Stage or Stream", "Screen200import");
    ReportScreenError("0200", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("WINDOW")) || !IsSet(value)) return;
  const int stage = HexDigitFromRight(keyword, 2);
  CDStage* target = stage < m_nStages ? StageAt(stage) : nullptr;
  if (target && Accepts(keyword, value)) target->SetWindowTime(ParseByte(value));
}

// ---------------------------------------------------------------- handset ranges

void CPimImport::Screen201import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  CDPhaseCom* common = CDPhaseCom::GetInstance();
  if (!common) {
    ReportMissingObject("CDPhaseCom", "Screen201import");
    ReportScreenError("0201", keyword, value);
    return;
  }
  for (const RangeRow& row : kRangeRows) {
    if (!keyword.contains(QLatin1String(row.keyword))) continue;
    const auto end = [&row](bool low) {
      return QStringLiteral("0201 %1 %2").arg(int(row.limits)).arg(low ? u'L' : u'H');
    };
    const Limits limits = row.limits;
    const DeferredCheck check = [limits] { return PairFault(limits); };
    if (row.set) {
      if (Accepts(keyword, value))
        StoreLimit(
            keyword, value, end(row.lowEnd), end(!row.lowEnd), [common, row] { return (common->*row.get)(); },
            [common, row](std::uint8_t v) { (common->*row.set)(v); }, ParseByte(value), check);
    } else if (m_pSiteData && m_pSiteData->GetNBTCLFReqd() != 0) {
      // The CLF group offsets only once the site file has asked for CLF.
      if (CDClfPlans* plans = CDClfPlans::GetInstance()) {
        std::uint8_t& field = plans->*row.clf;
        if (Accepts(keyword, value))
          StoreLimit(
              keyword, value, end(row.lowEnd), end(!row.lowEnd), [&field] { return field; },
              [&field](std::uint8_t v) { field = v; }, ParseByte(value), check);
      } else {
        ReportScreenError("0201", keyword, value);
      }
    }
    return;
  }
}

void CPimImport::Screen205import(const QString& keyword, const QString& value) {
  if (!IsSet(value) || !m_pSiteData || m_pSiteData->GetNBTCLFReqd() == 0) return;
  CDClfPlans* plans = CDClfPlans::GetInstance();
  if (!plans) {
    ReportScreenError("0205", keyword, value);
    return;
  }
  for (const OffsetRow& row : kOffsetRows) {
    if (keyword.contains(QLatin1String(row.keyword))) {
      std::uint8_t& field = plans->*row.field;
      if (Accepts(keyword, value))
        StoreLimit(
            keyword, value, row.lowEnd ? QStringLiteral("0205 L") : QStringLiteral("0205 H"),
            row.lowEnd ? QStringLiteral("0205 H") : QStringLiteral("0205 L"), [&field] { return field; },
            [&field](std::uint8_t v) { field = v; }, ParseByte(value), [] { return OffsetLimitsFault(); });
      return;
    }
  }
}

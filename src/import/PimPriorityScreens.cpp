#include "datamodel/Phase.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/SiteData.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/HurryCall.h"
#include "import/PimImport.h"

// Hurry-call, priority and emergency-vehicle screens of a Pim site file: the
// two hurry call units with their inputs, times and handset limits (screen
// 520), the eight priority and emergency vehicle units (810 to 830), the
// allowed and enforced demands (840, 850) and the four priority time sets
// (860 to 930). Screen 520 counts only on a site that requires hurry call,
// the others only on one that requires bus priority or emergency vehicles.
//
// Keywords carry their indexes as hexadecimal digits counted from their
// right-hand end: d1 the last, d2 the one before, and so on.

namespace {

// Usage kind of the hurry call's call, cancel and confirm lines.
constexpr int kHurryCallLine = 5;
constexpr char kInputLine = 'I';
constexpr char kOutputLine = 'O';
// The Pim editor knows two hurry call units, fields 0 to 6 each.
constexpr int kHurryCallUnits = 2;
constexpr int kHurryCallFields = 7;
// Limit pairs: entry 0 the maximum, entry 1 the minimum.
constexpr std::size_t kMaximum = 0;
constexpr std::size_t kMinimum = 1;
constexpr int kPriorityUnits = static_cast<int>(CDPriorityEmergency::kUnits);
// Demand sets of a unit, and the priority time sets.
constexpr int kSets = 4;
// A phase column is one hexadecimal digit.
constexpr int kPhaseColumns = 16;
constexpr std::uint8_t kAllowedInVa = CDAllowedEnforcedDemands::kAllowed;
constexpr std::uint8_t kPhaseDemanded = CDAllowedEnforcedDemands::kEnforced;
constexpr std::uint8_t kOn = 1;

// "With a one": the value holds the digit 1.
bool HoldsOne(const QString& value) { return value.contains(u'1'); }

// The screen's header record, counted by the main loop; the priority
// screens never report it.
bool IsScreenHeader(const QString& keyword) { return keyword.contains(QLatin1String("DUMMYHDR")); }

bool PriorityRequired(const CDSiteData* site) { return site && (site->GetBPReqd() || site->GetEVReqd()); }

// Stores the value when the index lies inside the array.
void StoreEntry(ByteArray& array, std::size_t index, std::uint8_t value) {
  if (index < array.size()) array[index] = value;
}

// A hurry call limit: its keyword, its pair and the entry it fills.
struct HurryCallLimit {
  const char* keyword;
  ByteArray CDHurryCall::*limits;
  std::size_t entry;
};
const HurryCallLimit kHurryCallLimits[] = {
    {"HCDELMAX", &CDHurryCall::m_delayLimits, kMaximum},
    {"HCDELMIN", &CDHurryCall::m_delayLimits, kMinimum},
    {"HCHLDMAX", &CDHurryCall::m_holdLimits, kMaximum},
    {"HCHLDMIN", &CDHurryCall::m_holdLimits, kMinimum},
    {"HCPRVMAX", &CDHurryCall::m_preventLimits, kMaximum},
    {"HCPRVMIN", &CDHurryCall::m_preventLimits, kMinimum},
};

// Screen 820: which unit property a keyword's flag sets; the demand-set
// flags come four in a row, set 0 first.
struct DemandSetFlag {
  const char* keyword;
  CDPriorityEmergency::Property firstSet;
  bool perSet;
};
const DemandSetFlag kDemandSetFlags[] = {
    {"EMVPRI", CDPriorityEmergency::kDemandSet0, true},
    {"REVDMD", CDPriorityEmergency::kRevDemandSet0, true},
    {"INHTIM", CDPriorityEmergency::kInhibitTimerSet0, true},
    {"BUSDFM", CDPriorityEmergency::kDFMSelfReset, false},
};

// Screens 860 to 920: the per-unit times of a priority time set.
struct TimeSetTime {
  const char* keyword;
  int (CDPriorityTimeSets::*setter)(std::uint8_t unit, std::uint8_t value);
};
const TimeSetTime kTimeSetTimes[] = {
    {"DEC", &CDPriorityTimeSets::SetExtDec},
    {"INT", &CDPriorityTimeSets::SetExtInt},
    {"MAX", &CDPriorityTimeSets::SetMaxGrn},
    {"INH", &CDPriorityTimeSets::SetInhibit},
};

}  // namespace

// ---------------------------------------------------------------- hurry call

void CPimImport::Screen520import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || !m_pSiteData->GetHCReqd()) return;
  CDHurryCall* hurryCall = CDHurryCall::GetInstance();
  if (!hurryCall) {
    ReportMissingObject("CDHurryCall", "Screen520import");
    ReportScreenError("0520", keyword, value);
    return;
  }
  const bool set = IsSet(value);
  if (keyword.contains(QLatin1String("HURCAL"))) {
    const int unit = HexDigitFromRight(keyword, 2);
    const int field = HexDigitFromRight(keyword, 1);
    // The Pim editor's units past the second have no counterpart.
    if (unit >= kHurryCallUnits) return;
    if (field >= kHurryCallFields) {
      KeywordIndexesIn(keyword, value, {{"field", field, 0, kHurryCallFields - 1}});
      return;
    }
    const auto entry = static_cast<std::size_t>(unit);
    const auto inputName = [&](bool (CDHurryCall::*store)(std::uint8_t, const QString&), char letter) {
      const QString name = StripDots(value);
      if (name.isEmpty()) return;
      // A name the hurry call cannot keep gets no I/O line either.
      if (!(hurryCall->*store)(static_cast<std::uint8_t>(unit), name)) {
        ReportScreenError("0520", keyword, value);
        return;
      }
      AddSignalName(name, kHurryCallLine, unit, letter, false);
    };
    // A stage or time the screen refuses leaves the unit's as it was.
    const auto store = [&](ByteArray& array) {
      if (set && Accepts(keyword, value)) StoreEntry(array, entry, ParseByte(value));
    };
    switch (field) {
      case 0: store(hurryCall->m_stage); break;
      case 1: inputName(&CDHurryCall::SetCallInput, kInputLine); break;
      case 2: inputName(&CDHurryCall::SetCancelInput, kInputLine); break;
      case 3: inputName(&CDHurryCall::SetConfirmInput, kOutputLine); break;
      case 4: store(hurryCall->m_delay); break;
      case 5: store(hurryCall->m_hold); break;
      case 6: store(hurryCall->m_prevent); break;
      default: break;
    }
    return;
  }
  if (!set) return;
  for (const HurryCallLimit& limit : kHurryCallLimits) {
    if (keyword.contains(QLatin1String(limit.keyword))) {
      if (!Accepts(keyword, value)) return;
      // An end of the pair, whose minimum may not lie above its maximum:
      // checked once the file is read, as every pair of limits.
      ByteArray& limits = hurryCall->*limit.limits;
      const std::size_t entry = limit.entry;
      const bool lowEnd = entry == kMinimum;
      const QString pair = QString::fromLatin1(limit.keyword).left(5);  // HCDEL, HCHLD, HCPRV
      const auto end = [&pair](bool low) {
        return QStringLiteral("0520 %1 %2").arg(pair).arg(low ? u'L' : u'H');
      };
      const auto held = [&limits](std::size_t at) -> long long {
        return at < limits.size() ? limits[at] : (at == kMaximum ? CDHurryCall::kTimeRange.high : 0);
      };
      StoreLimit(
          keyword, value, end(lowEnd), end(!lowEnd), [held, entry] { return std::uint8_t(held(entry)); },
          [&limits, entry](std::uint8_t v) { StoreEntry(limits, entry, v); }, ParseByte(value),
          [held] {
            const long long min = held(kMinimum);
            const long long max = held(kMaximum);
            return CrossedLimits(CDHurryCall::LimitsInOrder(min, max), QString::number(min),
                                 QString::number(max));
          });
      return;
    }
  }
}

// ---------------------------------------------------------------- priority and emergency vehicle units

void CPimImport::Screen810import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  if (!units) {
    ReportMissingObject("CDPriorityEmergency", "Screen810import");
    ReportScreenError("810", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("EVDATA")) || !IsSet(value)) return;
  // Units past the last one are ignored by the setters, so their values are
  // not checked.
  const int unit = HexDigitFromRight(keyword, 2);
  const bool stored = unit < static_cast<int>(CDPriorityEmergency::kUnits);
  switch (HexDigitFromRight(keyword, 1)) {
    case 0: units->SetUnitType(unit, value.contains(u'B') ? 0 : 1); break;
    case 1:
      // A letter past the junction's phases is refused; a value that holds
      // no letter names no phase.
      if (stored && Accepts(keyword, value))
        units->SetUnitPhase(unit, static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value)));
      break;
    case 2:
      if (stored && Accepts(keyword, value)) units->SetUnitDFMTime(unit, ParseByte(value));
      break;
    case 3:
      if (stored && Accepts(keyword, value)) units->SetUnitGapTime(unit, ParseByte(value));
      break;
    default:
      KeywordIndexesIn(keyword, value,
                       {{"unit", unit, 0, 15}, {"item", HexDigitFromRight(keyword, 1), 0, 3}});
      break;
  }
}

void CPimImport::Screen815import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  if (!units) {
    ReportMissingObject("CDPriorityEmergency", "Screen815import");
    ReportScreenError("815", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const std::uint8_t time = ParseByte(value);
  if (keyword.contains(QLatin1String("FPD1"))) {
    const int unit = HexDigitFromRight(keyword, 2);
    const int delay = HexDigitFromRight(keyword, 1);
    if (delay != 0 && delay != 1) {
      KeywordIndexesIn(keyword, value, {{"unit", unit, 0, 15}, {"delay", delay, 0, 1}});
      return;
    }
    if (unit >= kPriorityUnits || !Accepts(keyword, value)) return;
    if (delay == 0)
      units->Set1stPriDelay(static_cast<std::uint8_t>(unit), time);
    else
      units->Set2ndPriDelay(static_cast<std::uint8_t>(unit), time);
  } else {
    // The delay limits: each record an end of the first or the second pair,
    // whose order is checked once the file is read, as the priority delays
    // screen checks it.
    const struct {
      const char* keyword;
      bool first, lowEnd;
      std::uint8_t (CDPriorityEmergency::*get)() const;
      void (CDPriorityEmergency::*set)(std::uint8_t);
    } limits[] = {
        {"PDLM000", true, false, &CDPriorityEmergency::Get1stPriDelayMax,
         &CDPriorityEmergency::Set1stPriDelayMax},
        {"PDLM001", true, true, &CDPriorityEmergency::Get1stPriDelayMin,
         &CDPriorityEmergency::Set1stPriDelayMin},
        {"PDLM010", false, false, &CDPriorityEmergency::Get2ndPriDelayMax,
         &CDPriorityEmergency::Set2ndPriDelayMax},
        {"PDLM011", false, true, &CDPriorityEmergency::Get2ndPriDelayMin,
         &CDPriorityEmergency::Set2ndPriDelayMin},
    };
    for (const auto& limit : limits) {
      if (!keyword.contains(QLatin1String(limit.keyword))) continue;
      if (!Accepts(keyword, value)) return;
      const bool first = limit.first;
      const auto get = limit.get;
      const auto set = limit.set;
      const auto end = [first](bool low) {
        return QStringLiteral("0815 %1 %2").arg(first ? 1 : 2).arg(low ? u'L' : u'H');
      };
      StoreLimit(
          keyword, value, end(limit.lowEnd), end(!limit.lowEnd), [units, get] { return (units->*get)(); },
          [units, set](std::uint8_t v) { (units->*set)(v); }, time,
          [units, first] {
            const long long min = first ? units->Get1stPriDelayMin() : units->Get2ndPriDelayMin();
            const long long max = first ? units->Get1stPriDelayMax() : units->Get2ndPriDelayMax();
            return CrossedLimits(CDPriorityEmergency::LimitsInOrder(min, max), QString::number(min),
                                 QString::number(max));
          });
      return;
    }
  }
}

void CPimImport::Screen820import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  if (IsScreenHeader(keyword)) return;
  if (!units) {
    ReportMissingObject("CDPriorityEmergency", "Screen820import");
    ReportScreenError("820", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const int unit = HexDigitFromRight(keyword, 2);
  const int set = HexDigitFromRight(keyword, 1);
  if (!KeywordIndexesIn(keyword, value, {{"unit", unit, 0, kPriorityUnits - 1}, {"set", set, 0, kSets - 1}}))
    return;
  // The file gives every flag: a value with a one sets it, any other clears
  // it. A new unit demands in every set, so a "0" left unstored would import
  // a unit the site file takes out of a set as demanding in it.
  const std::uint8_t flagValue = HoldsOne(value) ? kOn : 0;
  for (const DemandSetFlag& flag : kDemandSetFlags) {
    if (keyword.contains(QLatin1String(flag.keyword))) {
      const int property = flag.firstSet + (flag.perSet ? set : 0);
      units->SetUnitProperty(static_cast<CDPriorityEmergency::Property>(property), unit, flagValue);
      return;
    }
  }
}

void CPimImport::Screen830import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  CDPriorityEmergency* units = CDPriorityEmergency::GetInstance();
  if (IsScreenHeader(keyword)) return;
  if (!units) {
    ReportMissingObject("CDPriorityEmergency", "Screen830import");
    ReportScreenError("830", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const int unit = HexDigitFromRight(keyword, 2);
  const int row = HexDigitFromRight(keyword, 1);
  if (!KeywordIndexesIn(keyword, value,
                        {{"unit", unit, 0, kPriorityUnits - 1}, {"unit", row, 0, kPriorityUnits - 1}}))
    return;
  if (!HoldsOne(value)) return;
  const auto r = static_cast<std::uint8_t>(row);
  const auto u = static_cast<std::uint8_t>(unit);
  if (keyword.contains(QLatin1String("PRINH")))
    units->SetUnitInhibited(r, u, kOn);
  else if (keyword.contains(QLatin1String("ASSPU")))
    units->SetUnitAssociated(r, u, kOn);
}

// ---------------------------------------------------------------- allowed and enforced demands

void CPimImport::Screen840import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  CDAllowedEnforcedDemands* demands = CDAllowedEnforcedDemands::GetInstance();
  if (IsScreenHeader(keyword)) return;
  if (!demands) {
    ReportMissingObject("CDAllowedEnforcedDemands", "Screen840import");
    ReportScreenError("840", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const int unit = HexDigitFromRight(keyword, 2);
  const int phase = HexDigitFromRight(keyword, 1);
  if (!KeywordIndexesIn(keyword, value,
                        {{"unit", unit, 0, static_cast<int>(CDAllowedEnforcedDemands::kUnits) - 1},
                         {"phase digit", phase, 0, kPhaseColumns - 1}}))
    return;
  if (!HoldsOne(value)) return;
  // A phase past the junction's is no cell of the matrix and is ignored.
  if (keyword.contains(QLatin1String("ALWDVA")))
    demands->SetAt(unit, phase, kAllowedInVa);
  else if (keyword.contains(QLatin1String("PHDMD")))
    demands->SetAt(unit, phase, kPhaseDemanded);
}

// ---------------------------------------------------------------- priority time sets

void CPimImport::Screen860import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  // New makes the four sets on first use; each is then reached by its number.
  const CDPriorityTimeSets* made = CDPriorityTimeSets::New();
  if (IsScreenHeader(keyword)) return;
  if (!made) {
    ReportMissingObject("CDPriorityTimeSets", "Screen860import");
    ReportScreenError("860+", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const int unit = HexDigitFromRight(keyword, 2);
  const int number = HexDigitFromRight(keyword, 6);
  if (!KeywordIndexesIn(keyword, value,
                        {{"set", number, 0, kSets - 1},
                         {"unit", unit, 0, static_cast<int>(CDPriorityTimeSets::kUnits) - 1}}))
    return;
  CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(number);
  if (!set) {
    ReportScreenError("860+", keyword, value);
    return;
  }
  const std::uint8_t time = ParseByte(value);
  for (const TimeSetTime& row : kTimeSetTimes) {
    if (keyword.contains(QLatin1String(row.keyword))) {
      if (Accepts(keyword, value)) (set->*row.setter)(static_cast<std::uint8_t>(unit), time);
      return;
    }
  }
  // A phase past the junction's is no cell of the matrix and is ignored.
  if (keyword.contains(QLatin1String("CMP")) && Accepts(keyword, value))
    set->SetAt(unit, HexDigitFromRight(keyword, 1), time);
}

void CPimImport::Screen870import(const QString& keyword, const QString& value) {
  if (!PriorityRequired(m_pSiteData)) return;
  const CDPriorityTimeSets* made = CDPriorityTimeSets::New();
  if (IsScreenHeader(keyword)) return;
  if (!made) {
    ReportMissingObject("CDPriorityTimeSets", "Screen870import");
    ReportScreenError("870+", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  const int unit = HexDigitFromRight(keyword, 2);
  const int number = HexDigitFromRight(keyword, 6);
  const int phase = HexDigitFromRight(keyword, 1);
  if (!KeywordIndexesIn(keyword, value,
                        {{"set", number, 0, kSets - 1},
                         {"unit", unit, 0, static_cast<int>(CDPriorityTimeSets::kUnits) - 1},
                         {"phase digit", phase, 0, kPhaseColumns - 1}}))
    return;
  CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(number);
  if (!set) {
    ReportScreenError("870+", keyword, value);
    return;
  }
  if (keyword.contains(QLatin1String("CMP")) && Accepts(keyword, value))
    set->SetAt(unit, phase, ParseByte(value));
}

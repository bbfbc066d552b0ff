/*
 * Reads the priority unit, time set and demand data and lays it out as byte and word arrays
 * indexed by unit. An operation clears its shared static array first, then tests the type, the
 * need for priority and the data objects it reads, so an early return hands back an empty item. A
 * value that cannot be encoded costs only its own entry, which stays 0 beside an error line made
 * by the CTCommon helpers. Operations of the same element type share one array, so a caller must
 * use or copy a result before asking for the next.
 */
#include "translation/BusandEv.h"

#include <new>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/SiteData.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoIoData = 41546;       // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;   // "Input Name %s does not exist in Input Output object"
constexpr int kTimeSetNumber = 41563;  // "set %d,"
// "Priority - Allowed and Enforced Demands", offered from complexity High on.
constexpr std::uint16_t kAllowedEnforcedScreen = 47;

// Marks a flag as on in items that spend a whole byte on it.
constexpr std::uint8_t kSet = 0xFF;

// Missing site data counts as no priority required, so the items are then left empty without a
// report.
bool PriorityRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && (site->GetEVReqd() || site->GetBPReqd());
}

// Reports a type number the calling method does not handle. The caller has already cleared its
// array and returns it empty.
void DefaultCase(const char* method) {
  ShowDeveloperText(QStringLiteral("CTBusandEv::%1 - Error Default switch case").arg(QLatin1String(method)));
}

// The priority units, or the missing-screens warning of the item.
const CDPriorityEmergency* PriorityUnits(unsigned itemId) {
  const CDPriorityEmergency* units = CDPriorityEmergency::GetPointer();
  if (!units) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return units;
}

// Without the general configuration the answer is false, so callers take the path for older
// firmware.
bool FirmwareFromKX513Issue1() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1);
}

}  // namespace

// Creates the object on first use. A failed allocation gives null rather than an exception, so
// callers must test the pointer; the next call tries again.
CTBusandEv* CTBusandEv::GetInstance() {
  if (!s_instance) {
    try {
      s_instance = new CTBusandEv();
    } catch (const std::bad_alloc&) {
      s_instance = nullptr;
    }
  }
  return s_instance;
}

// Clearing the pointer lets GetInstance build a new object later. Pointers handed out before
// become invalid, but the result arrays are static and outlive the object.
void CTBusandEv::DeleteInstance() {
  delete s_instance;
  s_instance = nullptr;
}

ByteArray& CTBusandEv::GetandSetPriMaxInhExtTimes(unsigned itemId, int type) {
  s_bytes.clear();
  // The type is tested before the need for priority, so a wrong number is reported even on a site
  // without priority.
  if (type < 0 || type > 2) {
    DefaultCase("GetandSetPriMaxInhExtTimes");
    return s_bytes;
  }
  if (!PriorityRequired()) return s_bytes;
  // The item is built in a local array and moved to s_bytes only at the end. A time set missing
  // halfway therefore gives an empty item, not a partly filled one.
  ByteArray bytes(kUnits * kTimeSets, 0);
  for (int i = 0; i < kTimeSets; ++i) {
    const CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(i);
    if (!set) {
      // The warning names the time set counted from 1, so index 0 is reported as set 1.
      CTTranslate::AddWarningText(GetItemIdDescription(itemId) + u' ' +
                                  StringTable::Instance().Format(kTimeSetNumber, {i + 1}) + u' ' +
                                  LoadText(kScreensNotVisited));
      return s_bytes;
    }
    for (std::uint8_t j = 0; j < kUnits; ++j) {
      std::uint8_t value = 0;
      switch (type) {
        case 0: value = set->GetMaxGrn(j); break;
        case 1: value = set->GetInhibit(j); break;
        default:
          // An extension that does not fit the time byte is reported by EncodeTime and sent as 0;
          // the other units and sets are still built.
          value = EncodeTime(ItemSetUnit(itemId, i, j), set->GetExtInt(j), set->GetExtDec(j)).value_or(0);
          break;
      }
      // The four sets of a unit lie side by side, so the factor 4 is kTimeSets: unit 2 of set 3
      // goes to byte 11.
      bytes[4 * j + i] = value;
    }
  }
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTBusandEv::GetandSetPriDemands(unsigned itemId, int type) {
  s_bytes.clear();
  // Holds the property of set 0. The loop adds the set number to it, so the four properties of
  // each group must stay consecutive in the enumeration.
  CDPriorityEmergency::Property first;
  switch (type) {
    case 7: first = CDPriorityEmergency::kDemandSet0; break;
    case 8: first = CDPriorityEmergency::kRevDemandSet0; break;
    case 9: first = CDPriorityEmergency::kInhibitTimerSet0; break;
    default: DefaultCase("GetandSetPriDemands"); return s_bytes;
  }
  if (!PriorityRequired()) return s_bytes;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return s_bytes;
  s_bytes.assign(kUnits * kTimeSets, 0);
  for (int j = 0; j < kUnits; ++j)
    for (int s = 0; s < kTimeSets; ++s)
      if (units->GetUnitProperty(static_cast<CDPriorityEmergency::Property>(first + s), j))
        s_bytes[4 * j + s] = kSet;
  return s_bytes;
}

ByteArray& CTBusandEv::GetandSetPriCompTimes(unsigned itemId) {
  s_bytes.clear();
  if (!PriorityRequired()) return s_bytes;
  const int phases = CDPhases::NumPhases();
  // Sized by the junction's phases, unlike the fixed 32 bytes of the other time set items; no
  // phases give an empty array.
  ByteArray bytes(std::size_t(phases) * kUnits * kTimeSets, 0);
  for (int i = 0; i < kTimeSets; ++i) {
    const CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(i);
    if (!set) {
      CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
      return s_bytes;
    }
    for (int k = 0; k < phases; ++k)
      for (int j = 0; j < kUnits; ++j) {
        const int cell = set->GetAt(j, k);
        // One phase takes 32 bytes, kUnits times kTimeSets, so phase 1, unit 2, set 3 is byte 43.
        // A negative cell holds no time and is sent as 0.
        bytes[32 * k + 4 * j + i] = cell < 0 ? 0 : static_cast<std::uint8_t>(cell);
      }
  }
  s_bytes = std::move(bytes);
  return s_bytes;
}

ByteArray& CTBusandEv::GetandSetPriTimes(unsigned itemId, int type) {
  s_bytes.clear();
  if (type < 0 || type > 6) {
    DefaultCase("GetandSetPriTimes");
    return s_bytes;
  }
  if (!PriorityRequired()) return s_bytes;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return s_bytes;
  // Read once before the loop because it decides both the accepted range and the encoding of the
  // self-reset for all eight units.
  const bool selfResetAsIs = FirmwareFromKX513Issue1();
  s_bytes.assign(kUnits, 0);
  for (std::uint8_t j = 0; j < kUnits; ++j) {
    std::uint8_t value = 0;
    switch (type) {
      case 0: value = units->GetUnitDFMTime(j); break;
      case 1: value = units->GetUnitGapTime(j); break;
      case 2: {
        // Before KX513 issue 1 a self-reset is on or off; a count there,
        // which the priority units screen refuses, is an error line and 0.
        const std::uint8_t reset = units->GetUnitDFMSelfReset(j);
        if (!CTCommon::SendableIn(CTCommon::ItemUnit(itemId, j), reset,
                                  CDPriorityEmergency::SelfResetRange(selfResetAsIs)))
          break;
        // From KX513 issue 1 the stored number is sent unchanged; before it, anything but 0
        // becomes 0xFF.
        value = selfResetAsIs ? reset : (reset ? kSet : 0);
        break;
      }
      case 3: value = units->Get1stPriDelay(j); break;
      case 4: value = units->Get2ndPriDelay(j); break;
      default:
        // Byte j: bit i for each unit i whose row of the matrix marks unit j.
        for (std::uint8_t i = 0; i < kUnits; ++i) {
          // The matrix is read by column: i is the row's unit and j the byte being built. If rows
          // 0 and 3 mark unit 5, byte 5 becomes 1 + 8 = 9.
          const std::uint8_t cell =
              type == 5 ? units->GetUnitInhibited(i, j) : units->GetUnitAssociated(i, j);
          if (cell) value |= static_cast<std::uint8_t>(1u << i);
        }
        break;
    }
    s_bytes[j] = value;
  }
  return s_bytes;
}

UIntArray& CTBusandEv::GetandSetPriPhases(unsigned itemId) {
  s_dwords.clear();
  if (!PriorityRequired()) return s_dwords;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return s_dwords;
  s_dwords.assign(kUnits, 0);
  // A phase the screen does not offer (past the junction's phases, from a
  // file edited by hand) is an error line and no bit.
  const ValueRange range = CDPriorityEmergency::UnitPhaseRange(CDPhases::NumPhases());
  for (int i = 0; i < kUnits; ++i) {
    const std::uint8_t phase = units->GetUnitPhase(i);
    // The none value is tested first, so a unit without a phase keeps 0 and makes no error line.
    // Phase 3 gives 1 << 3 = 8.
    if (!range.IsNone(phase) && CTCommon::SendableIn(CTCommon::ItemUnit(itemId, i), phase, range))
      s_dwords[i] = CTCommon::MaskBit(CTCommon::ItemUnit(itemId, i), phase).value_or(0);
  }
  return s_dwords;
}

UIntArray& CTBusandEv::GetandSetAllowEnforceDems(unsigned itemId, int type) {
  s_dwords.clear();
  if (type != 0 && type != 1) {
    DefaultCase("GetandSetAllowEnforceDems");
    return s_dwords;
  }
  if (!PriorityRequired()) return s_dwords;
  CDAllowedEnforcedDemands* demands = CDAllowedEnforcedDemands::GetPointer();
  if (!demands) {
    CTTranslate::ReportScreensNotVisited(itemId, {kAllowedEnforcedScreen});
    return s_dwords;
  }
  s_dwords.assign(kUnits, 0);
  for (int i = 0; i < kUnits; ++i)
    for (int k = 0; k < 32; ++k) {
      const int cell = demands->GetAt(i, k);
      // Type 0 takes any positive cell, type 1 only the enforced ones. Cells 1 and 4 chosen for a
      // unit give the word 2 + 16 = 18.
      const bool set = type == 0 ? cell > 0 : cell == CDAllowedEnforcedDemands::kEnforced;
      if (set) s_dwords[i] |= std::uint32_t{1} << k;
    }
  return s_dwords;
}

std::optional<CTBusandEv::UnitCounts> CTBusandEv::CountUnits(unsigned itemId) {
  if (!PriorityRequired()) return std::nullopt;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return std::nullopt;
  // Only the presence of the I/O data is tested here; the counts themselves come from the priority
  // units.
  if (!CDInputsOutputs::GetPointer()) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    return std::nullopt;
  }
  // Trailing units without an input name are dropped, but an unnamed unit below a named one still
  // counts. Names on units 0 and 2 alone give three units; no names give both counts 0, which is
  // still a result and not nullopt.
  int unit = kUnits - 1;
  while (unit >= 0 && units->GetInputName(static_cast<std::uint8_t>(unit)).isEmpty()) --unit;
  UnitCounts counts;
  for (; unit >= 0; --unit) {
    if (units->GetUnitType(unit))
      ++counts.emergency;
    else
      ++counts.priority;
  }
  return counts;
}

ByteArray& CTBusandEv::GetandSetPvDelayRange(unsigned itemId, int type) {
  s_bytes.clear();
  if (type != 14 && type != 15) {
    DefaultCase("GetandSetPvDelayRange");
    return s_bytes;
  }
  // The counts are not used. The call applies the shared tests and their reports, and its success
  // guarantees that the pointer dereferenced next is not null.
  if (!CountUnits(itemId)) return s_bytes;
  const CDPriorityEmergency& units = *CDPriorityEmergency::GetPointer();
  // The maximum goes first and the minimum second; the check below relies on that order.
  if (type == 14)
    s_bytes = {units.Get1stPriDelayMax(), units.Get1stPriDelayMin()};
  else
    s_bytes = {units.Get2ndPriDelayMax(), units.Get2ndPriDelayMin()};
  // A minimum above its maximum, which the priority delays screen refuses, is
  // one line naming both limits and a 0 byte.
  if (!CDPriorityEmergency::LimitsInOrder(s_bytes[1], s_bytes[0])) {
    CTCommon::ReportCrossedLimits(CTCommon::ItemLimit(itemId, false), s_bytes[1], s_bytes[0]);
    s_bytes[1] = 0;
  }
  return s_bytes;
}

ByteArray& CTBusandEv::GetandSetNumPri(unsigned itemId, int type) {
  s_bytes.clear();
  if (type < 10 || type > 13) {
    DefaultCase("GetandSetNumPri");
    return s_bytes;
  }
  const std::optional<UnitCounts> counts = CountUnits(itemId);
  if (!counts) return s_bytes;
  const int p = counts->priority;
  const int all = p + counts->emergency;
  // In the order of types 10 to 13. Five priority and one emergency unit give 5, 4, 6 and 5.
  const int values[] = {p, p - 1, all, all - 1};
  // An 8-bit item: no unit at all gives 255 as the last unit.
  s_bytes = {static_cast<std::uint8_t>(values[type - 10])};
  return s_bytes;
}

ByteArray& CTBusandEv::GetandSetPriRangeLimits(unsigned itemId) {
  s_bytes.clear();
  const std::optional<UnitCounts> counts = CountUnits(itemId);
  if (!counts) return s_bytes;
  const int all = counts->priority + counts->emergency;
  // Without this case the last unit number would be -1 and wrap to 255. Six units give 5 and 0.
  if (all == 0)
    s_bytes = {0, 1};
  else
    s_bytes = {static_cast<std::uint8_t>(all - 1), 0};
  return s_bytes;
}

WordArray& CTBusandEv::GetandSetPriInputs(unsigned itemId) {
  s_words.clear();
  WordArray defaults;
  if (const CTDefaults* file = CTDefaults::GetInstance()) file->GetDefaultWords(itemId, defaults);
  // Both default words are needed, since the choice between them comes later. This test precedes
  // the one for priority, so a short entry is reported even when priority is not required; a
  // missing defaults file adds no line here.
  if (defaults.size() < 2) {
    if (!CTDefaults::IsFileMissing()) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return s_words;
  }
  if (!PriorityRequired()) return s_words;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return s_words;
  // The same word serves all units; one setting chooses which default it is.
  const std::uint16_t value = units->GetInputFromConditioning() ? defaults[1] : defaults[0];
  s_words.assign(2 * kUnits, 0);
  for (int i = 0; i < kUnits; ++i) {
    // Unit 3 puts 8 in word 6 and the chosen default in word 7.
    s_words[2 * i] = static_cast<std::uint16_t>(1u << i);
    s_words[2 * i + 1] = value;
  }
  return s_words;
}

WordArray& CTBusandEv::GetandSetPriDemandOrderInputs(unsigned itemId) {
  s_words.clear();
  WordArray defaults;
  if (const CTDefaults* file = CTDefaults::GetInstance()) file->GetDefaultWords(itemId, defaults);
  // The defaults file takes precedence; the built-in bases apply only when it has no word for this
  // item.
  const std::uint16_t base = !defaults.empty() ? defaults[0] : FirmwareFromKX513Issue1() ? 645 : 12;
  if (!PriorityRequired()) return s_words;
  const CDPriorityEmergency* units = PriorityUnits(itemId);
  if (!units) return s_words;
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    return s_words;
  }
  WordArray words(2 * kUnits, 0);
  std::size_t position = 0;
  for (std::uint8_t i = 0; i < kUnits; ++i) {
    const QString name = units->GetInputName(i);
    if (name.isEmpty()) {
      // A unit without an input keeps its place as two zero words.
      position += 2;
      continue;
    }
    const CDInOut* line = io->FindIOLine(name);
    if (!line) {
      // The unit takes no place: the next unit's words go where its would have.
      CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {name}));
      continue;
    }
    words[position] = line->GetBitMask();
    // A port whose address cannot be formed leaves 0 here, while the mask before it stays.
    words[position + 1] = AddressWord(GetItemIdDescription(itemId), base, line->GetPort()).value_or(0);
    position += 2;
  }
  s_words = std::move(words);
  return s_words;
}

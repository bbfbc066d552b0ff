/*
 * Builds the data of the LRT items, one method per family of items, each picking its fields by a
 * kind or set number. The constructor works out how many units to send, and nearly every table is
 * sized from that count. Each builder empties its result array, asks Wanted whether the item
 * applies, reads the configuration objects and returns a reference to the array. That array is a
 * member shared by several builders, so a caller must use or copy a result before calling the next
 * one. An empty result means that there is nothing to send, while error texts and warnings go out
 * through CTTranslate on the way.
 */
#include "translation/LRT.h"

#include <array>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Streams.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "foundation/StringTable.h"
#include "translation/Defaults.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoIoData = 41546;      // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;  // "Input Name %s does not exist in Input Output object"
constexpr unsigned kModeItem = 926;   // every missing-data warning is titled "LRT Mode"
constexpr int kPhaseGroupsInStreams =
    42423;  // "Phases %s and %s selected for Phase Group %d are in different Streams.\r\n"
constexpr int kPhaseInOneGroup = 42424;  // "Phase %s has been selected for more than one Phase Group.\r\n"
// The address base for event inputs, used unless the item's default record holds exactly one word.
constexpr std::uint16_t kInputBase = 645;

// Reduces any non-zero entry to 1 so that callers can shift and combine it. An unreduced 2 shifted
// left by one would become 4 and set the neighbouring flag's bit.
std::uint8_t Flag(const ByteArray& bytes, int i) { return EntryOf(bytes, i) != 0 ? 1 : 0; }

// The event inputs, inverts and debounces in item order: prepare, advance,
// stopline presence, stopline cleared, cancel.
struct EventLists {
  // The three lists run in parallel: the same index in each is the same unit.
  const QStringList* names;
  const ByteArray* inverts;
  const ByteArray* debounces;
};
// The result holds pointers into data, so it must not outlive that object. The flag bytes and the
// input addresses both loop over this array, which keeps their event order the same.
std::array<EventLists, CTLRT::kEvents> EventsOf(const CDLRTData& data) {
  return {
      {{&data.m_prepareInputs, &data.m_prepareInverts, &data.m_prepareDebounces},
       {&data.m_advanceInputs, &data.m_advanceInverts, &data.m_advanceDebounces},
       {&data.m_stoplinePresenceInputs, &data.m_stoplinePresenceInverts, &data.m_stoplinePresenceDebounces},
       {&data.m_stoplineClearedInputs, &data.m_stoplineClearedInverts, &data.m_stoplineClearedDebounces},
       {&data.m_cancelInputs, &data.m_cancelInverts, &data.m_cancelDebounces}}};
}

// The time set list of a time set value item by its kind; null for another kind.
const ByteArray* TimeSetList(const CDLRTTimeSet& set, int kind) {
  switch (kind) {
    case 0: return &set.m_prepareDelays;
    case 1: return &set.m_advanceDelays;
    case 2: return &set.m_stoplinePresenceDelays;
    case 3: return &set.m_stoplineInfluencePeriods;
    case 4: return &set.m_stoplineClearedDelays;
    case 5: return &set.m_cancelDelays;
    case 6: return &set.m_cancelTimeouts;
    case 7: return &set.m_followInhibits;
    case 8: return &set.m_overlapWindows;
    case 9: return &set.m_overlapInhibits;
    default: return nullptr;
  }
}

// All eight time sets, or none (the list is missing or short).
bool TimeSets(std::array<CDLRTTimeSet*, CTLRT::kTimeSets>& sets) {
  // Stops at the first missing set, leaving later entries as the caller had them, so the array may
  // be used only after a true result.
  for (int t = 0; t < CTLRT::kTimeSets; ++t)
    if (!(sets[std::size_t(t)] = CDLRTTimeSet::GetAt(t))) return false;
  return true;
}

// All six steps, or none.
bool Steps(std::array<CDLRTStep*, CTLRT::kSteps>& steps) {
  for (int s = 0; s < CTLRT::kSteps; ++s)
    if (!(steps[std::size_t(s)] = CDLRTStep::GetAt(s))) return false;
  return true;
}

}  // namespace

CTLRT::CTLRT() {
  if (const CDLRTData* data = CDLRTData::GetPointer()) {
    bool any = false;
    // Runs through all units without stopping early, because the highest configured one counts.
    // With phases on units 0 and 2 only, m_lastUnit is 2 and m_unitCount is 3: unit 1 keeps its
    // place in each table, so that a unit's position always follows from its number. With no unit
    // configured the count is 0 and the per-unit tables come out empty.
    for (int unit = 0; unit < kUnits; ++unit)
      if (EntryOf(data->m_lrtPhases, unit, CDLRTData::kNotConfigured) != CDLRTData::kNotConfigured) {
        m_lastUnit = static_cast<std::uint8_t>(unit);
        any = true;
      }
    m_unitCount = any ? static_cast<std::uint8_t>(m_lastUnit + 1) : 0;
  }
}

// The gate in front of every builder: the firmware must be recent enough and the site must require
// LRT mode. Unsuitable firmware is refused silently. Missing site data is reported only on
// request, and only the kind 0 unit item asks, so the other items do not repeat the same error.
bool CTLRT::Wanted(unsigned itemId, bool reportMissingSite) const {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || !general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1)) return false;
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) {
    if (reportMissingSite) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return false;
  }
  return site->GetLRTModeRequired() != 0;
}

ByteArray& CTLRT::GetandSetLRTUnitData(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!Wanted(itemId, kind == 0)) return m_bytes;
  const CDLRTData* data = CDLRTData::GetPointer();
  if (!data) {
    if (kind == 0) CTTranslate::ReportItemWarning(kModeItem, kScreensNotVisited);
    return m_bytes;
  }
  switch (kind) {
    case 0: m_bytes = {m_lastUnit, 0}; break;
    case 1: {
      // A phase past the junction's (only from a hand-edited file) is an
      // error line; the unit's byte is then "not configured".
      const ValueRange range = CDLRTData::PhaseRange(CDPhases::NumPhases());
      for (int j = 0; j < m_unitCount; ++j) {
        const std::uint8_t phase = EntryOf(data->m_lrtPhases, j, CDLRTData::kNotConfigured);
        m_bytes.push_back(CTCommon::SendableIn(CTCommon::ItemUnit(itemId, j), phase, range)
                              ? phase
                              : CDLRTData::kNotConfigured);
      }
      break;
    }
    case 2:
      // Four bytes per unit: count up, count down, threshold and the auto reset flag, so unit 1
      // starts at byte 4.
      for (int j = 0; j < m_unitCount; ++j)
        m_bytes.insert(m_bytes.end(), {EntryOf(data->m_emdCountUp, j), EntryOf(data->m_emdCountDown, j),
                                       EntryOf(data->m_emdCountThreshold, j), Flag(data->m_emdAutoReset, j)});
      break;
    case 3:
      // One byte per unit, with a flag in each of bits 0 to 2. Continuous extensions and LRT
      // requests without phase demands give 1 + 4 = 5.
      for (int j = 0; j < m_unitCount; ++j)
        m_bytes.push_back(static_cast<std::uint8_t>(Flag(data->m_revertiveContExts, j) |
                                                    Flag(data->m_revertivePhaseDems, j) << 1 |
                                                    Flag(data->m_revertiveLRTRequests, j) << 2));
      break;
    case 4: {
      const auto events = EventsOf(*data);
      // One byte per event, unit by unit, with the invert in bit 0 and the debounce in bit 1; both
      // set give 3.
      for (int j = 0; j < m_unitCount; ++j)
        for (const EventLists& event : events)
          m_bytes.push_back(
              static_cast<std::uint8_t>(Flag(*event.inverts, j) | Flag(*event.debounces, j) << 1));
      break;
    }
    default: break;
  }
  return m_bytes;
}

void CTLRT::GetInputAddress(unsigned itemId, const QString& name, std::uint16_t& mask, std::uint16_t& address,
                            std::uint16_t base, const CDInputsOutputs& io) {
  // Zeroing both outputs first means that every early return below leaves the pair 0, 0 for an
  // input that is not given or not resolved.
  mask = 0;
  address = 0;
  if (name.isEmpty()) return;
  // A name with an asterisk is resolved as a symbol and never looked up among the I/O lines. If
  // that fails, the pair stays zero and no unknown-input error is added here.
  if (name.contains(u'*')) {
    int operandAddress = 0, operandMask = 0;
    if (CTInputOutput::GetSymbolAddress(name, operandAddress, operandMask)) {
      mask = static_cast<std::uint16_t>(operandMask);
      address = static_cast<std::uint16_t>(operandAddress);
    }
    return;
  }
  if (const CDInOut* line = io.FindIOLine(name)) {
    // The mask is set only once the address word is known, so a mask never goes out with a zeroed
    // address left from a failure.
    if (const std::optional<std::uint16_t> at =
            AddressWord(GetItemIdDescription(itemId), base, line->GetPort())) {
      mask = line->GetBitMask();
      address = *at;
    }
    return;
  }
  CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {name}));
}

WordArray& CTLRT::GetandSetEventInputs(unsigned itemId) {
  m_words.clear();
  if (!Wanted(itemId, false)) return m_words;
  WordArray record;
  std::uint16_t base = kInputBase;
  // A default record of any other length is ignored and the built-in base stays in force.
  if (const CTDefaults* defaults = CTDefaults::GetInstance();
      defaults && defaults->GetDefaultWords(itemId, record) && record.size() == 1)
    base = record[0];
  const CDLRTData* data = CDLRTData::GetPointer();
  if (!data) return m_words;
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    return m_words;
  }
  const auto events = EventsOf(*data);
  m_words.reserve(std::size_t(m_unitCount) * 2 * kEvents);
  for (int j = 0; j < m_unitCount; ++j)
    for (const EventLists& event : events) {
      // A pair is pushed even when the input is unnamed or unknown, since position alone tells the
      // unit and event. With five events, unit 1's stopline presence pair (event 2) starts at word
      // 2 * (5 + 2) = 14.
      std::uint16_t mask = 0, address = 0;
      GetInputAddress(itemId, EntryOf(*event.names, j), mask, address, base, *io);
      m_words.push_back(mask);
      m_words.push_back(address);
    }
  return m_words;
}

ByteArray& CTLRT::GetandSetTimeSetValues(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!Wanted(itemId, false)) return m_bytes;
  std::array<CDLRTTimeSet*, kTimeSets> sets{};
  if (!TimeSets(sets)) {
    // Only kind 0 warns, so the other time set items do not repeat the message.
    if (kind == 0) CTTranslate::ReportItemWarning(kModeItem, kScreensNotVisited);
    return m_bytes;
  }
  // Sized beforehand because the loop goes set by set while the bytes are grouped by unit. With
  // eight sets, unit 2's value for set 3 lands at 2 * 8 + 3 = 19. An unknown kind finds no list
  // and leaves the zeros.
  m_bytes.assign(std::size_t(m_unitCount) * kTimeSets, 0);
  for (int t = 0; t < kTimeSets; ++t) {
    const ByteArray* list = TimeSetList(*sets[std::size_t(t)], kind);
    if (!list) continue;
    for (int j = 0; j < m_unitCount; ++j) m_bytes[std::size_t(j * kTimeSets + t)] = EntryOf(*list, j);
  }
  return m_bytes;
}

ByteArray& CTLRT::GetandSetInfluences(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!Wanted(itemId, false)) return m_bytes;
  std::array<CDLRTStep*, kSteps> steps{};
  if (!Steps(steps)) {
    if (kind == 0) CTTranslate::ReportItemWarning(kModeItem, kScreensNotVisited);
    return m_bytes;
  }
  constexpr int kPeriodLists = CDLRTStep::kTimeSets;
  switch (kind) {
    case 0:
    case 1: {
      // Each unit's block holds one run of step values per period list. With six steps, list 1 of
      // step 2 is at offset 1 * 6 + 2 = 8 in the block.
      constexpr int kPerUnit = kPeriodLists * kSteps;
      m_bytes.assign(std::size_t(m_unitCount) * kPerUnit, 0);
      for (int s = 0; s < kSteps; ++s) {
        const CDLRTStep& step = *steps[std::size_t(s)];
        const auto& lists = kind == 0 ? step.m_prepareInfluencePeriods : step.m_advanceInfluencePeriods;
        for (int k = 0; k < kPeriodLists; ++k)
          for (int j = 0; j < m_unitCount; ++j)
            m_bytes[std::size_t(j * kPerUnit + k * kSteps + s)] = EntryOf(lists[std::size_t(k)], j);
      }
      break;
    }
    case 2:
    case 3: {
      // Each step takes two bytes, the influence and then its phase. With six steps a unit has 12
      // bytes, so unit 1's step 3 is at 12 + 6 = 18 and 19.
      constexpr int kPerUnit = 2 * kSteps;
      m_bytes.assign(std::size_t(m_unitCount) * kPerUnit, 0);
      const CDLRTData* data = CDLRTData::GetPointer();
      const int junctionPhases = CDPhases::NumPhases();
      for (int s = 0; s < kSteps; ++s) {
        const CDLRTStep& step = *steps[std::size_t(s)];
        const ByteArray& influences = kind == 2 ? step.m_prepareInfluences : step.m_advanceInfluences;
        const ByteArray& phases = kind == 2 ? step.m_prepareInfluencePhases : step.m_advanceInfluencePhases;
        // What the demand-sequence screen refuses of a configured unit's
        // step is an error line in its words, naming the unit and step.
        for (int j = 0; data && j < CDLRTStep::kUnits; ++j) {
          if (EntryOf(data->m_lrtPhases, j, CDLRTData::kNotConfigured) == CDLRTData::kNotConfigured) continue;
          const bool phaseGiven =
              CDLRTStep::IsPhaseGiven(EntryOf(phases, j, CDLRTStep::kNoPhase), junctionPhases);
          for (int fault : CDLRTStep::InfluenceFaults(EntryOf(influences, j), phaseGiven))
            CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                      StringTable::Instance().Format(fault, {j, s}));
        }
        for (int j = 0; j < m_unitCount; ++j) {
          m_bytes[std::size_t(j * kPerUnit + 2 * s)] = EntryOf(influences, j);
          // A phase past the junction's last is no phase, as the screens show it.
          const std::uint8_t phase = EntryOf(phases, j, CDLRTStep::kNoPhase);
          m_bytes[std::size_t(j * kPerUnit + 2 * s + 1)] =
              CDLRTStep::IsPhaseGiven(phase, junctionPhases) ? phase : CDLRTStep::kNoPhase;
        }
      }
      break;
    }
    default: break;
  }
  return m_bytes;
}

UIntArray& CTLRT::GetandSetInhibitedUnits(unsigned itemId) {
  m_dwords.clear();
  if (!Wanted(itemId, false)) return m_dwords;
  if (const CDLRTData* data = CDLRTData::GetPointer())
    for (int j = 0; j < m_unitCount; ++j) m_dwords.push_back(EntryOf(data->m_lrtUnitInhibits, j));
  return m_dwords;
}

ByteArray& CTLRT::GetandSetCompensationTimes(unsigned itemId, int set) {
  m_bytes.clear();
  if (!Wanted(itemId, false)) return m_bytes;
  std::array<CDLRTTimeSet*, kTimeSets> sets{};
  // The set number is checked before it is used as an index, and missing time sets give an empty
  // result without a warning.
  if (set < 0 || set >= kTimeSets || !TimeSets(sets)) return m_bytes;
  constexpr int kPerUnit = 32;
  // The limit keeps a row inside its unit's 32-byte block. Phases the junction lacks stay zero,
  // and unit 1's phase 4 is at 32 + 4 = 36.
  const int phases = std::min<int>(CDPhases::NumPhases(), kPerUnit);
  CDLRTTimeSet& timeSet = *sets[std::size_t(set)];
  m_bytes.assign(std::size_t(m_unitCount) * kPerUnit, 0);
  for (int j = 0; j < m_unitCount; ++j) {
    const ByteArray& row = timeSet.GetRow(j);
    for (int p = 0; p < phases; ++p) m_bytes[std::size_t(j * kPerUnit + p)] = EntryOf(row, p);
  }
  return m_bytes;
}

UIntArray& CTLRT::GetandSetPhaseGroups(unsigned itemId) {
  m_dwords.clear();
  if (!Wanted(itemId, false)) return m_dwords;
  CDLRTData* data = CDLRTData::GetPointer();
  if (!data) return m_dwords;
  // Each group is one 32-bit word, so a phase number of 32 or more would be an invalid shift.
  const int realPhases = std::min<int>(CDPhases::NumRealPhases(), 32);
  // What the LRT Phase Groups screen refuses (the phases of a group in two
  // streams, a phase in two groups) is an error line in its words.
  CDStreams::GridCells cells;
  // The grid marks every non-zero cell, including values that the bit loop below rejects, so those
  // cells still take part in the stream and duplicate checks.
  for (int i = 0; i < kUnits; ++i) {
    QStringList row(CDPhases::NumPhases());
    for (int p = 0; p < row.size(); ++p)
      if (EntryOf(data->GetRow(i), p) != 0) row[p] = QStringLiteral("1");
    cells.append(row);
  }
  QString lines;
  CDStreams::CheckGridStreams(cells, lines, kPhaseGroupsInStreams, CDStreams::kPhaseGroupStreams);
  CDStreams::CheckGridStreams(cells, lines, kPhaseInOneGroup, CDStreams::kPhaseInOneGroupOnly);
  // Both checks write into the same string, which is split here so that each message becomes its
  // own error text with the item's description in front.
  for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") + line);
  // Covers all units and not just m_unitCount, so a group keeps its place whichever units have an
  // LRT phase. Phases 0 and 2 in a group give 1 + 4 = 5.
  UIntArray groups(kUnits, 0);
  bool any = false;
  for (int i = 0; i < kUnits; ++i) {
    const ByteArray& row = data->GetRow(i);
    // A cell is 1 for a phase of the group: any other value (only from a
    // hand-edited file) is an error line and no bit, never a shifted number
    // that would mark the next phases.
    for (int p = 0; p < realPhases; ++p)
      if (const std::uint8_t cell = EntryOf(row, p);
          cell != 0 && Sendable(ItemGroupPhase(itemId, i, p), cell, 0, 1))
        groups[std::size_t(i)] |= std::uint32_t{1} << p;
    any = any || groups[std::size_t(i)] != 0;
  }
  // When no group has a phase the result stays empty instead of becoming a record of zeros.
  if (any) m_dwords = std::move(groups);
  return m_dwords;
}

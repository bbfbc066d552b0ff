#include "translation/HurryandCallCan.h"

#include <optional>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/Defaults.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoIoData = 41546;      // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;  // "Input Name %s does not exist in Input Output object"
constexpr int kInvalidScratch =
    41621;  // "An Invalid Scratch bit %s has been used. Only SCR or SCRT bits 0 - 15 allowed."

// "%s - %s cannot be sent to the controller: the unit has no signal name to demand it with."
constexpr int kDemandWithoutSignal = 92932;
// "%s - none cannot be sent to the controller: a unit with a call input must have a stage from %s to %s."
constexpr int kCallWithoutStage = 92933;

constexpr int kUnits = 8;
constexpr std::uint8_t kNoPhase = 255;

bool HurryCallRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetHCReqd();
}

// The hurry call units when hurry calls are required; null otherwise, with
// the missing-screens warning of the item when the units are missing.
const CDHurryCall* HurryUnits(unsigned itemId) {
  if (!HurryCallRequired()) return nullptr;
  const CDHurryCall* units = CDHurryCall::GetPointer();
  if (!units) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return units;
}

// The I/O data, or null after error 41546 of the item.
const CDInputsOutputs* IoOrReport(unsigned itemId) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  return io;
}

// The base of the item's I/O-line addresses: the first value of its defaults
// record, else the firmware's input or output base.
std::uint16_t BaseAddress(unsigned itemId, bool output) {
  WordArray record;
  if (const CTDefaults* defaults = CTDefaults::GetInstance();
      defaults && defaults->GetDefaultWords(itemId, record)) {
    if (!record.empty()) return record[0];
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool newFirmware = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1);
  if (output) return newFirmware ? 709 : 142;
  return newFirmware ? 645 : 12;
}

struct Signal {
  std::uint16_t address = 0;
  std::uint8_t mask = 0;
};

// The address (line's port + base, or the operand's byte index) and mask of
// a signal; nothing, with error text 41547, for a name that is neither an
// I/O line nor an operand, or with the item's error line for an address past
// 16 bits. An empty name is 0, 0.
std::optional<Signal> FindSignal(unsigned itemId, const CDInputsOutputs& io, const QString& name,
                                 std::uint16_t base) {
  if (name.isEmpty()) return Signal{};
  if (name.contains(u'*')) {
    int address = 0, mask = 0;
    if (CTInputOutput::GetSymbolAddress(name, address, mask))
      return Signal{static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(mask)};
  } else if (const CDInOut* line = io.FindIOLine(name)) {
    const std::optional<std::uint16_t> address =
        CTCommon::AddressWord(GetItemIdDescription(itemId), base, line->GetPort());
    if (!address) return std::nullopt;
    return Signal{*address, line->GetBitMask()};
  }
  CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {name}));
  return std::nullopt;
}

// A unit's call, cancel or confirm signal by the item's type pair (0/1 call,
// 2/3 cancel, 4/5 confirm); false for another type.
bool HurrySignalName(const CDHurryCall& units, int type, int unit, QString& name) {
  switch (type) {
    case 0:
    case 1: name = EntryOf(units.m_call, unit); return true;
    case 2:
    case 3: name = EntryOf(units.m_cancel, unit); return true;
    case 4:
    case 5: name = EntryOf(units.m_confirm, unit); return true;
    default: return false;
  }
}

// 1 + the index of the last unit with a call signal; 0 when none.
int HurryUnitsInUse(const CDHurryCall& units) {
  int used = 0;
  for (int i = 0; i < kUnits; ++i)
    if (!EntryOf(units.m_call, i).isEmpty()) used = i + 1;
  return used;
}

// 1 + the index of the last entry with a signal; 0 when none.
int CallCancelInUse(const CDCallCancel& entries) {
  int used = 0;
  for (int i = 0; i < CDCallCancel::kUnits; ++i)
    if (!EntryOf(entries.m_signalName, i).isEmpty()) used = i + 1;
  return used;
}

// The phase number of a demanded phase: A = 0 .. Z = 25, A2 = 26 .. F2 = 31;
// 255 for none. A name that is no phase of the junction, or a phase of a
// unit without a signal name (as the Call/Cancel screen refuses them), is
// an error line and 255, never a number made from its first letter.
std::uint8_t DemandedPhase(unsigned itemId, int row, const QString& name, bool signalNamed) {
  const int phases = CDPhases::NumPhases();
  const int number = CDCallCancel::DemandedPhaseNumber(name);
  if (CDCallCancel::DemandedPhaseRange(phases, signalNamed).Allows(number))
    return static_cast<std::uint8_t>(number);
  const QString where = CTCommon::ItemRow(itemId, row);
  if (!CDCallCancel::DemandedPhaseRange(phases, true).Allows(number))
    CTCommon::ReportUnsendable(where, name, CDPhases::PhaseName(0), CDPhases::PhaseName(phases - 1));
  else
    CTTranslate::AddErrorText(StringTable::Instance().Format(kDemandWithoutSignal, {where, name}));
  return kNoPhase;
}

// The stage bit of a hurry call unit, 0 for none. A stage the junction does
// not have, or none for a unit with a call input (as the Hurry Call screen
// refuses them), is an error line and no bit.
std::uint32_t HurryStageBit(unsigned itemId, int unit, std::uint8_t stage, bool callNamed) {
  const int stages = CDStages::NumStages();
  const ValueRange range = CDHurryCall::StageRange(stages, callNamed);
  const QString where = CTCommon::ItemUnit(itemId, unit);
  if (stage == CDHurryCall::kNoStage && !range.HasNone()) {
    CTTranslate::AddErrorText(StringTable::Instance().Format(
        kCallWithoutStage, {where, QString::number(range.low), QString::number(range.high)}));
    return 0;
  }
  if (stage == CDHurryCall::kNoStage || !CTCommon::Sendable(where, stage, range.low, range.high)) return 0;
  return CTCommon::MaskBit(where, stage).value_or(0);
}

// The limits of a hurry call time, entry 0 the maximum and entry 1 the
// minimum: crossed limits are refused on the minimum, which is then 0.
ByteArray HurryLimits(unsigned itemId, const ByteArray& limits) {
  ByteArray bytes{EntryOf(limits, 0), EntryOf(limits, 1)};
  if (!CDHurryCall::LimitsInOrder(bytes[1], bytes[0])) {
    CTCommon::ReportCrossedLimits(CTCommon::ItemLimit(itemId, false), bytes[1], bytes[0]);
    bytes[1] = 0;
  }
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------- hurry calls

ByteArray& CTHurryandCallCan::GetandSetHurryTimes(unsigned itemId, int type) {
  m_bytes.clear();
  const CDHurryCall* units = HurryUnits(itemId);
  if (!units) return m_bytes;
  const auto copy = [this](const ByteArray& from, int count) {
    for (int i = 0; i < count; ++i) m_bytes.push_back(EntryOf(from, i));
  };
  switch (type) {
    case 0: copy(units->m_delay, kUnits); break;
    case 1: copy(units->m_hold, kUnits); break;
    case 2: copy(units->m_prevent, kUnits); break;
    case 3: m_bytes = HurryLimits(itemId, units->m_delayLimits); break;
    case 4: m_bytes = HurryLimits(itemId, units->m_holdLimits); break;
    case 5: m_bytes = HurryLimits(itemId, units->m_preventLimits); break;
    case 6: m_bytes = {static_cast<std::uint8_t>(HurryUnitsInUse(*units))}; break;
    case 7: {
      const int used = HurryUnitsInUse(*units);
      m_bytes = used == 0 ? ByteArray{0, 1} : ByteArray{static_cast<std::uint8_t>(used - 1), 0};
      break;
    }
    default:
      ShowDeveloperText(QStringLiteral("CTHurryandCallCan::GetandSetHurryTimes - Error Default switch case"));
      m_bytes.assign(kUnits, 0);
      break;
  }
  return m_bytes;
}

WordArray& CTHurryandCallCan::GetandSetHurryInputs(unsigned itemId, int type) {
  m_words.clear();
  const CDHurryCall* units = HurryUnits(itemId);
  if (!units) return m_words;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_words;
  QString name;
  if (!HurrySignalName(*units, type, 0, name) || type % 2 != 0) {
    ShowDeveloperText(QStringLiteral("CTHurryandCallCan::GetandSetHurryInputs - Error Default switch case"));
    return m_words;
  }
  const std::uint16_t base = BaseAddress(itemId, type == 4);
  WordArray words(kUnits, 0);
  for (int i = 0; i < kUnits; ++i) {
    HurrySignalName(*units, type, i, name);
    if (const std::optional<Signal> signal = FindSignal(itemId, *io, name, base))
      words[std::size_t(i)] = signal->address;
  }
  m_words = std::move(words);
  return m_words;
}

ByteArray& CTHurryandCallCan::GetandSetHurryIPmask(unsigned itemId, int type) {
  m_bytes.clear();
  const CDHurryCall* units = HurryUnits(itemId);
  if (!units) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  QString name;
  if (!HurrySignalName(*units, type, 0, name) || type % 2 != 1) {
    ShowDeveloperText(QStringLiteral("CTHurryandCallCan::GetandSetHurryIPmask - Error Default switch case"));
    return m_bytes;
  }
  ByteArray masks(kUnits, 0);
  for (int i = 0; i < kUnits; ++i) {
    HurrySignalName(*units, type, i, name);
    if (const std::optional<Signal> signal = FindSignal(itemId, *io, name, 0))
      masks[std::size_t(i)] = signal->mask;
  }
  m_bytes = std::move(masks);
  return m_bytes;
}

UIntArray& CTHurryandCallCan::GetandSetHurryStages(unsigned itemId) {
  m_dwords.clear();
  const CDHurryCall* units = HurryUnits(itemId);
  if (!units) return m_dwords;
  m_dwords.assign(kUnits, 0);
  for (int i = 0; i < kUnits; ++i)
    m_dwords[std::size_t(i)] = HurryStageBit(itemId, i, EntryOf(units->m_stage, i, CDHurryCall::kNoStage),
                                             !EntryOf(units->m_call, i).isEmpty());
  return m_dwords;
}

// ---------------------------------------------------------------- call/cancel

QString CTHurryandCallCan::RoughBitName(const QString& name) {
  if (name.contains(QLatin1String("*SCRT"))) return QStringLiteral("*RGH") + name.mid(5);
  if (name.contains(QLatin1String("*SCR"))) return QStringLiteral("*RGH") + name.mid(4);
  CTTranslate::AddErrorText(StringTable::Instance().Format(kInvalidScratch, {name}));
  return name;
}

WordArray& CTHurryandCallCan::GetandSetCallCancelInputs(unsigned itemId, int type) {
  m_words.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_words;
  const CDCallCancel* entries = CDCallCancel::GetPointer();
  if (!entries || CallCancelInUse(*entries) == 0) return m_words;
  const std::uint16_t base = BaseAddress(itemId, false);
  WordArray words(CDCallCancel::kUnits, 0);
  for (int i = 0; i < CDCallCancel::kUnits; ++i) {
    QString name = EntryOf(entries->m_signalName, i);
    if (type == 2 && name.contains(u'*')) name = RoughBitName(name);
    if (const std::optional<Signal> signal = FindSignal(itemId, *io, name, base))
      words[std::size_t(i)] = signal->address;
  }
  m_words = std::move(words);
  return m_words;
}

ByteArray& CTHurryandCallCan::GetandSetCallCancelMasks(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  const CDCallCancel* entries = CDCallCancel::GetPointer();
  if (!entries || CallCancelInUse(*entries) == 0) return m_bytes;
  ByteArray masks(CDCallCancel::kUnits, 0);
  for (int i = 0; i < CDCallCancel::kUnits; ++i)
    if (const std::optional<Signal> signal = FindSignal(itemId, *io, EntryOf(entries->m_signalName, i), 0))
      masks[std::size_t(i)] = signal->mask;
  m_bytes = std::move(masks);
  return m_bytes;
}

ByteArray& CTHurryandCallCan::GetandSetCallCancelTimes(unsigned itemId, int type) {
  m_bytes.clear();
  const CDCallCancel* entries = CDCallCancel::GetPointer();
  if (!entries) {
    if (HurryCallRequired()) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
    return m_bytes;
  }
  const int used = CallCancelInUse(*entries);
  switch (type) {
    case 0:
      for (int i = 0; i < used; ++i) m_bytes.push_back(EntryOf(entries->m_callDelay, i));
      break;
    case 1:
      for (int i = 0; i < used; ++i) m_bytes.push_back(EntryOf(entries->m_cancelDelay, i));
      break;
    case 2:
      for (int i = 0; i < used; ++i)
        m_bytes.push_back(DemandedPhase(itemId, i, EntryOf(entries->m_demandedPhase, i),
                                        !EntryOf(entries->m_signalName, i).isEmpty()));
      break;
    case 3: m_bytes = {static_cast<std::uint8_t>(used)}; break;
    case 4: m_bytes = {static_cast<std::uint8_t>(used == 0 ? 0 : used - 1)}; break;
    case 5:
      if (used > 0) m_bytes = {static_cast<std::uint8_t>(used - 1), 0};
      break;
    default:
      ShowDeveloperText(
          QStringLiteral("GetandSetCallCancelTimes::GetandSetCallCancelTimes - Error Default switch case"));
      m_bytes.assign(std::size_t(used), 0);
      break;
  }
  return m_bytes;
}

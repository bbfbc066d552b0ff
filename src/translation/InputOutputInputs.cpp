// The demand, extension and detector input items of CTInputOutput: where each
// phase's demand and extension inputs are, its on-crossing and kerbside
// detectors, the streams' PV1 inputs, the kerbside mat test output and the
// serial MOVA detectors.
#include <algorithm>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Defaults.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kReadError = 41532;   // "Error Reading data from configuration source file"
constexpr int kNoDefaults = 41543;  // "Error reading information from default PROM data file"
constexpr int kScreensNotVisited = 41544;
constexpr int kNoIoData = 41546;         // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;     // "Input Name %s does not exist in Input Output object"
constexpr int kUnknownUtcInput = 41548;  // "Input Name %s does not exist in UTC Control Word"
constexpr int kTooManyPorts = 41551;     // "Too Many Ports Demanding /Extending Phase  "
constexpr int kNoUtcWords =
    41592;  // "Unable to determine number of UTC words, screen may not have been visited."
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. Data not translated."
constexpr int kDetectorsConfigured =
    41599;  // "An On Crossing and // or Kerbside Input has been configured for the Phase"
constexpr int kPVConfigured =
    41605;  // "A Stand Alone Input PV or PV1 has been configured for this Stream %d"
constexpr int kMatTestConfigured =
    41607;  // "A Stand Alone Toucan/Puffin Mat Test Output has been Specified."
constexpr int kMovaDetectorConfigured = 41620;  // "A Serial MOVA Detector No. %d has been configured"
constexpr int kSerialUtcNeeded = 41628;         // "Serial MOVA has been selected, but ... Serial UTC ..."

constexpr int kInputsPerKind = 4;
constexpr int kPairs = 4;
constexpr int kBitsPerWord = 8;
constexpr int kDetectorsPerPhase = 4;
constexpr std::uint8_t kNoLine = CDInputsOutputs::kNone;
// The serial MOVA input base without a one-value defaults record.
constexpr std::uint16_t kMovaInputBaseKX513 = 645;
constexpr std::uint16_t kMovaInputBase = 12;

bool FromKX513() { return FirmwareAtLeast(CDConfigGeneral::kPartKX513, 1); }
// On-crossing and kerbside detectors, PV1 inputs and the mat test output.
bool StandAloneInputsSupported() { return FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6); }

struct UtcSetting {
  bool integralOtu = false;
  bool freestandingOtu = false;
  bool serialUtc = false;
};
UtcSetting Utc() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return {};
  return {site->GetIntegOTUReqd() != 0, site->GetFreestandingOTUReqd() != 0, site->GetSerialUTCReqd() != 0};
}

void UnknownInput(const QString& name) {
  CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {name}));
}

// The index of the first line of the name; 255 for an empty name, and for an
// unknown one after its error text. `found` is set when a line was found.
std::uint8_t LineIndexOf(const CDInputsOutputs* io, const QString& name, bool& found) {
  if (name.isEmpty()) return kNoLine;
  const std::uint8_t index = io ? io->FindIOLineIndex(name) : kNoLine;
  if (index == kNoLine)
    UnknownInput(name);
  else
    found = true;
  return index;
}

}  // namespace

// ---------------------------------------------------------------- input slots

void CTInputOutput::GetDemExtInputNames(unsigned itemId, int phaseIndex, int type) {
  m_slots = {};
  const CDPhase* phase = CDPhases::GetPhase(phaseIndex);
  if (!phase) {
    CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(phaseIndex), kReadError);
    return;
  }
  if (type != 0 && type != 1) {
    ShowDeveloperText(QStringLiteral("CTInputOutput::GetDemExtInputNames - Error Default switch case"));
    return;
  }
  const UtcSetting utc = Utc();
  const bool utcInputs = utc.integralOtu || utc.freestandingOtu || utc.serialUtc;
  for (int k = 0; k < kInputsPerKind; ++k) {
    const auto index = static_cast<std::uint8_t>(k);
    InputSlot& va = m_slots[k];
    va.kind = 0;
    va.name = type == 0 ? phase->GetVADemInput(index) : phase->GetVAExtInput(index);
    InputSlot& fromUtc = m_slots[kInputsPerKind + k];
    fromUtc.kind = 1;
    if (utcInputs) fromUtc.name = type == 0 ? phase->GetUTCDemInput(index) : phase->GetUTCExtInput(index);
  }
  for (InputSlot& slot : m_slots)
    if (slot.name.contains(u'#')) slot.name.clear();
}

void CTInputOutput::ResolveIOInputs() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  for (InputSlot& slot : m_slots) {
    if (slot.kind != 0 || slot.name.isEmpty()) continue;
    const CDInOut* line = io ? io->FindIOLine(slot.name) : nullptr;
    if (!line) {
      UnknownInput(slot.name);
      slot.name.clear();
      continue;
    }
    slot.port = line->GetPort();
    slot.mask = line->GetBitMask();
  }
}

void CTInputOutput::ResolveUTCInputs() {
  const bool byControlWord = IsUtcFacilityFittedDefault();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const CDUTCGeneral* general = CDUTCGeneral::GetPointer();
  const CDUTCSignals* utcSignals = CDUTCSignals::GetPointer();
  const int words = general && utcSignals ? general->ControlWordsInUse() : 0;
  for (InputSlot& slot : m_slots) {
    if (slot.kind != 1 || slot.name.isEmpty()) continue;
    bool found = false;
    if (byControlWord) {
      for (int w = 0; w < words && !found; ++w)
        for (int b = 0; b < kBitsPerWord && !found; ++b)
          if (utcSignals->GetControlBitName(w, b) == slot.name) {
            slot.port = static_cast<std::uint8_t>(w);
            slot.mask = static_cast<std::uint8_t>(1u << b);
            found = true;
          }
      if (!found) CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownUtcInput, {slot.name}));
    } else if (const CDInOut* line = io ? io->FindIOLine(slot.name) : nullptr) {
      slot.port = line->GetPort();
      slot.mask = line->GetBitMask();
      found = true;
    } else {
      UnknownInput(slot.name);
    }
    if (!found) slot.name.clear();
  }
}

bool CTInputOutput::AssignPortIndexes() {
  const UtcSetting utc = Utc();
  const bool kX513 = FromKX513();
  const bool utcOnPorts = utc.freestandingOtu && !kX513;
  auto onPorts = [utcOnPorts](const InputSlot& slot) {
    return !slot.name.isEmpty() && (slot.kind == 0 || (slot.kind == 1 && utcOnPorts));
  };
  int k = 0;
  const int ports = CDInputsOutputs::GetNumPorts();
  for (int n = 0; n < ports; ++n) {
    bool any = false;
    for (InputSlot& slot : m_slots)
      if (onPorts(slot) && slot.port == n) {
        slot.pair = static_cast<std::uint8_t>(std::min(k, 0xFF));
        any = true;
      }
    if (any) ++k;
  }
  if (utc.integralOtu || (utc.serialUtc && !utc.freestandingOtu) || (utc.freestandingOtu && kX513)) {
    const CDUTCGeneral* general = CDUTCGeneral::GetPointer();
    if (!general) {
      CTTranslate::AddErrorText(LoadText(kNoUtcWords));
    } else {
      for (int c = 0; c < general->ControlWordsInUse(); ++c) {
        bool any = false;
        for (InputSlot& slot : m_slots)
          if (slot.kind == 1 && !slot.name.isEmpty() && slot.port == c) {
            slot.pair = static_cast<std::uint8_t>(std::min(k, 0xFF));
            any = true;
          }
        if (any) ++k;
      }
    }
  }
  return k > kPairs;
}

WordArray CTInputOutput::SetDemandExtArray(unsigned itemId, std::uint16_t utcBase, std::uint16_t inputBase) {
  WordArray words(2 * kPairs, 0);
  for (const InputSlot& slot : m_slots) {
    if (slot.name.isEmpty()) continue;
    if (slot.pair >= kPairs) {
      CTTranslate::AddErrorText(
          QStringLiteral("CTInputOutput::SetDemandExtArray Database offset out of bounds."));
      continue;
    }
    words[2 * slot.pair] |= slot.mask;
    words[2 * slot.pair + 1] =
        AddressWord(GetItemIdDescription(itemId), slot.kind == 1 ? utcBase : inputBase, slot.port)
            .value_or(0);
  }
  return words;
}

// ---------------------------------------------------------------- items

WordArray& CTInputOutput::GetandSetDemExtInputs(unsigned itemId, int type) {
  m_words.clear();
  // The defaults record: the input base, then the UTC bases with a
  // free-standing OTU or no serial UTC, with an integral OTU, with serial UTC.
  WordArray record;
  const CTDefaults* defaults = CTDefaults::GetInstance();
  const bool haveRecord = defaults && defaults->GetDefaultWords(itemId, record);
  const UtcSetting utc = Utc();
  const std::size_t utcValue = utc.integralOtu ? 2 : (utc.freestandingOtu || !utc.serialUtc) ? 1 : 3;
  // A record without a value this run uses counts as none: nothing is read past it.
  if (!haveRecord || record.size() <= utcValue) {
    if (!CTDefaults::IsFileMissing()) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoDefaults);
    return m_words;
  }
  const std::uint16_t inputBase = record[0];
  const std::uint16_t utcBase = record[utcValue];
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    GetDemExtInputNames(itemId, p, type);
    ResolveIOInputs();
    ResolveUTCInputs();
    if (AssignPortIndexes()) {
      CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(p), kTooManyPorts);
      continue;
    }
    const WordArray words = SetDemandExtArray(itemId, utcBase, inputBase);
    m_words.insert(m_words.end(), words.begin(), words.end());
  }
  return m_words;
}

ByteArray& CTInputOutput::GetandSetOncrossKerbs(unsigned itemId, int type) {
  m_bytes.clear();
  if (type != 2 && type != 3) {
    ShowDeveloperText(QStringLiteral("CTInputOutput::GetandSetOncrossKerbs - Error Default switch case"));
    return m_bytes;
  }
  (void)itemId;
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int phases = CDPhases::NumPhases();
  const bool supported = StandAloneInputsSupported();
  ByteArray lines(std::size_t(phases) * kDetectorsPerPhase, kNoLine);
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) continue;
    bool found = false;
    for (int k = 0; k < kDetectorsPerPhase; ++k) {
      const auto index = static_cast<std::uint8_t>(k);
      const QString name = type == 2 ? phase->GetOnCrossInput(index) : phase->GetKerbsideInput(index);
      lines[std::size_t(p) * kDetectorsPerPhase + k] = LineIndexOf(io, name, found);
    }
    if (found && !supported) {
      CTTranslate::AddErrorText(LoadText(kDetectorsConfigured) + GetPhaseName(static_cast<std::uint8_t>(p)));
      CTTranslate::AddErrorText(LoadText(kNotSupported));
    }
  }
  if (supported) m_bytes = std::move(lines);
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetPVInputs(unsigned /*itemId*/) {
  m_bytes.clear();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int streams = CDStreams::NumStreams();
  const bool supported = StandAloneInputsSupported();
  ByteArray lines(streams, kNoLine);
  for (int t = 0; t < streams; ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    if (!stream) continue;
    bool found = false;
    lines[t] = LineIndexOf(io, *stream->GetPV1IONames(), found);
    if (found && !supported) {
      CTTranslate::AddErrorText(StringTable::Instance().Format(kPVConfigured, {t}));
      CTTranslate::AddErrorText(LoadText(kNotSupported));
    }
  }
  if (supported) m_bytes = std::move(lines);
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetMatTestOutput(unsigned /*itemId*/) {
  m_bytes.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  bool found = false;
  const std::uint8_t line =
      site ? LineIndexOf(CDInputsOutputs::GetPointer(), *site->GetKerbsideMatTestOutput(), found) : kNoLine;
  if (StandAloneInputsSupported()) {
    m_bytes = {line};
  } else if (found) {
    CTTranslate::AddErrorText(LoadText(kMatTestConfigured));
    CTTranslate::AddErrorText(LoadText(kNotSupported));
  }
  return m_bytes;
}

WordArray& CTInputOutput::GetandSetSerialMovaDetectors(unsigned itemId, int set) {
  m_words.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return m_words;
  const bool serialMova = site->GetSerialMovaReqd() != 0;
  const bool serialUtc = site->GetSerialUTCReqd() != 0;
  const bool movaMode = site->GetMOVAMode() != 0;
  if (!serialMova && !(FirmwareAtLeast(CDConfigGeneral::kPart47514, 1) && (serialUtc || movaMode)))
    return m_words;

  WordArray record;
  const CTDefaults* defaults = CTDefaults::GetInstance();
  std::uint16_t inputBase = FromKX513() ? kMovaInputBaseKX513 : kMovaInputBase;
  if (defaults && defaults->GetDefaultWords(itemId, record) && record.size() == 1) inputBase = record[0];

  const bool shared = CDUtcMovaDetectors::GetShared() != 0;
  const CDUtcMovaDetectors* detectors = CDUtcMovaDetectors::GetSet(set);
  if (!detectors && !(set > 0 && shared))
    CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kScreensNotVisited);
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  if (serialMova && !serialUtc) {
    CTTranslate::AddErrorText(LoadText(kSerialUtcNeeded));
    return m_words;
  }
  if (set > 0 && (!movaMode || shared)) return m_words;
  if (!detectors || !io) return m_words;

  const bool supported = FirmwareAtLeast(CDConfigGeneral::kPartKX512, 14);
  WordArray words(2 * CDUtcMovaDetectors::kDetectors, 0);
  for (int d = 0; d < CDUtcMovaDetectors::kDetectors; ++d) {
    const QString name = detectors->GetDetectorName(d);
    if (name.isEmpty()) continue;
    if (!supported) {
      CTTranslate::AddErrorText(StringTable::Instance().Format(kMovaDetectorConfigured, {d}));
      CTTranslate::AddErrorText(LoadText(kNotSupported));
      continue;
    }
    const CDInOut* line = io->FindIOLine(name);
    if (!line) {
      UnknownInput(name);
      continue;
    }
    words[2 * d] = line->GetBitMask();
    words[2 * d + 1] = AddressWord(GetItemIdDescription(itemId), inputBase, line->GetPort()).value_or(0);
  }
  if (supported) m_words = std::move(words);
  return m_words;
}

// The red lamp monitoring, last-red and LSLS output items of CTLampMon and
// the PHS conflict data.
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Streams.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/PromImage.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"
#include "translation/Utills.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoConflictData = 41949;  // "Error retrieving phase conflict data required for PHS data. ..."
constexpr int kSensorOnManyOutputs =
    41951;  // "Sensor %d is allocated to more than two outputs ... sensor %d ..."
constexpr int kRedWatchedTwice =
    41952;                             // "More than one sensor monitoring Phase %s/Red which is Red Lamp ..."
constexpr int kNoRlf2Actions = 42271;  // "No Red Lamp Monitoring RLF2 fault actions have been selected. ..."
constexpr int kPhaseTypeScreen = 40372;  // "Phase Type and Conditions"
constexpr int kTooManyKelmoOutputs =
    40671;  // "Too many LSLS drive outputs for compatibility with a Kelmo ELV controller."
constexpr int kOnboardSensorsScreen = 40664;   // "Integral LMU Onboard Sensors"
constexpr int kExternalSensorsScreen = 40665;  // "Integral LMU External Sensors for Regulatory Signs"

// Navigator screens of the integral LMU's sensors on ELV hardware.
constexpr std::uint16_t kOnboardSensorsScreenId = 70;
constexpr std::uint16_t kExternalSensorsScreenId = 71;

constexpr int kFixedTableBytes = 52;
constexpr int kFixedTableSensors = 48;
constexpr int kOnBoardSensors = CDLmu::kOnBoardSensors;
constexpr int kExternalSensors = CDLmu::kExternalSensors;
constexpr int kMaxPhases = 32;
constexpr int kMatrixRowBytes = 32;
constexpr std::uint8_t kLastPhaseDrive = 127;
constexpr std::uint8_t kNotSet = 255;
constexpr std::uint8_t kLastRedLfDisabled = 2;  // a sensor's last-red-only flag in item 774

// Items 875 and 876 from 47514 issue 1: one byte for each output of the six cards.
constexpr std::size_t kOutputBytes = CDLslsConfig::kCards * CDLslsCard::kOutputs;
// Item 880: the header, the six cards' correspondence masks, then per used
// card a word for each of its outputs against each of the six cards.
constexpr std::array<std::uint8_t, 4> kPhsMagic = {0xBA, 0xBE, 0xFA, 0xCE};
constexpr std::size_t kPhsHeaderBytes = 8;
constexpr std::size_t kPhsCardBytes = CDLslsCard::kOutputs * CDLslsConfig::kCards * 4;
constexpr std::size_t kPhsPelkoBytes =
    kPhsHeaderBytes + CDLslsConfig::kCards * 4 + CDLslsConfig::kCards * kPhsCardBytes;

std::uint8_t SensorType(const CDLmu& lmu, int index) {
  return EntryOf(lmu.m_pLMUType, index, CDLmu::kSensorNone);
}

void Warn(unsigned itemId, int messageId) { CTTranslate::ReportItemWarning(itemId, messageId); }

bool RlmRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetRLMReqd() != 0;
}
bool LastRedMurv() { return CDSiteData::IsLastRedReqdMurv() != 0; }

int PhaseCount() { return std::min<int>(CDPhases::NumPhases(), kMaxPhases); }
int RealPhaseCount() { return std::min<int>(CDPhases::NumRealPhases(), kMaxPhases); }

// The lamp sequence of a phase; null when the phase or its sequence is missing.
const CDLampSequence* SequenceOf(int phaseIndex) {
  const CDPhase* phase = CDPhases::GetPhase(phaseIndex);
  return phase ? CDLampSequence::GetSequence(phase->GetTypeNo()) : nullptr;
}
// Whether the phase's red lamps are counted: a traffic or Pelican vehicle sequence.
bool IsVehicleSequence(const CDLampSequence& sequence) {
  return sequence.IsTraffic() != 0 || sequence.IsPelVehicle() != 0;
}

void AppendWord(ByteArray& bytes, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Re-allocation of the LSLS outputs on card fill is off while this lives, so
// that a walk over the cards sees one allocation; it is on again afterwards
// whichever way the walk ends.
class ReallocationPause {
 public:
  explicit ReallocationPause(CDLslsConfig& lsls) {
    CDLslsConfig::SelectAllocator();
    m_allocator = lsls.GetAllocator();
    if (m_allocator) {
      m_previous = m_allocator->GetAllocateOnFill();
      m_allocator->SetAllocateOnFill(0);
    }
  }
  ~ReallocationPause() {
    if (m_allocator) m_allocator->SetAllocateOnFill(m_previous);
  }
  ReallocationPause(const ReallocationPause&) = delete;
  ReallocationPause& operator=(const ReallocationPause&) = delete;

 private:
  CDLslsAllocator* m_allocator = nullptr;
  int m_previous = 1;
};

// The outputs of the six cards as one allocation lays them out; null for an empty slot.
using CardOutputs = std::array<std::array<const CDLslsOutput*, CDLslsCard::kOutputs>, CDLslsConfig::kCards>;
CardOutputs OutputsOf(CDLslsConfig& lsls) {
  CardOutputs outputs{};
  for (int c = 0; c < CDLslsConfig::kCards; ++c)
    if (const CDLslsCard* card = lsls.GetCard(c))
      for (int o = 0; o < CDLslsCard::kOutputs; ++o)
        outputs[std::size_t(c)][std::size_t(o)] = card->GetOutput(o);
  return outputs;
}

// An output the conflict words compare: one with a phase that is not a switched sign.
bool IsPhaseOutput(const CDLslsOutput* output) {
  return output && output->GetPhase() != 0 && output->IsSwitchedSign() == 0;
}

}  // namespace

// ---------------------------------------------------------------- red lamp monitoring

ByteArray& CTLampMon::GetandSetRLMdata(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!RlmRequired() && !LastRedMurv()) return m_bytes;
  if (!m_pRlm) {
    Warn(itemId, kNotVisited);
    return m_bytes;
  }
  // A flag other than 0 or 1 (only from a hand-edited file) is an error line
  // and an empty item.
  const auto flag = [this, itemId](std::uint8_t value) {
    if (SendableIn(GetItemIdDescription(itemId), value, CDRlm::kFlagRange)) m_bytes = {value};
  };
  switch (kind) {
    case 0: flag(m_pRlm->m_rlf2Cancel); break;
    case 1: flag(m_pRlm->m_rlf1Clear); break;
    case 2: flag(m_pRlm->m_rlf2Clear); break;
    case 3: m_bytes = {m_pRlm->m_phaseDelayHsMax, m_pRlm->m_phaseDelayHsMin}; break;
    default:
      ShowDeveloperText(QStringLiteral("CTLampMon::GetandSetRLMdata - Error Default switch case"));
      break;
  }
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetRedLampFaultSpeed(unsigned /*itemId*/) {
  m_bytes.clear();
  if (m_pRlm && RlmRequired() && m_pGeneral && m_pGeneral->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 21))
    m_bytes = {m_pRlm->GetRedLampFaultSpeed()};
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetRLF1PhaseDelays(unsigned itemId) {
  m_bytes.clear();
  if (!RlmRequired()) return m_bytes;
  CDRLF1PhaseDelays* matrix = CDRLF1PhaseDelays::GetPointer();
  if (!matrix) {
    if (!HasOptionP()) Warn(itemId, kNotVisited);
    return m_bytes;
  }
  const int phases = PhaseCount();
  m_bytes.assign(std::size_t(phases * kMatrixRowBytes), 0);
  for (int r = 0; r < phases; ++r) {
    const ByteArray& row = matrix->GetRow(r);
    std::copy_n(row.begin(), std::min<std::size_t>(row.size(), kMatrixRowBytes),
                m_bytes.begin() + r * kMatrixRowBytes);
  }
  return m_bytes;
}

UIntArray& CTLampMon::GetandSetRLF2PhaseInhibits(unsigned itemId) {
  m_dwords.clear();
  if (!RlmRequired() && !LastRedMurv()) return m_dwords;
  CDRLF2PhaseInhibits* matrix = CDRLF2PhaseInhibits::GetPointer();
  if (!matrix) {
    if (!HasOptionP()) Warn(itemId, kNotVisited);
    return m_dwords;
  }
  for (int r = 0; r < PhaseCount(); ++r) m_dwords.push_back(CTUtills::ConvertArraytoLong(matrix->GetRow(r)));
  return m_dwords;
}

UIntArray& CTLampMon::GetandSetRLF2Blackout(unsigned itemId) {
  m_dwords.clear();
  if (!RlmRequired() && !LastRedMurv()) return m_dwords;
  if (!m_pRlm) {
    Warn(itemId, kNotVisited);
    return m_dwords;
  }
  std::uint32_t phases = 0;
  for (int s = 0; s < CDStreams::NumStreams(); ++s)
    if (EntryOf(m_pRlm->m_rlf2Blackout, s, 0) != 0) phases |= CTUtills::GetStagesPhaseMask(s, itemId);
  m_dwords.push_back(phases);
  return m_dwords;
}

// ---------------------------------------------------------------- red lamp and last red sensors

ByteArray& CTLampMon::GetandSetRlmSensors(unsigned itemId) {
  if (IsElv()) return GetandSetLslsRlmSensors(itemId);
  m_bytes.clear();
  if (!m_pSite || !m_pLmu) {
    if (m_pSite && HasOptionP()) {
      m_bytes.assign(kFixedTableBytes, 0);
      std::fill(m_bytes.begin() + 5, m_bytes.begin() + 9, 1);
    } else if (!m_pSite || RlmRequired()) {
      Warn(itemId, kNotVisited);
    }
    return m_bytes;
  }
  const CDLmu& lmu = *m_pLmu;
  m_bytes.assign(kFixedTableBytes, 0);
  bool missing = false;
  // Sensor n + 1 counts the red lamp failures of phase n when the phase's
  // sequence has red lamps that fail dangerously: a vehicle sequence.
  const auto count = [this, &missing](int phaseIndex, int sensor) {
    const CDLampSequence* sequence = SequenceOf(phaseIndex);
    if (!sequence)
      missing = true;
    else if (IsVehicleSequence(*sequence))
      m_bytes[std::size_t(sensor)] = 1;
  };
  const int realPhases = RealPhaseCount();
  for (int r = 0; r < realPhases; ++r)
    if (SensorType(lmu, r) != CDLmu::kSensorNone) count(r, r + 1);
  if (HasOptionP())
    for (int s = 4; s < 8; ++s)
      if (SensorType(lmu, s) != CDLmu::kSensorNone) m_bytes[std::size_t(s + 1)] = 1;
  for (int j = 0; j < kExternalSensors; ++j) {
    const std::uint8_t drive = EntryOf(lmu.m_pDriveObject, j, 0);
    if (SensorType(lmu, kOnBoardSensors + j) == CDLmu::kSensorNone || drive == 0 || drive > kLastPhaseDrive)
      continue;
    // Only the first two drives of a phase are its red lamps.
    const int k = drive - 1;
    if (k % 4 <= 1 && k / 4 < realPhases) count(k / 4, j + kOnBoardSensors + 1);
  }
  if (missing) {
    Warn(itemId, kNotVisited);
    m_bytes.clear();
  }
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetLslsRlmSensors(unsigned itemId) {
  m_bytes.clear();
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  if (!m_pSite || !m_pLmu || !lsls) {
    Warn(itemId, kNotVisited);
    return m_bytes;
  }
  m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 0);
  bool missing = false;
  const int sensors = CDLslsConfig::GetMaxSensors();
  for (int s = 1; s <= sensors; ++s) {
    CDLslsAllocator::OutputList outputs;
    const std::uint8_t phase = lsls->GetSensorOutputs(s, outputs, true);
    const std::uint8_t type = SensorType(*m_pLmu, s - 1);
    if (phase == 0 || outputs.empty() || outputs.front()->IsSwitchedSign() || type == CDLmu::kSensorNone ||
        type == CDLmu::kSensorRegulatorySign)
      continue;
    const CDLampSequence* sequence = SequenceOf(phase - 1);
    if (!sequence)
      missing = true;
    else if (IsVehicleSequence(*sequence))
      m_bytes[std::size_t(s)] = 1;
  }
  if (missing) {
    Warn(itemId, kNotVisited);
    m_bytes.clear();
  }
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetLastRedLFDisable(unsigned /*itemId*/) {
  m_bytes.clear();
  if (!m_pSite || !LastRedMurv() || !m_pLmu) return m_bytes;
  m_bytes.assign(kFixedTableBytes, 0);
  // 2 for a ticked flag (any number but 0), never twice a number cut to a byte.
  for (int s = 0; s < kFixedTableSensors; ++s)
    m_bytes[std::size_t(s + 1)] = EntryOf(m_pLmu->m_pLastRedOnly, s, 0) != 0 ? kLastRedLfDisabled : 0;
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetLastRedWatts(unsigned /*itemId*/) {
  m_bytes.clear();
  if (!m_pSite || !LastRedMurv()) return m_bytes;
  if (m_pSite->GetSWFailFlashingReqd() == 0) {
    bool anyInhibit = false;
    if (CDRLF2PhaseInhibits* matrix = CDRLF2PhaseInhibits::GetPointer())
      for (int r = 0; r < PhaseCount() && !anyInhibit; ++r)
        anyInhibit = CTUtills::ConvertArraytoLong(matrix->GetRow(r)) != 0;
    if (!anyInhibit) {
      CTTranslate::AddWarningText(LoadText(kNoRlf2Actions));
      return m_bytes;
    }
  }
  if (!m_pLmu) return m_bytes;
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int cards = io ? io->m_aspectDrives.GetNumLampSwitchCards() : 0;
  const int realPhases = CDPhases::NumRealPhases();
  const bool pedestrianWatts = m_pLmu->GetLastRedEnablePed() != 0;
  m_bytes.assign(kFixedTableBytes, 0);
  for (int k = 0; k < kFixedTableSensors; ++k) {
    bool none = false;
    if (!pedestrianWatts && k < realPhases) {
      // A pedestrian phase's reds are not watched for last red.
      const CDLampSequence* sequence = SequenceOf(k);
      none = sequence && (sequence->IsPedestrian() != 0 || sequence->IsPelPedestrian() != 0);
    } else {
      // Sensors the lamp switch cards do not carry.
      none = (8 * cards <= k && k < kOnBoardSensors) || k >= kOnBoardSensors + 4 * cards;
    }
    m_bytes[std::size_t(k + 1)] = none ? 0 : EntryOf(m_pLmu->m_pLastRedWatts, k, 0);
  }
  return m_bytes;
}

// ---------------------------------------------------------------- LSLS outputs

void CTLampMon::AppendOutputBytes(std::uint8_t (*field)(const CDLslsOutput&)) {
  CDLslsConfig& lsls = *CDLslsConfig::GetPointer();
  const bool kelmoElv = m_pGeneral && m_pGeneral->IsKelmoElv();
  for (int c = 0; c < CDLslsConfig::kCards; ++c) {
    const CDLslsCard* card = lsls.GetCard(c);
    for (int o = 0; o < CDLslsCard::kOutputs; ++o) {
      const CDLslsOutput* output = card ? card->GetOutput(o) : nullptr;
      // A Kelmo ELV controller drives the outputs of its first card only; an
      // empty output (no phase) in a manual layout drives nothing.
      if (output && output->GetPhase() != 0 && kelmoElv && c >= 1) {
        CTTranslate::AddErrorText(LoadText(kPhaseTypeScreen) + QStringLiteral(", ") +
                                  LoadText(kTooManyKelmoOutputs));
        m_bytes.clear();
        break;
      }
      m_bytes.push_back(output ? field(*output) : 0);
    }
  }
}

void CTLampMon::FitOutputBytes() {
  if (m_pGeneral && m_pGeneral->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1))
    m_bytes.resize(kOutputBytes, 0);
}

ByteArray& CTLampMon::GetandSetLslsOutputPhases(unsigned itemId) {
  m_bytes.clear();
  if (!CDLslsConfig::GetPointer()) {
    Warn(itemId, kNotVisited);
  } else if (IsElv()) {
    AppendOutputBytes([](const CDLslsOutput& output) { return output.GetPhase(); });
    bool anyDrives = false;
    for (int p = 0; p < CDPhases::NumPhases() && !anyDrives; ++p)
      if (const CDPhase* phase = CDPhases::GetPhase(p))
        anyDrives = phase->GetGreenDriveLines() != kNotSet || phase->GetRedDriveLines() != kNotSet ||
                    phase->GetAmberDriveLines() != kNotSet;
    const QString notVisited = QStringLiteral(", ") + LoadText(kNotVisited);
    if (!anyDrives) CTTranslate::AddErrorText(LoadText(kPhaseTypeScreen) + notVisited);
    const CDScreenNav* navigator = CDScreenNav::GetPointer();
    if (!navigator || !navigator->IsScreenVisited(kOnboardSensorsScreenId))
      CTTranslate::AddErrorText(LoadText(kOnboardSensorsScreen) + notVisited);
    if (!navigator || !navigator->IsScreenVisited(kExternalSensorsScreenId))
      CTTranslate::AddErrorText(LoadText(kExternalSensorsScreen) + notVisited);
  }
  FitOutputBytes();
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetLslsOutputColours(unsigned /*itemId*/) {
  m_bytes.clear();
  if (CDLslsConfig::GetPointer() && IsElv())
    AppendOutputBytes([](const CDLslsOutput& output) { return output.GetColour(); });
  FitOutputBytes();
  return m_bytes;
}

ByteArray& CTLampMon::GetandSetLslsOutputSensors(unsigned itemId) {
  m_bytes.clear();
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  if (!lsls) {
    Warn(itemId, kNotVisited);
    return m_bytes;
  }
  if (!m_pSite || !IntegralLmu() || !IsElv()) return m_bytes;
  for (int c = 0; c < CDLslsConfig::kCards; ++c) {
    const CDLslsCard* card = lsls->GetCard(c);
    for (int o = 0; o < CDLslsCard::kOutputs; ++o) {
      const CDLslsOutput* output = card ? card->GetOutput(o) : nullptr;
      m_bytes.push_back(output ? output->GetSensor() : 0);
    }
  }
  CheckSensorOutputs(*lsls);
  return m_bytes;
}

void CTLampMon::CheckSensorOutputs(CDLslsConfig& lsls) {
  const int cards = lsls.GetNumCardsUsed();
  const ReallocationPause pause(lsls);
  // In one walk over the used cards: the outputs by sensor, colour and phase
  // (in that order), and for each phase the sensors along its red outputs,
  // a sensor counted again when it follows another
  // (CDLslsConfig::CountPhaseColourSensors, without laying the cards out
  // afresh for every phase).
  std::map<std::tuple<int, int, int>, int> counts;
  std::array<int, kMaxPhases + 1> lastRedSensor{};
  std::array<int, kMaxPhases + 1> redSensors{};
  for (int c = 0; c < cards; ++c) {
    const CDLslsCard* card = lsls.GetCard(c);
    for (int o = 0; card && o < CDLslsCard::kOutputs; ++o) {
      const CDLslsOutput* output = card->GetOutput(o);
      if (!output) continue;
      const int sensor = output->GetSensor();
      const int phase = output->GetPhase();
      ++counts[{sensor, output->GetColour(), phase}];
      if (output->GetColour() == CDLslsOutput::kRed && sensor != 0 && phase <= kMaxPhases &&
          sensor != lastRedSensor[std::size_t(phase)]) {
        ++redSensors[std::size_t(phase)];
        lastRedSensor[std::size_t(phase)] = sensor;
      }
    }
  }
  const int realPhases = RealPhaseCount();
  int reported = -1;
  for (const auto& [key, count] : counts) {
    const auto [sensor, colour, phase] = key;
    if (count <= 2 || sensor == reported || sensor < 1 || sensor >= CDLslsConfig::GetSensorCheckBound() ||
        phase < 1 || phase > realPhases || colour < CDLslsOutput::kGreen || colour > CDLslsOutput::kAmber)
      continue;
    CTTranslate::AddWarningText(StringTable::Instance().Format(kSensorOnManyOutputs, {sensor, sensor}));
    reported = sensor;
  }
  if (!RlmRequired()) return;
  for (int p = 0; p < realPhases; ++p) {
    if (redSensors[std::size_t(p + 1)] <= 1) continue;
    const CDLampSequence* sequence = SequenceOf(p);
    if (sequence && IsVehicleSequence(*sequence))
      CTTranslate::AddWarningText(
          StringTable::Instance().Format(kRedWatchedTwice, {GetPhaseName(static_cast<std::uint8_t>(p))}));
  }
}

// ---------------------------------------------------------------- PHS conflict data

ByteArray& CTLampMon::GetandSetPhsConflictData(unsigned itemId, CTPhase& phases) {
  m_bytes.clear();
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  if (IsElv() && !lsls) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
  } else if (IsElv() && !BuildPhsConflictTable(*lsls, phases)) {
    CTTranslate::AddErrorText(LoadText(kNoConflictData));
    m_bytes.clear();
    return m_bytes;
  }
  // A Pelko controller always takes the table of six used cards.
  if (m_pGeneral && m_pGeneral->IsAnyPelko()) m_bytes.resize(kPhsPelkoBytes, 0);
  if (!m_bytes.empty()) {
    const std::uint32_t checksum =
        CIPromImage::Checksum(std::span(m_bytes).subspan(kPhsMagic.size()), 0, true);
    for (std::size_t b = 0; b < 4; ++b) m_bytes[b] = static_cast<std::uint8_t>(checksum >> (8 * b));
  }
  return m_bytes;
}

bool CTLampMon::BuildPhsConflictTable(CDLslsConfig& lsls, CTPhase& phases) {
  const int cards = lsls.GetNumCardsUsed();
  const ReallocationPause pause(lsls);
  const CardOutputs outputs = OutputsOf(lsls);
  m_bytes.assign(kPhsMagic.begin(), kPhsMagic.end());
  m_bytes.insert(m_bytes.end(), {static_cast<std::uint8_t>(cards), 0, 0, 0});

  const bool signCorrespondence = m_pSite && m_pSite->GetSwitchSignCorrespondenceReq() != 0;
  const bool ignoredInFailFlash = m_pSite && m_pSite->GetIgnoreRedsAmbersInSWFailFlash() != 0;
  const bool redCorrespondence = m_pSite && m_pSite->GetRedCorrespondenceReq() != 0 && !ignoredInFailFlash;
  const bool amberCorrespondence =
      m_pSite && m_pSite->GetAmberCorrespondenceReq() != 0 && !ignoredInFailFlash;
  const auto checked = [&](const CDLslsOutput& output) {
    if (output.IsSwitchedSign()) return signCorrespondence;
    switch (output.GetColour()) {
      case CDLslsOutput::kGreen: return true;
      case CDLslsOutput::kRed: return redCorrespondence;
      case CDLslsOutput::kAmber: return amberCorrespondence;
      default: return false;
    }
  };
  for (const auto& card : outputs) {
    std::uint32_t mask = 0;
    for (std::size_t o = 0; o < card.size(); ++o)
      if (card[o] && checked(*card[o])) mask |= std::uint32_t{1} << o;
    AppendWord(m_bytes, mask);
  }

  // Whether each phase's amber conflicts are monitored, asked once.
  std::array<bool, kMaxPhases + 1> amberMonitored{};
  if (const CDOppConPhases* matrix = CDOppConPhases::GetPointer())
    for (int p = 1; p <= kMaxPhases; ++p)
      amberMonitored[std::size_t(p)] = matrix->IsAmberConflictMonitored(p - 1);
  const auto coloursConflict = [&](const CDLslsOutput& a, const CDLslsOutput& b) {
    const std::uint8_t ca = a.GetColour();
    const std::uint8_t cb = b.GetColour();
    if (ca == CDLslsOutput::kGreen && cb == CDLslsOutput::kGreen) return true;
    if (ca == CDLslsOutput::kGreen && cb == CDLslsOutput::kAmber)
      return amberMonitored[std::min<std::size_t>(b.GetPhase(), kMaxPhases)];
    if (ca == CDLslsOutput::kAmber && cb == CDLslsOutput::kGreen)
      return amberMonitored[std::min<std::size_t>(a.GetPhase(), kMaxPhases)];
    return false;
  };
  for (int c1 = 0; c1 < cards && c1 < CDLslsConfig::kCards; ++c1) {
    for (const CDLslsOutput* first : outputs[std::size_t(c1)]) {
      if (!IsPhaseOutput(first)) {
        m_bytes.insert(m_bytes.end(), CDLslsConfig::kCards * 4, 0);
        continue;
      }
      for (const auto& card : outputs) {
        std::uint32_t word = 0;
        for (std::size_t o2 = 0; o2 < card.size(); ++o2) {
          const CDLslsOutput* second = card[o2];
          if (!IsPhaseOutput(second)) continue;
          bool conflicting = false;
          if (phases.IsPhaseConflict(first->GetPhase() - 1, second->GetPhase() - 1, conflicting) == 0)
            return false;
          if (conflicting && coloursConflict(*first, *second)) word |= std::uint32_t{1} << o2;
        }
        AppendWord(m_bytes, word);
      }
    }
  }
  return true;
}

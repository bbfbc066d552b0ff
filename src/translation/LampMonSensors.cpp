// The lamp monitoring unit items of CTLampMon: the LMU bytes, the sensor
// thresholds, types, phases, load types and CLS waits, and the LLF profiles.
#include <algorithm>
#include <array>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/Defaults.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kSignsNotMonitored = 41555;  // "Not All switched Signs are being monitored by the LMU"
constexpr int kNoOffBoardDrive = 41566;    // "No Phase drive assigned to Off board sensor number %d"
constexpr int kOffBoardTypeUnavailable =
    41590;  // "A type other than Regulatory Sign ... %d, which is not available."
constexpr int kOffBoardDriveUnavailable =
    41591;  // "A Phase drive has been allocated to Off board sensor number %d, ..."
constexpr int kClsNoLoadType = 41629;  // "230v CLS Lamp Monitoring has been selected, but no LMU sensors ..."
constexpr int kClsNeedsKX512Issue25 =
    41671;                          // "NLM CLS Lamp Monitoring requires KX512 firmware at Issue 25 or later."
constexpr int kNoLoadType = 41972;  // "At least one sensor has not had its Load Type selected. ..."
constexpr int kPhasesWithoutData = 41975;  // "It appears that there are phases with no data associated. ..."
constexpr int kInvalidVoltage = 41977;     // "LMU voltage has an invalid setting for this hardware type, ..."
constexpr int kPeakCurrentHpus = 42021;    // "As the peak lamp current is greater than 20A, two HPUs ..."
constexpr int kManyBoardsHpus = 42022;     // "As there are more than 3 LSLS boards configured, two HPUs ..."
constexpr int kSensorSpansHpus = 42023;    // "Sensor %d currently spans 2 HPUs.  ..."
constexpr int kTwoHpusAdvised = 42024;     // "Configuration data implies that two HPUs should be used, ..."
constexpr int kClsNeedsFirmware =
    42033;  // "230V CLS Lamp Monitoring requires KX512  firmware at Issue 25 ..."
constexpr int kLoadTypeNoneNeedsKX513Issue7 = 42370;  // "A Load Type of '0: None' has been selected ..."
constexpr int kNoLlfProfiles =
    42498;  // "The Last Lamp Failed Monitoring facility has been enabled but no LLF ..."
constexpr int kLedOnExternalSensor =
    42509;  // "Lamp Monitoring of LED Signals may not be possible with External Sensor %d"
constexpr int kThresholdTooLarge =
    92830;  // "LMU sensor %d: a threshold of %d gives ... %d, above the 255 ..." (ours)
constexpr int kRlmThresholdTooLarge =
    92831;                        // "Red lamp monitoring: a threshold of %d gives ... %d, ..." (ours)
constexpr int kSignName = 40358;  // "S%d"

// The navigator's LMU Sensors screen.
constexpr std::uint16_t kLmuSensorsScreen = 10;

// The 52-byte table of sensors 1 to 48 that non-ELV items use whatever the hardware.
constexpr int kFixedTableBytes = 52;
constexpr int kFixedTableSensors = 48;
constexpr int kOnBoardSensors = CDLmu::kOnBoardSensors;
constexpr int kExternalSensors = CDLmu::kExternalSensors;
constexpr int kMaxPhases = 32;

// Sensor types written besides the configured ones: an option P crossing
// sensor as its sequence, a switched-sign drive, and a switched sign as its sequence.
constexpr std::uint8_t kPedestrianSensorType = 1;
constexpr std::uint8_t kSignDriveSensorType = 8;
constexpr std::uint8_t kSignSensorType = 29;

// External sensor drives: 1 to 127 a phase drive, 128 to 255 a switched sign.
constexpr std::uint8_t kLastPhaseDrive = 127;

// The threshold factors (percent) and the option P lamp wattage, unless the
// defaults file gives them for item 776; the red lamp threshold factor
// unless it gives one for item 782.
constexpr int kBulbFactor = 65;
constexpr int kTubeFactor = 260;
constexpr int kOptionPWatts = 40;
constexpr int kRlmThresholdFactor = 150;

// The LMU voltages ("Voltage:").
constexpr std::uint8_t kVoltage48 = 2;
constexpr std::uint8_t kVoltageLowest = 2;  // 0 and 1 are for mains hardware
constexpr std::uint8_t kVoltageLed = 3;

constexpr int kLLFProfileValues = 3 * CDLmu::kProfiles;
constexpr int kHighestWord = 0xFFFF;

// A word bound written with as many decimals as the text has ("6553.5" for
// watts in tenths), since the point of such a text is dropped to make the word.
QString WordBound(int bound, const QString& text) {
  const qsizetype point = text.indexOf(u'.');
  int decimals = 0;
  for (qsizetype i = point + 1; point >= 0 && i < text.size() && text[i].isDigit(); ++i) ++decimals;
  QString digits = QString::number(bound).rightJustified(decimals + 1, u'0');
  if (decimals > 0) digits.insert(digits.size() - decimals, u'.');
  return digits;
}

std::uint8_t SensorType(const CDLmu& lmu, int index) {
  return EntryOf(lmu.m_pLMUType, index, CDLmu::kSensorNone);
}
// A sensor's "Type:" as it is sent. A type that the lamp monitoring screens
// do not offer (only from a hand-edited file) is an error line naming the
// sensor, once an item, and reads as none, so that nothing is sent from it.
std::uint8_t ListedSensorType(unsigned itemId, const CDLmu& lmu, int index) {
  const std::uint8_t type = SensorType(lmu, index);
  if (CDLmu::IsSensorType(type)) return type;
  const QString where = CTCommon::ItemRow(itemId, index + 1);
  const QString value = QString::number(type);
  if (!CTTranslate::GetErrorText().contains(where + QStringLiteral(" - ") + value + QStringLiteral(" ")))
    CTCommon::ReportUnsendableAs(where, value, CTCommon::ValueListWords(CDLmu::kSensorTypes));
  return CDLmu::kSensorNone;
}
std::uint8_t Drive(const CDLmu& lmu, int external) { return EntryOf(lmu.m_pDriveObject, external, 0); }

bool FirmwareAtLeast(const CDConfigGeneral* general, unsigned part, unsigned issue) {
  return general && general->IsFirmwareAtLeast(part, issue);
}

QString Text(int id, const FormatArgs& args) { return StringTable::Instance().Format(id, args); }

void Warn(unsigned itemId, int messageId) { CTTranslate::ReportItemWarning(itemId, messageId); }

// The "LampStatesToBeMonitoredSelection:" byte of the lamp sequence of a
// phase; false when the phase or its sequence is missing.
bool SequenceMonitoredStates(int phaseIndex, std::uint8_t& states) {
  const CDPhase* phase = CDPhases::GetPhase(phaseIndex);
  const CDLampSequence* sequence = phase ? CDLampSequence::GetSequence(phase->GetTypeNo()) : nullptr;
  if (!sequence) return false;
  states = sequence->GetLampStatesToBeMonitored();
  // A choice the screen does not offer is an error line of the lamp sequence
  // item; it is sent as none chosen.
  if (!CDLampSequence::IsMonitoredStatesChoice(states)) states = 0;
  return true;
}

// The switched signs that have an aspect drive "S<n>" in the I/O data.
int SignsWithDrives(const CDInputsOutputs& io, int signs) {
  int count = 0;
  for (int n = 1; n <= signs; ++n)
    if (io.m_aspectDrives.IsAspectDriveName(Text(kSignName, {n}))) ++count;
  return count;
}

// The LLF profile tables of a kind of items 958-966: red, amber, green.
struct ProfileTables {
  QStringList CDLmu::*texts[3];
  UIntArray CDLmu::*values[3];
};
const ProfileTables& ProfileTablesOf(int kind) {
  using L = CDLmu;
  static const std::array<ProfileTables, 9> tables = {{
      {{&L::m_pBrightWRs, &L::m_pBrightWAs, &L::m_pBrightWGs}, {}},
      {{&L::m_pDimWRs, &L::m_pDimWAs, &L::m_pDimWGs}, {}},
      {{}, {&L::m_pBrightOhmRs, &L::m_pBrightOhmAs, &L::m_pBrightOhmGs}},
      {{}, {&L::m_pDimOhmRs, &L::m_pDimOhmAs, &L::m_pDimOhmGs}},
      {{}, {&L::m_pBrightmARs, &L::m_pBrightmAAs, &L::m_pBrightmAGs}},
      {{}, {&L::m_pDimmARs, &L::m_pDimmAAs, &L::m_pDimmAGs}},
      {{&L::m_pBDVoltRs, &L::m_pBDVoltAs, &L::m_pBDVoltGs}, {}},
      {{}, {&L::m_pDelayRs, &L::m_pDelayAs, &L::m_pDelayGs}},
      {{}, {&L::m_pConfirmRs, &L::m_pConfirmAs, &L::m_pConfirmGs}},
  }};
  return tables[std::size_t(kind)];
}

}  // namespace

CTLampMon::CTLampMon()
    : m_pLmu(CDLmu::GetPointer()),
      m_pRlm(CDRlm::GetPointer()),
      m_pGeneral(CDConfigGeneral::GetPointer()),
      m_pSite(CDSiteData::GetPointer()) {}

bool CTLampMon::IsElv() const { return m_pGeneral && m_pGeneral->IsAnyElv(); }

bool CTLampMon::IntegralLmu() const { return m_pSite && m_pSite->GetIntegLMUReqd() != 0; }

bool CTLampMon::IsRaskOrKelmo() const {
  return m_pGeneral && (m_pGeneral->IsRask() || m_pGeneral->IsKelmoNotElv());
}

int CTLampMon::TenthsTextToInt(const QString& text) {
  QString digits = text;
  digits.remove(QLatin1Char('.'));
  // Read as "%d" reads: leading blanks, a sign, then the digits up to the first other character.
  qsizetype pos = 0;
  while (pos < digits.size() && digits[pos].isSpace()) ++pos;
  bool negative = false;
  if (pos < digits.size() && (digits[pos] == u'-' || digits[pos] == u'+')) negative = digits[pos++] == u'-';
  std::int64_t value = 0;
  for (; pos < digits.size() && digits[pos] >= u'0' && digits[pos] <= u'9'; ++pos)
    value = std::min<std::int64_t>(value * 10 + (digits[pos].unicode() - u'0'), INT32_MAX);
  return static_cast<int>(negative ? -value : value);
}

int CTLampMon::GetBitLength(std::uint32_t value) {
  int length = 0;
  for (; value != 0; value >>= 1) ++length;
  return length;
}

// ---------------------------------------------------------------- LMU bytes

ByteArray& CTLampMon::GetandSetLMU(unsigned itemId, int kind) {
  m_bytes.clear();
  WordArray defaults;
  if (const CTDefaults* file = CTDefaults::GetInstance()) file->GetDefaultWords(itemId, defaults);
  if (!m_pSite || !m_pGeneral) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return m_bytes;
  }
  const bool integral = IntegralLmu();
  if (!m_pGeneral->IsFirmwareKX513() && !m_pGeneral->IsFirmware47514() && !integral && kind != 1)
    return m_bytes;
  std::uint8_t value = 0;
  switch (kind) {
    case 0: value = 1; break;
    case 1: value = m_pGeneral->GetDimming().isEmpty() ? 0 : 1; break;
    case 2: {
      if (!integral) {
        value = IsElv() ? kVoltage48 : m_pGeneral->IsAnyLed() ? kVoltageLed : 0;
        break;
      }
      if (!m_pLmu) {
        Warn(itemId, kNotVisited);
        return m_bytes;
      }
      const std::uint8_t voltage = m_pLmu->GetVoltage();
      if ((IsElv() && voltage == kVoltage48) || (!IsElv() && voltage < kVoltageLowest)) {
        value = voltage;
      } else if (voltage == CDLmu::kCLSVoltage) {
        const bool kx512From25 =
            m_pGeneral->IsFirmwareKX512() && m_pGeneral->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 25);
        if (!m_pGeneral->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 8) && !kx512From25) {
          CTTranslate::AddErrorText(LoadText(kClsNeedsFirmware));
          return m_bytes;
        }
        value = CDLmu::kCLSVoltage;
      } else {
        CTTranslate::AddErrorText(LoadText(kInvalidVoltage));
        return m_bytes;
      }
      break;
    }
    case 3: {
      if (m_pSite->GetRLMReqd() == 0) return m_bytes;
      if (!m_pRlm) {
        Warn(itemId, kNotVisited);
        return m_bytes;
      }
      const int factor = defaults.empty() ? kRlmThresholdFactor : defaults.front();
      const int scaled = m_pRlm->m_threshold * factor / 100;
      // The controller holds one byte: a larger value would wrap to a wrong threshold.
      if (scaled > 255) {
        CTTranslate::AddErrorText(Text(kRlmThresholdTooLarge, {int(m_pRlm->m_threshold), scaled}));
        return m_bytes;
      }
      value = static_cast<std::uint8_t>(scaled);
      break;
    }
    default: ShowDeveloperText(QStringLiteral("CTLampMon::GetandSetLMU - Error Default switch case")); break;
  }
  m_bytes.push_back(value);
  return m_bytes;
}

// ---------------------------------------------------------------- thresholds

ByteArray& CTLampMon::GetandSetSensorThresholds(unsigned itemId) {
  m_bytes.clear();
  int bulb = kBulbFactor;
  int tube = kTubeFactor;
  int watts = kOptionPWatts;
  WordArray defaults;
  if (const CTDefaults* file = CTDefaults::GetInstance();
      file && file->GetDefaultWords(itemId, defaults) && defaults.size() >= 2) {
    bulb = defaults[0];
    tube = defaults[1];
    if (defaults.size() >= 3) watts = defaults[2];
  }
  if (IsElv()) return m_bytes;
  if (m_pSite && m_pLmu) {
    m_bytes.assign(kFixedTableBytes, 0);
    bool tooLarge = false;
    for (int s = 0; s < kFixedTableSensors; ++s) {
      const std::uint8_t type = SensorType(*m_pLmu, s);
      const bool tubeLit = type == CDLmu::kSensorSwitchedTube || type == CDLmu::kSensorRegulatorySign;
      const int threshold = EntryOf(m_pLmu->m_pThresholds, s, 0);
      const int scaled = threshold * (tubeLit ? tube : bulb) / 100;
      // The controller holds one byte: a larger value would wrap to a wrong threshold.
      if (scaled > 255) {
        CTTranslate::AddErrorText(Text(kThresholdTooLarge, {s + 1, threshold, scaled}));
        tooLarge = true;
      }
      m_bytes[std::size_t(s + 1)] = static_cast<std::uint8_t>(scaled);
    }
    if (tooLarge) m_bytes.clear();
    return m_bytes;
  }
  if (m_pSite && HasOptionP()) {
    m_bytes.assign(kFixedTableBytes, 0);
    // The defaults file gives the wattage and factor: a current past the byte
    // is an error line and 0, never its low bits.
    const std::uint8_t current = ToByte(GetItemIdDescription(itemId), watts * bulb / 100).value_or(0);
    const int last = IsRaskOrKelmo() ? 40 : 36;
    for (int b = 5; b <= 8; ++b) m_bytes[std::size_t(b)] = current;
    for (int b = 33; b <= last; ++b) m_bytes[std::size_t(b)] = current;
    return m_bytes;
  }
  if (!m_pSite)
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
  else if (IntegralLmu())
    Warn(itemId, kNotVisited);
  return m_bytes;
}

// ---------------------------------------------------------------- load types

ByteArray& CTLampMon::GetandSetLoadTypes(unsigned itemId) {
  m_bytes.clear();
  if (!CDLslsConfig::GetPointer() || !m_pLmu || !m_pSite || !IntegralLmu()) {
    if (IntegralLmu() && !m_pLmu) Warn(itemId, kNotVisited);
    return m_bytes;
  }
  if (IsElv())
    ElvLoadTypes();
  else if (m_pLmu->IsCLSVoltage())
    ClsSignals();
  return m_bytes;
}

void CTLampMon::ElvLoadTypes() {
  CDLslsConfig& lsls = *CDLslsConfig::GetPointer();
  const int cards = lsls.GetNumCardsUsed();
  for (int p = 0; p < CDPhases::NumRealPhases(); ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (phase && phase->GetAmberDriveLines() == 255) {
      CTTranslate::AddErrorText(LoadText(kPhasesWithoutData));
      return;
    }
  }
  // The sensors of cards on the first HPU, a repeat of the one before left out.
  std::vector<std::uint8_t> firstHpuSensors;
  bool stopped = false;
  for (int c = 0; c < cards && !stopped; ++c) {
    const CDLslsCard* card = lsls.GetCard(c);
    for (int o = 0; card && o < CDLslsCard::kOutputs && !stopped; ++o) {
      const CDLslsOutput* output = card->GetOutput(o);
      const std::uint8_t sensor = output ? output->GetSensor() : 0;
      if (sensor == 0) continue;
      if (SensorType(*m_pLmu, sensor - 1) != CDLmu::kSensorNone &&
          EntryOf(m_pLmu->m_pLoadTypes, sensor - 1, CDLmu::kNoType) == CDLmu::kNoType) {
        CTTranslate::AddErrorText(LoadText(kNoLoadType));
        stopped = true;
      } else if (card->GetHPU() == 0 && (firstHpuSensors.empty() || firstHpuSensors.back() != sensor)) {
        firstHpuSensors.push_back(sensor);
      }
    }
  }
  QString reported;
  bool firstHpu = false;
  bool secondHpu = false;
  for (int c = 0; c < cards; ++c) {
    const CDLslsCard* card = lsls.GetCard(c);
    if (!card) continue;
    (card->GetHPU() == 1 ? secondHpu : firstHpu) = true;
    if (card->GetHPU() != 1) continue;
    for (int o = 0; o < CDLslsCard::kOutputs; ++o) {
      const CDLslsOutput* output = card->GetOutput(o);
      const std::uint8_t sensor = output ? output->GetSensor() : 0;
      const QString mark = u' ' + QString::number(sensor) + u' ';
      if (sensor == 0 || reported.contains(mark) ||
          std::find(firstHpuSensors.begin(), firstHpuSensors.end(), sensor) == firstHpuSensors.end())
        continue;
      reported += mark;
      CTTranslate::AddErrorText(Text(kSensorSpansHpus, {int(sensor)}));
    }
  }

  m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 0);
  const int sensors = CDLslsConfig::GetMaxSensors();
  for (int s = 1; s <= sensors; ++s) {
    const std::uint8_t load = EntryOf(m_pLmu->m_pLoadTypes, s - 1, CDLmu::kNoType);
    if (load == CDLmu::kNoType) continue;
    if (load == 0 && !FirmwareAtLeast(m_pGeneral, CDConfigGeneral::kPartKX513, 7)) {
      CTTranslate::AddErrorText(LoadText(kLoadTypeNoneNeedsKX513Issue7));
      m_bytes.clear();
      return;
    }
    m_bytes[std::size_t(s)] = load;
  }

  const int peakCurrent = m_pGeneral ? m_pGeneral->GetPeakCurrent() : 0;
  if ((cards > 3 || peakCurrent > 20) && !(firstHpu && secondHpu)) {
    CTTranslate::AddWarningText(LoadText(kTwoHpusAdvised));
    if (cards > 3) CTTranslate::AddWarningText(LoadText(kManyBoardsHpus));
    if (peakCurrent > 20) CTTranslate::AddWarningText(LoadText(kPeakCurrentHpus));
  }
}

void CTLampMon::ClsSignals() {
  m_bytes.assign(kFixedTableBytes, 255);
  bool anySignal = false;
  const bool lastRedPelko = CDSiteData::IsLastRedReqdPelko() != 0;
  for (int s = 0; s < kFixedTableSensors; ++s) {
    const std::uint8_t signal = EntryOf(m_pLmu->m_pCLSSignals, s, 255);
    if (signal == 255) continue;
    m_bytes[std::size_t(s + 1)] = signal;
    if (signal == 0) continue;
    anySignal = true;
    const bool hasProfile = EntryOf(m_pLmu->m_pLLFTypes, s, CDLmu::kNoType) != CDLmu::kNoType;
    if (s >= kOnBoardSensors && !(lastRedPelko && hasProfile))
      CTTranslate::AddWarningText(Text(kLedOnExternalSensor, {s + 1}));
  }
  if (FirmwareAtLeast(m_pGeneral, CDConfigGeneral::kPartKX512, 25)) {
    if (!anySignal) CTTranslate::AddWarningText(LoadText(kClsNoLoadType));
    return;
  }
  m_bytes.clear();
  if (anySignal) CTTranslate::AddErrorText(LoadText(kClsNeedsKX512Issue25));
}

// ---------------------------------------------------------------- CLS waits

ByteArray& CTLampMon::GetandSetCLSWaits(unsigned /*itemId*/) {
  m_bytes.clear();
  if (!IntegralLmu() || !m_pLmu || !m_pGeneral) return m_bytes;
  const bool murv = m_pGeneral->IsMurv() && FirmwareAtLeast(m_pGeneral, CDConfigGeneral::kPartKX512, 31);
  if (!murv && !FirmwareAtLeast(m_pGeneral, CDConfigGeneral::kPart47514, 6)) return m_bytes;
  m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 0);
  const int sensors = CDLslsConfig::GetMaxSensors();
  for (int s = 1; s <= sensors; ++s) m_bytes[std::size_t(s)] = EntryOf(m_pLmu->m_pCLSWaits, s - 1, 0);
  return m_bytes;
}

// ---------------------------------------------------------------- sensor types

ByteArray& CTLampMon::GetandSetSensorTypes(unsigned itemId) {
  if (IsElv()) return GetandSetLslsSensorTypes(itemId);
  m_bytes.clear();
  const CTPhase* phases = CTPhase::GetInstance();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (m_pSite && m_pLmu && phases && io) {
    bool missing = false;
    SensorTypesFromLmu(itemId, missing);
    if (missing) {
      Warn(itemId, kNotVisited);
      m_bytes.clear();
    }
    return m_bytes;
  }
  if (!m_pLmu && HasOptionP() && m_pSite && phases && io) {
    m_bytes.assign(kFixedTableBytes, 0);
    const auto set = [this](int first, int last, std::uint8_t value) {
      for (int b = first; b <= last; ++b) m_bytes[std::size_t(b)] = value;
    };
    set(1, 4, 255);
    set(5, 8, 1);
    set(33, 36, 1);
    if (m_pGeneral && m_pGeneral->GetConHardware() == QStringLiteral("Rask")) set(37, 40, 1);
    return m_bytes;
  }
  if (!m_pSite || IntegralLmu()) Warn(itemId, kNotVisited);
  return m_bytes;
}

void CTLampMon::SensorTypesFromLmu(unsigned itemId, bool& missing) {
  m_bytes.assign(kFixedTableBytes, 255);
  const CDScreenNav* navigator = CDScreenNav::GetPointer();
  if (!IntegralLmu() || !navigator || !navigator->IsScreenVisited(kLmuSensorsScreen)) return;
  const CDLmu& lmu = *m_pLmu;
  const int realPhases = std::min<int>(CDPhases::NumRealPhases(), kMaxPhases);

  if (!(HasOptionSE() && IsRaskOrKelmo())) {
    for (int s = 0; s < realPhases; ++s) {
      std::uint8_t type = ListedSensorType(itemId, lmu, s);
      if (type == CDLmu::kSensorAsSequence && !SequenceMonitoredStates(s, type)) {
        missing = true;
        type = 255;
      }
      m_bytes[std::size_t(s + 1)] = type;
    }
  }

  if (HasOptionP()) {
    for (int b = 1; b <= 4; ++b) m_bytes[std::size_t(b)] = 255;
    for (int s = 4; s < 8; ++s) {
      const std::uint8_t type = ListedSensorType(itemId, lmu, s);
      m_bytes[std::size_t(s + 1)] = type == CDLmu::kSensorAsSequence ? kPedestrianSensorType : type;
    }
  } else {
    const int signs = SignsWithDrives(*CDInputsOutputs::GetPointer(), m_pSite->GetNoSwitchedSigns());
    // A sign's sensor follows the phases' on-board sensors; none past the 48 sensors.
    for (int k = realPhases; k < realPhases + signs && k < kFixedTableSensors; ++k) {
      const std::uint8_t type = ListedSensorType(itemId, lmu, k);
      m_bytes[std::size_t(k + 1)] = type == CDLmu::kSensorAsSequence ? kSignSensorType : type;
    }
  }

  int cards = CDInputsOutputs::GetPointer()->m_aspectDrives.GetNumLampSwitchCards();
  if (IsRaskOrKelmo()) cards *= 2;
  const int inRange = 4 * cards;
  for (int j = 0; j < kExternalSensors; ++j) {
    const std::uint8_t drive = Drive(lmu, j);
    const std::uint8_t type = ListedSensorType(itemId, lmu, kOnBoardSensors + j);
    if (type == CDLmu::kSensorNone) continue;
    const int sensor = j + kOnBoardSensors + 1;
    std::uint8_t& byte = m_bytes[std::size_t(sensor)];
    const bool fitted = j < inRange;
    if (drive == 0) {
      if (type == CDLmu::kSensorRegulatorySign)
        byte = fitted ? type : 255;
      else
        CTTranslate::AddErrorText(Text(fitted ? kNoOffBoardDrive : kOffBoardTypeUnavailable, {sensor}));
    } else if (type == CDLmu::kSensorAsSequence) {
      std::uint8_t states = 0;
      if (drive > kLastPhaseDrive) {
        if (fitted)
          byte = kSignDriveSensorType;
        else
          CTTranslate::AddErrorText(Text(kOffBoardTypeUnavailable, {sensor}));
      } else if (!SequenceMonitoredStates((drive - 1) / 4, states)) {
        missing = true;
      } else if (fitted) {
        byte = states;
      } else {
        CTTranslate::AddErrorText(Text(kOffBoardTypeUnavailable, {sensor}));
      }
    } else if (fitted) {
      byte = type;
    } else {
      CTTranslate::AddErrorText(Text(kOffBoardDriveUnavailable, {sensor}));
    }
  }
}

ByteArray& CTLampMon::GetandSetLslsSensorTypes(unsigned itemId) {
  m_bytes.clear();
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  if (!m_pSite || !m_pLmu || !CDInputsOutputs::GetPointer() || !lsls) {
    Warn(itemId, kNotVisited);
    return m_bytes;
  }
  const int cards = lsls->GetNumCardsUsed();
  m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 255);
  const int signs = m_pSite->GetNoSwitchedSigns();
  const int sensors = CDLslsConfig::GetMaxSensors();
  int counted = 0;
  bool missing = false;
  if (IntegralLmu()) {
    for (int s = 1; s <= sensors; ++s) {
      CDLslsAllocator::OutputList outputs;
      const std::uint8_t phase = lsls->GetSensorOutputs(s, outputs, false);
      const std::uint8_t type = SensorType(*m_pLmu, s - 1);
      std::uint8_t& byte = m_bytes[std::size_t(s)];
      if (phase == 0) {
        // The last four sensors of each used card, counted from the top, are
        // the external ones. Another type than the screen offers (only from
        // a hand-edited file) is an error line and leaves the sensor out.
        if (s > sensors - 4 * cards && SendableIn(ItemRow(itemId, s), type, CDLmu::kFreeExternalTypeRange))
          byte = type;
        continue;
      }
      const bool sign = !outputs.empty() && outputs.front()->IsSwitchedSign();
      if (sign) ++counted;
      if (type != CDLmu::kSensorAsSequence)
        byte = ListedSensorType(itemId, *m_pLmu, s - 1);
      else if (outputs.empty() || sign)
        byte = kSignSensorType;
      else if (!SequenceMonitoredStates(phase - 1, byte))
        missing = true;
    }
  }
  if (counted < signs) Warn(itemId, kSignsNotMonitored);
  if (missing) {
    Warn(itemId, kNotVisited);
    m_bytes.clear();
  }
  return m_bytes;
}

// ---------------------------------------------------------------- sensor phases

ByteArray& CTLampMon::GetandSetSensorPhases(unsigned itemId) {
  if (IsElv()) return GetandSetLslsSensorPhases(itemId);
  m_bytes.clear();
  const CTPhase* phases = CTPhase::GetInstance();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (m_pSite && m_pLmu && phases && io) {
    if (IntegralLmu()) SensorPhasesFromLmu(itemId);
    return m_bytes;
  }
  if (!m_pLmu && HasOptionP() && m_pSite && phases && io) {
    m_bytes.assign(kFixedTableBytes, 0);
    m_bytes[7] = m_bytes[8] = 2;
    const ByteArray external = IsRaskOrKelmo() ? ByteArray{0, 1, 2, 3, 0, 1, 2, 3} : ByteArray{0, 0, 2, 2};
    std::copy(external.begin(), external.end(), m_bytes.begin() + 33);
    return m_bytes;
  }
  if (!m_pSite || IntegralLmu()) Warn(itemId, kNotVisited);
  return m_bytes;
}

void CTLampMon::SensorPhasesFromLmu(unsigned itemId) {
  const CDLmu& lmu = *m_pLmu;
  m_bytes.assign(kFixedTableBytes, 255);
  const int signs = m_pSite->GetNoSwitchedSigns();
  int counted = 0;
  for (int i = 0; i < kOnBoardSensors; ++i) m_bytes[std::size_t(i + 1)] = static_cast<std::uint8_t>(i);
  if (HasOptionP()) {
    m_bytes[5] = m_bytes[6] = 0;
    m_bytes[7] = m_bytes[8] = 2;
  }
  const int realPhases = CDPhases::NumRealPhases();
  const int signDrives = SignsWithDrives(*CDInputsOutputs::GetPointer(), signs);
  for (int k = realPhases; k < realPhases + signDrives; ++k)
    if (SensorType(lmu, k) != CDLmu::kSensorNone) ++counted;

  // Each sign's aspect colour and the phase bit of its drive, as the sign items give them.
  ByteArray colours;
  UIntArray aspects;
  if (signs > 0) {
    CTPhase* phases = CTPhase::GetInstance();
    colours = phases->GetandSetSwitchSigns(itemId, 2);
    aspects = phases->GetandSetSwitchedSignAspects(itemId);
  }
  for (int j = 0; j < kExternalSensors; ++j) {
    const std::uint8_t drive = Drive(lmu, j);
    const std::uint8_t type = SensorType(lmu, kOnBoardSensors + j);
    std::uint8_t& byte = m_bytes[std::size_t(j + kOnBoardSensors + 1)];
    if (drive >= 1 && drive <= kLastPhaseDrive && type != CDLmu::kSensorRegulatorySign) {
      // Drives 0 and 1 of a phase are its own sensor; 2 and 3 the second and third.
      static constexpr std::array<int, 4> kAspectOffsets = {0, 0, 32, 64};
      const int k = drive - 1;
      byte = static_cast<std::uint8_t>(k / 4 + kAspectOffsets[std::size_t(k % 4)]);
    } else if (drive > kLastPhaseDrive && signs > 0) {
      const int k = 255 - drive;
      if (k < signs && k < int(colours.size()) && k < int(aspects.size())) {
        byte = static_cast<std::uint8_t>(colours[std::size_t(k)] * 32 +
                                         GetBitLength(aspects[std::size_t(k)]) - 1);
        ++counted;
      }
    }
  }
  if (counted < signs) Warn(itemId, kSignsNotMonitored);
}

ByteArray& CTLampMon::GetandSetLslsSensorPhases(unsigned itemId) {
  m_bytes.clear();
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  if (!m_pSite || !lsls || !m_pLmu) {
    Warn(itemId, kNotVisited);
    return m_bytes;
  }
  if (!IntegralLmu()) return m_bytes;
  m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 255);
  const int signs = m_pSite->GetNoSwitchedSigns();
  const int sensors = CDLslsConfig::GetMaxSensors();
  int counted = 0;
  for (int s = 1; s <= sensors; ++s) {
    CDLslsAllocator::OutputList outputs;
    const std::uint8_t phase = lsls->GetSensorOutputs(s, outputs, false);
    if (phase == 0 || outputs.empty()) continue;
    // The phase (A = 1) goes in the byte's low five bits, below the colour: a
    // phase past F2 (only from a hand-edited file) is an error line and the
    // sensor stays unmonitored, never a phase whose high bits change the colour.
    if (!Sendable(ItemRow(itemId, s), phase, 1, kMaxPhases)) continue;
    if (outputs.front()->IsSwitchedSign()) {
      m_bytes[std::size_t(s)] = static_cast<std::uint8_t>(outputs.front()->GetColourCode() * 32 + phase - 1);
      ++counted;
    } else {
      m_bytes[std::size_t(s)] = static_cast<std::uint8_t>(phase - 1);
    }
  }
  if (counted < signs) Warn(itemId, kSignsNotMonitored);
  return m_bytes;
}

// ---------------------------------------------------------------- LLF profiles

WordArray& CTLampMon::GetandSetLLFProfileData(unsigned itemId, int kind) {
  m_words.clear();
  if (!m_pLmu || !m_pSite || CDSiteData::IsLastRedReqdPelko() == 0) return m_words;
  if (kind < 0 || kind > 8) {
    ShowDeveloperText(QStringLiteral("CTLampMon::GetandSetLLFProfileData - Error Default switch case"));
    return m_words;
  }
  const ProfileTables& tables = ProfileTablesOf(kind);
  m_words.reserve(kLLFProfileValues);
  for (int profile = 0; profile < CDLmu::kProfiles; ++profile) {
    for (int colour = 0; colour < 3; ++colour) {
      // Each value is one word; one that does not fit is an error, never its low bits.
      std::uint16_t word = 0;
      if (tables.texts[colour]) {
        const QString text = EntryOf(m_pLmu->*tables.texts[colour], profile);
        const int value = TenthsTextToInt(text);
        if (value >= 0 && value <= kHighestWord)
          word = static_cast<std::uint16_t>(value);
        else
          CTCommon::ReportUnsendable(CTCommon::ItemProfile(itemId, profile), text, WordBound(0, text),
                                     WordBound(kHighestWord, text));
      } else if (const std::uint32_t value = EntryOf(m_pLmu->*tables.values[colour], profile);
                 CTCommon::Sendable(CTCommon::ItemProfile(itemId, profile), value, 0, kHighestWord)) {
        word = static_cast<std::uint16_t>(value);
      }
      m_words.push_back(word);
    }
  }
  return m_words;
}

ByteArray& CTLampMon::GetandSetLLFData(unsigned /*itemId*/, int kind) {
  m_bytes.clear();
  if (!m_pLmu || !m_pSite || CDSiteData::IsLastRedReqdPelko() == 0) return m_bytes;
  const CDLmu& lmu = *m_pLmu;
  if (kind == 9 || kind == 10) {
    const ByteArray* flags[3] = {&lmu.m_pFaultActionRs, &lmu.m_pFaultActionAs, &lmu.m_pFaultActionGs};
    if (kind == 10) {
      flags[0] = &lmu.m_pLLFOnlyRs;
      flags[1] = &lmu.m_pLLFOnlyAs;
      flags[2] = &lmu.m_pLLFOnlyGs;
    }
    for (int profile = 0; profile < CDLmu::kProfiles; ++profile) {
      std::uint8_t bits = 0;
      // A flag is ticked when it is not 0: ticked gives the colour's bit
      // whatever the number, never the number's low bit.
      for (int colour = 0; colour < 3; ++colour)
        if (EntryOf(*flags[colour], profile, 0) != 0) bits |= static_cast<std::uint8_t>(1u << colour);
      m_bytes.push_back(bits);
    }
  } else if (kind == 11) {
    m_bytes.assign(CDLslsConfig::GetSensorCheckBound(), 255);
    const int sensors = CDLslsConfig::GetMaxSensors();
    bool anyProfile = false;
    for (int s = 1; s <= sensors; ++s) {
      const std::uint8_t profile = EntryOf(lmu.m_pLLFTypes, s - 1, CDLmu::kNoType);
      if (profile == CDLmu::kNoType) continue;
      m_bytes[std::size_t(s)] = profile;
      anyProfile = true;
    }
    if (!anyProfile) CTTranslate::AddWarningText(LoadText(kNoLlfProfiles));
  } else {
    ShowDeveloperText(QStringLiteral("CTLampMon::GetandSetLLFData - Error Default switch case"));
  }
  return m_bytes;
}

// The phase data items of CTPhase: per-phase timings and types, the phase
// masks of appearance and demands, the intergreen matrices, the handset
// ranges and the lamp switch card and kerbside pushbutton items.
#include <algorithm>
#include <bit>
#include <optional>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LslsConfig.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Phase.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. Data not translated."
constexpr int kStandAlonePedTime = 41598;  // "A Stand Alone Ped Time has been configured for a Phase"
constexpr int kPreTimed = 41602;           // "Pre Timed has been configured for Phase"
constexpr int kTerminationNeedsGreenArrow =
    42506;  // "The Termination Type of this phase requires a Lamp Sequence with a Green Arrow Sequence Type"
constexpr int kPedestrianController =
    40604;  // "This is a Pedestrian Type Controller %s and Can only have %d Streams, and/or %d Real Phases."
constexpr int kSmallExportController =
    40605;  // "This is a Small Export Type Controller as such it can only have %d Real Phases."
// "%s - none cannot be sent to the controller: termination type %s needs an associated phase."
constexpr int kNoAssociatedPhase = 92931;
// "%s - %s cannot be sent to the controller: phases %s and %s both run in stage %s, so they have no
// intergreen."
constexpr int kIntergreenWithinStage = 92934;

// What a pedestrian ("P") controller may have.
constexpr int kPedestrianStreams = 2;
constexpr int kPedestrianRealPhases = 4;
// What a small export ("SE") controller may have: Rask and Kelmo, Murv and Vimbo.
constexpr int kSmallExportPhasesRaskKelmo = 6;
constexpr int kSmallExportPhasesMurvVimbo = 8;

constexpr int kPhaseMaskBits = 32;
constexpr int kMatrixRowBytes = 32;
constexpr int kDriverBoards = 4;
constexpr int kLinesPerPort = 8;
constexpr std::uint8_t kNoPhase = 255;
constexpr std::uint8_t kNoLine = CDInputsOutputs::kNone;

const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

// The stand-alone pedestrian crossing times, the pre-timed maximum and the
// pedestrian handset ranges.
bool PedestrianTimesSupported() { return FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6); }

void ReportNoData(unsigned itemId) { CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError); }

// The configured facility the firmware cannot run: "<text><phase name>" and the 41586 line.
void ReportUnsupported(int messageId, int phase) {
  CTTranslate::AddErrorText(LoadText(messageId) + CTCommon::GetPhaseName(static_cast<std::uint8_t>(phase)));
  CTTranslate::AddErrorText(LoadText(kNotSupported));
}

std::uint32_t PhaseBit(int phase) { return phase < kPhaseMaskBits ? std::uint32_t{1} << phase : 0; }

// The type code of item 522: the first type flag that holds, in this order;
// 0 for none.
std::uint8_t SequenceTypeCode(const CDLampSequence& sequence) {
  if (sequence.IsTraffic()) return 0;
  if (sequence.IsPedestrian()) return 1;
  if (sequence.IsGreenArrow()) return 2;
  if (sequence.IsPelVehicle()) return 3;
  if (sequence.IsPelPedestrian()) return 4;
  return 0;
}

// The byte of phase p for the kinds that need neither firmware nor other
// objects; false for a kind that is not one of them. A time the time byte
// cannot hold is an error line naming the item and phase, and the byte stays 0.
bool PlainPhaseByte(const CDPhase& phase, int p, unsigned itemId, int kind, int index, std::uint8_t& byte) {
  const auto set = static_cast<std::uint8_t>(index);
  switch (kind) {
    case CTPhase::kMinGreen:
      // Within the phase's own handset limits, as its screen takes it. Crossed
      // limits give no range: they are reported once, on the low limit.
      if (!CDPhase::MinGreenLimitsInOrder(phase.GetMinLimitMinGrn(), phase.GetMaxLimitMinGrn())) {
        byte = 0;
        return true;
      }
      byte = CTCommon::SendableIn(CTCommon::ItemPhase(itemId, p), phase.GetMinGreen(), phase.MinGreenRange())
                 ? phase.GetMinGreen()
                 : 0;
      return true;
    case CTPhase::kMaxGreen: byte = phase.GetMaxGreen(set); return true;
    case CTPhase::kExtension:
      byte =
          CTCommon::EncodeTime(CTCommon::ItemPhase(itemId, p), phase.GetExtTimeInt(), phase.GetExtTimeDec())
              .value_or(0);
      return true;
    case CTPhase::kLeavingAmber:
      byte = CTCommon::EncodeTime(CTCommon::ItemPhaseSet(itemId, p, index), phase.GetLatTim(set),
                                  phase.GetLatTimDec(set))
                 .value_or(0);
      return true;
    case CTPhase::kRedAmber: byte = phase.GetRATime(); return true;
    case CTPhase::kBlackout: byte = phase.GetBlackoutTime(); return true;
    case CTPhase::kMinLimitMinGreen:
      // Crossed limits are refused once, on the low limit, as crossed.
      if (!CDPhase::MinGreenLimitsInOrder(phase.GetMinLimitMinGrn(), phase.GetMaxLimitMinGrn())) {
        CTCommon::ReportCrossedLimits(CTCommon::ItemPhase(itemId, p), phase.GetMinLimitMinGrn(),
                                      phase.GetMaxLimitMinGrn());
        byte = 0;
        return true;
      }
      byte = CTCommon::SendableIn(CTCommon::ItemPhase(itemId, p), phase.GetMinLimitMinGrn(),
                                  CDPhase::MinGreenLowLimitRange(phase.GetMaxLimitMinGrn()))
                 ? phase.GetMinLimitMinGrn()
                 : 0;
      return true;
    case CTPhase::kMaxLimitMinGreen: byte = phase.GetMaxLimitMinGrn(); return true;
    case CTPhase::kSequenceNumber: byte = phase.GetTypeNo(); return true;
    case CTPhase::kTermination: byte = phase.GetTermination(); return true;
    case CTPhase::kPDD: byte = phase.GetPDDTime(); return true;
    case CTPhase::kPDX:
      byte =
          CTCommon::EncodeTime(CTCommon::ItemPhase(itemId, p), phase.GetPDXTimeInt(), phase.GetPDXTimeDec())
              .value_or(0);
      return true;
    case CTPhase::kCMX: byte = phase.GetCMXTime(); return true;
    case CTPhase::kCRD: byte = phase.GetCRDTime(); return true;
    default: return false;
  }
}

bool IsPedestrianTime(int kind) { return kind >= CTPhase::kPDD && kind <= CTPhase::kCRD; }

// A stand-alone pedestrian time that is set on the phase.
bool HasPedestrianTime(const CDPhase& phase, int kind) {
  switch (kind) {
    case CTPhase::kPDD: return phase.GetPDDTime() != 0;
    case CTPhase::kPDX: return phase.GetPDXTimeInt() != 0 || phase.GetPDXTimeDec() != 0;
    case CTPhase::kCMX: return phase.GetCMXTime() != 0;
    case CTPhase::kClearanceDelays: return phase.GetCDY0Time() != 0 || phase.GetCDY1Time() != 0;
    case CTPhase::kCRD: return phase.GetCRDTime() != 0;
    default: return false;
  }
}

// A maximum and minimum pair of the common phase items, and the firmware it needs.
struct RangePair {
  std::uint8_t (CDPhaseCom::*max)() const;
  std::uint8_t (CDPhaseCom::*min)() const;
  bool pedestrian;  // from KX512 issue 6
};

// The ranges of whole seconds (time ranges and kinds 5 and 9 are handled apart).
const RangePair* FindRangePair(int kind) {
  static const RangePair kMaxGreen{&CDPhaseCom::GetMaxMax, &CDPhaseCom::GetMinMax, false};
  static const RangePair kPhaseDelay{&CDPhaseCom::GetMaxPDly, &CDPhaseCom::GetMinPDly, false};
  static const RangePair kStartingIG{&CDPhaseCom::GetMaxSIG, &CDPhaseCom::GetMinSIG, false};
  static const RangePair kPBT{&CDPhaseCom::GetMaxPBT, &CDPhaseCom::GetMinPBT, false};
  static const RangePair kRedAmber{&CDPhaseCom::GetMaxRA, &CDPhaseCom::GetMinRA, false};
  static const RangePair kPAR{&CDPhaseCom::GetMaxPelAR, &CDPhaseCom::GetMinPelAR, true};
  static const RangePair kCMX{&CDPhaseCom::GetMaxCMX, &CDPhaseCom::GetMinCMX, true};
  static const RangePair kCDY{&CDPhaseCom::GetMaxCDY0, &CDPhaseCom::GetMinCDY0, true};
  static const RangePair kCRD{&CDPhaseCom::GetMaxCRD, &CDPhaseCom::GetMinCRD, true};
  static const RangePair kPDD{&CDPhaseCom::GetMaxPDD, &CDPhaseCom::GetMinPDD, true};
  switch (kind) {
    case CTPhase::kRangeMaxGreen: return &kMaxGreen;
    case CTPhase::kRangePhaseDelay: return &kPhaseDelay;
    case CTPhase::kRangeStartingIG: return &kStartingIG;
    case CTPhase::kRangePBT: return &kPBT;
    case CTPhase::kRangeRedAmber: return &kRedAmber;
    case CTPhase::kRangePAR: return &kPAR;
    case CTPhase::kRangeCMX: return &kCMX;
    case CTPhase::kRangeCDY: return &kCDY;
    case CTPhase::kRangeCRD: return &kCRD;
    case CTPhase::kRangePDD: return &kPDD;
    default: return nullptr;
  }
}

bool IsPedestrianRange(int kind) { return kind >= CTPhase::kRangePAR && kind <= CTPhase::kRangePDD; }

// A limit in tenths of a second as the lines name it: "3.2".
QString TenthsText(long long tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

// ---- pedestrian crossing times and their handset limits, as the crossing
// screens check them: only on a site with the crossing facilities, whose
// screens they are.
bool CrossingsRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->GetPuffinToucanReqd() != 0 && CDPhaseCom::GetPointer();
}

// The handset limits of a pedestrian phase time kind, PDX in tenths.
struct CrossingLimits {
  long long min = 0;
  long long max = 0;
  bool tenths = false;
};
std::optional<CrossingLimits> PedestrianLimits(int kind) {
  const CDPhaseCom* c = CDPhaseCom::GetPointer();
  if (!c) return std::nullopt;
  switch (kind) {
    case CTPhase::kPDD: return CrossingLimits{c->GetMinPDD(), c->GetMaxPDD()};
    case CTPhase::kPDX:
      return CrossingLimits{CDPhaseCom::Tenths(c->GetMinPDXInt(), c->GetMinPDXDec()),
                            CDPhaseCom::Tenths(c->GetMaxPDXInt(), c->GetMaxPDXDec()), true};
    case CTPhase::kCMX: return CrossingLimits{c->GetMinCMX(), c->GetMaxCMX()};
    case CTPhase::kClearanceDelays: return CrossingLimits{c->GetMinCDY0(), c->GetMaxCDY0()};
    case CTPhase::kCRD: return CrossingLimits{c->GetMinCRD(), c->GetMaxCRD()};
    default: return std::nullopt;
  }
}

// The phase times screen checks the times only once all its limit pairs lie in order.
bool PhaseCrossingLimitsInOrder() {
  for (int kind : {CTPhase::kPDD, CTPhase::kPDX, CTPhase::kCMX, CTPhase::kClearanceDelays, CTPhase::kCRD})
    if (const std::optional<CrossingLimits> limits = PedestrianLimits(kind);
        !limits || !CDPhaseCom::LimitsInOrder(limits->min, limits->max))
      return false;
  return true;
}

// A pedestrian phase time outside its limits (0 is off) is an error line
// naming the item and phase; false then, and nothing is sent from it.
bool CrossingTimeSendable(unsigned itemId, int phase, int kind, long long value) {
  const std::optional<CrossingLimits> limits = PedestrianLimits(kind);
  if (!limits) return true;
  const ValueRange range = CDPhaseCom::LimitedTimeRange(limits->min, limits->max);
  const QString where = CTCommon::ItemPhase(itemId, phase);
  if (!limits->tenths) return CTCommon::SendableIn(where, value, range);
  if (range.Allows(value)) return true;
  constexpr int kFromTo = 92971;  // "from %s to %s"
  constexpr int kOrNone = 92972;  // "%s, or %s for none"
  const QString span =
      StringTable::Instance().Format(kFromTo, {TenthsText(range.low), TenthsText(range.high)});
  CTCommon::ReportUnsendableAs(where, TenthsText(value),
                               StringTable::Instance().Format(kOrNone, {span, TenthsText(range.none)}));
  return false;
}

// The phase's pedestrian time of the kind within its limits; the clearance
// delays are checked where they are sent, each on its own.
bool CrossingTimesSendable(unsigned itemId, int kind, int p, const CDPhase& phase) {
  switch (kind) {
    case CTPhase::kPDD: return CrossingTimeSendable(itemId, p, kind, phase.GetPDDTime());
    case CTPhase::kPDX:
      return CrossingTimeSendable(itemId, p, kind,
                                  CDPhaseCom::Tenths(phase.GetPDXTimeInt(), phase.GetPDXTimeDec()));
    case CTPhase::kCMX: return CrossingTimeSendable(itemId, p, kind, phase.GetCMXTime());
    case CTPhase::kCRD: return CrossingTimeSendable(itemId, p, kind, phase.GetCRDTime());
    default: return true;
  }
}

}  // namespace

ByteArray& CTPhase::GetPhaseData(int kind, unsigned itemId, int index) {
  const int phases = CDPhases::NumPhases();
  m_bytes.assign(static_cast<std::size_t>(kind == kClearanceDelays ? 2 * phases : phases), 0);
  if (IsPedestrianTime(kind) && !PedestrianTimesSupported()) {
    m_bytes.clear();
    for (int p = 0; p < phases; ++p)
      if (const CDPhase* phase = CDPhases::GetPhase(p); phase && HasPedestrianTime(*phase, kind))
        ReportUnsupported(kStandAlonePedTime, p);
    return m_bytes;
  }
  if (kind < kMinGreen || kind > kCRD) {
    ShowDeveloperText(QStringLiteral("TPhase::GetPhaseData - Error Default switch case"));
    return m_bytes;
  }
  const bool keepNoAssociation = FirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
  const bool checkCrossingTimes = CrossingsRequired() && PhaseCrossingLimitsInOrder();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) {
      ReportNoData(itemId);
      continue;
    }
    std::uint8_t& byte = m_bytes[static_cast<std::size_t>(kind == kClearanceDelays ? 2 * p : p)];
    if (IsPedestrianTime(kind) && checkCrossingTimes && !CrossingTimesSendable(itemId, kind, p, *phase))
      continue;
    if (PlainPhaseByte(*phase, p, itemId, kind, index, byte)) {
      if (kind == kTermination && byte != 0) {
        const CDLampSequence* sequence = CDLampSequence::GetSequence(phase->GetTypeNo());
        if (!sequence || !sequence->IsGreenArrow())
          CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(p), kTerminationNeedsGreenArrow);
      }
      continue;
    }
    if (kind == kClearanceDelays) {
      const std::uint8_t gapChange = phase->GetCDY0Time();
      const std::uint8_t maxChange = phase->GetCDY1Time();
      byte = !checkCrossingTimes || CrossingTimeSendable(itemId, p, kind, gapChange) ? gapChange : 0;
      m_bytes[static_cast<std::size_t>(2 * p + 1)] =
          !checkCrossingTimes || CrossingTimeSendable(itemId, p, kind, maxChange) ? maxChange : 0;
    } else if (kind == kAssociatedPhase) {
      byte = phase->GetAssociatedPhase();
      // A termination that needs an associated phase refuses none, as the
      // Phase Type and Conditions screen does.
      if (!CDPhase::AssociatedPhaseRange(phases, phase->GetTermination()).Allows(byte))
        CTTranslate::AddErrorText(StringTable::Instance().Format(
            kNoAssociatedPhase, {CTCommon::ItemPhase(itemId, p), QString::number(phase->GetTermination())}));
      if (byte == kNoPhase && !keepNoAssociation) byte = 0;
    } else if (kind == kSequenceType) {
      const CDLampSequence* sequence = CDLampSequence::GetSequence(phase->GetTypeNo());
      if (!sequence) {
        ReportNoData(itemId);
        break;
      }
      byte = SequenceTypeCode(*sequence);
    }
  }
  return m_bytes;
}

std::uint32_t CTPhase::GetandSetAppearance(unsigned /*itemId*/, int kind) {
  std::uint32_t mask = 0;
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) continue;
    const bool chosen = kind == 4 ? phase->GetTermination() == 0 : phase->GetAppearance() == kind;
    if (chosen) mask |= PhaseBit(p);
  }
  return mask;
}

std::uint32_t CTPhase::GetandSetDemands(unsigned /*itemId*/, int kind) {
  std::uint32_t mask = 0;
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) continue;
    std::uint8_t flag = 0;
    switch (kind) {
      case 0: flag = phase->GetUnlDemStartMaxs(); break;
      case 1: flag = phase->GetDemandedOnStrtUp(); break;
      case 2: flag = phase->GetDemandedLeavingFTMAN(); break;
      default: break;
    }
    if (flag) mask |= PhaseBit(p);
  }
  return mask;
}

UIntArray& CTPhase::GetandSetRevertiveDemands(unsigned itemId) {
  m_dwords.clear();
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) {
      ReportNoData(itemId);
      m_dwords.push_back(0);
      continue;
    }
    const std::uint8_t demanded = phase->GetRevDem();
    m_dwords.push_back(demanded == kNoPhase ? 0 : PhaseBit(demanded));
  }
  return m_dwords;
}

UIntArray& CTPhase::GetandSetPreTimedMax(unsigned /*itemId*/) {
  m_dwords.assign(1, 0);
  const bool supported = PedestrianTimesSupported();
  if (!supported) m_dwords.clear();
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase || !phase->GetPreTimedMax()) continue;
    if (supported)
      m_dwords[0] |= PhaseBit(p);
    else
      ReportUnsupported(kPreTimed, p);
  }
  return m_dwords;
}

ByteArray& CTPhase::GetandSetStartingIntergreen(unsigned itemId) {
  m_bytes.clear();
  // Within its handset limits, or 0, as the Facilities/Modes screen takes it.
  // Crossed limits give it no range: they are reported once, on the item of
  // the limits, and it is 0.
  if (const CDPhaseCom* common = CDPhaseCom::GetPointer())
    m_bytes.push_back(CDPhaseCom::LimitsInOrder(common->GetMinSIG(), common->GetMaxSIG()) &&
                              CTCommon::SendableIn(GetItemIdDescription(itemId), common->GetStartingIG(),
                                                   common->StartingIGRange())
                          ? common->GetStartingIG()
                          : 0);
  else
    ReportNoData(itemId);
  return m_bytes;
}

ByteArray& CTPhase::GetandSetPhaseRangeLimit(unsigned /*itemId*/) {
  m_bytes = {static_cast<std::uint8_t>(CDPhases::NumPhases() - 1), 0};
  return m_bytes;
}

ByteArray& CTPhase::MatrixRows(unsigned itemId, CD32X32Array* matrix) {
  m_bytes.clear();
  if (!matrix) {
    ReportNoData(itemId);
    return m_bytes;
  }
  const int phases = CDPhases::NumPhases();
  m_bytes.assign(static_cast<std::size_t>(phases * kMatrixRowBytes), 0);
  for (int p = 0; p < phases; ++p) {
    const ByteArray& row = matrix->GetRow(p);
    const std::size_t cells = std::min<std::size_t>(row.size(), kMatrixRowBytes);
    std::copy_n(row.begin(), cells, m_bytes.begin() + p * kMatrixRowBytes);
  }
  return m_bytes;
}

ByteArray& CTPhase::GetandSetIntergreens(unsigned itemId) {
  MatrixRows(itemId, CDInterGreens::GetPointer());
  // Two phases that share a stage have no intergreen, as the Phase
  // Intergreen Times screen takes them.
  const int phases = CDPhases::NumPhases();
  const int stages = CDStages::NumStages();
  for (int from = 0; from < phases && !m_bytes.empty(); ++from)
    for (int to = 0; to < phases && to < kMatrixRowBytes; ++to) {
      std::uint8_t& cell = m_bytes[static_cast<std::size_t>(from * kMatrixRowBytes + to)];
      if (cell == CDInterGreens::kIntergreenRange.none) continue;
      // An intergreen past the screen's most (only from a hand-edited file)
      // is an error line, and the pair then has none.
      if (!CTCommon::SendableIn(CTCommon::ItemPhaseToPhase(itemId, from, to), cell,
                                CDInterGreens::kIntergreenRange)) {
        cell = CDInterGreens::kIntergreenRange.none;
        continue;
      }
      if (from == to) continue;
      const std::uint32_t shared = CDInterGreens::SharedStages(from, to, stages);
      if (shared == 0 || CDInterGreens::CellRange(true).Allows(cell)) continue;
      CTTranslate::AddErrorText(StringTable::Instance().Format(
          kIntergreenWithinStage,
          {CTCommon::ItemPhase(itemId, from), QString::number(cell), CDPhases::PhaseName(from),
           CDPhases::PhaseName(to), QString::number(std::countr_zero(shared))}));
      cell = CDInterGreens::kIntergreenRange.none;
    }
  return m_bytes;
}

ByteArray& CTPhase::GetandSetMinIntergreenRanges(unsigned itemId) {
  return MatrixRows(itemId, CDInterGreenRanges::GetPointer());
}

// The high limit of intergreen handset changes. A limit the handset range
// limits screen refuses (only from a hand-edited file) is an error line
// naming the limit, and its byte holds 0.
std::uint8_t CTPhase::SendableMaxIntergreenLimit(unsigned itemId, const CDInterGreenRanges& ranges) {
  const std::uint8_t limit = ranges.GetMaxLimit();
  return SendableIn(ItemLimit(itemId, true), limit, CDInterGreenRanges::kHighLimitRange) ? limit : 0;
}

ByteArray& CTPhase::GetandSetMaxIntergreenLimit(unsigned itemId) {
  m_bytes.clear();
  if (const CDInterGreenRanges* ranges = CDInterGreenRanges::GetPointer())
    m_bytes.push_back(SendableMaxIntergreenLimit(itemId, *ranges));
  else
    ReportNoData(itemId);
  return m_bytes;
}

ByteArray& CTPhase::GetandSetHSRanges(unsigned itemId, int kind) {
  m_bytes.clear();
  if (kind < kRangeExtension || kind > kRangePDD) {
    ShowDeveloperText(QStringLiteral("CTPhase::GetandSetHSRanges - Error Default switch case"));
    m_bytes = {0, 0};
    return m_bytes;
  }
  if (IsPedestrianRange(kind) && !PedestrianTimesSupported()) return m_bytes;
  if (kind == kRangeIntergreen) {
    const CDInterGreenRanges* ranges = CDInterGreenRanges::GetPointer();
    if (!ranges) ReportNoData(itemId);
    m_bytes = {ranges ? SendableMaxIntergreenLimit(itemId, *ranges) : std::uint8_t{0}, 0};
    return m_bytes;
  }
  const CDPhaseCom* common = CDPhaseCom::GetPointer();
  if (!common) {
    ReportNoData(itemId);
    return m_bytes;
  }
  // The time ranges: maximum then minimum, each a time byte. A minimum
  // above its maximum, which the handset ranges screen refuses, is an error
  // line and a 0 byte.
  const auto timeRange = [this, itemId, kind](std::uint8_t maxSeconds, std::uint8_t maxTenths,
                                              std::uint8_t minSeconds, std::uint8_t minTenths) {
    m_bytes = {EncodeTime(ItemLimit(itemId, true), maxSeconds, maxTenths).value_or(0),
               EncodeTime(ItemLimit(itemId, false), minSeconds, minTenths).value_or(0)};
    if ((IsPedestrianRange(kind) && !CrossingsRequired()) || !FitsTimeByte(maxSeconds, maxTenths) ||
        !FitsTimeByte(minSeconds, minTenths))
      return;
    const long long max = CDPhaseCom::Tenths(maxSeconds, maxTenths);
    const long long min = CDPhaseCom::Tenths(minSeconds, minTenths);
    if (!CDPhaseCom::LimitsInOrder(min, max)) {
      ReportCrossedLimits(ItemLimit(itemId, false), TenthsText(min), TenthsText(max));
      m_bytes[1] = 0;
    }
  };
  switch (kind) {
    case kRangeExtension:
      timeRange(common->GetMaxExtInt(), common->GetMaxExtDec(), common->GetMinExtInt(),
                common->GetMinExtDec());
      break;
    case kRangeLeavingAmber:
      timeRange(common->GetMaxLATInt(), common->GetMaxLATDec(), common->GetMinLATInt(),
                common->GetMinLATDec());
      break;
    case kRangePDX:
      timeRange(common->GetMaxPDXInt(), common->GetMaxPDXDec(), common->GetMinPDXInt(),
                common->GetMinPDXDec());
      break;
    case kRangePIT:
      for (std::uint8_t n = 0; n < CDPhaseCom::kPitEntries; ++n) {
        const std::uint8_t max = common->GetPitRangeMax(n);
        const std::uint8_t min = common->GetPitRangeMin(n);
        // A minimum above its maximum, which the crossing stream times screen
        // refuses, is one line naming both limits and 0.
        const bool crossed = CrossingsRequired() && !CDPhaseCom::LimitsInOrder(min, max);
        if (crossed) ReportCrossedLimits(ItemRow(itemId, n), min, max);
        m_bytes.push_back(max);
        m_bytes.push_back(crossed ? 0 : min);
      }
      break;
    default:
      if (const RangePair* pair = FindRangePair(kind)) {
        const std::uint8_t max = (common->*pair->max)();
        const std::uint8_t min = (common->*pair->min)();
        m_bytes = {max, min};
        // A minimum above its maximum, which the handset ranges screen (the
        // crossing screens for the pedestrian ranges) refuses, is one line
        // naming both limits and a 0 byte.
        if ((!pair->pedestrian || CrossingsRequired()) && !CDPhaseCom::LimitsInOrder(min, max)) {
          ReportCrossedLimits(ItemLimit(itemId, false), min, max);
          m_bytes[1] = 0;
        }
      }
      break;
  }
  return m_bytes;
}

ByteArray& CTPhase::GetandSetPhaseDriverBoards(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) {
    ReportNoData(itemId);
    return m_bytes;
  }
  const int cards = io->m_aspectDrives.GetNumLampSwitchCards();
  for (int n = 0; n < kDriverBoards; ++n) m_bytes.push_back(n < cards ? 1 : 0);
  return m_bytes;
}

ByteArray& CTPhase::GetandSetLampSwitchCards(unsigned itemId) {
  m_bytes.clear();
  const CDConfigGeneral* general = General();
  if (!general) {
    ReportNoData(itemId);
    return m_bytes;
  }
  const int realPhases = CDPhases::NumRealPhases();
  if (!general->IsAnyElv()) {
    if (const CDInputsOutputs* io = CDInputsOutputs::GetPointer())
      m_bytes.push_back(static_cast<std::uint8_t>(io->m_aspectDrives.GetNumLampSwitchCards()));
    else
      ReportNoData(itemId);
    if (HasOptionP() && realPhases > kPedestrianRealPhases)
      CTTranslate::AddErrorText(StringTable::Instance().Format(
          kPedestrianController, {QStringLiteral("P"), kPedestrianStreams, kPedestrianRealPhases}));
  } else {
    CDLslsConfig* lsls = CDLslsConfig::GetPointer();
    m_bytes.push_back(lsls ? static_cast<std::uint8_t>(lsls->GetNumCardsUsed()) : 0);
  }
  if (HasOptionSE()) {
    int limit = 0;
    if (general->IsRask() || general->IsKelmoNotElv())
      limit = kSmallExportPhasesRaskKelmo;
    else if (general->IsMurv() || general->IsVimboNotElv())
      limit = kSmallExportPhasesMurvVimbo;
    if (limit != 0 && realPhases > limit)
      CTTranslate::AddErrorText(StringTable::Instance().Format(kSmallExportController, {limit}));
  }
  return m_bytes;
}

ByteArray& CTPhase::GetandSetKerbsidePushbuttons(unsigned itemId) {
  m_bytes.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX513, 1) || !site || !site->GetPuffinToucanReqd())
    return m_bytes;
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (io) m_bytes.assign(static_cast<std::size_t>(kLinesPerPort * io->GetNumPortsInUse()), kNoLine);
  const int phases = CDPhases::NumPhases();
  for (int p = 0; p < phases; ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase || !io) {
      CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(p), kReadError);
      continue;
    }
    const QStringList& associations = phase->GetPushbuttonKerbsideAssocs();
    for (std::uint8_t n = 0; n < CDPhase::kInputNames; ++n) {
      const QString demand = phase->GetVADemInput(n);
      const QString associated = associations.value(n);
      if (demand.isEmpty() || associated.isEmpty()) continue;
      const std::uint8_t line = io->FindIOLineIndex(demand);
      if (line == kNoLine || line >= m_bytes.size()) continue;
      m_bytes[line] = io->FindIOLineIndex(associated);
    }
  }
  return m_bytes;
}

// The phase relation items of CTPhase: conflicting and opposing phases, the
// conflict table, amber conflicts, correspondence, switched signs, phase
// delays, demands to consider, fixed time to current maximum, the all-red
// extension and the intergreen delays.
#include <algorithm>
#include <vector>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/InOut.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/InputOutput.h"
#include "translation/Phase.h"
#include "translation/Stage.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"
#include "translation/Utills.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
// The screens that make the data of the facilities below.
constexpr std::uint16_t kFixedTimeScreen = 31;
constexpr std::uint16_t kExtendAllRedScreen = 32;
constexpr std::uint16_t kClfDemandDependentScreen = 19;
constexpr std::uint16_t kUtcDemandDependentScreen = 20;
constexpr std::uint16_t kIndependentIntergreensScreen = 45;
constexpr int kImbalance = 41609;               // the intergreen table is not balanced
constexpr int kMismatch = 41610;                // the conflict table does not match the intergreen table
constexpr int kAmberOff = 42277;                // amber conflict monitoring disabled
constexpr int kAmberByPhase = 41976;            // "... disabled on the following traffic phase(s): %s"
constexpr int kCorrespondenceOff = 42031;       // red/amber correspondence disabled (warning)
constexpr int kCorrespondenceRequired = 41968;  // red and amber correspondence must be enabled
constexpr int kDelayInputsNotFound = 42299;     // "The following Intergreen Delay Input names ..."
constexpr int kSignName = 40358;                // "S%d"
constexpr int kSwitchedSignsCount = 92981;      // "Number of Switched Signs"
// "%s - %s cannot be sent to the controller: it must be from %s to %s."
constexpr int kCannotBeSent = 92850;
// Ours: "%s - none cannot be sent to the controller: a phase delay that names a phase or a stage names its
// phase, its from stage and its to stage."
constexpr int kPartialPhaseDelay = 92935;

constexpr int kMaskBits = 32;
constexpr std::uint8_t kNoIntergreen = 255;
constexpr std::uint8_t kNoDrive = 255;
// Amber control 2 of a lamp sequence: the sequence times its amber and amber
// conflicts are not monitored.
constexpr std::uint8_t kAmberBySequence = 2;
// Intergreen delay inputs on I/O lines are read at their port plus this.
constexpr std::uint16_t kDelayInputPortBase = 741;
// Firmware before KX512 issue 4 keeps this many phase delay rows.
constexpr std::size_t kOldPhaseDelayRows = 60;

const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

void ReportNoData(unsigned itemId) { CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError); }

std::uint32_t PhaseBit(int phase) { return phase >= 0 && phase < kMaskBits ? std::uint32_t{1} << phase : 0; }

int PhaseCount() { return std::min<int>(CDPhases::NumPhases(), kMaskBits); }
int RealPhaseCount() { return std::min<int>(CDPhases::NumRealPhases(), kMaskBits); }

bool IsConflictCell(int cell) { return cell == 2 || cell == 3; }
bool IsOpposingCell(int cell) { return cell == 1 || cell == 3; }

// The data of a facility that one of the site flags asks for; null when
// none does, or after the item's warning when the facility's screens (those
// that make the data) were not visited.
template <class Data, class... Flags>
auto* FacilityDataOrWarn(unsigned itemId, std::initializer_list<std::uint16_t> screens, Flags... flags) {
  decltype(Data::GetPointer()) data = nullptr;
  if (!(SiteFlag(flags) || ...)) return data;
  data = Data::GetPointer();
  if (!data) CTTranslate::ReportScreensNotVisited(itemId, screens);
  return data;
}

QString SignName(int n) { return StringTable::Instance().Format(kSignName, {n}); }

// The number of switched signs and the I/O data of their drives; no signs,
// after the item's read error, without the site or the I/O data.
struct SwitchedSigns {
  const CDInputsOutputs* io = nullptr;
  std::uint8_t count = 0;
};

// The site's number of switched signs. A count above the most the
// controller's firmware takes (which the Phases, Stages and Streams screen's
// spin box never gives) is one error line a run naming the count and that
// most, however many items read it, and no signs: the signs are never cut
// down to that most.
std::uint8_t SwitchedSignCount(const CDSiteData& site) {
  const std::uint8_t count = site.GetNoSwitchedSigns();
  const ValueRange range = CDSiteData::SwitchedSignsRange();
  if (range.Contains(count)) return count;
  const QString line = StringTable::Instance().Format(
      kCannotBeSent, {LoadText(kSwitchedSignsCount), QString::number(count), QString::number(range.low),
                      QString::number(range.high)});
  // One line a run: the first item that reads the count reports it.
  if (!CTTranslate::GetErrorText().split(QStringLiteral("\r\n")).contains(line))
    CTTranslate::AddErrorText(line);
  return 0;
}

SwitchedSigns SwitchedSignsOrReport(unsigned itemId) {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!site || !io) {
    ReportNoData(itemId);
    return {};
  }
  return {io, SwitchedSignCount(*site)};
}

// The masks of the switched signs' phases by the aspect their drive shows.
struct SignMasks {
  std::uint32_t red = 0;
  std::uint32_t amber = 0;
  std::uint32_t green = 0;
};

SignMasks SwitchedSignMasks(const CDSiteData& site, const CDInputsOutputs& io) {
  SignMasks masks;
  const int signs = SwitchedSignCount(site);
  for (int n = 1; n <= signs; ++n) {
    const QString name = SignName(n);
    const std::uint8_t phase = io.m_aspectDrives.FindAspectDrivePhase(name);
    const std::uint8_t colour = io.m_aspectDrives.FindAspectDriveColour(name);
    if (phase == kNoDrive || colour == kNoDrive) continue;
    std::uint32_t* mask = colour == 0 ? &masks.red : colour == 1 ? &masks.amber : &masks.green;
    *mask |= PhaseBit(phase);
  }
  return masks;
}

}  // namespace

CTPhase::CTPhase() : m_allRedModeTableLength(NewFirmware() ? 32 : 16) {}

// ---------------------------------------------------------------- conflicts

UIntArray& CTPhase::GetandSetConOppPhases(unsigned itemId, int kind) {
  const int phases = PhaseCount();
  m_dwords.assign(static_cast<std::size_t>(kind == 0 && NewFirmware() ? kMaskBits : phases), 0);
  CDOppConPhases* matrix = CDOppConPhases::GetPointer();
  if (!matrix) {
    ReportNoData(itemId);
    return m_dwords;
  }
  if (kind != 0 && kind != 1) {
    ShowDeveloperText(QStringLiteral("CTTranslate::GetandSetConOppPhases - Error Default switch case"));
    return m_dwords;
  }
  for (int i = 0; i < phases; ++i)
    for (int j = 0; j < phases; ++j) {
      const int cell = matrix->GetAt(i, j);
      if (kind == 0 ? IsConflictCell(cell) : IsOpposingCell(cell)) m_dwords[std::size_t(i)] |= PhaseBit(j);
    }
  return m_dwords;
}

const CTPhase::ConflictTable& CTPhase::MakeConflictTable(unsigned itemId) {
  ConflictTable& table = m_conflictTable;
  if (table.made) return table;
  table.made = true;
  const int realPhases = RealPhaseCount();
  table.masks.assign(static_cast<std::size_t>(NewFirmware() ? kMaskBits : realPhases), 0);
  const CDInterGreens* intergreens = CDInterGreens::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDOppConPhases* conflicts = CDOppConPhases::GetPointer();
  if (!intergreens || !site || !conflicts) {
    ReportNoData(itemId);
    return table;
  }
  if (site->GetOnStreetConfig()) {
    table.empty = true;
    table.masks.clear();
    return table;
  }
  // Pairs inside both matrices only: a cell outside either is neither an
  // intergreen nor a conflict.
  const auto inside = [&](int j, int k) {
    return intergreens->GetAt(j, k) >= 0 && conflicts->GetAt(j, k) >= 0;
  };
  bool consistent = true;
  for (int j = 0; j < realPhases; ++j)
    for (int k = 0; k < realPhases; ++k) {
      if (!inside(j, k) || !inside(k, j)) continue;
      if (intergreens->GetAt(j, k) == kNoIntergreen && intergreens->GetAt(k, j) != kNoIntergreen) {
        CTTranslate::AddErrorText(LoadText(kImbalance));
        consistent = false;
      }
    }
  for (int j = 0; j < realPhases; ++j)
    for (int k = 0; k < realPhases; ++k) {
      if (!inside(j, k)) continue;
      const bool intergreen = intergreens->GetAt(j, k) != kNoIntergreen;
      if (intergreen != IsConflictCell(conflicts->GetAt(j, k))) {
        CTTranslate::AddErrorText(LoadText(kMismatch));
        consistent = false;
      }
    }
  if (!consistent) return table;
  for (int j = 0; j < realPhases; ++j)
    for (int k = 0; k < realPhases; ++k) {
      const int intergreen = intergreens->GetAt(j, k);
      if (intergreen >= 0 && intergreen != kNoIntergreen) table.masks[std::size_t(j)] |= PhaseBit(k);
    }
  return table;
}

UIntArray& CTPhase::GetandSetConflictTable(unsigned itemId) {
  m_dwords = MakeConflictTable(itemId).masks;
  return m_dwords;
}

int CTPhase::IsPhaseConflict(int phaseA, int phaseB, bool& conflicting) {
  const ConflictTable& table = MakeConflictTable(0);
  if (table.empty) return 0;
  conflicting = phaseA >= 0 && std::size_t(phaseA) < table.masks.size() &&
                (table.masks[std::size_t(phaseA)] & PhaseBit(phaseB)) != 0;
  return 1;
}

UIntArray& CTPhase::GetandSetYellowConflicts(unsigned itemId) {
  m_dwords.clear();
  const CDOppConPhases* matrix = CDOppConPhases::GetPointer();
  if (!matrix || !General()) ReportNoData(itemId);
  if (matrix && FirmwareAtLeast(CDConfigGeneral::kPartKX513, 1)) {
    const bool monitoring = matrix->GetAmberConflict() != 0;
    if (!monitoring) CTTranslate::AddWarningText(LoadText(kAmberOff));
    std::uint32_t mask = 0;
    QString unmonitored;
    const int phases = PhaseCount();
    for (int n = 0; n < phases; ++n) {
      if (matrix->IsAmberConflictMonitored(n)) mask |= PhaseBit(n);
      const CDPhase* phase = CDPhases::GetPhase(n);
      const CDLampSequence* sequence = phase ? CDLampSequence::GetSequence(phase->GetTypeNo()) : nullptr;
      if (monitoring && sequence && sequence->IsTraffic() && sequence->GetAmberIsWait() == kAmberBySequence)
        unmonitored += GetPhaseName(static_cast<std::uint8_t>(n)) + u',';
    }
    m_dwords.push_back(mask);
    if (!unmonitored.isEmpty()) {
      unmonitored.chop(1);
      CTTranslate::AddWarningText(StringTable::Instance().Format(kAmberByPhase, {unmonitored}));
    }
  }
  if (NewFirmware()) m_dwords.resize(1, 0);
  return m_dwords;
}

// ---------------------------------------------------------------- correspondence and signs

UIntArray& CTPhase::GetandSetCorrespondence(unsigned itemId, int kind) {
  m_dwords.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!site || !CTUtills::GetInstance() || !io) {
    ReportNoData(itemId);
    return m_dwords;
  }
  const SignMasks signMasks = SwitchedSignMasks(*site, *io);
  const std::uint32_t all = CTUtills::GetLowBitsMask(static_cast<unsigned>(CDPhases::NumRealPhases()));
  const bool red = site->GetRedCorrespondenceReq() != 0;
  const bool amber = site->GetAmberCorrespondenceReq() != 0;
  const bool ignore = site->GetIgnoreRedsAmbersInSWFailFlash() != 0;
  const bool signs = site->GetSwitchSignCorrespondenceReq() != 0;
  const bool failFlashing = site->GetSWFailFlashingReqd() != 0;
  const bool newChecks = FirmwareAtLeast(CDConfigGeneral::kPartKX512, 9);
  // Kinds 6 to 8 without fail flashing on firmware that has it.
  const auto fallback = [this]() -> UIntArray& {
    if (NewFirmware()) m_dwords.push_back(0);
    return m_dwords;
  };
  std::uint32_t word = 0;
  switch (kind) {
    case 0:
      word = (red && !(newChecks && ignore)) ? all : 0;
      if (signs) word |= signMasks.red;
      if (!(red && amber)) {
        const CDConfigGeneral* general = General();
        const bool vimboChecks = general && (general->IsFirmwareKX513() || general->IsFirmware47514());
        if (site->GetExportConfig() || !vimboChecks)
          CTTranslate::AddWarningText(LoadText(kCorrespondenceOff));
        else
          CTTranslate::AddErrorText(LoadText(kCorrespondenceRequired));
      }
      break;
    case 1:
      word = (amber && !(newChecks && ignore)) ? all : 0;
      if (signs) word |= signMasks.amber;
      break;
    case 2: word = all | (signs ? signMasks.green : 0); break;
    case 3: word = all | signMasks.red; break;
    case 4: word = all | signMasks.amber; break;
    case 5: word = all | signMasks.green; break;
    case 6:
      if (!(failFlashing && newChecks)) return fallback();
      word = red ? all : 0;
      break;
    case 7:
      if (!(failFlashing && newChecks)) return fallback();
      word = amber ? all : 0;
      break;
    case 8:
      if (!(failFlashing && newChecks)) return fallback();
      word = all;
      break;
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandSetCorrespondence - Error Default switch case"));
      break;
  }
  m_dwords.push_back(word);
  return m_dwords;
}

ByteArray& CTPhase::GetandSetSwitchSigns(unsigned itemId, int kind) {
  m_bytes.clear();
  const auto [io, signs] = SwitchedSignsOrReport(itemId);
  if (signs == 0) return m_bytes;
  switch (kind) {
    case 0: m_bytes.push_back(signs); break;
    case 1:
      if (General() && !General()->IsAnyPelko()) m_bytes.push_back(static_cast<std::uint8_t>(signs - 1));
      break;
    case 2: {
      const std::uint8_t max = CDSiteData::GetMaxSwitchedSigns();
      m_bytes.assign(max, 0);
      for (int n = 1; n <= signs; ++n)
        m_bytes[std::size_t(n - 1)] = io->m_aspectDrives.FindAspectDriveColour(SignName(n));
      break;
    }
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandSetSwitchSigns - Error Default switch case"));
      break;
  }
  return m_bytes;
}

UIntArray& CTPhase::GetandSetSwitchedSignAspects(unsigned itemId) {
  m_dwords.clear();
  const auto [io, signs] = SwitchedSignsOrReport(itemId);
  if (signs == 0) return m_dwords;
  m_dwords.assign(CDSiteData::GetMaxSwitchedSigns(), 0);
  for (int n = 1; n <= signs; ++n) {
    const std::uint8_t phase = io->m_aspectDrives.FindAspectDrivePhase(SignName(n));
    // A sign without a drive gives the top bit, as phase 255 modulo 32 would.
    m_dwords[std::size_t(n - 1)] = std::uint32_t{1} << (phase % kMaskBits);
  }
  return m_dwords;
}

// ---------------------------------------------------------------- phase delays, demands

ByteArray& CTPhase::GetandSetPhaseDelays(int kind, unsigned itemId) {
  m_bytes.clear();
  const CDPhaseDelays* delays = CDPhaseDelays::GetPointer();
  if (!delays) return m_bytes;
  const ByteArray* source = nullptr;
  switch (kind) {
    case 0: source = &delays->GetDelays(); break;
    case 1: source = &delays->GetDelayPhases(); break;
    case 2: source = &delays->GetFromStages(); break;
    case 3: source = &delays->GetToStages(); break;
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandSetPhaseDelays - Error Default switch case"));
      break;
  }
  if (!source) return m_bytes;
  std::size_t rows = CDPhaseDelays::kRows;
  if (General() && !FirmwareAtLeast(CDConfigGeneral::kPartKX512, 4)) rows = kOldPhaseDelayRows;
  const ValueRange phaseRange = CDPhaseDelays::PhaseRange(CDPhases::NumPhases());
  const ValueRange stageRange = CDPhaseDelays::StageRange(CDStages::NumStages());
  m_bytes.assign(rows, 0);
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<std::uint8_t>(r);
    const std::uint8_t phase = delays->GetDelayPhase(row);
    const std::uint8_t from = delays->GetFromStage(row);
    const std::uint8_t to = delays->GetToStage(row);
    const bool complete = CDPhaseDelays::RowComplete(phase, from, to);
    // Each item reports its own field of the row, as the Phase Delays
    // screen does: one that is no phase or stage of the junction, and none
    // where the row names another field (the delay item reports nothing).
    if (kind != 0) {
      const std::uint8_t own = kind == 1 ? phase : kind == 2 ? from : to;
      const ValueRange& range = kind == 1 ? phaseRange : stageRange;
      const QString where = CTCommon::ItemRow(itemId, int(r));
      if (CTCommon::SendableIn(where, own, range) && own == CDPhaseDelays::kNone && !complete)
        CTTranslate::AddErrorText(StringTable::Instance().Format(kPartialPhaseDelay, {where}));
    }
    // A row not in use (no phase, no stages), and a row the screen would
    // refuse, is 0 in all four items 330, 331, 336 and 337, its delay included.
    if (phase == CDPhaseDelays::kNone || !complete || !phaseRange.Allows(phase) || !stageRange.Allows(from) ||
        !stageRange.Allows(to))
      continue;
    m_bytes[r] = r < source->size() ? (*source)[r] : 0;
  }
  return m_bytes;
}

UIntArray& CTPhase::GetandSetDemandsToConsider(unsigned itemId) {
  m_dwords.clear();
  CDDemToCon* matrix = FacilityDataOrWarn<CDDemToCon>(
      itemId, {kClfDemandDependentScreen, kUtcDemandDependentScreen}, &CDSiteData::GetCLFReqd,
      &CDSiteData::GetNBTCLFReqd, &CDSiteData::GetUTCReqd);
  if (!matrix) return m_dwords;
  CTStage::GetInstance();  // the stage phase masks come from the stage translator
  const int stages = std::min<int>(CDStages::NumStages(), kMaskBits);
  for (int s = 0; s < stages; ++s) {
    const std::uint32_t flags = CTUtills::ConvertArraytoLong(matrix->GetRow(s));
    const std::uint32_t phases = CTUtills::GetStagePhaseMask(s, itemId);
    m_dwords.push_back(flags != 0 ? phases & ~flags : 0);
  }
  return m_dwords;
}

UIntArray& CTPhase::GetandSetFTmaxDemExt(unsigned itemId, int kind) {
  m_dwords.clear();
  const CDFixedTime* fixedTime =
      FacilityDataOrWarn<CDFixedTime>(itemId, {kFixedTimeScreen}, &CDSiteData::GetFTToCurMaxReqd);
  if (!fixedTime) return m_dwords;
  switch (kind) {
    case 0: m_dwords.push_back(CTUtills::ConvertArraytoLong(fixedTime->m_ftMaxDemPhase)); break;
    case 1: m_dwords.push_back(CTUtills::ConvertArraytoLong(fixedTime->m_ftMaxExtPhase)); break;
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandSetFTmaxDemExt - Error Default switch case"));
      m_dwords.push_back(0);
      break;
  }
  return m_dwords;
}

// ---------------------------------------------------------------- all-red extension

ByteArray& CTPhase::GetandStoreExtRedTimes(int kind, unsigned itemId) {
  m_bytes.clear();
  const CDExtendAllRed* allRed =
      FacilityDataOrWarn<CDExtendAllRed>(itemId, {kExtendAllRedScreen}, &CDSiteData::GetExtendAllRedReqd);
  if (!allRed) return m_bytes;
  switch (kind) {
    case 0:
      for (int t = 0; t < CDStreams::NumStreams(); ++t) {
        const auto stream = static_cast<std::uint8_t>(t);
        m_bytes.push_back(
            EncodeTime(ItemStream(itemId, t), allRed->GetExtInt(stream), allRed->GetExtDec(stream))
                .value_or(0));
      }
      break;
    case 1: m_bytes = allRed->m_arMaxTime; break;
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandStoreExtRedTimes - Error Default switch case"));
      break;
  }
  return m_bytes;
}

UIntArray& CTPhase::GetandSetIndependentIntergreens(unsigned itemId) {
  m_dwords.clear();
  CDIndependIntrgrns* matrix = FacilityDataOrWarn<CDIndependIntrgrns>(itemId, {kIndependentIntergreensScreen},
                                                                      &CDSiteData::GetExtendAllRedReqd);
  if (!matrix) return m_dwords;
  const int phases = PhaseCount();
  for (int n = 0; n < phases; ++n) m_dwords.push_back(CTUtills::ConvertArraytoLong(matrix->GetCol(n)));
  return m_dwords;
}

ByteArray& CTPhase::GetandSetAllRedAutoExtend(unsigned itemId) {
  m_bytes.clear();
  const CDExtendAllRed* allRed =
      FacilityDataOrWarn<CDExtendAllRed>(itemId, {kExtendAllRedScreen}, &CDSiteData::GetExtendAllRedReqd);
  if (!allRed) return m_bytes;
  m_bytes.assign(static_cast<std::size_t>(m_allRedModeTableLength), 0);
  if (allRed->m_modeARExt.size() != kAllRedModePositions.size()) {
    ReportNoData(itemId);
    return m_bytes;
  }
  for (std::size_t mode = 0; mode < kAllRedModePositions.size(); ++mode)
    if (allRed->m_modeARExt[mode] != 0 && kAllRedModePositions[mode] < m_bytes.size())
      m_bytes[kAllRedModePositions[mode]] = 255;
  return m_bytes;
}

UIntArray& CTPhase::GetandSetIntergreenDelayAutoExtend(unsigned /*itemId*/) {
  m_dwords.clear();
  const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
  if (!allRed || !NewFirmware()) return m_dwords;
  std::uint32_t word = 0;
  const std::size_t modes = std::min(allRed->m_modeAutoMax.size(), kAllRedModePositions.size());
  for (std::size_t mode = 0; mode < modes; ++mode)
    if (allRed->m_modeAutoMax[mode] != 0) word |= PhaseBit(kAllRedModePositions[mode]);
  m_dwords.push_back(word);
  return m_dwords;
}

// ---------------------------------------------------------------- intergreen delays

int CTPhase::IntergreenDelayRows() {
  const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
  if (!allRed || !NewFirmware()) return 0;
  return std::min(allRed->GetNumIGRows(), CDExtendAllRed::kRows);
}

bool CTPhase::FindDelayInput(const QString& name, DelayInput& input) {
  input = {};
  if (name.isEmpty()) return true;
  if (name.contains(u'*')) {
    int address = 0;
    int mask = 0;
    if (CTInputOutput::GetSymbolAddress(name, address, mask)) {
      input.mask = static_cast<std::uint8_t>(mask);
      input.offset = static_cast<std::uint16_t>(address);
    }
    return true;
  }
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const CDInOut* line = io ? io->FindIOLine(name) : nullptr;
  if (!line) return false;
  input.mask = line->GetBitMask();
  input.offset = static_cast<std::uint16_t>(line->GetPort() + kDelayInputPortBase);
  return true;
}

ByteArray& CTPhase::GetandSetIntergreenDelays(unsigned itemId, int kind) {
  m_bytes.clear();
  const int rows = IntergreenDelayRows();
  if (rows == 0) return m_bytes;
  const CDExtendAllRed& allRed = *CDExtendAllRed::GetPointer();
  // Each row is one byte; a value that does not fit is an error and a 0 byte, never its low bits.
  const auto entry = [itemId](const UIntArray& array, int row) {
    if (std::size_t(row) >= array.size()) return std::uint8_t{0};
    const std::uint32_t value = array[std::size_t(row)];
    return CTCommon::Sendable(CTCommon::ItemRow(itemId, row), value, 0, 255)
               ? static_cast<std::uint8_t>(value)
               : std::uint8_t{0};
  };
  switch (kind) {
    case 0:
      for (int r = 0; r < rows; ++r) m_bytes.push_back(entry(allRed.m_igFromPhases, r));
      break;
    case 2:
      for (int r = 0; r < rows; ++r) m_bytes.push_back(entry(allRed.m_igMaxTimes, r));
      break;
    case 3: m_bytes = {static_cast<std::uint8_t>(rows - 1), 0}; break;
    case 1: {
      if (!CDInputsOutputs::GetPointer()) {
        for (int r = 0; r < rows; ++r) ReportNoData(itemId);
        return m_bytes;
      }
      QString notFound;
      for (int r = 0; r < rows; ++r) {
        const QString name = allRed.m_igInputNames.value(r);
        DelayInput input;
        if (!FindDelayInput(name, input)) notFound += QStringLiteral(" %1, %2; ").arg(r).arg(name);
        m_bytes.push_back(input.mask);
      }
      if (!notFound.isEmpty()) CTTranslate::AddErrorText(LoadText(kDelayInputsNotFound) + notFound);
      break;
    }
    default:
      ShowDeveloperText(QStringLiteral("CTPhase::GetandSetIntergreenDelays - Error Default switch case"));
      break;
  }
  return m_bytes;
}

WordArray& CTPhase::GetandSetIntergreenDelayInputOffsets(unsigned itemId) {
  m_words.clear();
  const int rows = IntergreenDelayRows();
  if (rows == 0) return m_words;
  if (!CDInputsOutputs::GetPointer()) {
    ReportNoData(itemId);
    return m_words;
  }
  const CDExtendAllRed& allRed = *CDExtendAllRed::GetPointer();
  for (int r = 0; r < rows; ++r) {
    DelayInput input;
    FindDelayInput(allRed.m_igInputNames.value(r), input);
    m_words.push_back(input.offset);
  }
  return m_words;
}

UIntArray& CTPhase::GetandSetIntergreenDelayGainingPhases(unsigned itemId) {
  m_dwords.clear();
  const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
  if (!allRed || !NewFirmware()) return m_dwords;
  const UIntArray& gaining = allRed->m_igToPhases;
  const auto entry = [](const UIntArray& array, int row, std::uint32_t none) {
    return std::size_t(row) < array.size() ? array[std::size_t(row)] : none;
  };
  // The phases of a started row that the Intergreen Delays screen refuses
  // are error lines in its words, naming the row; the row gains no phase.
  std::vector<bool> refused(CDExtendAllRed::kRows, false);
  for (int r = 0; r < CDExtendAllRed::kRows; ++r) {
    if (!allRed->IsIGRowStarted(r)) continue;
    const std::vector<int> faults =
        CDExtendAllRed::IGRowPhaseFaults(entry(allRed->m_igFromPhases, r, CDExtendAllRed::kRowNotUsed),
                                         entry(gaining, r, 0), CDPhases::NumPhases());
    for (int fault : faults)
      CTTranslate::AddErrorText(CTCommon::ItemRow(itemId, r) + QStringLiteral(" - ") + LoadText(fault));
    refused[std::size_t(r)] = !faults.empty();
  }
  const int rows = IntergreenDelayRows();
  for (int r = 0; r < rows; ++r) m_dwords.push_back(refused[std::size_t(r)] ? 0 : entry(gaining, r, 0));
  return m_dwords;
}

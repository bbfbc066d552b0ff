#include "datamodel/Phase.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "import/PimImport.h"

// Phase, stream, move and mode screens of a Pim site file: revertive demands
// (screen 210), manual step-on (266), arterial reversion and signals on
// (270), the alternative move set of each mode (345), the alternative moves
// (350 to 380), which end with the transfer of the eight per-mode move
// matrices into the configuration's four move sets, the mode priority levels
// (510) and the flash times (980).

namespace {

// A manual step-on keyword numbers 17 entries a stream: steps 0 to 15, then
// the stream's all-red stage.
constexpr int kStepEntriesPerStream = 17;
constexpr int kAllRedEntry = 16;
constexpr int kStepTimes = 16;
constexpr auto kHighestAlternativeSet = static_cast<int>(CPimImport::kAlternativeMoveSets.high);
constexpr ValueRange kAlternativeSets = CPimImport::kAlternativeMoveSets;
// Screen 510: the mode digits 0 to 10; 3 is manual step-on.
constexpr int kHighestPriorityMode = 10;
constexpr int kManualStepOnMode = 3;
// Flash times come in units of 20 ms.
constexpr int kFlashUnitMs = 20;

constexpr std::uint8_t kVaPriorityDefault = 10;
constexpr std::uint8_t kFtPriorityDefault = 11;

}  // namespace

// ---------------------------------------------------------------- revertive demand

void CPimImport::Screen210import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen210import");
    ReportScreenError("0210", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("REV"))) return;
  CDPhase* phase = PhaseAt(HexDigitFromRight(keyword, 1));
  // A value that holds no letter names no phase: the demand is cleared.
  if (phase && IsSet(value) && Accepts(keyword, value))
    phase->SetRevDem(static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value)));
}

// ---------------------------------------------------------------- manual step-on

void CPimImport::Screen266import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMSOReqd() == 0) return;
  CDManStepOn* stepOn = CDManStepOn::GetInstance();
  if (!stepOn) {
    ReportScreenError("0266", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  if (keyword.contains(QLatin1String("STEP"))) {
    const int n = ParseInt(keyword, 4, kDecimal);
    if (n == kNoNumber || n < 0) return;
    const int stream = n / kStepEntriesPerStream;
    const int step = n % kStepEntriesPerStream;
    if (m_pStreams && step == kAllRedEntry) {
      CDStream* target = StreamAt(stream);
      if (target && Accepts(keyword, value)) target->SetAllRedStage(ParseByte(value));
    } else if (step < kAllRedEntry) {
      // A step outside the table is ignored, so its stage is not checked.
      if (stepOn->GetAt(stream, step) >= 0 && Accepts(keyword, value))
        stepOn->SetAt(stream, step, ParseByte(value));
    }
  } else if (keyword.contains(QLatin1String("STDUR"))) {
    const int n = ParseInt(keyword, 5, kDecimal);
    if (n >= 0 && n < kStepTimes && Accepts(keyword, value))
      stepOn->SetStepTime(static_cast<std::uint8_t>(n), ParseByte(value));
  }
}

// ---------------------------------------------------------------- arterial reversion, signals on

void CPimImport::Screen270import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  if (keyword.contains(QLatin1String("REVERT"))) {
    const int index = HexDigitFromRight(keyword, 1);
    CDStream* stream = StreamAt(index);
    if (!stream || !Accepts(keyword, value)) return;
    // A stage of the stream, as the Stages in Streams screen takes it once
    // the file has given the streams their stages.
    const QString held = stream->GetArtRevText();
    const std::uint8_t stage = ParseByte(value);
    StoreDeferred(
        keyword, value, QStringLiteral("0270 %1").arg(index),
        [stream, stage] { stream->SetStageArtRev(stage, 1); },
        [stream, held] { stream->SetArtRevFromText(held); },
        [stream, index] {
          const ByteArray stages = CDStreams::StagesShownInStream(index);
          return OutsideRange(
              CDStream::IsReversionIn(CDStream::ParseArtRevText(stream->GetArtRevText()), stages),
              StreamStagesText(index, stages));
        });
  } else if (keyword.contains(QLatin1String("SIGSEQ")) && m_pSiteData && m_pSiteData->GetMCReqd() != 0) {
    if (CDManualMode* manual = CDManualMode::GetInstance()) manual->m_signalsOn = FlagSaysYes(value) ? 1 : 0;
  }
}

// ---------------------------------------------------------------- alternative moves

void CPimImport::Screen345import(const QString& keyword, const QString& value) {
  if (!keyword.contains(QLatin1String("ALTSET"))) return;
  const int mode = HexDigitFromRight(keyword, 2);
  if (mode == kNoIndex) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digit of a mode and one more"));
    return;
  }
  if (mode >= kMoveModes) {
    ReportKeywordOutside(keyword, value, QStringLiteral("mode %1").arg(mode),
                         QStringLiteral("modes 0 to %1").arg(kMoveModes - 1));
    return;
  }
  if (!IsSet(value)) return;
  // The value names one of the file's alternative move sets, the set digit
  // of the screen 350 to 380 records; -1, 255, "-" or a blank none.
  const ImportRanges::FieldCheck sets = ImportRanges::Number(kAlternativeSets);
  if (AcceptsAs(keyword, value, sets))
    m_altMoveSet[static_cast<std::size_t>(mode)] = ParseByte(
        ImportRanges::NoneAsNumber(sets, value, JunctionBeingBuilt(), ImportRanges::Padding::kDots));
}

void CPimImport::Screen350import(const QString& keyword, const QString& value) {
  if (!keyword.contains(QLatin1String("ALTM"))) return;
  const int set = HexDigitFromRight(keyword, 3);
  const int from = HexDigitFromRight(keyword, 2);
  const int to = HexDigitFromRight(keyword, 1);
  if (set == kNoIndex || from == kNoIndex || to == kNoIndex) {
    ReportKeywordWithoutDigits(
        keyword, value, QStringLiteral("the hexadecimal digits of a set, a from-stage and a to-stage"));
    return;
  }
  if (set > kHighestAlternativeSet) {
    ReportKeywordOutside(keyword, value, QStringLiteral("set %1").arg(set),
                         QStringLiteral("sets 0 to %1").arg(kHighestAlternativeSet));
    return;
  }
  if (IsSet(value) && Accepts(keyword, value)) {
    const std::uint8_t stage = ParseByte(value);
    // A move whose alternative is its own to-stage is ignored.
    const std::uint8_t cell = stage == to ? kIgnoredMove : stage;
    for (int mode = 0; mode < kMoveModes; ++mode)
      if (m_altMoveSet[static_cast<std::size_t>(mode)] == set) m_proMoves[mode][from][to] = cell;
  }
  // The record of set 4, from-stage 15, to-stage 14 is the last of these screens.
  if (keyword.contains(QLatin1String("ALTMO4FE"))) TransferMoveSets();
}

void CPimImport::TransferMoveSets() {
  m_bMovesTransferred = true;
  TakenSets taken{};
  for (int mode = 0; mode < kMoveModes; ++mode) {
    const MoveMatrix& matrix = m_proMoves[static_cast<std::size_t>(mode)];
    if (!HasAnyMove(matrix)) continue;
    std::uint8_t set = FindEqualMoveSet(matrix, taken, mode);
    if (set == kNoIndex) set = TakeFreeMoveSet(matrix, taken, mode);
    // With every set taken by other moves the mode's moves are not imported:
    // it is attached to no set rather than to moves made for another mode.
    if (set == kNoIndex) continue;
    SetMoveSetMode(set, mode);
  }
}

std::uint8_t CPimImport::FindEqualMoveSet(const MoveMatrix& matrix, const TakenSets& taken, int mode) {
  for (int index = 0; index < kMoveSets; ++index) {
    if (!taken[static_cast<std::size_t>(index)]) continue;
    const CDProAltIgnore* set = CDProAltIgnore::GetSet(index);
    if (!set) {
      ReportModeMovesFailure(mode);
      continue;
    }
    bool equal = true;
    for (int row = 0; row < kMoveStages && equal; ++row)
      for (int column = 0; column < kMoveStages && equal; ++column) {
        const int cell = set->GetAt(row, column);
        equal = matrix[row][column] == (cell < 0 ? kNoMove : cell);
      }
    if (equal) return static_cast<std::uint8_t>(index);
  }
  return kNoIndex;
}

std::uint8_t CPimImport::TakeFreeMoveSet(const MoveMatrix& matrix, TakenSets& taken, int mode) {
  for (int index = 0; index < kMoveSets; ++index) {
    if (taken[static_cast<std::size_t>(index)]) continue;
    if (CDProAltIgnore* set = CDProAltIgnore::GetSet(index)) {
      for (int row = 0; row < kMoveStages; ++row)
        for (int column = 0; column < kMoveStages; ++column) set->SetAt(row, column, matrix[row][column]);
    } else {
      ReportModeMovesFailure(mode);
    }
    taken[static_cast<std::size_t>(index)] = 1;
    return static_cast<std::uint8_t>(index);
  }
  ReportModeMovesFailure(mode);
  return kNoIndex;
}

void CPimImport::SetMoveSetMode(int set, int mode) {
  if (set < 0 || mode < 0 || mode >= kMoveModes) return;
  CDProAltIgnore* target = CDProAltIgnore::GetSet(set);
  if (!target) {
    ReportModeMovesFailure(mode);
    return;
  }
  // The importer's modes are the first eight of the move set's.
  target->SetAppliesTo(static_cast<CDProAltIgnore::Mode>(mode), 1);
}

// ---------------------------------------------------------------- mode priority levels

void CPimImport::Screen510import(const QString& keyword, const QString& value) {
  if (!m_pSiteData) return;
  CDSiteData& site = *m_pSiteData;
  if (keyword.contains(QLatin1String("DUMMY"))) {
    site.SetVAPriorityLevel(kVaPriorityDefault);
    site.SetFTPriorityLevel(kFtPriorityDefault);
    return;
  }
  if (!IsSet(value) || !keyword.contains(QLatin1String("PRORTY"))) return;
  const int mode = HexDigitFromRight(keyword, 2);
  if (mode == kNoIndex) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digit of a mode and one more"));
    return;
  }
  if (mode > kHighestPriorityMode) {
    ReportKeywordOutside(keyword, value, QStringLiteral("mode %1").arg(mode),
                         QStringLiteral("modes 0 to %1").arg(kHighestPriorityMode));
    return;
  }
  const bool stored = mode != kManualStepOnMode || site.GetMSOReqd() != 0;
  if (!stored || !Accepts(keyword, value)) return;
  const std::uint8_t level = ParseByte(value);
  switch (mode) {
    case 0: site.SetEVPriorityLevel(level); break;
    case 1: site.SetHCPriorityLevel(level); break;
    case 2: site.SetMCPriorityLevel(level); break;
    case kManualStepOnMode: site.SetMSOPriorityLevel(level); break;
    case 4: site.SetUTCPriorityLevel(level); break;
    case 5: site.SetSelFTVAPriorityLevel(level); break;
    case 6: site.SetCLFPriorityLevel(level); break;
    case 7: site.SetBPPriorityLevel(level); break;
    case 8: site.SetVAPriorityLevel(level); break;
    case 9: site.SetFTPriorityLevel(level); break;
    default: site.SetPTPriorityLevel(level); break;
  }
}

// ---------------------------------------------------------------- flash times

void CPimImport::Screen980import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || !IsSet(value)) return;
  const bool on = keyword.contains(QLatin1String("FLSHON"));
  if (!on && !keyword.contains(QLatin1String("FLSHOFF"))) return;
  if (!Accepts(keyword, value)) return;
  const auto milliseconds = static_cast<std::int16_t>(ParseByte(value) * kFlashUnitMs);
  if (on)
    m_pSiteData->SetFlashOnTime(milliseconds);
  else
    m_pSiteData->SetFlashOffTime(milliseconds);
}

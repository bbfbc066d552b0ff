// The stage and stream structure items of CTStage and the stage and phase
// masks other translators use.
#include "translation/Stage.h"

#include <algorithm>
#include <optional>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"
#include "translation/Utills.h"

namespace {

// Turns the configured stages, streams and phases into bit masks and byte arrays. The mask
// functions read membership arrays in which an entry of 1 means "belongs", and the item operations
// combine those masks, for example going from a phase to its first stage, then to that stage's
// stream and its other stages. Results are left in the shared m_bytes or m_dwords, so a caller
// must use or copy one before asking for the next of the same kind. Problems in the data go out
// through CTTranslate as errors or warnings, and the operation still returns an array or mask,
// with zeros or nothing in the doubtful places.
constexpr int kReadError = 41532;            // "Error Reading data from configuration source file"
constexpr int kPhaseInNoStage = 41533;       // "Phase not found in any stage"
constexpr int kStreamWithoutStages = 41534;  // "No stages specified in configured stream "
constexpr int kStagePastConfigured = 41535;  // "Stage number is greater than configured stages "
constexpr int kPhaseInTwoStreams = 41536;    // "Phase appears in more than one stream"
constexpr int kNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kTooManyStreams = 41556;        // "Too Many Streams configured (Maximum of  8)"
constexpr int kArterialReversionPed = 41612;  // "Arterial Reversion - Stream %d is a StandAlone Stream..."
constexpr int kStageOfStream = 92973;         // "one of the stages of stream %d (%s)"
constexpr int kPhaseOfStream = 92978;  // "a phase whose first stage is one of the stages of stream %d (%s)"

constexpr int kMaskBits = 32;
constexpr int kMaxStreams = 8;
constexpr int kMoveSets = 4;
constexpr int kMoveRowBytes = 32;
constexpr std::uint8_t kNone = 255;

void ReportNoData(unsigned itemId) { CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError); }

// A number outside 0 to 31 gives no bit, because shifting a 32-bit value by 32 or more is
// undefined. Callers can therefore OR the result in unchecked: Bit(31) is 0x80000000 and Bit(32)
// is 0.
std::uint32_t Bit(int n) { return n >= 0 && n < kMaskBits ? std::uint32_t{1} << n : 0; }

// Both counts stop at 32, the number of bits in a mask. Loops that call NumStages() directly do
// not have this cap.
int StageCount() { return std::min<int>(CDStages::NumStages(), kMaskBits); }
int PhaseCount() { return std::min<int>(CDPhases::NumPhases(), kMaskBits); }

// The entries of item 545 each mode flag of a move set writes.
struct ModeEntries {
  CDProAltIgnore::Mode mode;
  // Indexes into the mode table; only the first `count` are meant. The unused places are 0, which
  // is itself a valid index, so they must not be written through.
  std::uint8_t entries[3];
  int count;
};
// Entry 0 belongs to no mode and so stays 0 in the item. One VA flag fills three entries: if the
// second set applies to VA, bytes 2, 9 and 14 all become 2.
constexpr ModeEntries kModeEntries[] = {
    {CDProAltIgnore::kFT, {1}, 1},    {CDProAltIgnore::kVA, {2, 9, 14}, 3}, {CDProAltIgnore::kCLF, {3}, 1},
    {CDProAltIgnore::kMan, {4}, 1},   {CDProAltIgnore::kHC, {5}, 1},        {CDProAltIgnore::kUTC, {6}, 1},
    {CDProAltIgnore::kPT, {7}, 1},    {CDProAltIgnore::kEV, {12}, 1},       {CDProAltIgnore::kBP, {13}, 1},
    {CDProAltIgnore::kMOVA, {16}, 1}, {CDProAltIgnore::kLRT, {17}, 1},
};

// The modes whose moves the controller restricts by a set in every model.
constexpr CDProAltIgnore::Mode kRestrictingModes[] = {
    CDProAltIgnore::kVA,  CDProAltIgnore::kCLF, CDProAltIgnore::kMan, CDProAltIgnore::kHC,
    CDProAltIgnore::kUTC, CDProAltIgnore::kPT,  CDProAltIgnore::kEV,  CDProAltIgnore::kBP};
// And those only a Pelko controller restricts.
constexpr CDProAltIgnore::Mode kPelkoModes[] = {CDProAltIgnore::kFT, CDProAltIgnore::kMOVA,
                                                CDProAltIgnore::kLRT};

}  // namespace

// This initialiser takes precedence over the 16 in the class definition. The longer table is what
// gives indexes 16 and 17 a place.
CTStage::CTStage() : m_modeSetTableLength(NewFirmware() ? 32 : 16) {}

// ---------------------------------------------------------------- masks

std::uint32_t CTStage::GetStreamStages(unsigned /*itemId*/, int stream) const {
  const CDStream* s = stream >= 0 ? CDStreams::GetStream(stream) : nullptr;
  if (!s) return 0;
  std::uint32_t mask = 0;
  const ByteArray& stages = s->GetStages();
  // Only an entry of exactly 1 counts. An odd value such as 2 sets no bit here and is not reported
  // here; GetandSetStreamStages does that.
  for (int stage = 0; stage < StageCount(); ++stage)
    if (EntryOf(stages, stage) == 1) mask |= Bit(stage);
  return mask;
}

std::uint32_t CTStage::GetStagePhases(unsigned itemId, int stage, int which) const {
  const CDStage* s = stage >= 0 && stage < CDStages::NumStages() ? CDStages::GetStage(stage) : nullptr;
  if (!s) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kStagePastConfigured);
    return 0;
  }
  // Tested after the stage, so a bad stage number is reported even when the selector is unknown,
  // while an unknown selector alone gives 0 silently.
  if (which != kFixedPhases && which != kPhasesInStage) return 0;
  const ByteArray& entries = which == kFixedPhases ? s->GetFixedPhases() : s->GetPhases();
  std::uint32_t mask = 0;
  for (int phase = 0; phase < PhaseCount(); ++phase)
    if (EntryOf(entries, phase) == 1) mask |= Bit(phase);
  return mask;
}

// Reads the phases that run in the stage, not its fixed phases. A phase running in stages 1 and 3
// gives 0xA.
std::uint32_t CTStage::GetStagesWithPhase(int phase) {
  std::uint32_t mask = 0;
  for (int s = 0; s < StageCount(); ++s)
    if (const CDStage* stage = CDStages::GetStage(s); stage && EntryOf(stage->GetPhases(), phase) == 1)
      mask |= Bit(s);
  return mask;
}

std::uint8_t CTStage::GetFirstStageWithPhase(int phase) {
  // The scan starts from bit 0, so a mask of 0xA yields stage 1.
  const std::uint32_t stages = GetStagesWithPhase(phase);
  for (int s = 0; s < kMaskBits; ++s)
    if (stages & Bit(s)) return static_cast<std::uint8_t>(s);
  return kNone;
}

std::uint8_t CTStage::GetPhaseStream(unsigned itemId, int phase) {
  // Only the first stage decides the stream. Later stages of the same phase are not looked at,
  // even if they lie in another stream; GetandSetStreamPhases reports that conflict.
  const std::uint8_t stage = GetFirstStageWithPhase(phase);
  if (stage == kNone) {
    CTTranslate::ReportWarning(itemId, static_cast<std::uint8_t>(phase), kPhaseInNoStage);
    return kNone;
  }
  std::uint8_t stream = kNone;
  // The loop runs to the end without a break, so a stage listed in streams 0 and 2 gives 2. A
  // stage in no stream leaves 255 without a warning, unlike a phase in no stage.
  for (int t = 0; t < CDStreams::NumStreams(); ++t)
    if (const CDStream* s = CDStreams::GetStream(t); s && EntryOf(s->GetStages(), stage) == 1)
      stream = static_cast<std::uint8_t>(t);
  return stream;
}

bool CTStage::HasPhaseOfType(const ByteArray& flags, int kind) {
  // The flag array may be shorter or longer than the phase list, so the smaller size bounds the
  // loop and keeps the index valid.
  const int phases = std::min<int>(CDPhases::NumPhases(), int(flags.size()));
  for (int p = 0; p < phases; ++p) {
    if (flags[std::size_t(p)] == 0) continue;
    const CDPhase* phase = CDPhases::GetPhase(p);
    // The kind comes from the lamp sequence that the phase's type number selects. A missing phase
    // or sequence is passed over and cannot count as a match.
    const CDLampSequence* sequence = phase ? CDLampSequence::GetSequence(phase->GetTypeNo()) : nullptr;
    if (!sequence) continue;
    // Every kind other than kVehiclePhase is tested as pedestrian.
    const bool found = kind == kVehiclePhase
                           ? sequence->IsGreenArrow() || sequence->IsTraffic() || sequence->IsPelVehicle()
                           : sequence->IsPedestrian() || sequence->IsPelPedestrian();
    if (found) return true;
  }
  return false;
}

// ---------------------------------------------------------------- stage items

ByteArray& CTStage::GetandSetWindowTimes(unsigned /*itemId*/) {
  m_bytes.clear();
  for (int s = 0; s < CDStages::NumStages(); ++s) {
    const CDStage* stage = CDStages::GetStage(s);
    // A missing stage still adds a byte, since the position in the array is the stage number.
    m_bytes.push_back(stage ? stage->GetWindowTime() : 0);
  }
  return m_bytes;
}

ByteArray& CTStage::GetandSetReserveData(unsigned itemId) {
  m_bytes.clear();
  if (!NewFirmware()) return m_bytes;
  if (!CDStreams::GetPointer()) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_bytes;
  }
  std::uint8_t partTimeOnFail = 0;
  // One bit per stream fits a byte only up to stream 7, hence the cap. Streams 0 and 2 with the
  // option set give 0x05.
  for (int t = 0; t < std::min<int>(CDStreams::NumStreams(), kMaxStreams); ++t)
    if (const CDStream* s = CDStreams::GetStream(t); s && s->GetPTOnEFCFail() != 0)
      partTimeOnFail |= static_cast<std::uint8_t>(1u << t);
  // The order of the seven bytes is the layout of the item. The shutdown and timeout values are
  // static members of CDStream, so they hold for all streams together; only the last byte
  // distinguishes streams.
  m_bytes = {CDStream::GetShutdownOnTimeout(),
             0,
             0,
             0,
             CDStream::GetLimitedTimeModeTimeout(),
             CDStream::GetReserveModeTimeout(),
             partTimeOnFail};
  return m_bytes;
}

UIntArray& CTStage::GetandSetPhaseOtherStages(unsigned itemId) {
  m_dwords.clear();
  for (int p = 0; p < PhaseCount(); ++p) {
    std::uint32_t word = 0;
    const std::uint8_t stream = GetPhaseStream(itemId, p);
    if (stream != kNone) {
      // With stream stages 0 to 3 (0xF) and a phase running in 1 and 3 (0xA), the word is 0x5.
      // Stages of other streams drop out because the stream's mask comes first.
      const std::uint32_t streamStages = GetStreamStages(itemId, stream);
      const std::uint32_t running = GetStagesWithPhase(p);
      if (streamStages != 0 && running != 0) word = streamStages & ~running;
    }
    // Pushed even when no stream was found, so that word p always belongs to phase p.
    m_dwords.push_back(word);
  }
  return m_dwords;
}

std::uint32_t CTStage::GetandSetDemands(unsigned /*itemId*/, int type) {
  // The switch picks the getter once and the loop below serves every type. The default case has to
  // return, because calling through the null pointer would be undefined.
  std::uint8_t (CDStage::*flag)() const = nullptr;
  switch (type) {
    case 0: flag = &CDStage::GetUnlDemToStartMaxs; break;
    case 1: flag = &CDStage::GetDemandedOnStartUp; break;
    case 2: flag = &CDStage::GetDemandedOnLeavingManOrFT; break;
    case 3: flag = &CDStage::GetExceptionalStage; break;
    default:
      ShowDeveloperText(QStringLiteral("CTStage::GetandSetDemands - Error Default switch case"));
      return 0;
  }
  std::uint32_t mask = 0;
  for (int s = 0; s < StageCount(); ++s)
    if (const CDStage* stage = CDStages::GetStage(s); stage && (stage->*flag)() != 0) mask |= Bit(s);
  return mask;
}

UIntArray& CTStage::GetandSetStreamStages(unsigned itemId) {
  const int streams = CDStreams::NumStreams();
  // Sized before the check, so too many streams still return one zero word per stream.
  m_dwords.assign(std::size_t(streams), 0);
  if (streams > kMaxStreams) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTooManyStreams);
    return m_dwords;
  }
  for (int t = 0; t < streams; ++t) {
    // A stage is in the stream or not: any other entry (only from a
    // hand-edited file) is an error line and gives the stage no bit.
    if (const CDStream* stream = CDStreams::GetStream(t))
      for (int stage = 0; stage < StageCount(); ++stage)
        if (const std::uint8_t entry = EntryOf(stream->GetStages(), stage);
            !CDStream::kStageInRange.Contains(entry))
          CTCommon::SendableIn(CTCommon::ItemStreamStage(itemId, t, stage), entry, CDStream::kStageInRange);
    m_dwords[std::size_t(t)] = GetStreamStages(itemId, t);
    // A missing stream also ends here, since its mask is 0.
    if (m_dwords[std::size_t(t)] == 0)
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kStreamWithoutStages);
  }
  return m_dwords;
}

UIntArray& CTStage::GetandSetStreamPhases(unsigned itemId) {
  m_dwords.clear();
  const int streams = CDStreams::NumStreams();
  // Here too many streams or stages give an empty array, unlike GetandSetStreamStages, which
  // returns zero words.
  if (streams > kMaxStreams || CDStages::NumStages() > kMaskBits) {
    ReportNoData(itemId);
    return m_dwords;
  }
  // Collects the phases of the streams already handled, so each stream is compared with all those
  // before it.
  std::uint32_t earlier = 0;
  for (int t = 0; t < streams; ++t) {
    const std::uint32_t stages = GetStreamStages(itemId, t);
    std::uint32_t phases = 0;
    for (int s = 0; s < StageCount(); ++s)
      if (stages & Bit(s)) phases |= GetStagePhases(itemId, s, kPhasesInStage);
    // With phases 0x0E and earlier 0x0C, shared is 0x0C and phase 3 is reported. Only the highest
    // shared phase gets an error for this stream, and the shared phases stay in both words.
    if (const std::uint32_t shared = phases & earlier; shared != 0) {
      // The search downwards ends because shared is known to be non-zero.
      int highest = kMaskBits - 1;
      while (!(shared & Bit(highest))) --highest;
      CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(highest), kPhaseInTwoStreams);
    }
    earlier |= phases;
    m_dwords.push_back(phases);
  }
  return m_dwords;
}

ByteArray& CTStage::GetandSetModeSets(unsigned itemId) {
  m_bytes.assign(std::size_t(m_modeSetTableLength), 0);
  const auto* sets = CDProAltIgnore::GetPointer();
  if (!sets) {
    ReportNoData(itemId);
    return m_bytes;
  }
  const int count = std::min<int>(int(sets->size()), kMoveSets);
  // Sets are taken in order and a later one overwrites an earlier one: a mode claimed by the first
  // and third sets ends as 3. A missing set ends the loop but keeps what earlier sets wrote.
  for (int n = 0; n < count; ++n) {
    const CDProAltIgnore* set = (*sets)[std::size_t(n)].get();
    if (!set) {
      CTTranslate::ReportItemWarning(itemId, kNotVisited);
      break;
    }
    // A mode past the table (MOVA and LRT before 47514 issue 1) has no entry to write.
    for (const ModeEntries& mode : kModeEntries)
      if (set->GetAppliesTo(mode.mode) != 0)
        for (int e = 0; e < mode.count; ++e)
          if (mode.entries[e] < m_bytes.size()) m_bytes[mode.entries[e]] = static_cast<std::uint8_t>(n + 1);
  }
  return m_bytes;
}

ByteArray& CTStage::GetandSetProAltIgnore(unsigned itemId, int set) {
  m_bytes.clear();
  const auto* sets = CDProAltIgnore::GetPointer();
  if (!sets) {
    ReportNoData(itemId);
    return m_bytes;
  }
  CDProAltIgnore* moves = set >= 0 && set < int(sets->size()) ? (*sets)[std::size_t(set)].get() : nullptr;
  if (!moves) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_bytes;
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool restricts = std::any_of(std::begin(kRestrictingModes), std::end(kRestrictingModes),
                                     [&](CDProAltIgnore::Mode m) { return moves->GetAppliesTo(m) != 0; }) ||
                         (general && general->IsAnyPelko() &&
                          std::any_of(std::begin(kPelkoModes), std::end(kPelkoModes),
                                      [&](CDProAltIgnore::Mode m) { return moves->GetAppliesTo(m) != 0; }));
  // A set that no relevant mode uses gives an empty array rather than a table full of "no
  // restriction".
  if (!restricts) return m_bytes;
  const int stages = StageCount();
  // Rows are always 32 bytes wide, whatever the number of stages. With 4 stages the table has 128
  // bytes, and the move from stage 2 to stage 3 is at 2 * 32 + 3 = 67. Columns past the last stage
  // keep kNoRestriction.
  m_bytes.assign(std::size_t(stages * kMoveRowBytes), CDProAltIgnore::kNoRestriction);
  // A negative cell is skipped, which leaves kNoRestriction in its place.
  for (int s = 0; s < stages; ++s)
    for (int k = 0; k < stages; ++k)
      if (const int cell = moves->GetAt(s, k); cell >= 0)
        m_bytes[std::size_t(s * kMoveRowBytes + k)] = std::uint8_t(cell);
  return m_bytes;
}

UIntArray& CTStage::GetandSetAllRedIgnExt(unsigned itemId, int type) {
  m_dwords.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site || !site->GetExtendAllRedReqd()) return m_dwords;
  const CDStgToStgMoves* moves = CDStgToStgMoves::GetPointer();
  if (!moves) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_dwords;
  }
  // Stays 0 for an unknown type, so the result then has a zero word for each stage.
  int bit = 0;
  // A cell is a set of flags, one per type, and not a number: a cell of 5 (1 + 4) counts for types
  // 0 and 2 but not for type 1.
  switch (type) {
    case 0: bit = 1; break;
    case 1: bit = 2; break;
    case 2: bit = 4; break;
    default:
      ShowDeveloperText(QStringLiteral("CTStage::GetandSetAllRedIgnExt - Error Default switch case"));
      break;
  }
  const int stages = StageCount();
  for (int s = 0; s < stages; ++s) {
    std::uint32_t word = 0;
    for (int k = 0; k < stages; ++k)
      if (const int cell = moves->GetAt(s, k); cell >= 0 && (cell & bit)) word |= Bit(k);
    m_dwords.push_back(word);
  }
  return m_dwords;
}

UIntArray& CTStage::GetandSetStagePhases(unsigned itemId, int which) {
  m_dwords.clear();
  // An entry the Phases in Stages screen refuses (neither 0 nor 1) is an
  // error line in its words, once for both arrays; it puts no phase in.
  if (which == kPhasesInStage)
    for (int s = 0; s < CDStages::NumStages(); ++s)
      if (const CDStage* stage = CDStages::GetStage(s))
        for (const CDStage::OddEntry& entry : stage->OddPhaseEntries(PhaseCount()))
          CTTranslate::AddErrorText(GetItemIdDescription(itemId) + QStringLiteral(" - ") +
                                    CDStage::OddEntryLine(s, entry));
  // GetStagePhases gives 0 for a missing stage and reports it, so word s still belongs to stage s.
  for (int s = 0; s < CDStages::NumStages(); ++s) m_dwords.push_back(GetStagePhases(itemId, s, which));
  return m_dwords;
}

UIntArray& CTStage::GetandSetArterialReversion(unsigned itemId) {
  // Word 0 takes phases and word 1 stages. All streams are ORed into the same two words, so the
  // item does not tell which stream a bit came from.
  m_dwords.assign(2, 0);
  for (int t = 0; t < CDStreams::NumStreams(); ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    if (!stream) continue;
    // A reversion the Stages in Streams screen refuses (a stage of another
    // stream, a phase of another stream's stage) is an error line; none of
    // the stream's reversion bits is sent.
    const QString reversion = stream->GetArtRevText();
    const std::optional<CDStream::ArtRevTarget> target = CDStream::ParseArtRevText(reversion);
    const ByteArray stages = CDStreams::StagesShownInStream(t);
    if (!CDStream::IsReversionIn(target, stages)) {
      // Text that could not be parsed has no target and therefore gets the stage wording.
      const bool phase = target && target->kind == CDStream::ArtRevTarget::Phase;
      CTCommon::ReportUnsendableAs(CTCommon::ItemStream(itemId, t), reversion,
                                   StringTable::Instance().Format(phase ? kPhaseOfStream : kStageOfStream,
                                                                  {t, CTCommon::StageListText(stages)}));
      // This also skips the stand-alone pedestrian check for the stream.
      continue;
    }
    m_dwords[0] |= CTUtills::ConvertArraytoLong(stream->GetPhaseArtRevs());
    m_dwords[1] |= CTUtills::ConvertArraytoLong(stream->GetStageArtRevs());
    if (!stream->GetStandalonePedestrian()) continue;
    // The phases the stream reverts to: its phase flags and the phases of its flagged stages.
    ByteArray phases = stream->GetPhaseArtRevs();
    // Works on a copy, so the stream's own flags are unchanged. It is padded with zeros to the
    // number of phases, as the flags may be shorter and the loop below would otherwise drop the
    // phases beyond them.
    phases.resize(std::max<std::size_t>(phases.size(), std::size_t(CDPhases::NumPhases())), 0);
    const ByteArray& stageFlags = stream->GetStageArtRevs();
    for (int s = 0; s < CDStages::NumStages(); ++s) {
      const CDStage* stage = CDStages::GetStage(s);
      if (!stage || EntryOf(stageFlags, s) == 0) continue;
      const ByteArray& running = stage->GetPhases();
      // If phase 2 is flagged and a flagged stage runs phases 0 and 4, then phases 0, 2 and 4 are
      // tested. The warning follows only when none of them is a vehicle phase.
      for (std::size_t p = 0; p < std::min(running.size(), phases.size()); ++p) phases[p] |= running[p];
    }
    if (!HasPhaseOfType(phases, kVehiclePhase))
      CTTranslate::AddWarningText(StringTable::Instance().Format(kArterialReversionPed, {t}));
  }
  return m_dwords;
}

ByteArray& CTStage::GetandSetLastStage(unsigned /*itemId*/) {
  // Stages count from 0, so five stages give 4. With no stages the cast turns -1 into 255.
  m_bytes = {static_cast<std::uint8_t>(CDStages::NumStages() - 1), 0};
  return m_bytes;
}

ByteArray& CTStage::GetandSetLastStream(unsigned /*itemId*/) {
  m_bytes = {static_cast<std::uint8_t>(CDStreams::NumStreams() - 1), 0};
  return m_bytes;
}

ByteArray& CTStage::GetandSetStreamModes(unsigned itemId) {
  m_bytes.clear();
  if (!NewFirmware()) return m_bytes;
  if (!CDStreams::GetPointer()) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_bytes;
  }
  const CDSiteData* site = CDSiteData::GetPointer();
  // Byte 0 is the site's linked fixed time flag; bytes 1 to 5 are masks with one bit per stream.
  m_bytes.assign(6, 0);
  m_bytes[0] = site ? site->GetLinkedFTReqd() : 0;
  for (int t = 0; t < std::min<int>(CDStreams::NumStreams(), kMaxStreams); ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    if (!stream) continue;
    const auto bit = static_cast<std::uint8_t>(1u << t);
    if (stream->GetGoToSwitchedOffStage() != 0) m_bytes[1] |= bit;
    // Modes 1 and 2 go to separate bytes: 2 and 4 for the limited time mode, 3 and 5 for the
    // reserve mode. Stream 1 with reserve mode 2 sets 0x02 in byte 5. Any other mode value sets no
    // bit.
    if (stream->GetLimitedTimeMode() == 1) m_bytes[2] |= bit;
    if (stream->GetReserveMode() == 1) m_bytes[3] |= bit;
    if (stream->GetLimitedTimeMode() == 2) m_bytes[4] |= bit;
    if (stream->GetReserveMode() == 2) m_bytes[5] |= bit;
  }
  return m_bytes;
}

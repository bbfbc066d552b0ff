/*
 * Folds byte arrays, index lists and stage data into 32-bit masks, keeping no state of its own.
 * Both array conversions go through one loop that differs only in the test applied to an entry.
 * The phase masks are read from the stage translator, and a stream's mask is the OR of its stages'
 * masks.
 */
#include "translation/Utills.h"

#include <QString>

#include "datamodel/Stages.h"
#include "foundation/UiServices.h"
#include "translation/Stage.h"

namespace {

constexpr std::size_t kMaskBits = 32;

}  // namespace

// The outer modulo keeps the shift below 32, since shifting by the full width is undefined: n = 5
// shifts by 27 and leaves 0x1F, while n = 0 shifts by nothing.
std::uint32_t CTUtills::GetLowBitsMask(unsigned n) { return 0xFFFFFFFFu >> ((kMaskBits - n) % kMaskBits); }

std::uint32_t CTUtills::GetBitMask(unsigned n) { return std::uint32_t{1} << (n % kMaskBits); }

std::uint32_t CTUtills::ConvertEntries(const ByteArray& entries, bool (*counts)(std::uint8_t, std::uint8_t),
                                       std::uint8_t value) {
  // An oversized array is reported but still converted; the loop bound drops the entries past the
  // 32nd.
  if (entries.size() > kMaskBits)
    ShowDeveloperText(QStringLiteral("CTUtills::ConvertArraytoLong - Error array to big to convert to mask"));
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < entries.size() && i < kMaskBits; ++i)
    if (counts(entries[i], value)) mask |= std::uint32_t{1} << i;
  return mask;
}

std::uint32_t CTUtills::ConvertArraytoLong(const ByteArray& entries) {
  return ConvertEntries(
      entries, [](std::uint8_t entry, std::uint8_t) { return entry != 0; }, 0);
}

std::uint32_t CTUtills::ConvertArraytoLong(const ByteArray& entries, std::uint8_t value) {
  return ConvertEntries(
      entries, [](std::uint8_t entry, std::uint8_t v) { return entry == v; }, value);
}

std::uint32_t CTUtills::ConvertListToMask(const ByteArray& list) {
  std::uint32_t mask = 0;
  // Entries are bit numbers here, not flags, so order and duplicates don't matter: {1, 3, 3} gives
  // 0xA.
  for (std::uint8_t entry : list)
    if (entry < kMaskBits) mask |= std::uint32_t{1} << entry;
  return mask;
}

std::uint32_t CTUtills::GetStagePhaseMask(int stage, unsigned itemId) {
  const CTStage* stages = CTStage::GetPointer();
  return stages ? stages->GetStagePhases(itemId, stage, CTStage::kPhasesInStage) : 0;
}

std::uint32_t CTUtills::GetStagesPhaseMask(int stream, unsigned itemId) {
  const CTStage* stages = CTStage::GetPointer();
  if (!stages) return 0;
  const std::uint32_t streamStages = stages->GetStreamStages(itemId, stream);
  std::uint32_t phases = 0;
  const int count = CDStages::NumStages();
  // The second bound keeps the shift below 32; a later stage has no bit in the stream's mask.
  for (int stage = 0; stage < count && stage < static_cast<int>(kMaskBits); ++stage)
    if (streamStages & (std::uint32_t{1} << stage))
      phases |= stages->GetStagePhases(itemId, stage, CTStage::kPhasesInStage);
  return phases;
}

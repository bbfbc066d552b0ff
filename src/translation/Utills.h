#pragma once

#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

// Turns the configuration's per-element flags and lists into the 32-bit masks
// the PROM items hold: bit n stands for phase n (real phases first, then
// dummy phases), stage n or bit number n. Bit 0 is the least significant.
class CTUtills : public TranslatorSingleton<CTUtills> {
 public:
  virtual ~CTUtills() = default;

  // The n lowest bits set, n taken modulo 32 with 0 meaning all 32: both 0
  // and 32 give 0xFFFFFFFF.
  static std::uint32_t GetLowBitsMask(unsigned n);
  // Bit (n modulo 32).
  static std::uint32_t GetBitMask(unsigned n);
  // Bit i for every non-zero entry i of the first 32 entries.
  static std::uint32_t ConvertArraytoLong(const ByteArray& entries);
  // Bit i for every entry i of the first 32 entries that equals the value.
  static std::uint32_t ConvertArraytoLong(const ByteArray& entries, std::uint8_t value);
  // Bit b for every entry b below 32; larger entries are passed over.
  static std::uint32_t ConvertListToMask(const ByteArray& list);
  // The phases that run in the stage (CTStage::GetStagePhases); 0 when no
  // stage translator exists. The item id titles CTStage's reports.
  static std::uint32_t GetStagePhaseMask(int stage, unsigned itemId);
  // The phases that run in any stage of the stream; 0 when no stage
  // translator exists.
  static std::uint32_t GetStagesPhaseMask(int stream, unsigned itemId);

 private:
  friend class TranslatorSingleton<CTUtills>;
  CTUtills() = default;

  static std::uint32_t ConvertEntries(const ByteArray& entries, bool (*counts)(std::uint8_t, std::uint8_t),
                                      std::uint8_t value);
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The fixed-time sequence, section "[FixedTime]": per stage the next stage
// and the stage's time, per phase the fixed-time maximum demand and extend
// flags. The screens, the build and the merge use the arrays directly.
class CDFixedTime : public CDConfigItem, public ConfigSingleton<CDFixedTime> {
 public:
  static constexpr std::size_t kEntries = 32;
  static constexpr std::uint8_t kNoStage = 255;
  // A stage's fixed time, in seconds.
  static constexpr ValueRange kTimeRange = kByteRange;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // 0 when stored; 1 for an index past the arrays (nothing changes).
  int SetNextStage(std::uint8_t stage, std::uint8_t value);
  int SetTime(std::uint8_t stage, std::uint8_t value);
  int SetFTmaxDemandPhase(std::uint8_t phase, std::uint8_t value);
  int SetFTmaxExtendPhase(std::uint8_t phase, std::uint8_t value);

  // The entries follow their stages and phases: an inserted stage gets no
  // next stage and time 0, an inserted phase no flags, a deleted item's
  // entries go; the next stages keep naming the same stages (255 when
  // theirs is deleted).
  static StructureChange& StructureHooks();

  // Stage-indexed: the stage that follows (255 none) and the stage's time.
  ByteArray m_nextStage;
  ByteArray m_time;
  // Phase-indexed flags: 1 = fixed-time maximum demand / extend phase.
  ByteArray m_ftMaxDemPhase;
  ByteArray m_ftMaxExtPhase;

 private:
  friend class ConfigSingleton<CDFixedTime>;
  CDFixedTime();
  int SetEntry(ByteArray CDFixedTime::*array, std::uint8_t index, std::uint8_t value, const char* setter);

  ByteArrayFieldMap m_fields;
};

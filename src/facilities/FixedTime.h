#pragma once

#include <QString>
#include <cstdint>
#include <optional>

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

  // Whether the stage moves and times are in use (edited, checked and sent):
  // never with linked fixed time, and before firmware 47514 issue 1 not with
  // fixed time to current maximum either.
  static constexpr bool StageMovesLive(bool linkedFT, bool toCurrentMax, bool firmware47514Iss1) {
    return !linkedFT && (firmware47514Iss1 || !toCurrentMax);
  }
  // What is wrong with a stage's next stage, in the order the Fixed Time
  // screen checks: none (nullopt, stored as 255) only before firmware 47514
  // issue 1; a stage of the junction; not the stage itself; in the stage's
  // stream (CDStreams::GetStageStream: two stages in no stream share one).
  enum class NextStageFault { kNone, kBlank, kNoSuchStage, kItself, kOtherStream };
  static NextStageFault CheckNextStage(int stage, std::optional<long long> next, bool firmware47514Iss1);
  // The stages that may follow the stage (stage count entries, 1 allowed),
  // for the lines that name them.
  static ByteArray AllowedNextStages(int stage);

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

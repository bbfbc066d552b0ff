#pragma once

#include <cstdint>

#include "translation/TranslatorSingleton.h"

// Translates the stages and streams into PROM items: stage phases, stream
// stages, demands, modes, moves and the stream pedestrian, linked fixed time
// and manual step-on items. Each item operation takes the item id it builds
// (for its reports) and, where one operation builds several items, a
// selector; the item map names them by id.
class CTStage : public TranslatorSingleton<CTStage> {
 public:
  // The phases of a stage: 0 its fixed phases, 1 the phases that run in it.
  enum StagePhases : int { kFixedPhases = 0, kPhasesInStage = 1 };

  virtual ~CTStage() = default;

  // Bit s set for every configured stage s that belongs to the stream; 0 for
  // a stream that does not exist.
  std::uint32_t GetStreamStages(unsigned itemId, int stream) const;
  // Bit p set for every configured phase p whose entry of the stage is 1 in
  // the array that `which` names; 0 for another `which`. A stage past the
  // configured ones is an error of the item and gives 0.
  std::uint32_t GetStagePhases(unsigned itemId, int stage, int which) const;

 private:
  friend class TranslatorSingleton<CTStage>;
  CTStage() = default;
};

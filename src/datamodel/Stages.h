#pragma once

#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/Stage.h"
#include "datamodel/StructureChange.h"

// The stage list: at most 32 stages, numbered from 0 by position.
//
// The list operations change only the list; the stage-indexed objects
// follow through their structure hooks, which the caller runs afterwards.
// The stages themselves follow the phase events through PhaseHooks().
class CDStages : public ConfigCollection<CDStage> {
 public:
  static constexpr std::uint8_t MaxStages = 32;

  // S.
  static std::uint8_t NumStages();

  // The create function of "[Stage]": a new stage at the end; null when full.
  static CDStage* New();
  // A new stage at a position from 0 to S; null when full or past S.
  static CDStage* NewAt(std::uint8_t position);
  // 0 when deleted or when there was nothing to delete.
  static int DelLastStage();
  // 0 when deleted (or no list); 1 for a position past the end.
  static int Del_Stages(std::uint8_t position);

  static CDStage* GetStage(int index);
  // Puts the stages in the order of their "Stage No:" once every number is below S.
  static void OrderByStageNo();

  // CDStage::AddPhase / AddPhaseAt on every stage.
  static std::uint8_t AddPhase();
  static void AddPhaseAt(std::uint8_t position);

  // The hooks through which every stage's phase arrays follow the phase events.
  static StructureChange& PhaseHooks();

 private:
  static Array* List(bool developerAlways);
};

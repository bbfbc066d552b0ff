#pragma once

#include <gtest/gtest.h>

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChange.h"

// Runs phase and stage events as the structure editor does: the list
// operation first, then the hooks of the participants given.
class StructureEvents {
 public:
  explicit StructureEvents(std::vector<StructureChange*> participants)
      : participants_(std::move(participants)) {}

  bool AppendRealPhase() {
    return Run(CDPhases::AppendRealPhase(), [](StructureChange& h) { h.AppendRealPhase(); });
  }
  bool AppendDummyPhase() {
    return Run(CDPhases::AppendDummyPhase(), [](StructureChange& h) { h.AppendDummyPhase(); });
  }
  bool AddRealPhase(std::uint8_t p) {
    return Run(CDPhases::NewRealPhase(p), [p](StructureChange& h) { h.AddRealPhase(p); });
  }
  bool AddDummyPhaseAt(std::uint8_t p) {
    return Run(CDPhases::NewDummyPhase(p), [p](StructureChange& h) { h.AddDummyPhaseAt(p); });
  }
  bool DelPhaseAt(std::uint8_t p) {
    return Run(CDPhases::Del_Phases(p) == 0, [p](StructureChange& h) { h.DelPhaseAt(p); });
  }
  bool DelLastRealPhase() {
    if (CDPhases::NumRealPhases() == 0) return false;
    return Run(CDPhases::DelLastRealPhase() == 0, [](StructureChange& h) { h.DelLastRealPhase(); });
  }
  bool DelLastDummyPhase() {
    if (CDPhases::NumDummyPhases() == 0) return false;
    return Run(CDPhases::DelLastDummyPhase() == 0, [](StructureChange& h) { h.DelLastDummyPhase(); });
  }
  bool AppendStage() {
    return Run(CDStages::New(), [](StructureChange& h) { h.AppendStage(); });
  }
  bool AddStageAt(std::uint8_t p) {
    return Run(CDStages::NewAt(p), [p](StructureChange& h) { h.AddStageAt(p); });
  }
  bool DelStageAt(std::uint8_t p) {
    return Run(CDStages::Del_Stages(p) == 0, [p](StructureChange& h) { h.DelStageAt(p); });
  }
  bool DelLastStage() {
    if (CDStages::NumStages() == 0) return false;
    return Run(CDStages::DelLastStage() == 0, [](StructureChange& h) { h.DelLastStage(); });
  }

 private:
  template <class Done, class Hook>
  bool Run(Done done, Hook hook) {
    if (!done) return false;
    for (StructureChange* participant : participants_) hook(*participant);
    return true;
  }
  std::vector<StructureChange*> participants_;
};

inline std::uint8_t CrcOf(CDConfigItem& item) {
  std::uint8_t crc = 0;
  item.CalculateCrc(&crc);
  return crc;
}

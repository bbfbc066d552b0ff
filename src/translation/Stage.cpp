#include "translation/Stage.h"

#include "datamodel/Phases.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "translation/Translate.h"

namespace {

constexpr int kStagePastConfigured = 41535;  // "Stage number is greater than configured stages "

}  // namespace

std::uint32_t CTStage::GetStreamStages(unsigned /*itemId*/, int stream) const {
  const CDStream* s = stream >= 0 ? CDStreams::GetStream(stream) : nullptr;
  if (!s) return 0;
  std::uint32_t mask = 0;
  const int stages = CDStages::NumStages();
  for (int stage = 0; stage < stages && stage < 32; ++stage)
    if (s->GetStage(static_cast<std::uint8_t>(stage)) == 1) mask |= std::uint32_t{1} << stage;
  return mask;
}

std::uint32_t CTStage::GetStagePhases(unsigned itemId, int stage, int which) const {
  const CDStage* s = stage >= 0 && stage < CDStages::NumStages() ? CDStages::GetStage(stage) : nullptr;
  if (!s) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kStagePastConfigured);
    return 0;
  }
  if (which != kFixedPhases && which != kPhasesInStage) return 0;
  std::uint32_t mask = 0;
  const int phases = CDPhases::NumPhases();
  for (int phase = 0; phase < phases && phase < 32; ++phase) {
    const auto p = static_cast<std::uint8_t>(phase);
    const std::uint8_t entry = which == kFixedPhases ? s->GetFixedPhase(p) : s->GetPhase(p);
    if (entry == 1) mask |= std::uint32_t{1} << phase;
  }
  return mask;
}

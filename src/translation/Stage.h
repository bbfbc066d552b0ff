#pragma once

#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

// Translates the stages and streams into PROM items: stage phases, stream
// stages, demands, modes, moves and the stream pedestrian, linked fixed time
// and manual step-on items. Each item operation takes the item id it builds
// (for its reports) and, where one operation builds several items, a
// selector; the item map names them by id. An operation fills one of the
// class's result arrays and returns it, valid until the next call that fills
// the same array.
class CTStage : public TranslatorSingleton<CTStage> {
 public:
  // The phases of a stage: 0 its fixed phases, 1 the phases that run in it.
  enum StagePhases : int { kFixedPhases = 0, kPhasesInStage = 1 };
  // What HasPhaseOfType looks for: 0 a vehicle, green arrow or Pelican
  // vehicle phase; 1 a pedestrian or Pelican pedestrian phase.
  enum PhaseKind : int { kVehiclePhase = 0, kPedestrianPhase = 1 };

  virtual ~CTStage() = default;

  // ---- masks
  // Bit s set for every configured stage s that belongs to the stream; 0 for
  // a stream that does not exist.
  std::uint32_t GetStreamStages(unsigned itemId, int stream) const;
  // Bit p set for every configured phase p whose entry of the stage is 1 in
  // the array that `which` names; 0 for another `which`. A stage past the
  // configured ones is an error of the item and gives 0.
  std::uint32_t GetStagePhases(unsigned itemId, int stage, int which) const;
  // The stages in which the phase runs; 0 without stages.
  static std::uint32_t GetStagesWithPhase(int phase);
  // The lowest stage in which the phase runs; 255 for none.
  static std::uint8_t GetFirstStageWithPhase(int phase);
  // The highest stream holding the first stage the phase runs in; 255 for
  // none. A phase in no stage is warned (41533) for the item.
  static std::uint8_t GetPhaseStream(unsigned itemId, int phase);
  // Whether a phase whose flag is set has a lamp sequence of the kind.
  static bool HasPhaseOfType(const ByteArray& flags, int kind);

  // ---- stage and stream structure items
  // Item 55: per stage its pedestrian window time.
  ByteArray& GetandSetWindowTimes(unsigned itemId);
  // Item 246: the reserve state options (from 47514 issue 1).
  ByteArray& GetandSetReserveData(unsigned itemId);
  // Item 534: per phase, the stages of its stream in which it does not run.
  UIntArray& GetandSetPhaseOtherStages(unsigned itemId);
  // The stage masks of word 1 of items 536 (type 0, unlatched demands start
  // maximum), 537 (1, demanded on start-up), 538 (2, demanded on leaving
  // manual or fixed time) and of item 925 (3, exceptional stages).
  std::uint32_t GetandSetDemands(unsigned itemId, int type);
  // Item 539: per stream its stages.
  UIntArray& GetandSetStreamStages(unsigned itemId);
  // Item 540: per stream the phases of its stages.
  UIntArray& GetandSetStreamPhases(unsigned itemId);
  // Item 545: per controller mode the move set (1-4) that applies; 0 none.
  ByteArray& GetandSetModeSets(unsigned itemId);
  // Items 548, 783, 784, 785: the prohibited, alternative and ignored moves of
  // set 0-3, 32 bytes per stage.
  ByteArray& GetandSetProAltIgnore(unsigned itemId, int set);
  // Items 549-551 (types 0-2): per stage the stages whose extended all-red
  // move has the type's bit.
  UIntArray& GetandSetAllRedIgnExt(unsigned itemId, int type);
  // Items 555 (which 1) and 556 (which 0): per stage its phases.
  UIntArray& GetandSetStagePhases(unsigned itemId, int which);
  // Item 557: the arterial reversion phases, then stages, of all streams.
  UIntArray& GetandSetArterialReversion(unsigned itemId);
  // Items 596 and 604: the last stage / stream, then 0.
  ByteArray& GetandSetLastStage(unsigned itemId);
  ByteArray& GetandSetLastStream(unsigned itemId);
  // Item 921: the reserve state junction data (from 47514 issue 1).
  ByteArray& GetandSetStreamModes(unsigned itemId);

  // ---- stream pedestrian, linked fixed time and manual step-on items
  // Per stream: 558 (type 0) start-up stage, 559 (1) part-time off stage,
  // 523 (2) stand-alone flag, 656 (3) first vehicle phase, 655 (4) first
  // pedestrian phase.
  ByteArray& GetandStoreStreamData(unsigned itemId, int type);
  // Per stream, from KX512 issue 6: 74 (type 0) the five pedestrian all-red
  // times, 436 (1) the four pedestrian intergreens, 35-37 (2-4) the PV1 link
  // times, 362 (5) the PV window time, 448 (6) the Pelican mode.
  ByteArray& GetandStoreStreamPelTimesData(unsigned itemId, int type);
  // 56 (type 0) fixed time periods, 746 (1) linked fixed time stages, 747
  // (2) its handset range, 554 (3) fixed time stage moves.
  ByteArray& GetandSetLinkedFT(unsigned itemId, int type);
  // Item 341: the manual step-on step times.
  ByteArray& GetandSetManStepOnTimes(unsigned itemId);
  // Items 752 (type 0, per step the stages of its column) and 753 (type 1,
  // the streams' all-red stages).
  UIntArray& GetandSetManStepOn(unsigned itemId, int type);
  // Item 754: the last step with a stage, then 0.
  ByteArray& GetandSetManStepOnLastStep(unsigned itemId);

  int GetModeSetTableLength() const { return m_modeSetTableLength; }

 private:
  friend class TranslatorSingleton<CTStage>;
  CTStage();

  ByteArray m_bytes;
  UIntArray m_dwords;
  // Entries of item 545: 16, or 32 from 47514 issue 1 as configured when the
  // translator was made.
  int m_modeSetTableLength = 16;
  // Whether item 56 or 746 found linked fixed time data.
  bool m_linkedFTEntered = false;
};

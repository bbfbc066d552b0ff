#pragma once

#include "facilities/LslsAllocator.h"

// The manual LSLS output allocator: one ordered list of outputs that is
// itself the card layout (position i is card i / 32, slot i % 32), in the
// order the user arranged. Later changes of drive lines, phases and switched
// signs fill gaps, clear positions or append at the end, so that the wiring
// stays where the user put it. An empty output (phase 0) is a gap. With
// hardware fail flash card 1 (the first 32 positions) holds the phases'
// fail-flash outputs and the list never shrinks below 32 entries.
class CDLslsManualAllocator final : public CDLslsAllocator {
 public:
  static constexpr const char* kClassName = "CDLslsManualAllocator";

  void CalculateCrc(std::uint8_t* crc) override;
  // The lines after "LslsAllocator:MANUAL", up to and including "**EOO".
  int Load(TextLineFile& file) override;
  // "LslsConfigured:" and "LslsManualOutputs:".
  int Save(TextLineFile& file) override;

  void DelLastRealPhase() override;

  std::uint8_t GetSensorOutputs(int sensor, OutputList& list, bool all) override;
  int GetNumManualOutputs() const override { return static_cast<int>(m_outputs.size()); }
  void FillCardOutputs(CDLslsCard& card, int n, bool inOrder) override;
  // Deletes every output; the next allocation starts afresh.
  void ClearOutputs() override;
  bool AddSwitchedSignOutput(int n) override;
  bool RemoveSwitchedSignOutput(int n) override;
  std::uint8_t GetNumSwitchedSignOutputs() const override;
  void UpdateSwitchedSignOutputs() override;
  bool IsManual() const override { return true; }
  // Takes over an automatic allocator's card layout.
  void CopyFrom(CDLslsAllocator& other) override;
  void SetManualOutputs(const OutputList& list) override;
  std::uint8_t GetPhaseSensor(int p, int c) override;

  // The output at a list position, or null past the end.
  CDLslsOutput* GetOutput(int position) const;

 protected:
  OwnedOutputs TakeOutputs() override;

 private:
  static constexpr int kFailFlashPositions = 32;

  void AllocateAfresh() override;
  void AdjustAll() override;
  void AdjustColour(int i, int c, std::uint8_t wanted, bool waitIndicator);
  void PlaceMisplaced(int i, int c, std::uint8_t wanted, bool waitIndicator, int flashing);
  // Trailing gaps go; with hardware fail flash the list keeps 32 positions,
  // filled up with gaps when it held fewer.
  void Trim();
  void RemovePhase(int a) override;
  void InsertPhase(int a) override;
  // The phase's own outputs (not switched signs) of phase index i and colour index c.
  bool IsPhaseOutput(const CDLslsOutput& output, int i, int c) const;
  int LastPhaseOutput(int i, int c) const;
  // The first gap at or after position from; -1 when none.
  int FirstGap(int from) const;

  OwnedOutputs m_outputs;
};

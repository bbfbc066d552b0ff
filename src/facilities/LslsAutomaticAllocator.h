#pragma once

#include <array>

#include "facilities/LslsAllocator.h"

// The automatic LSLS output allocator: derives every output from the phases'
// drive-line counts. It keeps one ordered list of outputs per phase index
// (0 to 31, real phases first) and colour index (red, amber, green); an
// output in list (p, c) has phase number p + 1 and the colour of c. A
// switched sign's output sits in the list of its aspect drive's phase and
// colour, after the phase's own outputs. The cards are laid out from the
// lists in that order, with the fail-flash outputs on card 1 when the site
// has hardware fail flash.
class CDLslsAutomaticAllocator final : public CDLslsAllocator {
 public:
  static constexpr const char* kClassName = "CDLslsAutomaticAllocator";
  using List = OwnedOutputs;

  void CalculateCrc(std::uint8_t* crc) override;
  // The lines after "LslsAllocator:AUTO", up to and including "**EOO".
  int Load(TextLineFile& file) override;
  // "LslsConfigured:" and the 96 "LslsPhaseColour:" lines.
  int Save(TextLineFile& file) override;

  void DelLastRealPhase() override;

  std::uint8_t GetSensorOutputs(int sensor, OutputList& list, bool all) override;
  int GetNumManualOutputs() const override { return 0; }
  void FillCardOutputs(CDLslsCard& card, int n, bool inOrder) override;
  void ClearOutputs() override;
  bool AddSwitchedSignOutput(int n) override;
  bool RemoveSwitchedSignOutput(int n) override;
  std::uint8_t GetNumSwitchedSignOutputs() const override;
  void UpdateSwitchedSignOutputs() override;
  bool IsManual() const override { return false; }
  // Takes over a manual allocator's outputs on cards 1 to 6.
  void CopyFrom(CDLslsAllocator& other) override;
  void SetManualOutputs(const OutputList&) override {}
  // A fresh allocation; every sensor of an output loses its load type.
  void ResetToDefaults() override;
  std::uint8_t GetPhaseSensor(int p, int c) override;

  // List (p, c); p 0 to 31, c 0 to 2 (else the invalid-argument error).
  const List& GetList(int p, int c) const;

 protected:
  OwnedOutputs TakeOutputs() override;

 private:
  void AllocateAfresh() override;
  void AdjustAll() override;
  void AdjustList(int i, int c, std::uint8_t wanted, bool waitIndicator);
  // Phase index a goes: its outputs are deleted (their sensors lose their
  // load type), the lists above move down one phase.
  void RemovePhase(int a) override;
  // A phase is inserted at index a: the lists from a move up one phase.
  void InsertPhase(int a) override;
  // Outputs of list (p, c) carry phase p + 1 and the colour of c.
  void Renumber(int p);
  // Every output in card order: the plain sequence, or with hardware fail
  // flash card 1's outputs then the sequence of the other cards.
  std::vector<CDLslsOutput*> PlainSequence() const;
  std::vector<CDLslsOutput*> FailFlashCard() const;
  std::vector<CDLslsOutput*> FailFlashSequence() const;
  void Append(int p, int c, std::unique_ptr<CDLslsOutput> output);

  std::array<std::array<List, kColours>, kPhases> m_lists;
};

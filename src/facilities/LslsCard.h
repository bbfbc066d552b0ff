#pragma once

#include <array>
#include <cstdint>

class CDLslsOutput;

// One LSLS card of the ELV controllers: 32 output positions, which the
// output allocator fills with references to its outputs each time the card
// is asked for, the reversed flag that decides the order of the outputs on
// the card, and the HPU the card is connected to.
class CDLslsCard {
 public:
  static constexpr int kOutputs = 32;

  // The output at a position, or null for an empty position or one past 31.
  CDLslsOutput* GetOutput(int position) const;
  // A position past 31 is ignored.
  void SetOutput(int position, CDLslsOutput* output);
  void ClearOutputs();

  // 0 is shown as HPU "1", 1 as HPU "2".
  std::uint8_t GetHPU() const { return static_cast<std::uint8_t>(m_hpu); }
  void SetHPU(int hpu) { m_hpu = hpu; }
  int GetReversed() const { return m_reversed; }
  void SetReversed(int reversed) { m_reversed = reversed; }

 private:
  int m_reversed = 0;
  int m_hpu = 0;
  std::array<CDLslsOutput*, kOutputs> m_outputs{};
};

#pragma once

#include <cstdint>

// The on-board sensors screen's working copy of one sensor's type, compared
// with the lamp monitoring data when the screen stores its values.
class CSensor {
 public:
  virtual ~CSensor() = default;

  std::uint8_t GetType() const { return m_type; }
  void SetType(std::uint8_t type) { m_type = type; }

 private:
  std::uint8_t m_type = 0;
};

#pragma once

#include <cstdint>

// The LSLS configuration of the ELV controllers, section "[LslsConfig]".
// So far it holds the sensor limits of the LSLS outputs, which the lamp
// monitoring data and the output allocators share; they depend only on the
// controller model.
class CDLslsConfig {
 public:
  // The highest sensor number an LSLS output may use: 96 on Pelko ELV
  // hardware, 48 on the other models.
  static std::uint8_t GetMaxSensors();
  // The configuration build checks the sensor numbers below this: 97 on
  // Pelko ELV hardware, 52 on the other models.
  static std::uint8_t GetSensorCheckBound();
};

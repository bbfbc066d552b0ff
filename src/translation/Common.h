#pragma once

#include <QString>
#include <cstdint>

// Small operations that several translators share (bus and emergency
// vehicles, inputs and outputs, lamp monitoring, light rail, phases, UTC and
// MOVA).
class CTCommon {
 public:
  // The time byte of the controller: whole seconds x 8 + tenths / 2, or 0 when
  // the seconds pass 31 or the tenths pass 8.
  static std::uint8_t EncodeTime(unsigned seconds, unsigned tenths);
  // "A" to "Z" for 0 to 25, then "A2" to "F2" for 26 to 31.
  static QString GetPhaseName(std::uint8_t index);
  // The controller options "P" (pedestrian kit) and "SE"; false without a
  // general configuration.
  static bool HasOptionP();
  static bool HasOptionSE();
  // True, given site data and a general configuration, when the integral OTU
  // is required, or serial UTC is required without a free-standing OTU, or the
  // firmware is KX513 or 47514 and kind is 163.
  static bool IsUtcFacilityFitted(int kind);
  static bool IsUtcFacilityFittedDefault() { return IsUtcFacilityFitted(kDefaultUtcKind); }

  static constexpr int kDefaultUtcKind = 163;
};

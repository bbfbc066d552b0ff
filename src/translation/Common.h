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

  // A value read from the configuration that the controller holds in fewer
  // bits than the configuration does. True when it lies in [low, high];
  // otherwise the error line "<what> - <value> cannot be sent to the
  // controller: it must be from <low> to <high>." is added and the caller
  // writes nothing from the value, so it never reaches the image cut down.
  static bool Sendable(const QString& what, long long value, long long low, long long high);
  static void ReportUnsendable(const QString& what, const QString& value, const QString& low,
                               const QString& high);
  // "<item description>, row <row>" and "<item description>, profile
  // <profile>": where an item's entry lies, for the line above.
  static QString ItemRow(unsigned itemId, int row);
  static QString ItemProfile(unsigned itemId, int profile);
};

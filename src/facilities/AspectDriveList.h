#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "facilities/AspectDrive.h"

// The aspect drive list of the I/O data object, which owns one and offers
// these operations under the same names. Positions 0 to 3R - 1 hold three
// drives per real phase (red, amber, green); the switched-sign drives
// follow: T triples, then one drive per further sign. Entries may be null.
class CAspectDriveList {
 public:
  using Array = std::vector<std::unique_ptr<CDAspectDrive>>;
  // A file holds the keys "Aspect0" to "Aspect95", so no list holds more.
  static constexpr int kMaxDrives = 96;
  static constexpr std::uint8_t kNone = 255;
  // SetNumSwitchedSigns results.
  static constexpr std::uint8_t kSignsDone = 0;
  static constexpr std::uint8_t kSignsRefused = 1;  // too many outputs
  static constexpr std::uint8_t kSignsNotCreated = 255;

  // The list the I/O data object starts with: three "Phase" drives per real
  // phase, the sign drives when there is site data, then every use text emptied.
  void Build();

  // The first drive with exactly that use text: its index, its phase
  // (index / 3) and its colour (index % 3: red, amber, green); 255 none.
  std::uint8_t FindAspectDriveIndex(const QString& use) const;
  std::uint8_t FindAspectDrivePhase(const QString& use) const;
  std::uint8_t FindAspectDriveColour(const QString& use) const;
  bool IsAspectDriveName(const QString& use) const { return FindAspectDriveIndex(use) != kNone; }
  // Drive n, or null past the end.
  CDAspectDrive* GetAspectDrive(int n) const;
  // For each block in order, the next n entries get that block and the
  // numbers 1 to n (null entries count but are skipped), until the drives run out.
  void SetAspectDriveTerminals(const QStringList& blocks, int n);
  // Lamp switch cards for the drives: 0 without a general configuration or
  // on ELV hardware; otherwise 24 drives a card, on Rask and Kelmo 18 with
  // option "SE" and 12 without.
  int GetNumLampSwitchCards() const;
  // Rebuilds the sign drives after the phase drives for the given number of
  // signs. Never leaves more than 96 drives: refuses (no sign drives) when
  // the phase drives and one drive a sign exceed 96, and makes fewer
  // triples where they would not fit.
  std::uint8_t SetNumSwitchedSigns(std::uint8_t signs);
  // The sign-triple count of the last rebuild.
  std::uint8_t GetSignTripleCount() const { return m_signTriples; }

  // After a load: the absorbed real-phase count from the "Phase" drives
  // (case ignored, a third of them) and the absorbed dummy-phase count from
  // the phase list.
  void CountAbsorbedPhases();
  // How many real and dummy phases the drives and the lines' phase masks
  // cover; shared by the program, back to 0 when the I/O data object goes.
  static std::uint8_t GetAbsorbedRealPhases() { return s_absorbedRealPhases; }
  static void SetAbsorbedRealPhases(std::uint8_t count) { s_absorbedRealPhases = count; }
  static std::uint8_t GetAbsorbedDummyPhases() { return s_absorbedDummyPhases; }
  static void SetAbsorbedDummyPhases(std::uint8_t count) { s_absorbedDummyPhases = count; }
  static void ResetAbsorbedPhases() { s_absorbedRealPhases = s_absorbedDummyPhases = 0; }

  // The drives; the screens and the build read and write them in place.
  Array m_drives;

 private:
  // Appends a drive with that use text; false when it cannot be made.
  bool Append(const QString& use);
  // How many triples fit the controller's lamp switch cards.
  int SignTriples(int phaseDrives, int signs) const;

  std::uint8_t m_signTriples = 0;
  static inline std::uint8_t s_absorbedRealPhases = 0;
  static inline std::uint8_t s_absorbedDummyPhases = 0;
};

#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"
#include "datamodel/ValueRange.h"

// The single-byte items of "[PhaseCommonItems]" in member and file order:
// name (the key without its ":"), default and checksum rule (FieldCrc). The
// handset range pairs give the limits within which the phase and pedestrian
// timings may be changed from the controller's handset; Int and Dec are whole
// seconds and tenths. The pedestrian ranges from MinPelAR on joined the
// section later and count only when set; the PDX maximum has never been
// counted (see CalculateCrc).
#define JV_PHASE_COMMON_BYTES(X)   \
  X(StartingIG, 9, Always)         \
  X(MinRA, 2, Always)              \
  X(MaxRA, 2, Always)              \
  X(MinMax, 0, Always)             \
  X(MaxMax, 255, Always)           \
  X(MinLATInt, 3, Always)          \
  X(MinLATDec, 0, Always)          \
  X(MaxLATInt, 3, Always)          \
  X(MaxLATDec, 0, Always)          \
  X(MinPBT, 0, Always)             \
  X(MaxPBT, 12, Always)            \
  X(MinExtInt, 0, Always)          \
  X(MinExtDec, 0, Always)          \
  X(MaxExtInt, 10, Always)         \
  X(MaxExtDec, 0, Always)          \
  X(MinSIG, 4, Always)             \
  X(MaxSIG, 12, Always)            \
  X(MinPDly, 0, Always)            \
  X(MaxPDly, 255, Always)          \
  X(MinPelAR, 0, IfChangedAsWord)  \
  X(MaxPelAR, 0, IfChangedAsWord)  \
  X(MinPDD, 0, IfChangedAsWord)    \
  X(MaxPDD, 0, IfChangedAsWord)    \
  X(MinPDXInt, 0, IfChangedAsWord) \
  X(MinPDXDec, 0, IfChangedAsWord) \
  X(MaxPDXInt, 0, Never)           \
  X(MaxPDXDec, 0, Never)           \
  X(MinCMX, 0, IfChangedAsWord)    \
  X(MaxCMX, 0, IfChangedAsWord)    \
  X(MinCDY0, 0, IfChangedAsWord)   \
  X(MaxCDY0, 0, IfChangedAsWord)   \
  X(MinCRD, 0, IfChangedAsWord)    \
  X(MaxCRD, 0, IfChangedAsWord)

// The items common to all phases, section "[PhaseCommonItems]": the starting
// intergreen and the handset range limits of the phase and pedestrian
// crossing timings. Every configuration has it.
class CDPhaseCom : public CDConfigItem, public ConfigSingleton<CDPhaseCom> {
 public:
  // Entries of each pedestrian intergreen (PIT) range array.
  static constexpr std::size_t kPitEntries = 4;
  // The starting intergreen, in seconds.
  static constexpr ValueRange kStartingIGRange = kByteRange;
  // The handset limits of the whole-second timings (maximum green, phase
  // delay, starting intergreen, pedestrian clearance, red/amber).
  static constexpr ValueRange kSecondsLimitRange = kByteRange;
  // The handset limits of the extension and the leaving times: seconds and tenths, in steps of 0.2 s.
  static constexpr ValueRange kFifthSecondsLimitRange = kFifthSecondsRange;
  static constexpr ValueRange kFifthTenthsLimitRange = kFifthTenthsRange;
  // A starting intergreen of 0 is held to no limits; any other lies within
  // the handset limits of the starting intergreen (MinSIG to MaxSIG). The
  // Facilities/Modes screen, both importers and the translation ask this.
  static constexpr ValueRange StartingIGRange(long long minimum, long long maximum) {
    return ValueRange{minimum, maximum}.OrNone(0);
  }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

#define JV_ACCESSORS(name, initial, crc)              \
  std::uint8_t Get##name() const { return m_##name; } \
  void Set##name(std::uint8_t value) { m_##name = value; }
  JV_PHASE_COMMON_BYTES(JV_ACCESSORS)
#undef JV_ACCESSORS

  ValueRange StartingIGRange() const { return StartingIGRange(GetMinSIG(), GetMaxSIG()); }

  // Entry index of the PIT range; 0, with a developer message, when there is none.
  std::uint8_t GetPitRangeMin(std::uint8_t index) const;
  std::uint8_t GetPitRangeMax(std::uint8_t index) const;
  // 0 when stored, 1 when the index is past the end (nothing stored).
  int SetPitRangeMin(std::uint8_t value, std::uint8_t index);
  int SetPitRangeMax(std::uint8_t value, std::uint8_t index);

 private:
  friend class ConfigSingleton<CDPhaseCom>;
  CDPhaseCom();

#define JV_MEMBER(name, initial, crc) std::uint8_t m_##name = initial;
  JV_PHASE_COMMON_BYTES(JV_MEMBER)
#undef JV_MEMBER
  ByteArray m_minPelIT;
  ByteArray m_maxPelIT;

  FieldBinding m_fields;
};

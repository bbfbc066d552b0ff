#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The single-byte items of "[PhaseCommonItems]" in member and file order:
// name (the key without its ":") and default. The handset range pairs give
// the limits within which the phase and pedestrian timings may be changed
// from the controller's handset; Int and Dec are whole seconds and tenths.
#define JV_PHASE_COMMON_BYTES(X) \
  X(StartingIG, 9)               \
  X(MinRA, 2)                    \
  X(MaxRA, 2)                    \
  X(MinMax, 0)                   \
  X(MaxMax, 255)                 \
  X(MinLATInt, 3)                \
  X(MinLATDec, 0)                \
  X(MaxLATInt, 3)                \
  X(MaxLATDec, 0)                \
  X(MinPBT, 0)                   \
  X(MaxPBT, 12)                  \
  X(MinExtInt, 0)                \
  X(MinExtDec, 0)                \
  X(MaxExtInt, 10)               \
  X(MaxExtDec, 0)                \
  X(MinSIG, 4)                   \
  X(MaxSIG, 12)                  \
  X(MinPDly, 0)                  \
  X(MaxPDly, 255)                \
  X(MinPelAR, 0)                 \
  X(MaxPelAR, 0)                 \
  X(MinPDD, 0)                   \
  X(MaxPDD, 0)                   \
  X(MinPDXInt, 0)                \
  X(MinPDXDec, 0)                \
  X(MaxPDXInt, 0)                \
  X(MaxPDXDec, 0)                \
  X(MinCMX, 0)                   \
  X(MaxCMX, 0)                   \
  X(MinCDY0, 0)                  \
  X(MaxCDY0, 0)                  \
  X(MinCRD, 0)                   \
  X(MaxCRD, 0)

// The items common to all phases, section "[PhaseCommonItems]": the starting
// intergreen and the handset range limits of the phase and pedestrian
// crossing timings. Every configuration has it.
class CDPhaseCom : public CDConfigItem, public ConfigSingleton<CDPhaseCom> {
 public:
  // Entries of each pedestrian intergreen (PIT) range array.
  static constexpr std::size_t kPitEntries = 4;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

#define JV_ACCESSORS(name, initial)                   \
  std::uint8_t Get##name() const { return m_##name; } \
  void Set##name(std::uint8_t value) { m_##name = value; }
  JV_PHASE_COMMON_BYTES(JV_ACCESSORS)
#undef JV_ACCESSORS

  // Entry index of the PIT range; 0, with a developer message, when there is none.
  std::uint8_t GetPitRangeMin(std::uint8_t index) const;
  std::uint8_t GetPitRangeMax(std::uint8_t index) const;
  // 0 when stored, 1 when the index is past the end (nothing stored).
  int SetPitRangeMin(std::uint8_t value, std::uint8_t index);
  int SetPitRangeMax(std::uint8_t value, std::uint8_t index);

 private:
  friend class ConfigSingleton<CDPhaseCom>;
  struct Field;
  static const Field kFields[];
  CDPhaseCom();

#define JV_MEMBER(name, initial) std::uint8_t m_##name = initial;
  JV_PHASE_COMMON_BYTES(JV_MEMBER)
#undef JV_MEMBER
  ByteArray m_minPelIT;
  ByteArray m_maxPelIT;

  ByteFieldMap m_byteFields;
  ByteArrayFieldMap m_arrayFields;
};

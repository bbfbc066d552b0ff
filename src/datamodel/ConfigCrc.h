#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The checksum section "[ConfigCrc]": the configuration checksum and its
// one's complement, always the last section of a file. The section itself is
// not part of the checksum.
class CDConfigCrc : public CDConfigItem, public ConfigSingleton<CDConfigCrc> {
 public:
  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Stores the checksum through crc; true when checksum XOR complement is 0xFF.
  bool GetCrc(std::uint8_t* crc) const;
  // Stores crc as the checksum and its bitwise NOT as the complement.
  void SetCrc(const std::uint8_t* crc);

 private:
  friend class ConfigSingleton<CDConfigCrc>;
  CDConfigCrc() = default;
  // A "Crc:" line from its first character: both numbers or nothing.
  void TakeCrcLine(const QString& line);

  std::uint8_t crc_ = 0;
  std::uint8_t complement_ = 0;
};

#pragma once

#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

// Puts the compressed configuration source and its CRC into PROM items, so
// that the configuration can later be retrieved from the controller (KX512
// issue 4 up to, not including, 47514 issue 1; never in an emulator build).
// Each item operation takes the item id it builds (for its reports); it
// fills one of the class's result arrays and returns it, valid until the
// next call that fills the same array. The walk builds item 836 before 837.
class CTZipConfiguration : public TranslatorSingleton<CTZipConfiguration> {
 public:
  virtual ~CTZipConfiguration() = default;

  // Item 836: the source file as the open document names it, compressed;
  // empty when it is not stored. Older firmware is warned of and told in a
  // message box.
  ByteArray& ZipConfig(unsigned itemId);
  // Item 837: the CRC-32 of the source as the last compression proved it (0
  // when none did), one word; empty when the source is not stored.
  UIntArray& GetandSetConfigCrc(unsigned itemId);

 private:
  friend class TranslatorSingleton<CTZipConfiguration>;
  CTZipConfiguration() = default;

  // The general configuration exists, the firmware is below 47514 issue 1
  // and no emulator build runs.
  static bool SourceWanted();
  void ReportCompression(unsigned itemId, int code) const;

  std::uint32_t m_crc = 0;
  ByteArray m_bytes;
  UIntArray m_dwords;
};

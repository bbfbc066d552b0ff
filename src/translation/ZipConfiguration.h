#pragma once

#include "translation/TranslatorSingleton.h"

// Puts the compressed configuration source and its CRC into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTZipConfiguration : public TranslatorSingleton<CTZipConfiguration> {
 public:
  virtual ~CTZipConfiguration() = default;

 private:
  friend class TranslatorSingleton<CTZipConfiguration>;
  CTZipConfiguration() = default;
};

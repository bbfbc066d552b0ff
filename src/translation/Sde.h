#pragma once

#include "translation/TranslatorSingleton.h"

// Translates the speed discrimination and assessment data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTSde : public TranslatorSingleton<CTSde> {
 public:
  virtual ~CTSde() = default;

 private:
  friend class TranslatorSingleton<CTSde>;
  CTSde() = default;
};

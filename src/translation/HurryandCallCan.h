#pragma once

#include "translation/TranslatorSingleton.h"

// Translates the hurry calls and the call/cancel units into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTHurryandCallCan : public TranslatorSingleton<CTHurryandCallCan> {
 public:
  virtual ~CTHurryandCallCan() = default;

 private:
  friend class TranslatorSingleton<CTHurryandCallCan>;
  CTHurryandCallCan() = default;
};

#pragma once

#include "translation/TranslatorSingleton.h"

// Translates the time switch, timetable, day type, special day and week and
// cableless linking data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTSWandCLF : public TranslatorSingleton<CTSWandCLF> {
 public:
  virtual ~CTSWandCLF() = default;

 private:
  friend class TranslatorSingleton<CTSWandCLF>;
  CTSWandCLF() = default;
};

#pragma once

#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the lamp monitoring unit, red lamp monitoring and LSLS output
// data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTLampMon : public CTCommon, public TranslatorSingleton<CTLampMon> {
 public:
  virtual ~CTLampMon() = default;

 private:
  friend class TranslatorSingleton<CTLampMon>;
  CTLampMon() = default;
};

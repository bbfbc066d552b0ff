#pragma once

#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the UTC interface and MOVA data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTUtcMova : public CTCommon, public TranslatorSingleton<CTUtcMova> {
 public:
  virtual ~CTUtcMova() = default;

 private:
  friend class TranslatorSingleton<CTUtcMova>;
  CTUtcMova() = default;
};

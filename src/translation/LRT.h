#pragma once

#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the light rail data into PROM items (47514 issue 1 and later).
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTLRT : public CTCommon, public TranslatorSingleton<CTLRT> {
 public:
  virtual ~CTLRT() = default;

 private:
  friend class TranslatorSingleton<CTLRT>;
  CTLRT() = default;
};

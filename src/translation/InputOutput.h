#pragma once

#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the I/O ports, cards, lines and signals and the demand,
// extension and detector inputs into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTInputOutput : public CTCommon, public TranslatorSingleton<CTInputOutput> {
 public:
  virtual ~CTInputOutput() = default;

 private:
  friend class TranslatorSingleton<CTInputOutput>;
  CTInputOutput() = default;
};

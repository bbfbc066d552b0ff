#pragma once

#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the phases into PROM items: the phase data, appearance, demand,
// intergreen, handset range and lamp sequence items and the phase relations
// (conflicts, correspondence, delays, switched signs).
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id.
class CTPhase : public CTCommon, public TranslatorSingleton<CTPhase> {
 public:
  virtual ~CTPhase() = default;

 private:
  friend class TranslatorSingleton<CTPhase>;
  CTPhase() = default;
};

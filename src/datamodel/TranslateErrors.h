#pragma once

#include "datamodel/ConfigInstances.h"
#include "datamodel/StoredReport.h"

// The report of the last translation into the PROM image, section "[DTranslateErrors]".
// Every open configuration has one; it starts "Configuration not yet Translated.".
class CDTranslateErrors : public StoredReport, public ConfigSingleton<CDTranslateErrors> {
 public:
  static QString GetSectionHeader();

 private:
  friend class ConfigSingleton<CDTranslateErrors>;
  CDTranslateErrors();
};

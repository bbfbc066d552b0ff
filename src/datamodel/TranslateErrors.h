#pragma once

#include "datamodel/ConfigInstances.h"
#include "datamodel/StoredReport.h"

// The report of the last translation into the PROM image, section "[DTranslateErrors]".
// Every open configuration has one; it starts "Configuration not yet Translated.".
class CDTranslateErrors : public StoredReport, public ConfigSingleton<CDTranslateErrors> {
 public:
  static QString GetSectionHeader();

  // Whether a translation report holds error lines: a list under the
  // screens' or the translation's error heading, the abandoned translation's
  // text or the failed save's line. Its header, its warnings and its start
  // text are none.
  static bool HoldsErrorLines(const QString& text);

 private:
  friend class ConfigSingleton<CDTranslateErrors>;
  CDTranslateErrors();
};

#pragma once

#include "datamodel/ConfigInstances.h"
#include "datamodel/StoredReport.h"

// The report of the last conditioning compilation, section
// "[DConditioningErrors]", kept with the configuration so that it survives
// closing and reopening. Every open configuration has one; it starts
// "Special Conditioning not yet Compiled.". The compiler's error lines begin
// "Page [p] line [l] ", by which the conditioning form finds the place.
class CDConditioningErrors : public StoredReport, public ConfigSingleton<CDConditioningErrors> {
 public:
  static QString GetSectionHeader();

  // Whether a compile report holds error lines: anything but the start text
  // or a compile that ends "No Compile errors detected".
  static bool HoldsErrorLines(const QString& text);

 private:
  friend class ConfigSingleton<CDConditioningErrors>;
  CDConditioningErrors();
};

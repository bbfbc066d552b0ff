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

  // Replaces the report. A line holding the end-of-object marker would end
  // the section early on the next load: such a report is refused (false,
  // the old report stays).
  bool SetText(const QString& text);

 private:
  friend class ConfigSingleton<CDConditioningErrors>;
  CDConditioningErrors();
};

#pragma once

#include "datamodel/ConfigInstances.h"
#include "datamodel/StoredReport.h"

// The report of the last import of a foreign site file, section "[DImportErrors]".
// Every open configuration has one; it starts empty.
class CDImportErrors : public StoredReport, public ConfigSingleton<CDImportErrors> {
 public:
  static QString GetSectionHeader();

 private:
  friend class ConfigSingleton<CDImportErrors>;
  CDImportErrors();
};

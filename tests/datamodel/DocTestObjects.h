#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/BaseDoc.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// Two small data objects and a document that registers them with the
// checksum section, so that the document's passes can be tried on sections
// of both kinds whatever data-object classes the program has.

// "[TestGeneral]": a name and a count; Save fails when failSave is set.
class DocTestGeneral : public CDConfigItem, public ConfigSingleton<DocTestGeneral> {
 public:
  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  QString name;
  std::uint8_t count = 0;
  static inline bool failSave = false;
};

// "[TestItem]": one object per section, in file order.
class DocTestItem : public CDConfigItem {
 public:
  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  std::uint8_t value = 0;
};

class DocTestItems : public ConfigCollection<DocTestItem> {
 public:
  static DocTestItem* New() { return Append(); }
};

// A document whose registry is: the test items, the test general object
// (mandatory) and the checksum section (mandatory).
class DocTestDocument : public CBaseDoc {
 public:
  DocTestDocument();
  ~DocTestDocument() override { CloseSource(); }
};

#pragma once

#include <QString>
#include <QStringList>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The texts of one View Differences row that a log entry quotes, in the
// order the row's creator receives them. The merge, above this library,
// fills it from its row.
struct ItemDifferenceTexts {
  QString item;  // the item number as text
  QString mnemonic;
  QString localValue;  // the value in the configuration
  QString controllerValue;
  QString description;
};

// The field-change log of section "[DFieldModifications]": the lines that the
// merge of controller changes writes, oldest first. It never holds more than
// 401 lines; beyond that the oldest give way to one marker line.
class CDFieldModifications : public CDConfigItem, public ConfigSingleton<CDFieldModifications> {
 public:
  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // Its lines are a text, each as written: none stands for another.
  QString LineIdentity(const QString&) const override { return {}; }
  int Save(TextLineFile& file) override;

  static QString GetSectionHeader();

  // Appends one line and applies the cap; 0. Line breaks become blanks, so
  // one call is one line of the section. A line holding the end-of-object
  // marker would cut the section short: it is refused (result 1).
  int AddLine(const QString& text);
  // Appends the entry line of a merged item: the first character of the
  // action, then " [MNEMONIC (config => controller)]  // Item n: description".
  int AddModification(const ItemDifferenceTexts& difference, const QString& action);

  const QStringList& GetLines() const { return m_Lines; }

  static constexpr int kMaxLines = 401;
  static constexpr int kLinesKeptOnOverflow = 396;

 private:
  friend class ConfigSingleton<CDFieldModifications>;
  CDFieldModifications() = default;

  QStringList m_Lines;
};

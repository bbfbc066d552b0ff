#pragma once

#include <QStringList>

#include "datamodel/ConfigInstances.h"

// The lamp load types offered for the sensors of the controllers that are
// not ELV: entry 0 is load type 255 ("255: Original"), entry n + 1 load type
// n for n from 0 to 23. Built once from the string table, released with the
// configuration, so that it is built again in the current language.
class CLVLoadTypes : public ConfigSingleton<CLVLoadTypes> {
 public:
  static constexpr int kCount = 25;

  virtual ~CLVLoadTypes() = default;

  const QStringList& Texts() const { return m_texts; }

 private:
  friend class ConfigSingleton<CLVLoadTypes>;
  CLVLoadTypes();

  QStringList m_texts;
};

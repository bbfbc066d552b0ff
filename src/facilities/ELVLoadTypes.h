#pragma once

#include <QStringList>

#include "datamodel/ConfigInstances.h"

// The lamp load types offered for the sensors of the ELV controllers: entry
// n is the text of load type n, 0 to 23 ("0: Disabled", "1: Veltrix Solvik
// ELV" and so on). Built once from the string table, released with the
// configuration, so that it is built again in the current language.
class CELVLoadTypes : public ConfigSingleton<CELVLoadTypes> {
 public:
  static constexpr int kCount = 24;

  virtual ~CELVLoadTypes() = default;

  const QStringList& Texts() const { return m_texts; }

 private:
  friend class ConfigSingleton<CELVLoadTypes>;
  CELVLoadTypes();

  QStringList m_texts;
};

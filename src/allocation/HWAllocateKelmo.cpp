/*
 * Picks the Kelmo's template and limits quantity texts to the PROM identification, giving four
 * spaces for everything else.
 */
#include "allocation/HWAllocateKelmo.h"

QString CAHWAllocateKelmo::GetTemplateFileName() const { return QStringLiteral("itmsmswiKelmo.prt"); }

QString CAHWAllocateKelmo::GetItemQuantityText(std::uint16_t item) const {
  const QString identification = HasDataObjects() ? GetPromIdentificationText(item) : QString();
  return identification.isEmpty() ? QStringLiteral("    ") : identification;
}

/*
 * Strips at most one leading "#", so "##A" gives "#A".
 */
#include "facilities/CrossingSignalName.h"

QString CrossingLineName(const QString& name) {
  if (name.size() < 2) return {};
  if (name.startsWith(QLatin1Char('#'))) return name.mid(1);
  return name;
}

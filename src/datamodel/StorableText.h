#pragma once

#include <QString>

// What a user may store in a field of a configuration section: nothing that
// could break the section's line structure when the file is written.

// An item of a list field ("Demand By VA:" and the like): the items are
// separated by ",", so no ",", no control character and no "**EOO".
inline bool IsStorableListItem(const QString& text) {
  if (text.contains(QLatin1String("**EOO"))) return false;
  for (const QChar c : text)
    if (c == QLatin1Char(',') || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// A one-line text field (a title, an input name): no line break, no other
// control character but tab, and no "**EOO".
inline bool IsStorableLineText(const QString& text) {
  if (text.contains(QLatin1String("**EOO"))) return false;
  for (const QChar c : text)
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F) return false;
  return true;
}

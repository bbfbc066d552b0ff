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

// A text whose line breaks the section keeps escaped on one line (the
// intersection description): CR, LF and tab pass; no other control character,
// since the escapes themselves are control characters, and no "**EOO" anywhere.
inline bool IsStorableEscapedText(const QString& text) {
  if (text.contains(QLatin1String("**EOO"))) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F) return false;
  }
  return true;
}

#pragma once

#include <QString>

// Removes the blanks, tabs and line breaks at the end of a stored text, as
// the reports and the special instruction pages do before they are written
// and after they are read.
inline void RemoveTrailingWhiteSpace(QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == u' ' || (text[end - 1] >= u'\t' && text[end - 1] <= u'\r'))) --end;
  text.truncate(end);
}

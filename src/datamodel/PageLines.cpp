#include "datamodel/PageLines.h"

#include "datamodel/TrailingWhiteSpace.h"

QString InsertLinesBefore(const QString& page, int line, const QStringList& lines) {
  qsizetype at = 0;
  for (int n = 0; n < line && at < page.size(); ++n) {
    const qsizetype end = page.indexOf(QLatin1Char('\n'), at);
    at = end < 0 ? page.size() : end + 1;
  }
  QString result = page.left(at);
  // Past the end of a last line without a line break, the lines start a line of their own.
  if (at == page.size() && !page.isEmpty() && !page.endsWith(QLatin1Char('\n')) && line > 0)
    result += QStringLiteral("\r\n");
  for (QString text : lines) {
    RemoveTrailingWhiteSpace(text);
    result += text + QStringLiteral("\r\n");
  }
  return result + page.mid(at);
}

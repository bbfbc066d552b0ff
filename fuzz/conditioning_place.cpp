// Feeds bytes to what the conditioning form reads from text it did not
// write: the page and line of an error line (from a stored compile report or
// the engineer's own text) and the insertion of an imported file's lines at
// the caret. The first byte is the caret's line; the rest is a page and the
// file's text, split at the first zero byte.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "datamodel/PageLines.h"
#include "facilities/ConditioningErrorPlace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int caretLine = static_cast<std::int8_t>(data[0]);
  const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const qsizetype split = rest.indexOf('\0');
  const QString page = QString::fromUtf8(split < 0 ? rest : rest.left(split));
  const QString file = split < 0 ? QString() : QString::fromUtf8(rest.mid(split + 1));

  for (const QString& line : page.split(QLatin1Char('\n'))) {
    const int pageNumber = ConditioningErrorPlace::GetErrorPage(line);
    const int lineNumber = ConditioningErrorPlace::GetErrorLine(line);
    if (!line.contains(QLatin1Char('[')) && (pageNumber != 0 || lineNumber != -1)) std::abort();
  }

  const QStringList lines = file.isEmpty() ? QStringList() : file.split(QLatin1Char('\n'));
  const QString result = InsertLinesBefore(page, caretLine, lines);
  // Every inserted line ends in a line feed; at most one more starts them after an open last line.
  const qsizetype added = result.count(QLatin1Char('\n')) - page.count(QLatin1Char('\n'));
  if (added != lines.size() && added != lines.size() + 1) std::abort();
  if (result.size() < page.size()) std::abort();
  return 0;
}

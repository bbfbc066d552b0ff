/*
 * Loads a settings text into memory and looks up single values in it. The reader turns the bytes
 * into one string, going by a UTF-16 byte-order mark or else trying UTF-8 first. Each lookup scans
 * that string from the top and keeps nothing between calls, so one loaded text can serve many
 * lookups.
 */
#include "foundation/ProfileFile.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// A file larger than this is not a profile file; only its start is read.
constexpr qint64 kProfileFileLimit = 1 << 20;
constexpr qint64 kReadPiece = 16 * 1024;

}  // namespace

QString ReadProfileFileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Read a piece at a time: asking for the whole limit at once would take a
  // buffer of the limit's size for every small file.
  QByteArray bytes;
  // The last piece is cut to what the limit still allows. An empty piece means the end or a failed
  // read; what came before it is still used.
  while (bytes.size() < kProfileFileLimit) {
    const QByteArray piece = file.read(std::min<qint64>(kReadPiece, kProfileFileLimit - bytes.size()));
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(QStringDecoder::Utf16);
    return decoder(bytes);
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  // One invalid sequence sends the whole text to the fallback: byte E9 before a plain letter is an
  // error in UTF-8 but "é" in Windows-1252.
  if (!utf8.hasError()) return text;
  QStringDecoder windows("windows-1252");
  return windows.isValid() ? QString(windows(bytes)) : QString::fromLatin1(bytes);
}

std::optional<QString> FindProfileValue(const QString& text, const QString& section, const QString& key,
                                        int limit) {
  bool inSection = false;
  bool sectionSeen = false;
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // A key missing from the matched section is not sought in a later one of the same name.
      if (inSection) return std::nullopt;
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      inSection = !sectionSeen && name.compare(section, Qt::CaseInsensitive) == 0;
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    // Trimmed before the quotes come off, so blanks inside them survive: k = " a " gives " a ".
    QStringView value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    return value.left(limit < 0 ? 0 : limit).toString();
  }
  return std::nullopt;
}

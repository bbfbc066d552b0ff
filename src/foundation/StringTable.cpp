/*
 * Keeps numbered texts in two layers: entries_, filled by the Load methods, and under it a
 * built-in table parsed once from a Qt resource. ReadEntries parses for both and unescapes each
 * text on the way in, so look-ups return it ready for use. Text, Has and IsOurs ask entries_ first
 * and fall back to the built-in table; Format hands what Text finds to FormatText.
 */
#include "foundation/StringTable.h"

#include <QFile>

namespace {

// Reads the lines of a table text into `entries`; returns how many were read.
template <class Entry>
int ReadEntries(const QString& tableText, QHash<int, Entry>& entries) {
  int count = 0;
  const QStringList lines = tableText.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Tabs part the fields, so a tab inside a text must be written as \t: with a raw one, 7, A and
    // B would read as text A with B as the mark.
    if (fields.size() < 2 || fields.size() > 3) continue;
    bool ok = false;
    const int id = fields[0].toInt(&ok);
    if (!ok || id < 0) continue;
    Entry entry;
    entry.text = StringTable::Unescape(fields[1]);
    entry.ours = fields.size() == 3 && fields[2] == QLatin1String("ours");
    // A number that comes again replaces the earlier entry, yet count goes up for both lines.
    entries.insert(id, entry);
    ++count;
  }
  return count;
}

// The compiled-in English table, read once per process.
template <class Entry>
const QHash<int, Entry>& BuiltIn() {
  static const QHash<int, Entry> entries = [] {
    QHash<int, Entry> read;
    QFile file(QStringLiteral(":/strings/en.txt"));
    // When the resource cannot be opened the table stays empty for the whole process, and look-ups
    // in it find nothing.
    if (file.open(QIODevice::ReadOnly)) ReadEntries(QString::fromUtf8(file.readAll()), read);
    return read;
  }();
  return entries;
}

}  // namespace

StringTable& StringTable::Instance() {
  static StringTable table;
  return table;
}

StringTable::StringTable() { ResetToBuiltIn(); }

// The table holds only what was read over the built-in texts, so a reset
// costs nothing however large the built-in table is.
void StringTable::ResetToBuiltIn() {
  (void)BuiltIn<Entry>();
  entries_.clear();
}

QString StringTable::Text(int id) const {
  auto it = entries_.constFind(id);
  if (it != entries_.constEnd()) return it->text;
  it = BuiltIn<Entry>().constFind(id);
  return it == BuiltIn<Entry>().constEnd() ? QString() : it->text;
}

bool StringTable::Has(int id) const { return entries_.contains(id) || BuiltIn<Entry>().contains(id); }

bool StringTable::IsOurs(int id) const {
  auto it = entries_.constFind(id);
  if (it != entries_.constEnd()) return it->ours;
  it = BuiltIn<Entry>().constFind(id);
  return it != BuiltIn<Entry>().constEnd() && it->ours;
}

QString StringTable::Format(int id, const FormatArgs& args) const { return FormatText(Text(id), args); }

int StringTable::LoadFromText(const QString& tableText) { return ReadEntries(tableText, entries_); }

bool StringTable::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  LoadFromText(QString::fromUtf8(file.readAll()));
  return true;
}

QString StringTable::Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash that ends the text has nothing to escape and is kept.
    if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const QChar e = text[++i];
    switch (e.unicode()) {
      case 'n': out += QLatin1Char('\n'); break;
      case 'r': out += QLatin1Char('\r'); break;
      case 't': out += QLatin1Char('\t'); break;
      case '\\': out += QLatin1Char('\\'); break;
      default:
        out += c;
        out += e;
        break;
    }
  }
  return out;
}

// Escaping the backslash itself lets Unescape give back the exact text: a backslash followed by n
// becomes two backslashes and n, which does not read as a line feed.
QString StringTable::Escape(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\\': out += QLatin1String("\\\\"); break;
      default: out += c; break;
    }
  }
  return out;
}

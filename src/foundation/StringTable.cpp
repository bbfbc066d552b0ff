#include "foundation/StringTable.h"

#include <QFile>

StringTable& StringTable::Instance() {
  static StringTable table;
  return table;
}

StringTable::StringTable() { ResetToBuiltIn(); }

void StringTable::ResetToBuiltIn() {
  entries_.clear();
  QFile builtIn(QStringLiteral(":/strings/en.txt"));
  if (builtIn.open(QIODevice::ReadOnly)) LoadFromText(QString::fromUtf8(builtIn.readAll()));
}

QString StringTable::Text(int id) const {
  const auto it = entries_.constFind(id);
  return it == entries_.constEnd() ? QString() : it->text;
}

bool StringTable::Has(int id) const { return entries_.contains(id); }

bool StringTable::IsOurs(int id) const {
  const auto it = entries_.constFind(id);
  return it != entries_.constEnd() && it->ours;
}

QString StringTable::Format(int id, const FormatArgs& args) const { return FormatText(Text(id), args); }

int StringTable::LoadFromText(const QString& tableText) {
  int count = 0;
  const QStringList lines = tableText.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2 || fields.size() > 3) continue;
    bool ok = false;
    const int id = fields[0].toInt(&ok);
    if (!ok || id < 0) continue;
    Entry entry;
    entry.text = Unescape(fields[1]);
    entry.ours = fields.size() == 3 && fields[2] == QLatin1String("ours");
    entries_.insert(id, entry);
    ++count;
  }
  return count;
}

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

#include "link/TimingsIds.h"

#include <limits>

namespace {

const QString kGroups = QStringLiteral("[Groups]");
const QString kConfigCheck = QStringLiteral("[ConfigCheckItems]");
const QString kIgnored = QStringLiteral("[IgnoredItems]");
const QString kReadOnly = QStringLiteral("[ReadOnlyItems]");
const QString kPelican = QStringLiteral("[PelicanItems]");
const QString kTimingItems = QStringLiteral("[TimingItems]");

constexpr int kMaxItemNumber = 0xFFFF;

// The line after the first line that contains the header; empty when there is none.
QString ListLine(const QStringList& lines, const QString& header) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines.at(i).contains(header)) return i + 1 < lines.size() ? lines.at(i + 1) : QString();
  }
  return {};
}

// The values of a list line: each is followed by a comma, and a last value
// without its comma is read as well.
QStringList ListTexts(const QString& line) {
  QStringList texts;
  for (const QString& part : line.split(QLatin1Char(','))) {
    const QString text = part.trimmed();
    if (!text.isEmpty()) texts.append(text);
  }
  return texts;
}

QList<int> NumberList(const QString& line) {
  QList<int> numbers;
  for (const QString& text : ListTexts(line)) {
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (ok && value <= kMaxItemNumber) numbers.append(static_cast<int>(value));
  }
  return numbers;
}

// The value of the first three characters, read as a C program reads a
// decimal number: blanks first, then an optional sign and digits.
int LeadingItemNumber(const QString& line) {
  const QString head = line.left(3);
  qsizetype at = 0;
  while (at < head.size() && head.at(at).isSpace()) ++at;
  bool negative = false;
  if (at < head.size() && (head.at(at) == u'+' || head.at(at) == u'-')) negative = head.at(at++) == u'-';
  int value = 0;
  while (at < head.size() && head.at(at) >= u'0' && head.at(at) <= u'9')
    value = value * 10 + (head.at(at++).unicode() - u'0');
  return negative ? -value : value;
}

QString LeftTrimmed(const QString& text) {
  qsizetype at = 0;
  while (at < text.size() && text.at(at).isSpace()) ++at;
  return text.mid(at);
}

}  // namespace

bool TimingsIds::ParseTimingLine(const QString& line, int& item, TimingItem& timing) {
  if (!line.contains(QLatin1Char(','))) return false;
  item = LeadingItemNumber(line);
  QList<qsizetype> commas;
  for (qsizetype at = line.indexOf(QLatin1Char(',')); at >= 0 && commas.size() < 5;
       at = line.indexOf(QLatin1Char(','), at + 1)) {
    commas.append(at);
  }
  timing = TimingItem{};
  timing.kind = -1;
  if (commas.size() >= 3 && commas.at(2) > 0) {
    const QChar kindCharacter = line.at(commas.at(2) - 1);
    if (kindCharacter >= u'0' && kindCharacter <= u'9') timing.kind = kindCharacter.unicode() - u'0';
  }
  // The field between comma `first` and the next one (or the end of the line).
  const auto field = [&](qsizetype first) -> QString {
    if (commas.size() <= first) return {};
    const qsizetype start = commas.at(first) + 1;
    const qsizetype end = commas.size() > first + 1 ? commas.at(first + 1) : line.size();
    return LeftTrimmed(line.mid(start, end - start));
  };
  timing.mnemonic = field(2);
  timing.format = field(3);
  if (commas.size() >= 5) timing.description = LeftTrimmed(line.mid(commas.at(4) + 1));
  return true;
}

TimingsIds TimingsIds::Parse(const QStringList& lines) {
  TimingsIds ids;
  ids.groups_ = NumberList(ListLine(lines, kGroups));
  ids.configCheck_ = NumberList(ListLine(lines, kConfigCheck));
  ids.ignored_ = NumberList(ListLine(lines, kIgnored));
  ids.readOnly_ = ListTexts(ListLine(lines, kReadOnly));
  ids.pelican_ = NumberList(ListLine(lines, kPelican));

  qsizetype at = 0;
  while (at < lines.size() && !lines.at(at).contains(kTimingItems)) ++at;
  for (++at; at < lines.size(); ++at) {
    const QString& line = lines.at(at);
    if (line.startsWith(QLatin1Char('['))) break;
    int item = 0;
    TimingItem timing;
    if (!ParseTimingLine(line, item, timing)) continue;
    if (!ids.timingItems_.contains(item)) ids.timingItems_.insert(item, timing);
  }
  return ids;
}

const TimingsIds::TimingItem* TimingsIds::FindTimingItem(int item) const {
  const auto found = timingItems_.constFind(item);
  return found == timingItems_.constEnd() ? nullptr : &found.value();
}

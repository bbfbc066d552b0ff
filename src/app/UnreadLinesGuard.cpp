#include "app/UnreadLinesGuard.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "datamodel/BaseDoc.h"
#include "datamodel/ConfigItem.h"
#include "foundation/StringTable.h"
#include "foundation/UnicodeFile.h"

namespace {

// "The configuration holds lines that could not be read ... Saving writes ...\n\n%s\n\nOK saves ..."
constexpr int kSaveOverQuestion = 93260;
// "%s\n    saved in its place:  %s": the line as the engineer knows it, and what the save writes there.
constexpr int kSaveOverEntry = 93261;
constexpr int kNothingInItsPlace = 93262;  // "nothing (the line is left out)"
constexpr int kFurtherLines = 93263;       // "%d further lines that could not be read are not named here."
// "Could not be read when the configuration was opened: %s. Correct it on its screen and save ..."
constexpr int kErrorLine = 93266;

// The field's key of a line ("MinGreen:", "ROW2:"); empty for a line without one.
QString KeyOf(const QString& trimmed) {
  const qsizetype colon = trimmed.indexOf(u':');
  return colon <= 0 ? QString() : trimmed.left(colon + 1);
}

bool IsHeader(const QString& trimmed) {
  return trimmed.startsWith(u'[') && (trimmed.endsWith(u']') || trimmed.endsWith(QLatin1String("]:")));
}

// The first entry of a field line when it is a whole number ("3" of
// "DayType:3,2"); empty otherwise.
QString FirstNumberOf(const QString& trimmed, const QString& key) {
  const qsizetype comma = trimmed.indexOf(u',', key.size());
  const QString first = trimmed.mid(key.size(), comma < 0 ? -1 : comma - key.size()).trimmed();
  bool number = false;
  const qlonglong value = first.toLongLong(&number);
  return number ? QString::number(value) : QString();
}

// Calls visit(line number, header, occurrence, key, first number, trimmed
// line) for each field line of a text read as the document's load reads it
// (1 is the first line): its section's header and how many sections of that
// header came before. A line after a section's end and before the next
// header stands in no section, and is not visited.
template <typename Visit>
void WalkFieldLines(PlainTextFile& file, Visit visit) {
  QHash<QString, int> sectionsSeen;
  QString header;
  int occurrence = 0;
  qint64 number = 0;
  QString line;
  for (;;) {
    if (!file.ReadString(line)) {
      if (file.AtEndOfFile()) break;
      continue;
    }
    ++number;
    const QString trimmed = line.trimmed();
    if (IsHeader(trimmed)) {
      header = trimmed;
      occurrence = sectionsSeen[trimmed]++;
      continue;
    }
    if (header.isEmpty()) continue;
    if (trimmed.contains(QLatin1String("**EOO"))) {
      header.clear();
      continue;
    }
    const QString key = KeyOf(trimmed);
    if (key.isEmpty()) continue;
    visit(number, header, occurrence, key, FirstNumberOf(trimmed, key), trimmed);
  }
}

// Where a line stands within its section: its key, and which of the lines of
// that key in the section it is. A key the program writes more than once in a
// section places its lines by their first number ("DayType:3"), so a line is
// matched with the line the save writes for the same day type, entry or row,
// whatever lines stand before it.
class PlacesInSection {
 public:
  explicit PlacesInSection(const QSet<QString>& placedByNumber) : m_placedByNumber(placedByNumber) {}
  QString Of(const QString& header, int occurrence, const QString& key, const QString& firstNumber) {
    QString place = key;
    if (!firstNumber.isEmpty() && m_placedByNumber.contains(header + u'\x1f' + key))
      place += u'\x1f' + firstNumber;
    const QString counted = header + u'\x1f' + QString::number(occurrence) + u'\x1f' + place;
    return place + u'\x1f' + QString::number(m_seen[counted]++);
  }

 private:
  const QSet<QString>& m_placedByNumber;
  QHash<QString, int> m_seen;
};

// A section as the save writes it: its header and the place of its object
// among the section's objects (0 for a section of one object).
QString SectionOf(const QString& header, int place) {
  return header + u'\x1f' + QString::number(place) + u'\x1f';
}

// What the save writes in place of each line: the line of the same place in
// the text the save would write, in the section of the same object (a
// phase's lines in that phase's section, whatever the order of the file's
// sections). A line's place is found in the file it was read from, by its
// line number where the load kept one, else as the n-th line of its text in
// the file for the n-th such line of the list. Empty where the save writes
// nothing in its place.
QStringList WrittenInPlaceOf(const std::vector<UnreadLinesGuard::Line>& lines, const QString& sourceOnDisk,
                             const QByteArray& savedText) {
  // The keys the save writes more than once in a section.
  QSet<QString> placedByNumber;
  QHash<QString, QString> written;
  {
    QHash<QString, int> keysInSection;
    QBuffer buffer;
    buffer.setData(savedText);
    buffer.open(QIODevice::ReadOnly);
    CUnicodeFile saved;
    saved.SetWholeLines(true);
    if (saved.OpenDevice(&buffer, PlainTextFile::modeRead)) {
      WalkFieldLines(saved, [&](qint64, const QString& header, int occurrence, const QString& key,
                                const QString&, const QString&) {
        if (++keysInSection[SectionOf(header, occurrence) + key] == 2)
          placedByNumber.insert(header + u'\x1f' + key);
      });
      saved.SeekToBegin();
      PlacesInSection places(placedByNumber);
      WalkFieldLines(saved, [&](qint64, const QString& header, int occurrence, const QString& key,
                                const QString& first, const QString& trimmed) {
        written.insert(SectionOf(header, occurrence) + places.Of(header, occurrence, key, first), trimmed);
      });
      saved.Close();
    }
  }
  QHash<qint64, std::size_t> byNumber;
  QHash<QString, std::vector<std::size_t>> byText;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].lineNumber > 0)
      byNumber.insert(lines[i].lineNumber, i);
    else
      byText[lines[i].text.trimmed()].push_back(i);
  }
  std::vector<QString> found(lines.size());
  QHash<QString, std::size_t> placedOfText;
  CUnicodeFile source;
  source.SetWholeLines(true);
  if (source.Open(sourceOnDisk, PlainTextFile::modeRead)) {
    PlacesInSection places(placedByNumber);
    WalkFieldLines(source, [&](qint64 number, const QString& header, int occurrence, const QString& key,
                               const QString& first, const QString& trimmed) {
      const QString place = places.Of(header, occurrence, key, first);
      std::size_t index = lines.size();
      if (const auto entry = byNumber.constFind(number); entry != byNumber.constEnd()) {
        index = *entry;
      } else if (const auto text = byText.constFind(trimmed); text != byText.constEnd()) {
        std::size_t& placed = placedOfText[trimmed];
        if (placed < text->size()) index = (*text)[placed++];
      }
      if (index < lines.size()) found[index] = SectionOf(header, std::max(0, lines[index].place)) + place;
    });
    source.Close();
  }
  QStringList result;
  for (const QString& place : found) result.append(place.isEmpty() ? QString() : written.value(place));
  return result;
}

// The first lines of the list, each as `entry` makes it, then a count of the
// rest: `total` lines in all.
template <typename Entry>
QString Listed(const std::vector<UnreadLinesGuard::Line>& lines, std::size_t total, Entry entry) {
  QStringList shown;
  const int named = std::min<int>(int(lines.size()), UnreadLinesGuard::kNamedInMessage);
  for (int i = 0; i < named; ++i) shown.append(entry(i));
  if (qint64(total) > named)
    shown.append(StringTable::Instance().Format(kFurtherLines, {int(qint64(total) - named)}));
  return shown.join(u'\n');
}

}  // namespace

// The document keeps each line its load could not read, named as the engineer knows it.
std::vector<UnreadLinesGuard::Line> UnreadLinesGuard::Of(const CBaseDoc& document, std::size_t most) {
  const std::vector<UnreadLine>& unread = document.UnreadLines();
  std::vector<Line> lines;
  lines.reserve(std::min(most, unread.size()));
  for (std::size_t i = 0; i < unread.size() && i < most; ++i)
    lines.push_back({unread[i].Description(), unread[i].line, unread[i].lineNumber, unread[i].place});
  return lines;
}

void UnreadLinesGuard::Settle(CBaseDoc& document) { document.SettleUnreadLines(); }

QString UnreadLinesGuard::ErrorLine(const Line& line) {
  return StringTable::Instance().Format(kErrorLine, {line.description});
}

int UnreadLinesGuard::Refuse(const CBaseDoc& document, int textId, MessageButtons buttons,
                             const QStringList& leading) {
  // Only the lines a message names are described: a file may hold very many.
  const std::size_t total = document.UnreadLineCount();
  if (total == 0) return 0;
  const std::vector<Line> lines = Of(document, kNamedInMessage);
  FormatArgs args;
  for (const QString& text : leading) args.emplace_back(text);
  args.emplace_back(Listed(lines, total, [&lines](int i) { return ErrorLine(lines[std::size_t(i)]); }));
  const int answer = ShowUserMessage(textId, args, buttons, MessageIcon::Error);
  // A box that could not be shown still stops the command.
  return answer == kAnswerNone ? kAnswerCancel : answer;
}

bool UnreadLinesGuard::AgreeToSave(CBaseDoc& document, const QString& sourceOnDisk) {
  const std::size_t total = document.UnreadLineCount();
  if (total == 0) return true;
  const std::vector<Line> named = Of(document, kNamedInMessage);
  const QStringList written = WrittenInPlaceOf(named, sourceOnDisk, document.SavedText());
  const QString nothing = LoadText(kNothingInItsPlace);
  const QString list = Listed(named, total, [&](int i) {
    const QString inPlace = written.value(i);
    return StringTable::Instance().Format(
        kSaveOverEntry, {named[std::size_t(i)].description, inPlace.isEmpty() ? nothing : inPlace});
  });
  // What the file holds is lost by a save: the question leans to keeping it.
  return ShowUserMessage(kSaveOverQuestion, {list}, MessageButtons::OkCancel, MessageIcon::Warning,
                         kAnswerCancel) == kAnswerOk;
}

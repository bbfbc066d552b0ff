#include "app/UnreadLinesGuard.h"

#include <QBuffer>
#include <QHash>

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

bool IsHeader(const QString& trimmed) { return trimmed.startsWith(u'[') && trimmed.endsWith(u']'); }

// Calls visit(line number, place, trimmed line) for every line of the text
// that has a place; reads as the document's load does (1 is the first line).
// A line's place is where it stands in a configuration text: its section's
// header and how many sections of that header came before, and its key with
// how many lines of that key came before it in the section. A line without a
// key has no place another text can match.
template <typename Visit>
void WalkPlaces(PlainTextFile& file, Visit visit) {
  QHash<QString, int> sectionsSeen;
  QHash<QString, int> keysSeen;
  QString header;
  int section = 0;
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
      section = sectionsSeen[header]++;
      keysSeen.clear();
      continue;
    }
    const QString key = KeyOf(trimmed);
    if (key.isEmpty()) continue;
    const int count = keysSeen[key]++;
    visit(number,
          header + u'\x1f' + QString::number(section) + u'\x1f' + key + u'\x1f' + QString::number(count),
          trimmed);
  }
}

// What the save writes in place of each line: the line of the same place in
// the text the save would write. A line's place is found in the file it was
// read from, by its line number where the load kept one, else as the n-th
// line of its text in the file for the n-th such line of the list. Empty
// where the save writes nothing in its place.
QStringList WrittenInPlaceOf(const std::vector<UnreadLinesGuard::Line>& lines, const QString& sourceOnDisk,
                             const QByteArray& savedText) {
  QHash<qint64, std::size_t> byNumber;
  QHash<QString, std::vector<std::size_t>> byText;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].lineNumber > 0)
      byNumber.insert(lines[i].lineNumber, i);
    else
      byText[lines[i].text.trimmed()].push_back(i);
  }
  std::vector<QString> places(lines.size());
  QHash<QString, std::size_t> placedOfText;
  CUnicodeFile source;
  source.SetWholeLines(true);
  if (source.Open(sourceOnDisk, PlainTextFile::modeRead)) {
    WalkPlaces(source, [&](qint64 number, const QString& place, const QString& trimmed) {
      if (const auto entry = byNumber.constFind(number); entry != byNumber.constEnd()) {
        places[*entry] = place;
        return;
      }
      const auto entry = byText.constFind(trimmed);
      if (entry == byText.constEnd()) return;
      std::size_t& placed = placedOfText[trimmed];
      if (placed < entry->size()) places[(*entry)[placed++]] = place;
    });
    source.Close();
  }
  QHash<QString, QString> written;
  for (const QString& place : places)
    if (!place.isEmpty()) written.insert(place, QString());
  QBuffer buffer;
  buffer.setData(savedText);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile saved;
  saved.SetWholeLines(true);
  if (saved.OpenDevice(&buffer, PlainTextFile::modeRead)) {
    WalkPlaces(saved, [&](qint64, const QString& place, const QString& trimmed) {
      const auto entry = written.find(place);
      if (entry != written.end()) *entry = trimmed;
    });
    saved.Close();
  }
  QStringList result;
  for (const QString& place : places) result.append(place.isEmpty() ? QString() : written.value(place));
  return result;
}

// The first lines of the list, each as `entry` makes it, then a count of the rest.
template <typename Entry>
QString Listed(const std::vector<UnreadLinesGuard::Line>& lines, Entry entry) {
  QStringList shown;
  const int named = std::min<int>(int(lines.size()), UnreadLinesGuard::kNamedInMessage);
  for (int i = 0; i < named; ++i) shown.append(entry(i));
  if (int(lines.size()) > named)
    shown.append(StringTable::Instance().Format(kFurtherLines, {int(lines.size()) - named}));
  return shown.join(u'\n');
}

}  // namespace

// The document keeps each line its load could not read, named as the engineer knows it.
std::vector<UnreadLinesGuard::Line> UnreadLinesGuard::Of(const CBaseDoc& document) {
  std::vector<Line> lines;
  lines.reserve(document.UnreadLines().size());
  for (const UnreadLine& line : document.UnreadLines())
    lines.push_back({line.Description(), line.line, line.lineNumber});
  return lines;
}

void UnreadLinesGuard::Settle(CBaseDoc& document) { document.SettleUnreadLines(); }

QString UnreadLinesGuard::ErrorLine(const Line& line) {
  return StringTable::Instance().Format(kErrorLine, {line.description});
}

int UnreadLinesGuard::Refuse(const CBaseDoc& document, int textId, MessageButtons buttons,
                             const QStringList& leading) {
  const std::vector<Line> lines = Of(document);
  if (lines.empty()) return 0;
  FormatArgs args;
  for (const QString& text : leading) args.emplace_back(text);
  args.emplace_back(Listed(lines, [&lines](int i) { return ErrorLine(lines[std::size_t(i)]); }));
  const int answer = ShowUserMessage(textId, args, buttons, MessageIcon::Error);
  // A box that could not be shown still stops the command.
  return answer == kAnswerNone ? kAnswerCancel : answer;
}

bool UnreadLinesGuard::AgreeToSave(CBaseDoc& document, const QString& sourceOnDisk) {
  std::vector<Line> lines = Of(document);
  if (lines.empty()) return true;
  const std::vector<Line> named(
      lines.begin(), lines.begin() + std::min<qsizetype>(qsizetype(lines.size()), kNamedInMessage));
  const QStringList written = WrittenInPlaceOf(named, sourceOnDisk, document.SavedText());
  const QString nothing = LoadText(kNothingInItsPlace);
  const QString list = Listed(lines, [&](int i) {
    const QString inPlace = written.value(i);
    return StringTable::Instance().Format(
        kSaveOverEntry, {lines[std::size_t(i)].description, inPlace.isEmpty() ? nothing : inPlace});
  });
  // What the file holds is lost by a save: the question leans to keeping it.
  return ShowUserMessage(kSaveOverQuestion, {list}, MessageButtons::OkCancel, MessageIcon::Warning,
                         kAnswerCancel) == kAnswerOk;
}

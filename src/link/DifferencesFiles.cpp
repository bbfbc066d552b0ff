/*
 * Reads and writes the file that keeps the update choices and the last refresh, and formats text
 * for reports. Parse and Text are counterparts: both use the same two sections and keys, so a
 * change to one needs the same change in the other. Read and Write add the file access around
 * them.
 */
#include "link/DifferencesFiles.h"

#include <QLocale>
#include <algorithm>

#include "foundation/ProfileFile.h"
#include "foundation/SaveFile.h"

namespace {

const QString kChoiceSection = QStringLiteral("UpdateDirection");
const QString kRefreshSection = QStringLiteral("RefreshTime");
const QString kTimeKey = QStringLiteral("LastRefreshTime");
const QString kCicKey = QStringLiteral("LastRefreshCic");
// The refresh keys are read into buffers of this many characters.
constexpr int kRefreshTextLimit = 50;
constexpr int kChoiceLimit = 500;
constexpr int kIgnore = 3;
constexpr int kLineWidth = 100;

// A profile integer: optional sign and leading digits; anything else reads as 0.
int ProfileNumber(const QString& value) {
  // The wide type and the loop's limit keep the sum from overflowing on a long run of digits.
  // "-12ab" gives -12, and "ab" gives 0.
  qint64 number = 0;
  qsizetype i = 0;
  const bool negative = value.startsWith(QLatin1Char('-'));
  if (negative || value.startsWith(QLatin1Char('+'))) ++i;
  for (; i < value.size() && value[i].isDigit() && number < (qint64(1) << 31); ++i)
    number = number * 10 + value[i].digitValue();
  return static_cast<int>(negative ? -number : number);
}

// Every key of a section, in file order, the first of each name counting.
QList<std::pair<QString, QString>> SectionEntries(const QString& text, const QString& section) {
  QList<std::pair<QString, QString>> entries;
  bool inSection = false;
  bool seen = false;
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // The next header ends the search, so a later section of the same name is not read.
      if (inSection) break;
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      // For "[UpdateDirection]" the bracket closes at 16 and 15 characters are taken; without a
      // closing bracket the rest of the line is the name.
      const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      inSection = !seen && name.compare(section, Qt::CaseInsensitive) == 0;
      seen = seen || inSection;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // An equals sign at position 0 means there is no key, so the line is dropped.
    if (!inSection || equals <= 0) continue;
    const QString key = line.left(equals).trimmed().toString();
    const bool known = std::any_of(entries.begin(), entries.end(), [&key](const auto& entry) {
      return entry.first.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (!known) entries.append({key, line.mid(equals + 1).trimmed().left(kChoiceLimit).toString()});
  }
  return entries;
}

}  // namespace

QString RefreshNotPerformedText() { return QStringLiteral("Not performed yet"); }

UpdateChoicesFile UpdateChoicesFile::Parse(const QString& text) {
  UpdateChoicesFile file;
  for (const auto& [key, value] : SectionEntries(text, kChoiceSection))
    file.choices.append({key, ProfileNumber(value)});
  file.lastRefreshTime = FindProfileValue(text, kRefreshSection, kTimeKey, kRefreshTextLimit)
                             .value_or(RefreshNotPerformedText());
  file.lastRefreshCic =
      FindProfileValue(text, kRefreshSection, kCicKey, kRefreshTextLimit).value_or(RefreshNotPerformedText());
  return file;
}

UpdateChoicesFile UpdateChoicesFile::Read(const QString& path) { return Parse(ReadProfileFileText(path)); }

int UpdateChoicesFile::Choice(const QString& mnemonic) const {
  for (const auto& [key, code] : choices) {
    if (key.compare(mnemonic, Qt::CaseInsensitive) == 0) return code;
  }
  // A row without a stored choice is treated as ignored.
  return kIgnore;
}

QByteArray UpdateChoicesFile::Text() const {
  QString text;
  // The choices section is left out when empty, while the refresh section is always written.
  if (!choices.isEmpty()) {
    text += QLatin1Char('[') + kChoiceSection + QStringLiteral("]\r\n");
    for (const auto& [mnemonic, code] : choices)
      text += mnemonic + QLatin1Char('=') + QString::number(code) + QStringLiteral("\r\n");
  }
  text += QLatin1Char('[') + kRefreshSection + QStringLiteral("]\r\n");
  text += kTimeKey + QLatin1Char('=') + lastRefreshTime + QStringLiteral("\r\n");
  text += kCicKey + QLatin1Char('=') + lastRefreshCic + QStringLiteral("\r\n");
  return text.toUtf8();
}

bool UpdateChoicesFile::Write(const QString& path) const {
  SaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = Text();
  // A short write is cancelled before returning, so the incomplete text is never committed.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QString RefreshTimeText(const QDateTime& when) {
  // The C locale keeps day and month names in English whatever the user's language.
  return QLocale::c().toString(when, QStringLiteral("dddd, dd MMMM yyyy HH:mm:ss"));
}

QString ReportLine(const QList<std::pair<int, QString>>& texts) {
  QString line(kLineWidth, QLatin1Char(' '));
  qsizetype end = 0;  // where the text inserted before ends
  for (const auto& [column, text] : texts) {
    // A text starts at its column or one blank after the previous text, whichever is further
    // right. With "ABCDE" at 0 and "X" at 3, the first ends at 5, so X goes to 6 and the line
    // reads "ABCDE X".
    const qsizetype at = std::max<qsizetype>(column, end == 0 ? 0 : end + 1);
    line.insert(std::min(at, line.size()), text);
    // The line has already grown by the text, so its length is subtracted to get the position
    // really used for the insertion.
    end = std::min(at, line.size() - text.size()) + text.size();
  }
  while (line.endsWith(QLatin1Char(' '))) line.chop(1);
  return line;
}

#include "datamodel/StoredReport.h"

#include <QRegularExpression>
#include <QStringView>
#include <functional>

#include "datamodel/TrailingWhiteSpace.h"
#include "foundation/ReportLines.h"
#include "foundation/StringTable.h"

StoredReport::StoredReport(const QString& sectionHeader, const char* className, const QString& startText)
    : m_SectionHeader(sectionHeader), m_ClassName(className), m_Text(startText) {}

namespace {

// "[... %s more characters]"
constexpr int kCharactersLeftOut = 93066;
// "[... %s further lines not shown]"
constexpr int kLinesNotShown = 91208;

// A line (without its line end) as the report keeps it.
QString Narrowed(QStringView line) {
  if (line.size() <= StoredReport::kMaxLineWidth) return line.toString();
  return line.left(StoredReport::kMaxLineWidth).toString() +
         StringTable::Instance().Format(kCharactersLeftOut,
                                        {QString::number(line.size() - StoredReport::kMaxLineWidth)});
}

// The first kMaxLines lines of a text, each narrowed to kMaxLineWidth,
// followed by the line that countLine makes of the number of lines left out.
QString Bounded(const QString& text, const std::function<QString(std::uint64_t)>& countLine) {
  QString bounded;
  qsizetype start = 0;
  for (qsizetype kept = 0; start < text.size(); ++kept) {
    if (kept == StoredReport::kMaxLines) {
      const QStringView rest = QStringView(text).mid(start);
      const qsizetype leftOut = rest.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
      return bounded + countLine(static_cast<std::uint64_t>(leftOut)) + u'\n';
    }
    qsizetype end = text.indexOf(u'\n', start);
    const bool ended = end >= 0;
    if (!ended) end = text.size();
    QStringView line = QStringView(text).mid(start, end - start);
    const bool carriageReturn = line.endsWith(u'\r');
    if (carriageReturn) line.chop(1);
    bounded += Narrowed(line);
    if (carriageReturn) bounded += u'\r';
    if (ended) bounded += u'\n';
    start = end + 1;
  }
  return bounded;
}

QString LinesNotShown(std::uint64_t count) {
  return StringTable::Instance().Format(kLinesNotShown, {QString::number(count)});
}

// Where a line may hold the end marker or its stored form.
const QString kMarkerStart = QStringLiteral("**EO");

// "**EO", a run of backslashes (perhaps none) and "O".
const QRegularExpression& QuotedMarker() {
  static const QRegularExpression marker(QStringLiteral("\\*\\*EO(\\\\*)O"));
  return marker;
}

// The text with the run of backslashes of each "**EO...O" changed by one:
// one more (stored) or one fewer (read back). A run of none is no stored form.
QString WithBackslashes(const QString& text, int change) {
  if (!text.contains(kMarkerStart)) return text;
  QString changed;
  qsizetype from = 0;
  QRegularExpressionMatchIterator matches = QuotedMarker().globalMatch(text);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    if (change < 0 && match.capturedLength(1) == 0) continue;
    changed += QStringView(text).mid(from, match.capturedEnd(1) - from);
    if (change > 0)
      changed += u'\\';
    else
      changed.chop(1);
    from = match.capturedEnd(1);
  }
  changed += QStringView(text).mid(from);
  return changed;
}

// A report's text as a save writes it and a load reads it back: in its
// stored form, with no trailing white space.
QString TextAsSaved(const QString& text) {
  QString saved = WithBackslashes(text, 1);
  RemoveTrailingWhiteSpace(saved);
  return saved;
}
}  // namespace

void StoredReport::SetText(const QString& text) { m_Text = Bounded(text, ReportLines::LeftOutLine); }

QString StoredReport::ShownText(const QString& text) { return Bounded(text, LinesNotShown); }

int StoredReport::Load(TextLineFile& file) {
  m_Text.clear();
  // Every line is kept, as its stored form stands for it: the stored
  // checksum covers the whole text, and a save must write back what the
  // file held.
  const int result = LoadSection(file, m_ClassName.constData(), [&](const QString& line) {
    m_Text += WithBackslashes(line, -1);
    m_Text += u'\n';
    return true;
  });
  if (result == 0) RemoveTrailingWhiteSpace(m_Text);
  return result;
}

int StoredReport::Save(TextLineFile& file) {
  // The text in memory stays as it is; the file takes it as a load reads it back.
  const QString text = TextAsSaved(m_Text);
  return SaveSection(file, m_ClassName.constData(), m_SectionHeader,
                     [&text](TextLineFile& out) { out.WriteString(text + u'\n'); });
}

// Over the text as saved, so that the checksum matches the text read back.
void StoredReport::CalculateCrc(std::uint8_t* crc) { AddStringToCrc(crc, TextAsSaved(m_Text)); }

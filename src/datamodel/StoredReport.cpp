#include "datamodel/StoredReport.h"

#include <QStringList>
#include <QStringView>

#include "datamodel/TrailingWhiteSpace.h"
#include "foundation/ReportLines.h"
#include "foundation/StringTable.h"

StoredReport::StoredReport(const QString& sectionHeader, const char* className, const QString& startText)
    : m_SectionHeader(sectionHeader), m_ClassName(className), m_Text(startText) {}

namespace {

// "[... %s more characters]"
constexpr int kCharactersLeftOut = 93066;

// A line (without its line end) as the report keeps it.
QString Narrowed(QStringView line) {
  if (line.size() <= StoredReport::kMaxLineWidth) return line.toString();
  return line.left(StoredReport::kMaxLineWidth).toString() +
         StringTable::Instance().Format(kCharactersLeftOut,
                                        {QString::number(line.size() - StoredReport::kMaxLineWidth)});
}

// Cuts a report to its first kMaxLines lines, each narrowed to
// kMaxLineWidth, followed by one line with the count of the lines left out.
QString Bounded(const QString& text) {
  QString bounded;
  qsizetype start = 0;
  for (qsizetype kept = 0; start < text.size(); ++kept) {
    if (kept == StoredReport::kMaxLines) {
      const QStringView rest = QStringView(text).mid(start);
      const qsizetype leftOut = rest.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
      return bounded + ReportLines::LeftOutLine(static_cast<std::uint64_t>(leftOut)) + u'\n';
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

}  // namespace

bool StoredReport::SetText(const QString& text) {
  if (!IsEndOfObject(text)) {
    m_Text = Bounded(text);
    return true;
  }
  QStringList lines = text.split(u'\n');
  lines.removeIf([](const QString& line) { return IsEndOfObject(line); });
  m_Text = Bounded(lines.join(u'\n'));
  return false;
}

int StoredReport::Load(TextLineFile& file) {
  m_Text.clear();
  qsizetype lines = 0;
  std::uint64_t leftOut = 0;
  const int result = LoadSection(file, m_ClassName.constData(), [&](const QString& line) {
    // A section written by hand or by an older program is bounded as a
    // report made here is.
    if (lines < kMaxLines) {
      m_Text += Narrowed(line) + u'\n';
      ++lines;
    } else {
      ++leftOut;
    }
    return true;
  });
  if (leftOut != 0) m_Text += ReportLines::LeftOutLine(leftOut) + u'\n';
  if (result == 0) RemoveTrailingWhiteSpace(m_Text);
  return result;
}

int StoredReport::Save(TextLineFile& file) {
  RemoveTrailingWhiteSpace(m_Text);
  return SaveSection(file, m_ClassName.constData(), m_SectionHeader,
                     [this](TextLineFile& out) { out.WriteString(m_Text + u'\n'); });
}

void StoredReport::CalculateCrc(std::uint8_t* crc) { AddStringToCrc(crc, m_Text); }

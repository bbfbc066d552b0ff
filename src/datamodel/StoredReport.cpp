#include "datamodel/StoredReport.h"

#include <QStringList>

#include "datamodel/TrailingWhiteSpace.h"
#include "foundation/ReportLines.h"

StoredReport::StoredReport(const QString& sectionHeader, const char* className, const QString& startText)
    : m_SectionHeader(sectionHeader), m_ClassName(className), m_Text(startText) {}

namespace {

// Cuts a report to its first kMaxLines lines, followed by one line with the
// count of the lines left out.
QString Bounded(const QString& text) {
  qsizetype position = 0;
  for (qsizetype kept = 0; kept < StoredReport::kMaxLines; ++kept) {
    position = text.indexOf(u'\n', position);
    if (position < 0) return text;
    ++position;
  }
  if (position >= text.size()) return text;
  const qsizetype leftOut = QStringView(text).mid(position).count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
  return text.left(position) + ReportLines::LeftOutLine(static_cast<std::uint64_t>(leftOut)) + u'\n';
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
      m_Text += line + u'\n';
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

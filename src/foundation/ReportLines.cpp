/*
 * Collects report lines up to a fixed number and counts the rest. Kept lines go straight into the
 * finished text, so only the closing count line is built on request.
 */
#include "foundation/ReportLines.h"

#include <QStringView>

#include "foundation/StringTable.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// "%s further lines were left out of this list."
constexpr int kLinesLeftOut = 93050;

}  // namespace

bool ReportLines::Add(const QString& line) {
  const bool distinct = m_repeats == kDistinct;
  if (distinct && m_keptLines.contains(line)) return false;
  if (m_kept < kMaxLines) {
    // With 1003 distinct lines, 1000 are kept and m_leftOut ends at 3.
    if (distinct) m_keptLines.insert(line);
    m_text += line + kLineEnd;
    ++m_kept;
    return true;
  }
  if (distinct && m_leftOutHashes.size() < kMaxCountedHashes) {
    // Only the hash is stored, so two different lines sharing one count once.
    if (!m_leftOutHashes.insert(qHash(line)).second) return false;
  }
  ++m_leftOut;
  return false;
}

void ReportLines::AddText(const QString& text) {
  for (QStringView line : QStringView(text).split(u'\n')) {
    // Must precede the empty test: a blank CR LF line arrives here as a lone carriage return.
    if (line.endsWith(u'\r')) line.chop(1);
    if (!line.isEmpty()) Add(line.toString());
  }
}

QString ReportLines::Text() const {
  if (m_leftOut == 0) return m_text;
  return m_text + LeftOutLine(m_leftOut) + kLineEnd;
}

void ReportLines::Clear() {
  m_text.clear();
  m_keptLines.clear();
  m_leftOutHashes.clear();
  m_kept = 0;
  m_leftOut = 0;
}

QString ReportLines::LeftOutLine(std::uint64_t count) {
  return StringTable::Instance().Format(kLinesLeftOut, {QString::number(count)});
}

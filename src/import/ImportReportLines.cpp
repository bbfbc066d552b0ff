#include "import/ImportReportLines.h"

#include "foundation/StringTable.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// "%s further lines of the message \"%s\" were left out of this list."
constexpr int kMessageLinesLeftOut = 93080;
// The hash set of lines left out starts with this many slots and doubles
// whenever it is half full.
constexpr std::size_t kFirstHashSlots = std::size_t{1} << 12;

// A line's hash, never 0 (the mark of a free slot).
std::uint64_t LineHash(const QString& line) {
  const auto hash = static_cast<std::uint64_t>(qHash(line, std::size_t{0}));
  return hash != 0 ? hash : 1;
}

void InsertHash(std::vector<std::uint64_t>& table, std::uint64_t hash) {
  const std::size_t mask = table.size() - 1;
  std::size_t at = static_cast<std::size_t>(hash) & mask;
  while (table[at] != 0) at = (at + 1) & mask;
  table[at] = hash;
}

}  // namespace

ImportReportLines::Message& ImportReportLines::MessageOf(int id) {
  const auto found = m_messageIndex.constFind(id);
  if (found != m_messageIndex.constEnd()) return m_messages[*found];
  m_messageIndex.insert(id, m_messages.size());
  m_messages.push_back(Message{id, 0, 0});
  return m_messages.back();
}

bool ImportReportLines::FirstTimeLeftOut(const QString& line) {
  // Past the bound every line counts as it comes.
  if (m_leftOutHashCount >= kMaxCountedHashes) return true;
  if (m_leftOutHashes.empty()) m_leftOutHashes.assign(kFirstHashSlots, 0);
  const std::uint64_t hash = LineHash(line);
  const std::size_t mask = m_leftOutHashes.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash) & mask; m_leftOutHashes[at] != 0; at = (at + 1) & mask)
    if (m_leftOutHashes[at] == hash) return false;
  if (2 * (m_leftOutHashCount + 1) > m_leftOutHashes.size()) {
    std::vector<std::uint64_t> grown(2 * m_leftOutHashes.size(), 0);
    for (const std::uint64_t old : m_leftOutHashes)
      if (old != 0) InsertHash(grown, old);
    m_leftOutHashes.swap(grown);
  }
  InsertHash(m_leftOutHashes, hash);
  ++m_leftOutHashCount;
  return true;
}

bool ImportReportLines::Add(int id, const QString& line, bool alwaysKept) {
  const bool distinct = m_repeats == kDistinct;
  if (distinct && m_keptLines.contains(line)) return false;
  Message& message = MessageOf(id);
  const bool keep =
      alwaysKept || message.kept == 0 || (message.kept < kMaxLinesPerMessage && m_kept < kMaxLines);
  if (keep) {
    if (distinct) m_keptLines.insert(line);
    m_text += line + kLineEnd;
    ++message.kept;
    ++m_kept;
    return true;
  }
  if (distinct && !FirstTimeLeftOut(line)) return false;
  ++message.leftOut;
  ++m_leftOut;
  return false;
}

qsizetype ImportReportLines::KeptCount(int id) const {
  const auto found = m_messageIndex.constFind(id);
  return found == m_messageIndex.constEnd() ? 0 : m_messages[*found].kept;
}

std::uint64_t ImportReportLines::LeftOutCount(int id) const {
  const auto found = m_messageIndex.constFind(id);
  return found == m_messageIndex.constEnd() ? 0 : m_messages[*found].leftOut;
}

QString ImportReportLines::Text() const {
  if (m_leftOut == 0) return m_text;
  QString text = m_text;
  for (const Message& message : m_messages)
    if (message.leftOut != 0) text += LeftOutLine(message.id, message.leftOut) + kLineEnd;
  return text;
}

QString ImportReportLines::LeftOutLine(int id, std::uint64_t count) {
  // The message as its lines read, with "..." where each line has its own text.
  QString message = LoadText(id);
  message.replace(QStringLiteral("%s"), QStringLiteral("..."));
  message.replace(u'\r', u' ');
  message.replace(u'\n', u' ');
  return StringTable::Instance().Format(kMessageLinesLeftOut, {QString::number(count), message.trimmed()});
}

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

// One list of the import report (its errors or its warnings), bounded so
// that no file can make it grow without bound while every kind of message
// still shows:
// - of any one message number at most kMaxLinesPerMessage lines are kept;
// - the whole list keeps at most kMaxLines lines, except that the first line
//   of each message number is always kept, however full the list is;
// - a line about the files themselves (a missing conditioning file, a file
//   cut short) is always kept;
// - every line past these bounds is only counted, and the list ends with one
//   line per message number that had lines left out, giving their count.
// A list of distinct lines keeps a line once, however often it comes, and
// counts a line left out once too; a list that keeps repeats takes every
// line as it comes.
class ImportReportLines {
 public:
  enum Repeats { kDistinct, kKeepRepeats };
  explicit ImportReportLines(Repeats repeats) : m_repeats(repeats) {}

  static constexpr qsizetype kMaxLines = 1000;
  static constexpr qsizetype kMaxLinesPerMessage = 200;
  // Distinct lines left out are told apart by a 64-bit hash of their text for
  // this many of them; beyond that every further line is counted as it comes.
  static constexpr std::size_t kMaxCountedHashes = std::size_t{1} << 20;

  // Adds one line (without its line end) of the message number id; a line
  // that is always kept ignores the bounds. True when the line was kept.
  bool Add(int id, const QString& line, bool alwaysKept = false);

  bool IsEmpty() const { return m_kept == 0; }
  qsizetype KeptCount() const { return m_kept; }
  qsizetype KeptCount(int id) const;
  std::uint64_t LeftOutCount() const { return m_leftOut; }
  std::uint64_t LeftOutCount(int id) const;
  // The kept lines in the order they came, each ended by CR LF, then the
  // count line of each message number with lines left out (also ended by CR
  // LF), in the order the numbers first came.
  QString Text() const;

  // The line that tells how many lines of the message number id were left out.
  static QString LeftOutLine(int id, std::uint64_t count);

 private:
  struct Message {
    int id = 0;
    qsizetype kept = 0;
    std::uint64_t leftOut = 0;
  };
  Message& MessageOf(int id);
  // True when the hash was not yet among those of the lines left out.
  bool FirstTimeLeftOut(const QString& line);

  Repeats m_repeats;
  QString m_text;
  QSet<QString> m_keptLines;
  // Per message number, in the order the numbers first came; an import
  // knows a few dozen numbers at most.
  std::vector<Message> m_messages;
  QHash<int, std::size_t> m_messageIndex;
  // An open-addressing set of the hashes of distinct lines left out (0 marks
  // a free slot), made when the first line is left out; at most half full.
  std::vector<std::uint64_t> m_leftOutHashes;
  std::size_t m_leftOutHashCount = 0;
  qsizetype m_kept = 0;
  std::uint64_t m_leftOut = 0;
};

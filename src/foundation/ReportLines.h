#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <unordered_set>

// A list of report lines that no input can make grow without bound: the
// first kMaxLines distinct lines are kept in the order they came; a line
// already kept is not added again; every further distinct line is only
// counted, and the text ends with one line giving that count (string 93050).
// A list that keeps repeats keeps its first kMaxLines lines and counts every
// further one.
// Lines are told apart by a hash set, so adding a line costs the same however
// long the list has grown.
class ReportLines {
 public:
  // How a list takes a line it already holds.
  enum Repeats { kDistinct, kKeepRepeats };
  // kKeepRepeats: a line is kept every time it comes (a list whose lines
  // each report one occurrence), still only the first kMaxLines of them.
  explicit ReportLines(Repeats repeats = kDistinct) : m_repeats(repeats) {}

  static constexpr qsizetype kMaxLines = 1000;
  // Lines past the kept ones are told apart by a hash of their text for this
  // many of them; beyond that every further line is counted as it comes.
  static constexpr std::size_t kMaxCountedHashes = std::size_t{1} << 20;

  // Adds one line (without its line end). True when it was kept.
  bool Add(const QString& line);
  // Adds every line of a text whose lines end in CR LF or LF; empty lines
  // are passed over.
  void AddText(const QString& text);

  bool IsEmpty() const { return m_kept == 0; }
  qsizetype KeptCount() const { return m_kept; }
  std::uint64_t LeftOutCount() const { return m_leftOut; }
  // The kept lines, each ended by CR LF, then the count line (also ended by
  // CR LF) when lines were left out.
  QString Text() const;
  void Clear();

  // The line that tells how many lines were left out.
  static QString LeftOutLine(std::uint64_t count);

 private:
  Repeats m_repeats;
  QString m_text;
  QSet<QString> m_keptLines;
  std::unordered_set<std::size_t> m_leftOutHashes;
  qsizetype m_kept = 0;
  std::uint64_t m_leftOut = 0;
};

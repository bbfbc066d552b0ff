#pragma once

#include <QByteArray>
#include <QList>

// Splits the bytes the programmer application sends into answer lines: a
// line ends at a line feed, a carriage return before it goes. A line longer
// than kMaxLineBytes is dropped whole (no answer the driver knows is that
// long), so a peer that never ends its line cannot make the reader grow.
class RemoteAnswerReader {
 public:
  static constexpr qsizetype kMaxLineBytes = 1024;

  // The lines completed by these bytes, in order.
  QList<QByteArray> Append(const QByteArray& bytes);
  // Bytes held for a line not yet ended (at most kMaxLineBytes).
  qsizetype Pending() const { return partial_.size(); }
  void Clear();

 private:
  QByteArray partial_;
  bool overlong_ = false;  // the current line passed the limit; dropped at its end
};

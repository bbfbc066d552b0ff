/*
 * Carries the unfinished end of one chunk over to the next, so lines come out the same however the
 * bytes were cut.
 */
#include "link/RemoteAnswerReader.h"

QList<QByteArray> RemoteAnswerReader::Append(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype end = bytes.indexOf('\n', start);
    const qsizetype stop = end < 0 ? bytes.size() : end;
    if (!overlong_) {
      // The carriage return counts too: 1024 characters ended by CR LF make 1025 bytes and are
      // dropped.
      if (partial_.size() + (stop - start) > kMaxLineBytes) {
        overlong_ = true;
        partial_.clear();
      } else {
        partial_.append(bytes.constData() + start, stop - start);
      }
    }
    if (end < 0) break;
    if (!overlong_) {
      if (partial_.endsWith('\r')) partial_.chop(1);
      lines.append(partial_);
    }
    partial_.clear();
    overlong_ = false;
    start = end + 1;
  }
  return lines;
}

void RemoteAnswerReader::Clear() {
  partial_.clear();
  overlong_ = false;
}

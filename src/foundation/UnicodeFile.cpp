/*
 * Adds the byte-order mark to plain text files: once the base class has opened the file, the mark
 * is written or looked for, and that settles the encoding for later line reads.
 */
#include "foundation/UnicodeFile.h"

namespace {
const char kByteOrderMark[] = "\xEF\xBB\xBF";
}

bool CUnicodeFile::Open(const QString& path, unsigned flags, int* cause) {
  if (!PlainTextFile::Open(path, flags, cause)) return false;
  StartEncoding(flags);
  return true;
}

bool CUnicodeFile::OpenDevice(QIODevice* device, unsigned flags) {
  if (!PlainTextFile::OpenDevice(device, flags)) return false;
  StartEncoding(flags);
  return true;
}

void CUnicodeFile::StartEncoding(unsigned flags) {
  if (flags & (modeWrite | modeCreate)) {
    if (!(flags & modeNoTruncate)) WriteBytes(kByteOrderMark, 3);
    encoding_ = Encoding::Utf8;
  } else if (!(flags & modeNoTruncate)) {
    // Peeking consumes nothing, so an unmarked file keeps its first three bytes as text.
    const bool marked = PeekBytes(3) == QByteArray(kByteOrderMark, 3);
    if (marked) SkipBytes(3);
    encoding_ = marked ? Encoding::Utf8 : Encoding::Plain;
  }
}

unsigned CUnicodeFile::Read(void*, unsigned) { return 0; }

void CUnicodeFile::Write(const void*, unsigned) {}

bool CUnicodeFile::ReadString(QString& line) {
  // Full means the length limit cut the line, which still counts as a delivered piece.
  const RunEnd end = ReadLineRun(line);
  return end == RunEnd::LineFeed || end == RunEnd::Full;
}

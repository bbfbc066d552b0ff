#pragma once

#include "foundation/PlainTextFile.h"

// The configuration source file: UTF-8 after the byte-order mark EF BB BF,
// each 16-bit code unit encoded by itself (a surrogate pair as two three-byte
// sequences), lines ending with carriage return and line feed on disk. A file
// without the mark is read as plain text.
//
// A byte sequence that is not one of these encodings is refused: the line
// read that meets it returns false and the next read goes on after the
// refused bytes; AtEndOfFile() tells a refusal from the real end of the file.
class CUnicodeFile : public PlainTextFile {
 public:
  using PlainTextFile::ReadString;

  // Writing only or creating turns UTF-8 on and, unless modeNoTruncate is
  // given, writes the byte-order mark. Reading without modeNoTruncate looks
  // for the mark: UTF-8 when it is there, plain text from the first byte when not.
  bool Open(const QString& path, unsigned flags, int* cause = nullptr) override;
  bool OpenDevice(QIODevice* device, unsigned flags) override;

  // Raw byte access is not offered: Read returns 0, Write writes nothing.
  unsigned Read(void* buffer, unsigned count) override;
  void Write(const void* buffer, unsigned count) override;

  // Delivers a line of at most 32768 characters (the rest of a longer one
  // comes with the next call), or the whole line when whole lines are on.
  // False at the end of the file, for a last line without its line end, and
  // at refused bytes.
  bool ReadString(QString& line) override;

  bool IsUtf8() const { return encoding_ == Encoding::Utf8; }

 private:
  void StartEncoding(unsigned flags);
};

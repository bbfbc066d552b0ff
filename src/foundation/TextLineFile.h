#pragma once

#include <QString>

// What a configuration data object needs of an open text file: line reading
// and line writing. Both the UTF-8 configuration file (CUnicodeFile) and the
// plain text file (PlainTextFile) offer it.
class TextLineFile {
 public:
  virtual ~TextLineFile() = default;

  // Reads one line without its line end. False when no line could be
  // delivered: at the end of the file, or (UTF-8 files) at a byte sequence
  // that was refused; AtEndOfFile() tells the two apart. Raises FileError
  // when the file cannot be read.
  virtual bool ReadString(QString& line) = 0;

  // Writes the text; each line feed in it becomes a line end on disk. Raises
  // FileError when the text cannot be written.
  virtual void WriteString(const QString& text) = 0;

  // True once a read met the real end of the file. A read that returned
  // false before that stopped at refused bytes; the next read goes on after them.
  virtual bool AtEndOfFile() const = 0;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "foundation/FileError.h"
#include "foundation/TextLineFile.h"

// Section texts for the data-object tests. Two ways in: through the configuration
// file's own encoding (byte-order mark, CR LF line ends), so that a test sees the
// bytes a file on disk would hold; or line by line in memory, for objects and
// failures where the encoding does not matter.

// ---- Through the configuration file's encoding

// The bytes (with the byte-order mark and CR LF line ends) that write produces.
QByteArray WriteSectionBytes(const std::function<void(TextLineFile&)>& write);

// The text of the lines, without the byte-order mark, with "\n" line ends.
QString SectionText(const QByteArray& bytes);

// Reads the bytes as the document does: each header line hands its section to
// the object its creator returns. Returns the result of every Load in order.
using SectionCreator = std::function<CDConfigItem*()>;
std::vector<int> ReadSections(const QByteArray& bytes, const QHash<QString, SectionCreator>& creators);

// One object's section: "\n" in the texts here is CR LF in the file's bytes.
namespace SectionRoundTrip {
// The bytes of the configuration file holding this text (byte-order mark first).
QByteArray FileBytes(const QString& text);
// Lets the object read the lines of body (its section without the header)
// from such a file; returns the object's Load result.
int Load(CDConfigItem& item, const QString& body);
// The bytes the object's Save writes, without the byte-order mark.
QByteArray SaveBytes(CDConfigItem& item);
// The same as text, CR LF read as "\n".
QString Save(CDConfigItem& item);
// The object's contribution to the checksum, from 0.
std::uint8_t Crc(CDConfigItem& item);
}  // namespace SectionRoundTrip

// ---- In memory, line by line

// A section text held in memory, read and written line by line the way the
// configuration file does (a written text's line feeds end its lines).
class MemoryLineFile : public TextLineFile {
 public:
  MemoryLineFile() = default;
  explicit MemoryLineFile(const QString& text) : lines_(text.split(u'\n')) {
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
  }

  bool ReadString(QString& line) override {
    if (next_ >= lines_.size()) {
      atEnd_ = true;
      return false;
    }
    line = lines_[next_++];
    return true;
  }
  void WriteString(const QString& text) override { written_ += text; }
  bool AtEndOfFile() const override { return atEnd_; }

  const QString& Written() const { return written_; }

 private:
  QStringList lines_;
  qsizetype next_ = 0;
  bool atEnd_ = false;
  QString written_;
};

// A file whose every read and write fails with the given cause.
class FailingLineFile : public TextLineFile {
 public:
  explicit FailingLineFile(int cause) : cause_(cause) {}
  bool ReadString(QString&) override { throw FileError(cause_, 0, QStringLiteral("failing")); }
  void WriteString(const QString&) override { throw FileError(cause_, 0, QStringLiteral("failing")); }
  bool AtEndOfFile() const override { return false; }

 private:
  int cause_;
};

// The body of a section: its text without the header line.
inline QString SectionBody(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

template <class Object>
int LoadSectionText(Object& object, const QString& body) {
  MemoryLineFile file(body);
  return object.Load(file);
}

template <class Object>
QString SaveSectionText(Object& object) {
  MemoryLineFile file;
  object.Save(file);
  return file.Written();
}

template <class Object>
std::uint8_t ChecksumOf(Object& object) {
  std::uint8_t crc = 0;
  object.CalculateCrc(&crc);
  return crc;
}

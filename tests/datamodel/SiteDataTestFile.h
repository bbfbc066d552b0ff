#pragma once

#include <QString>
#include <QStringList>

#include "datamodel/BaseScreenNav.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "foundation/FileError.h"
#include "foundation/TextLineFile.h"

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

// The three objects of the identity, site data and navigator tests, fresh for
// every test and released after it.
struct FreshConfigObjects {
  FreshConfigObjects() { Release(); }
  ~FreshConfigObjects() { Release(); }
  static void Release() {
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDScreenNav::DeleteInstance();
    CDLampSequence::DeleteAll();
    CDScreenNav::SetFrameModeSource(nullptr);
  }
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

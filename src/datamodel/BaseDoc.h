#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "datamodel/SectionRegistry.h"
#include "datamodel/UnreadLines.h"

class PlainTextFile;
class QIODevice;

// Results of CBaseDoc::Load besides 0 and the file-error causes.
enum DocumentLoadResult {
  kLoadOk = 0,
  kLoadFailed = 4096,
  kLoadChecksumSuspect = 8192,
};

// The single configuration the application holds: it reads a configuration
// source file section by section into the data objects, creates the objects
// every configuration must have, tests the configuration checksum, writes
// every object back in save order with the checksum section last, and
// releases everything on close. It owns no data object; it reaches them
// through the function lists of its section registry.
class CBaseDoc {
 public:
  CBaseDoc();
  virtual ~CBaseDoc();
  CBaseDoc(const CBaseDoc&) = delete;
  CBaseDoc& operator=(const CBaseDoc&) = delete;

  // 0 loaded; 4096 failed; 8192 loaded but the checksum is invalid or does
  // not match; anything else the file-error cause from opening the file.
  // A file without one section this program knows (or without any text) is
  // a failed load: it is not a configuration, and LastFailureCause() says why.
  int Load(const QString& path);
  // 0 saved; else the failing object's result, the file-error cause, or 1.
  // A save that fails leaves the file as it was.
  int Save();
  // Saves under a new path; the document takes the path (and the in-use
  // marker) only when the save succeeded. An empty path saves in place.
  int SaveAs(const QString& path);
  // Releases every data object and the in-use marker and resets the document.
  void CloseSource();
  // True when an object could not be created.
  bool CreateMandatoryObjects();
  // Stores the configuration checksum through crc; always false.
  bool CalculateCrc(std::uint8_t* crc);
  QString GetSourceFileName() const { return sourcePath_; }
  // The sections of the loaded file that no object of this program reads,
  // each as its lines from the header up to the next header (end-of-object
  // lines inside it included), in file order. A save writes them back
  // unchanged after the sections the program writes, before the checksum
  // section; they take no part in the checksum.
  const std::vector<QStringList>& UnreadSections() const { return unreadSections_; }
  // The headers of those sections, each once, in file order.
  QStringList UnreadSectionHeaders() const;
  // The lines of the sections it reads that the last Load left out or read
  // only in part (a value, an entry, a line no field of its section takes),
  // in file order, each named as the engineer knows it (Description()) and
  // as it stood in the file. The load told of them in one message. They stay
  // until the engineer agreed to a save that writes over them
  // (SettleUnreadLines), another configuration is loaded or this one closed.
  // The record keeps the first lines of each cause whole (in file order) and
  // counts all: UnreadLineCount() is how many there are.
  const std::vector<UnreadLine>& UnreadLines() const { return unreadLines_.Lines(); }
  std::size_t UnreadLineCount() const { return unreadLines_.Count(); }
  // The engineer agreed to write what the screens show in place of those
  // lines and the configuration was saved: they are no longer unread.
  void SettleUnreadLines() { unreadLines_.Clear(); }
  // The document of the program: the one made last that still exists.
  static CBaseDoc* Current();
  // Why the last Load or save failed, as a line for the user ("<file>: <cause>",
  // "<file> is not a configuration file"); empty when it did not fail or the
  // cause is unknown.
  QString LastFailureCause() const { return lastFailureCause_; }
  // The text a save would write now, made in memory; empty when an object
  // cannot be written. Lets the shell tell whether work is still unsaved.
  QByteArray SavedText();
  // Makes the data objects again from a text SavedText gave: a walk that
  // tried the configuration through its screens leaves it as it was. The
  // document's file, its in-use marker, the sections it keeps unread and the
  // record of what its load could not read stay as they are. 0, or 4096
  // when the text could not be read back (the objects are then those it made).
  int RestoreText(const QByteArray& text);
  bool HoldsInUseMarker() const { return inUse_ != 0; }

  // What the application's File New does after a close (the shell sets it).
  static void SetFileNewHandler(std::function<void()> handler);

 protected:
  // The in-use marker: the path some running copy of the program is editing,
  // "BLANK" or empty when none.
  static QString GetInUseMarker();
  static void SetInUseMarker(const QString& path);
  static bool IsPackagePath(const QString& path);
  // The file object for source files: UTF-8 configuration file or plain
  // text, reading every line whole.
  std::unique_ptr<PlainTextFile> MakeFile() const;

  int inUse_ = 0;    // non-zero while this document holds the in-use marker
  int unicode_ = 0;  // non-zero: source files are UTF-8 configuration files
  QString sourcePath_;
  QString lastFailureCause_;
  QHash<QString, CreateFunction> headerMap_;
  std::vector<ReleaseFunction> deleteList_;
  std::vector<CreateFunction> mandatoryList_;
  std::vector<VisitFunction> singletonList_;
  std::vector<VisitFunction> collectionList_;
  // The order in which the sections of a file are read, by header (the
  // order the program saves them); a header not in it is read in file order
  // after those that are.
  QHash<QString, int> readOrder_;

 private:
  std::vector<QStringList> unreadSections_;
  UnreadLineLog unreadLines_;

  // Reads the sections of an open file; false when the load was abandoned
  // (result set) and the checksum test must not run. The file is closed.
  // Reads the sections of an open file; `held` is the device the text is in
  // when it is held in memory rather than in the file at the file's path.
  bool ReadSections(PlainTextFile& file, int& result, QIODevice* held = nullptr);
  // Where a section of a known header stands in the file: its header line's
  // number, and the bytes of its body up to and including its end-of-object
  // line (or what the file holds of it); order is its place in save order.
  struct SectionPlace {
    QString header;
    int order = 0;
    qint64 headerLine = 0;
    qint64 bodyStart = 0;
    qint64 bodyEnd = 0;
  };
  // Reads the file through once: the places of the sections of known headers,
  // the sections no object reads (kept), and the lines outside every
  // section (named). False when nothing more is to be read (never so far).
  bool FindSections(PlainTextFile& file, std::vector<SectionPlace>& places);
  // The sections read by the last ReadSections, and what it met of the file:
  // any text that is not blank, anything at all, refused bytes, a carriage
  // return before any line feed, and a line feed.
  int knownSections_ = 0;
  bool anyText_ = false;
  bool anyRead_ = false;
  bool refused_ = false;
  bool carriageReturn_ = false;
  bool metLineFeed_ = false;
  // Why a file in which no section of this program was found is no
  // configuration: the string of its cause.
  int NoConfigurationCause() const;
  int TestChecksum();
  int SaveTo(const QString& path);
  int SaveObjects(PlainTextFile& file);
  int SaveUnreadSections(PlainTextFile& file) const;
  static int VisitAll(const std::vector<VisitFunction>& list, const ItemVisitor& visitor);
};

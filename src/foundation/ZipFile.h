#pragma once

#include <QString>

class QByteArray;
class QDateTime;

struct zip;
struct zip_source;

// A zip archive, read or written through libzip.
//
// Reading: Open an existing archive, then UncompressAllTo a folder.
// Writing: Create starts an empty archive in memory, Compress adds files, and
// Close writes the whole archive under a temporary name beside the target and
// renames it over the old file only once it is complete, then flushes the
// folder. Until then nothing on disk changes, so a failed write leaves the old
// file as it was.
//
// Failures that end the operation raise std::runtime_error with the texts the
// system's developer messages show.
class ZipFile {
 public:
  ZipFile();
  virtual ~ZipFile();
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  // Starts a new, empty archive that Close writes to the path. An archive held
  // until now is let go without writing it.
  void Create(const QString& path);
  // Opens an existing archive for reading; it is never changed.
  void Open(const QString& path);
  // Adds a copy of the file under its own name. The file is read now, so it may
  // be deleted before Close. True when the archive holds one more item; a false
  // result spoils the archive, so Close will not write it.
  bool Compress(const QString& filePath);
  // Adds the bytes as a member of that name, last changed at that time, with the same
  // result as Compress: what is built in memory goes into the archive without a file.
  bool AddMember(const QString& name, const QByteArray& bytes, const QDateTime& modified);
  // Extracts every regular member into the folder under its base name; folders,
  // links and other special members are passed over, and a name already taken
  // keeps its first member. True when all were extracted (an empty archive too).
  bool UncompressAllTo(const QString& folder);
  // The number of members; 0 when no archive is held.
  int ItemCount() const;
  // An archive made by Create is written to its path (22 bytes of empty
  // directory when it has no members); false when it could not be written or
  // a Compress failed, and the old file then stays. An archive opened for
  // reading is let go. Closing again does nothing and returns true.
  bool Close();

  const QString& ArchivePath() const { return archivePath_; }

  // An empty zip archive: the end-of-central-directory record alone.
  static const QByteArray& EmptyArchive();

  // Why an archive that was to hold a member with the extension (".QSD")
  // cannot serve, checked in this order; kUsable when none of them holds.
  // member names the member or the number concerned, where there is one.
  enum Problem { kUsable, kEmptyFile, kNotZip, kDamaged, kTooLarge, kUnsafeMember, kNoMember };
  static Problem Diagnose(const QString& path, const QString& extension, QString& member);

 private:
  bool ExtractMember(long long index, const QString& folder, long long& bytesLeft);
  bool IsRegularMember(long long index, const QString& name) const;
  bool WriteArchive();
  void Discard();

  QString archivePath_;
  zip* archive_ = nullptr;
  zip_source* buffer_ = nullptr;  // the archive being written, in memory
  bool spoiled_ = false;          // a Compress failed: the archive must not replace the old file
};

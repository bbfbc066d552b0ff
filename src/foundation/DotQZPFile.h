#pragma once

#include <QString>
#include <memory>

#include "foundation/ZipFile.h"

class QTemporaryDir;

// A configuration package (".QZP"): a zip archive holding the configuration
// source file (".QSD") and the PROM image built from it (".QSB").
//
// Readers never work inside the archive: Open unpacks it into a private
// temporary folder, the members are used there, and CloseWithoutSave removes
// the folder. The package file itself is never changed by reading.
//
// A writer makes the package with create true, adds the files with Compress
// and then calls Close (or lets the package go): the new archive is written
// under a temporary name and replaces an old package of that name only when it
// is complete, so the old package need not be deleted first and survives a
// failed write.
//
// Failures raise std::runtime_error carrying the system's developer texts.
class DotQZPFile : public ZipFile {
 public:
  // create true: a new, empty package to be written to the path (the extension
  // is not checked). create false: the package at the path unpacked, or null
  // when the path does not end in ".QZP" (any case) or cannot be opened for
  // reading; unpacking errors are raised.
  static std::unique_ptr<DotQZPFile> OpenOrCreate(const QString& path, bool create);
  ~DotQZPFile() override;

  // Unpacks the package into a new temporary folder. False when there is no
  // package path; a failed unpack raises and leaves no folder behind.
  bool Open();
  // The first unpacked member whose name ends in "." and the extension (any case).
  QString GetFilename(const QString& extension) const;
  QString GetSourceFilename() const { return GetFilename(QStringLiteral("QSD")); }
  QString GetPromImageFilename() const { return GetFilename(QStringLiteral("QSB")); }
  // Removes the temporary folder with the unpacked members, when there is one.
  void CloseWithoutSave();

  const QString& PackagePath() const { return packagePath_; }

  // The temporary folders of packages are named "JyxVorn-<process id>-XXXXXX"; a program
  // that was killed cannot remove its own. This removes the folders in the system's
  // temporary folder that belong to this user and name a process that has ended, never
  // following a link. Returns how many were removed.
  static int RemoveFoldersOfEndedProcesses();
  static QString TemporaryFolderPrefix(qint64 processId);

 private:
  explicit DotQZPFile(const QString& path);
  static std::unique_ptr<QTemporaryDir> CreateTemporaryFolder();

  QString packagePath_;
  std::unique_ptr<QTemporaryDir> temporaryFolder_;
};

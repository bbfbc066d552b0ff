#pragma once

#include <QString>
#include <stdexcept>

// A file error with the cause codes the configuration objects report as results.
class FileError : public std::runtime_error {
 public:
  enum Cause {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
  };

  FileError(int cause, int osError, const QString& fileName);

  int Cause() const { return cause_; }
  int OsError() const { return osError_; }
  const QString& FileName() const { return fileName_; }

  // The cause code for an errno value (ENOENT 2, ENOTDIR/ENAMETOOLONG 3,
  // EACCES/EPERM/EROFS 5, ENOSPC/EDQUOT 13, anything else 1).
  static int CauseFromErrno(int errnoValue);
  static FileError FromErrno(int errnoValue, const QString& fileName);

 private:
  int cause_;
  int osError_;
  QString fileName_;
};

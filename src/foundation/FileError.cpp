/*
 * Builds file errors whose text, cause code and system error agree: FromErrno maps the errno value
 * through CauseFromErrno, then the constructor composes the text with Describe and keeps the parts
 * for the caller.
 */
#include "foundation/FileError.h"

#include <cerrno>

namespace {
std::string Describe(int cause, int osError, const QString& fileName) {
  // The file name is filled in last, so a "%1" inside it is not taken for a placeholder.
  return QStringLiteral("file error %1 (system error %2) on \"%3\"")
      .arg(cause)
      .arg(osError)
      .arg(fileName)
      .toStdString();
}
}  // namespace

FileError::FileError(int cause, int osError, const QString& fileName)
    : std::runtime_error(Describe(cause, osError, fileName)),
      cause_(cause),
      osError_(osError),
      fileName_(fileName) {}

int FileError::CauseFromErrno(int errnoValue) {
  switch (errnoValue) {
    case 0: return None;
    case ENOENT: return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return BadPath;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return DiskFull;
    default: return Generic;
  }
}

FileError FileError::FromErrno(int errnoValue, const QString& fileName) {
  return FileError(CauseFromErrno(errnoValue), errnoValue, fileName);
}

/*
 * Opens the folder that holds a saved file and flushes it through a replaceable function, fsync by
 * default. Errors travel as errno values, zero meaning success, and are logged with the step that
 * failed.
 */
#include "foundation/FolderFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "foundation/DiagnosticLog.h"

namespace FolderFlush {
namespace {

SyncFunction& Sync() {
  static SyncFunction sync;
  return sync;
}

int SyncDescriptor(const QString& folder, int descriptor) {
  if (Sync()) return Sync()(folder, descriptor);
  return ::fsync(descriptor) == 0 ? 0 : errno;
}

void LogFailure(const char* step, const QString& folder, int error) {
  Debug_Output(QStringLiteral("Unable to %1 the folder %2 after saving a file in it: %3")
                   .arg(QLatin1String(step), folder, QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

void SetSyncFunction(SyncFunction sync) { Sync() = std::move(sync); }

bool FlushFolderOf(const QString& path) {
  // A bare file name resolves against the current folder, so "a.txt" flushes that folder.
  const QString folder = QFileInfo(path).absolutePath();
  const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    LogFailure("open", folder, errno);
    return false;
  }
  // The error is held as a value before close, which may change errno.
  const int error = SyncDescriptor(folder, descriptor);
  ::close(descriptor);
  if (error == 0) return true;
  LogFailure("flush", folder, error);
  return false;
}

}  // namespace FolderFlush

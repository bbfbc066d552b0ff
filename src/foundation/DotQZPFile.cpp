/*
 * Unpacks a configuration package into a private temporary folder and finds its members there, or
 * starts a new archive for writing. OpenOrCreate picks the route: creating goes to Create, reading
 * goes through Open, after which GetFilename looks in the folder and not in the archive. The
 * folder's name carries the process id, which lets RemoveFoldersOfEndedProcesses tell abandoned
 * folders from those in use.
 */
#include "foundation/DotQZPFile.h"

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <limits>
#include <stdexcept>

#include "foundation/DiagnosticLog.h"

std::unique_ptr<DotQZPFile> DotQZPFile::OpenOrCreate(const QString& path, bool create) {
  if (create) {
    std::unique_ptr<DotQZPFile> package(new DotQZPFile(path));
    package->Create(path);
    return package;
  }
  if (!path.endsWith(QLatin1String(".QZP"), Qt::CaseInsensitive)) return nullptr;
  QFile file(path);
  // Opening the file once here turns an unreadable package into null; past this point Open reports
  // failures by raising.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return nullptr;
  file.close();
  std::unique_ptr<DotQZPFile> package(new DotQZPFile(path));
  package->Open();
  return package;
}

DotQZPFile::DotQZPFile(const QString& path) : packagePath_(path) {}

// A package being written takes its name here unless Close already did.
DotQZPFile::~DotQZPFile() {
  // A destructor has no result to return, so a false Close is only logged; a writer that needs to
  // know calls Close first.
  if (!Close()) Debug_Output(QStringLiteral("DotQZPFile::~DotQZPFile() - rename() .zip -> .qzp failed!"));
}

QString DotQZPFile::TemporaryFolderPrefix(qint64 processId) {
  return QStringLiteral("JyxVorn-%1-").arg(processId);
}

namespace {

bool ProcessIsRunning(qint64 processId) {
  // kill takes zero and negative ids for process groups, and a number too large for pid_t would be
  // cut down to another id.
  if (processId <= 0 || processId > std::numeric_limits<pid_t>::max()) return false;
  // EPERM: it runs, under another user.
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace

int DotQZPFile::RemoveFoldersOfEndedProcesses() {
  // At most ten digits, so the captured id fits the 64-bit conversion below: "JyxVorn-4711-aB3xYz"
  // gives 4711.
  static const QRegularExpression name(QStringLiteral("^JyxVorn-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
  const QDir temporary(QDir::tempPath());
  int removed = 0;
  const QFileInfoList entries = temporary.entryInfoList({QStringLiteral("JyxVorn-*")},
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    const QRegularExpressionMatch match = name.match(entry.fileName());
    if (!match.hasMatch() || entry.isSymLink() || !entry.isDir()) continue;
    if (entry.ownerId() != ::getuid()) continue;
    // An id reused by a newer process counts as running, so such a folder stays until a later
    // call.
    if (ProcessIsRunning(match.captured(1).toLongLong())) continue;
    // removeRecursively removes links found inside as links: it never follows them.
    if (QDir(entry.absoluteFilePath()).removeRecursively())
      ++removed;
    else
      Debug_Output(
          QStringLiteral("DotQZPFile: unable to remove the folder %1").arg(entry.absoluteFilePath()));
  }
  return removed;
}

std::unique_ptr<QTemporaryDir> DotQZPFile::CreateTemporaryFolder() {
  auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') +
                                                TemporaryFolderPrefix(QCoreApplication::applicationPid()) +
                                                QStringLiteral("XXXXXX"));
  if (!folder->isValid()) throw std::runtime_error("CreateTemporaryFolder() - _tmkdir() failed!");
  return folder;
}

bool DotQZPFile::Open() {
  if (packagePath_.isEmpty()) return false;
  ZipFile::Open(packagePath_);
  std::unique_ptr<QTemporaryDir> folder = CreateTemporaryFolder();
  const bool unpacked = UncompressAllTo(folder->path());
  ZipFile::Close();  // the members are all in the folder now
  if (!unpacked) throw std::runtime_error("DotQZPFile::DotQZPFile() - ZipFile::UncompressAllTo() failed!");
  // Only a completely unpacked folder becomes the member; until then the local pointer owns it and
  // removes it when an error is raised.
  temporaryFolder_ = std::move(folder);
  return true;
}

QString DotQZPFile::GetFilename(const QString& extension) const {
  if (temporaryFolder_) {
    const QDir folder(temporaryFolder_->path());
    // Sorting by name makes the choice repeatable when several members share the extension.
    const QStringList found = folder.entryList({QStringLiteral("*.") + extension},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    if (!found.isEmpty()) return folder.filePath(found.first());
  }
  throw std::runtime_error("DotQZPFile::GetFilename() - ::FindFirstFile() failed!");
}

void DotQZPFile::CloseWithoutSave() {
  if (!temporaryFolder_) return;
  // On failure the pointer is kept, so the call can be repeated.
  if (!temporaryFolder_->remove())
    throw std::runtime_error("DotQZPFile::CloseWithoutSave() - ::SHFileOperation() failed!");
  temporaryFolder_.reset();
}

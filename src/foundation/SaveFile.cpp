#include "foundation/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/FolderFlush.h"
#include "foundation/SavesInProgress.h"

namespace {

constexpr int kRandomLetters = 6;
constexpr int kMostNameTries = 100;
// The links followed to the file before a save is refused, as the system refuses to open it.
constexpr int kMostLinks = 40;
// The longest file name most file systems take, in bytes.
constexpr qsizetype kMostNameBytes = NAME_MAX;

SaveFile::StepHook& Hook() {
  static SaveFile::StepHook hook;
  return hook;
}

void Reach(SaveFile::Step step, const QString& temporaryPath) {
  if (Hook()) Hook()(step, temporaryPath);
}

QString RandomLetters() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString letters;
  for (int i = 0; i < kRandomLetters; ++i)
    letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
  return letters;
}

// The saved file's name, shortened where the temporary name would be too long for the file system.
QString NameStart(const QString& name, const QString& mark) {
  QString start = name;
  const qsizetype room = kMostNameBytes - QFile::encodeName(mark).size() - kRandomLetters;
  while (!start.isEmpty() && QFile::encodeName(start).size() > room) {
    start.chop(1);
    if (!start.isEmpty() && start.back().isHighSurrogate()) start.chop(1);
  }
  return start;
}

}  // namespace

SaveFile::SaveFile(const QString& path) : path_(path) {}

SaveFile::~SaveFile() { Discard(); }

void SaveFile::SetStepHook(StepHook hook) { Hook() = std::move(hook); }

QString SaveFile::Resolved(const QString& path, int& error) {
  QByteArray at = QFile::encodeName(path);
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(at.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    if (links == kMostLinks) {
      error = ELOOP;
      return {};
    }
    QByteArray says(PATH_MAX, '\0');
    const ssize_t length = ::readlink(at.constData(), says.data(), size_t(says.size()));
    if (length <= 0 || length >= says.size()) {
      error = length < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    says.truncate(length);
    // A relative link is read from the folder the link lies in, as that folder
    // is reached: the text before its name is kept as it is.
    const qsizetype slash = at.lastIndexOf('/');
    at = says.startsWith('/') || slash < 0 ? says : at.left(slash + 1) + says;
  }
  // The folder as the system reaches it, with no link and no ".." left in it:
  // read as text, "Jobs/../Archive" could name another folder.
  const qsizetype slash = at.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : at.left(slash);
  char* real = ::realpath(folder.constData(), nullptr);
  if (!real) {
    error = errno;
    return {};
  }
  QByteArray resolved(real);
  std::free(real);
  if (!resolved.endsWith('/')) resolved += '/';
  return QFile::decodeName(resolved + at.mid(slash + 1));
}

bool SaveFile::open(OpenMode mode) {
  if (isOpen()) {
    errno = EBUSY;
    return false;
  }
  if ((mode & ~(Unbuffered | Truncate)) != WriteOnly) return Fail(EINVAL);
  if (path_.isEmpty()) return Fail(ENOENT);
  int unresolved = 0;
  target_ = Resolved(path_, unresolved);
  if (target_.isEmpty()) return Fail(unresolved);
  const QByteArray target = QFile::encodeName(target_);
  struct stat existing {};
  const bool exists = ::stat(target.constData(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Fail(EISDIR);
  // A file the engineer made read-only is not replaced behind its back.
  if (exists && ::access(target.constData(), W_OK) != 0) return Fail(errno);

  const QFileInfo info(target_);
  const QString mark = SavesInProgress::TemporaryNameMark(QCoreApplication::applicationPid());
  const QString start = info.absolutePath() + QLatin1Char('/') + NameStart(info.fileName(), mark) + mark;
  for (int attempt = 0; attempt < kMostNameTries && descriptor_ < 0; ++attempt) {
    const QString candidate = start + RandomLetters();
    SavesInProgress::Add(candidate);
    Reach(Step::kListed, candidate);
    // Until it takes the old file's permissions, nobody else may read the new one.
    descriptor_ = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         exists ? 0600 : 0666);
    if (descriptor_ >= 0) {
      temporaryPath_ = candidate;
      break;
    }
    const int error = errno;
    SavesInProgress::Remove(candidate);  // someone else's file of that name, or none was made
    if (error != EEXIST) return Fail(error);
  }
  if (descriptor_ < 0) return Fail(EEXIST);
  if (exists) ::fchmod(descriptor_, existing.st_mode & 07777);
  writeError_ = 0;
  written_ = 0;
  Reach(Step::kCreated, temporaryPath_);
  return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SaveFile::readData(char*, qint64) { return -1; }

qint64 SaveFile::writeData(const char* data, qint64 size) {
  if (descriptor_ < 0 || writeError_ != 0) return -1;
  qint64 done = 0;
  while (done < size) {
    const ssize_t written = ::write(descriptor_, data + done, size_t(size - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      writeError_ = written < 0 ? errno : ENOSPC;
      setErrorString(QString::fromLocal8Bit(std::strerror(writeError_)));
      errno = writeError_;
      return -1;
    }
    done += written;
  }
  written_ += done;
  Reach(Step::kWrote, temporaryPath_);
  return done;
}

qint64 SaveFile::size() const { return written_; }

bool SaveFile::commit() {
  if (!isOpen() || descriptor_ < 0) return Fail(EBADF);
  if (writeError_ != 0) return Fail(writeError_);
  // A file system that cannot sync says so; any other failure means the bytes may not be on disk.
  if (::fsync(descriptor_) != 0 && errno != EINVAL && errno != ENOTSUP) return Fail(errno);
  const int closed = ::close(descriptor_);
  descriptor_ = -1;
  if (closed != 0 && errno != EINTR) return Fail(errno);
  Reach(Step::kSynced, temporaryPath_);
  if (::rename(QFile::encodeName(temporaryPath_).constData(), QFile::encodeName(target_).constData()) != 0)
    return Fail(errno);
  const QString committed = temporaryPath_;
  temporaryPath_.clear();
  Reach(Step::kRenamed, committed);
  if (flushFolder_) FolderFlush::FlushFolderOf(target_);
  SavesInProgress::Remove(committed);
  QIODevice::close();
  Reach(Step::kDone, committed);
  return true;
}

void SaveFile::cancelWriting() { close(); }

void SaveFile::close() {
  Discard();
  if (isOpen()) QIODevice::close();
}

void SaveFile::Discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (temporaryPath_.isEmpty()) return;
  ::unlink(QFile::encodeName(temporaryPath_).constData());
  SavesInProgress::Remove(temporaryPath_);
  temporaryPath_.clear();
}

bool SaveFile::Fail(int error) {
  Discard();
  if (isOpen()) QIODevice::close();
  setErrorString(QString::fromLocal8Bit(std::strerror(error)));
  errno = error;
  return false;
}

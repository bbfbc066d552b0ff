#include "foundation/SavesInProgress.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

#include "foundation/DiagnosticLog.h"

namespace SavesInProgress {
namespace {

// A list longer than this is not a list of ours: it is left alone.
constexpr qint64 kMostListBytes = 4 * 1024 * 1024;
constexpr char kRunLineStart[] = "JyxVorn run ";

// What tells one run of a process id from another: the boot the system is in
// and the time the process started in it. After a restart the same process
// id names another program.
struct RunIdentity {
  QByteArray boot;
  QByteArray start;
};

QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(4096);
}

QByteArray BootId() { return ReadSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed(); }

// Field 22 of /proc/<pid>/stat, counted after the command name, which may hold blanks.
QByteArray StartTimeOf(qint64 processId) {
  const QByteArray stat = ReadSmallFile(QStringLiteral("/proc/%1/stat").arg(processId));
  const qsizetype nameEnd = stat.lastIndexOf(')');
  if (nameEnd < 0) return {};
  const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
  return fields.size() > 19 ? fields[19] : QByteArray();
}

RunIdentity ThisRun() {
  static pid_t known = 0;
  static RunIdentity identity;
  if (known != ::getpid()) {  // a child made by fork is a run of its own
    known = ::getpid();
    identity = {BootId(), StartTimeOf(known)};
  }
  return identity;
}

QByteArray RunLine(const RunIdentity& run) {
  return QByteArray(kRunLineStart) + (run.boot.isEmpty() ? QByteArray("-") : run.boot) + ' ' +
         (run.start.isEmpty() ? QByteArray("-") : run.start) + '\n';
}

std::optional<RunIdentity> ParseRunLine(const QByteArray& line) {
  if (!line.startsWith(kRunLineStart)) return std::nullopt;
  const QList<QByteArray> parts = line.mid(int(sizeof kRunLineStart) - 1).trimmed().split(' ');
  if (parts.size() != 2) return std::nullopt;
  const auto value = [](const QByteArray& part) { return part == "-" ? QByteArray() : part; };
  return RunIdentity{value(parts[0]), value(parts[1])};
}

// True unless the run has surely ended. Without its identity only the process id tells.
bool RunGoesOn(qint64 processId, const std::optional<RunIdentity>& run) {
  if (processId <= 0 || processId > std::numeric_limits<pid_t>::max()) return false;
  const RunIdentity now = ThisRun();
  if (run && !run->boot.isEmpty() && !now.boot.isEmpty() && run->boot != now.boot) return false;
  // EPERM: it runs, under another user.
  if (::kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
  if (!run || run->start.isEmpty()) return true;
  const QByteArray start = StartTimeOf(processId);
  return start.isEmpty() || start == run->start;
}

// The machine's name as it may stand in a file name.
QString MachineName() {
  QString name = QSysInfo::machineHostName();
  for (QChar& c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'.' || c == u'-' || c == u'_';
    if (!plain) c = u'_';
  }
  return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString ListName(qint64 processId) { return QStringLiteral("%1@%2").arg(processId).arg(MachineName()); }

QByteArray EncodedPath(const QString& path) { return QFile::encodeName(path).toPercentEncoding(); }
QString DecodedPath(const QByteArray& text) {
  return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

// The folder's entry of a new list on disk too; a folder that cannot be
// flushed leaves the list as it is (the save goes on).
void FlushFolder(const QString& folder) {
  const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

bool WriteAll(int descriptor, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

// This run's list: the temporary files it has made or is about to make. The
// file stays open for the run, emptied whenever no save is in progress, and
// goes when the program ends; a run that was killed leaves it to the next start.
class OwnList {
 public:
  ~OwnList() {
    if (!Open()) return;
    ::close(descriptor_);
    if (pending_.empty()) ::unlink(QFile::encodeName(path_).constData());
  }

  bool Add(const QString& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (Open() && pending_.empty() && Removed()) {
      ::close(descriptor_);  // someone removed the list: it is made again
      descriptor_ = -1;
    }
    if (!Open() && !Create()) return false;
    QByteArray text;
    if (pending_.empty()) text = RunLine(ThisRun());
    text += '+' + EncodedPath(path) + '\n';
    // On disk before the file it names exists, so that no power cut leaves the
    // file without its line.
    if (!WriteAll(descriptor_, text) || ::fdatasync(descriptor_) != 0) return Failed("write", path_);
    pending_.insert(path);
    return true;
  }

  void Remove(const QString& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.erase(path) == 0 || !Open()) return;
    if (pending_.empty()) {
      // Nothing in progress: a kill from now on leaves nothing to remove.
      if (::ftruncate(descriptor_, 0) != 0) WriteAll(descriptor_, '-' + EncodedPath(path) + '\n');
      return;
    }
    WriteAll(descriptor_, '-' + EncodedPath(path) + '\n');
  }

 private:
  // The list is this process's own (a child made by fork has a list of its own).
  bool Open() const { return descriptor_ >= 0 && owner_ == ::getpid(); }

  bool Removed() const {
    struct stat status {};
    return ::fstat(descriptor_, &status) != 0 || status.st_nlink == 0;
  }

  bool Create() {
    pending_.clear();  // a parent's, when this is a child made by fork
    descriptor_ = -1;
    const QString folder = ListsFolder();
    if (folder.isEmpty()) return false;
    if (!QDir().mkpath(folder)) return Failed("make the folder", folder);
    path_ = folder + QLatin1Char('/') + ListName(QCoreApplication::applicationPid());
    // A list of this process id that is there already is an earlier run's,
    // whose files the start removed where it could.
    const int descriptor = ::open(QFile::encodeName(path_).constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return Failed("open", path_);
    descriptor_ = descriptor;
    owner_ = ::getpid();
    FlushFolder(folder);  // the list's own entry in the folder
    return true;
  }

  static bool Failed(const char* step, const QString& path) {
    Debug_Output(QStringLiteral("Unable to %1 %2 to list a save in progress: %3")
                     .arg(QLatin1String(step), path, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }

  std::mutex mutex_;
  std::set<QString> pending_;
  QString path_;
  int descriptor_ = -1;
  pid_t owner_ = 0;
};

OwnList& List() {
  static OwnList list;
  return list;
}

// The temporary files a list names and that were not taken off it.
std::set<QString> PendingIn(const QList<QByteArray>& lines) {
  std::multiset<QString> pending;
  for (const QByteArray& line : lines) {
    if (line.startsWith('+')) pending.insert(DecodedPath(line.mid(1)));
    if (line.startsWith('-')) {
      const auto found = pending.find(DecodedPath(line.mid(1)));
      if (found != pending.end()) pending.erase(found);
    }
  }
  return {pending.begin(), pending.end()};
}

// Removes one listed temporary file when it is what the run made; false when
// it is still there.
bool RemoveListed(const QString& path, qint64 processId, int& removed) {
  const QRegularExpression form(QStringLiteral("^.+") +
                                QRegularExpression::escape(TemporaryNameMark(processId)) +
                                QStringLiteral("[A-Za-z0-9]{6}$"));
  if (!form.match(QFileInfo(path).fileName()).hasMatch()) return true;  // never one of ours
  const QByteArray encoded = QFile::encodeName(path);
  struct stat status {};
  if (::lstat(encoded.constData(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::getuid()) return true;
  if (::unlink(encoded.constData()) != 0) {
    Debug_Output(QStringLiteral("Unable to remove %1, left by a save that did not end: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return errno == ENOENT;
  }
  ++removed;
  return true;
}

}  // namespace

QString TemporaryNameMark(qint64 processId) { return QStringLiteral(".JyxVorn-%1-").arg(processId); }

QString ListsFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/Jyx Vorn/Saves in progress");
}

bool Add(const QString& temporaryPath) { return List().Add(temporaryPath); }

void Remove(const QString& temporaryPath) { List().Remove(temporaryPath); }

int RemoveLeftoversOfEndedRuns() {
  const QString folder = ListsFolder();
  if (folder.isEmpty()) return 0;
  static const QRegularExpression name(QStringLiteral("^([0-9]{1,10})@(.+)$"));
  const QString machine = MachineName();
  const qint64 self = QCoreApplication::applicationPid();
  int removed = 0;
  const QFileInfoList lists = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& list : lists) {
    const QRegularExpressionMatch match = name.match(list.fileName());
    if (!match.hasMatch() || match.captured(2) != machine) continue;  // another machine's runs go on there
    if (list.size() > kMostListBytes || list.ownerId() != ::getuid()) continue;
    const qint64 processId = match.captured(1).toLongLong();
    QFile file(list.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    const std::optional<RunIdentity> run =
        lines.isEmpty() ? std::nullopt : ParseRunLine(lines.first() + '\n');
    if (processId == self && (!run || (run->boot == ThisRun().boot && run->start == ThisRun().start)))
      continue;  // this run's own
    if (processId != self && RunGoesOn(processId, run)) continue;
    bool allGone = true;
    for (const QString& path : PendingIn(lines))
      if (!RemoveListed(path, processId, removed)) allGone = false;
    // What could not be removed now is tried again at the next start.
    if (allGone) QFile::remove(list.absoluteFilePath());
  }
  return removed;
}

}  // namespace SavesInProgress

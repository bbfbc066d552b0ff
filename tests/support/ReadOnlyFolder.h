#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QFile>
#include <QString>

// Makes a folder read-only for as long as the object lives: by its
// permissions, or for the superuser, whom permissions do not stop, by the
// immutable attribute where the file system has it.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& path) : ReadOnlyFolder(path, true) {}
  ~ReadOnlyFolder() {
    if (!active_) return;
    if (geteuid() != 0) {
      QFile::setPermissions(path_, folder_ ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
    } else {
      SetImmutable(false);
    }
  }
  bool Active() const { return active_; }

 protected:
  ReadOnlyFolder(const QString& path, bool folder) : path_(path), folder_(folder) {
    if (geteuid() != 0) {
      active_ = QFile::setPermissions(path_, folder_ ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
      return;
    }
    active_ = SetImmutable(true);
  }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(QFile::encodeName(path_).constData(), O_RDONLY | (folder_ ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
  }
  QString path_;
  bool folder_ = true;
  bool active_ = false;
};

// The same for one file.
class ReadOnlyFile : public ReadOnlyFolder {
 public:
  explicit ReadOnlyFile(const QString& path) : ReadOnlyFolder(path, false) {}
};

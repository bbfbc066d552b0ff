// Feeds bytes to the package reader as a .QZP file and to the check that
// names why a package cannot serve, then checks that nothing was written
// outside the unpack folder and that closing left nothing behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "foundation/DotQZPFile.h"

namespace {
// In memory where the system offers it: every run writes and unpacks a file.
QTemporaryDir& Work() {
  static QTemporaryDir work(QDir(QStringLiteral("/dev/shm")).exists()
                                ? QStringLiteral("/dev/shm/jv-fuzz-XXXXXX")
                                : QDir::tempPath() + "/jv-fuzz-XXXXXX");
  return work;
}

int Count(const QString& folder) {
  return static_cast<int>(
      QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString packages = Work().filePath(QStringLiteral("packages"));
  const QString unpack = Work().filePath(QStringLiteral("unpack"));
  QDir().mkpath(packages);
  QDir().mkpath(unpack);
  qputenv("TMPDIR", QFile::encodeName(unpack));
  const QString path = packages + QStringLiteral("/input.QZP");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  try {
    auto package = DotQZPFile::OpenOrCreate(path, false);
    if (package) {
      try {
        QFile source(package->GetSourceFilename());
        if (source.open(QIODevice::ReadOnly)) (void)source.read(4096);
      } catch (const std::runtime_error&) {
      }
      package->CloseWithoutSave();
    }
  } catch (const std::runtime_error&) {
  }
  // The cause a failed open reports reads the archive too, and only reads it.
  QString member;
  (void)ZipFile::Diagnose(path, QStringLiteral("QSD"), member);
  if (Count(packages) != 1 || Count(unpack) != 0) __builtin_trap();
  return 0;
}

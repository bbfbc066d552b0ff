// Feeds bytes as an update-choice file (.QUD) and reads it.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "link/DifferencesFiles.h"

// Read takes a path, so the bytes have to go through a real file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One folder serves every call in the process.
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("E1.QUD"));
  {
    // The block closes the file, which flushes it, before it is read back.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  const UpdateChoicesFile read = UpdateChoicesFile::Read(path);
  (void)read.Choice(QStringLiteral("MAX A"));
  (void)read.Text();
  return 0;
}

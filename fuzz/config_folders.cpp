// Feeds bytes as "config_files.ini" and reads the folder list from it, then
// searches the folders found (each cut to a short name below a scratch folder).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "foundation/ProfileFile.h"
#include "link/ConfigFileSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString ini = folder.filePath(QStringLiteral("config_files.ini"));
  {
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  const QStringList folders = ReadConfigFolders(folder.path() + u'/', ReadProfileFileText(ini));
  QStringList searched;
  for (const QString& entry : folders) {
    QString name = entry.right(8);
    name.remove(QLatin1Char('/'));
    name.remove(QStringLiteral(".."));
    searched.append(folder.path() + u'/' + name);
  }
  (void)FindConfigFiles(searched);
  return 0;
}

/*
 * Turns the text of a profile into a list of folders and then lists the matching files in them.
 * ReadConfigFolders takes text that has already been read, and its result is the input
 * FindConfigFiles expects. Nothing is kept between calls.
 */
#include "link/ConfigFileSearch.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/ProfileFile.h"

namespace {

const QString kSection = QStringLiteral("CONFIG_FILES");
const QString kKey = QStringLiteral("PATH_LIST");
const QString kExtension = QStringLiteral(".QSD");
// The folder list is read into a buffer of this many characters.
constexpr int kPathListLimit = 2056;

}  // namespace

QString ConfigFoldersFilePath() { return QDir::current().filePath(QStringLiteral("config_files.ini")); }

QStringList ReadConfigFolders(const QString& dataFolder, const QString& profileText) {
  QStringList folders{dataFolder};
  // A missing key counts as an empty list, so the data folder is then the sole entry.
  const QString list = FindProfileValue(profileText, kSection, kKey, kPathListLimit).value_or(QString());
  for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) folders.append(part);
  return folders;
}

std::vector<ConfigFileEntry> FindConfigFiles(const QStringList& folders) {
  std::vector<ConfigFileEntry> files;
  for (const QString& folder : folders) {
    // The text up to the last separator names the folder searched; what follows
    // it must begin every name found.
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    // Without a separator, lastIndexOf gives -1: the directory is empty, the whole text becomes
    // the prefix and "." is searched.
    const QString directory = folder.left(slash + 1);
    const QString prefix = folder.mid(slash + 1);
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    if (!dir.exists()) continue;
    const QFileInfoList found =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : found) {
      const QString name = info.fileName();
      // Prefix and extension must not share characters: with prefix "site.q", "site.qsd" has 8
      // characters, fewer than 6 + 4, and is skipped.
      if (name.size() < prefix.size() + kExtension.size()) continue;
      if (!name.startsWith(prefix, Qt::CaseInsensitive) || !name.endsWith(kExtension, Qt::CaseInsensitive))
        continue;
      files.push_back({name, directory + name});
    }
  }
  return files;
}

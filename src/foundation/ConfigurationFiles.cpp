/*
 * Derives the paths of a configuration's files by cutting a path at its last "/" and the file name
 * at its last ".", then joining the parts with another extension.
 */
#include "foundation/ConfigurationFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder part of a path, with its "/" (empty for a bare file name).
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

namespace ConfigurationFiles {

// Only "/" separates folders here. A name that is all extension, such as ".QSD", gives an empty
// result.
QString NameOf(const QString& path) {
  const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fileName : fileName.left(dot);
}

QString FileOf(const QString& folder, const QString& name, const QString& extension) {
  QString path = folder;
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path + name + QLatin1Char('.') + extension;
}

QString SiblingOf(const QString& path, const QString& extension) {
  return FileOf(FolderOf(path), NameOf(path), extension);
}

QString FindSiblingOf(const QString& path, const QString& extension) {
  const QString wanted = SiblingOf(path, extension);
  if (QFileInfo::exists(wanted)) return wanted;
  const QString folder = FolderOf(path);
  const QString name = NameOf(path);
  const QString suffix = QLatin1Char('.') + extension;
  // Listed rather than matched by a pattern: a name may hold "[" or "*".
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Entries come sorted by name, so the first match wins when several copies differ only in the
  // case of the extension.
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    // The length test keeps out "site.old.QSD" when "site" is wanted. The name itself must match
    // in case.
    if (entry.size() == name.size() + suffix.size() && entry.startsWith(name) &&
        entry.endsWith(suffix, Qt::CaseInsensitive))
      return folder + entry;
  }
  // The path returned here names no existing file, so callers must still handle a failed open.
  return wanted;
}

}  // namespace ConfigurationFiles

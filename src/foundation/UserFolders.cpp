/*
 * Builds the paths of the program's user folders from the system's generic data location, without
 * creating them.
 */
#include "foundation/UserFolders.h"

#include <QStandardPaths>

namespace UserFolders {

namespace {

QString InDataFolder(const QString& name) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Without this test, an empty location would yield a path starting at the root.
  return data.isEmpty() ? QString() : data + QStringLiteral("/Jyx Vorn/") + name;
}

}  // namespace

QString Working() { return InDataFolder(QStringLiteral("Working")); }

QString Samples() { return InDataFolder(QStringLiteral("Samples")); }

}  // namespace UserFolders

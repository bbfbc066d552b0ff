/*
 * Scans /proc once, taking a directory as a process when its whole name is a number, and compares
 * the file name its exe link points to.
 */
#include "link/ProcessCount.h"

#include <QDir>
#include <QFileInfo>

int CountProcesses(const QString& fileName, qint64* processId) {
  // Set before the scan so that no match leaves 0; null is allowed.
  if (processId) *processId = 0;
  int count = 0;
  const QDir proc(QStringLiteral("/proc"));
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isProcess = false;
    const qint64 id = entry.toLongLong(&isProcess);
    if (!isProcess) continue;
    const QString target = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
    const QString name = target.isEmpty() ? QStringLiteral("<unknown>") : QFileInfo(target).fileName();
    if (name.compare(fileName, Qt::CaseInsensitive) != 0) continue;
    ++count;
    if (processId) *processId = id;
  }
  return count;
}

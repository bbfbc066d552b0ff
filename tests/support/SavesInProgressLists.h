#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "foundation/SavesInProgress.h"

// The lists of saves in progress as a test sees them. The test program's own
// list stays while it runs (empty whenever no save is in progress): only the
// lists of other runs, and whether its own names a save, tell what a save left.
namespace SavesInProgressLists {

inline bool IsOwn(const QString& name) {
  return name.startsWith(QString::number(QCoreApplication::applicationPid()) + QLatin1Char('@'));
}

// The lists of other runs (processes), by name.
inline QStringList OfOtherRuns() {
  QStringList lists = QDir(SavesInProgress::ListsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  lists.removeIf(IsOwn);
  return lists;
}

// True when this program's own list names no save in progress.
inline bool OwnNamesNothing() {
  for (const QFileInfo& list : QDir(SavesInProgress::ListsFolder()).entryInfoList(QDir::Files | QDir::Hidden))
    if (IsOwn(list.fileName()) && list.size() != 0) return false;
  return true;
}

}  // namespace SavesInProgressLists

#pragma once

#include <QString>
#include <QtGlobal>

// The number of running processes whose program file has this base name,
// compared without regard to case (as on the programmer vendor's own
// system); the id of the last one found goes to `processId` (0: none).
// Processes whose program this user may not read count as "<unknown>".
int CountProcesses(const QString& fileName, qint64* processId);

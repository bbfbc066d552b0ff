#pragma once

#include <QString>

// The temporary files of the saves a run of the program has in progress,
// listed where its next start finds them.
//
// A save writes the new file under a temporary name beside the old one and
// renames it into place (SaveFile). A run killed in between cannot remove its
// temporary file, and the folder it lies in may be any folder the engineer
// saved to. So each run lists the path of every temporary file before it makes
// it, in a list of its own named after the machine and the process
// ("<process id>@<machine>"), in the user's data folder; the list goes once no
// save of the run is in progress. A start removes what the lists of ended runs
// of this machine name, and nothing else: a file of the same form that no
// ended run listed (an engineer's, or one of a program on another machine that
// shares the folder and is saving now) stays.
namespace SavesInProgress {

// Lists a temporary file before it is made; the list is on disk when this
// returns. False when it could not be listed (the save goes on, logged).
bool Add(const QString& temporaryPath);
// The temporary file is gone or is the saved file now.
void Remove(const QString& temporaryPath);

// Removes the temporary files that ended runs of the program on this machine
// listed and left, regular files of this user named as this program names
// them for that run only, and the lists of those runs. Returns how many files
// were removed.
int RemoveLeftoversOfEndedRuns();

// The form of a temporary file's name: the saved file's name, then this, then
// six letters or digits.
QString TemporaryNameMark(qint64 processId);
// The folder of the lists; empty when the system names no data folder.
QString ListsFolder();

}  // namespace SavesInProgress

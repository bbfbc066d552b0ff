#pragma once

#include <QString>
#include <functional>

// A whole file is written to a temporary file and renamed over the old one.
// The rename lives in the folder's own entries, which the disk may hold back
// after the file's data is safe: a power cut just after a save could then
// bring back the old file. So every whole-file save flushes the folder that
// holds the file once the new file is in place.
//
// A folder that cannot be flushed does not make the save a failure: by then
// the new file has replaced the old one and every reader sees it, so telling
// the engineer the save failed (and to retry elsewhere) would be untrue, and
// a folder that cannot be opened for reading, or a file system that does not
// flush folders, would make every save fail. The failure is written to the
// diagnostic log.
namespace FolderFlush {

// Flushes the folder that holds the file at path; false when it could not
// be opened or flushed (then logged).
bool FlushFolderOf(const QString& path);

// How an opened folder is flushed: given its path and descriptor, 0 or the
// errno value of the failure. Empty restores fsync; tests record the flushes
// or make them fail.
using SyncFunction = std::function<int(const QString& folder, int descriptor)>;
void SetSyncFunction(SyncFunction sync);

}  // namespace FolderFlush

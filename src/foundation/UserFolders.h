#pragma once

#include <QString>

// The program's folders in the user's data folder ("Jyx Vorn" there), without
// a "/" at their end; empty when the system names no data folder.
namespace UserFolders {

// The working folder of a user who has chosen none, made on the first run.
QString Working();
// Where the run command keeps the user's copies of the sample configurations.
QString Samples();

}  // namespace UserFolders

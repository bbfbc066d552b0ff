#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The configuration source files (.QSD) View Differences can compare a
// controller with: those of the data folder and of the folders listed in
// "config_files.ini".

// One .QSD file found: its name and its full path.
struct ConfigFileEntry {
  QString name;
  QString path;
};

// The folder file, in the program's current directory.
QString ConfigFoldersFilePath();

// The folders to search: the data folder, then each non-empty ';'-separated
// part of PATH_LIST in section CONFIG_FILES of the profile text, in order.
QStringList ReadConfigFolders(const QString& dataFolder, const QString& profileText);

// The .QSD files of each folder, in folder order. A folder text is used as
// written: "/d/cfg/" searches /d/cfg, "/d/cfg" searches /d for names beginning
// with "cfg". The extension matches in any case; folders are not listed.
std::vector<ConfigFileEntry> FindConfigFiles(const QStringList& folders);

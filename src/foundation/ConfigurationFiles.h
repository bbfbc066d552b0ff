#pragma once

#include <QString>

// The files of one configuration share its name: the source "<name>.QSD", its
// PROM image "<name>.QBN" (or ".QSB", ".QSM", the package ".QZP"), the
// emulator file "<name>.QIN", the View Differences files "<name>.QJD",
// ".QTD", ".QDD", ".QUD", ".QTX". Engineers name sites as they are called
// ("St. Johns Rd", "A1.B2 Junction"), so the name is everything up to the
// extension: the text after the last "." of the file name. A cut at the
// first "." would give two sites one image ("St"), and a "." in a folder
// name is no extension at all. Files an earlier version made under a
// first-dot name are neither looked for nor touched.
namespace ConfigurationFiles {

// The configuration's name: the file name of the path without its extension.
// A file name without "." is its own name; the folders never count
// ("x.y/site.QSD" gives "site", "St. Johns Rd.QSD" gives "St. Johns Rd").
QString NameOf(const QString& path);

// The file of a configuration name in a folder: the folder, a "/" when it has
// none at its end, the name, "." and the extension. An empty folder gives
// the bare file name.
QString FileOf(const QString& folder, const QString& name, const QString& extension);

// The file beside a configuration's file: the same folder and name with
// another extension ("St. Johns Rd.QBN" gives "St. Johns Rd.QSD").
QString SiblingOf(const QString& path, const QString& extension);

// The sibling a command reads: where the file system tells case apart and only
// a copy whose extension is in another case lies there ("site.qsd" beside
// "site.QBN"), that copy; otherwise SiblingOf.
QString FindSiblingOf(const QString& path, const QString& extension);

}  // namespace ConfigurationFiles

#pragma once

#include <QByteArray>
#include <QString>

// Files the tests write and read in their temporary folders.

// The bytes of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Writes the bytes, replacing the file; a failure fails the test.
void WriteFile(const QString& path, const QByteArray& bytes);
// Writes a configuration file's text as the program keeps it: the byte-order
// mark, then the text in UTF-8 with each "\n" as CR LF.
void WriteConfigurationText(const QString& path, const QString& text);

// Where a test saves a picture of a screen for a person to look at: the file
// name in the folder that JV_SCREENSHOT_DIR names, or empty when it is not set
// (the test is then skipped).
QString ScreenshotPath(const QString& fileName);

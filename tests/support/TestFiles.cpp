/*
 * Reads and writes whole files for the tests and turns the screenshot variable into a path.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed ASSERT leaves only this function: the caller runs on, with the test already marked as
  // failed.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

void WriteConfigurationText(const QString& path, const QString& text) {
  QString onDisk = text;
  // Expects bare "\n" in the text; an existing CR LF would gain a second CR.
  onDisk.replace(u'\n', QStringLiteral("\r\n"));
  WriteFile(path, QByteArray("\xEF\xBB\xBF") + onDisk.toUtf8());
}

QString ScreenshotPath(const QString& fileName) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

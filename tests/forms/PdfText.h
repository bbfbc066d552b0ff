#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a printed PDF as poppler's pdftotext reads it, one entry a sheet.
inline QStringList PdfSheets(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  QStringList sheets = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty()) sheets.removeLast();
  return sheets;
}

// A sheet's text with every run of blanks made one blank, so that texts can be looked for whole.
inline QString Squeezed(const QString& text) { return text.simplified(); }

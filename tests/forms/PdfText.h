#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a printed PDF as poppler's pdftotext reads it, one entry a sheet,
// compared as a reader would: in Unicode compatibility form, so that a ligature
// the font's shaping made ("ﬁ") reads as its letters.
inline QStringList PdfSheets(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  QStringList sheets = QString::fromUtf8(reader.readAllStandardOutput())
                           .normalized(QString::NormalizationForm_KC)
                           .split(QLatin1Char('\f'));
  if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty()) sheets.removeLast();
  return sheets;
}

// A sheet's text with every run of blanks made one blank, so that texts can be looked for whole.
inline QString Squeezed(const QString& text) { return text.simplified(); }

// The names of the fonts a PDF uses, as poppler's pdffonts lists them (subset
// prefixes such as "ABCDEF+" removed).
inline QStringList PdfFontNames(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdffonts"), {path});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  QStringList names;
  const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (int i = 2; i < lines.size(); ++i) {  // two heading lines
    QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (name.isEmpty()) continue;
    const int plus = name.indexOf(QLatin1Char('+'));
    if (plus == 6) name = name.mid(plus + 1);
    names << name;
  }
  return names;
}

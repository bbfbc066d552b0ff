#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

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

// One word of a printed sheet as poppler's pdftotext -bbox places it, in
// points from the sheet's top left corner.
struct PdfWord {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfSheetWords {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

// The words of each sheet of a printed PDF with their boxes; empty when it cannot be read.
inline std::vector<PdfSheetWords> PdfWords(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(reader.readAllStandardOutput());
  std::vector<PdfSheetWords> sheets;
  static const QRegularExpression item(QStringLiteral(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
  for (auto match = item.globalMatch(html); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    if (!m.captured(1).isEmpty()) {
      sheets.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
      continue;
    }
    if (sheets.empty()) continue;
    QString text = m.captured(7);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    sheets.back().words.push_back({text.normalized(QString::NormalizationForm_KC), m.captured(3).toDouble(),
                                   m.captured(4).toDouble(), m.captured(5).toDouble(),
                                   m.captured(6).toDouble()});
  }
  return sheets;
}

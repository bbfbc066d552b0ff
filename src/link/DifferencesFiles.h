#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

// The files the View Differences window keeps beside a configuration: the
// update-choice file (.QUD) and the report (.QTX).

// The value both refresh keys read as before any Refresh was stored.
QString RefreshNotPerformedText();

// The .QUD: the Handset rows' update choices by mnemonic, and the last Refresh.
struct UpdateChoicesFile {
  QList<std::pair<QString, int>> choices;  // mnemonic, update code, in row order
  QString lastRefreshTime;
  QString lastRefreshCic;

  // Reads a file's text; a missing file or key reads as the defaults.
  static UpdateChoicesFile Parse(const QString& text);
  static UpdateChoicesFile Read(const QString& path);
  // The code stored for a mnemonic: 3 (Ignore) when there is none.
  int Choice(const QString& mnemonic) const;
  QByteArray Text() const;
  // Writes the whole file and puts it in place of the old one: false when that failed.
  bool Write(const QString& path) const;
};

// The time of a Refresh as the .QUD stores it: the long date, day first, and the 24-hour time.
QString RefreshTimeText(const QDateTime& when);

// One line of the report: the texts inserted at their columns into 100 blanks,
// each pushed right past the one before it, trailing blanks removed.
QString ReportLine(const QList<std::pair<int, QString>>& texts);

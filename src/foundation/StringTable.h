#pragma once

#include <QHash>
#include <QString>

#include "foundation/TextFormat.h"

// The system's numbered texts. English is compiled in; a language file read
// at start-up replaces the numbers it holds. Each line of a table file is
// "number<TAB>text[<TAB>ours]", with \n, \r, \t and \\ escaped in the text.
class StringTable {
 public:
  static StringTable& Instance();

  // The text of a number, or an empty text when the table has none.
  QString Text(int id) const;
  bool Has(int id) const;
  // True when the wording is our own rather than the system's original.
  bool IsOurs(int id) const;
  // The text of a number filled from the arguments (see FormatText).
  QString Format(int id, const FormatArgs& args) const;

  // Reads a table from its text; entries replace those of the same number.
  // Returns the number of entries read; malformed lines are skipped.
  int LoadFromText(const QString& tableText);
  // Reads a table file (UTF-8). Returns false when the file cannot be read.
  bool LoadFromFile(const QString& path);
  // Back to the built-in English table.
  void ResetToBuiltIn();

  static QString Unescape(const QString& text);
  static QString Escape(const QString& text);

 private:
  StringTable();
  struct Entry {
    QString text;
    bool ours = false;
  };
  QHash<int, Entry> entries_;
};

// Shorthands for the common look-ups.
inline QString LoadText(int id) { return StringTable::Instance().Text(id); }

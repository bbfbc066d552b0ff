#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CDConfigItem;

// Why a line of a configuration could not be read as it stands.
enum class UnreadCause {
  // A one-value field whose value is not a whole number its field can hold:
  // the line was left out and the field keeps the value it held before.
  Value,
  // Entries of a list (an array line, a matrix row, an I/O line) that could
  // not be read: every other entry was read into its own place, these keep
  // the values they held before.
  Entries,
  // An entry of a list whose length is its content could not be read: the
  // list held before was kept whole.
  ListKept,
  // A line that is no field of its section: it was left out.
  UnknownLine,
};

// One line of the configuration the load left out or read only in part, as
// the engineer knows it and as it stood in the file.
struct UnreadLine {
  UnreadCause cause = UnreadCause::UnknownLine;
  QString section;      // the header of the section that holds it
  QString line;         // the line as read, without its line end
  QString key;          // the field's key ("MaxGreens:"); empty for an unknown line
  QStringList found;    // the texts that could not be read: the value, or each entry
  QList<int> entries;   // the places of those entries in the line, 1 first; empty for a value
  qint64 lineNumber = 0;  // its line in the file, 1 first
  // Filled when the load ends: the screen the engineer edits it on (empty
  // when no screen shows it), the phase, stage, stream, unit or row it
  // belongs to (empty for a section of its own), and the field's label.
  QString screen;
  QString owner;
  QString field;

  // The line named as the engineer knows it: "<screen> screen, <owner>,
  // <field>: "<text found>"", then its line in the file.
  QString Description() const;
};

// The record of what one load could not read, kept at a cost that grows with
// the number of lines. The document keeps one; while a load runs it is the
// active record and the data objects' parsers note into it.
class UnreadLineLog {
 public:
  const std::vector<UnreadLine>& Lines() const { return m_lines; }
  bool IsEmpty() const { return m_lines.empty(); }
  void Clear();

  // The section being read now: its header and object, set by the reader of
  // the file before the object's Load.
  void BeginSection(const QString& header, CDConfigItem* object);
  void EndSection();
  // The number of the line last read from the file (1 first).
  void SetLineNumber(qint64 number) { m_lineNumber = number; }
  qint64 LineNumber() const { return m_lineNumber; }

  // Notes a line. A line noted twice while it is the line being read (a
  // parser named its value, then the section found no parser for it) is
  // kept once, as first noted.
  void Note(UnreadCause cause, const QString& line, const QString& key, const QStringList& found,
            const QList<int>& entries);

  // The object each line was read into, for naming them (see Name); the
  // objects may be gone once the load has ended.
  CDConfigItem* ObjectOf(std::size_t index) const { return m_objects[index]; }
  std::vector<UnreadLine>& MutableLines() { return m_lines; }
  // Forgets the objects once the lines are named.
  void ForgetObjects() { m_objects.assign(m_objects.size(), nullptr); }

  // The record the parsers note into now; null outside a load.
  static UnreadLineLog* Active();

  // Makes a record the active one for the life of the object.
  class Scope {
   public:
    explicit Scope(UnreadLineLog& log);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    UnreadLineLog* m_outer;
  };

 private:
  std::vector<UnreadLine> m_lines;
  std::vector<CDConfigItem*> m_objects;
  QHash<QString, QString> m_keys;
  QString m_header;
  CDConfigItem* m_object = nullptr;
  qint64 m_lineNumber = 0;
  // The line number of the last line noted, so that a line is kept once.
  qint64 m_lastNoted = -1;
};

// Names each line of the record as the engineer knows it (its screen, owner
// and field) from the sections' objects, which must still be those the load
// read into; the record then forgets the objects.
void NameUnreadLines(UnreadLineLog& log);
// The load's one message: the first lines of each cause and a count of the
// rest. Empty when the record is empty.
QString UnreadLinesMessage(const UnreadLineLog& log);

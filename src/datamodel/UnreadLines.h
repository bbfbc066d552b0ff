#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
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
  // A line that is no field of its section, or stands outside every
  // section: it was left out.
  UnknownLine,
  // A list line that ends before the last entry the program writes for its
  // field: the entries it gives were read, the others keep their values.
  Short,
  // A field given again later in the same section: the value given last is
  // held, so this line's value is not.
  Repeated,
};

// One line of the configuration the load left out or read only in part, as
// the engineer knows it and as it stood in the file.
struct UnreadLine {
  UnreadCause cause = UnreadCause::UnknownLine;
  QString section;        // the header of the section that holds it
  QString line;           // the line as read, without its line end
  QString key;            // the field's key ("MaxGreens:"); empty for an unknown line
  QStringList found;      // the texts that could not be read: the value, or each entry
  QList<int> entries;     // the places of those entries in the line, 1 first; empty for a value
  qint64 lineNumber = 0;  // its line in the file, 1 first
  // Filled when the load ends: the screen the engineer edits it on (empty
  // when no screen shows it), the phase, stage, stream, unit or row it
  // belongs to (empty for a section of its own), and the field's label.
  QString screen;
  QString owner;
  QString field;
  // The place of its object among the objects of its section (a phase's
  // place among the phases, as the save writes them); -1 for a section of
  // one object.
  int place = -1;

  // The line named as the engineer knows it: "<screen> screen, <owner>,
  // <field>: "<text found>"", then its line in the file.
  QString Description() const;
};

// The record of what one load could not read, kept at a cost that grows with
// the number of lines and is bounded: of each cause it keeps the first
// kKeptPerCause lines in file order whole, and counts the rest, which the
// messages count too (they name the first ten of each cause). The document
// keeps one; while a load runs it is the active record and the data
// objects' parsers note into it.
class UnreadLineLog {
 public:
  static constexpr std::size_t kKeptPerCause = 10000;
  static constexpr int kCauses = int(UnreadCause::Repeated) + 1;

  // The lines kept, in file order.
  const std::vector<UnreadLine>& Lines() const;
  // How many lines were noted in all, and of one cause.
  std::size_t Count() const;
  std::size_t Count(UnreadCause cause) const { return std::size_t(m_counts[int(cause)]); }
  bool IsEmpty() const { return Count() == 0; }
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
  // True when the line last read was noted.
  bool NotedLineBeingRead() const { return m_lineNumber > 0 && m_lastNoted == m_lineNumber; }
  // The line being read is one the file format has the load pass over (a
  // day type out of range): it gives no field, so it gives none twice.
  void PassOverLineBeingRead() { m_passedOver = m_lineNumber; }
  bool PassedOverLineBeingRead() const { return m_lineNumber > 0 && m_passedOver == m_lineNumber; }
  // Notes a line read before the one being read (a field its section gives
  // again later), of the section being read.
  void NoteEarlier(UnreadCause cause, qint64 lineNumber, const QString& line, const QString& key,
                   const QStringList& found);
  // Notes a line that stands outside every section (after the end of the
  // section `after`), at its line in the file.
  void NoteOutside(qint64 lineNumber, const QString& line, const QString& after);
  // The line being read gave `given` entries of an array that may grow as
  // the rest of the file is read (one entry a phase, and the phases after
  // this one not read yet): once the whole file is read, the line is named
  // as read in part when the array holds more (CheckExpectedEntries). The
  // array's last such line counts; it must outlive the load.
  void ExpectEntries(const void* array, std::function<std::size_t()> size, qsizetype given,
                     const QString& line, const QString& key);
  void CheckExpectedEntries();

  // The object each kept line was read into, for naming them (see
  // NameUnreadLines); the objects may be gone once the load has ended.
  CDConfigItem* ObjectOf(std::size_t index) const;
  std::vector<UnreadLine>& MutableLines();
  // Forgets the objects once the lines are named.
  void ForgetObjects();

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
  struct Noted {
    UnreadLine line;
    CDConfigItem* object = nullptr;
    qint64 sequence = 0;  // the order noted, for lines without a line number
  };
  void Add(UnreadCause cause, UnreadLine&& line, CDConfigItem* object);
  // A line of the section being read, its key kept once however often it repeats.
  UnreadLine MakeLine(UnreadCause cause, qint64 lineNumber, const QString& line, const QString& key,
                      const QStringList& found, const QList<int>& entries);
  // Keeps the first kKeptPerCause lines of a cause in file order.
  static void Prune(std::vector<Noted>& noted);
  // Puts the lines kept of every cause together, in file order.
  void Gather() const;

  // Lines as noted, by cause; gathered into m_lines when asked for.
  mutable std::vector<Noted> m_noted[kCauses];
  mutable bool m_gathered = true;
  mutable std::vector<UnreadLine> m_lines;
  mutable std::vector<CDConfigItem*> m_objects;
  qint64 m_sequence = 0;
  struct Expected {
    std::function<std::size_t()> size;
    qsizetype given = 0;
    UnreadLine line;
    CDConfigItem* object = nullptr;
  };
  QHash<const void*, Expected> m_expected;
  qint64 m_counts[kCauses] = {};
  QHash<QString, QString> m_keys;
  QString m_header;
  CDConfigItem* m_object = nullptr;
  qint64 m_lineNumber = 0;
  // The line number of the last line noted, so that a line is kept once.
  qint64 m_lastNoted = -1;
  qint64 m_passedOver = -1;
  // What was noted last without a line number, so that it is kept once.
  QString m_lastNotedLine;
  QString m_lastNotedHeader;
};

// The string of the title of the screen on which the engineer edits the field
// a line of a section holds (by its key); 0 when no screen shows it.
int ScreenTitleOfLine(const QString& header, const QString& key);

// Names each line of the record as the engineer knows it (its screen, owner
// and field) from the sections' objects, which must still be those the load
// read into; the record then forgets the objects.
void NameUnreadLines(UnreadLineLog& log);
// The load's one message: the first lines of each cause and a count of the
// rest. Empty when the record is empty.
QString UnreadLinesMessage(const UnreadLineLog& log);

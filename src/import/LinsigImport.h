#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "import/BaseImport.h"
#include "import/ImportRanges.h"

class CDPhase;
class CDPhaseDelays;
class CDStage;
class PlainTextFile;

// String-table numbers of the junction-design data import.
enum LinsigImportMessage {
  kLinsigImporting = 41709,       // "Importing Linsig data file"
  kLinsigNoRecordNumber = 41710,  // "Unable to import for Linsig item [%s]  data [%s]"
  kLinsigUnknownGroup = 41711,    // "Unknown data field [%s], so data [%s] has not been imported"
  kLinsigRecordFailed = 41712,    // "Unable to import for Linsig item [%s]  data [%s]"
  // "Unable to import for Linsig item [%s]  data [%s]: the value is outside %s, so the value held was kept"
  kLinsigValueOutOfRange = 93090,
  // "Unable to import for Linsig item [%s]  data [%s]: phase %s is outside %s, so only that phase was ..."
  kLinsigPhaseLeftOut = 93101,
  // "Unable to import for Linsig item [%s]  data [%s]: the delayed phase of the row was refused and the row
  // held none, so the phase delay row was not written"
  kLinsigDelayRowNotWritten = 93103,
  // "Unable to import for Linsig item [%s]  data [%s]: phase delay row %s names phase %s, from stage %s and
  // to stage %s, and a phase delay names all three or none of them, so nothing of the row was imported"
  kLinsigPartialDelayRow = 93166,
  kLinsigNoneText = 92974,  // "none"
  // "Unable to import for Linsig item [%s]  data [%s]: the value is not a number, and the field takes %s, so
  // the value held was kept"
  kLinsigValueNotANumber = 93141,
  // "Linsig item [%s]: the value is %s characters long, longer than a line the import reads, so only its
  // first %s characters were kept"
  kLinsigValueCut = 93144,
  // "Unable to import for Linsig item [%s]  data [%s]: the value is not a whole number, and the field takes
  // %s, so the value held was kept"
  kLinsigValueNotWhole = 93161,
  // "Linsig item [%s]  data [%s]: the value is not written as a plain number, so it was read as %s"
  kLinsigValueReadAs = 93163,
  // "Unable to import for Linsig item [%s]  data [%s]: the record number is not written as %s, so the record
  // was not imported"
  kLinsigBadRecordNumber = 93401,
  kLinsigPhaseNumberForm = 93402,  // "a phase number (digits alone)"
  kLinsigStageNumberForm = 93403,  // "a stage number (digits alone)"
  kLinsigPhasePairForm = 93404,    // "two digits of one phase and two of another"
  kLinsigStagePairForm = 93405,    // "two digits of one stage and two of another"
  kLinsigDelayRowForm = 93406,     // "the digits of a phase delay row and one digit of its kind, 1 to 4"
  // "Unable to import for Linsig item [%s]  data [%s]: an intergreen from a phase to itself is not held, so
  // the record was not imported"
  kLinsigIntergreenToItself = 93407,
  // "Unable to import for Linsig item [%s]  data [%s]: no delay record of phase delay row %s follows it, so
  // the record was not imported"
  kLinsigDelayRowUnfinished = 93408,
  kLinsigHeader = 93409,  // "Linsig file %s imported at %s on %s"
  // "Unable to import for Linsig item [%s]  data [%s]: phase delay row %s names no delayed phase, so the
  // phase delay row was not written"
  kLinsigDelayRowWithoutPhase = 93410,
  // "Unable to import for Linsig item [%s]  data [%s]: the characters %s name no phase, so only the phases of
  // the letters were imported"
  kLinsigNotPhaseLetters = 93412,
  // "Unable to import for Linsig item [%s]  data [%s]: the record has no record number after its group
  // letter, where the record takes %s, so the record was not imported"
  kLinsigNoRecordNumberForm = 93745,
  // "Unable to import for Linsig item [%s]  data [%s]: the record has no record number after its group
  // letter, so the record was not imported"
  kLinsigNoRecordNumberAtAll = 93746,
  // "Unable to import for Linsig item [%s]  data [%s]: the last digit of the record number, %s, is no kind
  // of phase delay record (1 from-stage, 2 to-stage, 3 delayed phase, 4 delay), so the record was not
  // imported"
  kLinsigNoDelayKind = 93747,
  // "... the record number names one phase only, and an intergreen record names two digits of the phase it
  // is from and two of the phase it is to, so the record was not imported"
  kLinsigOnePhaseOnly = 93748,
  // "... the record number names one stage only, and a stage move record names two digits of the stage it
  // is from and two of the stage it is to, so the record was not imported"
  kLinsigOneStageOnly = 93749,
  // The refusal lines of a delay whose refusal left its row unwritten:
  // "Unable to import for Linsig item [%s]  data [%s]: the value is outside
  // %s, so %s" (then not a number, not a whole number, read as a number
  // outside), the last "%s" the consequence.
  kLinsigOutsideSo = 93820,
  kLinsigNotANumberSo = 93821,
  kLinsigNotWholeSo = 93822,
  kLinsigReadAsOutsideSo = 93823,
  // "... data [%s]: the record number names phase 0, and the phases are numbered from 1, so the record was
  // not imported"
  kLinsigPhaseZero = 93824,
  // "... data [%s]: the record number names stage %s, outside stages %s, so the record was not imported"
  kLinsigStageOutside = 93825,
  // "... data [%s]: the record number names phase delay row %s, outside rows %s to %s, so the record was not
  // imported"
  kLinsigRowOutside = 93826,
  kLinsigNotImported = 93804,   // "%s was not imported"
  kLinsigDelayRowText = 93808,  // "phase delay row %s"
  // "The header record %s was not found: the data ends at the EOF mark on line %s, and the %s lines of the
  // file after it are not read."
  kLinsigHeaderNotBeforeMark = 93827,
  // "The data ends at the EOF line on line %s, and the %s records of the file after it were not imported."
  kLinsigRecordsAfterEndLine = 93842,
  // "The data ends at the EOF that ends line %s, so the record of that line, "%s", and the %s records of the
  // file after it were not imported."
  kLinsigRecordsAfterEndMark = 93843,
  // "... data [%s]: the value is not a phase letter, and the field takes %s, so the value held was kept"
  kLinsigNotAPhaseLetter = 93848,
  // "... data [%s]: the value is not a phase letter, and the field takes %s, so %s"
  kLinsigNotAPhaseLetterSo = 93849,
  // "... data [%s]: phases %s and %s both run in stage %s, so no intergreen was stored"
  kLinsigIntergreenWithinStage = 93852,
  // "... data [%s]: the header record is given again, and the junction was built from the count %s, so this
  // record was not imported"
  kLinsigHeaderGivenAgain = 93853,
  // "... data [%s]: the record is given again later, with the value [%s], which replaces this value"
  kLinsigGivenAgain = 93854,
  // "... data [%s]: the record gives no value, and the value [%s] given before is held, so the record was not
  // imported"
  kLinsigNoValueAfterValue = 93855,
};

// The importer of a junction-design program's data export (a ".DAT" text
// file): phases with their type, type description, associated phase,
// minimum and maximum green, the phase-to-phase intergreens, the fixed
// phases of each stage, phase delays, marked stage moves and the
// intersection description, into a freshly reset configuration.
//
// The document's import runs it in this order: GetInstance; open the export
// file (PlainTextFile, modeRead); create the mandatory objects; Prepare
// (false: the import fails); Import (1: abandoned by the user);
// CheckforanyErrors; close the file; DeleteInstance.
//
// File format. The file is taken as bytes (raw reads) and decoded line by
// line in the plain code page. A line ends with a line feed; the line keeps
// its carriage return, and a line without one (a file written with line
// feeds alone, or a last line without its end) is read as if it had it. A
// line holding "EOF" followed by a carriage return ends the data, as does a
// line of "EOF" padded with white space and the end of the file; blank
// lines are skipped. The rest of a line longer
// than PlainTextFile::kMaxLineLength bytes is dropped: when it held more
// than white space, the record's value is reported as cut, with the length
// the file gave and the length kept (warning 93144).
//
// Each line is a record: its first character is the group letter, the rest
// of its first word (up to the first blank; a tab does not end it), trimmed
// on the right, the record number, and everything after that word, trimmed,
// the value. Phase numbers in record numbers count from 1 (phase 1 is "A"),
// stage numbers of group C are stage indices, those of group K count from 1.
//
//   A 001 the intersection description; 002 the stream count, 003 the stage
//         count less one, 004 the phase count (the header, read by Prepare)
//   B     ignored
//   C s   each letter of the value names a fixed phase of stage s
//   D n   the phase type description of phase n
//   E n   the phase type: 0 for a value holding "T", else 1 for "P", else 2
//         for "F" or "I", else 0 (capitals only)
//   F n   the associated phase (a letter) of phase n
//   G n   the minimum green of phase n
//   H fftt the intergreen from phase ff to phase tt (not 0, not to itself)
//   J rrk a phase delay row rr (1 to 120): kind 1 the from-stage, 2 the
//         to-stage, 3 the delayed phase (a letter), 4 the delay, which
//         writes the row with the three values read before it
//   K fftt a value holding "P" makes the move from stage ff to stage tt an
//         ignored move (201) of move set 0, which then applies in VA mode
//   M n   maximum green 0 of phase n
//
// A record without a record number is reported, saying what the record
// takes (93745; 93746 for groups A and B), and its handler adds no line of its own;
// the first record of a run of records of an unknown group gets a warning
// (41711); a record a handler cannot store, whose data object is missing or
// refuses the value, is reported (41712). A value outside the range of the
// screen field it fills, or a phase letter or stage the junction does not
// have, is reported with the range allowed (93090, 93101 for a letter of
// group C) and only that value is left out (Accepts). A number or stage
// field whose value begins with no number is refused alike (93141), never
// read as 0; a blank or "-" there is the field's "none" where it has one,
// and is refused where it has none. A record number is digits alone,
// zero-padded ("G001" is phase A): one with a sign, a fraction or other
// characters is reported (93401) and stores nothing. Record numbers outside
// the junction (phase 0, a phase past the last, a stage or delay row outside
// the table) store and report nothing. A phase delay row's fields come from
// its own records only; a row that names stages or a delay but no phase is
// not written, and its line quotes the record that named no phase.
//
// A record given twice is named, the later value held (93854); one that
// gives no value never replaces one given before (93855); a header count
// given again is named (93853). The intergreens are stored once every
// record is read, none between phases that run in one stage (fixed phases
// of group C included, 93852). The data ends at the EOF mark as the format
// says; the records of the file after it (and the record of a line the mark
// ends) are counted in one line (93842, 93843).
class CILinsigImport : public CBaseImport {
 public:
  // The importer, created on first use; null when it cannot be made.
  static CILinsigImport* GetInstance();
  static CILinsigImport* GetPointer();
  // Deletes the importer when one exists.
  static void DeleteInstance();

  virtual ~CILinsigImport();

  // Keeps the open export file (owned by the caller), runs the header pass
  // and builds the junction structure: as many real phases as record A004
  // gives (no dummy phases), the stages of A003 plus one, the streams of
  // A002. True when the structure was built and the phase, stage and stream
  // collections and the site data exist; false, with nothing appended, when
  // a count is missing or outside 0 to its list's limit (32 phases, 32
  // stages, 8 streams).
  bool Prepare(PlainTextFile& file);
  // Imports every record of the file; path is the file's name as the report
  // header gives it. 1 when the user cancelled, else 0. Either way the screen
  // navigator then shows the screens of the site's facilities, each to be
  // visited, at complexity 0.
  int Import(const QString& path, PlainTextFile& file);

  // ---- reading the export file
  enum RecordRead { kRecord = 0, kEndOfData = 1 };
  // The next record with its group, record number and value, or kEndOfData.
  int ReadRecord(QString& group, QString& record, QString& value);
  // The header pass: reads the three counts and rewinds the file. 1 when the
  // data ended before all three were read, else 0.
  int ReadHeader();
  // The main loop over every record. 1 when the user cancelled, else 0.
  int ImportFields();

  // ---- the field handlers: group, record number and value of one record
  void FieldAimport(const QString& group, const QString& record, const QString& value);
  void FieldCimport(const QString& group, const QString& record, const QString& value);
  void FieldDimport(const QString& group, const QString& record, const QString& value);
  void FieldEimport(const QString& group, const QString& record, const QString& value);
  void FieldFimport(const QString& group, const QString& record, const QString& value);
  void FieldGimport(const QString& group, const QString& record, const QString& value);
  void FieldHimport(const QString& group, const QString& record, const QString& value);
  void FieldJimport(const QString& group, const QString& record, const QString& value);
  void WriteDelayRow(CDPhaseDelays& delays, int row, const QString& group, const QString& record,
                     const QString& value);
  // Reports each record of the row gathered so far that no delay record of
  // its row followed (93408), and its refused delays, and starts the next
  // row afresh.
  void DropPendingDelayRow();
  void FieldKimport(const QString& group, const QString& record, const QString& value);
  void FieldMimport(const QString& group, const QString& record, const QString& value);

  // The phase type number of an E record's value.
  static std::uint8_t PhaseTypeCode(const QString& value);

  // The phase delay row the J records have gathered so far. Its fields come
  // only from records of that row: one the row's records do not give is
  // none, never another row's value.
  struct DelayRow {
    // The row the records belong to (1 the first); 0 before its first record.
    int row = 0;
    std::uint8_t fromStage = 255;
    std::uint8_t toStage = 255;
    std::uint8_t phase = 255;
    std::uint8_t delay = 0;
    // A record of the row was refused and none of that kind was taken since:
    // the row keeps what it held there. A field given more than once takes
    // the last record it accepts.
    bool fromRefused = false;
    bool toRefused = false;
    bool phaseRefused = false;
    // A record of that kind was taken for the row.
    bool fromTaken = false;
    bool toTaken = false;
    bool phaseTaken = false;
    // A delay record of the row wrote it.
    bool written = false;
    // Delay records refused while the row was not yet written: said once
    // the row's records end, as keeping the delay a later record gave, or
    // as leaving the row unwritten.
    struct RefusedDelay {
      QString item, written;
      ImportRanges::Checked checked;
      QString range;
    };
    std::vector<RefusedDelay> refusedDelays;
    // The row's records read so far (item and value as written), which a row
    // without its delay record reports.
    std::vector<std::pair<QString, QString>> records;
    // The last delayed-phase record of the row (item and value as written),
    // which a row without a phase quotes.
    std::optional<std::pair<QString, QString>> phaseRecord;
  };
  const DelayRow& PendingDelay() const { return m_delay; }
  // The line of a refused delay: the row keeps what it held (rowWritten),
  // or the row was not imported.
  void ReportRefusedDelay(const DelayRow::RefusedDelay& refused, bool rowWritten);

  // ---- the numbers and references the handlers store
  // A record whose value is a number, phase or stage: its group, the last
  // digit of its record number (-1 any) and the range of the screen field it fills.
  struct ValueField {
    char group;
    int kind;
    ImportRanges::FieldCheck check;
  };
  static const std::vector<ValueField>& ValueFields();
  // The row that takes the record, null when its value is no stored number.
  static const ValueField* FindValueField(const QString& group, const QString& record);
  // Whether the record's value may be stored where the handler stores it: a
  // number outside its field's range, or a phase or stage the junction does
  // not have, adds error 93090 naming the record, the value and the range
  // allowed, and only that value is left out (group C's letters are each
  // checked by FieldCimport, error 93101).
  bool Accepts(const QString& group, const QString& record, const QString& value);
  // The record's value as its handler reads it: a blank or "-" that is its
  // row's "none" is given as the none's number (ImportRanges::NoneAsNumber),
  // so that it is stored as the none and never as 0.
  QString ValueAsRead(const QString& group, const QString& record, const QString& value) const;

 protected:
  CILinsigImport();

  // Hands a record to the handler of its group (group B is taken and
  // ignored). False for a group no handler takes.
  virtual bool HandleRecord(const QString& group, const QString& record, const QString& value);

 private:
  // Reports the record as one that could not be imported (41712).
  void ReportRecordError(const QString& group, const QString& record, const QString& value);
  // The record's value as the file writes it, for a report line: the value
  // as read for the handler ("255" for a "-" that is the field's none) is
  // quoted as written.
  QString Written(const QString& value) const;
  // The developer message of a handler that finds no data object, and the
  // record's 41712.
  void ReportMissingObject(const char* object, const char* handler, const QString& group,
                           const QString& record, const QString& value);
  // The phase a record number names (1 the first); null for 0 or a number
  // past the phases, which the export's records may name and which store and
  // report nothing; null after error 93401 when the record number is not
  // written as digits alone (zero-padded: "001" is phase A).
  CDPhase* NumberedPhase(const QString& group, const QString& record, const QString& value);
  // Reports the record whose record number is not written as the group
  // writes it (93401, what the group takes named by the text id). A record
  // without a record number has had its line from ImportFields.
  void ReportRecordNumber(const QString& group, const QString& record, const QString& value, int formId);
  // Reports a record with no record number after its group letter, naming
  // what the group's record number is (the groups the format ignores or
  // does not know aside: an unknown group has its own warning).
  void ReportNoRecordNumber(const QString& group, const QString& value);
  CDStage* StageAt(int index) const;
  // Reports a record whose record number names a stage outside the
  // junction's, which count from first (0 for group C, 1 for group K).
  void ReportStageOutside(const QString& group, const QString& record, const QString& value, int stage,
                          int first);

  // Raw reading: the next line's bytes up to its line feed; false at the
  // end of the file.
  bool ReadLineBytes(QByteArray& line);
  // The lines from the reader's place to the end of the file that hold more
  // than white space (the reader is left at the end).
  std::int64_t LinesLeft();
  // The offset of the next byte the reader takes.
  std::uint64_t Position() const;
  void Rewind();
  // Everything a run collects starts afresh.
  void ResetRunState();
  // The screen feature mask handed to the navigator, every screen to be
  // visited, at complexity 0.
  void UpdateScreenAvailability();

  // ---- a record given again: each record number names one field of its
  // group, so a record met again gives the field a second value. The later
  // value is held and the earlier record named (93854), unless one of them
  // was refused and has its own line; a record that gives no value never
  // replaces one given before (93855); a header count given again is named
  // (93853), the junction being built from one count.
  struct GivenRecord {
    QString item, written;
    bool refused = false;
  };
  std::map<QString, GivenRecord> m_givenRecords;
  // The record being handled was given before; it was refused, its line
  // held until its row's records end.
  bool m_bGivenAgain = false;
  std::optional<GivenRecord> m_givenBefore;
  bool m_bRefusalHeld = false;
  // The record being handled is stored once every record is read: a value it
  // replaced is named then, when it is stored.
  bool m_bDeferredNow = false;

  // The intergreens of the file, stored once every record is read, when the
  // stages' fixed phases are known: none between phases of one stage.
  struct IntergreenRecord {
    QString item, written;
    int from = 0;
    int to = 0;
    std::uint8_t seconds = 0;
    // A zero written with more than digits, told which intergreen the pair kept.
    bool zeroAsRead = false;
  };
  std::vector<IntergreenRecord> m_intergreens;
  void StoreIntergreens();

  // Where the data ended at an EOF mark: its line, and the line's text when
  // the mark ended a record ("D02 SouthEOF") rather than standing alone.
  std::int64_t m_nEndMarkLine = 0;
  QString m_strEndMarkRecord;
  // Says how many records the file holds after the end of its data, when any.
  void ReportRecordsAfterEnd();

  // The export file, owned by the document's import.
  PlainTextFile* m_pFile = nullptr;
  // Bytes read from the file and not yet taken.
  QByteArray m_buffer;
  qsizetype m_bufferPos = 0;
  DelayRow m_delay;
  // The value of the record being handled as the file writes it and as its
  // handler reads it (ValueAsRead).
  QString m_strValueWritten;
  QString m_strValueAsRead;
  // Lines read since the last rewind; whether the data ended at its EOF line.
  std::int64_t m_nLineNumber = 0;
  bool m_bEndMarkSeen = false;
  // Of the line last read: the bytes dropped past kMaxLineLength, up to the
  // last that is not white space (0 when nothing but white space was
  // dropped); and the length of the record's value as the file gave it when
  // part of it was dropped (0 when the whole value was read).
  qint64 m_nSkippedToLastMark = 0;
  qint64 m_nValueLengthRead = 0;
  // What the header pass saw: its lines, the line of each count it took (0
  // none), and whether any record of group A was there.
  enum HeaderLine { kPhaseLine, kStageLine, kStreamLine, kHeaderLines };
  std::array<std::int64_t, kHeaderLines> m_headerLines{};
  // Each header count as the file gives it, and whether it was not written
  // as a whole number.
  std::array<QString, kHeaderLines> m_headerTexts;
  std::array<bool, kHeaderLines> m_headerNotWhole{};
  std::int64_t m_nHeaderPassLines = 0;
  // When the header pass stopped at an EOF mark: the lines of the file after it.
  std::int64_t m_nHeaderLinesAfterMark = 0;
  bool m_bAnyRecord = false;
};

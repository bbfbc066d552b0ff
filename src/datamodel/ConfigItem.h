#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/TextLineFile.h"

// Growable arrays of the data objects.
using ByteArray = std::vector<std::uint8_t>;
using WordArray = std::vector<std::uint16_t>;
using UIntArray = std::vector<std::uint32_t>;

// Field maps: the key text of a field (ending with ":") to the member holding its value.
using StringFieldMap = QHash<QString, QString*>;
using StringArrayFieldMap = QHash<QString, QStringList*>;
using ByteFieldMap = QHash<QString, std::uint8_t*>;  // bytes and flags
using CharFieldMap = QHash<QString, char*>;
using ShortFieldMap = QHash<QString, std::uint16_t*>;
using ByteArrayFieldMap = QHash<QString, ByteArray*>;
using UIntArrayFieldMap = QHash<QString, UIntArray*>;
using WordArrayFieldMap = QHash<QString, WordArray*>;

// The base of every configuration data object. Each object owns one section
// of the configuration source file: Load reads the section body, Save writes
// the whole section, CalculateCrc adds the saved values to the configuration
// checksum. The static members are the tools the objects share.
class CDConfigItem {
 public:
  virtual ~CDConfigItem() = default;

  // Adds this object's saved values to the running checksum.
  virtual void CalculateCrc(std::uint8_t* crc) = 0;
  // Reads the section body, from the line after the header up to and
  // including the end-of-object line. 0 when read, 1 when the file ended
  // first (or a line counted as an error), else the cause of a file error.
  virtual int Load(TextLineFile& file) = 0;
  // Writes the whole section, header first, end-of-object line last. 0 when
  // written, else the cause of a file error.
  virtual int Save(TextLineFile& file) = 0;
  // Adds print text to the shared print page.
  virtual int Print() { return 0; }
  virtual int Reserved4(int, int) { return 0; }
  virtual int Reserved5(int) { return 0; }
  // What a line of the section stands for, so that a field given twice in
  // one occurrence of the section is known: its key. A line that places
  // itself by its first number ("DayType:3,...") stands for its key and that
  // number (RepeatedByPlace); a line that may come any number of times (a
  // line of a text, a record of a list) stands for nothing (empty).
  virtual QString LineIdentity(const QString& line) const { return KeyOf(line); }
  // The identity of a line keyed by its first number: the key and the number.
  static QString RepeatedByPlace(const QString& line);

  // ---- section text
  static const QString kEndOfObject;   // "**EOO"
  static const QString kStartOfArray;  // "**SOA"
  static const QString kEndOfArray;    // "**EOA"
  static bool IsEndOfObject(const QString& line) { return line.contains(kEndOfObject); }

  // What Load does with a line that none of the class's parsers took.
  enum class UnmatchedLine {
    UserMessage,            // the message of string 42049, reading goes on
    UserMessageAndResult1,  // the same, and Load returns 1 at the end
    DeveloperMessage,       // the same text as a developer message only
    Ignore,
  };
  // The order of that message: the string-table text, then "<class>::" and
  // the line (the framework's rule); or "<class>::", the text and the line,
  // as the facility objects and a few others word it.
  enum class UnmatchedWording { TextFirst, ClassFirst };
  // The common body of Load: reads lines until one holds "**EOO", offering
  // each other line to takeLine (true when taken). At the end of the file:
  // "End Of File in <class>::Load", result 1. A file error: "CFileException
  // in <class>::Load", result its cause.
  static int LoadSection(TextLineFile& file, const char* className,
                         const std::function<bool(const QString&)>& takeLine,
                         UnmatchedLine unmatched = UnmatchedLine::UserMessage,
                         UnmatchedWording wording = UnmatchedWording::TextFirst);
  // The common body of Save: the header line, the fields, "**EOO". A file
  // error: "CFileException in <class>::Save", result its cause.
  static int SaveSection(TextLineFile& file, const char* className, const QString& sectionHeader,
                         const std::function<void(TextLineFile&)>& writeFields);
  // The user message of string 42049 with "<class>::" and the line, in the order given.
  static void ReportUnmatchedLine(const char* className, const QString& line, bool developerOnly = false,
                                  UnmatchedWording wording = UnmatchedWording::TextFirst);
  // The developer messages of Load and Save, "<what> in <class>::<operation>".
  static void ReportEndOfFile(const char* className, const char* operation = "Load");
  static void ReportFileException(const char* className, const char* operation);

  // ---- checksum primitives; crc is one byte, all additions modulo 256
  static void AddStringToCrc(std::uint8_t* crc, const QString& text);
  static void AddByteToCrc(std::uint8_t* crc, const std::uint8_t* value);
  static void AddCharToCrc(std::uint8_t* crc, const char* value);
  static void AddWordToCrc(std::uint8_t* crc, const std::uint16_t* value);
  static void AddWordToCrc(std::uint8_t* crc, const std::int16_t* value);
  static void AddDWordToCrc(std::uint8_t* crc, const std::uint32_t* value);
  static void AddDWordToCrc(std::uint8_t* crc, const std::int32_t* value);

  // ---- value parsers: true when the line was taken
  // Whether a list line with fewer entries than the program writes for its
  // field (the array's size) is named as read in part, or is one a field
  // takes by design (its other entries keep their values).
  // Named: against the array's size now and once the whole file is read (an
  // array of one entry a phase grows as the phases after this one are read);
  // NamedNow: against its size now only (a copy of the array is read).
  enum class ShortLines { Named, NamedNow, ByDesign };
  // The key of a line: its text up to and including the first ":", or empty.
  static QString KeyOf(const QString& line);
  static bool LoadStringField(const QString& line, const StringFieldMap& map);
  static bool LoadByteField(const QString& line, const ByteFieldMap& map);
  static bool LoadFlagField(const QString& line, const ByteFieldMap& map);
  static bool LoadShortField(const QString& line, const ShortFieldMap& map);
  static bool LoadCharField(const QString& line, const CharFieldMap& map);
  // Items each ended by ",": a line of fewer items than the array holds, or
  // whose last item has no comma after it (so is not taken), is named as
  // read in part unless the field takes such lines by design.
  static bool LoadStringArrayField(const QString& line, const StringArrayFieldMap& map,
                                   ShortLines shortLines = ShortLines::Named);
  // count 0 means the array's size (low 8 bits); one line stores at most 255 elements.
  static bool LoadByteArrayField(const QString& line, const ByteArrayFieldMap& map, std::uint8_t count,
                                 bool allowFewer, bool allowMore, ShortLines shortLines = ShortLines::Named);
  static bool LoadUIntArrayField(const QString& line, const UIntArrayFieldMap& map, std::uint8_t count,
                                 bool allowFewer, bool allowMore, ShortLines shortLines = ShortLines::Named);
  static bool LoadWordArrayField(const QString& line, const WordArrayFieldMap& map, std::uint8_t count,
                                 bool allowFewer, bool allowMore, ShortLines shortLines = ShortLines::Named);
  // Reads one decimal integer as "%d" does (leading blanks skipped, trailing
  // text ignored) from position pos on. False when there is none or it does
  // not fit 32 bits (signed or unsigned).
  static bool ScanInteger(const QString& text, qsizetype pos, std::int64_t& value);
  // One saved entry that must be a whole number: blanks around it allowed,
  // nothing else ("2.08", "5x" and a blank entry are not). `bits` is the
  // width of the field. The program writes its 8- and 16-bit fields without
  // sign: such a field takes 0 to its top, and -1, which reads as the top
  // (a "none" kept in a wider member and written with its sign); any other
  // negative number is no value it can hold. A 32-bit field takes its signed
  // and its unsigned range. False when the entry is no such number.
  static bool ReadWholeEntry(QStringView entry, int bits, std::int64_t& value);
  // The same for a field the program writes with its sign (a 16-bit short):
  // its signed range alone.
  static bool ReadSignedEntry(QStringView entry, int bits, std::int64_t& value);
  // The value of a one-number line from position `from` on, read as one
  // entry (a comma after it, as array lines end, allowed).
  static bool ReadWholeValue(const QString& line, qsizetype from, int bits, std::int64_t& value);
  static bool ReadSignedValue(const QString& line, qsizetype from, int bits, std::int64_t& value);

  // ---- values a configuration's load could not read
  // A line of a known field whose value is not what the field holds (a
  // number that is not whole or does not fit) is noted in the record of the
  // load that runs (UnreadLineLog::Active(), the document's while it loads);
  // outside a load nothing is noted. The whole value of a one-value line:
  static void NoteUnreadValue(const QString& line);
  // Entries of a list line (places 1 first, and the texts found there).
  static void NoteUnreadEntries(const QString& line, const QString& key, const QList<int>& places,
                                const QStringList& texts, bool listKept = false);
  // A list line that ends before the program's last entry for its field: the
  // entries it gives were read, the others keep their values. `found` is what
  // of the line was not taken (an item with no comma after it), else empty.
  static void NoteShortLine(const QString& line, const QString& key, const QStringList& found = {});
  // A line that is no field its section reads: left out.
  static void NoteUnknownLine(const QString& line);
  // A line the file format has the load pass over (a place out of range):
  // not named, and no field it gives counts as given.
  static void PassOver();
  // A list line whose items each end with "," (what follows the last comma,
  // when not blank, is one more): named as read in part when it holds fewer
  // than `written`, the number the program writes for its field; a line of
  // exactly `writtenForOthers` (what it writes on the controllers that have
  // fewer, where the number hangs on the model) is whole.
  static void NoteIfShort(const QString& line, qsizetype written, qsizetype writtenForOthers = -1);

  // ---- value writers: each writes one line ended by a line feed
  enum class ElementStyle { Plain, BlankBefore };  // "%d," or " %d,"
  static void WriteStringField(TextLineFile& file, const QString& key, const QString& value);
  // Bytes, flags and shorts: the value taken without sign.
  static void WriteNumberField(TextLineFile& file, const QString& key, std::uint32_t value);
  static void WriteInt32Field(TextLineFile& file, const QString& key, std::int32_t value);
  static void WriteCharField(TextLineFile& file, const QString& key, char value);
  static void WriteStringArrayField(TextLineFile& file, const QString& key, const QStringList& items);
  static void WriteByteArrayField(TextLineFile& file, const QString& key, const ByteArray& array,
                                  ElementStyle style = ElementStyle::Plain);
  static void WriteWordArrayField(TextLineFile& file, const QString& key, const WordArray& array,
                                  ElementStyle style = ElementStyle::Plain);
  static void WriteUIntArrayField(TextLineFile& file, const QString& key, const UIntArray& array,
                                  ElementStyle style = ElementStyle::Plain);

  // ---- one-line form of multi-line texts: carriage return as character 6, line feed as 7
  static QString EscapeNewlines(const QString& text);
  static QString UnescapeNewlines(const QString& text);

  // ---- phase masks (bit n = phase n)
  // Removes bit `bit`: the bits above move down one place, bit 31 becomes 0.
  static void RemoveMaskBit(std::uint32_t* mask, std::uint8_t bit);
  // Inserts a 0 at `bit`: the bits from there move up one place, the old bit
  // 31 is lost. A bit of 32 or more leaves the mask unchanged.
  static void InsertMaskBit(std::uint32_t* mask, std::uint8_t bit);

  // ---- the shared print page
  // Appends BlankTrailingDots(text) to line lineNumber, growing the page as
  // needed. A negative line number raises the invalid-argument error.
  static void AddPrintLine(int lineNumber, const QString& text);
  // The run of "." directly before the first ";" (or the end) becomes blanks.
  static QString BlankTrailingDots(const QString& text);
  static QStringList& PrintPage();
};

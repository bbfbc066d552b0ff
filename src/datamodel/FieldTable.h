#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "foundation/TextLineFile.h"

// A data object's field table: one row for each line of its section, in the
// order Save writes them. The object binds every row to the member holding
// its value; the binding then reads the section's lines, writes them and adds
// them to the checksum, so that Load, Save and CalculateCrc cannot disagree.

// How a field is stored, read and written.
enum class FieldKind {
  Flag,       // one byte, 0 or 1; read as Byte
  Byte,       // one byte; a 32-bit member keeps the byte read and is written signed
  Short,      // 16 bits, written signed
  Number,     // read as text and converted by StoreLoadedNumbers once the whole section is read:
              // a value that is no number is taken and changes nothing; written signed from a
              // 32-bit member, else unsigned
  Char,       // one character; a value that begins with a number is stored as that number
  Text,       // the rest of the line
  ByteArray,  // " n," entries, at most kMaxEntriesPerLine on a line, fewer taken
  TextList,   // "a,b," items; the object reads them with its own parser (TextLists())
};

// When and how CalculateCrc adds a field.
enum class FieldCrc {
  // As stored: a byte (the low byte of a 32-bit member), a 16-bit word, a
  // text, a character; each entry of an array, each item of a list.
  Always,
  // Only when it differs from its default; an entry or item only when it
  // differs from the row's default. These fields joined the section after
  // files had been written, and those files keep their checksum.
  IfChanged,
  // The same, a byte added as a 16-bit word, a 32-bit member as its low 16 bits.
  AlwaysAsWord,
  IfChangedAsWord,
  Never,
};

// A row's default: a number, or a text (texts without one start empty). The
// default of an array or a list is that of each of its entries.
struct FieldDefault {
  constexpr FieldDefault(int value = 0) : number(value) {}
  constexpr FieldDefault(const char16_t* value) : text(value) {}
  int number = 0;
  const char16_t* text = nullptr;
};

struct FieldDef {
  const char16_t* key;
  FieldKind kind;
  FieldDefault initial;
  FieldCrc crc;
  // Where an object that keeps one array of values a kind holds this row's
  // value: the index into the array of its kind.
  int slot = 0;
};

// The member that holds a row's value.
using FieldValue =
    std::variant<std::uint8_t*, std::uint16_t*, std::int32_t*, char*, QString*, ByteArray*, QStringList*>;

// An object's rows bound to its members. Row n is the n-th row bound; rows are
// kept by address, so bind the rows of a static table. Arrays and lists are
// sized by the object before it binds them.
class FieldBinding {
 public:
  // A line of an array holds at most this many entries (one a phase, stage or stream).
  static constexpr std::uint8_t kMaxEntriesPerLine = 32;

  // Binds the row and gives the value the row's default.
  void Bind(const FieldDef& row, FieldValue value);
  // Binds a value that several objects share, leaving it as it stands.
  void BindShared(const FieldDef& row, FieldValue value);

  // One line of the section body: true when a row took it (a list row never:
  // the object offers the line to its own parser with TextLists()).
  bool LoadLine(const QString& line);
  const StringArrayFieldMap& TextLists() const { return m_textLists; }
  // Number rows: forgets the texts read before a load; converts them after it.
  void ClearLoadedNumbers();
  void StoreLoadedNumbers();

  void Write(TextLineFile& out, std::size_t row) const;
  void WriteAll(TextLineFile& out) const;

  void AddToCrc(std::uint8_t* crc, std::size_t row) const;
  void AddAllToCrc(std::uint8_t* crc) const;
  // The rows in the order given (a row may come more than once).
  void AddToCrc(std::uint8_t* crc, std::span<const int> rows) const;

 private:
  struct Bound {
    const FieldDef* def;
    FieldValue value;
    QString key;
    QString loadedNumber;  // Number rows: the text read
  };
  void Add(const FieldDef& row, FieldValue value);
  void SetDefault(const Bound& row);
  // A byte or flag row bound to a 32-bit member: saved and counted as its low byte.
  static bool IsByteHeldWider(const Bound& row) {
    return (row.def->kind == FieldKind::Byte || row.def->kind == FieldKind::Flag) &&
           std::holds_alternative<std::int32_t*>(row.value);
  }

  std::vector<Bound> m_rows;
  QHash<QString, std::size_t> m_rowOfKey;
  ByteArrayFieldMap m_arrays;
  StringArrayFieldMap m_textLists;
};

#pragma once

#include <QString>
#include <set>

#include "datamodel/ConfigItem.h"

class QIODevice;

// The defaults file (.QDF) of a translation: keyed records that give the
// translators default values for an item id, and fixed-data records of raw
// bytes, words or 32-bit values that the translation writes over finished
// items. The file lies in the working folder; the site data names it
// ("standard.QDF" unless it says otherwise). It is read once, when the
// instance is made; deleting the instance at the end of a translation makes
// the next one read it afresh.
//
// The file holds one token per line: leading white space is skipped and the
// token ends before the first ";" or blank (a tab does not end it). The keyed
// section comes first: records of id, count and values, each opened and
// closed by a "*" line. After "[FixedData]" every record is opened by a "*"
// line: "[BYTE]", "[WORD]" or "[LONG]", item id, byte offset, count, values
// (decimal, or "x" and hexadecimal digits).
class CTDefaults {
 public:
  // The marker that ends a keyed record in the keyed list (the code of "*").
  static constexpr std::uint32_t kRecordMarker = 42;
  // Fixed-data record types.
  enum FixedType : std::uint32_t { kFixedBytes = 0, kFixedWords = 1, kFixedLongs = 2 };
  // The characters of a line that make its token; the rest is passed over.
  static constexpr int kMaxLineCharacters = 254;

  // The instance, reading the defaults file when it is made; null only when
  // memory runs out.
  static CTDefaults* GetInstance();
  static void DeleteInstance();

  // The keyed record of the item: its values cut to their low 8 / 16 bits.
  // False, with an empty array, when the file has none.
  bool GetDefaultBytes(unsigned itemId, ByteArray& values) const;
  bool GetDefaultWords(unsigned itemId, WordArray& values) const;
  // The next fixed-data record: type, item id, offset, count and the count
  // values. True when no records are left (the array stays empty); false
  // when a record was given, or when a record that runs past the end of the
  // list was reported as an error (reading ends there).
  bool GetNextFixedRecord(UIntArray& record);

  // The full name of the defaults file: the working folder and the file part
  // of the site data's "DefaultsFile:" (after its last "/" or "\"); empty
  // when that part is empty or "..".
  static QString DefaultsFilePath();
  // Reads a defaults file from an open device, replacing whatever was read
  // before. A line whose token cannot be read adds error 41543 to the
  // translation's error text with the line's number and first characters;
  // past the first ten lines of one cause, one line counts the rest.
  static void ReadFrom(QIODevice& device);
  // True when the last read found no defaults file: its error names the file
  // and the folder it belongs in, so a translator that finds no record for
  // its item then adds no error of its own that would only repeat it.
  static bool IsFileMissing();
  // The keyed records as read: id, count, values and 42 for each.
  static const UIntArray& GetKeyedList();
  // The item ids whose keyed record a translator asked for since the file was
  // last read, found or not: what a defaults file must hold for this
  // configuration.
  static const std::set<unsigned>& ItemsAsked();

  virtual ~CTDefaults();

 private:
  CTDefaults();
  CTDefaults(const CTDefaults&) = delete;
  CTDefaults& operator=(const CTDefaults&) = delete;

  static void ReadFile();
  template <class Array>
  bool GetDefaults(unsigned itemId, Array& values) const;

  static inline CTDefaults* s_instance = nullptr;
};

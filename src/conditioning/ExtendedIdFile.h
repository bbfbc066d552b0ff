#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "conditioning/ConditioningFirmware.h"

class QIODevice;

// The three words by which conditioning code reads an extended identifier, and
// the firmware that has it.
struct ExtendedIdentifier {
  std::int32_t selector = -1;
  std::int32_t index = -1;  // already adjusted for the controller's byte order
  std::int32_t mask = -1;
  FirmwareRange firmware;
};

// The extended-identifier file "EXT_IDDursa.TXT" in the working folder: operand
// names beyond the operand table, supplied with the program and only ever read.
//
// A data line holds, separated by blanks, tabs or line ends: the name, then in
// hexadecimal the mask, selector, index and order mask, then in decimal the
// firmware part and issue from which the identifier exists and, only on a line
// longer than 36 characters, the part and issue from which it is withdrawn.
// Empty lines and lines that begin with white space are ignored.
//
// Every lookup reads the file from its start; nothing is cached.
class CCExtendedIdFile {
 public:
  // Positions 8 and 9 are read only from a line longer than this.
  static constexpr int kShortestWithdrawnLine = 36;

  static QString FileName();
  // The file in the working folder (CDToolOptions::GetWorkingPath).
  static QString DefaultPath();

  explicit CCExtendedIdFile(QString path) : m_path(std::move(path)) {}
  const QString& Path() const { return m_path; }

  // True when the file can be opened for reading.
  bool CanOpen() const;
  // Searches the file for the first data line of exactly this name
  // (case-sensitive) and fills *found from it. The index is XORed with the
  // line's order mask unless the Intel layout applies. False when no line
  // matches or the file cannot be read.
  bool Find(QStringView name, bool intelLayout, ExtendedIdentifier* found) const;
  // The same over an open device.
  static bool FindIn(QIODevice& device, QStringView name, bool intelLayout, ExtendedIdentifier* found);

  // One line without its line end: true when it is a data line of this name,
  // with its values in *found. A value that is missing or not a number, or
  // that overflows 32 bits, reads as 0.
  static bool ReadLine(QStringView line, QStringView name, bool intelLayout, ExtendedIdentifier* found);
  // A number as the runtime's conversion reads it from the start of the text:
  // an optional sign, for base 16 an optional "0x", then the digits up to the
  // first that is not one. No digits, or a value beyond 32 bits, gives 0.
  static std::int32_t ReadNumber(QStringView text, int base);

 private:
  QString m_path;
};

#pragma once

#include <QByteArray>
#include <QString>

// Small text functions of the document that the forms, the build and the
// controller link share.

// Reads one integer as "%d" does (blanks skipped, optional sign) from pos on
// and moves pos past it. False, pos unchanged, when there is none or it does
// not fit an int. digits, when given, receives the number of digits read.
bool ScanDecimalInteger(const QString& text, qsizetype& pos, long long& value, int* digits = nullptr);

// The title of a PROM item id from the string table; ids without a title give
// "Unknown Item ID (n)".
QString GetItemIdDescription(unsigned id);

// The text in the ANSI code page of the user-interface language, terminated,
// in a buffer of at least minimumLength + 1 bytes (the terminator included in
// the size, not in the text). An empty or unconvertible text gives an empty,
// zero-filled buffer of minimumLength + 1 bytes.
QByteArray WideToAnsiAlloc(const QString& text, int minimumLength);
// Converts into the caller's buffer: at most size - 1 bytes, always
// terminated (empty when nothing converts). Returns the buffer.
char* WideToAnsi(const QString& text, char* buffer, int size);

// True when every character is 32 to 126, or CR/LF when line breaks are
// allowed, or a tab when tabs are allowed.
bool IsPrintableAscii(const QString& text, bool allowLineBreaks, bool allowTab);
// True when the text is empty or holds none of the characters of the set.
bool ContainsNoneOf(const QString& text, const QString& set);

// The file-dialog filter that shows every file ("All Files (*)").
QString GetAllFilesFilter();

// Results of ValidateDecimalTime.
enum DecimalTimeCheck {
  kDecimalTimeValid = 0,
  kDecimalTimeOutOfRange = 1,
  kDecimalTimeNotEvenTenths = 2,  // not a multiple of 0.2
  kDecimalTimeMalformed = 3,
};

// Checks a decimal time typed by the user against the decimal texts minimum
// and maximum and normalises it in place (".4" becomes "0.4", "32" becomes
// "32.0", and with two decimals allowed "1.5" becomes "1.50").
int ValidateDecimalTime(QString& text, const QString& minimum, const QString& maximum, bool evenTenths,
                        int decimals);

// True when the decimal b is not greater than the decimal a, that is a >= b;
// false when either text is empty or holds no number.
bool IsDecimalNotLess(const QString& a, const QString& b);

// The part number of a firmware type text: the three characters after "KX",
// or else the first five characters, read as a decimal number.
bool ParseFirmwarePartNumber(const QString& text, int* number);

/*
 * Reads numbers out of text, converts text to code-page bytes, checks characters and looks up
 * titles in the string table. One integer scanner underlies the number reading: ReadDecimal calls
 * it for each side of the point, and the firmware part number goes through it too.
 * ValidateDecimalTime and IsDecimalNotLess read their texts with ReadDecimal and order them with
 * CompareDecimals. Both WideToAnsi functions take their bytes from ToAnsi, so they agree on what
 * converts.
 */
#include "datamodel/ConfigDocText.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"

namespace {

// PROM item ids with a title, and where their titles sit in the string table.
struct ItemTitleRun {
  unsigned first;
  unsigned last;
  int stringOffset;  // string number = id + offset
};
// Both ends of a run are inclusive. The offsets differ because the ids have gaps: 37 gives string
// 40681 and 41 gives 40682.
constexpr ItemTitleRun kItemTitleRuns[] = {
    {1, 1, 40676},    {35, 37, 40644},   {41, 41, 40641},   {43, 43, 40640},
    {46, 891, 40638}, {892, 950, 41419}, {951, 999, 41474},
};
constexpr int kUnknownItemId = 40676;  // "Unknown Item ID (%d)"
constexpr int kAllFiles = 42485;       // "All Files"

bool IsScanBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Moves pos only on success; value may already be written when an out-of-range number returns
// false, so use it only on true.
bool ScanInt(const QString& text, qsizetype& pos, long long& value, int& digits) {
  qsizetype i = pos;
  while (i < text.size() && IsScanBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long magnitude = 0;
  digits = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    magnitude = magnitude * 10 + (text[i].unicode() - u'0');
    // Stopping here keeps the magnitude far from overflowing. 2147483648 itself passes, since with
    // a minus sign it is the lowest int; the check after the sign is applied refuses it when
    // positive.
    if (magnitude > std::numeric_limits<int>::max() + 1LL) return false;
    ++digits;
    ++i;
  }
  if (digits == 0) return false;
  value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) return false;
  pos = i;
  return true;
}

// A text read with the format "%d.%d".
struct Decimal {
  int count = 0;  // how many of the two numbers were read
  long long whole = 0;
  long long fraction = 0;
  int fractionDigits = 0;
  // Stays 0 unless both numbers were read.
  qsizetype end = 0;  // where the reading stopped
};

Decimal ReadDecimal(const QString& text) {
  Decimal d;
  qsizetype pos = 0;
  int digits = 0;
  if (!ScanInt(text, pos, d.whole, digits)) return d;
  d.count = 1;
  if (pos >= text.size() || text[pos] != u'.') return d;
  ++pos;
  if (!ScanInt(text, pos, d.fraction, d.fractionDigits)) return d;
  d.count = 2;
  d.end = pos;
  return d;
}

long long PowerOfTen(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Compares two decimals by value: the fractions are scaled to the same number
// of digits, so "1.5" is greater than "1.25". Returns <0, 0 or >0.
int CompareDecimals(const Decimal& a, const Decimal& b) {
  if (a.whole != b.whole) return a.whole < b.whole ? -1 : 1;
  // A fraction scaled to at most 18 digits stays below 10^18 and fits a long long. For 1.5 against
  // 1.25 the common length is 2, so 50 is compared with 25.
  const int digits = std::min(18, std::max(a.fractionDigits, b.fractionDigits));
  const long long fa = a.fraction * PowerOfTen(std::max(0, digits - a.fractionDigits));
  const long long fb = b.fraction * PowerOfTen(std::max(0, digits - b.fractionDigits));
  return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

QByteArray ToAnsi(const QString& text) {
  // The code page of plain text files: Western European, or simplified
  // Chinese when that is the user-interface language.
  QStringEncoder encoder(PlainTextFile::PlainCodePage() == 936 ? "GBK" : "windows-1252");
  if (!encoder.isValid()) encoder = QStringEncoder(QStringConverter::Latin1);
  QByteArray bytes = encoder.encode(text);
  // An error drops the whole text, so callers never get a partial conversion.
  if (encoder.hasError()) return {};
  return bytes;
}

}  // namespace

bool ScanDecimalInteger(const QString& text, qsizetype& pos, long long& value, int* digits) {
  int count = 0;
  const bool read = ScanInt(text, pos, value, count);
  if (digits != nullptr) *digits = count;
  return read;
}

QString GetItemIdDescription(unsigned id) {
  for (const ItemTitleRun& run : kItemTitleRuns) {
    if (id >= run.first && id <= run.last) return LoadText(static_cast<int>(id) + run.stringOffset);
  }
  return StringTable::Instance().Format(kUnknownItemId, {static_cast<long long>(id)});
}

QByteArray WideToAnsiAlloc(const QString& text, int minimumLength) {
  const int minimum = std::max(0, minimumLength);
  QByteArray bytes = ToAnsi(text);
  // The larger length wins, plus one for the terminator: 3 bytes with a minimum of 10 give 11, 5
  // bytes with a minimum of 2 give 6.
  const qsizetype size = std::max<qsizetype>(minimum, bytes.size()) + 1;
  bytes.resize(size, '\0');
  return bytes;
}

char* WideToAnsi(const QString& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return buffer;
  const QByteArray bytes = ToAnsi(text);
  // The cut counts bytes, not characters, and leaves room for the terminator.
  const qsizetype n = std::min<qsizetype>(bytes.size(), size - 1);
  std::memcpy(buffer, bytes.constData(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return buffer;
}

bool IsPrintableAscii(const QString& text, bool allowLineBreaks, bool allowTab) {
  return std::all_of(text.begin(), text.end(), [&](QChar c) {
    const char16_t u = c.unicode();
    if (u >= 32 && u <= 126) return true;
    if (allowLineBreaks && (u == u'\r' || u == u'\n')) return true;
    return allowTab && u == u'\t';
  });
}

bool ContainsNoneOf(const QString& text, const QString& set) {
  return std::none_of(text.begin(), text.end(), [&](QChar c) { return set.contains(c); });
}

QString GetAllFilesFilter() {
  // Loaded on the first call and kept for the rest of the run.
  static const QString filter = LoadText(kAllFiles) + QStringLiteral(" (*)");
  return filter;
}

// The text is normalised before it is judged, so it can come back changed even with an error
// result: "32" against a maximum of "30" becomes "32.0" and is out of range.
int ValidateDecimalTime(QString& text, const QString& minimum, const QString& maximum, bool evenTenths,
                        int decimals) {
  qsizetype blanks = 0;
  while (blanks < text.size() && text[blanks] == u' ') ++blanks;
  text.remove(0, blanks);
  if (text.isEmpty()) return kDecimalTimeMalformed;
  if (text.startsWith(u'.')) text.prepend(u'0');
  if (!text.contains(u'.')) text.append(QStringLiteral(".0"));

  // The whole text must be the time: "1.5.3" is no time, though "%d.%d" reads 1.5 from it.
  const Decimal value = ReadDecimal(text);
  // "5." fails here: it has a point, so no ".0" was added, and only one number is read.
  if (value.count < 2 || value.end != text.size()) return kDecimalTimeMalformed;
  const qsizetype decimalsPresent = text.size() - text.lastIndexOf(u'.') - 1;
  if (decimalsPresent > decimals) return kDecimalTimeMalformed;
  if (decimals == 2 && decimalsPresent == 1) text.append(u'0');

  // Both limits are inclusive. A limit without a point, such as "30", compares as 30.0.
  if (CompareDecimals(value, ReadDecimal(maximum)) > 0 || CompareDecimals(value, ReadDecimal(minimum)) < 0) {
    return kDecimalTimeOutOfRange;
  }
  if (evenTenths && (value.fraction % 2 != 0 || value.fraction > 8 || value.fraction < 0)) {
    return kDecimalTimeNotEvenTenths;
  }
  return kDecimalTimeValid;
}

// Unlike ValidateDecimalTime, a whole number alone is enough and text after the number is ignored.
bool IsDecimalNotLess(const QString& a, const QString& b) {
  auto read = [](QString text) {
    if (text.startsWith(u'.')) text.prepend(u'0');
    return ReadDecimal(text);
  };
  if (a.isEmpty() || b.isEmpty()) return false;
  const Decimal da = read(a);
  const Decimal db = read(b);
  if (da.count == 0 || db.count == 0) return false;
  return CompareDecimals(db, da) <= 0;
}

bool ParseFirmwarePartNumber(const QString& text, int* number) {
  if (text.isEmpty() || number == nullptr) return false;
  const qsizetype kx = text.indexOf(QStringLiteral("KX"));
  // "KX045C" gives "045" and so 45. When "KX" is present but no number follows, the first five
  // characters are not tried.
  const QString digits = kx >= 0 ? text.mid(kx + 2, 3) : text.left(5);
  qsizetype pos = 0;
  long long value = 0;
  int count = 0;
  if (!ScanInt(digits, pos, value, count)) return false;
  *number = static_cast<int>(value);
  return true;
}

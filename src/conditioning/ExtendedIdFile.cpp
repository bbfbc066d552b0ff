#include "conditioning/ExtendedIdFile.h"

#include <QFile>
#include <limits>

#include "foundation/FileError.h"
#include "foundation/PlainTextFile.h"
#include "foundation/ToolOptions.h"

namespace {

// Reads the file line by line; a physical line longer than the file class
// delivers at once comes as its first part, the rest is passed over.
class ExtendedIdLines : public PlainTextFile {
 public:
  // The next line without its line end; false at the end of the file.
  bool Next(QString& line) {
    RunEnd end = ReadLineRun(line);
    if (end == RunEnd::EndOfFile && line.isEmpty()) return false;
    QString rest;
    while ((end == RunEnd::Full || end == RunEnd::Refused) && !AtEndOfFile()) end = ReadLineRun(rest);
    return true;
  }
};

bool IsValueSeparator(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Takes the next value of the line from *at on; empty when none is left.
QStringView NextValue(QStringView line, qsizetype* at) {
  qsizetype i = *at;
  while (i < line.size() && IsValueSeparator(line[i])) ++i;
  const qsizetype start = i;
  while (i < line.size() && !IsValueSeparator(line[i])) ++i;
  *at = i;
  return line.mid(start, i - start);
}

int DigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'z') return u - u'a' + 10;
  if (u >= u'A' && u <= u'Z') return u - u'A' + 10;
  return 99;
}

}  // namespace

QString CCExtendedIdFile::FileName() { return QStringLiteral("EXT_IDDursa.TXT"); }

QString CCExtendedIdFile::DefaultPath() {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  return options ? options->GetWorkingPath() + FileName() : FileName();
}

bool CCExtendedIdFile::CanOpen() const {
  QFile file(m_path);
  return file.open(QIODevice::ReadOnly);
}

bool CCExtendedIdFile::Find(QStringView name, bool intelLayout, ExtendedIdentifier* found) const {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return FindIn(file, name, intelLayout, found);
}

bool CCExtendedIdFile::FindIn(QIODevice& device, QStringView name, bool intelLayout,
                              ExtendedIdentifier* found) {
  ExtendedIdLines lines;
  if (!lines.OpenDevice(&device, PlainTextFile::modeRead)) return false;
  try {
    QString line;
    while (lines.Next(line))
      if (ReadLine(line, name, intelLayout, found)) return true;
  } catch (const FileError&) {
    // A file that cannot be read further holds no more identifiers.
  }
  return false;
}

bool CCExtendedIdFile::ReadLine(QStringView line, QStringView name, bool intelLayout,
                                ExtendedIdentifier* found) {
  if (line.isEmpty() || line[0].isSpace()) return false;
  qsizetype at = 0;
  if (NextValue(line, &at) != name) return false;
  ExtendedIdentifier id;
  id.mask = ReadNumber(NextValue(line, &at), 16);
  id.selector = ReadNumber(NextValue(line, &at), 16);
  id.index = ReadNumber(NextValue(line, &at), 16);
  const std::int32_t orderMask = ReadNumber(NextValue(line, &at), 16);
  id.firmware.part = ReadNumber(NextValue(line, &at), 10);
  id.firmware.issue = ReadNumber(NextValue(line, &at), 10);
  if (line.size() > kShortestWithdrawnLine) {
    id.firmware.withdrawnPart = ReadNumber(NextValue(line, &at), 10);
    id.firmware.withdrawnIssue = ReadNumber(NextValue(line, &at), 10);
  }
  if (!intelLayout) id.index ^= orderMask;
  if (found) *found = id;
  return true;
}

std::int32_t CCExtendedIdFile::ReadNumber(QStringView text, int base) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (base == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
      i + 2 < text.size() && DigitValue(text[i + 2]) < 16)
    i += 2;
  // Accumulated as a negative number, so that the lowest 32-bit value fits.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= base) break;
    value = value * base - digit;
    if (value < kLowest) return 0;
  }
  if (!negative) {
    if (-value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(-value);
  }
  return static_cast<std::int32_t>(value);
}

#include "translation/Defaults.h"

#include <QFile>
#include <array>
#include <limits>
#include <new>
#include <set>

#include "datamodel/SiteData.h"
#include "foundation/FileError.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "translation/Translate.h"

namespace {

constexpr int kErrorReadingDefaults = 41543;  // "Error reading information from default PROM data file"
constexpr int kNoDefaultsFile = 41565;        // "Default file %s does not exist"
// "The defaults file holds more records than a translation reads: it was read up to line %s."
constexpr int kDefaultsTooLarge = 93065;
// "%s, at line %s of the defaults file: \"%s\""
constexpr int kDefaultsLineError = 93081;
// "%s further lines of the defaults file could not be read for the same reason as line %s."
constexpr int kDefaultsLinesLeftOut = 93082;

// No item holds more than 65535 bytes, so no record counts more values.
constexpr std::uint32_t kMaxRecordCount = 0xFFFF;
// Filling records up never takes a list past this many entries (16 MiB).
constexpr std::size_t kMaxListEntries = std::size_t{1} << 22;
// The fixed-data parser waiting for the "*" that opens a record.
constexpr int kAwaitingRecord = 255;

const QString kFixedDataToken = QStringLiteral("[FixedData]");

// Why a line of the defaults file could not be read.
enum class Malformed {
  kNotANumber,      // a number was due
  kCountTooLarge,   // a record counts more values than an item holds
  kTooManyValues,   // a record closed with more values than its count
  kHeaderCutShort,  // a fixed-data record's header ended by the next "*"
  kBadType,         // no "[BYTE]", "[WORD]" or "[LONG]"
  kOutsideRecord,   // fixed data before a "*" opened a record
  kCauses
};

// The errors of one reading: each line that cannot be read is named by its
// number and its text, the first kListedPerCause of each cause; the others
// are counted, one line per cause at the end (Finish), so that a file of
// garbage gives a few lines that say where it fails, not thousands alike.
class MalformedLines {
 public:
  static constexpr int kListedPerCause = 10;
  // The first characters of a line that its error quotes.
  static constexpr qsizetype kQuotedCharacters = 60;

  void SetLine(std::uint64_t number, const QString& line) {
    m_number = number;
    m_line = &line;
  }

  void Report(Malformed cause) {
    Cause& c = m_causes[static_cast<std::size_t>(cause)];
    if (c.listed == kListedPerCause) {
      ++c.more;
      return;
    }
    if (c.listed++ == 0) c.firstLine = m_number;
    CTTranslate::AddErrorText(StringTable::Instance().Format(
        kDefaultsLineError, {LoadText(kErrorReadingDefaults), QString::number(m_number), Quoted()}));
  }

  void Finish() const {
    for (const Cause& c : m_causes)
      if (c.more != 0)
        CTTranslate::AddErrorText(StringTable::Instance().Format(
            kDefaultsLinesLeftOut, {QString::number(c.more), QString::number(c.firstLine)}));
  }

 private:
  struct Cause {
    int listed = 0;
    std::uint64_t firstLine = 0;
    std::uint64_t more = 0;
  };

  // The line as the error quotes it: its first characters without the line
  // end, control characters as blanks, and the configuration file's
  // end-of-object marker broken up so that the stored report keeps the line.
  QString Quoted() const {
    if (!m_line) return {};
    QString text = m_line->left(kQuotedCharacters);
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
    for (QChar& c : text)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    text.replace(QStringLiteral("**EOO"), QStringLiteral("** EOO"));
    return text;
  }

  std::uint64_t m_number = 0;
  const QString* m_line = nullptr;
  std::array<Cause, static_cast<std::size_t>(Malformed::kCauses)> m_causes{};
};

// A list has reached its cap: the reading stops there (ReadFrom).
bool& ListFull() {
  static bool full = false;
  return full;
}

// A whole token as a decimal number ("-" or "+" allowed) that fits 32 bits,
// signed or unsigned; stored as its 32-bit pattern.
bool ReadDecimal(const QString& token, std::uint32_t& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == u'-' || token[i] == u'+')) negative = token[i++] == u'-';
  if (i == token.size()) return false;
  long long number = 0;
  for (; i < token.size(); ++i) {
    const char16_t c = token[i].unicode();
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
    if (number > std::numeric_limits<std::uint32_t>::max()) return false;
  }
  if (negative) {
    if (number > -static_cast<long long>(std::numeric_limits<std::int32_t>::min())) return false;
    number = -number;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "x" followed by one to eight hexadecimal digits.
bool ReadHex(const QString& token, std::uint32_t& value) {
  if (token.size() < 2 || (token[0] != u'x' && token[0] != u'X')) return false;
  unsigned long long number = 0;
  for (qsizetype i = 1; i < token.size(); ++i) {
    const int digit = HexDigit(token[i].unicode());
    if (digit < 0) return false;
    number = number * 16 + static_cast<unsigned>(digit);
    if (number > std::numeric_limits<std::uint32_t>::max()) return false;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

// Closes a record whose values start at valuesStart: more values than its
// count is an error and the surplus is dropped, so that the records after it
// stay in step; fewer are filled up with copies of the last value read.
void CloseValues(MalformedLines& errors, UIntArray& list, std::size_t valuesStart, std::uint32_t count,
                 std::size_t valuesRead, std::uint32_t lastValue) {
  if (valuesRead > count) {
    errors.Report(Malformed::kTooManyValues);
    list.resize(valuesStart + count);
    return;
  }
  if (list.size() + (count - valuesRead) > kMaxListEntries) {
    list.resize(valuesStart + valuesRead);
    ListFull() = true;
    return;
  }
  list.insert(list.end(), count - valuesRead, lastValue);
}

// The keyed section: id, count, values, each record ended by "*".
class KeyedParser {
 public:
  KeyedParser(UIntArray& list, MalformedLines& errors) : m_list(list), m_errors(errors) {}

  void Take(const QString& token) {
    if (token.contains(u'*')) {
      Close();
      return;
    }
    std::uint32_t value = 0;
    if (!ReadDecimal(token, value)) {
      m_errors.Report(Malformed::kNotANumber);
      return;
    }
    if (m_id == 0) {
      // An id or count of 0 counts as not given: the next number takes its place.
      if (value == 0) return;
      m_id = value;
      m_list.push_back(value);
    } else if (m_count == 0) {
      if (value == 0) return;
      if (value > kMaxRecordCount) {
        m_errors.Report(Malformed::kCountTooLarge);
        return;
      }
      m_count = value;
      m_list.push_back(value);
      m_valuesStart = m_list.size();
    } else {
      if (m_list.size() >= kMaxListEntries) {
        ListFull() = true;
        return;
      }
      m_list.push_back(value);
      m_lastValue = value;
      ++m_valuesRead;
    }
  }

 private:
  void Close() {
    if (m_count != 0) CloseValues(m_errors, m_list, m_valuesStart, m_count, m_valuesRead, m_lastValue);
    m_list.push_back(CTDefaults::kRecordMarker);
    m_id = 0;
    m_count = 0;
    m_valuesRead = 0;
    m_lastValue = 0;
  }

  UIntArray& m_list;
  MalformedLines& m_errors;
  std::uint32_t m_id = 0;
  std::uint32_t m_count = 0;
  std::size_t m_valuesStart = 0;
  std::size_t m_valuesRead = 0;
  std::uint32_t m_lastValue = 0;
};

// The fixed-data section, a state from 0 to 5: 0 the "*" that opens a record,
// 1 its type, 2 to 4 item id, offset and count, 5 the values.
class FixedParser {
 public:
  FixedParser(UIntArray& list, MalformedLines& errors) : m_list(list), m_errors(errors) {}

  void Take(const QString& token) {
    if (token.contains(u'*')) {
      OpenRecord();
      return;
    }
    switch (m_state) {
      case 1: TakeType(token); return;
      case 2:
      case 3:
      case 4: TakeHeaderNumber(token); return;
      case 5: TakeValue(token); return;
      default: m_errors.Report(Malformed::kOutsideRecord); return;
    }
  }

 private:
  void OpenRecord() {
    if (m_state >= 2 && m_state <= 4) {
      // A header cut short would put the records after it out of step.
      m_errors.Report(Malformed::kHeaderCutShort);
      m_list.resize(m_recordStart);
    } else if (m_state == 5) {
      CloseValues(m_errors, m_list, m_valuesStart, m_count, m_valuesRead, m_lastValue);
    }
    m_count = 0;
    m_valuesRead = 0;
    m_lastValue = 0;
    m_recordStart = m_list.size();
    m_state = 1;
  }

  void TakeType(const QString& token) {
    const QString type = token.toUpper();
    std::uint32_t code = 0;
    if (type == u"[BYTE]") {
      code = CTDefaults::kFixedBytes;
    } else if (type == u"[WORD]") {
      code = CTDefaults::kFixedWords;
    } else if (type == u"[LONG]") {
      code = CTDefaults::kFixedLongs;
    } else {
      m_errors.Report(Malformed::kBadType);
      m_state = kAwaitingRecord;
      return;
    }
    m_list.push_back(code);
    m_state = 2;
  }

  void TakeHeaderNumber(const QString& token) {
    std::uint32_t value = 0;
    const bool number = ReadDecimal(token, value);
    if (!number || (m_state == 4 && value > kMaxRecordCount)) {
      m_errors.Report(number ? Malformed::kCountTooLarge : Malformed::kNotANumber);
      m_list.resize(m_recordStart);
      m_state = kAwaitingRecord;
      return;
    }
    m_list.push_back(value);
    if (m_state == 4) {
      m_count = value;
      m_valuesStart = m_list.size();
    }
    ++m_state;
  }

  void TakeValue(const QString& token) {
    std::uint32_t value = 0;
    if (m_list.size() >= kMaxListEntries) {
      ListFull() = true;
      return;
    }
    if (!ReadHex(token, value) && !ReadDecimal(token, value)) {
      m_errors.Report(Malformed::kNotANumber);
      return;
    }
    m_list.push_back(value);
    m_lastValue = value;
    ++m_valuesRead;
  }

  UIntArray& m_list;
  MalformedLines& m_errors;
  int m_state = kAwaitingRecord;
  std::size_t m_recordStart = 0;
  std::size_t m_valuesStart = 0;
  std::uint32_t m_count = 0;
  std::size_t m_valuesRead = 0;
  std::uint32_t m_lastValue = 0;
};

// What the file gave: the keyed list (id, count, values, 42 per record) and
// the fixed list (type, id, offset, count, values per record) with the read
// position of GetNextFixedRecord.
struct DefaultsStore {
  UIntArray keyed;
  UIntArray fixed;
  std::size_t fixedPosition = 0;
  bool fileMissing = false;
  std::set<unsigned> asked;

  void Clear() {
    keyed.clear();
    fixed.clear();
    fixedPosition = 0;
    fileMissing = false;
    asked.clear();
  }
};

DefaultsStore& Store() {
  static DefaultsStore store;
  return store;
}

// The file's lines; a line longer than the file class delivers at once comes
// as its first part, the rest is passed over.
class DefaultsLines : public PlainTextFile {
 public:
  bool Next(QString& line) {
    RunEnd end = ReadLineRun(line);
    if (end == RunEnd::EndOfFile && line.isEmpty()) return false;
    QString rest;
    while ((end == RunEnd::Full || end == RunEnd::Refused) && !AtEndOfFile()) end = ReadLineRun(rest);
    return true;
  }
};

// The first token of a line: at most 254 characters, leading white space
// skipped, ended before ";" or a blank.
QString TokenOf(const QString& line) {
  QStringView text = QStringView(line).left(CTDefaults::kMaxLineCharacters);
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  qsizetype end = start;
  while (end < text.size() && text[end] != u';' && text[end] != u' ') ++end;
  return text.mid(start, end - start).trimmed().toString();
}

// The file part of a name written with either separator.
QString FilePart(const QString& name) {
  const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  return name.mid(slash + 1);
}

QString WorkingFolder() {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  if (!options) {
    ShowDeveloperText(QStringLiteral("No DToolOptions object when in CTDefaults::CTDefaults"));
    return {};
  }
  return options->GetWorkingPath();
}

QString DefaultsFileName() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site ? site->GetDefaultsFile() : QStringLiteral("standard.QDF");
}

}  // namespace

CTDefaults* CTDefaults::GetInstance() {
  if (!s_instance) {
    try {
      s_instance = new CTDefaults();
    } catch (const std::bad_alloc&) {
      s_instance = nullptr;
    }
  }
  return s_instance;
}

void CTDefaults::DeleteInstance() {
  delete s_instance;
  s_instance = nullptr;
}

CTDefaults::CTDefaults() { ReadFile(); }

CTDefaults::~CTDefaults() = default;

QString CTDefaults::DefaultsFilePath() { return WorkingFolder() + FilePart(DefaultsFileName()); }

void CTDefaults::ReadFile() {
  Store().Clear();
  const QString part = FilePart(DefaultsFileName());
  const QString path = WorkingFolder() + part;
  QFile file(path);
  // The file part alone names the file, so that a configuration never sends
  // the build outside the working folder.
  if (part.isEmpty() || part == u".." || part == u"." || !file.open(QIODevice::ReadOnly)) {
    CTTranslate::AddErrorText(StringTable::Instance().Format(kNoDefaultsFile, {path}));
    Store().fileMissing = true;
    return;
  }
  ReadFrom(file);
}

void CTDefaults::ReadFrom(QIODevice& device) {
  DefaultsStore& store = Store();
  store.Clear();
  // Both parsers start afresh for every file: a file that ended in the middle
  // of a record leaves nothing behind for the next one.
  MalformedLines errors;
  KeyedParser keyed(store.keyed, errors);
  FixedParser fixed(store.fixed, errors);
  bool inFixedData = false;
  DefaultsLines lines;
  if (!lines.OpenDevice(&device, PlainTextFile::modeRead)) return;
  try {
    QString line;
    std::uint64_t lineNumber = 0;
    ListFull() = false;
    const auto full = [&store] {
      return ListFull() || store.keyed.size() >= kMaxListEntries || store.fixed.size() >= kMaxListEntries;
    };
    // A list at its cap takes nothing more: the reading stops there with one
    // line, rather than one error for every record after it.
    const auto reportCap = [](std::uint64_t lastLine) {
      CTTranslate::AddErrorText(
          StringTable::Instance().Format(kDefaultsTooLarge, {QString::number(lastLine)}));
    };
    bool stopped = false;
    while (lines.Next(line)) {
      ++lineNumber;
      if (full()) {
        reportCap(lineNumber - 1);
        stopped = true;
        break;
      }
      errors.SetLine(lineNumber, line);
      const QString token = TokenOf(line);
      if (token.isEmpty()) continue;
      if (token.contains(kFixedDataToken)) {
        inFixedData = true;
        continue;
      }
      if (inFixedData)
        fixed.Take(token);
      else
        keyed.Take(token);
    }
    if (!stopped && full()) reportCap(lineNumber);
  } catch (const FileError&) {
    // A file that cannot be read further holds no more records.
  }
  errors.Finish();
}

bool CTDefaults::IsFileMissing() { return Store().fileMissing; }

const UIntArray& CTDefaults::GetKeyedList() { return Store().keyed; }

const std::set<unsigned>& CTDefaults::ItemsAsked() { return Store().asked; }

template <class Array>
bool CTDefaults::GetDefaults(unsigned itemId, Array& values) const {
  using Value = typename Array::value_type;
  values.clear();
  Store().asked.insert(itemId);
  const UIntArray& list = Store().keyed;
  const std::size_t size = list.size();
  std::size_t i = 0;
  while (i < size) {
    if (list[i] != kRecordMarker) {
      ++i;
      continue;
    }
    // A record needs its id, count and a first value before the list's last entry.
    if (i + 3 >= size - 1) return false;
    const std::uint32_t count = list[i + 2];
    if (list[i + 1] == itemId) {
      // A record the file did not close may hold fewer values than its count.
      const std::size_t last = std::min<std::size_t>(size, i + 3 + std::size_t{count});
      for (std::size_t v = i + 3; v < last; ++v) values.push_back(static_cast<Value>(list[v]));
      return true;
    }
    i += 3 + std::size_t{count};
  }
  return false;
}

bool CTDefaults::GetDefaultBytes(unsigned itemId, ByteArray& values) const {
  return GetDefaults(itemId, values);
}

bool CTDefaults::GetDefaultWords(unsigned itemId, WordArray& values) const {
  return GetDefaults(itemId, values);
}

bool CTDefaults::GetNextFixedRecord(UIntArray& record) {
  record.clear();
  DefaultsStore& store = Store();
  const UIntArray& list = store.fixed;
  if (store.fixedPosition >= list.size()) return true;
  const std::size_t remaining = list.size() - store.fixedPosition;
  constexpr std::size_t kHeader = 4;
  if (remaining < kHeader || remaining - kHeader < list[store.fixedPosition + 3]) {
    CTTranslate::AddErrorText(LoadText(kErrorReadingDefaults));
    store.fixedPosition = list.size();
    return false;
  }
  const std::size_t end = store.fixedPosition + kHeader + list[store.fixedPosition + 3];
  record.assign(list.begin() + static_cast<std::ptrdiff_t>(store.fixedPosition),
                list.begin() + static_cast<std::ptrdiff_t>(end));
  store.fixedPosition = end;
  return false;
}

/*
 * Turns the lines of a configuration section into member values and back, and holds the checksum,
 * phase mask and print page helpers. LoadSection reads line by line and offers each to a callback,
 * which can use the Load...Field parsers: they cut off the key, look up the member in a map and
 * store the value through its pointer. SaveSection frames what the Write...Field functions emit,
 * in the form the parsers read. Text that cannot be read goes to the active UnreadLineLog, and
 * without one the Note functions do nothing. The print page is the one piece of mutable state kept
 * here between calls.
 */
#include "datamodel/ConfigItem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "datamodel/UnreadLines.h"
#include "foundation/DebugFlags.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// "Load failed to find match for (or failed to load) the following: "
constexpr int kUnmatchedLineText = 42049;
// One array line stores at most this many elements (the element counter is 8 bits).
constexpr int kMaxElementsPerLine = 255;

// A whole number, blanks around it, between bottom and top.
bool ReadWholeNumber(QStringView entry, std::int64_t bottom, std::int64_t top, std::int64_t& value) {
  // The caller's value is set only on success, so a refused entry leaves it as it was. A lone sign
  // or a blank entry is refused because no digit follows.
  entry = entry.trimmed();
  qsizetype pos = 0;
  const bool negative = !entry.isEmpty() && entry[0] == QLatin1Char('-');
  if (!entry.isEmpty() && (negative || entry[0] == QLatin1Char('+'))) ++pos;
  if (pos == entry.size()) return false;
  // The larger magnitude of the two bounds caps the digits while they are gathered. This stops a
  // very long digit string before the 64-bit number can overflow; the exact bounds are tested once
  // the sign is applied.
  const std::int64_t most = std::max(top, -bottom);
  std::int64_t number = 0;
  for (; pos < entry.size(); ++pos) {
    const char16_t c = entry[pos].unicode();
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    if (number > most + 1) return false;
  }
  number = negative ? -number : number;
  if (number > top || number < bottom) return false;
  value = number;
  return true;
}

// Drops one closing comma, so "5," gives "5", while "5,," gives "5,", which the number readers
// then refuse. The result is a view into line and must not outlive it.
QStringView ValueOf(const QString& line, qsizetype from) {
  QStringView text = QStringView(line).mid(from).trimmed();
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  return text;
}

const QChar kStoredCarriageReturn(6);
const QChar kStoredLineFeed(7);

// Space, or one of the characters 9 to 13 (tab to carriage return).
bool IsBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || (u >= '\t' && u <= '\r');
}

// The element lines are found by their key; the value is the rest of the line.
template <typename Member>
Member* FindMember(const QString& line, const QHash<QString, Member*>& map, QString& key) {
  // With an empty map the key is left unset, which does no harm as callers use it only after a
  // member is found. A line without ":" gives an empty key and so matches no ordinary field.
  if (map.isEmpty()) return nullptr;
  key = CDConfigItem::KeyOf(line);
  return map.value(key, nullptr);
}

// Shared body of the three number array parsers. True means the line is dealt with, even if some
// entries were unreadable or missing, since those are handed to the note functions. False means
// that the key is not in the map or that the number of entries is not allowed; in the second case
// the entries read are already stored.
template <typename T>
bool LoadNumberArray(const QString& line, const QHash<QString, std::vector<T>*>& map, std::uint8_t count,
                     bool allowFewer, bool allowMore, CDConfigItem::ShortLines shortLines) {
  QString key;
  std::vector<T>* array = FindMember(line, map, key);
  if (!array) return false;
  // The program writes the whole array: a line with fewer entries ends
  // before its last one.
  const std::size_t written = array->size();
  if (count == 0) count = static_cast<std::uint8_t>(array->size());
  // The entries end at the line's end; each is followed by a comma, and what
  // follows the last comma is blank. Each entry has its own place: one that
  // is not a whole number the field can hold costs that entry alone, which
  // keeps the value it held, and every other entry is read into its place.
  const QStringView value = QStringView(line).mid(key.size());
  // Entries are gathered here first, because whether the member may be changed at all is known
  // only after the whole line has been looked at.
  std::vector<T> read;
  std::vector<bool> readable;
  QList<int> badPlaces;
  QStringList badTexts;
  qsizetype pos = 0;
  // Without allowMore the loop stops at count, and text after that many entries is not looked at.
  // With allowMore only the 255 limit or the end of the line stops it.
  while ((int(read.size()) < count || allowMore) && int(read.size()) < kMaxElementsPerLine) {
    const qsizetype comma = value.indexOf(QLatin1Char(','), pos);
    const QStringView entry = value.mid(pos, comma < 0 ? -1 : comma - pos);
    std::int64_t number = 0;
    // This test must come before the entry is read. In "1,2," the blank after the last comma is
    // the end of the list, whereas in "1,,3," the blank at place 2 has a comma after it and counts
    // as an unreadable entry.
    if (comma < 0 && entry.trimmed().isEmpty()) break;
    const bool ok = CDConfigItem::ReadWholeEntry(entry, int(sizeof(T) * 8), number);
    if (!ok) {
      badPlaces.append(int(read.size()) + 1);
      badTexts.append(entry.trimmed().toString());
    }
    // Going through 32 unsigned bits turns -1 in a 32-bit field into 4294967295; for narrower
    // fields ReadWholeEntry has already turned -1 into the top value. An unreadable entry still
    // pushes a zero, so that later entries keep their places.
    read.push_back(ok ? static_cast<T>(static_cast<std::uint32_t>(number)) : T{});
    readable.push_back(ok);
    if (comma < 0) break;
    pos = comma + 1;
  }
  const int stored = int(read.size());
  if (!badPlaces.isEmpty() && allowMore) {
    // A list whose length is what the line holds has no place for an entry
    // that cannot be read: the list held is kept whole.
    CDConfigItem::NoteUnreadEntries(line, key, badPlaces, badTexts, true);
    // The line belongs to a known field, so it is reported as taken although nothing was stored.
    return true;
  }
  // The array grows when needed but never shrinks. If it holds 7,8,9 and the line gives "1,x,3,",
  // the result is 1,8,3 and place 2 is noted.
  if (array->size() < read.size()) array->resize(read.size());
  for (std::size_t i = 0; i < read.size(); ++i)
    if (readable[i]) (*array)[i] = read[i];
  // Unreadable entries take precedence: such a line is not also named as short, nor is its count
  // checked.
  if (!badPlaces.isEmpty()) {
    CDConfigItem::NoteUnreadEntries(line, key, badPlaces, badTexts);
    return true;
  }
  if (shortLines != CDConfigItem::ShortLines::ByDesign && int(read.size()) < count) {
    // Compared with the size before the resize above; afterwards the array could no longer look
    // larger than the line.
    if (read.size() < written) {
      // The entries given were read into their places; the rest keep theirs.
      CDConfigItem::NoteShortLine(line, key);
      return true;
    }
    // Reached only when the caller's count exceeds the array's size, for example count 40, an
    // array of 8 and a line of 8 entries. The log gets a function that asks for the size later,
    // when the array may have grown. It captures the pointer, so the array must still exist when
    // the log calls it.
    if (shortLines == CDConfigItem::ShortLines::Named)
      if (UnreadLineLog* log = UnreadLineLog::Active())
        log->ExpectEntries(
            array, [array] { return array->size(); }, qsizetype(read.size()), line, key);
  }
  // For a short line that was not returned above, allowFewer decides whether it passes.
  if (stored == count || (stored < count && allowFewer) || (stored > count && allowMore)) return true;
  // The mismatch returns false either way; the gate only decides whether the developer text is
  // shown.
  if (!DebugFlags::Passes(DebugFlags::Gate::AnyNonZero)) return false;
  ShowDeveloperText(FormatText(QStringLiteral("Incorrect number of source file array elements\n"
                                              "(%d required, %d found), for field\n%s"),
                               {int(count), stored, key}));
  return false;
}

// Each element is followed by a comma, including the last, so 1 and 20 under "K:" give "K:1,20,"
// and a line feed. LoadNumberArray relies on this when it treats a blank tail as the end.
template <typename T>
QString NumberArrayLine(const QString& key, const std::vector<T>& array, CDConfigItem::ElementStyle style) {
  QString line = key;
  const bool blank = style == CDConfigItem::ElementStyle::BlankBefore;
  // Only an estimate to save reallocations; longer numbers simply make the string grow.
  line.reserve(key.size() + qsizetype(array.size()) * (blank ? 5 : 4) + 1);
  for (const T& element : array) {
    if (blank) line += QLatin1Char(' ');
    // Byte elements are promoted to int here, so they are written as decimal numbers and not as
    // characters.
    line += QString::number(element);
    line += QLatin1Char(',');
  }
  line += QLatin1Char('\n');
  return line;
}

// Builds the common "<what> in <class>::<operation>" text for the end-of-file and file error
// messages.
QString Operation(const char* what, const char* className, const char* operation) {
  return QStringLiteral("%1 in %2::%3")
      .arg(QLatin1String(what), QLatin1String(className), QLatin1String(operation));
}

}  // namespace

// SaveSection writes this marker and LoadSection looks for it through IsEndOfObject, so a change
// here alters the file format.
const QString CDConfigItem::kEndOfObject = QStringLiteral("**EOO");
const QString CDConfigItem::kStartOfArray = QStringLiteral("**SOA");
const QString CDConfigItem::kEndOfArray = QStringLiteral("**EOA");

// ---- Load and Save frames

int CDConfigItem::LoadSection(TextLineFile& file, const char* className,
                              const std::function<bool(const QString&)>& takeLine, UnmatchedLine unmatched,
                              UnmatchedWording wording) {
  try {
    // Stays 0 unless an unmatched line is counted as an error. Reading still goes on after such a
    // line, so the file is left positioned after this section's end marker.
    int result = 0;
    QString line;
    while (file.ReadString(line)) {
      // Tested before takeLine, so the parsers never see the end marker. The test is "contains": a
      // field value with "**EOO" in it would end the section too.
      if (IsEndOfObject(line)) return result;
      if (takeLine(line)) continue;
      switch (unmatched) {
        case UnmatchedLine::UserMessage: ReportUnmatchedLine(className, line, false, wording); break;
        case UnmatchedLine::UserMessageAndResult1:
          // The result becomes 1 even when an active log takes the line instead of a message being
          // shown.
          ReportUnmatchedLine(className, line, false, wording);
          result = 1;
          break;
        case UnmatchedLine::DeveloperMessage: ReportUnmatchedLine(className, line, true, wording); break;
        case UnmatchedLine::Ignore: break;
      }
    }
    // The file ran out before the end marker, which gives 1 whatever the lines before it gave.
    ReportEndOfFile(className);
    return 1;
  } catch (const FileError& error) {
    // The try block also covers takeLine, so a FileError thrown by the callback ends up here as
    // well.
    ReportFileException(className, "Load");
    return error.Cause();
  }
}

int CDConfigItem::SaveSection(TextLineFile& file, const char* className, const QString& sectionHeader,
                              const std::function<void(TextLineFile&)>& writeFields) {
  try {
    // The line feed is added here, so sectionHeader must come without one. writeFields has to end
    // its own last line, or the end marker would be joined to it.
    file.WriteString(sectionHeader + QLatin1Char('\n'));
    writeFields(file);
    file.WriteString(kEndOfObject + QLatin1Char('\n'));
    return 0;
  } catch (const FileError& error) {
    ReportFileException(className, "Save");
    return error.Cause();
  }
}

void CDConfigItem::ReportUnmatchedLine(const char* className, const QString& line, bool developerOnly,
                                       UnmatchedWording wording) {
  // While a configuration loads, its lines that no parser took are told
  // together when the load ends (the record of the load names them).
  if (UnreadLineLog* log = UnreadLineLog::Active()) {
    // On this path the class name, the wording and developerOnly have no effect.
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
    return;
  }
  const QString owner = QLatin1String(className) + QStringLiteral("::");
  const QString text = wording == UnmatchedWording::ClassFirst ? owner + LoadText(kUnmatchedLineText) + line
                                                               : LoadText(kUnmatchedLineText) + owner + line;
  if (developerOnly) {
    ShowDeveloperText(text);
    return;
  }
  ShowComposedMessage(kUnmatchedLineText, text);
}

void CDConfigItem::ReportEndOfFile(const char* className, const char* operation) {
  ShowDeveloperText(Operation("End Of File", className, operation));
}

void CDConfigItem::ReportFileException(const char* className, const char* operation) {
  ShowDeveloperText(Operation("CFileException", className, operation));
}

// ---- checksum

void CDConfigItem::AddStringToCrc(std::uint8_t* crc, const QString& text) {
  // All the checksum functions follow one rule: add each byte, then the number of bytes, modulo
  // 256. "AB" adds 65 + 66 + 2 = 133. Only the low 8 bits of each character count, and the order
  // of the characters does not change the sum.
  std::uint8_t sum = *crc;
  for (const QChar c : text) sum = static_cast<std::uint8_t>(sum + (c.unicode() & 0xFF));
  *crc = static_cast<std::uint8_t>(sum + text.size());
}

// The extra 1 is the byte count, so a zero byte still changes the sum by 1, while 255 adds 256 and
// leaves it as it was.
void CDConfigItem::AddByteToCrc(std::uint8_t* crc, const std::uint8_t* value) {
  *crc = static_cast<std::uint8_t>(*crc + *value + 1);
}

// The cast makes a negative char count as 128 to 255, the same as the byte with those bits.
void CDConfigItem::AddCharToCrc(std::uint8_t* crc, const char* value) {
  *crc = static_cast<std::uint8_t>(*crc + static_cast<std::uint8_t>(*value) + 1);
}

// Low byte, high byte and the count 2: 0x0102 adds 2 + 1 + 2 = 5.
void CDConfigItem::AddWordToCrc(std::uint8_t* crc, const std::uint16_t* value) {
  *crc = static_cast<std::uint8_t>(*crc + (*value & 0xFF) + (*value >> 8) + 2);
}

void CDConfigItem::AddWordToCrc(std::uint8_t* crc, const std::int16_t* value) {
  // Converted first because a right shift of a negative value would carry the sign along and not
  // give the plain high byte.
  const auto bits = static_cast<std::uint16_t>(*value);
  AddWordToCrc(crc, &bits);
}

void CDConfigItem::AddDWordToCrc(std::uint8_t* crc, const std::uint32_t* value) {
  std::uint8_t sum = *crc;
  // Takes the four bytes from lowest to highest by shifting, so the result does not depend on the
  // machine's byte order.
  for (int shift = 0; shift < 32; shift += 8)
    sum = static_cast<std::uint8_t>(sum + ((*value >> shift) & 0xFF));
  *crc = static_cast<std::uint8_t>(sum + 4);
}

void CDConfigItem::AddDWordToCrc(std::uint8_t* crc, const std::int32_t* value) {
  const auto bits = static_cast<std::uint32_t>(*value);
  AddDWordToCrc(crc, &bits);
}

// ---- parsers

QString CDConfigItem::RepeatedByPlace(const QString& line) {
  // The place is the text between the key and the first comma: "DayType:03,1" gives "DayType:3".
  // Text that is no whole number in range is used trimmed but otherwise as it stands, so such
  // lines still match when their text is equal.
  const QString key = KeyOf(line);
  const qsizetype comma = line.indexOf(QLatin1Char(','), key.size());
  const QStringView place = QStringView(line).mid(key.size(), comma < 0 ? -1 : comma - key.size()).trimmed();
  std::int64_t number = 0;
  // "03" places the line where "3" does.
  if (ReadWholeNumber(place, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::uint32_t>::max(), number))
    return key + QString::number(number);
  return key + place.toString();
}

// The colon is part of the key, so key.size() is also where the value starts; the parsers depend
// on that. Only the first colon counts, so a value may contain others.
QString CDConfigItem::KeyOf(const QString& line) {
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  return colon < 0 ? QString() : line.left(colon + 1);
}

// Unlike ReadWholeNumber this stops at the first non-digit, so "12abc" gives 12. The value is left
// alone when false is returned.
bool CDConfigItem::ScanInteger(const QString& text, qsizetype pos, std::int64_t& value) {
  const qsizetype size = text.size();
  while (pos < size && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < size && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+')))
    negative = text[pos++] == QLatin1Char('-');
  const qsizetype firstDigit = pos;
  // Anything beyond 32 bits is refused rather than wrapped.
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::uint32_t>::max());
  std::int64_t number = 0;
  for (; pos < size && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9'); ++pos) {
    number = number * 10 + (text[pos].unicode() - '0');
    // Checked after every digit, which also keeps the 64-bit number from overflowing on long digit
    // strings.
    if (number > kLimit) return false;
  }
  if (pos == firstDigit) return false;
  // A negative number may go down to -2147483648, while a positive one may go up to 4294967295.
  if (negative && number > -std::int64_t(std::numeric_limits<std::int32_t>::min())) return false;
  value = negative ? -number : number;
  return true;
}

bool CDConfigItem::ReadWholeEntry(QStringView entry, int bits, std::int64_t& value) {
  if (bits >= 32)
    return ReadWholeNumber(entry, std::int64_t(std::numeric_limits<std::int32_t>::min()),
                           std::int64_t(std::numeric_limits<std::uint32_t>::max()), value);
  // For 8 bits the top is 255: "255" and "-1" both give 255, while "256" and "-2" are refused.
  const std::int64_t top = (std::int64_t(1) << bits) - 1;
  std::int64_t number = 0;
  if (!ReadWholeNumber(entry, -1, top, number)) return false;
  // -1 is how a "none" held wider is written: the field's top value.
  value = number < 0 ? top : number;
  return true;
}

bool CDConfigItem::ReadSignedEntry(QStringView entry, int bits, std::int64_t& value) {
  // At 32 bits this takes the unsigned range too, as ReadWholeEntry does; only narrower fields are
  // held to their signed range.
  if (bits >= 32) return ReadWholeEntry(entry, bits, value);
  // For 16 bits half is 32768, which allows -32768 to 32767.
  const std::int64_t half = std::int64_t(1) << (bits - 1);
  return ReadWholeNumber(entry, -half, half - 1, value);
}

bool CDConfigItem::ReadWholeValue(const QString& line, qsizetype from, int bits, std::int64_t& value) {
  return ReadWholeEntry(ValueOf(line, from), bits, value);
}

bool CDConfigItem::ReadSignedValue(const QString& line, qsizetype from, int bits, std::int64_t& value) {
  return ReadSignedEntry(ValueOf(line, from), bits, value);
}

void CDConfigItem::NoteUnreadValue(const QString& line) {
  if (UnreadLineLog* log = UnreadLineLog::Active()) {
    const QString key = KeyOf(line);
    // Trimmed as ValueOf does it, so the record shows the text that was refused, without its
    // closing comma.
    QString value = line.mid(key.size()).trimmed();
    if (value.endsWith(QLatin1Char(','))) value.chop(1);
    log->Note(UnreadCause::Value, line, key, {value.trimmed()}, {});
  }
}

void CDConfigItem::NoteUnreadEntries(const QString& line, const QString& key, const QList<int>& places,
                                     const QStringList& texts, bool listKept) {
  if (UnreadLineLog* log = UnreadLineLog::Active())
    log->Note(listKept ? UnreadCause::ListKept : UnreadCause::Entries, line, key, texts, places);
}

void CDConfigItem::NoteShortLine(const QString& line, const QString& key, const QStringList& found) {
  if (UnreadLineLog* log = UnreadLineLog::Active()) log->Note(UnreadCause::Short, line, key, found, {});
}

void CDConfigItem::NoteIfShort(const QString& line, qsizetype written, qsizetype writtenForOthers) {
  // Counts the commas, plus one for text after the last: "1,2,3" and "1,2,3," both hold 3 items.
  // With no comma lastComma is -1 and the whole value is the tail, so a blank value holds 0 items.
  const QString key = KeyOf(line);
  const QStringView value = QStringView(line).mid(key.size());
  const qsizetype lastComma = value.lastIndexOf(QLatin1Char(','));
  const qsizetype items =
      value.count(QLatin1Char(',')) + (value.mid(lastComma + 1).trimmed().isEmpty() ? 0 : 1);
  // The default of -1 for writtenForOthers can never equal a count, so it exempts no line.
  if (items < written && items != writtenForOthers) NoteShortLine(line, key);
}

void CDConfigItem::PassOver() {
  if (UnreadLineLog* log = UnreadLineLog::Active()) log->PassOverLineBeingRead();
}

void CDConfigItem::NoteUnknownLine(const QString& line) {
  if (UnreadLineLog* log = UnreadLineLog::Active())
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
}

// The value is everything after the key, with its blanks kept and any commas or colons included.
bool CDConfigItem::LoadStringField(const QString& line, const StringFieldMap& map) {
  QString key;
  QString* member = FindMember(line, map, key);
  if (!member) return false;
  *member = line.mid(key.size());
  return true;
}

// False for an unknown key and also for a value that cannot be read; in both cases the member
// keeps what it held. This differs from the number arrays, which return true for a line with
// unreadable entries.
bool CDConfigItem::LoadByteField(const QString& line, const ByteFieldMap& map) {
  QString key;
  std::uint8_t* member = FindMember(line, map, key);
  std::int64_t number = 0;
  if (!member) return false;
  if (!ReadWholeValue(line, key.size(), 8, number)) {
    NoteUnreadValue(line);
    return false;
  }
  *member = static_cast<std::uint8_t>(number);
  return true;
}

// A flag is read as any byte, so values other than 0 and 1 are stored as they are.
bool CDConfigItem::LoadFlagField(const QString& line, const ByteFieldMap& map) {
  return LoadByteField(line, map);
}

bool CDConfigItem::LoadShortField(const QString& line, const ShortFieldMap& map) {
  QString key;
  std::uint16_t* member = FindMember(line, map, key);
  std::int64_t number = 0;
  if (!member) return false;
  // Written without sign, as a byte is (WriteNumberField).
  if (!ReadWholeValue(line, key.size(), 16, number)) {
    NoteUnreadValue(line);
    return false;
  }
  *member = static_cast<std::uint16_t>(number);
  return true;
}

bool CDConfigItem::LoadCharField(const QString& line, const CharFieldMap& map) {
  QString key;
  char* member = FindMember(line, map, key);
  // The character is taken directly after the key without skipping blanks, since a blank may
  // itself be the value. A line that ends at the key is not taken.
  if (!member || line.size() <= key.size()) return false;
  *member = static_cast<char>(line[key.size()].unicode() & 0xFF);
  return true;
}

bool CDConfigItem::LoadStringArrayField(const QString& line, const StringArrayFieldMap& map,
                                        ShortLines shortLines) {
  QString key;
  QStringList* array = FindMember(line, map, key);
  if (!array) return false;
  qsizetype pos = key.size();
  qsizetype index = 0;
  // The list keeps its size: items beyond it are ignored, and places the line does not reach keep
  // their text.
  for (; index < array->size(); ++index) {
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    if (comma < 0) break;
    (*array)[index] = line.mid(pos, comma - pos);
    pos = comma + 1;
  }
  // With three items held, "K:a,b" stores "a" and stops, because "b" has no comma after it; "b" is
  // then passed on as the part not taken.
  if (shortLines == ShortLines::Named && index < array->size()) {
    // The program writes every item with its comma: the line ends early, and
    // an item without its comma after it is not taken.
    const QString rest = line.mid(pos);
    NoteShortLine(line, key, rest.trimmed().isEmpty() ? QStringList() : QStringList{rest});
  }
  return true;
}

// The map's element type sets the width that entries are checked against: 8 bits here, 32 and 16
// in the next two.
bool CDConfigItem::LoadByteArrayField(const QString& line, const ByteArrayFieldMap& map, std::uint8_t count,
                                      bool allowFewer, bool allowMore, ShortLines shortLines) {
  return LoadNumberArray(line, map, count, allowFewer, allowMore, shortLines);
}

bool CDConfigItem::LoadUIntArrayField(const QString& line, const UIntArrayFieldMap& map, std::uint8_t count,
                                      bool allowFewer, bool allowMore, ShortLines shortLines) {
  return LoadNumberArray(line, map, count, allowFewer, allowMore, shortLines);
}

bool CDConfigItem::LoadWordArrayField(const QString& line, const WordArrayFieldMap& map, std::uint8_t count,
                                      bool allowFewer, bool allowMore, ShortLines shortLines) {
  return LoadNumberArray(line, map, count, allowFewer, allowMore, shortLines);
}

// ---- writers

void CDConfigItem::WriteStringField(TextLineFile& file, const QString& key, const QString& value) {
  file.WriteString(key + value + QLatin1Char('\n'));
}

void CDConfigItem::WriteNumberField(TextLineFile& file, const QString& key, std::uint32_t value) {
  file.WriteString(key + QString::number(value) + QLatin1Char('\n'));
}

// A negative value keeps its sign, and ReadWholeEntry takes the signed range back at 32 bits.
void CDConfigItem::WriteInt32Field(TextLineFile& file, const QString& key, std::int32_t value) {
  file.WriteString(key + QString::number(value) + QLatin1Char('\n'));
}

// Taken without sign, the char becomes one of the characters 0 to 255, which the mask in
// LoadCharField turns back into the same byte.
void CDConfigItem::WriteCharField(TextLineFile& file, const QString& key, char value) {
  file.WriteString(key + QChar(static_cast<std::uint8_t>(value)) + QLatin1Char('\n'));
}

// Every item gets a comma, the last one too, as LoadStringArrayField takes no item without it.
// Items must not contain commas themselves, because nothing escapes them and the reader splits
// there.
void CDConfigItem::WriteStringArrayField(TextLineFile& file, const QString& key, const QStringList& items) {
  QString line = key;
  for (const QString& item : items) line += item + QLatin1Char(',');
  file.WriteString(line + QLatin1Char('\n'));
}

void CDConfigItem::WriteByteArrayField(TextLineFile& file, const QString& key, const ByteArray& array,
                                       ElementStyle style) {
  file.WriteString(NumberArrayLine(key, array, style));
}

void CDConfigItem::WriteWordArrayField(TextLineFile& file, const QString& key, const WordArray& array,
                                       ElementStyle style) {
  file.WriteString(NumberArrayLine(key, array, style));
}

void CDConfigItem::WriteUIntArrayField(TextLineFile& file, const QString& key, const UIntArray& array,
                                       ElementStyle style) {
  file.WriteString(NumberArrayLine(key, array, style));
}

// ---- one-line texts

QString CDConfigItem::EscapeNewlines(const QString& text) {
  QString copy = text;
  copy.replace(QLatin1Char('\r'), kStoredCarriageReturn).replace(QLatin1Char('\n'), kStoredLineFeed);
  return copy;
}

QString CDConfigItem::UnescapeNewlines(const QString& text) {
  QString copy = text;
  copy.replace(kStoredCarriageReturn, QLatin1Char('\r')).replace(kStoredLineFeed, QLatin1Char('\n'));
  return copy;
}

// ---- phase masks

void CDConfigItem::RemoveMaskBit(std::uint32_t* mask, std::uint8_t bit) {
  if (bit >= 32) return;
  // Widened to 64 bits because for bit 31 the shift by bit + 1 is 32, which is undefined on a
  // 32-bit value.
  const std::uint64_t value = *mask;
  // Mask 1101 without bit 2: below keeps 01, above moves the old bit 3 down to place 2, and the
  // result is 101.
  const std::uint64_t below = value & ((std::uint64_t(1) << bit) - 1);
  const std::uint64_t above = (value >> (bit + 1)) << bit;
  *mask = static_cast<std::uint32_t>(below | above);
}

void CDConfigItem::InsertMaskBit(std::uint32_t* mask, std::uint8_t bit) {
  if (bit >= 32) return;
  const std::uint64_t value = *mask;
  // Mask 1101 with a 0 inserted at bit 2: below keeps 01, above moves 11 up to places 3 and 4, and
  // the result is 11001. An old bit 31 moves to place 32 and is cut off by the cast.
  const std::uint64_t below = value & ((std::uint64_t(1) << bit) - 1);
  const std::uint64_t above = (value >> bit) << (bit + 1);
  *mask = static_cast<std::uint32_t>(below | above);
}

// ---- print page

QStringList& CDConfigItem::PrintPage() {
  // Created on the first call and shared by all callers. AddPrintLine only adds to it, so earlier
  // text stays until a caller clears the list through the returned reference.
  static QStringList page;
  return page;
}

void CDConfigItem::AddPrintLine(int lineNumber, const QString& text) {
  // Checked before the page is touched, as a negative number would skip the growing loop and index
  // outside the list.
  if (lineNumber < 0) throw std::invalid_argument("CDConfigItem::AddPrintLine: negative line number");
  QStringList& page = PrintPage();
  while (page.size() <= lineNumber) page.append(QString());
  // Appends, so several calls can build one line from left to right. Dots are blanked only in the
  // new piece, not in text already on the line.
  page[lineNumber] += BlankTrailingDots(text);
}

QString CDConfigItem::BlankTrailingDots(const QString& text) {
  QString copy = text;
  // "Name...;5.." becomes "Name   ;5..": only the dots touching the first ";" are replaced, one
  // for one, so the length and the columns stay the same. Without a ";" the run at the end of the
  // text is blanked.
  qsizetype pos = copy.indexOf(QLatin1Char(';'));
  if (pos < 0) pos = copy.size();
  while (pos > 0 && copy[pos - 1] == QLatin1Char('.')) copy[--pos] = QLatin1Char(' ');
  return copy;
}

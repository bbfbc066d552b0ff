/*
 * Converts configuration values to the bytes, words and mask bits sent to the controller, and
 * words the error lines for values that do not fit. A converter tests the full value first; on
 * failure it adds one error line and returns nullopt, leaving the substitute to the caller. The
 * Item functions build the text saying where a value belongs, which callers pass in as the where
 * argument. Message texts come from the string table by number, so the order of the arguments must
 * match the placeholders of each text.
 */
#include "translation/Common.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/ValueRange.h"
#include "foundation/StringTable.h"
#include "translation/Translate.h"

namespace {

// "%s - %s cannot be sent to the controller: it must be from %s to %s."
constexpr int kCannotBeSent = 92850;
// "%s - %s cannot be sent to the controller: it must be from %s to %s in steps of %s."
constexpr int kCannotBeSentInSteps = 92900;
// "%s - %s cannot be sent to the controller: each character must be from U+0000 to U+00FF."
constexpr int kCharacterBeyondByte = 92853;
constexpr int kItemRow = 92851;         // "%s, row %d"
constexpr int kItemProfile = 92852;     // "%s, profile %d"
constexpr int kItemPhase = 92901;       // "%s, phase %s"
constexpr int kItemPhaseSet = 92902;    // "%s, phase %s, leaving set %c"
constexpr int kItemStream = 92903;      // "%s, stream %d"
constexpr int kItemUnit = 92904;        // "%s, unit %d"
constexpr int kItemSetUnit = 92905;     // "%s, time set %d, unit %d"
constexpr int kItemLine = 92906;        // "%s, I/O line %s"
constexpr int kItemMaximum = 92907;     // "%s, maximum"
constexpr int kItemMinimum = 92908;     // "%s, minimum"
constexpr int kItemTimer = 92909;       // "%s, timer %d"
constexpr int kItemStreamStep = 92910;  // "%s, stream %d, step %d"
constexpr int kItemGroupPhase = 92911;  // "%s, group %d, phase %s"
// "%s - %s cannot be sent to the controller: it must be from %s to %s, or %s for none."
constexpr int kCannotBeSentOrNone = 92930;

// This message takes its range as ready-made words, which the next texts and kThreeSpans help to
// compose.
constexpr int kCannotBeSentAs = 92970;    // "%s - %s cannot be sent to the controller: it must be %s."
constexpr int kFromTo = 92971;            // "from %s to %s"
constexpr int kOrNone = 92972;            // "%s, or %s for none"
constexpr int kNoStages = 92974;          // "none"
constexpr int kItemSetGroup = 92979;      // "%s, influence set %d, group %d"
constexpr int kItemStreamStage = 92982;   // "%s, stream %d, stage %d"
constexpr int kItemPhaseToPhase = 92995;  // "%s, phase %s to phase %s"
constexpr int kThreeSpans = 92976;        // "%s, %s or %s"
constexpr int kItemSequenceStep = 92983;  // "%s, %s step %d"
constexpr int kItemKey = 92984;           // "%s, %s"
// "%s - the minimum limit %s is above the maximum limit %s, so the minimum cannot be sent to the controller."
constexpr int kCrossedLimits = 92980;

// Characters up to here keep their code when stored in one byte.
constexpr char16_t kHighestByteCharacter = 0xFF;
// The width of the mask word MaskBit returns.
constexpr long long kMaskBits = 32;

// Shared by the Item functions, whose arguments start with the item's description and go on with
// the position inside it.
QString Where(int formatId, const FormatArgs& args) { return StringTable::Instance().Format(formatId, args); }

// A time as its seconds and tenths read: "40.12", "2.5".
QString TimeText(long long seconds, long long tenths) {
  // Tenths are not carried into seconds: 40 seconds and 12 tenths read 40.12, not 41.2, so the
  // error line shows the two numbers as they were given.
  return QStringLiteral("%1.%2").arg(seconds).arg(tenths);
}

}  // namespace

// Both parts are tested separately, so too many tenths are refused even where the total time would
// be short enough.
bool CTCommon::FitsTimeByte(long long seconds, long long tenths) {
  return kFifthSecondsRange.Contains(seconds) && kFifthTenthsRange.Contains(tenths);
}

std::optional<std::uint8_t> CTCommon::EncodeTime(const QString& where, long long seconds, long long tenths) {
  // Whole seconds sit above the low three bits, which count fifths of a second: 12.4 seconds give
  // 12 * 8 + 4 / 2 = 98. The range test must come first, because 32 seconds would already make 256
  // and lose its top bit in the cast.
  if (FitsTimeByte(seconds, tenths)) return static_cast<std::uint8_t>(seconds * 8 + tenths / 2);
  ReportTimeUnsendable(where, TimeText(seconds, tenths));
  return std::nullopt;
}

void CTCommon::ReportTimeUnsendable(const QString& where, const QString& value) {
  // The limits and the step are taken from the ranges FitsTimeByte tests, so the message follows
  // when a range changes.
  ReportUnsendableInSteps(where, value, TimeText(kFifthSecondsRange.low, kFifthTenthsRange.low),
                          TimeText(kFifthSecondsRange.high, kFifthTenthsRange.high),
                          TimeText(0, kFifthTenthsRange.step));
}

// The parameter is wide so that the test sees the value before it is narrowed. A direct cast would
// turn 300 into 44 without a word.
std::optional<std::uint8_t> CTCommon::ToByte(const QString& where, long long value) {
  if (!Sendable(where, value, kByteRange.low, kByteRange.high)) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<std::uint16_t> CTCommon::ToWord(const QString& where, long long value) {
  if (!Sendable(where, value, kUnsigned16Range.low, kUnsigned16Range.high)) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Accepts 0 to 31, so 5 gives 32. The test also guards the shift, which is undefined for a
// negative count or one of 32 and more.
std::optional<std::uint32_t> CTCommon::MaskBit(const QString& where, long long n) {
  if (!Sendable(where, n, 0, kMaskBits - 1)) return std::nullopt;
  return std::uint32_t{1} << n;
}

std::optional<ByteArray> CTCommon::TextBytes(const QString& where, const QString& text) {
  // One character beyond a byte refuses the whole text, so a text is never sent with parts missing
  // or altered. An empty text passes and gives an empty array, which differs from nullopt.
  if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > kHighestByteCharacter; })) {
    CTTranslate::AddErrorText(StringTable::Instance().Format(kCharacterBeyondByte, {where, text}));
    return std::nullopt;
  }
  ByteArray bytes;
  bytes.reserve(std::size_t(text.size()));
  for (QChar c : text) bytes.push_back(static_cast<std::uint8_t>(c.unicode()));
  return bytes;
}

// Indexes 0 to 25 are A to Z; from 26 the letters start again with a 2 after them, so 26 is A2 and
// 27 is B2.
QString CTCommon::GetPhaseName(std::uint8_t index) {
  if (index < 26) return QString(QChar(u'A' + index));
  return QString(QChar(u'A' + (index - 26))) + QString::number(2);
}

// Without the general configuration the option counts as absent.
bool CTCommon::HasOptionP() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasOptionP();
}

bool CTCommon::HasOptionSE() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasConOption(QStringLiteral("SE"));
}

// The kind matters only in the last case. An integral OTU is enough by itself, and serial UTC is
// enough unless a freestanding OTU is required; otherwise the two named firmwares still provide
// the default kind. Missing site or general data means not fitted.
bool CTCommon::IsUtcFacilityFitted(int kind) {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!site || !general) return false;
  if (site->GetIntegOTUReqd()) return true;
  if (site->GetSerialUTCReqd() && !site->GetFreestandingOTUReqd()) return true;
  return (general->IsFirmwareKX513() || general->IsFirmware47514()) && kind == kDefaultUtcKind;
}

// Both limits are inclusive. A false result means the error line has been added, so callers must
// not report the value again.
bool CTCommon::Sendable(const QString& where, long long value, long long low, long long high) {
  if (value >= low && value <= high) return true;
  ReportUnsendable(where, QString::number(value), QString::number(low), QString::number(high));
  return false;
}

// Does the job of Sendable for a ValueRange, which may have a value standing for none. Callers
// that encode a number afterwards should test for none themselves, as GetandSetPriPhases does
// before it makes a mask bit.
bool CTCommon::SendableIn(const QString& where, long long value, const ValueRange& range) {
  if (range.Allows(value)) return true;
  // The message without the none part is used here, as there is no such value to name.
  if (!range.HasNone()) {
    ReportUnsendable(where, QString::number(value), QString::number(range.low), QString::number(range.high));
    return false;
  }
  CTTranslate::AddErrorText(StringTable::Instance().Format(
      kCannotBeSentOrNone, {where, QString::number(value), QString::number(range.low),
                            QString::number(range.high), QString::number(range.none)}));
  return false;
}

// Takes text rather than numbers, so the caller decides how the value and its limits are written.
void CTCommon::ReportUnsendable(const QString& where, const QString& value, const QString& low,
                                const QString& high) {
  CTTranslate::AddErrorText(StringTable::Instance().Format(kCannotBeSent, {where, value, low, high}));
}

void CTCommon::ReportUnsendableInSteps(const QString& where, const QString& value, const QString& low,
                                       const QString& high, const QString& step) {
  CTTranslate::AddErrorText(
      StringTable::Instance().Format(kCannotBeSentInSteps, {where, value, low, high, step}));
}

// Turns whole numbers into text for the overload below, which also suits limits written in another
// form, such as times.
void CTCommon::ReportCrossedLimits(const QString& where, long long low, long long high) {
  ReportCrossedLimits(where, QString::number(low), QString::number(high));
}

void CTCommon::ReportCrossedLimits(const QString& where, const QString& low, const QString& high) {
  CTTranslate::AddErrorText(StringTable::Instance().Format(kCrossedLimits, {where, low, high}));
}

// The range is a finished phrase, such as the results of RangeWords and ValueListWords.
void CTCommon::ReportUnsendableAs(const QString& where, const QString& value, const QString& range) {
  CTTranslate::AddErrorText(StringTable::Instance().Format(kCannotBeSentAs, {where, value, range}));
}

// Limits 0 and 31 with 255 for none read "from 0 to 31, or 255 for none" with the texts noted
// above.
QString CTCommon::RangeWords(const ValueRange& range) {
  const QString span =
      StringTable::Instance().Format(kFromTo, {QString::number(range.low), QString::number(range.high)});
  if (!range.HasNone()) return span;
  return StringTable::Instance().Format(kOrNone, {span, QString::number(range.none)});
}

QString CTCommon::ValueListWords(std::span<const std::uint8_t> values) {
  // Works on a copy, so the caller's values keep their order. Sorting has to come before unique,
  // which removes only neighbouring duplicates.
  std::vector<int> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  QStringList words;
  for (int value : sorted) words << QString::number(value);
  // The text with "or" needs three parts, so one or two values are joined by commas alone, and no
  // values give an empty string.
  if (words.size() < 3) return words.join(QStringLiteral(", "));
  // The last two values are taken off and the rest joined: 8, 2, 4, 2, 16 become "2, 4, 8 or 16".
  const QString last = words.takeLast();
  const QString beforeLast = words.takeLast();
  return StringTable::Instance().Format(kThreeSpans, {words.join(QStringLiteral(", ")), beforeLast, last});
}

// The position of a flag is the stage number, counted from 0: flags 0, 1, 1 read "1, 2". No flag
// set, or an empty array, gives the text for none.
QString CTCommon::StageListText(const ByteArray& flags) {
  QStringList stages;
  for (std::size_t j = 0; j < flags.size(); ++j)
    if (flags[j] != 0) stages << QString::number(j);
  return stages.isEmpty() ? LoadText(kNoStages) : stages.join(QStringLiteral(", "));
}

// The row is printed as given, here and for the other plain numbers below, so the caller chooses
// whether counting starts at 0 or 1.
QString CTCommon::ItemRow(unsigned itemId, int row) {
  return Where(kItemRow, {GetItemIdDescription(itemId), row});
}

QString CTCommon::ItemProfile(unsigned itemId, int profile) {
  return Where(kItemProfile, {GetItemIdDescription(itemId), profile});
}

// The phase is an index, not a letter. It is cut to a byte for GetPhaseName, so it must lie from 0
// to 255 to be named correctly.
QString CTCommon::ItemPhase(unsigned itemId, int phase) {
  return Where(kItemPhase, {GetItemIdDescription(itemId), GetPhaseName(static_cast<std::uint8_t>(phase))});
}

QString CTCommon::ItemPhaseSet(unsigned itemId, int phase, int set) {
  // The leaving set is shown as a letter, with 0 as A and 2 as C.
  return Where(kItemPhaseSet, {GetItemIdDescription(itemId), GetPhaseName(static_cast<std::uint8_t>(phase)),
                               QChar(char16_t(u'A' + set))});
}

QString CTCommon::ItemStream(unsigned itemId, int stream) {
  return Where(kItemStream, {GetItemIdDescription(itemId), stream});
}

QString CTCommon::ItemUnit(unsigned itemId, int unit) {
  return Where(kItemUnit, {GetItemIdDescription(itemId), unit});
}

// The set comes before the unit, both here and in the message; swapped arguments would compile and
// name the wrong place.
QString CTCommon::ItemSetUnit(unsigned itemId, int set, int unit) {
  return Where(kItemSetUnit, {GetItemIdDescription(itemId), set, unit});
}

QString CTCommon::ItemLine(unsigned itemId, const QString& line) {
  return Where(kItemLine, {GetItemIdDescription(itemId), line});
}

QString CTCommon::ItemLimit(unsigned itemId, bool maximum) {
  // Chooses the message by the limit at fault; the crossed limits check in GetandSetPvDelayRange
  // passes false to name the minimum.
  return Where(maximum ? kItemMaximum : kItemMinimum, {GetItemIdDescription(itemId)});
}

QString CTCommon::ItemTimer(unsigned itemId, int timer) {
  return Where(kItemTimer, {GetItemIdDescription(itemId), timer});
}

QString CTCommon::ItemStreamStep(unsigned itemId, int stream, int step) {
  return Where(kItemStreamStep, {GetItemIdDescription(itemId), stream, step});
}

QString CTCommon::ItemGroupPhase(unsigned itemId, int group, int phase) {
  return Where(kItemGroupPhase,
               {GetItemIdDescription(itemId), group, GetPhaseName(static_cast<std::uint8_t>(phase))});
}

QString CTCommon::ItemStreamStage(unsigned itemId, int stream, int stage) {
  return Where(kItemStreamStage, {GetItemIdDescription(itemId), stream, stage});
}

// The order of the two phases carries meaning: 0 and 27 read as phase A to phase B2.
QString CTCommon::ItemPhaseToPhase(unsigned itemId, int from, int to) {
  return Where(kItemPhaseToPhase,
               {GetItemIdDescription(itemId), GetPhaseName(static_cast<std::uint8_t>(from)),
                GetPhaseName(static_cast<std::uint8_t>(to))});
}

// The transition is inserted as the caller wrote it; only the step is a number.
QString CTCommon::ItemSequenceStep(unsigned itemId, const QString& transition, int step) {
  return Where(kItemSequenceStep, {GetItemIdDescription(itemId), transition, step});
}

// For positions that are best named by a text of the caller's own instead of a number.
QString CTCommon::ItemKeyed(unsigned itemId, const QString& key) {
  return Where(kItemKey, {GetItemIdDescription(itemId), key});
}

QString CTCommon::ItemSetGroup(unsigned itemId, int set, int group) {
  return Where(kItemSetGroup, {GetItemIdDescription(itemId), set, group});
}

#pragma once

#include <QString>
#include <climits>
#include <optional>

#include "datamodel/ValueRange.h"

// The range checks both importers make on a value before they store it. A
// number is checked against the range its data object names for the field;
// a phase, stage or stream is checked against the junction being built. A
// value outside gives an error line naming the record, the value and the
// range allowed, and the record is not stored: the field keeps what it held.
namespace ImportRanges {

// What a record's value holds.
enum class ValueKind {
  kNumber,       // a whole number within the field's range
  kPhase,        // a phase letter of the junction (blank or unset: no phase)
  kMarkedPhase,  // the same, after a leading "#" that marks the input
  kStage,        // a stage number of the junction
  kStream,       // a stream number of the junction
};

// No value of the field means "none".
inline constexpr long long kNoNone = LLONG_MIN;

// One numeric field of a record: what it holds, its range (for a number) and
// the value, outside the range, that means "none" (kNoNone when none does).
struct FieldCheck {
  ValueKind kind = ValueKind::kNumber;
  ValueRange range = kByteRange;
  long long none = kNoNone;
};

// The phases, stages and streams of the junction being built.
struct Junction {
  int phases = 0;
  int stages = 0;
  int streams = 0;
};

// The whole number a value begins with (after white space, with its sign),
// as the field parsers read it before keeping its low 8 bits, however large
// it is; false when the value begins with no number.
bool LeadingNumber(const QString& value, long long& number);

// The range as an error line names it: "0 to 255", "0 to 255 (or -1 for
// none)", "phases A to C", "stages 0 to 2", "streams 0 to 1".
QString RangeText(const FieldCheck& field, const Junction& junction);

// Whether the value may be stored in the field: nullopt when it may (an
// unset value, one that holds no number, a "none" value included); the range
// text for the error line when it lies outside.
std::optional<QString> OutsideRange(const FieldCheck& field, const QString& value, const Junction& junction);

// A keyword pattern matches a keyword holding it anywhere; "#" in the
// pattern stands for any hexadecimal digit.
bool KeywordMatches(const QString& keyword, const char* pattern);

}  // namespace ImportRanges

#pragma once

#include <QString>
#include <array>

#include "datamodel/ValueRange.h"

// The range checks both importers make on a value where they store it. A
// number is checked against the range of the screen field it fills, which
// the field's data object names; a phase, stage or stream against the
// junction being built. A value outside gives an error line naming the
// record, the value and the range allowed, and only that value is not
// stored: the field keeps what it held, the rest of its record and entry is
// stored as it would have been.
namespace ImportRanges {

// What a record's value holds.
enum class ValueKind {
  kNumber,       // a whole number within the field's range
  kPhase,        // a phase letter of the junction
  kMarkedPhase,  // the same, after a leading "#" that marks the input
  kStage,        // a stage number of the junction
  kStream,       // a stream number of the junction
};

// A span that holds nothing: the default of a field's further spans.
inline constexpr ValueRange kNoSpan{1, 0};

// One numeric field of a record: what it holds and its range. A number
// lies in range, or in one of up to two further spans, or is the range's
// "none"; a stage or stream lies in the junction, or is the range's "none";
// a phase is a letter of the junction's phases, and a value that holds no
// letter (blank, "-", "0") names no phase. Where the screen's range depends
// on the controller or on the site, rangeOf gives it when the value is
// checked. A field that holds the value times scale (flash times in 20 ms
// units) is checked as it will be held.
struct FieldCheck {
  ValueKind kind = ValueKind::kNumber;
  ValueRange range = kByteRange;
  ValueRange also = kNoSpan;
  ValueRange alsoToo = kNoSpan;
  ValueRange (*rangeOf)() = nullptr;
  long long scale = 1;

  ValueRange Range() const { return rangeOf ? rangeOf() : range; }
};

constexpr FieldCheck Number(ValueRange range) { return {ValueKind::kNumber, range}; }
// Whether the field takes a phase letter: a value that holds none is no
// phase letter (rather than no number).
constexpr bool TakesPhase(const FieldCheck& field) {
  return field.kind == ValueKind::kPhase || field.kind == ValueKind::kMarkedPhase;
}
// One of two numbers, each its own span (a list of two choices).
constexpr FieldCheck OneOf(const std::array<long long, 2>& numbers) {
  return {ValueKind::kNumber, ValueRange{numbers[0], numbers[0]}, ValueRange{numbers[1], numbers[1]}};
}
constexpr FieldCheck Phase() { return {ValueKind::kPhase, ValueRange{}.OrNone(kNoReference)}; }
constexpr FieldCheck MarkedPhase() { return {ValueKind::kMarkedPhase, ValueRange{}.OrNone(kNoReference)}; }
// A stage of the junction; none is the field's "no stage" (255 unless said).
constexpr FieldCheck Stage(long long none = kNoReference) {
  return {ValueKind::kStage, ValueRange{}.OrNone(none)};
}

// The phases, stages and streams of the junction being built.
struct Junction {
  int phases = 0;
  int stages = 0;
  int streams = 0;
};

// Whether a format pads a field it leaves unset: a site file fills such a
// field with full stops (or writes "@"); a junction-design export has no
// padding, so a full stop there is part of the value.
enum class Padding { kDots, kNone };

// How the text of a number, stage or stream field reads: the one reading
// both importers make, in the field's own form as its screen takes it.
enum class NumberForm {
  kNotSet,    // the format's padding: the whole value full stops or "@"
  kBlank,     // blank or a lone "-": the field's "none" where it has one
  kWhole,     // digits, with a "-" where the field takes negative values or
              // spells its "none" so (-1 for 255): the field's own form
  kLeading,   // begins with a number and goes on ("5x", "12AB", "+5", "-0"):
              // read as the field parsers read it, its leading number
  kFraction,  // a number holding a full stop in a field of whole numbers ("2.5", "12.")
  kNoNumber,  // nothing that reads as a number at its start ("ABC", "x5", "@5")
};
struct NumberText {
  NumberForm form = NumberForm::kNoNumber;
  // kWhole and kLeading: the number read, with its sign.
  long long number = 0;
};
// Reads the value of a number, stage or stream field.
NumberText ReadNumberText(const FieldCheck& field, const QString& value, Padding padding);

// What a value reads as in its field.
enum class Reading {
  kNothing,  // unset (the format's padding): the handler does what the format says
  kNone,     // the field's "none" in any spelling the parser reads as it
  kValue,    // a value within the field's range
  kOutside,  // outside the range, or no number: not to be stored
};
struct Checked {
  Reading reading = Reading::kNothing;
  // kValue: the number as written (the field holds it times the scale), or the phase index.
  long long number = 0;
  // kOutside: the value holds no number at all (text, or a blank or "-" in
  // a field without a "none"), which the byte parser would read as 0.
  bool noNumber = false;
  // How a number field's text read (kNoNumber for a phase field).
  NumberForm form = NumberForm::kNoNumber;
};

// The whole number a value begins with (after white space, with its sign),
// as the field parsers read it before keeping its low 8 bits, however large
// it is; false when the value begins with no number.
bool LeadingNumber(const QString& value, long long& number);

// The range as an error line names it: "0 to 255", "1 to 7 (or 0 for
// none)", "0 to 8 in steps of 2", "0 to 115 or 200 to 215", "phases A to
// C", "stages 0 to 2 (or 255 for none)", "streams 0 to 1". A scaled field's
// range is given in the file's units.
QString RangeText(const FieldCheck& field, const Junction& junction);

// What the value reads as in the field. A byte field's "none" is read in
// every spelling its parser reads as that byte: 255 also as -1. A number,
// stage or stream field reads its text as ReadNumberText does: a value
// that begins with no number ("ABC", "?", "x5", "N/A") or holds a fraction
// ("2.5", "12.") is outside, never 0; a blank or "-" is its "none" where
// the field has one (as a blank box is on its screen), and is outside where
// it has none. A number followed by other characters is read as its
// leading number, as the byte parser reads it (form kLeading), for the
// importer to warn of.
Checked Check(const FieldCheck& field, const QString& value, const Junction& junction, Padding padding);

// Whether the value is blank or a lone "-" (white space aside): a number,
// stage or stream field's "none" where the field has one.
bool SpellsNone(const QString& value);

// The value as the handler that stores it is to read it: a blank or "-"
// that is the field's "none" becomes the none's number, so that the byte
// parser stores the none and not 0; any other value is given as it stands.
QString NoneAsNumber(const FieldCheck& field, const QString& value, const Junction& junction,
                     Padding padding);

// The phase index a letter value names, 255 (none) for a value that holds no
// letter; as the letter parser reads it otherwise (a letter past the phases
// gives an index past them; "[" to "`" name phases 27 to 32).
int PhaseOrNone(const QString& value);

// A keyword pattern matches a keyword holding it anywhere; "#" in the
// pattern stands for any hexadecimal digit.
bool KeywordMatches(const QString& keyword, const char* pattern);

}  // namespace ImportRanges

#include "import/ImportRanges.h"

#include "datamodel/Phases.h"

namespace ImportRanges {

namespace {

// The letters phases go by: A to Z, then A2 to F2.
constexpr int kLetters = 26;
// The written values a byte parser reads as a byte: its signed and unsigned spellings.
constexpr ValueRange kByteSpellings{-128, 255};
constexpr long long kByteMask = 0xFF;

QString PhaseName(int index) {
  if (index < kLetters) return QString(QChar(u'A' + index));
  return QString(QChar(u'A' + index - kLetters)) + u'2';
}

bool IsSpan(const ValueRange& span) { return span.low <= span.high; }

bool IsUnset(const QString& value) { return value.contains(u'.') || value.contains(u'@'); }

// The site file's padding of a field it leaves unset: nothing but full stops
// and at-signs (white space aside).
bool IsPadding(const QString& value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) return false;
  for (const QChar c : trimmed)
    if (c != u'.' && c != u'@') return false;
  return true;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether the field takes a negative value, in its range or its spans.
bool TakesNegatives(const FieldCheck& field) {
  return field.range.low < 0 || (IsSpan(field.also) && field.also.low < 0) ||
         (IsSpan(field.alsoToo) && field.alsoToo.low < 0);
}

// A value that reads as a phase after its marking "#": the text without its
// leading white space and "#", none when fewer than two characters remain.
QString WithoutMark(const QString& value) {
  if (!value.contains(u'#')) return value;
  qsizetype start = 0;
  while (start < value.size() && value[start].isSpace()) ++start;
  if (value.size() - start < 2) return QString();
  if (value[start] == u'#') ++start;
  return value.mid(start);
}

// The range of a reference: the junction's phases, stages or streams.
ValueRange JunctionRange(const FieldCheck& field, const Junction& junction) {
  const long long none = field.range.none;
  switch (field.kind) {
    case ValueKind::kPhase:
    case ValueKind::kMarkedPhase: return ValueRange{0, junction.phases - 1}.OrNone(none);
    case ValueKind::kStage: return ValueRange{0, junction.stages - 1}.OrNone(none);
    case ValueKind::kStream: return ValueRange{0, junction.streams - 1}.OrNone(none);
    case ValueKind::kNumber: break;
  }
  return field.Range();
}

QString SpanText(const ValueRange& span, long long scale) {
  // A span of one value is that value.
  if (span.low == span.high) return QString::number(span.low / scale);
  QString text = QStringLiteral("%1 to %2").arg(span.low / scale).arg(span.high / scale);
  if (span.step > scale) text += QStringLiteral(" in steps of %1").arg(span.step / scale);
  return text;
}

}  // namespace

bool LeadingNumber(const QString& value, long long& number) {
  qsizetype i = 0;
  while (i < value.size() && value[i].isSpace()) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
  // More digits than this can only be far out of any range.
  constexpr long long kCap = 1LL << 40;
  bool any = false;
  number = 0;
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    any = true;
    if (number < kCap) number = number * 10 + (value[i].unicode() - u'0');
  }
  if (negative) number = -number;
  return any;
}

int PhaseOrNone(const QString& value) {
  if (IsUnset(value)) return kNoReference;
  qsizetype i = 0;
  while (i < value.size() && value[i].isSpace()) ++i;
  if (i == value.size()) return kNoReference;
  // The letter parser reads the character's distance from "A": past "Z" the
  // characters up to "`" name phases 27 to 32 ("A2" to "F2"). Any other
  // character that is no letter ("-", a digit) names no phase.
  const int index = (value[i].unicode() - u'A') & kByteMask;
  if (!value[i].isLetter() && index >= CDPhases::MaxPhases) return kNoReference;
  return index;
}

QString RangeText(const FieldCheck& field, const Junction& junction) {
  QString text;
  const ValueRange range = JunctionRange(field, junction);
  const bool empty = !IsSpan(range);
  switch (field.kind) {
    case ValueKind::kNumber: {
      const long long scale = field.scale > 0 ? field.scale : 1;
      text = SpanText(range, scale);
      if (IsSpan(field.also)) text += QStringLiteral(" or ") + SpanText(field.also, scale);
      if (IsSpan(field.alsoToo)) text += QStringLiteral(" or ") + SpanText(field.alsoToo, scale);
      break;
    }
    case ValueKind::kPhase:
    case ValueKind::kMarkedPhase:
      // A phase reads as a letter; a blank names none.
      return empty ? QStringLiteral("no phase")
                   : QStringLiteral("phases A to %1").arg(PhaseName(static_cast<int>(range.high)));
    case ValueKind::kStage:
      text = empty ? QStringLiteral("no stage") : QStringLiteral("stages 0 to %1").arg(range.high);
      break;
    case ValueKind::kStream:
      text = empty ? QStringLiteral("no stream") : QStringLiteral("streams 0 to %1").arg(range.high);
      break;
  }
  if (range.HasNone()) text += QStringLiteral(" (or %1 for none)").arg(range.none);
  return text;
}

NumberText ReadNumberText(const FieldCheck& field, const QString& value, Padding padding) {
  if (padding == Padding::kDots && IsPadding(value)) return {NumberForm::kNotSet};
  if (SpellsNone(value)) return {NumberForm::kBlank};
  long long number = 0;
  if (!LeadingNumber(value, number)) return {NumberForm::kNoNumber};
  const QString text = value.trimmed();
  qsizetype end = 0;
  if (text[0] == u'+' || text[0] == u'-') ++end;
  while (end < text.size() && IsDigit(text[end])) ++end;
  // A full stop after the digits makes a fraction, which a field of whole
  // numbers never holds; the field parsers would read such a text as 0.
  if (end < text.size() && text[end] == u'.') return {NumberForm::kFraction, number};
  bool ownForm = end == text.size();
  if (text[0] == u'+') ownForm = false;
  // A sign belongs to a field that takes negative values, and to the signed
  // spelling of a byte's "none" (-1 for 255); any other negative number lies
  // outside the field's range. "-0" is the field parsers' 0 in no form of the field.
  if (text[0] == u'-' && !TakesNegatives(field) && number == 0) ownForm = false;
  return {ownForm ? NumberForm::kWhole : NumberForm::kLeading, number};
}

Checked Check(const FieldCheck& field, const QString& value, const Junction& junction, Padding padding) {
  const ValueRange range = JunctionRange(field, junction);
  if (field.kind == ValueKind::kPhase || field.kind == ValueKind::kMarkedPhase) {
    if (padding == Padding::kDots && IsPadding(value)) return {};
    // A phase is one letter, as the screens offer them; a blank, "-" or "0"
    // names none. Anything else ("99", "5x", "2.5", "A.") is no phase, never
    // read as none or as the letter it begins with.
    const QString text = (field.kind == ValueKind::kMarkedPhase ? WithoutMark(value) : value).trimmed();
    if (SpellsNone(text) || text == QLatin1String("0")) return {Reading::kNone, kNoReference};
    const bool letter = text.size() == 1 && text[0] >= u'A' && text[0] <= u'`';
    const int index = letter ? PhaseOrNone(text) : kNoReference;
    if (index == kNoReference) return {Reading::kOutside, 0, true};
    return {range.Contains(index) ? Reading::kValue : Reading::kOutside, index};
  }
  const NumberText text = ReadNumberText(field, value, padding);
  switch (text.form) {
    case NumberForm::kNotSet: return {};
    case NumberForm::kBlank:
      // A blank box is "none" where the screen has one; text is never read as 0.
      if (range.HasNone()) return {Reading::kNone, range.none, false, text.form};
      return {Reading::kOutside, 0, true, text.form};
    case NumberForm::kNoNumber:
    case NumberForm::kFraction: return {Reading::kOutside, 0, true, text.form};
    case NumberForm::kWhole:
    case NumberForm::kLeading: break;
  }
  const long long number = text.number;
  const long long scale = field.scale > 0 ? field.scale : 1;
  const long long held = number * scale;
  if (range.Contains(held) || field.also.Contains(held) || field.alsoToo.Contains(held))
    return {Reading::kValue, number, false, text.form};
  if (range.IsNone(held)) return {Reading::kNone, number, false, text.form};
  // -1 is the signed spelling of the byte 255, which the parser reads as it.
  if (scale == 1 && range.HasNone() && kByteSpellings.Contains(number) && (number & kByteMask) == range.none)
    return {Reading::kNone, number, false, text.form};
  return {Reading::kOutside, number, false, text.form};
}

bool SpellsNone(const QString& value) {
  const QString trimmed = value.trimmed();
  return trimmed.isEmpty() || trimmed == QLatin1String("-");
}

QString NoneAsNumber(const FieldCheck& field, const QString& value, const Junction& junction,
                     Padding padding) {
  if (field.kind == ValueKind::kPhase || field.kind == ValueKind::kMarkedPhase) return value;
  if (!SpellsNone(value)) return value;
  const Checked checked = Check(field, value, junction, padding);
  return checked.reading == Reading::kNone ? QString::number(checked.number) : value;
}

bool KeywordMatches(const QString& keyword, const char* pattern) {
  const QLatin1String text(pattern);
  const qsizetype length = text.size();
  for (qsizetype start = 0; start + length <= keyword.size(); ++start) {
    bool matches = true;
    for (qsizetype i = 0; i < length && matches; ++i) {
      const QChar c = keyword[start + i];
      if (text[i] == u'#')
        matches = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
      else
        matches = c == text[i];
    }
    if (matches) return true;
  }
  return length == 0;
}

}  // namespace ImportRanges

#include "import/ImportRanges.h"

namespace ImportRanges {

namespace {

// The letters phases go by: A to Z, then A2 to F2.
constexpr int kLetters = 26;

QString PhaseName(int index) {
  if (index < kLetters) return QString(QChar(u'A' + index));
  return QString(QChar(u'A' + index - kLetters)) + u'2';
}

bool IsUnset(const QString& value) { return value.contains(u'.') || value.contains(u'@'); }

// The index a phase letter names, as the letter parser reads it; false for
// a value that names no phase (unset or blank).
bool PhaseLetter(const QString& value, int& index) {
  if (IsUnset(value)) return false;
  qsizetype i = 0;
  while (i < value.size() && value[i].isSpace()) ++i;
  if (i == value.size()) return false;
  index = value[i].unicode() - u'A';
  return true;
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
ValueRange JunctionRange(ValueKind kind, const Junction& junction) {
  switch (kind) {
    case ValueKind::kPhase:
    case ValueKind::kMarkedPhase: return {0, junction.phases - 1};
    case ValueKind::kStage: return {0, junction.stages - 1};
    case ValueKind::kStream: return {0, junction.streams - 1};
    case ValueKind::kNumber: break;
  }
  return {};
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

QString RangeText(const FieldCheck& field, const Junction& junction) {
  QString text;
  switch (field.kind) {
    case ValueKind::kNumber:
      text = QStringLiteral("%1 to %2").arg(field.range.low).arg(field.range.high);
      break;
    case ValueKind::kPhase:
    case ValueKind::kMarkedPhase:
      text = junction.phases > 0 ? QStringLiteral("phases A to %1").arg(PhaseName(junction.phases - 1))
                                 : QStringLiteral("no phase");
      break;
    case ValueKind::kStage:
      text = junction.stages > 0 ? QStringLiteral("stages 0 to %1").arg(junction.stages - 1)
                                 : QStringLiteral("no stage");
      break;
    case ValueKind::kStream:
      text = junction.streams > 0 ? QStringLiteral("streams 0 to %1").arg(junction.streams - 1)
                                  : QStringLiteral("no stream");
      break;
  }
  if (field.none != kNoNone) text += QStringLiteral(" (or %1 for none)").arg(field.none);
  return text;
}

std::optional<QString> OutsideRange(const FieldCheck& field, const QString& value, const Junction& junction) {
  if (IsUnset(value)) return std::nullopt;
  if (field.kind == ValueKind::kPhase || field.kind == ValueKind::kMarkedPhase) {
    int index = 0;
    const QString letter = field.kind == ValueKind::kMarkedPhase ? WithoutMark(value) : value;
    if (!PhaseLetter(letter, index) || JunctionRange(field.kind, junction).Contains(index))
      return std::nullopt;
    return RangeText(field, junction);
  }
  long long number = 0;
  // A value that begins with no number is the handler's to report.
  if (!LeadingNumber(value, number)) return std::nullopt;
  const ValueRange range =
      field.kind == ValueKind::kNumber ? field.range : JunctionRange(field.kind, junction);
  if (range.Contains(number) || (field.none != kNoNone && number == field.none)) return std::nullopt;
  return RangeText(field, junction);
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

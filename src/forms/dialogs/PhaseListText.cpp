#include "forms/dialogs/PhaseListText.h"

#include <QStringList>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int kPhaseCount = 32;
constexpr int kLettersInAlphabet = 26;
// A to F followed by a number other than 0 name the phases 26 to 31.
constexpr int kSecondSeriesLetters = 6;

// The whole number (an optional sign and digits) at the start of the text.
// Empty when there is none, or when it does not fit an int: such an item
// cannot be read and is skipped.
struct NumberRead {
  bool present = false;
  bool overflow = false;
  long long value = 0;
};

NumberRead ReadWholeNumber(const QString& text) {
  NumberRead read;
  int pos = 0;
  bool negative = false;
  if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
    negative = text.at(pos) == QLatin1Char('-');
    ++pos;
  }
  const int digitsStart = pos;
  long long value = 0;
  const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
  for (; pos < text.size() && text.at(pos) >= QLatin1Char('0') && text.at(pos) <= QLatin1Char('9'); ++pos) {
    value = value * 10 + (text.at(pos).unicode() - '0');
    if (value > limit) read.overflow = true;
    if (read.overflow) value = limit;  // keeps the sum bounded while the digits run on
  }
  read.present = pos > digitsStart;
  read.value = negative ? -value : value;
  return read;
}

// The phase an item names, or nothing when it names none.
std::optional<int> PhaseOfItem(const QString& item) {
  if (item.isEmpty()) return std::nullopt;
  const char16_t first = item.at(0).unicode();
  int letter = -1;
  if (first >= u'A' && first <= u'Z') letter = first - u'A';
  if (first >= u'a' && first <= u'z') letter = first - u'a';
  if (letter < 0) return std::nullopt;  // a blank, a digit, a sign or a letter of another alphabet
  const NumberRead number = ReadWholeNumber(item.mid(1));
  if (number.overflow) return std::nullopt;
  if (number.present && number.value != 0 && letter < kSecondSeriesLetters)
    return kLettersInAlphabet + letter;
  return letter;
}

// The unit an item names (its number modulo 32), or nothing.
std::optional<int> UnitOfItem(const QString& item) {
  if (item.isEmpty() || item.at(0) < QLatin1Char('0') || item.at(0) > QLatin1Char('9')) return std::nullopt;
  const NumberRead number = ReadWholeNumber(item);
  if (number.overflow) return std::nullopt;
  return static_cast<int>(number.value % kPhaseCount);
}

// Walks the items of a list: each is the text before the first ",", and the
// next starts after the first "," or line break, whichever comes first.
template <typename ItemReader>
int ListToMask(const QString& list, ItemReader readItem) {
  QString text = list + QLatin1Char(',');
  std::uint32_t mask = 0;
  while (!text.isEmpty()) {
    const int comma = text.indexOf(QLatin1Char(','));
    if (const std::optional<int> bit = readItem(text.left(comma))) mask |= 1u << *bit;
    int cut = comma;
    for (int i = 0; i < comma; ++i) {
      if (text.at(i) == QLatin1Char('\n')) {  // a CR LF line end leaves its CR on the item before
        cut = i;
        break;
      }
    }
    text.remove(0, cut + 1);
  }
  return static_cast<int>(mask);
}

template <typename ItemName>
QString MaskToString(int mask, ItemName nameOf) {
  QStringList items;
  const auto bits = static_cast<std::uint32_t>(mask);
  for (int i = 0; i < kPhaseCount; ++i)
    if (bits & (1u << i)) items.append(nameOf(i));
  return items.join(QLatin1Char(','));
}

}  // namespace

QString PhaseMaskToString(int mask) {
  return MaskToString(mask, [](int phase) {
    if (phase < kLettersInAlphabet) return QString(QChar(u'A' + phase));
    return QString(QChar(u'A' + phase - kLettersInAlphabet)) + QLatin1Char('2');
  });
}

int PhaseListToMask(const QString& text) { return ListToMask(text, PhaseOfItem); }

QString LrtUnitMaskToString(int mask) {
  return MaskToString(mask, [](int unit) { return QString::number(unit); });
}

int LrtUnitListToMask(const QString& text) { return ListToMask(text, UnitOfItem); }

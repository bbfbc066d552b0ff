/*
 * Turns the texts of a View Differences row into numbers, letter indexes and words. The integer
 * readers share ReadNumber, which takes base 10 or 16 and gives no value for a number beyond 32
 * bits. The phase readers cut out their part of the text and pass it to PhaseOfName or
 * LetterIndex, where A is 0. No state is kept between calls, so their order is free, but a letter
 * index is not limited here and the caller has to test it.
 */
#include "link/MergeDecoders.h"

#include <limits>

namespace MergeDecoders {
namespace {

// Held as long long so that kLargest + 1 is the number itself and not an int overflow.
constexpr long long kLargest = std::numeric_limits<int>::max();
constexpr long long kSmallest = std::numeric_limits<int>::min();

qsizetype SkipBlanks(const QString& text, qsizetype at) {
  while (at < text.size() && text[at].isSpace()) ++at;
  return at;
}

// Letters are read up to f whatever the base, and the last line turns away those beyond it: c is
// 12 in base 16 but -1 in base 10.
int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int digit = 99;
  if (u >= u'0' && u <= u'9')
    digit = u - u'0';
  else if (u >= u'a' && u <= u'f')
    digit = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    digit = u - u'A' + 10;
  return digit < base ? digit : -1;
}

// Blanks, a sign, then digits of the base as far as they go; no digit is 0.
std::optional<int> ReadNumber(const QString& text, int base) {
  qsizetype at = SkipBlanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    negative = text[at] == u'-';
    ++at;
  }
  // Skips "0x" only when a hexadecimal digit follows; a bare "0x" stays in place and reads as 0,
  // ending at the x.
  if (base == 16 && at + 1 < text.size() && text[at] == u'0' &&
      (text[at + 1] == u'x' || text[at + 1] == u'X') && at + 2 < text.size() &&
      DigitValue(text[at + 2], 16) >= 0)
    at += 2;
  long long value = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) break;
    value = value * base + digit;
    // Stops long before the sum could overflow. One above the largest int passes, because
    // -2147483648 needs it; the check after the sign rejects it when positive.
    if (value > kLargest + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > kLargest || value < kSmallest) return std::nullopt;
  return static_cast<int>(value);
}

// Not limited to letters: "1" gives -16.
int LetterIndex(QChar c) { return c.toUpper().unicode() - u'A'; }

// The text from the 4th character on, trimmed, without its first word and
// the blanks after it.
QString AfterFirstWord(const QString& mnemonic) {
  // "IGN A B" leaves "A B" here and the result is "B"; with a single word the result is empty.
  const QString text = mnemonic.mid(3).trimmed();
  qsizetype at = 0;
  while (at < text.size() && !text[at].isSpace()) ++at;
  return text.mid(SkipBlanks(text, at));
}

QString WithoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

}  // namespace

std::optional<int> ReadInteger(const QString& text) { return ReadNumber(text, 10); }

std::optional<std::array<int, 3>> ReadClockTime(const QString& text) {
  std::array<int, 3> time{};
  qsizetype at = 0;
  for (std::size_t part = 0; part < time.size(); ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != u':') return std::nullopt;
      ++at;
    }
    // Blanks and sign are stepped over only to find the digits; the slice from `at` still holds
    // them for ReadInteger. A part without digits has to fail here, since ReadInteger would read
    // it as 0.
    qsizetype digits = SkipBlanks(text, at);
    if (digits < text.size() && (text[digits] == u'+' || text[digits] == u'-')) ++digits;
    qsizetype end = digits;
    while (end < text.size() && DigitValue(text[end], 10) >= 0) ++end;
    if (end == digits) return std::nullopt;
    const std::optional<int> value = ReadInteger(text.mid(at, end - at));
    if (!value) return std::nullopt;
    time[part] = *value;
    at = end;
  }
  return time;
}

QString ClockTimeText(const std::array<int, 3>& time) {
  const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  return two(time[0]) + u':' + two(time[1]) + u':' + two(time[2]);
}

std::optional<int> MnemonicNumber(const QString& mnemonic) { return ReadInteger(mnemonic.mid(3)); }

std::optional<int> MnemonicSecondNumber(const QString& mnemonic) {
  return ReadInteger(AfterFirstWord(mnemonic));
}

int PhaseOfName(const QString& name) {
  const QString text = WithoutTrailingBlanks(name);
  if (text.isEmpty()) return 0;
  if (text.size() > 2) return -1;
  // "C" gives 2, "A2" gives 26 and "B2" gives 27.
  return LetterIndex(text[0]) + (text.size() == 2 ? 26 : 0);
}

int MnemonicPhase(const QString& mnemonic) { return PhaseOfName(mnemonic.mid(4, 2)); }

int MnemonicSecondPhase(const QString& mnemonic) { return PhaseOfName(AfterFirstWord(mnemonic).left(2)); }

int MnemonicSecondLetter(const QString& mnemonic) {
  const QString text = AfterFirstWord(mnemonic);
  return text.isEmpty() ? -1 : LetterIndex(text[0]);
}

int MnemonicThirdLetter(const QString& mnemonic) {
  return mnemonic.size() < 3 ? -1 : LetterIndex(mnemonic[2]);
}

QChar MnemonicThirdChar(const QString& mnemonic) { return mnemonic.size() < 3 ? QChar() : mnemonic[2]; }

int MnemonicPhasePair(const QString& mnemonic) {
  if (mnemonic.size() < 3) return -1;
  if (mnemonic[2] == u'2') return LetterIndex(mnemonic[1]) + 26;
  return LetterIndex(mnemonic[2]);
}

std::optional<int> ValueInteger(const QString& value) { return ReadInteger(value); }

std::optional<int> ValueTenths(const QString& value) {
  const qsizetype point = value.indexOf(u'.');
  if (point < 0) return 0;
  return ReadInteger(value.mid(point + 1));
}

std::optional<int> ValueHexadecimal(const QString& value) { return ReadNumber(value, 16); }

QString ValueFirstWord(const QString& value) {
  const qsizetype start = SkipBlanks(value, 0);
  qsizetype end = start;
  while (end < value.size() && !value[end].isSpace()) ++end;
  return value.mid(start, end - start);
}

std::optional<int> ValueIntegerAfterFirstWord(const QString& value) {
  qsizetype at = SkipBlanks(value, 0);
  while (at < value.size() && !value[at].isSpace()) ++at;
  return ReadInteger(value.mid(at));
}

// Trimmed at both ends because PhaseOfName drops only trailing blanks and would take a leading one
// for the letter.
int ValuePhase(const QString& value) { return PhaseOfName(value.trimmed()); }

}  // namespace MergeDecoders

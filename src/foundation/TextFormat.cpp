/*
 * Expands a printf-style format with typed arguments into a QString. FormatText walks the format
 * once: at a '%' it reads flags, width, precision and length into a Conversion, takes the next
 * argument and asks it for the kind of value the conversion needs, so a mismatched argument is
 * converted rather than misread. IntegerBody and RealBody build the number with its sign and
 * prefix, and Pad then fills it to the width. Arguments are used strictly left to right, a '*'
 * taking its own before the value does.
 */
#include "foundation/TextFormat.h"

#include <cmath>
#include <cstdio>

long long FormatArg::AsSigned() const {
  switch (kind_) {
    case Kind::Signed: return signed_;
    case Kind::Unsigned: return static_cast<long long>(unsigned_);
    case Kind::Real: return std::isfinite(real_) ? static_cast<long long>(real_) : 0;
    case Kind::Text: return 0;
  }
  return 0;
}

unsigned long long FormatArg::AsUnsigned() const {
  switch (kind_) {
    // A negative keeps its bits: -1 becomes 2^64-1, which NarrowUnsigned then cuts to an unsigned
    // int, so a plain %x prints ffffffff.
    case Kind::Signed: return static_cast<unsigned long long>(signed_);
    case Kind::Unsigned: return unsigned_;
    case Kind::Real: return std::isfinite(real_) && real_ >= 0 ? static_cast<unsigned long long>(real_) : 0;
    case Kind::Text: return 0;
  }
  return 0;
}

double FormatArg::AsReal() const {
  switch (kind_) {
    case Kind::Signed: return static_cast<double>(signed_);
    case Kind::Unsigned: return static_cast<double>(unsigned_);
    case Kind::Real: return real_;
    case Kind::Text: return 0.0;
  }
  return 0.0;
}

QString FormatArg::AsText() const {
  switch (kind_) {
    case Kind::Signed: return QString::number(signed_);
    case Kind::Unsigned: return QString::number(unsigned_);
    // Qt's default form has six significant digits, so 3.14159265 under %s prints 3.14159.
    case Kind::Real: return QString::number(real_);
    case Kind::Text: return text_;
  }
  return {};
}

namespace {

// A width or precision of -1 means none was given. For precision that differs from 0: %.0f drops
// the decimals, while %f falls back to six.
struct Conversion {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  enum class Length { None, Char, Short, Long, LongLong, Wide } length = Length::None;
};

// Widths and precisions are bounded so that a hostile format cannot ask for
// an enormous string.
constexpr int kMaxWidth = 1024;

QString Pad(const QString& body, const Conversion& conv, bool numeric) {
  // A width of -1 ends here too, and a body longer than the width is not cut.
  if (conv.width <= body.size()) return body;
  const int fill = conv.width - static_cast<int>(body.size());
  // Tested before the zero flag, so '-' wins when a format gives both.
  if (conv.left) return body + QString(fill, QLatin1Char(' '));
  if (conv.zero && numeric) {
    // Zeros go between the sign or 0x prefix and the digits: -42 at width 6 becomes -00042, and
    // 0x1f at width 8 becomes 0x00001f.
    int signLength = 0;
    if (!body.isEmpty() &&
        (body[0] == QLatin1Char('-') || body[0] == QLatin1Char('+') || body[0] == QLatin1Char(' ')))
      signLength = 1;
    if (body.size() > signLength + 1 && body[signLength] == QLatin1Char('0') &&
        (body[signLength + 1] == QLatin1Char('x') || body[signLength + 1] == QLatin1Char('X')))
      signLength += 2;
    return body.left(signLength) + QString(fill, QLatin1Char('0')) + body.mid(signLength);
  }
  return QString(fill, QLatin1Char(' ')) + body;
}

QString IntegerBody(unsigned long long magnitude, bool negative, int base, bool upper, const Conversion& conv,
                    bool signedConversion) {
  QString digits = QString::number(magnitude, base);
  if (upper) digits = digits.toUpper();
  if (conv.precision >= 0) {
    // Zero with an explicit precision of 0 has no digits at all; a sign or padding may still
    // follow.
    if (conv.precision == 0 && magnitude == 0) digits.clear();
    const int precision = std::min(conv.precision, kMaxWidth);
    if (digits.size() < precision) digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
  }
  // Added after the precision zeros and before the sign, so the order in the result is sign,
  // prefix, zeros, digits: %#.4x of 255 gives 0x00ff. For octal, a leading zero from the precision
  // already serves as the prefix.
  if (conv.alt && magnitude != 0) {
    if (base == 16) digits.prepend(upper ? QStringLiteral("0X") : QStringLiteral("0x"));
    if (base == 8 && !digits.startsWith(QLatin1Char('0'))) digits.prepend(QLatin1Char('0'));
  }
  if (negative)
    digits.prepend(QLatin1Char('-'));
  else if (signedConversion && conv.plus)
    digits.prepend(QLatin1Char('+'));
  else if (signedConversion && conv.space)
    digits.prepend(QLatin1Char(' '));
  return digits;
}

// Cuts the value to the C type the length names, as printf would: 300 with hh gives 44. Long,
// LongLong and Wide keep all 64 bits.
long long NarrowSigned(long long v, Conversion::Length length) {
  switch (length) {
    case Conversion::Length::Char: return static_cast<signed char>(v);
    case Conversion::Length::Short: return static_cast<short>(v);
    case Conversion::Length::None: return static_cast<int>(v);
    default: return v;
  }
}

unsigned long long NarrowUnsigned(unsigned long long v, Conversion::Length length) {
  switch (length) {
    case Conversion::Length::Char: return static_cast<unsigned char>(v);
    case Conversion::Length::Short: return static_cast<unsigned short>(v);
    case Conversion::Length::None: return static_cast<unsigned int>(v);
    default: return v;
  }
}

QString RealBody(double value, QChar conversion, const Conversion& conv) {
  char flags[8];
  int n = 0;
  // Only the flags that shape the number itself go to snprintf; '-', '0' and the width are left to
  // Pad.
  flags[n++] = '%';
  if (conv.plus) flags[n++] = '+';
  if (conv.space) flags[n++] = ' ';
  if (conv.alt) flags[n++] = '#';
  flags[n] = 0;
  char pattern[32];
  const int precision = conv.precision < 0 ? 6 : std::min(conv.precision, 64);
  std::snprintf(pattern, sizeof pattern, "%s.%d%c", flags, precision,
                static_cast<char>(conversion.unicode()));
  // The longest result is %f of the largest double: 309 digits, a sign, a point and at most 64
  // decimals make 375 characters, which fit.
  char buffer[512];
  // The pattern is ours, built from checked pieces; the value alone comes from the caller.
  const int written = std::snprintf(buffer, sizeof buffer, pattern, value);
  if (written < 0) return {};
  return QString::fromLatin1(buffer, std::min<int>(written, sizeof buffer - 1));
}

}  // namespace

QString FormatText(const QString& format, const FormatArgs& args) {
  QString out;
  out.reserve(format.size() + 16);
  std::size_t next = 0;
  // Null once the arguments run out; a conversion then adds nothing, and the text after it is
  // still written.
  auto takeArg = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
  const int n = static_cast<int>(format.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = format[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    // Kept so that an unfinished or unknown conversion can be copied as written.
    const int start = i;
    if (++i >= n) {
      out += c;
      break;
    }
    if (format[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    Conversion conv;
    // Takes a leading 0 as a flag, so %08d reads as the zero flag and width 8.
    for (; i < n; ++i) {
      const QChar f = format[i];
      if (f == QLatin1Char('-'))
        conv.left = true;
      else if (f == QLatin1Char('+'))
        conv.plus = true;
      else if (f == QLatin1Char(' '))
        conv.space = true;
      else if (f == QLatin1Char('#'))
        conv.alt = true;
      else if (f == QLatin1Char('0'))
        conv.zero = true;
      else
        break;
    }
    auto readNumber = [&](int& target) {
      if (i < n && format[i] == QLatin1Char('*')) {
        const FormatArg* a = takeArg();
        const long long v = a ? a->AsSigned() : 0;
        target = static_cast<int>(std::min<long long>(std::llabs(v), kMaxWidth));
        // A negative '*' width means left-aligned: -8 gives width 8 with the left flag. The
        // address comparison keeps this from applying to a precision.
        if (v < 0 && &target == &conv.width) conv.left = true;
        ++i;
        return;
      }
      bool any = false;
      long long v = 0;
      while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
        // Capping at each digit keeps v at 1024 or below before the next multiplication, so a long
        // run of digits cannot overflow.
        v = std::min<long long>(v * 10 + (format[i].unicode() - '0'), kMaxWidth);
        any = true;
        ++i;
      }
      // Without digits the target keeps its value: -1 for a width, but 0 for a precision, which
      // the caller sets after the point, so %.f means %.0f.
      if (any) target = static_cast<int>(v);
    };
    readNumber(conv.width);
    if (i < n && format[i] == QLatin1Char('.')) {
      ++i;
      conv.precision = 0;
      readNumber(conv.precision);
    }
    for (; i < n; ++i) {
      const QChar l = format[i];
      if (l == QLatin1Char('h')) {
        conv.length =
            conv.length == Conversion::Length::Short ? Conversion::Length::Char : Conversion::Length::Short;
      } else if (l == QLatin1Char('l')) {
        conv.length =
            conv.length == Conversion::Length::Long ? Conversion::Length::LongLong : Conversion::Length::Long;
      } else if (l == QLatin1Char('L') || l == QLatin1Char('q') || l == QLatin1Char('j') ||
                 l == QLatin1Char('z') || l == QLatin1Char('t')) {
        conv.length = Conversion::Length::LongLong;
      } else if (l == QLatin1Char('w')) {
        conv.length = Conversion::Length::Wide;
      } else if (l == QLatin1Char('I')) {
        // The Windows runtime's "I64", "I32" and plain "I" sizes.
        if (format.mid(i + 1, 2) == QLatin1String("64")) {
          conv.length = Conversion::Length::LongLong;
          // Skips the two digits; the loop's own step passes the I.
          i += 2;
        } else if (format.mid(i + 1, 2) == QLatin1String("32")) {
          conv.length = Conversion::Length::None;
          i += 2;
        } else {
          conv.length = Conversion::Length::LongLong;
        }
      } else {
        break;
      }
    }
    if (i >= n) {
      out += format.mid(start);
      break;
    }
    const QChar conversion = format[i];
    switch (conversion.unicode()) {
      case 'd':
      case 'i': {
        const FormatArg* a = takeArg();
        if (!a) break;
        const long long v = NarrowSigned(a->AsSigned(), conv.length);
        // The lowest long long has no positive counterpart, so one is added before negating and
        // again after the cast: -2^63 gives 2^63-1, then 2^63.
        const unsigned long long magnitude =
            v < 0 ? static_cast<unsigned long long>(-(v + 1)) + 1 : static_cast<unsigned long long>(v);
        // An explicit precision turns the zero flag off: %08.3d of 5 gives five blanks and 005.
        out += Pad(IntegerBody(magnitude, v < 0, 10, false, conv, true), conv, conv.precision < 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        const FormatArg* a = takeArg();
        if (!a) break;
        const unsigned long long v = NarrowUnsigned(a->AsUnsigned(), conv.length);
        const int base = conversion == QLatin1Char('u') ? 10 : conversion == QLatin1Char('o') ? 8 : 16;
        out += Pad(IntegerBody(v, false, base, conversion == QLatin1Char('X'), conv, false), conv,
                   conv.precision < 0);
        break;
      }
      case 'c':
      case 'C': {
        const FormatArg* a = takeArg();
        if (!a) break;
        QString body;
        if (a->kind() == FormatArg::Kind::Text) {
          body = a->AsText().left(1);
        } else {
          const unsigned long long v = a->AsUnsigned();
          // A number becomes one UTF-16 unit from its low 16 bits, or its low 8 with hh, so 0x141
          // under %hhc gives A.
          body = conv.length == Conversion::Length::Char || conv.length == Conversion::Length::Short
                     ? QString(QChar(static_cast<ushort>(
                           v & (conv.length == Conversion::Length::Char ? 0xFFu : 0xFFFFu))))
                     : QString(QChar(static_cast<ushort>(v & 0xFFFFu)));
        }
        out += Pad(body, conv, false);
        break;
      }
      case 's':
      case 'S': {
        const FormatArg* a = takeArg();
        if (!a) break;
        QString body = a->AsText();
        // Precision is the most characters taken: %.3s of Signal gives Sig.
        if (conv.precision >= 0) body.truncate(conv.precision);
        out += Pad(body, conv, false);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        const FormatArg* a = takeArg();
        if (!a) break;
        out += Pad(RealBody(a->AsReal(), conversion, conv), conv, true);
        break;
      }
      case 'p': {
        const FormatArg* a = takeArg();
        if (!a) break;
        // Width and flags play no part here: 255 gives 00000000000000FF.
        out += QString::number(a->AsUnsigned(), 16).toUpper().rightJustified(16, QLatin1Char('0'));
        break;
      }
      case 'n':
        // Writing a count through a pointer is never done: nothing is written or read.
        break;
      default:
        // Not a conversion: the text stands as it was written.
        out += format.mid(start, i - start + 1);
        break;
    }
  }
  return out;
}

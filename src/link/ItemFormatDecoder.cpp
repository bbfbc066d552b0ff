/*
 * Compares two blocks of bytes, local and controller, and makes one row for a differing element,
 * with its name and both values as text. Decode picks the layout by format code; many formats
 * share three loops (byteElements, rowElements, wordRows) and differ only in how they name an
 * element and print a value. The pair formats need two calls: DecodeXdetfPair and DecodeXcdtPair
 * keep the first half in members and make rows when the second has come. The order of calls
 * therefore matters, and Reset belongs before an unrelated run.
 */
#include "link/ItemFormatDecoder.h"

#include <algorithm>
#include <array>
#include <functional>

#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "link/CPProgController.h"

namespace {

constexpr int kAutoText = 42093;      // "Auto"
constexpr int kNoneText = 42094;      // "None"
constexpr int kFunctionText = 42475;  // "Function"
constexpr int kPhaseText = 41776;     // "Phase"

constexpr int kMaxLength = 0xFFFF;  // a record's length field
constexpr int kRowBytes = 32;       // a row of one byte per phase
constexpr int kDetectors = 96;
constexpr int kDetectorBlock = 12;

// The codes of the item-format map.
enum Format {
  // These numbers have to match what CPProgController::ItemFormatCode returns, as Decode switches
  // on its result; renumbering one side alone would send items to the wrong layout.
  kFazBit = 1,
  kFazDec = 2,
  kFazInt = 3,
  kFixed = 4,
  kFx2Int = 5,
  kFxfInt = 6,
  kIgnore1 = 7,
  kIntBit = 8,
  kIntDec = 9,
  kIntFaz = 10,
  kIntHex = 11,
  kIntInt = 12,
  kNfzBit = 13,
  kNonInt = 14,
  kNx2Int = 15,
  kNx4Dec = 16,
  kNx4Int = 17,
  kNx32Int = 18,
  kXcdt = 19,
  kXdate = 20,
  kXdgp = 21,
  kXdetf0 = 22,
  kXdetf1 = 23,
  kXpca = 24,
  kXtdy = 25,
  kXtsd = 26,
  kXtsh = 27,
  kXttb = 28,
  kRlmData = 29,
  kNx5Int = 30,
  kUnknown = 31,
  kXcdt1 = 32,
  kXkrt = 33,
  kNonDec = 34,
  kNx8aInt = 35,
  kNxpInt = 36,
  kLrtNx8x6Int = 37,
  kLrtNx6IntInt = 38,
  kNx3Int = 39,
  kNx3Dec1 = 40,
  kNx3Dec2 = 41,
  kLlfIntBit = 42,
};

using Value = std::optional<int>;

QString Number(int value) { return QString::number(value); }
QString Text(const Value& value, const std::function<QString(int)>& format) {
  // A missing value stays an empty text, which tells it apart from a byte of 0 in the row.
  return value ? format(*value) : QString();
}
QString Join(const QString& a, const QString& b) { return a + QLatin1Char(' ') + b; }
QString Join(const QString& a, const QString& b, const QString& c) { return Join(Join(a, b), c); }

Value ByteAt(const ByteSide& side, qsizetype i) {
  const auto byte = side.At(i);
  return byte ? Value(*byte) : Value();
}

// A little-endian 16-bit value; missing when either byte is.
Value WordAt(const ByteSide& side, qsizetype i) {
  const auto low = side.At(i);
  const auto high = side.At(i + 1);
  if (!low || !high) return {};
  // With 0x2C at i and 0x01 at i + 1 this is 300.
  return *low | (*high << 8);
}

// The n bytes of a side for the pairs, a missing byte read as 0.
QByteArray PairBytes(const ByteSide& side, int n) {
  QByteArray bytes(n, '\0');
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>(side.At(i).value_or(0));
  return bytes;
}

int PairByte(const QByteArray& bytes, int i) {
  // An index past the stored bytes reads as 0, so a half of a pair that is shorter, or was never
  // stored, counts as zeros. The cast keeps bytes above 127 from turning negative where char is
  // signed.
  return i < bytes.size() ? static_cast<std::uint8_t>(bytes.at(i)) : 0;
}

QString TwoDigits(int value) { return QString::asprintf("%02d", value); }

// "%04d" of the year byte when the day reads "00"; else 2000 + byte below 81,
// 1900 + byte from 81 to 99, "XXXX" above 99.
QString YearText(int year, const QString& dayText) {
  // The day is tested before the year, so a date of three zero bytes reads "00/00/0000" and not
  // "00/00/2000".
  if (dayText == QLatin1String("00")) return QString::asprintf("%04d", year);
  if (year > 99) return QStringLiteral("XXXX");
  return QString::asprintf("%04d", year < 81 ? 2000 + year : 1900 + year);
}

QString DayMonthYear(const ByteSide& side, qsizetype at) {
  const Value day = ByteAt(side, at);
  const Value month = ByteAt(side, at + 1);
  const Value year = ByteAt(side, at + 2);
  // One missing byte empties the whole date. The callers compare the finished texts, so an
  // incomplete date differs from a complete one but equals another incomplete one.
  if (!day || !month || !year) return {};
  const QString dayText = TwoDigits(*day);
  return dayText + QLatin1Char('/') + TwoDigits(*month) + QLatin1Char('/') + YearText(*year, dayText);
}

// The 96 detectors' groups: every set bit p of block g gives detector p group g
// (a later block wins); 255 when none. A detector whose byte is missing in
// any block is unknown (empty).
std::array<QString, kDetectors> DetectorGroups(const ByteSide& side, int blocks) {
  std::array<int, kDetectors> group;
  group.fill(255);
  std::array<bool, kDetectors> unknown{};
  for (int g = 0; g < blocks; ++g) {
    for (int p = 0; p < kDetectors; ++p) {
      // Detector p is bit p % 8 of byte p / 8 in its block. Detector 13 in block 2 is bit 5 of
      // byte 2 * 12 + 1 = 25, and when set it gives group 2.
      const Value byte = ByteAt(side, static_cast<qsizetype>(g) * kDetectorBlock + p / 8);
      if (!byte) {
        unknown[p] = true;
      } else if ((*byte >> (p % 8)) & 1) {
        group[p] = g;
      }
    }
  }
  std::array<QString, kDetectors> texts;
  for (int p = 0; p < kDetectors; ++p) texts[p] = unknown[p] ? QString() : Number(group[p]);
  return texts;
}

}  // namespace

ByteSide ByteSide::Of(const QByteArray& bytes, qsizetype start, qsizetype length, bool zeroBeyond) {
  ByteSide side;
  // Only the address is kept, so the byte array must outlive the side.
  side.bytes = &bytes;
  // Both ends are clamped into the array: with 10 bytes, start 8 and length 5 the side ends at 10.
  // A start past the end or a negative length gives an empty side.
  side.start = std::clamp<qsizetype>(start, 0, bytes.size());
  side.end = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), side.start, bytes.size());
  side.zeroBeyond = zeroBeyond;
  return side;
}

std::optional<std::uint8_t> ByteSide::At(qsizetype i) const {
  if (bytes && i >= 0 && start + i < end) return static_cast<std::uint8_t>(bytes->at(start + i));
  // Past the end, a side with zeroBeyond reads as 0 and another as missing. A negative index is
  // missing for both.
  if (zeroBeyond && i >= 0) return 0;
  return std::nullopt;
}

QString ItemFormatDecoder::PhaseName(int index) {
  if (index >= 0 && index < 26) return QString(QChar(u'A' + index));
  // From 26 on the letters start again with a "2" behind them: 26 + 39 = 65 is "A", so index 26
  // gives "A2" and 27 "B2". The upper bound stops before the surrogate code units, which are no
  // characters by themselves.
  if (index >= 26 && index + 39 <= 0xD7FF) return QString(QChar(static_cast<char16_t>(index + 39))) + u'2';
  return QStringLiteral("?");
}

// The % operator keeps the sign of a negative index, hence the added 26: -1 becomes 25 and gives
// "Z", while 28 wraps to "C".
QString ItemFormatDecoder::Letter(int index) { return QString(QChar(u'A' + ((index % 26) + 26) % 26)); }

QString ItemFormatDecoder::MonthName(int month) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

// The two special values are tested before the number range. A value of 15 gives "7.5"; 241 to 254
// give an empty text, the same as a missing byte shows.
QString ItemFormatDecoder::FormatHalfUnits(int value) {
  if (value == 255) return LoadText(kAutoText);
  if (value == 0) return LoadText(kNoneText);
  if (value >= 1 && value <= 240) return QString::asprintf("%.1f", value * 0.5);
  return {};
}

QString ItemFormatDecoder::DecimalEighths(int value) {
  // The low three bits are split off, doubled and set after the point: 11 is 1 and 3, which gives
  // "1.6".
  return Number(value >> 3) + QLatin1Char('.') + Number((value & 7) * 2);
}

// A power of 0 or less returns the value unchanged. The callers print as many decimals as the
// power they pass, so 125 with power 1 shows as "12.5" and 1234 with power 2 as "12.34".
float ItemFormatDecoder::ScaleByPowerOfTen(int value, int power) {
  float scaled = static_cast<float>(value);
  for (int i = 0; i < power; ++i) scaled /= 10.0f;
  return scaled;
}

// Forgets half-collected pairs. Without this, a half left over from one run would be joined to the
// first half of the next.
void ItemFormatDecoder::Reset() {
  xdetfCount_ = 0;
  xdetf0_ = {};
  xdetf1_ = {};
  xcdt_ = {};
  xcdtFlags_ = {};
}

QList<DifferenceRow> ItemFormatDecoder::Decode(const Request& request) {
  QList<DifferenceRow> rows;
  // A negative count becomes 0, so the loops below make no rows for it.
  const int n = std::clamp(request.n, 0, kMaxLength);
  const int localOffset = request.dataOffset + request.chunkOffset;
  const QString itemText = Number(request.item);
  const QString& m = request.mnemonic;

  // Kind 1 is not decoded by format: a single row stands for the whole block, with the local
  // length as its length and the chunk's offset as its element.
  if (request.kind == 1) {
    Debug_Output(QStringLiteral("Uploaded data was different than stored Jyx data\n"));
    DifferenceRow row;
    row.kind = 1;
    row.item = itemText;
    row.description = request.description;
    row.slot = 0;
    row.localOffset = localOffset;
    row.length = request.localLength;
    row.element = request.chunkOffset;
    row.defaults = request.defaults ? 1 : 0;
    rows.append(row);
    return rows;
  }
  // A kind other than 0, 1 or 2 returns here with no rows and leaves the stored pair halves as
  // they were.
  if (request.kind != 0 && request.kind != 2) return rows;

  // Fills in what stays the same for the whole request. The offset and the description are
  // parameters because some formats pass their own; the others go through addRow. Both lambdas
  // hold references to locals, so they must not be kept beyond this call.
  const auto add = [&](const QString& mnemonic, const QString& local, const QString& controller, int element,
                       int offset, const QString& description) {
    DifferenceRow row;
    row.kind = request.kind;
    row.item = itemText;
    row.mnemonic = mnemonic;
    row.local = local;
    row.controller = controller;
    row.description = description;
    row.slot = request.slot;
    row.localOffset = offset;
    row.length = n;
    row.element = element;
    row.defaults = request.defaults ? 1 : 0;
    rows.append(row);
  };
  const auto addRow = [&](const QString& mnemonic, const QString& local, const QString& controller,
                          int element) {
    add(mnemonic, local, controller, element, localOffset, request.description);
  };
  const ByteSide& local = request.local;
  const ByteSide& controller = request.controller;

  // One element a byte: name of byte b, value text.
  const auto byteElements = [&](const std::function<QString(int)>& name,
                                const std::function<QString(int)>& format) {
    for (int b = 0; b < n; ++b) {
      const Value l = ByteAt(local, b);
      const Value c = ByteAt(controller, b);
      // Optionals compare by presence first: a byte that only one side has makes a row with one
      // empty text, and a byte missing on both sides makes none. The other loops rely on the same
      // rule.
      if (l != c) addRow(name(b), Text(l, format), Text(c, format), b);
    }
  };
  // Rows of `width` one-byte elements: name of (row, element).
  const auto rowElements = [&](int width, const std::function<QString(int, int)>& name,
                               const std::function<QString(int)>& format) {
    // Only whole rows are compared: 10 bytes at width 4 make two rows. The element reported is the
    // index in the block and not in the row, so row 2, element 1 at width 4 is element 9.
    for (int r = 0; r < n / width; ++r) {
      for (int e = 0; e < width; ++e) {
        const int i = r * width + e;
        const Value l = ByteAt(local, i);
        const Value c = ByteAt(controller, i);
        if (l != c) addRow(name(r, e), Text(l, format), Text(c, format), i);
      }
    }
  };
  // Rows of three 16-bit values.
  const auto wordRows = [&](const std::function<QString(int)>& format) {
    for (int r = 0; r < n / 6; ++r) {
      for (int e = 0; e < 3; ++e) {
        // The element reported is the byte offset of the value: row 1, value 2 is (3 + 2) * 2 =
        // 10, while its name ends in "1 2".
        const int i = (r * 3 + e) * 2;
        const Value l = WordAt(local, i);
        const Value c = WordAt(controller, i);
        if (l != c) addRow(Join(m, Number(r), Number(e)), Text(l, format), Text(c, format), i);
      }
    }
  };
  const auto bitText = [](const Value& byte, int k) { return byte ? Number((*byte >> k) & 1) : QString(); };
  const auto bitDiffers = [](const Value& l, const Value& c, int k) {
    // With one side missing each bit counts as different; with both missing none does. Otherwise
    // the XOR leaves only the changed bits: 0x05 against 0x04 differs in bit 0 alone.
    return !l || !c ? l != c : (((*l ^ *c) >> k) & 1) != 0;
  };
  const auto decimal = [](int value) { return Number(value); };
  const auto eighths = [](int value) { return DecimalEighths(value); };

  switch (CPProgController::ItemFormatCode(request.format)) {
    case kFx2Int:
      rowElements(
          2, [&](int r, int e) { return Join(m, PhaseName(r), Number(e)); }, decimal);
      break;
    case kNx2Int:
    case kNx4Int:
    case kNx32Int: {
      const int code = CPProgController::ItemFormatCode(request.format);
      // Three formats share this case because they differ only in row width; 32 is what remains
      // for kNx32Int.
      const int width = code == kNx2Int ? 2 : code == kNx4Int ? 4 : 32;
      rowElements(
          width, [&](int r, int e) { return Join(m, Number(r), Number(e)); }, decimal);
      break;
    }
    case kNx8aInt:
      rowElements(
          8, [&](int r, int e) { return Join(m, Number(r), Letter(e)); }, decimal);
      break;
    case kNxpInt:
      rowElements(
          kRowBytes, [&](int r, int e) { return Join(m, Number(r), PhaseName(e)); }, decimal);
      break;
    case kNx3Int: wordRows(decimal); break;
    case kNx4Dec:
      rowElements(
          4, [&](int r, int e) { return Join(m, Number(r), Number(e)); }, eighths);
      break;
    case kNx3Dec1:
      wordRows([](int value) {
        return QString::asprintf("%.1f", static_cast<double>(ScaleByPowerOfTen(value, 1)));
      });
      break;
    case kNx3Dec2:
      wordRows([](int value) {
        return QString::asprintf("%.2f", static_cast<double>(ScaleByPowerOfTen(value, 2)));
      });
      break;
    case kNx5Int:
      rowElements(
          5, [&](int r, int e) { return Join(m, Number(r), Number(e)); }, decimal);
      break;
    case kXttb:
      rowElements(
          6, [&](int r, int e) { return Join(m, Number(r), Number(e)); }, decimal);
      break;
    case kFxfInt: {
      // A chunk that starts inside the item goes on with the item's row names: with chunkOffset 64
      // the first row here is phase index 2, "C". Counting from 0 would give each chunk the names
      // of the first.
      const int firstRow = request.chunkOffset / kRowBytes;
      for (int r = 0; r < n / kRowBytes; ++r) {
        for (int e = 0; e < kRowBytes; ++e) {
          const int i = r * kRowBytes + e;
          const Value l = ByteAt(local, i);
          const Value c = ByteAt(controller, i);
          if (l == c) continue;
          add(Join(m, PhaseName(r + firstRow), PhaseName(e)), Text(l, decimal), Text(c, decimal), i,
              request.dataOffset, request.description);
        }
      }
      break;
    }
    case kNfzBit:
      for (int r = 0; r < n / 4; ++r) {
        for (int b = 0; b < 4; ++b) {
          const Value l = ByteAt(local, r * 4 + b);
          const Value c = ByteAt(controller, r * 4 + b);
          if (l == c) continue;
          // The four bytes of a row hold 32 phases, one a bit: byte 1, bit 2 is phase index 10,
          // "K". The rows of one byte share its index as their element, so only the name tells
          // them apart.
          for (int k = 0; k < 8; ++k) {
            if (bitDiffers(l, c, k)) {
              addRow(Join(m, Number(r), PhaseName(b * 8 + k)), bitText(l, k), bitText(c, k), r * 4 + b);
            }
          }
        }
      }
      break;
    case kXpca: {
      const int firstPhase = request.chunkOffset / kRowBytes;
      for (int r = 0; r < n / kRowBytes; ++r) {
        const QString phase = PhaseName(r + firstPhase);
        // The phase name replaces the end of a three-character mnemonic, so its length stays the
        // same: "XYZ" becomes "XYA" for phase "A" and "XA2" for phase "A2". That is why two
        // characters go in the first case and one in the second.
        QString spliced = m;
        if (phase.size() == 2) {
          spliced.remove(1, 2);
        } else {
          spliced.remove(2, 1);
        }
        spliced += phase;
        for (int group = 0; group < 8; ++group) {
          for (int byte = 0; byte < 4; ++byte) {
            // The 32 bytes of a phase are eight groups of four: group 3, byte 2 is byte 14 of its
            // row.
            const int i = r * kRowBytes + group * 4 + byte;
            const Value l = ByteAt(local, i);
            const Value c = ByteAt(controller, i);
            if (l == c) continue;
            add(Join(spliced, Number(group), Number(byte)), Text(l, decimal), Text(c, decimal), i,
                request.dataOffset, request.description);
          }
        }
      }
      break;
    }
    case kLrtNx8x6Int:
      for (int block = 0; block < n / 48; ++block) {
        for (int i = 0; i < 8; ++i) {
          const QString letter = Letter(i);
          for (int j = 0; j < 6; ++j) {
            // A block of 48 bytes is eight letters of six values: block 1, letter index 2, value 3
            // is (8 + 2) * 6 + 3 = 63.
            const int at = (block * 8 + i) * 6 + j;
            const Value l = ByteAt(local, at);
            const Value c = ByteAt(controller, at);
            if (l == c) continue;
            // The letter shows only where the texts hold a "-". The copies are made afresh for
            // each row, since replace would otherwise use up the "-" that the next letter needs.
            QString mnemonic = m;
            QString description = request.description;
            mnemonic.replace(QLatin1Char('-'), letter);
            description.replace(QLatin1Char('-'), letter);
            add(Join(mnemonic, Number(block), Number(j)), Text(l, decimal), Text(c, decimal), at, localOffset,
                description);
          }
        }
      }
      break;
    case kLrtNx6IntInt:
      for (int block = 0; block < n / 12; ++block) {
        for (int i = 0; i < 6; ++i) {
          for (int j = 0; j < 2; ++j) {
            // A block of 12 bytes is six pairs: block 1, pair 2, second byte is (6 + 2) * 2 + 1 =
            // 17. The name numbers the block and the pair, so the position in the pair shows only
            // through the text put in for the "-".
            const int at = (block * 6 + i) * 2 + j;
            const Value l = ByteAt(local, at);
            const Value c = ByteAt(controller, at);
            if (l == c) continue;
            QString mnemonic = m;
            QString description = request.description;
            mnemonic.replace(QLatin1Char('-'), j == 0 ? QStringLiteral("Q") : QStringLiteral("R"));
            description.replace(QLatin1Char('-'), LoadText(j == 0 ? kFunctionText : kPhaseText));
            add(Join(mnemonic, Number(block), Number(i)), Text(l, decimal), Text(c, decimal), at, localOffset,
                description);
          }
        }
      }
      break;
    case kFazBit:
    case kIntBit:
    case kLlfIntBit: {
      const int code = CPProgController::ItemFormatCode(request.format);
      // For kLlfIntBit only bits 0 to 2 are compared: bytes that differ in bit 3 alone make no
      // row.
      const int bits = code == kLlfIntBit ? 3 : 8;
      for (int b = 0; b < n; ++b) {
        const Value l = ByteAt(local, b);
        const Value c = ByteAt(controller, b);
        if (l == c) continue;
        for (int k = 0; k < bits; ++k) {
          if (!bitDiffers(l, c, k)) continue;
          // The first two formats number the bits on through the block, and that number is also
          // the element: byte 2, bit 3 is 19, named "T" for kFazBit and "19" for kIntBit. The
          // third names byte and bit apart and reports the byte as its element.
          if (code == kFazBit) {
            addRow(Join(m, PhaseName(b * 8 + k)), bitText(l, k), bitText(c, k), b * 8 + k);
          } else if (code == kIntBit) {
            addRow(Join(m, Number(b * 8 + k)), bitText(l, k), bitText(c, k), b * 8 + k);
          } else {
            addRow(Join(m, Number(b), Number(k)), bitText(l, k), bitText(c, k), b);
          }
        }
      }
      break;
    }
    case kFazInt: byteElements([&](int b) { return Join(m, PhaseName(b)); }, decimal); break;
    case kIntInt: byteElements([&](int b) { return Join(m, Number(b)); }, decimal); break;
    // The name has no index here, so in a block of several bytes only the element tells the rows
    // apart.
    case kNonInt: byteElements([&](int) { return m; }, decimal); break;
    case kFazDec: byteElements([&](int b) { return Join(m, PhaseName(b)); }, eighths); break;
    case kIntDec: byteElements([&](int b) { return Join(m, Number(b)); }, eighths); break;
    case kNonDec: byteElements([&](int) { return m; }, eighths); break;
    // Two capital hex digits: 10 shows as "0A".
    case kIntHex:
      byteElements([&](int b) { return Join(m, Number(b)); },
                   [](int value) { return QString::asprintf("%02X", value); });
      break;
    case kIntFaz:
      // The value is itself a phase index, so a byte of 1 shows as "B".
      byteElements([&](int b) { return Join(m, Number(b)); }, [](int value) { return PhaseName(value); });
      break;
    case kXkrt:
      byteElements([&](int b) { return Join(m, Number(b)); },
                   [](int value) { return FormatHalfUnits(value); });
      break;
    // The name leaves out the mnemonic and counts the bytes from the start of this block.
    case kUnknown: byteElements([](int b) { return QStringLiteral("Byte[%1]").arg(b); }, decimal); break;
    // Differences here go to the diagnostic log only and make no rows.
    case kIgnore1:
      for (int b = 0; b < n; ++b) {
        if (ByteAt(local, b) != ByteAt(controller, b))
          Debug_Output(QStringLiteral("Case IGNORE1 difference found\n"));
      }
      break;
    case kRlmData:
      // The raw bytes decide whether there is a row. With defaults the text then tells only
      // nonzero ("0") from zero ("n"); otherwise the number itself is shown.
      if (request.defaults) {
        byteElements([&](int b) { return Join(m, Number(b)); },
                     [](int value) { return value != 0 ? QStringLiteral("0") : QStringLiteral("n"); });
      } else {
        byteElements([&](int b) { return m + QStringLiteral(" sen") + Number(b); }, decimal);
      }
      break;
    case kXtdy:
      byteElements([&](int b) { return Join(m, Number(b)); },
                   [](int value) {
                     QString days;
                     // Bit 0 comes first in the text, so 0x03 gives "11----- (SSMTWTF)". Bit 7 is
                     // not shown.
                     for (int k = 0; k < 7; ++k) days += ((value >> k) & 1) ? u'1' : u'-';
                     return days + QStringLiteral(" (SSMTWTF)");
                   });
      break;
    case kXdate: {
      // The date takes the first three bytes, so a shorter block is passed over.
      if (n < 3) break;
      bool differs = false;
      // The whole block is one element: a difference in any of its bytes gives a single row that
      // shows the full date, with n as its element.
      for (int b = 0; b < n && !differs; ++b) differs = ByteAt(local, b) != ByteAt(controller, b);
      if (!differs) break;
      const auto date = [](const ByteSide& side) -> QString {
        const Value day = ByteAt(side, 0);
        const Value month = ByteAt(side, 1);
        const Value year = ByteAt(side, 2);
        if (!day || !month || !year) return {};
        const auto twoOrX = [](int value) { return value > 99 ? QStringLiteral("XX") : TwoDigits(value); };
        // MonthName gives an empty text outside 1 to 12, so the range is tested here to keep three
        // characters in that place: 5, 3, 24 reads "05-MAR-24" and month 13 reads "XXX".
        const QString monthText = *month >= 1 && *month <= 12 ? MonthName(*month) : QStringLiteral("XXX");
        return twoOrX(*day) + QLatin1Char('-') + monthText + QLatin1Char('-') + twoOrX(*year);
      };
      addRow(m, date(local), date(controller), n);
      break;
    }
    case kXtsd:
      // Four bytes a row, the date and one more number: 7, 3, 24, 5 reads "07/03/2024 05". The
      // element is the index of that fourth byte, and a side that lacks any of the four shows
      // nothing.
      for (int r = 0; r < n / 4; ++r) {
        const auto text = [&](const ByteSide& side) -> QString {
          const QString date = DayMonthYear(side, r * 4);
          const Value fourth = ByteAt(side, r * 4 + 3);
          if (date.isEmpty() || !fourth) return {};
          return date + QLatin1Char(' ') + TwoDigits(*fourth);
        };
        const QString l = text(local);
        const QString c = text(controller);
        if (l != c) addRow(Join(m, Number(r)), l, c, r * 4 + 3);
      }
      break;
    case kXtsh:
      for (int r = 0; r < n / 6; ++r) {
        // Two dates of three bytes in a row. The element is the index of a date's last byte: row
        // 1, date 1 gives 6 + 3 + 2 = 11.
        for (int h = 0; h < 2; ++h) {
          const QString l = DayMonthYear(local, r * 6 + h * 3);
          const QString c = DayMonthYear(controller, r * 6 + h * 3);
          if (l != c) addRow(Join(m, Number(r), Number(h)), l, c, r * 6 + h * 3 + 2);
        }
      }
      break;
    case kXdgp: {
      const int blocks = n / kDetectorBlock;
      // The sides are compared by the group each detector ends up in, not bit by bit: a changed
      // bit that a later block overrides makes no row.
      const auto l = DetectorGroups(local, blocks);
      const auto c = DetectorGroups(controller, blocks);
      for (int p = 0; p < kDetectors; ++p) {
        if (l[p] != c[p]) addRow(Join(m, Number(p)), l[p], c[p], p);
      }
      break;
    }
    case kXdetf0:
    case kXdetf1:
      // The call may only store its half and return no rows; rows then come with a later request.
      DecodeXdetfPair(request, CPProgController::ItemFormatCode(request.format) == kXdetf1, rows);
      break;
    case kXcdt:
    case kXcdt1:
      DecodeXcdtPair(request, CPProgController::ItemFormatCode(request.format) == kXcdt1, rows);
      break;
    case kFixed:
    // A code without a case of its own is shown as plain numbers under the bare mnemonic, as
    // kFixed is.
    default: byteElements([&](int) { return m; }, decimal); break;
  }
  return rows;
}

void ItemFormatDecoder::DecodeXdetfPair(const Request& request, bool second, QList<DifferenceRow>& rows) {
  const int n = std::clamp(request.n, 0, kMaxLength);
  PairSide& store = second ? xdetf1_ : xdetf0_;
  // The bytes are copied because the request's arrays need not live until the other half comes.
  store.local = PairBytes(request.local, n);
  store.controller = PairBytes(request.controller, n);
  store.seen = true;
  store.item = QString::number(request.item);
  store.localOffset = request.dataOffset + request.chunkOffset;
  store.n = n;
  // The count is of calls, not of kinds: the second call closes the pair in whichever order the
  // halves came. Should both be of one kind, the later replaces the earlier and the other half
  // reads as zeros.
  if (++xdetfCount_ < 2) return;
  xdetfCount_ = 0;
  // The rows name the XDETF0 item; a pair without one names the item just decoded.
  const PairSide& named = xdetf0_.seen ? xdetf0_ : store;
  // Merges the two halves into one state a bit: 1 when the XDETF1 bit is set, whatever XDETF0
  // holds, else 2 when the XDETF0 bit is set, else 0. Bit 10 is looked up in byte 1 with mask 4.
  const auto state = [&](bool localSide, int bit) {
    const int byte = bit / 8;
    const int mask = 1 << (bit % 8);
    if (PairByte(localSide ? xdetf1_.local : xdetf1_.controller, byte) & mask) return 1;
    if (PairByte(localSide ? xdetf0_.local : xdetf0_.controller, byte) & mask) return 2;
    return 0;
  };
  for (int bit = 0; bit < n * 8; ++bit) {
    const int l = state(true, bit);
    const int c = state(false, bit);
    if (l == c) continue;
    DifferenceRow row;
    // Kind, mnemonic, description and slot come from the half just decoded; item, offset and
    // length come from the named half.
    row.kind = request.kind;
    row.item = named.item;
    row.mnemonic = request.mnemonic + QLatin1Char(' ') + QString::number(bit);
    row.local = QString::number(l);
    row.controller = QString::number(c);
    row.description = request.description;
    row.slot = request.slot;
    row.localOffset = named.localOffset;
    row.length = named.n;
    row.element = bit;
    row.defaults = request.defaults ? 1 : 0;
    rows.append(row);
  }
  // Emptied so that the next pair starts with neither half seen; otherwise an old XDETF0 could
  // lend its item number to new rows.
  xdetf0_ = {};
  xdetf1_ = {};
}

void ItemFormatDecoder::DecodeXcdtPair(const Request& request, bool flags, QList<DifferenceRow>& rows) {
  const int n = std::clamp(request.n, 0, kMaxLength);
  if (flags) {
    // Of the flags only the controller's side is kept, as it alone decides how both values are
    // printed.
    xcdtFlags_.controller = PairBytes(request.controller, n);
    xcdtFlags_.seen = true;
  } else {
    xcdt_.local = PairBytes(request.local, n);
    xcdt_.controller = PairBytes(request.controller, n);
    // The names are stored with the values because the flags may come last, in a request with a
    // mnemonic and item of its own.
    xcdt_.mnemonic = request.mnemonic;
    xcdt_.description = request.description;
    xcdt_.item = QString::number(request.item);
    xcdt_.localOffset = request.dataOffset + request.chunkOffset;
    xcdt_.defaults = request.defaults ? 1 : 0;
    xcdt_.n = n;
    xcdt_.seen = true;
  }
  // Either half may come first. Both stay stored after the rows are made, until Reset, so a
  // further half is joined at once with the latest of the other kind.
  if (!xcdt_.seen || !xcdtFlags_.seen) return;
  for (int k = 0; k < xcdt_.n; ++k) {
    const int l = PairByte(xcdt_.local, k);
    const int c = PairByte(xcdt_.controller, k);
    if (l == c) continue;
    // One flag byte goes with one value byte: a value of 11 reads "1.6" when its flag is nonzero
    // and "11" when it is zero. A value beyond the end of the flags counts as unflagged.
    const bool inEighths = PairByte(xcdtFlags_.controller, k) != 0;
    DifferenceRow row;
    row.kind = 0;
    row.item = xcdt_.item;
    row.mnemonic = xcdt_.mnemonic + QLatin1Char(' ') + QString::number(k);
    row.local = inEighths ? DecimalEighths(l) : QString::number(l);
    row.controller = inEighths ? DecimalEighths(c) : QString::number(c);
    row.description = xcdt_.description;
    // The slot is that of the half that came last, unlike the item, offset and length, which
    // belong to the values.
    row.slot = request.slot;
    row.localOffset = xcdt_.localOffset;
    row.length = xcdt_.n;
    row.element = k;
    row.defaults = xcdt_.defaults;
    rows.append(row);
  }
}

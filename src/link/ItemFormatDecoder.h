#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// One side of a compared item: byte i is bytes[start + i] while that lies
// before `end`. Beyond it the byte is missing (a difference shown with an
// empty text), or 0 where the comparison says so.
struct ByteSide {
  const QByteArray* bytes = nullptr;
  qsizetype start = 0;
  qsizetype end = 0;
  bool zeroBeyond = false;

  // `length` bytes from `start`, never past the end of the bytes.
  static ByteSide Of(const QByteArray& bytes, qsizetype start, qsizetype length, bool zeroBeyond = false);
  std::optional<std::uint8_t> At(qsizetype i) const;
};

// One difference row as the decoders make it (CIItemDifference::Add's fields
// but the row index).
struct DifferenceRow {
  int kind = 0;
  QString item;
  QString mnemonic;
  QString local;
  QString controller;
  QString description;
  int slot = 0;
  int localOffset = 0;
  int length = 0;
  int element = 0;
  int defaults = 0;
};

// Splits the local and the controller bytes of one item into elements by the
// item's format (a [TimingItems] line of the rules file) and gives one row
// for every element that differs. Two pairs of formats join two items into
// one comparison ("XDETF0"/"XDETF1", "XCDT"/"XCDT1"); their state lasts until
// Reset, at the start of each comparison.
class ItemFormatDecoder {
 public:
  struct Request {
    QString mnemonic;
    QString format;
    QString description;
    int kind = 2;
    int slot = 0;
    int item = 0;
    int n = 0;  // the controller length: every loop runs over it
    ByteSide local;
    ByteSide controller;
    int dataOffset = 0;
    int localLength = 0;
    bool defaults = false;  // the local bytes are the controller's default record
    int chunkOffset = 0;    // u: where the chunk lies within the item
  };

  void Reset();
  QList<DifferenceRow> Decode(const Request& request);

  // "A" to "Z", then the letter of (index + 39) and "2": "A2" for 26.
  static QString PhaseName(int index);
  // 'A' + index mod 26.
  static QString Letter(int index);
  // "JAN" to "DEC" for 1 to 12, else empty.
  static QString MonthName(int month);
  // 255 "Auto", 0 "None", 1-240 half units as "%.1f", else empty.
  static QString FormatHalfUnits(int value);
  // b >> 3, ".", (b & 7) x 2: 11 gives "1.6", 13 gives "1.10".
  static QString DecimalEighths(int value);
  static float ScaleByPowerOfTen(int value, int power);

 private:
  struct PairSide {
    QByteArray local;
    QByteArray controller;
    bool seen = false;
    QString item;
    int localOffset = 0;
    int n = 0;
    QString mnemonic;
    QString description;
    int defaults = 0;
  };
  void DecodeXdetfPair(const Request& request, bool second, QList<DifferenceRow>& rows);
  void DecodeXcdtPair(const Request& request, bool flags, QList<DifferenceRow>& rows);

  int xdetfCount_ = 0;
  PairSide xdetf0_;
  PairSide xdetf1_;
  PairSide xcdt_;
  PairSide xcdtFlags_;
};

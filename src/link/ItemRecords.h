#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// Item records as the PROM image, the controller's replies and the View
// Differences files hold them: u16 item, u16 offset, u16 length (little-endian),
// then the data. Every walk stops at a record that does not fit in its bytes.
struct ItemRecord {
  int item = 0;
  int offset = 0;  // where the chunk lies within the item
  int length = 0;
  qsizetype start = 0;  // of the record header
  qsizetype data = 0;   // of the first data byte (start + 6)
  qsizetype End() const { return data + length; }
};

inline int ReadWord(const QByteArray& bytes, qsizetype at) {
  return static_cast<std::uint8_t>(bytes.at(at)) | (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

inline void AppendWord(QByteArray& bytes, int value) {
  bytes.append(static_cast<char>(value & 0xFF));
  bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Walks the records of bytes[from, to).
class ItemRecordWalker {
 public:
  static constexpr int kHeaderSize = 6;

  explicit ItemRecordWalker(const QByteArray& bytes, qsizetype from = 0, qsizetype to = -1)
      : bytes_(bytes), at_(from), end_(to < 0 || to > bytes.size() ? bytes.size() : to) {}

  // The next whole record; false at the end, or at a record cut short (CutShort()).
  bool Next(ItemRecord& record) {
    if (at_ >= end_) return false;
    if (end_ - at_ < kHeaderSize) {
      cutShort_ = true;
      return false;
    }
    record.item = ReadWord(bytes_, at_);
    record.offset = ReadWord(bytes_, at_ + 2);
    record.length = ReadWord(bytes_, at_ + 4);
    record.start = at_;
    record.data = at_ + kHeaderSize;
    if (record.length > end_ - record.data) {
      cutShort_ = true;
      return false;
    }
    at_ = record.End();
    return true;
  }
  bool CutShort() const { return cutShort_; }

 private:
  const QByteArray& bytes_;
  qsizetype at_;
  qsizetype end_;
  bool cutShort_ = false;
};

// The first whole record of the item (and, when given, of that chunk offset).
inline std::optional<ItemRecord> FindItemRecord(const QByteArray& bytes, int item,
                                                std::optional<int> offset = std::nullopt) {
  ItemRecordWalker walk(bytes);
  ItemRecord record;
  while (walk.Next(record)) {
    if (record.item == item && (!offset || record.offset == *offset)) return record;
  }
  return std::nullopt;
}

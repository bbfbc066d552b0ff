#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class CIPromImage;

// The PROM image: one slot per item id, an empty slot meaning the item does not exist.
using PromItemTable = std::vector<std::unique_ptr<CIPromImage>>;

// One PROM item: a byte array of little-endian records, each
// [u16 id][u16 offset][u16 length][length data bytes]. Every record carries the
// item's own id; the offset says where the record's data belong within the item
// as the controller holds it. The process-wide table of items is reached through
// the static operations.
class CIPromImage {
 public:
  // Ids 0 to 969 are the controller's items; a loaded file may carry larger ones.
  static constexpr int kStandardSlots = 970;
  static constexpr int kHeaderSize = 6;
  static constexpr qsizetype kMaxRecordLength = 0xFFFF;
  // Chunk sizes of the chunked writers, in data bytes.
  static constexpr qsizetype kWordChunkBytes = 3000;
  static constexpr qsizetype kByteChunkBytes = 4096;

  // An item of no bytes (no records).
  CIPromImage() = default;
  // An item holding the empty record: id, offset 0, length 0.
  explicit CIPromImage(std::uint16_t id);
  CIPromImage(const CIPromImage&) = delete;
  CIPromImage& operator=(const CIPromImage&) = delete;

  // --- The process-wide table ---
  // The table, created with 970 empty slots when there is none; null when it cannot be allocated.
  static PromItemTable* CreateImage();
  // The table, or null when it does not exist (nothing is created).
  static PromItemTable* GetImage();
  // The item of that id, or null (no table, id beyond the last slot, or an empty slot).
  static CIPromImage* GetItem(std::uint16_t id);
  // The item of that id; an absent one is created holding the empty record, growing
  // the table as needed. Null only when memory runs out.
  static CIPromImage* GetOrCreateItem(std::uint16_t id);
  // Deletes the item and empties its slot; the table keeps its size.
  static void DeleteItem(std::uint16_t id);
  // Deletes every item and the table itself.
  static void DeleteAll();

  // The image checksum step: two 16-bit ones'-complement sums, A in the low half of
  // the running value and B in the high half, over bytes[start..]. With the final
  // flag the low half becomes the complemented A + B. Without bytes only the final
  // step is applied.
  static std::uint32_t Checksum(const QByteArray* bytes, std::uint32_t running, bool final,
                                qsizetype start = 0);
  static std::uint32_t Checksum(std::span<const std::uint8_t> bytes, std::uint32_t running, bool final);

  // --- One item. Every writer replaces the whole content; id and offset are stored
  // truncated to 16 bits. A writer given data it cannot store faithfully (a record
  // longer than 65535 bytes, a chunk whose offset passes 65535) leaves the item as it
  // was, shows a developer message and returns false.
  bool WriteBytes(unsigned id, unsigned offset, const QByteArray& bytes);
  bool WriteWords(unsigned id, unsigned offset, std::span<const std::uint16_t> words);
  bool WriteDwords(unsigned id, unsigned offset, std::span<const std::uint32_t> dwords);
  void WriteByte(unsigned id, unsigned offset, std::uint8_t value);
  void WriteDword(unsigned id, unsigned offset, std::uint32_t value);
  // One record per 1500 words (3000 bytes) at offsets 0, 3000, 6000...
  bool WriteWordsChunked(unsigned id, std::span<const std::uint16_t> words);
  // One record per 4096 bytes at offsets 0, 4096, 8192...
  bool WriteBytesChunked(unsigned id, const QByteArray& bytes);

  // Every byte after the first six: the data of a one-record item (later records'
  // headers included for an item of several records).
  void GetPayload(QByteArray& payload) const;
  // Runs the checksum step over all the item's bytes; stores and returns the new value.
  std::uint32_t AddToChecksum(std::uint32_t& running, bool final) const;
  // Writes all the item's bytes at the device's position; false when the write failed.
  bool WriteToFile(QIODevice& file) const;

  enum class ReadOutcome { Complete, CutShort };
  // Reads the item's records from an image file whose first record id has just been
  // read, never past `end` (an absolute position). Records of the same id that follow
  // are appended; the id of another item is left unread. A record cut short by `end`
  // is dropped (the complete records before it stay) and CutShort is returned.
  ReadOutcome ReadFromFile(QIODevice& file, std::uint16_t id, qint64 end);

  const QByteArray& Bytes() const { return m_data; }
  qsizetype Size() const { return m_data.size(); }

 private:
  bool WriteRecord(unsigned id, unsigned offset, const char* data, qsizetype length, const char* operation);
  bool WriteChunks(unsigned id, const char* data, qsizetype length, qsizetype chunkBytes,
                   const char* operation);

  QByteArray m_data;
};

/*
 * Keeps the process-wide PROM image in memory and turns each item's values into the byte records
 * that image files hold. Every item is one flat byte array, headers included, so checksumming and
 * saving run over the stored bytes with no further conversion. Writers first turn their values
 * into little-endian bytes, then pass them to one of two builders, for a single record or for
 * chunks. In loading, CIPromDoc reads a record's id, fetches the item from the table and lets it
 * read on until another id or the end of the image.
 */
#include "prom/PromImage.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <new>

#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {
// Sole owner of the table and its items: raw pointers handed out from here dangle once the item or
// the table is deleted.
std::unique_ptr<PromItemTable> g_table;

// Higher bits are dropped: 0x12345 is stored as the bytes 45 23.
void PutU16(char* at, unsigned value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>((value >> 8) & 0xFF);
}

std::uint16_t GetU16(const char* at) {
  // The casts to unsigned bytes matter where char is signed: a byte of 0x80 or more would
  // otherwise sign-extend and spoil the other half.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(at[0]) |
                                    (static_cast<std::uint8_t>(at[1]) << 8));
}

// 16-bit ones'-complement addition: a carry out of the top is added back in.
std::uint16_t AddWithEndAroundCarry(std::uint16_t sum, std::uint16_t value) {
  const auto added = static_cast<std::uint16_t>(sum + value);
  // A wrapped sum is smaller than the old one: 0xFFFF + 1 gives 0, which becomes 1. Adding the
  // carry cannot wrap again, since a wrapped sum is at most 0xFFFE.
  return added < sum ? static_cast<std::uint16_t>(added + 1) : added;
}

QByteArray WordsAsBytes(std::span<const std::uint16_t> words) {
  QByteArray bytes(static_cast<qsizetype>(words.size()) * 2, Qt::Uninitialized);
  for (std::size_t i = 0; i < words.size(); ++i) PutU16(bytes.data() + 2 * i, words[i]);
  return bytes;
}

QByteArray DwordsAsBytes(std::span<const std::uint32_t> dwords) {
  QByteArray bytes(static_cast<qsizetype>(dwords.size()) * 4, Qt::Uninitialized);
  for (std::size_t i = 0; i < dwords.size(); ++i) qToLittleEndian(dwords[i], bytes.data() + 4 * i);
  return bytes;
}
}  // namespace

// Six zero bytes with the id put over the first two, which leaves offset and length 0.
CIPromImage::CIPromImage(std::uint16_t id) : m_data(kHeaderSize, '\0') { PutU16(m_data.data(), id); }

// --- The table ---

PromItemTable* CIPromImage::CreateImage() {
  if (g_table) return g_table.get();
  try {
    g_table = std::make_unique<PromItemTable>(kStandardSlots);
  } catch (const std::bad_alloc&) {
    ShowDeveloperText(QStringLiteral("Unable to create Pointer array in IPromImage new"));
    return nullptr;
  }
  return g_table.get();
}

PromItemTable* CIPromImage::GetImage() { return g_table.get(); }

CIPromImage* CIPromImage::GetItem(std::uint16_t id) {
  if (!g_table || id >= g_table->size()) return nullptr;
  return (*g_table)[id].get();
}

CIPromImage* CIPromImage::GetOrCreateItem(std::uint16_t id) {
  PromItemTable* table = CreateImage();
  if (!table) return nullptr;
  try {
    // Id 970 in a table of 970 slots grows it to 971. This must precede taking the slot reference,
    // which a resize would invalidate; the items themselves do not move.
    if (id >= table->size()) table->resize(std::size_t{id} + 1);
    auto& slot = (*table)[id];
    if (!slot) slot = std::make_unique<CIPromImage>(id);
    return slot.get();
  } catch (const std::bad_alloc&) {
    ShowDeveloperText(QStringLiteral("Failed to Create prom image data Array CIPromImage::CIPromImage"));
    return nullptr;
  }
}

void CIPromImage::DeleteItem(std::uint16_t id) {
  if (!g_table) return;
  // An id past the last slot is reported and otherwise ignored; deleting an already empty slot
  // does nothing.
  if (id >= g_table->size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("ID outside of current array bounds. \nID %d  Upper Bound %d"),
                   {int{id}, static_cast<int>(g_table->size()) - 1}));
    return;
  }
  (*g_table)[id].reset();
}

void CIPromImage::DeleteAll() { g_table.reset(); }

// --- The checksum ---

std::uint32_t CIPromImage::Checksum(std::span<const std::uint8_t> bytes, std::uint32_t running, bool final) {
  // Unpacking both sums from the running value lets a caller carry one checksum across many items,
  // provided the final flag is left off until the end.
  auto a = static_cast<std::uint16_t>(running & 0xFFFF);
  auto b = static_cast<std::uint16_t>(running >> 16);
  for (std::uint8_t x : bytes) {
    // B adds up the successive values of A, so the order of the bytes counts. From 0, the bytes 1
    // and 2 give A = 1, 3 and B = 1, 4.
    a = AddWithEndAroundCarry(a, x);
    b = AddWithEndAroundCarry(b, a);
  }
  if (!final) return (std::uint32_t{b} << 16) | a;
  std::uint16_t f = AddWithEndAroundCarry(a, b);
  // With A = 3 and B = 4 the low half is ~7 = 0xFFF8, and the result 0x0004FFF8. A sum of 0 stays
  // 0, and 0xFFFF also becomes 0.
  if (f != 0) f = static_cast<std::uint16_t>(~f);
  // 0 and 0xFFFF both stand for zero in ones'-complement, so B is brought to the one form.
  const std::uint16_t high = b == 0xFFFF ? 0 : b;
  return (std::uint32_t{high} << 16) | f;
}

std::uint32_t CIPromImage::Checksum(const QByteArray* bytes, std::uint32_t running, bool final,
                                    qsizetype start) {
  std::span<const std::uint8_t> data;
  // A null array or a start outside it leaves the span empty, so the sums pass through unchanged
  // apart from the final step.
  if (bytes && start >= 0 && start < bytes->size()) {
    data = std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()) + start,
                     static_cast<std::size_t>(bytes->size() - start));
  }
  return Checksum(data, running, final);
}

// --- Writers ---

namespace {
// A record states its length in 16 bits: longer data are refused rather than cut.
bool FitsOneRecord(qsizetype length, const char* operation) {
  if (length <= CIPromImage::kMaxRecordLength) return true;
  ShowDeveloperText(FormatText(
      QStringLiteral("Record of %d bytes is longer than 65535 and was not written in CIPromImage::%s"),
      {static_cast<long long>(length), operation}));
  return false;
}
}  // namespace

bool CIPromImage::WriteRecord(unsigned id, unsigned offset, const char* data, qsizetype length,
                              const char* operation) {
  if (!FitsOneRecord(length, operation)) return false;
  // Built apart from m_data and moved in last, so a refused write changes nothing and the source
  // may even be the item's own bytes.
  QByteArray record(kHeaderSize + length, Qt::Uninitialized);
  PutU16(record.data(), id);
  PutU16(record.data() + 2, offset);
  PutU16(record.data() + 4, static_cast<unsigned>(length));
  std::copy_n(data, length, record.data() + kHeaderSize);
  m_data = std::move(record);
  return true;
}

bool CIPromImage::WriteChunks(unsigned id, const char* data, qsizetype length, qsizetype chunkBytes,
                              const char* operation) {
  // Callers deal with empty data first, so length is at least 1 here. Subtracting 1 keeps an exact
  // multiple from adding an empty chunk: with chunks of 3000, 3000 bytes give last index 0 and
  // 3001 give 1.
  const qsizetype lastChunk = (length - 1) / chunkBytes;
  // Only the last chunk's start must fit 16 bits, so the data may run past 65535: up to 66000
  // bytes in chunks of 3000, or 65536 in chunks of 4096.
  if (lastChunk * chunkBytes > kMaxRecordLength) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Data of %d bytes would need record offsets beyond 65535 and was "
                                  "not written in CIPromImage::%s"),
                   {static_cast<long long>(length), operation}));
    return false;
  }
  QByteArray chunks;
  chunks.reserve(length + (lastChunk + 1) * kHeaderSize);
  for (qsizetype k = 0; k <= lastChunk; ++k) {
    // 6500 bytes in chunks of 3000 become 3000, 3000 and 500.
    const qsizetype chunkLength = k < lastChunk ? chunkBytes : length - lastChunk * chunkBytes;
    char header[kHeaderSize];
    PutU16(header, id);
    PutU16(header + 2, static_cast<unsigned>(k * chunkBytes));
    PutU16(header + 4, static_cast<unsigned>(chunkLength));
    chunks.append(header, kHeaderSize);
    chunks.append(data + k * chunkBytes, chunkLength);
  }
  m_data = std::move(chunks);
  return true;
}

bool CIPromImage::WriteBytes(unsigned id, unsigned offset, const QByteArray& bytes) {
  if (bytes.isEmpty()) {
    // No bytes at all, not even a header: such an item adds nothing to a saved file or to the
    // checksum, unlike one holding the empty record.
    m_data.clear();
    return true;
  }
  return WriteRecord(id, offset, bytes.constData(), bytes.size(), "WriteBytes");
}

bool CIPromImage::WriteWords(unsigned id, unsigned offset, std::span<const std::uint16_t> words) {
  if (words.empty()) {
    m_data.clear();
    return true;
  }
  // Checked before the conversion as well, so that oversized data are not copied first.
  if (!FitsOneRecord(static_cast<qsizetype>(words.size()) * 2, "WriteWords")) return false;
  const QByteArray bytes = WordsAsBytes(words);
  return WriteRecord(id, offset, bytes.constData(), bytes.size(), "WriteWords");
}

bool CIPromImage::WriteDwords(unsigned id, unsigned offset, std::span<const std::uint32_t> dwords) {
  if (dwords.empty()) {
    m_data.clear();
    return true;
  }
  if (!FitsOneRecord(static_cast<qsizetype>(dwords.size()) * 4, "WriteDwords")) return false;
  const QByteArray bytes = DwordsAsBytes(dwords);
  return WriteRecord(id, offset, bytes.constData(), bytes.size(), "WriteDwords");
}

void CIPromImage::WriteByte(unsigned id, unsigned offset, std::uint8_t value) {
  const char data = static_cast<char>(value);
  // The result can be ignored because one byte always fits a record.
  WriteRecord(id, offset, &data, 1, "WriteByte");
}

void CIPromImage::WriteDword(unsigned id, unsigned offset, std::uint32_t value) {
  char data[4];
  qToLittleEndian(value, data);
  WriteRecord(id, offset, data, 4, "WriteDword");
}

bool CIPromImage::WriteWordsChunked(unsigned id, std::span<const std::uint16_t> words) {
  if (words.empty()) {
    m_data.clear();
    return true;
  }
  const QByteArray bytes = WordsAsBytes(words);
  return WriteChunks(id, bytes.constData(), bytes.size(), kWordChunkBytes, "WriteWordsChunked");
}

bool CIPromImage::WriteBytesChunked(unsigned id, const QByteArray& bytes) {
  if (bytes.isEmpty()) {
    m_data.clear();
    return true;
  }
  return WriteChunks(id, bytes.constData(), bytes.size(), kByteChunkBytes, "WriteBytesChunked");
}

// --- Reading out ---

void CIPromImage::GetPayload(QByteArray& payload) const {
  payload.clear();
  if (m_data.size() > kHeaderSize) payload = m_data.mid(kHeaderSize);
}

std::uint32_t CIPromImage::AddToChecksum(std::uint32_t& running, bool final) const {
  // Record headers are summed too, so a changed id or offset alters the checksum as changed data
  // do.
  running = Checksum(&m_data, running, final, 0);
  return running;
}

bool CIPromImage::WriteToFile(QIODevice& file) const {
  return m_data.isEmpty() || file.write(m_data) == m_data.size();
}

// --- Reading from an image file ---

CIPromImage::ReadOutcome CIPromImage::ReadFromFile(QIODevice& file, std::uint16_t id, qint64 end) {
  // Former content is replaced, so an id that turns up again after another item's records does not
  // add to the earlier ones.
  m_data.resize(kHeaderSize);
  PutU16(m_data.data(), id);
  qsizetype recordStart = 0;  // where the record being read begins in m_data
  for (;;) {
    const qint64 left = end - file.pos();
    // The id is already consumed, so the four bytes read here are offset and length, placed just
    // behind it.
    if (left < 4 || file.read(m_data.data() + recordStart + 2, 4) != 4) break;
    const std::uint16_t length = GetU16(m_data.constData() + recordStart + 4);
    // Tested before the array grows: with 12 bytes left and a length of 10, only 8 remain after
    // the header fields, and the record counts as cut short.
    if (left - 4 < length) break;
    m_data.resize(recordStart + kHeaderSize + length);
    if (length > 0 && file.read(m_data.data() + recordStart + kHeaderSize, length) != length) break;

    // The next record belongs to this item when it carries the same id.
    if (end - file.pos() < 2) return ReadOutcome::Complete;
    // Peeking leaves another item's id in place for the caller, which expects to read it next.
    const QByteArray nextId = file.peek(2);
    if (nextId.size() != 2 || GetU16(nextId.constData()) != id) return ReadOutcome::Complete;
    file.skip(2);
    // Moves only after a complete record, so it also marks how much to keep if the next one breaks
    // off.
    recordStart = m_data.size();
    m_data.resize(recordStart + kHeaderSize);
    PutU16(m_data.data() + recordStart, id);
  }
  // Cut short: keep the records read completely before this one.
  m_data.truncate(recordStart);
  // If the very first record was cut, the item now has no bytes, which CIPromDoc::LoadFromDevice
  // takes as the sign to delete it.
  return ReadOutcome::CutShort;
}

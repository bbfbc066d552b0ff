/*
 * Tests CIPromImage in memory: the checksum, the writers that lay out an item's records, the
 * static item table, and reading and writing items through a QBuffer. An item's bytes are a series
 * of records, each a six-byte little-endian header followed by data. RecordsOf takes these bytes
 * apart again, so the tests can compare headers and joined data separately. The table is shared
 * static state, which the fixture deletes before and after each of its tests; the checksum tests
 * don't touch it and use no fixture.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdint>
#include <vector>

#include "foundation/DebugFlags.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"

namespace {

// Holds a header's three fields without the data. The defaulted comparison lets whole lists be
// compared with one EXPECT_EQ.
struct Record {
  unsigned id;
  unsigned offset;
  qsizetype length;
  bool operator==(const Record&) const = default;
};

// Splits an item's bytes into its record headers; fails the test on a malformed item.
std::vector<Record> RecordsOf(const QByteArray& bytes) {
  std::vector<Record> records;
  qsizetype at = 0;
  auto u16 = [&](qsizetype i) {
    // The casts to uint8_t come first because char may be signed: a byte such as 0xB8 would
    // otherwise extend its sign into the upper bits.
    return static_cast<unsigned>(static_cast<std::uint8_t>(bytes[i]) |
                                 (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  };
  while (at < bytes.size()) {
    EXPECT_LE(at + 6, bytes.size()) << "header cut short";
    // EXPECT_LE reports but doesn't stop, so this break keeps the header fields from being read
    // beyond the end.
    if (at + 6 > bytes.size()) break;
    const Record record{u16(at), u16(at + 2), u16(at + 4)};
    records.push_back(record);
    at += 6 + record.length;
  }
  // If the last record claims more data than there is, the position jumps past the end. The loop
  // then stops and this check fails.
  EXPECT_EQ(at, bytes.size()) << "data cut short";
  return records;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

QByteArray Counting(qsizetype n) {
  QByteArray bytes(n, Qt::Uninitialized);
  // The i / 251 term keeps chunks apart. i * 7 alone repeats every 256 bytes, so bytes 0 and 4096
  // would be equal; with it they are 0 and 16, and swapped or repeated chunks show up.
  for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::vector<std::uint16_t> CountingWords(std::size_t n) {
  std::vector<std::uint16_t> words(n);
  // Starting at 0x100 gives the first word two different bytes, so a swapped byte order would be
  // noticed at once.
  for (std::size_t i = 0; i < n; ++i) words[i] = static_cast<std::uint16_t>(i * 31 + 0x100);
  return words;
}

class PromImageTest : public testing::Test {
 protected:
  void SetUp() override { CIPromImage::DeleteAll(); }
  void TearDown() override { CIPromImage::DeleteAll(); }
};

// --- The checksum ---

TEST(PromChecksum, MatchesTheWorkedValues) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::uint32_t running;
    bool final;
    std::uint32_t expected;
  };
  // The low half A sums the bytes and the high half B sums the successive values of A: "abc" gives
  // A = 0x126 and B = 97 + 195 + 294 = 0x24A. Carries out of 16 bits are added back in. The final
  // step keeps B and puts the complement of F = A + B in the low half: 0x126 + 0x24A = 0x370,
  // whose complement is 0xFC8F.
  const Case cases[] = {
      {"abc without the final step", QByteArray("abc"), 0, false, 0x024A0126},
      {"abc with the final step", QByteArray("abc"), 0, true, 0x024AFC8F},
      {"a carry out of A is added back", Bytes({0x01}), 0x0000FFFF, false, 0x00010001},
      {"a carry out of B is added back", Bytes({0x02}), 0xFFFF0000, false, 0x00020002},
      {"nothing, final: F = 0 stays 0", QByteArray(), 0, true, 0},
      {"final with B = 0xFFFF gives a high half of 0", QByteArray(), 0xFFFF0001, true, 0x0000FFFE},
      {"final with A + B carrying", QByteArray(), 0x80008000, true, 0x8000FFFE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CIPromImage::Checksum(&c.bytes, c.running, c.final), c.expected) << c.name;
  }
}

TEST(PromChecksum, WithoutBytesOnlyTheFinalStepIsApplied) {
  // A null pointer is allowed and means no bytes, so a running value can be closed off separately.
  EXPECT_EQ(CIPromImage::Checksum(nullptr, 0, true), 0u);
  EXPECT_EQ(CIPromImage::Checksum(nullptr, 0x024A0126, true), 0x024AFC8Fu);
  EXPECT_EQ(CIPromImage::Checksum(nullptr, 0x024A0126, false), 0x024A0126u);
}

TEST(PromChecksum, StartsAtTheStartIndex) {
  const QByteArray bytes("xyabc");
  EXPECT_EQ(CIPromImage::Checksum(&bytes, 0, false, 2), 0x024A0126u);
  // A start index equal to the size leaves nothing to add, so the running value comes back
  // unchanged.
  EXPECT_EQ(CIPromImage::Checksum(&bytes, 0x1234, false, 5), 0x1234u);
}

TEST(PromChecksum, ChainedPiecesEqualOnePass) {
  const QByteArray all = Counting(10000);
  const QByteArray first = all.left(3333), rest = all.mid(3333);
  // Only the last piece may ask for the final step; applied earlier, it would change the running
  // sums that the next piece builds on.
  std::uint32_t running = CIPromImage::Checksum(&first, 0, false);
  running = CIPromImage::Checksum(&rest, running, true);
  EXPECT_EQ(running, CIPromImage::Checksum(&all, 0, true));
}

// --- Single-record writers ---

TEST_F(PromImageTest, SingleRecordWritersLayRecordsOutLittleEndian) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*write)(CIPromImage&);
    QByteArray expected;
  };
  const Case cases[] = {
      {"WriteByte, id and offset cut to 16 bits", [](CIPromImage& i) { i.WriteByte(0x11234, 0x10005, 0xAB); },
       Bytes({0x34, 0x12, 0x05, 0x00, 0x01, 0x00, 0xAB})},
      {"WriteDword", [](CIPromImage& i) { i.WriteDword(7, 2, 0x11223344); },
       Bytes({0x07, 0x00, 0x02, 0x00, 0x04, 0x00, 0x44, 0x33, 0x22, 0x11})},
      {"WriteBytes", [](CIPromImage& i) { i.WriteBytes(898, 0x0102, QByteArray("\x01\x02\x03", 3)); },
       Bytes({0x82, 0x03, 0x02, 0x01, 0x03, 0x00, 0x01, 0x02, 0x03})},
      {"WriteWords",
       [](CIPromImage& i) {
         const std::uint16_t words[] = {0x0102, 0xFFFE};
         i.WriteWords(5, 0, words);
       },
       Bytes({0x05, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x01, 0xFE, 0xFF})},
      {"WriteDwords",
       [](CIPromImage& i) {
         const std::uint32_t dwords[] = {0x01020304, 0xA0B0C0D0};
         i.WriteDwords(5, 1, dwords);
       },
       Bytes({0x05, 0x00, 0x01, 0x00, 0x08, 0x00, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0})},
      {"WriteBytes of nothing leaves no record", [](CIPromImage& i) { i.WriteBytes(5, 0, {}); },
       QByteArray()},
      {"WriteWords of nothing leaves no record", [](CIPromImage& i) { i.WriteWords(5, 0, {}); },
       QByteArray()},
      {"WriteDwords of nothing leaves no record", [](CIPromImage& i) { i.WriteDwords(5, 0, {}); },
       QByteArray()},
      {"WriteBytesChunked of nothing leaves no record", [](CIPromImage& i) { i.WriteBytesChunked(5, {}); },
       QByteArray()},
      {"WriteWordsChunked of nothing leaves no record", [](CIPromImage& i) { i.WriteWordsChunked(5, {}); },
       QByteArray()},
  };
  for (const Case& c : cases) {
    // The item is built with id 5, but several cases write other ids: the header takes the id
    // passed to the writer, cut to 16 bits, so 0x11234 becomes 0x1234.
    CIPromImage item(5);
    item.WriteBytesChunked(5, Counting(9000));  // earlier content that must not survive
    c.write(item);
    EXPECT_EQ(item.Bytes().toHex(' '), c.expected.toHex(' ')) << c.name;
  }
}

TEST_F(PromImageTest, AnItemWrittenEmptyStillExistsButHoldsNothing) {
  CIPromImage::GetOrCreateItem(12)->WriteBytes(12, 0, {});
  ASSERT_NE(CIPromImage::GetItem(12), nullptr);
  // Size 0 differs from a newly created item, which holds the six bytes of the empty record.
  EXPECT_EQ(CIPromImage::GetItem(12)->Size(), 0);
}

TEST_F(PromImageTest, ARecordLongerThan65535BytesIsRefusedNotCut) {
  DebugFlags::Set(1);
  CIPromImage item(9);
  item.WriteByte(9, 0, 0x42);
  const QByteArray before = item.Bytes();

  EXPECT_FALSE(item.WriteBytes(9, 0, QByteArray(65536, 'x')));
  // 32768 words and 16384 dwords are both 65536 bytes, one more than the 16-bit length field can
  // state. The limit applies to bytes, not to elements.
  EXPECT_FALSE(item.WriteWords(9, 0, std::vector<std::uint16_t>(32768)));
  EXPECT_FALSE(item.WriteDwords(9, 0, std::vector<std::uint32_t>(16384)));
  // A refused write leaves the earlier content, whereas an accepted one replaces it.
  EXPECT_EQ(item.Bytes(), before);
  ASSERT_EQ(Ui().Messages().size(), 3u);
  for (const MessageRequest& m : Ui().Messages()) EXPECT_TRUE(m.developer);

  EXPECT_TRUE(item.WriteBytes(9, 0, QByteArray(65535, 'x')));
  EXPECT_EQ(RecordsOf(item.Bytes()), (std::vector<Record>{{9, 0, 65535}}));
}

// --- Chunked writers ---

TEST_F(PromImageTest, ChunkedWritersSplitAtTheirChunkSize) {
  struct Case {
    const char* name;
    bool words;
    std::size_t count;
    std::vector<Record> expected;
  };
  // Words are split after 1500, which is 3000 bytes, and bytes after 4096. Offsets count data
  // bytes without headers, so the second record of 1501 words has offset 3000. An exact multiple
  // leaves no empty record at the end.
  const Case cases[] = {
      {"1 word", true, 1, {{823, 0, 2}}},
      {"1500 words", true, 1500, {{823, 0, 3000}}},
      {"1501 words", true, 1501, {{823, 0, 3000}, {823, 3000, 2}}},
      {"3000 words", true, 3000, {{823, 0, 3000}, {823, 3000, 3000}}},
      {"1 byte", false, 1, {{823, 0, 1}}},
      {"4095 bytes", false, 4095, {{823, 0, 4095}}},
      {"4096 bytes", false, 4096, {{823, 0, 4096}}},
      {"4097 bytes", false, 4097, {{823, 0, 4096}, {823, 4096, 1}}},
      {"8192 bytes", false, 8192, {{823, 0, 4096}, {823, 4096, 4096}}},
  };
  for (const Case& c : cases) {
    CIPromImage item(823);
    QByteArray data;
    if (c.words) {
      const auto words = CountingWords(c.count);
      ASSERT_TRUE(item.WriteWordsChunked(823, words)) << c.name;
      // Builds the expected data low byte first, the order in which words are stored.
      for (std::uint16_t w : words)
        data.append(static_cast<char>(w & 0xFF)).append(static_cast<char>(w >> 8));
    } else {
      data = Counting(static_cast<qsizetype>(c.count));
      ASSERT_TRUE(item.WriteBytesChunked(823, data)) << c.name;
    }
    const auto records = RecordsOf(item.Bytes());
    EXPECT_EQ(records, c.expected) << c.name;
    EXPECT_EQ(item.Size(), data.size() + 6 * static_cast<qsizetype>(c.expected.size())) << c.name;
    // The data of every chunk, headers removed, are the data given, in order.
    QByteArray joined;
    qsizetype at = 0;
    for (const Record& r : records) {
      joined += item.Bytes().mid(at + 6, r.length);
      // Steps over the header and the data, so the position stays on the start of a record.
      at += 6 + r.length;
    }
    EXPECT_EQ(joined, data) << c.name;
  }
}

TEST_F(PromImageTest, The1501WordItemIs3014BytesWithTheSecondChunkAt3006) {
  CIPromImage item(823);
  const auto words = CountingWords(1501);
  item.WriteWordsChunked(823, words);
  // 6 + 3000 for the first record and 6 + 2 for the second. The second header's offset of 3000
  // appears as B8 0B.
  ASSERT_EQ(item.Size(), 3014);
  const QByteArray second = item.Bytes().mid(3006);
  EXPECT_EQ(second.toHex(' '),
            Bytes({0x37, 0x03, 0xB8, 0x0B, 0x02, 0x00, words[1500] & 0xFF, words[1500] >> 8}).toHex(' '));
}

TEST_F(PromImageTest, ChunkedWritersRefuseDataWhoseOffsetsPass65535) {
  DebugFlags::Set(1);
  CIPromImage item(836);
  // What counts is the offset of the last chunk, not the total size: 65536 bytes need 16 chunks,
  // the last at 15 * 4096 = 61440, which still fits in 16 bits.
  EXPECT_TRUE(item.WriteBytesChunked(836, QByteArray(65536, 'a')));  // last chunk at 61440
  EXPECT_EQ(RecordsOf(item.Bytes()).back(), (Record{836, 61440, 4096}));
  const QByteArray before = item.Bytes();
  EXPECT_FALSE(item.WriteBytesChunked(836, QByteArray(65537, 'a')));  // would need offset 65536
  EXPECT_EQ(item.Bytes(), before);

  // 33000 words fill 22 chunks, the last at 21 * 3000 = 63000. One word more would start a chunk
  // at 66000.
  EXPECT_TRUE(item.WriteWordsChunked(836, CountingWords(33000)));  // last chunk at 63000
  EXPECT_EQ(RecordsOf(item.Bytes()).back(), (Record{836, 63000, 3000}));
  EXPECT_FALSE(item.WriteWordsChunked(836, CountingWords(33001)));  // would need offset 66000
  EXPECT_EQ(Ui().Messages().size(), 2u);
}

// --- Reading out ---

TEST_F(PromImageTest, PayloadIsEverythingAfterTheFirstHeader) {
  CIPromImage item(40);
  // Filled beforehand to show that GetPayload replaces the text and doesn't append to it.
  QByteArray payload("stale");
  item.GetPayload(payload);
  EXPECT_TRUE(payload.isEmpty()) << "the empty record has no payload";

  item.WriteBytes(40, 0, QByteArray("EM1"));
  item.GetPayload(payload);
  EXPECT_EQ(payload, QByteArray("EM1"));

  item.WriteBytesChunked(40, Counting(4097));
  item.GetPayload(payload);
  EXPECT_EQ(payload, item.Bytes().mid(6)) << "later records' headers are included";
  // Two records take 4097 + 12 bytes, and only the first header is left out.
  EXPECT_EQ(payload.size(), 4097 + 6);
}

TEST_F(PromImageTest, AddToChecksumRunsOverAllTheItemsBytes) {
  CIPromImage item(1);
  item.WriteBytes(1, 0, QByteArray("abc"));
  std::uint32_t running = 0;
  const std::uint32_t returned = item.AddToChecksum(running, true);
  // The sum is both returned and written back to the argument, so calls for several items can be
  // chained through one variable.
  EXPECT_EQ(returned, running);
  EXPECT_EQ(running, CIPromImage::Checksum(&item.Bytes(), 0, true));
}

// --- The table ---

TEST_F(PromImageTest, TheTableStartsWith970EmptySlots) {
  EXPECT_EQ(CIPromImage::GetImage(), nullptr);
  // Looking up an item without a table gives null and doesn't create the table.
  EXPECT_EQ(CIPromImage::GetItem(0), nullptr);
  PromItemTable* table = CIPromImage::CreateImage();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size(), 970u);
  for (const auto& slot : *table) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(CIPromImage::CreateImage(), table) << "a second call returns the same table";
}

TEST_F(PromImageTest, GetOrCreateItemBeyondTheEndGrowsTheTable) {
  CIPromImage* item = CIPromImage::GetOrCreateItem(1000);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 1001u);
  EXPECT_EQ(item->Bytes().toHex(' '), Bytes({0xE8, 0x03, 0, 0, 0, 0}).toHex(' '));
  EXPECT_EQ(CIPromImage::GetItem(1000), item);
  EXPECT_EQ(CIPromImage::GetItem(999), nullptr);
  EXPECT_EQ(CIPromImage::GetOrCreateItem(1000), item) << "an existing item is returned, not replaced";
  // 65535 is the highest id a 16-bit header field can hold.
  CIPromImage::GetOrCreateItem(65535);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 65536u);
}

TEST_F(PromImageTest, DeleteItemEmptiesTheSlotAndKeepsTheTableSize) {
  CIPromImage::GetOrCreateItem(3);
  CIPromImage::DeleteItem(3);
  EXPECT_EQ(CIPromImage::GetItem(3), nullptr);
  CIPromImage::DeleteItem(3);  // an empty slot stays empty
  EXPECT_EQ(CIPromImage::GetImage()->size(), 970u);
}

TEST_F(PromImageTest, DeleteItemBeyondTheTableChangesNothingAndSaysSo) {
  DebugFlags::Set(1);
  CIPromImage::GetOrCreateItem(3);
  CIPromImage::DeleteItem(2000);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 970u);
  EXPECT_NE(CIPromImage::GetItem(3), nullptr);
  // The upper bound in the message is the last valid index, 969, not the slot count of 970.
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("ID outside of current array bounds. \nID 2000  Upper Bound 969")));
}

TEST_F(PromImageTest, DeleteAllStartsAgainWith970Slots) {
  CIPromImage::GetOrCreateItem(5000);
  CIPromImage::DeleteAll();
  EXPECT_EQ(CIPromImage::GetImage(), nullptr);
  EXPECT_EQ(CIPromImage::GetItem(5000), nullptr);
  // Creating an item also creates the table when there is none, and at its starting size, not the
  // 5001 slots it had grown to.
  CIPromImage::GetOrCreateItem(1);
  EXPECT_EQ(CIPromImage::GetImage()->size(), 970u);
}

// --- Reading records from a file ---

TEST_F(PromImageTest, ReadFromFileTakesTheRecordsOfOneIdAndLeavesTheNextId) {
  // Item 7 in two records, then item 8. The first id has been read already.
  QByteArray file = Bytes({0, 0, 2, 0, 0xAA, 0xBB,  //
                           7, 0, 2, 0, 1, 0, 0xCC,  //
                           8, 0, 0, 0, 0, 0});
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  CIPromImage item(7);
  // The caller has already used up the first id, so the buffer starts at the offset field.
  // ReadFromFile puts the id in front of the record itself, which is why the item's bytes start
  // with 7, 0.
  EXPECT_EQ(item.ReadFromFile(buffer, 7, file.size()), CIPromImage::ReadOutcome::Complete);
  EXPECT_EQ(item.Bytes().toHex(' '),
            Bytes({7, 0, 0, 0, 2, 0, 0xAA, 0xBB, 7, 0, 2, 0, 1, 0, 0xCC}).toHex(' '));
  // The first record takes 6 bytes here, without its id, and the second takes 7. Position 13 is
  // therefore the start of id 8.
  EXPECT_EQ(buffer.pos(), 13) << "the next item's id is left to be read";
}

TEST_F(PromImageTest, ReadFromFileNeverReadsPastTheEndItIsGiven) {
  struct Case {
    const char* name;
    QByteArray file;  // after the first id
    // A position in the buffer, not a count of bytes left.
    qint64 end;
    CIPromImage::ReadOutcome outcome;
    QByteArray item;
  };
  using enum CIPromImage::ReadOutcome;
  // A record that doesn't fit before the end is dropped whole, while those completed before it
  // stay. In the last case the end at 5 falls exactly after the first record, so the read is
  // Complete even though another record with id 7 follows.
  const Case cases[] = {
      {"length runs past the end", Bytes({0, 0, 0xFF, 0xFF, 1, 2}), 6, CutShort, QByteArray()},
      {"header cut short", Bytes({0, 0, 1}), 3, CutShort, QByteArray()},
      {"second record cut short", Bytes({0, 0, 1, 0, 0xAA, 7, 0, 0, 0, 9, 0, 1}), 12, CutShort,
       Bytes({7, 0, 0, 0, 1, 0, 0xAA})},
      {"same id after the end is not read", Bytes({0, 0, 1, 0, 0xAA, 7, 0, 0, 0, 1, 0, 0xBB}), 5, Complete,
       Bytes({7, 0, 0, 0, 1, 0, 0xAA})},
  };
  for (const Case& c : cases) {
    // A copy is needed because the cases are const and QBuffer takes a pointer to a modifiable
    // array.
    QByteArray file = c.file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    CIPromImage item(7);
    EXPECT_EQ(item.ReadFromFile(buffer, 7, c.end), c.outcome) << c.name;
    EXPECT_EQ(item.Bytes().toHex(' '), c.item.toHex(' ')) << c.name;
    EXPECT_LE(buffer.pos(), c.end) << c.name;
  }
}

TEST_F(PromImageTest, WriteToFileWritesEveryByte) {
  CIPromImage item(823);
  // 5000 bytes make two records, so the output must also contain the second header: 5012 bytes in
  // all.
  item.WriteBytesChunked(823, Counting(5000));
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(item.WriteToFile(buffer));
  EXPECT_EQ(out, item.Bytes());
}

}  // namespace

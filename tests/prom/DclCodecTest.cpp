// The implode codec against the published format: code tables, the public
// example stream, hand-worked streams and a bit-by-bit check of our output,
// then round trips through our own pair on a table of inputs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "prom/CompressionSamples.h"
#include "prom/compression/CompressionRoundTrip.h"
#include "prom/compression/DclExplode.h"
#include "prom/compression/DclFormat.h"
#include "prom/compression/DclImplode.h"
#include "support/ScriptedUiServices.h"

namespace {

using CompressionSamples::Bytes;

// Packs a bit string written in sending order ("0110...", blanks ignored)
// into bytes, first bit in the least significant bit, after the header bytes.
Bytes Stream(std::initializer_list<std::uint8_t> header, const std::string& bits) {
  Bytes bytes(header);
  int used = 8;
  for (char c : bits) {
    if (c == ' ') continue;
    if (used == 8) {
      bytes.push_back(0);
      used = 0;
    }
    if (c == '1') bytes.back() |= static_cast<std::uint8_t>(1u << used);
    ++used;
  }
  return bytes;
}

struct Codec {
  std::unique_ptr<std::byte[]> work{new std::byte[DclFormat::kWorkBufferSize]};
  std::span<std::byte> Work() { return {work.get(), DclFormat::kWorkBufferSize}; }
};

struct Expanded {
  DclFormat::Result result;
  Bytes bytes;
  std::uint32_t crc;  // of what the write callback took
};

// Runs explode through the round trip's callbacks into a buffer of the given capacity.
Expanded Explode(const Bytes& packed, std::uint32_t capacity) {
  Codec codec;
  Bytes output(capacity + 1);
  CompressTransfer transfer{};
  transfer.mode = kExpanding;
  transfer.crc = 0xFFFFFFFFu;
  transfer.packedBuffer = const_cast<std::uint8_t*>(packed.data());
  transfer.packedSize = static_cast<std::uint32_t>(packed.size());
  transfer.outputBuffer = output.data();
  transfer.outputCapacity = capacity;
  const auto result = DclExplode::Run(CompressReadCallback, CompressWriteCallback, codec.Work(), &transfer);
  output.resize(transfer.outputPosition);
  EXPECT_EQ(transfer.error, 0u);
  return {result, output, ~transfer.crc};
}

struct Imploded {
  Bytes bytes;
  std::uint32_t crc;  // of what the read callback gave
};

// Output space for the worst case: every byte a literal of at most 14 bits,
// plus the header and the end marker.
std::uint32_t WorstCaseSize(std::size_t inputSize) {
  return static_cast<std::uint32_t>(2 + (14 * inputSize + 16 + 7) / 8);
}

Imploded Implode(const Bytes& input, DclFormat::LiteralMode mode, unsigned dictionarySize) {
  Codec codec;
  Bytes packed(WorstCaseSize(input.size()));
  CompressTransfer transfer{};
  transfer.mode = kCompressing;
  transfer.crc = 0xFFFFFFFFu;
  transfer.inputBuffer = input.data();
  transfer.inputSize = static_cast<std::uint32_t>(input.size());
  transfer.packedBuffer = packed.data();
  transfer.packedSize = static_cast<std::uint32_t>(packed.size());
  EXPECT_EQ(DclImplode::Run(CompressReadCallback, CompressWriteCallback, codec.Work(), &transfer, mode,
                            dictionarySize),
            DclFormat::kOk);
  EXPECT_EQ(transfer.error, 0u);
  EXPECT_EQ(transfer.packedCount, transfer.packedPosition);
  packed.resize(transfer.packedPosition);
  return {packed, ~transfer.crc};
}

std::uint32_t ZlibCrc(const Bytes& bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// --- the code tables -------------------------------------------------------------

TEST(DclCodeTables, EveryCodeIsCompleteAndPrefixFree) {
  for (const DclPrefixCode* code :
       {&DclFormat::LiteralCode(), &DclFormat::LengthCode(), &DclFormat::DistanceCode()}) {
    // Kraft sum exactly 1: no code is missing and none is too short.
    std::uint64_t sum = 0;
    for (int s = 0; s < code->SymbolCount(); ++s)
      sum += std::uint64_t{1} << (code->MaxLength() - code->Length(s));
    EXPECT_EQ(sum, std::uint64_t{1} << code->MaxLength());
    for (int s = 0; s < code->SymbolCount(); ++s) {
      const auto& entry = code->Decode(code->Pattern(s));
      EXPECT_EQ(entry.symbol, s);
      EXPECT_EQ(entry.length, code->Length(s));
    }
  }
}

// Codes as the format's public description lists them: the value's bits from
// the least significant up are the bits sent.
TEST(DclCodeTables, CodesMatchThePublishedValues) {
  struct Case {
    const char* table;
    int symbol;
    int length;
    std::uint32_t pattern;
  };
  const Case cases[] = {
      {"literal", ' ', 4, 0x0F},     {"literal", 'E', 5, 0x17},     {"literal", 'a', 5, 0x07},
      {"literal", 'e', 5, 0x1B},     {"literal", 't', 5, 0x05},     {"literal", 'u', 5, 0x19},
      {"literal", 'A', 6, 0x31},     {"literal", '0', 7, 0x5C},     {"literal", '\r', 7, 0x22},
      {"literal", '\n', 7, 0x62},    {"literal", ',', 7, 0x7C},     {"literal", ':', 8, 0x68},
      {"literal", 0x00, 11, 0x490},  {"literal", 0x1A, 13, 0x1240}, {"literal", 0x80, 13, 0x0240},
      {"literal", 0xB0, 12, 0x0DA0}, {"literal", 0xFF, 13, 0x0000}, {"distance", 0, 2, 0x03},
      {"distance", 1, 4, 0x0D},      {"distance", 2, 4, 0x05},      {"distance", 3, 5, 0x19},
      {"distance", 6, 5, 0x01},      {"distance", 7, 6, 0x3E},      {"distance", 21, 6, 0x22},
      {"distance", 22, 7, 0x42},     {"distance", 47, 7, 0x08},     {"distance", 48, 8, 0xF0},
      {"distance", 63, 8, 0x00},
  };
  for (const Case& c : cases) {
    const DclPrefixCode& code =
        std::string(c.table) == "literal" ? DclFormat::LiteralCode() : DclFormat::DistanceCode();
    EXPECT_EQ(code.Length(c.symbol), c.length) << c.table << " " << c.symbol;
    EXPECT_EQ(code.Pattern(c.symbol), c.pattern) << c.table << " " << c.symbol;
  }
  // Copy lengths 2 to 9, then the groups with 1 to 8 extra bits.
  const std::uint32_t lengthPatterns[16] = {0x05, 0x03, 0x01, 0x06, 0x0A, 0x02, 0x0C, 0x14,
                                            0x04, 0x18, 0x08, 0x30, 0x10, 0x20, 0x40, 0x00};
  const int lengthBits[16] = {3, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
  for (int s = 0; s < 16; ++s) {
    EXPECT_EQ(DclFormat::LengthCode().Pattern(s), lengthPatterns[s]) << s;
    EXPECT_EQ(DclFormat::LengthCode().Length(s), lengthBits[s]) << s;
  }
}

// Every coded literal against the published code table: a pair of code
// lengths swapped in our table would still round-trip through our own pair
// but not through anyone else's explode.
TEST(DclCodeTables, EveryLiteralCodeMatchesThePublishedTable) {
  // clang-format off
  const std::uint16_t published[256] = {
      /* 0x00 */ 0x0490, 0x0FE0, 0x07E0, 0x0BE0, 0x03E0, 0x0DE0, 0x05E0, 0x09E0,
                 0x01E0, 0x00B8, 0x0062, 0x0EE0, 0x06E0, 0x0022, 0x0AE0, 0x02E0,
      /* 0x10 */ 0x0CE0, 0x04E0, 0x08E0, 0x00E0, 0x0F60, 0x0760, 0x0B60, 0x0360,
                 0x0D60, 0x0560, 0x1240, 0x0960, 0x0160, 0x0E60, 0x0660, 0x0A60,
      /* 0x20 */ 0x000F, 0x0250, 0x0038, 0x0260, 0x0050, 0x0C60, 0x0390, 0x00D8,
                 0x0042, 0x0002, 0x0058, 0x01B0, 0x007C, 0x0029, 0x003C, 0x0098,
      /* 0x30 */ 0x005C, 0x0009, 0x001C, 0x006C, 0x002C, 0x004C, 0x0018, 0x000C,
                 0x0074, 0x00E8, 0x0068, 0x0460, 0x0090, 0x0034, 0x00B0, 0x0710,
      /* 0x40 */ 0x0860, 0x0031, 0x0054, 0x0011, 0x0021, 0x0017, 0x0014, 0x00A8,
                 0x0028, 0x0001, 0x0310, 0x0130, 0x003E, 0x0064, 0x001E, 0x002E,
      /* 0x50 */ 0x0024, 0x0510, 0x000E, 0x0036, 0x0016, 0x0044, 0x0030, 0x00C8,
                 0x01D0, 0x00D0, 0x0110, 0x0048, 0x0610, 0x0150, 0x0060, 0x0088,
      /* 0x60 */ 0x0FA0, 0x0007, 0x0026, 0x0006, 0x003A, 0x001B, 0x001A, 0x002A,
                 0x000A, 0x000B, 0x0210, 0x0004, 0x0013, 0x0032, 0x0003, 0x001D,
      /* 0x70 */ 0x0012, 0x0190, 0x000D, 0x0015, 0x0005, 0x0019, 0x0008, 0x0078,
                 0x00F0, 0x0070, 0x0290, 0x0410, 0x0010, 0x07A0, 0x0BA0, 0x03A0,
      /* 0x80 */ 0x0240, 0x1C40, 0x0C40, 0x1440, 0x0440, 0x1840, 0x0840, 0x1040,
                 0x0040, 0x1F80, 0x0F80, 0x1780, 0x0780, 0x1B80, 0x0B80, 0x1380,
      /* 0x90 */ 0x0380, 0x1D80, 0x0D80, 0x1580, 0x0580, 0x1980, 0x0980, 0x1180,
                 0x0180, 0x1E80, 0x0E80, 0x1680, 0x0680, 0x1A80, 0x0A80, 0x1280,
      /* 0xA0 */ 0x0280, 0x1C80, 0x0C80, 0x1480, 0x0480, 0x1880, 0x0880, 0x1080,
                 0x0080, 0x1F00, 0x0F00, 0x1700, 0x0700, 0x1B00, 0x0B00, 0x1300,
      /* 0xB0 */ 0x0DA0, 0x05A0, 0x09A0, 0x01A0, 0x0EA0, 0x06A0, 0x0AA0, 0x02A0,
                 0x0CA0, 0x04A0, 0x08A0, 0x00A0, 0x0F20, 0x0720, 0x0B20, 0x0320,
      /* 0xC0 */ 0x0D20, 0x0520, 0x0920, 0x0120, 0x0E20, 0x0620, 0x0A20, 0x0220,
                 0x0C20, 0x0420, 0x0820, 0x0020, 0x0FC0, 0x07C0, 0x0BC0, 0x03C0,
      /* 0xD0 */ 0x0DC0, 0x05C0, 0x09C0, 0x01C0, 0x0EC0, 0x06C0, 0x0AC0, 0x02C0,
                 0x0CC0, 0x04C0, 0x08C0, 0x00C0, 0x0F40, 0x0740, 0x0B40, 0x0340,
      /* 0xE0 */ 0x0300, 0x0D40, 0x1D00, 0x0D00, 0x1500, 0x0540, 0x0500, 0x1900,
                 0x0900, 0x0940, 0x1100, 0x0100, 0x1E00, 0x0E00, 0x0140, 0x1600,
      /* 0xF0 */ 0x0600, 0x1A00, 0x0E40, 0x0640, 0x0A40, 0x0A00, 0x1200, 0x0200,
                 0x1C00, 0x0C00, 0x1400, 0x0400, 0x1800, 0x0800, 0x1000, 0x0000,
  };
  // clang-format on
  for (int byte = 0; byte < 256; ++byte) {
    const int length = DclFormat::LiteralCode().Length(byte);
    EXPECT_EQ(DclFormat::LiteralCode().Pattern(byte), published[byte]) << byte;
    EXPECT_EQ(published[byte] >> length, 0u) << byte;
  }
}

TEST(DclCodeTables, LengthSymbolsCoverEveryCopyLength) {
  struct Case {
    int length, symbol, extra;
  };
  for (const Case& c : {Case{2, 0, 0},
                        {9, 7, 0},
                        {10, 8, 0},
                        {11, 8, 1},
                        {12, 9, 0},
                        {135, 13, 63},
                        {136, 14, 0},
                        {263, 14, 127},
                        {264, 15, 0},
                        {518, 15, 254},
                        {519, 15, 255}}) {
    const int symbol = DclFormat::LengthSymbol(c.length);
    EXPECT_EQ(symbol, c.symbol) << c.length;
    EXPECT_EQ(c.length - 2 - DclFormat::LengthBase(symbol), c.extra) << c.length;
  }
}

// --- explode against streams made outside our own implode -------------------------

TEST(DclExplode, ExpandsThePublicExample) {
  const Expanded out = Explode({0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}, 100);
  EXPECT_EQ(out.result, DclFormat::kOk);
  EXPECT_EQ(out.bytes, Text("AIAIAIAIAIAIA"));
}

// One message in coded literals, worked by hand from the published codes for
// each dictionary size. Only the distance low bits of copies longer than 2
// differ between them: 4, 5 or 6 bits.
TEST(DclExplode, ExpandsHandWorkedCodedStreamsForEveryDictionarySize) {
  const std::string literals = "0 11011  0 11100  0 10100  0 1111";  // e a t space
  const std::string crlf = "0 0100010  0 0100011";                   // CR LF
  const std::string copy8 = "1 0011";                                // length 8
  const std::string copy14 = "1 00011 01";                           // length 12 + 2 extra
  const std::string copy3 = "1 11";                                  // length 3
  const std::string copy2at4 = "1 101  11 11";                       // length 2, distance 4 (2 low bits)
  const std::string end = "1 0000000 11111111";                      // length 519
  struct Case {
    std::uint8_t dictionaryBits;
    std::string distance4, distance14, distance20;  // high code, then the low bits
  };
  const Case cases[] = {
      {4, "11 1100", "11 1011", "1011 1100"},  // distance 20: high 1, low 3
      {5, "11 11000", "11 10110", "11 11001"},
      {6, "11 110000", "11 101100", "11 110010"},
  };
  for (const Case& c : cases) {
    const Bytes stream =
        Stream({0x01, c.dictionaryBits}, literals + copy8 + c.distance4 + crlf + copy14 + c.distance14 +
                                             copy3 + c.distance20 + copy2at4 + end);
    const Expanded out = Explode(stream, 1000);
    EXPECT_EQ(out.result, DclFormat::kOk) << int(c.dictionaryBits);
    EXPECT_EQ(out.bytes, Text("eat eat eat \r\neat eat eat \r\neat\ne")) << int(c.dictionaryBits);
  }
}

TEST(DclExplode, RefusesDamagedStreams) {
  struct Case {
    const char* what;
    Bytes stream;
    DclFormat::Result result;
  };
  const Case cases[] = {
      {"empty", {}, DclFormat::kBadData},
      {"header only", {0x01, 0x06}, DclFormat::kBadData},
      {"unknown literal mode", {0x02, 0x06, 0xFF}, DclFormat::kInvalidMode},
      {"dictionary too small", {0x01, 0x03, 0xFF}, DclFormat::kInvalidDictionarySize},
      {"dictionary too large", {0x00, 0x07, 0xFF}, DclFormat::kInvalidDictionarySize},
      {"no end marker", {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80}, DclFormat::kBadData},
      // A copy of length 3 at distance 1 before anything was expanded.
      {"copy before the start", Stream({0x00, 0x04}, "1 11  11 0000"), DclFormat::kBadData},
      // "A", then a copy from distance 2.
      {"copy beyond what was expanded", Stream({0x00, 0x04}, "0 10000010  1 11  11 1000"),
       DclFormat::kBadData},
  };
  for (const Case& c : cases) EXPECT_EQ(Explode(c.stream, 1000).result, c.result) << c.what;
}

TEST(DclExplode, RefusesAWorkBufferTooSmall) {
  std::vector<std::byte> work(64);
  EXPECT_EQ(DclExplode::Run(CompressReadCallback, CompressWriteCallback, work, nullptr),
            DclFormat::kWorkBufferTooSmall);
}

// --- implode, bit by bit ---------------------------------------------------------

TEST(DclImplode, ProducesThePublicExampleFromItsText) {
  EXPECT_EQ(Implode(Text("AIAIAIAIAIAIA"), DclFormat::kBinary, 1024).bytes,
            (Bytes{0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}));
}

TEST(DclImplode, CodesShortTextBitByBitInTheModeTheBuildUses) {
  // e a t space as coded literals, a copy of 8 from distance 4 (6 low bits), the end marker.
  const Bytes expected =
      Stream({0x01, 0x06}, "0 11011  0 11100  0 10100  0 1111  1 0011 11 110000  1 0000000 11111111");
  EXPECT_EQ(expected, (Bytes{0x01, 0x06, 0xB6, 0xA3, 0xF8, 0xFC, 0x10, 0xF0, 0x0F}));
  EXPECT_EQ(Implode(Text("eat eat eat "), DclFormat::kAscii, 4096).bytes, expected);
}

TEST(DclImplode, RefusesUnknownModesAndDictionarySizes) {
  Codec codec;
  EXPECT_EQ(DclImplode::Run(CompressReadCallback, CompressWriteCallback, codec.Work(), nullptr,
                            static_cast<DclFormat::LiteralMode>(2), 4096),
            DclFormat::kInvalidMode);
  for (unsigned size : {0u, 512u, 1000u, 8192u})
    EXPECT_EQ(DclImplode::Run(CompressReadCallback, CompressWriteCallback, codec.Work(), nullptr,
                              DclFormat::kAscii, size),
              DclFormat::kInvalidDictionarySize)
        << size;
}

// --- round trips through our own pair -------------------------------------------

TEST(DclRoundTrip, EveryInputExpandsToItselfInEveryModeAndDictionarySize) {
  struct Input {
    const char* what;
    Bytes bytes;
  };
  const Input inputs[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"run of equal bytes", Bytes(100000, 'x')},
      {"random bytes", CompressionSamples::RandomBytes(60000)},
      {"every byte value", CompressionSamples::EveryByteValue()},
      {"configuration text", CompressionSamples::ConfigurationText(300 * 1024)},
  };
  for (const Input& input : inputs) {
    for (auto mode : {DclFormat::kBinary, DclFormat::kAscii}) {
      for (unsigned dictionarySize : {1024u, 2048u, 4096u}) {
        SCOPED_TRACE(testing::Message()
                     << input.what << ", mode " << mode << ", dictionary " << dictionarySize);
        const Imploded packed = Implode(input.bytes, mode, dictionarySize);
        ASSERT_GE(packed.bytes.size(), 2u);
        EXPECT_EQ(packed.bytes[0], mode);
        EXPECT_EQ(packed.bytes[1], DclFormat::DictionaryBits(dictionarySize));
        const Expanded out = Explode(packed.bytes, static_cast<std::uint32_t>(input.bytes.size()));
        EXPECT_EQ(out.result, DclFormat::kOk);
        EXPECT_TRUE(out.bytes == input.bytes);
        EXPECT_EQ(packed.crc, ZlibCrc(input.bytes));
        EXPECT_EQ(out.crc, packed.crc);
      }
    }
  }
}

TEST(DclRoundTrip, RunsAndTextCompressWell) {
  EXPECT_LT(Implode(Bytes(100000, 'x'), DclFormat::kAscii, 4096).bytes.size(), 600u);
  const Bytes text = CompressionSamples::ConfigurationText(300 * 1024);
  EXPECT_LT(Implode(text, DclFormat::kAscii, 4096).bytes.size(), text.size() / 4);
}

// Explode hands on its output in chunks. A chunk that arrives when the
// buffer is already full is refused without a message; one that overflows
// the space left shows it.
TEST(DclRoundTrip, ExplodeBufferTellsAFullBufferFromAnOverflow) {
  const Bytes input = CompressionSamples::RandomBytes(8193);
  const Imploded packed = Implode(input, DclFormat::kBinary, 4096);
  struct Chunks {
    Bytes data;
    std::vector<unsigned> sizes;
  } chunks;
  chunks.data = packed.bytes;
  const auto read = [](char* buffer, unsigned* size, void* param) -> unsigned {
    auto& p = *static_cast<Chunks*>(param);
    const unsigned count = std::min<unsigned>(*size, static_cast<unsigned>(p.data.size()));
    std::copy_n(p.data.begin(), count, buffer);
    p.data.erase(p.data.begin(), p.data.begin() + count);
    return *size = count;
  };
  const auto write = [](char*, unsigned* size, void* param) {
    static_cast<Chunks*>(param)->sizes.push_back(*size);
  };
  Codec codec;
  ASSERT_EQ(DclExplode::Run(read, write, codec.Work(), &chunks), DclFormat::kOk);
  ASSERT_EQ(chunks.sizes, (std::vector<unsigned>{4096, 4096, 1}));

  struct Case {
    std::uint32_t capacity;
    bool message;
  };
  for (const Case& c : {Case{4096, false}, Case{4095, true}, Case{8192, false}}) {
    SCOPED_TRACE(c.capacity);
    Ui().ClearRecord();
    Bytes output(c.capacity);
    std::uint32_t crc = 0, length = 0;
    EXPECT_FALSE(ExplodeBuffer(crc, packed.bytes.data(), static_cast<std::uint32_t>(packed.bytes.size()),
                               output.data(), c.capacity, length));
    EXPECT_EQ(Ui().WasShown(42202), c.message);
  }
}

}  // namespace

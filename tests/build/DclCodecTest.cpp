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

#include "build/CompressionSamples.h"
#include "build/compression/CompressionRoundTrip.h"
#include "build/compression/DclExplode.h"
#include "build/compression/DclFormat.h"
#include "build/compression/DclImplode.h"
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

// Explode hands on its output in pieces. A piece that arrives when the
// buffer is already full is refused without a message; one that overflows
// the space left shows it.
TEST(DclRoundTrip, ExplodeBufferTellsAFullBufferFromAnOverflow) {
  const Bytes input = CompressionSamples::RandomBytes(8193);
  const Imploded packed = Implode(input, DclFormat::kBinary, 4096);
  struct Pieces {
    Bytes data;
    std::vector<unsigned> sizes;
  } pieces;
  pieces.data = packed.bytes;
  const auto read = [](char* buffer, unsigned* size, void* param) -> unsigned {
    auto& p = *static_cast<Pieces*>(param);
    const unsigned count = std::min<unsigned>(*size, static_cast<unsigned>(p.data.size()));
    std::copy_n(p.data.begin(), count, buffer);
    p.data.erase(p.data.begin(), p.data.begin() + count);
    return *size = count;
  };
  const auto write = [](char*, unsigned* size, void* param) {
    static_cast<Pieces*>(param)->sizes.push_back(*size);
  };
  Codec codec;
  ASSERT_EQ(DclExplode::Run(read, write, codec.Work(), &pieces), DclFormat::kOk);
  ASSERT_EQ(pieces.sizes, (std::vector<unsigned>{4096, 4096, 1}));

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

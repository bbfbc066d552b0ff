// The round trip the build puts the configuration source through on its way
// into the PROM, and the expansion of a block retrieved from a controller.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "prom/CompressionSamples.h"
#include "prom/compression/CompressionRoundTrip.h"
#include "prom/compression/DclFormat.h"
#include "support/ScriptedUiServices.h"

namespace {

using CompressionSamples::Bytes;

constexpr int kOutOfBufferSpace = 42202;

// The reference the tests hold our checksums against. zlib starts from 0 and does the inversions
// itself, so its result compares directly with the finished values ImplodeBuffer and ExplodeBuffer
// give.
std::uint32_t ZlibCrc(const Bytes& bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// The one message the round trip may show, exactly as the user sees it.
void ExpectOutOfBufferSpaceShownOnce() {
  // The count covers everything shown since the record was last cleared, so a test with several
  // cases clears it before each one. The assertion also keeps the index below from reading an
  // empty list.
  ASSERT_EQ(Ui().Messages().size(), 1u);
  const MessageRequest& message = Ui().Messages()[0];
  EXPECT_EQ(message.stringId, kOutOfBufferSpace);
  EXPECT_EQ(message.text, QStringLiteral("Out of buffer space."));
  EXPECT_EQ(message.caption, QStringLiteral("Compression Error"));
  EXPECT_EQ(message.buttons, MessageButtons::Ok);
}

// googletest makes a new fixture for each test, so each starts with an empty folder, which is
// removed together with its files when the test ends.
class CompressFile : public testing::Test {
 protected:
  QString Write(const Bytes& bytes) {
    // The counter rises before use, giving SITE1.QSD, SITE2.QSD and so on, so a test can write
    // several inputs without overwriting an earlier one.
    const QString path = folder_.filePath(QStringLiteral("SITE%1.QSD").arg(++count_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // The file object is destroyed on return, which flushes and closes the file before the caller
    // has it compressed.
    return path;
  }

  // The size ImplodeBuffer gives, 0 when it fails.
  static std::uint32_t PackedSize(const Bytes& input) {
    // ImplodeBuffer takes one size for both buffers, so the output needs no more room than the
    // input has.
    Bytes packed(input.size());
    std::uint32_t crc = 0, length = 0;
    return ImplodeBuffer(crc, length, input.data(), packed.data(), static_cast<std::uint32_t>(input.size()))
               ? length
               : 0;
  }

  // A prefix of random letters that compresses to exactly `target` bytes.
  static Bytes CompressingTo(std::uint32_t target) {
    // The generator's seed is fixed, so the prefix found is the same on each run.
    const Bytes letters = CompressionSamples::RandomLetters(200000);
    std::size_t low = 1, high = letters.size();
    // Halving relies on the packed size growing with the prefix, which holds only roughly. The
    // first probe is (1 + 200000) / 2 = 100000 letters; if that packs to the target or more, the
    // upper bound drops to 100000, otherwise the lower one rises to 100001.
    while (low < high) {  // the shortest prefix reaching the target
      const std::size_t middle = (low + high) / 2;
      if (PackedSize(Bytes(letters.begin(), letters.begin() + middle)) >= target)
        high = middle;
      else
        low = middle + 1;
    }
    // The search ends at a prefix that packs to at least the target, perhaps a byte or more above
    // it. One more letter can leave the packed size as it was or even lower it when it completes a
    // better copy, so the next lengths are tried for an exact hit.
    for (std::size_t size = low; size < low + 64; ++size) {
      Bytes prefix(letters.begin(), letters.begin() + size);
      if (PackedSize(prefix) == target) return prefix;
    }
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
    // here and the caller goes on with an empty input.
    ADD_FAILURE() << "no input compresses to " << target << " bytes";
    return {};
  }

  QTemporaryDir folder_;
  int count_ = 0;
};

TEST(CompressionCrc, IsTheCrc32OfZip) {
  const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits. UpdateRunningCrc
  // takes and returns the register before the final inversion, hence the all-ones start and the ~
  // at the end.
  EXPECT_EQ(~UpdateRunningCrc(0xFFFFFFFFu, digits.data(), 9), 0xCBF43926u);
  // Carried across chunks, as the callbacks do.
  const std::uint32_t running = UpdateRunningCrc(0xFFFFFFFFu, digits.data(), 4);
  // The register passes from the first 4 bytes to the last 5 as it is; inverting it between chunks
  // would give another checksum.
  EXPECT_EQ(~UpdateRunningCrc(running, digits.data() + 4, 5), 0xCBF43926u);
}

// Capacity for the packed data is the input's own length: input that does
// not shrink cannot be stored.
TEST(ImplodeBuffer, SucceedsOnlyForInputThatShrinks) {
  struct Case {
    const char* what;
    Bytes input;
    bool succeeds;
    bool message;
  };
  const Case cases[] = {
      {"run of equal bytes", Bytes(100000, 'x'), true, false},
      {"configuration text", CompressionSamples::ConfigurationText(300 * 1024), true, false},
      {"one byte", {'A'}, false, true},
      {"random bytes", CompressionSamples::RandomBytes(10000), false, true},
      {"every byte value", CompressionSamples::EveryByteValue(), false, true},
      {"empty", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().ClearRecord();
    // The spare byte keeps the vector from being empty in the last case, while ImplodeBuffer is
    // still told the input's own size.
    Bytes packed(c.input.size() + 1);
    std::uint32_t crc = 0, length = 0;
    const auto size = static_cast<std::uint32_t>(c.input.size());
    EXPECT_EQ(ImplodeBuffer(crc, length, c.input.data(), packed.data(), size), c.succeeds);
    // Empty input means a capacity of 0. It is expected to fail silently, as ExplodeBuffer does
    // with capacity 0 further down, whereas a single byte fails with the message.
    if (c.message)
      ExpectOutOfBufferSpaceShownOnce();
    else
      EXPECT_TRUE(Ui().Messages().empty());
    if (!c.succeeds) continue;
    EXPECT_EQ(crc, ZlibCrc(c.input));
    // Exactly the original size, so expanding even one byte too many would fail.
    Bytes expanded(c.input.size());
    std::uint32_t expandedCrc = 0, expandedLength = 0;
    ASSERT_TRUE(ExplodeBuffer(expandedCrc, packed.data(), length, expanded.data(), size, expandedLength));
    EXPECT_EQ(expandedLength, size);
    EXPECT_EQ(expandedCrc, crc);
    EXPECT_TRUE(expanded == c.input);
  }
}

TEST_F(CompressFile, GivesThePackedBytesAndCrcOfInputThatShrinks) {
  for (const Bytes& input : {Bytes(100000, 'x'), CompressionSamples::ConfigurationText(300 * 1024)}) {
    QByteArray packed;
    std::uint32_t crc = 0;
    ASSERT_EQ(CompressAndVerifyFile(Write(input), packed, crc), kCompressDone);
    EXPECT_EQ(crc, ZlibCrc(input));
    EXPECT_TRUE(Ui().Messages().empty());
    Bytes expanded(input.size());
    std::uint32_t expandedCrc = 0, expandedLength = 0;
    // Expanding here checks the bytes handed to the caller, whatever checking
    // CompressAndVerifyFile does itself.
    ASSERT_TRUE(ExplodeBuffer(expandedCrc, reinterpret_cast<const std::uint8_t*>(packed.constData()),
                              static_cast<std::uint32_t>(packed.size()), expanded.data(),
                              static_cast<std::uint32_t>(expanded.size()), expandedLength));
    EXPECT_TRUE(expanded == input);
  }
}

TEST_F(CompressFile, FailsWithSevenWhenTheInputDoesNotShrink) {
  struct Case {
    const char* what;
    Bytes input;
    bool message;
  };
  const Case cases[] = {
      {"one byte", {'A'}, true},
      {"random bytes", CompressionSamples::RandomBytes(10000), true},
      {"every byte value", CompressionSamples::EveryByteValue(), true},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().ClearRecord();
    // The marker text and the odd checksum show that a failed call leaves both outputs alone;
    // empty or zero values could not tell that from a reset.
    QByteArray packed = "untouched";
    std::uint32_t crc = 0x12345678;
    EXPECT_EQ(CompressAndVerifyFile(Write(c.input), packed, crc), kCompressFailed);
    EXPECT_EQ(crc, 0x12345678u);
    EXPECT_EQ(packed, QByteArray("untouched"));
    if (c.message)
      ExpectOutOfBufferSpaceShownOnce();
    else
      EXPECT_TRUE(Ui().Messages().empty());
  }
}

TEST_F(CompressFile, AcceptsFilesUpTo400000Bytes) {
  QByteArray packed;
  std::uint32_t crc = 0;
  // Blanks pack to very little, so the limit on the packed data plays no part and only the file
  // size decides: 400000 is still accepted, one byte more is not.
  EXPECT_EQ(CompressAndVerifyFile(Write(Bytes(400000, ' ')), packed, crc), kCompressDone);
  EXPECT_EQ(CompressAndVerifyFile(Write(Bytes(400001, ' ')), packed, crc), kCompressFileTooLarge);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(CompressFile, WarnsWhenThePackedDataExceed48K) {
  // The limit is 48 * 1024 = 49152 bytes and is itself allowed, so the two inputs sit on either
  // side of it.
  const Bytes fits = CompressingTo(kMaxPackedSize);
  const Bytes tooLarge = CompressingTo(kMaxPackedSize + 1);
  QByteArray packed;
  std::uint32_t crc = 0;
  EXPECT_EQ(CompressAndVerifyFile(Write(fits), packed, crc), kCompressDone);
  EXPECT_EQ(packed.size(), 49152);
  EXPECT_EQ(crc, ZlibCrc(fits));

  // Cleared so that the checksum expected below must come from the second call.
  crc = 0;
  // Unlike kCompressFailed, this result still delivers the packed bytes and the checksum. The size
  // of 49153 also shows that the earlier contents were replaced, not appended to.
  EXPECT_EQ(CompressAndVerifyFile(Write(tooLarge), packed, crc), kCompressPackedTooLarge);
  EXPECT_EQ(packed.size(), 49153);  // kept for the caller
  EXPECT_EQ(crc, ZlibCrc(tooLarge));
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(CompressFile, GivesOneForAFileThatCannotBeOpened) {
  QByteArray packed;
  std::uint32_t crc = 0;
  EXPECT_EQ(CompressAndVerifyFile(folder_.filePath(QStringLiteral("MISSING.QSD")), packed, crc),
            kCompressCannotOpen);
  // The path exists but is a folder, which cannot be opened as a file either.
  EXPECT_EQ(CompressAndVerifyFile(folder_.path(), packed, crc), kCompressCannotOpen);
}

TEST(ExplodeBuffer, FailsWhenTheOutputDoesNotFit) {
  const Bytes input = CompressionSamples::ConfigurationText(1000);
  Bytes packed(input.size());
  std::uint32_t crc = 0, packedLength = 0;
  ASSERT_TRUE(ImplodeBuffer(crc, packedLength, input.data(), packed.data(), 1000));

  struct Case {
    // Explode hands on its output in chunks of up to 4096 bytes, so these 1000 bytes come in a
    // single write.
    std::uint32_t capacity;
    bool succeeds;
    bool message;
  };
  // 999: the only write overflows the space left. 0: it arrives with the buffer already full.
  for (const Case& c : {Case{1000, true, false}, Case{999, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.capacity);
    Ui().ClearRecord();
    // The buffer has its full size in all cases, so only the capacity passed in sets the limit.
    Bytes output(1000);
    std::uint32_t outCrc = 0, outLength = 0;
    EXPECT_EQ(ExplodeBuffer(outCrc, packed.data(), packedLength, output.data(), c.capacity, outLength),
              c.succeeds);
    if (c.message)
      ExpectOutOfBufferSpaceShownOnce();
    else
      EXPECT_TRUE(Ui().Messages().empty());
    if (c.succeeds) {
      EXPECT_EQ(outCrc, crc);
    }
  }
}

TEST(ExplodeBuffer, FailsOnDamagedData) {
  const Bytes input = CompressionSamples::ConfigurationText(5000);
  Bytes packed(input.size());
  std::uint32_t crc = 0, packedLength = 0;
  ASSERT_TRUE(ImplodeBuffer(crc, packedLength, input.data(), packed.data(), 5000));
  Bytes output(5000);
  std::uint32_t outCrc = 0, outLength = 0;
  // Half the stream lacks the end marker, so the input runs out first. The output has room for all
  // 5000 bytes, which rules out lack of space as the cause.
  EXPECT_FALSE(ExplodeBuffer(outCrc, packed.data(), packedLength / 2, output.data(), 5000, outLength));
  // The first byte holds the literal mode, for which only 0 and 1 are known. The full length is
  // passed again, so the header is the only damage.
  packed[0] = 7;
  EXPECT_FALSE(ExplodeBuffer(outCrc, packed.data(), packedLength, output.data(), 5000, outLength));
  // Damaged data is reported by the return value alone; the message is kept for lack of space.
  EXPECT_TRUE(Ui().Messages().empty());
}

}  // namespace

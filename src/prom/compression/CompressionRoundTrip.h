#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The program's layer over the implode codec: compresses a whole
// configuration source file into memory and proves the result by expanding
// it again, and expands a compressed block into a caller's buffer.

// Handed to the codec as its caller parameter and back to both callbacks, one per call.
struct CompressTransfer {
  const std::uint8_t* inputBuffer;
  std::uint32_t inputPosition;
  std::uint32_t inputSize;
  // Compressing: where compressed bytes go. Expanding: the compressed data
  // to read (only read then, never written).
  std::uint8_t* packedBuffer;
  std::uint32_t packedPosition;  // written (compressing) or consumed (expanding)
  std::uint32_t packedSize;      // capacity (compressing) or size of the data (expanding)
  std::uint8_t* outputBuffer;
  std::uint32_t outputPosition;
  std::uint32_t outputCapacity;
  std::uint32_t mode;         // kCompressing or kExpanding
  std::uint32_t crc;          // running CRC-32, starting at 0xFFFFFFFF
  std::uint32_t packedCount;  // compressing: all compressed bytes offered to the write callback
  std::uint32_t error;        // 1 once a callback refused data
};

inline constexpr std::uint32_t kCompressing = 1;
inline constexpr std::uint32_t kExpanding = 2;

// Results of CompressAndVerifyFile.
enum CompressResult {
  kCompressDone = 0,
  kCompressCannotOpen = 1,
  kCompressNoMemory = 2,
  kCompressFileTooLarge = 3,
  kCompressExpandFailed = 4,
  kCompressCrcMismatch = 5,
  kCompressPackedTooLarge = 6,
  kCompressFailed = 7,
};

inline constexpr qint64 kMaxCompressFileSize = 400000;
inline constexpr std::uint32_t kMaxPackedSize = 0xC000;  // what the PROM holds for the source

// CRC-32 (zip, IEEE 802.3) carried as a running value without the final
// complement: start at 0xFFFFFFFF, complement the end result.
std::uint32_t UpdateRunningCrc(std::uint32_t running, const std::uint8_t* data, std::uint32_t size);

// Codec callbacks over the buffers of a CompressTransfer.
unsigned CompressReadCallback(char* buffer, unsigned* size, void* transfer);
void CompressWriteCallback(char* buffer, unsigned* size, void* transfer);

// Compresses `length` bytes into the packed buffer, whose capacity is also
// `length` (coded literals, 4096-byte dictionary).
bool ImplodeBuffer(std::uint32_t& crc, std::uint32_t& packedLength, const std::uint8_t* input,
                   std::uint8_t* packed, std::uint32_t length);

// Expands packed data into the output buffer.
bool ExplodeBuffer(std::uint32_t& crc, const std::uint8_t* packed, std::uint32_t packedLength,
                   std::uint8_t* output, std::uint32_t outputCapacity, std::uint32_t& outputLength);

// Compresses a file and checks that the result expands to the same bytes.
// The CRC is set only on success (and with kCompressPackedTooLarge).
int CompressAndVerifyFile(const QString& path, QByteArray& packedBytes, std::uint32_t& crc);

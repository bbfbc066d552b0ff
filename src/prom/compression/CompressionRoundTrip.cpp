/*
 * Connects the implode codec to plain memory buffers, and uses it to pack a file and prove that
 * the packed form restores it. Each codec run gets a fresh CompressTransfer as its caller
 * parameter; the two callbacks move chunks between it and the codec, and its mode decides which
 * buffers they use. Both directions take the CRC over the uncompressed bytes, so the value from
 * packing can be compared with the one from expanding. The write callback reports refused data
 * only through the transfer's error flag, which has to be checked after the run besides the
 * codec's result.
 */
#include "prom/compression/CompressionRoundTrip.h"

#include <zlib.h>

#include <QFile>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/compression/DclExplode.h"
#include "prom/compression/DclImplode.h"

namespace {

constexpr int kOutOfBufferSpace = 42202;
constexpr int kCompressionErrorCaption = 42201;

std::unique_ptr<std::byte[]> AllocateWorkBuffer() {
  return std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[DclFormat::kWorkBufferSize]);
}

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint32_t size) {
  // One byte at least, so that an empty file still has a buffer to point at.
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
}

CompressTransfer NewTransfer(std::uint32_t mode) {
  CompressTransfer transfer;
  std::memset(&transfer, 0, sizeof transfer);
  transfer.mode = mode;
  transfer.crc = 0xFFFFFFFFu;
  return transfer;
}

}  // namespace

std::uint32_t UpdateRunningCrc(std::uint32_t running, const std::uint8_t* data, std::uint32_t size) {
  // zlib's crc32 complements on entry and exit; undo both to carry the raw register.
  return ~static_cast<std::uint32_t>(crc32(~running & 0xFFFFFFFFu, data, size));
}

unsigned CompressReadCallback(char* buffer, unsigned* size, void* param) {
  auto& transfer = *static_cast<CompressTransfer*>(param);
  // After a refused write, reporting no more data makes the codec run out of input early instead
  // of working through the rest for nothing.
  if (transfer.error) return 0;
  const bool compressing = transfer.mode == kCompressing;
  const std::uint8_t* source = compressing ? transfer.inputBuffer : transfer.packedBuffer;
  std::uint32_t& position = compressing ? transfer.inputPosition : transfer.packedPosition;
  const std::uint32_t available = compressing ? transfer.inputSize : transfer.packedSize;
  if (position >= available) return 0;

  // Position is below available here, so the subtraction cannot wrap. With 5000 packed bytes and
  // requests of 2048, the calls deliver 2048, 2048 and 904, and the next returns 0.
  const std::uint32_t count = *size < available - position ? *size : available - position;
  std::memcpy(buffer, source + position, count);
  position += count;
  *size = count;
  if (compressing)
    transfer.crc = UpdateRunningCrc(transfer.crc, reinterpret_cast<std::uint8_t*>(buffer), count);
  return count;
}

void CompressWriteCallback(char* buffer, unsigned* size, void* param) {
  auto& transfer = *static_cast<CompressTransfer*>(param);
  if (transfer.error) return;
  const bool compressing = transfer.mode == kCompressing;
  if (compressing) transfer.packedCount += *size;
  std::uint8_t* target = compressing ? transfer.packedBuffer : transfer.outputBuffer;
  std::uint32_t& position = compressing ? transfer.packedPosition : transfer.outputPosition;
  const std::uint32_t capacity = compressing ? transfer.packedSize : transfer.outputCapacity;

  // An empty input file ends up here: its packed capacity is 0, so the codec's first output is
  // refused and the compression fails.
  if (position >= capacity) {
    transfer.error = 1;
    return;
  }
  // A chunk is taken whole or not at all. With capacity 5000 and position 4096, 904 bytes still
  // fit and 905 are refused.
  if (*size > capacity - position) {
    ShowUserMessage(kOutOfBufferSpace, {}, MessageButtons::Ok, MessageIcon::None, 0,
                    LoadText(kCompressionErrorCaption));
    transfer.error = 1;
    return;
  }
  std::memcpy(target + position, buffer, *size);
  position += *size;
  if (!compressing)
    transfer.crc = UpdateRunningCrc(transfer.crc, reinterpret_cast<std::uint8_t*>(buffer), *size);
}

bool ImplodeBuffer(std::uint32_t& crc, std::uint32_t& packedLength, const std::uint8_t* input,
                   std::uint8_t* packed, std::uint32_t length) {
  const auto work = AllocateWorkBuffer();
  if (!work) return false;
  CompressTransfer transfer = NewTransfer(kCompressing);
  transfer.inputBuffer = input;
  transfer.inputSize = length;
  transfer.packedBuffer = packed;
  transfer.packedSize = length;

  const auto result =
      DclImplode::Run(CompressReadCallback, CompressWriteCallback, {work.get(), DclFormat::kWorkBufferSize},
                      &transfer, DclFormat::kAscii, 4096);
  // The write callback returns nothing, so the codec can finish with kOk although output was
  // refused; the flag catches that. Packed capacity equals the input length, so data that would
  // grow fails here, with neither result set.
  if (result != DclFormat::kOk || transfer.error) return false;
  crc = ~transfer.crc;
  packedLength = transfer.packedCount;
  return true;
}

bool ExplodeBuffer(std::uint32_t& crc, const std::uint8_t* packed, std::uint32_t packedLength,
                   std::uint8_t* output, std::uint32_t outputCapacity, std::uint32_t& outputLength) {
  const auto work = AllocateWorkBuffer();
  if (!work) return false;
  CompressTransfer transfer = NewTransfer(kExpanding);
  // Read only: the read callback never writes through the packed buffer while expanding.
  transfer.packedBuffer = const_cast<std::uint8_t*>(packed);
  transfer.packedSize = packedLength;
  transfer.outputBuffer = output;
  transfer.outputCapacity = outputCapacity;

  const auto result = DclExplode::Run(CompressReadCallback, CompressWriteCallback,
                                      {work.get(), DclFormat::kWorkBufferSize}, &transfer);
  if (result != DclFormat::kOk || transfer.error) return false;
  crc = ~transfer.crc;
  outputLength = transfer.outputPosition;
  return true;
}

int CompressAndVerifyFile(const QString& path, QByteArray& packedBytes, std::uint32_t& crc) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kCompressCannotOpen;
  const qint64 fileSize = file.size();
  if (fileSize < 0 || fileSize > kMaxCompressFileSize) return kCompressFileTooLarge;
  const auto length = static_cast<std::uint32_t>(fileSize);

  const auto input = AllocateBytes(length);
  const auto packed = AllocateBytes(length);
  if (!input || !packed) return kCompressNoMemory;
  if (file.read(reinterpret_cast<char*>(input.get()), fileSize) != fileSize) return kCompressCannotOpen;

  std::uint32_t fileCrc = 0, packedLength = 0;
  if (!ImplodeBuffer(fileCrc, packedLength, input.get(), packed.get(), length)) return kCompressFailed;
  // Filled before the trial expansion, so it holds data even when a later step returns an error.
  packedBytes = QByteArray(reinterpret_cast<const char*>(packed.get()), packedLength);

  const auto expanded = AllocateBytes(length);
  if (!expanded) return kCompressNoMemory;
  std::uint32_t expandedCrc = 0, expandedLength = 0;
  if (!ExplodeBuffer(expandedCrc, packed.get(), packedLength, expanded.get(), length, expandedLength))
    return kCompressExpandFailed;
  // Output longer than the original has already failed for lack of capacity; the length test
  // catches shorter output without relying on the CRC.
  if (expandedCrc != fileCrc || expandedLength != length) return kCompressCrcMismatch;
  crc = fileCrc;
  // Judged last, so packed data over the limit has still been verified; exactly 0xC000 bytes,
  // 49152, passes.
  return packedLength > kMaxPackedSize ? kCompressPackedTooLarge : kCompressDone;
}

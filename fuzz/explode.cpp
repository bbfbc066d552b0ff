// Feeds bytes to explode as a compressed block from a controller, and checks
// that the same bytes, imploded in every mode and dictionary size, explode to
// themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "prom/compression/CompressionRoundTrip.h"
#include "prom/compression/DclExplode.h"
#include "prom/compression/DclImplode.h"

namespace {

CompressTransfer Transfer(std::uint32_t mode) {
  CompressTransfer transfer{};
  transfer.mode = mode;
  transfer.crc = 0xFFFFFFFFu;
  return transfer;
}

void CheckRoundTrip(const std::uint8_t* data, std::uint32_t size, DclFormat::LiteralMode mode,
                    unsigned dictionarySize) {
  static std::unique_ptr<std::byte[]> work(new std::byte[DclFormat::kWorkBufferSize]);
  const std::span<std::byte> area(work.get(), DclFormat::kWorkBufferSize);
  // Room for every byte as a literal of at most 14 bits, the header and the end marker.
  std::vector<std::uint8_t> packed(2 + (14 * std::size_t{size} + 16 + 7) / 8);
  CompressTransfer in = Transfer(kCompressing);
  in.inputBuffer = data;
  in.inputSize = size;
  in.packedBuffer = packed.data();
  in.packedSize = static_cast<std::uint32_t>(packed.size());
  if (DclImplode::Run(CompressReadCallback, CompressWriteCallback, area, &in, mode, dictionarySize) !=
          DclFormat::kOk ||
      in.error)
    std::abort();

  std::vector<std::uint8_t> expanded(size + 1);
  CompressTransfer out = Transfer(kExpanding);
  out.packedBuffer = packed.data();
  out.packedSize = in.packedPosition;
  out.outputBuffer = expanded.data();
  out.outputCapacity = size;
  if (DclExplode::Run(CompressReadCallback, CompressWriteCallback, area, &out) != DclFormat::kOk ||
      out.error || out.outputPosition != size || out.crc != in.crc ||
      (size > 0 && std::memcmp(expanded.data(), data, size) != 0))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0x10000) return 0;
  std::vector<std::uint8_t> output(0x10000);
  std::uint32_t crc = 0, length = 0;
  (void)ExplodeBuffer(crc, data, static_cast<std::uint32_t>(size), output.data(),
                      static_cast<std::uint32_t>(output.size()), length);

  if (size <= 8192) {
    for (auto mode : {DclFormat::kBinary, DclFormat::kAscii})
      for (unsigned dictionarySize : {1024u, 2048u, 4096u})
        CheckRoundTrip(data, static_cast<std::uint32_t>(size), mode, dictionarySize);
  }
  return 0;
}

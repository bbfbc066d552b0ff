// Implode and explode speed on a 300 KB configuration text, and the packed
// size against zlib's deflate at level 9 on the same text.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "../tests/prom/CompressionSamples.h"
#include "prom/compression/CompressionRoundTrip.h"

namespace {

// Times packing and unpacking of one shared text, built on first use and kept for the whole
// process. The packing run also deflates the text once, outside its timed loop, to have a size to
// compare with. The unpacking run packs first, untimed, then expands those same bytes in each
// iteration.
const CompressionSamples::Bytes& Text() {
  static const CompressionSamples::Bytes text = CompressionSamples::ConfigurationText(300 * 1024);
  return text;
}

void BM_Implode(benchmark::State& state) {
  const auto& text = Text();
  // Packing writes into a buffer of the text's own size, so the result must be no longer than the
  // input.
  std::vector<std::uint8_t> packed(text.size());
  std::uint32_t crc = 0, length = 0;
  for (auto _ : state) {
    if (!ImplodeBuffer(crc, length, text.data(), packed.data(), static_cast<std::uint32_t>(text.size())))
      state.SkipWithError("implode failed");
    benchmark::DoNotOptimize(length);
  }
  // compress2 reads this as the room in the buffer and overwrites it with the size reached.
  uLongf deflated = compressBound(static_cast<uLong>(text.size()));
  std::vector<Bytef> zipped(deflated);
  compress2(zipped.data(), &deflated, text.data(), static_cast<uLong>(text.size()), 9);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["packed"] = length;
  state.counters["deflate9"] = static_cast<double>(deflated);
  // Below 1 means smaller than deflate: 45000 against 50000 bytes gives 0.9.
  state.counters["vs_deflate9"] = static_cast<double>(length) / static_cast<double>(deflated);
  state.counters["ratio"] = static_cast<double>(text.size()) / length;
}
BENCHMARK(BM_Implode)->Unit(benchmark::kMillisecond);

void BM_Explode(benchmark::State& state) {
  const auto& text = Text();
  std::vector<std::uint8_t> packed(text.size()), expanded(text.size());
  std::uint32_t crc = 0, length = 0, expandedLength = 0;
  ImplodeBuffer(crc, length, text.data(), packed.data(), static_cast<std::uint32_t>(text.size()));
  for (auto _ : state) {
    if (!ExplodeBuffer(crc, packed.data(), length, expanded.data(),
                       static_cast<std::uint32_t>(expanded.size()), expandedLength))
      state.SkipWithError("explode failed");
    benchmark::DoNotOptimize(expandedLength);
  }
  // Counts expanded bytes, not packed ones, so the speed compares directly with BM_Implode.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Explode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

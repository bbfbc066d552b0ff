// How long filling a string-table text takes.
#include <benchmark/benchmark.h>

#include "foundation/TextFormat.h"

// Times one FormatText call per iteration, filling a message with two numbers and a text; the
// format string is built once, outside the loop.
static void BM_FormatMessage(benchmark::State& state) {
  const QString format = QStringLiteral(
      "Incorrect number of source file array elements\n(%d required, %d found), for field\n%s");
  for (auto _ : state) benchmark::DoNotOptimize(FormatText(format, {32, 31, QStringLiteral("MinGreen:")}));
}
BENCHMARK(BM_FormatMessage);

BENCHMARK_MAIN();

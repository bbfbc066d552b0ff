// A translation of the sample four-arm junction whose defaults file is 50 MB
// of valid keyed records repeated: how long it takes, how many error lines
// it leaves, the process's peak memory, and how much the saved configuration
// grows. The defaults reader stops at its cap with one error line, so the
// run ends in seconds under 256 MB and the saved file grows only by the
// bounded report. A second run takes a defaults file of 20 MB of garbage
// lines: its errors name the first lines that fail and count the rest.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/ToolOptions.h"
#include "translation/Translate.h"

namespace {

constexpr qint64 kFileBytes = 50LL * 1024 * 1024;

constexpr qint64 kGarbageBytes = 20LL * 1024 * 1024;

void WriteDefaultsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  const QByteArray record = "*\r\n717\r\n2\r\n0\r\n0\r\n*\r\n570\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n";
  QByteArray chunk;
  while (chunk.size() < 1024 * 1024) chunk += record;
  for (qint64 written = 0; written < kFileBytes;) written += file.write(chunk);
}

// Lines of garbage, each different, none a number.
void WriteGarbageDefaultsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  QByteArray chunk;
  for (qint64 n = 0, written = 0; written < kGarbageBytes; ++n) {
    chunk += "garbage line " + QByteArray::number(n, 36) + " of no use to anyone\r\n";
    if (chunk.size() > 1024 * 1024) {
      written += file.write(chunk);
      chunk.clear();
    }
  }
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void TranslateWithDefaultsFile(benchmark::State& state, void (*write)(const QString&)) {
  QTemporaryDir folder;
  CDToolOptions::GetInstance()->SetWorkingPath(folder.path() + u'/');
  CDToolOptions::GetInstance()->SetDataPath(folder.path() + u'/');
  write(folder.filePath(QStringLiteral("standard.QDF")));
  RegisterFacilities();
  CJyxDoc doc;
  doc.Load(QStringLiteral(JV_SOURCE_DIR "/examples/FourArmJunction.QSD"));
  const QString before = folder.filePath(QStringLiteral("BEFORE.QSD"));
  const QString after = folder.filePath(QStringLiteral("AFTER.QSD"));
  doc.SaveAs(before);
  int result = 0;
  for (auto _ : state) {
    CTTranslate translate;
    result = translate.DoTranslate(QStringLiteral("HUGE"));
  }
  const QString errors = CTTranslate::GetErrorText();
  doc.SaveAs(after);
  state.counters["result"] = result;
  state.counters["error_lines"] = static_cast<double>(errors.count(u'\n'));
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["saved_growth_KB"] =
      static_cast<double>(QFile(after).size() - QFile(before).size()) / 1024.0;
  doc.CloseSource();
}
void BM_TranslateWithHugeDefaultsFile(benchmark::State& state) {
  TranslateWithDefaultsFile(state, WriteDefaultsFile);
}
BENCHMARK(BM_TranslateWithHugeDefaultsFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TranslateWithGarbageDefaultsFile(benchmark::State& state) {
  TranslateWithDefaultsFile(state, WriteGarbageDefaultsFile);
}
BENCHMARK(BM_TranslateWithGarbageDefaultsFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

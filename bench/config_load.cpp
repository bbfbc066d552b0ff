// How long the document takes to load (with the checksum test) and to save
// the largest configuration the program's data-object classes allow, and the
// load as a ratio to reading the same file line by line.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "datamodel/SectionRegistry.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/UnicodeFile.h"

namespace {

// Collections get this many objects: the largest phase, stage and plan counts are 32.
constexpr int kObjectsPerCollection = 32;

struct Configuration {
  QTemporaryDir folder;
  QString path;
  CJyxDoc doc;

  Configuration() {
    path = folder.filePath(QStringLiteral("largest.QSD"));
    { CUnicodeFile().Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite); }
    doc.Load(path);  // makes the mandatory objects and takes the path
    for (const SectionRow& row : SectionRegistry::Rows()) {
      if (!row.binding.IsBuilt()) continue;
      const int count = row.kind == SectionKind::Collection ? kObjectsPerCollection : 1;
      for (int i = 0; i < count; ++i) row.binding.create();
    }
    doc.Save();
    doc.CloseSource();
  }
};

Configuration& Largest() {
  RegisterFacilities();
  static Configuration configuration;
  return configuration;
}

void BM_LoadWithChecksum(benchmark::State& state) {
  Configuration& c = Largest();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.doc.Load(c.path));
    state.PauseTiming();
    c.doc.CloseSource();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadWithChecksum);

void BM_Save(benchmark::State& state) {
  Configuration& c = Largest();
  c.doc.Load(c.path);
  for (auto _ : state) benchmark::DoNotOptimize(c.doc.Save());
  c.doc.CloseSource();
}
BENCHMARK(BM_Save);

void BM_ReadLinesOnly(benchmark::State& state) {
  Configuration& c = Largest();
  std::int64_t lines = 0;
  for (auto _ : state) {
    CUnicodeFile file;
    file.Open(c.path, PlainTextFile::modeRead);
    QString line;
    while (file.ReadString(line) || !file.AtEndOfFile()) ++lines;
    file.Close();
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) / state.iterations());
}
BENCHMARK(BM_ReadLinesOnly);

}  // namespace

BENCHMARK_MAIN();

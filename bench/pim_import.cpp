// How long the Pim import takes for a site file of 100,000 records that hold
// 10,000 distinct errors (each reported ten times, kept once), and for a
// special conditioning file of 2 MB; the process's peak memory is reported
// with each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/PlainTextFile.h"
#include "import/PimImport.h"

namespace {

// Times the import of a site file and of a conditioning file, both written once into a temporary
// folder that the two benchmarks share. With the clock stopped, each iteration closes the
// document's source, makes the mandatory objects again, opens the input and gets the importer. The
// importer is deleted after each run, so that no run starts with the errors of the one before.
constexpr int kRecords = 100000;
// Has to stay a multiple of 16: record i also carries i % 16 as a hex digit, so only then do
// records 3 and 10003 come out identical. Otherwise there would be more distinct records than
// this.
constexpr int kDistinctErrors = 10000;
constexpr int kConditioningBytes = 2 * 1024 * 1024;

struct Files {
  QTemporaryDir folder;
  QString site;
  QString conditioning;

  Files() {
    site = folder.filePath(QStringLiteral("BENCH.PIM"));
    QByteArray text =
        "0001   REALPHAS  8\r\n0001   DUMPHAS   2\r\n0001   STAGES    8\r\n0001   NUMSTRM   2\r\n";
    // A screen field that is no number: every record is reported (41678).
    for (int i = 0; i < kRecords; ++i)
      text += "AB10   NAMES" + QByteArray::number(i % 16, 16) + "    " +
              QByteArray::number(i % kDistinctErrors) + "\r\n";
    Write(site, text);

    conditioning = folder.filePath(QStringLiteral("BENCH.cc"));
    QByteArray program;
    // Each line is 22 bytes with its own number, so the loop stops after 95326 lines, 20 bytes
    // past the target, before FIN is added.
    for (int i = 0; program.size() < kConditioningBytes; ++i)
      program += "L" + QByteArray::number(i).rightJustified(6, '0') + " A:B*C ; note\r\n";
    program += "FIN\r\n";
    Write(conditioning, program);
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
};

Files& TheFiles() {
  RegisterFacilities();
  static Files files;
  return files;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so a later
// benchmark's figure includes the peak of an earlier one.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportSiteFile(benchmark::State& state) {
  Files& files = TheFiles();
  CJyxDoc doc;
  std::size_t errorLines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    doc.CloseSource();
    doc.CreateMandatoryObjects();
    PlainTextFile site;
    site.Open(files.site, PlainTextFile::modeRead);
    CPimImport* import = CPimImport::GetInstance();
    state.ResumeTiming();
    import->Prepare(site);
    benchmark::DoNotOptimize(import->Import(files.site));
    // Read before the importer is deleted; the counter shows the last iteration's lines.
    errorLines = static_cast<std::size_t>(import->Errors().count(u'\n'));
    state.PauseTiming();
    CPimImport::DeleteInstance();
    state.ResumeTiming();
  }
  doc.CloseSource();
  state.counters["error_lines"] = static_cast<double>(errorLines);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ImportSiteFile)->Unit(benchmark::kMillisecond);

void BM_ImportConditioning(benchmark::State& state) {
  Files& files = TheFiles();
  CJyxDoc doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc.CloseSource();
    doc.CreateMandatoryObjects();
    PlainTextFile conditioning;
    conditioning.Open(files.conditioning, PlainTextFile::modeRead);
    CPimImport* import = CPimImport::GetInstance();
    state.ResumeTiming();
    benchmark::DoNotOptimize(import->ImportConditioning(conditioning));
    state.PauseTiming();
    CPimImport::DeleteInstance();
    state.ResumeTiming();
  }
  doc.CloseSource();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ImportConditioning)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

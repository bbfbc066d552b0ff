// How long the document's import of a 50 MB site file of distinct garbage
// lines takes (a valid header, then short lines, lines whose screen is no
// number and out-of-range values, no two alike, and no conditioning file),
// how large its report grows and the process's peak memory. The report keeps
// 200 lines of each kind of message, a count of the rest of each, and the
// line of the missing conditioning file; the peak must stay under 256 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/ImportErrors.h"
#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "import/DocumentImporters.h"
#include "support/GarbageSiteFile.h"

namespace {

constexpr qint64 kFileBytes = 50LL * 1024 * 1024;

// Written a piece at a time, so that the file's text never sits in memory.
QString WriteGarbageSiteFile(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("GARBAGE.PIM"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return path;
  MakeGarbageSiteFile(kFileBytes, [&file](const QByteArray& piece) { file.write(piece); });
  return path;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportGarbageSiteFile(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = WriteGarbageSiteFile(folder);
  RegisterFacilities();
  RegisterDocumentImporters();
  CJyxDoc doc;
  int result = 0;
  for (auto _ : state) result = doc.LoadImportObjects(path);
  // A run that imported nothing measures nothing: say why instead.
  const std::string failure = "the import failed: " + doc.LastFailureCause().toStdString();
  if (result == kLoadFailed) state.SkipWithError(failure.c_str());
  const CDImportErrors* report = CDImportErrors::GetPointer();
  const QString text = report ? report->GetText() : QString();
  state.counters["result"] = result;
  state.counters["report_lines"] = static_cast<double>(text.count(u'\n'));
  state.counters["report_chars"] = static_cast<double>(text.size());
  state.counters["missing_cc_line"] =
      text.contains(QStringLiteral("Unable to import Special conditioning")) ? 1 : 0;
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = PeakMegabytes();
  doc.CloseSource();
}
BENCHMARK(BM_ImportGarbageSiteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// How long the edit mode's "Import Messages" window takes to open (made,
// filled and painted once) on the largest report a configuration can store:
// 2,100 lines and the count of the rest. The lines are as an import of
// distinct garbage writes them, of a usual width and of the widest a site
// file line can give. Opening must take under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <memory>

#include "datamodel/ImportErrors.h"
#include "datamodel/StoredReport.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/TextForm.h"
#include "foundation/PlainTextFile.h"

namespace {

// More lines than a report keeps, each naming its own record.
QString LargestReport(int valueWidth) {
  QString text = QStringLiteral("Pim data imported from GARBAGE.PIM\r\n\r\nImport errors detected\r\n\r\n");
  const QString filler(valueWidth, u'x');
  for (qsizetype n = 0; n < StoredReport::kMaxLines + 50; ++n)
    text += QStringLiteral("Unable to import for Pim screen [X%1]  item [KEY%2    ]  data [%3]\r\n")
                .arg(n % 1000)
                .arg(n, 0, 36)
                .arg(filler);
  return text;
}

void BM_OpenImportMessages(benchmark::State& state) {
  QScrollArea area;
  ScrollAreaFormHost host(&area);
  FormHost::Install(&host);
  area.resize(1000, 700);
  area.show();
  CDImportErrors::GetInstance()->SetText(LargestReport(static_cast<int>(state.range(0))));
  const QString& stored = CDImportErrors::GetInstance()->GetText();
  double slowest = 0;
  for (auto _ : state) {
    auto editMode = std::make_unique<CVEditMode>();
    QElapsedTimer timer;
    timer.start();
    editMode->ShowImportMessages();
    if (g_pImportMessagesWindow) g_pImportMessagesWindow->repaint();
    QApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    slowest = std::max(slowest, seconds);
    editMode.reset();
    QApplication::processEvents();
  }
  state.counters["report_lines"] = static_cast<double>(stored.count(u'\n'));
  state.counters["report_chars"] = static_cast<double>(stored.size());
  state.counters["slowest_s"] = slowest;
  if (slowest >= 1.0) state.SkipWithError("Import Messages took a second or more to open");
  CDImportErrors::DeleteInstance();
  FormHost::Install(nullptr);
}
BENCHMARK(BM_OpenImportMessages)
    ->Arg(60)
    ->Arg(PlainTextFile::kMaxLineLength)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// How long the edit mode's "Import Messages" window takes to open (made,
// filled and painted once) on a stored report as large as a configuration
// file may hold: a report read from a file is kept whole, so the window shows
// its first lines and how many more there are. The reports are as an import
// of distinct garbage writes them: more lines than the window shows, of a
// usual width, of a width past what the window shows, and of the widest line
// the file reader delivers. Opening must take under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QScrollArea>
#include <memory>

#include "datamodel/ImportErrors.h"
#include "datamodel/StoredReport.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/TextForm.h"
#include "foundation/UnicodeFile.h"

namespace {

// The bytes of a report section's body as a configuration file holds it,
// each line naming its own record.
QByteArray ReportSectionBody(qsizetype lines, int valueWidth) {
  QByteArray body = "\xEF\xBB\xBFPim data imported from GARBAGE.PIM\r\n\r\nImport errors detected\r\n\r\n";
  const QByteArray filler(valueWidth, 'x');
  for (qsizetype n = 0; n < lines; ++n)
    body += "Unable to import for Pim screen [X" + QByteArray::number(n % 1000) + "]  item [KEY" +
            QByteArray::number(n, 36) + "    ]  data [" + filler + "]\r\n";
  return body + "**EOO\r\n";
}

// Reads the report as the document's load does.
void LoadReport(qsizetype lines, int valueWidth) {
  QByteArray bytes = ReportSectionBody(lines, valueWidth);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, PlainTextFile::modeRead);
  CDImportErrors::GetInstance()->Load(file);
}

void BM_OpenImportMessages(benchmark::State& state) {
  QScrollArea area;
  ScrollAreaFormHost host(&area);
  FormHost::Install(&host);
  area.resize(1000, 700);
  area.show();
  LoadReport(state.range(0), static_cast<int>(state.range(1)));
  const QString& stored = CDImportErrors::GetInstance()->GetText();
  double slowest = 0;
  qsizetype shownChars = 0;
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
    if (g_pImportMessagesWindow) shownChars = g_pImportMessagesWindow->Text().size();
    editMode.reset();
    QApplication::processEvents();
  }
  state.counters["report_lines"] = static_cast<double>(stored.count(u'\n') + 1);
  state.counters["report_chars"] = static_cast<double>(stored.size());
  state.counters["shown_chars"] = static_cast<double>(shownChars);
  state.counters["slowest_s"] = slowest;
  if (slowest >= 1.0) state.SkipWithError("Import Messages took a second or more to open");
  CDImportErrors::DeleteInstance();
  FormHost::Install(nullptr);
}
BENCHMARK(BM_OpenImportMessages)
    ->ArgNames({"lines", "width"})
    ->Args({StoredReport::kMaxLines + 100, 60})
    ->Args({StoredReport::kMaxLines + 100, 1500})
    ->Args({50000, 60})
    ->Args({StoredReport::kMaxLines + 100, PlainTextFile::kMaxLineLength - 100})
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

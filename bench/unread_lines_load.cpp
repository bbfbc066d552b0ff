// How long the document takes to open a 50 MB configuration whose lines it
// cannot read, how many messages it shows for them (one), and the process's
// peak memory after the load and after File > Save's question that names
// them: 708,697 "MinGreen:" lines whose value is no whole number, 807,080
// lines of garbage inside a "[Phase]" section, and 1,184,832 "MaxGreens:"
// lines each holding one entry that is no whole number. The lines are named
// and told; the cost must grow with their number. Run one benchmark a
// process (--benchmark_filter) for each one's own peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include <QFile>
#include <QTemporaryDir>

#include "app/UnreadLinesGuard.h"
#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kUnreadMinGreens = 708697;
constexpr int kGarbageLines = 807080;
constexpr int kCutMaxGreens = 1184832;

// The silent services, counting the messages shown.
class CountingUi : public UiServices {
 public:
  // The load's message is answered OK, the save's question Cancel.
  int ShowMessage(const MessageRequest& request) override {
    ++shown;
    return request.buttons == MessageButtons::OkCancel ? kAnswerCancel : kAnswerOk;
  }
  QStringList ChooseFiles(const FileDialogRequest&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString&) override { return nullptr; }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString&) override { return nullptr; }
  void SetWaitCursor(bool) override {}
  void SetBusy(bool) override {}
  void ProcessEvents() override {}
  int shown = 0;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A configuration of one phase whose section holds `count` copies of `line`
// after its own lines, written as the program writes files (mark, CR LF).
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& line, int count) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write("\xEF\xBB\xBF[Phase]\r\nPhaseNo:0\r\nRealPhase:1\r\nPhaseRef:A\r\n");
  QByteArray block;
  for (int i = 0; i < count; ++i) {
    block += line;
    if (block.size() > (1 << 20)) {
      file.write(block);
      block.clear();
    }
  }
  file.write(block);
  file.write("**EOO\r\n[ConfigCrc]\r\nCrc:0,255\r\n**EOO\r\n");
  return path;
}

void Open(benchmark::State& state, const QByteArray& line, int count) {
  RegisterFacilities();
  QTemporaryDir folder;
  const QString path = WriteFile(folder, QStringLiteral("unread.QSD"), line, count);
  CountingUi ui;
  UiServices::Install(&ui);
  CJyxDoc doc;
  std::size_t unread = 0;
  int loadMessages = 0;
  double loadPeak = 0;
  double questionSeconds = 0;
  bool agreed = true;
  for (auto _ : state) {
    ui.shown = 0;
    benchmark::DoNotOptimize(doc.Load(path));
    unread = doc.UnreadLineCount();
    loadMessages = ui.shown;
    state.PauseTiming();
    loadPeak = PeakMegabytes();
    // File > Save's question naming the lines, answered Cancel.
    const auto start = std::chrono::steady_clock::now();
    agreed = UnreadLinesGuard::AgreeToSave(doc, doc.GetSourceFileName());
    questionSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    doc.CloseSource();
    state.ResumeTiming();
  }
  UiServices::Install(nullptr);
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
  state.counters["unread_lines"] = static_cast<double>(unread);
  state.counters["load_messages"] = loadMessages;
  state.counters["load_peak_MB"] = loadPeak;
  state.counters["question_s"] = questionSeconds;
  state.counters["question_cancelled"] = agreed ? 0 : 1;
  state.counters["question_peak_MB"] = PeakMegabytes();
}

// "MinGreen:" then a value of 61 characters that is no whole number: 72 bytes a line.
void BM_OpenUnreadableMinGreens(benchmark::State& state) {
  Open(state, "MinGreen:2.08 seconds, as measured on site by the engineer, not a number\r\n",
       kUnreadMinGreens);
}
BENCHMARK(BM_OpenUnreadableMinGreens)->Unit(benchmark::kSecond)->Iterations(1);

// Lines of no field at all: 62 bytes a line.
void BM_OpenGarbageInsidePhase(benchmark::State& state) {
  Open(state, "garbage that is no field of any section of a configuration..\r\n", kGarbageLines);
}
BENCHMARK(BM_OpenGarbageInsidePhase)->Unit(benchmark::kSecond)->Iterations(1);

// A list of eight maximums with one entry that is no whole number: 45 bytes a line.
void BM_OpenMaxGreensWithABadEntry(benchmark::State& state) {
  Open(state, "MaxGreens: 30, 30, 3x, 30, 30, 30, 30, 30,\r\n", kCutMaxGreens);
}
BENCHMARK(BM_OpenMaxGreensWithABadEntry)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

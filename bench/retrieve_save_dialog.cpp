// Retrieve Configuration by the Intel-hex dump as the engineer sees it: the
// "Communicating with controller.." window up, the controller dumping a
// compressed source of about 49,152 bytes at 19,200 baud, and then the save
// dialog. The counter "dialog_after_last_byte_ms" is the time from the
// controller's last byte to the save dialog's first paint; "wire_ms" the wire
// time of every byte both ways, "dialog_made_after_last_byte_ms" the time to
// the dialog's making (the rest is the dialog's own), "ratio" the time from the start to the dialog
// over it. Against a controller that ends its dump with an empty line and one
// silent after the end record, where the end-of-dump wait of one line's time
// (1000 ms) runs out, and one that streams the whole dump at the line rate
// without waiting for RTS, silent after the end record. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>
#include <chrono>

#include "RetrievePackedSource.h"
#include "forms/framework/QtUiServices.h"
#include "forms/link/CPControllerDlg.h"
#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/SerialPortDevices.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedRetrieveController.h"

namespace {

constexpr long kBaud = 19200;
using retrieve_bench::PackedSource;

// Notes when a file dialog is first made (its first event, as its controls
// are added) and when it first paints, and closes it.
class DialogWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (dialog && !made_) {
      made_ = true;
      madeAt_ = std::chrono::steady_clock::now();
    }
    if (dialog && event->type() == QEvent::Paint && !shown_) {
      shown_ = true;
      shownAt_ = std::chrono::steady_clock::now();
      QTimer::singleShot(0, dialog, &QDialog::reject);
    }
    return false;
  }
  bool Shown() const { return shown_; }
  std::chrono::steady_clock::time_point ShownAt() const { return shownAt_; }
  std::chrono::steady_clock::time_point MadeAt() const { return madeAt_; }

 private:
  bool made_ = false;
  std::chrono::steady_clock::time_point madeAt_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point shownAt_;
};

enum class End { EmptyLine, Silent, Streamed };

void Retrieve(benchmark::State& state, End end) {
  std::uint32_t crc = 0;
  const QByteArray packed = PackedSource(crc);
  CDToolOptions& options = *CDToolOptions::GetInstance();
  options.SetControllerComPort(1);
  options.SetControllerBaudRate(kBaud);
  options.SetControllerConnectLimit(2);
  CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  QtUiServices services;
  services.SetMainWindow(&window);
  UiServices::Install(&services);
  CPControllerDlg::Register(&window);
  double afterLastByteMs = 0;
  double toDialogMs = 0;
  double ratio = 0;
  double wireMs = 0;
  for (auto _ : state) {
    SimulatedRetrieveController controller;
    controller.SetLineRate(kBaud);
    const QByteArray stream = SimulatedRetrieveController::OutstationStream(packed, crc);
    controller.SetDumpStream(stream);
    controller.StreamDump(end == End::Streamed);
    if (end != End::EmptyLine)
      controller.SilentAfterDumpLines(static_cast<int>((stream.size() + 15) / 16) + 1);
    SerialPortDevices::Assign(0, controller.DevicePath());
    CPSerialPort::SetModemLineWatcher(
        [&controller](const SerialLineSettings& s) { controller.WatchLines(s); });
    DialogWatch watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer clock;
    {
      CPProgController link;
      if (link.OpenPort() != 0) {
        state.SkipWithError("the port did not open");
        break;
      }
      link.ShowCommunicatingDialog(false);
      clock.start();
      link.RetrieveHexDump(QStringLiteral("CIC:1 1"));
    }
    qApp->removeEventFilter(&watch);
    if (!watch.Shown()) {
      state.SkipWithError("no save dialog");
      break;
    }
    const auto shownAt = watch.ShownAt();
    const double ms =
        std::chrono::duration<double, std::milli>(
            shownAt - (std::chrono::steady_clock::now() - std::chrono::nanoseconds(clock.nsecsElapsed())))
            .count();
    afterLastByteMs =
        std::chrono::duration<double, std::milli>(shownAt - controller.LastByteSentAt()).count();
    toDialogMs =
        std::chrono::duration<double, std::milli>(watch.MadeAt() - controller.LastByteSentAt()).count();
    CPSerialPort::SetModemLineWatcher(nullptr);
    const double bytes = static_cast<double>(controller.Received().size() + controller.BytesSent());
    wireMs = bytes * 10.0 * 1000.0 / kBaud;
    state.SetIterationTime(ms / 1000.0);
    ratio = wireMs > 0 ? ms / wireMs : 0;
  }
  state.counters["ratio"] = ratio;
  state.counters["wire_ms"] = wireMs;
  state.counters["dialog_after_last_byte_ms"] = afterLastByteMs;
  state.counters["dialog_made_after_last_byte_ms"] = toDialogMs;
  ControllerActivity::SetFactory(nullptr);
  UiServices::Install(nullptr);
  CPSerialPort::SetModemLineSource(nullptr);
  SerialPortDevices::ForgetAll();
  CDToolOptions::DeleteInstance();
}

void BM_RetrieveHexDumpToSaveDialog(benchmark::State& state) { Retrieve(state, End::EmptyLine); }
void BM_RetrieveHexDumpSilentAtEndToSaveDialog(benchmark::State& state) { Retrieve(state, End::Silent); }
void BM_RetrieveHexDumpStreamedToSaveDialog(benchmark::State& state) { Retrieve(state, End::Streamed); }

}  // namespace

BENCHMARK(BM_RetrieveHexDumpToSaveDialog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveHexDumpSilentAtEndToSaveDialog)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveHexDumpStreamedToSaveDialog)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SettledLineClock::UseMachineClock();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

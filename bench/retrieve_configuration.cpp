// How long a retrieval of a compressed configuration source of about 49,152
// bytes takes from the simulated controller, over the binary protocol and as
// the Intel-hex dump, the controller sending at 19,200 baud (ten bit times a
// character). The counter "ratio" is the retrieval's time over the wire time
// of every byte both ways; "packed" is the compressed source's size;
// "after_last_byte_ms" the time from the controller's last byte to the point
// where the source is ready to be saved (the save dialog). The dump is run
// against a controller that prints a line at each RTS pulse and ends with an
// empty line, one that sends nothing after the end record, where the
// end-of-dump wait of one line's time (1000 ms) runs out, and one that
// streams the whole dump at the line rate without waiting for RTS, ending
// with the end record.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

#include "RetrievePackedSource.h"
#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/SerialPortDevices.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedRetrieveController.h"

namespace {

constexpr long kBaud = 19200;
using retrieve_bench::PackedSource;

CPProgController::ProtocolTimings Timings() {
  CPProgController::ProtocolTimings timings;
  timings.binaryAnswerPauseMs = 20;
  timings.binaryAnswerMs = 200;
  timings.binaryStartPauseMs = 0;
  return timings;
}

enum class Way { Binary, HexDump, HexDumpSilentAtEnd, HexDumpStreamed };

void Retrieve(benchmark::State& state, Way way) {
  const bool binary = way == Way::Binary;
  std::uint32_t crc = 0;
  const QByteArray packed = PackedSource(crc);
  CDToolOptions& options = *CDToolOptions::GetInstance();
  options.SetControllerComPort(1);
  options.SetControllerBaudRate(kBaud);
  options.SetControllerConnectLimit(2);
  CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
  double ratio = 0;
  double afterLastByteMs = 0;
  for (auto _ : state) {
    SimulatedRetrieveController controller;
    controller.SetLineRate(kBaud);
    if (binary) {
      controller.SetItemRecords(SimulatedRetrieveController::SourceItems(packed, crc));
    } else {
      const QByteArray stream = SimulatedRetrieveController::OutstationStream(packed, crc);
      controller.SetDumpStream(stream);
      // Sixteen bytes a line, then the end record: nothing after it.
      controller.StreamDump(way == Way::HexDumpStreamed);
      if (way == Way::HexDumpSilentAtEnd)
        controller.SilentAfterDumpLines(static_cast<int>((stream.size() + 15) / 16) + 1);
    }
    SerialPortDevices::Assign(0, controller.DevicePath());
    CPSerialPort::SetModemLineWatcher(
        [&controller](const SerialLineSettings& s) { controller.WatchLines(s); });
    QElapsedTimer clock;
    {
      CPProgController link;
      link.SetProtocolTimings(Timings());
      if (link.OpenPort() != 0) {
        state.SkipWithError("the port did not open");
        break;
      }
      clock.start();
      // No save dialog answers: the source is expanded and checked, then not saved.
      binary ? link.RetrieveConfigurationESPP(QStringLiteral("CIC:1 1"))
             : link.RetrieveHexDump(QStringLiteral("CIC:1 1"));
      afterLastByteMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  controller.LastByteSentAt())
                            .count();
    }
    const double ms = static_cast<double>(clock.elapsed());
    CPSerialPort::SetModemLineWatcher(nullptr);
    const double bytes = static_cast<double>(controller.Received().size() + controller.BytesSent());
    const double wireMs = bytes * 10.0 * 1000.0 / kBaud;
    state.SetIterationTime(ms / 1000.0);
    ratio = wireMs > 0 ? ms / wireMs : 0;
  }
  state.counters["ratio"] = ratio;
  state.counters["packed"] = static_cast<double>(packed.size());
  state.counters["after_last_byte_ms"] = afterLastByteMs;
  CPSerialPort::SetModemLineSource(nullptr);
  SerialPortDevices::ForgetAll();
  CDToolOptions::DeleteInstance();
}

void BM_RetrieveBinary(benchmark::State& state) { Retrieve(state, Way::Binary); }
void BM_RetrieveHexDump(benchmark::State& state) { Retrieve(state, Way::HexDump); }
void BM_RetrieveHexDumpSilentAtEnd(benchmark::State& state) { Retrieve(state, Way::HexDumpSilentAtEnd); }
void BM_RetrieveHexDumpStreamed(benchmark::State& state) { Retrieve(state, Way::HexDumpStreamed); }

}  // namespace

BENCHMARK(BM_RetrieveBinary)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveHexDump)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveHexDumpSilentAtEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveHexDumpStreamed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The serial port's notifiers need an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A benchmark measures the machine's time: the simulated peers pace themselves on it too.
  SettledLineClock::UseMachineClock();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// How long a send of a PROM image to the simulated controller takes, against
// the pacing sum: each line, header included, is followed by nine bit times
// for each of its characters and its CR. The counter "ratio" is the time from
// the header to the end line over that sum.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedLoadController.h"

static void BM_SendConfiguration(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  constexpr long kBaud = 19200;
  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  CDToolOptions& options = *CDToolOptions::GetInstance();
  options.SetControllerComPort(1);
  options.SetControllerBaudRate(kBaud);
  options.SetControllerConnectLimit(2);
  const QString path = dir.filePath(QStringLiteral("site.QBN"));
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(PromImageFile(ImageWithFirmware("KX512", 31, size)));
  }
  CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
  double ratio = 0;
  for (auto _ : state) {
    SimulatedLoadController controller;
    SerialPortDevices::Assign(0, controller.DevicePath());
    {
      CPProgController link;
      link.SetLoadPreparationPauseMs(1);
      if (link.PrepareSend(QStringLiteral("1234 2.2"), path) != 1) {
        state.SkipWithError("the send was refused");
        break;
      }
      link.SendConfiguration();
    }
    double pacingMs = 0;
    for (const QByteArray& line : controller.LinesReceived()) {
      if (line != ":00000001FF") pacingMs += (line.size() + 1) * 9.0 * 1000.0 / kBaud;
    }
    const double loadMs = static_cast<double>(controller.LoadMs());
    state.SetIterationTime(loadMs / 1000.0);
    ratio = pacingMs > 0 ? loadMs / pacingMs : 0;
  }
  state.counters["ratio"] = ratio;
  CPSerialPort::SetModemLineSource(nullptr);
  SerialPortDevices::ForgetAll();
  CDToolOptions::DeleteInstance();
  QDir::setCurrent(old);
}
BENCHMARK(BM_SendConfiguration)
    ->Arg(16384)
    ->Arg(65534)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

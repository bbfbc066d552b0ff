// How long the image transfer to a serial PROM programmer takes, against the
// wire time: the simulated programmer reads at the line rate, 10 bit times a
// character, so the counter "ratio" is the transfer time over the sum of
// (line length + CR LF) × 10 / baud for every line sent, header and end line included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedElan.h"

static void BM_TransferImageToProgrammer(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  constexpr long kBaud = 19200;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("site.QBN"));
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(PromImageFile(PatternBytes(size)));
  }
  double ratio = 0;
  for (auto _ : state) {
    SimulatedElan programmer;
    programmer.SetInputData("LH", "DONE", "ERROR");
    programmer.SetBusyMs(0);
    programmer.SetReadBaud(kBaud);
    SerialPortDevices::Assign(0, programmer.DevicePath());
    CPSerialPort::SetModemLineSource([&programmer] { return programmer.ModemLines(); });
    CPPromBlow reader;
    if (reader.Load(path) != 0) {
      state.SkipWithError("the image did not load");
      break;
    }
    SerialPortHandle port(CPSerialPort::Open(0, kBaud, 'N', 8, 1));
    CPSerialPort::WriteString(*port, "LH", kTerminatorCrLf);
    QElapsedTimer clock;
    clock.start();
    reader.TransferImage(*port);
    while (!programmer.EndLineArrived() && clock.elapsed() < 600000) QThread::msleep(1);
    const double transferMs = static_cast<double>(clock.elapsed());
    double wireMs = 0;
    for (const QByteArray& line : programmer.LinesReceived())
      wireMs += (line.size() + 2) * 10.0 * 1000.0 / kBaud;
    state.SetIterationTime(transferMs / 1000.0);
    ratio = wireMs > 0 ? transferMs / wireMs : 0;
    if (programmer.ImageFaulty() || programmer.LoadedFile().size() != size + 8) {
      state.SkipWithError("the image arrived damaged");
    }
    port.reset();
    CPSerialPort::SetModemLineSource(nullptr);
  }
  state.counters["ratio"] = ratio;
  SerialPortDevices::ForgetAll();
}
BENCHMARK(BM_TransferImageToProgrammer)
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

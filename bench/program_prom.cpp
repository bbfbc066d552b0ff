// How long the image transfer to a serial PROM programmer takes, against the
// wire time: the simulated programmer reads at the line rate, 10 bit times a
// character, so the counter "ratio" is the transfer time over the sum of
// (line length + CR LF) × 10 / baud for every line sent, header and end line included.
// BM_ProgramPromRun times a whole run of a driver at the programmers' own
// waits (preparation, image, blank check, programming and verification),
// with a page of format names before every answer or without. Over a
// pseudo-terminal the programmer's port hands the image on at once however
// slowly the peer reads, so the peer reads at once here: "steps_ms" is the
// run's time outside the image's transfer (from its header to its end line),
// and "ratio" is the run against the wire, (wire time + steps_ms) / wire
// time, the transfer itself taking the wire time (its own ratio above).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedDataMan.h"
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

namespace {

// The command sets of the link tests' programmers; `before` comes ahead of every answer.
void SetUpElan(CDToolOptions& o, SimulatedElan& elan, const QByteArray& before) {
  o.SetCarriageReturnCmd(QStringLiteral("CR")), o.SetCarriageReturnRes(QStringLiteral("ELA"));
  o.SetSelectIntelCmd(QStringLiteral("F83")), o.SetSelectIntelRes(QStringLiteral("F83"));
  o.Set512DeviceCmd(QStringLiteral("D27C512")), o.Set512DeviceRes(QStringLiteral("DEVICE 27C512"));
  o.SetClearRamCmd(QStringLiteral("RF00")), o.SetClearRamRes(QStringLiteral("RAM"));
  o.SetInputDataCmd(QStringLiteral("LH")), o.SetInputDataRes(QStringLiteral("DONE"));
  o.SetBlankCheckCmd(QStringLiteral("BC")), o.SetBlankCheckRes(QStringLiteral("BLANK OK"));
  o.SetProgPromCmd(QStringLiteral("PG")), o.SetProgPromRes(QStringLiteral("PROG"));
  o.SetVerifyCmd(QStringLiteral("VF")), o.SetVerifyRes(QStringLiteral("VERIFIED"));
  elan.SetAnswer("CR", {before + "ELAN 5000 REMOTE"});
  elan.SetAnswer("F83", {before + "F83 INTEL"});
  elan.SetAnswer("D27C512", {before + "DEV 27C512 SELECTED"});
  elan.SetAnswer("RF00", {before + "RAM FILLED"});
  elan.SetInputData("LH", before + "DONE", "ERROR 07 CHECKSUM");
  elan.SetAnswer("BC", {before + "BLANK OK"});
  elan.SetAnswer("PG", {before + "PROGRAMMED"});
  elan.SetAnswer("VF", {before + "VERIFIED"});
}

void SetUpDataMan(CDToolOptions& o, SimulatedDataMan& dataMan, const QByteArray& before) {
  o.SetCarriageReturnCmd(QStringLiteral("H")), o.SetCarriageReturnRes(QStringLiteral("DAT"));
  o.SetSelectIntelCmd(QStringLiteral("FI")), o.SetSelectIntelRes(QStringLiteral("INTEL"));
  o.SetSelectDeviceCmd(QStringLiteral("SD")), o.SetSelectDeviceRes(QStringLiteral("DEV"));
  o.Set512DeviceCmd(QStringLiteral("27C512")), o.Set512DeviceRes(QStringLiteral("27C512"));
  o.SetClearRamCmd(QStringLiteral("RF")), o.SetClearRamRes(QStringLiteral("RAM"));
  o.SetInputDataCmd(QStringLiteral("LI")), o.SetInputDataRes(QStringLiteral("OK"));
  o.SetBlankCheckCmd(QStringLiteral("BC")), o.SetBlankCheckRes(QStringLiteral("BLA"));
  o.SetProgPromCmd(QStringLiteral("PG")), o.SetProgPromRes(QStringLiteral("PRO"));
  o.SetVerifyCmd(QStringLiteral("VF")), o.SetVerifyRes(QStringLiteral("VER"));
  dataMan.SetCommands({"H", "FI", "SD", "27C512", "RF", "LI", "BC", "PG", "VF"});
  dataMan.SetFormats({before + "MOTOROLA S", before + "TEKHEX", before + "INTEL 80806"});
  dataMan.SetAnswer("H", {before + "DATAMAN S4"});
  dataMan.SetAnswer("SD", {before + "DEVICE?"});
  dataMan.SetAnswer("27C512", {before + "27C512"});
  dataMan.SetAnswer("RF", {before + "RAM FILLED FF"});
  dataMan.SetInputData("LI", before + "OK", "ERR 07");
  dataMan.SetAnswer("BC", {before + "BLANK OK"});
  dataMan.SetAnswer("PG", {before + "PROGRAM OK"});
  dataMan.SetAnswer("VF", {before + "VERIFY OK"});
}

}  // namespace

// Arguments: the image size, the programmer type (0 Elan, 1 DataMan), the
// lines of format names before every answer.
static void BM_ProgramPromRun(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool dataMan = state.range(1) == CPPromBlow::kDataMan;
  const QByteArrayList page = {"MOTOROLA S", "TEKHEX", "JEDEC", "BINARY", "ASCII HEX"};
  QByteArray before;
  for (const QByteArray& line : page.mid(0, static_cast<int>(state.range(2)))) before += line + "\r\n";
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
    CDToolOptions options;
    SimulatedElan elan;
    SimulatedDataMan dataManPeer;
    SimulatedProgrammer& programmer =
        dataMan ? static_cast<SimulatedProgrammer&>(dataManPeer) : static_cast<SimulatedProgrammer&>(elan);
    if (dataMan) {
      SetUpDataMan(options, dataManPeer, before);
    } else {
      SetUpElan(options, elan, before);
    }
    SerialPortDevices::Assign(0, programmer.DevicePath());
    CPSerialPort::SetModemLineSource([&programmer] { return programmer.ModemLines(); });
    CPPromBlow reader;
    reader.SetToolOptions(&options);
    if (reader.Load(path) != 0) {
      state.SkipWithError("the image did not load");
      break;
    }
    SerialPortHandle port(CPSerialPort::Open(0, kBaud, 'N', 8, 1));
    QElapsedTimer clock;
    clock.start();
    const std::uint8_t result = dataMan ? reader.ProgramDataMan(*port) : reader.ProgramElan(*port);
    const double runMs = static_cast<double>(clock.elapsed());
    double wireMs = 0;
    for (const QByteArray& line : programmer.LinesReceived())
      wireMs += (line.size() + 2) * 10.0 * 1000.0 / kBaud;
    const double stepsMs = runMs - static_cast<double>(programmer.LoadMs());
    state.SetIterationTime(runMs / 1000.0);
    ratio = wireMs > 0 ? (wireMs + stepsMs) / wireMs : 0;
    state.counters["wire_ms"] = wireMs;
    state.counters["steps_ms"] = stepsMs;
    if (result != 0 || programmer.ImageFaulty() || programmer.LoadedFile().size() != size + 8) {
      const std::string why = "the programming failed: result " + std::to_string(result) + ", " +
                              std::to_string(programmer.LoadedFile().size()) + " bytes arrived" +
                              (programmer.ImageFaulty() ? ", damaged" : "");
      state.SkipWithError(why.c_str());
    }
    port.reset();
    CPSerialPort::SetModemLineSource(nullptr);
  }
  state.counters["ratio"] = ratio;
  SerialPortDevices::ForgetAll();
}
BENCHMARK(BM_ProgramPromRun)
    ->Args({65534, CPPromBlow::kElan5000, 0})
    ->Args({65534, CPPromBlow::kElan5000, 5})
    ->Args({65534, CPPromBlow::kDataMan, 0})
    ->Args({65534, CPPromBlow::kDataMan, 5})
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

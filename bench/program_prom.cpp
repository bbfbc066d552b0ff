// How long the image transfer to a serial PROM programmer takes, against the
// wire time: the simulated programmer reads at the line rate, 10 bit times a
// character, so the counter "ratio" is the transfer time over the sum of
// (line length + CR LF) × 10 / baud for every line sent, header and end line included.
// BM_ProgramPromRun times a whole Program > PROM run of a driver at the
// programmers' own waits (preparation, image, blank check, programming and
// verification) on the four-arm sample's image, against a programmer that
// reads at the line rate and answers at once, with a page of format names
// before every answer or without: from the run's first byte to "PROM
// Programming successful", against the wire time of every byte the program
// sent plus the pauses the run is made to take (Elan 1.8 s, DataMan 5.0 s).
// "ratio" is the run over that sum. "transfer_ms" is the image's own time at
// the programmer (its header to its end line), "outside_ms" the rest of the
// run: the pauses, the commands, and the reply reads that wait out their
// time-outs when the programmer sends no more than its answer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "allocation/HWAllocate.h"
#include "conditioning/Compile.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/ScreenNav.h"
#include "facilities/Conditioning.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/ManualMode.h"
#include "foundation/SilentUiServices.h"
#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedDataMan.h"
#include "linksim/SimulatedElan.h"
#include "prom/PromDoc.h"
#include "translation/Translate.h"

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

constexpr int kProgrammingSuccessful = 42153;  // "PROM Programming successful"

// Every byte the programmer has taken, once it has read all the program sent.
double ReceivedWhole(const SimulatedProgrammer& programmer) {
  programmer.AwaitAllRead();
  return static_cast<double>(programmer.Received().size());
}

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

// The four-arm sample's PROM image, built as Compile All builds it; empty when it could not be.
QByteArray FourArmImage() {
  static const QByteArray image = [] {
    RegisterFacilities();
    QTemporaryDir working;
    QTemporaryDir data;
    CDToolOptions* options = CDToolOptions::GetInstance();
    options->SetWorkingPath(working.path() + u'/');
    options->SetDataPath(data.path() + u'/');
    const QDir resources(QStringLiteral(JV_SOURCE_DIR "/resources"));
    for (const QString& name :
         resources.entryList({QStringLiteral("itmsmswi*.prt"), QStringLiteral("EXT_ID*.TXT")}))
      QFile::copy(resources.filePath(name), working.filePath(name));
    QFile::copy(QStringLiteral(JV_SOURCE_DIR "/examples/standard.QDF"),
                working.filePath(QStringLiteral("standard.QDF")));
    CJyxDoc doc;
    if (doc.Load(QStringLiteral(JV_SOURCE_DIR "/examples/FourArmJunction.QSD")) != 0) return QByteArray();
    CDScreenNav* navigator = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
    CDManualMode::GetInstance();
    CDConditioning::GetInstance();
    CAHWAllocate::Create()->Run();
    CCCompile().DoCompile(1);
    CTTranslate().DoTranslate(QStringLiteral("FourArmJunction"));
    const QString path = data.filePath(QStringLiteral("FourArmJunction.QBN"));
    CIPromDoc promDoc;
    promDoc.SaveTo(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  return image;
}

// The messages of the run, timed: the run has succeeded when "PROM Programming successful" shows.
class TimedMessages : public SilentUiServices {
 public:
  TimedMessages() { UiServices::Install(this); }
  ~TimedMessages() override { UiServices::Install(nullptr); }
  int ShowMessage(const MessageRequest& request) override {
    if (request.stringId == kProgrammingSuccessful && successAt < 0) successAt = clock.nsecsElapsed();
    shown += " " + std::to_string(request.stringId);
    return SilentUiServices::ShowMessage(request);
  }
  QElapsedTimer clock;
  qint64 successAt = -1;  // ns on `clock`
  std::string shown;      // the messages' numbers
};

}  // namespace

// Arguments: the programmer type (0 Elan, 1 DataMan), the lines of format
// names before every answer.
static void BM_ProgramPromRun(benchmark::State& state) {
  const bool dataMan = state.range(0) == CPPromBlow::kDataMan;
  const QByteArrayList page = {"MOTOROLA S", "TEKHEX", "JEDEC", "BINARY", "ASCII HEX"};
  QByteArray before;
  for (const QByteArray& line : page.mid(0, static_cast<int>(state.range(1)))) before += line + "\r\n";
  constexpr long kBaud = 19200;
  // The pauses a run is made to take: 200 ms before each action and the
  // image, the DataMan's 2 s before its programming loop and its own pauses.
  const double pausesMs = dataMan ? 5000 : 1800;
  const QByteArray image = FourArmImage();
  if (image.isEmpty()) {
    state.SkipWithError("the sample's image could not be built");
    return;
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("site.QBN"));
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(image);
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
    // The programmer's own working time is not the program's: it answers at once.
    programmer.SetBusyMs(0);
    for (const char* command : {"RF", "BC", "PG", "VF"}) programmer.SetCommandBusyMs(command, 0);
    programmer.ReadAtLineRate();
    SerialPortDevices::Assign(0, programmer.DevicePath());
    CPSerialPort::SetModemLineSource([&programmer] { return programmer.ModemLines(); });
    CPPromBlow reader;
    reader.SetToolOptions(&options);
    if (reader.Load(path) != 0) {
      state.SkipWithError("the image did not load");
      break;
    }
    SerialPortHandle port(CPSerialPort::Open(0, kBaud, 'N', 8, 1));
    TimedMessages messages;
    messages.clock.start();
    const std::uint8_t result = dataMan ? reader.ProgramDataMan(*port) : reader.ProgramElan(*port);
    const double runMs = messages.successAt / 1e6;
    const double wireMs = ReceivedWhole(programmer) * 10.0 * 1000.0 / kBaud;
    state.SetIterationTime(runMs / 1000.0);
    ratio = runMs / (wireMs + pausesMs);
    state.counters["wire_ms"] = wireMs;
    state.counters["pauses_ms"] = pausesMs;
    state.counters["run_ms"] = runMs;
    // The image's own time (its header to its end line at the programmer), and the rest of the run:
    // the pauses, the commands and the reply reads the programmer's answers leave to their time-outs.
    state.counters["transfer_ms"] = static_cast<double>(programmer.LoadMs());
    state.counters["outside_ms"] = runMs - static_cast<double>(programmer.LoadMs());
    state.counters["image_bytes"] = static_cast<double>(image.size() - 8);
    double lineBytes = 0;
    for (const QByteArray& line : programmer.LinesReceived()) lineBytes += line.size() + 2;
    state.counters["lines_kb"] = lineBytes / 1024.0;
    if (result != 0 || messages.successAt < 0 || programmer.ImageFaulty() ||
        programmer.LoadedFile() != image) {
      const std::string why = "the programming failed: result " + std::to_string(result) + ", " +
                              std::to_string(programmer.LoadedFile().size()) + " bytes arrived" +
                              (programmer.ImageFaulty() ? ", damaged" : "") + ", shown" + messages.shown;
      state.SkipWithError(why.c_str());
    }
    port.reset();
    CPSerialPort::SetModemLineSource(nullptr);
  }
  state.counters["ratio"] = ratio;
  SerialPortDevices::ForgetAll();
}
BENCHMARK(BM_ProgramPromRun)
    ->Args({CPPromBlow::kElan5000, 0})
    ->Args({CPPromBlow::kElan5000, 5})
    ->Args({CPPromBlow::kDataMan, 0})
    ->Args({CPPromBlow::kDataMan, 5})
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

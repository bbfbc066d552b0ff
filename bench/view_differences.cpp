// How long a View Differences Refresh of a whole configuration takes against
// the simulated controller sending at 19,200 baud (ten bit times a
// character): 600 junction items and 8 groups of 24 timing items, a few of
// them changed. The counter "ratio" is the Refresh's time over the wire time
// of every byte both ways; "rows" the differences found.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/ControllerHandshake.h"
#include "link/SerialPortDevices.h"
#include "linksim/SettledLineClock.h"
#include "linksim/SimulatedRetrieveController.h"
#include "prom/ItemDifference.h"

namespace {

// Builds a configuration image and a slightly different set of controller records, serves those
// records from a simulated controller at a fixed line rate, and times one RefreshDifferences over
// the link. MakeConfiguration derives the image, the controller's records and the rules text from
// the same item numbers, so the three have to change together. The rules file, options, modem
// lines and waits are set up before the run, because they are shared by the whole process; the
// waits, modem lines, ports and options are reset afterwards.
constexpr long kBaud = 19200;
constexpr int kJunctionItems = 600;
constexpr int kGroups = 8;
constexpr int kGroupItems = 24;
// Timing items take 300 to 491 (8 groups of 24), which leaves 408 of the numbers 1 to 600 for
// plain junction items.
constexpr int kFirstTimingItem = 300;

using Sim = SimulatedRetrieveController;

// Repeatable bytes: item 1 starts 31, 38, 45. Neighbouring items differ by 31 at each position,
// modulo 256.
QByteArray Data(int item, int length) {
  QByteArray data(length, '\0');
  for (int i = 0; i < length; ++i) data[i] = static_cast<char>((item * 31 + i * 7) & 0xFF);
  return data;
}

struct Configuration {
  QByteArray image;
  // Keyed by item number for junction items, but by group number for timing items.
  QMap<int, QByteArray> controller;
  QString rules;
};

Configuration MakeConfiguration() {
  Configuration c;
  QString groups;
  QString timing;
  for (int item = 1; item <= kJunctionItems; ++item) {
    if (item >= kFirstTimingItem && item < kFirstTimingItem + kGroups * kGroupItems) continue;
    c.image += Sim::Record(item, 0, Data(item, 8 + item % 40));
  }
  for (int g = 0; g < kGroups; ++g) {
    // Groups are numbered 900 to 907, above the highest item number, so their keys cannot collide
    // with items in the controller map.
    const int group = 900 + g;
    groups += QString::number(group) + u',';
    QByteArray members;
    for (int k = 0; k < kGroupItems; ++k) {
      const int item = kFirstTimingItem + g * kGroupItems + k;
      QByteArray data = Data(item, 32);
      c.image += Sim::Record(item, 0, data);
      // The image already holds the unchanged data, so only the controller's copy of each group's
      // fourth item differs: eight changed items in all.
      if (k == 3) data[5] = static_cast<char>(data.at(5) + 1);
      members += Sim::Record(item, 0, data);
      timing += QStringLiteral("%1,5,0,T%1,NXPINT,Timing %1\n").arg(item);
    }
    c.controller.insert(group, members);
  }
  // Timing items are left out here because the controller holds them only inside their group's
  // records.
  for (const auto& [item, records] : Sim::ItemsOfImage(c.image).asKeyValueRange()) {
    if (item < kFirstTimingItem || item >= kFirstTimingItem + kGroups * kGroupItems)
      c.controller.insert(item, records);
  }
  // Item 50 keeps its length of 18 bytes but takes item 51's pattern. This has to follow the loop
  // above, which would otherwise overwrite it.
  c.controller[50] = Sim::Record(50, 0, Data(51, 8 + 50 % 40));
  c.rules = QStringLiteral("[Groups]\n") + groups +
            QStringLiteral("\n[ConfigCheckItems]\n1,2,3,\n[IgnoredItems]\n\n") +
            QStringLiteral("[ReadOnlyItems]\n\n[PelicanItems]\n\n[TimingItems]\n") + timing;
  return c;
}

void BM_RefreshDifferences(benchmark::State& state) {
  const Configuration configuration = MakeConfiguration();
  QTemporaryDir folder;
  {
    // The enclosing block destroys the QFile, which flushes and closes the rules before the
    // Refresh starts.
    QFile rules(folder.filePath(QStringLiteral("TimingsIDs.txt")));
    rules.open(QIODevice::WriteOnly);
    rules.write(configuration.rules.toLatin1());
  }
  CDToolOptions& options = *CDToolOptions::GetInstance();
  options.SetWorkingPath(folder.path() + u'/');
  options.SetControllerComPort(1);
  options.SetControllerBaudRate(kBaud);
  options.SetControllerConnectLimit(2);
  CPSerialPort::SetModemLineSource([] { return kModemCts | kModemDsr; });
  ControllerHandshake::Waits waits;
  waits.pauseAfterSlashMs = 20;
  waits.promptTimeoutMs = 300;
  waits.pauseBetweenAttemptsMs = 10;
  waits.bannerLineTimeoutMs = 20;
  ControllerHandshake::SetWaits(waits);
  double ratio = 0;
  int rows = 0;
  for (auto _ : state) {
    Sim controller;
    controller.SetLineRate(kBaud);
    controller.SetReply("PIC", "PIC:KX512 ISS19");
    controller.SetReply("CIC", "CIC:1 1.0");
    controller.SetItemRecords(configuration.controller);
    SerialPortDevices::Assign(0, controller.DevicePath());
    QElapsedTimer clock;
    {
      // The link is destroyed before the elapsed time is read, so closing it counts towards the
      // measured time.
      CPProgController link;
      CPProgController::ProtocolTimings timings;
      timings.binaryAnswerPauseMs = 20;
      timings.binaryAnswerMs = 200;
      timings.binaryStartPauseMs = 0;
      link.SetProtocolTimings(timings);
      link.SetSourcePath(folder.filePath(QStringLiteral("E1.QSD")));
      link.SetImageBytes(configuration.image);
      clock.start();
      if (link.RefreshDifferences(QStringLiteral("1 1.0"), nullptr) != 1) {
        state.SkipWithError("the Refresh failed");
        break;
      }
      rows = link.RowCount();
    }
    const double ms = static_cast<double>(clock.elapsed());
    const double bytes = static_cast<double>(controller.Received().size() + controller.BytesSent());
    // For example, 1,920 bytes are 19,200 bits and take 1,000 ms at this rate.
    const double wireMs = bytes * 10.0 * 1000.0 / kBaud;
    // UseManualTime makes the library report this value, in seconds, instead of its own timing.
    state.SetIterationTime(ms / 1000.0);
    ratio = wireMs > 0 ? ms / wireMs : 0;
    CIItemDifference::DeleteAll();
  }
  state.counters["ratio"] = ratio;
  state.counters["rows"] = rows;
  state.counters["image"] = static_cast<double>(configuration.image.size());
  ControllerHandshake::SetWaits({});
  CPSerialPort::SetModemLineSource(nullptr);
  SerialPortDevices::ForgetAll();
  CDToolOptions::DeleteInstance();
}

}  // namespace

BENCHMARK(BM_RefreshDifferences)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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

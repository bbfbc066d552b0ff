#include "foundation/DiagnosticLog.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "foundation/RegistryValues.h"

namespace {

// Lines held while the file cannot be written; beyond this the oldest go.
constexpr int kMaxDelayedLines = 1000;

struct LogState {
  std::mutex lock;  // guards everything below but the two switches
  QString path;
  QStringList delayed;  // composed lines, each ending with a line feed
  int dropped = 0;      // delayed lines given up to keep within the limit
  std::atomic<int> enabled{0};
  std::atomic<int> echo{0};
};

LogState& State() {
  static LogState state;
  return state;
}

// The time as the C library's ctime gives it, without its line end:
// "Wed Jan 02 02:03:55 1980" is "Www Mmm dd hh:mm:ss yyyy" with a blank-padded day.
QString TimeText() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                local.tm_year + 1900);
  return QString::fromLatin1(text);
}

QString ComposeLine(const QString& message) {
  char ids[24];
  std::snprintf(ids, sizeof ids, "%08X | %08X", static_cast<unsigned>(::getpid()),
                static_cast<unsigned>(::gettid()));
  return TimeText() + QStringLiteral(" | ") + QString::fromLatin1(ids) + QStringLiteral(" | ") + message +
         QLatin1Char('\n');
}

void Echo(const QString& line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

void Hold(LogState& state, const QString& line) {
  state.delayed.append(line);
  while (state.delayed.size() > kMaxDelayedLines) {
    state.delayed.removeFirst();
    ++state.dropped;
  }
}

QByteArray DelayedBlock(const LogState& state) {
  QString block = QStringLiteral("**Delayed Output\n");
  if (state.dropped > 0)
    block += QStringLiteral("%1 earlier lines could not be held and were dropped\n").arg(state.dropped);
  block += state.delayed.join(QString());
  block += QStringLiteral("**EODO\n");
  return block.toUtf8();
}

bool WriteAll(QFile& file, const QByteArray& bytes) {
  return file.write(bytes) == bytes.size() && file.flush();
}

// The documents folder, or the home folder when there is none.
QString LogFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

}  // namespace

void Debug_Initialise(const QString& fileName, std::int32_t enable) {
  LogState& state = State();
  const QString name = fileName.isEmpty() ? QStringLiteral("VeltrixTraffic_Default.dbg") : fileName;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    state.path = LogFolder() + QLatin1Char('/') + name;
  }
  state.enabled = enable;
  state.echo = 0;
  // Read after the log is enabled, so that a missing key is itself logged.
  const std::uint32_t console = RegReadDword(
      RegistryHive::CurrentUser, QStringLiteral("Software\\Veltrix plc\\Common\\") + QStringLiteral("Debug"),
      QStringLiteral("Console"), 0, false);
  if (console == 1) state.echo = 1;
}

bool Debug_Enabled() { return State().enabled != 0; }

void Debug_Output(const QString& message) {
  LogState& state = State();
  if (state.enabled == 0) return;
  const QString line = ComposeLine(message);
  const bool echo = state.echo == 1;
  QString path;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    path = state.path;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    std::lock_guard<std::mutex> guard(state.lock);
    Hold(state, line);
    if (echo) Echo(line);
    return;
  }
  try {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.delayed.isEmpty() && WriteAll(file, DelayedBlock(state))) {
      state.delayed.clear();
      state.dropped = 0;
    }
  } catch (...) {
    // The held lines wait for the next line.
  }
  if (!WriteAll(file, line.toUtf8())) {
    std::lock_guard<std::mutex> guard(state.lock);
    Hold(state, line);
  }
  file.close();
  if (echo) Echo(line);
}

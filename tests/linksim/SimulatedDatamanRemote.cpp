/*
 * Stands in for the remote-control library by logging calls as text and passing command lines
 * through a real loopback server to the simulated application. Commands are only sent by the
 * SEND_CMD methods; their answers come back while Sleep runs the event loop through Settle. The
 * programmer status and checksum calls bypass the socket and ask app_ directly. The application
 * must count as running before the server is created, because that is where it connects.
 */
#include "linksim/SimulatedDatamanRemote.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

#include "link/ServicePort.h"

SimulatedDatamanRemote::SimulatedDatamanRemote()
    : programFiles_(QDir::temp().filePath(QStringLiteral("jv-program-files"))) {}

// Runs while app_ still exists; as a member declared after server_, app_ would otherwise be
// destroyed first.
SimulatedDatamanRemote::~SimulatedDatamanRemote() { server_.Close(); }

QStringList SimulatedDatamanRemote::Calls(bool withPauses) const {
  if (withPauses) return calls_;
  QStringList calls;
  for (const QString& c : calls_)
    if (!c.startsWith(QLatin1String("sleep "))) calls.append(c);
  return calls;
}

bool SimulatedDatamanRemote::IsSettled() const {
  if (app_.IsSettling()) return false;
  // The two ends learn of a connect or disconnect at different times, so a disagreement means that
  // events are still pending.
  if (app_.IsConnected() != server_.HasClient()) return false;
  if (!app_.IsConnected()) return true;
  // Equal totals in both directions mean nothing is in flight. If the server sent 40 bytes and the
  // application has read 25, the connection is not settled.
  return server_.BytesSent() == app_.BytesReceived() && app_.BytesSent() == server_.BytesReceived();
}

void SimulatedDatamanRemote::Settle() {
  // A wake-up now and then: the last state change may not bring an event of its own.
  QTimer wake;
  wake.start(5);
  // WaitForMoreEvents blocks until something happens, so the deadline is looked at again only
  // because the timer wakes the loop.
  const QDeadlineTimer deadline(10000);
  QCoreApplication::processEvents();
  while (!IsSettled() && !deadline.hasExpired()) {
    QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
}

bool SimulatedDatamanRemote::LoadLibrary() {
  Log(QStringLiteral("LoadLibrary"));
  loaded_ = true;
  return true;
}

bool SimulatedDatamanRemote::HasEntryPoint(const char* name) {
  return loaded_ && !missing_.contains(QLatin1String(name));
}

void SimulatedDatamanRemote::UnloadLibrary() {
  Log(QStringLiteral("UnloadLibrary"));
  loaded_ = false;
}

int SimulatedDatamanRemote::CountProcesses(const QString& fileName, qint64* processId) {
  const bool match = running_ && fileName.compare(QLatin1String("PG4UW.EXE"), Qt::CaseInsensitive) == 0;
  if (processId) *processId = match ? 4242 : 0;
  return match ? 1 : 0;
}

bool SimulatedDatamanRemote::StartApplication(const QString& program, const QStringList& arguments) {
  // Logged relative to the program files folder, which keeps the machine's temporary path out of
  // the call list.
  Log(QStringLiteral("Start ") + QDir(programFiles_).relativeFilePath(program) + QLatin1Char(' ') +
      arguments.join(QLatin1Char(' ')));
  if (startFails_) return false;
  ++started_;
  running_ = true;
  return true;
}

void SimulatedDatamanRemote::CreateServerAndMakeListenToClients(const Callbacks& callbacks,
                                                                const QString& service) {
  Log(QStringLiteral("CreateServer ") + service);
  if (!server_.Listen(ServicePortNumber(service), callbacks)) return;
  if (running_) app_.Connect(server_.Port());
}

int SimulatedDatamanRemote::SEND_CMD_GetProgrammerConnectedStatus() {
  Log(QStringLiteral("GetProgrammerConnectedStatus"));
  // Without a connection the application is not asked, so such calls do not count towards
  // programmerFromStatusCall.
  return app_.IsConnected() ? app_.ProgrammerConnectedStatus() : 0;
}

void SimulatedDatamanRemote::SEND_CMD_SelectDevice(const QByteArray& manufacturer, const QByteArray& device) {
  Send("SelectDevice\t" + manufacturer + '\t' + device);
}

void SimulatedDatamanRemote::SEND_CMD_LoadFile(const QByteArray& path) { Send("LoadFile\t" + path); }

int SimulatedDatamanRemote::SEND_CMD_GetDev_Checksum(int reserved, std::uint32_t* checksum) {
  Log(QStringLiteral("GetDev_Checksum %1").arg(reserved));
  return app_.DeviceChecksum(checksum);
}

void SimulatedDatamanRemote::MakeClientServertCloseConnectionAndFree() {
  Log(QStringLiteral("CloseConnectionAndFree"));
  server_.Close();
}

void SimulatedDatamanRemote::Sleep(int ms) {
  // Adds the nominal pause without waiting it out: Sleep(200) adds 200 even if settling takes a
  // few milliseconds.
  elapsedMs_ += ms;
  Log(QStringLiteral("sleep %1").arg(ms));
  Settle();
}

void SimulatedDatamanRemote::Send(const QByteArray& line) {
  QString logged = QString::fromLocal8Bit(line);
  // Tabs become spaces in the log only; the line sent keeps them, as the application splits on
  // them.
  logged.replace(QLatin1Char('\t'), QLatin1Char(' '));
  Log(logged);
  server_.SendLine(line);
}

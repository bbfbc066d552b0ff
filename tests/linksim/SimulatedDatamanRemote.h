#pragma once

#include <QSet>
#include <QStringList>

#include "link/DatamanRemote.h"
#include "link/RemoteControlServer.h"
#include "link/WaitClock.h"
#include "linksim/SimulatedDatamanApp.h"

// The vendor's remote-control library and application, simulated: the
// library's server is our loopback server, the application a simulated
// client of it. Every call is logged in order ("HideMainForm",
// "SelectDevice Atmel 27C512", "sleep 200", ...), so a test can check the
// sequence. Its clock moves on at once and lets the connection settle: each
// pause lasts until every line sent has been read and answered.
class SimulatedDatamanRemote : public DatamanRemote, public WaitClock {
 public:
  SimulatedDatamanRemote();
  ~SimulatedDatamanRemote() override;

  SimulatedDatamanApp& App() { return app_; }
  RemoteControlServer& Server() { return server_; }

  // Faults of the library and the system around it.
  void LackEntryPoint(const QString& name) { missing_.insert(name); }
  void SetAlreadyRunning(bool running) { running_ = running; }
  void SetStartFails(bool fails) { startFails_ = fails; }
  QString ProgramFiles() const { return programFiles_; }

  // The calls so far; pauses only when asked for.
  QStringList Calls(bool withPauses = false) const;
  bool IsLoaded() const { return loaded_; }
  int TimesStarted() const { return started_; }
  int ElapsedMs() const { return elapsedMs_; }

  // Lets events run until the connection is settled (or a generous time passed).
  void Settle();

  // DatamanRemote.
  bool LoadLibrary() override;
  bool HasEntryPoint(const char* name) override;
  void UnloadLibrary() override;
  QString ProgramFilesFolder() const override { return programFiles_; }
  int CountProcesses(const QString& fileName, qint64* processId) override;
  bool StartApplication(const QString& program, const QStringList& arguments) override;
  void CreateServerAndMakeListenToClients(const Callbacks& callbacks, const QString& service) override;
  void SEND_CMD_HideMainForm() override { Send("HideMainForm"); }
  void SEND_CMD_Quest_is_Client_Ready() override { Send("Quest_is_Client_Ready"); }
  int SEND_CMD_GetProgrammerConnectedStatus() override;
  void SEND_CMD_SelectDevice(const QByteArray& manufacturer, const QByteArray& device) override;
  void SEND_CMD_BlankCheckDevice() override { Send("BlankCheckDevice"); }
  void SEND_CMD_LoadFile(const QByteArray& path) override;
  void SEND_CMD_ProgramDevice() override { Send("ProgramDevice"); }
  void SEND_CMD_GetProgStatus() override { Send("GetProgStatus"); }
  int SEND_CMD_GetDev_Checksum(int reserved, std::uint32_t* checksum) override;
  void SEND_CMD_Stop() override { Send("Stop"); }
  void SEND_CMD_CloseApp() override { Send("CloseApp"); }
  void MakeClientServertCloseConnectionAndFree() override;

  // WaitClock.
  void Sleep(int ms) override;

 private:
  void Send(const QByteArray& line);
  void Log(const QString& call) { calls_.append(call); }
  bool IsSettled() const;

  RemoteControlServer server_;
  SimulatedDatamanApp app_;
  QSet<QString> missing_;
  QStringList calls_;
  QString programFiles_;
  bool loaded_ = false;
  bool running_ = false;
  bool startFails_ = false;
  int started_ = 0;
  int elapsedMs_ = 0;
};

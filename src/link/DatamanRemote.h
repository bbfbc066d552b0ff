#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "link/RemoteControlServer.h"

// What the USB programmer's driver needs of the programmer vendor's remote
// control: its library (loaded, its entry points resolved by name, unloaded),
// its application (found running, or started), the server that the
// application connects to as a client with the three callbacks, and the
// library's calls, named as the library names them. The vendor's own library
// and application do not exist on this system; none is installed in the
// program, and tests install a simulated one.
class DatamanRemote {
 public:
  using Callbacks = RemoteControlServer::Callbacks;

  virtual ~DatamanRemote() = default;

  // The library.
  virtual bool LoadLibrary() = 0;
  virtual bool HasEntryPoint(const char* name) = 0;
  virtual void UnloadLibrary() = 0;

  // The application.
  virtual QString ProgramFilesFolder() const = 0;
  // The running processes of that program file name (see ProcessCount.h).
  virtual int CountProcesses(const QString& fileName, qint64* processId) = 0;
  virtual bool StartApplication(const QString& program, const QStringList& arguments) = 0;

  // The calls.
  virtual void CreateServerAndMakeListenToClients(const Callbacks& callbacks, const QString& service) = 0;
  virtual void SEND_CMD_HideMainForm() = 0;
  virtual void SEND_CMD_Quest_is_Client_Ready() = 0;
  virtual int SEND_CMD_GetProgrammerConnectedStatus() = 0;
  virtual void SEND_CMD_SelectDevice(const QByteArray& manufacturer, const QByteArray& device) = 0;
  virtual void SEND_CMD_BlankCheckDevice() = 0;
  virtual void SEND_CMD_LoadFile(const QByteArray& path) = 0;
  virtual void SEND_CMD_ProgramDevice() = 0;
  virtual void SEND_CMD_GetProgStatus() = 0;
  // 0 with the device checksum in `checksum`; non-zero when it cannot be read.
  virtual int SEND_CMD_GetDev_Checksum(int reserved, std::uint32_t* checksum) = 0;
  virtual void SEND_CMD_Stop() = 0;
  virtual void SEND_CMD_CloseApp() = 0;
  virtual void MakeClientServertCloseConnectionAndFree() = 0;

  // The remote the PROM command uses; null (the program's case) when none.
  static DatamanRemote* Installed();
  // Installs a remote (not owned); null removes it.
  static void Install(DatamanRemote* remote);
};

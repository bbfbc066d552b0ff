#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpSocket>
#include <cstdint>
#include <deque>

#include "link/RemoteAnswerReader.h"

// The programmer vendor's application as the USB programmer's driver sees
// it: a client of our remote-control server that takes one command line per
// call ("<call>[<TAB>argument]...") and answers with the application's texts.
// Its behaviour, faults included, is set before the run.
class SimulatedDatamanApp {
 public:
  struct Behaviour {
    bool connects = true;              // false: never connects
    bool ready = true;                 // answers "ready" to the readiness question
    bool unknownTexts = false;         // every answer replaced by one it does not know
    bool wrongClient = false;          // sends noise (an endless line) and answers nothing
    bool dropOnProgram = false;        // closes the connection when told to program
    bool closesOnCloseApp = true;      // leaves when told to close
    int programmerFromStatusCall = 1;  // the status call that first finds a programmer; 0: never
    QStringList knownDevices{QStringLiteral("27C512"), QStringLiteral("27C256")};
    std::deque<QList<QByteArray>> blankChecks;  // the answers to each blank check; default: good
    QByteArray loadAnswer;                      // empty: good when the file can be read, else an error
    int silentStatusPolls = 0;                  // status polls answered with nothing; -1: all of them
    QByteArray programResult = "opresult:oprGood";
    bool checksumReadable = true;
    std::uint32_t checksum = 0x0001ABCD;
  };

  SimulatedDatamanApp() = default;
  SimulatedDatamanApp(const SimulatedDatamanApp&) = delete;
  SimulatedDatamanApp& operator=(const SimulatedDatamanApp&) = delete;

  Behaviour& Behave() { return behaviour_; }

  // Connects to the server's loopback port (unless it never connects).
  void Connect(quint16 port);
  bool IsSettling() const { return connecting_; }
  bool IsConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  qint64 BytesSent() const { return bytesSent_; }
  qint64 BytesReceived() const { return bytesReceived_; }

  // What the synchronous library calls ask of it.
  int ProgrammerConnectedStatus();
  int DeviceChecksum(std::uint32_t* checksum) const;

  const QList<QByteArray>& Received() const { return received_; }
  QByteArray LoadedPath() const { return loadedPath_; }
  // The bytes of the file loaded when programming was started (empty: never programmed).
  QByteArray Programmed() const { return programmed_; }

 private:
  void ReadCommands();
  void Handle(const QByteArray& line);
  void Answer(const QByteArray& text);

  Behaviour behaviour_;
  QTcpSocket socket_;
  RemoteAnswerReader reader_;
  bool connecting_ = false;
  qint64 bytesSent_ = 0;
  qint64 bytesReceived_ = 0;
  int statusCalls_ = 0;
  int statusPolls_ = 0;
  QList<QByteArray> received_;
  QByteArray loadedPath_;
  QByteArray programmed_;
};

/*
 * Acts as a TCP client that connects to a loopback port, cuts the incoming bytes into lines
 * through reader_ and picks an answer by the first tab-separated field. The Behaviour settings
 * steer the answers; queued blank-check answers are used up as calls arrive. Byte totals are kept
 * in both directions so that the owner can compare them with the server's and see whether data is
 * still on the way.
 */
#include "linksim/SimulatedDatamanApp.h"

#include <QFile>
#include <QHostAddress>

void SimulatedDatamanApp::Connect(quint16 port) {
  if (!behaviour_.connects) return;
  // Set before connectToHost, because IsSettling has to hold until the connected or the error
  // handler clears it.
  connecting_ = true;
  QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this]() {
    connecting_ = false;
    // The noise gives its length of 3 explicitly, since its literal starts with a zero byte that
    // would otherwise end it at once.
    if (behaviour_.wrongClient) {
      // A line that never ends, then bytes of every value.
      Answer(QByteArray(100000, 'x') + QByteArray("\x00\xff\r", 3));
    }
  });
  QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_, [this]() { connecting_ = false; });
  QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this]() { ReadCommands(); });
  socket_.connectToHost(QHostAddress::LocalHost, port);
}

int SimulatedDatamanApp::ProgrammerConnectedStatus() {
  ++statusCalls_;
  // With a setting of 3, calls 1 and 2 return 0 and the third and later ones return 1.
  return behaviour_.programmerFromStatusCall > 0 && statusCalls_ >= behaviour_.programmerFromStatusCall ? 1
                                                                                                        : 0;
}

int SimulatedDatamanApp::DeviceChecksum(std::uint32_t* checksum) const {
  if (!behaviour_.checksumReadable || !IsConnected()) return 1;
  *checksum = behaviour_.checksum;
  return 0;
}

void SimulatedDatamanApp::ReadCommands() {
  const QByteArray bytes = socket_.readAll();
  bytesReceived_ += bytes.size();
  for (const QByteArray& line : reader_.Append(bytes)) {
    received_.append(line);
    if (!behaviour_.wrongClient) Handle(line);
  }
}

void SimulatedDatamanApp::Answer(const QByteArray& text) {
  if (!IsConnected()) return;
  const QByteArray bytes =
      (behaviour_.unknownTexts && !behaviour_.wrongClient ? QByteArray("opresult:oprgood") : text) + '\n';
  bytesSent_ += socket_.write(bytes);
}

void SimulatedDatamanApp::Handle(const QByteArray& line) {
  const QList<QByteArray> parts = line.split('\t');
  const QByteArray& call = parts.front();
  if (call == "Quest_is_Client_Ready") {
    Answer(behaviour_.ready ? "clienprogramisreadyanswerisready" : "clienprogramisreadyanswerisnotready");
  } else if (call == "SelectDevice") {
    // The line must split into exactly three parts. The device in parts[2] is looked up; the
    // manufacturer in parts[1] is not compared.
    const bool known =
        parts.size() == 3 && behaviour_.knownDevices.contains(QString::fromLocal8Bit(parts[2]));
    Answer(known ? "selectdeviceresult:good" : "selectdeviceresult:error");
  } else if (call == "BlankCheckDevice") {
    QList<QByteArray> answers{"opresult:oprGood"};
    if (!behaviour_.blankChecks.empty()) {
      answers = behaviour_.blankChecks.front();
      behaviour_.blankChecks.pop_front();
    }
    for (const QByteArray& a : answers) Answer(a);
  } else if (call == "LoadFile") {
    loadedPath_ = parts.value(1);
    QFile file(QFile::decodeName(loadedPath_));
    const bool readable = file.open(QIODevice::ReadOnly);
    Answer(!behaviour_.loadAnswer.isEmpty()
               ? behaviour_.loadAnswer
               : QByteArray(readable ? "loadresult:frgood" : "loadresult:frerror"));
  } else if (call == "ProgramDevice") {
    QFile file(QFile::decodeName(loadedPath_));
    // The file is read again here, so programmed_ holds its contents at this moment, not those at
    // LoadFile.
    if (file.open(QIODevice::ReadOnly)) programmed_ = file.readAll();
    if (behaviour_.dropOnProgram) socket_.abort();
  } else if (call == "GetProgStatus") {
    ++statusPolls_;
    // With 2 silent polls, the third poll is the first to get the result.
    if (behaviour_.silentStatusPolls >= 0 && statusPolls_ > behaviour_.silentStatusPolls)
      Answer(behaviour_.programResult);
  } else if (call == "CloseApp") {
    if (behaviour_.closesOnCloseApp) socket_.disconnectFromHost();
  }
}

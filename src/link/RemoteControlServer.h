#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

#include "link/RemoteAnswerReader.h"

// The server side of the USB programmer's remote control: listens on the
// loopback address only and takes one client, the programmer application;
// every later connection, and any peer that is not on this machine, is
// closed at once. Commands go out as one line each; each answer line the
// client sends is handed to the answer callback.
class RemoteControlServer {
 public:
  struct Callbacks {
    std::function<void(const QByteArray&)> answer;
    std::function<void()> connected;
    std::function<void()> disconnected;
  };

  RemoteControlServer();
  ~RemoteControlServer();
  RemoteControlServer(const RemoteControlServer&) = delete;
  RemoteControlServer& operator=(const RemoteControlServer&) = delete;

  // Starts listening on the loopback port; false when it cannot.
  bool Listen(quint16 port, Callbacks callbacks);
  bool IsListening() const { return server_.isListening(); }
  quint16 Port() const { return server_.serverPort(); }
  bool HasClient() const { return !client_.isNull(); }
  // Writes the line and its line feed to the client; false without one.
  bool SendLine(const QByteArray& line);
  // Drops the client (no callback) and stops listening.
  void Close();

  // What went each way, and how many connections were turned away.
  qint64 BytesSent() const { return bytesSent_; }
  qint64 BytesReceived() const { return bytesReceived_; }
  int RefusedConnections() const { return refused_; }

 private:
  void TakeConnections();
  void ReadAnswers();
  void ClientGone();

  QTcpServer server_;
  QPointer<QTcpSocket> client_;
  bool hadClient_ = false;
  Callbacks callbacks_;
  RemoteAnswerReader reader_;
  qint64 bytesSent_ = 0;
  qint64 bytesReceived_ = 0;
  int refused_ = 0;
};

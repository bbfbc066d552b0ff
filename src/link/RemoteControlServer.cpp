/*
 * Runs a one-client line link on Qt's signals. A new connection reaches TakeConnections, which
 * hooks the accepted socket to ReadAnswers and ClientGone; received bytes pass through reader_ to
 * the answer callback. Once a client has been taken, its leaving does not make room for another:
 * only a new Listen does.
 */
#include "link/RemoteControlServer.h"

#include <QHostAddress>

RemoteControlServer::RemoteControlServer() {
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this]() { TakeConnections(); });
}

RemoteControlServer::~RemoteControlServer() { Close(); }

bool RemoteControlServer::Listen(quint16 port, Callbacks callbacks) {
  Close();
  callbacks_ = std::move(callbacks);
  hadClient_ = false;
  reader_.Clear();
  return server_.listen(QHostAddress::LocalHost, port);
}

void RemoteControlServer::TakeConnections() {
  while (server_.hasPendingConnections()) {
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket) return;
    // One application per run, and only from this machine.
    if (hadClient_ || !socket->peerAddress().isLoopback()) {
      ++refused_;
      socket->abort();
      socket->deleteLater();
      continue;
    }
    hadClient_ = true;
    client_ = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, &server_, [this]() { ReadAnswers(); });
    QObject::connect(socket, &QTcpSocket::disconnected, &server_, [this]() { ClientGone(); });
    if (callbacks_.connected) callbacks_.connected();
  }
}

void RemoteControlServer::ReadAnswers() {
  if (!client_) return;
  const QByteArray bytes = client_->readAll();
  bytesReceived_ += bytes.size();
  for (const QByteArray& line : reader_.Append(bytes)) {
    if (callbacks_.answer) callbacks_.answer(line);
  }
}

void RemoteControlServer::ClientGone() {
  if (!client_) return;
  // Takes what arrived just before the disconnect while client_ is still set; an unfinished last
  // line stays in the reader undelivered.
  ReadAnswers();
  QTcpSocket* socket = client_;
  client_ = nullptr;
  socket->disconnect(&server_);
  socket->deleteLater();
  if (callbacks_.disconnected) callbacks_.disconnected();
}

bool RemoteControlServer::SendLine(const QByteArray& line) {
  if (!client_ || client_->state() != QAbstractSocket::ConnectedState) return false;
  const QByteArray bytes = line + '\n';
  const qint64 written = client_->write(bytes);
  if (written > 0) bytesSent_ += written;
  // True means the socket took the whole line into its buffer, not that the peer has it.
  return written == bytes.size();
}

void RemoteControlServer::Close() {
  if (client_) {
    QTcpSocket* socket = client_;
    client_ = nullptr;
    // Unhooked before abort, whose disconnected signal would otherwise run ClientGone and its
    // callback.
    socket->disconnect(&server_);
    socket->abort();
    socket->deleteLater();
  }
  server_.close();
}

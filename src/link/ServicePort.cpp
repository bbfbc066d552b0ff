/*
 * Reads the service text from the settings, resolves such a text to a TCP port, and probes that
 * port by briefly listening on it.
 */
#include "link/ServicePort.h"

#include <netdb.h>

#include <arpa/inet.h>
#include <QHostAddress>
#include <QSettings>
#include <QTcpServer>

QString DatamanServiceSetting() {
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  const QString value = settings.value(QStringLiteral("Settings/DatamanService")).toString().trimmed();
  return value.isEmpty() ? QStringLiteral("telnet") : value;
}

std::uint16_t ServicePortNumber(const QString& service) {
  if (service.isEmpty()) return 0;
  // The first character alone decides: "8080" gives 8080, while "70000" or "23x" gives 0 and is
  // not tried as a name.
  if (service.at(0).isDigit()) {
    bool ok = false;
    const uint port = service.toUInt(&ok, 10);
    return ok && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
  }
  const QByteArray name = service.toLatin1();
  const servent* entry = getservbyname(name.constData(), "tcp");
  if (!entry) return 0;
  return ntohs(static_cast<std::uint16_t>(entry->s_port));
}

bool IsServicePortFree(const QString& service) {
  const std::uint16_t port = ServicePortNumber(service);
  // Listening on port 0 would bind an arbitrary free port and succeed, so an unresolved service
  // must stop here.
  if (port == 0) return false;
  QTcpServer probe;
  const bool free = probe.listen(QHostAddress::LocalHost, port);
  probe.close();
  return free;
}

#pragma once

#include <QString>
#include <cstdint>

// The TCP service over which the USB programmer's application and this
// program talk: "telnet" unless the setting "Settings"/"DatamanService"
// names another service or a port number (port 23 needs privileges here).
QString DatamanServiceSetting();

// The port of a service: a text beginning with a digit is a decimal port
// number (the whole text, 1 to 65535), anything else a TCP service name
// looked up in the services database. 0 when there is none.
std::uint16_t ServicePortNumber(const QString& service);

// True when a listening socket can be bound to the service's port on the
// loopback address: no other program holds it.
bool IsServicePortFree(const QString& service);

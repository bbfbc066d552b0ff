#pragma once

#include <QString>
#include <cstdint>

// Where a registry value is looked for. A key path "Software\<maker>\<program>\<group>…"
// names QSettings(<maker>, <program>) and its group "<group>/…": the current
// user's settings, or the system-wide ones (read only) for the local machine.
enum class RegistryHive { CurrentUser, LocalMachine };

// Reads a 32-bit value. A key that does not exist is logged ("Error: Opening
// registry key '<path>'") and gives the default; a missing or unreadable value
// gives the default, and with writeBack the default is stored first (only the
// current user's settings can be written; a failure is logged as "Error:
// Setting default value").
std::uint32_t RegReadDword(RegistryHive hive, const QString& keyPath, const QString& valueName,
                           std::uint32_t defaultValue, bool writeBack);

/*
 * Reads 32-bit numbers stored through QSettings under registry-style key paths. The path is first
 * turned into a settings object with its group opened, then the value is fetched and checked for
 * range. A failure at either step ends in the caller's default, so the result alone does not tell
 * a stored value from a default.
 */
#include "foundation/RegistryValues.h"

#include <QSettings>
#include <QStringList>
#include <limits>
#include <memory>

#include "foundation/DiagnosticLog.h"

namespace {

// The settings and group a key path names; null when the path names no program.
std::unique_ptr<QSettings> OpenKey(RegistryHive hive, const QString& keyPath) {
  // "Software\A\B\C\D" opens the settings of A and B with the group "C/D"; the leading "Software"
  // may be absent.
  QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
    parts.removeFirst();
  if (parts.size() < 2) return nullptr;
  const QSettings::Scope scope =
      hive == RegistryHive::CurrentUser ? QSettings::UserScope : QSettings::SystemScope;
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, scope, parts[0], parts[1]);
  // Otherwise QSettings would also search broader places, and a value stored there would pass for
  // one of this key.
  settings->setFallbacksEnabled(false);
  const QString group = parts.mid(2).join(QLatin1Char('/'));
  if (!group.isEmpty()) settings->beginGroup(group);
  // A key exists once something was stored under it.
  if (settings->allKeys().isEmpty()) return nullptr;
  return settings;
}

bool ReadNumber(const QSettings& settings, const QString& valueName, std::uint32_t& value) {
  const QVariant stored = settings.value(valueName);
  if (!stored.isValid()) return false;
  bool ok = false;
  const qlonglong number = stored.toLongLong(&ok);
  // Signed and unsigned 32-bit numbers both pass: -1 is returned as 4294967295, while 4294967296
  // counts as unreadable.
  if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
      number > qlonglong(std::numeric_limits<std::uint32_t>::max()))
    return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

std::uint32_t RegReadDword(RegistryHive hive, const QString& keyPath, const QString& valueName,
                           std::uint32_t defaultValue, bool writeBack) {
  std::unique_ptr<QSettings> settings = OpenKey(hive, keyPath);
  // This return comes before the write-back, so a default is never stored under a key that holds
  // nothing yet.
  if (!settings) {
    Debug_Output(QStringLiteral("Error: Opening registry key '") + keyPath + QLatin1Char('\''));
    return defaultValue;
  }
  std::uint32_t value = 0;
  if (ReadNumber(*settings, valueName, value)) return value;
  if (!writeBack) return defaultValue;
  // Keys outside the current user's settings are opened read-only.
  bool written = false;
  if (hive == RegistryHive::CurrentUser) {
    settings->setValue(valueName, defaultValue);
    // Writes the change out now, so that the status read next reflects a failed write.
    settings->sync();
    written = settings->status() == QSettings::NoError;
  }
  if (!written) Debug_Output(QStringLiteral("Error: Setting default value"));
  return defaultValue;
}

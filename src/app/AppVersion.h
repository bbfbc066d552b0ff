#pragma once

#include <QDateTime>
#include <QString>

// The program's version and the moment it was built.
namespace AppVersion {
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kPatch = 0;
QString VersionText();  // "1.0.0"
// The build date and time of this program file (invalid when the compiler gave none).
QDateTime BuildDateTime();
}  // namespace AppVersion

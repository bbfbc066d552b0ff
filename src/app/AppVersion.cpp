#include "app/AppVersion.h"

#include <QLocale>

namespace AppVersion {

QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kPatch); }

QDateTime BuildDateTime() {
  // The compiler's "Mmm dd yyyy" and "hh:mm:ss", always in English.
  const QString text = QString::fromLatin1(__DATE__ " " __TIME__).simplified();
  return QLocale::c().toDateTime(text, QStringLiteral("MMM d yyyy hh:mm:ss"));
}

}  // namespace AppVersion

#include "link/HandsetGuardArguments.h"

#include <QSettings>

namespace {

struct GuardKey {
  const char* key;
  QString HandsetGuardArguments::*member;
};

const GuardKey kGuardKeys[] = {
    {"LoadArgument", &HandsetGuardArguments::load},
    {"UseArgument", &HandsetGuardArguments::use},
    {"RetrieveArgument", &HandsetGuardArguments::retrieve},
    {"BinaryArgument", &HandsetGuardArguments::binary},
};

constexpr char kGroup[] = "ControllerLink";

}  // namespace

bool HandsetGuardArguments::IsValidArgument(const QString& value) {
  if (value.size() != 3) return false;
  for (const QChar c : value) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

HandsetGuardArguments HandsetGuardArguments::Load() {
  HandsetGuardArguments guards;
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  settings.beginGroup(QLatin1String(kGroup));
  for (const GuardKey& entry : kGuardKeys) {
    const QString value = settings.value(QLatin1String(entry.key)).toString();
    if (IsValidArgument(value)) guards.*entry.member = value;
  }
  return guards;
}

void HandsetGuardArguments::Save() const {
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  settings.beginGroup(QLatin1String(kGroup));
  for (const GuardKey& entry : kGuardKeys) {
    const QString& value = this->*entry.member;
    if (IsValidArgument(value)) settings.setValue(QLatin1String(entry.key), value);
  }
}

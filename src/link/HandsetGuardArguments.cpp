/*
 * Reads, checks and stores two sets of handset command codes in one settings group. Load starts
 * from the struct's defaults and replaces a member only when the stored text passes its check, so
 * a missing entry reads as the default. Save applies the same check before it writes.
 * Level2AccessCodes reuses the three-digit check of HandsetGuardArguments for the part after its
 * "=".
 */
#include "link/HandsetGuardArguments.h"

#include <QSettings>

namespace {

struct GuardKey {
  const char* key;
  QString HandsetGuardArguments::*member;
};

// Load and Save both walk this table, so an argument added to the struct is kept only once it has
// a row here.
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
    // Compared with '0' to '9' because QChar::isDigit would also take digits of other scripts.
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
    // A malformed member is skipped, which leaves the value stored earlier in place.
    if (IsValidArgument(value)) settings.setValue(QLatin1String(entry.key), value);
  }
}

namespace {

constexpr char kLevel2FirstKey[] = "Level2Command";
constexpr char kLevel2SecondKey[] = "Level2CommandAlternative";
constexpr int kLevel2Length = 7;

}  // namespace

// "ABC=123" passes; "abc=123" and "ABC=12" do not. The size is tested first, so at(3) has a
// character to read.
bool Level2AccessCodes::IsValidCode(const QString& code) {
  if (code.size() != kLevel2Length || code.at(3) != QLatin1Char('=')) return false;
  for (int i = 0; i < 3; ++i) {
    if (code.at(i) < QLatin1Char('A') || code.at(i) > QLatin1Char('Z')) return false;
  }
  return HandsetGuardArguments::IsValidArgument(code.mid(4));
}

Level2AccessCodes Level2AccessCodes::Load() {
  Level2AccessCodes codes;
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  settings.beginGroup(QLatin1String(kGroup));
  const QString first = settings.value(QLatin1String(kLevel2FirstKey)).toString();
  const QString second = settings.value(QLatin1String(kLevel2SecondKey)).toString();
  if (IsValidCode(first)) codes.first = first;
  if (IsValidCode(second)) codes.second = second;
  return codes;
}

void Level2AccessCodes::Save() const {
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  settings.beginGroup(QLatin1String(kGroup));
  if (IsValidCode(first)) settings.setValue(QLatin1String(kLevel2FirstKey), first);
  if (IsValidCode(second)) settings.setValue(QLatin1String(kLevel2SecondKey), second);
}

bool Level2AccessCodes::Accepts(const QString& typed) const {
  if (typed.size() != kLevel2Length) return false;
  // Only the typed text is raised: the codes Load takes from the settings have capitals already.
  const QString upper = typed.toUpper();
  return upper == first || upper == second;
}

QString Level2AccessCodes::Confirmation() const {
  // replace works in place, so it is given a copy and first keeps its "=".
  QString confirmation = first;
  return confirmation.replace(QLatin1Char('='), QLatin1Char(':'));
}

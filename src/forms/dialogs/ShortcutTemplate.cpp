#include "forms/dialogs/ShortcutTemplate.h"

#include <QSettings>
#include <limits>

namespace {

QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }

QString Key(const QString& name) {
  return QLatin1String(CShortcutTemplate::kSection) + QLatin1Char('/') + name;
}

// The leading whole number of a part (blanks and a sign allowed, reading
// stops at the first other character); 0 when nothing reads or it overflows.
long long LeadingNumber(const QString& part) {
  int pos = 0;
  while (pos < part.size() && part.at(pos).isSpace()) ++pos;
  bool negative = false;
  if (pos < part.size() && (part.at(pos) == QLatin1Char('-') || part.at(pos) == QLatin1Char('+')))
    negative = part.at(pos++) == QLatin1Char('-');
  long long value = 0;
  for (; pos < part.size() && part.at(pos) >= QLatin1Char('0') && part.at(pos) <= QLatin1Char('9'); ++pos) {
    value = value * 10 + (part.at(pos).unicode() - '0');
    if (value > std::numeric_limits<int>::max()) return 0;
  }
  return negative ? -value : value;
}

}  // namespace

CShortcutTemplate::CShortcutTemplate(const QString& name) : m_strName(name) {
  m_strText = Profile().value(Key(name), QString::fromLatin1(kDefaultText)).toString();
  m_ids = ParseIds(m_strText);
}

CShortcutTemplate::~CShortcutTemplate() { Profile().setValue(Key(m_strName), m_strText); }

std::vector<std::uint16_t> CShortcutTemplate::ParseIds(const QString& text) {
  std::vector<std::uint16_t> ids;
  for (const QString& part : text.split(QLatin1Char(','))) {
    const long long value = LeadingNumber(part);
    // Screen ids are 16-bit: a larger number names no screen.
    if (value > 0 && value <= std::numeric_limits<std::uint16_t>::max())
      ids.push_back(static_cast<std::uint16_t>(value));
  }
  return ids;
}

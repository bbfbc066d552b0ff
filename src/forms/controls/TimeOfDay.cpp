/*
 * Reads typed times of day into a QTime and writes them back as text, and decides which spelling
 * of a time is kept. Reading and comparing share one strict field reader, whose -1 marks a field
 * as unreadable.
 */
#include "forms/controls/TimeOfDay.h"

#include <QStringList>

namespace {

constexpr int kMaxFieldDigits = 2;

// One or two decimal digits within the limit; -1 otherwise.
int ReadField(const QString& field, int maximum) {
  // The two-digit cap also keeps the sum below at 99 or less, so it cannot overflow.
  if (field.isEmpty() || field.size() > kMaxFieldDigits) return -1;
  int value = 0;
  for (QChar c : field) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value <= maximum ? value : -1;
}

}  // namespace

std::optional<QTime> ReadTimeOfDay(const QString& text) {
  // Empty parts survive the split, so "7::5" has three fields and fails on the middle one.
  const QStringList fields = text.trimmed().split(QLatin1Char(':'));
  if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
  const int hours = ReadField(fields[0], 23);
  const int minutes = ReadField(fields[1], 59);
  // Without a seconds field the time is on the full minute: "7:5" gives 07:05:00.
  const int seconds = fields.size() == 3 ? ReadField(fields[2], 59) : 0;
  if (hours < 0 || minutes < 0 || seconds < 0) return std::nullopt;
  return QTime(hours, minutes, seconds);
}

QString WriteTimeOfDay(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString StoredTimeOfDay(const QString& shown, const QString& held, const QString& written) {
  if (shown != held) return written;
  const QStringList heldFields = held.split(QLatin1Char(':'));
  const QStringList writtenFields = written.split(QLatin1Char(':'));
  if (heldFields.size() != 3 || writtenFields.size() != 3) return written;
  for (int n = 0; n < 3; ++n) {
    // A wildcard field is kept as it stands; a number is read as the build reads it.
    const int number = ReadField(writtenFields[n], 59);
    // With held "7:5:0" and written "07:05:00" each pair reads alike, so the held text is
    // returned.
    const bool same =
        number >= 0 ? ReadField(heldFields[n], 59) == number : heldFields[n] == writtenFields[n];
    if (!same) return written;
  }
  return held;
}

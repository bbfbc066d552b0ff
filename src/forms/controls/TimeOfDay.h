#pragma once

#include <QString>
#include <QTime>
#include <optional>

// Times of day are stored as 24-hour "HH:mm:ss" whatever the user's locale:
// the translation reads the stored text field by field, so a 12-hour form
// ("1:30:00 PM") would reach the controller as 01:30:00.

// Reads "H:m" or "H:m:s" (one or two digits each, blanks around the whole
// allowed): hours 0 to 23, minutes and seconds 0 to 59. Anything else, a
// sign or a locale's "PM" included, gives no time.
std::optional<QTime> ReadTimeOfDay(const QString& text);

// The stored form of a time of day, "HH:mm:ss".
QString WriteTimeOfDay(const QTime& time);

// What a time box stores: `written`, the stored form of the time the box
// reads as ("HH:mm:ss", a field of it "xx" where the box takes wildcards),
// unless the box still shows `held`, the text the data holds, and that spells
// the same time with one or two digits a field ("7:5:0"), which the build
// reads alike: a screen left untouched keeps the file's own spelling.
QString StoredTimeOfDay(const QString& shown, const QString& held, const QString& written);

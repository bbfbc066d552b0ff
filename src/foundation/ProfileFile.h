#pragma once

#include <QString>
#include <optional>

// Profile-style files ("[Section]" lines and "key=value" lines) written by
// hand or by other programs, read as the system's profile functions read them.

// The text of a profile file: UTF-8 or UTF-16 with a byte-order mark, UTF-8,
// or else Windows-1252 as files written on Windows are. Only the first
// megabyte is read; an unreadable file reads as the empty text.
QString ReadProfileFileText(const QString& path);

// A value of a profile text: section and key names without regard to case,
// the first of each counting, blanks around the value dropped and one pair of
// enclosing quotes removed; at most `limit` characters. Empty when the key is
// missing.
std::optional<QString> FindProfileValue(const QString& text, const QString& section, const QString& key,
                                        int limit);

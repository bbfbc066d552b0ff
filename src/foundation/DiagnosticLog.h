#pragma once

#include <QString>
#include <cstdint>

// The process-wide diagnostic log: one time-stamped line per event, appended
// to a file in the documents folder (the home folder when there is none)
// while the log is enabled. The file is UTF-8 with line feeds. A line that
// cannot be written is held and written before the next one that can, between
// "**Delayed Output" and "**EODO". When the "Console" switch is 1, each line
// also goes to standard error. Nothing here shows a message or raises an error.

// Sets the log file (an empty name gives "VeltrixTraffic_Default.dbg"), the
// enable flag and the echo switch.
void Debug_Initialise(const QString& fileName, std::int32_t enable);
// Appends one line: the time, the process and thread ids and the message.
// May be called from any thread.
void Debug_Output(const QString& message);
// Whether lines are written now: a caller that builds a costly message asks first.
bool Debug_Enabled();

#pragma once

#include <QString>
#include <cstdint>

// The process-wide diagnostic log: one time-stamped line per event, appended
// to a file in the documents folder while the log is enabled.
void Debug_Initialise(const QString& fileName, std::int32_t enable);
void Debug_Output(const QString& message);

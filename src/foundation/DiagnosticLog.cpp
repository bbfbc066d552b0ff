#include "foundation/DiagnosticLog.h"

// Filled in with the log itself; until then nothing is logged.
void Debug_Initialise(const QString&, std::int32_t) {}
void Debug_Output(const QString&) {}

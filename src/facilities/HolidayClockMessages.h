#pragma once

#include <QString>

#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

// The developer message of an index outside an array of the holiday clock
// and time switch objects; text holds "%d" for the index and the highest index.
inline void ShowIndexOutsideArray(const char* text, int index, int highest) {
  ShowDeveloperText(FormatText(QLatin1String(text), {index, highest}));
}

#include "datamodel/StructureEntries.h"

#include <QLatin1String>

#include "foundation/DebugFlags.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

void ReportIndexOutside(const char* format, int index, int upperBound) {
  ShowDeveloperText(FormatText(QLatin1String(format), {index, upperBound}), DebugFlags::Gate::PhaseStructure);
}

std::uint8_t ReadEntry(const ByteArray& array, std::uint8_t index, const char* format, std::uint8_t missing) {
  if (index < array.size()) return array[index];
  ReportIndexOutside(format, index, int(array.size()) - 1);
  return missing;
}

int WriteEntry(ByteArray& array, std::uint8_t index, std::uint8_t value, const char* format) {
  if (index >= array.size()) {
    ReportIndexOutside(format, index, int(array.size()) - 1);
    return 1;
  }
  array[index] = value;
  return 0;
}

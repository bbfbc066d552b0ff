/*
 * Builds the list of load type texts in one pass, in code order, so that a text's list index
 * equals its load type.
 */
#include "facilities/ELVLoadTypes.h"

#include "facilities/LoadTypeTexts.h"
#include "foundation/StringTable.h"

namespace {

// Product names by load type; a null entry is an undefined type.
const char* const kProducts[CELVLoadTypes::kCount] = {
    nullptr,  // 0: disabled
    "Veltrix Solvik ELV",
    "Veltrix LED Demand Indicator",
    "Veltrix LED Near Side Indicator",
    "Veltrix ELV Regulatory Sign",
    "Veltrix LED Wait",
    "AGD LED Near Side Indicator",
    "AGD PED Demand Indicator",
    "Veltrix Low Power Near Side (51270)",
    "AGD Waits",
    nullptr,
    "40V KORAX LED",
};

}  // namespace

CELVLoadTypes::CELVLoadTypes() {
  using namespace load_type_texts;
  const QString undefined = LoadText(kUndefined);
  m_texts.append(Entry(0, LoadText(kDisabled)));
  // The table gives only its first 12 entries; types 12 to 23 are therefore null and, like type
  // 10, get the undefined text.
  for (int code = 1; code < kCount; ++code)
    m_texts.append(Entry(code, kProducts[code] ? QString::fromLatin1(kProducts[code]) : undefined));
}

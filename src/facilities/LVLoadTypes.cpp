#include "facilities/LVLoadTypes.h"

#include "facilities/LoadTypeTexts.h"
#include "foundation/StringTable.h"

namespace {

// Load types 0 to 23 of the list; a null entry is an undefined type.
constexpr int kCodes = CLVLoadTypes::kCount - 1;
const char* const kProducts[kCodes] = {
    nullptr,  // 0: disabled
    "Dialight",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Futurit",
    "KORAX",
    "Panasonic 210",
    "Panasonic 300",
    "Panasonic Ped with Audible",
    "KETC 210",
    "KETC 300",
    "KETC Ped with Audible",
    "Sagemcom D300",
};

// Load type 255 heads the list.
constexpr int kOriginalCode = 255;

}  // namespace

CLVLoadTypes::CLVLoadTypes() {
  using namespace load_type_texts;
  const QString undefined = LoadText(kUndefined);
  m_texts.append(Entry(kOriginalCode, LoadText(kOriginal)));
  m_texts.append(Entry(0, LoadText(kDisabled)));
  for (int code = 1; code < kCodes; ++code)
    m_texts.append(Entry(code, kProducts[code] ? QString::fromLatin1(kProducts[code]) : undefined));
}

/*
 * Translates between 16-bit language ids, three-letter abbreviations and Qt locales, using one
 * constant table that is searched from the top. The low ten bits of an id give the language and
 * the bits above them the sublanguage. An id without a sublanguage is first replaced by the first
 * row of its language, so the order of the rows decides the fallbacks. An unknown id or locale is
 * no error: the functions then give back the id unchanged, an empty string, 0 or the C locale.
 */
#include "app/LanguageIds.h"

#include <iterator>

namespace {

struct LanguageRow {
  std::uint16_t id;
  const char* abbreviation;
  QLocale::Language language;
  QLocale::Territory territory;
};

// The first row of each language is its default sublanguage.
const LanguageRow kLanguages[] = {
    {1033, "ENU", QLocale::English, QLocale::UnitedStates},
    {2057, "ENG", QLocale::English, QLocale::UnitedKingdom},
    {3081, "ENA", QLocale::English, QLocale::Australia},
    {4105, "ENC", QLocale::English, QLocale::Canada},
    {6153, "ENI", QLocale::English, QLocale::Ireland},
    {5129, "ENZ", QLocale::English, QLocale::NewZealand},
    {2052, "CHS", QLocale::Chinese, QLocale::China},
    {1028, "CHT", QLocale::Chinese, QLocale::Taiwan},
    {3076, "ZHH", QLocale::Chinese, QLocale::HongKong},
    {4100, "ZHI", QLocale::Chinese, QLocale::Singapore},
    {1031, "DEU", QLocale::German, QLocale::Germany},
    {3079, "DEA", QLocale::German, QLocale::Austria},
    {2055, "DES", QLocale::German, QLocale::Switzerland},
    {1036, "FRA", QLocale::French, QLocale::France},
    {2060, "FRB", QLocale::French, QLocale::Belgium},
    {3084, "FRC", QLocale::French, QLocale::Canada},
    {3082, "ESN", QLocale::Spanish, QLocale::Spain},
    {1040, "ITA", QLocale::Italian, QLocale::Italy},
    {1043, "NLD", QLocale::Dutch, QLocale::Netherlands},
    {2067, "NLB", QLocale::Dutch, QLocale::Belgium},
    {1046, "PTB", QLocale::Portuguese, QLocale::Brazil},
    {2070, "PTG", QLocale::Portuguese, QLocale::Portugal},
    {1053, "SVE", QLocale::Swedish, QLocale::Sweden},
    {1030, "DAN", QLocale::Danish, QLocale::Denmark},
    {1044, "NOR", QLocale::NorwegianBokmal, QLocale::Norway},
    {1035, "FIN", QLocale::Finnish, QLocale::Finland},
    {1045, "PLK", QLocale::Polish, QLocale::Poland},
    {1029, "CSY", QLocale::Czech, QLocale::CzechRepublic},
    {1038, "HUN", QLocale::Hungarian, QLocale::Hungary},
    {1049, "RUS", QLocale::Russian, QLocale::Russia},
    {1032, "ELL", QLocale::Greek, QLocale::Greece},
    {1055, "TRK", QLocale::Turkish, QLocale::Turkey},
    {1041, "JPN", QLocale::Japanese, QLocale::Japan},
    {1042, "KOR", QLocale::Korean, QLocale::SouthKorea},
    {1025, "ARA", QLocale::Arabic, QLocale::SaudiArabia},
    {1037, "HEB", QLocale::Hebrew, QLocale::Israel},
    {1054, "THA", QLocale::Thai, QLocale::Thailand},
};

// Matches the whole id, sublanguage included; null when the table has no such row.
const LanguageRow* Find(std::uint16_t id) {
  for (const LanguageRow& row : kLanguages)
    if (row.id == id) return &row;
  return nullptr;
}

// Compares only the low ten bits and takes the first hit: 9 finds 1033, because 1033 & 0x3FF is 9
// and that row stands before 2057.
const LanguageRow* FindPrimary(int primary) {
  for (const LanguageRow& row : kLanguages)
    if (LanguageIds::PrimaryLanguage(row.id) == primary) return &row;
  return nullptr;
}

}  // namespace

namespace LanguageIds {

std::uint16_t ToDefaultLocale(std::uint16_t id) {
  // Sublanguage 0 is neutral: the language's default sublanguage stands for it.
  if ((id >> 10) != 0) return id;
  // Id 4 has no sublanguage bits and becomes 2052, the first Chinese row; an unlisted language
  // keeps its neutral id.
  const LanguageRow* row = FindPrimary(PrimaryLanguage(id));
  return row ? row->id : id;
}

// Drops the sublanguage first, so a regional id also ends at its language's first row: 3079
// becomes 7, then 1031.
std::uint16_t PrimaryDefault(std::uint16_t id) {
  return ToDefaultLocale(static_cast<std::uint16_t>(PrimaryLanguage(id)));
}

QString Abbreviation(std::uint16_t id) {
  // Answered before the search, since the table has no row for this id.
  if (id == kSystemDefault) return QStringLiteral("LOC");
  // The search is exact, so a neutral id such as 9 gives an empty string; convert it with
  // ToDefaultLocale first.
  const LanguageRow* row = Find(id);
  return row ? QString::fromLatin1(row->abbreviation) : QString();
}

std::uint16_t FromLocale(const QLocale& locale) {
  const LanguageRow* sameLanguage = nullptr;
  for (const LanguageRow& row : kLanguages) {
    if (row.language != locale.language()) continue;
    if (row.territory == locale.territory()) return row.id;
    // Only the first row of the language is remembered, while the loop goes on looking for the
    // exact territory.
    if (!sameLanguage) sameLanguage = &row;
  }
  // The C locale of a bare system is English as the program's own texts are.
  if (!sameLanguage && locale.language() == QLocale::C) return kEnglishUs;
  return sameLanguage ? sameLanguage->id : 0;
}

QLocale ToLocale(std::uint16_t id) {
  // Neutral ids are accepted here; 1024 has a sublanguage bit, stays as it is, matches no row and
  // gives the C locale.
  const LanguageRow* row = Find(ToDefaultLocale(id));
  return row ? QLocale(row->language, row->territory) : QLocale::c();
}

}  // namespace LanguageIds

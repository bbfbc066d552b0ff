#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// Language ids as the system's profile stores them (1024 automatic, 2057
// English (United Kingdom), 1033 English (United States), 2052 Chinese
// (simplified)), with the three-letter abbreviations that name the language
// files, and their Qt locales.
namespace LanguageIds {
constexpr std::uint16_t kAutomatic = 1024;
constexpr std::uint16_t kSystemDefault = 2048;  // abbreviation "LOC"
constexpr std::uint16_t kEnglishUk = 2057;
constexpr std::uint16_t kEnglishUs = 1033;
constexpr std::uint16_t kChinese = 2052;

inline int PrimaryLanguage(int id) { return id & 0x3FF; }
// The id in its default-locale form: a neutral sublanguage becomes the
// language's default one (English 1033, Chinese 2052); others stay.
std::uint16_t ToDefaultLocale(std::uint16_t id);
// The id of the primary language alone, in its default-locale form.
std::uint16_t PrimaryDefault(std::uint16_t id);
// The three-letter abbreviation, or empty when the table has none.
QString Abbreviation(std::uint16_t id);
// The id of a Qt locale: its language and territory, else its language's
// default; 0 when the table knows neither.
std::uint16_t FromLocale(const QLocale& locale);
// The Qt locale of an id (the C locale when unknown).
QLocale ToLocale(std::uint16_t id);
}  // namespace LanguageIds

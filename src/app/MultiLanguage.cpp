/*
 * Picks a language file and a help folder for a language id and puts both into effect for the
 * whole process. LoadLanguage decides: English ids use the built-in texts, the automatic id walks
 * a candidate list shared by all objects, and other ids name their file directly. Switch then
 * changes the string table, environment variable, default locale and help path together, and after
 * the first switch asks ReloadResources to refresh the display. The path patterns must be set
 * before LoadLanguage is called, which CJyxMultiLanguage does in its constructor.
 */
#include "app/MultiLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "app/LanguageIds.h"
#include "app/MainFrame.h"
#include "foundation/StringTable.h"

namespace {

const char kEnvironmentVariable[] = "APPLICATION_LANGID";
// Language files and help folders: base name, abbreviation, then these.
const char kLanguageFileExtension[] = ".lang";
const char kHelpFolderExtension[] = ".help";

// Not owned: the source must stay alive until another one or null is set.
const CMultiLanguage::LocaleSource* g_localeSource = nullptr;
QString g_helpPath;

// Qt reports one system locale, so the system values repeat the user's. Of the interface languages
// only the first counts.
CMultiLanguage::LocaleSource DesktopLocales() {
  CMultiLanguage::LocaleSource source;
  const QLocale system = QLocale::system();
  source.userDefault = LanguageIds::FromLocale(system);
  source.systemDefault = source.userDefault;
  const QStringList ui = system.uiLanguages();
  source.userInterface = ui.isEmpty() ? source.userDefault : LanguageIds::FromLocale(QLocale(ui.first()));
  source.systemInterface = source.userInterface;
  return source;
}

CMultiLanguage::LocaleSource Locales() { return g_localeSource ? *g_localeSource : DesktopLocales(); }

QString FillPattern(const QString& pattern, const QString& abbreviation) {
  QString filled = pattern;
  return filled.replace(QStringLiteral("%s"), abbreviation);
}

// For /opt/app.exe, 12 characters less 3 for the suffix and 1 for the dot leave /opt/app.
QString WithoutExtension(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

}  // namespace

void CMultiLanguage::SetLocaleSource(const LocaleSource* source) { g_localeSource = source; }

void CMultiLanguage::ResetCandidates() { Candidates().clear(); }

QString CMultiLanguage::HelpPath() { return g_helpPath; }

std::vector<std::uint16_t>& CMultiLanguage::Candidates() {
  static std::vector<std::uint16_t> candidates;
  return candidates;
}

// One id adds up to two entries, its converted form and then the default of its primary language,
// so a list of nine takes only the first.
void CMultiLanguage::AddLangId(std::uint16_t id) {
  auto& list = Candidates();
  // The id as asked is compared with the stored, converted ids.
  if (std::find(list.begin(), list.end(), id) != list.end() || list.size() >= kMaxCandidates) return;
  list.push_back(LanguageIds::ToDefaultLocale(id));
  if (list.size() < kMaxCandidates) list.push_back(LanguageIds::PrimaryDefault(id));
}

void CMultiLanguage::AddDefaultLangIds() {
  const LocaleSource source = Locales();
  AddLangId(source.userDefault);
  AddLangId(source.systemDefault);
}

void CMultiLanguage::AddUILangIds() {
  const LocaleSource source = Locales();
  AddLangId(source.userInterface);
  AddLangId(source.systemInterface);
}

QString CMultiLanguage::ReadLanguageFile(const QString& path, bool* ok) {
  QFile file(path);
  *ok = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

QString CMultiLanguage::FindLangDll() const {
  // The search names the files after the program itself, not after the base
  // of the constructor.
  const QString stem = WithoutExtension(programPath_);
  if (stem.size() >= 265) return {};
  for (const std::uint16_t id : Candidates()) {
    if (id == 0) continue;
    const QString abbreviation = LanguageIds::Abbreviation(id);
    // An unusable abbreviation ends the whole search here, whereas GetLangAbbreviations merely
    // skips it.
    if (abbreviation.isEmpty() || abbreviation.size() > 3) return {};
    const QString path = stem + abbreviation + QLatin1String(kLanguageFileExtension);
    bool ok = false;
    // Only readability matters at this point; LoadLanguage reads the chosen file again for its
    // text.
    ReadLanguageFile(path, &ok);
    if (ok) return path;
  }
  return {};
}

std::vector<QString> CMultiLanguage::GetLangAbbreviations() const {
  std::vector<QString> abbreviations;
  for (const std::uint16_t id : Candidates()) {
    const QString abbreviation = LanguageIds::Abbreviation(id);
    if (!abbreviation.isEmpty() && abbreviation.size() <= 3) abbreviations.push_back(abbreviation);
  }
  return abbreviations;
}

bool CMultiLanguage::LoadLanguage(std::uint16_t id) {
  bool ok = true;
  QString helpName;
  QString newPath;
  QString newText;
  if (id == LanguageIds::kAutomatic && firstCall_ && qEnvironmentVariableIsSet(kEnvironmentVariable)) {
    // Text that is not a number gives 0 and leaves the id automatic. Only the low 16 bits count:
    // 66567 is 0x10407 and gives 1031.
    const long value = qEnvironmentVariable(kEnvironmentVariable).left(32).trimmed().toLong();
    if ((value & 0xFFFF) != 0) id = static_cast<std::uint16_t>(value & 0xFFFF);
  }
  if (LanguageIds::PrimaryLanguage(id) == 9) {
    // Stored here because Switch is skipped when the built-in texts are already in use after the
    // first call.
    languageId_ = id;
    helpName = FillPattern(helpPattern_, QString());
  } else if (id == LanguageIds::kAutomatic) {
    if (Candidates().empty()) {
      AddDefaultLangIds();
      AddUILangIds();
      auto& list = Candidates();
      // The closing entry must be present, so a full list gives up its last place. The four locale
      // ids add at most eight entries, which leaves room for it.
      if (list.size() < kMaxCandidates)
        list.push_back(LanguageIds::kSystemDefault);
      else
        list.back() = LanguageIds::kSystemDefault;
    }
    newPath = FindLangDll();
    const std::vector<QString> abbreviations = GetLangAbbreviations();
    if (!newPath.isEmpty()) {
      newText = ReadLanguageFile(newPath, &ok);
      // The help folder is sought apart from the language file, so the two may come from different
      // candidates. The name stays empty when no folder exists.
      for (const QString& abbreviation : abbreviations) {
        const QString candidate = FillPattern(helpPattern_, abbreviation);
        if (QFileInfo::exists(candidate)) {
          helpName = candidate;
          break;
        }
      }
    } else {
      // When no abbreviation was dropped, the second one belongs to the primary language of the
      // user's default, so ENU there means the built-in texts serve and the call succeeds.
      if (abbreviations.size() >= 2 && abbreviations[1] == QLatin1String("ENU"))
        languageId_ = LanguageIds::kAutomatic;
      else
        ok = false;
      helpName = FillPattern(helpPattern_, QString());
    }
  } else {
    QString abbreviation = LanguageIds::Abbreviation(id);
    // Any other length fills the patterns with nothing: /opt/Jyx%s.lang becomes /opt/Jyx.lang.
    if (abbreviation.size() != 3) abbreviation.clear();
    newPath = FillPattern(libraryPattern_, abbreviation);
    newText = ReadLanguageFile(newPath, &ok);
    if (!ok) newPath.clear();
    helpName = FillPattern(helpPattern_, abbreviation);
  }
  // A failed load keeps the current language, except on the first call, which switches regardless
  // so that the locale and help path get set. Choosing the file already in use switches nothing.
  if ((newPath != libraryPath_ && ok) || firstCall_) Switch(newPath, newText, id, helpName);
  return ok;
}

void CMultiLanguage::Switch(const QString& path, const QString& text, std::uint16_t id,
                            const QString& helpName) {
  StringTable& table = StringTable::Instance();
  table.ResetToBuiltIn();
  if (!path.isEmpty()) table.LoadFromText(text);
  libraryPath_ = path;
  libraryText_ = text;
  languageId_ = id;
  // The id is written in decimal, the form LoadLanguage reads back on an object's first call; the
  // automatic choice removes the variable.
  if (id == LanguageIds::kAutomatic)
    qunsetenv(kEnvironmentVariable);
  else
    qputenv(kEnvironmentVariable, QByteArray::number(id));
  const std::uint16_t localeId = id == LanguageIds::kAutomatic ? Locales().userDefault : id;
  QLocale::setDefault(LanguageIds::ToLocale(localeId));
  g_helpPath = helpName;
  // Comes last so that the reload finds the new texts, locale and help path in place.
  if (firstCall_)
    firstCall_ = false;
  else
    ReloadResources();
}

CJyxMultiLanguage::CJyxMultiLanguage() : CJyxMultiLanguage(QCoreApplication::applicationFilePath()) {}

CJyxMultiLanguage::CJyxMultiLanguage(const QString& programPath) {
  programPath_ = programPath.left(260);
  // The installed program is named JyxVorn: its files are "Jyx" + abbreviation in its folder.
  const QString base = programPath_.contains(QLatin1String("JyxVorn"))
                           ? QFileInfo(programPath_).absolutePath() + QStringLiteral("/Jyx")
                           : WithoutExtension(programPath_);
  // With /opt/JyxVorn and DEU this pattern gives /opt/JyxDEU.lang, while the automatic search in
  // FindLangDll tries /opt/JyxVornDEU.lang.
  libraryPattern_ = base + QStringLiteral("%s") + QLatin1String(kLanguageFileExtension);
  helpPattern_ = base + QStringLiteral("%s") + QLatin1String(kHelpFolderExtension);
}

void CJyxMultiLanguage::ReloadResources() {
  if (CMainFrame* frame = CMainFrame::Instance()) frame->ReloadLanguageResources();
}

namespace {
CJyxMultiLanguage* g_language = nullptr;
}

CJyxMultiLanguage& TheLanguage() {
  // Built at the first call even when another object stands in, and it asks Qt for the program's
  // path, so the application object must exist by then.
  static CJyxMultiLanguage language;
  return g_language ? *g_language : language;
}

void SetTheLanguage(CJyxMultiLanguage* language) { g_language = language; }

#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Switches the user-interface language: decides, for a language id, which
// language file beside the program supplies the texts (none for English, whose
// texts are built in) and which help folder is opened, and switches both while
// the program runs. A language file is the string table of that language
// ("number<TAB>text" lines) with the menu texts ("M<id>" and "P<path>" lines);
// it is read as data, never run.
class CMultiLanguage {
 public:
  // The languages of the user and of the system, as the desktop reports them.
  struct LocaleSource {
    std::uint16_t userDefault = 0;
    std::uint16_t systemDefault = 0;
    std::uint16_t userInterface = 0;
    std::uint16_t systemInterface = 0;
  };
  // Tests give the languages of a system of their choice; null goes back to the desktop's.
  static void SetLocaleSource(const LocaleSource* source);
  // Empties the process-wide candidate list (it is otherwise filled once per process).
  static void ResetCandidates();

  CMultiLanguage() = default;
  virtual ~CMultiLanguage() = default;
  CMultiLanguage(const CMultiLanguage&) = delete;
  CMultiLanguage& operator=(const CMultiLanguage&) = delete;

  // Switches to the language; false when it cannot be served. The first
  // call always switches, if need be to the built-in English texts.
  bool LoadLanguage(std::uint16_t id);
  // Called after every successful switch except the first.
  virtual void ReloadResources() {}

  std::uint16_t LanguageId() const { return languageId_; }
  // The language file in use; empty while the built-in texts are used.
  QString LanguageFile() const { return libraryPath_; }
  // Its text, whose menu lines the main frame lays over its menus.
  QString LanguageFileText() const { return libraryText_; }
  // The help folder of the language in use (the application's help path).
  static QString HelpPath();

 protected:
  static std::vector<std::uint16_t>& Candidates();
  static void AddLangId(std::uint16_t id);
  void AddDefaultLangIds();
  void AddUILangIds();
  // The first candidate whose language file can be read; empty when none.
  QString FindLangDll() const;
  std::vector<QString> GetLangAbbreviations() const;
  static QString ReadLanguageFile(const QString& path, bool* ok);
  void Switch(const QString& path, const QString& text, std::uint16_t id, const QString& helpName);

  QString programPath_;
  QString libraryPattern_;  // one "%s" for the abbreviation
  QString helpPattern_;     // one "%s" for the abbreviation
  static constexpr int kMaxCandidates = 10;

 private:
  QString libraryPath_;
  QString libraryText_;
  std::uint16_t languageId_ = 0;
  bool firstCall_ = true;
};

// The program's own naming of its language files and help folders.
class CJyxMultiLanguage : public CMultiLanguage {
 public:
  // The running program's path.
  CJyxMultiLanguage();
  // A program path of the caller's choosing (tests).
  explicit CJyxMultiLanguage(const QString& programPath);

  // Rebuilds the main frame's menus, status bar and title.
  void ReloadResources() override;

  QString ProgramPath() const { return programPath_; }
  QString LibraryPattern() const { return libraryPattern_; }
  QString HelpPattern() const { return helpPattern_; }
};

// The one language object of the process.
CJyxMultiLanguage& TheLanguage();
// Puts another language object in its place (tests); null goes back to the process's own.
void SetTheLanguage(CJyxMultiLanguage* language);

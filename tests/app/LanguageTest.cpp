/*
 * Checks how the application chooses its language, takes texts from a language file and falls back
 * to English when that file is missing. The cases work in a temporary program folder with scripted
 * locale ids, so the machine's own settings do not decide the outcome. The fixture registers its
 * language object globally before a case acts; a case then runs an application start, calls
 * LoadLanguage directly or sends a language command to a main frame. Results are read from loaded
 * texts, help paths, the profile, the environment variable APPLICATION_LANGID and the recorded
 * messages.
 */
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/LanguageIds.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"

namespace {

// A program folder of its own with the language files a case needs, and a
// system of the case's languages.
class LanguageTest : public ShellTest {
 protected:
  // The locale source goes in before the language object is built, so a constructor that looks at
  // the locale would already see the case's values. The candidates are static state shared between
  // cases and are therefore reset at both ends.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CMultiLanguage::ResetCandidates();
    UseSystem(LanguageIds::kEnglishUk);
    language_ = std::make_unique<CJyxMultiLanguage>(folder_.path() + QStringLiteral("/JyxVorn"));
    SetTheLanguage(language_.get());
  }
  // Both pointers lead into this fixture, whose members die after this method. They are withdrawn
  // first, or the next case would start with a global language and a locale source that no longer
  // exist.
  void TearDown() override {
    SetTheLanguage(nullptr);
    CMultiLanguage::SetLocaleSource(nullptr);
    CMultiLanguage::ResetCandidates();
    ShellTest::TearDown();
  }
  // A system id of 0 means the same as the user id, so UseSystem(1031) sets all four values to
  // 1031. The two interface languages follow the system id, not the user id.
  void UseSystem(std::uint16_t user, std::uint16_t system = 0) {
    source_.userDefault = user;
    source_.systemDefault = system ? system : user;
    source_.userInterface = source_.systemDefault;
    source_.systemInterface = source_.systemDefault;
    CMultiLanguage::SetLocaleSource(&source_);
  }
  // The text is written as UTF-8 and the file closes when the local QFile goes, so it is complete
  // before the caller loads it. A failed ASSERT leaves this helper only; the case itself runs on.
  void WriteLanguageFile(const QString& name, const QString& text) {
    QFile file(folder_.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  // Runs the start-up and the exit of the application; returns the language written.
  int StartAndExit(const QStringList& extraArguments = {}) {
    CJyxApp app(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")} + extraArguments);
    EXPECT_TRUE(app.InitInstance());
    app.ExitInstance(0);
    // A setting that was never written reads as 0, so it cannot be mistaken for 1024, the
    // automatic choice.
    return Profile().value(QStringLiteral("Settings/Language")).toInt();
  }

  QTemporaryDir folder_;
  // Handed over by address, so it has to stay alive until TearDown withdraws it.
  CMultiLanguage::LocaleSource source_;
  std::unique_ptr<CJyxMultiLanguage> language_;
};

// One entry a line: a key, a tab, then the text. A bare number is a string id and M with a number
// is the menu text of that command. The doubled backslash puts a backslash and a t into the file;
// the loader makes the tab before the accelerator out of them.
const QString kChinese =
    QStringLiteral("40244\t\u4e3b\u8981\nM57600\t\u65b0\u5efa(&N)\\tCtrl+N\nP0\t\u6587\u4ef6(&F)\n");

}  // namespace

TEST_F(LanguageTest, NamesFollowTheProgramFileName) {
  const QString dir = folder_.path();
  // The pattern keeps just the first part of the program name JyxVorn. The abbreviation of a
  // language replaces %s, so CHS leads to JyxCHS.lang.
  EXPECT_EQ(language_->LibraryPattern(), dir + QStringLiteral("/Jyx%s.lang"));
  EXPECT_EQ(language_->HelpPattern(), dir + QStringLiteral("/Jyx%s.help"));
  // A name without that ending is kept whole, and just its extension is dropped.
  CJyxMultiLanguage renamed(dir + QStringLiteral("/signals.bin"));
  EXPECT_EQ(renamed.LibraryPattern(), dir + QStringLiteral("/signals%s.lang"));
}

TEST_F(LanguageTest, EmptyProfileOnAnEnglishSystemStaysAutomatic) {
  EXPECT_EQ(StartAndExit(), 1024);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_FALSE(qEnvironmentVariableIsSet("APPLICATION_LANGID"));
  // With the built-in English texts the %s of the help pattern is replaced by nothing.
  EXPECT_EQ(CMultiLanguage::HelpPath(), folder_.path() + QStringLiteral("/Jyx.help"));
}

TEST_F(LanguageTest, NonEnglishSystemWithoutLanguageFileRevertsToEnglish) {
  UseSystem(1031);
  // The system is German and has no file. The fallback is written as the explicit id 2057, so the
  // profile no longer holds the automatic 1024.
  EXPECT_EQ(StartAndExit(), 2057);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  const MessageRequest& message = Ui().Messages()[0];
  EXPECT_EQ(message.text,
            QStringLiteral("The required language DLL could not be loaded for the current system locale "
                           "settings. The language will therefore revert to English. Reinstalling "
                           "Jyx may resolve this problem."));
  EXPECT_EQ(message.caption, QStringLiteral("Jyx"));
  EXPECT_EQ(message.icon, MessageIcon::Information);
  EXPECT_EQ(LoadText(40244), QStringLiteral("Main"));
}

TEST_F(LanguageTest, PreviouslySelectedLanguageWithoutItsFileRevertsToEnglish) {
  // The temporary settings object writes its changes when it is destroyed at the end of the
  // statement, so the start below finds the value.
  Profile().setValue(QStringLiteral("Settings/Language"), 2052);
  EXPECT_EQ(StartAndExit(), 2057);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_TRUE(Ui().Messages()[0].text.startsWith(QStringLiteral(
      "The required language DLL could not be loaded for the previously selected language. ")));
}

TEST_F(LanguageTest, SelectedLanguageWithItsFileTakesTextsMenusAndHelpFromIt) {
  WriteLanguageFile(QStringLiteral("JyxCHS.lang"), kChinese);
  Profile().setValue(QStringLiteral("Settings/Language"), 2052);
  // Start and exit are spelled out here because the main frame must be looked at between them.
  CJyxApp app(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(qEnvironmentVariable("APPLICATION_LANGID"), QStringLiteral("2052"));
  EXPECT_EQ(CMultiLanguage::HelpPath(), folder_.path() + QStringLiteral("/JyxCHS.help"));
  EXPECT_EQ(app.MainFrame()->DocumentTitle(), QStringLiteral("\u4e3b\u8981"));
  EXPECT_EQ(app.MainFrame()->Action(CommandId::kFileNew)->text(), QStringLiteral("\u65b0\u5efa(&N)\tCtrl+N"));
  // The language file has no entry for this command, so its built-in English text remains.
  EXPECT_EQ(app.MainFrame()->Action(CommandId::kFileOpen)->text(), QStringLiteral("&Open...\tCtrl+O"));
  app.ExitInstance(0);
  EXPECT_EQ(Profile().value(QStringLiteral("Settings/Language")).toInt(), 2052);
}

TEST_F(LanguageTest, EnvironmentVariableActsAsAnExplicitRequestInAutomaticMode) {
  WriteLanguageFile(QStringLiteral("JyxCHS.lang"), kChinese);
  qputenv("APPLICATION_LANGID", "2052");
  // The system is English, yet automatic mode takes the id from the variable. LanguageId therefore
  // becomes 2052 instead of staying 1024.
  EXPECT_TRUE(language_->LoadLanguage(1024));
  EXPECT_EQ(language_->LanguageId(), 2052);
  EXPECT_EQ(LoadText(40244), QStringLiteral("\u4e3b\u8981"));
}

TEST_F(LanguageTest, AutomaticModeFindsTheFileNamedAfterTheProgramItself) {
  UseSystem(1031);
  // This name carries the full program name, unlike the shortened one in LibraryPattern; automatic
  // mode finds it as well.
  WriteLanguageFile(QStringLiteral("JyxVornDEU.lang"), QStringLiteral("40244\tHaupt\n"));
  QDir(folder_.path()).mkdir(QStringLiteral("JyxDEU.help"));
  EXPECT_TRUE(language_->LoadLanguage(1024));
  // The German texts are in use but the id stays 1024, because the choice is still automatic. For
  // the same reason the variable is not set below.
  EXPECT_EQ(language_->LanguageId(), 1024);
  EXPECT_EQ(LoadText(40244), QStringLiteral("Haupt"));
  EXPECT_EQ(CMultiLanguage::HelpPath(), folder_.path() + QStringLiteral("/JyxDEU.help"));
  EXPECT_FALSE(qEnvironmentVariableIsSet("APPLICATION_LANGID"));
}

TEST_F(LanguageTest, EnglishWhileAutomaticWithoutFileChangesOnlyTheChoice) {
  CMainFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  ASSERT_TRUE(language_->LoadLanguage(1024));
  frame.OnLanguage(CommandId::kLanguageEnglish);
  EXPECT_EQ(CJyxApp::ApplicationLanguage(), 2057);
  EXPECT_TRUE(frame.Action(CommandId::kLanguageEnglish)->isChecked());
  // The language in force is checked and disabled, so it cannot be chosen again, while the
  // automatic entry becomes available.
  EXPECT_FALSE(frame.Action(CommandId::kLanguageEnglish)->isEnabled());
  EXPECT_TRUE(frame.Action(CommandId::kLanguageAuto)->isEnabled());
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(LanguageTest, MissingLanguageFileFromTheMenuLeavesTheLanguageAlone) {
  CMainFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  ASSERT_TRUE(language_->LoadLanguage(1024));
  frame.OnLanguage(CommandId::kLanguageChinese);
  EXPECT_EQ(CJyxApp::ApplicationLanguage(), 1024);
  // The message is recorded under string id 0, so its text is what identifies it.
  ASSERT_TRUE(Ui().WasShown(0));
  EXPECT_EQ(
      Ui().Messages().back().text,
      QStringLiteral("The required Language DLL for Chinese language selection cannot be found. The language "
                     "will not be changed. Reinstalling Jyx may resolve this problem."));
  EXPECT_EQ(LoadText(40244), QStringLiteral("Main"));
}

TEST_F(LanguageTest, SwitchingFromTheMenuRebuildsMenusAndTitle) {
  CMainFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  ASSERT_TRUE(language_->LoadLanguage(1024));
  // Written after the automatic load, so the Chinese texts can come only from the menu command
  // below.
  WriteLanguageFile(QStringLiteral("JyxCHS.lang"), kChinese);
  frame.OnLanguage(CommandId::kLanguageChinese);
  EXPECT_EQ(CJyxApp::ApplicationLanguage(), 2052);
  EXPECT_EQ(frame.DocumentTitle(), QStringLiteral("\u4e3b\u8981"));
  EXPECT_EQ(frame.Action(CommandId::kFileNew)->text(), QStringLiteral("\u65b0\u5efa(&N)\tCtrl+N"));
  // Back to automatic on an English system: the built-in texts return.
  frame.OnLanguage(CommandId::kLanguageAuto);
  EXPECT_EQ(CJyxApp::ApplicationLanguage(), 1024);
  EXPECT_EQ(frame.DocumentTitle(), QStringLiteral("Main"));
  EXPECT_EQ(frame.Action(CommandId::kFileNew)->text(), QStringLiteral("&New\tCtrl+N"));
}

TEST_F(LanguageTest, LanguageFileTextsAreFilledSafely) {
  // The entry asks for more values than the number a debug text needs. Its filling must not spoil
  // the rest of the title. The title word has no entry here and stays Main.
  WriteLanguageFile(QStringLiteral("JyxCHS.lang"), QStringLiteral("40279\t%s%s%n%d%d(Debug = %d) \n"));
  ASSERT_TRUE(language_->LoadLanguage(2052));
  CMainFrame frame;
  DebugFlags::Set(6);
  ASSERT_EQ(frame.OnCreate(), 0);
  // Creating the frame reads the flags from the profile and may replace the value set before it,
  // so 6 is set again for the title.
  DebugFlags::Set(6);
  frame.SetTitleBar();
  EXPECT_TRUE(frame.DocumentTitle().endsWith(QStringLiteral("Main")));
}

TEST(LanguageIds, AbbreviationsAndDefaultForms) {
  EXPECT_EQ(LanguageIds::Abbreviation(2057), QStringLiteral("ENG"));
  EXPECT_EQ(LanguageIds::Abbreviation(1033), QStringLiteral("ENU"));
  EXPECT_EQ(LanguageIds::Abbreviation(2052), QStringLiteral("CHS"));
  EXPECT_EQ(LanguageIds::Abbreviation(2048), QStringLiteral("LOC"));
  // The low ten bits of an id are the language and the bits above are the region. 2057 is 0x0809,
  // so language 9 with region 1 gives 0x0409, which is 1033. Chinese is kept as it is: the same
  // sum would turn 2052 into 1028, another form of the script.
  EXPECT_EQ(LanguageIds::PrimaryDefault(2057), 1033);
  EXPECT_EQ(LanguageIds::PrimaryDefault(2052), 2052);
  EXPECT_EQ(LanguageIds::FromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), 2057);
  EXPECT_EQ(LanguageIds::FromLocale(QLocale(QLocale::German, QLocale::Austria)), 3079);
}

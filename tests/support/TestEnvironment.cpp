/*
 * Gives a test program a private home folder and brings shared state back to a known point around
 * each test. Prepare fills g_home, from which ClearProfile later finds the settings files, so it
 * has to run before the first test starts. The listener puts in a new scripted UI and runs the
 * added resets when a test begins; when it ends, the listener compares folder, locale and
 * environment with what it remembered, reports a difference as a failure and undoes it. Ui() hands
 * out the object the listener installed, or makes and installs one when there is none.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSettings>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"

namespace {
QString g_home;
std::unique_ptr<ScriptedUiServices> g_ui;
std::vector<std::function<void()>> g_resets;
std::vector<std::function<void()>> g_checks;

void SetFolder(const char* variable, const QString& path) {
  QDir().mkpath(path);
  ::setenv(variable, QFile::encodeName(path).constData(), 1);
}

// Without an application name QSettings opens the organisation's common file. clear() empties only
// the file that was opened, not its fallbacks, so the common file needs a call of its own.
void ClearSettings(const QString& organisation, const QString& application = {}) {
  QSettings settings(organisation, application);
  settings.clear();
  settings.sync();
}

// Empties the profile: every file of ours (the application's, the registry
// keys its values emulate, the organisation's common one that QSettings reads
// as a fallback) and the one where the Qt file dialogs keep their last
// folder, view and column sizes.
void ClearProfile() {
  const QString organisation = QStringLiteral("Veltrix plc");
  const QDir folder(g_home + QStringLiteral("/.config/") + organisation);
  // completeBaseName drops only the last suffix, so "A.B.conf" gives the application name "A.B",
  // which QSettings maps back to the same file.
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.conf")}, QDir::Files))
    ClearSettings(organisation, file.completeBaseName());
  ClearSettings(organisation);
  ClearSettings(QStringLiteral("QtProject"));
}

class PerTestListener : public testing::EmptyTestEventListener {
 public:
  // Folder and locale are taken once, when the listener is made, and serve as the baseline for the
  // whole run; the environment is taken anew at each test start.
  PerTestListener() : folder_(QDir::currentPath()), locale_(QLocale()) {}

 private:
  void OnTestStart(const testing::TestInfo&) override {
    environment_ = QProcessEnvironment::systemEnvironment();
    DebugFlags::Set(0);
    // The assignment destroys a UI made earlier, for example by Ui() outside a test, so the new
    // one must be installed straight after it.
    g_ui = std::make_unique<ScriptedUiServices>();
    UiServices::Install(g_ui.get());
    ClearProfile();
    StringTable::Instance().ResetToBuiltIn();
    CDToolOptions::DeleteInstance();  // it read the profile of an earlier test
    for (const auto& reset : g_resets) reset();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (g_ui) g_ui->CheckAllAnswersUsed();
    if (QDir::currentPath() != folder_) {
      ADD_FAILURE() << "the test left the current folder at " << QDir::currentPath().toStdString();
      QDir::setCurrent(folder_);
    }
    if (QLocale() != locale_) {
      ADD_FAILURE() << "the test left the default locale at " << QLocale().name().toStdString();
      QLocale::setDefault(locale_);
    }
    CheckEnvironment();
    for (const auto& check : g_checks) check();
    // Uninstalled before it is destroyed, and only after the added checks, which may still call
    // Ui().
    UiServices::Install(nullptr);
    g_ui.reset();
  }

  // A variable a test set or removed changes what every later test reads.
  void CheckEnvironment() const {
    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    if (now == environment_) return;
    // Names from both sides are needed: a removed variable is only in the old set, an added one
    // only in the new.
    QStringList names = now.keys() + environment_.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
      // value() is empty for a missing variable too, so contains() is what tells a removed
      // variable from an empty one.
      if (now.contains(name) == environment_.contains(name) && now.value(name) == environment_.value(name))
        continue;
      ADD_FAILURE() << "the test left the environment variable " << name.toStdString()
                    << (now.contains(name) ? " at \"" + now.value(name).toStdString() + "\"" : " removed");
      if (environment_.contains(name))
        qputenv(name.toLocal8Bit().constData(), environment_.value(name).toLocal8Bit());
      else
        qunsetenv(name.toLocal8Bit().constData());
    }
  }

  const QString folder_;
  const QLocale locale_;
  QProcessEnvironment environment_;
};
}  // namespace

ScriptedUiServices& Ui() {
  if (!g_ui) {
    g_ui = std::make_unique<ScriptedUiServices>();
    UiServices::Install(g_ui.get());
  }
  return *g_ui;
}

namespace TestEnvironment {

void Prepare() {
  // mkdtemp writes the final name over the six X's, so this has to be a writable array.
  char pattern[] = "/tmp/jyxvorn-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) std::abort();
  g_home = QString::fromLocal8Bit(made);
  SetFolder("HOME", g_home);
  SetFolder("XDG_CONFIG_HOME", g_home + QStringLiteral("/.config"));
  SetFolder("XDG_DATA_HOME", g_home + QStringLiteral("/.local/share"));
  SetFolder("XDG_CACHE_HOME", g_home + QStringLiteral("/.cache"));
  SetFolder("XDG_RUNTIME_DIR", g_home + QStringLiteral("/.runtime"));
  QFile::setPermissions(g_home + QStringLiteral("/.runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir().mkpath(g_home + QStringLiteral("/Documents"));
  // Qt looks up the documents folder in this file, so it must name the one inside the temporary
  // home.
  QFile dirs(g_home + QStringLiteral("/.config/user-dirs.dirs"));
  if (dirs.open(QIODevice::WriteOnly)) dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  dirs.close();
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  // Setting the variables does not change the C locale of a program already running; this call
  // does.
  std::setlocale(LC_ALL, "C.UTF-8");
}

QString HomeFolder() { return g_home; }

void InstallPerTestListener() { testing::UnitTest::GetInstance()->listeners().Append(new PerTestListener); }

void AddResetBeforeEachTest(std::function<void()> reset) { g_resets.push_back(std::move(reset)); }

void AddCheckAfterEachTest(std::function<void()> check) { g_checks.push_back(std::move(check)); }

}  // namespace TestEnvironment

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"

namespace {
QString g_home;
std::unique_ptr<ScriptedUiServices> g_ui;

void SetFolder(const char* variable, const QString& path) {
  QDir().mkpath(path);
  ::setenv(variable, QFile::encodeName(path).constData(), 1);
}

class PerTestListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    DebugFlags::Set(0);
    g_ui = std::make_unique<ScriptedUiServices>();
    UiServices::Install(g_ui.get());
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (g_ui) g_ui->CheckAllAnswersUsed();
    UiServices::Install(nullptr);
    g_ui.reset();
  }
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
  QFile dirs(g_home + QStringLiteral("/.config/user-dirs.dirs"));
  if (dirs.open(QIODevice::WriteOnly)) dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  dirs.close();
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
}

QString HomeFolder() { return g_home; }

void InstallPerTestListener() { testing::UnitTest::GetInstance()->listeners().Append(new PerTestListener); }

}  // namespace TestEnvironment

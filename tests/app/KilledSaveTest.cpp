// A save killed part-way, as a kill -9 during File > Save or Compile > All
// does it: another run of the program saves a configuration, and is killed the
// moment its temporary file appears beside the configuration. The file is then
// whole (old or new), and once the program starts again nothing is left beside it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "AppTestSupport.h"
#include "ExampleConfigurations.h"
#include "app/JyxApp.h"
#include "app/MainFrame.h"
#include "app/ProgramCommands.h"
#include "datamodel/JyxDoc.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr char kHelperFile[] = "JV_KILLED_SAVE_FILE";
constexpr char kHelperData[] = "JV_KILLED_SAVE_DATA_HOME";

// The other run: saves the configuration again and again until it is killed.
// It keeps its lists of saves in progress where this program's start looks.
TEST(KilledSaveHelper, DISABLED_SavesTheConfigurationUntilKilled) {
  const QString path = qEnvironmentVariable(kHelperFile);
  if (path.isEmpty()) GTEST_SKIP() << "only run by the killed save test";
  qputenv("XDG_DATA_HOME", qgetenv(kHelperData));
  CJyxDoc document;
  ASSERT_EQ(document.Load(path), 0);
  for (;;) ASSERT_EQ(document.SaveAs(path), 0);
}

// Waits for a file other than the configuration to be made in the folder;
// false when none was made in time.
bool AwaitTemporaryFile(int watch, const QString& configurationName) {
  alignas(inotify_event) char events[4096];
  for (;;) {
    pollfd wait{watch, POLLIN, 0};
    if (::poll(&wait, 1, 20000) <= 0) return false;
    const ssize_t got = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && QFile::decodeName(event->name) != configurationName) return true;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
}

class KilledSaveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  void TearDown() override {
    commands_.reset();
    app_.reset();
    Ui().ClearRecord();
    ShellTest::TearDown();
  }
  // The program's start, as main makes it.
  void Start() {
    app_ = std::make_unique<CJyxApp>(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")});
    app_->SetFrameSetUp(
        [this](CMainFrame& frame) { commands_ = std::make_unique<ProgramCommands>(frame, document_); });
    ASSERT_TRUE(app_->InitInstance());
    commands_.reset();
    app_.reset();
  }

  QTemporaryDir folder_;
  CJyxDoc document_;
  std::unique_ptr<CJyxApp> app_;
  std::unique_ptr<ProgramCommands> commands_;
};

TEST_F(KilledSaveTest, ASaveKilledPartWayLeavesTheFileWholeAndNothingBesideItOnceTheProgramStartsAgain) {
  const QString name = QStringLiteral("FourArmJunction.QSD");
  const QString path = folder_.filePath(name);
  ASSERT_TRUE(QFile::copy(ExamplesFolder() + QLatin1Char('/') + name, path));
  int killedBeforeTheRename = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder_.path()).constData(), IN_CREATE), 0);
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHelperFile), path);
    environment.insert(QString::fromLatin1(kHelperData), qEnvironmentVariable("XDG_DATA_HOME"));
    // The other run is one case of this program, whichever shard of it runs this one.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    helper.setProcessEnvironment(environment);
    helper.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=KilledSaveHelper.DISABLED_SavesTheConfigurationUntilKilled")});
    ASSERT_TRUE(helper.waitForStarted());
    const bool caught = AwaitTemporaryFile(watch, name);
    ::kill(pid_t(helper.processId()), SIGKILL);
    helper.waitForFinished();
    ::close(watch);
    ASSERT_TRUE(caught) << "the other run never saved: " << helper.readAllStandardOutput().toStdString();

    EXPECT_EQ(document_.Load(path), 0) << "the configuration is not whole";
    document_.CloseSource();
    const QStringList left =
        QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (left.size() > 1) ++killedBeforeTheRename;
    Start();
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{name});
  }
  // The kill comes as the temporary file appears: it has not been renamed yet.
  EXPECT_GE(killedBeforeTheRename, 1);
}

}  // namespace

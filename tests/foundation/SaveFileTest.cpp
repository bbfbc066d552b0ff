#include "foundation/SaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/SavesInProgress.h"
#include "foundation/UnicodeFile.h"
#include "foundation/ZipFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SavesInProgressLists.h"

// A whole-file save writes a temporary file beside the file and renames it
// into place. Killed at any moment of it, the program leaves the old file or
// the new one, and at most a temporary file that its next start removes; a
// start removes nothing else.
namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The id of a process that has ended: a child started and waited for.
qint64 EndedProcessId() {
  QProcess child;
  child.start(QStringLiteral("true"), {});
  child.waitForFinished();
  return child.processId() > 0 ? child.processId() : 999999999;
}

QString MachineName() {
  QString name = QSysInfo::machineHostName();
  for (QChar& c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u'_') c = u'_';
  return name.isEmpty() ? QStringLiteral("localhost") : name;
}

// A list of saves in progress as a run writes it: its first line, then a line
// for each temporary file it made.
void WriteList(qint64 processId, const QString& machine, const QByteArray& runLine,
               const QStringList& files) {
  const QString folder = SavesInProgress::ListsFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  QByteArray text = runLine;
  for (const QString& file : files) text += '+' + QFile::encodeName(file).toPercentEncoding() + '\n';
  ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/%1@%2").arg(processId).arg(machine), text));
}

// The lists of other runs than this test program's own.
QStringList Lists() { return SavesInProgressLists::OfOtherRuns(); }
bool NothingListed() { return Lists().isEmpty() && SavesInProgressLists::OwnNamesNothing(); }

class SaveFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    target_ = dir_.filePath(QStringLiteral("Site.QSD"));
  }
  void TearDown() override {
    SaveFile::SetStepHook({});
    QDir(SavesInProgress::ListsFolder()).removeRecursively();
  }
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }

  QTemporaryDir dir_;
  QString target_;
};

// ---------------------------------------------------------------- a kill at each moment

// The ways a whole file is saved through the foundation: a text file written
// anew (the configuration) and a zip archive (the package).
struct SaveKind {
  const char* name;
  std::function<bool(const QString& path)> save;  // writes the new content
  QByteArray newContent;
};

const QByteArray kNewText = "\xEF\xBB\xBFnew\r\nsecond line\r\n";

const SaveKind kSaveKinds[] = {
    {"text file written anew",
     [](const QString& path) {
       CUnicodeFile file;
       if (!file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite)) return false;
       file.WriteString(QStringLiteral("new\nsecond line\n"));
       file.Commit();
       return true;
     },
     kNewText},
    {"zip archive",
     [](const QString& path) {
       ZipFile archive;
       archive.Create(path);
       return archive.Close();
     },
     ZipFile::EmptyArchive()},
};

struct KillCase {
  SaveFile::Step step;
  const char* name;
  bool newFileInPlace;
};

const KillCase kKillCases[] = {
    {SaveFile::Step::kListed, "listed, before the temporary file is made", false},
    {SaveFile::Step::kCreated, "temporary file made, empty", false},
    {SaveFile::Step::kWrote, "temporary file written", false},
    {SaveFile::Step::kSynced, "synced, not renamed", false},
    {SaveFile::Step::kRenamed, "renamed, folder not flushed", true},
    {SaveFile::Step::kDone, "done", true},
};

TEST_F(SaveFileTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFileAndTheNextStartRemovesTheRest) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const SaveKind& kind : kSaveKinds) {
    for (const KillCase& kill : kKillCases) {
      SCOPED_TRACE(std::string(kind.name) + ", killed when " + kill.name);
      ASSERT_TRUE(WriteBytes(target_, "old"));
      EXPECT_EXIT(
          {
            SaveFile::SetStepHook([&kill](SaveFile::Step step, const QString&) {
              if (step == kill.step) ::raise(SIGKILL);
            });
            kind.save(target_);
            std::_Exit(0);
          },
          testing::KilledBySignal(SIGKILL), "");
      EXPECT_EQ(ReadBytes(target_), kill.newFileInPlace ? kind.newContent : QByteArray("old"));
      // The start after the kill: nothing is left beside the file.
      SavesInProgress::RemoveLeftoversOfEndedRuns();
      EXPECT_EQ(Entries(), QStringList{QStringLiteral("Site.QSD")});
      EXPECT_EQ(Lists(), QStringList{}) << "the killed run's list stays";
      EXPECT_TRUE(SavesInProgressLists::OwnNamesNothing());
      EXPECT_EQ(ReadBytes(target_), kill.newFileInPlace ? kind.newContent : QByteArray("old"));
    }
  }
}

TEST_F(SaveFileTest, WhileASaveRunsItsTemporaryFileIsListedAndNamedWithTheProcessId) {
  QString seen;
  QByteArray listed;
  const QString ownList = SavesInProgress::ListsFolder() +
                          QStringLiteral("/%1@%2").arg(QCoreApplication::applicationPid()).arg(MachineName());
  SaveFile::SetStepHook([&](SaveFile::Step step, const QString& temporary) {
    if (step != SaveFile::Step::kCreated) return;
    seen = temporary;
    listed = ReadBytes(ownList);
  });
  SaveFile file(target_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.write("new"), 3);
  // Beside the file, in its folder as the system reaches it.
  EXPECT_EQ(QFileInfo(seen).absolutePath(), QDir(QFileInfo(target_).absolutePath()).canonicalPath());
  EXPECT_TRUE(QFileInfo(seen).fileName().startsWith(
      QStringLiteral("Site.QSD") + SavesInProgress::TemporaryNameMark(QCoreApplication::applicationPid())))
      << seen.toStdString();
  EXPECT_TRUE(listed.contains('+' + QFile::encodeName(seen).toPercentEncoding() + '\n'))
      << listed.toStdString();
  // A running program's own save is never taken by a start.
  EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 0);
  EXPECT_TRUE(QFileInfo::exists(seen));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(ReadBytes(target_), QByteArray("new"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Site.QSD")});
  EXPECT_TRUE(NothingListed()) << "nothing in progress, nothing listed";
}

// ---------------------------------------------------------------- what a start removes

TEST_F(SaveFileTest, AStartRemovesOnlyTheTemporaryFilesThatEndedRunsOfThisMachineListed) {
  const qint64 ended = EndedProcessId();
  QProcess running;
  running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(running.waitForStarted());
  const qint64 runningId = running.processId();
  const QByteArray someRun = "JyxVorn run - -\n";
  const auto temporary = [this](const QString& name, qint64 id) {
    return dir_.filePath(name + SavesInProgress::TemporaryNameMark(id) + QStringLiteral("a1B2c3"));
  };
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("Engineer"))));
  const QString engineersFolder = dir_.filePath(QStringLiteral("Engineer"));

  struct Case {
    const char* name;
    QString file;  // made before the start
    bool removed;
  };
  const QString endedRuns = temporary(QStringLiteral("Site.QSD"), ended);
  const QString endedPackage = temporary(QStringLiteral("Site.QZP"), ended);
  const QString runningRuns = temporary(QStringLiteral("Site.QSD"), runningId);
  const QString unlisted = temporary(QStringLiteral("Other.QSD"), ended);
  const QString otherMachines = temporary(QStringLiteral("Shared.QSD"), ended + 1);
  const QString wrongForm = dir_.filePath(QStringLiteral("Site.QBN"));
  const QString qtForm = dir_.filePath(QStringLiteral("Site.QSD.JKcPsg"));
  const QString link = temporary(QStringLiteral("Linked.QSD"), ended);
  const std::vector<Case> cases = {
      {"a temporary file an ended run listed", endedRuns, true},
      {"an ended run's package being written", endedPackage, true},
      {"one a running program listed", runningRuns, false},
      {"one of the same form that no run listed", unlisted, false},
      {"one listed by a run on another machine", otherMachines, false},
      {"an engineer's file an ended run's list names", wrongForm, false},
      {"an engineer's file named as another program names its temporary files", qtForm, false},
  };
  for (const Case& c : cases) ASSERT_TRUE(WriteBytes(c.file, c.name)) << c.name;
  // A link at a listed place: neither it nor what it leads to goes.
  ASSERT_TRUE(WriteBytes(engineersFolder + QStringLiteral("/Kept.QSD"), "kept"));
  ASSERT_TRUE(QFile::link(engineersFolder + QStringLiteral("/Kept.QSD"), link));

  WriteList(ended, MachineName(), someRun, {endedRuns, endedPackage, wrongForm, link});
  WriteList(runningId, MachineName(), someRun, {runningRuns});
  WriteList(ended + 1, QStringLiteral("another-machine"), someRun, {otherMachines});

  EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 2);
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(c.file), !c.removed) << c.name;
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadBytes(engineersFolder + QStringLiteral("/Kept.QSD")), QByteArray("kept"));
  // The ended run's list goes; the running one's and the other machine's stay.
  QStringList kept{QStringLiteral("%1@%2").arg(runningId).arg(MachineName()),
                   QStringLiteral("%1@another-machine").arg(ended + 1)};
  kept.sort();
  EXPECT_EQ(Lists(), kept);
  running.kill();
  running.waitForFinished();
}

// After a restart process ids start again: a list of an earlier boot is of an
// ended run even when a program now runs under its process id.
TEST_F(SaveFileTest, AListOfAnEarlierBootIsOfAnEndedRunWhateverRunsUnderItsProcessIdNow) {
  QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
  if (!boot.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the system tells no boot";
  QProcess running;
  running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(running.waitForStarted());
  const qint64 id = running.processId();
  const QString earlier = dir_.filePath(QStringLiteral("Site.QSD") + SavesInProgress::TemporaryNameMark(id) +
                                        QStringLiteral("zZ9yY8"));
  ASSERT_TRUE(WriteBytes(earlier, "left before the restart"));
  WriteList(id, MachineName(), "JyxVorn run 00000000-0000-0000-0000-000000000000 12\n", {earlier});
  EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 1);
  EXPECT_FALSE(QFileInfo::exists(earlier));
  running.kill();
  running.waitForFinished();
}

// ---------------------------------------------------------------- a save as QSaveFile made it

TEST_F(SaveFileTest, AFileThatMayNotBeWrittenIsRefusedAndLeftWithNothingBesideIt) {
  ASSERT_TRUE(WriteBytes(target_, "old"));
  {
    ReadOnlyFile readOnly(target_);
    if (!readOnly.Active()) GTEST_SKIP() << "no way to make a file read-only here";
    SaveFile file(target_);
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(file.errorString().isEmpty());
  }
  EXPECT_EQ(ReadBytes(target_), QByteArray("old"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Site.QSD")});
  EXPECT_TRUE(NothingListed());
}

TEST_F(SaveFileTest, AFolderThatMayNotBeWrittenRefusesTheSaveAndListsNothing) {
  ASSERT_TRUE(WriteBytes(target_, "old"));
  ReadOnlyFolder readOnly(dir_.path());
  if (!readOnly.Active()) GTEST_SKIP() << "no way to make a folder read-only here";
  SaveFile file(target_);
  EXPECT_FALSE(file.open(QIODevice::WriteOnly));
  EXPECT_NE(errno, 0);
  EXPECT_EQ(ReadBytes(target_), QByteArray("old"));
  EXPECT_TRUE(NothingListed());
}

TEST_F(SaveFileTest, ALinkLeadsTheSaveToItsFileAndTheNewFileKeepsTheOldOnesPermissions) {
  const QString real = dir_.filePath(QStringLiteral("Real.QSD"));
  ASSERT_TRUE(WriteBytes(real, "old"));
  ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(real, target_));
  SaveFile file(target_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("new");
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(QFileInfo(target_).isSymLink());
  EXPECT_EQ(ReadBytes(real), QByteArray("new"));
  const QFile::Permissions ownerGroupOther(0x7077);
  EXPECT_EQ(QFile::permissions(real) & ownerGroupOther,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("Real.QSD"), QStringLiteral("Site.QSD")}));
}

// However the engineer's folders are linked, the save writes the file the
// system opens at that path, and every link stays a link to the new content.
// A relative link is read from the folder it lies in as the system reaches
// that folder: through a linked folder, "../" leads out of the folder linked to.
TEST_F(SaveFileTest, ASaveThroughLinksWritesTheFileTheSystemOpensThereAndKeepsEveryLink) {
  struct Layout {
    const char* name;
    // Each link and what it says ("@" stands for the layout's folder).
    std::vector<std::pair<QString, QString>> links;
    QString saved;    // the path the engineer saves to
    QString written;  // the file the new content must land in
    bool fileThere;
  };
  const std::vector<Layout> layouts = {
      {"a folder reached through a link",
       {{"Jobs", "Share/Jobs"}},
       "Jobs/Site.QSD",
       "Share/Jobs/Site.QSD",
       true},
      {"a file linked by an absolute path",
       {{"Share/Jobs/Site.QSD", "@/Share/Archive/Site.QSD"}},
       "Share/Jobs/Site.QSD",
       "Share/Archive/Site.QSD",
       true},
      {"a relative link into a sister folder",
       {{"Share/Jobs/Site.QSD", "../Archive/Site.QSD"}},
       "Share/Jobs/Site.QSD",
       "Share/Archive/Site.QSD",
       true},
      {"a relative link in a folder reached through a link",
       {{"Jobs", "Share/Jobs"}, {"Share/Jobs/Site.QSD", "../Archive/Site.QSD"}},
       "Jobs/Site.QSD",
       "Share/Archive/Site.QSD",
       true},
      {"a chain of relative links through linked folders",
       {{"Jobs", "Share/Jobs"},
        {"Share/Jobs/Current", "../Archive"},
        {"Share/Jobs/Site.QSD", "Current/Now.QSD"},
        {"Share/Archive/Now.QSD", "../Jobs/Old/Site.QSD"}},
       "Jobs/Site.QSD",
       "Share/Jobs/Old/Site.QSD",
       true},
      {"a relative link to a file not made yet, in a folder reached through a link",
       {{"Jobs", "Share/Jobs"}, {"Share/Jobs/Site.QSD", "../Archive/New.QSD"}},
       "Jobs/Site.QSD",
       "Share/Archive/New.QSD",
       false},
  };
  int number = 0;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const QDir base(dir_.filePath(QString::number(++number)));
    for (const char* folder : {"Share/Jobs/Old", "Share/Archive"}) ASSERT_TRUE(base.mkpath(folder));
    // Where "../" would lead if the link's own path were read as text: a file
    // the save must not touch.
    ASSERT_TRUE(base.mkpath(QStringLiteral("Archive")));
    ASSERT_TRUE(WriteBytes(base.filePath(QStringLiteral("Archive/Site.QSD")), "another file"));
    for (const auto& [link, says] : layout.links) {
      const QString text = says.startsWith(u'@') ? base.path() + says.mid(1) : says;
      ASSERT_EQ(
          ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(base.filePath(link)).constData()),
          0)
          << link.toStdString();
    }
    const QString saved = base.filePath(layout.saved);
    const QString written = base.filePath(layout.written);
    if (layout.fileThere) {
      ASSERT_TRUE(WriteBytes(written, "old"));
    }
    SaveFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    file.write("new");
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(ReadBytes(written), QByteArray("new"));
    EXPECT_EQ(ReadBytes(saved), QByteArray("new"));
    EXPECT_EQ(ReadBytes(base.filePath(QStringLiteral("Archive/Site.QSD"))), QByteArray("another file"));
    for (const auto& [link, says] : layout.links)
      EXPECT_TRUE(QFileInfo(base.filePath(link)).isSymLink()) << link.toStdString();
    // Nothing left beside any of the files.
    for (const char* folder : {"Share/Jobs", "Share/Jobs/Old", "Share/Archive", "Archive"})
      for (const QString& entry :
           QDir(base.filePath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(entry.contains(QStringLiteral(".JyxVorn-"))) << folder << "/" << entry.toStdString();
    EXPECT_TRUE(NothingListed());
  }
}

// Links that lead round in a circle name no file: the save is refused, as
// the system refuses to open the path, and the links stay as they were.
TEST_F(SaveFileTest, LinksThatLeadRoundInACircleRefuseTheSaveAndStayLinks) {
  const QString other = dir_.filePath(QStringLiteral("Other.QSD"));
  ASSERT_EQ(::symlink("Other.QSD", QFile::encodeName(target_).constData()), 0);
  ASSERT_EQ(::symlink("Site.QSD", QFile::encodeName(other).constData()), 0);
  SaveFile file(target_);
  EXPECT_FALSE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_FALSE(file.errorString().isEmpty());
  EXPECT_TRUE(QFileInfo(target_).isSymLink());
  EXPECT_TRUE(QFileInfo(other).isSymLink());
  // Links that lead nowhere are listed among the folder's system entries.
  EXPECT_EQ(QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
            (QStringList{QStringLiteral("Other.QSD"), QStringLiteral("Site.QSD")}));
  EXPECT_TRUE(NothingListed());
}

// Names as engineers give them, with blanks and letters outside ASCII, in
// folders named so too: a kill part-way leaves what the next start removes.
TEST_F(SaveFileTest, AKilledSaveOfAFileNamedWithBlanksAndAccentsLeavesNothingAfterTheNextStart) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const QString folder = dir_.filePath(QStringLiteral("Sites – Ålesund Road"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList names = {QStringLiteral("Kings Road 1.QSD"), QStringLiteral("Überweg Nord ß.QSD"),
                             QStringLiteral("路口 7.QZP"), QStringLiteral("plan 100% .QSD")};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString path = folder + QLatin1Char('/') + name;
    ASSERT_TRUE(WriteBytes(path, "old"));
    EXPECT_EXIT(
        {
          SaveFile::SetStepHook([](SaveFile::Step step, const QString&) {
            if (step == SaveFile::Step::kSynced) ::raise(SIGKILL);
          });
          SaveFile file(path);
          if (file.open(QIODevice::WriteOnly)) {
            file.write("new");
            file.commit();
          }
          std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the temporary file beside it";
    EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    QFile::remove(path);
  }
}

// Files of the engineer's own that look like a save's temporary file, beside
// a temporary file an ended run left: the start removes that one only.
TEST_F(SaveFileTest, AStartNeverRemovesAnEngineersFileThatMerelyLooksLikeATemporaryOne) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ASSERT_TRUE(WriteBytes(target_, "old"));
  QString left;
  // A run killed part-way through its save.
  EXPECT_EXIT(
      {
        SaveFile::SetStepHook([](SaveFile::Step step, const QString&) {
          if (step == SaveFile::Step::kWrote) ::raise(SIGKILL);
        });
        SaveFile file(target_);
        if (file.open(QIODevice::WriteOnly)) file.write("new");
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
  for (const QString& entry : Entries())
    if (entry != QStringLiteral("Site.QSD")) left = entry;
  ASSERT_FALSE(left.isEmpty());
  const QString tail = left.mid(QStringLiteral("Site.QSD").size());  // ".JyxVorn-<id>-XXXXXX"
  const QStringList engineers = {
      QStringLiteral("plan.JyxVorn-notes.QSD"),
      QStringLiteral("Site.QSD.JyxVorn-notes"),
      QStringLiteral("Site.QSD.JyxVorn-1-abcdef"),
      QStringLiteral("Site.QSD") + tail.left(tail.size() - 1),  // five letters
      QStringLiteral("Site.QSD") + tail + QStringLiteral(".bak"),
      QStringLiteral("Other.QSD") + tail,  // the very form, never listed
      QStringLiteral("Copy of Site.QSD") + tail,
  };
  for (const QString& name : engineers) ASSERT_TRUE(WriteBytes(dir_.filePath(name), "the engineer's"));
  EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 1);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(left)));
  for (const QString& name : engineers)
    EXPECT_EQ(ReadBytes(dir_.filePath(name)), QByteArray("the engineer's")) << name.toStdString();
  EXPECT_EQ(ReadBytes(target_), QByteArray("old"));
}

// Two runs of the program at once: the start of one never removes a temporary
// file of the other while that other runs, and removes it once it was killed.
TEST_F(SaveFileTest, AStartLeavesTheSaveOfAnotherRunningProgramAndRemovesItOnceThatOneWasKilled) {
  ASSERT_TRUE(WriteBytes(target_, "old"));
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::close(pipe[0]);
    SaveFile file(target_);
    if (file.open(QIODevice::WriteOnly)) file.write("new");
    const QByteArray temporary = QFile::encodeName(file.TemporaryPath()) + '\n';
    if (::write(pipe[1], temporary.constData(), size_t(temporary.size())) < 0) std::_Exit(1);
    for (;;) ::pause();
  }
  ::close(pipe[1]);
  QByteArray temporary;
  char c = 0;
  while (::read(pipe[0], &c, 1) == 1 && c != '\n') temporary += c;
  ::close(pipe[0]);
  ASSERT_FALSE(temporary.isEmpty());
  const QString path = QFile::decodeName(temporary);
  ASSERT_TRUE(QFileInfo::exists(path));
  for (int start = 0; start < 3; ++start) EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 0);
  EXPECT_TRUE(QFileInfo::exists(path)) << "the running program's save was taken";
  // This program saves the same file meanwhile: neither takes the other's.
  SaveFile mine(target_);
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  ASSERT_TRUE(mine.commit());
  EXPECT_TRUE(QFileInfo::exists(path));
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  EXPECT_EQ(SavesInProgress::RemoveLeftoversOfEndedRuns(), 1);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Site.QSD")});
  EXPECT_EQ(ReadBytes(target_), QByteArray("mine"));
}

TEST_F(SaveFileTest, ASaveNotCommittedLeavesTheOldFileAndNothingBesideIt) {
  ASSERT_TRUE(WriteBytes(target_, "old"));
  const std::function<void(SaveFile&)> endings[] = {
      [](SaveFile& file) { file.cancelWriting(); }, [](SaveFile& file) { file.close(); },
      [](SaveFile&) {},  // let go
  };
  for (const auto& end : endings) {
    {
      SaveFile file(target_);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("new");
      end(file);
    }
    EXPECT_EQ(ReadBytes(target_), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Site.QSD")});
    EXPECT_TRUE(NothingListed());
  }
}

// The temporary name adds to the file's name: a name already as long as the
// file system takes is shortened in it, never refused for it.
TEST_F(SaveFileTest, AFileWithTheLongestNameTheSystemTakesIsSaved) {
  const QString longest = dir_.filePath(QString(251, QLatin1Char('x')) + QStringLiteral(".QSD"));
  SaveFile file(longest);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
  file.write("new");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(ReadBytes(longest), QByteArray("new"));
}

}  // namespace

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <vector>

#include "foundation/DiagnosticLog.h"
#include "foundation/FolderFlush.h"
#include "foundation/UnicodeFile.h"
#include "foundation/ZipFile.h"
#include "support/TestEnvironment.h"

// Every whole-file save flushes the folder of the file once the new file is
// in place; a folder that cannot be flushed leaves the save a success and is
// written to the diagnostic log.
namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FolderFlushTest : public testing::Test {
 protected:
  // One flush as the sync function saw it: the folder, and what the saved
  // file held at that moment.
  struct Flush {
    QString folder;
    QByteArray fileThen;
  };

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    target_ = dir_.filePath(QStringLiteral("saved.QSD"));
    ASSERT_TRUE(WriteOld());
    FolderFlush::SetSyncFunction([this](const QString& folder, int) {
      flushes_.push_back({folder, ReadBytes(target_)});
      return failWith_;
    });
  }
  void TearDown() override {
    FolderFlush::SetSyncFunction({});
    Debug_Initialise(QString(), 0);
  }
  bool WriteOld() {
    QFile file(target_);
    return file.open(QIODevice::WriteOnly) && file.write("old") == 3;
  }
  QString Folder() const { return QFileInfo(target_).absolutePath(); }

  QTemporaryDir dir_;
  QString target_;
  std::vector<Flush> flushes_;
  int failWith_ = 0;
};

// The ways a whole file is saved through the foundation: the configuration
// file (and every other text file written anew) and the zip archive of a package.
struct SavePath {
  const char* name;
  std::function<bool(const QString& path, const QByteArray& content)> save;
};

const SavePath kSavePaths[] = {
    {"text file written anew",
     [](const QString& path, const QByteArray& content) {
       CUnicodeFile file;
       if (!file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite)) return false;
       file.WriteString(QString::fromLatin1(content));
       file.Commit();
       return true;
     }},
    {"zip archive",
     [](const QString& path, const QByteArray&) {
       ZipFile archive;
       archive.Create(path);
       return archive.Close();
     }},
};

QByteArray Expected(const char* name, const QByteArray& content) {
  if (QByteArray(name) == "zip archive") return ZipFile::EmptyArchive();
  return "\xEF\xBB\xBF" + content;
}

TEST_F(FolderFlushTest, EachWholeFileSaveFlushesItsFolderOnceTheNewFileIsInPlace) {
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.name);
    flushes_.clear();
    ASSERT_TRUE(WriteOld());
    ASSERT_TRUE(path.save(target_, "new"));
    ASSERT_EQ(flushes_.size(), 1u);
    EXPECT_EQ(flushes_.front().folder, Folder());
    EXPECT_EQ(flushes_.front().fileThen, Expected(path.name, "new"));
  }
}

TEST_F(FolderFlushTest, AFolderThatCannotBeFlushedLeavesTheSaveDoneAndIsLogged) {
  const QString log = TestEnvironment::HomeFolder() + QStringLiteral("/Documents/Jyx.dbg");
  QFile::remove(log);
  Debug_Initialise(QStringLiteral("Jyx.dbg"), 1);
  failWith_ = EIO;
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.name);
    ASSERT_TRUE(WriteOld());
    EXPECT_TRUE(path.save(target_, "new"));
    EXPECT_EQ(ReadBytes(target_), Expected(path.name, "new"));
  }
  const QString logged = QString::fromUtf8(ReadBytes(log));
  EXPECT_EQ(logged.count(QStringLiteral("Unable to flush the folder ") + Folder()), 2)
      << logged.toStdString();
}

TEST_F(FolderFlushTest, AFailedSaveFlushesNothingAndLeavesTheOldFile) {
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(target_, PlainTextFile::modeCreate | PlainTextFile::modeWrite));
  file.WriteString(QStringLiteral("never committed"));
  file.Close();
  ZipFile archive;
  archive.Create(target_);
  EXPECT_FALSE(archive.Compress(dir_.filePath(QStringLiteral("missing"))));
  EXPECT_FALSE(archive.Close());
  EXPECT_TRUE(flushes_.empty());
  EXPECT_EQ(ReadBytes(target_), QByteArray("old"));
}

TEST_F(FolderFlushTest, TheRealFlushOfAnExistingFolderSucceedsAndOfAMissingOneFails) {
  FolderFlush::SetSyncFunction({});
  EXPECT_TRUE(FolderFlush::FlushFolderOf(target_));
  EXPECT_FALSE(FolderFlush::FlushFolderOf(dir_.filePath(QStringLiteral("missing/saved.QSD"))));
}

}  // namespace

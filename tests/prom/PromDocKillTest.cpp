#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>

#include "datamodel/ConfigGeneral.h"
#include "foundation/DotQZPFile.h"
#include "foundation/SaveFile.h"
#include "foundation/SavesInProgress.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "support/SavesInProgressLists.h"
#include "support/TestFiles.h"

// A PROM image is saved as the image and its record, or for a packaged
// controller model as the package: killed at any moment of that save, the
// program leaves each file as it was or as the save makes it, and nothing
// beside them once it starts again.
namespace {

class PromDocKillTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    CIPromImage::DeleteAll();
    source_ = folder_.filePath(QStringLiteral("Site.QSD"));
    WriteFile(source_, "[ConfigGeneral]\r\n");
  }
  void TearDown() override {
    SaveFile::SetStepHook({});
    CIPromImage::DeleteAll();
    CIPromDoc::SetContext({});
    CDConfigGeneral::DeleteInstance();
    QDir(SavesInProgress::ListsFolder()).removeRecursively();
  }

  void UseModel(const QString& hardware) {
    CDConfigGeneral::GetInstance()->SetConHardware(hardware);
    PromDocContext context;
    context.isEmulatorBuild = [] { return false; };
    context.sourceFileName = [this] { return source_; };
    CIPromDoc::SetContext(context);
  }
  // Saves an image whose item 513 holds the text; the number of moments the save passed.
  int Save(const QByteArray& em) {
    CIPromImage::DeleteAll();
    CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, em);
    CIPromImage::GetOrCreateItem(823)->WriteWordsChunked(823, std::vector<std::uint16_t>(2000, 7));
    int moments = 0;
    SaveFile::SetStepHook([&moments](SaveFile::Step, const QString&) { ++moments; });
    EXPECT_EQ(CIPromDoc().SaveTo(folder_.filePath(QStringLiteral("Site.QBN"))), 0);
    SaveFile::SetStepHook({});
    return moments;
  }
  // What the folder holds, by name.
  std::map<QString, QByteArray> Held() const {
    std::map<QString, QByteArray> held;
    const QDir folder(folder_.path());
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
      held[name] = ReadFile(folder.filePath(name));
    return held;
  }
  void PutBack(const std::map<QString, QByteArray>& held) const {
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
    for (const auto& [name, bytes] : held) WriteFile(folder_.filePath(name), bytes);
  }
  // The image a package holds.
  static QByteArray PackedImage(const QByteArray& package) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Site.QZP"));
    WriteFile(path, package);
    std::unique_ptr<DotQZPFile> opened = DotQZPFile::OpenOrCreate(path, false);
    if (!opened) return {};
    const QByteArray image = ReadFile(opened->GetFilename(QStringLiteral("QBN")));
    opened->CloseWithoutSave();
    return image;
  }
  // A file's content as compared: a package by the image it holds (its
  // members carry the time they were packed).
  static QByteArray Content(const QString& name, const QByteArray& bytes) {
    return name.endsWith(QStringLiteral(".QZP")) ? PackedImage(bytes) : bytes;
  }

  QTemporaryDir folder_;
  QString source_;
};

TEST_F(PromDocKillTest, AKillAtAnyMomentOfTheSaveLeavesEachFileOldOrNewAndNothingBesideThemAfterTheStart) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const char* model : {"Murv", "Pelko"}) {
    SCOPED_TRACE(model);
    UseModel(QString::fromLatin1(model));
    Save("EM01");
    const std::map<QString, QByteArray> before = Held();
    const int moments = Save("EM02");
    const std::map<QString, QByteArray> after = Held();
    ASSERT_GT(moments, 0);
    ASSERT_EQ(before.size(), after.size());

    for (int kill = 1; kill <= moments; ++kill) {
      SCOPED_TRACE(kill);
      PutBack(before);
      EXPECT_EXIT(
          {
            CIPromImage::DeleteAll();
            CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, "EM02");
            CIPromImage::GetOrCreateItem(823)->WriteWordsChunked(823, std::vector<std::uint16_t>(2000, 7));
            int passed = 0;
            SaveFile::SetStepHook([&passed, kill](SaveFile::Step, const QString&) {
              if (++passed == kill) ::raise(SIGKILL);
            });
            CIPromDoc().SaveTo(folder_.filePath(QStringLiteral("Site.QBN")));
            std::_Exit(0);
          },
          testing::KilledBySignal(SIGKILL), "");
      SavesInProgress::RemoveLeftoversOfEndedRuns();  // the next start
      const std::map<QString, QByteArray> left = Held();
      ASSERT_EQ(left.size(), before.size()) << "something stays beside the files";
      for (const auto& [name, bytes] : left) {
        ASSERT_TRUE(before.count(name)) << name.toStdString();
        const QByteArray content = Content(name, bytes);
        EXPECT_TRUE(content == Content(name, before.at(name)) || content == Content(name, after.at(name)))
            << name.toStdString() << " is neither the old file nor the new one";
      }
      EXPECT_TRUE(SavesInProgressLists::OfOtherRuns().isEmpty());
      EXPECT_TRUE(SavesInProgressLists::OwnNamesNothing());
    }
  }
}

}  // namespace

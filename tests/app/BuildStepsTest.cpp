// The view's build steps: allocation, conditioning compile and translation,
// with the PROM image they read and write.
#include "BuildCommandsTestSupport.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FolderFlush.h"
#include "prom/ImageRecord.h"

namespace {

// The load messages are looked up in the record of messages shown, while the two abandoned texts
// are loaded from the string table and compared with a step's report.
constexpr int kPromLoadFailed = 40144;
constexpr int kPromLoadSuspect = 40145;
constexpr int kCompileAbandoned = 41668;
constexpr int kTranslateAbandoned = 41669;

}  // namespace

// Calls the view's steps directly, without a menu command. A step takes a bare name such as
// "Clean", and its image lands in the data folder under that name with an extension that depends
// on the build, so each test checks both the return code and which files are left there.
class BuildStepsTest : public BuildCommandsTest {
 protected:
  // Loads a build case for the steps, as a command in frame mode 0 does.
  void Load(BuildCase kind) { ASSERT_EQ(view_->LoadSource(CasePath(kind), false), CJyxView::kLoaded); }
  // Neither report pointer is checked for null, so call these two only once a report exists.
  static QString ConditioningReport() { return CDConditioningErrors::GetPointer()->GetText(); }
  static QString TranslationReport() { return CDTranslateErrors::GetPointer()->GetText(); }
};

TEST_F(BuildStepsTest, AllocationRunsTheModelsAllocatorAndGivesItsCode) {
  Load(BuildCase::Clean);
  // Answers are queued before the step that asks. No lets allocation finish with 0 and write the
  // item list; Cancel below ends it with 255. The list from the first run is still there by then,
  // so nothing is said about the file after the Cancel.
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  EXPECT_EQ(view_->AllocateIo(), 0);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("itemlist.txt"))));
  Ui().AnswerNext(kAskOptimise, kAnswerCancel);
  EXPECT_EQ(view_->AllocateIo(), 255);
}

TEST_F(BuildStepsTest, ACompileWithoutAnImageFileCompilesOnAnEmptyImageAndSavesIt) {
  Load(BuildCase::Clean);
  // Proves the starting point: with no image file to read, the step must not report a failed load.
  ASSERT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), false), 0);
  EXPECT_EQ(view_->LastCompileResult(), 0);
  ASSERT_NE(view_->PromDoc(), nullptr);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  EXPECT_FALSE(Ui().WasShown(kPromLoadFailed));
}

TEST_F(BuildStepsTest, AnImageThatCannotBeReadAbandonsTheStepAndItsFileGoes) {
  // A folder where the image should be cannot be read at all (4096); a file
  // whose checksum is wrong is suspect, and Cancel declines it.
  struct Case {
    const char* what;
    bool folder;
    int message;
  };
  const Case cases[] = {{"failed load", true, kPromLoadFailed},
                        {"suspect load, Cancel", false, kPromLoadSuspect}};
  for (const Case& c : cases) {
    // Both steps meet both bad images, four runs in all. Each run loads the case afresh and closes
    // it at the end, so no run depends on the one before.
    for (const bool translate : {false, true}) {
      Load(BuildCase::Clean);
      const QString image = DataFile(QStringLiteral("Clean.QBN"));
      if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(image));
      } else {
        ASSERT_EQ(view_->StartCompile(QStringLiteral("Clean"), false), 0);
        // The image in memory is dropped so that the step under test has to read the damaged file
        // from disk.
        view_->DeletePromDoc();
        QByteArray bytes = ReadFile(image);
        // XOR with a non-zero value is certain to change the byte: 0x00 becomes 0x5A and 0x5A
        // becomes 0x00. Only the last byte differs, so the file keeps its length and can still be
        // read.
        bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x5A);
        WriteFile(image, bytes);
        Ui().AnswerNext(kPromLoadSuspect, kAnswerCancel);
      }
      // Forgets what the set-up compile showed, so that the checks below see only the messages of
      // the step under test.
      Ui().ClearRecord();
      const int result = translate ? view_->Translate(QStringLiteral("Clean"))
                                   : view_->StartCompile(QStringLiteral("Clean"), false);
      EXPECT_NE(result, 0) << c.what;
      ASSERT_TRUE(Ui().WasShown(c.message)) << c.what;
      if (c.folder) {
        EXPECT_EQ(Ui().Messages().front().caption, QStringLiteral("ERROR!"));
      }
      // The whole report must equal the abandoned text, so no lines from an earlier compile or
      // translation may remain in it.
      const QString report = translate ? TranslationReport() : ConditioningReport();
      EXPECT_EQ(report, LoadText(translate ? kTranslateAbandoned : kCompileAbandoned)) << c.what;
      EXPECT_EQ(view_->PromDoc(), nullptr) << c.what;
      if (!c.folder) {
        EXPECT_FALSE(QFile::exists(image)) << c.what;
      }
      // Clears the folder that stood in for the image. Left in place, it would make the set-up
      // compile of the suspect case fail. Where the file has already gone this does nothing.
      QDir(image).removeRecursively();
      view_->CloseSource();
    }
  }
}

TEST_F(BuildStepsTest, TranslationWithWarningsKeepsItsImageAndWithErrorsLosesIt) {
  Load(BuildCase::TranslationWarning);
  // The return code tells warnings (2) from errors (1), while the failed flag is set for errors
  // only: 2 goes with 0 here, and 1 with 1 below.
  EXPECT_EQ(view_->Translate(QStringLiteral("Warning")), 2);
  EXPECT_EQ(view_->LastTranslationFailed(), 0) << TranslationReport().toStdString();
  EXPECT_NE(view_->PromDoc(), nullptr);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Warning.QBN"))));
  view_->CloseSource();

  Load(BuildCase::TranslationError);
  // The image just built is copied under the second name, so the translation starts from a
  // readable image and the last check proves a deletion, not a file that never existed.
  ASSERT_TRUE(
      QFile::copy(DataFile(QStringLiteral("Warning.QBN")), DataFile(QStringLiteral("Translation.QBN"))));
  EXPECT_EQ(view_->Translate(QStringLiteral("Translation")), 1);
  EXPECT_EQ(view_->LastTranslationFailed(), 1);
  EXPECT_EQ(view_->PromDoc(), nullptr);
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Translation.QBN"))));
}

TEST_F(BuildStepsTest, ACompileWithErrorsLosesTheImageAndItsFile) {
  Load(BuildCase::ConditioningError);
  // Eight zero bytes give the failed compile a file to delete. The operand error in the report
  // shows that the compile got as far as the conditioning itself.
  WriteFile(DataFile(QStringLiteral("Conditioning.QBN")), QByteArray(8, '\0'));
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Conditioning"), true), 1);
  EXPECT_EQ(view_->LastCompileResult(), 1);
  EXPECT_EQ(view_->PromDoc(), nullptr);
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Conditioning.QBN"))));
  EXPECT_TRUE(ConditioningReport().contains(QStringLiteral("Unknown operand A")));
}

TEST_F(BuildStepsTest, TheImageGoesToTheEmulatorFileWhileAnEmulatorBuildRuns) {
  Load(BuildCase::Clean);
  g_bEmulatorBuild = true;
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QSM"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
}

TEST_F(BuildStepsTest, APelkoImageIsPackedWithItsSourceAndAFailedBuildDeletesThatPackage) {
  Load(BuildCase::Clean);
  // Set in memory after the load, so the case file on disk keeps its own hardware. This value
  // sends the image into a .QZP package.
  CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
  const QString package = DataFile(QStringLiteral("Clean.QZP"));
  ASSERT_TRUE(QFile::exists(package));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QSB"))));
  {
    // The package is opened only to look inside, then closed unsaved and released at the end of
    // the block, before the next compile needs the same file.
    auto zip = DotQZPFile::OpenOrCreate(package, false);
    ASSERT_TRUE(zip);
    EXPECT_TRUE(QFile::exists(zip->GetPromImageFilename()));
    zip->CloseWithoutSave();
  }
  // Replaces page 1 in memory with conditioning that does not compile, so the same configuration
  // that has just built now fails with 1.
  CDConditioning::GetInstance()->SetPage(1, QStringLiteral("A OR B = C"));
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 1);
  EXPECT_FALSE(QFile::exists(package));
}

// The package is the only lasting copy of a configuration read from it: a
// failed build must not delete it (as written, the image file of a Pelko
// configuration, which is its package, went whatever the source was).
TEST_F(BuildStepsTest, AFailedBuildKeepsThePackageTheConfigurationWasReadFrom) {
  Load(BuildCase::Clean);
  CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
  ASSERT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
  view_->DeletePromDoc();
  view_->CloseSource();
  const QString package = DataFile(QStringLiteral("Clean.QZP"));
  const QByteArray before = ReadFile(package);

  // Loading the package instead of the .QSD makes it the configuration's source. That is the one
  // difference from the test above, where the failed build deletes the package.
  ASSERT_EQ(view_->LoadSource(package, false), CJyxView::kLoaded);
  CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
  CDConditioning::GetInstance()->SetPage(1, QStringLiteral("A OR B = C"));
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 1);
  EXPECT_EQ(ReadFile(package), before);
  view_->CloseSource();
}

// A configuration read from its package builds into that package from
// memory: whenever the folder is flushed during the build it holds what it
// held before, with no image, record or temporary file beside the package
// (a kill at any moment leaves nothing there), and the package reopened
// holds the new image with the record that vouches for it.
TEST_F(BuildStepsTest, ABuildOfAPackagedConfigurationLeavesNothingBesideThePackage) {
  Load(BuildCase::Clean);
  CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
  ASSERT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
  view_->DeletePromDoc();
  view_->CloseSource();
  const QString package = DataFile(QStringLiteral("Clean.QZP"));
  const QDir folder(QFileInfo(package).absolutePath());
  const auto held = [&folder] {
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  const QStringList before = held();
  ASSERT_TRUE(before.contains(QStringLiteral("Clean.QZP")));

  ASSERT_EQ(view_->LoadSource(package, false), CJyxView::kLoaded);
  CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
  std::vector<QStringList> atFlushes;
  // Stands in for the real flush and returns 0 for success. It lists the folder at that moment but
  // leaves the comparing until the build is over.
  FolderFlush::SetSyncFunction([&](const QString& flushed, int) {
    if (QDir(flushed) == folder) atFlushes.push_back(held());
    return 0;
  });
  const int result = view_->StartCompile(QStringLiteral("Clean"), true);
  // Removed before the first assertion that could leave the test, because the function holds
  // references to local variables.
  FolderFlush::SetSyncFunction({});
  ASSERT_EQ(result, 0);
  // With no flush recorded, the loop below would check nothing and still pass.
  EXPECT_FALSE(atFlushes.empty()) << "the package is put in place by a rename";
  for (const QStringList& names : atFlushes) EXPECT_EQ(names, before);
  EXPECT_EQ(held(), before);
  // Taken while the built image is still in memory, to compare with the one read back from the
  // package.
  const std::uint32_t built = view_->PromDoc()->StoredChecksum();
  view_->DeletePromDoc();
  view_->CloseSource();

  auto zip = DotQZPFile::OpenOrCreate(package, false);
  ASSERT_TRUE(zip);
  CIPromDoc reopened;
  ASSERT_EQ(reopened.Load(zip->GetPromImageFilename()), 0);
  EXPECT_EQ(reopened.StoredChecksum(), built);
  EXPECT_TRUE(ImageRecord::Read(zip->GetPromImageFilename()).has_value());
  zip->CloseWithoutSave();
}

TEST_F(BuildStepsTest, ACleanBuildOfChangedDataMakesANewPromIssueDueFromTheSafetyFirmware) {
  struct Case {
    const char* what;
    bool translate;
    const char* firmware;
    bool emulator;
    bool due;
    bool changedAfter;
  };
  const Case cases[] = {
      {"compile, 47514 ISS 1", false, "47514 ISS 1", false, true, false},
      {"compile, KX512", false, "KX512 ISS 25", false, false, false},
      {"compile, emulator build", false, "47514 ISS 1", true, true, true},
      {"translation, 47514 ISS 1", true, "47514 ISS 1", false, true, false},
      {"translation, KX512", true, "KX512 ISS 25", false, false, false},
      {"translation, emulator build", true, "47514 ISS 1", true, true, true},
  };
  for (const Case& c : cases) {
    Load(BuildCase::TranslationWarning);
    CDConfigGeneral::GetPointer()->SetConType(QString::fromLatin1(c.firmware));
    // This flag is static and outlives a configuration. Without the reset, the true left by the
    // first row would fail the KX512 row after it.
    CDConfigGeneral::SetRebuiltAfterChange(false);
    g_bEmulatorBuild = c.emulator;
    // A reference to the global that belongs to the step: conditioning for a compile,
    // configuration data for a translation. In the table, a normal build clears it even when no
    // issue is due, as with KX512, while an emulator build makes the issue due and leaves it set.
    bool& changed = c.translate ? g_bConfigDataChanged : g_bConditioningChanged;
    changed = true;
    const int result = c.translate ? view_->Translate(QStringLiteral("Warning"))
                                   : view_->StartCompile(QStringLiteral("Warning"), true);
    // Only 1 means errors. The translation of this case gives 2 for its warnings and still counts
    // as a build.
    EXPECT_NE(result, 1) << c.what;
    EXPECT_EQ(CDConfigGeneral::IsRebuiltAfterChange(), c.due) << c.what;
    EXPECT_EQ(changed, c.changedAfter) << c.what;
    g_bEmulatorBuild = false;
    changed = false;
    view_->DeletePromDoc();
    view_->CloseSource();
  }
  // A build with errors leaves the flags as they were.
  Load(BuildCase::ConditioningError);
  CDConfigGeneral::GetPointer()->SetConType(QStringLiteral("47514 ISS 1"));
  CDConfigGeneral::SetRebuiltAfterChange(false);
  g_bConditioningChanged = true;
  // The two flags start with opposite values, false and true, so a failed build that set the one
  // or cleared the other would be noticed.
  EXPECT_EQ(view_->StartCompile(QStringLiteral("Conditioning"), true), 1);
  EXPECT_FALSE(CDConfigGeneral::IsRebuiltAfterChange());
  EXPECT_TRUE(g_bConditioningChanged);
  // A global outlives the test, so it is put back for the tests that follow.
  g_bConditioningChanged = false;
}

/*
 * Exercises DotQZPFile, a zip package holding a source file and a PROM image, and the ZipFile
 * checks beneath it. Opening unpacks the members into a temporary folder, which lasts until the
 * package is closed or released; creating gathers files through Compress and puts the package in
 * place on Close or release. Archives with unusual contents are built with libzip directly, since
 * DotQZPFile would not write them. The fixture points TMPDIR at a folder of its own, so the tests
 * can list both what is left there and what stands beside the package.
 */
#include <gtest/gtest.h>
#include <zip.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

#include "foundation/DotQZPFile.h"

namespace {

// Replaces whatever the file held. The bytes are written as given, without newline translation.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with an empty array would not tell
// a missing file from an empty one.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A member of a hand-made archive; a link when linkTarget is set.
struct Member {
  QByteArray name;
  QByteArray content;
  // The content is then the path the link points to, which is how a zip archive keeps a symbolic
  // link.
  bool link = false;
  bool stored = false;  // not compressed, so its bytes can be found in the archive
};

// Writes an archive with libzip directly, names exactly as given.
void MakeArchive(const QString& path, const std::vector<Member>& members) {
  int error = 0;
  // ZIP_TRUNCATE starts from an empty archive even when the file already exists.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Member& m : members) {
    // The final 0 leaves ownership of the bytes here. libzip reads them only in zip_close, so the
    // members must live until then.
    zip_source_t* source = zip_source_buffer(archive, m.content.constData(), m.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, m.name.constData(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << m.name.constData();
    // The upper 16 bits of the attributes hold the Unix file mode, and 0120777 is a symbolic link
    // with full permissions.
    if (m.link) zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    if (m.stored) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
  }
  // This is where the archive is actually written; the calls above only queue the changes.
  ASSERT_EQ(zip_close(archive), 0);
}

// Every test gets its own folder for packages and its own temporary folder,
// so that what a package leaves behind can be seen.
class DotQZPFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Remembered separately because qgetenv gives an empty array both for an unset variable and
    // for an empty one, and TearDown must restore the right case.
    hadTemp_ = qEnvironmentVariableIsSet("TMPDIR");
    oldTemp_ = qgetenv("TMPDIR");
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(temp_.isValid());
    // Qt takes its temporary folder from TMPDIR on Unix. folder_ and temp_ were made before this
    // line, so they lie in the original one.
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
  }
  void TearDown() override {
    if (hadTemp_)
      qputenv("TMPDIR", oldTemp_);
    else
      qunsetenv("TMPDIR");
  }

  QString Path(const QString& name) const { return folder_.filePath(name); }
  // Lists files and hidden entries as well as folders, so that a stray file also counts as
  // something left behind.
  QStringList TemporaryFolders() const {
    return QDir(temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QStringList PackageFolderEntries() const {
    return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // A package holding a source file and a PROM image.
  QString MakeSitePackage(const QString& name) {
    const QString path = Path(name);
    // The length 3 is needed because the image starts with a zero byte, which would end an
    // ordinary string at once.
    MakeArchive(path, {{"Site.QSD", "[ConfigGeneral]\r\n"}, {"Site.QSB", QByteArray("\x00\x01\x02", 3)}});
    return path;
  }

  QTemporaryDir folder_;
  QTemporaryDir temp_;
  bool hadTemp_ = false;
  QByteArray oldTemp_;
};

TEST_F(DotQZPFileTest, OnlyExistingFilesEndingInTheQzpExtensionOpen) {
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {"x.qzp", true}, {"X.QZP", true}, {"x.Qzp", true}, {"x.zip", false}, {"x.QSD", false}};
  for (const Case& c : cases) {
    // The content is a good package each time, so only the file name can decide whether it opens.
    const QString path = MakeSitePackage(QLatin1String(c.name));
    const auto package = DotQZPFile::OpenOrCreate(path, false);
    EXPECT_EQ(package != nullptr, c.opens) << c.name;
  }
  EXPECT_EQ(DotQZPFile::OpenOrCreate(Path(QStringLiteral("missing.QZP")), false), nullptr);
  // A folder with the right ending must be refused just as a missing file is.
  QDir().mkdir(Path(QStringLiteral("folder.QZP")));
  EXPECT_EQ(DotQZPFile::OpenOrCreate(Path(QStringLiteral("folder.QZP")), false), nullptr);
}

TEST_F(DotQZPFileTest, OpeningUnpacksBothMembersIntoAFreshFolderAndChangesNothing) {
  const QString path = MakeSitePackage(QStringLiteral("Site.QZP"));
  // A neighbour with the package's base name and the ending .zip, which must come through
  // untouched.
  WriteBytes(Path(QStringLiteral("Site.zip")), "the user's own zip");
  const QByteArray before = ReadBytes(path);

  auto package = DotQZPFile::OpenOrCreate(path, false);
  ASSERT_NE(package, nullptr);
  const QString source = package->GetSourceFilename();
  const QString image = package->GetPromImageFilename();
  const QString unpacked = QFileInfo(source).absolutePath();
  // Both names must lead to the same folder, because one unpacking serves the two calls.
  EXPECT_EQ(QFileInfo(image).absolutePath(), unpacked);
  EXPECT_TRUE(unpacked.startsWith(temp_.path()));
  EXPECT_EQ(QDir(unpacked).entryList(QDir::Files, QDir::Name), (QStringList{"Site.QSB", "Site.QSD"}));
  EXPECT_EQ(ReadBytes(source), QByteArray("[ConfigGeneral]\r\n"));
  EXPECT_EQ(ReadBytes(image), QByteArray("\x00\x01\x02", 3));

  package->CloseWithoutSave();
  // Closing removes the unpacked folder at once, without waiting for the release. After that no
  // file name can be asked for.
  EXPECT_FALSE(QFileInfo::exists(unpacked));
  EXPECT_THROW(package->GetSourceFilename(), std::runtime_error);
  package.reset();

  // Compared after the release, so that anything the destructor might write is covered too.
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("Site.zip"))), QByteArray("the user's own zip"));
  EXPECT_EQ(PackageFolderEntries(), (QStringList{"Site.QZP", "Site.zip"}));
}

TEST_F(DotQZPFileTest, MemberExtensionsMatchWithoutRegardToCase) {
  const QString path = Path(QStringLiteral("lower.qzp"));
  MakeArchive(path, {{"junction.qsd", "text"}, {"junction.qsb", "image"}});
  auto package = DotQZPFile::OpenOrCreate(path, false);
  ASSERT_NE(package, nullptr);
  // The extension is matched without regard to case, but the unpacked file keeps its name as it
  // stood in the archive.
  EXPECT_EQ(QFileInfo(package->GetSourceFilename()).fileName(), QStringLiteral("junction.qsd"));
  EXPECT_EQ(QFileInfo(package->GetPromImageFilename()).fileName(), QStringLiteral("junction.qsb"));
}

TEST_F(DotQZPFileTest, AnEmptyPackageUnpacksToAnEmptyFolderWithoutASourceFile) {
  const QString path = Path(QStringLiteral("Empty.QZP"));
  // An archive without members is still a valid one, so the package opens and only the request for
  // a source file fails.
  WriteBytes(path, ZipFile::EmptyArchive());
  auto package = DotQZPFile::OpenOrCreate(path, false);
  ASSERT_NE(package, nullptr);
  ASSERT_EQ(TemporaryFolders().size(), 1);
  EXPECT_TRUE(QDir(temp_.filePath(TemporaryFolders().first())).isEmpty());
  // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as well.
  try {
    package->GetSourceFilename();
    ADD_FAILURE() << "no source file, yet a name came back";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "DotQZPFile::GetFilename() - ::FindFirstFile() failed!");
  }
  package->CloseWithoutSave();
  EXPECT_TRUE(TemporaryFolders().isEmpty());
}

TEST_F(DotQZPFileTest, AFailedUnpackRaisesAndLeavesNoFolderBehind) {
  // A stored member whose bytes no longer match its checksum.
  const QString corrupt = Path(QStringLiteral("Corrupt.QZP"));
  // Stored without compression, so the text stands in the archive byte for byte and can be found
  // and altered.
  MakeArchive(corrupt, {{"Site.QSD", "CONTENT-OF-THE-SOURCE-FILE", false, true}});
  QByteArray bytes = ReadBytes(corrupt);
  const qsizetype at = bytes.indexOf("CONTENT");
  ASSERT_GE(at, 0);
  // One byte changes and the length does not. The archive's structure stays readable, and the
  // fault appears only when the member is unpacked and its checksum compared.
  bytes[at] = 'X';
  WriteBytes(corrupt, bytes);
  const QString notZip = Path(QStringLiteral("NotZip.QZP"));
  WriteBytes(notZip, "this is not a zip archive at all, just text");

  struct Case {
    QString path;
    const char* error;
  };
  // The two messages show where the opening stopped: the first archive fails while unpacking, the
  // second is not recognised as a zip at all.
  const Case cases[] = {
      {corrupt, "DotQZPFile::DotQZPFile() - ZipFile::UncompressAllTo() failed!"},
      {notZip, "ZipFile::ZipFile() - IShellDispatch::NameSpace() failed!"},
  };
  for (const Case& c : cases) {
    try {
      DotQZPFile::OpenOrCreate(c.path, false);
      ADD_FAILURE() << c.path.toStdString() << " opened";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
    // The folder must be gone although OpenOrCreate threw and gave the caller no object to close.
    EXPECT_TRUE(TemporaryFolders().isEmpty()) << TemporaryFolders().join(' ').toStdString();
  }
}

// Names from the archive never reach outside the unpack folder.
TEST_F(DotQZPFileTest, MembersLandInsideTheFolderByTheirBaseNamesAndLinksAreNotMade) {
  // A place outside the unpack folder that the absolute name and the link both point to, so
  // anything written through them would show here.
  QTemporaryDir outside(folder_.filePath(QStringLiteral("outside-XXXXXX")));
  const QByteArray absolute = QFile::encodeName(outside.filePath(QStringLiteral("absolute.QSB")));
  const QString path = Path(QStringLiteral("Hostile.QZP"));
  // Each name is cut to its last part, with backslashes counted as separators too:
  // "sub\dir\windows.txt" becomes "windows.txt". The first escape.QSD wins over the later one, and
  // the folder entry, the link and ".." produce nothing.
  MakeArchive(path, {
                        {"../escape.QSD", "up"},
                        {absolute, "absolute"},
                        {"sub\\dir\\windows.txt", "backslashes"},
                        {"deep/er/nested.txt", "nested"},
                        {"folder/", ""},
                        {"link.QSD", QFile::encodeName(outside.filePath(QStringLiteral("target"))), true},
                        {"other/escape.QSD", "second of that name"},
                        {"..", "dots"},
                    });
  auto package = DotQZPFile::OpenOrCreate(path, false);
  ASSERT_NE(package, nullptr);
  const QString unpacked = QFileInfo(package->GetSourceFilename()).absolutePath();
  // QDir::System makes the listing include links whose target does not exist, so the link would be
  // seen if it had been made.
  EXPECT_EQ(QDir(unpacked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
            (QStringList{"absolute.QSB", "escape.QSD", "nested.txt", "windows.txt"}));
  EXPECT_EQ(ReadBytes(unpacked + QStringLiteral("/escape.QSD")), QByteArray("up"));
  EXPECT_EQ(ReadBytes(unpacked + QStringLiteral("/absolute.QSB")), QByteArray("absolute"));
  EXPECT_EQ(package->GetSourceFilename(), unpacked + QStringLiteral("/escape.QSD"));
  EXPECT_TRUE(QDir(outside.path()).isEmpty());
  EXPECT_EQ(TemporaryFolders().size(), 1);
  // This is where "../escape.QSD" would lead from an unpack folder that lies directly in the
  // temporary folder.
  EXPECT_FALSE(QFileInfo::exists(temp_.filePath(QStringLiteral("escape.QSD"))));
}

TEST_F(DotQZPFileTest, APackageMadeWithoutMembersIsTheEmptyArchive) {
  const QString path = Path(QStringLiteral("New.QZP"));
  // Released without Compress or Close, which is enough to write the package.
  DotQZPFile::OpenOrCreate(path, true).reset();
  // Four signature bytes and 18 zeros make the 22-byte record that ends a zip file, here with no
  // entries before it.
  const QByteArray expected = QByteArray::fromHex("504B0506") + QByteArray(18, '\0');
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(PackageFolderEntries(), QStringList{"New.QZP"});
}

TEST_F(DotQZPFileTest, APackageWithTwoMembersIsAStandardZipHoldingBoth) {
  WriteBytes(Path(QStringLiteral("Site.QSD")), "[ConfigGeneral]\r\nCompatibilityNo:14\r\n");
  WriteBytes(Path(QStringLiteral("Site.QSB")), QByteArray(4096, '\x5A'));
  const QString path = Path(QStringLiteral("Site.QZP"));
  auto package = DotQZPFile::OpenOrCreate(path, true);
  // Members are added by the path of a loose file; ItemCount below counts those accepted so far.
  EXPECT_TRUE(package->Compress(Path(QStringLiteral("Site.QSD"))));
  EXPECT_TRUE(package->Compress(Path(QStringLiteral("Site.QSB"))));
  EXPECT_EQ(package->ItemCount(), 2);
  // Compress must therefore have taken in the content by the time it returns. Reading the file
  // only at Close would find nothing.
  QFile::remove(Path(QStringLiteral("Site.QSB")));  // the writer deletes the loose image before the release
  EXPECT_TRUE(package->Close());
  package.reset();

  QProcess unzip;
  // The listing comes from a separate program, so the package is checked against another reader
  // and not just against the code that wrote it.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
  ASSERT_TRUE(unzip.waitForFinished(10000));
  EXPECT_EQ(unzip.exitCode(), 0);
  const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
  EXPECT_TRUE(listing.contains(QStringLiteral("Site.QSD"))) << listing.toStdString();
  EXPECT_TRUE(listing.contains(QStringLiteral("Site.QSB"))) << listing.toStdString();
  EXPECT_TRUE(listing.contains(QStringLiteral("2 files"))) << listing.toStdString();

  auto reopened = DotQZPFile::OpenOrCreate(path, false);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(ReadBytes(reopened->GetPromImageFilename()), QByteArray(4096, '\x5A'));
  EXPECT_EQ(ReadBytes(reopened->GetSourceFilename()),
            QByteArray("[ConfigGeneral]\r\nCompatibilityNo:14\r\n"));
  // No working file is left beside the package. Site.QSB is absent because the test removed it
  // above.
  EXPECT_EQ(PackageFolderEntries(), (QStringList{"Site.QSD", "Site.QZP"}));
}

TEST_F(DotQZPFileTest, WritingAPackageLeavesAUsersZipOfTheSameNameAlone) {
  // A working copy written under the name Site.zip would overwrite this file.
  WriteBytes(Path(QStringLiteral("Site.zip")), "the user's own zip");
  WriteBytes(Path(QStringLiteral("Site.QSD")), "source");
  auto package = DotQZPFile::OpenOrCreate(Path(QStringLiteral("Site.QZP")), true);
  // Close is not called here, so the reset that follows has to finish the package by itself.
  EXPECT_TRUE(package->Compress(Path(QStringLiteral("Site.QSD"))));
  package.reset();
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("Site.zip"))), QByteArray("the user's own zip"));
  EXPECT_EQ(PackageFolderEntries(), (QStringList{"Site.QSD", "Site.QZP", "Site.zip"}));
}

// One refused member spoils the whole package: although New.QSD was accepted, nothing is put in
// place and the earlier package stays byte for byte.
TEST_F(DotQZPFileTest, AFailedWriteKeepsTheOldPackage) {
  const QString path = MakeSitePackage(QStringLiteral("Site.QZP"));
  const QByteArray old = ReadBytes(path);
  WriteBytes(Path(QStringLiteral("New.QSD")), "new source");

  // Closed by the writer, and let go without closing.
  for (const bool closeFirst : {true, false}) {
    auto package = DotQZPFile::OpenOrCreate(path, true);
    // Opening for creation must leave the target alone. The new package may take its place only
    // once it is complete.
    EXPECT_EQ(ReadBytes(path), old) << "the old package is still there while the new one is written";
    EXPECT_TRUE(package->Compress(Path(QStringLiteral("New.QSD"))));
    EXPECT_FALSE(package->Compress(Path(QStringLiteral("Missing.QSB"))));
    if (closeFirst) {
      // Close reports the earlier failure to the writer. In the second round nobody asks, and the
      // release must discard the package just the same.
      EXPECT_FALSE(package->Close());
    }
    package.reset();
    EXPECT_EQ(ReadBytes(path), old) << closeFirst;
    // The unfinished package must not remain under another name either.
    EXPECT_EQ(PackageFolderEntries(), (QStringList{"New.QSD", "Site.QZP"})) << closeFirst;
  }
}

TEST_F(DotQZPFileTest, AddingAMemberOfANameAlreadyHeldFails) {
  WriteBytes(Path(QStringLiteral("Site.QSD")), "source");
  auto package = DotQZPFile::OpenOrCreate(Path(QStringLiteral("Site.QZP")), true);
  EXPECT_TRUE(package->Compress(Path(QStringLiteral("Site.QSD"))));
  // The second add is refused instead of replacing the first or storing the name twice, and it
  // counts as a failure of the whole package.
  EXPECT_FALSE(package->Compress(Path(QStringLiteral("Site.QSD"))));
  EXPECT_FALSE(package->Close());
  // There was no earlier package here, so a failed one leaves no file at all.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Site.QZP"))));
}

}  // namespace

// A reader judges an unpacked member's age by its time: each member keeps the
// time its file was last written before it was packed, not the time of unpacking.
TEST_F(DotQZPFileTest, UnpackedMembersKeepTheTimeTheirFilesWereWrittenBeforePacking) {
  const QString image = Path(QStringLiteral("Site.QSB"));
  WriteBytes(image, "image");
  // Three days back is far from the time of packing and unpacking, so the two cannot be confused.
  const QDateTime written = QDateTime::currentDateTime().addDays(-3);
  {
    QFile file(image);
    // ReadWrite keeps the content, where WriteOnly would empty the file. setFileTime needs the
    // file to be open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
  }
  {
    auto package = DotQZPFile::OpenOrCreate(Path(QStringLiteral("Site.QZP")), true);
    ASSERT_NE(package, nullptr);
    ASSERT_TRUE(package->Compress(image));
    ASSERT_TRUE(package->Close());
  }
  auto package = DotQZPFile::OpenOrCreate(Path(QStringLiteral("Site.QZP")), false);
  ASSERT_NE(package, nullptr);
  // Zip archives keep times to two seconds.
  const qint64 kept = QFileInfo(package->GetPromImageFilename()).lastModified().secsTo(written);
  // Had the time of unpacking been used, the difference would be about 259200 seconds, three days,
  // instead of at most 2.
  EXPECT_LE(std::abs(kept), 2) << kept;
  package->CloseWithoutSave();
}

namespace {

TEST_F(DotQZPFileTest, APackageThatCannotServeSaysWhichCauseHolds) {
  const QString good = MakeSitePackage(QStringLiteral("Good.QZP"));
  const QString empty = Path(QStringLiteral("Empty.QZP"));
  // A file of no bytes is reported as empty and not as something other than a zip.
  WriteBytes(empty, QByteArray());
  const QString notZip = Path(QStringLiteral("NotZip.QZP"));
  WriteBytes(notZip, "this is not a zip archive at all, just text");
  const QString cut = Path(QStringLiteral("Cut.QZP"));
  const QByteArray whole = ReadBytes(good);
  // Half of a good archive still begins like a zip but has lost the directory at its end, so the
  // answer is damaged rather than not a zip.
  WriteBytes(cut, whole.left(whole.size() / 2));
  const QString corrupt = Path(QStringLiteral("Corrupt.QZP"));
  MakeArchive(corrupt, {{"Site.QSD", "CONTENT-OF-THE-SOURCE-FILE", false, true}});
  QByteArray bytes = ReadBytes(corrupt);
  bytes[bytes.indexOf("CONTENT")] = 'X';
  WriteBytes(corrupt, bytes);
  const QString noSource = Path(QStringLiteral("NoSource.QZP"));
  // The archive itself is sound; it lacks the QSD member that Diagnose is asked for below.
  MakeArchive(noSource, {{"Site.QSB", "image"}});
  const QString link = Path(QStringLiteral("Link.QZP"));
  // The member has the right name but is a link, which is refused by its kind, whatever it points
  // to.
  MakeArchive(link, {{"Site.QSD", "/etc/passwd", true}});
  const QString large = Path(QStringLiteral("Large.QZP"));
  // 65 MiB of spaces compress to a small file, so the refusal must rest on the unpacked size and
  // not on the size of the archive.
  MakeArchive(large, {{"Site.QSD", QByteArray(65 * 1024 * 1024, ' ')}});

  // The last field is the member name Diagnose is expected to hand back. It is filled for the two
  // causes that concern one member's kind or size and stays empty for the others.
  const struct {
    QString path;
    ZipFile::Problem problem;
    const char* member;
  } cases[] = {
      {good, ZipFile::kUsable, ""},
      {empty, ZipFile::kEmptyFile, ""},
      {notZip, ZipFile::kNotZip, ""},
      {cut, ZipFile::kDamaged, ""},
      {corrupt, ZipFile::kDamaged, ""},
      {noSource, ZipFile::kNoMember, ""},
      {link, ZipFile::kUnsafeMember, "Site.QSD"},
      {large, ZipFile::kTooLarge, "Site.QSD"},
  };
  for (const auto& c : cases) {
    // A new string for each case, so a name from an earlier one cannot be taken for this one's
    // answer.
    QString member;
    EXPECT_EQ(ZipFile::Diagnose(c.path, QStringLiteral("QSD"), member), c.problem) << c.path.toStdString();
    EXPECT_EQ(member, QLatin1String(c.member)) << c.path.toStdString();
  }
}

}  // namespace

namespace {

// The id of a process that has ended: a child started and waited for.
qint64 EndedProcessId() {
  QProcess child;
  child.start(QStringLiteral("true"), {});
  child.waitForFinished();
  // QProcess reports 0 once no process is running. The number used then lies above 4194304, the
  // highest limit Linux allows for process ids.
  return child.processId() > 0 ? child.processId() : 999999999;
}

}  // namespace

TEST_F(DotQZPFileTest, TheUnpackedFolderIsNamedWithTheProcessId) {
  auto package = DotQZPFile::OpenOrCreate(MakeSitePackage(QStringLiteral("Site.QZP")), false);
  ASSERT_NE(package, nullptr);
  // The folder's own name without its path, since the prefix describes the name only.
  const QString unpacked = QFileInfo(package->GetSourceFilename()).absoluteDir().dirName();
  EXPECT_TRUE(unpacked.startsWith(DotQZPFile::TemporaryFolderPrefix(QCoreApplication::applicationPid())))
      << unpacked.toStdString();
  // A running program's own folder is never taken by the start-up clean-up.
  EXPECT_EQ(DotQZPFile::RemoveFoldersOfEndedProcesses(), 0);
  // The source file must still be there after the clean-up, not merely be left out of its count.
  EXPECT_TRUE(QFileInfo::exists(package->GetSourceFilename()));
}

TEST_F(DotQZPFileTest, FoldersOfEndedProcessesGoAndNothingTheyLinkToFollows) {
  const QDir temp(temp_.path());
  // The two prefixes differ only in the process id, which is what the clean-up has to go by.
  const QString ended = DotQZPFile::TemporaryFolderPrefix(EndedProcessId());
  const QString ownRunning = DotQZPFile::TemporaryFolderPrefix(QCoreApplication::applicationPid());
  // What a killed program left: a folder with copies of a configuration, and a link
  // inside it to a folder of the engineer's that must not be emptied.
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Engineer"))));
  WriteBytes(Path(QStringLiteral("Engineer/Site.QSD")), "keep");
  ASSERT_TRUE(temp.mkpath(ended + QStringLiteral("a1B2c3")));
  // A file inside makes the folder non-empty, so its removal has to take the content along.
  WriteBytes(temp.filePath(ended + QStringLiteral("a1B2c3/Site.QSD")), "copy");
  ASSERT_TRUE(
      QFile::link(Path(QStringLiteral("Engineer")), temp.filePath(ended + QStringLiteral("a1B2c3/link"))));
  // A link named as such a folder is not a folder of ours: neither it nor its target goes.
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("Engineer")), temp.filePath(ended + QStringLiteral("zzzzzz"))));
  // A running program's folder, and folders of other names, stay.
  ASSERT_TRUE(temp.mkpath(ownRunning + QStringLiteral("qwerty")));
  // This name carries no process id, so it cannot be tied to an ended process.
  ASSERT_TRUE(temp.mkpath(QStringLiteral("JyxVorn-abcdef")));
  // The right prefix, but followed by eleven characters instead of the six in the folder that is
  // removed.
  ASSERT_TRUE(temp.mkpath(ended + QStringLiteral("toolongname")));
  // Skips the first eight characters, the length of "JyxVorn-", and puts another beginning before
  // the same process id.
  ASSERT_TRUE(temp.mkpath(QStringLiteral("Other-") + ended.mid(8) + QStringLiteral("abcdef")));

  // Only the folder ending in a1B2c3 meets every condition, and the return value counts the
  // folders removed.
  EXPECT_EQ(DotQZPFile::RemoveFoldersOfEndedProcesses(), 1);

  QStringList left = TemporaryFolders();
  // Both lists are sorted in the same way before comparing, since the order of a directory listing
  // is not the point here.
  left.sort();
  QStringList expected{ended + QStringLiteral("zzzzzz"), ownRunning + QStringLiteral("qwerty"),
                       QStringLiteral("JyxVorn-abcdef"), ended + QStringLiteral("toolongname"),
                       QStringLiteral("Other-") + ended.mid(8) + QStringLiteral("abcdef")};
  expected.sort();
  EXPECT_EQ(left, expected);
  // The link inside the removed folder led to this file, so its survival shows that the link was
  // deleted and not followed.
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("Engineer/Site.QSD"))), QByteArray("keep"));
}

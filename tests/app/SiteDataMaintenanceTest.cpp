/*
 * Drives the Archive, Recover, Delete and Issue History commands through the frame's command
 * dispatch and checks both the messages shown and the files left on disk. A test lays out files
 * with chosen change times, queues the typed date, the chosen files and the answers, and only then
 * runs the command, since the command takes its answers from that queue in the order it asks. The
 * recorded messages and dialogs are then read back by position or by string id, and tests that run
 * more than one command clear the record in between. The folders, the date asker and the file
 * copier are settings shared by the whole program, so the fixture sets the folders before each
 * test and resets the asker and the copier after it. Separate tests call the date reader and the
 * whole-file copy directly.
 */
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileDevice>
#include <functional>

#include "FileCommandsTestSupport.h"
#include "app/SiteDataMaintenance.h"
#include "datamodel/NameReason.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/TextForm.h"
#include "prom/ImageRecord.h"
#include "support/ConfigurationNameCases.h"

namespace {

// The shell with a data folder and an archive folder of the test's own. The
// sample configurations lie in the test folder, outside both.
class SiteDataMaintenanceTest : public FileCommandsTest {
 protected:
  // Both folders are made before their paths go into the tool options. The paths are stored with a
  // closing slash, and the messages show them that way, so the expected texts add "/" after the
  // folder too.
  void SetUp() override {
    FileCommandsTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QDir().mkpath(ArchiveFolder()));
    CDToolOptions::GetInstance()->SetDataPath(DataFolder() + QLatin1Char('/'));
    CDToolOptions::GetInstance()->SetArchivePath(ArchiveFolder() + QLatin1Char('/'));
  }
  void TearDown() override {
    // The asker and the copier are static and would outlive the test, so empty functions replace
    // them here; otherwise a date or a faulty copier set by one test would act in the next.
    SiteDataMaintenance::SetDateAsker({});
    SiteDataMaintenance::SetFileCopier({});
    // One test takes the write permission from the archive folder. It is given back before the
    // base class tears down, as files in a folder without it can't be removed by an ordinary user.
    QFile::setPermissions(ArchiveFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FileCommandsTest::TearDown();
  }
  QString DataFolder() const { return PathOf(QStringLiteral("data")); }
  QString ArchiveFolder() const { return PathOf(QStringLiteral("archive")); }
  QString InData(const QString& name) const { return DataFolder() + QLatin1Char('/') + name; }
  QString InArchive(const QString& name) const { return ArchiveFolder() + QLatin1Char('/') + name; }

  // A small file whose last change was at the given time.
  static void MakeFile(const QString& path, const QDateTime& modified, const QByteArray& bytes = "x") {
    // The path is written after the given bytes, so no two files made at different places have the
    // same content. A copy thus shows where it came from: an archived A.QSD holds "x" and its path
    // in the data folder. An existing file is emptied first. A failed ASSERT leaves only this
    // function, not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes + path.toUtf8());
    ASSERT_TRUE(file.flush());  // a later flush would stamp the time again
    // Qt sets a file time only on an open file, so this comes before the destructor closes it.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  // The hour defaults to noon, well away from midnight; tests of the cut-off day itself pass the
  // hour.
  static QDateTime At(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
  }
  static void TypeDate(const QString& text) {
    // The asker gives the same text each time it is asked, until it is replaced. The optional
    // always holds a value, so an empty text means a date box confirmed empty, which leads to the
    // choice by hand.
    SiteDataMaintenance::SetDateAsker([text] { return std::optional<QString>(text); });
  }
  bool Run(int commandId) { return frame_->RunCommandId(commandId); }
  // The texts of every message shown, in order.
  static QStringList Shown() {
    QStringList texts;
    for (const MessageRequest& message : Ui().Messages()) texts << message.text;
    return texts;
  }
};

TEST(CutOffDate, ReadsDayFirstDatesWithTheirSeparators) {
  struct Case {
    const char* text;
    QDate expected;  // null: does not read
  };
  // Day, month, year, with backslash, slash, dot or dash between them and blanks around them
  // allowed. Two-digit years turn over between 29 and 30: "15.03.29" is 2029, "15-03-30" is 1930.
  // A year of three digits, a year in front, a missing year, a trailing time and a day the
  // calendar lacks, such as 29 February 2023, all fail to read.
  const Case cases[] = {
      {"01\\02\\24", QDate(2024, 2, 1)},
      {"1\\2\\2024", QDate(2024, 2, 1)},
      {"31/12/99", QDate(1999, 12, 31)},
      {"15.03.29", QDate(2029, 3, 15)},
      {"15-03-30", QDate(1930, 3, 15)},
      {" 05\\06\\2025 ", QDate(2025, 6, 5)},
      {"29\\02\\2024", QDate(2024, 2, 29)},
      {"29\\02\\2023", QDate()},
      {"13\\13\\24", QDate()},
      {"2024\\02\\01", QDate()},
      {"01\\02", QDate()},
      {"01\\02\\024", QDate()},
      {"yesterday", QDate()},
      {"01\\02\\24 10:00", QDate()},
  };
  for (const Case& c : cases) {
    const std::optional<QDate> date = SiteDataMaintenance::ParseCutOffDate(QString::fromLatin1(c.text));
    SCOPED_TRACE(c.text);
    // A default QDate is invalid, so this one field says both whether the text reads and as what.
    // The ASSERT has to come before the optional is dereferenced.
    if (c.expected.isValid()) {
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(*date, c.expected);
    } else {
      EXPECT_FALSE(date.has_value());
    }
  }
}

// Archive by date from start to end: list, destination, copies, then the deletion of the
// originals. Seven old files are used so that the list needs a second line.
TEST_F(SiteDataMaintenanceTest, ArchiveByDateListsFiveNamesALineCopiesAndDeletesOnYes) {
  // The lower-case ending of the last name checks that the search takes .qsd as well as .QSD.
  const QStringList old = {"A.QSD", "B.QSD", "C.QSD", "D.QSD", "E.QSD", "F.QSD", "G.qsd"};
  // 23:00 on 31 December 2020 is one hour before the cut-off day begins, and the next file is
  // stamped at its first minute, so the pair tests the border from both sides.
  for (const QString& name : old) MakeFile(InData(name), At(2020, 12, 31, 23));
  MakeFile(InData(QStringLiteral("New.QSD")), At(2021, 1, 1, 0));  // the cut-off day itself is kept
  // Old enough, but not a configuration: the date alone must not select a file.
  MakeFile(InData(QStringLiteral("Old.txt")), At(2019, 1, 1));

  TypeDate(QStringLiteral("01\\01\\21"));
  Ui().AnswerNext(kAnswerOk);          // the list
  Ui().AnswerNext(kAnswerYes);         // the default destination
  Ui().AnswerNext(40186, kAnswerYes);  // delete the archived sites
  ASSERT_TRUE(Run(CommandId::kDataArchive));

  // Every name is followed by a comma and three blanks, except the fifth, which is followed by a
  // line break. The last name keeps its separator, hence the blanks at the end of the text.
  const QString list = QStringLiteral("Archive the following files.\n\n") + DataFolder() +
                       QStringLiteral("/\n\nA.QSD,   B.QSD,   C.QSD,   D.QSD,   E.QSD\nF.QSD,   G.qsd,   ");
  ASSERT_GE(Ui().Messages().size(), 2u);
  EXPECT_EQ(Ui().Messages()[0].text, list);
  EXPECT_EQ(Ui().Messages()[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(Ui().Messages()[1].text,
            ArchiveFolder() + QStringLiteral("/\n\nArchive to the above default destination?"));
  EXPECT_TRUE(Ui().WasShown(40223));
  for (const QString& name : old) {
    EXPECT_FALSE(QFile::exists(InData(name))) << name.toStdString();
    // The content names the data folder, which proves the archived file is the copy of the
    // original just deleted.
    EXPECT_EQ(ReadFile(InArchive(name)), "x" + InData(name).toUtf8());
  }
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("New.QSD"))));
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("Old.txt"))));
  EXPECT_FALSE(QFile::exists(InArchive(QStringLiteral("New.QSD"))));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// The typed date has three outcomes: one that can't be read ends the command, one with no older
// file says so and goes on to the choice by hand, and an empty one goes there directly.
TEST_F(SiteDataMaintenanceTest, CutOffDateDecidesBetweenListChoiceByHandAndEnd) {
  // Changed in June 2024, so the file is newer than each readable cut-off below, and none of them
  // finds anything to list.
  MakeFile(InData(QStringLiteral("Site.QSD")), At(2024, 6, 1));
  struct Case {
    const char* typed;
    bool badDate;       // 40218 and the end
    bool nothingOlder;  // 40219 before the choice by hand
  };
  const Case cases[] = {
      {"", false, false},        {"01\\01\\2020", false, true},
      {"01/01/20", false, true}, {"32\\01\\2020", true, false},
      {"1st May", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Ui().ClearRecord();
    TypeDate(QString::fromLatin1(c.typed));
    // A bad date opens no dialog, so nothing is queued for it; a choice left in the queue would be
    // taken by the next case.
    if (!c.badDate) Ui().ChooseNextFiles({});  // the choice by hand, cancelled
    ASSERT_TRUE(Run(CommandId::kDataArchive));
    EXPECT_EQ(Ui().WasShown(40218), c.badDate);
    EXPECT_EQ(Ui().WasShown(40219), c.nothingOlder);
    if (c.nothingOlder) {
      // The message repeats the date as it was typed, "01/01/20" and not a full year.
      EXPECT_TRUE(
          Ui().WasShownText(QStringLiteral("the archive date %1 specified.").arg(QLatin1String(c.typed))));
    }
    ASSERT_EQ(Ui().FileDialogs().size(), c.badDate ? 0u : 1u);
    if (!c.badDate) {
      EXPECT_EQ(Ui().FileDialogs()[0].title, QStringLiteral("Select Sites to be Archived"));
      EXPECT_EQ(Ui().FileDialogs()[0].acceptLabel, QStringLiteral("Archive"));
      EXPECT_TRUE(Ui().FileDialogs()[0].multiple);
    }
  }
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("Site.QSD"))));
}

// Sites named as engineers name them, in a data folder under a home folder
// whose name holds a ".": each is archived and recovered under its own whole
// name, and the first-dot names of other sites are left alone.
TEST_F(SiteDataMaintenanceTest, ArchiveAndRecoverKeepEverySitesWholeName) {
  // Both the folder above and the folder itself have a dot in their names, so a name cut at the
  // first dot of the whole path would go wrong here as well as one cut at the first dot of the
  // file name.
  const QString data = PathOf(QStringLiteral("j.smith/Data.d"));
  const QString archive = PathOf(QStringLiteral("j.smith/Archive.d"));
  ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(archive));
  CDToolOptions::GetInstance()->SetDataPath(data + QLatin1Char('/'));
  CDToolOptions::GetInstance()->SetArchivePath(archive + QLatin1Char('/'));
  QStringList names;
  // The cases may carry a folder in front; only the part after the last slash is used.
  for (const ConfigurationNameCase& c : kConfigurationNameCases)
    names << QString::fromUtf8(c.file).section(QLatin1Char('/'), -1);
  for (const QString& name : names) {
    const QString path = data + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(Junction(), path));
    // MakeFile writes the whole content again: the sample, the name, then the path. As the path
    // ends with the name, each file can be known by its last bytes wherever it is copied, while
    // the sample at the front still gives the issue that the overwrite question quotes.
    MakeFile(path, At(2020, 6, 1), ReadFile(Junction()) + name.toUtf8());
  }
  // An earlier archive of one of them, and other sites under the first-dot names.
  ASSERT_TRUE(QFile::copy(Junction(), archive + QStringLiteral("/St. Johns Rd.QSD")));
  // "St" is what remains of "St. Johns Rd" when it is cut at its first dot. This file would be
  // overwritten if the archive named its copies that way.
  WriteFile(archive + QStringLiteral("/St.QSD"), "another site");
  WriteFile(archive + QStringLiteral("/a.QSD"), "another site");

  TypeDate(QStringLiteral("01\\01\\21"));
  Ui().AnswerNext(kAnswerOk);          // the list
  Ui().AnswerNext(kAnswerYes);         // the default destination
  Ui().AnswerNext(kAnswerYes);         // over the earlier archive of St. Johns Rd
  Ui().AnswerNext(40186, kAnswerYes);  // delete the archived sites
  ASSERT_TRUE(Run(CommandId::kDataArchive));
  ASSERT_GE(Ui().Messages().size(), 3u);
  // The third message, after the list and the destination question. It must name the site in full,
  // and both issues are 1.0.1 because both files began as the same sample.
  EXPECT_TRUE(Ui().Messages()[2].text.startsWith(archive + QStringLiteral("/St. Johns Rd.QSD\n\n")))
      << Ui().Messages()[2].text.toStdString();
  EXPECT_TRUE(Ui().Messages()[2].text.endsWith(
      QStringLiteral("The Destination file issue is 1.0.1.\nThe Source file issue is 1.0.1.")));
  EXPECT_TRUE(Ui().WasShown(40223));
  for (const QString& name : names) {
    EXPECT_FALSE(QFile::exists(data + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(ReadFile(archive + QLatin1Char('/') + name).endsWith(name.toUtf8())) << name.toStdString();
  }
  EXPECT_EQ(ReadFile(archive + QStringLiteral("/St.QSD")), "another site");
  EXPECT_EQ(ReadFile(archive + QStringLiteral("/a.QSD")), "another site");

  Ui().ClearRecord();
  QStringList chosen;
  for (const QString& name : names) chosen << archive + QLatin1Char('/') + name;
  Ui().ChooseNextFiles(chosen);
  // No overwrite question follows, as the archive command has just deleted these names from the
  // data folder.
  Ui().AnswerNext(kAnswerYes);  // the default destination
  ASSERT_TRUE(Run(CommandId::kDataRecover));
  EXPECT_TRUE(Ui().WasShown(40225));
  for (const QString& name : names)
    EXPECT_TRUE(ReadFile(data + QLatin1Char('/') + name).endsWith(name.toUtf8())) << name.toStdString();
  // Recovery must not bring up a site under the shortened name either.
  EXPECT_FALSE(QFile::exists(data + QStringLiteral("/St.QSD")));
}

// A selection has a limited length. Names past the limit are left out, the user is told so before
// the list appears, and the list shows only what was taken.
TEST_F(SiteDataMaintenanceTest, ArchiveByDateTakesOnlyWhatFitsTheSelectionAndSaysSo) {
  // Twelve names of 45 characters: the folder and nine or ten of them fill 500.
  QStringList names;
  for (int i = 0; i < 12; ++i) {
    // "Junction_00_" has 12 characters and is filled with x to 41; the ending makes it 45.
    names << QStringLiteral("Junction_%1_").arg(i, 2, 10, QLatin1Char('0')).leftJustified(41, 'x') +
                 QStringLiteral(".QSD");
    MakeFile(InData(names.last()), At(2020, 1, 1));
  }
  TypeDate(QStringLiteral("01\\01\\2021"));
  Ui().AnswerNext(kAnswerOk);
  // Cancel at the destination question ends the command, so the messages are the limit, the list
  // and this question, and no file is touched.
  Ui().AnswerNext(kAnswerCancel);  // the destination question
  ASSERT_TRUE(Run(CommandId::kDataArchive));
  ASSERT_EQ(Ui().Messages().size(), 3u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 40182);
  const QString list = Ui().Messages()[1].text;
  SiteDataMaintenance::Selection fitted;
  fitted.folder = DataFolder() + QLatin1Char('/');
  for (const QString& name : names) {
    // The expected selection is built by the same rule: for a name of 45 characters, 45 + used + 2
    // must stay below 500, so it fits only while at most 452 are used. The first name that doesn't
    // fit ends the selection.
    if (name.size() + fitted.UsedLength() + 2 >= 500) break;
    fitted.names << name;
  }
  // Without this, the comparison below would also hold if all twelve names had fitted and nothing
  // had been left out.
  EXPECT_LT(fitted.names.size(), names.size());
  EXPECT_EQ(list, SiteDataMaintenance::ArchiveListText(fitted));
  for (const QString& name : names) EXPECT_TRUE(QFile::exists(InData(name)));
}

// A copy that can't be written ends the whole archive at the first file, with every original still
// in place.
TEST_F(SiteDataMaintenanceTest, ArchiveThatCannotWriteItsCopyDeletesNothing) {
  MakeFile(InData(QStringLiteral("One.QSD")), At(2020, 1, 1));
  MakeFile(InData(QStringLiteral("Two.QSD")), At(2020, 1, 1));
  // A folder the program cannot write to; the superuser writes anywhere, so it gets a folder that is gone.
  if (geteuid() == 0)
    ASSERT_TRUE(QDir(ArchiveFolder()).removeRecursively());
  else
    ASSERT_TRUE(QFile::setPermissions(ArchiveFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  TypeDate(QString());
  Ui().ChooseNextFiles({InData(QStringLiteral("One.QSD")), InData(QStringLiteral("Two.QSD"))});
  Ui().AnswerNext(kAnswerYes);
  ASSERT_TRUE(Run(CommandId::kDataArchive));

  // The failure is the last message: after it there is neither a completion nor an offer to
  // delete.
  const MessageRequest& failure = Ui().Messages().back();
  EXPECT_EQ(failure.caption, QStringLiteral("Archive Copy Failure, process will now abort."));
  // The text names the first file, so the command stopped there and did not try the second.
  EXPECT_TRUE(failure.text.startsWith(
      QStringLiteral("Copying from %1 to %2\n\n")
          .arg(InData(QStringLiteral("One.QSD")), InArchive(QStringLiteral("One.QSD")))));
  EXPECT_FALSE(Ui().WasShown(40223));
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("One.QSD"))));
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("Two.QSD"))));
  // Hidden files are listed too, so that a partial copy under a dotted temporary name would show.
  // For the superuser the folder is gone and the list is empty as well.
  EXPECT_TRUE(QDir(ArchiveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Copies are compared with their originals after copying, and one that differs keeps all
// originals, including those whose copies are whole.
TEST_F(SiteDataMaintenanceTest, ArchiveChecksEveryCopyAndDeletesNothingWhenOneDiffers) {
  const QStringList names = {"A.QSD", "B.QSD", "C.QSD"};
  for (const QString& name : names) MakeFile(InData(name), At(2020, 1, 1), "configuration ");
  // The middle copy comes out short; the last one, which alone used to be checked, is whole.
  SiteDataMaintenance::SetFileCopier([](const QString& source, const QString& destination) {
    // The real copy is made and its result returned, so the copier reports success for B.QSD
    // although only 4 bytes of it are left. Only the later comparison can notice that.
    const QString failure = CopyFileWhole(source, destination);
    if (destination.endsWith(QStringLiteral("B.QSD"))) QFile::resize(destination, 4);
    return failure;
  });
  TypeDate(QStringLiteral("01\\01\\2021"));
  Ui().AnswerNext(kAnswerOk);
  Ui().AnswerNext(kAnswerYes);
  ASSERT_TRUE(Run(CommandId::kDataArchive));
  EXPECT_EQ(Ui().Messages().back().stringId, 40234);
  EXPECT_FALSE(Ui().WasShown(40223));
  // The question about deleting must not even be asked, as deletion is offered only once all
  // copies have been found equal.
  EXPECT_FALSE(Ui().WasShown(40186));
  for (const QString& name : names) EXPECT_TRUE(QFile::exists(InData(name))) << name.toStdString();
}

// When the destination exists, the question gives the issue of both files, and No takes just that
// file out of the selection.
TEST_F(SiteDataMaintenanceTest, ExistingDestinationAsksWithBothIssuesAndNoDropsTheFile) {
  ASSERT_TRUE(QFile::copy(Junction(), InData(QStringLiteral("Junction.QSD"))));
  // These bytes hold no issue, which gives the "not available" half of the question; the source is
  // the sample and has issue 1.0.1.
  MakeFile(InArchive(QStringLiteral("Junction.QSD")), At(2020, 1, 1), "not a configuration");
  const QByteArray before = ReadFile(InArchive(QStringLiteral("Junction.QSD")));
  TypeDate(QString());
  Ui().ChooseNextFiles({InData(QStringLiteral("Junction.QSD"))});
  Ui().AnswerNext(kAnswerYes);  // default destination
  Ui().AnswerNext(kAnswerNo);   // keep the archived copy
  ASSERT_TRUE(Run(CommandId::kDataArchive));

  const MessageRequest& question = Ui().Messages().back();
  EXPECT_EQ(question.text,
            InArchive(QStringLiteral("Junction.QSD")) +
                QStringLiteral("\n\nThe above Archive destination file already exists.\nSelect Yes to "
                               "overwrite, No to remove from files to be archived, Cancel to abort "
                               "Archive.\nThe Destination file issue is not available.\nThe Source "
                               "file issue is 1.0.1."));
  EXPECT_EQ(question.icon, MessageIcon::Information);
  // Zero means the wait cursor was taken off as often as it was put on, also on this path where
  // nothing is copied.
  EXPECT_EQ(Ui().WaitCursorDepth(), 0);
  // Nothing left to copy: no completion, nothing deleted, no issue records left behind.
  EXPECT_FALSE(Ui().WasShown(40223));
  EXPECT_EQ(ReadFile(InArchive(QStringLiteral("Junction.QSD"))), before);
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("Junction.QSD"))));
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
}

// Recovery to a folder picked by hand. Only Junction.QSD already lies there, so it is the only one
// asked about, and Other.QSD is copied without a question.
TEST_F(SiteDataMaintenanceTest, RecoverAsksBeforeOverwritingInABrowsedFolderAndKeepsTheArchive) {
  const QString elsewhere = PathOf(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_TRUE(QFile::copy(Junction(), InArchive(QStringLiteral("Junction.QSD"))));
  ASSERT_TRUE(QFile::copy(Junction(), elsewhere + QStringLiteral("/Junction.QSD")));
  MakeFile(InArchive(QStringLiteral("Other.QSD")), At(2020, 1, 1));
  Ui().ChooseNextFiles({InArchive(QStringLiteral("Junction.QSD")), InArchive(QStringLiteral("Other.QSD"))});
  // No leads to the folder dialog, whose answer is queued next.
  Ui().AnswerNext(kAnswerNo);  // not the data folder
  Ui().ChooseNextFolder(elsewhere);
  Ui().AnswerNext(kAnswerYes);  // overwrite
  ASSERT_TRUE(Run(CommandId::kDataRecover));

  EXPECT_EQ(Ui().FileDialogs()[0].acceptLabel, QStringLiteral("Recover"));
  EXPECT_EQ(Ui().FileDialogs()[0].title, QStringLiteral("Select Sites to be Recovered"));
  EXPECT_EQ(Ui().FileDialogs()[0].folder, ArchiveFolder() + QLatin1Char('/'));
  const std::vector<MessageRequest>& messages = Ui().Messages();
  // The destination, the overwrite question and the completion. The overwrite question has a
  // warning icon here, while Archive shows the same question as information.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral(
      "Cancel to abort Recover.\nThe Destination file issue is 1.0.1.\nThe Source file issue is 1.0.1.")));
  EXPECT_EQ(messages[1].icon, MessageIcon::Warning);
  EXPECT_EQ(messages[2].stringId, 40225);
  EXPECT_EQ(ReadFile(elsewhere + QStringLiteral("/Other.QSD")),
            ReadFile(InArchive(QStringLiteral("Other.QSD"))));
  // Recover copies and does not move: the archive keeps its files.
  EXPECT_TRUE(QFile::exists(InArchive(QStringLiteral("Junction.QSD"))));
  EXPECT_TRUE(QFile::exists(InArchive(QStringLiteral("Other.QSD"))));
}

// Unlike Archive, Recover may go on after a failed copy: OK continues with the next file, Cancel
// stops.
TEST_F(SiteDataMaintenanceTest, RecoverFailureLetsTheUserGoOnOrStop) {
  MakeFile(InArchive(QStringLiteral("A.QSD")), At(2020, 1, 1));
  MakeFile(InArchive(QStringLiteral("B.QSD")), At(2020, 1, 1));
  // A folder in the way of A's copy makes that one copy fail.
  ASSERT_TRUE(QDir().mkpath(InData(QStringLiteral("A.QSD"))));
  for (const int answer : {kAnswerOk, kAnswerCancel}) {
    Ui().ClearRecord();
    // B.QSD from the first round has to go, or the second round would ask to overwrite it and
    // would find it present even though Cancel had stopped the copying.
    QFile::remove(InData(QStringLiteral("B.QSD")));
    Ui().ChooseNextFiles({InArchive(QStringLiteral("A.QSD")), InArchive(QStringLiteral("B.QSD"))});
    Ui().AnswerNext(kAnswerYes);  // data folder
    Ui().AnswerNext(kAnswerYes);  // "A.QSD" exists (the folder): overwrite
    Ui().AnswerNext(answer);      // the copy failure
    ASSERT_TRUE(Run(CommandId::kDataRecover));
    EXPECT_EQ(Ui().Messages()[2].caption, QStringLiteral("Recover Copy Failure"));
    EXPECT_EQ(QFile::exists(InData(QStringLiteral("B.QSD"))), answer == kAnswerOk);
    // After OK the completion is shown although A.QSD was not recovered; after Cancel it is not.
    EXPECT_EQ(Ui().WasShown(40225), answer == kAnswerOk);
  }
}

// Delete asks about each file that has no copy in the archive. It asks all its questions before it
// deletes anything, so Cancel at the last one still saves the files already agreed to.
TEST_F(SiteDataMaintenanceTest, DeleteWithoutArchiveCopyWarnsAndCancelDeletesNothing) {
  for (const char* name : {"Kept.QSD", "Lone.QSD", "Other.QSD"})
    MakeFile(InData(QLatin1String(name)), At(2020, 1, 1));
  MakeFile(InArchive(QStringLiteral("Kept.QSD")), At(2020, 1, 1));
  const QStringList chosen = {InData(QStringLiteral("Kept.QSD")), InData(QStringLiteral("Lone.QSD")),
                              InData(QStringLiteral("Other.QSD"))};
  Ui().ChooseNextFiles(chosen);
  Ui().AnswerNext(kAnswerYes);     // Lone: delete anyway
  Ui().AnswerNext(kAnswerCancel);  // Other: abort
  ASSERT_TRUE(Run(CommandId::kDataDelete));
  EXPECT_EQ(Ui().FileDialogs()[0].acceptLabel, QStringLiteral("Delete"));
  // Two questions for three files: Kept.QSD has its archive copy and raises none.
  ASSERT_EQ(Ui().Messages().size(), 2u);
  EXPECT_EQ(
      Ui().Messages()[0].text,
      InArchive(QStringLiteral("Lone.QSD")) +
          QStringLiteral("\n\nThere is no copy of the above file in the Archive directory.\nSelect Yes to "
                         "delete anyway, No to remove from files to be deleted, Cancel to abort Delete."));
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Warning);
  for (const QString& path : chosen) EXPECT_TRUE(QFile::exists(path));

  Ui().ClearRecord();
  Ui().ChooseNextFiles(chosen);
  Ui().AnswerNext(kAnswerNo);   // Lone stays
  Ui().AnswerNext(kAnswerYes);  // Other goes
  ASSERT_TRUE(Run(CommandId::kDataDelete));
  EXPECT_TRUE(Ui().WasShown(40224));
  // Kept.QSD is deleted without a question, Lone.QSD stays because No removed it from the
  // selection, and Other.QSD goes on Yes.
  EXPECT_FALSE(QFile::exists(chosen[0]));
  EXPECT_TRUE(QFile::exists(chosen[1]));
  EXPECT_FALSE(QFile::exists(chosen[2]));
  EXPECT_TRUE(QFile::exists(InArchive(QStringLiteral("Kept.QSD"))));
}

// The record of what an image was built from ("<name>.QBR") goes wherever the
// image goes: Archive, Recover and Delete of a chosen image take it along, so
// a configuration and its image come back from the archive still each other's.
TEST_F(SiteDataMaintenanceTest, ArchiveRecoverAndDeleteTakeTheImageRecordWithTheImage) {
  const QStringList site = {"St. Johns Rd.QSD", "St. Johns Rd.QBN"};
  const QString record = QStringLiteral("St. Johns Rd.QBR");
  // Other.QBR has no image among the chosen files. It shows that records are taken by the name of
  // their image and not by their ending.
  for (const QString& name : site + QStringList{record, QStringLiteral("Other.QBR")})
    MakeFile(InData(name), At(2020, 1, 1));
  // Gives the paths of the configuration and the image in whichever folder the function places
  // them. The record is left out on purpose, as the commands must find it by themselves.
  const auto chosenIn = [&site](const std::function<QString(const QString&)>& in) {
    QStringList paths;
    for (const QString& name : site) paths << in(name);
    return paths;
  };
  const auto inData = [this](const QString& name) { return InData(name); };
  const auto inArchive = [this](const QString& name) { return InArchive(name); };

  TypeDate(QString());
  Ui().ChooseNextFiles(chosenIn(inData));
  Ui().AnswerNext(kAnswerYes);         // the default destination
  Ui().AnswerNext(40186, kAnswerYes);  // delete the archived sites
  ASSERT_TRUE(Run(CommandId::kDataArchive));
  EXPECT_TRUE(Ui().WasShown(40223));
  for (const QString& name : site + QStringList{record}) {
    EXPECT_EQ(ReadFile(InArchive(name)), "x" + InData(name).toUtf8()) << name.toStdString();
    EXPECT_FALSE(QFile::exists(InData(name))) << name.toStdString();
  }
  EXPECT_TRUE(QFile::exists(InData(QStringLiteral("Other.QBR")))) << "no image of its own was chosen";

  Ui().ClearRecord();
  Ui().ChooseNextFiles(chosenIn(inArchive));
  Ui().AnswerNext(kAnswerYes);  // the default destination
  ASSERT_TRUE(Run(CommandId::kDataRecover));
  EXPECT_TRUE(Ui().WasShown(40225));
  for (const QString& name : site + QStringList{record})
    EXPECT_EQ(ReadFile(InData(name)), ReadFile(InArchive(name))) << name.toStdString();

  Ui().ClearRecord();
  Ui().ChooseNextFiles(chosenIn(inData));
  // No answer is queued: the archive still has its copies after the recovery, so Delete has
  // nothing to ask.
  ASSERT_TRUE(Run(CommandId::kDataDelete));
  EXPECT_TRUE(Ui().WasShown(40224));
  for (const QString& name : site + QStringList{record}) {
    EXPECT_FALSE(QFile::exists(InData(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(InArchive(name))) << name.toStdString();
  }
}

// A configuration and the image built from it, archived, recovered into a
// folder whose name has blanks and letters beyond ASCII, and deleted, stay
// each other's wherever they lie: the record goes with the image. An image
// without a record (one an earlier version built) moves as it always did,
// judged by the file times wherever it goes.
TEST_F(SiteDataMaintenanceTest, AConfigurationAndItsImageStayEachOthersThroughArchiveRecoverAndDelete) {
  const QString elsewhere = PathOf(QStringLiteral("Kreuzung Über Straße"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  struct Row {
    const char* name;
    bool recorded;
  };
  const Row rows[] = {{"with its record", true}, {"without a record", false}};
  // Each round first empties the three folders. The archive keeps its files from the first round,
  // and these would bring overwrite questions and a record into the round that must have none.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const QString& folder : {DataFolder(), ArchiveFolder(), elsewhere})
      for (const QString& name : QDir(folder).entryList(QDir::Files)) QFile::remove(folder + "/" + name);
    const QString source = InData(QStringLiteral("St. Johns Rd.QSD"));
    const QString image = InData(QStringLiteral("St. Johns Rd.QBN"));
    MakeFile(source, At(2020, 1, 1), ReadFile(Junction()));
    // One day newer than its configuration, so the file times alone judge the image current at the
    // start, with or without a record.
    MakeFile(image, At(2020, 1, 2), "an image");
    // Taken after MakeFile, which adds the path to the bytes; a fingerprint of the plain sample
    // would not match the file.
    const QByteArray data = ImageRecord::FingerprintOfFile(source);
    if (row.recorded) {
      ASSERT_TRUE(ImageRecord::Write(ImageRecord::PathOf(image), ImageRecord::DigestOf(ReadFile(image)),
                                     {data, data}));
    }
    const auto judged = [](const QString& folder) {
      return ImageRecord::Judge(folder + QStringLiteral("/St. Johns Rd.QBN"),
                                folder + QStringLiteral("/St. Johns Rd.QSD"));
    };
    const auto chosenIn = [](const QString& folder) {
      return QStringList{folder + QStringLiteral("/St. Johns Rd.QSD"),
                         folder + QStringLiteral("/St. Johns Rd.QBN")};
    };
    ASSERT_EQ(judged(DataFolder()), ImageRecord::Verdict::Current);

    Ui().ClearRecord();
    TypeDate(QString());
    Ui().ChooseNextFiles(chosenIn(DataFolder()));
    Ui().AnswerNext(kAnswerYes);         // the default destination
    Ui().AnswerNext(40186, kAnswerYes);  // delete the archived sites
    ASSERT_TRUE(Run(CommandId::kDataArchive));
    EXPECT_TRUE(Ui().WasShown(40223));
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QFileInfo::exists(InArchive(QStringLiteral("St. Johns Rd.QBR"))), row.recorded);
    // The archived image dated before its configuration: only a record tells it is current.
    {
      QFile copy(InArchive(QStringLiteral("St. Johns Rd.QBN")));
      // ReadWrite keeps the content, so the image still matches the digest in its record; only its
      // time changes.
      ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
      ASSERT_TRUE(copy.setFileTime(At(2019, 1, 1), QFileDevice::FileModificationTime));
    }
    // With the image dated 2019, the file times say the configuration is newer. The record
    // overrules them because it goes by content.
    EXPECT_EQ(judged(ArchiveFolder()),
              row.recorded ? ImageRecord::Verdict::Current : ImageRecord::Verdict::SourceNewer);

    Ui().ClearRecord();
    Ui().ChooseNextFiles(chosenIn(ArchiveFolder()));
    Ui().AnswerNext(kAnswerNo);  // not the data folder
    Ui().ChooseNextFolder(elsewhere);
    ASSERT_TRUE(Run(CommandId::kDataRecover));
    EXPECT_TRUE(Ui().WasShown(40225));
    // Current even without a record: had the 2019 time come along with the recovered image, the
    // file times would have judged it older than its configuration.
    EXPECT_EQ(judged(elsewhere), ImageRecord::Verdict::Current);
    EXPECT_EQ(QFileInfo::exists(elsewhere + QStringLiteral("/St. Johns Rd.QBR")), row.recorded);

    Ui().ClearRecord();
    Ui().ChooseNextFiles(chosenIn(elsewhere));
    ASSERT_TRUE(Run(CommandId::kDataDelete));
    EXPECT_TRUE(Ui().WasShown(40224));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList());
  }
}

// An image without a record (one an earlier version built) that replaces an
// archived image leaves no record of the old image beside it.
TEST_F(SiteDataMaintenanceTest, AnImageWithoutARecordReplacesTheOldImagesRecordToo) {
  MakeFile(InData(QStringLiteral("Site.QBN")), At(2020, 1, 1), "new");
  MakeFile(InArchive(QStringLiteral("Site.QBN")), At(2019, 1, 1), "old");
  MakeFile(InArchive(QStringLiteral("Site.QBR")), At(2019, 1, 1), "old");
  TypeDate(QString());
  Ui().ChooseNextFiles({InData(QStringLiteral("Site.QBN"))});
  Ui().AnswerNext(kAnswerYes);        // the default destination
  Ui().AnswerNext(kAnswerYes);        // over the archived image
  Ui().AnswerNext(40186, kAnswerNo);  // keep the data folder's files
  ASSERT_TRUE(Run(CommandId::kDataArchive));
  EXPECT_TRUE(Ui().WasShown(40223));
  EXPECT_EQ(ReadFile(InArchive(QStringLiteral("Site.QBN"))), ReadFile(InData(QStringLiteral("Site.QBN"))));
  // The old record describes the image just replaced. Left in place, it would be taken for the
  // record of the new one.
  EXPECT_FALSE(QFile::exists(InArchive(QStringLiteral("Site.QBR"))));
}

// A choice that is too long brings a message: OK opens the file dialog again, Cancel ends the
// command.
TEST_F(SiteDataMaintenanceTest, TooManyFilesChosenAsksAgainOrEnds) {
  QStringList many;
  // Twelve names of 48 characters make 576 even without the folder. The files don't exist, so it
  // is the length of the choice that is refused, before any file is looked at.
  for (int i = 0; i < 12; ++i) many << InData(QStringLiteral("%1.QSD").arg(QString(44, QChar('a' + i))));
  Ui().ChooseNextFiles(many);
  Ui().AnswerNext(40065, kAnswerOk);
  Ui().ChooseNextFiles(many);
  Ui().AnswerNext(40065, kAnswerCancel);
  ASSERT_TRUE(Run(CommandId::kDataDelete));
  EXPECT_EQ(Ui().FileDialogs().size(), 2u);
  EXPECT_EQ(Ui().Messages().size(), 2u);
}

// The copy returns an empty text on success and the reason on failure, so each call here must
// return something.
TEST(CopyFileWhole, NeverHarmsTheSourceOrLeavesAPartialCopy) {
  QTemporaryDir folder;
  const QString source = folder.filePath(QStringLiteral("Site.QSD"));
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[ConfigGeneral]\r\n");
  // Closed so that the bytes are on disk before the copies read them.
  file.close();
  // A file copied onto itself must be refused before the destination is opened for writing, which
  // would empty the source.
  EXPECT_FALSE(CopyFileWhole(source, source).isEmpty());
  EXPECT_FALSE(CopyFileWhole(source, folder.filePath(QStringLiteral("missing/Site.QSD"))).isEmpty());
  EXPECT_FALSE(
      CopyFileWhole(folder.filePath(QStringLiteral("gone.QSD")), folder.filePath(QStringLiteral("x")))
          .isEmpty());
  // After three failures only the source is left: no "x" from the missing source, and no hidden
  // temporary file.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Site.QSD")});
  QFile check(source);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  EXPECT_EQ(check.readAll(), "[ConfigGeneral]\r\n");
}

// With nothing open, the command asks for a file, shows its history in a window and drops what it
// read: no edit mode and no issue records remain.
TEST_F(SiteDataMaintenanceTest, IssueHistoryOfAChosenFileLeavesModeZeroAndNothingOpen) {
  Ui().ChooseNextFiles({Junction()});
  ASSERT_TRUE(Run(CommandId::kIssueHistory));
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  EXPECT_EQ(Ui().FileDialogs()[0].title, QStringLiteral("View Issue History"));
  EXPECT_EQ(Ui().FileDialogs()[0].folder, DataFolder() + QLatin1Char('/'));
  // The pointer is global and is checked first, as the lines below would crash on null.
  ASSERT_NE(g_pIssueHistoryWindow, nullptr);
  EXPECT_TRUE(g_pIssueHistoryWindow->Text().contains(QStringLiteral("Jyx Vorn")));
  EXPECT_TRUE(g_pIssueHistoryWindow->isVisible());
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_EQ(g_pEditMode, nullptr);
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
  // The window outlives the command, so the test deletes it and clears the pointer; a later test
  // would otherwise find a window that no longer exists.
  delete g_pIssueHistoryWindow;
  g_pIssueHistoryWindow = nullptr;
}

// While a configuration is being edited, its own history is shown without asking for a file, and
// the editing goes on in mode 1.
TEST_F(SiteDataMaintenanceTest, IssueHistoryWhileEditingShowsTheOpenConfiguration) {
  Open(Junction());
  ASSERT_EQ(frame_->FrameMode(), 1);
  ASSERT_TRUE(Run(CommandId::kIssueHistory));
  EXPECT_TRUE(Ui().FileDialogs().size() == 1u);  // only the Open dialog
  ASSERT_NE(g_pIssueHistoryWindow, nullptr);
  EXPECT_TRUE(g_pIssueHistoryWindow->Text().contains(QStringLiteral("Jyx Vorn")));
  EXPECT_EQ(frame_->FrameMode(), 1);
}

}  // namespace

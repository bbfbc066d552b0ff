// A configuration that holds lines its load could not read: the commands that
// write its source stop or ask first, and nothing is written over the lines
// without the engineer's word.
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <functional>

#include "ControllerCommandsTestSupport.h"
#include "app/UnreadLinesGuard.h"
#include "app/ViewMergeDocument.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "foundation/DotQZPFile.h"
#include "foundation/StringTable.h"
#include "link/CRMergeChanges.h"
#include "prom/ItemDifference.h"

namespace {

constexpr int kSaveOverQuestion = 93260;
constexpr int kRefusedChosen = 93264;
constexpr int kRefusedOpen = 93265;
constexpr int kErrorLine = 93266;
constexpr int kRebuildRefused = 93267;
constexpr int kMergeRefused = 93268;
constexpr int kEmulatorRefused = 93269;
constexpr int kSaveBeforeClosing = 91201;
constexpr int kBuildAllDone = 40517;

using Ids = std::vector<int>;

// A line of a phase's section put in place of the line of the same key.
struct PhaseLine {
  int phase;  // 0 is phase A
  QByteArray line;
};

QByteArray KeyOf(const QByteArray& line) { return line.left(line.indexOf(':') + 1); }

QByteArray WithPhaseLines(const QByteArray& text, const std::vector<PhaseLine>& lines) {
  QList<QByteArray> all = text.split('\n');
  int phase = -1;
  for (QByteArray& line : all) {
    if (line.startsWith("[")) phase += line.startsWith("[Phase]") ? 1 : 0;
    for (const PhaseLine& replacement : lines) {
      if (replacement.phase == phase && line.startsWith(KeyOf(replacement.line)))
        line = replacement.line + (line.endsWith('\r') ? "\r" : "");
    }
  }
  return all.join('\n');
}

// Every file of the folders, with its bytes.
QMap<QString, QByteArray> FilesIn(const QStringList& folders) {
  QMap<QString, QByteArray> files;
  for (const QString& folder : folders) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files.insert(path, ReadFile(path));
    }
  }
  return files;
}

// The line of a phase's section that starts with the key, in a saved file.
QByteArray PhaseLineIn(const QByteArray& text, int phase, const QByteArray& key) {
  int at = -1;
  for (const QByteArray& line : text.split('\n')) {
    if (line.startsWith("[")) at += line.startsWith("[Phase]") ? 1 : 0;
    if (at == phase && line.startsWith(key)) return line.trimmed();
  }
  return {};
}

}  // namespace

// The clean build case with one line of phase C that is not a whole number,
// its stored checksum made to agree, so that it opens without the question on
// a damaged file: what the test shows is the line alone.
class UnreadLinesGuardTest : public ControllerCommandsTest {
 protected:
  static inline const QByteArray kBadLine = "MinGreen:2.08";
  static constexpr int kPhaseC = 2;

  void SetUp() override {
    ControllerCommandsTest::SetUp();
    bad_ = PathOf(QStringLiteral("BadLine.QSD"));
    WriteBad(bad_, {{kPhaseC, kBadLine}});
    Ui().ClearRecord();
  }
  void TearDown() override {
    CIItemDifference::DeleteAll();
    ControllerCommandsTest::TearDown();
  }

  // Writes the clean case with the lines given and a checksum that holds.
  void WriteBad(const QString& path, const std::vector<PhaseLine>& lines) {
    WriteWithChecksum(path, WithPhaseLines(ReadFile(CasePath(BuildCase::Clean)), lines));
  }
  // Writes the text, holding lines the load cannot read, with a checksum that holds.
  void WriteWithChecksum(const QString& path, const QByteArray& text) {
    WriteFile(path, text);
    document_.Load(path);
    ASSERT_FALSE(UnreadLinesGuard::Of(document_).empty()) << "the load reads the line";
    std::uint8_t crc = 0;
    document_.CalculateCrc(&crc);
    document_.CloseSource();
    QByteArray fixed = text;
    const QRegularExpressionMatch stored =
        QRegularExpression(QStringLiteral("Crc:\\d+,\\d+")).match(QString::fromLatin1(text));
    ASSERT_TRUE(stored.hasMatch());
    fixed.replace(stored.captured().toLatin1(),
                  "Crc:" + QByteArray::number(crc) + "," + QByteArray::number(255 - crc));
    WriteFile(path, fixed);
    ASSERT_EQ(document_.Load(path), 0);
    document_.CloseSource();
  }
  QMap<QString, QByteArray> Everything() const {
    return FilesIn({folder_.path(), data_.path(), working_.path()});
  }
  void EditBad() {
    Open(bad_);
    ASSERT_EQ(frame_->FrameMode(), 1);
    Ui().ClearRecord();
  }
  // The last message of that number; an empty one, and a failure, when none was shown.
  static MessageRequest LastShown(int stringId) {
    for (auto it = Ui().Messages().rbegin(); it != Ui().Messages().rend(); ++it)
      if (it->stringId == stringId) return *it;
    ADD_FAILURE() << "message " << stringId << " was not shown";
    return {};
  }
  QString BadImage() const { return DataFile(QStringLiteral("BadLine.QBN")); }

  QString bad_;
};

TEST_F(UnreadLinesGuardTest, EveryCompileCommandStopsBeforeItWritesNamingTheLine) {
  struct Case {
    const char* what;
    int command;
    bool open;  // the configuration being edited, else chosen with nothing open
    int refusal;
  };
  const Case cases[] = {
      {"I/O, chosen", CommandId::kCompileIo, false, kRefusedChosen},
      {"Conditioning, chosen", CommandId::kCompileConditioning, false, kRefusedChosen},
      {"Translation, chosen", CommandId::kCompileTranslation, false, kRefusedChosen},
      {"All, chosen", CommandId::kCompileAll, false, kRefusedChosen},
      {"Multi Emulator Build, chosen", CommandId::kMultiEmulatorBuild, false, kEmulatorRefused},
      {"I/O, edited", CommandId::kCompileIo, true, kRefusedOpen},
      {"Conditioning, edited", CommandId::kCompileConditioning, true, kRefusedOpen},
      {"Translation, edited", CommandId::kCompileTranslation, true, kRefusedOpen},
      {"All, edited", CommandId::kCompileAll, true, kRefusedOpen},
      {"Test Configuration, edited", CommandId::kTestConfiguration, true, kRefusedOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.open) EditBad();
    const QMap<QString, QByteArray> before = Everything();
    if (c.open) {
      Run(c.command);
    } else {
      if (c.refusal == kRefusedChosen) Ui().AnswerNext(kRefusedChosen, kAnswerNo);
      RunOn(c.command, bad_);
    }
    // The refusal is all there is: no step ran, no save, no image.
    const Ids shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.refusal);
    EXPECT_FALSE(Ui().WasShown(kAskOptimise));
    EXPECT_TRUE(LastShown(c.refusal).text.contains(QString::fromLatin1(kBadLine)));
    EXPECT_EQ(Everything(), before);
    EXPECT_FALSE(QFile::exists(BadImage()));
    EXPECT_EQ(frame_->FrameMode(), c.open ? 1 : 0);
    if (c.open) {
      Ui().AnswerNext(kSaveBeforeClosing, kAnswerNo);
      commands_->CloseAskingToSave();
    }
    EXPECT_TRUE(DocumentIsEmpty());
    Ui().CheckAllAnswersUsed();
    Ui().ClearRecord();
  }
}

TEST_F(UnreadLinesGuardTest, AChosenConfigurationRefusedIsHandedToTheEditOnYes) {
  const QByteArray before = ReadFile(bad_);
  Ui().AnswerNext(kRefusedChosen, kAnswerYes);
  GiveNameAndReason();
  RunOn(CommandId::kCompileAll, bad_);
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_EQ(document_.GetSourceFileName(), bad_);
  EXPECT_EQ(ReadFile(bad_), before);
  EXPECT_FALSE(QFile::exists(BadImage()));
}

// The error line names the line where the engineer finds it, and says what to
// do; it no longer says the screen shows the value held before.
TEST_F(UnreadLinesGuardTest, TheErrorLineSaysToCorrectTheValueAndSave) {
  EditBad();
  Run(CommandId::kCompileAll);
  ASSERT_TRUE(Ui().WasShown(kRefusedOpen));
  const std::vector<UnreadLinesGuard::Line> lines = UnreadLinesGuard::Of(document_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front().text, QString::fromLatin1(kBadLine));
  const QString text = LastShown(kRefusedOpen).text;
  EXPECT_TRUE(text.contains(UnreadLinesGuard::ErrorLine(lines.front())));
  EXPECT_TRUE(text.contains(QStringLiteral("save")));
  EXPECT_FALSE(text.contains(QStringLiteral("value held before")));
  EXPECT_FALSE(
      StringTable::Instance().Format(kErrorLine, {QString()}).contains(QStringLiteral("value held before")));
}

TEST_F(UnreadLinesGuardTest, ManyLinesAreNamedUpToTenAndTheRestCounted) {
  std::vector<PhaseLine> lines;
  for (int phase = 0; phase < 6; ++phase) {
    lines.push_back({phase, "MinGreen:2.0" + QByteArray::number(phase + 1)});
    lines.push_back({phase, "R/ATime:3.0" + QByteArray::number(phase + 1)});
  }
  WriteBad(bad_, lines);
  EditBad();
  ASSERT_EQ(UnreadLinesGuard::Of(document_).size(), 12u);
  Run(CommandId::kCompileAll);
  const QString text = LastShown(kRefusedOpen).text;
  EXPECT_EQ(text.count(QStringLiteral("Could not be read when the configuration was opened: ")), 10);
  EXPECT_TRUE(text.contains(StringTable::Instance().Format(93263, {2})));
}

TEST_F(UnreadLinesGuardTest, SaveAsksNamingTheLineAndWhatTakesItsPlaceAndCancelWritesNothing) {
  struct Case {
    const char* what;
    std::function<void()> save;
    std::vector<int> answers;  // the questions before the one on the lines
  };
  const Case cases[] = {
      {"File > Save", [this] { Run(CommandId::kFileSave); }, {}},
      {"File > Save As",
       [this] {
         Run(CommandId::kFileSaveAs);
         EXPECT_TRUE(Ui().FileDialogs().empty()) << "asked before the file dialog";
       },
       {}},
      {"File > Save As Template",
       [this] {
         Run(CommandId::kFileSaveAsTemplate);
         EXPECT_TRUE(Ui().FileDialogs().empty()) << "asked before the file dialog";
       },
       {}},
      {"File > Close", [this] { Run(CommandId::kFileClose); }, {kSaveBeforeClosing}},
      {"Exit", [this] { EXPECT_FALSE(frame_->close()); }, {kSaveBeforeClosing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditBad();
    const QMap<QString, QByteArray> before = Everything();
    for (int id : c.answers) Ui().AnswerNext(id, kAnswerYes);
    Ui().AnswerNext(kSaveOverQuestion, kAnswerCancel);
    c.save();
    const MessageRequest question = LastShown(kSaveOverQuestion);
    EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(question.text.contains(QString::fromLatin1(kBadLine)));
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(frame_->FrameMode(), 1) << "Cancel keeps the configuration open";
    EXPECT_EQ(document_.GetSourceFileName(), bad_);
    EXPECT_EQ(UnreadLinesGuard::Of(document_).size(), 1u);
    Ui().CheckAllAnswersUsed();
    Ui().AnswerNext(kSaveBeforeClosing, kAnswerNo);
    commands_->CloseAskingToSave();
    Ui().ClearRecord();
  }
}

// The question names each line on the screen that shows it, and what the save
// writes for that very line: the line of the same day type, entry, row or key
// in its section, whatever lines stand before it, or nothing for a line that
// no section takes.
TEST_F(UnreadLinesGuardTest, TheQuestionSaysWhatTheSaveWritesForEachLine) {
  const QByteArray clean = ReadFile(CasePath(BuildCase::Clean));
  // A master time clock section: day types 0 to 15, day type 3's mask cut by a letter.
  QByteArray clock = "[DMtc]\r\n";
  const int masks[16] = {32, 64, 1, 2, 4, 8, 16, 127, 63, 31, 0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 16; ++n)
    clock += "DayType:" + QByteArray::number(n) + "," +
             (n == 3 ? QByteArray("9x") : QByteArray::number(masks[n])) + "\r\n";
  clock += "**EOO\r\n";
  const auto beforeChecksum = [](const QByteArray& text, const QByteArray& sections) {
    const qsizetype at = text.indexOf("[ConfigCrc]");
    return text.left(at) + sections + text.mid(at);
  };
  // The text with the sections of phases A and B in the other order.
  const auto phasesSwapped = [](const QByteArray& text) {
    const qsizetype a = text.indexOf("[Phase]");
    const qsizetype b = text.indexOf("[Phase]", a + 1);
    const qsizetype end = text.indexOf("**EOO", b) + 7;
    return text.left(a) + text.mid(b, end - b) + text.mid(a, b - a) + text.mid(end);
  };
  struct Case {
    const char* what;
    QByteArray text;
    QString line;
    QString screen;
    QString inPlace;  // empty: nothing
  };
  const Case cases[] = {
      {"a day type's mask", beforeChecksum(clean, clock), QStringLiteral("DayType:3,9x"),
       QStringLiteral("MTC - Day Type screen"), QStringLiteral("DayType:3,2")},
      {"a list cut short", WithPhaseLines(clean, {{0, "MaxGreens: 30, 30, 3"}}),
       QStringLiteral("MaxGreens: 30, 30, 3"), QStringLiteral("Phase Minimums"),
       // the line with the entries it gave, the others as held
       QStringLiteral("MaxGreens: 30, 30, 3, ")},
      {"a key given twice", WithPhaseLines(clean, {{1, "MinGreen:7\r\nMinGreen:30"}}),
       QStringLiteral("MinGreen:7"), QStringLiteral("Phase Minimums"), QStringLiteral("MinGreen:30")},
      {"a line between sections", beforeChecksum(clean, "MinGreen:9\r\n"), QStringLiteral("MinGreen:9"),
       QStringLiteral("outside the sections"), QString()},
      // Phase B's section first in the file: its line is matched with phase B's.
      {"a key given twice in a phase written first",
       phasesSwapped(WithPhaseLines(clean, {{1, "MinGreen:7\r\nMinGreen:30"}})), QStringLiteral("MinGreen:7"),
       QStringLiteral("phase B"), QStringLiteral("MinGreen:30")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = PathOf(QStringLiteral("Named.QSD"));
    WriteWithChecksum(path, c.text);
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    ASSERT_EQ(document_.UnreadLines().size(), 1u);
    const UnreadLine& unread = document_.UnreadLines()[0];
    EXPECT_EQ(unread.line, c.line);
    Ui().ClearRecord();
    const QByteArray bytes = ReadFile(path);
    Ui().AnswerNext(kSaveOverQuestion, kAnswerCancel);
    Run(CommandId::kFileSave);
    const MessageRequest question = LastShown(kSaveOverQuestion);
    EXPECT_TRUE(question.text.contains(c.screen)) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QStringLiteral("\"%1\"").arg(c.line)) ||
                question.text.contains(c.line))
        << question.text.toStdString();
    const QString said = c.inPlace.isEmpty() ? StringTable::Instance().Text(93262) : c.inPlace;
    EXPECT_TRUE(question.text.contains(QStringLiteral("saved in its place:  ") + said))
        << question.text.toStdString();
    EXPECT_EQ(ReadFile(path), bytes);
    Ui().AnswerNext(kSaveBeforeClosing, kAnswerNo);
    commands_->CloseAskingToSave();
    Ui().ClearRecord();
  }
}

TEST_F(UnreadLinesGuardTest, OkSavesWhatTheQuestionNamedAndCompileAllThenBuildsWithoutAReopen) {
  EditBad();
  Ui().AnswerNext(kSaveOverQuestion, kAnswerOk);
  Run(CommandId::kFileSave);
  ASSERT_TRUE(Ui().WasShown(kSaveOverQuestion));
  const QString question = LastShown(kSaveOverQuestion).text;
  const QByteArray written = PhaseLineIn(ReadFile(bad_), kPhaseC, "MinGreen:");
  ASSERT_FALSE(written.isEmpty());
  EXPECT_NE(written, kBadLine);
  EXPECT_TRUE(question.contains(QString::fromLatin1(written))) << question.toStdString();
  EXPECT_TRUE(UnreadLinesGuard::Of(document_).empty()) << "settled by the save";

  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
  EXPECT_TRUE(QFile::exists(BadImage()));
}

// The value mended on its screen is what the question names and the save
// writes; the build then goes on.
TEST_F(UnreadLinesGuardTest, AValueMendedAndSavedClearsTheBuildsRefusal) {
  EditBad();
  CDPhases::GetPhase(kPhaseC)->SetMinGreen(9);
  Ui().AnswerNext(kSaveOverQuestion, kAnswerOk);
  Run(CommandId::kFileSave);
  EXPECT_TRUE(LastShown(kSaveOverQuestion).text.contains(QStringLiteral("MinGreen:9")));
  EXPECT_EQ(PhaseLineIn(ReadFile(bad_), kPhaseC, "MinGreen:"), QByteArray("MinGreen:9"));
  Ui().ClearRecord();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);
  Run(CommandId::kCompileAll);
  EXPECT_EQ(Shown(), (Ids{kAskOptimise, kBuildAllDone}));
}

TEST_F(UnreadLinesGuardTest, APackageHoldingTheLineIsLeftByteForByteOnCancel) {
  const QString package = DataFile(QStringLiteral("BadLine.QZP"));
  {
    std::unique_ptr<DotQZPFile> zip = DotQZPFile::OpenOrCreate(package, true);
    ASSERT_NE(zip, nullptr);
    ASSERT_TRUE(zip->Compress(bad_));
    ASSERT_TRUE(zip->Close());
  }
  ASSERT_TRUE(QFile::remove(bad_));
  const QByteArray bytes = ReadFile(package);
  Open(package);
  ASSERT_EQ(frame_->FrameMode(), 1);
  ASSERT_FALSE(UnreadLinesGuard::Of(document_).empty());
  Ui().ClearRecord();
  const QMap<QString, QByteArray> before = Everything();
  for (int command : {CommandId::kFileSaveAs, CommandId::kFileClose}) {
    SCOPED_TRACE(command);
    if (command == CommandId::kFileClose) Ui().AnswerNext(kSaveBeforeClosing, kAnswerYes);
    Ui().AnswerNext(kSaveOverQuestion, kAnswerCancel);
    Run(command);
    EXPECT_TRUE(LastShown(kSaveOverQuestion).text.contains(QString::fromLatin1(kBadLine)));
    EXPECT_EQ(ReadFile(package), bytes);
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(frame_->FrameMode(), 1);
  }
}

TEST_F(UnreadLinesGuardTest, TheViewDifferencesRebuildRefusesAndComparesNothing) {
  const QByteArray before = ReadFile(bad_);
  EXPECT_EQ(controller_->RebuildBinary(bad_), 0);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), kRebuildRefused) << "after the load's own message, nothing but the refusal";
  EXPECT_TRUE(LastShown(kRebuildRefused).text.contains(QString::fromLatin1(kBadLine)));
  EXPECT_EQ(ReadFile(bad_), before);
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("BadLine.QBN"))));
  EXPECT_FALSE(QFile::exists(BadImage()));
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(UnreadLinesGuardTest, TheMergeOfControllerChangesRefusesAndWritesNothing) {
  ViewMergeDocument::Install();
  const QByteArray before = ReadFile(bad_);
  CRMergeChanges merge;
  EXPECT_EQ(merge.Open(bad_), 1);
  EXPECT_TRUE(LastShown(kMergeRefused).text.contains(QString::fromLatin1(kBadLine)));
  EXPECT_EQ(merge.Close(bad_), 1);
  EXPECT_EQ(ReadFile(bad_), before);
  EXPECT_TRUE(DocumentIsEmpty());
}

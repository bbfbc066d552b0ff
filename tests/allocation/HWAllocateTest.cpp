/*
 * Exercises the step that turns a controller's I/O into terminal numbers and an items list. A test
 * sets up the shared data objects through the fixture, places named signals, writes a template and
 * queues the answer to the optimise question, then runs an allocator and reads back its result
 * code, the terminals, the recorded messages or the list file. The data objects and the message
 * record outlive a single run, so the looping tests release them before the next case. The last
 * tests need no controller: they feed lines straight to the placeholder filler.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <typeindex>
#include <typeinfo>

#include "allocation/AllocationFixture.h"
#include "allocation/HWAllocateDursa.h"
#include "allocation/HWAllocateKelmo.h"
#include "allocation/HWAllocateVimbo.h"
#include "allocation/HWAllocateVimboElv.h"
#include "allocation/ItemPlaceholders.h"
#include "foundation/TextFormat.h"

// The I/O allocation step: which allocator a model gets, the run with its
// question and step results, and the items list file.
namespace {

constexpr int kTemplateNotOpened = CAHWAllocate::kTemplateNotOpened;
constexpr int kOutputNotOpened = CAHWAllocate::kOutputNotOpened;
const QString kMurvTemplate = QStringLiteral("itmsmswi.prt");

class HWAllocateTest : public AllocationFixture {};

// ---------------------------------------------------------------- factory

TEST_F(HWAllocateTest, EachModelGetsTheAllocatorOfItsFamily) {
  // The type is held by reference because type_info cannot be copied; the objects typeid yields
  // last until the program ends.
  struct Case {
    const char* hardware;
    const std::type_info& type;
    const char* templateFile;
  };
  const Case cases[] = {
      {"Rask", typeid(CAHWAllocateDursa), "itmsmswi.prt"},
      {"Murv", typeid(CAHWAllocateDursa), "itmsmswi.prt"},
      {"Kelmo", typeid(CAHWAllocateKelmo), "itmsmswiKelmo.prt"},
      {"Kelmo ELV", typeid(CAHWAllocateKelmoElv), "itmsmswiKelmoELV.prt"},
      {"Vimbo", typeid(CAHWAllocateVimbo), "itmsmswiVimbo.prt"},
      {"Vimbo ELV", typeid(CAHWAllocateVimboElv), "itmsmswiVimboELV.prt"},
      {"Pelko", typeid(CAHWAllocatePelko), "itmsmswiPelko.prt"},
      {"Pelko LED", typeid(CAHWAllocatePelko), "itmsmswiPelko.prt"},
      {"Pelko ELV", typeid(CAHWAllocatePelkoElv), "itmsmswiPelkoELV.prt"},
  };
  for (const Case& c : cases) {
    Release();
    SetHardware(c.hardware);
    const std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    ASSERT_NE(allocator, nullptr) << c.hardware;
    // typeid on a reference to a polymorphic object gives its dynamic type. The match is therefore
    // exact: an allocator merely derived from the expected class would fail here, where a
    // dynamic_cast would accept it.
    const CAHWAllocate& made = *allocator;
    EXPECT_EQ(std::type_index(typeid(made)), std::type_index(c.type)) << c.hardware;
    EXPECT_EQ(allocator->GetTemplateFileName(), QLatin1String(c.templateFile)) << c.hardware;
    EXPECT_EQ(allocator->GetOutputFileName(), QStringLiteral("itemlist.txt")) << c.hardware;
  }
}

// Covers three ways to get null: no hardware set at all, an empty name and a name that no family
// claims. Callers of Create have to check for null before they run the result.
TEST_F(HWAllocateTest, AnUnknownModelOrNoGeneralConfigurationGetsNoAllocator) {
  EXPECT_EQ(CAHWAllocate::Create(), nullptr);
  SetHardware("");
  EXPECT_EQ(CAHWAllocate::Create(), nullptr);
  SetHardware("Tarvo");
  EXPECT_EQ(CAHWAllocate::Create(), nullptr);
}

TEST_F(HWAllocateTest, TheBaseAnswersUnknownForEveryItemAndNamesTheFiles) {
  CAHWAllocate base;
  EXPECT_EQ(base.GetItemQuantityText(39), QStringLiteral("Unknown"));
  EXPECT_EQ(base.GetTemplateFileName(), QStringLiteral("itmsmswi.prt"));
  EXPECT_EQ(base.GetOutputFileName(), QStringLiteral("itemlist.txt"));
}

// ---------------------------------------------------------------- run

TEST_F(HWAllocateTest, AMissingDataObjectEndsTheRunBeforeAnythingIsAskedOrWritten) {
  const char* objects[] = {"I/O", "Config General", "Site Data"};
  // The object is deleted after Create has succeeded, since Create itself returns null without a
  // general configuration. What is tested is therefore the check inside Run, which names the
  // missing object and returns 255.
  for (const char* missing : objects) {
    Release();
    Ui().ClearRecord();
    Controller("Murv");
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    ASSERT_TRUE(allocator);
    const QString name = QString::fromLatin1(missing);
    if (name == QStringLiteral("I/O")) CDInputsOutputs::DeleteInstance();
    if (name == QStringLiteral("Config General")) CDConfigGeneral::DeleteInstance();
    if (name == QStringLiteral("Site Data")) CDSiteData::DeleteInstance();
    DebugFlags::Set(1);

    EXPECT_EQ(allocator->Run(), 255) << missing;
    EXPECT_FALSE(Ui().WasShown(kAskOptimise)) << missing;
    EXPECT_FALSE(QFile::exists(ItemsListPath())) << missing;
    // Fatal on purpose: the lines below index the first message, which must exist.
    ASSERT_EQ(Ui().Messages().size(), 1u) << missing;
    EXPECT_TRUE(Ui().Messages()[0].developer);
    EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(
        Ui().Messages()[0].text.startsWith(QStringLiteral("The %1 data object cannot be found").arg(name)))
        << Ui().Messages()[0].text.toStdString();
  }
}

TEST_F(HWAllocateTest, TheQuestionIsYesNoCancelWithNoAsItsDefault) {
  Controller("Rask");
  RunAnswering(kAnswerNo);
  ASSERT_TRUE(Ui().WasShown(kAskOptimise));
  const MessageRequest& question = Ui().Messages()[0];
  EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(question.icon, MessageIcon::Question);
  EXPECT_EQ(question.defaultButton, kAnswerNo);
}

TEST_F(HWAllocateTest, CancelChangesNoTerminalAndWritesNoItemsList) {
  Controller("Murv");
  Place(20, QStringLiteral("D1"));
  Place(40, QStringLiteral("O1"));
  // Old terminal texts are put in first, so that a run which cleared or renumbered them before
  // noticing the Cancel would show up in the comparison of the I/O text.
  SetTerminals(0, 91, QStringLiteral("OLD"), QStringLiteral("7"));
  const QString before = IOText();

  EXPECT_EQ(RunAnswering(kAnswerCancel), 255);
  EXPECT_EQ(IOText(), before);
  EXPECT_FALSE(QFile::exists(ItemsListPath()));
}

TEST_F(HWAllocateTest, YesOptimisesTheMapBeforeTheAllocationAndNoKeepsIt) {
  struct Case {
    int answer;
    int line;  // where the signal is allocated
    const char* block;
    const char* number;
  };
  // The optimisation pulls the lone input from line 50 down to line 0, the
  // CPU's first input; left where it is, it is the second I/O board's third input.
  const Case cases[] = {{kAnswerYes, 0, "1TBG", "1"}, {kAnswerNo, 50, "1TBN", "3"}};
  for (const Case& c : cases) {
    Release();
    Controller("Murv");
    Place(50, QStringLiteral("D1"));
    WriteTemplate(kMurvTemplate, "");
    EXPECT_EQ(RunAnswering(c.answer), 0);
    EXPECT_EQ(Name(c.line), QStringLiteral("D1")) << c.answer;
    EXPECT_EQ(Block(c.line), QString::fromLatin1(c.block)) << c.answer;
    EXPECT_EQ(Number(c.line), QString::fromLatin1(c.number)) << c.answer;
  }
}

// A Murv controller that needs a third I/O board beside its SDE board: the
// I/O object never counts that many with speed discrimination, so the count
// is given here.
class MurvNeedingThreeBoards : public CAHWAllocateDursa {
 protected:
  // Being virtual, the override is what the allocation inside Run sees, so the failure can be
  // provoked without an I/O object that really asks for three boards.
  int CountIOBoards() const override { return 3; }
};

TEST_F(HWAllocateTest, AFailedAllocationFailsTheRunButTheItemsListIsStillWritten) {
  Site().SetSdeSaReqd(1);
  Controller("Murv");
  Place(50, QStringLiteral("S1"));
  WriteTemplate(kMurvTemplate, "Qty @039\n");
  // Built directly instead of through Create, which would choose the plain allocator for a Murv.
  // The answer to the question is therefore queued by hand before Run.
  MurvNeedingThreeBoards allocator;
  Ui().AnswerNext(kAskOptimise, kAnswerNo);

  EXPECT_EQ(allocator.Run(), 255);
  // The failure code does not stop the list: the layout heading is there, and the template line
  // too. "@039" is four characters wide and so is "   1", which makes "Qty @039" into "Qty    1".
  const QStringList lines = ItemsListLines();
  EXPECT_TRUE(lines.contains(LoadText(41714)));
  EXPECT_EQ(lines.last(), QStringLiteral("Qty    1"));
  // The blocks given before the failure stay.
  EXPECT_EQ(Block(50), QStringLiteral("1TBN"));
}

// ---------------------------------------------------------------- items list

TEST_F(HWAllocateTest, TemplateLinesFollowTheEmLineAndTheLayoutWithTheirPlaceholdersReplaced) {
  Controller("Murv");
  ASSERT_TRUE(General().SetEM(QStringLiteral("ZQW 12/345")));
  // The template mixes line endings and placeholder widths. "@39" offers three characters to the
  // four of "   1", so the digit is cut off and the line ends in blanks.
  WriteTemplate(kMurvTemplate, "ab @039 cd\r\nQty@39\ntwo @039 and @039\nplain line\n");
  EXPECT_EQ(RunAnswering(kAnswerNo), 0);

  const QByteArray bytes = ItemsListBytes();
  // Equal counts mean that no bare line feed is left, although most of the template's lines came
  // without a carriage return.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  EXPECT_TRUE(bytes.endsWith("plain line\r\n"));
  const QStringList lines = ItemsListLines();
  // Six is the EM line, at least one layout line and the four template lines; the indexing below
  // relies on it.
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("ZQW 12/345"));
  EXPECT_EQ(lines[1], LoadText(41714));
  EXPECT_EQ(lines.mid(lines.size() - 4),
            (QStringList{"ab    1 cd", "Qty   ", "two    1 and    1", "plain line"}));
}

// A template is provided but must stay unread: the last line of the list is still the end of the
// layout, and the question is the sole message.
TEST_F(HWAllocateTest, ARaskListIsTheEmLineAndTheLayoutEvenWithATemplate) {
  Controller("Rask");
  ASSERT_TRUE(General().SetEM(QStringLiteral("EM 1")));
  WriteTemplate(kMurvTemplate, "TEMPLATE @039\n");
  EXPECT_EQ(RunAnswering(kAnswerNo), 0);

  const QStringList lines = ItemsListLines();
  EXPECT_EQ(lines.first(), QStringLiteral("EM 1"));
  EXPECT_EQ(lines[1], LoadText(41714));
  EXPECT_EQ(lines.last(), LoadText(41775));
  EXPECT_FALSE(QString::fromLatin1(ItemsListBytes()).contains(QStringLiteral("TEMPLATE")));
  EXPECT_EQ(Ui().Messages().size(), 1u);  // the question only
}

TEST_F(HWAllocateTest, AKelmoWithoutItsTemplateSaysSoAndStillWritesTheEmLineAndLayout) {
  Controller("Kelmo");
  ASSERT_TRUE(General().SetEM(QStringLiteral("EM 2")));
  std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
  Ui().AnswerNext(kAskOptimise, kAnswerNo);

  // The template error becomes the result of the run, yet the list is written up to the end of the
  // layout. A caller cannot take a non-zero result to mean that there is no list.
  EXPECT_EQ(allocator->Run(), 2);  // file not found
  ASSERT_TRUE(Ui().WasShown(kTemplateNotOpened));
  EXPECT_EQ(Ui().Messages().back().text,
            FormatText(LoadText(kTemplateNotOpened), {TemplatePath(QStringLiteral("itmsmswiKelmo.prt"))}));
  const QStringList lines = ItemsListLines();
  EXPECT_EQ(lines.first(), QStringLiteral("EM 2"));
  EXPECT_EQ(lines[1], LoadText(41714));
  EXPECT_EQ(lines.last(), LoadText(41779));
}

TEST_F(HWAllocateTest, AnItemsListThatCannotBeWrittenIsReportedWithItsPathAndFailsTheStep) {
  struct Case {
    const char* what;
    bool folderMissing;  // else a folder stands where the list goes, so it cannot be put in place
  };
  const Case cases[] = {{"missing data folder", true}, {"list cannot replace a folder", false}};
  for (const Case& c : cases) {
    Release();
    Ui().ClearRecord();
    Controller("Murv");
    // A readable template is in place, so the non-zero result can come from the output alone.
    WriteTemplate(kMurvTemplate, "@039\n");
    QString outputPath;
    if (c.folderMissing) {
      // This folder is not created, so the list has nowhere to go. The other case gives a folder
      // the list's own name.
      CDToolOptions::GetInstance()->SetDataPath(data_.filePath(QStringLiteral("gone")) + u'/');
      outputPath = data_.filePath(QStringLiteral("gone/itemlist.txt"));
    } else {
      CDToolOptions::GetInstance()->SetDataPath(data_.path() + u'/');
      ASSERT_TRUE(QDir(data_.path()).mkpath(QStringLiteral("itemlist.txt")));
      outputPath = ItemsListPath();
    }
    // Compared with zero only, as the two causes need not give the same error code. The count
    // further down makes sure the user is told once, not once per attempt.
    EXPECT_NE(RunAnswering(kAnswerNo), 0) << c.what;
    ASSERT_TRUE(Ui().WasShown(kOutputNotOpened)) << c.what;
    EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kOutputNotOpened), {outputPath})) << c.what;
    EXPECT_EQ(Ui().CountShown(kOutputNotOpened), 1) << c.what;
  }
}

TEST_F(HWAllocateTest, AnEmptyWorkingFolderReadsAndWritesTheBareFileNames) {
  // The current folder belongs to the whole process, so it is remembered here and put back before
  // the temporary folder goes out of scope; later tests would otherwise start in a deleted folder.
  const QString previous = QDir::currentPath();
  QTemporaryDir current;
  ASSERT_TRUE(QDir::setCurrent(current.path()));
  Controller("Murv");
  WriteFile(QDir(current.path()).filePath(kMurvTemplate), "here @039\n");
  CDToolOptions::GetInstance()->SetWorkingPath(QString());

  // Kept in a variable so that the current folder is restored before anything is checked.
  const std::uint8_t result = RunAnswering(kAnswerNo);
  ASSERT_TRUE(QDir::setCurrent(previous));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(QFile::exists(ItemsListPath()));
  const QByteArray written = ReadFile(QDir(current.path()).filePath(QStringLiteral("itemlist.txt")));
  EXPECT_TRUE(written.endsWith("here    1\r\n")) << written.toStdString();
}

TEST_F(HWAllocateTest, TheShippedTemplatesLeaveRoomForEveryText) {
  struct Case {
    const char* hardware;
    const char* file;
    QStringList expected;
  };
  const QString shipped = QStringLiteral(JV_FIXTURES "/../../resources/");
  const Case cases[] = {
      {"Murv",
       "itmsmswi.prt",
       {"PROM:    42 /007 Issue:   3. 12 (PROM number, PROM ID, PROM issue.answer file issue)",
        "   1  039   Every controller", "   2  052   Upper lamp sensors in use",
        "      552    See Note 3             Upper lamp sensors",
        "      578   Manual Qty Required     Ped kit"}},
      {"Kelmo",
       "itmsmswiKelmo.prt",
       {"PROM:    42 /007 Issue:   3. 12 (PROM number, PROM ID, PROM issue.answer file issue)"}},
  };
  for (const Case& c : cases) {
    Release();
    Ui().ClearRecord();
    Controller(c.hardware);
    // QFile::copy refuses to overwrite and returns false, so a template that is already there is
    // accepted as well.
    ASSERT_TRUE(QFile::copy(shipped + QLatin1String(c.file), TemplatePath(QLatin1String(c.file))) ||
                QFile::exists(TemplatePath(QLatin1String(c.file))));
    // Four different values show which field lands where: 42 is the number, 7 prints as 007, and 3
    // and 12 are each padded to three characters, giving "  3. 12".
    General().SetPromNum(42);
    General().SetPromId(7);
    General().SetPromIssue(3);
    General().SetAnswerFileIssue(12);
    ASSERT_TRUE(General().SetConOptions(QStringLiteral("P")));
    CDLmu& lmu = *CDLmu::GetInstance();
    lmu.SetDrive(0, 1);
    lmu.SetDrive(1, 2);

    EXPECT_EQ(RunAnswering(kAnswerNo), 0) << c.hardware;
    const QStringList lines = ItemsListLines();
    for (const QString& line : c.expected)
      EXPECT_TRUE(lines.contains(line)) << c.hardware << " " << line.toStdString();
    // A placeholder's text covers its "@", so one left in the list means a placeholder was not
    // filled.
    EXPECT_FALSE(QString::fromLatin1(ItemsListBytes()).contains(u'@')) << c.hardware;
  }
}

// ---------------------------------------------------------------- placeholders

TEST(ItemPlaceholdersTest, EachPlaceholderIsOverwrittenByItsTextWithinTheLine) {
  // Item 7 has a long text; every other item its number as "%4d".
  const auto quantity = [](std::uint16_t item) {
    return item == 7 ? QStringLiteral("Manual Qty Required") : FormatText(QStringLiteral("%4d"), {int{item}});
  };
  struct Case {
    const char* line;
    const char* filled;
  };
  // The text overwrites and does not insert, so the length of the line stays the same. In the row
  // with item 7 the text has 19 characters: it covers the four of "@007" and the fifteen letters B
  // to P, and the line goes on at Q. In "Q@007xx" only six characters remain after the Q, which
  // leaves "Manual".
  const Case cases[] = {
      {"ab @039 cd", "ab   39 cd"},
      {"@001@002", "   1   2"},
      {"x @12 y", "x   12y"},      // "@12 " reads item 12
      {"Qty@39", "Qty  3"},        // cut at the line end
      {"end@5", "end  "},          // only the characters the line holds
      {"end@", "end "},            // none: item 0
      {"@4x2 rest", "   4 rest"},  // leading digits only
      {"@@012", "   02"},          // "@01" holds no leading digit: item 0, whose text covers the second "@"
      {"A@007BCDEFGHIJKLMNOPQRSTU", "AManual Qty RequiredQRSTU"},
      {"Q@007xx", "QManual"},
      {"no placeholder", "no placeholder"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The filler changes the string in place, hence a fresh copy for each case.
    QString line = QString::fromLatin1(c.line);
    FillItemPlaceholders(line, quantity);
    EXPECT_EQ(line, QString::fromLatin1(c.filled)) << c.line;
  }
}

// Item 1 puts an "@" exactly where one stood and item 2 writes nothing, so both placeholders are
// still in the line afterwards. The search has to move on past a filled position; starting again
// at the same place would find the same "@" for ever.
TEST(ItemPlaceholdersTest, ATextHoldingAnAtSignOrNothingStillEnds) {
  QString line = QStringLiteral("a @001 b @002");
  FillItemPlaceholders(line, [](std::uint16_t item) { return item == 1 ? QStringLiteral("@") : QString(); });
  EXPECT_EQ(line, QStringLiteral("a @001 b @002"));
}

}  // namespace

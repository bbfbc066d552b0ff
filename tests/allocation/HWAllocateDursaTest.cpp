/*
 * Runs the allocation for the Rask, Kelmo and Murv controllers and compares the resulting
 * terminals, board layout rows and item texts with tables of expected values. A test builds a
 * controller, places signals on lines where it needs I/O boards, writes the template and runs the
 * allocator with the optimisation question answered No. Results are then read back through the
 * fixture, from the line data or from the items list. The configuration is shared state reached
 * through accessors, so each pass of a loop over controllers or cases calls Release before it
 * builds the next controller.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "allocation/AllocationFixture.h"

// The 96-line allocators: the terminal blocks and numbers of the lines and
// aspect drives, the board layout report, and the item quantities.
namespace {

// Quantities writes the Kelmo template for a Kelmo and this one for all other hardware, so a new
// hardware name falls to this file.
const QString kMurvTemplate = QStringLiteral("itmsmswi.prt");
const QString kKelmoTemplate = QStringLiteral("itmsmswiKelmo.prt");

class HWAllocateDursaTest : public AllocationFixture {
 protected:
  // Runs without the optimisation, with an empty template where the model reads one.
  std::uint8_t Allocate() {
    // The caller picks the controller and this helper does not know which, so both templates are
    // written before the run.
    WriteTemplate(kMurvTemplate, "");
    WriteTemplate(kKelmoTemplate, "");
    return RunAnswering(kAnswerNo);
  }
  static QStringList BlocksAndNumbers(std::initializer_list<int> lines) {
    QStringList texts;
    for (int n : lines) texts << QStringLiteral("%1 %2 %3").arg(n).arg(Block(n), Number(n));
    return texts;
  }
};

// ---------------------------------------------------------------- Rask and Kelmo

TEST_F(HWAllocateDursaTest, WithoutAnIOBoardOnlyTheCpuIsReportedAndTheBoardLinesLoseTheirTerminals) {
  struct Case {
    const char* hardware;
    bool notes;
  };
  const Case cases[] = {{"Rask", true}, {"Kelmo", false}};
  for (const Case& c : cases) {
    Release();
    Controller(c.hardware);
    Place(3, QStringLiteral("D1"));
    SetTerminals(0, 95, QStringLiteral("OLD"), QStringLiteral("9"));

    EXPECT_EQ(Allocate(), 0) << c.hardware;
    EXPECT_EQ(LayoutRows(), Texts({41780, 41781, 41782, 41783, 41778, 41779})) << c.hardware;
    for (int n = 32; n <= 87; ++n) {
      EXPECT_EQ(Block(n), QString()) << c.hardware << " line " << n;
      EXPECT_EQ(Number(n), QString()) << c.hardware << " line " << n;
    }
    EXPECT_EQ(BlocksAndNumbers({3, 31}), (QStringList{"3 1TBG 4", "31 1TBL 8"})) << c.hardware;
    const QStringList lines = ItemsListLines();
    const QStringList notes = Texts({41773, 41774, 41775});
    // The comparison yields a bool that must equal the notes flag, so one check covers both cases:
    // the Rask list must end with a blank line and the three notes, the Kelmo list must not.
    EXPECT_EQ(lines.mid(lines.size() - 4) == (QStringList{QString()} + notes), c.notes) << c.hardware;
    // The check above looks only at the end of the list; this one makes sure the Kelmo has the
    // first note nowhere.
    EXPECT_EQ(lines.contains(notes[0]), c.notes) << c.hardware;
  }
}

TEST_F(HWAllocateDursaTest, OneIOBoardSharesItsInputBlocksWithTheFirstTwoOutputsOfEachOutputPort) {
  Controller("Rask");
  Place(32, QStringLiteral("O1"));
  Place(48, QStringLiteral("I1"));
  SetTerminals(64, 87, QStringLiteral("OLD"), QStringLiteral("9"));

  EXPECT_EQ(Allocate(), 0);
  EXPECT_EQ(LayoutRows(), Texts({41780, 41781, 41782, 41783, 41778, 41779, 41786, 41784, 41787, 41785}));
  EXPECT_EQ(
      BlocksAndNumbers({32, 33, 34, 39, 48, 55, 40, 41, 42, 56, 64, 87}),
      (QStringList{"32 1TBN 9+10", "33 1TBN 11+12", "34 1TBK 1+2", "39 1TBK 11+12", "48 1TBN 1", "55 1TBN 8",
                   "40 1TBR 9+10", "41 1TBR 11+12", "42 1TBM 1+2", "56 1TBR 1", "64  ", "87  "}));
}

TEST_F(HWAllocateDursaTest, TwoIOBoardsGiveTheSecondBoardItsBlocks) {
  Controller("Kelmo");
  Place(32, QStringLiteral("O1"));
  Place(80, QStringLiteral("I1"));

  EXPECT_EQ(Allocate(), 0);
  EXPECT_EQ(LayoutRows(), Texts({41780, 41781, 41782, 41783, 41778, 41779, 41786, 41784, 41787, 41785, 41791,
                                 41788, 41790, 41789}));
  EXPECT_EQ(BlocksAndNumbers({64, 65, 66, 80, 87, 72, 73, 74, 79}),
            (QStringList{"64 2TBG 9+10", "65 2TBG 11+12", "66 2TBH 1+2", "80 2TBG 1", "87 2TBG 8",
                         "72 2TBJ 9+10", "73 2TBJ 11+12", "74 2TBK 1+2", "79 2TBK 11+12"}));
}

TEST_F(HWAllocateDursaTest, TheCpuOutputPortTakesTwoOrThreeTerminalsALine) {
  struct Case {
    const char* hardware;
    // The array behind an initializer_list member lives as long as the cases table because the
    // table is brace-initialised in place. A Case copied out of this scope would point to a dead
    // array.
    std::initializer_list<int> lines;
    QStringList expected;
  };
  const Case cases[] = {
      {"Rask",
       {88, 89, 90, 91, 92, 95},
       {"88 1TBX 1+2", "89 1TBX 3+4", "90 1TBX 5+6+7", "91 1TBX 8+9+10", "92 1TBY 1+2", "95 1TBY 8+9+10"}},
      {"Murv", {88, 89, 91}, {"88 1TBX 1+3", "89 1TBX 4+6", "91 1TBX 10+12"}},
  };
  for (const Case& c : cases) {
    Release();
    Controller(c.hardware);
    EXPECT_EQ(Allocate(), 0) << c.hardware;
    EXPECT_EQ(BlocksAndNumbers(c.lines), c.expected) << c.hardware;
  }
}

TEST_F(HWAllocateDursaTest, AspectDrivesGoTwelveABlockFromTheFirstBlock) {
  Controller("Rask", 5);
  // Five phases give three aspect drives each. The size is asserted because index 13 is written
  // straight after.
  ASSERT_EQ(Io().m_aspectDrives.m_drives.size(), 15u);
  Io().m_aspectDrives.m_drives[13].reset();  // an empty entry keeps its place

  EXPECT_EQ(Allocate(), 0);
  QStringList drives;
  // Drive 13 is left out as its entry is now empty and must not be dereferenced. Drive 14 still
  // gets terminal 3 of the second block (14 - 12 + 1), which shows that the empty entry used up
  // terminal 2.
  for (int d : {0, 11, 12, 14}) {
    const CDAspectDrive& drive = *Io().m_aspectDrives.GetAspectDrive(d);
    drives << QStringLiteral("%1 %2").arg(drive.GetTermBlock()).arg(drive.GetTermNo());
  }
  EXPECT_EQ(drives, (QStringList{"1TBA 1", "1TBA 12", "1TBB 1", "1TBB 3"}));
}

// ---------------------------------------------------------------- Murv

TEST_F(HWAllocateDursaTest, TheMurvReportFollowsItsBoardsAndSpeedDiscrimination) {
  struct Case {
    const char* what;
    bool sde;
    std::initializer_list<int> signalLines;
    bool otuAndOmu;
    std::initializer_list<int> rows;
  };
  const Case cases[] = {
      {"CPU only", false, {3}, false, {41716, 41717, 41718}},
      {"IO1", false, {20}, false, {41716, 41717, 41718, 41720, 41721, 41723, 41724}},
      {"IO2 alone", false, {50}, false, {41716, 41717, 41718, 41726, 41727, 41729, 41730}},
      {"IO1 and IO2",
       false,
       {20, 50},
       false,
       {41716, 41717, 41718, 41720, 41721, 41723, 41724, 41726, 41727, 41729, 41730}},
      {"three boards",
       false,
       {20, 50, 82},
       false,
       {41716, 41717, 41718, 41720, 41721, 41723, 41724, 41726, 41727, 41729, 41730, 41771, 41772, 41769,
        41770}},
      {"SDE, IO3 alone",
       true,
       {50, 82},
       false,
       {41716, 41717, 41718, 41726, 41727, 41729, 41730, 41731, 41732, 41733, 41734}},
      {"SDE, IO1 and IO3",
       true,
       {20, 50, 82},
       false,
       {41716, 41717, 41718, 41720, 41721, 41723, 41724, 41731, 41732, 41733, 41734, 41767, 41735, 41769,
        41770}},
      {"integral OTU and OMU", false, {3}, true, {41716, 41717, 41718, 41762, 41763}},
  };
  for (const Case& c : cases) {
    Release();
    Site().SetSdeSaReqd(c.sde ? 1 : 0);
    Site().SetIntegOTUReqd(c.otuAndOmu ? 1 : 0);
    Site().SetIntegOMUReqd(c.otuAndOmu ? 1 : 0);
    Controller("Murv");
    for (int n : c.signalLines) Place(n, QStringLiteral("S%1").arg(n));

    EXPECT_EQ(Allocate(), 0) << c.what;
    EXPECT_EQ(LayoutRows(), Texts(c.rows)) << c.what;
    // The three closing notes are expected whichever boards are fitted.
    EXPECT_EQ(ItemsListLines().mid(ItemsListLines().size() - 3), Texts({41773, 41774, 41775})) << c.what;
  }
}

TEST_F(HWAllocateDursaTest, MurvLinesFortyEightToSeventyNineBelongToTheSdeBoardOrToTheSecondIOBoard) {
  struct Case {
    bool sde;
    QStringList expected;
  };
  // With SDE each of the lines takes one terminal, eight to a block, so 71 ends 1TBR at 8. Without
  // it only the inputs 48 to 63 do so, and the outputs from 64 take pairs behind them: 64 gets
  // 1TBN 9+10.
  const Case cases[] = {
      {true, {"48 1TBN 1", "55 1TBN 8", "56 1TBP 1", "64 1TBR 1", "71 1TBR 8", "72 1TBS 1", "79 1TBS 8"}},
      {false,
       {"48 1TBN 1", "55 1TBN 8", "56 1TBR 1", "64 1TBN 9+10", "66 1TBP 1+2", "72 1TBR 9+10",
        "79 1TBS 11+12"}},
  };
  for (const Case& c : cases) {
    Release();
    Site().SetSdeSaReqd(c.sde ? 1 : 0);
    Controller("Murv");
    Place(50, QStringLiteral("D1"));
    EXPECT_EQ(Allocate(), 0) << c.sde;
    // The fourth probe differs because the layouts break at different lines: 71 is the last line
    // of an SDE block, 66 the first output that moves on to the next block.
    EXPECT_EQ(BlocksAndNumbers({48, 55, 56, 64, c.sde ? 71 : 66, 72, 79}), c.expected) << c.sde;
  }
}

TEST_F(HWAllocateDursaTest, MurvIOBoardsShareABlockPairBetweenAnInputPortAndAnOutputPort) {
  Controller("Murv");
  Place(20, QStringLiteral("D1"));
  SetTerminals(48, 87, QStringLiteral("OLD"), QStringLiteral("9"));

  EXPECT_EQ(Allocate(), 0);
  EXPECT_EQ(BlocksAndNumbers({16, 23, 32, 33, 34, 24, 40, 42, 48, 79, 80, 87}),
            (QStringList{"16 1TBJ 1", "23 1TBJ 8", "32 1TBJ 9+10", "33 1TBJ 11+12", "34 1TBK 1+2",
                         "24 1TBL 1", "40 1TBL 9+10", "42 1TBM 1+2", "48  ", "79  ", "80  ", "87  "}));
}

// ---------------------------------------------------------------- items

// Item quantity texts of a Murv (Rask's lists have no template lines; the
// rules are the same class's), read back from the items list.
class DursaItemsTest : public HWAllocateDursaTest {
 protected:
  // Runs with a template of one line per item, "nnn|@nnn" and room behind;
  // returns each item's text with the trailing blanks cut ("" for an item not needed).
  QMap<int, QString> Quantities(const QList<int>& items, const char* hardware = "Murv") {
    // Item 4 gives "004|@004" and 24 blanks. The blanks leave space for long texts such as "Manual
    // Qty Required", and the number before the bar lets the result be matched to its item.
    QByteArray text;
    for (int item : items)
      text += QStringLiteral("%1|@%1%2\n").arg(item, 3, 10, QChar(u'0')).arg(QString(24, u' ')).toLatin1();
    WriteTemplate(QString::fromLatin1(hardware) == QStringLiteral("Kelmo") ? kKelmoTemplate : kMurvTemplate,
                  text);
    // The answer is queued before Run because the question comes up during the run. The result of
    // Run is not checked here; items that fail to appear are caught by the callers.
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    CAHWAllocate::Create()->Run();
    QMap<int, QString> found;
    for (const QString& line : ItemsListLines()) {
      // Only lines with a bar in the fourth place come from the template; headings and notes are
      // skipped.
      if (line.size() < 4 || line[3] != u'|') continue;
      QString quantity = line.mid(4);
      while (quantity.endsWith(u' ')) quantity.chop(1);
      found[line.left(3).toInt()] = quantity;
    }
    return found;
  }
};

// The expected texts keep their leading blanks, so "   1" also checks the right alignment. An
// empty text means the line is present but the item is not needed.
struct ItemCase {
  const char* what;
  std::function<void()> setUp;
  QMap<int, QString> expected;
};

TEST_F(DursaItemsTest, EachItemFollowsItsRule) {
  // Returns a function, hence the double call options("SE")(). ASSERT_TRUE needs a function
  // returning void, and a failure leaves only that inner function, not the test.
  const auto options = [](const char* text) {
    return [text]() { ASSERT_TRUE(General().SetConOptions(QString::fromLatin1(text))); };
  };
  // One drive short of full cards checks the rounding up: two cards are set as 47 drives.
  const auto lampSwitchCards = [](int cards) { SetDriveCount(cards * 24 - 1); };  // 24 drives a Murv card
  const auto cls = []() { CDLmu::GetInstance()->SetVoltage(CDLmu::kCLSVoltage); };
  const auto lamps = [](const char* dimming, int volts, int watts) {
    ASSERT_TRUE(General().SetDimming(QString::fromLatin1(dimming)));
    General().SetVolts(static_cast<std::uint16_t>(volts));
    General().SetLampPower(static_cast<std::uint16_t>(watts));
  };
  const auto phases = [](int realPhases) {
    return [realPhases]() {
      while (CDPhases::NumRealPhases() < realPhases) CDPhases::AppendRealPhase();
    };
  };
  const ItemCase cases[] = {
      {"plain kit, one card",
       [] {},
       {{4, "   1"}, {2, ""}, {3, ""}, {5, ""}, {39, "   1"}, {23, ""}, {24, ""}}},
      {"identification",
       [] {
         // The number is padded to five places and the identity to three digits; the two issues
         // take three places each around a point, giving "  3. 12".
         General().SetPromNum(42);
         General().SetPromId(7);
         General().SetPromIssue(3);
         General().SetAnswerFileIssue(12);
       },
       {{901, "   42"}, {902, "/007"}, {903, "  3. 12"}}},
      {"SE alone, five phases",
       [&] {
         // Five phases and the four of the next case sit on either side of the limit where item 72
         // gives way to item 73.
         options("SE")();
         phases(5)();
       },
       {{2, ""}, {3, ""}, {4, ""}, {5, ""}, {71, "   1"}, {72, "   1"}, {73, ""}, {63, ""}}},
      {"SE alone, four phases",
       [&] {
         options("SE")();
         phases(4)();
       },
       {{71, "   1"}, {72, ""}, {73, "   1"}}},
      {"fail to flash alone, two cards",
       [&] {
         Site().SetFailToFlashReqd(1);
         lampSwitchCards(2);
       },
       {{63, "   1"}, {4, ""}, {65, ""}, {23, "   1"}, {24, "   1"}}},
      {"option E, two cards",
       [&] {
         options("E")();
         lampSwitchCards(2);
       },
       {{63, "   1"}, {65, "   1"}, {4, ""}}},
      {"four cards", [&] { lampSwitchCards(4); }, {{5, "   1"}, {24, "   1"}, {4, ""}}},
      {"four cards, fail to flash",
       [&] {
         // Fail to flash drops item 24 with four cards, though the two-card case above keeps it.
         lampSwitchCards(4);
         Site().SetFailToFlashReqd(1);
       },
       {{64, "   1"}, {24, ""}, {65, "   1"}}},
      {"four cards, option E",
       [&] {
         options("E")();
         lampSwitchCards(4);
       },
       {{64, "   1"}, {65, "   1"}}},
      {"LO, three cards",
       [&] {
         options("LO")();
         lampSwitchCards(3);
       },
       {{3, "   1"}, {43, "   1"}, {42, ""}}},
      {"LO with manual control",
       [&] {
         options("LO")();
         Site().SetMCReqd(1);
       },
       {{2, "   1"}, {42, ""}, {43, ""}}},
      {"manual control", [] { Site().SetMCReqd(1); }, {{42, "   1"}, {43, ""}}},
      {"export, two cards",
       [&] {
         Site().SetExportConfig(1);
         lampSwitchCards(2);
       },
       {{23, ""}, {24, ""}}},
      {"CLS, two cards",
       [&] {
         cls();
         lampSwitchCards(2);
       },
       {{55, "   2"}, {56, ""}, {58, "   1"}, {23, "   1"}, {24, ""}}},
      {"CLS, four cards",
       [&] {
         cls();
         lampSwitchCards(4);
       },
       {{55, "   4"}, {24, ""}}},
      {"CLS, E, four cards",
       [&] {
         // Option E moves the card count from item 55 to item 56 and leaves a single one on item
         // 55.
         cls();
         options("E")();
         lampSwitchCards(4);
       },
       {{55, "   1"}, {56, "   4"}, {65, ""}}},
      {"CLS, E, two cards",
       [&] {
         cls();
         options("E")();
         lampSwitchCards(2);
       },
       {{56, "   2"}, {55, "   1"}}},
      {"Ped kit", [&] { options("P")(); }, {{79, "   1"}, {77, ""}, {578, "Manual Qty Required"}, {4, ""}}},
      {"Ped kit with LO", [&] { options("LOP")(); }, {{77, "   1"}, {79, ""}}},
      {"no Ped kit", [] {}, {{578, ""}, {552, ""}, {52, ""}}},
      {"one upper sensor", [] { CDLmu::GetInstance()->SetDrive(3, 1); }, {{52, "   1"}, {552, ""}}},
      {"two upper sensors",
       [] {
         CDLmu::GetInstance()->SetDrive(3, 1);
         CDLmu::GetInstance()->SetSensorType(32 + 9, 1);
       },
       {{52, "   2"}, {552, " See Note 3"}}},
      {"dimming 160 band 2", [&] { lamps("160", 230, 3500); }, {{66, ""}, {67, "   1"}, {68, ""}}},
      {"dimming 160 band 1", [&] { lamps("160", 230, 3000); }, {{66, "   1"}, {67, ""}}},
      {"dimming 160 band 1 with LO",
       [&] {
         lamps("160", 230, 3000);
         options("LO")();
       },
       {{66, ""}}},
      {"dimming 140 band 3", [&] { lamps("140", 230, 6000); }, {{66, ""}, {67, ""}, {68, "   1"}}},
      {"dimming 120 narrow band", [&] { lamps("120", 115, 2380); }, {{67, "   1"}}},
      {"no volts", [&] { lamps("160", 0, 3500); }, {{66, ""}, {67, ""}, {68, ""}}},
      {"no lamp power", [&] { lamps("160", 230, 0); }, {{66, ""}, {67, ""}, {68, ""}}},
      {"no dimming", [&] { lamps("", 230, 3500); }, {{67, ""}}},
      {"integral OTU", [] { Site().SetIntegOTUReqd(1); }, {{27, "   1"}}},
      {"I/O boards and SDE board",
       [] {
         Site().SetSdeSaReqd(1);
         // The SDE flag changes after Controller has run, so the port table is rebuilt before the
         // signals are placed.
         Io().BuildPortTable(0);
         Place(20, QStringLiteral("D1"));
         Place(50, QStringLiteral("S1"));
       },
       {{25, "   1"}, {26, "   1"}}},
      {"an item without a rule", [] {}, {{1, ""}, {999, ""}, {0, ""}}},
  };
  for (const ItemCase& c : cases) {
    Release();
    ReleaseMore();
    Ui().ClearRecord();
    Controller("Murv", 1);
    // Runs after Controller, so that a case changes the fresh one-phase Murv rather than being
    // overwritten by it.
    c.setUp();
    const QMap<int, QString> found = Quantities(c.expected.keys());
    // The default text tells a template line that never reached the list from an item with an
    // empty quantity.
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
      EXPECT_EQ(found.value(it.key(), QStringLiteral("<missing>")), it.value())
          << c.what << ", item " << it.key();
  }
}

TEST_F(DursaItemsTest, TheKelmoAnswersOnlyTheIdentificationItems) {
  Controller("Kelmo");
  General().SetPromNum(42);
  General().SetPromId(7);
  General().SetPromIssue(3);
  General().SetAnswerFileIssue(12);
  ASSERT_TRUE(General().SetConOptions(QStringLiteral("SE P")));
  const QMap<int, QString> found = Quantities({39, 71, 578, 4, 901, 902, 903}, "Kelmo");
  const QMap<int, QString> expected{{39, ""},       {71, ""},      {578, ""},       {4, ""},
                                    {901, "   42"}, {902, "/007"}, {903, "  3. 12"}};
  // Comparing whole maps also fails on a missing item. On a Murv the option SE yields item 71 and
  // the option P item 578.
  EXPECT_EQ(found, expected);
}

TEST_F(DursaItemsTest, ItemThirtyNineIsOneForEveryRaskAndMurvAndBlankForTheKelmo) {
  // GetItemQuantityText is asked directly here, so the trailing blanks are not cut and a blank
  // quantity is four blanks.
  const std::pair<const char*, const char*> cases[] = {{"Rask", "   1"}, {"Murv", "   1"}, {"Kelmo", "    "}};
  for (const auto& [hardware, expected] : cases) {
    Release();
    Controller(hardware);
    WriteTemplate(kMurvTemplate, "");
    WriteTemplate(kKelmoTemplate, "");
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    ASSERT_EQ(allocator->Run(), 0) << hardware;
    EXPECT_EQ(allocator->GetItemQuantityText(39), QString::fromLatin1(expected)) << hardware;
  }
}

}  // namespace

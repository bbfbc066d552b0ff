/*
 * Checks where the card-based and extra-low-voltage allocators put each card and what they then
 * report and count. Helpers fill the shared I/O object with cards, name a line on each one so that
 * it is in use, and run the model's allocator once. The results are read from several places that
 * must agree: the allocator's positions, the terminal blocks of the lines, the manual flag on the
 * card, the card report and the item texts. The order is fixed: cards first, then named lines and
 * settings, then the run, then the queries on the returned allocator. Because the data objects are
 * shared, looping tests release them between cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "allocation/AllocationFixture.h"
#include "allocation/HWAllocateVimbo.h"
#include "allocation/HWAllocateVimboElv.h"
#include "facilities/CardIOConfig.h"
#include "facilities/LslsConfig.h"
#include "foundation/TextFormat.h"

// The allocators of the card-based models (Vimbo, Pelko) and of the
// extra-low-voltage models: rack positions of the cards, the card report,
// the counters and kit indices behind the items list.
namespace {

constexpr int kNotAllocated = CAHWAllocateVimbo::kBoardsNotAllocated;
constexpr std::uint32_t k24_4 = CCardInfo::kSerial24_4;
constexpr std::uint32_t k24_16 = CCardInfo::kSerial24_16;
constexpr std::uint32_t k24_0 = CCardInfo::kSerial24_0;
constexpr std::uint32_t kBackplane = CCardInfo::kBackplane16_0;
constexpr std::uint32_t kExternalSde = CCardInfo::kExternalSde32_0;
// An item that is not needed reads as four blanks, not as a zero. It has the width of kOne, so it
// still covers a placeholder of four characters.
const QString kFour = QStringLiteral("    ");
const QString kOne = QStringLiteral("   1");

class CardAllocationTest : public AllocationFixture {
 protected:
  // The model with these cards, each used through a named line on its first port.
  void UseCards(const char* hardware, std::initializer_list<std::uint32_t> types) {
    Controller(hardware);
    SetCards(types);
    const CCardIOConfig& cards = Io().m_cards;
    for (int n = 0; n < static_cast<int>(types.size()); ++n)
      Place(cards.GetFirstPort(n) * 8, QStringLiteral("C%1").arg(n));
  }
  // Serial cards then backplanes, all used.
  void UseSerialAndBackplanes(const char* hardware, int serial, int backplanes) {
    std::vector<std::uint32_t> types(serial, k24_0);
    types.insert(types.end(), backplanes, kBackplane);
    Controller(hardware);
    Io().m_cards.RemoveAll();
    int ports = 0;
    for (std::uint32_t type : types) {
      CCardInfo card;
      card.m_type = type;
      Io().m_cards.Add(card);
      ports += card.GetNumPorts();
    }
    // Fills the list up to 31 ports with default cards, counting one port for each. Nine
    // backplanes of two ports take 18, which leaves 13 to add.
    for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
    Io().BuildPortTable(0);
    for (int n = 0; n < static_cast<int>(types.size()); ++n)
      Place(Io().m_cards.GetFirstPort(n) * 8, QStringLiteral("C%1").arg(n));
  }
  // The allocator of the model, run once (answering No), with an empty template.
  std::unique_ptr<CAHWAllocateVimbo> Allocate() {
    std::unique_ptr<CAHWAllocate> made = CAHWAllocate::Create();
    // Create hands out the base type, while the tests need the card queries of the derived one.
    // The cast also succeeds for the ELV models, Kelmo ELV included.
    auto* vimbo = dynamic_cast<CAHWAllocateVimbo*>(made.get());
    if (!vimbo) {
      // The fatal gtest assertions can be used only in functions returning void, so the failure is
      // recorded and null returned. Callers that use the result assert it first.
      ADD_FAILURE() << "not a card-based allocator";
      return nullptr;
    }
    // Ownership is given up only after the cast has succeeded; on the failure path above, the
    // first pointer still frees the object.
    made.release();
    std::unique_ptr<CAHWAllocateVimbo> allocator(vimbo);
    // Without a template that can be opened, Run would return an error code. An empty one
    // satisfies it and adds no lines to the list.
    WriteTemplate(allocator->GetTemplateFileName(), "");
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    // Zero is expected even when cards were left without a place: that is reported by a message
    // and not by the result of the run.
    EXPECT_EQ(allocator->Run(), 0);
    return allocator;
  }
  static QString FirstBlock(int card) { return Block(Io().m_cards.GetFirstPort(card) * 8); }
  static QString FirstNumber(int card) { return Number(Io().m_cards.GetFirstPort(card) * 8); }
  static bool Manual(int card) { return Io().m_cards.GetAt(card).GetManualAlloc() != 0; }
  static QStringList Used(const QStringList& positions, int from) { return positions.mid(from); }
};

// ---------------------------------------------------------------- serial cards

TEST_F(CardAllocationTest, SerialCardsPairUpAndTheFifthIsLeftToSpecialInstructionsOnEveryRun) {
  UseCards("Vimbo", {k24_4, k24_16, k24_0, k24_4, k24_0});
  // Two racks with two serial places each take four cards in card order, whatever their type. The
  // block on the terminals is the position without its blank, "1 I/O1" becoming "1I/O1", while the
  // special instructions text is the same in both and padded to six characters.
  const QStringList positions{"1 I/O1", "1 I/O2", "2 I/O1", "2 I/O2", "S.I.  "};
  const QStringList blocks{"1I/O1", "1I/O2", "2I/O1", "2I/O2", "S.I.  "};
  // The first run sets the manual flag on the fifth card, and the second run starts with that flag
  // in place. It has to reach the same positions and give the message once more.
  for (int run = 1; run <= 2; ++run) {
    Ui().ClearRecord();
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    EXPECT_EQ(allocator->CardPositions().mid(0, 5), positions) << "run " << run;
    for (int card = 0; card < 5; ++card) {
      EXPECT_EQ(FirstBlock(card), blocks[card]) << "run " << run << " card " << card;
      EXPECT_EQ(FirstNumber(card), QString()) << "run " << run << " card " << card;
      EXPECT_EQ(Manual(card), card == 4) << "run " << run << " card " << card;
    }
    EXPECT_EQ(Ui().CountShown(kNotAllocated), 1) << "run " << run;
  }
}

TEST_F(CardAllocationTest, AManuallyAllocatedSerialCardKeepsItsPlaceOutOfTheCount) {
  UseCards("Pelko", {k24_0, k24_0, k24_0});
  // The flagged card in the middle uses up no place, so the third card gets the second position of
  // rack 1. The message about cards not allocated still appears, unlike for the external unit in
  // the next test.
  Io().m_cards.ElementAt(1).SetManualAlloc(1);
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  EXPECT_EQ(allocator->CardPositions().mid(0, 3), (QStringList{"1 I/O1", "S.I.  ", "1 I/O2"}));
  EXPECT_EQ(FirstBlock(1), QStringLiteral("S.I.  "));
  EXPECT_TRUE(Ui().WasShown(kNotAllocated));
}

TEST_F(CardAllocationTest, AnExternalSdeUnitIsAlwaysSpecialInstructionsWithItsOwnSockets) {
  UseCards("Vimbo", {k24_4, kExternalSde});
  Place(Io().m_cards.GetFirstPort(1) * 8 + 8 * 3, QStringLiteral("SDE4"));
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  EXPECT_EQ(allocator->CardPositions()[1], QStringLiteral("S.I."));
  EXPECT_EQ(FirstBlock(1), QStringLiteral("S.I."));
  EXPECT_TRUE(Manual(1));
  EXPECT_FALSE(Ui().WasShown(kNotAllocated));  // placed by hand, not a card that did not fit
  // Card names are padded to 26 characters, the length of "Intelligent Backplane 16/0", so that
  // the columns after them line up.
  const QString type = QStringLiteral("External SDE/SA 32/0").leftJustified(26, u' ');
  const QString report = allocator->BuildCardReport();
  for (int port = 4; port < 8; ++port) {
    const QString socket = port < 6 ? QStringLiteral("C - SktB") : QStringLiteral("C - SktC");
    const QString row = FormatText(QStringLiteral("%s\t\t%s\tN/A\t\t%d\t\tI\t\t%03d - %03d\tS.I.\n"),
                                   {type, socket, port, port * 8, port * 8 + 7});
    EXPECT_TRUE(report.contains(row)) << row.toStdString();
  }
}

// ---------------------------------------------------------------- backplanes

TEST_F(CardAllocationTest, BackplanesFillTheRacksBehindTheSerialCards) {
  struct Case {
    const char* hardware;
    int serial;
    int backplanes;
    QStringList positions;
    bool notAllocated;
    QString twoRacks;  // item 37
  };
  // A pair of serial cards takes the first two places of its rack, so backplanes start at LT3
  // there and at LT1 in a rack without serial cards. With two serial cards and four backplanes,
  // three go to LT3 to LT5 of rack 1 and the fourth to 2 LT1. Item 37 reads one as soon as the
  // second rack is used, even by a serial card alone: in the 3+3 case the backplanes all fit in
  // rack 1, but the third serial card does not.
  const Case cases[] = {
      {"Vimbo", 2, 4, {"1 LT3", "1 LT4", "1 LT5", "2 LT1"}, false, kOne},
      {"Pelko", 2, 4, {"1 LT3", "1 LT4", "1 LT5", "2 LT1"}, false, kOne},
      {"Vimbo", 2, 3, {"1 LT3", "1 LT4", "1 LT5"}, false, kFour},
      {"Pelko", 3, 3, {"1 LT3", "1 LT4", "1 LT5"}, false, kOne},
      {"Vimbo", 4, 6, {"1 LT3", "1 LT4", "1 LT5", "2 LT3", "2 LT4", "S.I."}, true, kOne},
      {"Vimbo",
       0,
       9,
       {"1 LT1", "1 LT2", "1 LT3", "1 LT4", "1 LT5", "2 LT1", "2 LT2", "2 LT3", "2 LT4"},
       false,
       kOne},
      // Two racks are all there is: the card that fills the second and every
      // one after it are left to special instructions.
      {"Vimbo", 4, 7, {"1 LT3", "1 LT4", "1 LT5", "2 LT3", "2 LT4", "S.I.", "S.I."}, true, kOne},
  };
  for (const Case& c : cases) {
    Release();
    Ui().ClearRecord();
    UseSerialAndBackplanes(c.hardware, c.serial, c.backplanes);
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    const QString what =
        QStringLiteral("%1 %2+%3").arg(QLatin1String(c.hardware)).arg(c.serial).arg(c.backplanes);
    // Positions are kept in card order and the serial cards were added first, so the backplanes
    // begin at index c.serial.
    EXPECT_EQ(allocator->CardPositions().mid(c.serial, c.backplanes), c.positions) << what.toStdString();
    // For a backplane the block on the terminals is the position text unchanged, blank included,
    // unlike the shortened block of a serial card.
    for (int b = 0; b < c.backplanes; ++b)
      EXPECT_EQ(FirstBlock(c.serial + b), c.positions[b]) << what.toStdString();
    EXPECT_EQ(Ui().WasShown(kNotAllocated), c.notAllocated) << what.toStdString();
    EXPECT_EQ(allocator->GetItemQuantityText(37), c.twoRacks) << what.toStdString();
  }
}

TEST_F(CardAllocationTest, BackplaneLinesAreLetteredAndSerialLinesHaveNoNumber) {
  UseSerialAndBackplanes("Vimbo", 1, 2);
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  const int serialFirst = Io().m_cards.GetFirstPort(0) * 8;
  // The 24 lines of a serial card share one block and have an empty number, since the connection
  // is made for the card as a whole.
  for (int l = 0; l < 24; ++l) {
    EXPECT_EQ(Block(serialFirst + l), QStringLiteral("1I/O1")) << l;
    EXPECT_EQ(Number(serialFirst + l), QString()) << l;
  }
  for (int card = 1; card <= 2; ++card) {
    const int first = Io().m_cards.GetFirstPort(card) * 8;
    for (int l = 0; l < 16; ++l)
      EXPECT_EQ(Number(first + l), FormatText(QStringLiteral("%c%d"), {char('A' + l / 4), l % 4 + 1}))
          << card << " " << l;
  }
}

TEST_F(CardAllocationTest, TheAspectDrivesGetTwelveToABlockOnVimboButKeepTheirBlocksOnElv) {
  struct Case {
    const char* hardware;
    QString drive13;
  };
  const Case cases[] = {{"Vimbo", QStringLiteral("1TBB")},
                        {"Pelko", QStringLiteral("1TBB")},
                        {"Vimbo ELV", QStringLiteral("OLD")},
                        {"Pelko ELV", QStringLiteral("OLD")}};
  for (const Case& c : cases) {
    Release();
    UseSerialAndBackplanes(c.hardware, 1, 1);
    SetDriveCount(24);
    // Marks the drives beforehand, so that a model which leaves them alone can be told from one
    // that writes them. Index 12 is the thirteenth drive, the first one past a block of twelve.
    for (auto& drive : Io().m_aspectDrives.m_drives) ASSERT_TRUE(drive->SetTermBlock(QStringLiteral("OLD")));
    Allocate();
    EXPECT_EQ(Io().m_aspectDrives.m_drives[12]->GetTermBlock(), c.drive13) << c.hardware;
  }
}

TEST_F(CardAllocationTest, ElvBackplanesFillRackTwoThenRackOneAsTheSerialCardsAllow) {
  struct Case {
    const char* hardware;
    int serial;
    int backplanes;
    QStringList positions;
    bool notAllocated;
  };
  // Rack 2 is filled first, with up to six backplanes, and then rack 1. More serial cards leave
  // less room: with none or one, both racks are open; with two, rack 2 alone, so a seventh card is
  // left over; with three, two places remain; with four, there are none.
  const Case cases[] = {
      {"Vimbo ELV", 0, 8, {"2 LT1", "2 LT2", "2 LT3", "2 LT4", "2 LT5", "2 LT6", "1 LT1", "1 LT2"}, false},
      {"Pelko ELV", 1, 8, {"2 LT1", "2 LT2", "2 LT3", "2 LT4", "2 LT5", "2 LT6", "1 LT1", "1 LT2"}, false},
      {"Kelmo ELV", 3, 3, {"2 LT1", "2 LT2", "S.I."}, true},
      {"Vimbo ELV", 2, 7, {"2 LT1", "2 LT2", "2 LT3", "2 LT4", "2 LT5", "2 LT6", "S.I."}, true},
      {"Vimbo ELV", 4, 2, {"S.I.", "S.I."}, true},
  };
  for (const Case& c : cases) {
    Release();
    Ui().ClearRecord();
    UseSerialAndBackplanes(c.hardware, c.serial, c.backplanes);
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    const QString what =
        QStringLiteral("%1 %2+%3").arg(QLatin1String(c.hardware)).arg(c.serial).arg(c.backplanes);
    EXPECT_EQ(allocator->CardPositions().mid(c.serial, c.backplanes), c.positions) << what.toStdString();
    for (int b = 0; b < c.backplanes; ++b) {
      EXPECT_EQ(FirstBlock(c.serial + b), c.positions[b]) << what.toStdString();
      EXPECT_EQ(Manual(c.serial + b), c.positions[b] == QStringLiteral("S.I.")) << what.toStdString();
    }
    EXPECT_EQ(Ui().WasShown(kNotAllocated), c.notAllocated) << what.toStdString();
    // The ELV models leave this item blank even in the first two cases, where both racks hold
    // backplanes.
    EXPECT_EQ(allocator->GetItemQuantityText(37), kFour) << what.toStdString();
  }
}

// ---------------------------------------------------------------- report

TEST_F(CardAllocationTest, TheCardReportListsEveryPortOfTheUsedCardsThenTheCpuAndTheUnits) {
  UseCards("Vimbo", {k24_4, kBackplane, k24_0});
  // Changed after the card was given its named line, so a name on a line is not enough to bring a
  // card into the report.
  Io().m_cards.ElementAt(2).m_type = CCardInfo::kUnused;  // an unused card is not reported
  Site().SetIntegOTUReqd(1);
  Site().SetIntegOMUReqd(1);
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  const QString serial = QStringLiteral("Serial IO 24/4            ");
  const QString backplane = QStringLiteral("Intelligent Backplane 16/0");
  // A serial card shows its place in the rack column, whereas a backplane shows "Rack" there and
  // its real place in the last column. The address counts cards from 01, while ports and lines run
  // on from one card to the next. The closing rows for the OTU and OMU come from the two site
  // settings above.
  const QString expected =
      QStringLiteral("Card Type\t\t\t\t\t\tRack Posn\tAddr.\tPort\tType\tLine\t\tTerm Posn\n") + serial +
      QStringLiteral("\t\t1 I/O1  \t01 \t\t0\t\tI\t\t000 - 007\t1 I/O1\n") + serial +
      QStringLiteral("\t\t1 I/O1  \t01 \t\t1\t\tI\t\t008 - 015\t1 I/O1\n") + serial +
      QStringLiteral("\t\t1 I/O1  \t01 \t\t2\t\tI\t\t016 - 023\t1 I/O1\n") + serial +
      QStringLiteral("\t\t1 I/O1  \t01 \t\t3\t\tO\t\t024 - 027\t1 I/O1\n") + backplane +
      QStringLiteral("\t\tRack    \t02 \t\t4\t\tI\t\t032 - 039\t1 LT1\n") + backplane +
      QStringLiteral("\t\tRack    \t02 \t\t5\t\tI\t\t040 - 047\t1 LT1\n") +
      QStringLiteral("CPU\t\t\t\t\t\t\t\tA\nOTU\t\t\t\t\t\t\t\tB\nOMU\t\t\t\t\t\t\t\tB\n");
  EXPECT_EQ(allocator->BuildCardReport(), expected);
  // The file uses CRLF and the report plain line feeds, so the endings are made equal first. With
  // an empty template the file must then be the EM line followed by the report and nothing else.
  QString written = QString::fromLatin1(ItemsListBytes());
  written.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(written, General().GetEM() + u'\n' + expected);
}

// ---------------------------------------------------------------- counters and kits

TEST_F(CardAllocationTest, SerialCardCountersFollowTheModelAndTheCpuIo) {
  struct Case {
    const char* hardware;
    const char* firmware;
    int kitType;
    int cpuIo;
    QString item24_4;
    QString item24_16;
  };
  // A 24/4, a 24/0 and a 24/16 that would do as a 24/4 (one input used).
  const Case cases[] = {
      {"Vimbo", "47514 ISS 1", 0, 1, "   3", kFour},  {"Vimbo", "47514 ISS 1", 1, 1, "   2", kFour},
      {"Vimbo", "KX513 ISS 12", 1, 1, "   3", kFour}, {"Pelko", "KX513 ISS 12", 0, 1, "   2", kOne},
      {"Pelko", "KX513 ISS 12", 1, 1, kOne, kOne},    {"Pelko", "KX513 ISS 12", 1, 0, "   2", kOne},
  };
  // On Vimbo the 24/16 card counts as a 24/4, giving 3 and a blank; on Pelko it keeps its own
  // item, giving 2 and 1. Kit type 1 with the CPU I/O in use then takes one card off the 24/4
  // count, as in the Pelko rows going from 2 to 1. The Vimbo row with the KX513 firmware shows no
  // such deduction and stays at 3.
  for (const Case& c : cases) {
    Release();
    UseCards(c.hardware, {k24_4, k24_0, k24_16});
    ASSERT_TRUE(General().SetConType(QLatin1String(c.firmware)));
    General().SetKitType(c.kitType);
    General().SetCpuIo(static_cast<std::uint8_t>(c.cpuIo));
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    const std::string what = std::string(c.hardware) + " " + c.firmware + " T" + std::to_string(c.kitType);
    EXPECT_EQ(allocator->GetItemQuantityText(17), c.item24_4) << what;
    EXPECT_EQ(allocator->GetItemQuantityText(18), c.item24_16) << what;
  }
}

TEST_F(CardAllocationTest, TheCounterOfARackUsingTheCpuIoNeverGoesBelowNothing) {
  // On Pelko a 24/16 card does not count as a 24/4, so the count starts at 0. Taking off the card
  // that the CPU I/O replaces would give -1, and the counter has to stop at 0.
  UseCards("Pelko", {k24_16});
  General().SetKitType(1);
  General().SetCpuIo(1);
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  EXPECT_EQ(allocator->CountSerialIO24_4Cards(), 0);
}

TEST_F(CardAllocationTest, KitIndexFollowsKitTypeOptionsVariantAndLampSwitchCards) {
  struct Case {
    const char* hardware;
    int kitType;
    int options;
    int variant;
    int drives;  // 24 to a lamp switch card
    int kit;
  };
  // Drives are rounded up to whole lamp switch cards: 48 need two, 49 already need three, and the
  // first two rows move from kit 13 to 14 for that reason. An index of 0 comes from combinations
  // that have no kit, such as Vimbo type 1 with option 2 and three cards.
  const Case cases[] = {
      {"Vimbo", 0, 0, 0, 48, 13},     {"Vimbo", 0, 0, 0, 49, 14}, {"Vimbo", 0, 0, 1, 48, 15},
      {"Vimbo", 0, 0, 1, 72, 16},     {"Vimbo", 0, 0, 3, 72, 3},  {"Vimbo", 0, 1, 0, 48, 19},
      {"Vimbo", 1, 0, 2, 72, 18},     {"Vimbo", 1, 2, 0, 48, 23}, {"Vimbo", 1, 2, 0, 72, 0},
      {"Pelko", 0, 1, 0, 48, 24},     {"Pelko", 0, 1, 0, 72, 25}, {"Pelko", 1, 1, 0, 48, 26},
      {"Pelko LED", 1, 2, 0, 48, 28}, {"Pelko", 0, 3, 0, 48, 0},
  };
  for (const Case& c : cases) {
    Release();
    UseCards(c.hardware, {k24_0});
    SetDriveCount(c.drives);
    General().SetKitType(c.kitType);
    General().SetKitTypeOptions(c.options);
    General().SetKitVariant(c.variant);
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    EXPECT_EQ(allocator->GetKit(), c.kit) << c.hardware << " T" << c.kitType << " O" << c.options << " V"
                                          << c.variant << " drives " << c.drives;
  }
}

TEST_F(CardAllocationTest, ElvKitIndexFollowsLampPowerAndLslsCards) {
  struct Case {
    const char* hardware;
    int kitType;
    int options;
    int variant;
    int lowInrush;
    int lampPower;
    int kit;
    int kitItem;  // the item that reads "   1"
  };
  // The lamp power limit is inclusive: 960 still gets the smaller kit and 961 the next one. Kits 3
  // to 8 are listed under the item one below their index, but the later ones follow no such rule,
  // and kits 9 and 12 share item 67.
  const Case cases[] = {
      {"Vimbo ELV", 0, 0, 0, 0, 960, 3, 2},   {"Vimbo ELV", 0, 0, 0, 0, 961, 4, 3},
      {"Vimbo ELV", 0, 0, 1, 0, 960, 5, 4},   {"Vimbo ELV", 0, 0, 1, 0, 961, 6, 5},
      {"Vimbo ELV", 0, 0, 0, 1, 961, 7, 6},   {"Pelko ELV", 0, 0, 1, 1, 100, 8, 7},
      {"Vimbo ELV", 0, 1, 0, 0, 960, 9, 67},  {"Vimbo ELV", 0, 1, 0, 0, 961, 10, 68},
      {"Vimbo ELV", 1, 1, 0, 0, 961, 11, 73}, {"Pelko ELV", 1, 0, 0, 0, 961, 12, 67},
  };
  for (const Case& c : cases) {
    Release();
    // The configuration is a single shared object, so it is dropped here and made anew below;
    // cards left from another case could otherwise change the kit.
    CDLslsConfig::DeleteInstance();
    UseCards(c.hardware, {k24_0});
    CDLslsConfig::GetInstance();
    General().SetKitType(c.kitType);
    General().SetKitTypeOptions(c.options);
    General().SetKitVariant(c.variant);
    General().SetLowInrushTransformer(c.lowInrush);
    General().SetLampPower(static_cast<std::uint16_t>(c.lampPower));
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    const std::string what = std::string(c.hardware) + " power " + std::to_string(c.lampPower);
    EXPECT_EQ(allocator->GetKit(), c.kit) << what;
    EXPECT_EQ(allocator->GetItemQuantityText(static_cast<std::uint16_t>(c.kitItem)), kOne) << what;
  }
  // Removed again so that later tests do not inherit it.
  CDLslsConfig::DeleteInstance();
}

TEST_F(CardAllocationTest, AMissingLslsConfigurationIsMadeNotReportedAsAnError) {
  // Starts without the configuration. The run has to succeed all the same, the items must read
  // blank, and afterwards the object has to exist.
  CDLslsConfig::DeleteInstance();
  UseCards("Vimbo ELV", {k24_0});
  General().SetKitType(1);
  auto allocator = Allocate();
  ASSERT_TRUE(allocator);
  for (std::uint16_t item : {9, 10, 74}) EXPECT_EQ(allocator->GetItemQuantityText(item), kFour) << item;
  EXPECT_NE(CDLslsConfig::GetPointer(), nullptr);
  CDLslsConfig::DeleteInstance();
}

TEST_F(CardAllocationTest, LampPowerAboveTwentyWattsAVoltWithoutDividingByNothing) {
  struct Case {
    const char* hardware;
    int volts;
    int lampPower;
    QString item28;
  };
  // The limit is more than 20 watts for each volt. 200 at 10 volts is exactly 20 and stays blank;
  // 201 gives 20.1 and needs the item, so the fraction must not be lost in a whole-number
  // division. At zero volts no quotient exists: Vimbo then reads one even without lamp power,
  // while Pelko does so only once there is some.
  const Case cases[] = {
      {"Vimbo", 0, 0, kOne},     {"Vimbo", 0, 100, kOne},      {"Vimbo", 10, 200, kFour},
      {"Vimbo", 10, 201, kOne},  {"Pelko", 0, 0, kFour},       {"Pelko", 0, 1, kOne},
      {"Pelko", 10, 200, kFour}, {"Pelko LED", 10, 201, kOne},
  };
  for (const Case& c : cases) {
    Release();
    UseCards(c.hardware, {k24_0});
    General().SetVolts(static_cast<std::uint16_t>(c.volts));
    General().SetLampPower(static_cast<std::uint16_t>(c.lampPower));
    ASSERT_TRUE(General().SetDimming(QStringLiteral("160")));
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    EXPECT_EQ(allocator->GetItemQuantityText(28), c.item28)
        << c.hardware << " " << c.volts << " " << c.lampPower;
  }
}

TEST_F(CardAllocationTest, OnlyVimboListsCarryThePromIdentification) {
  struct Case {
    const char* hardware;
    QString item2;  // the first cabinet kit, by the model's own rules
    QString item901;
  };
  // Item 901 is five characters wide where it is filled and four blanks where it is not. Kelmo ELV
  // carries the PROM number like the two Vimbo models, although its item 2 is blank.
  const Case cases[] = {
      {"Vimbo", kOne, QStringLiteral("   42")},
      {"Vimbo ELV", kOne, QStringLiteral("   42")},
      {"Kelmo ELV", kFour, QStringLiteral("   42")},
      {"Pelko", kOne, kFour},
      {"Pelko ELV", kOne, kFour},
  };
  for (const Case& c : cases) {
    Release();
    UseCards(c.hardware, {k24_0});
    General().SetPromNum(42);
    auto allocator = Allocate();
    ASSERT_TRUE(allocator);
    EXPECT_EQ(allocator->GetItemQuantityText(2), c.item2) << c.hardware;
    EXPECT_EQ(allocator->GetItemQuantityText(901), c.item901) << c.hardware;
    // Converting to std::string compares the characters; two const char pointers would be compared
    // by address.
    EXPECT_EQ(allocator->GetItemQuantityText(39), c.hardware == std::string("Vimbo") ? kOne : kFour)
        << c.hardware;
  }
}

TEST_F(CardAllocationTest, TheShippedTemplatesHoldEveryTextInFull) {
  const QString shipped = QStringLiteral(JV_FIXTURES "/../../resources/");
  for (const char* hardware : {"Vimbo", "Pelko", "Vimbo ELV", "Kelmo ELV", "Pelko ELV"}) {
    Release();
    UseCards(hardware, {k24_0});
    // Existing phases are removed first, so that there are exactly seventeen whatever the setup
    // made.
    CDPhases::DeleteAll();
    for (int p = 0; p < 17; ++p) CDPhases::AppendRealPhase();
    General().SetPromNum(42);
    General().SetPromId(7);
    General().SetPromIssue(3);
    General().SetAnswerFileIssue(12);
    // The Allocate helper is not used here because it would write an empty template under the name
    // that the shipped one needs.
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    ASSERT_TRUE(allocator);
    const QString name = allocator->GetTemplateFileName();
    // A copy fails if the target exists. That works in this loop because these five models have
    // five different template names.
    ASSERT_TRUE(QFile::copy(shipped + name, TemplatePath(name))) << hardware;
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    EXPECT_EQ(allocator->Run(), 0) << hardware;
    const QString list = QString::fromLatin1(ItemsListBytes());
    EXPECT_FALSE(list.contains(u'@')) << hardware;
    if (QLatin1String(hardware) == QLatin1String("Vimbo")) {
      EXPECT_TRUE(list.contains(QStringLiteral("      502   Use large kit"))) << hardware;
      EXPECT_TRUE(list.contains(QStringLiteral("PROM:    42 /007 Issue:   3. 12"))) << hardware;
    }
  }
}

}  // namespace

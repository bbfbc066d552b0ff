/*
 * Exercises one I/O data object: line lookups and counts, edits that name, move or free a signal,
 * the card list that decides which lines exist, and terminal numbering. Make picks a controller
 * model and creates the object, Place and SetCards bring lines and cards into a known state, and
 * the assertions read the lines back by number. The objects behind this are reached through static
 * accessors, so they are deleted before and after each test. Lines lie eight to a port, so line n
 * belongs to port n / 8. Many of the calls answer 0 for done and 255 for refused or not found.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"

// The line queries and edits of the I/O data object and the card list's
// operations that count or move lines through it.
namespace {

class InputsOutputsLinesTest : public ::testing::Test {
 protected:
  // Deleting first as well as last means a test starts clean even if other code in the same
  // program left an instance behind.
  void SetUp() override { Release(); }
  void TearDown() override {
    Release();
    DebugFlags::Set(0);
  }
  // Also called in the middle of a test before Make is used for a second model, so that the next
  // I/O object is built for that model.
  static void Release() {
    CDInputsOutputs::DeleteInstance();
    CDPhases::DeleteAll();
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDSdeSa::DeleteInstance();
  }
  // The model is set and the site data created before the I/O object, because the ports and lines
  // are laid out from them: a Murv gets 12 ports, a Vimbo 31.
  static CDInputsOutputs& Make(const char* hardware) {
    CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(hardware));
    CDSiteData::GetInstance();
    return *CDInputsOutputs::GetInstance();
  }
  // Dereferenced without a check, so Make must have run before Io, Line, Place or SetCards.
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetPointer(); }
  static CDInOut& Line(int n) { return *Io().GetIOLine(n); }
  // A named, required line (a signal as the forms place it).
  static void Place(int n, const QString& name, int kind = 0, int bit = 0) {
    // A fatal assertion can stand only in a function returning void, and it leaves just this
    // helper, so the test itself goes on after a failure here.
    ASSERT_TRUE(Line(n).SetName(name));
    Line(n).SetRequired(1);
    // Kind 0 stands for no usage, which leaves a named, required line that nothing uses. The bit
    // is a position: bit 1 reads back as mask 2.
    if (kind != 0) Line(n).SetUsage(kind, bit);
  }
  // The cards given, then unused cards up to 31 ports, and the table rebuilt.
  static void SetCards(std::initializer_list<std::uint32_t> types) {
    // The list made by Make is dropped completely, so card index 0 is the first type given.
    Io().m_cards.RemoveAll();
    int ports = 0;
    for (std::uint32_t type : types) {
      CCardInfo card;
      card.m_type = type;
      Io().m_cards.Add(card);
      ports += card.GetNumPorts();
    }
    // An unused card fills one port. A single 24/4 has 4 ports, so 27 unused cards follow it to
    // reach 31.
    for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
    // Line numbers come from the port table, so it must be rebuilt after the cards change and
    // before a test addresses lines.
    Io().BuildPortTable(0);
  }
  static std::vector<std::uint32_t> CardTypes() {
    std::vector<std::uint32_t> types;
    for (const CCardInfo& card : Io().m_cards.Cards()) types.push_back(card.m_type);
    return types;
  }
};

// Both lines of an input pair should share a port. With 0 to 5 taken, 6 and 7 still fit in port 0;
// once 6 is taken as well, the search goes on to 8 and 9 in port 1.
TEST_F(InputsOutputsLinesTest, AnInputPairNeverCrossesAPort) {
  Make("Murv");
  for (int n = 0; n < 6; ++n) Place(n, QStringLiteral("D%1").arg(n));
  EXPECT_EQ(Io().FindFreeInputPair(0, 15, CCardInfo::kAnyCard), 6);
  Place(6, QStringLiteral("D6"));
  EXPECT_EQ(Io().FindFreeInputPair(0, 15, CCardInfo::kAnyCard), 8) << "7 and 8 lie in two ports";
  EXPECT_EQ(Io().FindFreeInputPair(7, 15, CCardInfo::kAnyCard), 7)
      << "a pair from the first line itself is tried";
  // A range whose end lies before its start yields no pair.
  EXPECT_EQ(Io().FindFreeInputPair(9, 8, CCardInfo::kAnyCard), 255);
  EXPECT_EQ(Io().FindFreeInputPair(90, 200, CCardInfo::kAnyCard), 255) << "the array ends";
  // The general pair search has no port rule: with 0 to 6 taken it answers 7, whose partner 8 is
  // in the next port.
  EXPECT_EQ(Io().FindFreeLinePair('I', 0, 15, CCardInfo::kAnyCard), 7);
  EXPECT_EQ(Io().FindFreeLinePair('I', 0, 92, CCardInfo::kAnyCard), 255);
}

// The count is the highest port in use plus one, not the number of occupied ports. With nothing in
// use it falls back to the full number of ports.
TEST_F(InputsOutputsLinesTest, AnEmptyConfigurationUsesEveryPort) {
  Make("Murv");
  EXPECT_EQ(Io().GetNumPortsInUse(), 12);
  Line(20).SetUsage(5, 1);  // used, not required: still in use
  EXPECT_EQ(Io().GetNumPortsInUse(), 3);
  Release();
  Make("Vimbo");
  EXPECT_EQ(Io().GetNumPortsInUse(), 31);
}

// The two searches differ when a name occurs more than once: the one returning the object gives
// the last match, the one returning the index gives the first. An empty name matches unnamed
// lines, so it serves to find a free one.
TEST_F(InputsOutputsLinesTest, TheEmptyNameFindsTheLastLineByObjectAndTheFirstByIndex) {
  Make("Murv");
  Place(0, QStringLiteral("A"));
  Place(91, QStringLiteral("B"));
  EXPECT_EQ(Io().FindIOLine(QString()), Io().GetIOLine(90));
  EXPECT_EQ(Io().FindIOLineIndex(QString()), 1);
  Place(30, QStringLiteral("A"));
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("A")), Io().GetIOLine(30));
  EXPECT_EQ(Io().FindIOLineIndex(QStringLiteral("A")), 0);
  EXPECT_EQ(Io().FindIOLineIndex(QStringLiteral("C")), 255);
}

TEST_F(InputsOutputsLinesTest, CountingTakesRequiredLinesUnlessAskedForAll) {
  Make("Murv");
  ASSERT_TRUE(Line(9).SetName(QStringLiteral("Named")));  // named, uses nothing, not required
  Line(10).SetUsage(6, 0);                                // used, not required
  Place(11, QStringLiteral("HC"), 5, 2);
  EXPECT_EQ(Io().CountPortLines(1, 1, 0, false), 1);
  EXPECT_EQ(Io().CountPortLines(1, 1, 0, true), 3);
  EXPECT_EQ(Io().CountPortLines(1, 1, 6, true), 1);
  EXPECT_EQ(Io().CountPortLines(1, 0, 0, false), 5) << "free lines";
  EXPECT_EQ(Io().GetPortUsedMask(1, 0, true), 0x0E);
  EXPECT_EQ(Io().GetPortUsedMask(1, 5, false), 0x08);
  EXPECT_TRUE(Io().IsPortType(4, 'O'));
  EXPECT_FALSE(Io().IsPortType(12, 'I'));
}

TEST_F(InputsOutputsLinesTest, AUsedLineThatIsNotRequiredHoldsNoSignal) {
  Make("Murv");
  CDSiteData::GetPointer()->SetSdeSaReqd(1);
  Line(20).SetUsage(5, 0);
  Line(50).SetUsage(3, 0);
  EXPECT_FALSE(Io().IsIOBoardRequired(0));
  EXPECT_FALSE(Io().IsSDEBoardRequired());
  EXPECT_EQ(Io().GetNumIOBoardsRequired(), 0);
  Line(20).SetRequired(1);
  Line(50).SetRequired(1);
  EXPECT_TRUE(Io().IsIOBoardRequired(0));
  EXPECT_FALSE(Io().IsIOBoardRequired(1)) << "the external SDE/SA unit takes board 1's lines";
  EXPECT_TRUE(Io().IsSDEBoardRequired());
  EXPECT_EQ(Io().GetNumIOBoardsRequired(), 1);
  Release();
  Make("Rask");
  // Release also dropped the site data with its SDE/SA setting, so on this model a required line
  // on board 1 does call for that board.
  Place(70, QStringLiteral("X"));
  EXPECT_TRUE(Io().IsIOBoardRequired(1));
  EXPECT_FALSE(Io().IsIOBoardRequired(0));
}

// A line can be added only if it exists, has no name yet, and the new name is not empty, not in
// use elsewhere and free of text that has a meaning in the saved section.
TEST_F(InputsOutputsLinesTest, AddingALineRefusesNamesThatWouldBreakTheSectionOrClash) {
  Make("Murv");
  struct Case {
    int line;
    const char* name;
    std::uint8_t result;
  };
  const Case cases[] = {
      {5, "Det A", 0},   {6, "Det A", 255}, {5, "Other", 255}, {7, "a,b", 255}, {7, "x\ny", 255},
      {7, "**EOO", 255}, {92, "Late", 255}, {-1, "Neg", 255},  {7, "", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Io().AddIOLine(c.line, QString::fromLatin1(c.name)), c.result);
  }
  EXPECT_EQ(Line(5).GetName(), QStringLiteral("Det A"));
  EXPECT_EQ(Line(5).GetRequired(), 1);
  EXPECT_EQ(Line(5).GetBackplane(), 0);
  EXPECT_TRUE(Line(7).GetName().isEmpty());
}

TEST_F(InputsOutputsLinesTest, AddingALineOnABackplaneCardMarksItBackplaneBased) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kBackplane16_0});
  EXPECT_EQ(Io().AddIOLine(33, QStringLiteral("BP")), 0);
  EXPECT_EQ(Line(33).GetBackplane(), 1);
  EXPECT_EQ(Io().AddIOLine(3, QStringLiteral("Serial")), 0);
  EXPECT_EQ(Line(3).GetBackplane(), 0);
}

// The edits build on one another, so the state left by one step is the start of the next.
TEST_F(InputsOutputsLinesTest, LineEditsClearMoveAndRelocateSignals) {
  Make("Murv");
  Place(3, QStringLiteral("HC1"), 5, 0);
  // Deleting takes two steps: ClearUsedBy removes the usages, and only then does DeleteIOLine drop
  // the name.
  EXPECT_EQ(Io().DeleteIOLine(3), 255) << "a used line is not deleted";
  EXPECT_EQ(Io().ClearUsedBy(3), 0);
  EXPECT_EQ(Io().DeleteIOLine(3), 0);
  EXPECT_TRUE(Line(3).GetName().isEmpty());
  EXPECT_EQ(Io().DeleteIOLine(92), 255);
  EXPECT_EQ(Io().ClearUsedBy(92), 255);

  Place(4, QStringLiteral("CC1"), 6, 1);
  // A move carries name and usage together and leaves the old line empty.
  Io().MoveIOLine(4, 12);
  EXPECT_EQ(Line(12).GetName(), QStringLiteral("CC1"));
  EXPECT_TRUE(Line(12).IsUsedAs(6));
  EXPECT_TRUE(Line(4).GetName().isEmpty());
  // Move and relocate throw for a line that does not exist, whereas delete and clear answer 255.
  EXPECT_THROW(Io().MoveIOLine(12, 92), std::invalid_argument);

  // The signal moves to the first free line of its letter; the line takes the new name.
  EXPECT_EQ(Io().RelocateIOLine(12, QStringLiteral("New")), 0);
  EXPECT_EQ(Line(0).GetName(), QStringLiteral("CC1"));
  EXPECT_TRUE(Line(0).IsUsedAs(6));
  EXPECT_EQ(Line(12).GetName(), QStringLiteral("New"));
  EXPECT_FALSE(Line(12).IsUsed());
  EXPECT_EQ(Io().RelocateIOLine(12, QStringLiteral("a,b")), 255);
  EXPECT_THROW(Io().RelocateIOLine(92, QStringLiteral("x")), std::invalid_argument);
}

// GetLineForName finds the line of a name or provides one within the wanted range. Its output flag
// says whether the signal stayed where it was: 0 after a move, 1 when the existing line was kept.
TEST_F(InputsOutputsLinesTest, ANameOutsideTheWantedRangeMovesInUnlessItIsOnTheBackplane) {
  Make("Murv");
  std::uint8_t kept = 0;
  Place(2, QStringLiteral("Ped"), 11, 0);
  CDInOut* line = Io().GetLineForName(QStringLiteral("Ped"), 'I', 16, 23, 11, kept, CCardInfo::kAnyCard);
  EXPECT_EQ(line, Io().GetIOLine(16));
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(Line(16).GetName(), QStringLiteral("Ped"));
  EXPECT_TRUE(Line(2).GetName().isEmpty());
  // The same request again finds the signal already within 16 to 23 and leaves it there.
  line = Io().GetLineForName(QStringLiteral("Ped"), 'I', 16, 23, 11, kept, CCardInfo::kAnyCard);
  EXPECT_EQ(line, Io().GetIOLine(16));
  EXPECT_EQ(kept, 1);

  kept = 0;
  Place(40, QStringLiteral("Wired"), 11, 1);
  Line(40).SetBackplane(1);
  EXPECT_EQ(Io().GetLineForName(QStringLiteral("Wired"), 'I', 16, 23, 11, kept, CCardInfo::kAnyCard),
            Io().GetIOLine(40));
  EXPECT_EQ(kept, 1);
  // A new name takes a free line of the range.
  kept = 0;
  EXPECT_EQ(Io().GetLineForName(QStringLiteral("Fresh"), 'I', 16, 23, 11, kept, CCardInfo::kAnyCard),
            Io().GetIOLine(17));
}

// RemoveIOName works from the line where a bit is expected, not from wherever the name happens to
// be. It clears the bit there, and drops the name only when nothing else uses the line.
TEST_F(InputsOutputsLinesTest, RemovingAUtcBitFreesItsExpectedLineAndItsPartner) {
  Make("Murv");
  // Bit 2 of the UTC inputs is expected on the third input from line 16.
  ASSERT_EQ(Io().GetUTCFirstLine(), 16);
  ASSERT_EQ(Io().GetNthAvailableLine(2, 'I', 16), 18);
  Place(18, QStringLiteral("U2"), 2, 2);
  Line(18).SetUsage(5, 0);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U2"), 2, 2, 'I'), 0);
  EXPECT_EQ(Line(18).GetName(), QStringLiteral("U2")) << "a hurry call still uses the line";
  EXPECT_EQ(Line(18).GetUsedUTC(), 0u);
  // The reverse of the previous state: the UTC bit is back and the hurry call is gone, so this
  // removal takes the last usage and the name goes too.
  Line(18).SetUsage(2, 2);
  Line(18).ClearUsage(5, 0);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U2"), 2, 2, 'I'), 0);
  EXPECT_TRUE(Line(18).GetName().isEmpty());

  Place(18, QStringLiteral("U2"), 2, 2);
  Line(18).SetUDSet(1);
  Place(19, QStringLiteral("U2u"), 9, 2);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U2"), 2, 2, 'I'), 0);
  EXPECT_TRUE(Line(18).GetName().isEmpty());
  EXPECT_TRUE(Line(19).GetName().isEmpty()) << "the U/D partner goes with it";

  // On another line the name stays; the answer says whether the expected line is in use.
  Place(30, QStringLiteral("U1"), 2, 1);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U1"), 2, 1, 'I'), 0);
  Place(17, QStringLiteral("Other"), 5, 0);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U1"), 2, 1, 'I'), 255);
  EXPECT_EQ(Line(30).GetName(), QStringLiteral("U1"));
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("U9"), 2, 200, 'I'), 0) << "no line is expected for that bit";
}

// A detector takes two lines, and on this model the place of the pairs depends on a card carrying
// the SDE flag. Without one, removing a detector finds no expected lines and leaves names and
// usages alone.
TEST_F(InputsOutputsLinesTest, WithoutAnSdeCardNoDetectorHasALine) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_4});
  for (int n : {0, 1, 5}) EXPECT_EQ(Io().GetSdeDetectorLine(n), 255) << n;
  Place(1, QStringLiteral("Da"), 3, 1);
  Place(2, QStringLiteral("Db"), 3, 1);
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("D"), 3, 1, 'I'), 0);
  EXPECT_EQ(Line(1).GetName(), QStringLiteral("Da"));
  EXPECT_EQ(Line(2).GetName(), QStringLiteral("Db"));
  // Bit 1 is still set in both lines, which reads as mask 2.
  EXPECT_EQ(Line(1).GetUsedSDE(), 2u);
  EXPECT_EQ(Line(2).GetUsedSDE(), 2u);
  // With an SDE card the detectors sit in pairs from its first line.
  Io().m_cards.ElementAt(1).m_sde = 1;
  // Card 0 is a 24/4 with 32 lines, so the SDE card starts at 32 and detector n is at 32 + 2n:
  // detector 5 is at 42. The flag was set after the port table was built, and the lookup still
  // sees it.
  EXPECT_EQ(Io().GetSdeDetectorLine(0), 32);
  EXPECT_EQ(Io().GetSdeDetectorLine(5), 42);
  EXPECT_EQ(Io().GetSdeDetectorLine(200), 255);
}

TEST_F(InputsOutputsLinesTest, SdeDetectorsOnTheOlderModelsSitAfterTheExternalUnit) {
  Make("Murv");
  EXPECT_EQ(Io().GetSdeDetectorLine(3), 6);
  CDSiteData::GetPointer()->SetSdeSaReqd(1);
  EXPECT_EQ(Io().GetSdeDetectorLine(3), 54);
  Place(54, QStringLiteral("Sa"), 3, 3);
  Place(55, QStringLiteral("Sb"), 3, 3);
  Line(55).SetUsage(5, 0);
  // Both lines of the pair lose the detector bit, but each is judged by itself when it comes to
  // the name.
  EXPECT_EQ(Io().RemoveIOName(QStringLiteral("S"), 3, 3, 'I'), 0);
  EXPECT_TRUE(Line(54).GetName().isEmpty());
  EXPECT_EQ(Line(55).GetName(), QStringLiteral("Sb")) << "still used by a hurry call";
  EXPECT_EQ(Line(55).GetUsedSDE(), 0u);
}

TEST_F(InputsOutputsLinesTest, A24By16FitsA24By4OnlyWhileItsOutputsStayInTheFirstFourLines) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_16, CCardInfo::kSerial24_4});
  EXPECT_TRUE(Io().m_cards.CanDowngradeTo24_4(0));
  EXPECT_FALSE(Io().m_cards.CanDowngradeTo24_4(1)) << "not a 24/16";
  Line(27).SetUsage(5, 0);  // line 3 of the first output port, not required
  EXPECT_TRUE(Io().m_cards.CanDowngradeTo24_4(0));
  Line(28).SetUsage(5, 1);  // line 4
  EXPECT_FALSE(Io().m_cards.CanDowngradeTo24_4(0));
  Line(28).ClearAllUsage();
  // A name alone, with neither usage nor required flag, is enough to hold the card at its larger
  // size.
  ASSERT_TRUE(Line(33).SetName(QStringLiteral("Last port")));
  EXPECT_FALSE(Io().m_cards.CanDowngradeTo24_4(0));
}

TEST_F(InputsOutputsLinesTest, CardsCountTheirUsedLines) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_16, CCardInfo::kSerial24_4, CCardInfo::kBackplane16_0});
  ASSERT_TRUE(Line(1).SetName(QStringLiteral("In")));  // named, not required
  Place(2, QStringLiteral("In2"));
  Place(25, QStringLiteral("Out"), 6, 0);
  Place(72, QStringLiteral("BP"));
  EXPECT_EQ(Io().m_cards.GetNumUsedInputLines(0), 2);
  EXPECT_EQ(Io().m_cards.GetNumUsedOutputLines(0), 1);
  EXPECT_EQ(Io().m_cards.GetUsedLinesText(0), QStringLiteral("Inputs:2 / Outputs:1"));
  EXPECT_EQ(Io().m_cards.GetUsedLinesText(-1), QStringLiteral("Unknown"));
  EXPECT_EQ(Io().m_cards.GetNumRequiredLines(0), 2);
  EXPECT_EQ(Io().m_cards.GetNumUsedOrNamedLines(0), 3);
  // The list holds 3 cards and 20 unused ones, so index 40 is outside it and counts as 0.
  EXPECT_EQ(Io().m_cards.GetNumUsedLines(40), 0);
  EXPECT_EQ(Io().m_cards.GetNumUsedSerialCards(), 2) << "the 24/16 and the backplane";
  EXPECT_EQ(Io().m_cards.FindLeastUsedCardOfType(CCardInfo::kSerial24_4), 1);
  EXPECT_EQ(Io().m_cards.FindLeastUsedCardOfType(CCardInfo::kSerial24_0), -1);
  EXPECT_EQ(Io().m_cards.FindFreeInputLine(CCardInfo::kAnySerialCard), 0);
  EXPECT_EQ(Io().m_cards.FindFreeInputLine(CCardInfo::kBackplane16_0), 73);
  EXPECT_EQ(Io().m_cards.FindFreeInputLine(CCardInfo::kSerial24_0), 255);
  EXPECT_TRUE(Io().IsIOBoardRequired(2));
  // On this model the number of boards equals the length of the card list, the unused entries
  // included.
  EXPECT_EQ(Io().GetNumIOBoardsRequired(), Io().m_cards.GetSize());
}

TEST_F(InputsOutputsLinesTest, OnAKelmoElvTheLeastUsedSmallCardIsNeverCardZero) {
  Make("Kelmo ELV");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_4, CCardInfo::kSerial24_4});
  Place(40, QStringLiteral("Busy"));
  EXPECT_EQ(Io().m_cards.FindLeastUsedCardOfType(CCardInfo::kSerial24_4), 2);
}

// Typed ports are numbered across the whole list, separately for inputs and outputs, while a
// card's own port offset counts both kinds together.
TEST_F(InputsOutputsLinesTest, TypedPortsAndTheirFirstLinesCountOverTheCardsInUse) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_16, CCardInfo::kUnused, CCardInfo::kSerial24_4});
  CCardInfo card;
  std::uint8_t offset = 0;
  int index = -1;
  // Card 0 has input ports 0 to 2 and card 2 has 3 to 5, so input port 4 is the second port of
  // card 2, offset 1.
  ASSERT_EQ(Io().m_cards.FindCardOfTypedPort(4, 'I', card, offset, index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(offset, 1);
  ASSERT_EQ(Io().m_cards.FindCardOfTypedPort(2, 'O', card, offset, index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(offset, 3) << "the card's input ports come first";
  EXPECT_EQ(Io().m_cards.FindCardOfTypedPort(9, 'O', card, offset, index), 0);
  EXPECT_EQ(Io().m_cards.FindCardOfTypedPort(0, 'X', card, offset, index), 0);
  EXPECT_EQ(CCardIOConfig::GetNthPortFirstLine(1, 'O'), 32);
  // The unused card still takes up the numbers 40 to 47. Card 2 therefore starts at 48, and its
  // output port comes after three input ports, at 48 + 24 = 72.
  EXPECT_EQ(CCardIOConfig::GetNthPortFirstLine(2, 'O'), 72);
  EXPECT_EQ(CCardIOConfig::GetNthPortFirstLine(3, 'I'), 48) << "the unused port has no lines";
  EXPECT_EQ(CCardIOConfig::GetNthPortFirstLine(31, 'I'), 255);
}

TEST_F(InputsOutputsLinesTest, CopyingACardListRebuildsThePortTable) {
  Make("Vimbo");
  CCardIOConfig other;
  CCardInfo card;
  card.m_type = CCardInfo::kExternalSde32_0;
  other.Add(card);
  // No explicit rebuild follows: CopyFrom does it, and the table shrinks to the 4 ports of the
  // single 32-input card.
  EXPECT_EQ(Io().m_cards.CopyFrom(other), 0);
  EXPECT_EQ(Io().GetPortTable().size(), 4u);
  EXPECT_EQ(Line(0).GetCardType(), 5);
}

// The UTC flag belongs on a 24/16. An existing one is taken if there is one; otherwise a smaller
// card is enlarged, which uses up unused cards for the added ports.
TEST_F(InputsOutputsLinesTest, AUtcCardNeedsA24By16OrAFreeSlotToMakeOne) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_0});
  // 24/0 takes two unused cards to become a 24/16: this list has enough.
  Io().m_cards.RemoveAll();
  CCardInfo small;
  small.m_type = CCardInfo::kSerial24_0;
  small.m_utc = 1;
  Io().m_cards.Add(small);
  Io().m_cards.Add(CCardInfo());
  Io().BuildPortTable(0);
  // Growing from 3 to 5 ports takes two unused cards and the list has one, so the call fails and
  // the types stay. The old UTC flag is cleared all the same.
  EXPECT_EQ(Io().m_cards.AllocateUtcCard(1, 1), 0);
  EXPECT_EQ(CardTypes(), (std::vector<std::uint32_t>{3, 255}));
  EXPECT_EQ(Io().m_cards.GetAt(0).m_utc, 0u) << "only the UTC flags changed";
  EXPECT_EQ(Io().m_cards.AllocateUtcCard(0, 1), 1) << "nothing asked";

  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_16});
  // A 24/16 is present at index 1, so it is flagged where it stands and the list is not
  // rearranged.
  EXPECT_EQ(Io().m_cards.AllocateUtcCard(1, 1), 1);
  EXPECT_EQ(Io().m_cards.GetAt(1).m_utc, 1u);
  EXPECT_EQ(Io().m_cards.GetAt(0).m_utc, 0u);
}

TEST_F(InputsOutputsLinesTest, TheChosenSmallCardMovesToTheFrontAsA24By16WithItsLines) {
  Make("Vimbo");
  Io().m_cards.RemoveAll();
  const std::uint32_t layout[] = {255, 0, 0, 0, 0, 0, 0, 0, 255, 255};
  for (std::uint32_t type : layout) {
    CCardInfo card;
    card.m_type = type;
    Io().m_cards.Add(card);
  }
  Io().BuildPortTable(0);
  for (int card = 2; card <= 7; ++card) Place(8 + 32 * (card - 1), QStringLiteral("C%1").arg(card));
  // Every small card but card 1 counts one line: card 1 is the least used.
  CDInOut* chosen = Io().GetIOLine(8);
  EXPECT_EQ(Io().m_cards.AllocateUtcCard(1, 1), 1);
  // The list is one entry shorter because the enlarged card took the port of an unused one: 5 + 24
  // + 2 is again 31.
  EXPECT_EQ(CardTypes(), (std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0, 0, 255, 255}));
  EXPECT_EQ(Io().m_cards.GetAt(0).m_utc, 1u);
  // The pointer is compared, not the content: the line objects themselves are carried to their new
  // numbers.
  EXPECT_EQ(Io().GetIOLine(0), chosen) << "the card's lines come first";
  EXPECT_EQ(Io().GetPortTable().size(), 31u);
  EXPECT_EQ(Io().GetNumIOLines(), 248);
  int ports = 0;
  for (const CCardInfo& card : Io().m_cards.Cards()) ports += card.GetNumPorts();
  EXPECT_EQ(ports, 31);
  // Every card once: each other small card still holds its own marker.
  for (int card = 2; card <= 7; ++card) EXPECT_NE(Io().FindIOLine(QStringLiteral("C%1").arg(card)), nullptr);
}

// How many terminal numbers a line takes depends on the model and port. Ordinary inputs take one
// and outputs two, while the lines from 88 on follow patterns of their own.
TEST_F(InputsOutputsLinesTest, TerminalsOfTheCpuPortTakeTwoOrThreeNumbers) {
  struct Case {
    const char* hardware;
    int start;
    int ports;
    QStringList numbers;
  };
  // On the Rask the run repeats every four lines with 2, 2, 3 and 3 numbers, so ten are used up
  // and the fifth line starts at 11. On the Murv each of these lines spans three numbers and names
  // the first and third.
  const Case cases[] = {
      {"Rask", 88, 2, {"1+2", "3+4", "5+6+7", "8+9+10", "11+12", "13+14", "15+16+17", "18+19+20"}},
      {"Murv", 88, 1, {"1+3", "4+6", "7+9", "10+12"}},
      {"Murv", 32, 1, {"1+2", "3+4", "5+6", "7+8", "9+10", "11+12", "13+14", "15+16"}},
      {"Murv", 0, 1, {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.hardware)).arg(c.start).toStdString());
    Make(c.hardware);
    Io().AssignTerminals({QStringLiteral("TB")}, 100, c.start, c.ports, 0, 0, 0);
    QStringList numbers;
    for (int n = c.start; n < c.start + c.numbers.size(); ++n) numbers << Line(n).GetTermNo();
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(Line(c.start).GetTermBlock(), QStringLiteral("TB"));
    if (const CDInOut* after = Io().GetIOLine(c.start + int(c.numbers.size()))) {
      EXPECT_TRUE(after->GetTermNo().isEmpty()) << "the run ends";
    }
    Release();
  }
}

TEST_F(InputsOutputsLinesTest, TerminalBlocksTakeOverWhenTheNumbersRunOut) {
  Make("Murv");
  // Three inputs a block from 1 (the first block from 3), one skipped port.
  Io().AssignTerminals({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 3, 0, 1, 1, 1, 2);
  EXPECT_EQ(Line(0).GetTermBlock(), QStringLiteral("A"));
  EXPECT_EQ(Line(0).GetTermNo(), QStringLiteral("3"));
  EXPECT_EQ(Line(1).GetTermBlock(), QStringLiteral("B"));
  EXPECT_EQ(Line(3).GetTermNo(), QStringLiteral("3"));
  EXPECT_EQ(Line(4).GetTermBlock(), QStringLiteral("C"));
  EXPECT_EQ(Line(6).GetTermNo(), QStringLiteral("3"));
  EXPECT_TRUE(Line(7).GetTermBlock().isEmpty()) << "the list is exhausted";
  // After P ports the run jumps over the skipped ones.
  Io().AssignTerminals({QStringLiteral("Z")}, 100, 0, 1, 1, 1, 0);
  EXPECT_EQ(Line(7).GetTermNo(), QStringLiteral("8"));
  EXPECT_TRUE(Line(8).GetTermBlock().isEmpty());
  EXPECT_EQ(Line(16).GetTermNo(), QStringLiteral("9"));
  EXPECT_EQ(Line(23).GetTermNo(), QStringLiteral("16"));
  EXPECT_TRUE(Line(24).GetTermBlock().isEmpty());
  // An empty block name gives empty numbers.
  Io().AssignTerminals({QString()}, 10, 8, 1, 0, 0, 0);
  EXPECT_TRUE(Line(8).GetTermNo().isEmpty());
}

TEST_F(InputsOutputsLinesTest, SavingAPortMovesItsSignalsToEightNewLines) {
  DebugFlags::Set(1);
  Make("Murv");
  Place(17, QStringLiteral("HC"), 5, 1);
  IOLineArray spare = Io().SavePort(16);
  ASSERT_EQ(spare.size(), 8u);
  EXPECT_EQ(spare[1]->GetName(), QStringLiteral("HC"));
  EXPECT_TRUE(spare[1]->IsUsedAs(5));
  EXPECT_TRUE(Line(17).GetName().isEmpty());
  EXPECT_TRUE(Io().SavePort(88).empty());
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Failed to create spare I/O array CDInputsOutputs Save Port")));
}

TEST_F(InputsOutputsLinesTest, UtcPortsOfTheOlderModels) {
  Make("Murv");
  struct Case {
    int line;
    int lastPort;
    bool in;
  };
  const Case cases[] = {{16, 2, true}, {24, 2, false}, {31, 3, true}, {48, 3, false},
                        {55, 6, true}, {56, 6, false}, {63, 7, true}, {16, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CDInputsOutputs::IsLineInUTCPorts(c.line, c.lastPort), c.in) << c.line;
  Release();
  Make("Vimbo");
  EXPECT_FALSE(CDInputsOutputs::IsLineInUTCPorts(16, 2));
  EXPECT_EQ(Io().GetUTCFirstLine(), 0) << "no card carries the UTC flag";
}

}  // namespace

/*
 * Tests how a controller's chain of I/O cards turns type codes into 8-line ports, and how it
 * answers questions about ports, lines and card numbers. Chain builds a chain from type codes and
 * pads it with one-port unused cards to 31 ports, which makes 248 lines. Tests that change types
 * use TotalPorts to see that the sum still holds. Suitability and descriptions also depend on
 * settings in shared instances, so the fixture deletes those before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "facilities/CardIOConfig.h"

// The I/O cards of the 248-line controllers: types, ports, numbering and
// the changes that keep the chain at 31 ports.
namespace {

CCardInfo Card(std::uint32_t type) {
  CCardInfo card;
  card.m_type = type;
  return card;
}

// The cards given, then unused cards up to 31 ports.
CCardIOConfig Chain(std::initializer_list<std::uint32_t> types) {
  CCardIOConfig cards;
  int ports = 0;
  for (std::uint32_t type : types) {
    cards.Add(Card(type));
    // Read back from the card just added, so the padding follows GetNumPorts. Types {0, 3} take 4
    // + 3 = 7 ports and get 24 unused cards, 26 cards in all.
    ports += cards.GetAt(cards.GetSize() - 1).GetNumPorts();
  }
  for (; ports < 31; ++ports) cards.Add(Card(CCardInfo::kUnused));
  return cards;
}

int TotalPorts(const CCardIOConfig& cards) {
  int ports = 0;
  for (const CCardInfo& card : cards.Cards()) ports += card.GetNumPorts();
  return ports;
}

class CardIOConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDSdeSa::DeleteInstance();
  }
};

TEST_F(CardIOConfigTest, EachCardTypeAddsItsPorts) {
  struct Case {
    std::uint32_t type;
    const char* name;
    const char* letters;  // one per port appended
    std::uint8_t outputMask;
  };
  const Case cases[] = {
      {0, "Serial IO 24/4", "IIIO", 0x0F},
      {1, "Serial IO 24/16", "IIIOO", 0xFF},
      {2, "Intelligent Backplane 16/0", "II", 0},
      {3, "Serial IO 24/0", "III", 0},
      {5, "External SDE/SA 32/0", "IIII", 0},
      {255, "Port Unused 0/0", "I", 0},
      {4, "Port Unused 0/0", "", 0},
      {7, "Port Unused 0/0", "", 0},
  };
  for (const Case& c : cases) {
    PortTable ports(1);  // one record already there: the card's ports follow it
    const CCardInfo card = Card(c.type);
    const int added = card.AddPorts(ports);
    const std::string letters(c.letters);
    ASSERT_EQ(added, int(letters.size())) << c.type;
    ASSERT_EQ(ports.size(), letters.size() + 1) << c.type;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const CPortLookup& port = ports[i + 1];
      EXPECT_EQ(port.m_type, letters[i]) << c.type << " port " << i;
      // One bit per line that exists: an input port has all eight, type 0's output port only four
      // (0x0F), and the unused card's port none, although its letter is I.
      const std::uint8_t fitted = c.type == 255 ? 0 : letters[i] == 'O' ? c.outputMask : 0xFF;
      EXPECT_EQ(port.m_lines, fitted) << c.type << " port " << i;
      EXPECT_EQ(port.m_cardType, c.type);
    }
    EXPECT_EQ(CCardInfo::GetTypeName(c.type), QString::fromLatin1(c.name));
    // For codes 4 and 7 the two counts differ: AddPorts appends nothing while GetNumPorts says 3
    // and 1. They are compared only where ports were appended.
    if (!letters.empty()) {
      EXPECT_EQ(card.GetNumPorts(), added) << c.type;
    }
  }
  // Code 4 is a query kind for any serial card: it counts three input ports.
  EXPECT_EQ(Card(4).GetNumPorts(), 3);
  EXPECT_EQ(Card(7).GetNumPorts(), 1);
  const CCardInfo sixteen = Card(1);
  EXPECT_EQ(sixteen.GetNumInputLines(), 24);
  EXPECT_EQ(sixteen.GetNumOutputLines(), 16);
  EXPECT_EQ(sixteen.GetNumLines(), 40);
  EXPECT_EQ(sixteen.GetNumPortsText(), QStringLiteral("5"));
  EXPECT_EQ(sixteen.GetLineInGroup(23), 23);
  EXPECT_EQ(sixteen.GetLineInGroup(24), 0);
  EXPECT_EQ(sixteen.GetLineInGroup(39), 15);
  const CCardInfo fresh;
  EXPECT_EQ(fresh.GetPrevIdx(), -1);
  EXPECT_EQ(fresh.GetType(), 255u);
  EXPECT_EQ(fresh.GetManualAlloc(), 0u);
}

TEST_F(CardIOConfigTest, AnySerialCardKindMatchesTheThreeSerialTypes) {
  for (std::uint32_t type : {0u, 1u, 3u}) EXPECT_TRUE(Card(type).IsOfType(4)) << type;
  for (std::uint32_t type : {2u, 5u, 255u}) EXPECT_FALSE(Card(type).IsOfType(4)) << type;
  EXPECT_TRUE(Card(5).IsOfType(5));
  EXPECT_FALSE(Card(0).IsOfType(1));
  EXPECT_EQ(Chain({0, 1, 2, 3, 5}).GetNumCardsOfType(4), 3);
}

TEST_F(CardIOConfigTest, CardTypeSuitability) {
  struct Case {
    std::uint32_t type, kind;
    bool suitable;
  };
  // Kinds 1 and 4 take the serial types 0, 1 and 3, and kind 6 takes even the unused card. The
  // other kinds accept only their own type in these pairs, so type 1 fails for kind 0.
  const Case cases[] = {
      {0, 1, true},  {1, 1, true},  {3, 1, true},  {2, 1, false}, {5, 1, false},  {255, 1, false},
      {0, 4, true},  {1, 4, true},  {3, 4, true},  {2, 4, false}, {5, 5, true},   {0, 5, false},
      {2, 2, true},  {3, 2, false}, {0, 6, true},  {2, 6, true},  {255, 6, true}, {0, 0, true},
      {1, 0, false}, {3, 3, true},  {1, 3, false},
  };
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo"));
  for (const Case& c : cases)
    EXPECT_EQ(IsCardTypeSuitable(c.type, c.kind), c.suitable) << c.type << "/" << c.kind;
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Rask"));
  for (const Case& c : cases) EXPECT_TRUE(IsCardTypeSuitable(c.type, c.kind)) << "96 lines";
  CDConfigGeneral::DeleteInstance();
  EXPECT_TRUE(IsCardTypeSuitable(2, 1)) << "no general configuration";
}

TEST_F(CardIOConfigTest, PortsAndNumbersAlongTheChain) {
  const CCardIOConfig cards = Chain({0, 255, 5, 1});  // ports 0-3, 4, 5-8, 9-13, then 14-30 unused
  ASSERT_EQ(TotalPorts(cards), 31);
  // Numbers start at 1 and here go only to the cards of types 0 and 1. The unused card and the
  // external unit get 255 without using up a number.
  const std::uint8_t numbers[] = {1, 255, 255, 2};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(cards.GetIOCardNumber(n), numbers[n]) << n;
  EXPECT_EQ(cards.GetFirstPort(3), 9);
  EXPECT_EQ(cards.GetLastPort(3), 13);
  EXPECT_EQ(cards.GetPortRangeText(2), QStringLiteral("5 - 8"));
  EXPECT_EQ(cards.FindCardOfLine(7), 0);
  EXPECT_EQ(cards.FindCardOfLine(32), 1);
  EXPECT_EQ(cards.FindCardOfLine(72), 3);
  EXPECT_EQ(cards.FindCardOfLine(248), 255);
  EXPECT_EQ(cards.GetLineInCard(75), 3);
  EXPECT_EQ(cards.GetLineInCard(33), 1);
  EXPECT_EQ(cards.GetLineInCard(300), 0);

  CCardInfo card;
  std::uint8_t portInCard = 0, cardNumber = 0;
  int index = -1;
  ASSERT_EQ(cards.FindCardOfPort(12, card, portInCard, cardNumber, index), 1);
  EXPECT_EQ(card.m_type, 1u);
  EXPECT_EQ(portInCard, 3);
  EXPECT_EQ(cardNumber, 2);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(cards.FindCardOfPort(31, card, portInCard, cardNumber, index), 0);

  EXPECT_EQ(cards.GetNumInputPorts(), 3 + 4 + 3);
  EXPECT_EQ(cards.GetNumOutputPorts(), 1 + 2);
  EXPECT_EQ(cards.GetNumCardPorts(), 13);
  QStringList list = {QStringLiteral("old")};
  // The stale entry must vanish, as the list is replaced and not extended. Port 4 is in neither
  // list because it belongs to an unused card.
  cards.GetInputPortList(list);
  EXPECT_EQ(list.join(u' '), QStringLiteral("0 1 2 5 6 7 8 9 10 11"));
  cards.GetOutputPortList(list);
  EXPECT_EQ(list.join(u' '), QStringLiteral("3 12 13"));

  EXPECT_EQ(cards.FindCardOfType(255, 0), 1);
  EXPECT_EQ(cards.FindCardOfType(255, 2), 4);
  EXPECT_EQ(cards.FindCardOfType(0, 1), -1);
  EXPECT_EQ(cards.FindCardOfType(0, -1), -1);
  EXPECT_EQ(cards.FindLastCardOfType(255), cards.GetSize() - 1);
  EXPECT_EQ(cards.FindLastCardOfType(255, 3), 1);
  EXPECT_EQ(cards.FindLastCardOfType(2), -1);
  // Counts a run of unused cards and stops at the next card in use: the external unit at index 2
  // ends the run that starts at 1. An unused starting card counts itself, so indexes 3 and 4 both
  // give 21 - 4 = 17.
  EXPECT_EQ(cards.GetNumFreeCardsFrom(1), 1);
  EXPECT_EQ(cards.GetNumFreeCardsFrom(0), 1) << "a card in use counts the unused cards after it";
  EXPECT_EQ(cards.GetNumFreeCardsFrom(2), 0);
  EXPECT_EQ(cards.GetNumFreeCardsFrom(3), cards.GetSize() - 4);
  EXPECT_EQ(cards.GetNumFreeCardsFrom(4), cards.GetSize() - 4);

  EXPECT_THROW(cards.GetFirstPort(cards.GetSize()), std::invalid_argument);
  EXPECT_THROW(cards.GetIOCardNumber(-1), std::invalid_argument);
  EXPECT_THROW(cards.FindLastCardOfType(0, 99), std::invalid_argument);
}

TEST_F(CardIOConfigTest, FlaggedCardsGiveTheirFirstLine) {
  CCardIOConfig cards = Chain({0, 1, 3});
  EXPECT_EQ(cards.GetUTCCardFirstLine(), 0);
  EXPECT_EQ(cards.GetSDECardFirstLine(), 255);
  cards.ElementAt(1).m_utc = 1;
  cards.ElementAt(2).m_sde = 1;
  EXPECT_EQ(cards.GetUTCCardFirstLine(), 32);
  EXPECT_EQ(cards.GetSDECardFirstLine(), 72);
  cards.ClearUTCMarks();
  EXPECT_EQ(cards.GetUTCCardFirstLine(), 0);
}

TEST_F(CardIOConfigTest, TypeChangesKeepThirtyOnePorts) {
  CCardIOConfig cards = Chain({0, 3});
  cards.ElementAt(0).m_utc = 1;
  ASSERT_EQ(cards.ChangeCardType(0, 1), 0);
  EXPECT_EQ(cards.GetAt(0).m_type, 1u);
  EXPECT_EQ(cards.GetAt(0).m_utc, 1u) << "the other fields stay";
  EXPECT_EQ(cards.GetAt(1).m_type, 3u) << "the first unused card after it goes";
  EXPECT_EQ(cards.GetSize(), 2 + 23);
  EXPECT_EQ(TotalPorts(cards), 31);

  cards.ElementAt(0).SetManualAlloc(1);
  // Going from 5 ports to 1 frees four, which four unused cards fill directly behind, pushing the
  // type 3 card from index 1 to 5. Becoming unused also clears the manual allocation.
  ASSERT_EQ(cards.ChangeCardType(0, 255), 0);
  EXPECT_EQ(cards.GetAt(0).m_manualAlloc, 0u);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(cards.GetAt(n).m_type, 255u) << n;
  EXPECT_EQ(cards.GetAt(5).m_type, 3u);
  EXPECT_EQ(TotalPorts(cards), 31);

  // Fewer unused cards than extra ports: only those go.
  CCardIOConfig full;
  for (int i = 0; i < 10; ++i) full.Add(Card(3));
  full.Add(Card(255));
  // Type 1 needs two more ports than type 3, but there is only one unused card to give up.
  full.ChangeCardType(0, 1);
  EXPECT_EQ(full.GetSize(), 10);
  // Equal port counts: only the type changes; an index outside does nothing.
  full.ElementAt(1).SetManualAlloc(1);
  full.ChangeCardType(1, 4);
  EXPECT_EQ(full.GetAt(1).m_type, 4u);
  EXPECT_EQ(full.GetAt(1).m_manualAlloc, 1u);
  EXPECT_EQ(full.ChangeCardType(10, 0), 0);
  EXPECT_EQ(full.ChangeCardType(-1, 0), 0);
  EXPECT_EQ(full.GetSize(), 10);
}

TEST_F(CardIOConfigTest, TheSdeSettingMovesTheExternalUnit) {
  CCardIOConfig cards = Chain({0, 3, 3});
  cards.ElementAt(2).m_sde = 1;
  // With both arguments false the flagged card keeps its type. With both true it becomes type 5
  // and grows from 3 to 4 ports, which costs one unused card. With the second false it becomes
  // type 0, also 4 ports.
  cards.UpdateSdeCard(false, false);
  EXPECT_EQ(cards.GetAt(2).m_type, 3u);
  cards.UpdateSdeCard(true, true);
  EXPECT_EQ(cards.GetAt(2).m_type, 5u);
  EXPECT_EQ(TotalPorts(cards), 31);
  cards.UpdateSdeCard(true, false);
  EXPECT_EQ(cards.GetAt(2).m_type, 0u);
  EXPECT_EQ(TotalPorts(cards), 31);
}

TEST_F(CardIOConfigTest, SwappedCardsTakeTheirLineObjectsAlong) {
  CCardIOConfig cards = Chain({0, 3});  // lines 0-31, 32-55, then unused
  IOLineArray lines;
  std::vector<CDInOut*> objects;
  for (int i = 0; i < 248; ++i) {
    lines.push_back(std::make_unique<CDInOut>());
    lines.back()->SetName(QString::number(i));
    // Raw pointers remember each object's address, which stays the same while the owning pointers
    // move between slots.
    objects.push_back(lines.back().get());
  }
  cards.ElementAt(0).m_utc = 1;
  // The cards differ in size, so the lines can't be exchanged one for one: card 1's 24 objects
  // land on 0-23 and card 0's 32 on 24-55. Lines from 56 on keep their place because the sum is
  // unchanged.
  CCardIOConfig::SwapCards(cards, lines, 0, 1);
  ASSERT_EQ(lines.size(), 248u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(lines[i].get(), objects[32 + i]) << i;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(lines[24 + i].get(), objects[i]) << i;
  for (int i = 56; i < 248; ++i) EXPECT_EQ(lines[i].get(), objects[i]) << i;
  EXPECT_EQ(cards.GetAt(0).m_type, 3u);
  EXPECT_EQ(cards.GetAt(1).m_type, 0u);
  EXPECT_EQ(cards.GetAt(1).m_utc, 1u);

  CCardIOConfig::SwapCards(cards, lines, 1, 1);
  EXPECT_EQ(lines[0].get(), objects[32]);
  EXPECT_THROW(CCardIOConfig::SwapCards(cards, lines, 0, cards.GetSize()), std::invalid_argument);
  IOLineArray tooShort;
  // The length has to be checked before anything is moved: after the throw the object must still
  // be in its slot.
  tooShort.push_back(std::make_unique<CDInOut>());
  EXPECT_THROW(CCardIOConfig::SwapCards(cards, tooShort, 0, 1), std::invalid_argument);
  EXPECT_NE(tooShort[0], nullptr);
}

TEST_F(CardIOConfigTest, TheDescriptionNamesWhatTheSiteUses) {
  CCardInfo card = Card(1);
  card.m_utc = 1;
  card.m_sde = 1;
  EXPECT_EQ(card.GetDescription(), QStringLiteral("Serial IO 24/16"));
  CDSiteData& site = *CDSiteData::GetInstance();
  site.SetUTCReqd(1);
  // The UTC requirement alone doesn't bring the suffix; it appears once the freestanding setting
  // is made too. Each suffix also needs the card's own mark, so clearing m_utc removes one and
  // leaves the other.
  EXPECT_EQ(card.GetDescription(), QStringLiteral("Serial IO 24/16"));
  site.SetFreestandingOTUReqd(1);
  EXPECT_EQ(card.GetDescription(), QStringLiteral("Serial IO 24/16 (UTC)"));
  site.SetSdeSaReqd(1);
  EXPECT_EQ(card.GetDescription(), QStringLiteral("Serial IO 24/16 (UTC) (SDE)"));
  card.m_utc = 0;
  EXPECT_EQ(card.GetDescription(), QStringLiteral("Serial IO 24/16 (SDE)"));
}

}  // namespace

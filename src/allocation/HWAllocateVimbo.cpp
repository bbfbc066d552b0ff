/*
 * Places the I/O cards in two racks, writes the terminals into their lines, builds the card report
 * and derives the kit number and item quantities. AllocateIO places the serial cards first, since
 * the number of complete pairs decides where the backplanes start, then the backplanes, and only
 * then builds the report from m_arrCardPositions. Cards that find no place are marked as manually
 * allocated and shown as "S.I.". AllocateIO also sets m_bTwoRacks, which an item rule reads, so it
 * has to run before the quantities are asked for. The Pelko shares the allocation and brings its
 * own kit numbers, card counts and item rules.
 */
#include "allocation/HWAllocateVimbo.h"

#include <array>
#include <initializer_list>

#include "allocation/HWControllerBuildOptions.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/CardIOConfig.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// "1TBA", "1TBB", "1TBC", "1TBD", "2TBA", "2TBB", "2TBC", "2TBD".
constexpr int kFirstDriveBlock = 41754;
constexpr int kDriveBlocks = 8;
constexpr int kDrivesPerBlock = 12;
constexpr int kUseLargeKit = 42019;      // "Use large kit"
constexpr int kSeWithLmuOption = 42020;  // "SE with LMU option"

const QString kNotNeeded = QStringLiteral("    ");
// The two trailing spaces make it as wide as a serial position such as "1 I/O1", which keeps the
// report columns in line.
const QString kSerialSi = QStringLiteral("S.I.  ");
const QString kSi = QStringLiteral("S.I.");

// Backplane positions in a rack: two taken by a pair of serial cards, then LT3 to LT5.
constexpr int kRackFull = 5;
// Compared with a rack index that starts at 0, so index 2 already means past the second rack.
constexpr int kLastRack = 2;
constexpr int kLinesPerLetter = 4;
constexpr int kCardTypeWidth = 26;

bool In(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

// The lamp-supply bands of one dimming kind: band 1 is [0, band1), band 2
// [band2From, band2To), the small cabinet band 2 [band1, band2To).
struct LampSupplyBands {
  // Matched as a substring of the dimming text.
  const char* kind;
  float band1;
  float band2From;
  float band2To;
};
// For "160" a load from 3150 to below 4158 lies in neither ordinary band; only a small cabinet kit
// takes it, as band 2.
constexpr std::array<LampSupplyBands, 3> kLampSupply{{
    {"160", 3150.0f, 4158.0f, 5733.0f},
    {"140", 3717.0f, 4800.0f, 6993.0f},
    {"120", 4725.0f, 4800.0f, 7200.0f},
}};

}  // namespace

// ---------------------------------------------------------------- shared

const CCardIOConfig& CAHWAllocateVimbo::Cards() const { return m_pInputsOutputs->m_cards; }

// Needed where allocation marks cards as manual; such changes go straight into the I/O object's
// card list.
CCardIOConfig& CAHWAllocateVimbo::EditCards() { return m_pInputsOutputs->m_cards; }

bool CAHWAllocateVimbo::IsCardUsed(int n) const { return Cards().GetNumUsedLines(n) != 0; }

// Compares the exact type and skips cards without a used line, so a card that is configured but
// idle is not counted.
int CAHWAllocateVimbo::CountUsedCards(std::uint32_t type) const {
  if (!m_pInputsOutputs) return 0;
  int count = 0;
  for (int n = 0; n < Cards().GetSize(); ++n)
    if (Cards().GetAt(n).GetType() == type && IsCardUsed(n)) ++count;
  return count;
}

int CAHWAllocateVimbo::LampSwitchCards() const {
  return m_pInputsOutputs ? m_pInputsOutputs->m_aspectDrives.GetNumLampSwitchCards() : 0;
}

// The -1 for a missing configuration matches no kit key, so CardKitIndex falls through to 0.
int CAHWAllocateVimbo::KitType() const { return m_pConfigGeneral ? m_pConfigGeneral->GetKitType() : -1; }

int CAHWAllocateVimbo::KitTypeOptions() const {
  return m_pConfigGeneral ? m_pConfigGeneral->GetKitTypeOptions() : -1;
}

QString CAHWAllocateVimbo::Quantity(int count) {
  // A true condition passed as the count prints as "   1"; zero gives an empty text, meaning not
  // needed.
  return count != 0 ? FormatText(QStringLiteral("%4d"), {count}) : QString();
}

// With all false only firstLine is written and count is ignored. Line numbers without a line
// object are skipped.
void CAHWAllocateVimbo::SetLineTerminals(int firstLine, const QString& block, const QString& number,
                                         int count, bool all) {
  const int lines = all ? count : 1;
  for (int n = firstLine; n < firstLine + lines; ++n) {
    if (CDInOut* line = m_pInputsOutputs->GetIOLine(n)) {
      line->SetTermBlock(block);
      line->SetTermNo(number);
    }
  }
}

void CAHWAllocateVimbo::ShowNotAllocated() const { ShowUserMessage(kBoardsNotAllocated); }

// Terminals run A1 to A4, B1 to B4 and so on. The letter starts at A for each card, but number is
// the caller's and runs on: 16 lines from 1 end at D4 and leave 1, while 6 lines end at B2 and
// leave 3 for the next card.
void CAHWAllocateVimbo::NumberBackplaneLines(int firstLine, int count, const QString& block, int& number) {
  char letter = 'A';
  for (int l = 0; l < count; ++l) {
    SetLineTerminals(firstLine + l, block, FormatText(QStringLiteral("%c%d"), {letter, number}), 1, false);
    if (++number > kLinesPerLetter) {
      number = 1;
      ++letter;
    }
  }
}

// Must follow NumberBackplaneLines and a possible SetManualAlloc, because for a manual card it
// replaces the block just written with "S.I." and empties the numbers. The result tells the caller
// whether the card was left out of the racks.
bool CAHWAllocateVimbo::PlaceBackplane(int n, const QString& block) {
  const CCardIOConfig& cards = Cards();
  const bool left = cards.GetAt(n).GetManualAlloc() != 0;
  if (left) SetLineTerminals(cards.GetFirstPort(n) * 8, kSi, QString(), cards.GetAt(n).GetNumLines(), true);
  m_arrCardPositions[n] = left ? kSi : block;
  return left;
}

// ---------------------------------------------------------------- allocation

CAHWAllocateVimbo::SerialPass CAHWAllocateVimbo::PlaceSerialCards() {
  SerialPass pass;
  CCardIOConfig& cards = EditCards();
  // Gets one entry for each card, used or not, so that the card index can serve directly as the
  // index into the list.
  m_arrCardPositions = QStringList();
  for (int n = 0; n < cards.GetSize(); ++n) m_arrCardPositions << QString();
  for (int n = 0; n < cards.GetSize(); ++n) {
    CCardInfo& card = cards.ElementAt(n);
    const int firstLine = cards.GetFirstPort(n) * 8;
    const int lines = card.GetNumLines();
    // Clears the lines of unused cards too, before the skip below, so nothing from an earlier
    // allocation remains on them.
    SetLineTerminals(firstLine, QString(), QString(), lines, true);
    if (!IsCardUsed(n)) continue;
    if (card.IsOfType(CCardInfo::kAnySerialCard)) {
      const bool manual = card.GetManualAlloc() != 0;
      // A manual card takes no place in a pair, so the next automatic card gets the number it
      // would have had.
      if (!manual) ++pass.inPair;
      QString position;
      QString block;
      // Two pairs have room for four cards: "1 I/O1", "1 I/O2", "2 I/O1" and "2 I/O2". A fifth
      // automatic card goes to special instructions.
      if (pass.pairs < 2) {
        position =
            FormatText(QStringLiteral("%d%s%d"), {pass.pairs + 1, QStringLiteral(" I/O"), pass.inPair});
        block = FormatText(QStringLiteral("%d%s%d"), {pass.pairs + 1, QStringLiteral("I/O"), pass.inPair});
        if (manual) {
          position = block = kSerialSi;
          pass.leftToSi = true;
        }
      } else {
        position = block = kSerialSi;
        pass.leftToSi = true;
        // Stored on the card itself, so the mark outlasts this pass.
        card.SetManualAlloc(1);
      }
      m_arrCardPositions[n] = position;
      // The second card completes the pair, and resetting the count makes the next card the first
      // of a new one.
      if (pass.inPair == 2) {
        ++pass.pairs;
        pass.inPair = 0;
      }
      SetLineTerminals(firstLine, block, QString(), lines, true);
    } else if (card.IsOfType(CCardInfo::kExternalSde32_0)) {
      // These cards go to special instructions without setting leftToSi, so they alone do not
      // bring up the message about boards not allocated.
      m_arrCardPositions[n] = kSi;
      SetLineTerminals(firstLine, kSi, QString(), lines, true);
      card.SetManualAlloc(1);
    }
  }
  return pass;
}

std::uint8_t CAHWAllocateVimbo::AllocateIO() {
  if (!m_pInputsOutputs) return kAbandoned;
  const SerialPass pass = PlaceSerialCards();
  bool leftToSi = pass.leftToSi;
  bool overflowed = false;
  // Two positions of a rack are the serial cards' once a pair is complete.
  int count = pass.pairs >= 1 ? 2 : 0;  // B
  // Counts from 0; the block text prints it plus one.
  int rack = 0;                         // M
  int number = 1;                       // L, runs on from card to card
  CCardIOConfig& cards = EditCards();
  for (int n = 0; n < cards.GetSize(); ++n) {
    CCardInfo& card = cards.ElementAt(n);
    if (card.GetType() != CCardInfo::kBackplane16_0 || !IsCardUsed(n)) continue;
    // A manual backplane uses up no position, though its lines still pass through the numbering
    // below before they are overwritten.
    if (card.GetManualAlloc() == 0) ++count;
    const int firstLine = cards.GetFirstPort(n) * 8;
    const int lines = card.GetNumLines();
    // The first backplane becomes "1 LT3" after a complete serial pair and "1 LT1" without one.
    const QString block = FormatText(QStringLiteral("%d %s%d"), {rack + 1, QStringLiteral("LT"), count});
    NumberBackplaneLines(firstLine, lines, block, number);
    // With at most one complete pair, the second rack starts at position 0 and offers all five.
    // Without a pair ten backplanes fit, with one pair 3 + 5 = 8; the next card finds rack at 2
    // and takes the other branch.
    if (pass.pairs <= 1 && rack < kLastRack) {
      if (count == kRackFull) {
        ++rack;
        count = 0;
      }
    } else {
      // With two pairs each rack has only LT3 to LT5, so counting restarts at 2. Three backplanes
      // go into the first rack and two into the second.
      if (count == kRackFull) {
        ++rack;
        count = 2;
      }
      // Past the second rack there is no room: from the card that fills it
      // on, every backplane is left to special instructions.
      if (rack >= kLastRack) {
        overflowed = true;
        card.SetManualAlloc(1);
      }
    }
    // Comes last because it looks at the manual mark that the overflow case may just have set.
    if (PlaceBackplane(n, block)) leftToSi = true;
  }

  // Both passes must be complete by now, since the report prints the positions they stored.
  m_strOutput += BuildCardReport();
  if (leftToSi || overflowed) ShowNotAllocated();
  // A complete pair plus a started one, more than one pair, or backplanes that run on into another
  // rack. Five backplanes without serial cards leave count at 0 and stay in one rack; a sixth sets
  // the flag.
  m_bTwoRacks = (pass.pairs != 0 && pass.inPair != 0) || (rack != 0 && count != 0) || pass.pairs > 1;
  QStringList blocks;
  for (int b = 0; b < kDriveBlocks; ++b) blocks << LoadText(kFirstDriveBlock + b);
  m_pInputsOutputs->m_aspectDrives.SetAspectDriveTerminals(blocks, kDrivesPerBlock);
  // Cards left to special instructions do not change the result; the user learns of them through
  // the message only.
  return kDone;
}

// Writes one row for each port of a used card, not one for each card. Without an I/O object only
// the header is returned.
QString CAHWAllocateVimbo::BuildCardReport() const {
  QString report = QStringLiteral("Card Type\t\t\t\t\t\tRack Posn\tAddr.\tPort\tType\tLine\t\tTerm Posn\n");
  if (!m_pInputsOutputs) return report;
  const CCardIOConfig& cards = Cards();
  for (int n = 0; n < cards.GetSize(); ++n) {
    if (!IsCardUsed(n)) continue;
    const CCardInfo& card = cards.GetAt(n);
    const bool external = card.GetType() == CCardInfo::kExternalSde32_0;
    // The size check lets the report be built before an allocation has filled the list; the
    // position is then empty.
    const QString position = n < m_arrCardPositions.size() ? m_arrCardPositions[n] : QString();
    const QString type = card.GetDescription().leftJustified(kCardTypeWidth, u' ');
    const QString address = external ? QStringLiteral("N/A")
                                     : FormatText(QStringLiteral("%02d "), {int{cards.GetIOCardNumber(n)}});
    const int firstPort = cards.GetFirstPort(n);
    for (int port = firstPort; port <= cards.GetLastPort(n); ++port) {
      const int first = port * 8;
      const CDInOut* line = m_pInputsOutputs->GetIOLine(first);
      // The port's type is taken from its first line, with a blank if that line does not exist.
      const char letter = line ? line->GetType() : ' ';
      // An output port on this card type is shown with four lines: port 5 prints as "040 - 043"
      // where other ports would print "040 - 047".
      const bool shortOutput = card.GetType() == CCardInfo::kSerial24_4 && letter == 'O';
      const QString lineRange =
          FormatText(QStringLiteral("%03d - %03d"), {first, first + (shortOutput ? 3 : 7)});
      QString rack;
      if (external)
        rack = port - firstPort < 2 ? QStringLiteral("C - SktB") : QStringLiteral("C - SktC");
      else if (card.IsOfType(CCardInfo::kAnySerialCard))
        rack = position + QStringLiteral("  ");
      else if (card.GetType() == CCardInfo::kBackplane16_0)
        rack = QStringLiteral("Rack    ");
      report +=
          FormatText(QStringLiteral("%s\t\t%s\t%s\t\t%d\t\t%s\t\t%s\t%s\n"),
                     {type, rack, address, port, QString(QChar::fromLatin1(letter)), lineRange, position});
    }
  }
  const QString tabs(8, u'\t');
  report += QStringLiteral("CPU") + tabs + QStringLiteral("A\n");
  if (m_pSiteData && m_pSiteData->GetIntegOTUReqd() != 0)
    report += QStringLiteral("OTU") + tabs + QStringLiteral("B\n");
  if (m_pSiteData && m_pSiteData->GetIntegOMUReqd() != 0)
    report += QStringLiteral("OMU") + tabs + QStringLiteral("B\n");
  return report;
}

// ---------------------------------------------------------------- kit and counters

int CAHWAllocateVimbo::GetKit() const {
  // Variants 0 to 2 have the kit worked out from the configuration; any other value is taken as
  // the kit number itself.
  const int variant = m_pConfigGeneral ? m_pConfigGeneral->GetKitVariant() : 0;
  return variant >= 0 && variant <= 2 ? GetKitIndex(variant) : variant;
}

int CAHWAllocateVimbo::GetKitIndex(int variant) const { return CardKitIndex(variant, 19); }

// The key is the kit type times ten plus the type option, and the variant matters for key 0 only.
// Kit type 1 with option 1 and two cards gives key 11 and kit 19 + 2 = 21, or 24 + 2 = 26 for the
// Pelko. A result of 0 means no kit fits, as for key 12 with more than two lamp switch cards.
int CAHWAllocateVimbo::CardKitIndex(int variant, int firstOptionKit) const {
  const bool few = LampSwitchCards() <= 2;
  switch (KitType() * 10 + KitTypeOptions()) {
    case 0: return variant == 1 ? (few ? 15 : 16) : (few ? 13 : 14);
    case 1: return few ? firstOptionKit : firstOptionKit + 1;
    case 10: return few ? 17 : 18;
    case 11: return few ? firstOptionKit + 2 : firstOptionKit + 3;
    case 12: return few ? firstOptionKit + 4 : 0;
    default: return 0;
  }
}

int CAHWAllocateVimbo::CountSerialIO24_4Cards() const {
  if (!m_pInputsOutputs) return 0;
  int count = CountUsedCards(CCardInfo::kSerial24_4) + CountUsedCards(CCardInfo::kSerial24_0);
  // A 24_16 card that can be downgraded is counted here and left out by CountSerialIO24_16Cards.
  // Both must use the same test, or a card would be counted twice or not at all.
  for (int n = 0; n < Cards().GetSize(); ++n)
    if (Cards().GetAt(n).GetType() == CCardInfo::kSerial24_16 && IsCardUsed(n) &&
        Cards().CanDowngradeTo24_4(n))
      ++count;
  // With CPU I/O on kit type 1, and firmware that is recent enough, one card fewer is needed; the
  // count never drops below zero.
  if (m_pConfigGeneral && m_pConfigGeneral->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1) &&
      KitType() == 1 && m_pConfigGeneral->GetCpuIo() != 0 && count > 0)
    --count;
  return count;
}

int CAHWAllocateVimbo::CountSerialIO24_16Cards() const {
  if (!m_pInputsOutputs) return 0;
  int count = 0;
  for (int n = 0; n < Cards().GetSize(); ++n)
    if (Cards().GetAt(n).GetType() == CCardInfo::kSerial24_16 && IsCardUsed(n) &&
        !Cards().CanDowngradeTo24_4(n))
      ++count;
  return count;
}

// ---------------------------------------------------------------- items

bool CAHWAllocateVimbo::LampLoad(float& load) const {
  // On failure load is left untouched, so callers must test the result before they use it. 1000 W
  // at 48 V gives about 4792.
  const std::uint16_t volts = m_pConfigGeneral->GetVolts();
  const std::uint16_t watts = m_pConfigGeneral->GetLampPower();
  if (volts == 0 || watts == 0) return false;
  load = static_cast<float>(watts) / static_cast<float>(volts) * 230.0f;
  return true;
}

// Any band other than 1 is handled as band 2. A missing dimming text, voltage or lamp power means
// no band applies.
bool CAHWAllocateVimbo::LampSupplyBand(int band, int k) const {
  const QString dimming = m_pConfigGeneral->GetDimming();
  float load = 0.0f;
  if (dimming.isEmpty() || !LampLoad(load)) return false;
  const auto has = [&dimming](const LampSupplyBands& b) { return dimming.contains(QLatin1String(b.kind)); };
  if (band == 1) {
    for (const LampSupplyBands& b : kLampSupply)
      if (has(b) && load < b.band1) return true;
    return false;
  }
  for (const LampSupplyBands& b : kLampSupply)
    if (has(b) && load >= b.band2From && load < b.band2To) return true;
  // Closes the gap between the bands for small cabinet kits: with "160" a load of 3500 fails the
  // test above but lies in 3150 to 5733 and is accepted here.
  if (CAHWControllerBuildOptions::IsSmallKit(k) && CAHWControllerBuildOptions::IsCabinetKit(k)) {
    for (const LampSupplyBands& b : kLampSupply)
      if (has(b) && load >= b.band1 && load < b.band2To) return true;
  }
  return false;
}

QString CAHWAllocateVimbo::GetTemplateFileName() const { return QStringLiteral("itmsmswiVimbo.prt"); }

QString CAHWAllocateVimbo::GetItemQuantityText(std::uint16_t item) const {
  if (!HasDataObjects()) return kNotNeeded;
  const QString text = ItemQuantity(item);
  return text.isEmpty() ? kNotNeeded : text;
}

QString CAHWAllocateVimbo::ItemQuantity(std::uint16_t item) const {
  // The one-letter locals are the terms of the rules below; the data objects are used without
  // checks because GetItemQuantityText has already tested for them.
  const int t = KitType();
  const int o = KitTypeOptions();
  const int x = m_pConfigGeneral->GetExtraOptions();
  const int n = LampSwitchCards();
  const int r = CDPhases::NumRealPhases();
  const int k = GetKit();
  const bool c = m_pLmu && m_pLmu->IsCLSVoltage();
  const bool small = CAHWControllerBuildOptions::IsSmallKit(k);
  const bool large = CAHWControllerBuildOptions::IsLargeKit(k);
  const bool cabinet = CAHWControllerBuildOptions::IsCabinetKit(k);
  const bool ftf = m_pSiteData->GetFailToFlashReqd() != 0;
  const bool lmu = m_pSiteData->GetIntegLMUReqd() == 1;
  const bool mc = m_pSiteData->GetMCReqd() != 0;
  // Fail to flash rules out only the large kit with four cards; a small kit with two cards
  // qualifies either way.
  const bool kitWithoutFlash = (large && n == 4 && !ftf) || (small && n == 2);
  // A cabinet kit needs option 1 or 2 as well as a dimming text; for other kits the dimming text
  // is enough.
  const bool lampSupply = !m_pConfigGeneral->GetDimming().isEmpty() && (o == 1 || o == 2 || !cabinet);
  const std::uint16_t volts = m_pConfigGeneral->GetVolts();
  const std::uint16_t watts = m_pConfigGeneral->GetLampPower();

  switch (item) {
    // Items are tied to kit numbers by a fixed offset: items 2 to 5 stand for kits 13 to 16, as
    // CardKitIndex returns them. Renumbering kits there means changing the offsets here.
    case 2:
    case 3:
    case 4:
    case 5: return Quantity(t == 0 && o == 0 && !c && k == 11 + item);
    case 8:
    case 9: return Quantity(t == 1 && o == 0 && !c && k == 9 + item);
    case 12: return Quantity(small && n == 2);
    case 13: return Quantity(!c && o == 0 && kitWithoutFlash);
    case 17: return Quantity(CountSerialIO24_4Cards());
    case 18: return Quantity(CountSerialIO24_16Cards());
    case 21: return Quantity(m_pInputsOutputs->IsSDEBoardRequired());
    case 22: return Quantity(m_pSiteData->GetIntegOTUReqd() != 0);
    case 23: return Quantity(Cards().GetNumCardsOfType(CCardInfo::kBackplane16_0));
    case 26: return Quantity(lampSupply && LampSupplyBand(1, k));
    // Band 2 asks only for a dimming kind: a UK cabinet takes it too.
    case 27: return Quantity(LampSupplyBand(2, k));
    // Above 20 W a volt, and always without a voltage.
    case 28: return Quantity(volts == 0 || watts > 20 * volts);
    // Set by AllocateIO, so the quantity reflects the last allocation.
    case 37: return Quantity(m_bTwoRacks);
    case 39: return Quantity(1);
    case 42: return Quantity(mc && t == 1 && !In(x, {2, 3, 7, 8}));
    case 46: return Quantity(t == 1 && x == 6);
    case 47: return Quantity(t == 1 && x == 7);
    case 48: return Quantity(t == 1 && x == 13);
    case 49: return Quantity(t == 1 && x == 9);
    case 61:
    // Items 61 and 62 stand for kits 19 and 20, items 64 and 65 for kits 21 and 22.
    case 62: return Quantity(t == 0 && o == 1 && !c && k == item - 42);
    case 64:
    case 65: return Quantity(t == 1 && o == 1 && !c && k == item - 43);
    case 66: return Quantity(t == 1 && o == 2 && !c && k == 23);
    case 69:
      return Quantity(!c && ((large && n == 4 && o == 1) || (small && n == 2 && o == 1) || (o == 2 && lmu)));
    // Items 70 and 71 divide option 2 at four real phases; with an integral LMU neither applies,
    // and item 69 can take their place.
    case 70: return Quantity(o == 2 && r <= 4 && !lmu);
    case 71: return Quantity(o == 2 && r >= 5 && !lmu);
    case 73: return Quantity(m_pSiteData->GetIntegOMUReqd() != 0);
    case 81:
    // From here on the kit items return for CLS voltage: 81 to 86 stand for kits 13 to 18 and 88
    // to 91 for kits 19 to 22.
    case 82:
    case 83:
    case 84: return Quantity(t == 0 && o == 0 && c && k == item - 68);
    case 85:
    case 86: return Quantity(t == 1 && o == 0 && c && k == item - 68);
    case 88:
    case 89: return Quantity(t == 0 && o == 1 && c && k == item - 69);
    case 90:
    case 91: return Quantity(t == 1 && o == 1 && c && k == item - 69);
    case 92: return Quantity(t == 1 && o == 2 && c && k == 23);
    case 93: return Quantity(c && o == 0 && kitWithoutFlash);
    case 94: return Quantity(c && large && n == 4 && o == 1);
    // Kits 13, 15, 19 and 21 are the ones CardKitIndex gives for up to two lamp switch cards;
    // above 16 real phases a hint to use the large kit is printed instead of a quantity.
    case 502: return r > 16 && k == 13 ? LoadText(kUseLargeKit) : QString();
    case 504: return r > 16 && k == 15 ? LoadText(kUseLargeKit) : QString();
    case 561: return r > 16 && k == 19 ? LoadText(kUseLargeKit) : QString();
    case 564: return r > 16 && k == 21 ? LoadText(kUseLargeKit) : QString();
    // Kit 23 has a lower limit, so the hint appears from nine real phases on.
    case 566: return t == 1 && k == 23 && o == 2 && r > 8 ? LoadText(kUseLargeKit) : QString();
    case 569: return o == 2 && lmu ? LoadText(kSeWithLmuOption) : QString();
    case 901:
    case 902:
    case 903: return GetPromIdentificationText(item);
    default: return {};
  }
}

// ---------------------------------------------------------------- Pelko

QString CAHWAllocatePelko::GetTemplateFileName() const { return QStringLiteral("itmsmswiPelko.prt"); }

// Option kits start at 24 here, which makes them 24 to 28 where the Vimbo has 19 to 23; kits 13 to
// 18 are common to both.
int CAHWAllocatePelko::GetKitIndex(int variant) const { return CardKitIndex(variant, 24); }

int CAHWAllocatePelko::CountSerialIO24_4Cards() const { return CountPelkoSerialIO24_4Cards(); }

int CAHWAllocatePelko::CountSerialIO24_16Cards() const { return CountPelkoSerialIO24_16Cards(); }

// Differs from the Vimbo count in two ways: 24_16 cards that could be downgraded are not included,
// and the card saved by CPU I/O does not depend on the firmware. Three used cards on kit type 1
// with CPU I/O give 2.
int CAHWAllocateVimbo::CountPelkoSerialIO24_4Cards() const {
  int count = CountUsedCards(CCardInfo::kSerial24_4) + CountUsedCards(CCardInfo::kSerial24_0);
  if (m_pConfigGeneral && KitType() == 1 && m_pConfigGeneral->GetCpuIo() != 0 && count > 0) --count;
  return count;
}

// Counts each used card of the type, whether or not it could be downgraded, which matches their
// absence from the 24_4 count.
int CAHWAllocateVimbo::CountPelkoSerialIO24_16Cards() const {
  return CountUsedCards(CCardInfo::kSerial24_16);
}

QString CAHWAllocatePelko::ItemQuantity(std::uint16_t item) const {
  const int t = KitType();
  const int o = KitTypeOptions();
  const int x = m_pConfigGeneral->GetExtraOptions();
  const int n = LampSwitchCards();
  const int r = CDPhases::NumRealPhases();
  const int k = GetKit();
  const bool led = m_pConfigGeneral->IsPelkoLed();
  // LED lamps of any kind select the same items as CLS voltage, whereas led above covers only what
  // IsPelkoLed reports.
  const bool c = (m_pLmu && m_pLmu->IsCLSVoltage()) || m_pConfigGeneral->IsAnyLed();
  const bool small = CAHWControllerBuildOptions::IsSmallKit(k);
  const bool large = CAHWControllerBuildOptions::IsLargeKit(k);
  const bool cabinet = CAHWControllerBuildOptions::IsCabinetKit(k);
  const bool ftf = m_pSiteData->GetFailToFlashReqd() != 0;
  const bool lmu = m_pSiteData->GetIntegLMUReqd() == 1;
  const bool mc = m_pSiteData->GetMCReqd() != 0;
  const bool cpuIo = m_pConfigGeneral->GetCpuIo() != 0;
  const bool kitWithoutFlash = (large && n == 4 && !ftf) || (small && n == 2);
  const bool lampSupply = !m_pConfigGeneral->GetDimming().isEmpty() && (o == 1 || o == 2 || !cabinet);
  const std::uint16_t volts = m_pConfigGeneral->GetVolts();
  const std::uint16_t watts = m_pConfigGeneral->GetLampPower();
  // Shared by items 69 and 89, of which c selects one. With option 1 a large kit gives 4 for four
  // lamp switch cards and otherwise 3, a small kit 2 for two cards and otherwise 1. Option 2 gives
  // 1 with an integral LMU.
  const auto item69 = [&]() {
    if (o == 1) {
      if (large) return n == 4 ? 4 : 3;
      if (small) return n == 2 ? 2 : 1;
      return 0;
    }
    return o == 2 && lmu ? 1 : 0;
  };

  switch (item) {
    case 2:
    case 3:
    case 4:
    case 5: return Quantity(t == 0 && o == 0 && !c && k == 11 + item);
    case 8:
    case 9: return Quantity(t == 1 && o == 0 && !c && k == 9 + item);
    // Unlike the Vimbo's rule, this also covers a large kit with four cards.
    case 12: return Quantity((small && n == 2) || (large && n == 4));
    case 13: return Quantity(!c && o == 0 && kitWithoutFlash);
    case 17: return Quantity(CountSerialIO24_4Cards());
    case 18: return Quantity(CountSerialIO24_16Cards());
    case 19:
    case 20: return Quantity(t == 1 && cpuIo);
    case 22: return Quantity(Cards().GetNumCardsOfType(CCardInfo::kBackplane16_0));
    case 25: {
      float load = 0.0f;
      // The order of the conditions matters: LampLoad fills load before it is compared. 400 W at
      // 48 V gives about 1917 and is accepted; exactly 2400 is not.
      return Quantity(led && lampSupply && m_pConfigGeneral->GetDimming().contains(QLatin1String("154")) &&
                      LampLoad(load) && load < 2400.0f);
    }
    // The two ordinary lamp supplies are left out for LED, which has item 25 instead.
    case 26: return Quantity(!led && lampSupply && LampSupplyBand(1, k));
    case 27: return Quantity(!led && LampSupplyBand(2, k));
    // Above 20 W a volt; no voltage with some lamp power counts as above.
    case 28: return Quantity(watts > 20 * volts);
    case 37: return Quantity(m_bTwoRacks);
    // Extra options 17 and 18 are the ones that bring items 46 and 47.
    case 42: return Quantity(mc && t == 1 && x != 17 && x != 18);
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    // Items 46 to 51 correspond to extra options 17 to 22, so at most one of them applies.
    case 51: return Quantity(t == 1 && x == item - 29);
    case 61:
    // Items 61 and 62 stand for kits 24 and 25, and items 64 and 65 for 26 and 27. These rules do
    // not test c, so they hold with CLS voltage or LED too.
    case 62: return Quantity(t == 0 && o == 1 && k == item - 37);
    case 64:
    case 65: return Quantity(t == 1 && o == 1 && k == item - 38);
    case 66: return Quantity(t == 1 && o == 2 && k == 28);
    case 69: return Quantity(c ? 0 : item69());
    case 70: return Quantity(o == 2 && r <= 4 && !lmu);
    case 71: return Quantity(o == 2 && r >= 5 && !lmu);
    case 81:
    case 82:
    case 83:
    case 84: return Quantity(t == 0 && o == 0 && c && k == item - 68);
    case 85:
    case 86: return Quantity(t == 1 && o == 0 && c && k == item - 68);
    case 88: return Quantity(c && o == 0 && kitWithoutFlash);
    case 89: return Quantity(c ? item69() : 0);
    case 502: return r > 16 && k == 13 ? LoadText(kUseLargeKit) : QString();
    case 504: return r > 16 && k == 15 ? LoadText(kUseLargeKit) : QString();
    // Kits 24 and 26 take the place of the Vimbo's 19 and 21 in these hints.
    case 561: return r > 16 && k == 24 ? LoadText(kUseLargeKit) : QString();
    case 564: return r > 16 && k == 26 ? LoadText(kUseLargeKit) : QString();
    case 566: return t == 1 && k == 28 && o == 2 && r > 8 ? LoadText(kUseLargeKit) : QString();
    // Items 569 and 589 carry the same text; c decides which of the two shows it, in step with
    // items 69 and 89.
    case 569: return !c && o == 2 && lmu ? LoadText(kSeWithLmuOption) : QString();
    case 589: return c && o == 2 && lmu ? LoadText(kSeWithLmuOption) : QString();
    default: return {};
  }
}

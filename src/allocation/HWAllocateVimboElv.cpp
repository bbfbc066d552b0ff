/*
 * Places the backplanes of the extra-low-voltage controllers in the LT positions that the serial
 * I/O cards leave free, and works out kit indices and items-list quantities for these models.
 * AllocateIO has the base class place the serial cards first, carries on from the pair counters it
 * returns, and ends with the card report. The item rules test kit type, options, kit index and
 * extra option, some of them also the number of LSLS cards in use. Kelmo and Pelko inherit the
 * placement unchanged and replace the template and item rules, Pelko also the kit indices and
 * counters.
 */
#include "allocation/HWAllocateVimboElv.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/CardIOConfig.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LslsConfig.h"
#include "foundation/TextFormat.h"

namespace {

// Four blanks, as wide as a placeholder such as "@042": the text overwrites the template line
// character for character, so an empty one would leave the placeholder standing.
const QString kNotNeeded = QStringLiteral("    ");
// The LSLS items when the LSLS configuration cannot be had.
const QString kLslsError = QStringLiteral("Error");

constexpr int kRackOfSix = 6;
// Up to this lamp power the cabinet takes the low-power kit.
constexpr int kLowLampPower = 960;

}  // namespace

// ---------------------------------------------------------------- allocation

std::uint8_t CAHWAllocateVimboElv::AllocateIO() {
  if (!m_pInputsOutputs) return kAbandoned;
  // Has to precede the loop: it clears every card's lines, which would wipe blocks written
  // earlier, and its counters tell how much room the backplanes have.
  const SerialPass pass = PlaceSerialCards();
  int pairs = pass.pairs;  // P, moves on as the racks fill
  bool leftToSi = pass.leftToSi;
  int count = 0;  // B
  int rack = 2;   // Q: rack 2 first
  int number = 1;
  CCardIOConfig& cards = EditCards();
  for (int n = 0; n < cards.GetSize(); ++n) {
    CCardInfo& card = cards.ElementAt(n);
    if (card.GetType() != CCardInfo::kBackplane16_0 || !IsCardUsed(n)) continue;
    // A card already marked manually allocated takes no LT position, so the next card gets that
    // number.
    if (card.GetManualAlloc() == 0) ++count;
    const int firstLine = cards.GetFirstPort(n) * 8;
    const int lines = card.GetNumLines();
    const QString block = FormatText(QStringLiteral("%d %s%d"), {rack, QStringLiteral("LT"), count});
    NumberBackplaneLines(firstLine, lines, block, number);
    // The serial cards decide the room left: none, six backplanes a rack;
    // one pair, rack 2 only; one pair and one more card, two.
    const auto nextRack = [&](int full) {
      // Called after the card's block text is built, so the card that fills a rack still belongs
      // to it and the move applies from the next one.
      if (count != full) return;
      ++pairs;
      --rack;
      count = 0;
    };
    // pairs grows with each full rack, while pass.inPair stays as the serial pass left it. Without
    // serial cards, six backplanes go to rack 2, six to rack 1, and the thirteenth is marked
    // manual. With a single serial card, six go to rack 2, then pairs and inPair are both 1 and
    // rack 1 takes two.
    if (pairs == 0)
      nextRack(kRackOfSix);
    else if (pairs == 1 && pass.inPair == 0)
      nextRack(kRackOfSix);
    else if (pairs == 1)
      nextRack(2);
    else
      card.SetManualAlloc(1);
    // Must follow the marking above, since a marked card has its block replaced by "S.I."; past
    // the last rack that block would read "0 LT1".
    if (PlaceBackplane(n, block)) leftToSi = true;
  }
  m_strOutput += BuildCardReport();
  if (leftToSi) ShowNotAllocated();
  return kDone;
}

// ---------------------------------------------------------------- kit and counters

int CAHWAllocateVimboElv::CountBackplaneCards() const { return CountUsedCards(CCardInfo::kBackplane16_0); }

int CAHWAllocateVimboElv::LslsCardsInUse() const {
  // A configuration never saved may not have made its LSLS object yet.
  CDLslsConfig* lsls = CDLslsConfig::GetInstance();
  return lsls ? lsls->GetNumCardsUsed() : -1;
}

// A low-inrush transformer decides before lamp power is looked at. Otherwise 960 gives kit 3
// (black 5), and 961 gives kit 4 (black 6) with up to three LSLS cards but 3 or 5 again from four.
// A missing LSLS configuration counts as -1, hence as three or fewer.
int CAHWAllocateVimboElv::ElvCabinetKitIndex(int variant) const {
  const bool black = variant == 1;
  if (m_pConfigGeneral && m_pConfigGeneral->GetLowInrushTransformer() != 0) return black ? 8 : 7;
  const int watts = m_pConfigGeneral ? m_pConfigGeneral->GetLampPower() : 0;
  if (watts <= kLowLampPower) return black ? 5 : 3;
  if (LslsCardsInUse() <= 3) return black ? 6 : 4;
  return black ? 5 : 3;
}

int CAHWAllocateVimboElv::GetKitIndex(int variant) const {
  const int o = KitTypeOptions();
  switch (KitType()) {
    case 0:
      if (o == 0) return ElvCabinetKitIndex(variant);
      if (o == 1) {
        const int watts = m_pConfigGeneral ? m_pConfigGeneral->GetLampPower() : 0;
        return watts <= kLowLampPower || LslsCardsInUse() > 3 ? 9 : 10;
      }
      return 0;
    case 1: return o == 1 ? 11 : 0;
    default: return 0;
  }
}

// The missing configuration is tested before applies, so "Error" shows even where the item does
// not apply. Four cards give 3, one card gives an empty text.
QString CAHWAllocateVimboElv::LslsQuantity(bool applies) const {
  const int cards = LslsCardsInUse();
  if (cards < 0) return kLslsError;
  return Quantity(applies && cards >= 2 ? cards - 1 : 0);
}

bool CAHWAllocateVimboElv::NeedsBackplaneItem() const {
  const int backplanes = Cards().GetNumCardsOfType(CCardInfo::kBackplane16_0);
  return backplanes > 2 || (backplanes == 2 && m_pConfigGeneral->GetVessorFitted() != 0);
}

// ---------------------------------------------------------------- items

QString CAHWAllocateVimboElv::GetTemplateFileName() const { return QStringLiteral("itmsmswiVimboELV.prt"); }

QString CAHWAllocateVimboElv::ItemQuantity(std::uint16_t item) const {
  const int t = KitType();
  const int o = KitTypeOptions();
  const int x = m_pConfigGeneral->GetExtraOptions();
  const int k = GetKit();
  const bool mc = m_pSiteData->GetMCReqd() != 0;
  // A lambda, so that the output allocation behind the count runs for item 31 only once the kit
  // type and options match.
  const auto atLeastFourLsls = [this]() { return LslsCardsInUse() >= 4; };

  switch (item) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    // Items 2 to 7 stand for cabinet kits 3 to 8, one item per kit.
    case 7: return Quantity(t == 0 && o == 0 && k == item + 1);
    case 9:
    case 10: return LslsQuantity(true);
    case 11: return Quantity(CountSerialIO24_4Cards());
    case 12: return Quantity(CountSerialIO24_16Cards());
    case 16: return Quantity(m_pSiteData->GetIntegOTUReqd() != 0);
    case 17: return Quantity(m_pInputsOutputs->IsSDEBoardRequired());
    case 18: return Quantity(CountBackplaneCards());
    case 19: return Quantity(NeedsBackplaneItem() && x != 1 && x != 2 && x != 6 && x != 7);
    case 31: return Quantity(t == 0 && (o == 0 || o == 1) && atLeastFourLsls());
    case 36: return Quantity(mc && t == 1 && x != 2 && x != 3 && x != 7 && x != 8);
    case 40: return Quantity(1);
    case 42:
    case 43:
    case 44:
    case 45:
    case 46: return Quantity(t == 1 && x == item - 41);
    case 67:
    case 68: return Quantity(t == 0 && o == 1 && k == item - 58);
    case 73: return Quantity(t == 1 && o == 1 && k == 11);
    case 74: return LslsQuantity(t == 1);
    case 76: return Quantity(m_pSiteData->GetIntegOMUReqd() != 0);
    case 901:
    case 902:
    case 903: return GetPromIdentificationText(item);
    default: return {};
  }
}

// ---------------------------------------------------------------- Kelmo ELV

QString CAHWAllocateKelmoElv::GetTemplateFileName() const { return QStringLiteral("itmsmswiKelmoELV.prt"); }

// Overrides the outer text method, so the inherited item rules are not consulted.
QString CAHWAllocateKelmoElv::GetItemQuantityText(std::uint16_t item) const {
  if (!HasDataObjects() || item < 901 || item > 903) return kNotNeeded;
  return GetPromIdentificationText(item);
}

// ---------------------------------------------------------------- Pelko ELV

QString CAHWAllocatePelkoElv::GetTemplateFileName() const { return QStringLiteral("itmsmswiPelkoELV.prt"); }

// A rack has the single kit 12 whatever the variant; cabinets share the kits of the base class.
int CAHWAllocatePelkoElv::GetKitIndex(int variant) const {
  const int o = KitTypeOptions();
  if (KitType() == 1) return o == 0 || o == 1 ? 12 : 0;
  return CAHWAllocateVimboElv::GetKitIndex(variant);
}

int CAHWAllocatePelkoElv::CountSerialIO24_4Cards() const { return CountPelkoSerialIO24_4Cards(); }

int CAHWAllocatePelkoElv::CountSerialIO24_16Cards() const { return CountPelkoSerialIO24_16Cards(); }

QString CAHWAllocatePelkoElv::ItemQuantity(std::uint16_t item) const {
  const int t = KitType();
  const int o = KitTypeOptions();
  const int x = m_pConfigGeneral->GetExtraOptions();
  const int k = GetKit();
  const bool mc = m_pSiteData->GetMCReqd() != 0;
  const bool cabinetLsls = t == 0 && (o == 0 || o == 1) && LslsCardsInUse() >= 4;

  switch (item) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: return Quantity(t == 0 && o == 0 && k == item + 1);
    case 9:
    case 10: return LslsQuantity(true);
    case 11: return Quantity(CountSerialIO24_4Cards());
    case 12: return Quantity(CountSerialIO24_16Cards());
    case 13:
    case 14: return Quantity(t == 1 && m_pConfigGeneral->GetCpuIo() != 0);
    case 18: return Quantity(CountBackplaneCards());
    case 19: return Quantity(NeedsBackplaneItem() && x != 17);
    case 30: return Quantity(o == 0 && cabinetLsls && (k == 5 || k == 6 || k == 8));
    case 31: return Quantity(cabinetLsls && (k == 3 || k == 4 || k == 7 || k == 9 || k == 10));
    case 33: return Quantity(cabinetLsls);
    case 36: return Quantity(mc && t == 1 && x != 17 && x != 18);
    // Extra options 17 to 22 map to items 42 to 47: option 19 selects item 44.
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: return Quantity(t == 1 && x == item - 25);
    case 65:
    case 66: return Quantity(t == 0 && o == 1 && k == item - 56);
    case 67: return Quantity(t == 1 && k == 12 && (o == 0 || o == 1));
    case 68: return LslsQuantity(t == 1);
    default: return {};
  }
}

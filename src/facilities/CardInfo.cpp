/*
 * Answers questions about I/O card types from one table that gives each type its text, its port
 * counts and the fitted lines of its ports. Lookups go through FindType, and a code without a row
 * is mostly treated as an unused card. AddPorts turns a card into port table entries, while
 * IsCardTypeSuitable judges a card type against a requested kind.
 */
#include "facilities/CardInfo.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"

namespace {

struct CardType {
  std::uint32_t code;
  const char* text;
  int inputPorts;
  int outputPorts;
  std::uint8_t inputLines;   // fitted lines of each input port
  std::uint8_t outputLines;  // fitted lines of each output port
};

const CardType kCardTypes[] = {
    {CCardInfo::kSerial24_4, "Serial IO 24/4", 3, 1, 0xFF, 0x0F},
    {CCardInfo::kSerial24_16, "Serial IO 24/16", 3, 2, 0xFF, 0xFF},
    {CCardInfo::kBackplane16_0, "Intelligent Backplane 16/0", 2, 0, 0xFF, 0},
    {CCardInfo::kSerial24_0, "Serial IO 24/0", 3, 0, 0xFF, 0},
    {CCardInfo::kExternalSde32_0, "External SDE/SA 32/0", 4, 0, 0xFF, 0},
    {CCardInfo::kUnused, "Port Unused 0/0", 1, 0, 0, 0},
};
// Bound by position, so the unused row must stay at index 5 when rows are added or moved.
const CardType& kUnusedType = kCardTypes[5];

const CardType* FindType(std::uint32_t code) {
  for (const CardType& type : kCardTypes)
    if (type.code == code) return &type;
  return nullptr;
}

bool IsSerialCard(std::uint32_t type) {
  return type == CCardInfo::kSerial24_4 || type == CCardInfo::kSerial24_16 || type == CCardInfo::kSerial24_0;
}

}  // namespace

bool CCardInfo::IsOfType(std::uint32_t kind) const {
  return m_type == kind || (kind == kAnySerialCard && IsSerialCard(m_type));
}

QString CCardInfo::GetTypeName(std::uint32_t type) {
  const CardType* found = FindType(type);
  return QString::fromLatin1((found ? *found : kUnusedType).text);
}

int CCardInfo::InputPortsOf(std::uint32_t type) {
  // The query kind 4 has no row of its own; all three serial types have three input ports, so 3
  // holds for each of them.
  if (type == kAnySerialCard) return 3;
  const CardType* found = FindType(type);
  return (found ? *found : kUnusedType).inputPorts;
}

int CCardInfo::OutputPortsOf(std::uint32_t type) {
  const CardType* found = FindType(type);
  return found ? found->outputPorts : 0;
}

std::uint8_t CCardInfo::GetLineInGroup(int n) const {
  const int inputs = GetNumInputLines();
  return static_cast<std::uint8_t>(n < inputs ? n : n - inputs);
}

QString CCardInfo::GetDescription() const {
  QString text = GetTypeName(m_type);
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return text;
  if (m_utc == 1 && site->GetUTCReqd() != 0 && site->GetFreestandingOTUReqd() != 0)
    text += QStringLiteral(" (UTC)");
  if (m_sde == 1 && site->IsSdeSaReqd(0) != 0) text += QStringLiteral(" (SDE)");
  return text;
}

int CCardInfo::AddPorts(PortTable& ports) const {
  const CardType* type = FindType(m_type);
  if (!type) return 0;
  // Inputs go in before outputs because port offsets within a card count that way. A 24/4 card
  // adds three 'I' ports with mask 0xFF, then one 'O' port with 0x0F, and returns 4. An unused
  // card still adds one 'I' port with no fitted lines, which keeps its slot in the numbering.
  for (int i = 0; i < type->inputPorts; ++i) ports.push_back({'I', type->inputLines, m_type});
  for (int i = 0; i < type->outputPorts; ++i) ports.push_back({'O', type->outputLines, m_type});
  return type->inputPorts + type->outputPorts;
}

bool IsCardTypeSuitable(std::uint32_t cardType, std::uint32_t kind) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || !general->IsAnyVimboOrKelmoElvOrAnyPelko()) return true;
  if (kind == CCardInfo::kAnyCard || cardType == kind) return true;
  // The widening works one way: a request for kind 1 accepts a type 0 card, but a request for kind
  // 0 refuses a type 1 card.
  return (kind == CCardInfo::kSerial24_16 || kind == CCardInfo::kAnySerialCard) && IsSerialCard(cardType);
}

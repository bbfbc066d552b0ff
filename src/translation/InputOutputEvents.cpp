// The time switch event service of CTInputOutput: what the facility named
// by an event stands for in the controller.
#include <optional>

#include "conditioning/Compile.h"
#include "datamodel/ConfigGeneral.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/StringTable.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"

namespace {

constexpr int kNoEventData = 40511;      // "No Event data specified for type "
constexpr int kInvalidFacility = 41550;  // "Timeswitch Facility %s is invalid for event type "
constexpr int kAudiblesIgnored =
    41623;  // "- the timeswitch event type 'Audibles' has been used, but will be ignored ..."
constexpr int kFirstEventTypeName = 40494;  // "Alternate Max", then one per type up to "No Action"

constexpr std::uint16_t kOldOutputBase = 142;
constexpr std::uint16_t kOutputBase = 709;  // from KX513 issue 1

using Type = CDTimeSwitchParams::EventType;
using Values = CTInputOutput::TSEventValues;

// The error text of a name that does not suit the event type: 40511 for no
// name, else 41550 with it; the type's name follows either.
void ReportUnsuitable(int eventType, const QString& name) {
  const StringTable& table = StringTable::Instance();
  const QString text = name.isEmpty() ? table.Text(kNoEventData) : table.Format(kInvalidFacility, {name});
  CTTranslate::AddErrorText(text + table.Text(kFirstEventTypeName + eventType));
}

// The operand's mask and byte index; nothing, with the error text, when the
// operand table does not hold the name.
std::optional<Values> Operand(int eventType, const QString& name, const QString& operand) {
  int byteIndex = 0, mask = 0;
  if (!CCCompile::LookupOperand(operand, &byteIndex, &mask)) {
    ReportUnsuitable(eventType, name);
    return std::nullopt;
  }
  return Values{static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(byteIndex)};
}

// A stage or phase bit to delete: operands "<base>", "<base>+1" ... hold
// bits 0-7, 8-15, 16-23 and 24-31, which lie across the two words (low word
// first). An operand further on keeps its mask and byte index.
Values BitAcrossWords(const Values& operand, const QString& base) {
  int baseIndex = 0, baseMask = 0;
  if (!CCCompile::LookupOperand(base, &baseIndex, &baseMask)) return operand;
  const std::uint16_t mask = operand.mask;
  switch (int(operand.address) - baseIndex) {
    case 0: return {mask, 0};
    case 1: return {static_cast<std::uint16_t>(mask << 8), 0};
    case 2: return {0, mask};
    case 3: return {0, static_cast<std::uint16_t>(mask << 8)};
    default: return operand;
  }
}

// An I/O line of the direction ('I' or 'O'); null otherwise.
const CDInOut* LineOf(const QString& name, char direction) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || name.isEmpty()) return nullptr;
  const CDInOut* line = io->FindIOLine(name);
  return line && line->GetType() == direction ? line : nullptr;
}

bool IsTarvoOrKelmo(const CDConfigGeneral& general) {
  return general.IsRask() || general.IsKelmoNotElv() || general.IsKelmoElv();
}

}  // namespace

CTInputOutput::TSEventValues CTInputOutput::GetTSEventFacility(unsigned itemId, int eventType,
                                                               const QString& name) {
  // The operand table is the compiler's static table: no compiler is made
  // for a look-up (making one builds the configuration's symbol tables and
  // may ask the user about missing UTC data, once for every event).
  const QString upper = name.toUpper();
  const auto lookUpIf = [&](bool suits, const QString& operand) -> std::optional<Values> {
    if (!suits) {
      ReportUnsuitable(eventType, name);
      return std::nullopt;
    }
    return Operand(eventType, name, operand);
  };
  std::optional<Values> values;
  switch (eventType) {
    case Type::kAlternateMax: values = lookUpIf(upper.contains(QLatin1String("MAXSET")), upper); break;
    case Type::kConditioning: values = lookUpIf(upper.contains(QLatin1String("MTCF")), upper); break;
    case Type::kInputActive:
    case Type::kInputInactive:
    case Type::kOutputActive:
    case Type::kOutputInactive: {
      const bool output = eventType == Type::kOutputActive || eventType == Type::kOutputInactive;
      const CDInOut* line = LineOf(name, output ? 'O' : 'I');
      if (!line) {
        ReportUnsuitable(eventType, name);
        break;
      }
      std::uint16_t address = line->GetPort();
      if (output) {
        const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
        const bool fromKX513 = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1);
        address = static_cast<std::uint16_t>(address + (fromKX513 ? kOutputBase : kOldOutputBase));
      }
      values = Values{line->GetBitMask(), address};
      break;
    }
    case Type::kDeleteStage:
      values = lookUpIf(upper.contains(QLatin1String("MDELS")), upper);
      if (values) values = BitAcrossWords(*values, QStringLiteral("MDELS0"));
      break;
    case Type::kPartTime:
      values = lookUpIf(upper.contains(QLatin1String("SBYENB")) || upper.contains(QLatin1String("1PTSTRM")),
                        upper);
      break;
    case Type::kSwitchedSignOff:
    case Type::kSwitchedSignOn: values = lookUpIf(upper.contains(QLatin1String("SESYN")), upper); break;
    case Type::kDeletePhase:
      values = lookUpIf(upper.contains(QLatin1String("MDELP")), upper);
      if (values) values = BitAcrossWords(*values, QStringLiteral("MDELPA"));
      break;
    case Type::kAudibles:
      if (!upper.contains(QLatin1String("AUDMSK"))) {
        ReportUnsuitable(eventType, name);
        break;
      }
      values = Values{255, 0};
      if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
          general && !IsTarvoOrKelmo(*general))
        CTTranslate::ReportItemWarning(itemId, kAudiblesIgnored);
      break;
    case Type::kAlternateDfm: values = lookUpIf(upper.contains(QLatin1String("ALTDFM")), upper); break;
    case Type::kUnavailable13:
    case Type::kUnavailable14:
    case Type::kNoAction:
      if (!name.isEmpty()) ReportUnsuitable(eventType, name);
      break;
    default: break;  // a type no screen offers (a hand-edited file): no action
  }
  return values.value_or(Values{});
}

#include "facilities/LslsConfig.h"

#include <algorithm>
#include <new>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChange.h"
#include "facilities/LslsAutomaticAllocator.h"
#include "facilities/LslsManualAllocator.h"
#include "foundation/FileError.h"

namespace {

const QString kHeader = QStringLiteral("[LslsConfig]");
const QString kReversedKey = QStringLiteral("Reversed:");
const QString kHpuKey = QStringLiteral("HPU:");
const QString kKitKey = QStringLiteral("ReversalKitType:");
const QString kAllocatorKey = QStringLiteral("LslsAllocator:");
const QString kAutomatic = QStringLiteral("AUTO");
const QString kManual = QStringLiteral("MANUAL");
const QString kRack = QStringLiteral("RACK");
const QString kCabinet = QStringLiteral("CAB");
const QString kUnknownKit = QStringLiteral("Unknown");

bool IsPelkoElvHardware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general != nullptr && general->IsPelkoElv();
}

// Card i of a "Reversed:" or "HPU:" value: 1 when its character is "1".
int FlagAt(const QString& value, int i) { return i < value.size() && value[i] == QLatin1Char('1') ? 1 : 0; }

// A line of one flag a card, written as a "0" or "1" for each, one after
// the other (blanks around them allowed). Anything else is no line of flags:
// every card keeps its flags, and the load names the line. A line of fewer
// flags than cards leaves the others as they were, and is named as read in
// part.
template <typename Set>
void LoadCardFlags(const QString& line, const QString& value, int cards, Set set) {
  const QString flags = value.trimmed();
  const bool allFlags =
      !flags.isEmpty() && flags.size() <= cards &&
      std::all_of(flags.begin(), flags.end(), [](QChar c) { return c == u'0' || c == u'1'; });
  if (!allFlags) {
    CDConfigItem::NoteUnreadValue(line);
    return;
  }
  for (int n = 0; n < int(flags.size()); ++n) set(n, FlagAt(flags, n));
  if (flags.size() < cards) CDConfigItem::NoteShortLine(line, CDConfigItem::KeyOf(line));
}

class LslsStructureHooks final : public StructureChange {
 public:
  void AppendRealPhase() override { CDLslsConfig::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { CDLslsConfig::AddRealPhaseAt(position); }
  void DelPhaseAt(std::uint8_t position) override { CDLslsConfig::DelPhaseAt(position); }
  void DelLastRealPhase() override { CDLslsConfig::DelLastRealPhase(); }
};

}  // namespace

std::uint8_t CDLslsConfig::GetMaxSensors() { return IsPelkoElvHardware() ? 96 : 48; }

std::uint8_t CDLslsConfig::GetSensorCheckBound() { return IsPelkoElvHardware() ? 97 : 52; }

QString CDLslsConfig::GetSectionHeader() { return kHeader; }

CDLslsConfig::CDLslsConfig() {
  // Cards 4 to 6 on the second HPU.
  for (int n = 3; n < kCards; ++n) m_cards[n].SetHPU(1);
}

CDLslsConfig::~CDLslsConfig() { DeleteAllocator(); }

bool CDLslsConfig::IsElvModel() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general != nullptr && general->IsAnyElv();
}

bool CDLslsConfig::AutomaticAllocationWanted() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site == nullptr || site->GetAutomaticAllocation() != 0;
}

std::unique_ptr<CDLslsAllocator> CDLslsConfig::MakeAllocator(bool manual) {
  try {
    if (manual) return std::make_unique<CDLslsManualAllocator>();
    return std::make_unique<CDLslsAutomaticAllocator>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CDLslsConfig::DeleteAllocator() {
  if (m_allocator) m_allocator->ClearOutputs();
  m_allocator.reset();
}

// ---- section

void CDLslsConfig::CalculateCrc(std::uint8_t* crc) {
  if (!IsElvModel()) return;
  for (const CDLslsCard& card : m_cards) {
    const std::int32_t reversed = card.GetReversed();
    const std::int32_t hpu = card.GetHPU();
    AddDWordToCrc(crc, &reversed);
    AddDWordToCrc(crc, &hpu);
  }
  if (m_allocator) m_allocator->CalculateCrc(crc);
  if (m_reversalKitType != kKitNotSet) {
    const std::int32_t kit = m_reversalKitType;
    AddDWordToCrc(crc, &kit);
  }
}

void CDLslsConfig::WriteLines(TextLineFile& file) {
  QString reversed = kReversedKey;
  QString hpu = kHpuKey;
  for (const CDLslsCard& card : m_cards) {
    reversed += QString::number(card.GetReversed());
    hpu += QString::number(card.GetHPU());
  }
  file.WriteString(kHeader + QLatin1Char('\n'));
  file.WriteString(reversed + QLatin1Char('\n'));
  file.WriteString(hpu + QLatin1Char('\n'));
  const QString& kit = m_reversalKitType == kRackKit      ? kRack
                       : m_reversalKitType == kCabinetKit ? kCabinet
                                                          : kUnknownKit;
  file.WriteString(kKitKey + kit + QLatin1Char('\n'));
}

int CDLslsConfig::Save(TextLineFile& file) {
  if (!IsElvModel()) return 0;
  int result = 0;
  try {
    WriteLines(file);
    if (m_allocator) {
      file.WriteString(kAllocatorKey + (m_allocator->IsManual() ? kManual : kAutomatic) + QLatin1Char('\n'));
      result = m_allocator->Save(file);
    }
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Save");
    result = error.Cause();
  }
  // The section is closed even after a failed line; the failure is still
  // reported, so that the document does not keep a file missing lines.
  try {
    file.WriteString(kEndOfObject + QLatin1Char('\n'));
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Save");
    if (result == 0) result = error.Cause();
  }
  return result;
}

int CDLslsConfig::SkipToEndOfObject(TextLineFile& file) {
  QString line;
  while (file.ReadString(line)) {
    if (IsEndOfObject(line)) return 0;
    NoteUnknownLine(line);
  }
  ReportEndOfFile(kClassName);
  return 1;
}

QString CDLslsConfig::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  // The automatic allocator's lines add their outputs to the list they name.
  return key == QLatin1String("LslsPhaseColour:") ? QString() : key;
}

int CDLslsConfig::Load(TextLineFile& file) {
  // Off the ELV models the section's lines are left to the document.
  if (!IsElvModel()) return 0;
  DeleteAllocator();
  try {
    QString line;
    while (file.ReadString(line)) {
      if (IsEndOfObject(line)) return 0;
      const QString key = KeyOf(line);
      const QString value = line.mid(key.size());
      if (key.contains(kKitKey)) {
        m_reversalKitType = value.contains(kRack)      ? kRackKit
                            : value.contains(kCabinet) ? kCabinetKit
                                                       : kKitNotSet;
        // A kit of no known kind is saved as not known: the text is lost.
        if (m_reversalKitType == kKitNotSet && !value.contains(kUnknownKit)) NoteUnreadValue(line);
      } else if (key.contains(kReversedKey)) {
        LoadCardFlags(line, value, kCards, [this](int n, int flag) { m_cards[n].SetReversed(flag); });
      } else if (key.contains(kHpuKey)) {
        LoadCardFlags(line, value, kCards, [this](int n, int flag) { m_cards[n].SetHPU(flag); });
      } else if (key.contains(kAllocatorKey)) {
        // The allocator reads the rest of the section; its own result is
        // not passed on. A kind the program does not know leaves no
        // allocator: its lines are skipped and the next SelectAllocator
        // makes one.
        if (value.contains(kAutomatic)) {
          m_allocator = MakeAllocator(false);
        } else if (value.contains(kManual)) {
          m_allocator = MakeAllocator(true);
        }
        if (!m_allocator) {
          // The lines of an allocator the program does not know are lost
          // to a save: the load names them with the line of its kind.
          NoteUnreadValue(line);
          return SkipToEndOfObject(file);
        }
        m_allocator->Load(file);
        return 0;
      } else {
        NoteUnknownLine(line);
      }
    }
    ReportEndOfFile(kClassName);
    return 1;
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Load");
    return error.Cause();
  }
}

// ---- allocator and cards

void CDLslsConfig::SelectAllocator() {
  CDLslsConfig* self = GetPointer();
  if (self == nullptr) return;
  const bool manual = !AutomaticAllocationWanted();
  if (!self->m_allocator) {
    self->m_allocator = MakeAllocator(manual);
    return;
  }
  if (self->m_allocator->IsManual() == manual) return;
  std::unique_ptr<CDLslsAllocator> replacement = MakeAllocator(manual);
  if (!replacement) return;
  replacement->CopyFrom(*self->m_allocator);
  self->m_allocator = std::move(replacement);
}

CDLslsCard* CDLslsConfig::GetCard(int n) {
  SelectAllocator();
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
      general != nullptr && general->GetKitType() != m_reversalKitType)
    ApplyKitType(general->GetKitType());
  if (n < 0 || n >= kCards) return nullptr;
  CDLslsCard& card = m_cards[n];
  card.ClearOutputs();
  if (m_allocator) m_allocator->FillCardOutputs(card, n, card.GetReversed() != 0);
  return &card;
}

void CDLslsConfig::ApplyKitType(int kit) {
  if (kit == kCabinetKit) {
    for (int n = 0; n < kCards; ++n) m_cards[n].SetReversed(n == 2 || n == 5 ? 1 : 0);
  } else if (kit == kRackKit) {
    for (CDLslsCard& card : m_cards) card.SetReversed(0);
  }
  m_reversalKitType = kit;
}

void CDLslsConfig::SetCardReversed(int n, int flag) {
  if (n >= 0 && n < kCards) m_cards[n].SetReversed(flag);
}

int CDLslsConfig::GetNumCardsUsed() {
  if (!m_allocator) SelectAllocator();
  if (!m_allocator) return 0;
  m_allocator->PerformOutputAllocation();
  // The controller addresses an output by the position of its card, so the
  // cards in use run from card 1 to the last that carries an output: an empty
  // card before it (card 1 kept for the hardware fail-flash outputs, or a gap
  // left in a manual layout) is fitted all the same. Counting only the cards
  // that carry an output would leave the last ones out of every walk over the
  // cards in use, and out of the card count the controller is given.
  int used = 0;
  for (int n = 0; n < kCards; ++n) {
    const CDLslsCard* card = GetCard(n);
    for (int slot = 0; card != nullptr && slot < CDLslsCard::kOutputs; ++slot) {
      const CDLslsOutput* output = card->GetOutput(slot);
      if (output != nullptr && output->GetPhase() != 0) {
        used = n + 1;
        break;
      }
    }
  }
  return used;
}

std::uint8_t CDLslsConfig::GetSensorOutputs(int sensor, CDLslsAllocator::OutputList& list, bool all) {
  if (!m_allocator) SelectAllocator();
  return m_allocator ? m_allocator->GetSensorOutputs(sensor, list, all) : 0;
}

void CDLslsConfig::SetManualOutputs(const CDLslsAllocator::OutputList& list) {
  if (m_allocator) m_allocator->SetManualOutputs(list);
}

void CDLslsConfig::ResetAllocation() {
  if (m_allocator && !m_allocator->IsManual()) m_allocator->ResetToDefaults();
}

// ---- queries of the configuration build

int CDLslsConfig::CardsOrInUse(int cards) {
  return cards == kCardsInUse ? GetNumCardsUsed() : std::clamp(cards, 0, kCards);
}

std::uint8_t CDLslsConfig::CountPhaseColourSensors(std::uint8_t phase, std::uint8_t colour) {
  if (!m_allocator) return 0;
  const int cards = GetNumCardsUsed();
  int count = 0;
  int previous = -1;
  for (int n = 0; n < cards; ++n) {
    const CDLslsCard* card = GetCard(n);
    for (int slot = 0; card != nullptr && slot < CDLslsCard::kOutputs; ++slot) {
      const CDLslsOutput* output = card->GetOutput(slot);
      if (output == nullptr || output->GetPhase() != phase || output->GetColour() != colour ||
          output->GetSensor() == 0)
        continue;
      if (output->GetSensor() != previous) ++count;
      previous = output->GetSensor();
    }
  }
  return static_cast<std::uint8_t>(count);
}

int CDLslsConfig::CountMatchingOutputs(const CDLslsOutput& output, int cards) {
  if (!m_allocator) return 0;
  // Taken first: laying the cards out may replace the output given.
  const std::uint8_t sensor = output.GetSensor();
  const std::uint8_t colour = output.GetColour();
  const std::uint8_t phase = output.GetPhase();
  const int last = CardsOrInUse(cards);
  int count = 0;
  for (int n = 0; n < last; ++n) {
    const CDLslsCard* card = GetCard(n);
    for (int slot = 0; card != nullptr && slot < CDLslsCard::kOutputs; ++slot) {
      const CDLslsOutput* other = card->GetOutput(slot);
      if (other != nullptr && other->GetSensor() == sensor && other->GetColour() == colour &&
          other->GetPhase() == phase)
        ++count;
    }
  }
  return count;
}

bool CDLslsConfig::IsSensorAboveCardRange(int sensor, int cards) {
  if (!m_allocator) return false;
  const int used = cards == kCardsInUse ? GetNumCardsUsed() : cards;
  return GetMaxSensors() - 4 * used < sensor;
}

// ---- structure

void CDLslsConfig::DelLastRealPhase() {
  if (CDLslsConfig* self = GetPointer(); self != nullptr && self->m_allocator)
    self->m_allocator->DelLastRealPhase();
}

void CDLslsConfig::DelPhaseAt(std::uint8_t position) {
  if (CDLslsConfig* self = GetPointer(); self != nullptr && self->m_allocator)
    self->m_allocator->DelPhaseAt(position);
}

void CDLslsConfig::AppendRealPhase() {
  if (CDLslsConfig* self = GetPointer(); self != nullptr && self->m_allocator)
    self->m_allocator->AppendRealPhase();
}

void CDLslsConfig::AddRealPhaseAt(std::uint8_t position) {
  if (CDLslsConfig* self = GetPointer(); self != nullptr && self->m_allocator)
    self->m_allocator->AddRealPhaseAt(position);
}

StructureChange& CDLslsConfig::StructureHooks() {
  static LslsStructureHooks hooks;
  return hooks;
}

#include "facilities/Lmu.h"

#include <algorithm>
#include <variant>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/LslsConfig.h"
#include "facilities/UnitFields.h"

namespace {

const QString kHeader = QStringLiteral("[Lmu]");

// A line may fill a byte array up to this many entries and an integer array
// up to 32; the save writes each array's own size.
constexpr std::uint8_t kMaxByteEntries = 96;
constexpr std::uint8_t kMaxIntEntries = 32;

// Before this format, load types were one lower.
constexpr std::uint16_t kLoadTypesRaised = 12;
// Before this format, every CLS phase took "CLS Signal:".
constexpr std::uint16_t kPerSensorCLSSignals = 14;

using ByteMember = std::uint8_t CDLmu::*;
using ByteArrayMember = ByteArray CDLmu::*;
using TextsMember = QStringList CDLmu::*;
using UIntsMember = UIntArray CDLmu::*;

// One field of the section. size is the array's size (its entries written
// and checksummed); low and high are the defaults of bytes below and from
// sensor 33; text the default of a text array.
struct Field {
  const char* key;
  std::variant<ByteMember, ByteArrayMember, TextsMember, UIntsMember> member;
  int size = 0;
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  const char* text = "";
};

using L = CDLmu;

// Every field, in file order. From "LLF Types:" on, the fields are also the
// checksum order of one LLF profile.
const Field kFields[] = {
    {"Voltage:", &L::m_voltage},
    {"Confirm Time:", &L::m_confirmTime},
    {"Dim Change Limit:", &L::m_dimChangeLimit},
    {"Thresholds:", &L::m_pThresholds, L::kSensors, 40, 7},
    {"Load Types:", &L::m_pLoadTypes, L::kSensors, 255, 255},
    {"RLM Enable:", &L::m_pRlmEnable, L::kSensors},
    {"Type:", &L::m_pLMUType, L::kSensors, 254, 7},
    {"Drive:", &L::m_pDriveObject, L::kExternalSensors},
    {"Solvik CLS:", &L::m_pSolvikCLS, L::kPhases},
    {"CLS Signal:", &L::m_commonCLSSignal},
    {"CLS Signals:", &L::m_pCLSSignals, L::kLastRedSensors, 255, 255},
    {"Last Red Watts:", &L::m_pLastRedWatts, L::kLastRedSensors, 255, 255},
    {"Last Red LF Disable:", &L::m_pLastRedOnly, L::kLastRedSensors},
    {"Last Red Enable Ped:", &L::m_lastRedEnablePed},
    {"CLSWaits:", &L::m_pCLSWaits, L::kSensors},
    {"LLF Types:", &L::m_pLLFTypes, L::kSensors, 255, 255},
    {"LLF Names:", &L::m_pNames, L::kProfiles},
    {"LLF BrightWRs:", &L::m_pBrightWRs, L::kProfiles, 0, 0, "0.0"},
    {"LLF BrightWAs:", &L::m_pBrightWAs, L::kProfiles, 0, 0, "0.0"},
    {"LLF BrightWGs:", &L::m_pBrightWGs, L::kProfiles, 0, 0, "0.0"},
    {"LLF BrightOhmRs:", &L::m_pBrightOhmRs, L::kProfiles},
    {"LLF BrightOhmAs:", &L::m_pBrightOhmAs, L::kProfiles},
    {"LLF BrightOhmGs:", &L::m_pBrightOhmGs, L::kProfiles},
    {"LLF BrightmARs:", &L::m_pBrightmARs, L::kProfiles},
    {"LLF BrightmAAs:", &L::m_pBrightmAAs, L::kProfiles},
    {"LLF BrightmAGs:", &L::m_pBrightmAGs, L::kProfiles},
    {"LLF BDVoltRs:", &L::m_pBDVoltRs, L::kProfiles, 0, 0, "0.00"},
    {"LLF BDVoltAs:", &L::m_pBDVoltAs, L::kProfiles, 0, 0, "0.00"},
    {"LLF BDVoltGs:", &L::m_pBDVoltGs, L::kProfiles, 0, 0, "0.00"},
    {"LLF DimWRs:", &L::m_pDimWRs, L::kProfiles, 0, 0, "0.0"},
    {"LLF DimWAs:", &L::m_pDimWAs, L::kProfiles, 0, 0, "0.0"},
    {"LLF DimWGs:", &L::m_pDimWGs, L::kProfiles, 0, 0, "0.0"},
    {"LLF DimOhmRs:", &L::m_pDimOhmRs, L::kProfiles},
    {"LLF DimOhmAs:", &L::m_pDimOhmAs, L::kProfiles},
    {"LLF DimOhmGs:", &L::m_pDimOhmGs, L::kProfiles},
    {"LLF DimmARs:", &L::m_pDimmARs, L::kProfiles},
    {"LLF DimmAAs:", &L::m_pDimmAAs, L::kProfiles},
    {"LLF DimmAGs:", &L::m_pDimmAGs, L::kProfiles},
    {"LLF DelayRs:", &L::m_pDelayRs, L::kProfiles},
    {"LLF DelayAs:", &L::m_pDelayAs, L::kProfiles},
    {"LLF DelayGs:", &L::m_pDelayGs, L::kProfiles},
    {"LLF ConfirmRs:", &L::m_pConfirmRs, L::kProfiles},
    {"LLF ConfirmAs:", &L::m_pConfirmAs, L::kProfiles},
    {"LLF ConfirmGs:", &L::m_pConfirmGs, L::kProfiles},
    {"LLF FaultActionRs:", &L::m_pFaultActionRs, L::kProfiles},
    {"LLF FaultActionAs:", &L::m_pFaultActionAs, L::kProfiles},
    {"LLF FaultActionGs:", &L::m_pFaultActionGs, L::kProfiles},
    {"LLF LLFOnlyRs:", &L::m_pLLFOnlyRs, L::kProfiles},
    {"LLF LLFOnlyAs:", &L::m_pLLFOnlyAs, L::kProfiles},
    {"LLF LLFOnlyGs:", &L::m_pLLFOnlyGs, L::kProfiles},
};

const QString kFirstProfileKey = QStringLiteral("LLF Types:");
const QString kDriveKey = QStringLiteral("Drive:");

// The drives the external sensors watch. A drive of a switched sign is kept
// above 127; earlier versions wrote it as the signed byte it was, a negative
// number, which reads as the same byte. Otherwise read as every byte array
// is: an entry that is no such number keeps its value, and a line of fewer
// entries than the sensors is read in part.
bool LoadDrives(const QString& line, ByteArray& drives) {
  if (CDConfigItem::KeyOf(line) != kDriveKey) return false;
  QStringList texts = line.mid(kDriveKey.size()).split(u',');
  if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
  // As every byte array of the section, a line may extend it to 96 entries.
  const int written = int(drives.size());
  if (texts.size() > written)
    drives.resize(std::min<std::size_t>(std::size_t(texts.size()), kMaxByteEntries));
  QList<int> places;
  QStringList found;
  for (int i = 0; i < texts.size() && i < int(drives.size()); ++i) {
    std::int64_t value = 0;
    if (CDConfigItem::ReadWholeEntry(texts[i], 8, value) ||
        CDConfigItem::ReadSignedEntry(texts[i], 8, value)) {
      drives[std::size_t(i)] = static_cast<std::uint8_t>(value);
    } else {
      places.append(i + 1);
      found.append(texts[i].trimmed());
    }
  }
  if (!places.isEmpty())
    CDConfigItem::NoteUnreadEntries(line, kDriveKey, places, found);
  else if (texts.size() < written)
    CDConfigItem::NoteShortLine(line, kDriveKey);
  return true;
}

// The value of one entry as the checksum adds it, or nothing when the entry
// is missing or at its default.
std::uint16_t LowBits(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

template <typename Array>
const typename Array::value_type* EntryAt(const Array& array, int index) {
  return index >= 0 && std::size_t(index) < std::size_t(array.size()) ? &array[index] : nullptr;
}

// Keeps a drive naming the same phase: the phase part moves with the
// phase's position, the drive part (the value's remainder) stays. Values of
// no phase and of switched signs (above 127) stay as they are.
std::uint8_t RenumberedDrive(std::uint8_t drive, std::uint8_t position, bool inserted) {
  constexpr std::uint8_t kLastPhaseDrive = 127;
  if (drive == 0 || drive > kLastPhaseDrive) return drive;
  const std::uint8_t phase = static_cast<std::uint8_t>((drive - 1) / 4);
  const std::uint8_t moved = RenumberedItem(phase, position, inserted);
  const int value = moved == CDPhaseDelays::kNone ? 0 : moved * 4 + (drive - 1) % 4 + 1;
  // A drive of the deleted phase, or one the phase's new place puts past
  // the phase drives, is cleared, and its screen asks for a visit.
  if (value == 0 || value > kLastPhaseDrive) {
    structure_renumbering::NoteClearedValue();
    return 0;
  }
  return static_cast<std::uint8_t>(value);
}

// The index of the indexed accessors is taken modulo 256.
template <typename Array>
typename Array::value_type EntryOf(const Array& array, int n) {
  return GetElement(array, static_cast<std::uint8_t>(n));
}

template <typename Array>
void StoreEntry(Array& array, int n, typename Array::value_type value) {
  const auto index = static_cast<std::uint8_t>(n);
  GetElement(array, index);
  array[index] = value;
}

}  // namespace

CDLmu::CDLmu() {
  for (const Field& field : kFields) {
    const QString key = QLatin1String(field.key);
    if (const auto* byte = std::get_if<ByteMember>(&field.member)) {
      m_byteFields.insert(key, &(this->*(*byte)));
    } else if (const auto* bytes = std::get_if<ByteArrayMember>(&field.member)) {
      ByteArray& array = this->*(*bytes);
      for (int i = 0; i < field.size; ++i) array.push_back(i < kOnBoardSensors ? field.low : field.high);
      m_byteArrayFields.insert(key, &array);
    } else if (const auto* texts = std::get_if<TextsMember>(&field.member)) {
      QStringList& list = this->*(*texts);
      for (int i = 0; i < field.size; ++i) list.append(QLatin1String(field.text));
      m_textArrayFields.insert(key, &list);
    } else if (const auto* values = std::get_if<UIntsMember>(&field.member)) {
      UIntArray& array = this->*(*values);
      array.assign(std::size_t(field.size), 0);
      m_uintArrayFields.insert(key, &array);
    }
  }
}

QString CDLmu::GetSectionHeader() { return kHeader; }

// ---- indexed values

std::uint8_t CDLmu::GetThreshold(int n) const { return EntryOf(m_pThresholds, n); }
void CDLmu::SetThreshold(int n, std::uint8_t value) { StoreEntry(m_pThresholds, n, value); }
std::uint8_t CDLmu::GetLoadType(int n) const { return EntryOf(m_pLoadTypes, n); }
void CDLmu::SetLoadType(int n, std::uint8_t value) { StoreEntry(m_pLoadTypes, n, value); }
std::uint8_t CDLmu::GetRlmEnable(int n) const { return EntryOf(m_pRlmEnable, n); }
void CDLmu::SetRlmEnable(int n, std::uint8_t value) { StoreEntry(m_pRlmEnable, n, value); }
std::uint8_t CDLmu::GetSensorType(int n) const { return EntryOf(m_pLMUType, n); }
void CDLmu::SetSensorType(int n, std::uint8_t value) { StoreEntry(m_pLMUType, n, value); }
std::uint8_t CDLmu::GetDrive(int n) const { return EntryOf(m_pDriveObject, n); }
void CDLmu::SetDrive(int n, std::uint8_t value) { StoreEntry(m_pDriveObject, n, value); }
std::uint8_t CDLmu::GetSolvikCLS(int n) const { return EntryOf(m_pSolvikCLS, n); }
void CDLmu::SetSolvikCLS(int n, std::uint8_t value) { StoreEntry(m_pSolvikCLS, n, value); }
std::uint8_t CDLmu::GetCLSSignal(int n) const { return EntryOf(m_pCLSSignals, n); }
void CDLmu::SetCLSSignal(int n, std::uint8_t value) { StoreEntry(m_pCLSSignals, n, value); }
std::uint8_t CDLmu::GetLastRedWatts(int n) const { return EntryOf(m_pLastRedWatts, n); }
void CDLmu::SetLastRedWatts(int n, std::uint8_t value) { StoreEntry(m_pLastRedWatts, n, value); }
std::uint8_t CDLmu::GetLastRedLFDisable(int n) const { return EntryOf(m_pLastRedOnly, n); }
void CDLmu::SetLastRedLFDisable(int n, std::uint8_t value) { StoreEntry(m_pLastRedOnly, n, value); }
std::uint8_t CDLmu::GetCLSWaits(int n) const { return EntryOf(m_pCLSWaits, n); }
void CDLmu::SetCLSWaits(int n, std::uint8_t value) { StoreEntry(m_pCLSWaits, n, value); }
std::uint8_t CDLmu::GetLLFType(int n) const { return EntryOf(m_pLLFTypes, n); }
void CDLmu::SetLLFType(int n, std::uint8_t value) { StoreEntry(m_pLLFTypes, n, value); }

QString CDLmu::GetProfileText(QStringList CDLmu::*table, int profile) const {
  return GetElement(this->*table, static_cast<std::uint8_t>(profile));
}

bool CDLmu::SetProfileText(QStringList CDLmu::*table, int profile, const QString& text) {
  return StoreUnitName(this->*table, static_cast<std::uint8_t>(profile), text);
}

std::uint32_t CDLmu::GetProfileValue(UIntArray CDLmu::*table, int profile) const {
  return EntryOf(this->*table, profile);
}

void CDLmu::SetProfileValue(UIntArray CDLmu::*table, int profile, std::uint32_t value) {
  StoreEntry(this->*table, profile, value);
}

std::uint8_t CDLmu::GetProfileFlag(ByteArray CDLmu::*table, int profile) const {
  return EntryOf(this->*table, profile);
}

void CDLmu::SetProfileFlag(ByteArray CDLmu::*table, int profile, std::uint8_t value) {
  StoreEntry(this->*table, profile, value);
}

std::uint8_t CDLmu::CountExternalSensorsInUse() const {
  if (m_pLMUType.size() <= std::size_t(kOnBoardSensors)) return 0;
  int count = 0;
  for (int k = 0; k < kExternalSensors; ++k) {
    const std::uint8_t* drive = EntryAt(m_pDriveObject, k);
    const std::uint8_t* type = EntryAt(m_pLMUType, kOnBoardSensors + k);
    const bool driven = drive != nullptr && *drive != 0;
    const bool typed = type != nullptr && *type != kSensorNone && *type != kSensorRegulatorySign;
    if (driven || typed) ++count;
  }
  return static_cast<std::uint8_t>(count);
}

// ---- structure

void CDLmu::RenumberPhases(std::uint8_t position, bool inserted) {
  CDLmu* lmu = GetPointer();
  if (!lmu) return;
  for (std::uint8_t& drive : lmu->m_pDriveObject) drive = RenumberedDrive(drive, position, inserted);
  structure_renumbering::FollowItems(lmu->m_pSolvikCLS, position, inserted, std::uint8_t{0});
  // Off extra-low-voltage hardware on-board sensor n watches the n-th phase:
  // the settings of sensors 1 to 32 are kept per phase. On extra-low-voltage
  // hardware the LSLS allocation gives the sensors.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || general->IsAnyElv()) return;
  for (const Field& field : kFields) {
    const auto* member = std::get_if<ByteArrayMember>(&field.member);
    if (!member || field.size < kLastRedSensors) continue;  // the sensor arrays
    ByteArray& sensors = lmu->*(*member);
    const auto onBoard = std::min<std::size_t>(sensors.size(), kOnBoardSensors);
    structure_renumbering::FollowItems(sensors.begin(), sensors.begin() + onBoard, position, inserted,
                                       field.low);
  }
}

// ---- section

int CDLmu::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadByteField(line, m_byteFields) || LoadDrives(line, m_pDriveObject) ||
               LoadByteArrayField(line, m_byteArrayFields, kMaxByteEntries, true, false) ||
               LoadStringArrayField(line, m_textArrayFields) ||
               LoadUIntArrayField(line, m_uintArrayFields, kMaxIntEntries, true, false);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDLmu::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (const Field& field : kFields) {
      const QString key = QLatin1String(field.key);
      const auto count = std::size_t(field.size);
      if (const auto* byte = std::get_if<ByteMember>(&field.member)) {
        WriteNumberField(out, key, this->*(*byte));
      } else if (const auto* bytes = std::get_if<ByteArrayMember>(&field.member)) {
        WriteByteArrayField(out, key, FirstEntries(this->*(*bytes), count));
      } else if (const auto* texts = std::get_if<TextsMember>(&field.member)) {
        WriteStringArrayField(out, key, (this->*(*texts)).mid(0, field.size));
      } else if (const auto* values = std::get_if<UIntsMember>(&field.member)) {
        const UIntArray& array = this->*(*values);
        WriteUIntArrayField(out, key,
                            UIntArray(array.begin(), array.begin() + std::min(count, array.size())));
      }
    }
  });
}

// The checksum in its own order; the conversions of older files run inside
// it, after the values as read were added, so the document's checksum pass
// after a load checks the file as written and then converts it once. The
// pass after a save sees the current format and converts nothing.
void CDLmu::CalculateCrc(std::uint8_t* crc) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const std::uint16_t compatibility =
      general ? general->GetCompatibilityNo() : CDConfigGeneral::kCompatibilityNo;

  AddByteToCrc(crc, &m_voltage);
  AddByteToCrc(crc, &m_confirmTime);
  AddByteToCrc(crc, &m_dimChangeLimit);
  AddSensorsToCrc(crc);
  ConvertOldLoadTypes(compatibility);
  for (int k = 0; k < kExternalSensors; ++k)
    if (const std::uint8_t* drive = EntryAt(m_pDriveObject, k)) AddByteToCrc(crc, drive);
  for (int p = 0; p < kPhases; ++p)
    if (const std::uint8_t* cls = EntryAt(m_pSolvikCLS, p); cls && *cls != 0) AddByteToCrc(crc, cls);
  if (m_commonCLSSignal != 1) AddByteToCrc(crc, &m_commonCLSSignal);
  for (int s = 0; s < kLastRedSensors; ++s)
    if (const std::uint8_t* signal = EntryAt(m_pCLSSignals, s); signal && *signal != 255)
      AddByteToCrc(crc, signal);
  ConvertOldCLSSignals(compatibility);
  for (int s = 0; s < kLastRedSensors; ++s)
    if (const std::uint8_t* watts = EntryAt(m_pLastRedWatts, s); watts && *watts != 255)
      AddByteToCrc(crc, watts);
  for (int s = 0; s < kLastRedSensors; ++s)
    if (const std::uint8_t* only = EntryAt(m_pLastRedOnly, s); only && *only != 0) AddByteToCrc(crc, only);
  if (m_lastRedEnablePed != 0) AddByteToCrc(crc, &m_lastRedEnablePed);
  AddProfilesToCrc(crc);
}

// The sensors an LSLS output may use (96 on Pelko ELV hardware, else 48).
void CDLmu::AddSensorsToCrc(std::uint8_t* crc) {
  const int sensors = CDLslsConfig::GetMaxSensors();
  for (int i = 0; i < sensors; ++i) {
    if (const std::uint8_t* threshold = EntryAt(m_pThresholds, i)) AddByteToCrc(crc, threshold);
    if (const std::uint8_t* type = EntryAt(m_pLoadTypes, i); type && *type != kNoType)
      AddByteToCrc(crc, type);
    if (const std::uint8_t* rlm = EntryAt(m_pRlmEnable, i)) AddByteToCrc(crc, rlm);
    if (const std::uint8_t* sensorType = EntryAt(m_pLMUType, i)) AddByteToCrc(crc, sensorType);
    if (const std::uint8_t* wait = EntryAt(m_pCLSWaits, i); wait && *wait != 0) AddByteToCrc(crc, wait);
  }
}

// Each profile in turn: the fields from "LLF Types:" on, entry m of each,
// when not at its default. "LLF Types:" counts as a 16-bit value (only its
// entries 0 to 7), the integers as their low 16 bits.
void CDLmu::AddProfilesToCrc(std::uint8_t* crc) {
  const Field* first = std::find_if(std::begin(kFields), std::end(kFields), [](const Field& field) {
    return kFirstProfileKey == QLatin1String(field.key);
  });
  for (int m = 0; m < kProfiles; ++m) {
    for (const Field* field = first; field != std::end(kFields); ++field) {
      if (const auto* bytes = std::get_if<ByteArrayMember>(&field->member)) {
        const std::uint8_t* value = EntryAt(this->*(*bytes), m);
        if (!value || *value == field->low) continue;
        if (*bytes == &CDLmu::m_pLLFTypes) {
          const std::uint16_t word = *value;
          AddWordToCrc(crc, &word);
        } else {
          AddByteToCrc(crc, value);
        }
      } else if (const auto* texts = std::get_if<TextsMember>(&field->member)) {
        const QString* text = EntryAt(this->*(*texts), m);
        if (text && *text != QLatin1String(field->text)) AddStringToCrc(crc, *text);
      } else if (const auto* values = std::get_if<UIntsMember>(&field->member)) {
        const std::uint32_t* value = EntryAt(this->*(*values), m);
        if (!value || *value == 0) continue;
        const std::uint16_t low = LowBits(*value);
        AddWordToCrc(crc, &low);
      }
    }
  }
}

void CDLmu::ConvertOldLoadTypes(std::uint16_t compatibility) {
  if (compatibility >= kLoadTypesRaised) return;
  const int sensors = CDLslsConfig::GetMaxSensors();
  for (int i = 0; i < sensors && std::size_t(i) < m_pLoadTypes.size(); ++i)
    if (m_pLoadTypes[i] != kNoType) ++m_pLoadTypes[i];
}

void CDLmu::ConvertOldCLSSignals(std::uint16_t compatibility) {
  if (compatibility >= kPerSensorCLSSignals) return;
  for (int p = 0; p < kPhases; ++p) {
    const std::uint8_t* cls = EntryAt(m_pSolvikCLS, p);
    if (cls && *cls != 0 && std::size_t(p) < m_pCLSSignals.size()) m_pCLSSignals[p] = m_commonCLSSignal;
  }
}

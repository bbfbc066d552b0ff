#include "datamodel/ConfigGeneral.h"

#include <array>

#include "datamodel/ConfigDocText.h"
#include "datamodel/StorableText.h"
#include "foundation/StringTable.h"

namespace {

// String-table texts the firmware tests look for.
constexpr int kIssueMarkerText = 40554;     // "ISS"
constexpr int kFirmwarePrefixText = 40555;  // "KX"

// The number "%d" reads from a short piece of a text.
bool ReadInt(QStringView piece, int* value) {
  std::int64_t wide = 0;
  if (!CDConfigItem::ScanInteger(piece.toString(), 0, wide)) return false;
  *value = static_cast<int>(static_cast<std::uint32_t>(wide));
  return true;
}

}  // namespace

// ---------------------------------------------------------------- identity

bool CDConfigGeneral::ConHardwareContains(const QString& text) const { return m_conHardware.contains(text); }
bool CDConfigGeneral::IsRask() const { return ConHardwareContains(QStringLiteral("Rask")); }
bool CDConfigGeneral::IsMurv() const { return ConHardwareContains(QStringLiteral("Murv")); }
bool CDConfigGeneral::IsRaskOrMurv() const { return IsMurv() || IsRask(); }
bool CDConfigGeneral::IsAnyVimbo() const {
  return ConHardwareContains(QStringLiteral("Vimbo")) || IsVimboElv();
}
bool CDConfigGeneral::IsVimboNotElv() const {
  return ConHardwareContains(QStringLiteral("Vimbo")) && !IsVimboElv();
}
bool CDConfigGeneral::IsVimboElv() const { return ConHardwareContains(QStringLiteral("Vimbo ELV")); }
bool CDConfigGeneral::IsKelmoNotElv() const {
  return ConHardwareContains(QStringLiteral("Kelmo")) && !IsKelmoElv();
}
bool CDConfigGeneral::IsKelmoElv() const { return ConHardwareContains(QStringLiteral("Kelmo ELV")); }
bool CDConfigGeneral::IsAnyPelko() const {
  return ConHardwareContains(QStringLiteral("Pelko")) || IsPelkoElv() || IsPelkoLed();
}
bool CDConfigGeneral::IsPelkoNotElv() const {
  return ConHardwareContains(QStringLiteral("Pelko")) && !IsPelkoElv();
}
bool CDConfigGeneral::IsPelkoElv() const { return ConHardwareContains(QStringLiteral("Pelko ELV")); }
bool CDConfigGeneral::IsPelkoLed() const { return ConHardwareContains(QStringLiteral("Pelko LED")); }
bool CDConfigGeneral::IsAnyElv() const { return ConHardwareContains(QStringLiteral("ELV")); }
bool CDConfigGeneral::IsAnyLed() const { return ConHardwareContains(QStringLiteral("LED")); }
bool CDConfigGeneral::IsAnyVimboOrKelmoElvOrAnyPelko() const {
  return IsAnyVimbo() || IsKelmoElv() || IsAnyPelko();
}

bool CDConfigGeneral::IsFirmwarePartAtLeast(unsigned part) const {
  int number = 0;
  return ParseFirmwarePartNumber(m_conType, &number) && static_cast<unsigned>(number) >= part;
}

bool CDConfigGeneral::IsFirmwareIssueAtLeast(unsigned issue) const {
  const QString marker = LoadText(kIssueMarkerText);
  const qsizetype at = marker.isEmpty() ? -1 : m_conType.indexOf(marker);
  if (at < 0) return false;
  int value = 0;
  if (!ReadInt(QStringView(m_conType).mid(at + marker.size(), 3), &value)) value = 0;
  return static_cast<unsigned>(value) >= issue;
}

bool CDConfigGeneral::IsFirmwareAtLeast(unsigned part, unsigned issue) const {
  return IsFirmwarePartAtLeast(part + 1) || (IsFirmwarePartAtLeast(part) && IsFirmwareIssueAtLeast(issue));
}

bool CDConfigGeneral::IsFirmwareKX512() const {
  return m_conType.contains(LoadText(kFirmwarePrefixText) + QString::number(kPartKX512));
}
bool CDConfigGeneral::IsFirmwareKX513() const {
  return m_conType.contains(LoadText(kFirmwarePrefixText) + QString::number(kPartKX513));
}
bool CDConfigGeneral::IsFirmware47514() const { return m_conType.contains(QString::number(kPart47514)); }

void CDConfigGeneral::GetFirmwareTypeAndIssue(QString& type, QString& issue) const {
  const qsizetype first = m_conType.indexOf(u' ');
  type = first < 0 ? QString() : m_conType.left(first);
  const qsizetype second = first < 0 ? -1 : m_conType.indexOf(u' ', first + 1);
  issue = second < 0 ? m_conType : m_conType.mid(second + 1);
}

bool CDConfigGeneral::HasConOption(const QString& code) const {
  if (IsFirmwareKX512()) return m_conOptions.contains(code);
  return (m_kitTypeOptions == 2 && code == u"SE") || (m_kitTypeOptions == 1 && code == u"E") ||
         (m_kitTypeOptions == 3 && code == u"P");
}

bool CDConfigGeneral::HasOptionP() const { return HasConOption(QStringLiteral("P")); }

// ---------------------------------------------------------------- issues

namespace {
bool g_rebuiltAfterChange = false;
}

void CDConfigGeneral::SetRebuiltAfterChange(bool raised) { g_rebuiltAfterChange = raised; }
bool CDConfigGeneral::IsRebuiltAfterChange() { return g_rebuiltAfterChange; }

void CDConfigGeneral::UpIssueAnswerFile() {
  if (m_upIssuePending == 0 && !g_rebuiltAfterChange) return;
  ++m_answerFileIssue;
  m_upIssuePending = 0;
  g_rebuiltAfterChange = false;
}

// ---------------------------------------------------------------- texts

QString CDConfigGeneral::GetIntersectionDescription() const {
  return UnescapeNewlines(m_intersectionDescription);
}

bool CDConfigGeneral::SetIntersectionDescription(const QString& v) {
  if (!IsStorableEscapedText(v)) return false;
  m_intersectionDescription = EscapeNewlines(v);
  return true;
}

bool CDConfigGeneral::StoreLineText(QString& member, const QString& text) {
  if (!IsStorableLineText(text)) return false;
  member = text;
  return true;
}

void CDConfigGeneral::ConvertOldFormatConType() {
  static const std::array<const char16_t*, 7> kOptionCodes = {u"KTD", u"LO", u"E", u"M", u"U", u"SE", u"P"};
  const QString prefix = LoadText(kFirmwarePrefixText);
  const QString marker = LoadText(kIssueMarkerText);
  const qsizetype partAt = prefix.isEmpty() ? -1 : m_conType.indexOf(prefix);
  const qsizetype issueAt = marker.isEmpty() ? -1 : m_conType.indexOf(marker);
  // The part is the prefix, three digits and the character after them. A text
  // without the prefix starts with the five-digit part number instead.
  const QString part = partAt >= 0 ? m_conType.mid(partAt, prefix.size() + 4) : m_conType.left(6);
  const QString issue = issueAt >= 0 ? m_conType.mid(issueAt, marker.size() + 3) : QString();
  const QString rest = m_conType.mid(5);
  QString options;
  for (const char16_t* code : kOptionCodes) {
    if (rest.contains(QStringView(code))) options += QString::fromUtf16(code) + u' ';
  }
  m_conOptions = options;
  m_conType = part + issue;
}

// ---------------------------------------------------------------- fields

// One line of the section: its key, how the member is stored and written, and
// which field map Load reads it through.
struct CDConfigGeneral::Field {
  enum class Storage { Text, U8, U16, I32 };
  enum class Map { Text, Number, Flag, Byte };  // Number: read as text, converted after the end line

  const char16_t* key;
  Storage storage;
  Map map;
  QString CDConfigGeneral::*text = nullptr;
  std::uint8_t CDConfigGeneral::*u8 = nullptr;
  std::uint16_t CDConfigGeneral::*u16 = nullptr;
  std::int32_t CDConfigGeneral::*i32 = nullptr;
};

namespace {
using G = CDConfigGeneral;
using GF = CDConfigGeneral::Field;
GF Text(const char16_t* key, QString G::*m) { return {key, GF::Storage::Text, GF::Map::Text, m}; }
GF Number(const char16_t* key, std::uint16_t G::*m) {
  return {key, GF::Storage::U16, GF::Map::Number, nullptr, nullptr, m};
}
GF Number(const char16_t* key, std::uint8_t G::*m) {
  return {key, GF::Storage::U8, GF::Map::Number, nullptr, m};
}
GF Number(const char16_t* key, std::int32_t G::*m) {
  return {key, GF::Storage::I32, GF::Map::Number, nullptr, nullptr, nullptr, m};
}
GF Small(const char16_t* key, GF::Map map, std::uint8_t G::*m) {
  return {key, GF::Storage::U8, map, nullptr, m};
}
GF Small(const char16_t* key, GF::Map map, std::int32_t G::*m) {
  return {key, GF::Storage::I32, map, nullptr, nullptr, nullptr, m};
}
}  // namespace

// The lines in the order Save writes them.
const CDConfigGeneral::Field CDConfigGeneral::kFields[kFieldCount] = {
    Text(u"Customer Name:", &G::m_customerName),
    Text(u"Customer Drawing:", &G::m_customerDrawing),
    Text(u"Intersection Description:", &G::m_intersectionDescription),
    Text(u"Status:", &G::m_status),
    // The key stored configurations carry for the contract section: kept as it stands.
    Text(u"Specification:", &G::m_contractSection),
    Text(u"Tender:", &G::m_tender),
    Text(u"Quote:", &G::m_quote),
    Text(u"Order:", &G::m_order),
    Text(u"W/O:", &G::m_wo),
    Text(u"EM:", &G::m_em),
    Text(u"Serial No:", &G::m_serialNo),
    Text(u"Installed By:", &G::m_installedBy),
    Text(u"Slot By:", &G::m_slotBy),
    Text(u"Civils By:", &G::m_civilsBy),
    Text(u"Customer Eng:", &G::m_customerEng),
    Text(u"Customer Tel:", &G::m_customerTel),
    Text(u"Configured By:", &G::m_configuredBy),
    Text(u"Dimming:", &G::m_dimming),
    Text(u"Con Type:", &G::m_conType),
    Text(u"Con Hardware:", &G::m_conHardware),
    Text(u"Con Options:", &G::m_conOptions),
    Text(u"Creation Date:", &G::m_creationDate),
    Number(u"Prom ID:", &G::m_promId),
    Number(u"Prom NUM:", &G::m_promNum),
    Number(u"Prom CRC:", &G::m_promCrc),
    Number(u"Volts:", &G::m_volts),
    Number(u"Freq:", &G::m_freq),
    Number(u"Total Power:", &G::m_totalPower),
    Number(u"Lamp Power:", &G::m_lampPower),
    Number(u"Peak Current:", &G::m_peakCurrent),
    Number(u"Answer File Issue:", &G::m_answerFileIssue),
    Number(u"PROM Issue:", &G::m_promIssue),
    Number(u"EDIT Issue:", &G::m_editIssue),
    Number(u"CompatibilityNo:", &G::m_compatibilityNo),
    Small(u"Hi Signals:", GF::Map::Flag, &G::m_hiSignals),
    Small(u"Kit Type:", GF::Map::Byte, &G::m_kitType),
    Small(u"CPU I/O:", GF::Map::Byte, &G::m_cpuIo),
    Small(u"Kit Type Options:", GF::Map::Byte, &G::m_kitTypeOptions),
    Small(u"Kit Variant:", GF::Map::Byte, &G::m_kitVariant),
    Small(u"Extra Options:", GF::Map::Byte, &G::m_extraOptions),
    Small(u"Vessor Fitted:", GF::Map::Flag, &G::m_vessorFitted),
    Small(u"Low Inrush Transformer:", GF::Map::Flag, &G::m_lowInrushTransformer),
};

QString CDConfigGeneral::GetSectionHeader() { return QStringLiteral("[ConfigGeneral]"); }

CDConfigGeneral::CDConfigGeneral() {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field& field = kFields[i];
    const QString key = QString::fromUtf16(field.key);
    switch (field.map) {
      case Field::Map::Text: m_textMap.insert(key, &(this->*field.text)); break;
      case Field::Map::Number: m_textMap.insert(key, &m_numberTexts[i]); break;
      case Field::Map::Flag: m_flagMap.insert(key, &m_loadedBytes[i]); break;
      case Field::Map::Byte: m_byteMap.insert(key, &m_loadedBytes[i]); break;
    }
  }
}

CDConfigGeneral::~CDConfigGeneral() = default;

// ---------------------------------------------------------------- file

void CDConfigGeneral::StoreLoadedByte(const QString& key) {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field& field = kFields[i];
    if (key != QStringView(field.key)) continue;
    // Only the low byte of a saved value comes back: a saved -1 reads as 255.
    if (field.storage == Field::Storage::U8) this->*field.u8 = m_loadedBytes[i];
    if (field.storage == Field::Storage::I32) this->*field.i32 = m_loadedBytes[i];
    return;
  }
}

void CDConfigGeneral::StoreLoadedNumbers() {
  for (int i = 0; i < kFieldCount; ++i) {
    const Field& field = kFields[i];
    std::int64_t value = 0;
    if (field.map != Field::Map::Number || !ScanInteger(m_numberTexts[i], 0, value)) continue;
    switch (field.storage) {
      case Field::Storage::U8: this->*field.u8 = static_cast<std::uint8_t>(value); break;
      case Field::Storage::U16: this->*field.u16 = static_cast<std::uint16_t>(value); break;
      case Field::Storage::I32:
        this->*field.i32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        break;
      case Field::Storage::Text: break;
    }
  }
}

int CDConfigGeneral::Load(TextLineFile& file) {
  for (QString& text : m_numberTexts) text.clear();
  bool allTaken = true;
  const int result = LoadSection(
      file, "CDConfigGeneral",
      [this, &allTaken](const QString& line) {
        if (LoadStringField(line, m_textMap)) return true;
        if (LoadFlagField(line, m_flagMap) || LoadByteField(line, m_byteMap)) {
          StoreLoadedByte(KeyOf(line));
          return true;
        }
        ReportUnmatchedLine("CDConfigGeneral", line);
        allTaken = false;
        return true;
      },
      UnmatchedLine::Ignore);
  if (result != 0) return result;
  StoreLoadedNumbers();
  m_conTypeToConvert = m_compatibilityNo <= 4;
  return allTaken ? 0 : 1;
}

int CDConfigGeneral::Save(TextLineFile& file) {
  m_compatibilityNo = kCompatibilityNo;
  return SaveSection(file, "CDConfigGeneral", GetSectionHeader(), [this](TextLineFile& out) {
    for (const Field& field : kFields) {
      const QString key = QString::fromUtf16(field.key);
      switch (field.storage) {
        case Field::Storage::Text: WriteStringField(out, key, this->*field.text); break;
        case Field::Storage::U8: WriteNumberField(out, key, this->*field.u8); break;
        case Field::Storage::U16: WriteNumberField(out, key, this->*field.u16); break;
        case Field::Storage::I32: WriteInt32Field(out, key, this->*field.i32); break;
      }
    }
  });
}

void CDConfigGeneral::CalculateCrc(std::uint8_t* crc) {
  auto addWord = [crc](std::uint16_t value) { AddWordToCrc(crc, &value); };
  auto addLowByte = [crc](std::int32_t value) {
    const std::uint8_t low = static_cast<std::uint8_t>(value);
    AddByteToCrc(crc, &low);
  };
  for (QString CDConfigGeneral::*text :
       {&G::m_customerName, &G::m_customerDrawing, &G::m_intersectionDescription, &G::m_status,
        &G::m_contractSection, &G::m_tender, &G::m_quote, &G::m_order, &G::m_wo, &G::m_em, &G::m_serialNo,
        &G::m_installedBy, &G::m_slotBy, &G::m_civilsBy, &G::m_customerEng, &G::m_customerTel,
        &G::m_configuredBy}) {
    AddStringToCrc(crc, this->*text);
  }
  addWord(m_promId);
  addWord(m_promNum);
  addWord(static_cast<std::uint16_t>(m_promCrc));
  addWord(m_volts);
  addWord(m_freq);
  AddStringToCrc(crc, m_dimming);
  AddStringToCrc(crc, m_conType);
  addWord(m_totalPower);
  addWord(m_peakCurrent);
  addWord(m_answerFileIssue);
  addWord(m_promIssue);
  // Fields added after the first format count only when they differ from
  // their start values, so older files keep their checksum.
  if (m_editIssue != 0) addWord(m_editIssue);
  if (m_lampPower != 0) addWord(m_lampPower);
  if (m_conHardware != u"Murv") AddStringToCrc(crc, m_conHardware);
  if (!m_conOptions.isEmpty()) AddStringToCrc(crc, m_conOptions);
  if (!m_creationDate.isEmpty()) AddStringToCrc(crc, m_creationDate);
  if (m_hiSignals != 0) AddByteToCrc(crc, &m_hiSignals);
  if (IsFirmwareKX513() || IsFirmware47514()) {
    for (std::int32_t value :
         {m_kitType, std::int32_t{m_cpuIo}, m_kitTypeOptions, m_kitVariant, m_extraOptions, m_vessorFitted}) {
      if (value != 0) addLowByte(value);
    }
  }
  if (m_lowInrushTransformer != 0) addLowByte(m_lowInrushTransformer);
  // An old file is checked against the checksum it was written with, then
  // converted, in the first pass after its load only.
  if (m_conTypeToConvert && m_compatibilityNo <= 4) ConvertOldFormatConType();
  m_conTypeToConvert = false;
}

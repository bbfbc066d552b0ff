#include "datamodel/ConfigGeneral.h"

#include <algorithm>
#include <array>
#include <variant>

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

const QStringList& CDConfigGeneral::OtherOptionsEntries() {
  static const QStringList entries = {QStringLiteral("KTD"),       QStringLiteral("KTD LO"),
                                      QStringLiteral("KTD P"),     QStringLiteral("KTD SE"),
                                      QStringLiteral("KTD E"),     QStringLiteral("KTD P LO"),
                                      QStringLiteral("KTD SE LO"), QStringLiteral("KTD E LO")};
  return entries;
}

namespace {

// The option codes an old "Con Type:" may carry, in the order the options are written.
constexpr std::array<const char16_t*, 7> kOldOptionCodes = {u"KTD", u"LO", u"E", u"M", u"U", u"SE", u"P"};

// The codes of an old text, each read whole: from each place the code that
// starts there, the text it takes passed over, so that no code is taken from
// inside another (no code begins another one).
QStringList OldOptionCodesIn(QStringView text) {
  QStringList found;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype length = 0;
    for (const char16_t* code : kOldOptionCodes) {
      const QStringView view(code);
      if (text.mid(at).startsWith(view) && view.size() > length) length = view.size();
    }
    if (length == 0) {
      ++at;
      continue;
    }
    const QString code = text.mid(at, length).toString();
    if (!found.contains(code)) found.append(code);
    at += length;
  }
  return found;
}

// Each code followed by one blank, as "Con Options:" holds them.
QString OptionsText(const QStringList& codes) {
  QString text;
  for (const QString& code : codes) text += code + u' ';
  return text;
}

}  // namespace

void CDConfigGeneral::ConvertOldFormatConType() {
  const QString prefix = LoadText(kFirmwarePrefixText);
  const QString marker = LoadText(kIssueMarkerText);
  const qsizetype partAt = prefix.isEmpty() ? -1 : m_conType.indexOf(prefix);
  const qsizetype issueAt = marker.isEmpty() ? -1 : m_conType.indexOf(marker);
  // The part is the prefix, three digits and the character after them. A text
  // without the prefix starts with the five-digit part number instead.
  const QString part = partAt >= 0 ? m_conType.mid(partAt, prefix.size() + 4) : m_conType.left(6);
  const QString issue = issueAt >= 0 ? m_conType.mid(issueAt, marker.size() + 3) : QString();
  const QStringList found = OldOptionCodesIn(QStringView(m_conType).mid(5));
  // The entry the screen offers for them: the options an old controller ran
  // with that it still knows, whatever order the old text gave them in.
  QStringList best;
  for (const QString& entry : OtherOptionsEntries()) {
    const QStringList codes = entry.split(u' ', Qt::SkipEmptyParts);
    const bool allFound = std::all_of(codes.begin(), codes.end(),
                                      [&found](const QString& code) { return found.contains(code); });
    if (allFound && codes.size() > best.size()) best = codes;
  }
  QStringList inOrder;
  for (const char16_t* code : kOldOptionCodes) {
    if (found.contains(QString::fromUtf16(code))) inOrder.append(QString::fromUtf16(code));
  }
  m_conOptions = OptionsText(best.isEmpty() ? inOrder : best);
  m_conType = part + issue;
}

// ---------------------------------------------------------------- fields

// A row of the field table and the member that holds its value.
struct CDConfigGeneral::Field {
  FieldDef def;
  std::variant<QString CDConfigGeneral::*, std::uint8_t CDConfigGeneral::*, std::uint16_t CDConfigGeneral::*,
               std::int32_t CDConfigGeneral::*>
      member;
};

namespace {
using G = CDConfigGeneral;
using Kind = FieldKind;
using Crc = FieldCrc;
}  // namespace

// The lines in the order Save writes them. The numbers are read as text and
// converted once the section is read (FieldKind::Number); the cabinet kit
// lines are read as single bytes, so a saved -1 reads back as 255.
const CDConfigGeneral::Field CDConfigGeneral::kFields[kFieldCount] = {
    {{u"Customer Name:", Kind::Text, 0, Crc::Always}, &G::m_customerName},
    {{u"Customer Drawing:", Kind::Text, 0, Crc::Always}, &G::m_customerDrawing},
    {{u"Intersection Description:", Kind::Text, 0, Crc::Always}, &G::m_intersectionDescription},
    {{u"Status:", Kind::Text, u"NEW", Crc::Always}, &G::m_status},
    // The key stored configurations carry for the contract section: kept as it stands.
    {{u"Specification:", Kind::Text, 0, Crc::Always}, &G::m_contractSection},
    {{u"Tender:", Kind::Text, 0, Crc::Always}, &G::m_tender},
    {{u"Quote:", Kind::Text, 0, Crc::Always}, &G::m_quote},
    {{u"Order:", Kind::Text, 0, Crc::Always}, &G::m_order},
    {{u"W/O:", Kind::Text, 0, Crc::Always}, &G::m_wo},
    {{u"EM:", Kind::Text, 0, Crc::Always}, &G::m_em},
    {{u"Serial No:", Kind::Text, 0, Crc::Always}, &G::m_serialNo},
    {{u"Installed By:", Kind::Text, 0, Crc::Always}, &G::m_installedBy},
    {{u"Slot By:", Kind::Text, 0, Crc::Always}, &G::m_slotBy},
    {{u"Civils By:", Kind::Text, 0, Crc::Always}, &G::m_civilsBy},
    {{u"Customer Eng:", Kind::Text, 0, Crc::Always}, &G::m_customerEng},
    {{u"Customer Tel:", Kind::Text, 0, Crc::Always}, &G::m_customerTel},
    {{u"Configured By:", Kind::Text, 0, Crc::Always}, &G::m_configuredBy},
    {{u"Dimming:", Kind::Text, 0, Crc::Always}, &G::m_dimming},
    {{u"Con Type:", Kind::Text, 0, Crc::Always}, &G::m_conType},
    {{u"Con Hardware:", Kind::Text, u"Murv", Crc::IfChanged}, &G::m_conHardware},
    {{u"Con Options:", Kind::Text, 0, Crc::IfChanged}, &G::m_conOptions},
    {{u"Creation Date:", Kind::Text, 0, Crc::IfChanged}, &G::m_creationDate},
    {{u"Prom ID:", Kind::Number, 0, Crc::Always}, &G::m_promId},
    {{u"Prom NUM:", Kind::Number, 16260, Crc::Always}, &G::m_promNum},
    {{u"Prom CRC:", Kind::Number, 0, Crc::AlwaysAsWord}, &G::m_promCrc},
    {{u"Volts:", Kind::Number, 0, Crc::Always}, &G::m_volts},
    {{u"Freq:", Kind::Number, 0, Crc::Always}, &G::m_freq},
    {{u"Total Power:", Kind::Number, 0, Crc::Always}, &G::m_totalPower},
    {{u"Lamp Power:", Kind::Number, 0, Crc::IfChanged}, &G::m_lampPower},
    {{u"Peak Current:", Kind::Number, 0, Crc::AlwaysAsWord}, &G::m_peakCurrent},
    {{u"Answer File Issue:", Kind::Number, 0, Crc::Always}, &G::m_answerFileIssue},
    {{u"PROM Issue:", Kind::Number, 0, Crc::Always}, &G::m_promIssue},
    {{u"EDIT Issue:", Kind::Number, 0, Crc::IfChanged}, &G::m_editIssue},
    {{u"CompatibilityNo:", Kind::Number, CDConfigGeneral::kCompatibilityNo, Crc::Never},
     &G::m_compatibilityNo},
    {{u"Hi Signals:", Kind::Flag, 0, Crc::IfChanged}, &G::m_hiSignals},
    {{u"Kit Type:", Kind::Byte, 0, Crc::IfChanged}, &G::m_kitType},
    {{u"CPU I/O:", Kind::Byte, 0, Crc::IfChanged}, &G::m_cpuIo},
    {{u"Kit Type Options:", Kind::Byte, 0, Crc::IfChanged}, &G::m_kitTypeOptions},
    {{u"Kit Variant:", Kind::Byte, 0, Crc::IfChanged}, &G::m_kitVariant},
    {{u"Extra Options:", Kind::Byte, 0, Crc::IfChanged}, &G::m_extraOptions},
    {{u"Vessor Fitted:", Kind::Flag, 0, Crc::IfChanged}, &G::m_vessorFitted},
    {{u"Low Inrush Transformer:", Kind::Flag, 0, Crc::IfChanged}, &G::m_lowInrushTransformer},
};

namespace {
// The order in which CalculateCrc adds the rows, up to the cabinet kit rows:
// the first format's texts and numbers, then the rows that joined it later.
constexpr int kCrcOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                             22, 23, 24, 25, 26, 17, 18, 27, 29, 30, 31, 32, 28, 19, 20, 21, 34};
// The cabinet kit rows count only with KX513 or 47514 firmware (a rule of the
// value of "Con Type:", which a row cannot say); "Low Inrush Transformer:" follows.
constexpr int kKitCrcRows[] = {35, 36, 37, 38, 39, 40};
constexpr int kLowInrushRow = 41;
}  // namespace

QString CDConfigGeneral::GetSectionHeader() { return QStringLiteral("[ConfigGeneral]"); }

namespace {
const QString kLedDimming = QStringLiteral("154");
const QString kExtraLowDimming = QStringLiteral("27.5");
const QStringList kMainsDimming = {QStringLiteral("160"), QStringLiteral("140"), QStringLiteral("120")};
}  // namespace

QStringList CDConfigGeneral::DimmingChoices(const QString& hardware) {
  if (hardware.contains(QLatin1String("LED"))) return {kLedDimming};
  if (hardware.contains(QLatin1String("ELV"))) return {kExtraLowDimming};
  return kMainsDimming;
}

QStringList CDConfigGeneral::AllDimmingChoices() {
  return kMainsDimming + QStringList{kLedDimming, kExtraLowDimming};
}

ValueRange CDConfigGeneral::PeakCurrentRange(const QString& hardware) {
  constexpr ValueRange kLedCurrent{0, 10};
  constexpr ValueRange kMainsCurrent{0, 30};
  if (hardware.isEmpty()) return kByteRange;
  if (hardware.contains(QLatin1String("LED"))) return kLedCurrent;
  // An extra-low-voltage model has no limit: what the byte holds.
  if (hardware.contains(QLatin1String("ELV"))) return kByteRange;
  return kMainsCurrent;
}

CDConfigGeneral::EmFault CDConfigGeneral::EmNumberFault(const QString& em, const QString& hardware) {
  const QString held = em.left(kEmNumberLength);
  if (held.isEmpty()) return EmFault::kBlank;
  if (!IsPrintableAscii(held, false, false)) return EmFault::kNotPrintableAscii;
  if (hardware.contains(QLatin1String("Pelko")) && EmWithoutInnerBlanks(held) != held)
    return EmFault::kInnerBlank;
  return EmFault::kNone;
}

QString CDConfigGeneral::EmWithoutInnerBlanks(const QString& em) {
  QString result = em;
  qsizetype last = result.size() - 1;
  while (last >= 0 && result.at(last) == QLatin1Char(' ')) --last;
  for (qsizetype n = 0; n < last; ++n)
    if (result.at(n) == QLatin1Char(' ')) result[n] = QLatin1Char('-');
  return result;
}

CDConfigGeneral::CDConfigGeneral() {
  for (const Field& field : kFields)
    m_fields.Bind(field.def,
                  std::visit([this](auto member) -> FieldValue { return &(this->*member); }, field.member));
}

CDConfigGeneral::~CDConfigGeneral() = default;

// ---------------------------------------------------------------- file

int CDConfigGeneral::Load(TextLineFile& file) {
  m_fields.ClearLoadedNumbers();
  bool allTaken = true;
  const int result = LoadSection(
      file, "CDConfigGeneral",
      [this, &allTaken](const QString& line) {
        if (m_fields.LoadLine(line)) return true;
        ReportUnmatchedLine("CDConfigGeneral", line);
        allTaken = false;
        return true;
      },
      UnmatchedLine::Ignore);
  if (result != 0) return result;
  m_fields.StoreLoadedNumbers();
  m_conTypeToConvert = m_compatibilityNo <= 4;
  return allTaken ? 0 : 1;
}

int CDConfigGeneral::Save(TextLineFile& file) {
  m_compatibilityNo = kCompatibilityNo;
  return SaveSection(file, "CDConfigGeneral", GetSectionHeader(),
                     [this](TextLineFile& out) { m_fields.WriteAll(out); });
}

void CDConfigGeneral::CalculateCrc(std::uint8_t* crc) {
  m_fields.AddToCrc(crc, kCrcOrder);
  if (IsFirmwareKX513() || IsFirmware47514()) m_fields.AddToCrc(crc, kKitCrcRows);
  m_fields.AddToCrc(crc, kLowInrushRow);
  // An old file is checked against the checksum it was written with, then
  // converted, in the first pass after its load only.
  if (m_conTypeToConvert && m_compatibilityNo <= 4) ConvertOldFormatConType();
  m_conTypeToConvert = false;
}

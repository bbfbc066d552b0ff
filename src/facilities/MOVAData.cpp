/*
 * Stores the MOVA section: two lists of bit names with one name per stage, a row of reporting
 * flags, and the compatibility mode and timers. The constructor ties file keys to members, and
 * Load tries those ties before the two bit-name lines. The deactivation timer is kept as text, and
 * static helpers convert between seconds with tenths and the controller's byte. The setters check
 * a name before storing it, and FollowStages shifts both lists when a stage is inserted or
 * removed.
 */
#include "facilities/MOVAData.h"

#include "datamodel/ConfigDocText.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/StorableText.h"
#include "datamodel/StructureChange.h"

namespace {

const QString kHeader = QStringLiteral("[MOVAData]");
const QString kFBitsKey = QStringLiteral("F Bits:");
const QString kGBitsKey = QStringLiteral("G Bits:");
const QString kCompatModeKey = QStringLiteral("MOVA Compat Mode:");
const QString kCtrlTimerKey = QStringLiteral("MOVA Ctrl Timer:");
const QString kDeactTimerKey = QStringLiteral("MOVA Deact Timer:");
const QString kRelTimerKey = QStringLiteral("MOVA RelTimer:");

// Ties a file key to its member, so that loading, saving and the checksum run over one table.
// Reordering the table changes both the file and the checksum.
struct Flag {
  const char* key;
  std::uint8_t CDMOVAData::*member;
};

// The reporting flags, in file and checksum order.
const Flag kFlags[] = {
    {"Man Op G1:", &CDMOVAData::m_manOpG1},
    {"Man Op RR:", &CDMOVAData::m_manOpRR},
    {"Man Sel G1:", &CDMOVAData::m_manSelG1},
    {"Man Sel RR:", &CDMOVAData::m_manSelRR},
    {"No Lamp G1:", &CDMOVAData::m_noLampG1},
    {"No Lamp RR:", &CDMOVAData::m_noLampRR},
    {"Not Normal G1:", &CDMOVAData::m_notNormalG1},
    {"Not Normal RR:", &CDMOVAData::m_notNormalRR},
    {"Remote Reconnect Button G1:", &CDMOVAData::m_remoteReconnectG1},
    {"Remote Reconnect Button RR:", &CDMOVAData::m_remoteReconnectRR},
};

// The names of a bit-name line: the text after its first colon, cut at each
// comma; the text after the last comma is not taken.
void LoadBitNames(const QString& line, std::array<QString, CDMOVAData::kStages>& names) {
  // Without a colon indexOf gives -1, so the names would start at the beginning of the line.
  qsizetype pos = line.indexOf(QLatin1Char(':')) + 1;
  std::size_t taken = 0;
  for (QString& name : names) {
    // After the key, a,b,c gives the names a and b; c has no comma after it and is left as the
    // rest. Names not reached keep their earlier values.
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    if (comma < 0) break;
    name = line.mid(pos, comma - pos);
    pos = comma + 1;
    ++taken;
  }
  // Every name is written with its comma: a line of fewer names ends early,
  // and a name with no comma after it is not taken.
  if (taken < names.size()) {
    const QString rest = line.mid(pos);
    CDConfigItem::NoteShortLine(line, CDConfigItem::KeyOf(line),
                                rest.trimmed().isEmpty() ? QStringList() : QStringList{rest});
  }
}

QString BitNamesLine(const std::array<QString, CDMOVAData::kStages>& names) {
  QString text;
  // The last name gets its comma too, since LoadBitNames takes only names that a comma follows.
  // Empty names still write one, which keeps the later names at their stages.
  for (const QString& name : names) text += name + QLatin1Char(',');
  return text;
}

bool StoreBitName(std::array<QString, CDMOVAData::kStages>& names, int stage, const QString& name) {
  // A negative stage is treated as a programming error, while one past the last stage is merely
  // refused with false, like a name that cannot be stored.
  if (stage < 0) ThrowIndexOutsideArray(stage, CDMOVAData::kStages);
  if (stage >= CDMOVAData::kStages || !IsStorableListItem(name)) return false;
  names[stage] = name;
  return true;
}

}  // namespace

CDMOVAData::CDMOVAData() {
  // The tables hold addresses of this object's own members, so they are valid only while the
  // object stays where it is.
  for (const Flag& flag : kFlags) m_flagFields.insert(QLatin1String(flag.key), &(this->*flag.member));
  // Loaded like a flag but kept out of the flag table, because Save and CalculateCrc handle it
  // separately after the flags.
  m_flagFields.insert(kCompatModeKey, &m_movaCompatMode);
  m_byteFields = {{kCtrlTimerKey, &m_movaCtrlTimer}, {kRelTimerKey, &m_movaRelTimer}};
  m_textFields = {{kDeactTimerKey, &m_movaDeactTimer}};
}

QString CDMOVAData::GetSectionHeader() { return kHeader; }

namespace {
// The tenths take the low three bits of the controller's byte.
constexpr long long kDeactTenthsLimit = 8;
}  // namespace

// Packs the time as seconds * 8 + tenths, so 2.5 becomes 21. Tenths of 8 or 9 would run over into
// the seconds and are refused. Bounding the seconds first keeps the multiplication from
// overflowing.
std::optional<std::uint8_t> CDMOVAData::DeactTimerByte(long long seconds, long long tenths) {
  if (seconds < 0 || tenths < 0 || tenths >= kDeactTenthsLimit || seconds > kDeactTimerRange.high)
    return std::nullopt;
  const long long byte = seconds * kDeactTenthsLimit + tenths;
  if (!kDeactTimerRange.Contains(byte)) return std::nullopt;
  return static_cast<std::uint8_t>(byte);
}

// The reverse of DeactTimerByte: 21 / 8 is 2 and 21 % 8 is 5, giving 2.5.
QString CDMOVAData::DeactTimerText(long long byte) {
  return QStringLiteral("%1.%2").arg(byte / kDeactTenthsLimit).arg(byte % kDeactTenthsLimit);
}

// Finds the permitted tenths by trying each digit with one second, so the wording follows the rule
// in DeactTimerByte. At least one digit must be accepted, since takeLast needs a list that is not
// empty.
QString CDMOVAData::DeactTimerTenthsText() {
  QStringList tenths;
  for (long long t = 0; t < 10; ++t)
    if (DeactTimerByte(1, t)) tenths.append(QString::number(t));
  const QString last = tenths.takeLast();
  return tenths.isEmpty() ? last : tenths.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

bool CDMOVAData::CheckDeactTimer(QString& text) {
  // This changes the caller's text: .5 becomes 0.5, so that there are seconds to read before the
  // point.
  if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
  if (ValidateDecimalTime(text, DeactTimerText(kDeactTimerRange.low), DeactTimerText(kDeactTimerRange.high),
                          true, 1) != kDecimalTimeValid)
    return false;
  // What the check let through is whole seconds, a point and one digit.
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  bool secondsRead = false;
  bool tenthsRead = false;
  const long long seconds = text.left(point).toLongLong(&secondsRead);
  const long long tenths = text.mid(point + 1).toLongLong(&tenthsRead);
  // The decimal check alone is not enough: 1.9 may lie between the limits as a decimal, but its
  // tenths do not fit the byte.
  return point > 0 && secondsRead && tenthsRead && DeactTimerByte(seconds, tenths).has_value();
}

void CDMOVAData::FollowStages(std::uint8_t position, bool inserted) {
  CDMOVAData* data = GetPointer();
  if (!data) return;
  // Both lists must shift together, or the F and G names of a stage would end up on different
  // stages.
  for (auto* names : {&data->m_fBits, &data->m_gBits})
    structure_renumbering::FollowItems(*names, position, inserted, QString());
}

bool CDMOVAData::SetFBit(int stage, const QString& name) { return StoreBitName(m_fBits, stage, name); }
bool CDMOVAData::SetGBit(int stage, const QString& name) { return StoreBitName(m_gBits, stage, name); }
QString CDMOVAData::GetFBit(int stage) const { return GetElementAt(m_fBits, stage); }
QString CDMOVAData::GetGBit(int stage) const { return GetElementAt(m_gBits, stage); }

// ---- section

int CDMOVAData::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // Returning true marks the line as taken; a line that none of these tests recognises falls
        // through to the developer message.
        if (LoadFlagField(line, m_flagFields) || LoadStringField(line, m_textFields) ||
            LoadByteField(line, m_byteFields))
          return true;
        if (line.contains(kFBitsKey)) {
          LoadBitNames(line, m_fBits);
          return true;
        }
        if (line.contains(kGBitsKey)) {
          LoadBitNames(line, m_gBits);
          return true;
        }
        return false;
      },
      UnmatchedLine::DeveloperMessage);
}

int CDMOVAData::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteStringField(out, kFBitsKey, BitNamesLine(m_fBits));
    WriteStringField(out, kGBitsKey, BitNamesLine(m_gBits));
    for (const Flag& flag : kFlags) WriteNumberField(out, QLatin1String(flag.key), this->*flag.member);
    WriteNumberField(out, kCompatModeKey, m_movaCompatMode);
    WriteNumberField(out, kCtrlTimerKey, m_movaCtrlTimer);
    WriteStringField(out, kDeactTimerKey, m_movaDeactTimer);
    WriteNumberField(out, kRelTimerKey, m_movaRelTimer);
  });
}

void CDMOVAData::CalculateCrc(std::uint8_t* crc) {
  for (int stage = 0; stage < kStages; ++stage) {
    // The names are summed in pairs, F then G for each stage, although Save writes all F names
    // before the G names. The order is part of the checksum.
    AddStringToCrc(crc, m_fBits[stage]);
    AddStringToCrc(crc, m_gBits[stage]);
  }
  for (const Flag& flag : kFlags) AddByteToCrc(crc, &(this->*flag.member));
  AddByteToCrc(crc, &m_movaCompatMode);
  AddByteToCrc(crc, &m_movaCtrlTimer);
  // The timer is summed as its stored text, not as the controller's byte, so 0.5 and .5 would give
  // different checksums.
  AddStringToCrc(crc, m_movaDeactTimer);
  AddByteToCrc(crc, &m_movaRelTimer);
}

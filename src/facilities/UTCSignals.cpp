/*
 * Keeps the names of UTC bits in flat arrays, eight to a word for control and reply and one per
 * stage for the F, G and SD lists, together with a table of one-byte flags. Load picks a reader by
 * the key in each line, and the readers cut the comma-ended names into the same slots from which
 * Save and CalculateCrc later take them. The setters share one check of index and text, so that a
 * stored name cannot break the comma-separated lines. Stage names shift through FollowStages when
 * a stage is inserted or deleted.
 */
#include "facilities/UTCSignals.h"

#include <algorithm>

#include "datamodel/ElementAccess.h"
#include "datamodel/StorableText.h"
#include "datamodel/StructureChange.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[UTCSignals]");
const QString kControlKey = QStringLiteral("Control:");
const QString kReplyKey = QStringLiteral("Reply:");
const QString kFBitsKey = QStringLiteral("F Bits:");
const QString kGBitsKey = QStringLiteral("G Bits:");
const QString kSDBitsKey = QStringLiteral("SD Bits:");

// Ties a flag's file key to its member. The constructor, Save and CalculateCrc all go through the
// one table, so a new flag needs one row, and moving a row changes both the file and the checksum.
struct Flag {
  const char* key;
  std::uint8_t CDUTCSignals::*member;
  bool countedWhenZero;  // the reconnect flags joined the checksum later, only when set
};

// In file and checksum order.
const Flag kFlags[] = {
    {"Man Op G1:", &CDUTCSignals::m_manOpG1, true},
    {"Man Op RR:", &CDUTCSignals::m_manOpRR, true},
    {"Man Sel G1:", &CDUTCSignals::m_manSelG1, true},
    {"Man Sel RR:", &CDUTCSignals::m_manSelRR, true},
    {"No Lamp G1:", &CDUTCSignals::m_noLampG1, true},
    {"Det Flt DF:", &CDUTCSignals::m_detFltDF, true},
    {"Not Normal G1:", &CDUTCSignals::m_notNormalG1, true},
    {"Not Normal RR:", &CDUTCSignals::m_notNormalRR, true},
    {"Remote Reconnect Button G1:", &CDUTCSignals::m_remoteReconnectG1, false},
    {"Remote Reconnect Button RR:", &CDUTCSignals::m_remoteReconnectRR, false},
};

// Cuts text from pos on into names each ended by ","; the text after the
// last comma is not a name. At most count names go to names[first...].
// Every name is written with its comma: a line of fewer names ends early,
// and a name with no comma after it is not taken; the load names the line.
template <std::size_t N>
void TakeNames(const QString& text, qsizetype pos, std::array<QString, N>& names, int first, int count) {
  // The second test keeps the slot inside the array whatever first and count are. Names beyond
  // count are left unread.
  for (int i = first; i < first + count && i < static_cast<int>(N); ++i) {
    const qsizetype comma = text.indexOf(u',', pos);
    // For "F Bits:A,B,C" slots 0 and 1 take A and B, and C goes to the note because no comma ends
    // it. Slots from 2 on keep what they held before.
    if (comma < 0) {
      const QString rest = text.mid(pos);
      CDConfigItem::NoteShortLine(text, CDConfigItem::KeyOf(text),
                                  rest.trimmed().isEmpty() ? QStringList() : QStringList{rest});
      return;
    }
    // Two commas in a row give an empty name, which clears the slot, so later names keep their
    // places.
    names[i] = text.mid(pos, comma - pos);
    pos = comma + 1;
  }
}

// A "Control:" or "Reply:" line: the word number, then its eight names.
template <std::size_t N>
void LoadWordLine(const QString& line, std::array<QString, N>& names, const char* what) {
  const qsizetype colon = line.indexOf(u':');
  std::int64_t word = -1;
  const qsizetype from = colon + 1;
  const qsizetype wordEnd = line.indexOf(u',', from);
  // The number runs up to the first comma, or to the end of the line when there is none: a length
  // of -1 means the rest of the text.
  if (!CDConfigItem::ReadWholeEntry(QStringView(line).mid(from, wordEnd < 0 ? -1 : wordEnd - from), 32,
                                    word)) {
    // The line's place cannot be read: it is left out, and the load names it.
    ShowDeveloperText(
        QStringLiteral("UTC %1 word data not recognised in CDUTCSignals::Load").arg(QLatin1String(what)));
    CDConfigItem::NoteUnreadValue(line);
    return;
  }
  // A number that reads well but names no word is shown and passed over, so no index is ever
  // worked out from it.
  if (word < 0) {
    ShowDeveloperText(
        QStringLiteral("UTC %1 word data not recognised in CDUTCSignals::Load").arg(QLatin1String(what)));
    CDConfigItem::PassOver();
    return;
  }
  // The array size gives the limit: 32 control names make 4 words, so 0 to 3 pass, and 112 reply
  // names make 14 words, so 0 to 13 pass.
  if (word >= static_cast<std::int64_t>(N) / CDUTCSignals::kBitsPerWord) {
    ShowDeveloperText(
        QStringLiteral("UTC %1 word data index too great in CDUTCSignals::Load").arg(QLatin1String(what)));
    CDConfigItem::PassOver();
    return;
  }
  // The names start after the comma that ends the number; without one there are none.
  const qsizetype comma = line.indexOf(u',', from);
  if (comma < 0) {
    CDConfigItem::NoteShortLine(line, CDConfigItem::KeyOf(line));
    return;
  }
  // Word 2 starts at slot 2 x 8 = 16 and fills 16 to 23 at most.
  TakeNames(line, comma + 1, names, static_cast<int>(word) * CDUTCSignals::kBitsPerWord,
            CDUTCSignals::kBitsPerWord);
}

// Builds the form TakeNames reads back, with a comma after the last name too. An unnamed bit still
// leaves its comma, which holds the place of the names after it.
template <std::size_t N>
QString NamesText(const std::array<QString, N>& names, int first, int count) {
  QString text;
  for (int i = first; i < first + count; ++i) text += names[i] + u',';
  return text;
}

// The common path of the setters. The caller passes inTable because the flat index alone cannot
// show a bit that is too high: word 0, bit 9 gives index 9, which is bit 1 of word 1.
template <std::size_t N>
bool StoreName(std::array<QString, N>& names, long long index, bool inTable, const QString& name) {
  // A negative index raises the error even when inTable is false, so this test comes before the
  // quiet refusal.
  if (index < 0) ThrowIndexOutsideArray(index, static_cast<long long>(N));
  if (!inTable || index >= static_cast<long long>(N) || !IsStorableListItem(name)) return false;
  names[index] = name;
  return true;
}

template <std::size_t N>
bool HasName(const std::array<QString, N>& names, const QString& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Works in 64 bits so that a very large word number cannot overflow before the range is checked.
long long BitIndex(int word, int bit) {
  return static_cast<long long>(word) * CDUTCSignals::kBitsPerWord + bit;
}

}  // namespace

CDUTCSignals::CDUTCSignals() {
  for (const Flag& flag : kFlags) m_flagFields.insert(QLatin1String(flag.key), &(this->*flag.member));
}

QString CDUTCSignals::GetSectionHeader() { return kHeader; }

// ---- names

bool CDUTCSignals::SetControlBitName(int word, int bit, const QString& name) {
  return StoreName(m_controlBits, BitIndex(word, bit), word < kControlWords && bit < kBitsPerWord, name);
}

bool CDUTCSignals::SetReplyBitName(int word, int bit, const QString& name) {
  return StoreName(m_replyBits, BitIndex(word, bit), word < kReplyWords && bit < kBitsPerWord, name);
}

void CDUTCSignals::FollowStages(std::uint8_t position, bool inserted) {
  CDUTCSignals* utc = GetPointer();
  // Without an object there are no names to move.
  if (!utc) return;
  // The three lists move together, so that one stage's F, G and SD names stay at the same index.
  for (auto* names : {&utc->m_fBits, &utc->m_gBits, &utc->m_sdBits})
    structure_renumbering::FollowItems(*names, position, inserted, QString());
}

bool CDUTCSignals::SetFBitName(int stage, const QString& name) {
  return StoreName(m_fBits, stage, true, name);
}
bool CDUTCSignals::SetGBitName(int stage, const QString& name) {
  return StoreName(m_gBits, stage, true, name);
}
bool CDUTCSignals::SetSDBitName(int stage, const QString& name) {
  return StoreName(m_sdBits, stage, true, name);
}

QString CDUTCSignals::GetControlBitName(int word, int bit) const {
  return GetElementAt(m_controlBits, BitIndex(word, bit));
}
QString CDUTCSignals::GetReplyBitName(int word, int bit) const {
  return GetElementAt(m_replyBits, BitIndex(word, bit));
}
QString CDUTCSignals::GetFBitName(int stage) const { return GetElementAt(m_fBits, stage); }
QString CDUTCSignals::GetGBit(int stage) const { return GetElementAt(m_gBits, stage); }
QString CDUTCSignals::GetSDBit(int stage) const { return GetElementAt(m_sdBits, stage); }

bool CDUTCSignals::HasControlBitName(const QString& name) const { return HasName(m_controlBits, name); }
bool CDUTCSignals::HasReplyBitName(const QString& name) const { return HasName(m_replyBits, name); }

// ---- section

QString CDUTCSignals::LineIdentity(const QString& line) const {
  // Control and reply lines repeat their key once per word, so the key alone would make
  // "Control:0," and "Control:1," the same line. The other keys stand on one line each.
  const QString key = KeyOf(line);
  return key == kControlKey || key == kReplyKey ? RepeatedByPlace(line) : key;
}

int CDUTCSignals::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        if (line.contains(kControlKey))
          LoadWordLine(line, m_controlBits, "Control");
        else if (line.contains(kReplyKey))
          LoadWordLine(line, m_replyBits, "Reply");
        else if (LoadFlagField(line, m_flagFields))
          return true;
        else if (line.contains(kFBitsKey))
          TakeNames(line, line.indexOf(u':') + 1, m_fBits, 0, kStages);
        else if (line.contains(kGBitsKey))
          TakeNames(line, line.indexOf(u':') + 1, m_gBits, 0, kStages);
        else if (line.contains(kSDBitsKey))
          TakeNames(line, line.indexOf(u':') + 1, m_sdBits, 0, kStages);
        else
          return false;  // no line of the section: a save would drop it
        // Also reached when a word line was refused or short, since its reader has already
        // reported it.
        return true;
      },
      UnmatchedLine::DeveloperMessage);
}

int CDUTCSignals::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Writes the words in full, named or not, and whatever number of words the site uses. An empty
    // word 0 becomes "0," followed by eight commas.
    for (int w = 0; w < kControlWords; ++w)
      WriteStringField(out, kControlKey,
                       QString::number(w) + u',' + NamesText(m_controlBits, w * kBitsPerWord, kBitsPerWord));
    for (int w = 0; w < kReplyWords; ++w)
      WriteStringField(out, kReplyKey,
                       QString::number(w) + u',' + NamesText(m_replyBits, w * kBitsPerWord, kBitsPerWord));
    WriteStringField(out, kFBitsKey, NamesText(m_fBits, 0, kStages));
    WriteStringField(out, kGBitsKey, NamesText(m_gBits, 0, kStages));
    WriteStringField(out, kSDBitsKey, NamesText(m_sdBits, 0, kStages));
    for (const Flag& flag : kFlags) WriteNumberField(out, QLatin1String(flag.key), this->*flag.member);
  });
}

void CDUTCSignals::CalculateCrc(std::uint8_t* crc) {
  // Adds the word's number first, then its eight names in bit order, empty ones included.
  const auto addWord = [crc](std::uint8_t word, const auto& names) {
    AddByteToCrc(crc, &word);
    for (int b = 0; b < kBitsPerWord; ++b) AddStringToCrc(crc, names[word * kBitsPerWord + b]);
  };
  // The last control word counts only once one of its bits is named.
  constexpr std::uint8_t kLastControlWord = kControlWords - 1;
  for (std::uint8_t w = 0; w < kLastControlWord; ++w) addWord(w, m_controlBits);
  bool lastWordNamed = false;
  for (int b = 0; b < kBitsPerWord; ++b)
    if (!m_controlBits[kLastControlWord * kBitsPerWord + b].isEmpty()) lastWordNamed = true;
  // With slots 24 to 31 all empty, neither the names nor the word number 3 enters the checksum.
  if (lastWordNamed) addWord(kLastControlWord, m_controlBits);
  for (std::uint8_t w = 0; w < kReplyWords; ++w) addWord(w, m_replyBits);
  // Goes stage by stage, F, G and SD in turn, unlike Save, which writes each list whole. Changing
  // this order would change the checksum of an unchanged site.
  for (int n = 0; n < kStages; ++n) {
    AddStringToCrc(crc, m_fBits[n]);
    AddStringToCrc(crc, m_gBits[n]);
    AddStringToCrc(crc, m_sdBits[n]);
  }
  for (const Flag& flag : kFlags) {
    const std::uint8_t& value = this->*flag.member;
    // A reconnect flag at 0 adds nothing, while a zero in the other flags still adds its byte.
    if (flag.countedWhenZero || value != 0) AddByteToCrc(crc, &value);
  }
}

#include "facilities/InOut.h"

#include <bit>
#include <climits>
#include <limits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/SdeSa.h"
#include "datamodel/StorableText.h"
#include "datamodel/UnreadLines.h"
#include "foundation/FileError.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

// The elements of an "IOLine<n>:" line, in file order.
struct InOutElements {
  enum class Kind {
    Text,      // as it stands
    Byte,      // read "%d" (low 8 bits kept), written "%u"
    Letter,    // "%c"
    Mask,      // 32 bits, read "%lu", written "%u"
    WideMask,  // the 64-bit intergreen delay mask, "%llu"
    LrtMask,   // one of the five light rail masks
  };
  struct Element {
    Kind kind;
    QString CDInOut::*text = nullptr;
    std::uint8_t CDInOut::*byte = nullptr;
    char CDInOut::*letter = nullptr;
    std::uint32_t CDInOut::*mask = nullptr;
    int lrt = 0;
    // Older files may leave these empty: the default stays, with this warning.
    const char* emptyWarning = nullptr;
  };
  static const Element kElements[CDInOut::kElements];
};

const InOutElements::Element InOutElements::kElements[CDInOut::kElements] = {
    {.kind = Kind::Text, .text = &CDInOut::m_name},
    {.kind = Kind::Byte, .byte = &CDInOut::m_port},
    {.kind = Kind::Letter, .letter = &CDInOut::m_type},
    {.kind = Kind::Byte, .byte = &CDInOut::m_bit},
    {.kind = Kind::Byte, .byte = &CDInOut::m_bitMask},
    {.kind = Kind::Text, .text = &CDInOut::m_termBlock},
    {.kind = Kind::Text, .text = &CDInOut::m_termNo},
    {.kind = Kind::Byte, .byte = &CDInOut::m_inv},
    {.kind = Kind::Byte, .byte = &CDInOut::m_udSet},
    {.kind = Kind::Byte, .byte = &CDInOut::m_misc},
    {.kind = Kind::Letter, .letter = &CDInOut::m_dfm},
    {.kind = Kind::Byte, .byte = &CDInOut::m_dfmGroup},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedPhase},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedUTC},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedSDE},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedPri},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedHC},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedCC},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedAllRed},
    {.kind = Kind::Mask, .mask = &CDInOut::m_usedUD},
    {.kind = Kind::Mask,
     .mask = &CDInOut::m_usedPhaseExt,
     .emptyWarning =
         "Warning Possible Old Format File UsedOnPhaseExts during CDInOut::Load \n Input %s element %d"},
    {.kind = Kind::Byte,
     .byte = &CDInOut::m_extTimeInc,
     .emptyWarning =
         "Warning Possible Old Format File Input Extension Inc during CDInOut::Load \n Input %s element %d"},
    {.kind = Kind::Byte,
     .byte = &CDInOut::m_extTimeDec,
     .emptyWarning =
         "Warning Possible Old Format File Extension Dec during CDInOut::Load \n Input %s element %d"},
    {.kind = Kind::Byte, .byte = &CDInOut::m_required},
    {.kind = Kind::Byte, .byte = &CDInOut::m_backplane},
    {.kind = Kind::Byte, .byte = &CDInOut::m_cardType},
    {.kind = Kind::WideMask},
    {.kind = Kind::LrtMask, .lrt = 0},
    {.kind = Kind::LrtMask, .lrt = 1},
    {.kind = Kind::LrtMask, .lrt = 2},
    {.kind = Kind::LrtMask, .lrt = 3},
    {.kind = Kind::LrtMask, .lrt = 4},
};

namespace {

constexpr const char* kClassName = "CDInOut";
// The last element index a line holds: old files, 248-line hardware, 47514 issue 1 on.
constexpr int kLastElementOld = 23;
constexpr int kLastElement248 = 25;
constexpr int kLastElement = CDInOut::kElements - 1;
constexpr unsigned kFullLineIssue = 1;

bool IsSeparator(QChar c) { return c == u',' || c == u'\n' || c == u'\r'; }

// "%llu": leading blanks, an optional sign (a minus wraps), the digits. A
// value beyond 64 bits is refused rather than wrapped, and so is an entry
// with more than blanks after its digits ("3.5", "3x"): it is not a whole
// number, and is not read as the digits before.
bool ScanUnsigned64(const QString& text, std::uint64_t& value) {
  qsizetype pos = 0;
  while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r'))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) negative = text[pos++] == u'-';
  const qsizetype first = pos;
  std::uint64_t number = 0;
  for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
    const unsigned digit = text[pos].unicode() - u'0';
    if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    number = number * 10 + digit;
  }
  if (pos == first) return false;
  while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r'))) ++pos;
  if (pos != text.size()) return false;
  value = negative ? std::uint64_t(0) - number : number;
  return true;
}

void ReportElement(const char* format, const QString& key, int element) {
  ShowDeveloperText(FormatText(QString::fromLatin1(format), {key, element}));
}

}  // namespace

// ---------------------------------------------------------------- text form

int CDInOut::Load(TextLineFile&) { return 1; }

int CDInOut::Save(TextLineFile& file) {
  QString text;
  text.reserve(96);
  for (const InOutElements::Element& element : InOutElements::kElements) {
    switch (element.kind) {
      case InOutElements::Kind::Text: text += this->*element.text; break;
      case InOutElements::Kind::Byte: text += QString::number(this->*element.byte); break;
      case InOutElements::Kind::Letter:
        text += QChar(static_cast<unsigned char>(this->*element.letter));
        break;
      case InOutElements::Kind::Mask: text += QString::number(this->*element.mask); break;
      case InOutElements::Kind::WideMask: text += QString::number(m_usedIGDelay); break;
      case InOutElements::Kind::LrtMask: text += QString::number(m_usedLRT[element.lrt]); break;
    }
    text += u',';
  }
  try {
    file.WriteString(text);
  } catch (const FileError&) {
    ReportFileException(kClassName, "Save");
    throw;  // the section's save must fail, so that the old file stays
  }
  return 0;
}

int CDInOut::LoadLine(const QString& line, bool lines248) {
  const QString key = KeyOf(line);
  const QString rest = line.mid(key.size()) + u'\n';
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  int last = lines248 ? kLastElement248 : kLastElementOld;
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kFullLineIssue)) last = kLastElement;

  int counter = 0;
  qsizetype pos = 0;
  QList<int> badPlaces;
  QStringList badTexts;
  while (counter <= last && pos < rest.size()) {
    qsizetype end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const QString text = rest.mid(pos, end - pos);
    // What follows the last comma is the line's end, not an element.
    if (end < rest.size() && rest[end] != u',' && text.trimmed().isEmpty()) break;
    pos = end + 1;

    const InOutElements::Element& element = InOutElements::kElements[counter];
    if (text.isEmpty() && element.emptyWarning) {
      ReportElement(element.emptyWarning, key, counter);
      ++counter;
      continue;
    }
    std::int64_t number = 0;
    std::uint64_t wide = 0;
    bool read = true;
    switch (element.kind) {
      case InOutElements::Kind::Text:
        this->*element.text = text;
        if (counter == 0 && !text.isEmpty()) m_required = 1;
        break;
      case InOutElements::Kind::Byte:
        read = ReadWholeEntry(text, 8, number);
        if (read) this->*element.byte = static_cast<std::uint8_t>(number);
        break;
      case InOutElements::Kind::Letter:
        read = !text.isEmpty();
        if (read) this->*element.letter = static_cast<char>(text[0].unicode() & 0xFF);
        break;
      case InOutElements::Kind::Mask:
      case InOutElements::Kind::LrtMask:
        read = ReadWholeEntry(text, 32, number);
        if (read) {
          std::uint32_t& mask =
              element.kind == InOutElements::Kind::Mask ? this->*element.mask : m_usedLRT[element.lrt];
          mask = static_cast<std::uint32_t>(number);
        }
        break;
      case InOutElements::Kind::WideMask:
        read = ScanUnsigned64(text, wide);
        if (read) m_usedIGDelay = wide;
        break;
    }
    if (!read) {
      // Each element has its place between the commas: one that cannot be
      // read keeps the value it held, and the others are read into theirs.
      ReportElement("Error converting input data during CDInOut::Load \n Input %s element %d", key, counter);
      badPlaces.append(counter + 1);
      badTexts.append(text.trimmed());
    }
    ++counter;
  }
  if (!badPlaces.isEmpty()) NoteUnreadEntries(line, key, badPlaces, badTexts);
  // The program writes every element of the line for the hardware and
  // firmware: a line that ends before the last is read in part.
  if (counter < last + 1) NoteShortLine(line, key);
  if (counter == last + 1) return 1;
  ReportElement("Incorrect number of source file elements \n for field %s Found %d Elements", key, counter);
  return 0;
}

// ---------------------------------------------------------------- checksum

// The checksum order is not the file order, and several fields count only
// when set: the order the configuration checksum has always had.
void CDInOut::CalculateCrc(std::uint8_t* crc) {
  AddStringToCrc(crc, m_name);
  AddByteToCrc(crc, &m_port);
  AddCharToCrc(crc, &m_type);
  AddByteToCrc(crc, &m_bit);
  AddByteToCrc(crc, &m_bitMask);
  AddStringToCrc(crc, m_termBlock);
  AddStringToCrc(crc, m_termNo);
  AddByteToCrc(crc, &m_inv);
  AddByteToCrc(crc, &m_udSet);
  AddByteToCrc(crc, &m_misc);
  AddCharToCrc(crc, &m_dfm);
  AddByteToCrc(crc, &m_dfmGroup);
  for (const std::uint32_t* mask :
       {&m_usedPhase, &m_usedUTC, &m_usedSDE, &m_usedPri, &m_usedHC, &m_usedCC, &m_usedAllRed})
    AddDWordToCrc(crc, mask);
  if (m_usedIGDelay != 0) {
    // Only the low half counts, once as it is and once shifted with its sign.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_usedIGDelay));
    const std::int32_t shifted = low >> 8;
    AddDWordToCrc(crc, &low);
    AddDWordToCrc(crc, &shifted);
  }
  AddDWordToCrc(crc, &m_usedUD);
  if (m_usedPhaseExt != 0) AddDWordToCrc(crc, &m_usedPhaseExt);
  for (const std::uint32_t& mask : m_usedLRT)
    if (mask != 0) AddDWordToCrc(crc, &mask);
  if (m_extTimeInc != 0) AddByteToCrc(crc, &m_extTimeInc);
  if (m_extTimeDec != 0) AddByteToCrc(crc, &m_extTimeDec);
  // A name implies the flag: only a line that says otherwise counts it.
  if (m_name.isEmpty() == (m_required != 0)) AddByteToCrc(crc, &m_required);
  if (m_backplane != 0) AddByteToCrc(crc, &m_backplane);
  if (m_cardType != 255) AddByteToCrc(crc, &m_cardType);
}

// ---------------------------------------------------------------- texts

bool CDInOut::SetName(const QString& name) {
  if (!IsStorableListItem(name)) return false;
  m_name = name;
  return true;
}

bool CDInOut::SetTermBlock(const QString& block) {
  if (!IsStorableListItem(block)) return false;
  m_termBlock = block;
  return true;
}

bool CDInOut::SetTermNo(const QString& numbers) {
  if (!IsStorableListItem(numbers)) return false;
  m_termNo = numbers;
  return true;
}

// ---------------------------------------------------------------- usage

std::uint32_t CDInOut::GetUsedLRT(int index) const { return GetElementAt(m_usedLRT, index); }

std::uint32_t* CDInOut::MaskOfKind(int kind) {
  return const_cast<std::uint32_t*>(static_cast<const CDInOut*>(this)->MaskOfKind(kind));
}

const std::uint32_t* CDInOut::MaskOfKind(int kind) const {
  switch (kind) {
    case 1:
    case 12: return &m_usedPhase;
    case 2: return &m_usedUTC;
    case 3: return &m_usedSDE;
    case 4: return &m_usedPri;
    case 5: return &m_usedHC;
    case 6: return &m_usedCC;
    case 7: return &m_usedAllRed;
    case 9: return &m_usedUD;
    case 11: return &m_usedPhaseExt;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: return &m_usedLRT[kind - 14];
    default: return nullptr;  // 8 is 64 bits wide; 10 is a flag; 13 has no mask
  }
}

void CDInOut::AddUsageBits(int kind, std::uint64_t bits) {
  if (kind == 8) {
    m_usedIGDelay |= bits;
  } else if (kind <= 12 && kind != 10) {
    if (std::uint32_t* mask = MaskOfKind(kind)) *mask |= static_cast<std::uint32_t>(bits);
  }
}

void CDInOut::RemoveUsageBits(int kind, std::uint64_t bits) {
  if (kind == 8) {
    m_usedIGDelay &= ~bits;
  } else if (kind <= 12 && kind != 10) {
    if (std::uint32_t* mask = MaskOfKind(kind)) *mask &= ~static_cast<std::uint32_t>(bits);
  }
}

void CDInOut::SetUsage(int kind, int n) {
  if (kind == 8) {
    m_usedIGDelay |= std::uint64_t(1) << (static_cast<unsigned>(n) % 64);
  } else if (kind == 10) {
    m_misc = 1;
  } else if (std::uint32_t* mask = MaskOfKind(kind)) {
    *mask |= std::uint32_t(1) << (static_cast<unsigned>(n) % 32);
  }
}

void CDInOut::ClearUsage(int kind, int n) {
  if (kind == 8) {
    m_usedIGDelay &= ~(std::uint64_t(1) << (static_cast<unsigned>(n) % 64));
  } else if (kind == 10) {
    m_misc = 0;
  } else if (std::uint32_t* mask = MaskOfKind(kind)) {
    *mask &= ~(std::uint32_t(1) << (static_cast<unsigned>(n) % 32));
  }
}

void CDInOut::ClearUsageKind(int kind) {
  if (kind == 8)
    m_usedIGDelay = 0;
  else if (std::uint32_t* mask = MaskOfKind(kind))
    *mask = 0;
}

void CDInOut::ClearAllUsage() {
  m_misc = 0;
  m_usedPhase = m_usedPhaseExt = m_usedUTC = m_usedSDE = m_usedPri = m_usedHC = m_usedCC = m_usedAllRed = 0;
  m_usedIGDelay = 0;
  m_usedUD = 0;
  m_usedLRT.fill(0);
}

bool CDInOut::IsUsedAs(int kind) const {
  if (kind == 1) return m_usedPhase != 0 || m_usedPhaseExt != 0;
  if (kind == 8) return m_usedIGDelay != 0;
  const std::uint32_t* mask = MaskOfKind(kind);
  return mask != nullptr && *mask != 0;
}

bool CDInOut::IsUsed() const {
  if (m_misc != 0 || m_usedIGDelay != 0) return true;
  for (std::uint32_t mask : {m_usedPhase, m_usedPhaseExt, m_usedUTC, m_usedSDE, m_usedPri, m_usedHC, m_usedCC,
                             m_usedAllRed, m_usedUD})
    if (mask != 0) return true;
  for (std::uint32_t mask : m_usedLRT)
    if (mask != 0) return true;
  return false;
}

void CDInOut::Clear() {
  m_termBlock.clear();
  m_termNo.clear();
  CopyUsageFrom(CDInOut());
}

void CDInOut::CopyUsageFrom(const CDInOut& other) {
  m_name = other.m_name;
  m_inv = other.m_inv;
  m_udSet = other.m_udSet;
  m_misc = other.m_misc;
  m_dfm = other.m_dfm;
  m_dfmGroup = other.m_dfmGroup;
  m_usedPhase = other.m_usedPhase;
  m_usedPhaseExt = other.m_usedPhaseExt;
  m_usedUTC = other.m_usedUTC;
  m_usedSDE = other.m_usedSDE;
  m_usedPri = other.m_usedPri;
  m_usedHC = other.m_usedHC;
  m_usedCC = other.m_usedCC;
  m_usedAllRed = other.m_usedAllRed;
  m_usedIGDelay = other.m_usedIGDelay;
  m_usedUD = other.m_usedUD;
  m_usedLRT = other.m_usedLRT;
  m_extTimeInc = other.m_extTimeInc;
  m_extTimeDec = other.m_extTimeDec;
  m_required = other.m_required;
  m_backplane = other.m_backplane;
}

// ---------------------------------------------------------------- phases

namespace {
// The position a mask of p + 1 low bits stands for; 32 (no position) for 0.
std::uint8_t PositionOf(std::uint32_t positionMask) {
  return positionMask == 0 ? 32 : static_cast<std::uint8_t>(std::bit_width(positionMask) - 1);
}
}  // namespace

void CDInOut::InsertPhaseBit(std::uint32_t positionMask) {
  const std::uint8_t position = PositionOf(positionMask);
  InsertMaskBit(&m_usedPhase, position);
  InsertMaskBit(&m_usedPhaseExt, position);
}

void CDInOut::RemovePhaseBit(std::uint32_t positionMask) {
  const std::uint8_t position = PositionOf(positionMask);
  if (position >= 32) return;
  RemoveMaskBit(&m_usedPhase, position);
  RemoveMaskBit(&m_usedPhaseExt, position);
}

bool CDInOut::CanBeBackplaneBased() const {
  if (IsUsedAs(2) || m_type == 'O' || IsUsedAs(9) || m_udSet != 0) return false;
  if (IsUsedAs(3)) {
    const CDSdeSa* sdeSa = CDSdeSa::GetPointer();
    if (!sdeSa || sdeSa->GetInternalSDE() == 0) return false;
  }
  return true;
}

std::vector<int> CDInOut::DfmFaults(const QString& dfm, int group) {
  constexpr int kDfmInvalid = 92530;         // "The DFM value for bit %d is invalid.\r\n"
  constexpr int kDfmGroupMissing = 92531;    // "You must specify a DFM Group for bit %d.\r\n"
  constexpr int kDfmGroupNotNeeded = 92532;  // "DFM required is NO, so No need for DFM Group for bit %d.\r\n"
  constexpr int kDfmGroupInvalid = 92533;    // "The DFM Group value for bit %d is invalid.\r\n"
  const QString letter = dfm.isEmpty() ? QStringLiteral("N") : dfm.toUpper();
  std::vector<int> faults;
  if (!QString::fromLatin1(kDfmLetters).contains(letter.at(0))) faults.push_back(kDfmInvalid);
  const bool noGroup = group == INT_MAX || kDfmGroupRange.IsNone(group);
  const bool monitored = letter != QLatin1String("N");
  if (monitored && noGroup) faults.push_back(kDfmGroupMissing);
  if (!monitored && !noGroup) faults.push_back(kDfmGroupNotNeeded);
  if (!noGroup && !kDfmGroupRange.Contains(group)) faults.push_back(kDfmGroupInvalid);
  return faults;
}

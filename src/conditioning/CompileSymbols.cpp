// The compiler's limits and the symbol tables of the configuration's own names.
#include <algorithm>

#include "conditioning/Compile.h"
#include "conditioning/ConditioningLanguage.h"
#include "conditioning/IndexedMnemonicTable.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr unsigned kKX512 = CDConfigGeneral::kPartKX512;
constexpr unsigned kKX513 = CDConfigGeneral::kPartKX513;
constexpr unsigned k47514 = CDConfigGeneral::kPart47514;

// "UTC data is required for compilation but currently no UTC data can be found. ..."
constexpr int kNoUtcData = 42200;

// Selectors of the I/O line suffixes.
constexpr std::int32_t kExtSelector = 248;
constexpr std::int32_t kUsedSelector = 151;
constexpr std::int32_t kFipSelector = 24;
constexpr std::int32_t kAdfSelector = 122;
constexpr std::int32_t kDfmSelector = 285;

// Control word w is read at byte 163 + w, the byte where the UTCAIN family of the operand table
// also starts; 215 and 608 are likewise the first bytes of OTUREP and SUTCCON.
constexpr std::uint16_t kUtcControlByte = 163;
constexpr std::uint16_t kUtcReplyByteIntegralOtu = 215;
constexpr std::uint16_t kUtcReplyByteOther = 608;

// Columns of the I/O symbol table.
enum Column { kName, kPrimed, kExt, kUsed, kFip, kAdf, kDfm };

// Names match ignoring case; the source is upper-cased character by
// character before it is compiled, and so are the keys.
QString Key(const QString& name) {
  // QChar::toUpper maps one character to one character, so a key keeps the length of its name;
  // QString::toUpper could lengthen it.
  QString key = name;
  for (QChar& c : key) c = c.toUpper();
  return key;
}

// A name holding "#" is known without its first character.
QString WithoutHashMark(QString name) {
  // The mark may stand anywhere, but it is the first character that goes. A name of "#" alone
  // becomes empty, so callers test for an empty name again afterwards.
  if (name.contains(u'#')) name.remove(0, 1);
  return name;
}

}  // namespace

CCCompile::CCCompile() : CCCompile(true) {}

// Sets the limits first and builds the tables after them, because BuildIoSymbols reads the m_bases
// that ChooseLimits fills. An early return leaves the limits chosen but the symbol tables unbuilt;
// with tellUser false it does so silently.
CCCompile::CCCompile(bool tellUser) {
  m_general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const CDUTCSignals* utcSignals = CDUTCSignals::GetPointer();
  const CDUTCGeneral* utcGeneral = CDUTCGeneral::GetPointer();
  // Runs before the null test below: without a general configuration each firmware test fails, and
  // the limits for the oldest firmware apply.
  ChooseLimits();

  if (!io || !site || !m_general) {
    if (tellUser)
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to one of the D objects  CCCompile::CCCompile"));
    return;
  }
  if (site->GetUTCReqd() != 0 && (!utcSignals || !utcGeneral)) {
    if (tellUser) ShowUserMessage(kNoUtcData);
    return;
  }
  BuildIoSymbols(*io, *site, utcSignals, utcGeneral);
  if (utcSignals && utcGeneral && (site->GetIntegOTUReqd() != 0 || site->GetSerialUTCReqd() != 0))
    BuildUtcSymbols(*site, *utcSignals, *utcGeneral);
}

CCCompile::~CCCompile() = default;

bool CCCompile::IsFirmwareAtLeast(unsigned part, unsigned issue) const {
  return IsConfiguredFirmwareAtLeast(m_general, static_cast<std::int32_t>(part),
                                     static_cast<std::int32_t>(issue));
}

// Each choice tests for a minimum part and issue, and some also need a controller family. Chained
// tests run from the newest firmware back, because a later issue also passes the tests for the
// earlier ones.
void CCCompile::ChooseLimits() {
  const bool vimbo = m_general && m_general->IsAnyVimbo();
  const bool pelko = m_general && m_general->IsAnyPelko();
  const bool kelmoElv = m_general && m_general->IsKelmoElv();

  const bool extendedTimers =
      (IsFirmwareAtLeast(kKX513, 12) && vimbo) || (IsFirmwareAtLeast(k47514, 5) && pelko);
  m_highestTimer = extendedTimers ? ConditioningLanguage::kHighestTimerExtended
                                  : ConditioningLanguage::kHighestTimerStandard;

  if (IsFirmwareAtLeast(k47514, 1))
    m_mnemonicsSearched = IndexedMnemonicTable::kSearchedAll;
  else if (IsFirmwareAtLeast(kKX513, 12) && (vimbo || kelmoElv))
    m_mnemonicsSearched = IndexedMnemonicTable::kSearchedKX513Issue12;
  else
    m_mnemonicsSearched = IndexedMnemonicTable::kSearchedOldFirmware;
  m_skipLaterDetectors = IsFirmwareAtLeast(k47514, 1) && !IsFirmwareAtLeast(k47514, 5);

  m_mostWords = IsFirmwareAtLeast(k47514, 5) ? kMostWordsExtended : kMostWordsStandard;
  m_warningWords = IsFirmwareAtLeast(k47514, 1) ? 0 : kWordsPerCycle;

  // Below KX513 issue 1 the bases are 142, 12, 24 and 575, the first bytes of the GPOUT, TIP, LIP
  // and USEDIO families. The operand table withdraws those families at that same issue, where the
  // bases move.
  if (IsFirmwareAtLeast(kKX513, 1))
    m_bases = {709, 645, 677, 773};
  else
    m_bases = {142, 12, 24, 575};
}

// The number of the first UTC control word with a bit of the line's name;
// -1 when none has.
int CCCompile::UtcControlWordOf(const QString& lineName, const CDUTCSignals* utcSignals,
                                const CDUTCGeneral* utcGeneral) const {
  // An empty name must be refused here, or it would equal the first unnamed control bit. Names are
  // compared with any "#" still in place, which is why BuildIoSymbols passes the line's raw name.
  if (!utcSignals || !utcGeneral || lineName.isEmpty()) return -1;
  const int words = std::min<int>(utcGeneral->m_controlWords, CDUTCSignals::kControlWords);
  for (int word = 0; word < words; ++word)
    for (int bit = 0; bit < CDUTCSignals::kBitsPerWord; ++bit)
      if (utcSignals->GetControlBitName(word, bit).compare(lineName, Qt::CaseInsensitive) == 0) return word;
  return -1;
}

void CCCompile::BuildIoSymbols(const CDInputsOutputs& io, const CDSiteData& site,
                               const CDUTCSignals* utcSignals, const CDUTCGeneral* utcGeneral) {
  // A negative count becomes 0; cast to size_t it would ask for a huge table.
  const int lines = std::clamp(io.GetNumIOLines(), 0, kMostIoLines);
  const bool freestandingOtu = site.GetFreestandingOTUReqd() != 0;
  const bool controlWordCodes = IsFirmwareAtLeast(kKX513, 1);
  const bool hasExt = IsFirmwareAtLeast(kKX512, 5);
  const bool hasUsed = IsFirmwareAtLeast(kKX512, 6);
  const bool hasFip = IsFirmwareAtLeast(kKX512, 1);
  const bool hasAdfDfm = IsFirmwareAtLeast(kKX513, 1);

  // Every entry starts empty; an empty name never matches.
  m_ioSymbols.assign(static_cast<std::size_t>(kIoColumns) * static_cast<std::size_t>(lines), IO_SYMBOL{});
  auto entry = [&](int column, int line) -> IO_SYMBOL& {
    return m_ioSymbols[static_cast<std::size_t>(column) * static_cast<std::size_t>(lines) +
                       static_cast<std::size_t>(line)];
  };

  for (int i = 0; i < lines; ++i) {
    const CDInOut* line = io.GetIOLine(i);
    // A line without a name, or on no hardware (port 255), has no operand.
    if (!line || line->GetName().isEmpty() || line->GetPort() == CDInputsOutputs::kNone) continue;
    const std::uint8_t port = line->GetPort();
    const std::uint8_t mask = line->GetBitMask();
    const bool input = line->IsType('I');
    const bool utcUsed = line->GetUsedUTC() != 0;
    const QString name = utcUsed ? WithoutHashMark(line->GetName()) : line->GetName();
    if (name.isEmpty()) continue;

    IO_SYMBOL& plain = entry(kName, i);
    IO_SYMBOL& primed = entry(kPrimed, i);
    const IO_SYMBOL primedInput{name + u'\'', -1, static_cast<std::uint16_t>(m_bases.primedInputByte + port),
                                mask};
    if (!utcUsed) {
      plain = {name, -1, static_cast<std::uint16_t>((input ? m_bases.inputByte : m_bases.outputByte) + port),
               mask};
      if (input) primed = primedInput;
    } else if (freestandingOtu) {
      // The bit travels through a free-standing OTU's line. Without one the
      // line holds no bit of its own: the name is left to the UTC table.
      if (!input) {
        plain = {name, -1, static_cast<std::uint16_t>(m_bases.outputByte + port), mask};
      } else {
        // From KX513 issue 1 an input reads its control word; a name that
        // matches no control bit has no word to read and is left out.
        const int word = controlWordCodes ? UtcControlWordOf(line->GetName(), utcSignals, utcGeneral) : port;
        // Before KX513 issue 1 the word is simply the port, so port 2 gives byte 163 + 2 = 165.
        if (word >= 0) plain = {name, -1, static_cast<std::uint16_t>(kUtcControlByte + word), mask};
        // The primed name needs only the port, so it exists even when no control word was found.
        primed = primedInput;
      }
    }

    // The suffixed names are entered for UTC lines too, even where the plain name stays empty.
    // Their selector tells them from plain symbols, which have -1, and except for _USED the number
    // held is the bare port.
    if (hasExt) entry(kExt, i) = {name + QStringLiteral("_EXT"), kExtSelector, port, mask};
    if (hasUsed)
      entry(kUsed, i) = {name + QStringLiteral("_USED"), kUsedSelector,
                         static_cast<std::uint16_t>(m_bases.usedIndex + port), mask};
    if (hasFip) entry(kFip, i) = {name + QStringLiteral("_FIP"), kFipSelector, port, mask};
    if (hasAdfDfm) {
      entry(kAdf, i) = {name + QStringLiteral("_ADF"), kAdfSelector, port, mask};
      entry(kDfm, i) = {name + QStringLiteral("_DFM"), kDfmSelector, port, mask};
    }
  }

  // Inserted from the last entry back, so that the first entry of a name wins.
  m_ioIndex.clear();
  // A later insert replaces the value of the same key, so the lowest entry wins: plain names
  // before primed ones, those before suffixed ones, then the lower line. A line really named A_EXT
  // thus hides the _EXT name of line A.
  for (int k = static_cast<int>(m_ioSymbols.size()) - 1; k >= 0; --k) {
    const QString& name = m_ioSymbols[static_cast<std::size_t>(k)].name;
    if (!name.isEmpty()) m_ioIndex.insert(Key(name), k);
  }
}

// Lists control bits before reply bits, so FindUtcSymbol prefers the control bit when both carry
// one name.
void CCCompile::BuildUtcSymbols(const CDSiteData& site, const CDUTCSignals& utcSignals,
                                const CDUTCGeneral& utcGeneral) {
  m_utcSymbols.clear();
  const int controlWords = std::min<int>(utcGeneral.m_controlWords, CDUTCSignals::kControlWords);
  const int replyWords = std::min<int>(utcGeneral.m_replyWords, CDUTCSignals::kReplyWords);
  for (int word = 0; word < controlWords; ++word)
    for (int bit = 0; bit < CDUTCSignals::kBitsPerWord; ++bit) {
      const QString name = utcSignals.GetControlBitName(word, bit);
      if (name.isEmpty()) continue;
      // Word 2, bit 3 becomes byte 165 with mask 8. The mark is dropped from control names only;
      // reply names are entered as they stand.
      m_utcSymbols.push_back({WithoutHashMark(name), static_cast<std::uint16_t>(kUtcControlByte + word),
                              static_cast<std::uint8_t>(1u << bit)});
    }
  const std::uint16_t replyBase = site.GetIntegOTUReqd() != 0 ? kUtcReplyByteIntegralOtu : kUtcReplyByteOther;
  for (int word = 0; word < replyWords; ++word)
    for (int bit = 0; bit < CDUTCSignals::kBitsPerWord; ++bit) {
      const QString name = utcSignals.GetReplyBitName(word, bit);
      if (name.isEmpty()) continue;
      m_utcSymbols.push_back(
          {name, static_cast<std::uint16_t>(replyBase + word), static_cast<std::uint8_t>(1u << bit)});
    }

  m_utcIndex.clear();
  // Entries beyond kUtcSearched stay in the table but cannot be found. Reply bits come last, so
  // they are the first to fall outside.
  const int searched = std::min(static_cast<int>(m_utcSymbols.size()), kUtcSearched);
  for (int k = searched - 1; k >= 0; --k) {
    const QString& name = m_utcSymbols[static_cast<std::size_t>(k)].name;
    if (!name.isEmpty()) m_utcIndex.insert(Key(name), k);
  }
}

// The pointer goes into m_ioSymbols and lasts until that table is rebuilt. After an early return
// of the constructor there are no symbols, and the answer is null.
const IO_SYMBOL* CCCompile::FindIoSymbol(const QString& name) const {
  const auto found = m_ioIndex.constFind(Key(name));
  return found == m_ioIndex.cend() ? nullptr : &m_ioSymbols[static_cast<std::size_t>(*found)];
}

const UTC_SYMBOL* CCCompile::FindUtcSymbol(const QString& name) const {
  const auto found = m_utcIndex.constFind(Key(name));
  return found == m_utcIndex.cend() ? nullptr : &m_utcSymbols[static_cast<std::size_t>(*found)];
}

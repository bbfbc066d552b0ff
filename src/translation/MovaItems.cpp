// The MOVA items of CTUtcMova: the addresses of the MOVA force and green
// confirm bits, the MOVA flags and the MOVA reporting settings.
#include <limits>

#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/MOVAData.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"
#include "translation/UtcMova.h"

namespace {

// "MOVA Stages", offered from complexity Medium on.
constexpr std::uint16_t kMovaStagesScreenId = 74;
constexpr int kNoIoData = 41546;  // "Error reading Input / Output data object "
// "Mnemonics could not be translated for %s. Please check that the Ext_idDursa.txt file exists ..."
constexpr int kMnemonicsNotTranslated = 42405;
constexpr int kMovaStagesScreen = 42301;  // "MOVA Stages"
// "%s - %s cannot be sent to the controller: it must be from %s to %s in steps of %s, its tenths %s."
constexpr int kDeactivateUnsendable = 93861;

// The force bits of MOVA are read through the extended identifiers, which
// the firmware keeps from this byte of its image on.
constexpr int kExtendedIdBase = 996;

// MOVA items exist from 47514 issue 1 with MOVA mode on.
bool MovaApplies() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  return general && site && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1) && site->GetMOVAMode();
}

std::uint8_t Flag(std::uint8_t value, int bit) { return static_cast<std::uint8_t>(value ? 1u << bit : 0u); }

// An optional sign and decimal digits, as "%d" reads them after its blanks.
bool ReadDecimal(QStringView text, qsizetype& at, int& value) {
  while (at < text.size() && text[at].isSpace()) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  const qsizetype start = at;
  long long number = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    number = number * 10 + (text[at].unicode() - u'0');
    if (number > std::numeric_limits<int>::max()) return false;
  }
  if (at == start) return false;
  value = static_cast<int>(negative ? -number : number);
  return true;
}

}  // namespace

bool CTUtcMova::ParseDeactivateTimer(const QString& text, int& whole, int& tenths) {
  qsizetype at = 0;
  if (!ReadDecimal(text, at, whole)) return false;
  if (at >= text.size() || text[at] != u'.') return false;
  ++at;
  return ReadDecimal(text, at, tenths);
}

WordArray& CTUtcMova::GetandSetMovaBits(unsigned itemId, int kind) {
  m_words.clear();
  if (!MovaApplies()) return m_words;
  const CDMOVAData* mova = CDMOVAData::GetPointer();
  if (!mova) {
    if (kind == 0) CTTranslate::ReportScreensNotVisited(itemId, {kMovaStagesScreenId});
    return m_words;
  }
  if (!CDInputsOutputs::GetPointer()) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    return m_words;
  }
  WordArray words(2 * CDMOVAData::kStages, 0);
  if (kind != 0 && kind != 1) {
    ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetMovaBits - Error Default switch case"));
    ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetMovaBits - Error Default switch case 2"));
    m_words = std::move(words);
    return m_words;
  }
  for (int i = 0; i < CDMOVAData::kStages; ++i) {
    const QString name = kind == 0 ? mova->GetFBit(i) : mova->GetGBit(i);
    int address = 0, mask = 0;
    if (name.isEmpty()) continue;
    if (name.contains(u'*')) {
      if (!CTInputOutput::GetSymbolAddress(name, address, mask)) continue;
    } else if (kind == 1) {
      if (!CCCompile::LookupOperand(name, &address, &mask)) continue;
    } else if (CCCompile::ReadExtendedId(name, &address, &mask)) {
      address += kExtendedIdBase;
    } else {
      CTTranslate::AddErrorText(
          StringTable::Instance().Format(kMnemonicsNotTranslated, {LoadText(kMovaStagesScreen)}));
      return m_words;
    }
    // The extended-identifier file gives masks and indexes as it likes: one
    // past 16 bits is an error line and a 0 pair, never its low bits.
    const std::optional<std::uint16_t> maskWord = ToWord(CTCommon::ItemRow(itemId, i), mask);
    const std::optional<std::uint16_t> addressWord = ToWord(CTCommon::ItemRow(itemId, i), address);
    if (!maskWord || !addressWord) continue;
    words[2 * std::size_t(i)] = *maskWord;
    words[2 * std::size_t(i) + 1] = *addressWord;
  }
  m_words = std::move(words);
  return m_words;
}

ByteArray& CTUtcMova::GetandSetMovaFlags(unsigned /*itemId*/) {
  m_bytes.clear();
  if (!MovaApplies()) return m_bytes;
  const CDMOVAData* m = CDMOVAData::GetPointer();
  if (!m) return m_bytes;
  m_bytes = {
      static_cast<std::uint8_t>(Flag(m->m_noLampG1, 0) | Flag(m->m_manSelG1, 2) | Flag(m->m_manOpG1, 3) |
                                Flag(m->m_notNormalG1, 5) | Flag(m->m_remoteReconnectG1, 6)),
      static_cast<std::uint8_t>(Flag(m->m_noLampRR, 0) | Flag(m->m_manSelRR, 2) | Flag(m->m_manOpRR, 3) |
                                Flag(m->m_notNormalRR, 5) | Flag(m->m_remoteReconnectRR, 6)),
  };
  return m_bytes;
}

ByteArray& CTUtcMova::GetandSetMovaReporting(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!MovaApplies()) return m_bytes;
  const CDMOVAData* mova = CDMOVAData::GetPointer();
  if (!mova) return m_bytes;
  std::uint8_t value = 0;
  switch (kind) {
    // A value the screen never stores (only from a hand-edited file) is an
    // error line and sends nothing of its own.
    case 0:
      if (CTCommon::SendableIn(GetItemIdDescription(itemId), mova->m_movaCompatMode,
                               CDMOVAData::kCompatModeRange))
        value = mova->m_movaCompatMode;
      break;
    case 1:
      if (CTCommon::SendableIn(GetItemIdDescription(itemId), mova->m_movaCtrlTimer,
                               CDMOVAData::kCtrlTimerRange))
        value = mova->m_movaCtrlTimer;
      break;
    case 2: {
      const QString text = mova->GetMovaDeactTimer();
      int whole = 0, tenths = 0;
      if (!ParseDeactivateTimer(text, whole, tenths)) {
        ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetMovaReporting - Float not parsed correctly"));
      } else if (const std::optional<std::uint8_t> byte = CDMOVAData::DeactTimerByte(whole, tenths);
                 byte && !text.trimmed().startsWith(u'-')) {
        value = *byte;
      } else {
        // What the MOVA Stages screen refuses is never sent: tenths of .8
        // would carry into the seconds ("2.8" would be sent as 3.0), seconds
        // beyond the five bits would wrap ("40.0" would be sent as 8.0).
        constexpr ValueRange range = CDMOVAData::kDeactTimerRange;
        CTTranslate::AddErrorText(StringTable::Instance().Format(
            kDeactivateUnsendable,
            {GetItemIdDescription(itemId), text, CDMOVAData::DeactTimerText(range.low),
             CDMOVAData::DeactTimerText(range.high), CDMOVAData::DeactTimerText(range.step),
             CDMOVAData::DeactTimerTenthsText()}));
      }
      break;
    }
    case 3: value = mova->m_movaRelTimer; break;
    default:
      ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetMovaReporting - Error Default switch case"));
      break;
  }
  m_bytes = {value};
  return m_bytes;
}

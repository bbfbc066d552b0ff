// The integral OTU of CTUtcMova: its configuration block (item 768) and the
// "[IntOut]" section of the emulator I/O file.
#include <span>

#include "datamodel/SiteData.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/Translate.h"
#include "translation/UtcMova.h"

namespace {

// "The integral OTU address %d is above 14, so the OTU configuration has no entry for it."
constexpr int kOtuAddressTooHigh = 92821;

// The words the emulator shows of each kind.
constexpr int kIntOutWords = 4;

struct Run {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t value;
};

// The fixed content of the block; bytes not listed are 0. The address (byte
// 31), the word counts of the address (34 + A, 49 + A), the reply bits in
// use (65-96) and the checksum (1096-1099) are written over it.
constexpr Run kOtuBlock[] = {
    {0, 0, 1},       {32, 32, 1},     {34, 48, 2},     {49, 63, 4},      {64, 64, 6},      {213, 224, 255},
    {237, 242, 5},   {243, 248, 6},   {249, 262, 255}, {263, 263, 0xAA}, {264, 264, 0x55}, {265, 265, 0xA5},
    {269, 292, 255}, {317, 364, 255}, {586, 586, 4},   {588, 588, 12},   {590, 590, 1},    {591, 626, 255},
    {627, 627, 1},   {628, 628, 64},  {629, 700, 255}, {722, 819, 255},  {820, 827, 30},   {828, 835, 9},
    {836, 844, 255}, {845, 852, 3},   {853, 860, 100}, {861, 861, 2},    {862, 862, 90},   {863, 863, 8},
    {864, 864, 70},  {913, 936, 41},  {937, 960, 204}, {961, 961, 1},
};

constexpr std::size_t kAddressByte = 31;
constexpr std::size_t kControlWordsTable = 34;
constexpr std::size_t kReplyWordsTable = 49;
constexpr int kHighestAddress = 14;
constexpr std::size_t kReplyBitsInUse = 65;
constexpr std::size_t kChecksumByte = 1096;
constexpr std::uint8_t kNamedReplyBit = 0;
constexpr std::uint8_t kUnnamedReplyBit = 255;

// The image checksum (seed 0, final form) of everything before the last
// four bytes, stored there low half first, each half little-endian.
void SetChecksumBytes(ByteArray& block) {
  const std::uint32_t sum =
      CIPromImage::Checksum(std::span<const std::uint8_t>(block.data(), kChecksumByte), 0, true);
  for (std::size_t i = 0; i < 4; ++i) block[kChecksumByte + i] = static_cast<std::uint8_t>(sum >> (8 * i));
}

// One emulator line: the label, then each name quoted and followed by a comma.
QString IntOutLine(const CDUTCSignals& utcSignals, bool control, int word) {
  QString line = QStringLiteral("\nIntOTU : ");
  for (int b = 0; b < CDUTCSignals::kBitsPerWord; ++b)
    line += u'"' + (control ? utcSignals.GetControlBitName(word, b) : utcSignals.GetReplyBitName(word, b)) +
            QStringLiteral("\",");
  return line;
}

}  // namespace

ByteArray& CTUtcMova::GetandSetIntegOTUConfig(unsigned itemId) {
  m_bytes.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site || !site->GetIntegOTUReqd()) return m_bytes;
  const CDUTCGeneral* general = UtcGeneralOrWarn(itemId);
  const CDUTCSignals* utcSignals = general ? UtcSignalsOrWarn(itemId) : nullptr;
  if (!utcSignals) return m_bytes;

  ByteArray block(kOtuBlockSize, 0);
  for (const Run& run : kOtuBlock)
    for (std::size_t i = run.first; i <= run.last; ++i) block[i] = run.value;
  const std::uint8_t address = general->GetAddress();
  block[kAddressByte] = address;
  // An address past the tables (only from a hand-edited file) would
  // overwrite the next table: it is reported instead.
  if (address <= kHighestAddress) {
    // A count the integral OTU does not take is an error line and leaves its table's byte as it is.
    CheckWordCounts(itemId, *general);
    if (CDUTCGeneral::SiteControlWordsRange().Contains(general->m_controlWords))
      block[kControlWordsTable + address] = general->m_controlWords;
    if (CDUTCGeneral::SiteReplyWordsRange().Contains(general->m_replyWords))
      block[kReplyWordsTable + address] = general->m_replyWords;
  } else {
    CTTranslate::AddErrorText(StringTable::Instance().Format(kOtuAddressTooHigh, {int(address)}));
  }
  for (int w = 0; w < kIntOutWords; ++w)
    for (int b = 0; b < CDUTCSignals::kBitsPerWord; ++b)
      block[kReplyBitsInUse + std::size_t(w * CDUTCSignals::kBitsPerWord + b)] =
          utcSignals->GetReplyBitName(w, b).isEmpty() ? kUnnamedReplyBit : kNamedReplyBit;
  SetChecksumBytes(block);
  m_bytes = std::move(block);
  return m_bytes;
}

QString CTUtcMova::GetSimulatorIntOutText() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site || (!site->GetIntegOTUReqd() && !site->GetSerialUTCReqd())) return {};
  QString text = QStringLiteral("\n[IntOut]");
  if (const CDUTCSignals* utcSignals = CDUTCSignals::GetPointer()) {
    for (int w = 0; w < kIntOutWords; ++w) text += IntOutLine(*utcSignals, true, w);
    for (int w = 0; w < kIntOutWords; ++w) text += IntOutLine(*utcSignals, false, w);
  }
  return text;
}

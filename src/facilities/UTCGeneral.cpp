/*
 * Holds one record of UTC settings as plain members and carries it between the text section, the
 * checksum and the site's limits. A table of keys and member pointers drives the byte values: the
 * constructor turns it into the lookup Load uses, while Save and CalculateCrc walk it in order and
 * then add the two times and the input name. The word-count ranges come from three site data flags
 * read afresh at each call, so a stored count can fall outside its range when a flag changes.
 */
#include "facilities/UTCGeneral.h"

#include <utility>

#include "datamodel/SiteData.h"
#include "datamodel/UnreadLines.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[UTCGeneral]");
const QString kSyncTimeKey = QStringLiteral("Sync Time:");
const QString kSyncConfirmTimeKey = QStringLiteral("Sync Confirm Time:");
const QString kRtcInputKey = QStringLiteral("RTC input name:");
constexpr int kUnmatchedLineText =
    42049;  // "Load failed to find match for (or failed to load) the following: "

// The pointer to member names a field without an object, so one constant table serves the
// constructor, Save and CalculateCrc; ->* applies it to this.
struct ByteField {
  const char* key;
  std::uint8_t CDUTCGeneral::*member;
};

// In file and checksum order.
const ByteField kByteFields[] = {
    {"Type:", &CDUTCGeneral::m_type},
    {"Control:", &CDUTCGeneral::m_controlWords},
    {"Reply:", &CDUTCGeneral::m_replyWords},
    {"Address:", &CDUTCGeneral::m_address},
    {"Tc:", &CDUTCGeneral::m_tc},
    {"Priority:", &CDUTCGeneral::m_priority},
    {"Sync Day:", &CDUTCGeneral::m_syncDay},
    {"Sync Confirm Day:", &CDUTCGeneral::m_syncConfirmDay},
};

// A time keeps everything after the key's colon, so its own colons survive.
bool LoadTime(const QString& line, const QString& key, QString& time) {
  if (!line.contains(key)) return false;
  // Cuts at the first colon, which ends the key: "Sync Time:07:30:00" gives "07:30:00". The text
  // is stored as found, with no check of its format or range.
  time = line.mid(line.indexOf(u':') + 1);
  return true;
}

// This section names its class before the text, as it always has.
void ReportUnmatched(const QString& line) {
  // While a log is active the line is recorded there and no message is shown.
  if (UnreadLineLog* log = UnreadLineLog::Active()) {
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
    return;
  }
  ShowComposedMessage(kUnmatchedLineText, QLatin1String(CDUTCGeneral::kClassName) + QStringLiteral("::") +
                                              LoadText(kUnmatchedLineText) + line);
}

}  // namespace

const QString CDUTCGeneral::kMidnight = QStringLiteral("00:00:00");

CDUTCGeneral::CDUTCGeneral() {
  // The maps hold the addresses of this object's own members, so a line loaded through them writes
  // straight into the object.
  for (const ByteField& field : kByteFields)
    m_byteFields.insert(QLatin1String(field.key), &(this->*field.member));
  m_textFields.insert(kRtcInputKey, &m_rtcInputName);
}

QString CDUTCGeneral::GetSectionHeader() { return kHeader; }

ValueRange CDUTCGeneral::ControlWordsRange(bool integralOtu, bool serialUtc, bool freestandingOtu) {
  // The integral OTU is tested first and wins over the other two flags, whatever they hold.
  if (integralOtu) return {0, 3};
  if (serialUtc && !freestandingOtu) return {0, 4};
  return {0, 2};
}

ValueRange CDUTCGeneral::ReplyWordsRange(bool integralOtu, bool serialUtc, bool freestandingOtu) {
  if (integralOtu) return {0, 14};
  if (serialUtc && !freestandingOtu) return {0, 4};
  return {0, 2};
}

namespace {

struct UtcKind {
  bool integralOtu = false;
  bool serialUtc = false;
  bool freestandingOtu = false;
};

UtcKind SiteUtcKind() {
  const CDSiteData* site = CDSiteData::GetPointer();
  // Without site data all three flags stay false, which leads to the 0 to 2 ranges.
  if (!site) return {};
  return {site->GetIntegOTUReqd() != 0, site->GetSerialUTCReqd() != 0, site->GetFreestandingOTUReqd() != 0};
}

}  // namespace

ValueRange CDUTCGeneral::SiteControlWordsRange() {
  const UtcKind kind = SiteUtcKind();
  return ControlWordsRange(kind.integralOtu, kind.serialUtc, kind.freestandingOtu);
}

ValueRange CDUTCGeneral::SiteReplyWordsRange() {
  const UtcKind kind = SiteUtcKind();
  return ReplyWordsRange(kind.integralOtu, kind.serialUtc, kind.freestandingOtu);
}

int CDUTCGeneral::ControlWordsInUse() const {
  // A count out of range counts as none and is not cut to the limit: 7 stored where the most is 4
  // gives 0 here, whereas FitWordCountsToSite would make it 4.
  return SiteControlWordsRange().Contains(m_controlWords) ? m_controlWords : 0;
}

int CDUTCGeneral::ReplyWordsInUse() const {
  return SiteReplyWordsRange().Contains(m_replyWords) ? m_replyWords : 0;
}

bool CDUTCGeneral::FitWordCountsToSite() {
  bool changed = false;
  // Both ranges are worked out before either count changes. Only the upper end needs a test, as
  // each range starts at 0 and the counts are unsigned.
  for (auto [count, range] :
       {std::pair{&m_controlWords, SiteControlWordsRange()}, std::pair{&m_replyWords, SiteReplyWordsRange()}})
    if (*count > range.high) {
      *count = static_cast<std::uint8_t>(range.high);
      changed = true;
    }
  return changed;
}

void CDUTCGeneral::CalculateCrc(std::uint8_t* crc) {
  for (const ByteField& field : kByteFields) AddByteToCrc(crc, &(this->*field.member));
  AddStringToCrc(crc, m_syncTime);
  AddStringToCrc(crc, m_syncConfirmTime);
  AddStringToCrc(crc, m_rtcInputName);
}

int CDUTCGeneral::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        if (LoadByteField(line, m_byteFields) || LoadTime(line, kSyncTimeKey, m_syncTime) ||
            LoadTime(line, kSyncConfirmTimeKey, m_syncConfirmTime) || LoadStringField(line, m_textFields))
          return true;
        ReportUnmatched(line);
        // An unmatched line also returns true because it has just been reported here.
        return true;
      },
      UnmatchedLine::Ignore);
}

int CDUTCGeneral::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (const ByteField& field : kByteFields)
      WriteNumberField(out, QLatin1String(field.key), this->*field.member);
    WriteStringField(out, kSyncTimeKey, m_syncTime);
    WriteStringField(out, kSyncConfirmTimeKey, m_syncConfirmTime);
    WriteStringField(out, kRtcInputKey, m_rtcInputName);
  });
}

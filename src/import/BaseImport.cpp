#include "import/BaseImport.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <optional>

#include "datamodel/ImportErrors.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "import/ImportRanges.h"

namespace {

// A header count is read as a whole number of any size ("-5" too, which is
// no count: "-0" is no whole number): its range is checked once the whole
// header is read, against the structure's limits.
constexpr ValueRange kCountSpellings{0, LLONG_MAX / 2};

const QString kLineEnd = QStringLiteral("\r\n");
const QString kEndOfObject = QStringLiteral("**EOO");
// The marker with a blank after its stars: shown as it was, no longer the marker.
const QString kBrokenEndOfObject = QStringLiteral("** EOO");

// The progress window of a run: range and step of the import's bar.
constexpr int kProgressUpper = 100;
constexpr int kProgressStep = 10;

std::function<QDateTime()>& Clock() {
  static std::function<QDateTime()> clock;
  return clock;
}

std::function<qint64()>& WorkClock() {
  static std::function<qint64()> clock;
  return clock;
}

qint64 WorkMs() {
  if (WorkClock()) return WorkClock()();
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return timer.elapsed();
}

// White space as the C library's isspace sees it in the "C" locale.
bool IsCSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

QString TrimmedLeft(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  return text.mid(i);
}

int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int value = -1;
  if (u >= u'0' && u <= u'9')
    value = u - u'0';
  else if (u >= u'a' && u <= u'f')
    value = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    value = u - u'A' + 10;
  return value < base ? value : -1;
}

// Reads an integer as "%d" (base 10) or "%x" (base 16) reads it: white
// space, a sign, for base 16 a "0x" before a digit, then digits up to the
// first character that cannot continue the number. Nothing when no digit is
// there, or when the number needs more than 32 bits ("%x" takes up to
// 0xFFFFFFFF, which the int holds as it would in the system's memory).
std::optional<int> ScanInteger(QStringView text, int base) {
  qsizetype i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (base == 16 && i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
      DigitValue(text[i + 2], 16) >= 0)
    i += 2;
  const long long limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
  long long magnitude = 0;
  qsizetype digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const int d = DigitValue(text[i], base);
    if (d < 0) break;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

bool IsUnset(const QString& text) { return text.contains(u'.') || text.contains(u'@'); }

}  // namespace

CBaseImport::CBaseImport() = default;
CBaseImport::~CBaseImport() = default;

// ---------------------------------------------------------------- parsers

std::uint8_t CBaseImport::ParseByte(const QString& field) {
  const QString text = TrimmedLeft(field);
  if (text.isEmpty() || IsUnset(text)) return 0;
  const std::optional<int> value = ScanInteger(text, 10);
  return value ? static_cast<std::uint8_t>(*value & 0xFF) : 0;
}

std::uint8_t CBaseImport::LetterToIndex(const QString& field) {
  const QString text = TrimmedLeft(field);
  if (text.isEmpty() || IsUnset(text)) return kNoIndex;
  return static_cast<std::uint8_t>((text[0].unicode() - u'A') & 0xFF);
}

int CBaseImport::ParseInt(const QString& field, int start, int kind) {
  const QString text = TrimmedLeft(field);
  if (start < 0 || text.size() <= start) return kNoNumber;
  if (kind != kDecimal && kind != kHexadecimal) return kNoNumber;
  const std::optional<int> value = ScanInteger(QStringView(text).mid(start), kind == kDecimal ? 10 : 16);
  return value ? *value : kNoNumber;
}

int CBaseImport::HexDigitFromRight(const QString& field, int n) {
  const QString text = field.trimmed();
  if (n < 1 || n >= text.size()) return kNoIndex;
  const int digit = DigitValue(text[text.size() - n], 16);
  return digit >= 0 ? digit : kNoIndex;
}

QString CBaseImport::LargeNumberText(const QString& field) {
  qsizetype start = 0;
  while (start < field.size() && IsCSpace(field[start])) ++start;
  qsizetype end = start;
  if (end < field.size() && (field[end] == u'+' || field[end] == u'-')) ++end;
  const qsizetype digits = end;
  while (end < field.size() && DigitValue(field[end], 10) >= 0) ++end;
  if (end == digits) return {};
  const std::optional<int> value = ScanInteger(QStringView(field).mid(start), 10);
  if (value && *value != kNoNumber) return {};
  return field.mid(start, end - start);
}

// ---------------------------------------------------------------- progress

void CBaseImport::OpenProgress(int captionId) {
  m_pProgress = UiServices::Get().OpenProgress(LoadText(captionId));
  if (!m_pProgress) return;
  m_pProgress->SetRange(0, kProgressUpper);
  m_pProgress->SetStep(kProgressStep);
  m_nShownPercent = 0;
  m_nLastPumpMs = WorkMs();
}

void CBaseImport::CloseProgress() { m_pProgress.reset(); }

int CBaseImport::PumpProgress() {
  if (!m_pProgress) return 0;
  const qint64 now = WorkMs();
  if (now - m_nLastPumpMs < kPumpIntervalMs) return 0;
  m_nLastPumpMs = now;
  UiServices::Get().ProcessEvents();
  return m_pProgress->IsCancelled() ? 1 : 0;
}

int CBaseImport::StepProgress(int /*screen*/) {
  if (!m_pProgress) return 0;
  return m_pProgress->IsCancelled() ? 1 : 0;
}

int CBaseImport::StepFileProgress(std::uint64_t length, std::uint64_t position) {
  if (!m_pProgress) return 0;
  if (m_pProgress->IsCancelled()) return 1;
  ShowFileShare(length, position);
  return 0;
}

void CBaseImport::ShowFileShare(std::uint64_t length, std::uint64_t position) {
  if (!m_pProgress) return;
  // An empty file is read as soon as it is opened.
  const std::uint64_t percent =
      length == 0 ? kProgressUpper
                  : static_cast<std::uint64_t>(static_cast<long double>(std::min(position, length)) *
                                               kProgressUpper / static_cast<long double>(length));
  if (percent <= m_nShownPercent) return;
  m_nShownPercent = percent;
  // Moving the bar lets pending events run: a click on Cancel counts from here on.
  m_pProgress->SetPos(static_cast<int>(percent));
}

// ---------------------------------------------------------------- report

QString CBaseImport::ReportLine(int id, const FormatArgs& args) {
  QString line = StringTable::Instance().Format(id, args);
  line.replace(kEndOfObject, kBrokenEndOfObject);
  return line;
}

bool CBaseImport::IsFileMessage(int id) {
  return id == kImportNoConditioningFile || id == kImportFileCut || id == kImportLinsigFileCut;
}

void CBaseImport::AddError(int id, const QString& a, const QString& b, const QString& c) {
  // A line met by both passes over a file is reported once.
  AddErrorWith(id, {a, b, c});
}

void CBaseImport::AddErrorWith(int id, const FormatArgs& args) {
  m_errors.Add(id, ReportLine(id, args), IsFileMessage(id));
}

void CBaseImport::AddWarning(int id, const QString& a, const QString& b, const QString& c) {
  AddWarningWith(id, {a, b, c});
}

void CBaseImport::AddWarningWith(int id, const FormatArgs& args) {
  m_warnings.Add(id, ReportLine(id, args), IsFileMessage(id));
}

std::uint8_t CBaseImport::CheckforanyErrors() {
  const QString blank = kLineEnd + kLineEnd;
  QString report = m_strHeader + blank;
  std::uint8_t result = kClean;
  if (!m_errors.IsEmpty()) {
    report += LoadText(kImportErrorsDetected) + blank + m_errors.Text();
    if (!m_warnings.IsEmpty())
      report += kLineEnd + LoadText(kImportWarningsGenerated) + blank + m_warnings.Text();
    result = kErrors;
  } else if (!m_warnings.IsEmpty()) {
    report += LoadText(kImportWarningsGenerated) + blank + m_warnings.Text();
    result = kWarningsOnly;
  } else {
    report += LoadText(kImportSuccessful);
  }

  CDImportErrors* stored = CDImportErrors::GetPointer();
  if (!stored) stored = CDImportErrors::GetInstance();
  if (stored)
    stored->SetText(report);
  else
    ShowDeveloperText(
        QStringLiteral("No Import error data object available in CPimImport::CheckforanyErrors"));
  return result;
}

// ---------------------------------------------------------------- header time

void CBaseImport::SetClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

QDateTime CBaseImport::Now() { return Clock() ? Clock()() : QDateTime::currentDateTime(); }

void CBaseImport::SetWorkClock(std::function<qint64()> clock) { WorkClock() = std::move(clock); }

QString CBaseImport::TimeText(const QDateTime& when) {
  QString text = LoadText(kImportTimeFormat);
  text.replace(QStringLiteral("%X"), when.time().toString(QStringLiteral("HH:mm:ss")));
  return text;
}

QString CBaseImport::DateText(const QDateTime& when) {
  // Day first whatever the machine's locale, with the month in words as the
  // long date of the system's English has it: "5 March 2026".
  QString text = LoadText(kImportDateFormat);
  const QString date = QLocale::c().toString(when.date(), QStringLiteral("d MMMM yyyy"));
  text.replace(QStringLiteral("%#x"), date);
  text.replace(QStringLiteral("%x"), date);
  return text;
}

// ---------------------------------------------------------------- structure

bool CBaseImport::ReadCount(const QString& value, bool dotsPad, long long& number, bool& whole) {
  const ImportRanges::NumberText text =
      ImportRanges::ReadNumberText(ImportRanges::Number(kCountSpellings), value,
                                   dotsPad ? ImportRanges::Padding::kDots : ImportRanges::Padding::kNone);
  number = 0;
  whole = false;
  if (text.form == ImportRanges::NumberForm::kNotSet) return false;
  if (text.form != ImportRanges::NumberForm::kWhole) return true;
  whole = true;
  number = text.number;
  return true;
}

CBaseImport::BadCount CBaseImport::FindBadCount() const {
  if (m_nRealPhases < 1 || m_nRealPhases > CDPhases::MaxPhases) return kBadRealPhases;
  if (m_nDummyPhases < 0 || m_nDummyPhases > CDPhases::MaxPhases - m_nRealPhases) return kBadDummyPhases;
  if (m_nStages < 1 || m_nStages > CDStages::MaxStages) return kBadStages;
  if (m_nStreams < 1 || m_nStreams > CDStreams::MaxStreams) return kBadStreams;
  return kCountsInRange;
}

QString CBaseImport::BadCountValue(BadCount which) const {
  switch (which) {
    case kBadRealPhases: return QString::number(m_nRealPhases);
    case kBadDummyPhases: return QString::number(m_nDummyPhases);
    case kBadStages: return QString::number(m_nStages);
    case kBadStreams: return QString::number(m_nStreams);
    default: return {};
  }
}

QString CBaseImport::BadCountRange(BadCount which) const {
  int upper = 0;
  int lower = 1;
  switch (which) {
    case kBadRealPhases: upper = CDPhases::MaxPhases; break;
    case kBadDummyPhases:
      lower = 0;
      upper = CDPhases::MaxPhases - std::clamp<int>(m_nRealPhases, 0, CDPhases::MaxPhases);
      break;
    case kBadStages: upper = CDStages::MaxStages; break;
    case kBadStreams: upper = CDStreams::MaxStreams; break;
    default: return {};
  }
  return QStringLiteral("%1 to %2").arg(lower).arg(upper);
}

bool CBaseImport::BuildJunctionStructure() {
  // The lists hold 32 phases, 32 stages and 8 streams: a file that declares
  // more (or a negative count) gets no structure at all rather than one
  // that differs from what it says.
  if (FindBadCount() != kCountsInRange) return false;
  m_nTotalPhases = m_nRealPhases + m_nDummyPhases;

  for (int i = 0; i < m_nRealPhases; ++i)
    if (!StructureChanger::AppendRealPhase(true)) return false;
  for (int i = 0; i < m_nDummyPhases; ++i)
    if (!StructureChanger::AppendDummyPhase(true)) return false;
  for (int i = 0; i < m_nStages; ++i)
    if (!StructureChanger::AppendStage(true)) return false;
  for (int i = 0; i < m_nStreams; ++i)
    if (!StructureChanger::AppendStream(true)) return false;

  m_pPhases = CDPhases::GetPointer();
  m_pStages = CDStages::GetPointer();
  m_pStreams = CDStreams::GetPointer();
  m_pSiteData = CDSiteData::GetInstance();
  // The imported configuration is a UK one.
  if (m_pSiteData) m_pSiteData->SetExportConfigQuiet(0);
  return m_pPhases && m_pStages && m_pStreams && m_pSiteData;
}

// ---------------------------------------------------------------- screen mask

std::uint32_t CBaseImport::ScreenFeatureMask() const {
  std::uint32_t mask = 0x1;
  const CDSiteData* site = m_pSiteData;
  if (!site) return mask;
  const auto bit = [&mask](int n, bool on) {
    if (on) mask |= 1u << n;
  };
  bit(1, site->GetLinkedFTReqd() == 0);
  bit(2, site->GetCLFReqd() != 0);
  bit(3, site->GetNBTCLFReqd() != 0);
  bit(4, site->GetMTCReqd() != 0);
  bit(5, site->GetUTCReqd() != 0);
  bit(6, site->GetLinkedFTReqd() != 0);
  bit(7, site->GetRLMReqd() != 0);
  bit(8, site->GetIntegLMUReqd() != 0);
  bit(9, site->GetExtendAllRedReqd() != 0);
  bit(10, site->GetBPReqd() != 0);
  bit(11, site->GetEVReqd() != 0);
  bit(12, site->IsSdeSaReqd(0) != 0);
  bit(13, site->GetHCReqd() != 0);
  bit(14, site->GetMCReqd() != 0);
  bit(15, site->GetMSOReqd() != 0);
  bit(16, site->GetExportConfig() != 0);
  return mask;
}

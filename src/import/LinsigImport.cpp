#include "import/LinsigImport.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

CILinsigImport* g_linsigImport = nullptr;

// Bytes taken from the file at a time.
constexpr unsigned kReadChunk = 4096;

const QString kEndOfDataMark = QStringLiteral("EOF\r");
// The end-of-data line as a hand-kept file may pad it: "EOF" and nothing but
// white space around it. No record reads so (group "E" takes a phase number).
const QString kEndOfDataLine = QStringLiteral("EOF");
const QString kNoUnknownGroup = QStringLiteral("None");

// The header records, by what their record number holds.
const QString kPhaseCountRecord = QStringLiteral("004");
const QString kStreamCountRecord = QStringLiteral("002");
const QString kStageCountRecord = QStringLiteral("003");
const QString kDescriptionRecord = QStringLiteral("001");

// Record numbers of groups H and K: two digits of the first phase or
// stage, two of the second.
constexpr qsizetype kPairDigits = 2;
constexpr qsizetype kShortestPair = 4;

// The kinds of J record: the last digit of the record number.
enum DelayKind { kFromStage = 1, kToStage = 2, kDelayedPhase = 3, kDelay = 4 };
constexpr int kFirstDelayRow = 1;
constexpr int kLastDelayRow = static_cast<int>(CDPhaseDelays::kRows);

// "%s to %s, the minimum green handset limits of phase %s"
constexpr int kMinGreenLimitsText = 93130;
// "Unable to import for Linsig item [%s]  data [%s]: the value is not written as a plain number and reads as
// %s, which is outside %s, so the value held was kept"
constexpr int kLinsigLeadingNumberOutside = 93741;
// "Linsig item [%s]  data [%s]: the value is not written as a plain number and reads as 0, and a zero
// intergreen is not stored, so the intergreen kept is %s"
constexpr int kLinsigZeroIntergreenKept = 93743;

// White space as the C library's isspace sees it.
bool IsCSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

QString TrimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsCSpace(text[end - 1])) --end;
  return text.left(end);
}

QString Trimmed(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && IsCSpace(text[start])) ++start;
  return TrimmedRight(text.mid(start));
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A record number as the export writes it: decimal digits alone, zero-padded
// ("001" is 1). A sign, a fraction or any other character makes no record
// number: -1.
int RecordIndex(const QString& digits) {
  if (digits.isEmpty()) return -1;
  long long number = 0;
  for (const QChar c : digits) {
    if (!IsAsciiDigit(c)) return -1;
    // Digits past any table read as a number past it.
    if (number < 1000000) number = number * 10 + (c.unicode() - u'0');
  }
  return static_cast<int>(number);
}

// A record number of one or two digits where the group names a pair of
// two digits each: the first of the pair alone.
bool NamesOneOfAPair(const QString& record) {
  return !record.isEmpty() && record.size() <= kPairDigits && RecordIndex(record) >= 0;
}

}  // namespace

CILinsigImport* CILinsigImport::GetInstance() {
  if (!g_linsigImport) g_linsigImport = new (std::nothrow) CILinsigImport;
  return g_linsigImport;
}

CILinsigImport* CILinsigImport::GetPointer() { return g_linsigImport; }

void CILinsigImport::DeleteInstance() {
  delete g_linsigImport;
  g_linsigImport = nullptr;
}

CILinsigImport::CILinsigImport() { ResetRunState(); }

CILinsigImport::~CILinsigImport() { m_pFile = nullptr; }

void CILinsigImport::ResetRunState() {
  // Each import gathers its own phase delay rows.
  m_delay = DelayRow();
  m_givenRecords.clear();
  m_bGivenAgain = false;
  m_intergreens.clear();
  ResetFileProgress();
}

// ---------------------------------------------------------------- reading

bool CILinsigImport::ReadLineBytes(QByteArray& line) {
  line.clear();
  m_nSkippedToLastMark = 0;
  qint64 skipped = 0;
  bool delivered = false;
  for (;;) {
    if (m_bufferPos == m_buffer.size()) {
      m_buffer.resize(kReadChunk);
      const unsigned got = m_pFile ? m_pFile->Read(m_buffer.data(), kReadChunk) : 0;
      m_buffer.resize(got);
      m_bufferPos = 0;
      if (got == 0) {
        if (delivered) ++m_nLineNumber;
        return delivered;
      }
    }
    delivered = true;
    const char* begin = m_buffer.constData() + m_bufferPos;
    const qsizetype left = m_buffer.size() - m_bufferPos;
    const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(left)));
    const qsizetype take = lineFeed ? lineFeed - begin : left;
    // The rest of an overlong line is dropped, never read as a record.
    const qsizetype room = PlainTextFile::kMaxLineLength - line.size();
    const qsizetype kept = std::min(take, room);
    line.append(begin, kept);
    // What is dropped is counted, up to its last byte that is not white space.
    qsizetype last = take;
    while (last > kept && IsCSpace(QLatin1Char(begin[last - 1]))) --last;
    if (last > kept) m_nSkippedToLastMark = skipped + (last - kept);
    skipped += take - kept;
    m_bufferPos += take;
    if (lineFeed) {
      ++m_bufferPos;
      ++m_nLineNumber;
      return true;
    }
  }
}

std::int64_t CILinsigImport::LinesLeft() {
  std::int64_t lines = 0;
  QByteArray bytes;
  while (ReadLineBytes(bytes))
    if (!Trimmed(PlainTextFile::DecodePlain(bytes)).isEmpty() || m_nSkippedToLastMark > 0) ++lines;
  return lines;
}

std::uint64_t CILinsigImport::Position() const {
  if (!m_pFile) return 0;
  const qint64 position = m_pFile->GetPosition() - (m_buffer.size() - m_bufferPos);
  return position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

void CILinsigImport::Rewind() {
  if (m_pFile) m_pFile->SeekToBegin();
  m_buffer.clear();
  m_bufferPos = 0;
  m_nLineNumber = 0;
  m_bEndMarkSeen = false;
  m_nEndMarkLine = 0;
  m_strEndMarkRecord.clear();
}

int CILinsigImport::ReadRecord(QString& group, QString& record, QString& value) {
  QByteArray bytes;
  m_nValueLengthRead = 0;
  while (ReadLineBytes(bytes)) {
    QString line = PlainTextFile::DecodePlain(bytes);
    const qsizetype lineRead = line.size();
    // A line ended by a line feed alone reads as one ended by CR LF.
    if (!line.endsWith(u'\r')) line += u'\r';
    if (line.contains(kEndOfDataMark) || Trimmed(line) == kEndOfDataLine) {
      m_bEndMarkSeen = true;
      m_nEndMarkLine = m_nLineNumber;
      m_strEndMarkRecord = Trimmed(line) == kEndOfDataLine ? QString() : Trimmed(line);
      return kEndOfData;
    }
    if (Trimmed(line).isEmpty()) continue;
    // Only a blank ends the first word.
    const qsizetype blank = line.indexOf(u' ');
    const QString word = blank < 0 ? line : line.left(blank);
    group = line.left(1);
    record = TrimmedRight(word.mid(1));
    value = Trimmed(line.mid(group.size() + record.size()));
    if (m_nSkippedToLastMark > 0) {
      // The value from its first character to the last one the file gave.
      qsizetype start = group.size() + record.size();
      while (start < lineRead && IsCSpace(line[start])) ++start;
      m_nValueLengthRead = (lineRead - start) + m_nSkippedToLastMark;
    }
    return kRecord;
  }
  return kEndOfData;
}

int CILinsigImport::ReadHeader() {
  Rewind();
  bool phases = false, stages = false, streams = false;
  int result = 1;
  m_headerLines = {};
  m_headerTexts.fill(QString());
  m_headerNotWhole.fill(false);
  m_bAnyRecord = false;
  QString group, record, value;
  while (ReadRecord(group, record, value) == kRecord) {
    if (group != QLatin1String("A")) continue;
    m_bAnyRecord = true;
    // The one reading of a number: a count is a whole number, of any size
    // (one too large is out of range, and named as the file gives it).
    long long read = 0;
    bool whole = false;
    ReadCount(value, false, read, whole);
    const auto number = static_cast<int>(std::clamp<long long>(read, INT_MIN + 1LL, INT_MAX - 1LL));
    const auto take = [&](HeaderLine line) {
      m_headerLines[line] = m_nLineNumber;
      m_headerTexts[line] = value;
      m_headerNotWhole[line] = !whole;
    };
    if (record.contains(kPhaseCountRecord)) {
      m_nRealPhases = number;
      phases = true;
      take(kPhaseLine);
    } else if (record.contains(kStreamCountRecord)) {
      m_nStreams = number;
      streams = true;
      take(kStreamLine);
    } else if (record.contains(kStageCountRecord)) {
      // The export gives the last stage index.
      m_nStages = number + 1;
      stages = true;
      take(kStageLine);
    }
    if (phases && stages && streams) {
      result = 0;
      break;
    }
  }
  // The export knows no dummy phases.
  m_nDummyPhases = 0;
  m_nTotalPhases = m_nRealPhases;
  m_nHeaderPassLines = m_nLineNumber;
  m_nHeaderLinesAfterMark = m_bEndMarkSeen ? LinesLeft() : 0;
  Rewind();
  return result;
}

// ---------------------------------------------------------------- preparation

bool CILinsigImport::Prepare(PlainTextFile& file) {
  m_pFile = &file;
  m_strFailureCause.clear();
  const QString path = file.GetFilePath();
  // The header records in the order a failure names them.
  const QString names[kHeaderLines] = {QStringLiteral("A004"), QStringLiteral("A003"),
                                       QStringLiteral("A002")};
  if (ReadHeader() != 0) {
    if (m_nHeaderPassLines == 0) {
      m_strFailureCause = ReportLine(kEmptyFileCause, path, {}, {});
    } else if (!m_bAnyRecord) {
      m_strFailureCause = ReportLine(kNoLinsigRecordsCause, path, {}, {});
    } else {
      for (int i = 0; i < kHeaderLines; ++i) {
        if (m_headerLines[static_cast<std::size_t>(i)] != 0) continue;
        // Where the data stopped: at the end of the file, or at an EOF mark
        // with more of the file after it.
        m_strFailureCause =
            m_nHeaderLinesAfterMark > 0
                ? StringTable::Instance().Format(kLinsigHeaderNotBeforeMark,
                                                 {names[i], QString::number(m_nHeaderPassLines),
                                                  QString::number(m_nHeaderLinesAfterMark)})
                : ReportLine(kHeaderNotFoundCause, names[i], QString::number(m_nHeaderPassLines), {});
        break;
      }
    }
    return false;
  }
  const auto rangeOf = [this](BadCount bad) {
    // The export gives the last stage index, one below the count.
    if (bad == kBadStages) return QStringLiteral("0 to %1").arg(CDStages::MaxStages - 1);
    return BadCountRange(bad);
  };
  const auto lineOf = [](BadCount bad) {
    return bad == kBadStages ? kStageLine : bad == kBadStreams ? kStreamLine : kPhaseLine;
  };
  // A count not written as a whole number makes no junction.
  for (const BadCount bad : {kBadRealPhases, kBadStages, kBadStreams}) {
    const int line = lineOf(bad);
    if (!m_headerNotWhole[static_cast<std::size_t>(line)]) continue;
    const auto at = static_cast<std::size_t>(line);
    // A blank count gives no count at all.
    m_strFailureCause =
        m_headerTexts[at].trimmed().isEmpty()
            ? StringTable::Instance().Format(kCountBlankCause,
                                             {names[line], QString::number(m_headerLines[at]), rangeOf(bad)})
            : StringTable::Instance().Format(
                  kCountNotWholeCause,
                  {names[line], QString::number(m_headerLines[at]), m_headerTexts[at], rangeOf(bad)});
    return false;
  }
  if (const BadCount bad = FindBadCount(); bad != kCountsInRange) {
    const int line = lineOf(bad);
    m_strFailureCause = StringTable::Instance().Format(
        kCountOutOfRangeCause, {names[line], QString::number(m_headerLines[static_cast<std::size_t>(line)]),
                                m_headerTexts[static_cast<std::size_t>(line)], rangeOf(bad)});
    return false;
  }
  return BuildJunctionStructure();
}

// ---------------------------------------------------------------- run step

int CILinsigImport::Import(const QString& path, PlainTextFile& file) {
  m_pFile = &file;
  Rewind();
  ResetRunState();
  const QDateTime now = Now();
  m_strHeader = ReportLine(kLinsigHeader, path, TimeText(now), DateText(now));
  OpenProgress(kLinsigImporting);
  const int result = ImportFields();
  // The navigator shows the site's screens even after a cancel.
  UpdateScreenAvailability();
  CloseProgress();
  return result;
}

void CILinsigImport::UpdateScreenAvailability() {
  if (!m_pSiteData) return;
  std::uint32_t mask = ScreenFeatureMask();
  m_pSiteData->SetComplexity(0);
  if (CDScreenNav* nav = CDScreenNav::GetPointer()) {
    nav->UpdateAvailability(mask, 0);
    nav->SetAllNotVisited();
  }
}

int CILinsigImport::ImportFields() {
  int result = 0;
  QString lastUnknownGroup = kNoUnknownGroup;
  const std::uint64_t length =
      m_pFile ? static_cast<std::uint64_t>(std::max<qint64>(m_pFile->GetLength(), 0)) : 0;
  QString group, record, value;
  while (ReadRecord(group, record, value) == kRecord) {
    if (record.isEmpty()) ReportNoRecordNumber(group, value);
    // However the file runs, the progress window repaints and Cancel is seen.
    if (PumpProgress() != 0) {
      result = 1;
      break;
    }
    if (StepFileProgress(length, Position()) != 0) {
      result = 1;
      break;
    }
    bool known = true;
    try {
      known = HandleRecord(group, record, value);
    } catch (const std::invalid_argument&) {
      ReportRecordError(group, record, value);
    }
    if (known && m_nValueLengthRead > 0)
      AddWarningWith(kLinsigValueCut,
                     {group + record, QString::number(m_nValueLengthRead), QString::number(value.size())});
    // One warning for a run of records of one unknown group.
    if (!known && group != lastUnknownGroup) {
      lastUnknownGroup = group;
      AddWarning(kLinsigUnknownGroup, group + record, value);
    }
  }
  // The last row's records without their delay record.
  if (result == 0) DropPendingDelayRow();
  // What was read is kept, also after a cancel.
  StoreIntergreens();
  // The export ends its data with an EOF line: a file without one was cut
  // short, and records after it are not read.
  if (result == 0 && !m_bEndMarkSeen) AddWarning(kImportLinsigFileCut, QString::number(m_nLineNumber));
  if (result == 0 && m_bEndMarkSeen) ReportRecordsAfterEnd();
  Rewind();
  return result;
}

void CILinsigImport::ReportRecordsAfterEnd() {
  // The records after the mark: lines holding more than white space that
  // are no end line themselves.
  std::int64_t records = 0;
  QByteArray bytes;
  while (ReadLineBytes(bytes)) {
    const QString line = Trimmed(PlainTextFile::DecodePlain(bytes));
    if ((!line.isEmpty() && line != kEndOfDataLine) || m_nSkippedToLastMark > 0) ++records;
  }
  if (!m_strEndMarkRecord.isEmpty())
    AddErrorWith(kLinsigRecordsAfterEndMark,
                 {QString::number(m_nEndMarkLine), m_strEndMarkRecord, QString::number(records)});
  else if (records > 0)
    AddErrorWith(kLinsigRecordsAfterEndLine, {QString::number(m_nEndMarkLine), QString::number(records)});
}

bool CILinsigImport::HandleRecord(const QString& group, const QString& record, const QString& given) {
  // A blank or "-" that is the field's none reaches the handler as the none's number.
  const QString value = ValueAsRead(group, record, given);
  m_strValueWritten = given;
  m_strValueAsRead = value;
  using Handler = void (CILinsigImport::*)(const QString&, const QString&, const QString&);
  Handler handler = nullptr;
  switch (group.isEmpty() ? u'\0' : group[0].unicode()) {
    case u'A': handler = &CILinsigImport::FieldAimport; break;
    case u'B': return true;
    case u'C': handler = &CILinsigImport::FieldCimport; break;
    case u'D': handler = &CILinsigImport::FieldDimport; break;
    case u'E': handler = &CILinsigImport::FieldEimport; break;
    case u'F': handler = &CILinsigImport::FieldFimport; break;
    case u'G': handler = &CILinsigImport::FieldGimport; break;
    case u'H': handler = &CILinsigImport::FieldHimport; break;
    case u'J': handler = &CILinsigImport::FieldJimport; break;
    case u'K': handler = &CILinsigImport::FieldKimport; break;
    case u'M': handler = &CILinsigImport::FieldMimport; break;
    default: return false;
  }
  // A record without a record number names no field (it has had its line).
  const QString item = group + record;
  const auto found = record.isEmpty() ? m_givenRecords.end() : m_givenRecords.find(item);
  const std::optional<GivenRecord> earlier =
      found == m_givenRecords.end() ? std::nullopt : std::optional<GivenRecord>(found->second);
  const bool headerCount = group == QLatin1String("A") &&
                           (record.contains(kPhaseCountRecord) || record.contains(kStageCountRecord) ||
                            record.contains(kStreamCountRecord));
  if (earlier && headerCount) {
    // A header count given again: the junction was built from one count.
    const QString count = record.contains(kPhaseCountRecord)   ? QString::number(m_nRealPhases)
                          : record.contains(kStageCountRecord) ? QString::number(m_nStages - 1)
                                                               : QString::number(m_nStreams);
    AddErrorWith(kLinsigHeaderGivenAgain, {item, given, count});
    return true;
  }
  // A record that gives no value never replaces one given before (one that
  // was refused gave none).
  if (earlier && Trimmed(given).isEmpty() && !earlier->refused) {
    AddErrorWith(kLinsigNoValueAfterValue, {item, given, earlier->written});
    return true;
  }
  m_bGivenAgain = earlier.has_value();
  m_givenBefore = earlier;
  m_bRefusalHeld = false;
  m_bDeferredNow = false;
  MarkErrors();
  (this->*handler)(group, record, value);
  m_bGivenAgain = false;
  m_givenBefore.reset();
  const bool refused = m_bRefusalHeld || ErrorQuotedSinceMark(item);
  // The value given before, replaced by this one: a refused one has had its
  // line, and one refused here keeps what was held, as its line says. A
  // value stored once every record is read names those it replaced then.
  if (earlier && !earlier->refused && !refused && !m_bDeferredNow)
    AddErrorWith(kLinsigGivenAgain, {earlier->item, earlier->written, given});
  if (!record.isEmpty()) m_givenRecords[item] = GivenRecord{item, given, refused};
  return true;
}

// ---------------------------------------------------------------- value ranges

const std::vector<CILinsigImport::ValueField>& CILinsigImport::ValueFields() {
  using ImportRanges::Number;
  using ImportRanges::Phase;
  using ImportRanges::Stage;
  constexpr int kAny = -1;
  // Group C's letters are phases of the junction too (FieldCimport).
  static const std::vector<ValueField> table = {
      {'C', kAny, Phase()},
      {'F', kAny, Phase()},
      {'G', kAny, Number(CDPhase::kMinGreenRange)},
      {'H', kAny, Number(CDInterGreens::kIntergreenRange)},
      {'J', kFromStage, Stage(CDPhaseDelays::kNone)},
      {'J', kToStage, Stage(CDPhaseDelays::kNone)},
      {'J', kDelayedPhase, Phase()},
      {'J', kDelay, Number(CDPhaseDelays::kDelayRange)},
      {'M', kAny, Number(CDPhase::kMaxGreenRange)},
  };
  return table;
}

const CILinsigImport::ValueField* CILinsigImport::FindValueField(const QString& group,
                                                                 const QString& record) {
  if (group.isEmpty()) return nullptr;
  for (const ValueField& field : ValueFields()) {
    if (group[0] != QLatin1Char(field.group)) continue;
    if (field.kind >= 0 && HexDigitFromRight(record, 1) != field.kind) continue;
    return &field;
  }
  return nullptr;
}

bool CILinsigImport::Accepts(const QString& group, const QString& record, const QString& value) {
  const ValueField* field = FindValueField(group, record);
  if (!field) return true;
  const ImportRanges::Junction junction{m_nTotalPhases, m_nStages, m_nStreams};
  const ImportRanges::Checked checked =
      ImportRanges::Check(field->check, value, junction, ImportRanges::Padding::kNone);
  if (checked.reading != ImportRanges::Reading::kOutside) {
    // Taken as the number it begins with: the engineer is told what was read.
    if (checked.form == ImportRanges::NumberForm::kLeading)
      AddWarningWith(kLinsigValueReadAs, {group + record, Written(value), QString::number(checked.number)});
    return true;
  }
  const int id = ImportRanges::TakesPhase(field->check) && checked.noNumber ? kLinsigNotAPhaseLetter
                 : checked.form == ImportRanges::NumberForm::kFraction      ? kLinsigValueNotWhole
                 : checked.noNumber                                         ? kLinsigValueNotANumber
                                                                            : kLinsigValueOutOfRange;
  AddErrorWith(id, {group + record, Written(value), ImportRanges::RangeText(field->check, junction)});
  return false;
}

QString CILinsigImport::ValueAsRead(const QString& group, const QString& record, const QString& value) const {
  const ValueField* field = FindValueField(group, record);
  if (!field) return value;
  return ImportRanges::NoneAsNumber(field->check, value, {m_nTotalPhases, m_nStages, m_nStreams},
                                    ImportRanges::Padding::kNone);
}

// ---------------------------------------------------------------- helpers

void CILinsigImport::ReportRecordError(const QString& group, const QString& record, const QString& value) {
  AddError(kLinsigRecordFailed, group + record, Written(value));
}

QString CILinsigImport::Written(const QString& value) const {
  return value == m_strValueAsRead ? m_strValueWritten : value;
}

void CILinsigImport::ReportMissingObject(const char* object, const char* handler, const QString& group,
                                         const QString& record, const QString& value) {
  ShowDeveloperText(QStringLiteral("Unable to get pointer to %1 object in CILinsigImport::%2")
                        .arg(QLatin1String(object), QLatin1String(handler)));
  ReportRecordError(group, record, value);
}

void CILinsigImport::ReportRecordNumber(const QString& group, const QString& record, const QString& value,
                                        int formId) {
  if (record.isEmpty()) return;
  AddErrorWith(kLinsigBadRecordNumber, {group + record, Written(value), LoadText(formId)});
}

void CILinsigImport::ReportNoRecordNumber(const QString& group, const QString& value) {
  int formId = 0;
  switch (group.isEmpty() ? u'\0' : group[0].unicode()) {
    case u'A':
    case u'B': AddErrorWith(kLinsigNoRecordNumberAtAll, {group, value}); return;
    case u'C': formId = kLinsigStageNumberForm; break;
    case u'D':
    case u'E':
    case u'F':
    case u'G':
    case u'M': formId = kLinsigPhaseNumberForm; break;
    case u'H': formId = kLinsigPhasePairForm; break;
    case u'J': formId = kLinsigDelayRowForm; break;
    case u'K': formId = kLinsigStagePairForm; break;
    default: return;  // an unknown group: its warning says the data was not imported
  }
  AddErrorWith(kLinsigNoRecordNumberForm, {group, value, LoadText(formId)});
}

void CILinsigImport::ReportStageOutside(const QString& group, const QString& record, const QString& value,
                                        int stage, int first) {
  AddErrorWith(kLinsigStageOutside, {group + record, Written(value), QString::number(stage),
                                     QStringLiteral("%1 to %2").arg(first).arg(m_nStages - 1 + first)});
}

CDPhase* CILinsigImport::NumberedPhase(const QString& group, const QString& record, const QString& value) {
  const int number = RecordIndex(record);
  // A record without a record number has had its line (41710).
  if (number < 0 && !record.isEmpty()) ReportRecordNumber(group, record, value, kLinsigPhaseNumberForm);
  // Phases count from 1: a record of phase 0 names none, and says so. A
  // phase past the count is one the export may give beyond the junction's
  // phases, left out without a word.
  if (number == 0) AddErrorWith(kLinsigPhaseZero, {group + record, Written(value)});
  if (number < 1 || number > m_nTotalPhases || !m_pPhases || number > static_cast<int>(m_pPhases->size()))
    return nullptr;
  return (*m_pPhases)[static_cast<std::size_t>(number - 1)].get();
}

CDStage* CILinsigImport::StageAt(int index) const {
  if (!m_pStages || index < 0 || index >= m_nStages || index >= static_cast<int>(m_pStages->size()))
    return nullptr;
  return (*m_pStages)[static_cast<std::size_t>(index)].get();
}

std::uint8_t CILinsigImport::PhaseTypeCode(const QString& value) {
  if (value.contains(u'T')) return 0;
  if (value.contains(u'P')) return 1;
  if (value.contains(u'F') || value.contains(u'I')) return 2;
  return 0;
}

// ---------------------------------------------------------------- field handlers

void CILinsigImport::FieldAimport(const QString& group, const QString& record, const QString& value) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDConfigGeneral", "FieldAimport", group, record, value);
    return;
  }
  // The header records were read by the preparation.
  if (!record.contains(kDescriptionRecord)) return;
  if (!general->SetIntersectionDescription(value)) ReportRecordError(group, record, value);
}

void CILinsigImport::FieldCimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pStages) {
    ReportMissingObject("Stage or Stream", "FieldCimport", group, record, value);
    return;
  }
  // The stage number is the stage index.
  const int index = RecordIndex(record);
  if (index < 0 && !record.isEmpty()) ReportRecordNumber(group, record, value, kLinsigStageNumberForm);
  CDStage* stage = StageAt(index);
  if (!stage) {
    if (index >= 0) ReportStageOutside(group, record, value, index, 0);
    return;
  }
  // A stage's record given again names its fixed phases in place of the earlier one's.
  if (m_bGivenAgain) {
    ByteArray none = stage->GetFixedPhases();
    std::fill(none.begin(), none.end(), std::uint8_t{0});
    stage->SetFixedPhases(none);
  }
  // A blank or a lone "-" is the none of a phase field: a stage without
  // fixed phases.
  if (ImportRanges::SpellsNone(value)) return;
  const ImportRanges::Junction junction{m_nTotalPhases, m_nStages, m_nStreams};
  const ImportRanges::FieldCheck& phases = FindValueField(group, record)->check;
  // The characters that name no phase, in the order the value gives them.
  QString others;
  for (const QChar letter : value) {
    // Capital letters name phases 1 to 26, the characters after "Z" up to
    // "`" phases 27 to 32; any other character (blanks aside) names no
    // phase, and the report says so.
    if (letter < u'A' || letter > u'`') {
      if (!letter.isSpace()) others += letter;
      continue;
    }
    const int phase = letter.unicode() - u'A';
    if (phase >= m_nTotalPhases) {
      // A letter of a phase the junction does not have is left out alone.
      if (letter <= u'Z')
        AddErrorWith(kLinsigPhaseLeftOut,
                     {group + record, value, QString(letter), ImportRanges::RangeText(phases, junction)});
      continue;
    }
    if (stage->SetFixedPhase(static_cast<std::uint8_t>(phase), 1) != 0)
      ReportRecordError(group, record, value);
  }
  if (!others.isEmpty()) AddErrorWith(kLinsigNotPhaseLetters, {group + record, Written(value), others});
}

void CILinsigImport::FieldDimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("Stage or Stream", "FieldDimport", group, record, value);
    return;
  }
  CDPhase* phase = NumberedPhase(group, record, value);
  if (phase && !phase->SetTypeDesc(value)) ReportRecordError(group, record, value);
}

void CILinsigImport::FieldEimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("Stage or Stream", "FieldEimport", group, record, value);
    return;
  }
  if (CDPhase* phase = NumberedPhase(group, record, value)) phase->SetTypeNo(PhaseTypeCode(value));
}

void CILinsigImport::FieldFimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("Stage or Stream", "FieldFimport", group, record, value);
    return;
  }
  CDPhase* phase = NumberedPhase(group, record, value);
  const std::uint8_t associated = LetterToIndex(value);
  if (phase && Accepts(group, record, value) && associated < m_nTotalPhases)
    phase->SetAssociatedPhase(associated, 1);
}

void CILinsigImport::FieldGimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("Stage or Stream", "FieldGimport", group, record, value);
    return;
  }
  CDPhase* phase = NumberedPhase(group, record, value);
  if (!phase) return;
  // Within the phase's handset limits, as the Phase Minimums screen takes
  // it: the file gives no limits, so the phase's own stand.
  const ValueRange range = phase->MinGreenRange();
  const QString limits = StringTable::Instance().Format(
      kMinGreenLimitsText, {QString::number(range.low), QString::number(range.high),
                            CDPhases::PhaseName(RecordIndex(record) - 1)});
  const ImportRanges::Checked checked =
      ImportRanges::Check(ImportRanges::Number(range), value, {m_nTotalPhases, m_nStages, m_nStreams},
                          ImportRanges::Padding::kNone);
  const bool leading = checked.form == ImportRanges::NumberForm::kLeading;
  if (checked.reading == ImportRanges::Reading::kValue) {
    if (leading)
      AddWarningWith(kLinsigValueReadAs, {group + record, Written(value), QString::number(checked.number)});
    phase->SetMinGreen(static_cast<std::uint8_t>(checked.number));
    return;
  }
  // One line, naming the limits, whatever kept the value out.
  if (checked.form == ImportRanges::NumberForm::kFraction)
    AddErrorWith(kLinsigValueNotWhole, {group + record, Written(value), limits});
  else if (checked.noNumber)
    AddErrorWith(kLinsigValueNotANumber, {group + record, Written(value), limits});
  else if (leading)
    AddErrorWith(kLinsigLeadingNumberOutside,
                 {group + record, Written(value), QString::number(checked.number), limits});
  else
    AddErrorWith(kLinsigValueOutOfRange, {group + record, Written(value), limits});
}

void CILinsigImport::FieldMimport(const QString& group, const QString& record, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("Stage or Stream", "FieldMimport", group, record, value);
    return;
  }
  CDPhase* phase = NumberedPhase(group, record, value);
  if (!phase || !Accepts(group, record, value)) return;
  if (phase->SetMaxGrn(0, ParseByte(value)) != 0) ReportRecordError(group, record, value);
}

void CILinsigImport::FieldHimport(const QString& group, const QString& record, const QString& value) {
  CDInterGreens* intergreens = CDInterGreens::GetInstance();
  if (!intergreens) {
    ReportMissingObject("Stage or Stream", "FieldHimport", group, record, value);
    return;
  }
  // Two digits of each phase, zero-padded, and nothing more.
  const int from = record.size() == kShortestPair ? RecordIndex(record.left(kPairDigits)) : -1;
  const int to = record.size() == kShortestPair ? RecordIndex(record.mid(kPairDigits)) : -1;
  if (from < 0 || to < 0) {
    if (NamesOneOfAPair(record))
      AddErrorWith(kLinsigOnePhaseOnly, {group + record, Written(value)});
    else
      ReportRecordNumber(group, record, value, kLinsigPhasePairForm);
    return;
  }
  // Phases count from 1; a phase past the count is left out without a word.
  if (from == 0 || to == 0) {
    AddErrorWith(kLinsigPhaseZero, {group + record, Written(value)});
    return;
  }
  if (from > m_nTotalPhases || to > m_nTotalPhases) return;
  if (from == to) {
    // An intergreen of 0 is the export's empty cell, on the diagonal too:
    // nothing to hold, nothing to say.
    const ImportRanges::Checked zero =
        ImportRanges::Check(FindValueField(group, record)->check, value,
                            {m_nTotalPhases, m_nStages, m_nStreams}, ImportRanges::Padding::kNone);
    if (zero.reading == ImportRanges::Reading::kValue && zero.number == 0) return;
    AddErrorWith(kLinsigIntergreenToItself, {group + record, Written(value)});
    return;
  }
  // A zero intergreen is not stored: a zero written with more than digits
  // ("-0", "0x") is told which intergreen the pair kept.
  const ImportRanges::Checked checked =
      ImportRanges::Check(ImportRanges::Number(CDInterGreens::kIntergreenRange), value,
                          {m_nTotalPhases, m_nStages, m_nStreams}, ImportRanges::Padding::kNone);
  if (checked.form == ImportRanges::NumberForm::kLeading &&
      checked.reading == ImportRanges::Reading::kValue && checked.number == 0) {
    m_intergreens.push_back({group + record, Written(value), from - 1, to - 1, 0, true});
    m_bDeferredNow = true;
    return;
  }
  if (!Accepts(group, record, value)) return;
  // A zero is the export's empty cell: it stores nothing, and one given
  // after an intergreen of the pair is named as giving no value.
  const std::uint8_t seconds = ParseByte(value);
  if (seconds == 0) {
    if (m_givenBefore)
      AddErrorWith(kLinsigNoValueAfterValue, {group + record, Written(value), m_givenBefore->written});
    return;
  }
  // Stored once every record is read: the stages' fixed phases may follow.
  m_intergreens.push_back({group + record, Written(value), from - 1, to - 1, seconds, false});
  m_bDeferredNow = true;
}

void CILinsigImport::StoreIntergreens() {
  CDInterGreens* intergreens = CDInterGreens::GetPointer();
  if (!intergreens) return;
  // An intergreen between phases that run in one stage is left out, as the
  // Phase Intergreen Times screen refuses it; the others in file order, the
  // last of a pair held and each one stored before it named.
  std::map<std::pair<int, int>, const IntergreenRecord*> stored;
  for (const IntergreenRecord& record : m_intergreens) {
    if (record.zeroAsRead) continue;
    const int shared = FirstStageSharedBy(record.from, record.to);
    if (shared >= 0 && !CDInterGreens::CellRange(true).Allows(record.seconds)) {
      AddErrorWith(kLinsigIntergreenWithinStage,
                   {record.item, record.written, CDPhases::PhaseName(record.from),
                    CDPhases::PhaseName(record.to), QString::number(shared)});
      continue;
    }
    intergreens->SetAt(record.from, record.to, record.seconds);
    const IntergreenRecord*& before = stored[{record.from, record.to}];
    if (before) AddErrorWith(kLinsigGivenAgain, {before->item, before->written, record.written});
    before = &record;
  }
  // A zero is not stored: the pair keeps what the file gave it otherwise.
  for (const IntergreenRecord& record : m_intergreens) {
    if (!record.zeroAsRead) continue;
    const int kept = intergreens->GetAt(record.from, record.to);
    AddWarningWith(
        kLinsigZeroIntergreenKept,
        {record.item, record.written,
         kept == CDInterGreens::kIntergreenRange.none ? LoadText(kLinsigNoneText) : QString::number(kept)});
  }
  m_intergreens.clear();
}

void CILinsigImport::FieldJimport(const QString& group, const QString& record, const QString& value) {
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  if (!delays) {
    // The same developer message as group H.
    ReportMissingObject("Stage or Stream", "FieldHimport", group, record, value);
    return;
  }
  // The digits of the row, then one digit of the kind.
  const int row = record.size() >= 2 ? RecordIndex(record.left(record.size() - 1)) : -1;
  const int kind = row >= 0 ? RecordIndex(record.right(1)) : -1;
  if (row >= 0 && kind >= 0 && (kind < kFromStage || kind > kDelay)) {
    AddErrorWith(kLinsigNoDelayKind, {group + record, Written(value), record.right(1)});
    return;
  }
  if (row < 0 || kind < kFromStage || kind > kDelay) {
    ReportRecordNumber(group, record, value, kLinsigDelayRowForm);
    return;
  }
  // A row outside the table: the record goes nowhere, and says so.
  if (row < kFirstDelayRow || row > kLastDelayRow) {
    AddErrorWith(kLinsigRowOutside, {group + record, Written(value), QString::number(row),
                                     QString::number(kFirstDelayRow), QString::number(kLastDelayRow)});
    return;
  }
  // The records of a row come together: a record of another row ends the
  // row gathered so far, which had no delay record.
  if (row != m_delay.row) {
    DropPendingDelayRow();
    m_delay.row = row;
  }
  if (kind == kDelay) {
    WriteDelayRow(*delays, row, group, record, value);
    return;
  }
  m_delay.records.emplace_back(group + record, Written(value));
  // A refused value is left out of its row alone: the row keeps what it
  // held there, or the value of an earlier record of the same kind, and
  // takes the other values when it is written.
  const bool accepted = Accepts(group, record, value);
  const auto note = [accepted](bool& taken, bool& refused) {
    if (accepted) taken = true;
    refused = !taken;
  };
  if (kind == kDelayedPhase) {
    note(m_delay.phaseTaken, m_delay.phaseRefused);
    if (accepted) {
      m_delay.phase = static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value));
      m_delay.phaseRecord.emplace(group + record, Written(value));
    }
    return;
  }
  // Within the field's range, or its "none" as the byte parser reads it.
  const std::uint8_t byte = ParseByte(value);
  if (kind == kFromStage) {
    note(m_delay.fromTaken, m_delay.fromRefused);
    if (accepted) m_delay.fromStage = byte;
    return;
  }
  note(m_delay.toTaken, m_delay.toRefused);
  if (accepted) m_delay.toStage = byte;
}

void CILinsigImport::DropPendingDelayRow() {
  for (const auto& [item, written] : m_delay.records)
    AddErrorWith(kLinsigDelayRowUnfinished, {item, written, QString::number(m_delay.row)});
  for (const DelayRow::RefusedDelay& refused : m_delay.refusedDelays) ReportRefusedDelay(refused, false);
  m_delay = DelayRow();
}

// The delay record writes the row with what the records of its row before
// it gave; a field they did not give is none.
void CILinsigImport::WriteDelayRow(CDPhaseDelays& delays, int row, const QString& group,
                                   const QString& record, const QString& value) {
  // The row's fields stay for a further delay record of the same row (a
  // field given twice keeps its last accepted value); its records are written.
  const DelayRow pending = m_delay;
  m_delay.records.clear();
  const auto at = static_cast<std::uint8_t>(row - 1);
  // A refused phase or stage is the one the row held.
  const std::uint8_t from = pending.fromRefused ? delays.GetFromStage(at) : pending.fromStage;
  const std::uint8_t to = pending.toRefused ? delays.GetToStage(at) : pending.toStage;
  const std::uint8_t phase = pending.phaseRefused ? delays.GetDelayPhase(at) : pending.phase;
  // The export gives a row for each phase: one with neither stages nor a
  // delay (255, "-" or blank) holds nothing back and says nothing.
  const bool noDelay =
      ImportRanges::SpellsNone(value) || value.trimmed() == QString::number(CDPhaseDelays::kNone);
  if (from == CDPhaseDelays::kNone && to == CDPhaseDelays::kNone && noDelay) return;
  // The delay is judged here, and its line says what became of the row.
  const ImportRanges::Junction junction{m_nTotalPhases, m_nStages, m_nStreams};
  const ImportRanges::FieldCheck& delayField = FindValueField(group, record)->check;
  const ImportRanges::Checked checked =
      ImportRanges::Check(delayField, value, junction, ImportRanges::Padding::kNone);
  const bool accepted = checked.reading != ImportRanges::Reading::kOutside;
  if (accepted && checked.form == ImportRanges::NumberForm::kLeading)
    AddWarningWith(kLinsigValueReadAs, {group + record, Written(value), QString::number(checked.number)});
  const DelayRow::RefusedDelay refused{group + record, Written(value), checked,
                                       ImportRanges::RangeText(delayField, junction)};
  const auto refuseDelay = [&](bool rowWritten) {
    if (!accepted) ReportRefusedDelay(refused, rowWritten);
  };
  const bool hasPhase = phase < m_nTotalPhases;
  if (!hasPhase && pending.phaseRefused) {
    // The refusal left the row without a phase: its stages and delay, which
    // the screen takes only with a phase, go nowhere, and the report says so.
    refuseDelay(pending.written);
    AddErrorWith(kLinsigDelayRowNotWritten, {group + record, Written(value)});
    return;
  }
  // A row that names stages but no phase is not used: it is left out, and
  // its line quotes the record that named no phase, where one did.
  if (!hasPhase && (from != CDPhaseDelays::kNone || to != CDPhaseDelays::kNone)) {
    refuseDelay(pending.written);
    const auto& [item, written] = pending.phaseRecord
                                      ? *pending.phaseRecord
                                      : std::pair<QString, QString>{group + record, Written(value)};
    AddErrorWith(kLinsigDelayRowWithoutPhase, {item, written, QString::number(row)});
    return;
  }
  // A row names its phase and both stages, or none of them: any other row
  // holds back nothing and would not build, so nothing of it is stored.
  if (!CDPhaseDelays::RowComplete(hasPhase ? phase : CDPhaseDelays::kNone, from, to)) {
    refuseDelay(pending.written);
    const auto stage = [](std::uint8_t s) {
      return s == CDPhaseDelays::kNone ? LoadText(kLinsigNoneText) : QString::number(s);
    };
    AddErrorWith(kLinsigPartialDelayRow,
                 {group + record, Written(value), QString::number(row),
                  hasPhase ? CDPhases::PhaseName(phase) : LoadText(kLinsigNoneText), stage(from), stage(to)});
    return;
  }
  // A row without a phase is not used: a delay it gives goes nowhere, which
  // the report says (a delay of 0 is the empty row's own).
  if (!hasPhase) {
    refuseDelay(pending.written);
    if (accepted && ParseByte(value) != 0) {
      const auto& [item, written] = pending.phaseRecord
                                        ? *pending.phaseRecord
                                        : std::pair<QString, QString>{group + record, Written(value)};
      AddErrorWith(kLinsigDelayRowWithoutPhase, {item, written, QString::number(row)});
    }
    return;
  }
  // A row that holds its phase back is written with its delay, never with
  // one the file did not give: a refused delay is said once the row's
  // records end, or a later delay record of the row writes it.
  if (!accepted) {
    if (pending.written)
      ReportRefusedDelay(refused, true);
    else
      m_delay.refusedDelays.push_back(refused);
    m_bRefusalHeld = true;
    return;
  }
  const bool failed = (!pending.fromRefused && delays.SetFromStage(at, pending.fromStage) != 0) ||
                      (!pending.phaseRefused && delays.SetDelayPhase(at, pending.phase) != 0) ||
                      (!pending.toRefused && delays.SetToStage(at, pending.toStage) != 0) ||
                      delays.SetDelay(at, ParseByte(value)) != 0;
  if (failed) ReportRecordError(group, record, value);
  m_delay.written = true;
  for (const DelayRow::RefusedDelay& earlier : m_delay.refusedDelays) ReportRefusedDelay(earlier, true);
  m_delay.refusedDelays.clear();
}

void CILinsigImport::ReportRefusedDelay(const DelayRow::RefusedDelay& refused, bool rowWritten) {
  const ImportRanges::Checked& checked = refused.checked;
  const bool fraction = checked.form == ImportRanges::NumberForm::kFraction;
  const bool leading = checked.form == ImportRanges::NumberForm::kLeading;
  // A row a delay record wrote keeps that delay.
  if (rowWritten) {
    AddErrorWith(fraction           ? kLinsigValueNotWhole
                 : checked.noNumber ? kLinsigValueNotANumber
                                    : kLinsigValueOutOfRange,
                 {refused.item, refused.written, refused.range});
    return;
  }
  FormatArgs args{refused.item, refused.written};
  if (leading && !checked.noNumber) args.push_back(QString::number(checked.number));
  args.push_back(refused.range);
  args.push_back(StringTable::Instance().Format(
      kLinsigNotImported,
      {StringTable::Instance().Format(kLinsigDelayRowText, {QString::number(m_delay.row)})}));
  AddErrorWith(fraction           ? kLinsigNotWholeSo
               : checked.noNumber ? kLinsigNotANumberSo
               : leading          ? kLinsigReadAsOutsideSo
                                  : kLinsigOutsideSo,
               args);
}

void CILinsigImport::FieldKimport(const QString& group, const QString& record, const QString& value) {
  CDProAltIgnore* moves = CDProAltIgnore::GetSet(0);
  if (!moves) {
    ReportMissingObject("Stage or Stream", "FieldKimport", group, record, value);
    return;
  }
  // Two digits of each stage, zero-padded, and nothing more.
  const int from = record.size() == kShortestPair ? RecordIndex(record.left(kPairDigits)) : -1;
  const int to = record.size() == kShortestPair ? RecordIndex(record.mid(kPairDigits)) : -1;
  if (from < 0 || to < 0) {
    if (NamesOneOfAPair(record))
      AddErrorWith(kLinsigOneStageOnly, {group + record, Written(value)});
    else
      ReportRecordNumber(group, record, value, kLinsigStagePairForm);
    return;
  }
  // A record without "P" marks no move, whatever stages it names.
  if (!value.contains(u'P')) return;
  // Stages count from 1.
  for (const int stage : {from, to})
    if (stage < 1 || stage > m_nStages) {
      ReportStageOutside(group, record, value, stage, 1);
      return;
    }
  // The move form shows the cell as "X".
  moves->SetAt(from - 1, to - 1, CDProAltIgnore::kIgnored);
  moves->SetAppliesToVA(1);
}

#include "import/PimImport.h"

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/InputsOutputs.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

CPimImport* g_pimImport = nullptr;

// The shortest line that is a record, and where its fields begin.
constexpr qsizetype kRecordLength = 18;
constexpr qsizetype kScreenWidth = 4;
constexpr qsizetype kKeywordColumn = 7;
constexpr qsizetype kKeywordWidth = 10;
constexpr qsizetype kValueColumn = 17;

const QString kEndOfAppendMarker = QStringLiteral("***ENDOFAPPEND***");
const QString kSupplementary = QStringLiteral("SUPP");
const QString kScreenHeader = QStringLiteral("DUMMYHDR");

// The header pass's keywords, tested in this order.
enum HeaderCount { kRealPhases, kDummyPhases, kStreamCount, kStageCount, kHeaderCounts };
const QString kHeaderKeywords[kHeaderCounts] = {QStringLiteral("REALPHAS"), QStringLiteral("DUMPHAS"),
                                                QStringLiteral("NUMSTRM"), QStringLiteral("STAGES")};

}  // namespace

CPimImport* CPimImport::GetInstance() {
  if (!g_pimImport) g_pimImport = new (std::nothrow) CPimImport;
  return g_pimImport;
}

CPimImport* CPimImport::GetPointer() { return g_pimImport; }

void CPimImport::DeleteInstance() {
  delete g_pimImport;
  g_pimImport = nullptr;
}

CPimImport::CPimImport() { ResetRunState(); }

CPimImport::~CPimImport() = default;

void CPimImport::ResetRunState() {
  m_nSignal = 0;
  m_signals.fill(SignalRecord());
  m_nScreen = kFirstScreen;
  m_nScreenRecords = 0;
  m_nExpectedRecords = 0;
  m_bScreenHeaderRead = false;
  m_vaDemandInputs.fill(0);
  m_vaExtendInputs.fill(0);
  m_utcDemandInputs.fill(0);
  m_utcExtendInputs.fill(0);
  m_bGroupDfm = 0;
  m_altMoveSet.fill(kNoIndex);
  for (MoveMatrix& matrix : m_proMoves) InitialiseProMoves(matrix);
  m_bDimming = false;
  m_bMovesTransferred = false;
  m_clockEntry = ClockEntry();
  m_rtcSyncTime = ClockTime();
  m_rtcConfirmTime = ClockTime();
  m_signalBegun.reset();
  m_delayRows.clear();
  m_syncDay = SyncDay();
  m_confirmDay = SyncDay();
  m_givenRecords.clear();
  m_bGivenAgain = false;
  m_bRefusalHeld = false;
  m_nSignalGroup = 0;
  m_nEntryGroup = 0;
  m_nTimeGroup = 0;
  m_bInpSinceBus = false;
  m_entriesEnded.clear();
  m_buttonTitleLines.clear();
  m_assessorPhases.clear();
  m_deferred.clear();
  m_deferredUnits.clear();
  m_nDeferredSequence = 0;
  m_strScreenText.clear();
  ResetFileProgress();
}

// ---------------------------------------------------------------- preparation

bool CPimImport::Prepare(PlainTextFile& file) {
  m_pFile = &file;
  m_strFailureCause.clear();
  const QString path = file.GetFilePath();
  if (ReadHeader() != 0) {
    // Say which of the causes holds: nothing there, nothing of a site file,
    // or the first header count that was never given.
    if (m_nHeaderPassLines == 0) {
      m_strFailureCause = ReportLine(kEmptyFileCause, path, {}, {});
    } else if (!m_bAnyRecord) {
      m_strFailureCause = ReportLine(kNoPimRecordsCause, path, {}, {});
    } else {
      for (int i = 0; i < kHeaderCounts; ++i) {
        if (m_headerLines[static_cast<std::size_t>(i)] != 0) continue;
        m_strFailureCause =
            ReportLine(kHeaderNotFoundCause, kHeaderKeywords[i], QString::number(m_nHeaderPassLines), {});
        break;
      }
    }
    return false;
  }
  static constexpr HeaderCount kCountOf[] = {kRealPhases, kRealPhases, kDummyPhases, kStageCount,
                                             kStreamCount};
  // A count not written as a whole number makes no junction: the first such
  // count in the order of the structure is named.
  for (const int bad : {kBadRealPhases, kBadDummyPhases, kBadStages, kBadStreams}) {
    const HeaderCount count = kCountOf[bad];
    if (!m_headerNotWhole[count]) continue;
    // A blank count gives no count at all.
    const QString range = BadCountRange(static_cast<BadCount>(bad));
    m_strFailureCause =
        m_headerTexts[count].isEmpty()
            ? StringTable::Instance().Format(
                  kCountBlankCause, {kHeaderKeywords[count], QString::number(m_headerLines[count]), range})
            : StringTable::Instance().Format(kCountNotWholeCause,
                                             {kHeaderKeywords[count], QString::number(m_headerLines[count]),
                                              m_headerTexts[count], range});
    return false;
  }
  if (const BadCount bad = FindBadCount(); bad != kCountsInRange) {
    const HeaderCount count = kCountOf[bad];
    m_strFailureCause = StringTable::Instance().Format(
        kCountOutOfRangeCause, {kHeaderKeywords[count], QString::number(m_headerLines[count]),
                                m_headerTexts[count], BadCountRange(bad)});
    return false;
  }
  if (!BuildJunctionStructure()) return false;
  m_pInputsOutputs = CDInputsOutputs::GetPointer();
  return m_pInputsOutputs != nullptr;
}

// ---------------------------------------------------------------- reading

bool CPimImport::ReadLine(QString& line) {
  line.clear();
  // The rest of a line too long to deliver at once is dropped, never read as
  // a further record.
  m_nLineLength = 0;
  if (!m_pFile || !m_pFile->ReadWholeLine(line, &m_nLineLength)) return false;
  ++m_nLineNumber;
  return true;
}

void CPimImport::RewindSiteFile() {
  if (m_pFile) m_pFile->SeekToBegin();
  m_nLineNumber = 0;
}

int CPimImport::ReadRecord(QString& screen, QString& keyword, QString& value) {
  QString line;
  m_nValueLengthRead = 0;
  if (!ReadLine(line)) return kEndOfFile;
  const qsizetype carriageReturn = line.indexOf(u'\r');
  if (carriageReturn >= 0) line.truncate(carriageReturn);
  // The marker padded with white space is the marker still, though as long
  // as a record: no record's screen field reads so.
  if (line.trimmed() == kEndOfAppendMarker) return kEndOfAppend;
  if (line.size() >= kRecordLength) {
    screen = line.left(kScreenWidth);
    keyword = line.mid(kKeywordColumn, kKeywordWidth);
    value = line.mid(kValueColumn);
    // A line longer than a read delivers lost the rest of its value (a
    // carriage return in what was read ends the value before that).
    if (carriageReturn < 0 && m_nLineLength > line.size()) m_nValueLengthRead = m_nLineLength - kValueColumn;
    return kRecord;
  }
  if (line.contains(kEndOfAppendMarker)) return kEndOfAppend;
  AddError(kImportLineTooShort, line);
  keyword.clear();
  value.clear();
  return kRecord;
}

int CPimImport::ReadHeader() {
  bool missing[kHeaderCounts] = {true, true, true, true};
  std::int32_t* counts[kHeaderCounts] = {&m_nRealPhases, &m_nDummyPhases, &m_nStreams, &m_nStages};
  QString screen, keyword, value;
  int result = 1;
  m_headerLines.fill(0);
  m_headerTexts.fill(QString());
  m_headerNotWhole.fill(false);
  m_bAnyRecord = false;
  for (;;) {
    const int read = ReadRecord(screen, keyword, value);
    if (read == kEndOfFile) break;
    if (read != kRecord) continue;
    if (!m_bAnyRecord && ParseInt(screen, 0, kDecimal) != kNoNumber) m_bAnyRecord = true;
    for (int i = 0; i < kHeaderCounts; ++i) {
      if (!keyword.contains(kHeaderKeywords[i])) continue;
      // The one reading of a number: a count is a whole number, of any size
      // (one too large is out of range, and named as the file gives it).
      long long number = 0;
      bool whole = false;
      if (ReadCount(value, true, number, whole)) {
        const auto at = static_cast<std::size_t>(i);
        *counts[i] = static_cast<std::int32_t>(std::clamp<long long>(number, INT_MIN, INT_MAX));
        m_headerTexts[at] = value.trimmed();
        m_headerNotWhole[at] = !whole;
        missing[i] = false;
        m_headerLines[at] = m_nLineNumber;
        m_bAnyRecord = true;
      }
      break;
    }
    if (!missing[kRealPhases] && !missing[kDummyPhases] && !missing[kStreamCount] && !missing[kStageCount]) {
      result = 0;
      break;
    }
  }
  // Real plus dummy phases, however often the file gave either count.
  m_nTotalPhases = static_cast<std::int32_t>(static_cast<long long>(m_nRealPhases) + m_nDummyPhases);
  m_nHeaderPassLines = m_nLineNumber;
  RewindSiteFile();
  return result;
}

// ---------------------------------------------------------------- main loop

int CPimImport::ImportScreens() {
  int result = 0;
  QString screenText, keyword, value;
  const std::uint64_t length =
      m_pFile ? static_cast<std::uint64_t>(std::max<qint64>(m_pFile->GetLength(), 0)) : 0;
  for (;;) {
    // However the file runs, the progress window repaints and Cancel is seen.
    if (PumpProgress() != 0) {
      result = 1;
      break;
    }
    const int read = ReadRecord(screenText, keyword, value);
    if (read == kEndOfFile) break;
    ShowFileShare(length, static_cast<std::uint64_t>(std::max<qint64>(m_pFile->GetPosition(), 0)));
    // The end-of-append marker is no record: the record before it was handled already.
    if (read == kEndOfAppend) continue;

    // A screen field that is no number keeps the screen of the record before it.
    int screen = ParseInt(screenText, 0, kDecimal);
    if (screen == kNoNumber) {
      screen = m_nScreen;
      if (screenText != kSupplementary)
        AddErrorWith(kPimScreenNotANumber, {screenText, keyword, value, QString::number(screen)});
    }

    if (screen != m_nScreen) {
      if (m_nScreenRecords > 0 && m_nScreenRecords != m_nExpectedRecords)
        AddWarning(kImportScreenIncomplete, QString::number(m_nScreen));
      m_nScreen = screen;
      if (StepProgress(screen) != 0) {
        result = 1;
        break;
      }
      m_nScreenRecords = 0;
      m_bScreenHeaderRead = false;
    }

    // Not reset at a screen change: a screen without its own header is
    // checked against the last count read.
    m_strScreenText = screenText;
    if (keyword.contains(kScreenHeader)) {
      m_nExpectedRecords = ScreenRecordCount(value);
      m_bScreenHeaderRead = true;
    }

    ++m_nScreenRecords;
    bool handled = true;
    try {
      handled = HandleRecord(screen, keyword, value);
    } catch (const std::invalid_argument&) {
      ReportRecordError(keyword, value);
    }
    if (!handled) --m_nScreenRecords;
    if (handled && m_nValueLengthRead > 0)
      AddWarningWith(kImportValueCut, {m_strScreenText, keyword, QString::number(m_nValueLengthRead),
                                       QString::number(value.size())});
  }
  // Nothing marks the end of a site file, but a screen's header counts its
  // records: a file that stops inside its last screen was cut short.
  // (A file cut at the end of a screen cannot be told from a whole one.)
  if (result == 0 && m_bScreenHeaderRead && m_nScreenRecords > 0 && m_nScreenRecords < m_nExpectedRecords)
    AddWarning(kImportFileCut, QString::number(m_nScreen), QString::number(m_nScreenRecords),
               QString::number(m_nExpectedRecords));
  if (result == 0) {
    // Records gathered for an entry or a signal that no record ended.
    if (m_clockEntry.time.AnyGiven()) DropUnendedClockEntry();
    if (m_signalBegun) {
      AddErrorWith(kPimNoBusRecord,
                   {m_signalBegun->screenText, m_signalBegun->keyword, m_signalBegun->written});
      m_signalBegun.reset();
    }
  }
  // What the records gathered comes to, also after a cancel: what was read is kept.
  SettleSyncTimes();
  StoreDelayRows();
  // The values whose range the rest of the file gave.
  CheckDeferredValues();
  // A file without the last alternative-move record still has its moves.
  if (!m_bMovesTransferred) TransferMoveSets();
  // Last: every field a deferred value depends on is final now.
  StoreDeferredValues();
  WarnOfDimmingFigures();
  RewindSiteFile();
  return result;
}

int CPimImport::ScreenRecordCount(const QString& value) {
  // A count, not a byte: a 16-phase junction's intergreen screen has 256
  // records. An unset count, or none, reads as 0 as the byte parser reads it.
  long long count = 0;
  const bool unset = value.contains(u'.') || value.contains(u'@');
  if (unset || !ImportRanges::LeadingNumber(value, count)) count = 0;
  // The header record counts itself.
  return static_cast<int>(std::clamp<long long>(count + 1, INT_MIN, INT_MAX));
}

bool CPimImport::HandleRecord(int screen, const QString& keyword, const QString& value) {
  const ScreenEntry* entry = FindScreen(screen);
  if (!entry || !entry->handler) return false;
  m_strKeyword = keyword;
  m_strValueWritten = value;
  m_strValueAsRead = ValueAsRead(keyword, value);
  const bool signalScreen = entry->handler == &CPimImport::Screen390import;
  // A signal's name, or its padding (a signal slot left unused), begins the
  // next signal; a blank name while a signal is being gathered is that
  // signal's record given again.
  if (signalScreen && keyword.contains(QLatin1String("INP")) &&
      (!value.trimmed().isEmpty() || !m_signalBegun))
    ++m_nSignalGroup;
  const QString group = RecordGroup(*entry, keyword);
  const std::pair<QString, QString> key{group, keyword.trimmed()};
  std::optional<GivenRecord> earlier;
  if (!group.isEmpty())
    if (const auto found = m_givenRecords.find(key); found != m_givenRecords.end()) earlier = found->second;
  // A record that gives no value never replaces one given before (one that
  // was refused gave none): a blank, or the padding of a number, phase or
  // stage field, which such a field reads as not set. A flag or a text reads
  // its padding as its value, as the format gives it: that record is held.
  if (earlier && earlier->refused) earlier.reset();
  const bool givesNoValue =
      value.trimmed().isEmpty() || (GivesNoValue(value) && FindValueField(m_nScreen, keyword) != nullptr);
  if (earlier && givesNoValue) {
    AddErrorWith(kPimNoValueAfterValue,
                 {m_strScreenText, keyword, value, earlier->record.written, LoadText(earlier->groupTextId)});
    return true;
  }
  m_bGivenAgain = earlier.has_value();
  m_givenBefore = earlier;
  m_bRefusalHeld = false;
  m_bDeferredNow = false;
  MarkErrors();
  m_pendingReadAs.clear();
  m_bHoldingReadAs = true;
  (this->*(entry->handler))(keyword, m_strValueAsRead);
  m_bHoldingReadAs = false;
  for (const ReadAsNote& note : m_pendingReadAs)
    AddWarningWith(kImportValueReadAs, {note.screenText, note.keyword, note.value, note.number});
  m_pendingReadAs.clear();
  m_bGivenAgain = false;
  m_givenBefore.reset();
  const bool refused = m_bRefusalHeld || ErrorQuotedSinceMark(keyword);
  // The value given before, replaced by this one: a refused one has had its
  // line, and one refused here keeps what was held, as its line says. A
  // value judged once the file is read names those it replaced then.
  if (earlier && !earlier->refused && !refused && !m_bDeferredNow)
    AddErrorWith(kPimGivenAgain, {earlier->record.screenText, earlier->record.keyword,
                                  earlier->record.written, LoadText(earlier->groupTextId), value});
  if (!group.isEmpty()) m_givenRecords[key] = GivenRecord{CurrentRecord(), GroupTextId(*entry), refused};
  // A signal's BUS record ends it.
  if (signalScreen && keyword.contains(QLatin1String("BUS"))) ++m_nSignalGroup;
  return true;
}

QString CPimImport::RecordGroup(const ScreenEntry& entry, const QString& keyword) const {
  const QString trimmed = keyword.trimmed();
  if (trimmed.isEmpty() || trimmed.contains(QLatin1String("DUMMYHDR"))) return {};
  if (entry.handler == &CPimImport::Screen390import) return QStringLiteral("signal %1").arg(m_nSignalGroup);
  if (entry.handler == &CPimImport::Screen570import) {
    if (trimmed.contains(QLatin1String("PLAN"))) return {};
    if (trimmed.contains(QLatin1String("HOUR")) || trimmed.contains(QLatin1String("MIN")) ||
        trimmed.contains(QLatin1String("SEC")))
      return QStringLiteral("time %1").arg(m_nTimeGroup);
    return QStringLiteral("entry %1").arg(m_nEntryGroup);
  }
  if (entry.handler == &CPimImport::Screen500import && trimmed.contains(QLatin1String("IONAME"))) return {};
  // The screen's own records: a handler's screens may each give records of
  // one keyword that mean their own data.
  return QString::number(m_nScreen);
}

int CPimImport::GroupTextId(const ScreenEntry& entry) {
  if (entry.handler == &CPimImport::Screen390import) return kPimInTheSignal;
  if (entry.handler == &CPimImport::Screen570import) return kPimInTheEntry;
  return kPimInTheFile;
}

bool CPimImport::GivesNoValue(const QString& value) {
  return std::all_of(value.begin(), value.end(),
                     [](QChar c) { return c.isSpace() || c == u'.' || c == u'@'; });
}

void CPimImport::ReportKeywordOutside(const QString& keyword, const QString& value, const QString& what,
                                      const QString& range) {
  AddErrorWith(kPimKeywordOutside, {m_strScreenText, keyword, Written(value), what, range});
}

void CPimImport::ReportKeywordWithoutDigits(const QString& keyword, const QString& value,
                                            const QString& digits) {
  AddErrorWith(kPimKeywordWithoutDigits, {m_strScreenText, keyword, Written(value), digits});
}

bool CPimImport::KeywordIndexesIn(const QString& keyword, const QString& value,
                                  std::initializer_list<KeywordIndex> indexes) {
  QStringList names;
  bool missing = false;
  for (const KeywordIndex& index : indexes) {
    names << QLatin1String(index.name);
    missing = missing || index.digit == kNoIndex;
  }
  if (missing) {
    const QString last = names.takeLast();
    ReportKeywordWithoutDigits(
        keyword, value,
        QStringLiteral("the hexadecimal digits of its ") +
            (names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last));
    return false;
  }
  for (const KeywordIndex& index : indexes) {
    if (index.digit >= index.low && index.digit <= index.high) continue;
    ReportKeywordOutside(
        keyword, value, QStringLiteral("%1 %2").arg(QLatin1String(index.name)).arg(index.digit),
        QStringLiteral("%1s %2 to %3").arg(QLatin1String(index.name)).arg(index.low).arg(index.high));
    return false;
  }
  return true;
}

bool CPimImport::FlagSaysYes(const QString& value) {
  if (value.trimmed().isEmpty())
    AddWarningWith(kPimBlankReadAs, {m_strScreenText, m_strKeyword, Written(value), LoadText(kPimReadAsNo)});
  return HoldsYes(value);
}

void CPimImport::ReportRecordError(const QString& keyword, const QString& value) {
  AddError(kImportRecordFailed, m_strScreenText, keyword, Written(value));
}

void CPimImport::ReportScreenError(const char* screenText, const QString& keyword, const QString& value) {
  AddError(kImportRecordFailed, QString::fromLatin1(screenText), keyword, Written(value));
}

void CPimImport::ReportMissingObject(const char* object, const char* handler) {
  ShowDeveloperText(QStringLiteral("Unable to get pointer to %1 object in CPimImport::%2")
                        .arg(QLatin1String(object), QLatin1String(handler)));
}

CDPhase* CPimImport::PhaseAt(int index) const {
  if (!m_pPhases || index < 0 || index >= static_cast<int>(m_pPhases->size())) return nullptr;
  return (*m_pPhases)[static_cast<std::size_t>(index)].get();
}

CDStage* CPimImport::StageAt(int index) const {
  if (!m_pStages || index < 0 || index >= static_cast<int>(m_pStages->size())) return nullptr;
  return (*m_pStages)[static_cast<std::size_t>(index)].get();
}

CDStream* CPimImport::StreamAt(int index) const {
  if (!m_pStreams || index < 0 || index >= static_cast<int>(m_pStreams->size())) return nullptr;
  return (*m_pStreams)[static_cast<std::size_t>(index)].get();
}

// ---------------------------------------------------------------- run step

int CPimImport::Import(const QString& path) {
  ResetRunState();
  const QDateTime now = Now();
  m_strHeader = ReportLine(kImportPimHeader, path, TimeText(now), DateText(now));
  OpenProgress(kImportingPimFile);
  const int result = ImportScreens();
  // The navigator shows the imported facilities' screens even after a cancel.
  UpdateScreenAvailability();
  CloseProgress();
  return result;
}

void CPimImport::UpdateScreenAvailability() {
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!m_pSiteData || !nav) return;
  std::uint32_t mask = ScreenFeatureMask();
  nav->UpdateAvailability(mask, 0);
  nav->SetAllNotVisited();
}

// ---------------------------------------------------------------- values

std::optional<CPimImport::HeldRefusal> CPimImport::HoldRefusal(const QString& keyword, const QString& value) {
  const ValueField* field = FindValueField(m_nScreen, keyword);
  if (!field) return std::nullopt;
  const ImportRanges::Junction junction = JunctionBeingBuilt();
  const ImportRanges::Checked checked =
      ImportRanges::Check(field->check, value, junction, ImportRanges::Padding::kDots);
  if (checked.reading != ImportRanges::Reading::kOutside) {
    WarnIfReadAs(keyword, value, checked);
    return std::nullopt;
  }
  m_bRefusalHeld = true;
  return HeldRefusal{m_strScreenText,
                     keyword,
                     Written(value),
                     checked,
                     ImportRanges::RangeText(field->check, junction),
                     ImportRanges::TakesPhase(field->check)};
}

void CPimImport::ReportHeldRefusal(const HeldRefusal& refusal, const QString& consequence) {
  const bool fraction = refusal.checked.form == ImportRanges::NumberForm::kFraction;
  const bool leading = refusal.checked.form == ImportRanges::NumberForm::kLeading;
  // A phase field's value that holds no letter of a phase is no phase letter.
  const bool noLetter = refusal.phase && refusal.checked.noNumber;
  FormatArgs args{refusal.screenText, refusal.keyword, refusal.written};
  if (consequence.isEmpty()) {
    args.push_back(refusal.range);
    AddErrorWith(noLetter                   ? static_cast<int>(kPimNotAPhaseLetter)
                 : fraction                 ? kImportValueNotWhole
                 : refusal.checked.noNumber ? kImportValueNotANumber
                                            : kImportValueOutOfRange,
                 args);
    return;
  }
  if (leading && !refusal.checked.noNumber) args.push_back(QString::number(refusal.checked.number));
  args.push_back(refusal.range);
  args.push_back(consequence);
  AddErrorWith(noLetter                   ? kPimNotAPhaseLetterSo
               : fraction                 ? kPimNotWholeSo
               : refusal.checked.noNumber ? kPimNotANumberSo
               : leading                  ? kPimReadAsOutsideSo
                                          : kPimOutsideSo,
               args);
}

void CPimImport::TakeTimePart(ClockTime& time, int part, const QString& keyword, const QString& value) {
  const auto at = static_cast<std::size_t>(part);
  time.given[at] = true;
  if (!time.first) time.first = CurrentRecord();
  if (std::optional<HeldRefusal> refusal = HoldRefusal(keyword, value))
    time.refused[at].push_back(std::move(*refusal));
  else
    time.parts[at] = static_cast<int>(Reads(keyword, value).number);
}

std::optional<QString> CPimImport::SettleTime(ClockTime& time, const QString& subject,
                                              const QuotedRecord& quoted,
                                              const std::array<const char*, 3>& keywords) {
  const ClockTime settled = std::move(time);
  time = ClockTime();
  // The hour and the minutes the time cannot be without, and the seconds,
  // which the time screens take as none when left out.
  const bool hourAndMinutes = settled.parts[0] && settled.parts[1];
  const bool written = hourAndMinutes && (settled.parts[2] || settled.refused[2].empty());
  const QString notImported = StringTable::Instance().Format(kPimNotImported, {subject});
  for (std::size_t part = 0; part < settled.refused.size(); ++part)
    for (const HeldRefusal& refusal : settled.refused[part])
      ReportHeldRefusal(refusal, settled.parts[part] && written ? QString() : notImported);
  QStringList missing;
  for (std::size_t part = 0; part < 2; ++part)
    if (!settled.parts[part] && settled.refused[part].empty()) missing << QLatin1String(keywords[part]);
  if (!missing.isEmpty()) {
    AddErrorWith(kPimNoValueNotImported, {quoted.screenText, quoted.keyword, quoted.written, subject,
                                          missing.join(QStringLiteral(", "))});
    return std::nullopt;
  }
  if (!written) return std::nullopt;
  const auto twoDigits = [](int part) { return QString::number(part).rightJustified(2, u'0'); };
  const QString text = twoDigits(*settled.parts[0]) + u':' + twoDigits(*settled.parts[1]) + u':' +
                       twoDigits(settled.parts[2].value_or(0));
  if (!settled.parts[2])
    AddWarningWith(kPimNoSecondsTaken, {quoted.screenText, quoted.keyword, quoted.written, subject,
                                        QString::fromLatin1(keywords[2]), text});
  return text;
}

bool CPimImport::HoldsYes(const QString& value) { return value.contains(u'Y', Qt::CaseInsensitive); }

QString CPimImport::StripDots(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u'.') --end;
  return text.left(end);
}

std::uint8_t CPimImport::PhaseKindCode(const QString& value) {
  if (value.contains(u'T')) return 0;
  if (value.contains(u'P')) return 1;
  if (value.contains(u'G')) return 2;
  return 0;
}

QString CPimImport::StripHash(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  if (text.size() - start < 2) return QString();
  if (text[start] == u'#') ++start;
  return text.mid(start);
}

int CPimImport::PhaseFromHexDigit(const QString& field, int n) const {
  const int digit = HexDigitFromRight(field, n);
  if (digit == kNoIndex || !m_pPhases || digit >= static_cast<int>(m_pPhases->size())) return kNoIndex;
  return digit;
}

#pragma once

#include <QDateTime>
#include <QString>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/TextFormat.h"
#include "import/ImportReportLines.h"

class CDPhase;
class CDStage;
class CDStream;
class CDSiteData;
class ProgressWindow;

// String-table numbers of the import report and of the importers' messages.
enum ImportMessage {
  kImportNoConditioningFile = 41673,  // "Unable to import Special conditioning as file %s does not exist"
  kImportSuccessful = 41674,          // "Import of data successful"
  kImportLineTooShort = 41676,        // "Pim file line [%s] too short"
  kImportNoConditioning = 41677,      // "Unable to create special conditioning "
  kImportRecordFailed = 41678,        // "Unable to import for Pim screen [%s]  item [%s]  data [%s]"
  kImportPimHeader = 41689,           // "Pim file %s imported at %s on %s"
  kImportErrorsDetected = 41690,      // "Errors detected during import "
  kImportScreenIncomplete = 41693,   // "Not all data from Pim screen %s found, so check information imported"
  kImportWarningsGenerated = 41694,  // "Warnings generated during import"
  kImportingPimFile = 41706,         // "Importing Pim data file"
  kImportingPimConditioning = 41707,  // "Importing Pim special conditioning"
  kImportTimeFormat = 41807,          // "%X": the time of the report header
  kImportDateFormat = 42165,          // "%#x": the date of the report header
  kImportValueOutOfRange =
      93051,  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is outside %s..."
  // "... data [%s]: the value is outside %s, so the signal was imported without a priority unit input"
  kImportSignalWithoutBus = 93100,
  // "... data [%s]: the minimum limit %s is above the maximum limit %s, so the value held was kept"
  kImportLimitsCrossed = 93102,
  // "... data [%s]: the value is outside %s for the control words, so the control words held were kept and
  // the reply words took the value"
  kImportReplyWordsOnly = 93104,
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is not a number, and the field
  // takes %s, so the value held was kept"
  kImportValueNotANumber = 93140,
  // "... data [%s]: the value is not a number, and the field takes %s, so the signal was imported without a
  // priority unit input"
  kImportSignalWithoutBusNoNumber = 93142,
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is not a whole number, and the
  // field takes %s, so the value held was kept"
  kImportValueNotWhole = 93160,
  // "Pim screen [%s]  item [%s]  data [%s]: the value is not written as a plain number, so it was read as %s"
  kImportValueReadAs = 93162,
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value names no stage, and the field
  // takes %s, so the value held was kept"
  kImportNoStageNamed = 93744,
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is not written as a plain number
  // and reads as %s, which is outside %s, so the value held was kept"
  kImportReadAsOutOfRange = 93750,
  // "Pim screen [%s]  item [%s]: the value is %s characters long, longer than a line the import reads, so
  // only its first %s characters were kept"
  kImportValueCut = 93143,
  kImportFileCut = 93052,        // "The Pim file ends inside screen %s after %s of its %s records: ..."
  kImportLinsigFileCut = 93053,  // "The Linsig file ends at line %s without its EOF line: ..."
  // Causes of a failed preparation, shown under the failure message.
  kEmptyFileCause = 91203,        // "%s is empty."
  kNoPimRecordsCause = 93054,     // "%s holds no Pim site file records."
  kNoLinsigRecordsCause = 93055,  // "%s holds no Linsig data records."
  kHeaderNotFoundCause = 93056,   // "The header record %s was not found: the file ends at line %s."
  kCountOutOfRangeCause = 93057,  // "The header record %s on line %s gives %s, outside %s."
  // "The header record %s on line %s gives %s, which is not a whole number: the count must be %s."
  kCountNotWholeCause = 93400,
  kCountBlankCause = 93816,  // "The header record %s on line %s gives no count: the count must be %s."
};

// What both foreign-format importers share: the import report (error lines,
// a header line and warning lines), the junction structure counts the
// importer's header pass reads, the phase, stage and stream collections, the
// field parsers, the progress and cancel steps, the build of the junction
// structure, and the summary stored in the configuration's import report.
//
// Everything runs on the user-interface thread. The progress window is shown
// through the user-interface services by each run step (OpenProgress) and
// closed when that step ends; the step functions do nothing without one.
class CBaseImport {
 public:
  // The summary of CheckforanyErrors.
  enum Summary : std::uint8_t { kClean = 0, kErrors = 1, kWarningsOnly = 2 };

  using PhaseList = std::vector<std::unique_ptr<CDPhase>>;
  using StageList = std::vector<std::unique_ptr<CDStage>>;
  using StreamList = std::vector<std::unique_ptr<CDStream>>;

  CBaseImport();
  ~CBaseImport();
  CBaseImport(const CBaseImport&) = delete;
  CBaseImport& operator=(const CBaseImport&) = delete;

  // ---- field parsers: they read a copy and never change the caller's text.
  static constexpr std::uint8_t kNoIndex = 255;
  static constexpr int kNoNumber = INT_MAX;
  enum NumberKind { kDecimal = 0, kHexadecimal = 1 };

  // A decimal byte: leading white space skipped; 0 when the text is empty,
  // holds a full stop or an at-sign anywhere, or does not begin with a
  // decimal integer (or one that overflows 32 bits); otherwise the low 8 bits
  // of the integer read up to its first non-digit ("12AB" 12, "300" 44, "-1" 255).
  static std::uint8_t ParseByte(const QString& field);
  // A letter as an index (A 0, B 1 ...): leading white space skipped; 255 when
  // the text is empty or holds a full stop or an at-sign; otherwise the first
  // character's code minus that of A, kept to 8 bits.
  static std::uint8_t LetterToIndex(const QString& field);
  // The number from column start on (after leading white space is skipped),
  // decimal or hexadecimal; INT_MAX when the text is not longer than start,
  // the kind is neither, nothing reads as a number, or it overflows 32 bits.
  static int ParseInt(const QString& field, int start, int kind);
  // The hexadecimal digit at position n from the right (1 the last
  // character) of the trimmed text; 255 when n is below 1, not below the
  // trimmed length, or the character is not a hexadecimal digit.
  static int HexDigitFromRight(const QString& field, int n);
  // The sign and digits of the decimal number the field begins with (after
  // white space) when ParseInt cannot give it: one beyond 32 bits, or INT_MAX
  // itself, which ParseInt gives for none. Empty for any other field.
  static QString LargeNumberText(const QString& field);

  // ---- progress: 1 when the user has cancelled, else 0.
  // The bar shows the share of the file read (ShowFileShare), so a new
  // screen only looks for a cancel: the screen number does not move the bar.
  int StepProgress(int screen);
  // Looks for a cancel, then shows the share of the file read.
  int StepFileProgress(std::uint64_t length, std::uint64_t position);
  // Moves the bar to the share of the file read (position of length, in
  // percent) when that is further than the bar shows: the bar never goes
  // back, whatever the positions given.
  void ShowFileShare(std::uint64_t length, std::uint64_t position);

  // ---- report
  // Adds the message, its "%s" arguments filled from a, b and c in one pass,
  // as an error line. A line already reported is not added again (a line met
  // by both passes over a file is reported once). Both lists are bounded
  // (ImportReportLines): no file can make the report grow without bound, and
  // every kind of message, and every line about the files themselves, still
  // shows.
  void AddError(int id, const QString& a = {}, const QString& b = {}, const QString& c = {});
  // Adds the message as a warning line every time, under the same bounds.
  void AddWarning(int id, const QString& a = {}, const QString& b = {}, const QString& c = {});
  // Adds an error line of a message with any number of "%s" arguments, under
  // the same rules as AddError.
  void AddErrorWith(int id, const FormatArgs& args);
  // Adds a warning line of a message with any number of "%s" arguments, under
  // the same rules as AddWarning.
  void AddWarningWith(int id, const FormatArgs& args);
  // Whether the message is about the files themselves (a missing
  // conditioning file, a file cut short): such lines are never left out.
  static bool IsFileMessage(int id);
  // Builds the report (header, then the errors, then the warnings, or the
  // success line), stores it as the configuration's import report and says
  // what it holds.
  std::uint8_t CheckforanyErrors();

  // The lists as the report shows them, each line ended by CR LF.
  QString Errors() const { return m_errors.Text(); }
  QString Warnings() const { return m_warnings.Text(); }
  const ImportReportLines& ErrorLines() const { return m_errors; }
  const ImportReportLines& WarningLines() const { return m_warnings; }

  // Why the preparation failed, as a line for the user under the failure
  // message; empty when it did not fail or no cause is known.
  const QString& FailureCause() const { return m_strFailureCause; }
  const QString& Header() const { return m_strHeader; }

  // The time the report header names: the current local time unless a test
  // installed its own clock (an empty function restores the real one).
  static void SetClock(std::function<QDateTime()> clock);
  static QDateTime Now();
  // The milliseconds of work that pace the progress window's repaints: a
  // monotonic count unless a test installed its own (an empty function
  // restores the real one).
  static void SetWorkClock(std::function<qint64()> clock);
  // The header's time ("%X": 24-hour "HH:mm:ss") and date ("%#x": the long
  // date, day first), from the formats of the string table.
  static QString TimeText(const QDateTime& when);
  static QString DateText(const QDateTime& when);

  // The screen feature mask of the imported facilities, from the site data
  // (bit 0 alone without it), which both importers hand to the screen
  // navigator at the end of their run.
  std::uint32_t ScreenFeatureMask() const;

  std::int32_t TotalPhases() const { return m_nTotalPhases; }
  std::int32_t RealPhases() const { return m_nRealPhases; }
  std::int32_t DummyPhases() const { return m_nDummyPhases; }
  std::int32_t Streams() const { return m_nStreams; }
  std::int32_t Stages() const { return m_nStages; }

 protected:
  // Builds the junction structure from the counts that the header pass set,
  // as the structure form adds phases, stages and streams one by one so that
  // every insert hook runs: the real phases, then the dummy phases, then the
  // stages, then the streams. Then takes the three collections and the site
  // data, which becomes a UK (not export) configuration. False, before
  // anything is appended, when a count is negative or beyond its list's
  // limit (32 phases, 32 stages, 8 streams); false too when an append fails
  // or a collection or the site data is missing afterwards.
  bool BuildJunctionStructure();
  // A header count as the header pass reads it: the one reading of a number
  // (ImportRanges::ReadNumberText). False when the value is the format's
  // padding, which gives no count. A count written other than as a whole
  // number ("2.5", "12.", "5x", "+5", "1e2", a blank) is given, but not
  // whole: number is then 0 and the preparation fails naming it.
  static bool ReadCount(const QString& value, bool dotsPad, long long& number, bool& whole);
  // Which count the header gave that the structure cannot take, checked in
  // this order; kCountsInRange when all are within their lists' limits. A
  // junction has at least one real phase, one stage and one stream.
  enum BadCount { kCountsInRange, kBadRealPhases, kBadDummyPhases, kBadStages, kBadStreams };
  BadCount FindBadCount() const;
  // The value of such a count and the range it must lie in ("1 to 32").
  QString BadCountValue(BadCount which) const;
  QString BadCountRange(BadCount which) const;

  // The first stage (lowest index) in which both phases run, as phases of
  // the stage or as its fixed phases (the Phases in Stages screen runs a
  // fixed phase in its stage); -1 when they share none. Both importers
  // leave out an intergreen between such phases, as the Phase Intergreen
  // Times screen refuses it.
  int FirstStageSharedBy(int from, int to) const;

  // Shows the progress window of a run step (range 0-100, step 10).
  void OpenProgress(int captionId);
  void CloseProgress();
  // A new run: the bar's share starts again from nothing.
  void ResetFileProgress() { m_nShownPercent = 0; }

  // A message line as the report stores it: the arguments filled in one
  // pass, and the end-of-object marker of the configuration file broken up
  // so that the report's section cannot end on it.
  static QString ReportLine(int id, const FormatArgs& args);
  static QString ReportLine(int id, const QString& a, const QString& b, const QString& c) {
    return ReportLine(id, {a, b, c});
  }

  // Whether an error line given since the last call quoted the item: a
  // handler that gave one refused that record's value. Lines a list kept
  // once or left out count too.
  bool ErrorQuotedSinceMark(const QString& item);
  void MarkErrors() { m_errorsSinceMark.clear(); }

  // Lets pending window events run (the progress window repaints and its
  // Cancel button is seen) once at least kPumpInterval ms of work have passed
  // since the last time; 1 when the user has cancelled, else 0.
  int PumpProgress();
  static constexpr int kPumpIntervalMs = 50;
  static constexpr std::size_t kMaxLinesPerRecord = 64;

  ImportReportLines m_errors{ImportReportLines::kDistinct};
  QString m_strHeader;
  ImportReportLines m_warnings{ImportReportLines::kKeepRepeats};
  QString m_strFailureCause;
  PhaseList* m_pPhases = nullptr;
  StageList* m_pStages = nullptr;
  StreamList* m_pStreams = nullptr;
  CDSiteData* m_pSiteData = nullptr;
  std::int32_t m_nTotalPhases = 0;
  std::int32_t m_nRealPhases = 0;
  std::int32_t m_nDummyPhases = 0;
  std::int32_t m_nStreams = 0;
  std::int32_t m_nStages = 0;

 private:
  std::unique_ptr<ProgressWindow> m_pProgress;
  qint64 m_nLastPumpMs = 0;
  // The error lines given since MarkErrors.
  std::vector<QString> m_errorsSinceMark;
  // The share of the file, in percent, that the bar shows.
  std::uint64_t m_nShownPercent = 0;
};

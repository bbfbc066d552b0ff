#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "import/BaseImport.h"
#include "import/ImportRanges.h"

class CDConditioningTimers;
class CDInOut;
class CDInputsOutputs;
class CDPhase;
class CDStage;
class CDStream;
class PlainTextFile;

// String-table numbers of the Pim screen handlers' own messages.
enum PimScreenMessage {
  // "UTC DF reply bit when manual mode operative must be implemented via conditioning"
  kPimDfManualOperative = 41682,
  // "UTC DF reply bit when manual mode selected must be implemented via conditioning"
  kPimDfManualSelected = 41683,
  // "UTC RR reply bit when no lamp power must be implemented via conditioning"
  kPimRrNoLampPower = 41684,
  // "UTC DF reply bit when no lamp power must be implemented via conditioning"
  kPimDfNoLampPower = 41685,
  // "UTC G1/G2 reply bit when detector fault must be implemented via conditioning"
  kPimG1DetectorFault = 41686,
  // "UTC RR reply bit when detector fault must be implemented via conditioning"
  kPimRrDetectorFault = 41687,
  // "UTC DF reply bit when select switch not in normal must be implemented via conditioning"
  kPimDfNotNormal = 41688,
  kPimSignalNotAdded = 41680,  // "Unable to add signal [%s] to controller I/O"
  // "Input [%s] cannot Demand Phase %s as a maximum of 4 inputs can be associated with a phase, use special
  // conditioning"
  kPimTooManyDemandInputs = 41681,
  // "Input [%s] cannot Extend Phase %s as a maximum of 4 inputs can be associated with a phase, use special
  // conditioning"
  kPimTooManyExtendInputs = 41692,
  // "The Input /Output data contains an input name beginning with '1', which Jyx does not allow."
  kPimNameBeginsWithOne = 41713,
  kPimSequencesNotImported = 41695,  // "Pim Signal sequence data has not been imported"
  kPimClfNotImported = 41696,        // "Pim CLF data has not been imported"
  kPimRlmNotImported = 41697,        // "Pim Red Lamp Monitoring data has not been imported"
  kPimVaMovesFailed = 41698,         // "Unable to import VA mode prohibit and alternate moves"
  kPimClfMovesFailed = 41699,        // "Unable to import CLF mode prohibit and alternate moves"
  kPimManualMovesFailed = 41700,     // "Unable to import Manual mode prohibit and alternate moves"
  kPimHurryCallMovesFailed = 41701,  // "Unable to import Hurry Call mode prohibit and alternate moves"
  kPimUtcMovesFailed = 41702,        // "Unable to import UTC mode prohibit and alternate moves"
  kPimEmergencyMovesFailed = 41703,  // "Unable to import Emergency Vehicle mode prohibit and alternate moves"
  kPimPriorityMovesFailed = 41704,   // "Unable to import Priority mode prohibit and alternate moves"
  kPimPartTimeMovesFailed = 41705,   // "Unable to import Part Time mode prohibit and alternate moves"
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the dimming voltage is none of %s, so no
  // dimming voltage was imported"
  kPimDimmingNotOffered = 93411,
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is not one of the detector fault
  // monitoring letters %s, so the value held was kept"
  kPimNotADfmLetter = 93751,
  // The refusal lines of a value whose refusal cost more than the value
  // itself: "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the
  // value is outside %s, so %s" (then not a number, not a whole number, read
  // as a number outside), the last "%s" the consequence.
  kPimOutsideSo = 93800,
  kPimNotANumberSo = 93801,
  kPimNotWholeSo = 93802,
  kPimReadAsOutsideSo = 93803,
  kPimNotImported = 93804,      // "%s was not imported"
  kPimTimetableEntry = 93805,   // "timetable entry %s"
  kPimSyncTime = 93806,         // "the sync time"
  kPimSyncConfirmTime = 93807,  // "the sync confirm time"
  kPimPhaseDelayRow = 93808,    // "phase delay row %s"
  // "Unable to import for Pim screen [%s]  item [%s]  data [%s]: %s has no %s value, so it was not imported"
  kPimNoValueNotImported = 93809,
  // "Pim screen [%s]  item [%s]  data [%s]: %s has no %s value, so its time was taken as %s, as the time
  // screens take an hour and minutes alone"
  kPimNoSecondsTaken = 93810,
  // "... data [%s]: no PLAN record ends the timetable entry this record begins, so the entry was not
  // imported"
  kPimNoPlanRecord = 93811,
  // "... data [%s]: the keyword names phase %s, and the junction's phases are %s, so the record was not
  // imported"
  kPimPhasePastTheLast = 93812,
  // "... data [%s]: the keyword does not end in the hexadecimal digits of two phases, so the record was not
  // imported"
  kPimNoPhaseDigits = 93813,
  // "... data [%s]: the %s real phases take %s of the %s aspect drives, so no more than %s switched signs
  // fit, and the switched signs held were kept"
  kPimTooManySwitchedSigns = 93814,
  // "... data [%s]: the dimming voltage is none of %s, so the dimming voltage held, %s, was kept"
  kPimDimmingNotOfferedHeld = 93815,
  // "... data [%s]: no BUS record ends the signal this record begins, so the signal was not imported"
  kPimNoBusRecord = 93817,
  // "... data [%s]: the record is given again later in %s, with the value [%s], which replaces this value"
  kPimGivenAgain = 93830,
  kPimInTheFile = 93831,    // "the file"
  kPimInTheSignal = 93832,  // "the same signal"
  kPimInTheEntry = 93833,   // "the same timetable entry"
  // "... data [%s]: the record gives no value, and the value [%s] given before in %s is held, so the record
  // was not imported"
  kPimNoValueAfterValue = 93834,
  // "... data [%s]: a later entry ends with the same record, so timetable entry %s holds that entry and the
  // one this record ends was not imported"
  kPimEntryEndedAgain = 93835,
  // "... data [%s]: timetable entry %s was ended before by the same record, and no time record comes before
  // this one, so the record was not imported"
  kPimPlanAgainWithoutEntry = 93836,
  // "... data [%s]: no INP record begins the signal this record ends, so the record was not imported"
  kPimBusWithoutInp = 93837,
  // "... data [%s]: the keyword names %s, outside %s, so the record was not imported"
  kPimKeywordOutside = 93838,
  // "... data [%s]: the keyword does not end in %s, so the record was not imported"
  kPimKeywordWithoutDigits = 93839,
  // "... data [%s]: phase delay row %s names no delayed phase, so the phase delay row was not written"
  kPimDelayRowWithoutPhase = 93840,
  // "... data [%s]: the signal name is blank, so call/cancel unit %s was given no signal name"
  kPimBlankSignalName = 93841,
  // "Pim screen [%s]  item [%s]  data [%s]: the value names neither the 12 foot (3.66 m) nor the 10 foot
  // (3.05 m) loop spacing, so the loop spacing was taken as 3.05 m"
  kPimLoopSpacingNamesNeither = 93844,
  kPimBlankReadAs =
      93845,  // "Pim screen [%s]  item [%s]  data [%s]: the value is blank, so it was read as %s"
  // "... data [%s]: the value is not a phase letter, and the field takes %s, so the value held was kept"
  kPimNotAPhaseLetter = 93846,
  // "... data [%s]: the value is not a phase letter, and the field takes %s, so %s"
  kPimNotAPhaseLetterSo = 93847,
  // "... data [%s]: the value is outside %s, the plans or parameters that function %s of the timetable entry
  // takes, so the value held was kept"
  kPimPlanOutsideFunction = 93850,
  // "... data [%s]: the screen field is not a screen number, so the record was read as one of screen %s"
  kPimScreenNotANumber = 93851,
  kPimReadAsNo = 93856,       // "no"
  kPimReadAsTraffic = 93857,  // "T, a traffic phase"
  // "... data [%s]: an input or output of that name was given before, so the record was not imported"
  kPimNameGivenBefore = 93858,
  kPimReadAsNoOutput = 93859,  // "no output name"
};

// The importer of a site file of the previous product generation (Pim): one
// record a line, grouped by the numbered screens of the Pim editor, each
// record handed to the handler of its screen, which fills the data objects
// of a freshly reset configuration.
//
// The document's import runs it in this order: GetInstance; open the site
// file and the special conditioning file; create the mandatory objects;
// Prepare (header pass and junction structure); Import (every screen);
// ImportConditioning (or, without the file, error 41673); CheckforanyErrors;
// close both files; DeleteInstance.
//
// Record format: columns 0-3 the screen number ("%d": "0010" and "  10" are
// screen 10) or "SUPP" for a line that continues the screen before it;
// columns 7-16 the keyword, blank-padded; column 17 on the value. A line of
// fewer than 18 characters is no record. Keyword and value reach the
// handlers untrimmed; handlers find keywords by substring search and read
// indexes from the keyword's last hexadecimal digits (HexDigitFromRight).
//
// Screen handlers. Each is a member taking the keyword and value texts,
// named after the first screen it takes (Screen10import, Screen160import ...),
// and entered in the dispatch table (PimScreenTable.cpp) in place of its
// null. A handler stores what it can; a record it cannot take is reported
// with ReportRecordError (41678) or its own message, and the import goes on.
// An invalid-argument error escaping a handler (an index out of range) is
// caught by the main loop and reported as that record's 41678. Values that
// are unset hold a full stop or an at-sign (IsSet). Indexes from keywords or
// values are checked against the structure before use (PhaseFromHexDigit).
// What a handler keeps between records (flags, counters, accumulators) is
// set back in ResetRunState, so that each import starts afresh.
//
// A record given again in its group (RecordGroup) is named and the later
// value held; a blank never replaces a value given before. A keyword whose
// digits name something outside its screen's tables says what and the range
// (93838, 93839).
class CPimImport : public CBaseImport {
 public:
  // The importer, created on first use; null when it cannot be made.
  static CPimImport* GetInstance();
  static CPimImport* GetPointer();
  // Deletes the importer when one exists.
  static void DeleteInstance();

  virtual ~CPimImport();

  // Keeps the open site file (owned by the caller), runs the header pass and
  // builds the junction structure. True when the structure was built and the
  // phase, stage and stream collections, the I/O object and the site data
  // all exist; false, with nothing appended, when the header pass did not
  // find all four counts or a count is beyond its list's limit.
  bool Prepare(PlainTextFile& file);
  // Imports every screen of the site file; path is the file's name as the
  // report header gives it. 1 when the user cancelled, else 0. Whether or
  // not the user cancelled, the screen navigator then shows the screens of
  // the imported facilities, each to be visited.
  int Import(const QString& path);
  // Copies the special conditioning file into the conditioning pages. 1 when
  // the user cancelled (the text read so far is stored), else 0.
  int ImportConditioning(PlainTextFile& file);

  // ---- reading the site file
  enum RecordRead { kRecord = 0, kEndOfFile = 1, kEndOfAppend = 2 };
  // The next record: kRecord with its three fields, kEndOfFile, or
  // kEndOfAppend for the end-of-append marker line (no record, fields kept).
  // A short line is reported (41676) and read as a record with an empty
  // keyword and value under the screen text before it. Of a line longer than
  // PlainTextFile::kMaxLineLength characters the rest is skipped: the main
  // loop warns of the value cut (93143) once its record is handled.
  int ReadRecord(QString& screen, QString& keyword, QString& value);
  // The header pass: reads the four counts and rewinds the file. 1 when the
  // file ended before all four were read, else 0.
  int ReadHeader();
  // The main loop over every record. 1 when the user cancelled, else 0.
  int ImportScreens();
  // The records a screen's DUMMYHDR value says the screen has, itself included.
  static int ScreenRecordCount(const QString& value);

  // ---- the dispatch table
  using ScreenHandler = void (CPimImport::*)(const QString& keyword, const QString& value);
  struct ScreenEntry {
    std::vector<int> screens;  // the screens this handler takes, the first naming it
    const char* topic;
    ScreenHandler handler;  // null until built: its screens are skipped as unknown ones
  };
  // The handlers in screen order; every screen not listed is skipped.
  static const std::vector<ScreenEntry>& ScreenTable();
  // The entry that takes the screen, or null.
  static const ScreenEntry* FindScreen(int screen);
  // The handler's name: "Screen" + its first screen + "import".
  static QString HandlerName(const ScreenEntry& entry);
  // ---- the numbers and references the handlers store
  // A record whose value is a number or a phase, stage or stream that a
  // handler stores: the screens it comes under, its keyword pattern ("#"
  // any hexadecimal digit) and the range of the screen field it fills.
  struct ValueField {
    int firstScreen;
    int lastScreen;
    const char* keyword;
    ImportRanges::FieldCheck check;
  };
  // Every such record, the first row that takes a record deciding.
  static const std::vector<ValueField>& ValueFields();
  // The row that takes the record, null when its value is no stored number.
  static const ValueField* FindValueField(int screen, const QString& keyword);
  // Whether the value of the record being handled may be stored where the
  // handler stores it: true when its row (of the screen being read) takes it
  // as a value in range or as the field's "none", or when it holds nothing
  // the row checks (unset, no row); false, after error 93051 naming the
  // screen, the record, the value and the range allowed, when it lies
  // outside, or error 93140 when it holds no number (text, or a blank or "-"
  // where the field has no "none"), which is never read as 0. A handler
  // asks only where it stores, so a record the format ignores (a facility
  // the site does not have) is not checked, and only the refused value is
  // left out: the field keeps what it held.
  bool Accepts(const QString& keyword, const QString& value);
  // The same against a range the handler gives (a range that depends on
  // another value of the entry).
  bool AcceptsAs(const QString& keyword, const QString& value, const ImportRanges::FieldCheck& field);
  // Whether a value whose range later records may narrow is kept to be
  // judged once the whole file is read: every value but the padding, so that
  // the record gets one line, naming the one range its field then takes and
  // what was kept.
  bool AcceptsForLater(const QString& keyword, const QString& value);
  // What the value reads as in the row's field, without a report.
  ImportRanges::Checked Reads(const QString& keyword, const QString& value) const;

  // ---- values whose screen range depends on fields that later records or
  // screens may give (PimDependentRanges.cpp)
  enum class DeferredField {
    kMinGreen,       // BMETIM#1 of a phase: within the phase's limits (MNMG, MXMG)
    kStartingIG,     // STRTIG: 0 or within MNV010 to MXV011 (screen 201)
    kDemandedPhase,  // PDEM of a unit: a phase of the junction, for a unit with a signal name
    kIntergreen,     // IGR of a pair (index from x 32 + to): none between phases of one stage
  };
  // Keeps the record, whose value lies in its field's own range, as a value
  // of the field of the phase or unit index, after the field's records before it.
  void Defer(DeferredField field, int index, const QString& keyword, const QString& value);
  // Once every record is read: each deferred record is checked against the
  // range its fields now give, in file order; the field stores the last
  // record it takes, and every record it refuses is reported with that
  // range and the value the field kept (the one stored, or the one held
  // when it takes none). Then every field whose value lies
  // outside the range its fields give (the value held, or one the file
  // never gave) is reported, so that no such value waits silently for its
  // screen: a minimum green outside its phase's limits, a starting
  // intergreen outside its limits, a termination without its associated
  // phase, a hurry call with a call input and no stage.
  void StoreDeferredValues();
  // The intergreens of the file, once the stages' phases (screens 180 to
  // 195, after them) are known.
  void StoreDeferredIntergreens();
  // Once every record is read: dimming that the file turned on needs the
  // average lamp power, which no Pim file gives, and the mains supply
  // voltage; a warning names the screen for each one not set, which the
  // screen would refuse the dimming without.
  void WarnOfDimmingFigures();
  // Adds error 93051 for the record being handled, with the range allowed.
  void ReportOutOfRange(const QString& keyword, const QString& value, const QString& range);
  // Adds error 93140 for the record being handled, whose value holds no
  // number, with what the field takes.
  void ReportNoNumber(const QString& keyword, const QString& value, const QString& range);
  // Adds error 93838 for the record being handled, whose keyword names what
  // (a group, a row digit, an item, a mode ...) outside the range its
  // screen takes: the record is not imported.
  void ReportKeywordOutside(const QString& keyword, const QString& value, const QString& what,
                            const QString& range);
  // Adds error 93839 for the record being handled, whose keyword does not
  // end in the digits it must (named by digits).
  void ReportKeywordWithoutDigits(const QString& keyword, const QString& value, const QString& digits);
  // The indexes a keyword's digits give, each with its name ("unit") and
  // range: true when every one lies in its range; otherwise the record is
  // reported (a digit missing, 93839, else the first index outside, 93838)
  // and false.
  struct KeywordIndex {
    const char* name;
    int digit;
    int low;
    int high;
  };
  bool KeywordIndexesIn(const QString& keyword, const QString& value,
                        std::initializer_list<KeywordIndex> indexes);
  // A yes or no flag of the record being handled, read as HoldsYes reads
  // it; a blank value reads as no, as the format reads it, and a line says so.
  bool FlagSaysYes(const QString& value);
  // Whether the value gives nothing: blank, or only the full stops or
  // at-signs that pad an unset field.
  static bool GivesNoValue(const QString& value);
  // Adds the error of a value its field's check refused: a fraction (93160),
  // no number (93140; in a phase field no phase letter, 93846) or a number
  // outside the range (93051).
  void ReportRefused(const QString& keyword, const QString& value, const ImportRanges::Checked& checked,
                     const QString& range, bool phase = false);
  // Adds warning 93162 when the value was taken as the number it begins
  // with, though it goes on with other characters ("5x", "+5", "-0").
  void WarnIfReadAs(const QString& keyword, const QString& value, const ImportRanges::Checked& checked);
  // The record's value as the file writes it, for a report line: the value
  // as read for the handler ("255" for a "-" that is the field's none) is
  // quoted as written.
  QString Written(const QString& value) const;
  // The record's value as its handler reads it: a blank or "-" that is its
  // row's "none" is given as the none's number (ImportRanges::NoneAsNumber),
  // so that it is stored as the none and never as 0.
  QString ValueAsRead(const QString& keyword, const QString& value) const;

  // ---- values whose range depends on fields the file may give later
  // (the other end of a pair of limits, the stages of a stream, the site's
  // facilities; PimDeferredChecks.cpp): the handler stores such a value as
  // the record comes, and it is checked once the whole file is read
  // (CheckDeferredValues, before StoreDeferredValues, which reads the
  // handset ranges it settles), so that the order of the records never
  // decides. A value outside the range then is reported and the field gets
  // back what it held before the record; the rest of the record, and every
  // other record, stays as stored.
  //
  // What a unit of deferred fields breaks now: the message (93051 with the
  // range, 93102 with both ends of a crossed pair) and its arguments after
  // the record's screen, keyword and value; nullopt while it lies in range.
  struct DeferredFault {
    int messageId;
    QStringList args;
  };
  using DeferredCheck = std::function<std::optional<DeferredFault>()>;
  // A record stored into such a field: apply stores it, restore puts back
  // what it found; refused once it has given back.
  struct RevertibleRecord {
    int sequence = 0;
    QString screenText, keyword, value;
    std::function<void()> apply;
    std::function<void()> restore;
    bool refused = false;
    // The number a value written with more than digits was read as: told
    // once the file is read, as taken or as refused, never both.
    QString readAs;
  };
  struct DeferredUnit {
    QString key;
    QString partner;  // the other end of a pair of limits; empty for a field
    DeferredCheck check;
    std::vector<RevertibleRecord> records;
  };
  // Stores a value into a field whose range depends on other fields: get and
  // set reach the field, check tells what the fields break now. When the
  // check fails the field's last record gives back what it found (an earlier
  // record of the same field is then checked in turn).
  void StoreDeferred(const QString& keyword, const QString& value, const QString& unit,
                     const std::function<std::uint8_t()>& get, const std::function<void(std::uint8_t)>& set,
                     std::uint8_t stored, const DeferredCheck& check);
  // The same for a field whose state is more than a byte: store applies the
  // record, restore puts back what it found (taken before the record).
  void StoreDeferred(const QString& keyword, const QString& value, const QString& unit,
                     const std::function<void()>& store, const std::function<void()>& restore,
                     const DeferredCheck& check);
  // Stores an end of a pair of limits, or one field of it (its seconds or its
  // tenths): unit names the end, partner the pair's other end, check tells
  // whether the ends cross. A crossed pair gives back one end whole (the
  // latest record of each of its fields, so that an earlier record of a
  // field given twice holds again): the end read later, unless only giving
  // back the other one puts the pair in order; both ends when neither alone
  // does, and again while the pair stays crossed.
  void StoreLimit(const QString& keyword, const QString& value, const QString& unit, const QString& partner,
                  const std::function<std::uint8_t()>& get, const std::function<void(std::uint8_t)>& set,
                  std::uint8_t stored, const DeferredCheck& check);
  // The number the record's value was read as, when its warning waits
  // (m_pendingReadAs): taken from there for its deferred record to tell.
  QString TakeReadAs(const QString& keyword);
  // Checks every deferred unit against the fields as the file left them,
  // until no check fails: the unit whose last record came latest gives
  // back first, and a unit that depends on it is checked again after. The
  // lines come in the order of the records.
  void CheckDeferredValues();
  // The fault of a crossed pair: "(low above high)".
  static std::optional<DeferredFault> CrossedLimits(bool inOrder, const QString& low, const QString& high);
  // The fault of a value outside a range the error line names.
  static std::optional<DeferredFault> OutsideRange(bool inRange, const QString& range);
  // The stages flags (one entry per stage) hold, as such a range names them:
  // "the stages of stream 1 (2, 3)", "(none)" for none.
  static QString StreamStagesText(int stream, const ByteArray& flags);
  // A conditioning timer's time within the handset limits the timer holds; false after its line.
  bool AcceptsConditioningTime(const CDConditioningTimers& timers, int timer, const QString& keyword,
                               const QString& value);
  // The phases, stages and streams built so far.
  ImportRanges::Junction JunctionBeingBuilt() const;

  // ---- value conventions of the handlers
  // False when the value holds a full stop or an at-sign; for the value of
  // a number, stage or stream field of the record being handled, only when
  // the whole value is full stops or at-signs (the padding of an unset
  // field): "2.5" is set, and refused by the field's check, never taken for
  // unset or read as 0.
  bool IsSet(const QString& value) const;
  // The text without its trailing full stops (names are padded with them).
  static QString StripDots(const QString& text);
  // Whether a flag's value says yes: it holds a "Y", written in either case
  // (the editor writes "Y"; a hand-written "y" is the same yes).
  static bool HoldsYes(const QString& value);
  // A phase kind letter: 0 when the value holds "T", else 1 for "P", else 2 for "G", else 0.
  static std::uint8_t PhaseKindCode(const QString& value);
  // The text without leading white space and a leading "#"; a text of fewer
  // than two characters (after the white space) becomes empty.
  static QString StripHash(const QString& text);
  // The phase whose index is the hexadecimal digit at position n from the
  // right of the field; 255 when there is none or the phase does not exist.
  int PhaseFromHexDigit(const QString& field, int n) const;

  // What the record being handled came under.
  int CurrentScreen() const { return m_nScreen; }

  // ---- the per-mode move matrices (prohibited moves, then alternative moves)
  // The modes in the order of m_proMoves and m_altMoveSet: VA, CLF, Manual,
  // Hurry Call, UTC, Emergency vehicle, Bus priority, Part Time.
  static constexpr int kMoveModes = 8;
  // Rows are from-stages 0 to 15, cells to-stages 0 to 15.
  static constexpr int kMoveStages = 16;
  // Cell values, as in a move set: no entry, a prohibited move, an ignored
  // move; 0 to 31 is the alternative stage.
  static constexpr std::uint8_t kNoMove = 255;
  static constexpr std::uint8_t kProhibitedMove = 200;
  static constexpr std::uint8_t kIgnoredMove = 201;
  // The file's alternative move sets 0 to 4 (screens 350 to 380) that a
  // mode takes (screen 345); 255 (or -1) is none.
  static constexpr ValueRange kAlternativeMoveSets{0, 4, 255};
  using MoveRow = std::array<std::uint8_t, kMoveStages>;
  using MoveMatrix = std::array<MoveRow, kMoveStages>;
  // Every cell no entry.
  static void InitialiseProMoves(MoveMatrix& matrix);
  // True when some cell is not "no entry".
  static bool HasAnyMove(const MoveMatrix& matrix);
  // Adds the error that the mode's moves could not be imported (41698 for
  // VA on to 41705 for Part Time); nothing for a number outside 0 to 7.
  void ReportModeMovesFailure(int mode);
  const MoveMatrix& ProMoves(int mode) const { return m_proMoves.at(static_cast<std::size_t>(mode)); }

  // Group detector-fault monitoring, set by screen 40.
  bool IsGroupDfm() const { return m_bGroupDfm != 0; }

  // ---- screen handlers: the keyword and value of one record of their screens
  // General and facility screens.
  void Screen10import(const QString& keyword, const QString& value);
  void Screen20import(const QString& keyword, const QString& value);
  void Screen30import(const QString& keyword, const QString& value);
  void Screen40import(const QString& keyword, const QString& value);
  void Screen50import(const QString& keyword, const QString& value);
  // Phase screens.
  void Screen60import(const QString& keyword, const QString& value);
  void Screen70import(const QString& keyword, const QString& value);
  void Screen80import(const QString& keyword, const QString& value);
  void Screen95import(const QString& keyword, const QString& value);
  void Screen100import(const QString& keyword, const QString& value);
  void Screen110import(const QString& keyword, const QString& value);
  void Screen120import(const QString& keyword, const QString& value);
  void Screen130import(const QString& keyword, const QString& value);
  void Screen140import(const QString& keyword, const QString& value);
  void Screen145import(const QString& keyword, const QString& value);
  void Screen150import(const QString& keyword, const QString& value);
  // Phase delay, stage and range screens.
  void Screen160import(const QString& keyword, const QString& value);
  void Screen180import(const QString& keyword, const QString& value);
  void Screen200import(const QString& keyword, const QString& value);
  void Screen201import(const QString& keyword, const QString& value);
  void Screen205import(const QString& keyword, const QString& value);
  // Single settings.
  void Screen220import(const QString& keyword, const QString& value);
  void Screen470import(const QString& keyword, const QString& value);
  void Screen480import(const QString& keyword, const QString& value);
  void Screen490import(const QString& keyword, const QString& value);
  void Screen530import(const QString& keyword, const QString& value);
  void Screen615import(const QString& keyword, const QString& value);
  void Screen800import(const QString& keyword, const QString& value);
  void Screen970import(const QString& keyword, const QString& value);
  // Prohibited moves, one screen a mode.
  void Screen280import(const QString& keyword, const QString& value);
  void Screen290import(const QString& keyword, const QString& value);
  void Screen300import(const QString& keyword, const QString& value);
  void Screen310import(const QString& keyword, const QString& value);
  void Screen320import(const QString& keyword, const QString& value);
  void Screen330import(const QString& keyword, const QString& value);
  void Screen340import(const QString& keyword, const QString& value);
  void Screen341import(const QString& keyword, const QString& value);
  // Phase, stream, move and mode screens.
  void Screen210import(const QString& keyword, const QString& value);
  void Screen266import(const QString& keyword, const QString& value);
  void Screen270import(const QString& keyword, const QString& value);
  void Screen345import(const QString& keyword, const QString& value);
  void Screen350import(const QString& keyword, const QString& value);
  void Screen510import(const QString& keyword, const QString& value);
  void Screen980import(const QString& keyword, const QString& value);
  // Fixed-time, manual-panel, clock and timer screens.
  void Screen230import(const QString& keyword, const QString& value);
  void Screen250import(const QString& keyword, const QString& value);
  void Screen255import(const QString& keyword, const QString& value);
  void Screen265import(const QString& keyword, const QString& value);
  void Screen570import(const QString& keyword, const QString& value);
  void Screen590import(const QString& keyword, const QString& value);
  void Screen600import(const QString& keyword, const QString& value);
  void Screen700import(const QString& keyword, const QString& value);
  // I/O signal, detector-fault, call/cancel and fault-flag screens.
  void Screen390import(const QString& keyword, const QString& value);
  void Screen450import(const QString& keyword, const QString& value);
  void Screen451import(const QString& keyword, const QString& value);
  void Screen460import(const QString& keyword, const QString& value);
  void Screen500import(const QString& keyword, const QString& value);
  void Screen990import(const QString& keyword, const QString& value);
  // UTC screens; each stores nothing unless the site requires UTC.
  void Screen710import(const QString& keyword, const QString& value);
  void Screen720import(const QString& keyword, const QString& value);
  void Screen740import(const QString& keyword, const QString& value);
  void Screen760import(const QString& keyword, const QString& value);
  void Screen770import(const QString& keyword, const QString& value);
  void Screen790import(const QString& keyword, const QString& value);
  void Screen795import(const QString& keyword, const QString& value);
  // Hurry-call, priority and emergency-vehicle screens.
  void Screen520import(const QString& keyword, const QString& value);
  void Screen810import(const QString& keyword, const QString& value);
  void Screen815import(const QString& keyword, const QString& value);
  void Screen820import(const QString& keyword, const QString& value);
  void Screen830import(const QString& keyword, const QString& value);
  void Screen840import(const QString& keyword, const QString& value);
  void Screen860import(const QString& keyword, const QString& value);
  void Screen870import(const QString& keyword, const QString& value);

  // ---- committing the signal of record m_nSignal, in this order
  // Its VA demand and extend inputs, at most four a phase.
  void AddVAInputs();
  // Its priority-unit input, when it feeds a unit.
  void AddBusInput();
  // A plain input line, when no line carries its name yet.
  void AddSignalInput();
  // The inversion and the detector fault monitoring of its line and of a
  // U/D signal's companion line.
  void SetSignalInversion();
  void SetSignalDFM();

  // ---- the move sets: the per-mode matrices folded into the configuration's four sets
  static constexpr int kMoveSets = 4;
  // Which move sets the transfer has given moves to.
  using TakenSets = std::array<std::uint8_t, kMoveSets>;
  // Attaches each mode with moves to the set holding equal moves, else to
  // the first free set after copying its moves there. A mode with no set
  // left gets its failure message and no set. Runs once an import: on the
  // last alternative-move record, else when the main loop ends.
  void TransferMoveSets();
  // The first taken set whose moves equal the matrix, else 255.
  std::uint8_t FindEqualMoveSet(const MoveMatrix& matrix, const TakenSets& taken, int mode);
  // The first free set, now taken and holding the matrix; 255 when every set is taken.
  std::uint8_t TakeFreeMoveSet(const MoveMatrix& matrix, TakenSets& taken, int mode);
  // Marks the set as applying in the mode.
  void SetMoveSetMode(int set, int mode);

  // ---- extended all-red and speed discrimination screens
  void Screen540import(const QString& keyword, const QString& value);
  void Screen550import(const QString& keyword, const QString& value);
  void Screen555import(const QString& keyword, const QString& value);
  void Screen560import(const QString& keyword, const QString& value);
  void Screen561import(const QString& keyword, const QString& value);
  void Screen940import(const QString& keyword, const QString& value);
  // Copies the detector fault monitoring and the inversion of the signal of
  // that name (screens 390 to 440) onto the two lines of its speed-assessor
  // input; error 41691 when no signal has the name.
  void SetSpeedInputAttributes(const QString& name);
  // A SPDASS record of an assessor below 16 of the speed data: its input
  // (item 0), its type and the later assessors' (item 2) or a phase it
  // affects (1, 3, 4, 5).
  void SpeedAssessorRecord(int item, int assessor, const QString& value);

 protected:
  CPimImport();

  // Hands a record to the handler of its screen. False when the screen has
  // none: the record is then skipped and not counted.
  virtual bool HandleRecord(int screen, const QString& keyword, const QString& value);
  // Reports the record being handled as one that could not be imported
  // (41678 with its screen text, keyword and value).
  void ReportRecordError(const QString& keyword, const QString& value);

  // The same with the handler's own screen text ("0060", "0160 to 0175" ...).
  void ReportScreenError(const char* screenText, const QString& keyword, const QString& value);
  // The developer message of a handler that finds no data object.
  static void ReportMissingObject(const char* object, const char* handler);

  // The phase, stage or stream at an index of the structure; null when there
  // is none.
  CDPhase* PhaseAt(int index) const;
  CDStage* StageAt(int index) const;
  CDStream* StreamAt(int index) const;

  CDInputsOutputs* m_pInputsOutputs = nullptr;
  // Index (0 to 95) of the signal record that screens 390 to 440 fill; 96
  // once every record is taken, when further signals are refused.
  std::int32_t m_nSignal = 0;
  // One I/O signal of screens 390 to 440, gathered record by record until
  // its BUS record commits it.
  struct SignalRecord {
    QString name = QStringLiteral("....");
    std::int32_t inverted = 0;
    // Phase indexes; 255 none, also when the signal has no such record.
    std::uint8_t demandPhase = kNoIndex;
    std::uint8_t extendPhase = kNoIndex;
    std::int32_t latched = 0;
    // A U/D signal owns a second line, named after it with "u".
    std::int32_t upDown = 0;
    // 0 or 'N': no detector fault monitoring.
    char dfmLetter = 0;
    std::uint8_t dfmGroup = 0;
    std::int32_t speed = 0;
    std::int32_t bus = 0;
    std::uint8_t busUnit = 0;
  };
  static constexpr int kSignals = 96;
  std::array<SignalRecord, kSignals> m_signals;
  // The screen of the records being read; a file whose first screen is 10
  // begins without a screen change.
  std::int32_t m_nScreen = kFirstScreen;
  // Records of the current screen handed to a handler.
  std::int32_t m_nScreenRecords = 0;
  // The DUMMYHDR count of the screen plus one (the header record counts itself).
  std::int32_t m_nExpectedRecords = 0;
  // The screen being read gave its own DUMMYHDR record.
  bool m_bScreenHeaderRead = false;
  // Inputs already assigned to each phase, at most 4 each.
  std::array<std::uint8_t, 32> m_vaDemandInputs{};
  std::array<std::uint8_t, 32> m_vaExtendInputs{};
  std::array<std::uint8_t, 32> m_utcDemandInputs{};
  std::array<std::uint8_t, 32> m_utcExtendInputs{};
  // Group detector-fault monitoring, set by screen 40.
  std::int32_t m_bGroupDfm = 0;
  // The alternative move set of each mode, 255 none.
  std::array<std::uint8_t, kMoveModes> m_altMoveSet{};
  // The moves of each mode: prohibited ones from screens 280 to 341, then
  // the alternative and ignored ones.
  std::array<MoveMatrix, kMoveModes> m_proMoves{};
  // Screen 30: a DIM record with "Y" lets the DV record store the dimming text.
  bool m_bDimming = false;
  // The move matrices have gone to the move sets.
  bool m_bMovesTransferred = false;
  // A refused record whose line waits until what its entry, time or row
  // comes to is known: the line then says what was kept, or what was not
  // imported because of it.
  struct HeldRefusal {
    QString screenText, keyword, written;
    ImportRanges::Checked checked;
    QString range;
    // The field takes a phase letter.
    bool phase = false;
  };
  // The record being handled as a held refusal, when its row's check refuses
  // it; nullopt when the check takes it (a number written with more than
  // digits then has its warning).
  std::optional<HeldRefusal> HoldRefusal(const QString& keyword, const QString& value);
  // The line of a held refusal: with an empty consequence the value held was
  // kept; otherwise "so " and the consequence.
  void ReportHeldRefusal(const HeldRefusal& refusal, const QString& consequence);
  // A record quoted by a line that names its entry, time or row.
  struct QuotedRecord {
    QString screenText, keyword, written;
  };
  QuotedRecord CurrentRecord() const { return {m_strScreenText, m_strKeyword, m_strValueWritten}; }
  // A time of day gathered from its hour, minute and second records: each
  // part the last number its records gave that its range took. A part no
  // record gave is never taken from anywhere else: a time without its hour
  // or its minutes is not written, one without its seconds is written with
  // none, as the time screens take an hour and minutes alone.
  struct ClockTime {
    std::array<std::optional<int>, 3> parts;
    // A record of the part came with a value (taken or refused).
    std::array<bool, 3> given{};
    // The refused records of each part, in file order.
    std::array<std::vector<HeldRefusal>, 3> refused;
    // The first record of the time with a value, which a line about the
    // time as a whole quotes.
    std::optional<QuotedRecord> first;
    bool AnyGiven() const { return given[0] || given[1] || given[2]; }
  };
  // The part (0 hour, 1 minute, 2 second) of a record of the time: its
  // number when its field's check takes it, else the refusal held for the
  // time's line.
  void TakeTimePart(ClockTime& time, int part, const QString& keyword, const QString& value);
  // What the time comes to: its text ("06:05:00") when written, nullopt when
  // not. Every refused record of it gets its line (the value held kept
  // where its part was taken by another record, else that subject was not
  // imported); a missing part gets one line, quoting the record given:
  // an error for an hour or minutes, a warning for seconds. The keywords
  // name the parts in the lines; the time is emptied.
  std::optional<QString> SettleTime(ClockTime& time, const QString& subject, const QuotedRecord& quoted,
                                    const std::array<const char*, 3>& keywords);
  // The timetable entry that the clock screens collect until its PLAN record.
  // A value refused on the way leaves the entry's field as it was.
  struct ClockEntry {
    std::optional<std::uint8_t> dayType = 0;
    ClockTime time;
    std::optional<std::uint8_t> function = 0;
  };
  ClockEntry m_clockEntry;
  // Reports the time records gathered since the last PLAN record that no
  // PLAN record ended (their entry is never written), and starts a new time.
  void DropUnendedClockEntry();
  // Once every record is read: the sync and sync confirm times the records
  // of screen 795 gave.
  void SettleSyncTimes();
  // The phase delay rows of screens 160 to 175, gathered record by record
  // and written once the whole file is read: a row that names a phase or a
  // stage is written only with its delay, never with one the file did not
  // give.
  struct DelayRowRecords {
    // The last value each item (0 delayed phase, 1 from stage, 2 to stage,
    // 3 delay) took.
    std::array<std::optional<std::uint8_t>, 4> taken;
    std::vector<HeldRefusal> delayRefusals;
    std::vector<HeldRefusal> phaseRefusals;
    QuotedRecord first;
    // The last record of the delayed phase taken.
    std::optional<QuotedRecord> phaseRecord;
  };
  std::map<int, DelayRowRecords> m_delayRows;
  void StoreDelayRows();
  // The deferred units of the run (a field, or an end of a pair), each with
  // its records in file order.
  DeferredUnit& DeferredUnitOf(const QString& key, const QString& partner, const DeferredCheck& check);
  std::vector<DeferredUnit> m_deferredUnits;
  int m_nDeferredSequence = 0;
  // While a record is handled, the warnings that a value was read as its
  // leading number wait here: a record checked once the file is read takes
  // its own, to be told then; the others are added when the handler returns.
  bool m_bHoldingReadAs = false;
  struct ReadAsNote {
    QString screenText, keyword, value, number;
  };
  std::vector<ReadAsNote> m_pendingReadAs;
  // Screen 795: the synchronise and the confirm time built from their hour,
  // minute and second records, and the day of each, written with its time
  // once the whole file is read: a time not imported leaves its day as it
  // was too.
  ClockTime m_rtcSyncTime;
  ClockTime m_rtcConfirmTime;
  struct SyncDay {
    // A day record came, set or not; its last one with a value.
    bool given = false;
    std::optional<QuotedRecord> record;
    // The day taken (an unset day record: every day).
    std::optional<std::uint8_t> day;
    std::vector<HeldRefusal> refused;
  };
  SyncDay m_syncDay;
  SyncDay m_confirmDay;
  // The INP record of the signal being gathered, until its BUS record
  // commits it.
  std::optional<QuotedRecord> m_signalBegun;
  // The records of each deferred field, by field and phase or unit, in file
  // order: value as the handler read it, written as the file gives it.
  struct DeferredRecord {
    QString screenText;
    QString keyword;
    QString value;
    QString written;
  };
  std::map<std::pair<DeferredField, int>, std::vector<DeferredRecord>> m_deferred;

  // ---- a record given again in its group
  // A record's keyword names one field of its group: a signal of screens
  // 390 to 440 (from its INP record to its BUS record), the day type and
  // function, or the time, that a timetable entry gathers until its PLAN
  // record, else the records of its screen as a whole. A record
  // whose keyword the group gave before is named: its value replaces the
  // earlier one, which the line quotes (93830), unless one of them was
  // refused and has its own line; a record that gives no value (a blank,
  // or the padding of a number, phase or stage field) never replaces one
  // given before, and is named and left out (93834). The
  // group of a record, empty where the rule does not apply: a screen's
  // header, a timetable entry's PLAN record (its handler names two entries
  // ended by one record), a miscellaneous output name (each a new output).
  QString RecordGroup(const ScreenEntry& entry, const QString& keyword) const;
  // The words that name the record's group in its line.
  static int GroupTextId(const ScreenEntry& entry);
  struct GivenRecord {
    QuotedRecord record;
    int groupTextId = 0;
    // The record had a line of its own: its value was refused.
    bool refused = false;
  };
  std::map<std::pair<QString, QString>, GivenRecord> m_givenRecords;
  // The record being handled was given before in its group: the record
  // that gave it.
  bool m_bGivenAgain = false;
  std::optional<GivenRecord> m_givenBefore;
  // The record being handled was refused, its line held until what it costs is known.
  bool m_bRefusalHeld = false;
  // The record being handled was kept to be judged once the file is read:
  // a value it replaced is named then, when it is taken.
  bool m_bDeferredNow = false;
  // The group counters: a new signal, a new timetable entry, a new time.
  int m_nSignalGroup = 0;
  int m_nEntryGroup = 0;
  int m_nTimeGroup = 0;
  // An INP record came since the last BUS record.
  bool m_bInpSinceBus = false;
  // The PLAN record that ended each timetable entry written.
  std::map<int, QuotedRecord> m_entriesEnded;
  // The description lines of each manual panel button, in record order,
  // joined into its title.
  std::map<int, std::vector<std::pair<int, QString>>> m_buttonTitleLines;
  // The phase each item (1, 3, 4, 5) of each speed assessor names.
  std::map<std::pair<int, int>, int> m_assessorPhases;

 private:
  static constexpr std::int32_t kFirstScreen = 10;

  // Everything a run collects starts afresh.
  void ResetRunState();
  // Adds the name to the I/O on a line of the usage kind; false, with error
  // 41680, when the I/O refuses it.
  bool AddSignalName(const QString& name, int kind, int index, char letter, bool upDown);
  // The lines of the signal being committed that exist.
  std::vector<CDInOut*> SignalLines() const;
  // A record of one mode's prohibited-move screen.
  void ProhibitedMoveRecord(int mode, const QString& keyword, const QString& value);
  // The phase a NAMES or TYPES keyword numbers from 1 (decimal, from column
  // 5); null outside the phases. noNumber: the keyword holds no number there.
  CDPhase* NumberedPhase(const QString& keyword, bool& noNumber) const;
  // A record of screen 470, 480 or 490: a phase or a stage flag.
  void StartUpDemandRecord(int screen, const QString& keyword, const QString& value);
  // The next line of the site file, "" and false at its end.
  bool ReadLine(QString& line);
  void RewindSiteFile();
  // The screen feature mask handed to the navigator, every screen to be visited.
  void UpdateScreenAvailability();

  // The site file, owned by the document's import.
  PlainTextFile* m_pFile = nullptr;
  // Lines read since the file was last rewound, and the line of each header
  // count the header pass took (0 none).
  std::int64_t m_nLineNumber = 0;
  std::int64_t m_nHeaderPassLines = 0;
  // The length of the line last read as the file has it, and the length of
  // its record's value when the line was longer than a read delivers (0 when
  // the whole value was read).
  qint64 m_nLineLength = 0;
  qint64 m_nValueLengthRead = 0;
  std::array<std::int64_t, 4> m_headerLines{};
  // Each header count as the file gives it, and whether it was not written
  // as a whole number.
  std::array<QString, 4> m_headerTexts;
  std::array<bool, 4> m_headerNotWhole{};
  // The header pass met a record whose screen field is a number.
  bool m_bAnyRecord = false;
  // The screen field of the record being handled, as the file gives it.
  QString m_strScreenText;
  // The keyword of the record being handled, its value as the file writes
  // it and as its handler reads it (ValueAsRead).
  QString m_strKeyword;
  QString m_strValueWritten;
  QString m_strValueAsRead;
};

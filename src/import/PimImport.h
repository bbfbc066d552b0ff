#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "import/BaseImport.h"

class CDInputsOutputs;
class PlainTextFile;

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
  // keyword and value under the screen text before it.
  int ReadRecord(QString& screen, QString& keyword, QString& value);
  // The header pass: reads the four counts and rewinds the file. 1 when the
  // file ended before all four were read, else 0.
  int ReadHeader();
  // The main loop over every record. 1 when the user cancelled, else 0.
  int ImportScreens();

  // The screen feature mask of the imported facilities.
  std::uint32_t ScreenFeatureMask() const;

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

  // ---- value conventions of the handlers
  // False when the value holds a full stop or an at-sign.
  static bool IsSet(const QString& value);
  // The text without its trailing full stops (names are padded with them).
  static QString StripDots(const QString& text);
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

 protected:
  CPimImport();

  // Hands a record to the handler of its screen. False when the screen has
  // none: the record is then skipped and not counted.
  virtual bool HandleRecord(int screen, const QString& keyword, const QString& value);
  // Reports the record being handled as one that could not be imported
  // (41678 with its screen text, keyword and value).
  void ReportRecordError(const QString& keyword, const QString& value);

  CDInputsOutputs* m_pInputsOutputs = nullptr;
  // Index (0 to 95) of the signal record that screens 390 to 440 fill.
  std::int32_t m_nSignal = 0;
  // The screen of the records being read; a file whose first screen is 10
  // begins without a screen change.
  std::int32_t m_nScreen = kFirstScreen;
  // Records of the current screen handed to a handler.
  std::int32_t m_nScreenRecords = 0;
  // The DUMMYHDR count of the screen plus one (the header record counts itself).
  std::int32_t m_nExpectedRecords = 0;
  // Inputs already assigned to each phase, at most 4 each.
  std::array<std::uint8_t, 32> m_vaDemandInputs{};
  std::array<std::uint8_t, 32> m_vaExtendInputs{};
  std::array<std::uint8_t, 32> m_utcDemandInputs{};
  std::array<std::uint8_t, 32> m_utcExtendInputs{};
  // Group detector-fault monitoring, set by screen 40.
  std::int32_t m_bGroupDfm = 0;
  // The alternative move set of each mode, 255 none.
  std::array<std::uint8_t, 8> m_altMoveSet{};

 private:
  static constexpr std::int32_t kFirstScreen = 10;

  // Everything a run collects starts afresh.
  void ResetRunState();
  // The next line of the site file, "" and false at its end.
  bool ReadLine(QString& line);
  void RewindSiteFile();
  // The screen feature mask handed to the navigator, every screen to be visited.
  void UpdateScreenAvailability();

  // The site file, owned by the document's import.
  PlainTextFile* m_pFile = nullptr;
  // The screen field of the record being handled, as the file gives it.
  QString m_strScreenText;
};

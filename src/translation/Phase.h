#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigItem.h"

class CD32X32Array;
class CDInterGreenRanges;
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the phases into PROM items: the phase data, appearance, demand,
// intergreen, handset range and lamp sequence items and the phase relations
// (conflicts, correspondence, delays, switched signs).
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and returns
// it, valid until the next call that fills the same array.
class CTPhase : public CTCommon, public TranslatorSingleton<CTPhase> {
 public:
  // What GetPhaseData gives for each phase (one byte, two for kClearanceDelays).
  enum PhaseDataKind : int {
    kMinGreen = 0,          // item 41
    kMaxGreen = 1,          // the set of the index: 260-263, 390-393
    kExtension = 2,         // time byte, item 43
    kLeavingAmber = 3,      // time byte of the set of the index: 338, 394-400
    kRedAmber = 4,          // 313
    kBlackout = 5,          // 46
    kMinLimitMinGreen = 6,  // 621
    kMaxLimitMinGreen = 7,  // 620
    kSequenceType = 8,      // 0 traffic, 1 pedestrian, 2 green arrow, 3/4 Pelican vehicle/pedestrian: 522
    kSequenceNumber = 9,    // 767
    kTermination = 10,      // 526
    kAssociatedPhase = 11,  // 527
    // The stand-alone pedestrian crossing times, from KX512 issue 6.
    kPDD = 12,              // 435
    kPDX = 13,              // time byte, 442
    kCMX = 14,              // 437
    kClearanceDelays = 15,  // CDY 0 then CDY 1, 438
    kCRD = 16,              // 446
  };
  // What GetandSetHSRanges gives: the maximum and minimum of a handset range.
  enum HandsetRange : int {
    kRangeExtension = 0,     // time bytes, 605
    kRangeMaxGreen = 1,      // 606
    kRangePhaseDelay = 2,    // 607
    kRangeStartingIG = 3,    // 608
    kRangePBT = 4,           // 613
    kRangeIntergreen = 5,    // the intergreen range maximum, then 0; no item
    kRangeRedAmber = 6,      // 765
    kRangeLeavingAmber = 7,  // time bytes, 764
    kRangePAR = 8,           // 634, from KX512 issue 6 as the rest
    kRangePIT = 9,           // 8 bytes, PIT 0 to 3: 637
    kRangeCMX = 10,          // 842
    kRangeCDY = 11,          // 843
    kRangeCRD = 12,          // 844
    kRangePDX = 13,          // time bytes, 845
    kRangePDD = 14,          // 846
  };

  // The lamp sequence table of items 584-591: a 16-byte header, then 50 rows of 12 bytes.
  static constexpr int kLampSequenceHeaderBytes = 16;
  static constexpr int kLampSequenceRows = 50;
  static constexpr int kLampSequenceRowBytes = 12;
  static constexpr int kLampSequenceBytes =
      kLampSequenceHeaderBytes + kLampSequenceRows * kLampSequenceRowBytes;

  virtual ~CTPhase() = default;

  // ---- phase data items
  // One byte per phase, in collection order, of the field kind names (two
  // for kClearanceDelays); index chooses the time set of kMaxGreen and
  // kLeavingAmber.
  ByteArray& GetPhaseData(int kind, unsigned itemId, int index);
  // Items 528-530 (kind 1, 2, 3): the phases whose appearance type is the
  // kind; 531 (kind 4): the phases of termination type 0.
  std::uint32_t GetandSetAppearance(unsigned itemId, int kind);
  // Word 0 of items 536 (kind 0, unlatched demands start maximum), 537 (1,
  // demanded on start-up) and 538 (2, demanded on leaving fixed time or manual).
  std::uint32_t GetandSetDemands(unsigned itemId, int kind);
  // Item 535: per phase 1 shifted by its revertive-demand phase, 0 for none.
  UIntArray& GetandSetRevertiveDemands(unsigned itemId);
  // Item 447: one word, the pre-timed maximum phases (from KX512 issue 6).
  UIntArray& GetandSetPreTimedMax(unsigned itemId);
  // Item 54: the starting intergreen.
  ByteArray& GetandSetStartingIntergreen(unsigned itemId);
  // Item 598: the phase count less 1, then 0.
  ByteArray& GetandSetPhaseRangeLimit(unsigned itemId);
  // Item 418 / 623: 32 bytes per phase, its row of the intergreen / intergreen range matrix.
  ByteArray& GetandSetIntergreens(unsigned itemId);
  ByteArray& GetandSetMinIntergreenRanges(unsigned itemId);
  // Item 622: the intergreen range maximum.
  ByteArray& GetandSetMaxIntergreenLimit(unsigned itemId);
  // Items 605-608, 613, 634, 637, 764, 765, 842-846: see HandsetRange.
  ByteArray& GetandSetHSRanges(unsigned itemId, int kind);
  // Item 517: four bytes, 1 for each lamp switch card up to four.
  ByteArray& GetandSetPhaseDriverBoards(unsigned itemId);
  // Item 809: the lamp switch cards (LSLS cards in use on ELV hardware).
  ByteArray& GetandSetLampSwitchCards(unsigned itemId);
  // Item 879: per I/O line, the line of the kerbside detector associated
  // with the pushbutton on that line; 255 for none.
  ByteArray& GetandSetKerbsidePushbuttons(unsigned itemId);

  // ---- lamp sequence items
  // Items 584-591: the state table of lamp sequence n (0 to 7).
  ByteArray& GetandSetLampSequence(unsigned itemId, int n);
  // The time code of a step's time text (see CDLampSequence::ValidateTimeString)
  // and, for a number, its value; a time name the firmware cannot run is
  // reported for the sequence and stored as the number 0. The transition
  // (0 to 9, CDLampSequence's order) does not change the result.
  std::uint8_t ConvertLampSequenceTime(const QString& text, int transition, std::uint8_t& value,
                                       int sequence);

  // ---- phase relation items
  // Items 532 (kind 0, conflicting phases) and 533 (kind 1, opposing
  // phases): per phase the mask of the phases its matrix row marks; item 532
  // holds 32 words from 47514 issue 1.
  UIntArray& GetandSetConOppPhases(unsigned itemId, int kind);
  // Item 808: per real phase the phases it has an intergreen to, once the
  // intergreen table is balanced and matches the conflicts; 32 words from
  // 47514 issue 1, empty on street.
  UIntArray& GetandSetConflictTable(unsigned itemId);
  // Whether phase b conflicts with phase a in the table of item 808: 0 when
  // the table is empty, else 1 with the flag in `conflicting`. The table and
  // its check lines are made once per run, whoever asks first; a phase past
  // the table does not conflict.
  int IsPhaseConflict(int phaseA, int phaseB, bool& conflicting);
  // Item 878: one word, the phases whose amber conflicts are monitored
  // (from KX513 issue 1).
  UIntArray& GetandSetYellowConflicts(unsigned itemId);
  // Items 791-796 (kinds 0-5) and 861-863 (kinds 6-8): one word, the phases
  // whose red, amber or green correspondence is checked in normal running,
  // in a sign fault, or under fail flashing.
  UIntArray& GetandSetCorrespondence(unsigned itemId, int kind);
  // Items 592 (kind 0, the number of switched signs), 593 (1, the number less
  // 1) and 594 (2, each sign's aspect position).
  ByteArray& GetandSetSwitchSigns(unsigned itemId, int kind);
  // Item 595: per sign, the bit of the phase of its drive.
  UIntArray& GetandSetSwitchedSignAspects(unsigned itemId);
  // Items 331 (kind 0, delays), 330 (1, delayed phases), 336 (2, from
  // stages), 337 (3, to stages): one byte per phase delay row.
  ByteArray& GetandSetPhaseDelays(int kind, unsigned itemId);
  // Item 669: per stage, the phases whose demands UTC and cableless linking
  // consider for a move to it.
  UIntArray& GetandSetDemandsToConsider(unsigned itemId);
  // Items 828 (kind 0, demand phases) and 829 (kind 1, extend phases) of
  // fixed time to current maximum: one word.
  UIntArray& GetandSetFTmaxDemExt(unsigned itemId, int kind);
  // Items 321 (kind 0, the streams' all-red extension times) and 322 (kind
  // 1, the all-red maximum times).
  ByteArray& GetandStoreExtRedTimes(int kind, unsigned itemId);
  // Item 552: per phase, the phases whose intergreens the all-red hold leaves alone.
  UIntArray& GetandSetIndependentIntergreens(unsigned itemId);
  // Item 553: the controller's mode table, 255 for each mode whose all-red
  // extension is on.
  ByteArray& GetandSetAllRedAutoExtend(unsigned itemId);
  // Item 913: one word, the mode table positions whose intergreen delay runs to its maximum.
  UIntArray& GetandSetIntergreenDelayAutoExtend(unsigned itemId);
  // Per intergreen delay row: items 909 (kind 0, losing phase), 910 (1, input
  // bit mask), 244 (2, maximum time); item 912 (3): the last row, then 0.
  ByteArray& GetandSetIntergreenDelays(unsigned itemId, int kind);
  // Item 911: per intergreen delay row, where its input is read.
  WordArray& GetandSetIntergreenDelayInputOffsets(unsigned itemId);
  // Item 908: per intergreen delay row, its gaining phases.
  UIntArray& GetandSetIntergreenDelayGainingPhases(unsigned itemId);

  // Where each all-red extension mode (CDExtendAllRed::Mode) sits in the
  // controller's mode table, and the table's length: 16, or 32 from 47514
  // issue 1 as configured when the translator was made.
  static constexpr std::array<std::uint8_t, 12> kAllRedModePositions = {4, 3, 6, 5,  13, 12,
                                                                        2, 1, 7, 10, 16, 17};
  int GetAllRedModeTableLength() const { return m_allRedModeTableLength; }

 private:
  friend class TranslatorSingleton<CTPhase>;
  CTPhase();

  // The high limit of intergreen handset changes, 0 after an error line when it is out of its range.
  static std::uint8_t SendableMaxIntergreenLimit(unsigned itemId, const CDInterGreenRanges& ranges);
  // 32 bytes per phase, row n of the matrix cut or padded with 0; without the matrix an error of the item.
  ByteArray& MatrixRows(unsigned itemId, CD32X32Array* matrix);

  // The table of item 808 as the run first made it.
  struct ConflictTable {
    bool made = false;
    bool empty = false;
    UIntArray masks;
  };
  const ConflictTable& MakeConflictTable(unsigned itemId);
  // The input of an intergreen delay row: its bit mask and where it is read;
  // false for a name neither an operand nor a line.
  struct DelayInput {
    std::uint8_t mask = 0;
    std::uint16_t offset = 0;
  };
  static bool FindDelayInput(const QString& name, DelayInput& input);
  // The intergreen delay rows when items 908-913 and 244 have any; 0 otherwise.
  static int IntergreenDelayRows();

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
  ConflictTable m_conflictTable;
  int m_allRedModeTableLength = 16;
};

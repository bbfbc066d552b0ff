#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

#include "datamodel/ConfigItem.h"

class CD32X32Array;
class CVBaseFrm;
class CVGridContainer;

// What the phase-by-phase matrix screens share: phase names in messages, the
// stages a phase runs in, the stream buttons of the intergreen and the
// opposing screens, ending a grid edit and storing a grid row.
class PhaseMatrixForms {
 public:
  // "All" chooses every stream; "0" to "7" follow at 1346 to 1353.
  static constexpr int kAllStreamsId = 1345;
  static constexpr int kMaxStreams = 8;
  static constexpr int kToPhaseTitle = 42236;    // "To Phase", above the grid
  static constexpr int kFromPhaseTitle = 42237;  // "From Phase", left of the grid
  // No stream chosen yet; 0 is all streams, 1 to 8 stream 0 to 7.
  static constexpr int kNoStreamChoice = -1;

  // The name of a phase index (from 0) as the messages give it: "A" to "F2".
  static QString PhaseName(int phase);
  // Bit s set for every stage s below `stages` in which the phase runs.
  static std::uint32_t StageMask(int phase, int stages);
  // The lowest stage of a non-empty mask.
  static int LowestStage(std::uint32_t mask);

  // The group box "Select Stream(s) To Configure" with the nine stream buttons, at a point of the form.
  static void BuildStreamButtons(CVBaseFrm& form, const QPoint& at);
  // The buttons of streams that do not exist are disabled; "All" stays enabled.
  static void DisableMissingStreams(CVBaseFrm& form, int streams);
  // The checked stream button, "All" first: 0 for "All", 1 to 8 for "0" to "7"; kNoStreamChoice when none is.
  static int CheckedStreamChoice(const CVBaseFrm& form);
  // The grid's group mask: the phases running in a stage of the chosen streams.
  static void SetStreamGroup(CVGridContainer& grid, int choice, int streams, int stages, int phases);
  // Each stream button's click runs `slot` as the form's command `slotName`.
  static void ConnectStreamButtons(CVBaseFrm& form, const char* slotName, const std::function<void()>& slot);
  // The checked streams' phases become the grid's group, its pairs shown
  // unmarked. The choice as CheckedStreamChoice gives it; with none checked
  // the grid is left as it is.
  static int ShowStreamGroup(const CVBaseFrm& form, CVGridContainer& grid, int streams, int stages,
                             int phases);

  // Ends an edit in progress and checks every cell the grid shows, loaded or
  // typed (CVGridContainer::CommitCells); false when the grid refused one (it has said why).
  static bool EndEdit(CVGridContainer& grid);
  // Stores a row built from the grid into a matrix row when the two differ in
  // the cells both have; cells past the built row keep their values and
  // nothing is written into a row the matrix lacks. True when stored.
  static bool StoreRow(CD32X32Array& matrix, int row, const ByteArray& cells);
};

#pragma once

#include <cstdint>

#include "datamodel/MatrixSection.h"
#include "datamodel/ValueRange.h"

// Intergreen times from phase i (row) to phase j (column); 255 means no intergreen.
class CDInterGreens : public CDMatrixSection, public MatrixSectionOf<CDInterGreens> {
 public:
  // An intergreen in seconds; 255 (a blank cell) means no intergreen.
  static constexpr ValueRange kIntergreenRange{0, 199, 255};
  // The stages, of the first `stages`, that both phases run in (bit s for
  // stage s). Two phases that run together have no intergreen between them.
  static std::uint32_t SharedStages(int from, int to, int stages);
  // A cell from one phase to another: 0 to 199 or none, and only none
  // between two phases that share a stage. The Phase Intergreen Times
  // screen, the importer and the translation ask this.
  static constexpr ValueRange CellRange(bool phasesShareAStage) {
    return phasesShareAStage ? ValueRange{1, 0}.OrNone(kIntergreenRange.none) : kIntergreenRange;
  }
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDInterGreens>::GetSectionHeader;
  CDInterGreens() : CDMatrixSection(kDescription) {}
};

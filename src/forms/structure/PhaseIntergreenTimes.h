#pragma once

#include <QStringList>

#include "datamodel/InterGreens.h"
#include "forms/controls/GridContainer.h"
#include "forms/structure/GridForm.h"

// The screen "Phase Intergreen Times" (form type 29): the intergreen in whole
// seconds from each phase (row) to each other phase (column); a blank cell
// means the pair has no intergreen. Storing is refused for a time between two
// phases of one stage; a disagreement with the opposing and conflicting
// phases is only a warning.
class CVPhaseIntergreenTimes : public CVGridForm {
 public:
  static constexpr int kFormType = 29;
  static constexpr int kTemplateId = 169;
  static constexpr int kCopyButtonId = 2045;        // never shown on this screen
  static constexpr int kInitialiseButtonId = 2046;  // never shown on this screen
  static constexpr int kNoteId = 1863;
  // The grid keeps this far below the top of the frame, under the stream buttons and the note.
  static constexpr int kGridTopInset = 155;
  // Intergreens run from 0 to 199 seconds; 255 stores "no intergreen".
  static constexpr int kMaxIntergreen = static_cast<int>(CDInterGreens::kIntergreenRange.high);
  static constexpr std::uint8_t kNoIntergreen =
      static_cast<std::uint8_t>(CDInterGreens::kIntergreenRange.none);

  CVPhaseIntergreenTimes();

  bool SaveFrmData() override;
  void LoadFrmData() override;

  // A click on "All" or "0" to "7": highlights the pairs of the chosen streams' phases (Shift changes nothing
  // here).
  void OnStreamButton(Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  int m_nPhases = 0;   // phases (real and dummy) when the form was built
  int m_nStages = 0;   // stages when the form was built
  int m_nStreams = 0;  // streams when the form was built
  int m_nStreamChoice = -1;
  bool m_bDiagonalBlocked = false;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  // One line for each time between two phases that share a stage.
  QStringList SameStageLines() const;
  // True when the stored intergreens agree with the opposing and conflicting
  // phases, or that screen has not been visited.
  bool AgreesWithOppositions() const;
};

#pragma once

#include <QStringList>

#include "forms/controls/GridContainer.h"
#include "forms/structure/GridForm.h"

// The screen "Opposing and Conflicting Phases" (form type 12): for each phase
// (row) and each other phase (column) nothing, opposing ("o"), conflicting
// ("C") or conflicting and opposing ("Co"), and whether amber conflicts are
// monitored. Storing is refused for a conflict within a stage or with a dummy
// phase; a disagreement with the intergreen times is only a warning.
class CVOppConPhases : public CVGridForm {
 public:
  static constexpr int kFormType = 12;
  static constexpr int kTemplateId = 183;
  static constexpr int kCopyButtonId = 2045;
  static constexpr int kInitialiseButtonId = 2046;
  static constexpr int kAmberConflictId = 1354;
  // The grid keeps this far below the top of the frame, under the buttons and the amber box.
  static constexpr int kGridTopInset = 135;
  static constexpr int kGridInitTopInset = 150;

  CVOppConPhases();

  bool SaveFrmData() override;
  void LoadFrmData() override;

  // A click on "All" or "0" to "7": with Shift it only shows "Copy"; else the
  // chosen streams' phases become the group whose pairs are highlighted.
  void OnStreamButton(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // "Initialise": every pair of the group's phases becomes opposing.
  void OnInitialise();
  // "Copy": each entry of the upper triangle is copied onto its mirror below the diagonal.
  void OnCopy();

  // The box's value: the stored "AmberConflict:" at load, 0 or 1 once exchanged back.
  int m_nAmberConflict = 0;
  int m_nPhases = 0;      // phases (real and dummy) when the form was built
  int m_nRealPhases = 0;  // real phases when the form was built
  int m_nStages = 0;
  int m_nStreams = 0;
  int m_nStreamChoice = -1;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  // One line for each conflict within a stage and each conflict with a dummy phase.
  QStringList ConflictLines() const;
  // True when the stored relations agree with the intergreen times, or that screen has not been visited.
  bool AgreesWithIntergreens() const;
  // Every control enabled now joins the quiet-initialisation list, then the site's flag is applied.
  void RegisterQuietInitControls();

  bool m_bAmberBox = false;  // the box's tick, exchanged through the table
};

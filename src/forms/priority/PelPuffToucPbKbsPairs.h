#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

// "Pelican, Puffin, Toucan Pushbutton/Kerbside Associations" (form type 69):
// pairs each push-button demand input of a phase with one of the phase's
// kerbside detector inputs, one row per demand (64 rows at most). Showing
// the screen brings the phases' stored pairs up to date with their demand
// and kerbside names and marks each phase shown as defaulted; a form made
// for printing does that on copies and changes nothing. Saving checks
// nothing.
class CVPelPuffToucPbKbsPairs : public CVBaseFrm {
 public:
  static constexpr int kFormType = 69;
  static constexpr int kTemplateId = 248;
  static constexpr int kRows = 64;
  static constexpr int kRowsPerBlock = 16;

  // The kerbside list of a row: 2745 on for rows 0 to 15, then every other id from 2776.
  static int ListId(int row) { return row < kRowsPerBlock ? 2745 + row : 2776 + 2 * (row - kRowsPerBlock); }
  static int PhaseTextId(int row) { return 2617 + row; }
  static int DemandTextId(int row) { return 2681 + row; }

  CVPelPuffToucPbKbsPairs();

  // The edit mode shows its form; printing only loads it.
  void ShowForm(bool noShow, int withValues) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- per row: the phase letter, the demand name and the kerbside entry chosen (-1 none)
  std::array<QString, kRows> m_phaseTexts;
  std::array<QString, kRows> m_demandTexts;
  std::array<int, kRows> m_selections{};

 private:
  static void BuildTemplate(CVBaseFrm& form);
  // Fills the row's list with the blank entry and the kerbside names, in
  // alphabetical order, and chooses the entry showing the pair (the blank
  // entry when none does), or nothing when choose is false.
  void FillRow(int row, const QStringList& kerbside, const QString& pair, bool choose);
  void WriteData();

  bool m_bMadeForPrinting = false;
};

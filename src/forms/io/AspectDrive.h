#pragma once

#include <QString>
#include <array>
#include <climits>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;

// The "Aspect Drives" screen (form type 50): for every lamp-drive output the
// phase and colour it drives, what it is used for, and the terminal block and
// number the configuration build wired it to. It shows 36 drives a page, three
// pages chosen by the "A-L", "M-X" and "Y-F2" buttons; it edits nothing.
class CVAspectDrive : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 50;
  static constexpr int kTemplateId = 193;
  static constexpr int kRows = 36;
  static constexpr int kRowsPerGroup = 12;
  static constexpr int kPages = 3;
  static constexpr int kBlank = INT_MAX;  // a blank terminal number
  enum ControlIds {
    kPageAId = 2358,  // "A-L", then "M-X" and "Y-F2"
    kFirstGroupId = 2409,
    kSecondGroupId = 2410,
    kThirdGroupId = 2373,  // its three column headings follow, 2374 to 2376
    kNoteId = 2520,
    // The value texts of the rows (our numbering).
    kFirstUseId = 3000,
    kFirstTermBlockId = 3040,
    kFirstTermNoId = 3080,
  };
  // The label of row r: 2361-2372, 2385-2396, 2397-2408 by column group.
  static int LabelId(int row);

  CVAspectDrive();
  ~CVAspectDrive() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return kPages; }
  void ShowFormPage(int page) override { DrawPage(page); }
  QString FormPageName(int page) override { return ControlText(Control(kPageAId + page)); }
  void Undo() override {}
  void RefreshPage();

  // Shows page p (0 to 2) of the drives.
  void DrawPage(int page);
  // The label of a row of a page: phase name, " - " and colour; a space past F2.
  static QString RowLabel(int page, int row);

  std::array<QString, kRows> m_useArr;
  std::array<QString, kRows> m_termBlockArr;
  std::array<int, kRows> m_termNoArr{};
  std::array<int, kRows> m_phaseLabelIds{};
  int m_nPage = 0;
  CDInputsOutputs* m_pIO = nullptr;
};

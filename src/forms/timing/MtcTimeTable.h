#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDMtc;

// "MTC - Timetable": the 64 entries of the master time clock's timetable,
// each saying that at a time of day, on the days of a day type, the
// controller performs a function with its plan or parameter. Sixteen
// entries show at a time on four pages; the edits of every page are kept in
// a copy of the whole timetable, which is checked and stored as a whole when
// the screen is saved. An entry without a time is not in use.
class CVMtcTimeTable : public CVBaseFrm {
 public:
  static constexpr int kFormType = 6;
  static constexpr int kTemplateId = 150;
  static constexpr int kEntries = 64;
  static constexpr int kRows = 16;
  static constexpr int kPages = kEntries / kRows;
  enum ControlIds {
    kPage0Id = 1170,  // "0 - 15"
    kPage1Id = 1171,  // "16 - 31"
    kPage2Id = 1174,  // "32 - 47"
    kPage3Id = 1175,  // "48 - 63"
    kLegendId = 2448,
  };

  // The edits of a row (0 to 15) of the page shown.
  static int NumberId(int row);
  static int DayTypeId(int row);
  static int TimeId(int row) { return DayTypeId(row) + 1; }
  static int DescriptionId(int row) { return DayTypeId(row) + 2; }
  static int FunctionId(int row) { return DayTypeId(row) + 3; }
  static int PlanId(int row) { return DayTypeId(row) + 4; }
  static int PageButtonId(int page);

  CVMtcTimeTable();

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return kPages; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return ControlText(Control(PageButtonId(page))); }
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // The page buttons: keep the shown page in the copy, then show another.
  void OnPage(int page);
  int CurrentPage() const { return m_nPage; }

  // ---- the copy of the timetable; blank boxes hold INT_MAX
  std::array<int, kEntries> m_dayTypes{};
  std::array<QString, kEntries> m_times;
  std::array<QString, kEntries> m_descriptions;
  std::array<int, kEntries> m_functions{};
  std::array<int, kEntries> m_plans{};

  // ---- the rows the controls exchange with
  std::array<int, kRows> m_rowNumbers{};
  std::array<int, kRows> m_rowDayTypes{};
  std::array<QString, kRows> m_rowTimes;
  std::array<QString, kRows> m_rowDescriptions;
  std::array<int, kRows> m_rowFunctions{};
  std::array<int, kRows> m_rowPlans{};

  CDMtc* m_pMtc = nullptr;

 private:
  void ReadTimeTable();
  // The rows of the page shown into the copy; false when a box does not hold a number.
  bool SavePage();
  void ShowPage();
  void CheckPageButton();
  // Appends the entry's block of failed fields; false when there is one.
  bool ValidateEntry(int entry);
  QString DayTypeFieldText(int entry) const;
  QString PlanFieldText(int entry) const;
  void WriteTimeTable();

  int m_nPage = 0;
  QString m_blocks;
};

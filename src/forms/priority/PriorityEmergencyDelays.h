#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "forms/framework/BaseFrm.h"

class CDPriorityEmergency;

// "Priority  - Delays, Unit Inhibits and Associations" (form type 38): the
// first and second priority delays of the eight units, the grids of units
// inhibited and of associated units, and the handset limits of the two
// delays. The delays and limits can be edited only while the units screen
// takes priority inputs from conditioning; otherwise their boxes are greyed
// but still checked and stored.
//
// In both grids the box in the row of unit r and the column c shows element
// r of data row c: a column of the screen is one data row.
class CVPriorityEmergencyDelays : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 38;
  static constexpr int kTemplateId = 182;
  static constexpr int kUnits = 8;
  static constexpr int kBlank = INT_MAX;  // a blank number box
  static constexpr std::array<int, kUnits> kFirstDelayIds = {2253, 2254, 2255, 2263, 2265, 2267, 2269, 2271};
  static constexpr std::array<int, kUnits> kSecondDelayIds = {2260, 2261, 2262, 2264, 2266, 2268, 2270, 2272};
  // The box of column 0 in each row; the row's boxes follow in column order.
  static constexpr std::array<int, kUnits> kInhibitRowIds = {2273, 2281, 2297, 2305, 2313, 2321, 2329, 2337};
  static constexpr std::array<int, kUnits> kAssociationRowIds = {2345, 2409, 2417, 2425,
                                                                 2433, 2441, 2449, 2457};
  enum ControlIds { kFirstMinId = 1277, kFirstMaxId = 1278, kSecondMinId = 1279, kSecondMaxId = 1280 };

  static int InhibitBoxId(int row, int column) {
    return kInhibitRowIds[static_cast<std::size_t>(row)] + column;
  }
  static int AssociationBoxId(int row, int column) {
    return kAssociationRowIds[static_cast<std::size_t>(row)] + column;
  }

  CVPriorityEmergencyDelays();

  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- the values the boxes exchange with
  std::array<int, kUnits> m_firstDelays{};
  std::array<int, kUnits> m_secondDelays{};
  int m_firstMin = 0;
  int m_firstMax = 0;
  int m_secondMin = 0;
  int m_secondMax = 0;

 private:
  using Rows = std::array<std::array<std::uint8_t, kUnits>, kUnits>;
  // Ticks each box from element r of data row c.
  void ShowGrid(const Rows& rows, int (*boxId)(int, int));
  // Data row c, element r, from the box of row r and column c.
  Rows ReadGrid(int (*boxId)(int, int)) const;
  void ValidateDelays();
  void ValidateLimits();
  void WriteData();

  CDPriorityEmergency* m_pData = nullptr;
};

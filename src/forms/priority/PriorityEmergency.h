#pragma once

#include <QString>
#include <array>
#include <climits>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDPriorityEmergency;

// "Priority and Emergency Vehicle - General" (form type 33): the eight
// priority and emergency vehicle units, one row each: type (priority or
// emergency), input signal name, phase, DFM time, gap time, the sets in which
// the unit demands, demands revertively and starts the inhibit timer, and the
// DFM self-reset; with the site-wide "Inputs From Conditioning" box. An input
// name is also an input signal: storing the form gives it an I/O line,
// renames the line or frees it. Emergency units always form one block at the
// top of the unit range (the rule applies when a type button is clicked).
class CVPriorityEmergency : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 33;
  static constexpr int kTemplateId = 179;
  static constexpr int kUnits = 8;
  static constexpr int kSets = 4;
  static constexpr int kProperties = 17;  // of a unit, in the order of its "Unit :" line
  static constexpr int kBlank = INT_MAX;  // a blank number box
  static constexpr int kPriorityUnitUsage = 4;
  static constexpr int kConditioningId = 1361;
  static constexpr int kFirstTypeId = 1345;  // "P" of unit u is 1345 + 2u, "E" the next id
  static constexpr std::array<int, kUnits> kNameIds = {2337, 2338, 2339, 2377, 2379, 2378, 2380, 2381};
  static constexpr std::array<int, kUnits> kPhaseIds = {2245, 2253, 2277, 2293, 2309, 2325, 2341, 2357};
  static constexpr std::array<int, kUnits> kDFMTimeIds = {2246, 2254, 2278, 2294, 2310, 2326, 2342, 2358};
  static constexpr std::array<int, kUnits> kGapTimeIds = {2247, 2255, 2279, 2295, 2311, 2327, 2343, 2359};
  // The first of each unit's four boxes of sets 0 to 3.
  static constexpr std::array<int, kUnits> kDemandIds = {2248, 2264, 2260, 2272, 2280, 2288, 2296, 2304};
  static constexpr std::array<int, kUnits> kRevDemandIds = {2256, 2268, 2284, 2300, 2316, 2332, 2348, 2364};
  static constexpr std::array<int, kUnits> kInhibitTimerIds = {2312, 2320, 2328, 2344,
                                                               2352, 2360, 2368, 2373};
  static constexpr std::array<int, kUnits> kSelfResetIds = {2252, 2276, 2292, 2308, 2324, 2340, 2356, 2372};

  static int PriorityTypeId(int unit) { return kFirstTypeId + 2 * unit; }
  static int EmergencyTypeId(int unit) { return kFirstTypeId + 2 * unit + 1; }
  // The box of set s of a unit's demands (group 0), revertive demands (1) or inhibit timer starts (2).
  static int SetBoxId(int group, int unit, int set);

  CVPriorityEmergency();
  ~CVPriorityEmergency() override;

  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;
  void LoadFrmData() override;
  void UpdateData(bool saving) override;

  // The type rule after unit n's type button was clicked.
  void OnTypeUnit(int unit);

  // ---- the values the controls exchange with
  std::array<int, kUnits> m_types{};   // radio index: 0 priority, 1 emergency, -1 neither
  std::array<int, kUnits> m_phases{};  // list index: 0 no phase, else phase + 1; -1 none shown
  std::array<int, kUnits> m_dfmTimes{};
  std::array<int, kUnits> m_gapTimes{};
  std::array<int, kUnits> m_selfResets{};
  // Per unit the demand, revertive demand and inhibit timer flags of sets 0 to 3, in that order.
  std::array<std::array<bool, 3 * kSets>, kUnits> m_setFlags{};
  std::array<QString, kUnits> m_names;
  bool m_conditioning = false;
  // The names as last loaded or stored: the names the I/O lines hold.
  std::array<QString, kUnits> m_storedNames;

 private:
  void FillPhaseCombo(int unit);
  void EnableSelfReset(int unit);
  // The checks; each adds its lines to the validation text.
  void ValidateDFMTimes();
  void ValidateGapTimes();
  void ValidateInputNames();
  void ValidateDFMSelfReset();
  // Stores the values; false when a name found no I/O line (the unit
  // properties are stored all the same).
  bool WriteData();
  void WriteUnitProperties(int unit);
  bool WriteInputNames();

  CDPriorityEmergency* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
};

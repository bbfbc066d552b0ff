#pragma once

#include <QString>
#include <array>
#include <climits>

#include "forms/framework/BaseFrm.h"

class CDCallCancel;
class CDInputsOutputs;

// The "Call/Cancel" screen (form type 54): for each of the eight call/cancel
// units its input name, call delay, cancel delay and demanded phase. An input
// name is also an input signal: storing the form gives it an I/O line,
// renames the line or frees it.
class CVCallCancel : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 54;
  static constexpr int kTemplateId = 196;
  static constexpr int kUnits = 8;
  static constexpr int kPhaseNames = 32;
  static constexpr int kBlank = INT_MAX;      // a blank delay box
  static constexpr int kCallCancelUsage = 6;  // the usage kind of the unit's I/O line
  static constexpr std::array<int, kUnits> kNameIds = {2392, 2393, 2394, 2395, 2396, 2397, 2398, 2399};
  static constexpr std::array<int, kUnits> kCallDelayIds = {2356, 2359, 2360, 2363, 2366, 2367, 2370, 2373};
  static constexpr std::array<int, kUnits> kCancelDelayIds = {2374, 2375, 2377, 2379, 2380, 2381, 2382, 2383};
  static constexpr std::array<int, kUnits> kPhaseIds = {2384, 2385, 2386, 2387, 2388, 2389, 2390, 2391};

  CVCallCancel();
  ~CVCallCancel() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override {}

  // The string-table ids of the phase names "A" to "F2".
  void SetPhaseIdStringArray();
  // The error lines of unit i's names and phase, then of its delays.
  void ValidateUnit(int i);
  void ValidateTimes(int i);
  // Gives the input names their I/O lines; false, with the form's error
  // text naming the names that got none, when any change failed.
  bool ApplyInputNames();
  // Stores the values that differ from the data object's.
  void WriteBack();

  std::array<QString, kUnits> m_names;
  std::array<int, kUnits> m_callDelays{};
  std::array<int, kUnits> m_cancelDelays{};
  std::array<QString, kUnits> m_phases;
  std::array<int, kPhaseNames> m_phaseIds{};
  // Per unit, the name its I/O line holds now: the stored name at load (a
  // '*' reference holds none), then each name a change applied. The I/O
  // data is renamed from this name, so that a save refused after some
  // renames still finds the lines on the next save.
  std::array<QString, kUnits> m_ioNames;
  CDCallCancel* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
};

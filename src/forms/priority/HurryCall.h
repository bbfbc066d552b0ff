#pragma once

#include <QString>
#include <array>
#include <climits>

#include "forms/framework/BaseFrm.h"

class CDHurryCall;
class CDInputsOutputs;

// "Hurry Call" (form type 42): per hurry call unit the stage it calls, its
// call and cancel input names, its confirm output name and its delay, hold
// and prevent times; and the handset limits of the three times. The names
// are signals: storing the form gives them I/O lines, renames the lines or
// frees them. A call or cancel name beginning with "*" refers to a
// conditioning value and takes no line.
class CVHurryCall : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 42;
  static constexpr int kTemplateId = 189;
  static constexpr int kUnits = 8;
  static constexpr int kBlank = INT_MAX;  // a blank number box
  static constexpr int kHurryCallUsage = 5;
  static constexpr int kFirstRowId = 2323;  // unit u's boxes are 2323 + 7u onwards
  enum Column { kCall, kCancel, kConfirm, kDelay, kHold, kPrevent, kStage, kColumns };
  // The three times of a unit in the order they are checked, and their limit pairs.
  enum Time { kDelayTime, kHoldTime, kPreventTime, kTimes };
  static constexpr std::array<int, kTimes> kMinIds = {2380, 2382, 2384};
  static constexpr std::array<int, kTimes> kMaxIds = {2379, 2381, 2383};

  static int BoxId(int unit, Column column) { return kFirstRowId + 7 * unit + column; }

  CVHurryCall();
  ~CVHurryCall() override;

  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- the values the boxes exchange with
  std::array<int, kUnits> m_stages{};
  std::array<std::array<int, kTimes>, kUnits> m_times{};
  std::array<std::array<QString, 3>, kUnits> m_names;  // call, cancel, confirm
  std::array<int, kTimes> m_minimums{};
  std::array<int, kTimes> m_maximums{};
  // Per unit and name, the name its I/O line holds now: the stored name at
  // the first load (a "*" reference holds none), then each name a change
  // applied; Undo keeps them. Names are changed on the I/O lines from these,
  // so that a save refused after some changes still finds the lines later.
  std::array<std::array<QString, 3>, kUnits> m_ioNames;

 private:
  void ValidateUnits();
  void ValidateLimits();
  // Gives the names their I/O lines; false, with the error text naming the
  // names that got none, when any change failed.
  bool UpdateIONames();
  void WriteData();

  CDHurryCall* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
  bool m_bIONamesTaken = false;
};

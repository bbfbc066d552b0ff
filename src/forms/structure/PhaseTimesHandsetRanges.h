#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

// The screen "Phase Timing Handset Ranges" (form type 17): the limits within
// which a handset user may change phase timings at the controller. A low and
// a high limit of each phase's minimum green (stored in the phase) and one
// pair, common to all phases, for the maximum green, vehicle extension,
// phase delay, starting intergreen, pedestrian clearance, leaving and
// red/amber times (stored in "[PhaseCommonItems]").
class CVPhaseTimesHandsetRanges : public CVBaseFrm {
 public:
  static constexpr int kFormType = 17;
  static constexpr int kTemplateId = 161;
  static constexpr int kPhaseSlots = 32;
  static constexpr int kInitialiseId = 2413;  // "Initialise Min Green Limits"
  // The common limits, low and high ids.
  static constexpr int kMaxGreenLowId = 1815, kMaxGreenHighId = 1816;
  static constexpr int kExtensionLowId = 1357, kExtensionHighId = 1358;
  static constexpr int kPhaseDelayLowId = 1359, kPhaseDelayHighId = 1360;
  static constexpr int kRedAmberLowId = 1361, kRedAmberHighId = 1362;
  static constexpr int kStartingIgLowId = 1363, kStartingIgHighId = 1364;
  static constexpr int kPbtLowId = 1365, kPbtHighId = 1366;
  static constexpr int kLeavingLowId = 1355, kLeavingHighId = 1356;

  // The low and high minimum-green boxes of phase index n.
  static int MinGreenLowId(int phase);
  static int MinGreenHighId(int phase);

  CVPhaseTimesHandsetRanges();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;
  // "Initialise Min Green Limits": each phase's low limit becomes its minimum green.
  void OnInitialiseMinGreenLimits();

  std::array<int, kPhaseSlots> m_minGreenLow{};
  std::array<int, kPhaseSlots> m_minGreenHigh{};
  int m_maxGreenLow = 0, m_maxGreenHigh = 0;
  int m_phaseDelayLow = 0, m_phaseDelayHigh = 0;
  int m_redAmberLow = 0, m_redAmberHigh = 0;
  int m_startingIgLow = 0, m_startingIgHigh = 0;
  int m_pbtLow = 0, m_pbtHigh = 0;
  // Seconds and tenths, "%d.%d".
  QString m_leavingLow = QStringLiteral("0.0"), m_leavingHigh = QStringLiteral("0.0");
  QString m_extensionLow = QStringLiteral("0.0"), m_extensionHigh = QStringLiteral("0.0");

 private:
  static void BuildTemplate(CVBaseFrm& form);
  // The values from the phases and the common items; false when either is missing.
  bool Fill();
  void CheckMinGreens();
  void CheckIntegerRanges();
  void CheckDecimalRanges();
  void Store();
};

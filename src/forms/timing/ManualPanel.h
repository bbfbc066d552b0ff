#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "forms/framework/BaseFrm.h"

class CDManualMode;

// The screen "Manual Panel" (form type 52): the eight stage buttons of the
// manual panel with their titles and the stage each calls in every stream,
// the AUX LEDs driven by special conditioning, the use of the general
// switches SW1 to SW3, how the signals come on, when manual mode may be
// enabled and which mode-select switches are disabled.
class CVManualPanel : public CVBaseFrm {
 public:
  static constexpr int kFormType = 52;
  static constexpr int kTemplateId = 194;
  static constexpr int kButtons = 8;
  static constexpr int kStreams = 8;
  static constexpr int kAuxLeds = 5;
  static constexpr int kSwitches = 3;
  static constexpr int kCalledStages = kButtons * kStreams;

  // Control ids of template 194.
  static int TitleId(int button) { return 1277 + button; }
  static int CalledStageId(int button, int stream) { return 1285 + 8 * button + stream; }
  static constexpr std::array<int, kAuxLeds> kAuxIds{1361, 1364, 1367, 1368, 1369};
  static constexpr std::array<int, kSwitches> kMomentaryIds{1350, 1353, 1356};
  static constexpr int kDimOverrideNoneId = 2400;
  static constexpr std::array<int, kSwitches> kDimOverrideIds{2397, 2398, 2399};
  static constexpr int kRemoteReconnectNoneId = 2404;
  static constexpr std::array<int, kSwitches> kRemoteReconnectIds{2401, 2402, 2403};
  static constexpr int kImmediateSignalsOnId = 2347;
  static constexpr int kAsStartUpId = 2348;
  static constexpr std::array<int, 3> kEnableIds{2350, 2351, 2352};
  static constexpr int kNoteId = 2521;
  static constexpr std::array<int, 3> kModeSelectIds{2354, 2355, 2356};

  CVManualPanel();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // "Immediate Signals On" clicked: the engineer confirms leaving out the start-up sequence.
  void OnImmediateSignalsOn();

  // What the controls show. A blank called-stage box is INT_MAX; the boxes of
  // streams the configuration lacks keep 0.
  std::array<QString, kButtons> m_titles;
  std::array<int, kCalledStages> m_calledStages{};  // button-major: button * 8 + stream
  std::array<bool, kCalledStages> m_blank{};
  std::array<bool, kAuxLeds> m_aux{};
  std::array<bool, kSwitches> m_momentary{};
  std::array<bool, kSwitches> m_dimOverride{};
  std::array<bool, kSwitches> m_remoteReconnect{};
  bool m_dimOverrideNone = false;
  bool m_remoteReconnectNone = false;
  int m_signalsOn = -1;  // radio index, -1: none selected
  int m_enable = -1;
  std::array<bool, 3> m_modeSelectDisabled{};
  // The called-stage ids and values in button-major order.
  std::array<int, kCalledStages> m_calledStageIds{};
  std::array<int*, kCalledStages> m_calledStagePtrs{};

 private:
  void SetCalledStageFieldList();
  void SetCalledStagePtrArray();
  // Steps 2 to 4 of a load: the data into the members and the enabling.
  void LoadValues(CDManualMode& data);
  // The radio indexes to and from their buttons.
  void ShowValues();
  void ReadValues();
  bool ValidateCalledStages(int stream);
  void WriteBack(CDManualMode& data);

  int m_nStreams = 0;
  std::array<bool, 2> m_signalsOnChecks{};
  std::array<bool, 3> m_enableChecks{};
};

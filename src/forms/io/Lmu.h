#pragma once

#include <QList>
#include <array>
#include <cstdint>

#include "forms/framework/BaseFrm.h"

class CDLmu;
class CDRlm;

// The "LMU - General" screen (form type 10): the supply voltage of the lamp
// monitoring unit and the red lamp monitoring (RLM) settings: the threshold
// (as the largest red bulb wattage), how the first and second red lamp
// failures clear, the handset limits of the additional intergreens, the
// first red lamp fault speed and the streams whose phases black out on the
// second failure. The RLM part is live only when the site requires red lamp
// monitoring, or last red monitoring on a Murv.
class CVLmu : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 10;
  static constexpr int kTemplateId = 154;
  static constexpr int kStreams = 8;
  // Voltage choices in button order ("Voltage:" codes); -1 no button.
  enum Voltage { k200To240 = 0, k50To120 = 1, k48 = 2, k230Cls = 3, kNoVoltage = -1 };
  enum ControlIds {
    kVoltageIds = 1345,  // see VoltageIds()
    kThresholdId = 1347,
    kRlf2CancelId = 1350,
    kRlf2ClearId = 1351,
    kRlf1ClearId = 1352,
    kHandsetMinId = 1353,
    kHandsetMaxId = 1354,
    kFirstStreamId = 1355,  // to 1362
    kFaultSpeedId = 1277,
    kFaultSpeedLabelId = 2861,
    kThresholdLabelId = 2223,
    kVoltageGroupId = 2709,
    kBlackoutGroupId = 2221,
    kRlmGroupId = 2220,
  };
  // The voltage buttons, choice 0 to 3.
  static const std::array<int, 4>& VoltageIds();

  CVLmu();
  ~CVLmu() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void UpdateData(bool saving) override;

  // The values the controls show.
  int m_voltage = kNoVoltage;
  int m_threshold = 0;
  int m_handsetMin = 0;
  int m_handsetMax = 0;
  int m_faultSpeed = 0;
  bool m_rlf2Cancel = false;
  bool m_rlf2Clear = false;
  bool m_rlf1Clear = false;
  std::array<bool, kStreams> m_blackout{};

  // Taken from the site data at each load.
  bool m_rlmRequired = false;
  bool m_lastRedMurv = false;
  CDLmu* m_pLmu = nullptr;
  CDRlm* m_pRlm = nullptr;

  // The RLM fields, the RLM labels and the blackout controls (the streams'
  // boxes 0 to 7, then their group box).
  QList<int> m_rlmFieldIds;
  QList<int> m_rlmStaticIds;
  QList<int> m_blackoutIds;

 private:
  void EnableVoltageButtons();
  void EnableRlmControls();
  void EnableBlackoutControls();
  void WriteData();
  void WriteBlackout();
  static bool HasFaultSpeed();
  static bool IsElv();
};

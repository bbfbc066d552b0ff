#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "facilities/MOVAData.h"
#include "forms/framework/BaseFrm.h"

// "MOVA Stages": for every stage the MOVA force bit and green confirm bit
// (a bit of MOVA kernel 0 to 3, "MOVA1F5" or "MOVA1CON5", or a special
// conditioning flag, "*" and its name), the mode conditions reported to MOVA
// on its G1/G2 and RR/CRB bits, whether MOVA control is reported as UTC mode,
// and the MOVA control, deactivate and release timers.
class CVMOVAStageData : public CVBaseFrm {
 public:
  static constexpr int kFormType = 74;
  static constexpr int kTemplateId = 264;
  static constexpr int kStages = CDMOVAData::kStages;
  enum ControlIds {
    kReportAsUtcId = 1352,
    kControlTimerId = 1277,
    kDeactivateTimerId = 1278,
    kReleaseTimerId = 1347,
  };

  // One mode reply box and the flag it stores.
  struct ModeBox {
    int id;
    std::uint8_t CDMOVAData::*flag;
  };
  // The five conditions in screen order, each with its G1/G2 and RR/CRB box.
  static const std::array<std::array<ModeBox, 2>, 5> kModeBoxes;

  static int ForceBitId(int stage);
  static int ConfirmBitId(int stage);

  // A force text ("MOVA%dF%d") or confirm text ("MOVA%dCON%d") the
  // controller can take: a kernel bit, a flag, or nothing; the confirm bit
  // may also be a single character. Blanks at either end are not looked at.
  static bool IsValidForceBit(const QString& text);
  static bool IsValidConfirmBit(const QString& text);

  CVMOVAStageData();

  // The screen keeps what was typed.
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  std::array<QString, kStages> m_forceBits;
  std::array<QString, kStages> m_confirmBits;
  // The boxes in the order of kModeBoxes.
  std::array<bool, 10> m_modeFlags{};
  bool m_bReportAsUtc = false;
  int m_nControlTimer = 0;
  QString m_strDeactivateTimer;
  int m_nReleaseTimer = 0;

 private:
  void CheckTimers();
  void WriteData();

  CDMOVAData* m_pMova = nullptr;
};

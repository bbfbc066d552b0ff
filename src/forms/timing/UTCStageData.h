#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "facilities/UTCSignals.h"
#include "forms/framework/BaseFrm.h"

// "UTC Stage and Mode Data Definitions": for every stage the UTC bits that
// serve it (the force bit F, a control bit; the green confirm bit G and the
// demand confirm bit SD, reply bits; or a special-conditioning flag in their
// place), and which mode replies the controller gives in six conditions of
// manual control, lamp power and detector faults.
class CVUTCStageData : public CVBaseFrm {
 public:
  static constexpr int kFormType = 23;
  static constexpr int kTemplateId = 166;
  static constexpr int kStages = CDUTCSignals::kStages;

  // One mode reply box: bound to a flag of the UTC signals, or fixed (always
  // clear and disabled) when `flag` is null.
  struct ModeBox {
    int id;
    std::uint8_t CDUTCSignals::*flag;
  };
  // The six conditions in screen order, each with its G1/G2, RR and DF box.
  static const std::array<std::array<ModeBox, 3>, 6> kModeBoxes;
  static constexpr int kBoundFlags = 10;

  static int FBitId(int stage);
  static int GBitId(int stage);
  static int SDBitId(int stage);

  CVUTCStageData();

  // The screen keeps what was typed.
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  void MakeBitsUpper();
  // True when the stage's three texts pass; each failure adds its line.
  bool ValidateStage(int stage);
  void WriteBitData();
  void WriteModeData();

  std::array<QString, kStages> m_fBits;
  std::array<QString, kStages> m_gBits;
  std::array<QString, kStages> m_sdBits;
  // The bound boxes in the order of kModeBoxes.
  std::array<bool, kBoundFlags> m_modeFlags{};

 private:
  void CheckFBit(int stage, bool& valid);
  void CheckReplyBit(const QString& text, int stage, int invalidMessage, int notReplyMessage, bool& valid);

  CDUTCSignals* m_pSignals = nullptr;
};

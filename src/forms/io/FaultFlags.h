#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDFaultFlags;

// The "Fault Log Flags" screen (form type 56): for each of the 64 fault log
// flags whether it sets a special conditioning flag ("Cond Flag") and whether
// it switches the lamps off and sets one ("Act Flag"); from firmware 47514
// issue 1 also whether special conditioning faults are cleared.
class CVFaultFlags : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 56;
  static constexpr int kTemplateId = 199;
  static constexpr int kFlags = 64;
  enum ControlIds {
    kFirstCondFlagId = 1350,  // fault k: Cond Flag 1350 + 2k, Act Flag 1351 + 2k
    kFirstActFlagId = 1351,
    kClearanceId = 3229,
  };

  CVFaultFlags();
  ~CVFaultFlags() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override {}

  // The control ids of the two check boxes of each fault, in fault order.
  std::array<int, kFlags> m_condFlagIds{};
  std::array<int, kFlags> m_actFlagIds{};
  // The form's copies: Cond flags, Act flags, and the clearance check box.
  std::array<bool, kFlags> m_condFlags{};
  std::array<bool, kFlags> m_actFlags{};
  bool m_bClearance = false;
};

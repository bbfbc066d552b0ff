#pragma once

#include "forms/timing/DemandExtendFrm.h"

// "VA Demand and Extend Definitions" (form type 58): the controller inputs
// (vehicle detectors) that demand or extend each phase. Every name is a
// signal on an input line, which storing the screen gives, renames or frees.
class CVVADemandExtendData : public CVDemandExtendFrm {
 public:
  static constexpr int kFormType = 58;
  static constexpr int kTemplateId = 201;
  static constexpr int kPageAId = 2425;  // "Phases A to P"
  static constexpr int kPageQId = 2426;  // "Phases Q to F2"

  static int RowLabelId(int row);
  static int DemandId(int row, int entry);
  static int ExtendId(int row, int entry);

  CVVADemandExtendData();

 protected:
  QString StoredDemand(const CDPhase& phase, int entry) const override;
  QString StoredExtend(const CDPhase& phase, int entry) const override;
  bool StoreDemand(CDPhase& phase, int entry, const QString& name) const override;
  bool StoreExtend(CDPhase& phase, int entry, const QString& name) const override;
  bool IsIOHandlingOn() const override { return true; }
};

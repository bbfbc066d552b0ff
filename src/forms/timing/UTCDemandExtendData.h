#pragma once

#include "forms/timing/DemandExtendFrm.h"

// "UTC Phase Demand and Extend Definitions" (form type 18): the UTC control
// signals that demand or extend each phase. A name must be a UTC control bit
// while the UTC signals are defined ("#" and a bit name for an unlatched
// demand). Only a free-standing OTU brings the bits in on controller inputs,
// so only then does storing the screen change I/O lines.
class CVUTCDemandExtendData : public CVDemandExtendFrm {
 public:
  static constexpr int kFormType = 18;
  static constexpr int kTemplateId = 162;
  static constexpr int kPageAId = 1817;  // "Phases A to P"
  static constexpr int kPageQId = 1818;  // "Phases Q to F2"

  static int RowLabelId(int row) { return 1819 + row; }
  static int DemandId(int row, int entry);
  static int ExtendId(int row, int entry);

  CVUTCDemandExtendData();

 protected:
  QString StoredDemand(const CDPhase& phase, int entry) const override;
  QString StoredExtend(const CDPhase& phase, int entry) const override;
  bool StoreDemand(CDPhase& phase, int entry, const QString& name) const override;
  bool StoreExtend(CDPhase& phase, int entry, const QString& name) const override;
  bool IsIOHandlingOn() const override;
  bool IsFacilityEnabled() override;
};

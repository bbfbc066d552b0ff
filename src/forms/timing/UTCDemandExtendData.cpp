/*
 * Supplies the shared demand and extend form with what is particular to UTC: the control ids and
 * texts, the phase fields to read and write, and the conditions under which storing applies. The
 * ids and texts go to the base class as a table, the rest through overridden methods. Each of the
 * store and read methods handles one entry of one phase, and this class keeps no data of its own.
 */
#include "forms/timing/UTCDemandExtendData.h"

#include "datamodel/Phase.h"
#include "datamodel/SiteData.h"

namespace {

constexpr unsigned kUtcFacility = 4;

int RowLabel(int row) { return CVUTCDemandExtendData::RowLabelId(row); }
int Demand(int row, int entry) { return CVUTCDemandExtendData::DemandId(row, entry); }
int Extend(int row, int entry) { return CVUTCDemandExtendData::ExtendId(row, entry); }

// Template 162 has no title box of its own: id 1862 is a demand box of row 9.
const DemandExtendTemplate kTemplate{CVUTCDemandExtendData::kTemplateId,
                                     "UTC Demand and Extend Definitions",
                                     {"For Unlatched demands, preceed the name with a #.",
                                      "Conditioning  MUST be used to specify unlatched demands."},
                                     {CVUTCDemandExtendData::kPageAId, CVUTCDemandExtendData::kPageQId},
                                     0,
                                     RowLabel,
                                     Demand,
                                     Extend};

}  // namespace

// Entries 0 to 2 take a run of three ids in each row, so row 9 starts at 1835 + 27 = 1862; any
// other entry falls to the last column. Rows must stay within 0 to 15, since 1419 + 16 is 1435,
// the id of row 0's third extend box.
int CVUTCDemandExtendData::DemandId(int row, int entry) {
  switch (entry) {
    case 0: return 1835 + 3 * row;
    case 1: return 1836 + 3 * row;
    case 2: return 1837 + 3 * row;
    default: return 1419 + row;
  }
}

int CVUTCDemandExtendData::ExtendId(int row, int entry) {
  switch (entry) {
    case 0: return 1606 + 2 * row;
    case 1: return 1607 + 2 * row;
    case 2: return 1435 + row;
    default: return 1451 + row;
  }
}

CVUTCDemandExtendData::CVUTCDemandExtendData() : CVDemandExtendFrm(kTemplate, true) {}

QString CVUTCDemandExtendData::StoredDemand(const CDPhase& phase, int entry) const {
  return phase.GetUTCDemInput(static_cast<std::uint8_t>(entry));
}

QString CVUTCDemandExtendData::StoredExtend(const CDPhase& phase, int entry) const {
  return phase.GetUTCExtInput(static_cast<std::uint8_t>(entry));
}

// The phase answers 0 for success, which becomes true here.
bool CVUTCDemandExtendData::StoreDemand(CDPhase& phase, int entry, const QString& name) const {
  return phase.SetUTCDemInput(static_cast<std::uint8_t>(entry), name) == 0;
}

bool CVUTCDemandExtendData::StoreExtend(CDPhase& phase, int entry, const QString& name) const {
  return phase.SetUTCExtInput(static_cast<std::uint8_t>(entry), name) == 0;
}

// Missing site data counts as no free-standing OTU.
bool CVUTCDemandExtendData::IsIOHandlingOn() const {
  const CDSiteData* site = CDSiteData::GetInstance();
  return site && site->GetFreestandingOTUReqd() != 0;
}

bool CVUTCDemandExtendData::IsFacilityEnabled() { return CheckFacilityEnabled(kUtcFacility); }

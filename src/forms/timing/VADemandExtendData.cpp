/*
 * Fits the shared demand and extend form to the VA inputs of a phase. The template hands the base
 * form the captions and the functions that turn a row and an entry into a control id, while the
 * four overrides read and store the names through the phase.
 */
#include "forms/timing/VADemandExtendData.h"

#include <algorithm>
#include <array>

#include "datamodel/Phase.h"

namespace {

int RowLabel(int row) { return CVVADemandExtendData::RowLabelId(row); }
int Demand(int row, int entry) { return CVVADemandExtendData::DemandId(row, entry); }
int Extend(int row, int entry) { return CVVADemandExtendData::ExtendId(row, entry); }

const DemandExtendTemplate kTemplate{CVVADemandExtendData::kTemplateId,
                                     "VA Demand and Extend Definitions",
                                     {"For Unlatched demands precede the name with a #.",
                                      "Conditioning MUST be used to specify unlatched demands."},
                                     {CVVADemandExtendData::kPageAId, CVVADemandExtendData::kPageQId},
                                     CVBaseFrm::kFrameGroupBoxId,
                                     RowLabel,
                                     Demand,
                                     Extend};

// Rows 0 and 1 of template 201 carry ids of their own; from row 2 (row 1
// for the extensions) each entry's ids run on by row.
constexpr std::array<int, 4> kRow0Demands{2402, 2418, 2419, 2420};
constexpr std::array<int, 4> kRow1Demands{2403, 2427, 2428, 2429};
// Each base has the row added to it. With rows 0 to 15, entry 0 covers 2404 to 2417 from row 2 on,
// ending just before 2418, the row 0 id of entry 1; entry 1 goes on from 2444 to 2457.
constexpr std::array<int, 4> kDemandBases{2402, 2442, 2456, 2470};
constexpr std::array<int, 4> kRow0Extends{2421, 2422, 2423, 2424};
constexpr std::array<int, 4> kExtendBases{2485, 2500, 2515, 2530};

// An entry outside 0 to 3 is moved to the nearest end, so the id tables are not read out of
// bounds.
std::size_t Entry(int entry) { return static_cast<std::size_t>(std::clamp(entry, 0, 3)); }

}  // namespace

// Rows 0 and 1 give 2400 and 2401, then row 2 jumps to 2430.
int CVVADemandExtendData::RowLabelId(int row) {
  if (row < 2) return 2400 + row;
  return 2428 + row;
}

int CVVADemandExtendData::DemandId(int row, int entry) {
  if (row == 0) return kRow0Demands[Entry(entry)];
  if (row == 1) return kRow1Demands[Entry(entry)];
  return kDemandBases[Entry(entry)] + row;
}

int CVVADemandExtendData::ExtendId(int row, int entry) {
  if (row == 0) return kRow0Extends[Entry(entry)];
  return kExtendBases[Entry(entry)] + row;
}

CVVADemandExtendData::CVVADemandExtendData() : CVDemandExtendFrm(kTemplate, false) {}

QString CVVADemandExtendData::StoredDemand(const CDPhase& phase, int entry) const {
  return phase.GetVADemInput(static_cast<std::uint8_t>(entry));
}

QString CVVADemandExtendData::StoredExtend(const CDPhase& phase, int entry) const {
  return phase.GetVAExtInput(static_cast<std::uint8_t>(entry));
}

// The phase setter answers with a code, and only 0 counts as stored.
bool CVVADemandExtendData::StoreDemand(CDPhase& phase, int entry, const QString& name) const {
  return phase.SetVADemInput(static_cast<std::uint8_t>(entry), name) == 0;
}

bool CVVADemandExtendData::StoreExtend(CDPhase& phase, int entry, const QString& name) const {
  return phase.SetVAExtInput(static_cast<std::uint8_t>(entry), name) == 0;
}

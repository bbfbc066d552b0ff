/*
 * Answers whether a configuration has an item, by an introduction test and a withdrawal test that
 * both rest on one "at least" check which accepts a null configuration.
 */
#include "conditioning/ConditioningFirmware.h"

#include "datamodel/ConfigGeneral.h"

bool IsConfiguredFirmwareAtLeast(const CDConfigGeneral* general, std::int32_t part, std::int32_t issue) {
  // The casts below would turn a negative number into a huge unsigned one, so negatives stop here.
  if (general == nullptr || part < 0 || issue < 0) return false;
  return general->IsFirmwareAtLeast(static_cast<unsigned>(part), static_cast<unsigned>(issue));
}

bool FirmwareRange::MeetsIntroduction(const CDConfigGeneral* general) const {
  const bool fromFirstIssue = part == static_cast<std::int32_t>(CDConfigGeneral::kPartKX512) && issue == 1;
  return fromFirstIssue || IsConfiguredFirmwareAtLeast(general, part, issue);
}

bool FirmwareRange::MeetsWithdrawal(const CDConfigGeneral* general) const {
  return !IsWithdrawable() || !IsConfiguredFirmwareAtLeast(general, withdrawnPart, withdrawnIssue);
}

bool FirmwareRange::IsAvailableOn(const CDConfigGeneral* general) const {
  return MeetsIntroduction(general) && MeetsWithdrawal(general);
}

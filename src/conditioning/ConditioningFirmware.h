#pragma once

#include <cstdint>

class CDConfigGeneral;

// The firmware range of a conditioning operand or extended identifier: the part
// and issue from which it exists and, when not both 0, the part and issue from
// which it no longer exists. Parts are the numbers of KX512, KX513 and 47514
// (CDConfigGeneral::kPartKX512 ...), which compare in that order.
struct FirmwareRange {
  std::int32_t part = 0;
  std::int32_t issue = 0;
  std::int32_t withdrawnPart = 0;
  std::int32_t withdrawnIssue = 0;

  // True when the range has a withdrawal.
  bool IsWithdrawable() const { return withdrawnPart != 0 || withdrawnIssue != 0; }
  // Whether the configured firmware has the item: KX512 issue 1 items always
  // exist; others need firmware at least their part and issue. A withdrawn item
  // also needs firmware below the withdrawal. Without a general configuration
  // every "at least" test fails: KX512 issue 1 items stay available, later ones
  // do not, and no withdrawal applies.
  bool IsAvailableOn(const CDConfigGeneral* general) const;
  // The two tests on their own, for callers that report each failure.
  bool MeetsIntroduction(const CDConfigGeneral* general) const;
  bool MeetsWithdrawal(const CDConfigGeneral* general) const;

  friend bool operator==(const FirmwareRange&, const FirmwareRange&) = default;
};

// "At least part and issue" over the configured firmware. A missing general
// configuration, or a negative part or issue (only an outside file can give
// one), never passes.
bool IsConfiguredFirmwareAtLeast(const CDConfigGeneral* general, std::int32_t part, std::int32_t issue);

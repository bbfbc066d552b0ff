#pragma once

#include <vector>

#include "conditioning/Compile.h"
#include "datamodel/BaseScreenNav.h"

// The special conditioning names phases and stages by their letters and
// numbers (PHASEB, STAGE3, MINSECC). A change of the junction structure
// never rewrites the engineer's text, so after a change that moved or
// removed a phase or stage the text names, the special conditioning screen
// is to be visited again, its reason naming those operands. Text that does
// not compile names nothing that can be told: any phase or stage change then
// asks for the visit, as long as there is text.
//
// Made just before the change, so that it reads the text against the
// structure it was written for; told after a change that went through.
class ConditioningStructureCheck {
 public:
  enum class Items { Phases, Stages };

  // The special conditioning screen (form type).
  static constexpr std::uint16_t kConditioningScreen = 4;
  // "The special conditioning names phases or stages that a change of the
  // junction structure moved or deleted: %s. ..."
  static constexpr int kMovedOperandsReason = CDBaseScreenNav::kReasonConditioningMoved;
  // "The junction structure has changed, and the special conditioning does
  // not compile, so the phases and stages it names could not be checked: ..."
  static constexpr int kUnreadTextReason = CDBaseScreenNav::kReasonConditioningUnread;

  explicit ConditioningStructureCheck(Items items);

  // After the change: the items from position firstMoved up to the last one
  // before the change moved or went (an insertion also moved the last one
  // up, to a position that named none before).
  void AfterChange(int firstMoved) const;

  // The operands the check found in the text, for the record.
  const std::vector<StructureOperand>& Operands() const { return m_operands; }
  bool TextRead() const { return m_read; }

 private:
  Items m_items;
  int m_countBefore = 0;
  bool m_hasText = false;
  bool m_read = true;
  std::vector<StructureOperand> m_operands;
};

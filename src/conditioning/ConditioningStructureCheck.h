#pragma once

#include <QString>
#include <vector>

#include "conditioning/Compile.h"
#include "datamodel/BaseScreenNav.h"

// The special conditioning names phases, stages and streams by their letters
// and numbers (PHASEB, STAGE3, MINSECC, DISFT1). A change of the junction
// structure never rewrites the engineer's text, so after a change that moved
// or removed a phase, stage or stream the text names, the special
// conditioning screen is marked, its reason naming those operands. Text that
// does not compile names nothing that can be told: any phase, stage or
// stream change then marks it, as long as there is text.
//
// The mark stands until the engineer has been on the screen, whether or not
// the configuration offers the screen (a low complexity does not), and goes
// with the saved file. While it stands every build stops with a line naming
// the operands and how to reach the screen.
//
// Made just before the change, so that it reads the text against the
// structure it was written for; told after a change that went through.
class ConditioningStructureCheck {
 public:
  enum class Items { Phases, Stages, Streams };

  // The special conditioning screen (form type).
  static constexpr std::uint16_t kConditioningScreen = 4;
  // "The special conditioning names phases, stages or streams that a change
  // of the junction structure moved or deleted: %s. ..."
  static constexpr int kMovedOperandsReason = CDBaseScreenNav::kReasonConditioningMoved;
  // "The junction structure has changed, and the special conditioning does
  // not compile, so the phases, stages and streams it names could not be checked: ..."
  static constexpr int kUnreadTextReason = CDBaseScreenNav::kReasonConditioningUnread;

  explicit ConditioningStructureCheck(Items items);

  // After the change: the items from position firstMoved up to the last one
  // before the change moved or went (an insertion also moved the last one
  // up, to a position that named none before).
  void AfterChange(int firstMoved) const;

  // The operands the check found in the text, for the record.
  const std::vector<StructureOperand>& Operands() const { return m_operands; }
  bool TextRead() const { return m_read; }

  // The mark's reason as the screen and the builds give it (the operands
  // and why); empty while no structure change has marked the screen.
  static QString MarkText();
  // The error line of every build while the mark stands: the reason, and
  // how to reach the screen, or what to change first where the
  // configuration does not offer it; empty without the mark.
  static QString BuildErrorLine();

 private:
  Items m_items;
  int m_countBefore = 0;
  bool m_hasText = false;
  bool m_read = true;
  std::vector<StructureOperand> m_operands;
};

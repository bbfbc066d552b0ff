#include "conditioning/ConditioningStructureCheck.h"

#include <QStringList>

#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/Stages.h"
#include "facilities/Conditioning.h"

namespace {

// Asks for a visit of the special conditioning screen, when it applies. A
// visit still owed for the same reason keeps the operands it named.
void MarkConditioningScreen(int reason, const QStringList& operands) {
  constexpr std::uint16_t screen = ConditioningStructureCheck::kConditioningScreen;
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav) return;
  const std::uint16_t index = nav->GetScreenIndex(screen);
  if (index >= CDScreenNav::GetEntryCount() || nav->GetEntry(index).available == 0) return;
  const QString separator = QStringLiteral(", ");
  QStringList named;
  // The reason's one argument lists the operands; a name never holds a blank.
  if (nav->GetNotVisitedReason(screen) == reason && !nav->GetNotVisitedArguments(screen).isEmpty())
    named = nav->GetNotVisitedArguments(screen).front().split(separator, Qt::SkipEmptyParts);
  for (const QString& operand : operands)
    if (!named.contains(operand)) named.append(operand);
  nav->SetScreenNotVisited(screen, reason,
                           named.isEmpty() ? QStringList() : QStringList{named.join(separator)});
}

}  // namespace

ConditioningStructureCheck::ConditioningStructureCheck(Items items) : m_items(items) {
  m_countBefore = items == Items::Phases ? CDPhases::NumPhases() : CDStages::NumStages();
  const CDConditioning* conditioning = CDConditioning::GetPointer();
  m_hasText = conditioning && conditioning->HasText();
  if (m_hasText) m_read = CCCompile::ReadStructureOperands(&m_operands);
}

void ConditioningStructureCheck::AfterChange(int firstMoved) const {
  if (!m_hasText) return;
  if (!m_read) {
    MarkConditioningScreen(kUnreadTextReason, {});
    return;
  }
  const StructureItem item = m_items == Items::Phases ? StructureItem::Phase : StructureItem::Stage;
  const int countAfter = m_items == Items::Phases ? CDPhases::NumPhases() : CDStages::NumStages();
  // The positions whose phase or stage is now another one: from the first
  // that moved to the last before the change; an insertion before the end
  // also moves the last one into the position just past it, which named none.
  const int lastChanged = countAfter > m_countBefore && firstMoved < m_countBefore ? m_countBefore
                                                                                    : m_countBefore - 1;
  QStringList moved;
  for (const StructureOperand& operand : m_operands)
    if (operand.names.item == item && operand.names.position >= firstMoved &&
        operand.names.position <= lastChanged)
      moved.append(operand.name);
  if (!moved.isEmpty()) MarkConditioningScreen(kMovedOperandsReason, moved);
}

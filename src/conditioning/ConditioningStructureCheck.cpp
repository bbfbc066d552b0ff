#include "conditioning/ConditioningStructureCheck.h"

#include <QStringList>
#include <array>

#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/Conditioning.h"
#include "foundation/StringTable.h"

namespace {

// "Open the %s screen to check the text (Edit > Go To..., %s): every build
// stops here until that screen has been visited and left again."
constexpr int kReachOffered = 93602;
// "The %s screen, where the text is checked, is not offered at this
// configuration's complexity: first set Configuration Complexity to %s on
// the %s screen, then open it (Edit > Go To..., %s). ..."
constexpr int kReachNotOffered = 93603;
// The complexities from Low (0), Medium, High or Maximum (3) up.
constexpr std::array<int, 4> kComplexitiesFrom = {92962, 92963, 92964, 92965};
// Where the complexity is chosen (form type).
constexpr std::uint16_t kFacilitiesScreen = 3;

int CountOf(ConditioningStructureCheck::Items items) {
  switch (items) {
    case ConditioningStructureCheck::Items::Phases: return CDPhases::NumPhases();
    case ConditioningStructureCheck::Items::Stages: return CDStages::NumStages();
    case ConditioningStructureCheck::Items::Streams: return CDStreams::NumStreams();
  }
  return 0;
}

StructureItem ItemOf(ConditioningStructureCheck::Items items) {
  switch (items) {
    case ConditioningStructureCheck::Items::Phases: return StructureItem::Phase;
    case ConditioningStructureCheck::Items::Stages: return StructureItem::Stage;
    case ConditioningStructureCheck::Items::Streams: return StructureItem::Stream;
  }
  return StructureItem::None;
}

bool IsConditioningReason(int reason) {
  return reason == ConditioningStructureCheck::kMovedOperandsReason ||
         reason == ConditioningStructureCheck::kUnreadTextReason;
}

// Marks the special conditioning screen, whether or not the configuration
// offers it now: the text is there all the same, and a later complexity may
// offer the screen. A mark still standing for the same reason keeps the
// operands it named; one for text that could not be read stays as it is.
void MarkConditioningScreen(int reason, const QStringList& operands) {
  constexpr std::uint16_t screen = ConditioningStructureCheck::kConditioningScreen;
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav || nav->GetScreenIndex(screen) >= CDScreenNav::GetEntryCount()) return;
  // Text that could not be read may name any phase, stage or stream: a later
  // change whose operands can be told never narrows that mark to them.
  if (reason == ConditioningStructureCheck::kMovedOperandsReason &&
      nav->GetNotVisitedReason(screen) == ConditioningStructureCheck::kUnreadTextReason)
    return;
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

// "Conditioning Data > Special Conditioning": the headings above the entry
// and its title, as the Go To dialog shows them.
QString PathTo(const CDScreenNav& nav, int index) {
  QStringList titles{nav.GetEntry(index).title};
  int level = nav.GetEntry(index).level;
  for (int i = index - 1; i > 0 && level > 0; --i) {
    if (nav.GetEntry(i).level >= level) continue;
    level = nav.GetEntry(i).level;
    titles.prepend(nav.GetEntry(i).title);
  }
  return titles.join(QStringLiteral(" > "));
}

// The lowest complexity whose level offers the screen, as the choices from
// it up are named; empty when none does.
QString ComplexitiesOffering(const CDScreenNav& nav, std::uint16_t screen) {
  const CDSiteData* site = CDSiteData::GetPointer();
  const int threshold = nav.LowestLevelOffering(screen, site ? site->FeatureMask() : 0);
  if (threshold < 0) return {};
  for (std::size_t complexity = 0; complexity < kComplexitiesFrom.size(); ++complexity)
    if (CDSiteData::LevelOfComplexity(int(complexity)) >= threshold)
      return LoadText(kComplexitiesFrom[complexity]);
  return {};
}

}  // namespace

ConditioningStructureCheck::ConditioningStructureCheck(Items items) : m_items(items) {
  m_countBefore = CountOf(items);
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
  const StructureItem item = ItemOf(m_items);
  const int countAfter = CountOf(m_items);
  // The positions whose phase, stage or stream is now another one: from the
  // first that moved to the last before the change; an insertion before the
  // end also moves the last one into the position just past it, which named none.
  const int lastChanged =
      countAfter > m_countBefore && firstMoved < m_countBefore ? m_countBefore : m_countBefore - 1;
  QStringList moved;
  for (const StructureOperand& operand : m_operands)
    if (operand.names.item == item && operand.names.position >= firstMoved &&
        operand.names.position <= lastChanged)
      moved.append(operand.name);
  if (!moved.isEmpty()) MarkConditioningScreen(kMovedOperandsReason, moved);
}

QString ConditioningStructureCheck::MarkText() {
  const CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav || !IsConditioningReason(nav->GetNotVisitedReason(kConditioningScreen))) return {};
  return nav->GetNotVisitedReasonText(kConditioningScreen);
}

QString ConditioningStructureCheck::BuildErrorLine() {
  const QString mark = MarkText();
  if (mark.isEmpty()) return {};
  const CDScreenNav& nav = *CDScreenNav::GetPointer();
  const int index = nav.GetScreenIndex(kConditioningScreen);
  const QString title = nav.GetEntry(index).title;
  const QString path = PathTo(nav, index);
  const QString complexities =
      nav.GetEntry(index).available != 0 ? QString() : ComplexitiesOffering(nav, kConditioningScreen);
  const int facilities = nav.GetScreenIndex(kFacilitiesScreen);
  const StringTable& strings = StringTable::Instance();
  // Where no complexity would offer it, the way to the screen is all there is to say.
  if (complexities.isEmpty() || facilities >= CDScreenNav::GetEntryCount())
    return mark + u' ' + strings.Format(kReachOffered, {title, path});
  return mark + u' ' +
         strings.Format(kReachNotOffered, {title, complexities, nav.GetEntry(facilities).title, path, title});
}

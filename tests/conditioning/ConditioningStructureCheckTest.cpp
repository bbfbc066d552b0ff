// What the special conditioning names of the junction's phases and stages,
// and the visit of its screen that a structure change asks for.
#include "conditioning/CompileFixture.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/Stages.h"

namespace {

using Items = ConditioningStructureCheck::Items;
constexpr std::uint16_t kScreen = ConditioningStructureCheck::kConditioningScreen;

// "<name>:<p or s><position>" for each operand read.
QStringList Named(const std::vector<StructureOperand>& operands) {
  QStringList named;
  for (const StructureOperand& operand : operands)
    named.append(QStringLiteral("%1:%2%3")
                     .arg(operand.name)
                     .arg(QChar(operand.names.item == StructureItem::Phase ? u'p' : u's'))
                     .arg(operand.names.position));
  return named;
}

class ConditioningStructureCheckTest : public CompileFixture {
 protected:
  void SetUp() override {
    CompileFixture::SetUp();
    PlaceLine(QStringLiteral("PHASEDET"), 'I', 5, 3);
  }
  void TearDown() override {
    CDScreenNav::DeleteInstance();
    while (CDStages::NumStages() > 0) CDStages::DelLastStage();
    CDPhases::DeleteAll();
    CompileFixture::TearDown();
  }
  // The screen navigator of a configuration whose conditioning screen
  // applies (it has been shown) and is not the current one.
  static CDScreenNav* Nav() {
    CDScreenNav* nav = CDScreenNav::GetInstance();
    nav->SetCurrentScreen(kScreen);
    nav->SetCurrentScreen(kOtherScreen);
    return nav;
  }
  static constexpr std::uint16_t kOtherScreen = 1;
};

TEST_F(ConditioningStructureCheckTest, TheOperandsThatNameAPhaseOrAStageAreReadOnceEachAndNothingIsStored) {
  const struct {
    const char* what;
    QStringList pages;
    QStringList named;
  } cases[] = {
      {"a phase bit", {"PHASEB = SCRT0"}, {"PHASEB:p1"}},
      {"a stage bit and an indexed mnemonic of a phase",
       {"STAGE3 . MINSECC = 1SCRT0"},
       {"STAGE3:s3", "MINSECC:p2"}},
      {"phases A2 to F2 and a bit of an indexed mnemonic",
       {"PHASEA2 + DELSECF2B3 = SCRT1"},
       {"PHASEA2:p26", "DELSECF2B3:p31"}},
      {"the phase and stage families of one stem",
       {"PREVC + PREV4 = PRVPHD"},
       {"PREVC:p2", "PREV4:s4", "PRVPHD:p3"}},
      {"a phase's row and its auxiliary command", {"BTOROW = 1AUXCMDC5"}, {"BTOROW:p1", "1AUXCMDC5:p2"}},
      {"every page, each name once, lower case read as upper",
       {"phasec = SCRT0\nPHASEC = SCRT1", "IFT STAGE0 THN\nPHASEC = SCRT2\nEND"},
       {"PHASEC:p2", "STAGE0:s0"}},
      {"set letters, numbered items of other kinds and I/O names name nothing",
       {"MAXSETB + ALTDFMC + CD0SEC07 + PHASEDET + SCRT3 = 1SCRT0\nLOD <3> 1SCRTCH0"},
       {}},
      {"a comment names nothing", {"; PHASEB and STAGE2 once stood here"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDConditioning::DeleteInstance();
    SetPages(c.pages);
    Ui().ClearRecord();
    std::vector<StructureOperand> operands;
    EXPECT_TRUE(CCCompile::ReadStructureOperands(&operands));
    EXPECT_EQ(Named(operands), c.named);
    EXPECT_EQ(CIPromImage::GetItem(CCCompile::kConditioningItem), nullptr);
    EXPECT_EQ(CDConditioningErrors::GetPointer(), nullptr);
    EXPECT_TRUE(Ui().Messages().empty());
  }
}

TEST_F(ConditioningStructureCheckTest, TextThatDoesNotCompileIsNotRead) {
  for (const char* page :
       {"PHASEB = NOSUCH", "PHASEB . (STAGE1 = SCRT0", "PHASEB SCRT0", "LOD <300> 1SCRTCH0"}) {
    SCOPED_TRACE(page);
    SetPages({QString::fromLatin1(page)});
    std::vector<StructureOperand> operands;
    EXPECT_FALSE(CCCompile::ReadStructureOperands(&operands));
    EXPECT_EQ(CDConditioningErrors::GetPointer(), nullptr);
  }
}

// Phases A to F and stages 0 to 4: a change in which the items from a
// position on moved or went asks for a visit of the conditioning screen
// when the text names one of them, and names those operands only.
TEST_F(ConditioningStructureCheckTest, AChangeThatMovesANamedItemMarksTheScreenWithItsOperands) {
  const QString text =
      QStringLiteral("PHASEA . PHASEC + MINSECE = SCRT0\nSTAGE1 + STAGE4 = SCRT1\nPHASEZ = SCRT2");
  const struct {
    const char* what;
    Items items;
    int firstMoved;
    const char* named;  // null: the screen stays visited
  } cases[] = {
      {"phase B deleted or inserted", Items::Phases, 1, "PHASEC, MINSECE"},
      {"phase A deleted or inserted", Items::Phases, 0, "PHASEA, PHASEC, MINSECE"},
      {"a phase after the last named", Items::Phases, 5, nullptr},
      {"a phase appended", Items::Phases, 6, nullptr},
      {"stage 1 deleted or inserted", Items::Stages, 1, "STAGE1, STAGE4"},
      {"stage 2 deleted or inserted", Items::Stages, 2, "STAGE4"},
      {"a stage appended", Items::Stages, 5, nullptr},
  };
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 6; ++p) ASSERT_TRUE(CDPhases::AppendRealPhase());
  for (int s = 0; s < 5; ++s) ASSERT_TRUE(CDStages::New());
  SetPages({text});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nav->SetScreenVisited(kScreen);
    const ConditioningStructureCheck check(c.items);
    check.AfterChange(c.firstMoved);
    if (!c.named) {
      EXPECT_TRUE(nav->IsScreenVisited(kScreen));
      continue;
    }
    EXPECT_FALSE(nav->IsScreenVisited(kScreen));
    EXPECT_EQ(nav->GetNotVisitedReason(kScreen), ConditioningStructureCheck::kMovedOperandsReason);
    EXPECT_EQ(nav->GetNotVisitedArguments(kScreen), QStringList{QString::fromLatin1(c.named)});
    EXPECT_TRUE(nav->GetNotVisitedReasonText(kScreen).contains(QString::fromLatin1(c.named)));
    EXPECT_TRUE(nav->GetNotVisitedReport().contains(nav->GetNotVisitedReasonText(kScreen)));
  }
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), CDConditioning::NormalisedPage(text));
}

TEST_F(ConditioningStructureCheckTest, ASecondChangeBeforeTheVisitAddsItsOperands) {
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 4; ++p) ASSERT_TRUE(CDPhases::AppendRealPhase());
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(CDStages::New());
  SetPages({QStringLiteral("PHASED + STAGE2 = SCRT0")});
  nav->SetScreenVisited(kScreen);
  ConditioningStructureCheck(Items::Phases).AfterChange(2);
  ConditioningStructureCheck(Items::Stages).AfterChange(0);
  ConditioningStructureCheck(Items::Phases).AfterChange(3);
  EXPECT_EQ(nav->GetNotVisitedArguments(kScreen), QStringList{QStringLiteral("PHASED, STAGE2")});
  nav->SetScreenVisited(kScreen);
  EXPECT_EQ(nav->GetNotVisitedReason(kScreen), 0);
  EXPECT_TRUE(nav->GetNotVisitedArguments(kScreen).isEmpty());
}

// Text that does not compile names nothing that can be told: any phase or
// stage change asks for the visit, appends too; no text, no visit.
TEST_F(ConditioningStructureCheckTest, AnyChangeMarksTheScreenWhenTheTextDoesNotCompileAndNoneWithoutText) {
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(CDPhases::AppendRealPhase());
  for (int s = 0; s < 2; ++s) ASSERT_TRUE(CDStages::New());
  for (const QString& page : {QStringLiteral("PHASEB = NOSUCH"), QString(), QStringLiteral("  \r\n ")}) {
    SCOPED_TRACE(page.toStdString());
    CDConditioning::DeleteInstance();
    SetPages({page});
    for (const auto& [items, firstMoved] : {std::pair{Items::Phases, 3}, std::pair{Items::Stages, 0}}) {
      nav->SetScreenVisited(kScreen);
      ConditioningStructureCheck(items).AfterChange(firstMoved);
      EXPECT_EQ(nav->IsScreenVisited(kScreen), page.trimmed().isEmpty());
      EXPECT_EQ(nav->GetNotVisitedReason(kScreen),
                page.trimmed().isEmpty() ? 0 : ConditioningStructureCheck::kUnreadTextReason);
    }
  }
  CDConditioning::DeleteInstance();
  nav->SetScreenVisited(kScreen);
  ConditioningStructureCheck(Items::Phases).AfterChange(0);
  EXPECT_TRUE(nav->IsScreenVisited(kScreen)) << "no conditioning object";
}

}  // namespace

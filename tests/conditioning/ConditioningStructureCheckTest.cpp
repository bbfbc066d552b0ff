// What the special conditioning names of the junction's phases and stages,
// and the visit of its screen that a structure change asks for.
#include "conditioning/CompileFixture.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/StringTable.h"

namespace {

using Items = ConditioningStructureCheck::Items;
constexpr std::uint16_t kScreen = ConditioningStructureCheck::kConditioningScreen;

// "<name>:<p, s or t><position>" for each operand read (t: a stream).
QStringList Named(const std::vector<StructureOperand>& operands) {
  QStringList named;
  for (const StructureOperand& operand : operands)
    named.append(QStringLiteral("%1:%2%3")
                     .arg(operand.name)
                     .arg(QChar(operand.names.item == StructureItem::Phase   ? u'p'
                                : operand.names.item == StructureItem::Stage ? u's'
                                                                             : u't'))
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
      {"a mode disabled in a stream, part time and fail flash of a stream",
       {"DISFT0 + DISLRT5 + 1PTSTRM7 . CNDFLF3 = SCRT0"},
       {"DISFT0:t0", "DISLRT5:t5", "1PTSTRM7:t7", "CNDFLF3:t3"}},
      {"every page, each name once, lower case read as upper",
       {"phasec = SCRT0\nPHASEC = SCRT1", "IFT STAGE0 THN\nPHASEC = SCRT2\nEND"},
       {"PHASEC:p2", "STAGE0:s0"}},
      {"set letters, numbered items of other kinds and I/O names name nothing",
       {"MAXSETB + ALTDFMC + CD0SEC07 + PHASEDET + SCRT3 + UTCF3 + CCTO2 + MTCF1 = 1SCRT0\nLOD <3> 1SCRTCH0"},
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

// A mark for text that could not be read stands for every operand the text
// may name. The text may come to compile without the screen being visited
// (an I/O line it names is given on the I/O screen): a later change, whose
// operands can then be told, adds to the mark and never narrows it to its
// own operands. A mark for operands that moved, followed by a change to text
// that cannot be read, becomes the wider mark.
TEST_F(ConditioningStructureCheckTest, AMarkIsNeverNarrowedByALaterChangeBeforeTheVisit) {
  using R = int;
  constexpr R kMoved = ConditioningStructureCheck::kMovedOperandsReason;
  constexpr R kUnread = ConditioningStructureCheck::kUnreadTextReason;
  struct Step {
    bool lineGiven;  // the I/O line LATEDET, which the text names, is given before the change
    Items items;
    int firstMoved;
    R reason;           // the mark after the step
    const char* named;  // its operands
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"text that could not be read, then a change that moved a stage",
       {{false, Items::Phases, 1, kUnread, ""}, {true, Items::Stages, 2, kUnread, ""}}},
      {"text that could not be read, then a phase appended",
       {{false, Items::Phases, 1, kUnread, ""}, {true, Items::Phases, 4, kUnread, ""}}},
      {"operands that moved, then a change to text that could not be read",
       {{true, Items::Phases, 1, kMoved, "PHASEC"}, {false, Items::Stages, 0, kUnread, ""}}},
      {"operands that moved twice",
       {{true, Items::Phases, 1, kMoved, "PHASEC"}, {true, Items::Stages, 2, kMoved, "PHASEC, STAGE2"}}},
  };
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 4; ++p) ASSERT_TRUE(CDPhases::AppendRealPhase());
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(CDStages::New());
  SetPages({QStringLiteral("PHASEC + LATEDET = SCRT0\r\nSTAGE2 = SCRT1")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nav->SetScreenVisited(kScreen);
    int number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(++number);
      CDInOut& line = *CDInputsOutputs::GetPointer()->GetIOLine(6 * 8 + 1);
      if (step.lineGiven)
        PlaceLine(QStringLiteral("LATEDET"), 'I', 6, 1);
      else
        ASSERT_TRUE(line.SetName(QString()));
      ConditioningStructureCheck(step.items).AfterChange(step.firstMoved);
      EXPECT_FALSE(nav->IsScreenVisited(kScreen));
      EXPECT_EQ(nav->GetNotVisitedReason(kScreen), step.reason);
      EXPECT_EQ(nav->GetNotVisitedArguments(kScreen).join(QString()), QString::fromLatin1(step.named));
    }
  }
  nav->SetScreenVisited(kScreen);
  EXPECT_EQ(nav->GetNotVisitedReason(kScreen), 0);
}

}  // namespace

namespace {

// A structure change made on the collections, the check made just before it
// and told after it, as the structure screen does.
struct Change {
  enum Kind {
    InsertPhase,
    DeletePhase,
    AppendPhase,
    DeleteLastPhase,
    InsertStage,
    DeleteStage,
    AppendStage,
    DeleteLastStage
  };
  Kind kind;
  int position;  // where an insertion or deletion at a position acts
};

void Apply(const Change& change, const ConditioningStructureCheck& check) {
  const auto at = static_cast<std::uint8_t>(change.position);
  switch (change.kind) {
    case Change::InsertPhase:
      ASSERT_NE(CDPhases::NewRealPhase(at), nullptr);
      check.AfterChange(change.position);
      break;
    case Change::DeletePhase:
      ASSERT_EQ(CDPhases::Del_Phases(at), 0);
      check.AfterChange(change.position);
      break;
    case Change::AppendPhase:
      ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
      check.AfterChange(CDPhases::NumPhases() - 1);
      break;
    case Change::DeleteLastPhase:
      ASSERT_EQ(CDPhases::DelLastRealPhase(), 0);
      check.AfterChange(CDPhases::NumPhases());
      break;
    case Change::InsertStage:
      ASSERT_NE(CDStages::NewAt(at), nullptr);
      check.AfterChange(change.position);
      break;
    case Change::DeleteStage:
      ASSERT_EQ(CDStages::Del_Stages(at), 0);
      check.AfterChange(change.position);
      break;
    case Change::AppendStage:
      ASSERT_NE(CDStages::New(), nullptr);
      check.AfterChange(CDStages::NumStages() - 1);
      break;
    case Change::DeleteLastStage:
      ASSERT_EQ(CDStages::DelLastStage(), 0);
      check.AfterChange(CDStages::NumStages());
      break;
  }
}

// Every form of operand that names a phase or a stage, at both ends of the
// lists, against changes before, at and after the last one the text names;
// text that names none, and an operand naming the position just past the
// last phase or stage, which an insertion before it fills with a phase or
// stage that moved.
TEST_F(ConditioningStructureCheckTest, EachOperandFormIsMarkedExactlyWhenItNowNamesAnotherPhaseOrStage) {
  using C = Change;
  const struct {
    const char* what;
    int phases;
    int stages;
    const char* text;
    Change change;
    const char* named;  // null: the screen stays visited
  } cases[] = {
      {"a phase added after the last named", 6, 5, "PHASEA + PHASEC = SCRT0", {C::AppendPhase, 0}, nullptr},
      {"a phase inserted after the last named",
       6,
       5,
       "PHASEA + PHASEC = SCRT0",
       {C::InsertPhase, 3},
       nullptr},
      {"a phase deleted after the last named", 6, 5, "PHASEA + PHASEC = SCRT0", {C::DeletePhase, 3}, nullptr},
      {"the last phase deleted, not named",
       6,
       5,
       "PHASEA + PHASEC = SCRT0",
       {C::DeleteLastPhase, 0},
       nullptr},
      {"a stage added after the last named", 6, 5, "STAGE0 + STAGE2 = SCRT0", {C::AppendStage, 0}, nullptr},
      {"a stage deleted after the last named", 6, 5, "STAGE0 + STAGE2 = SCRT0", {C::DeleteStage, 3}, nullptr},
      {"text that names no phase or stage",
       6,
       5,
       "TRUE + FAIL + DFMR + FTCONT + MAXSETB + ALTDFMD + UTCF3 + SCRT15 = 1SCRT0\r\nRUN <3>",
       {C::DeletePhase, 0},
       nullptr},
      {"a comment only", 6, 5, "; PHASEA STAGE0 MINSECA", {C::DeletePhase, 0}, nullptr},
      {"phase A deleted", 6, 5, "PHASEA = SCRT0", {C::DeletePhase, 0}, "PHASEA"},
      {"phase A inserted before", 6, 5, "MINSECA = 1SCRT0", {C::InsertPhase, 0}, "MINSECA"},
      {"the last phase deleted, named", 6, 5, "TERMF = SCRT0", {C::DeleteLastPhase, 0}, "TERMF"},
      {"phase F2, the 32nd, deleted",
       32,
       5,
       "PHASEF2 + DELSECF2B3 = SCRT0",
       {C::DeleteLastPhase, 0},
       "PHASEF2, DELSECF2B3"},
      {"phase A2 deleted", 32, 5, "LSTRED2A2 = SCRT0", {C::DeletePhase, 26}, "LSTRED2A2"},
      {"stage 0 deleted", 6, 5, "STAGE0 = SCRT0", {C::DeleteStage, 0}, "STAGE0"},
      {"stage 0 inserted before", 6, 5, "LCST0 = SCRT0", {C::InsertStage, 0}, "LCST0"},
      {"stage 1 deleted", 6, 5, "UCST1 + MDELS1 = SCRT0", {C::DeleteStage, 1}, "UCST1, MDELS1"},
      {"the last stage, 31, deleted",
       6,
       32,
       "STAGE31 + PRVST31 = SCRT0",
       {C::DeleteLastStage, 0},
       "STAGE31, PRVST31"},
      {"lower case and a comment", 6, 5, "phaseb = scrt0 ; stagec", {C::DeletePhase, 1}, "PHASEB"},
      {"the byte operand of LOD", 6, 5, "LOD <3> 1AUXCMDC5", {C::DeletePhase, 2}, "1AUXCMDC5"},
      {"a row name, phase letter first", 6, 5, "BTOROW + CATROW = SCRT0", {C::InsertPhase, 2}, "CATROW"},
      // Phases A to F: G names none; a phase inserted before it moves F into G.
      {"the phase after the last, a phase inserted", 6, 5, "PHASEG = SCRT0", {C::InsertPhase, 1}, "PHASEG"},
      {"the phase after the last, a phase appended", 6, 5, "PHASEG = SCRT0", {C::AppendPhase, 0}, nullptr},
      {"the phase after the last, a phase deleted", 6, 5, "PHASEG = SCRT0", {C::DeletePhase, 1}, nullptr},
      {"two after the last, a phase inserted", 6, 5, "PHASEH = SCRT0", {C::InsertPhase, 1}, nullptr},
      {"the stage after the last, a stage inserted", 6, 5, "STAGE5 = SCRT0", {C::InsertStage, 4}, "STAGE5"},
      {"the stage after the last, a stage appended", 6, 5, "STAGE5 = SCRT0", {C::AppendStage, 0}, nullptr},
  };
  CDScreenNav* nav = Nav();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDPhases::DeleteAll();
    while (CDStages::NumStages() > 0) CDStages::DelLastStage();
    for (int p = 0; p < c.phases; ++p) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
    for (int s = 0; s < c.stages; ++s) ASSERT_NE(CDStages::New(), nullptr);
    CDConditioning::DeleteInstance();
    const QString text = QString::fromLatin1(c.text);
    SetPages({text});
    nav->SetScreenVisited(kScreen);
    const bool phases = c.change.kind <= Change::DeleteLastPhase;
    const ConditioningStructureCheck check(phases ? Items::Phases : Items::Stages);
    ASSERT_TRUE(check.TextRead());
    Apply(c.change, check);
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), CDConditioning::NormalisedPage(text));
    if (!c.named) {
      EXPECT_TRUE(nav->IsScreenVisited(kScreen));
      continue;
    }
    EXPECT_FALSE(nav->IsScreenVisited(kScreen));
    EXPECT_EQ(nav->GetNotVisitedArguments(kScreen), QStringList{QString::fromLatin1(c.named)});
  }
}

// The visit a change asks for is the conditioning screen's alone: the marks
// of other screens, and their reasons, stay as they were.
TEST_F(ConditioningStructureCheckTest, TheMarkTakesNoOtherScreensMarkAway) {
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 4; ++p) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
  SetPages({QStringLiteral("PHASEB = SCRT0")});
  nav->SetAllNotVisited();
  nav->SetScreenNotVisited(2, CDScreenNav::kReasonValueCleared);
  nav->SetScreenVisited(kScreen);
  std::vector<std::pair<bool, int>> before;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const std::uint16_t id = nav->GetEntry(i).screenId;
    before.emplace_back(nav->IsScreenVisited(id), nav->GetNotVisitedReason(id));
  }
  const ConditioningStructureCheck check(Items::Phases);
  ASSERT_EQ(CDPhases::Del_Phases(0), 0);
  check.AfterChange(0);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const std::uint16_t id = nav->GetEntry(i).screenId;
    if (id == kScreen) continue;
    EXPECT_EQ(std::pair(nav->IsScreenVisited(id), nav->GetNotVisitedReason(id)), before[std::size_t(i)])
        << "screen " << id;
  }
  EXPECT_FALSE(nav->IsScreenVisited(kScreen));
}

}  // namespace

namespace {

// Every operand of the table that names a stream, for one stream number.
QStringList StreamOperandsOf(int stream) {
  QStringList names;
  for (const CONDITIONING_OPERAND& operand : ConditioningOperandTable::Entries())
    if (operand.names.item == StructureItem::Stream && operand.names.position == stream)
      names.append(operand.name);
  return names;
}

// A stream change made on the collection, the check made just before it and
// told after it, as the structure screen does.
enum class StreamChange { Insert, Delete, Append, DeleteLast };

void ApplyStreamChange(StreamChange change, int position) {
  const ConditioningStructureCheck check(ConditioningStructureCheck::Items::Streams);
  ASSERT_TRUE(check.TextRead());
  const auto at = static_cast<std::uint8_t>(position);
  const int before = CDStreams::NumStreams();
  switch (change) {
    case StreamChange::Insert: ASSERT_NE(CDStreams::NewAt(at), nullptr); break;
    case StreamChange::Delete: ASSERT_EQ(CDStreams::Del_Stream(at), 0); break;
    case StreamChange::Append: ASSERT_NE(CDStreams::New(), nullptr); break;
    case StreamChange::DeleteLast: ASSERT_EQ(CDStreams::DelLastStream(), 0); break;
  }
  ASSERT_NE(CDStreams::NumStreams(), before);
  const bool atEnd = change == StreamChange::Append || change == StreamChange::DeleteLast;
  check.AfterChange(atEnd ? std::min<int>(before, CDStreams::NumStreams()) : position);
}

class StreamStructureCheckTest : public ConditioningStructureCheckTest {
 protected:
  // A firmware that has every stream operand (the Pelican mode disables
  // come with KX512 issue 6).
  void SetUp() override {
    ConditioningStructureCheckTest::SetUp();
    SetController("Murv", "KX512 ISS 30");
  }
  void TearDown() override {
    CDStreams::DeleteAll();
    ConditioningStructureCheckTest::TearDown();
  }
  static void MakeStreams(int count) {
    CDStreams::DeleteAll();
    for (int t = 0; t < count; ++t) ASSERT_NE(CDStreams::New(), nullptr);
  }
};

// The operand table tells which of its families name a stream: each is
// marked when its stream number moves or goes, at both ends of the stream
// numbers, and never when a stream change leaves its number on the stream
// it named.
TEST_F(StreamStructureCheckTest, EveryStreamNumberedOperandIsMarkedExactlyWhenItsStreamMovesOrGoes) {
  const QStringList first = StreamOperandsOf(0);
  const QStringList last = StreamOperandsOf(7);
  // The mode disables of every mode, part time and fail flash: one family each.
  ASSERT_GE(first.size(), 16);
  ASSERT_EQ(first.size(), last.size());
  for (const char* named : {"DISFT0", "DISPT0", "1PTSTRM0", "CNDFLF0", "DISLRT0", "DISPELVA0"})
    EXPECT_TRUE(first.contains(QString::fromLatin1(named))) << named;
  // Families numbered 0 to 7 that are not streams.
  for (const char* other : {"UTCF0", "MTCF0", "CCTO0", "LMPANY0", "PDOINP0", "1CN1FLF0"})
    EXPECT_FALSE(first.contains(QString::fromLatin1(other))) << other;

  const QString both = (first + last).join(QStringLiteral(" + ")) + QStringLiteral(" = SCRT0");
  const QString neither = QStringLiteral("DISFT1 + 1PTSTRM2 = SCRT0");
  const struct {
    const char* what;
    int streams;
    QString text;
    StreamChange change;
    int position;
    QStringList named;  // empty: the screen stays visited
  } cases[] = {
      {"stream 0 deleted of eight", 8, both, StreamChange::Delete, 0, first + last},
      {"the last stream, 7, deleted", 8, both, StreamChange::DeleteLast, 0, last},
      {"a stream inserted at 0 of seven moves 6 into 7", 7, both, StreamChange::Insert, 0, first + last},
      {"a stream inserted at 1 of seven", 7, both, StreamChange::Insert, 1, last},
      {"a stream appended to seven", 7, both, StreamChange::Append, 0, {}},
      {"stream 3 deleted of eight, after 0 and before 7", 8, both, StreamChange::Delete, 3, last},
      {"a stream inserted at 3 of four: 7 names none before or after", 4, both, StreamChange::Insert, 3, {}},
      {"streams 1 and 2 named, stream 3 deleted", 4, neither, StreamChange::Delete, 3, {}},
      {"streams 1 and 2 named, the last of three deleted",
       3,
       neither,
       StreamChange::DeleteLast,
       0,
       {QStringLiteral("1PTSTRM2")}},
      {"streams 1 and 2 named, a stream inserted at 1 of two",
       2,
       neither,
       StreamChange::Insert,
       1,
       {QStringLiteral("DISFT1"), QStringLiteral("1PTSTRM2")}},
  };
  CDScreenNav* nav = Nav();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeStreams(c.streams);
    CDConditioning::DeleteInstance();
    SetPages({c.text});
    nav->SetScreenVisited(kScreen);
    ApplyStreamChange(c.change, c.position);
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), CDConditioning::NormalisedPage(c.text));
    if (c.named.isEmpty()) {
      EXPECT_TRUE(nav->IsScreenVisited(kScreen));
      continue;
    }
    EXPECT_FALSE(nav->IsScreenVisited(kScreen));
    EXPECT_EQ(nav->GetNotVisitedReason(kScreen), ConditioningStructureCheck::kMovedOperandsReason);
    EXPECT_EQ(nav->GetNotVisitedArguments(kScreen), QStringList{c.named.join(QStringLiteral(", "))});
  }
}

// A stream change moves no phase or stage, and what names no stream is
// never marked by it: phases, stages, numbered items of other kinds.
TEST_F(StreamStructureCheckTest, TextNamingNoStreamIsNotMarkedByAStreamChange) {
  CDScreenNav* nav = Nav();
  for (int p = 0; p < 4; ++p) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
  for (int s = 0; s < 4; ++s) ASSERT_NE(CDStages::New(), nullptr);
  SetPages({QStringLiteral("PHASEA + STAGE0 + MINSECB + UTCF0 + MTCF1 + CCTO0 + LMPANY0 = SCRT0")});
  for (const auto& [change, position] :
       {std::pair{StreamChange::Delete, 0}, std::pair{StreamChange::Insert, 0},
        std::pair{StreamChange::DeleteLast, 0}, std::pair{StreamChange::Append, 0}}) {
    MakeStreams(3);
    nav->SetScreenVisited(kScreen);
    ApplyStreamChange(change, position);
    EXPECT_TRUE(nav->IsScreenVisited(kScreen)) << int(change);
  }
}

// Text that does not compile names nothing that can be told: a stream change
// marks it as a phase or stage change does.
TEST_F(StreamStructureCheckTest, AStreamChangeMarksTextThatDoesNotCompile) {
  CDScreenNav* nav = Nav();
  MakeStreams(2);
  SetPages({QStringLiteral("DISFT1 = NOSUCH")});
  nav->SetScreenVisited(kScreen);
  const ConditioningStructureCheck check(ConditioningStructureCheck::Items::Streams);
  EXPECT_FALSE(check.TextRead());
  ASSERT_EQ(CDStreams::Del_Stream(0), 0);
  check.AfterChange(0);
  EXPECT_EQ(nav->GetNotVisitedReason(kScreen), ConditioningStructureCheck::kUnreadTextReason);
}

}  // namespace

namespace {

// Complexity Low does not offer the special conditioning screen, yet the
// text is compiled into the image all the same: a phase deletion that moves
// a phase it names marks the screen there too, the mark outlasts the
// navigator's working out of the screens offered, and the compile stops
// with a line naming the operands and what to change to reach the screen.
// Offered, the line gives the way to it; visited, the text compiles again,
// as it was typed.
TEST_F(ConditioningStructureCheckTest, WhereTheScreenIsNotOfferedTheMarkStandsAndTheCompileSaysHowToReachIt) {
  CDScreenNav* nav = CDScreenNav::GetInstance();
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetComplexity(0);
  site->UpdateScreenNav();
  const std::uint16_t index = nav->GetScreenIndex(kScreen);
  ASSERT_EQ(nav->GetEntry(index).available, 0);
  for (int p = 0; p < 4; ++p) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
  const QString text = QStringLiteral("PHASEC = SCRT0");
  SetPages({text});
  ASSERT_EQ(Compile(), 0) << Report().toStdString();
  EXPECT_TRUE(ConditioningStructureCheck::BuildErrorLine().isEmpty());

  const ConditioningStructureCheck check(Items::Phases);
  ASSERT_EQ(CDPhases::Del_Phases(1), 0);  // phase B: C is now the old D
  check.AfterChange(1);
  site->UpdateScreenNav();
  EXPECT_EQ(nav->GetEntry(index).available, 0);
  EXPECT_EQ(nav->GetNotVisitedArguments(kScreen), QStringList{QStringLiteral("PHASEC")});

  const QString notOffered = ConditioningStructureCheck::BuildErrorLine();
  EXPECT_TRUE(notOffered.startsWith(ConditioningStructureCheck::MarkText()));
  for (const QString& part : {QStringLiteral("PHASEC"), QStringLiteral("Medium, High or Maximum"),
                              LoadText(40261), QStringLiteral("Conditioning Data > Special Conditioning")})
    EXPECT_TRUE(notOffered.contains(part)) << part.toStdString() << " in " << notOffered.toStdString();
  EXPECT_EQ(Compile(), 1);
  EXPECT_EQ(Report(), notOffered + QStringLiteral("\r\n"));
  EXPECT_EQ(CIPromImage::GetItem(CCCompile::kConditioningItem), nullptr);

  site->SetComplexity(1);
  site->UpdateScreenNav();
  EXPECT_EQ(nav->GetEntry(index).available, 1);
  const QString offered = ConditioningStructureCheck::BuildErrorLine();
  EXPECT_TRUE(offered.contains(QStringLiteral("PHASEC")));
  EXPECT_TRUE(offered.contains(QStringLiteral("Conditioning Data > Special Conditioning")));
  EXPECT_FALSE(offered.contains(LoadText(40261))) << offered.toStdString();
  EXPECT_EQ(Compile(), 1);

  nav->SetCurrentScreen(kScreen);
  nav->SetCurrentScreen(kOtherScreen);
  EXPECT_TRUE(ConditioningStructureCheck::BuildErrorLine().isEmpty());
  EXPECT_EQ(Compile(), 0) << Report().toStdString();
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
}

}  // namespace

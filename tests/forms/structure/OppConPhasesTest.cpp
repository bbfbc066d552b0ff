/*
 * Drives the screen on which the relation from one phase to another is set to blank, opposing,
 * conflicting or both, and checks the grid against the stored matrix. A test builds phases and
 * stages, writes relations straight into the data and then calls Open(), because the form shows
 * what it loads there. Clicks and button handlers change just the form; SaveFrmData() checks it
 * and writes it back. So Symbol() reads the screen side and Relations() the stored side, and the
 * two may differ until a save.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <algorithm>

#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "forms/structure/OppConPhases.h"
#include "forms/structure/PhaseMatrixTest.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;
constexpr int kDisagrees = 40089;

class OppConPhasesTest : public PhaseMatrixTest<CVOppConPhases> {
 protected:
  // Made before the phases, so that each new phase brings "no intergreen" cells.
  void SetUp() override {
    PhaseMatrixTest::SetUp();
    CDInterGreens::GetInstance();
    CDOppConPhases::GetInstance();
  }
  CDOppConPhases& Relations() { return *CDOppConPhases::GetInstance(); }
  // Zeroes the relations at their present size, so that table-driven tests start each round with a
  // blank grid after the next Open(). The amber flag is left as it is.
  void ClearRelations() {
    for (int i = 0; i < Relations().GetRowCount(); ++i)
      for (int j = 0; j < Relations().GetColCount(); ++j) Relations().SetAt(i, j, 0);
  }
  QCheckBox& AmberBox() {
    return *qobject_cast<QCheckBox*>(form_->Control(CVOppConPhases::kAmberConflictId));
  }
  // The symbol of a cell: "", "o", "C" or "Co".
  QString Symbol(int from, int to) {
    // FindCell takes the column first, and both indexes run one ahead of the phase numbers: from 0
    // to 1 is column 2, row 1.
    const CVCell* cell = Grid().FindCell(to + 1, from + 1);
    // A cell that was never made and one made blank both give an empty symbol, so a test that
    // cares about the difference has to call FindCell itself.
    if (!cell || !cell->IsSet()) return {};
    switch (cell->m_nType) {
      case Grid::kOpposing: return "o";
      case Grid::kConflicting: return "C";
      case Grid::kConflictingOpposing: return "Co";
      default: return "?";
    }
  }
  void Initialise() { form_->OnInitialise(); }
};

TEST_F(OppConPhasesTest, ScreenTwelveShowsASymbolGridWithTheDiagonalBlocked) {
  Build(3, 1, {0});
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(12));
  ASSERT_NE(dynamic_cast<CVOppConPhases*>(made.get()), nullptr);
  made.reset();
  Open();
  EXPECT_EQ(form_->TemplateId(), 183);
  EXPECT_EQ(Grid().DataColumns(), 4);
  EXPECT_EQ(Grid().m_nDefaultType, Grid::kOpposing);
  EXPECT_TRUE(Grid().m_bDiagonalBlocked);
  EXPECT_EQ(Grid().m_strColTitle, "To Phase");
  EXPECT_EQ(Grid().m_strRowTitle, "From Phase");
  EXPECT_TRUE(form_->Control(CVOppConPhases::kCopyButtonId)->isHidden());
  EXPECT_FALSE(form_->Control(CVOppConPhases::kInitialiseButtonId)->isHidden());
  EXPECT_EQ(form_->m_nRealPhases, 3);
}

TEST_F(OppConPhasesTest, StoredRelationsLoadAsSymbolsAndAnUnchangedSaveWritesNothing) {
  Build(4, 0);
  Relations().SetAt(0, 1, 1);
  Relations().SetAt(0, 2, 2);
  Relations().SetAt(0, 3, 3);
  Relations().SetAt(1, 0, 7);  // an unknown value shows as opposing
  Relations().SetAmberConflict(0);
  Open();
  EXPECT_EQ(Symbol(0, 1), "o");
  EXPECT_EQ(Symbol(0, 2), "C");
  EXPECT_EQ(Symbol(0, 3), "Co");
  EXPECT_EQ(Symbol(1, 0), "o");
  EXPECT_EQ(Symbol(2, 0), "");
  // The grid shows the unknown 7 as opposing and would save it as 1, which counts as a change.
  // With 1 in the data beforehand, screen and store agree and the save has nothing to write.
  Relations().SetAt(1, 0, 1);
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Row(Relations(), 0), std::vector<int>({0, 1, 2, 3}));
}

TEST_F(OppConPhasesTest, AClickStepsBlankOpposingConflictingOpposingConflictingBlank) {
  // The stored value is not the click count: 1 is opposing, 2 conflicting and 3 both, so the
  // second click stores 3 and the third falls back to 2. The fourth returns to blank.
  const struct {
    int clicks;
    QString symbol;
    int stored;
  } cases[] = {{1, "o", 1}, {2, "Co", 3}, {3, "C", 2}, {4, "", 0}};
  Build(2, 0);
  for (const auto& c : cases) {
    ClearRelations();
    Open();
    for (int i = 0; i < c.clicks; ++i) Click(0, 1);
    EXPECT_EQ(Symbol(0, 1), c.symbol) << c.clicks;
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Relations().GetAt(0, 1), c.stored) << c.clicks;
  }
}

// A and B are real phases, C and D dummies; stage 0 runs A, B and C.
TEST_F(OppConPhasesTest, ConflictsWithinAStageOrWithADummyPhaseAreRefused) {
  const QString withinStage = "Phases %1 and %2 are Conflicting and are in the same Stage (0)\r\n";
  const QString withDummy =
      "Phases %1 to %2 are conflicting, but conflicts with dummy phases are not allowed \r\n";
  // Opposing is accepted both within the stage and with a dummy; the conflicting part of 2 or 3 is
  // what gets refused. From A to C breaks both rules, as C is a dummy and runs in stage 0, and the
  // stage line comes first. D runs in no stage, so A to D gives the dummy line alone.
  const struct {
    int from;
    int to;
    int relation;
    QStringList lines;
  } cases[] = {
      {0, 1, 1, {}},
      {0, 2, 1, {}},
      {0, 1, 2, {withinStage.arg("B", "A")}},
      {1, 0, 3, {withinStage.arg("A", "B")}},
      {0, 3, 2, {withDummy.arg("A", "D")}},
      {0, 2, 3, {withinStage.arg("C", "A"), withDummy.arg("A", "C")}},
  };
  Build(2, 2, {0});
  RunIn(0, {0, 1, 2});
  for (const auto& c : cases) {
    ClearRelations();
    Relations().SetAt(c.from, c.to, static_cast<std::uint8_t>(c.relation));
    Open();
    Click(1, 3);  // an edit that a refusal must not store
    EXPECT_EQ(form_->SaveFrmData(), c.lines.isEmpty()) << c.from << c.to << c.relation;
    EXPECT_EQ(Relations().GetAt(1, 3), c.lines.isEmpty() ? 1 : 0);
    if (!c.lines.isEmpty()) {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + c.lines.join(QString()));
    }
  }
}

TEST_F(OppConPhasesTest, ShiftOnAStreamButtonOnlyShowsCopy) {
  Build(3, 0, {0, 1, 2});
  RunIn(0, {0, 1});
  Open();
  for (int stream = 0; stream < 8; ++stream)
    EXPECT_EQ(form_->Control(PhaseMatrixForms::kAllStreamsId + 1 + stream)->isEnabled(), stream < 3)
        << stream;
  ClickStream(PhaseMatrixForms::kAllStreamsId + 1, Qt::ShiftModifier);
  EXPECT_FALSE(form_->Control(CVOppConPhases::kCopyButtonId)->isHidden());
  EXPECT_TRUE(form_->Control(CVOppConPhases::kCopyButtonId)->isEnabled());
  // No stream was chosen, so the choice keeps -1. A plain click would have made blank cells for A
  // and B, which both run in stream 0.
  EXPECT_EQ(form_->m_nStreamChoice, -1);
  for (const auto& row : Grid().m_pRowLists) EXPECT_TRUE(row.empty());
}

TEST_F(OppConPhasesTest, InitialiseSetsEveryPairOfTheChosenStreamsPhasesOpposing) {
  // Stage 0 of stream 0 runs A and B, stage 1 of stream 1 runs C; D runs in a stage of no stream.
  Build(4, 0, {0, 1, -1});
  RunIn(0, {0, 1});
  RunIn(1, {2});
  RunIn(2, {3});
  Relations().SetAt(0, 2, 2);
  Relations().SetAt(3, 0, 2);
  Open();
  Initialise();  // no stream chosen yet
  EXPECT_EQ(Symbol(0, 1), "");
  // Initialise works on the phases of the chosen streams; here that is A, B and C, which makes 3 x
  // 2 = 6 ordered pairs, also across streams.
  ClickStream(PhaseMatrixForms::kAllStreamsId);
  Initialise();
  for (auto [from, to] : {std::pair{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}})
    EXPECT_EQ(Symbol(from, to), "o") << from << to;
  EXPECT_EQ(Symbol(3, 0), "C");
  EXPECT_EQ(Symbol(0, 3), "");
  EXPECT_EQ(Symbol(0, 0), "");
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Row(Relations(), 0), std::vector<int>({0, 1, 1, 0}));
}

TEST_F(OppConPhasesTest, CopyMirrorsTheUpperTriangleOntoTheLower) {
  Build(4, 0, {0});
  RunIn(0, {0, 1, 2, 3});
  Relations().SetAt(0, 1, 1);  // copied
  Relations().SetAt(0, 2, 3);  // copied
  Relations().SetAt(2, 1, 1);  // its source is blanked by the stream highlight below
  Relations().SetAt(3, 0, 1);  // likewise
  Relations().SetAt(3, 2, 3);  // a lower cell whose source is blank: blanked
  Open();
  ClickStream(PhaseMatrixForms::kAllStreamsId);  // makes blank cells for every pair
  // Each pair with from below to is a source, and its state goes to the swapped pair even when it
  // is blank. A to C is conflicting inside stage 0, which a save would refuse; the test looks at
  // the grid alone.
  form_->OnCopy();
  EXPECT_EQ(Symbol(1, 0), "o");
  EXPECT_EQ(Symbol(2, 0), "Co");
  EXPECT_EQ(Symbol(2, 1), "");  // source (1, 2) exists, blank, after the highlight
  EXPECT_EQ(Symbol(3, 0), "");
  EXPECT_EQ(Symbol(3, 2), "");
  EXPECT_EQ(Symbol(0, 1), "o");  // the upper triangle stays
  EXPECT_EQ(Symbol(0, 2), "Co");
  EXPECT_EQ(Grid().FindCell(1, 1), nullptr);
}

TEST_F(OppConPhasesTest, CopyWithoutAHighlightKeepsMirrorsWithoutSource) {
  Build(3, 0);
  Relations().SetAt(0, 1, 1);
  Relations().SetAt(2, 1, 3);
  Open();
  // Here no cell was made for B to C, so there is no source to copy and C to B keeps its symbol. A
  // blank source cell, unlike a missing one, would have erased it.
  form_->OnCopy();
  EXPECT_EQ(Symbol(1, 0), "o");
  EXPECT_EQ(Symbol(2, 1), "Co");
  EXPECT_EQ(Symbol(1, 2), "");
}

TEST_F(OppConPhasesTest, TheAmberBoxShowsOnlyForTheNewerFirmwareButIsAlwaysStored) {
  const struct {
    const char* firmware;
    bool shown;
  } firmwares[] = {{"KX512 ISS 28", false}, {"KX513 ISS 12", true}, {"47514 ISS 6", true}, {"", false}};
  // Both 1 and 2 tick the box, but a tick is saved as 1. A stored 2 therefore comes back as 1 and
  // counts as a change although the box was not touched.
  const struct {
    std::uint8_t stored;
    bool ticked;
    std::uint8_t storedBack;
    bool changed;
  } values[] = {{0, false, 0, false}, {1, true, 1, false}, {2, true, 1, true}};
  Build(2, 0);
  for (const auto& f : firmwares)
    for (const auto& v : values) {
      general_->SetConType(f.firmware);
      Relations().SetAmberConflict(v.stored);
      Open();
      EXPECT_EQ(AmberBox().isHidden(), !f.shown) << f.firmware;
      EXPECT_EQ(AmberBox().isChecked(), v.ticked) << int(v.stored);
      ASSERT_TRUE(form_->SaveFrmData());
      EXPECT_EQ(Relations().GetAmberConflict(), v.storedBack) << int(v.stored);
      EXPECT_EQ(form_->IsDataChanged(), v.changed) << int(v.stored);
      // Toggled even where the box is hidden: a stored 0 must become 1, and a stored 1 or 2 must
      // become 0, whatever the firmware.
      AmberBox().setChecked(!AmberBox().isChecked());
      ASSERT_TRUE(form_->SaveFrmData());
      EXPECT_EQ(Relations().GetAmberConflict(), v.storedBack ? 0 : 1) << f.firmware;
    }
}

// A and B are real phases, C a dummy.
TEST_F(OppConPhasesTest, TheIntergreenScreenIsComparedOnlyOnceVisitedAndWithoutDummies) {
  // Relations and times agree when an opposing pair has no time (255) and a conflicting pair has
  // one; either mismatch warns. The pairs with C, phase 2, would mismatch too, but dummies are
  // left out.
  const struct {
    int to;
    int relation;
    int time;
    bool visited;
    bool warned;
  } cases[] = {
      {1, 1, 5, true, true},  {1, 1, 5, false, false}, {1, 1, 255, true, false}, {1, 2, 255, true, true},
      {1, 3, 4, true, false}, {2, 0, 5, true, false},  {2, 1, 5, true, false},
  };
  Build(2, 1);
  CDInterGreens& times = *CDInterGreens::GetInstance();
  for (const auto& c : cases) {
    ClearRelations();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) times.SetAt(i, j, 255);
    times.SetAt(0, c.to, static_cast<std::uint8_t>(c.time));
    Relations().SetAt(0, c.to, static_cast<std::uint8_t>(c.relation));
    nav_->SetAllNotVisited();
    if (c.visited) nav_->SetScreenVisited(29);
    Open();
    Ui().ClearRecord();
    Click(1, 0);  // data that stays stored even with the warning
    EXPECT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Ui().WasShown(kDisagrees), c.warned) << c.to << " " << c.relation << " " << c.time;
    EXPECT_EQ(Relations().GetAt(1, 0), 1);
  }
}

TEST_F(OppConPhasesTest, QuietInitialisationDisablesEveryControlEnabledAtLoad) {
  Build(2, 0, {0, 1});
  site_->SetQuietInitialisation(1);
  Open();
  EXPECT_FALSE(Grid().isEnabled());
  EXPECT_TRUE(form_->IsQuietInitControl(Grid::kControlId));
  for (int id : {PhaseMatrixForms::kAllStreamsId, PhaseMatrixForms::kAllStreamsId + 2,
                 CVOppConPhases::kInitialiseButtonId, CVOppConPhases::kAmberConflictId}) {
    EXPECT_TRUE(form_->IsQuietInitControl(id)) << id;
    EXPECT_FALSE(form_->Control(id)->isEnabled()) << id;
  }
  // Disabled at load: the buttons of missing streams and "Copy".
  EXPECT_FALSE(form_->IsQuietInitControl(PhaseMatrixForms::kAllStreamsId + 3));
  EXPECT_FALSE(form_->IsQuietInitControl(CVOppConPhases::kCopyButtonId));
  site_->SetQuietInitialisation(0);
  Open();
  EXPECT_TRUE(Grid().isEnabled());
  EXPECT_TRUE(form_->Control(CVOppConPhases::kInitialiseButtonId)->isEnabled());
}

TEST_F(OppConPhasesTest, UndoBringsBackTheStoredRelations) {
  Build(3, 0);
  Relations().SetAt(2, 1, 2);
  Open();
  Click(0, 1);
  // A stored conflicting cell steps to blank with one click, so Undo must restore a removed symbol
  // as well as drop an added one.
  Click(2, 1);
  form_->Undo();
  EXPECT_EQ(Symbol(0, 1), "");
  EXPECT_EQ(Symbol(2, 1), "C");
}

TEST_F(OppConPhasesTest, ThePrintJobPrintsTheGridWithItsSymbols) {
  Build(3, 0);
  // The amber caption expected on the sheet needs a firmware for which the box is shown.
  general_->SetConType("KX513 ISS 12");
  Relations().SetAt(0, 1, 3);
  Relations().SetAt(1, 0, 3);
  const QStringList sheets = PrintScreen(12, "oppcon");
  ASSERT_EQ(sheets.size(), 1);
  const QString sheet = Squeezed(sheets[0]);
  for (const char* text : {"To Phase", "Amber Conflict Monitoring", "Co", "Initialise"})
    EXPECT_TRUE(sheet.contains(text)) << text << " in " << sheet.toStdString();
}

TEST_F(OppConPhasesTest, Screenshot) {
  Build(6, 1, {0, 0, 1});
  general_->SetConType("KX513 ISS 12");
  RunIn(0, {0, 1});
  RunIn(1, {2, 3});
  RunIn(2, {4, 5});
  for (auto [from, to, value] : {std::tuple{0, 2, 2}, {2, 0, 2}, {0, 1, 1}, {1, 0, 1}, {1, 3, 3}, {3, 1, 3}})
    Relations().SetAt(from, to, static_cast<std::uint8_t>(value));
  Screenshot(12, "oppcon");
}

}  // namespace

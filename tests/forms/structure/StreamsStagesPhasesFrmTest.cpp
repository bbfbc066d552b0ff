/*
 * Tests the form that adds and deletes streams, stages and real or dummy phases and sets the
 * number of switched signs. A test builds a structure, opens the form, works its spin controls,
 * radio buttons and "at" buttons, then checks the counts, the tables that must keep step, the
 * recorded messages and the screens marked for another visit. Dialogs are answered ahead: the
 * position picker through choice_, the questions through the scripted services. Marks are
 * meaningful only when the screens were set visited just before the change. Many tests concern the
 * special conditioning text, which stays as typed while its screen is marked with the operands
 * that moved.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/Conditioning.h"
#include "facilities/DemToCon.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/InputsOutputs.h"
#include "facilities/ManStepOn.h"
#include "forms/FormTestSupport.h"
#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/PickerDialog.h"
#include "forms/structure/StreamsStagesPhasesFrm.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVStreamsStagesPhasesFrm;
using Object = Form::Object;

// The four questions asked before a count is lowered; each is answered Yes or No.
constexpr int kReduceRealPhases = 40535;
constexpr int kReduceDummyPhases = 40536;
constexpr int kReduceStreams = 40537;
constexpr int kReduceStages = 40538;
// The warnings of Add At on a full list. The tests reach them with 32 stages, 8 streams, and 32
// phases counted real and dummy together.
constexpr int kStagesFull = 40539;
constexpr int kStreamsFull = 40540;
constexpr int kPhasesFull = 40541;
// Both values are negative, so they cannot be mistaken for a position in the picker.
constexpr int kNone = -1;    // the picker is closed with nothing chosen
constexpr int kCancel = -2;  // the picker is cancelled

// The screens a phase change can mark.
const std::set<int> kMarkedScreens = {14, 72, 73, 76, 79, 80};

class StreamsStagesPhasesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    NewConfiguration();
    // Runs in place of the picker's modal loop, while the click on Add At or Delete At is still
    // being handled. It answers from choice_, which therefore has to be set before the click.
    Form::SetPickerRunner([this](PickerDialog& picker) {
      picker.show();
      // The list is rebuilt for each picker and holds the enabled buttons, that is, the positions
      // the form lets the user choose.
      offered_.clear();
      for (int i = 0; i < picker.Count(); ++i)
        if (picker.Button(i)->isEnabled()) offered_.push_back(i);
      ++pickers_;
      if (choice_ == kCancel) {
        picker.reject();
        return 0;
      }
      // With kNone no button is pressed, but the picker is still closed by OK; the form then has
      // to cope with an accepted picker that has no choice.
      if (choice_ >= 0) picker.Button(choice_)->click();
      picker.OnOK();
      return 1;
    });
  }
  // The runner captures this fixture, so it is taken away here; a form opened later must not call
  // into a fixture that is gone.
  void TearDown() override {
    form_.reset();
    Form::SetPickerRunner({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }

  // An empty configuration with every object that follows the structure.
  void NewConfiguration() {
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    // The indexed objects that do not come with every configuration.
    CDRLF1PhaseDelays::GetInstance();
    CDRLF2PhaseInhibits::GetInstance();
    CDSdeSaAffectedPhaseDelays::GetInstance();
    CDStgToStgMoves::GetInstance();
    CDDemToCon::GetInstance();
    CDAllowedEnforcedDemands::GetInstance();
    CDFixedTimeSteps::GetInstance();
    CDManStepOn::GetInstance();
    // The pointers are fetched again for the new configuration. A test that loads a file has to do
    // the same for nav_ before using it.
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  // Real phases come first in the list and dummy phases after them: Build(1, 2, 5, 2) gives real
  // phases A to E at 0 to 4 and dummies F and G at 5 and 6.
  static void Build(int streams, int stages, int real, int dummy = 0) {
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < real; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int p = 0; p < dummy; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // The old form is released before the new one is made. Tests call this again after changing data
  // directly, since the new form then starts from the stored values.
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The id has to be that of a line edit; for another control the cast gives null.
  QString Shown(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id))->text(); }
  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(form_->Control(id)); }
  UpDownControl* Spin(int id) const { return ControlId::Find<UpDownControl>(form_.get(), id); }
  void Click(int id) { Button(id)->click(); }
  // "Add At" or "Delete At" with the picker answering `choice`.
  void AddAt(int choice) {
    choice_ = choice;
    Click(Form::kAddAtId);
  }
  void DeleteAt(int choice) {
    choice_ = choice;
    Click(Form::kDeleteAtId);
  }
  // Gives a known start: a screen found unvisited after the change under test was marked by that
  // change. It has to run after the set-up steps and before the change.
  void AllVisited() {
    for (int n = 0; n < CDBaseScreenNav::GetEntryCount(); ++n)
      nav_->SetScreenVisited(nav_->GetEntry(n).screenId);
  }
  // Looks at the screens in kMarkedScreens and at no others, so a mark elsewhere does not show in
  // the result.
  std::set<int> MarkedScreens() const {
    std::set<int> marked;
    for (int screen : kMarkedScreens)
      if (!nav_->IsScreenVisited(static_cast<std::uint16_t>(screen))) marked.insert(screen);
    return marked;
  }
  // N counts real and dummy phases together, R the real ones alone.
  static int N() { return CDPhases::NumPhases(); }
  static int R() { return CDPhases::NumRealPhases(); }
  static int S() { return CDStages::NumStages(); }
  static int T() { return CDStreams::NumStreams(); }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
  int choice_ = kNone;
  int pickers_ = 0;
  std::vector<int> offered_;
};

// ---------------------------------------------------------------- loading

TEST_F(StreamsStagesPhasesTest, TheFormShowsTheCountsAndStartsOnStreamsWithoutAChange) {
  // The counts all differ in what they measure: 4 real and 3 dummy phases must show a total of 7,
  // not either count alone.
  Build(2, 5, 4, 3);
  site_->SetNoSwitchedSigns(2);
  Open();
  EXPECT_EQ(Shown(Form::kStreamsId), "2");
  EXPECT_EQ(Shown(Form::kStagesId), "5");
  EXPECT_EQ(Shown(Form::kRealPhasesId), "4");
  EXPECT_EQ(Shown(Form::kDummyPhasesId), "3");
  EXPECT_EQ(Shown(Form::kTotalPhasesId), "7");
  EXPECT_EQ(Shown(Form::kSignsId), "2");
  EXPECT_TRUE(Button(Form::kStreamsRadioId)->isChecked());
  EXPECT_TRUE(Button(Form::kRealRadioId)->isChecked());
  EXPECT_EQ(qobject_cast<QLabel*>(form_->Control(Form::kPromptId))->text(), "Add/Delete/Insert Streams:");
  EXPECT_TRUE(Button(Form::kAddAtId)->isEnabled());
  // Two streams set the parallel stage flag. The control carries it although the user does not see
  // it, so its state is checked apart from its visibility.
  EXPECT_TRUE(Button(Form::kParallelStagesId)->isChecked());
  EXPECT_FALSE(Button(Form::kParallelStagesId)->isVisible());
  // Opening the form must not by itself mark the data as changed.
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_TRUE(Ui().Messages().empty());

  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(Form::kFormType));
  EXPECT_NE(dynamic_cast<Form*>(made.get()), nullptr);
}

TEST_F(StreamsStagesPhasesTest, EachRadioNamesItsObjectAndSwitchedSignsTakeNoAction) {
  Build(1, 2, 2);
  Open();
  const struct {
    int radio;
    const char* label;
    bool actions;
  } cases[] = {{Form::kStagesRadioId, "Add/Delete/Insert Stages:", true},
               {Form::kDummyRadioId, "Add/Delete/Insert Dummy Phases:", true},
               {Form::kSignsRadioId, "Add/Delete Switched Signs:", false},
               {Form::kRealRadioId, "Add/Delete/Insert Real Phases:", true},
               {Form::kStreamsRadioId, "Add/Delete/Insert Streams:", true}};
  // Streams come last because the form starts there: by then other radios have been chosen, so the
  // click has to bring the label and the buttons back.
  for (const auto& c : cases) {
    Click(c.radio);
    EXPECT_EQ(qobject_cast<QLabel*>(form_->Control(Form::kPromptId))->text(), c.label) << c.radio;
    EXPECT_EQ(Button(Form::kAddAtId)->isEnabled(), c.actions) << c.radio;
    EXPECT_EQ(Button(Form::kDeleteAtId)->isEnabled(), c.actions) << c.radio;
  }
}

// ---------------------------------------------------------------- adding

TEST_F(StreamsStagesPhasesTest, ARealPhaseAddedAtCBecomesCAndEveryPhaseTableHasItsEntryThere) {
  Build(1, 2, 5, 2);  // real A to E, dummies F and G
  // The addresses are kept to show that existing phases move to new positions as the same objects.
  const CDPhase* oldC = CDPhases::GetPhase(2);
  const CDPhase* oldF = CDPhases::GetPhase(5);
  CDInterGreens::GetPointer()->SetAt(2, 0, 7);  // C to A
  CDStages::GetStage(0)->SetPhase(2, 1);
  CDAllowedEnforcedDemands::GetPointer()->SetAt(0, 2, 1);
  Open();
  Click(Form::kRealRadioId);
  // Position 2 is inserted before the old C: the new phase becomes C, the old C becomes D at index
  // 3, and the first dummy moves from 5 to 6.
  AddAt(2);

  // Five real phases give the positions 0 to 4; the dummies at 5 and 6 are not offered while real
  // phases are chosen.
  EXPECT_EQ(offered_, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(R(), 6);
  ASSERT_EQ(N(), 8);
  EXPECT_EQ(CDPhases::GetPhase(3), oldC);  // the old C is now D
  EXPECT_EQ(CDPhases::GetPhase(6), oldF);  // the dummies are G and H
  EXPECT_EQ(CDPhases::PhaseName(6), "G");
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(3, 0), 7);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(2, 0), 255);  // the new phase has no intergreen yet
  // The entry follows its phase from index 2 to 3, and the list grows from 7 to 8 with a 0 for the
  // new phase.
  EXPECT_EQ(CDStages::GetStage(0)->GetPhases(), ByteArray({0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(CDAllowedEnforcedDemands::GetPointer()->GetAt(0, 3), 1);
  // The demand moved with the old C, and the place of the new phase starts at 0 and does not
  // inherit it.
  EXPECT_EQ(CDAllowedEnforcedDemands::GetPointer()->GetAt(0, 2), 0);
  EXPECT_EQ(CDStreams::GetStream(0)->GetPhaseArtRevs().size(), 8u);
  // The aspect drives keep their own count of real phases, which has to follow or they would no
  // longer match the phases.
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 6);
  EXPECT_EQ(Shown(Form::kRealPhasesId), "6");
  EXPECT_EQ(Shown(Form::kDummyPhasesId), "2");
  EXPECT_EQ(Shown(Form::kTotalPhasesId), "8");
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, ThePickerOffersOnlyThePositionsOfTheChosenGroup) {
  Build(3, 4, 5, 2);
  Open();
  // Positions count through the whole phase list and not within a group, so with 5 real phases the
  // two dummies are 5 and 6.
  const struct {
    int radio;
    std::vector<int> offered;
  } cases[] = {{Form::kStreamsRadioId, {0, 1, 2}},
               {Form::kStagesRadioId, {0, 1, 2, 3}},
               {Form::kRealRadioId, {0, 1, 2, 3, 4}},
               {Form::kDummyRadioId, {5, 6}}};
  for (const auto& c : cases) {
    Click(c.radio);
    for (int button : {Form::kAddAtId, Form::kDeleteAtId}) {
      // Cancelling lets one configuration serve all the cases, as the lists must be the same size
      // for each.
      choice_ = kCancel;
      Click(button);
      EXPECT_EQ(offered_, c.offered) << c.radio << " " << button;
    }
  }
  // Cancel changed nothing.
  EXPECT_EQ(T(), 3);
  EXPECT_EQ(S(), 4);
  EXPECT_EQ(N(), 7);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, WithoutDummyPhasesThePickerOffersNoneAndNothingIsAdded) {
  Build(1, 2, 3);
  Open();
  Click(Form::kDummyRadioId);
  // With no dummy phase there is no position to add at, so the picker has every button disabled
  // and closing it by OK must add nothing.
  AddAt(kNone);
  EXPECT_TRUE(offered_.empty());
  EXPECT_EQ(N(), 3);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, WithNoStreamOnlyStreamZeroAddsTheFirstStream) {
  Open();
  // The picker offers all 8 streams although none exists yet, but position 3 would leave a gap
  // before it, so nothing is added. Position 0 is accepted and makes the first stream.
  AddAt(3);
  EXPECT_EQ(offered_.size(), 8u);
  EXPECT_EQ(T(), 0);
  EXPECT_FALSE(form_->IsDataChanged());
  AddAt(0);
  EXPECT_EQ(T(), 1);
  EXPECT_EQ(Shown(Form::kStreamsId), "1");
  // The manual step-on table has a row per stream and must gain one with the first stream.
  EXPECT_EQ(CDManStepOn::GetPointer()->GetRowCount(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, AtALimitAddAtWarnsAndChangesNothing) {
  // 20 real and 12 dummy phases make 32 together, which stops both kinds although neither group
  // alone has reached that number.
  const struct {
    int streams, stages, real, dummy;
    int radio;
    int message;
  } cases[] = {{8, 2, 2, 0, Form::kStreamsRadioId, kStreamsFull},
               {1, 32, 2, 0, Form::kStagesRadioId, kStagesFull},
               {1, 2, 20, 12, Form::kRealRadioId, kPhasesFull},
               {1, 2, 20, 12, Form::kDummyRadioId, kPhasesFull}};
  for (const auto& c : cases) {
    form_.reset();
    NewConfiguration();
    Build(c.streams, c.stages, c.real, c.dummy);
    Open();
    // Cleared after opening, so the single message expected below is the one of Add At.
    Ui().ClearRecord();
    pickers_ = 0;
    Click(c.radio);
    AddAt(0);
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.message;
    EXPECT_EQ(Ui().Messages()[0].stringId, c.message);
    EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Warning);
    // The warning comes instead of the picker: the user is not asked for a position that could not
    // be used.
    EXPECT_EQ(pickers_, 0);
    EXPECT_EQ(T(), c.streams);
    EXPECT_EQ(S(), c.stages);
    EXPECT_EQ(N(), c.real + c.dummy);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(StreamsStagesPhasesTest, RaisingACountWithThirtyTwoPhasesChangesNothingAndShowsTheOldCount) {
  Build(1, 2, 20, 12);
  Open();
  for (int spin : {Form::kRealSpinId, Form::kDummySpinId}) {
    // A refused step must also put the shown number back, or the edit would read 21 or 13 while
    // the data still has 20 and 12.
    Spin(spin)->StepUp();
    EXPECT_EQ(R(), 20);
    EXPECT_EQ(N(), 32);
  }
  EXPECT_EQ(Shown(Form::kRealPhasesId), "20");
  EXPECT_EQ(Shown(Form::kDummyPhasesId), "12");
  EXPECT_EQ(CDInterGreens::GetPointer()->GetRowCount(), 32);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, RaisingEachCountAppendsOneAndKeepsTheTablesInStep) {
  Build(1, 2, 2, 1);
  Open();
  Spin(Form::kStreamsSpinId)->StepUp();
  Spin(Form::kStagesSpinId)->StepUp();
  Spin(Form::kRealSpinId)->StepUp();
  Spin(Form::kDummySpinId)->StepUp();
  EXPECT_EQ(T(), 2);
  EXPECT_EQ(S(), 3);
  EXPECT_EQ(R(), 3);
  EXPECT_EQ(N(), 5);
  // Stream 1 was appended while there were two stages, so its list had to grow to 3 when the third
  // stage came.
  EXPECT_EQ(CDStreams::GetStream(1)->GetStages().size(), 3u);
  EXPECT_EQ(CDStgToStgMoves::GetPointer()->GetRowCount(), 3);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetRowCount(), 5);
  // Stage 2 was made before the two phase steps, so its phase list had to grow with each of them,
  // from 3 to 5.
  EXPECT_EQ(CDStages::GetStage(2)->GetPhases().size(), 5u);
  EXPECT_EQ(Shown(Form::kTotalPhasesId), "5");
  EXPECT_TRUE(form_->IsDataChanged());
  // The count edited last is the current object.
  EXPECT_EQ(form_->CurrentObject(), Object::Phases);
  EXPECT_TRUE(form_->DummyPhases());
}

// ---------------------------------------------------------------- deleting

TEST_F(StreamsStagesPhasesTest, LoweringACountAsksFirstAndNoKeepsEverything) {
  const struct {
    int spin;
    int shown;
    int question;
  } cases[] = {{Form::kStreamsSpinId, Form::kStreamsId, kReduceStreams},
               {Form::kStagesSpinId, Form::kStagesId, kReduceStages},
               {Form::kRealSpinId, Form::kRealPhasesId, kReduceRealPhases},
               {Form::kDummySpinId, Form::kDummyPhasesId, kReduceDummyPhases}};
  Build(2, 4, 3, 2);
  Open();
  for (const auto& c : cases) {
    Ui().ClearRecord();
    // The answer is queued before the step, because the question is asked while StepDown is still
    // running.
    Ui().AnswerNext(c.question, kAnswerNo);
    const QString before = Shown(c.shown);
    Spin(c.spin)->StepDown();
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.question;
    const MessageRequest& asked = Ui().Messages()[0];
    // The question names both numbers, the present count first: for two streams the text is
    // formatted with 2 and 1.
    const int n = before.toInt() - 1;
    EXPECT_EQ(asked.text, StringTable::Instance().Format(c.question, {n + 1, n}));
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    // No is the default button, so pressing Enter in haste deletes nothing.
    EXPECT_EQ(asked.defaultButton, kAnswerNo);
    EXPECT_EQ(Shown(c.shown), before);
  }
  EXPECT_EQ(T(), 2);
  EXPECT_EQ(S(), 4);
  EXPECT_EQ(N(), 5);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StreamsStagesPhasesTest, YesOnLoweringTheStagesRemovesTheLastStageEverywhere) {
  Build(2, 4, 3);
  // The last stage is the one that goes; the first has to remain the same object.
  const CDStage* first = CDStages::GetStage(0);
  Open();
  Ui().AnswerNext(kReduceStages, kAnswerYes);
  Spin(Form::kStagesSpinId)->StepDown();
  ASSERT_EQ(S(), 3);
  EXPECT_EQ(CDStages::GetStage(0), first);
  for (int t = 0; t < 2; ++t) EXPECT_EQ(CDStreams::GetStream(t)->GetStages().size(), 3u);
  // All four sets of move restrictions are square tables over the stages, so each has to shrink to
  // 3 rows.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(CDProAltIgnore::GetSet(k)->GetRowCount(), 3) << k;
  EXPECT_EQ(CDStgToStgMoves::GetPointer()->GetRowCount(), 3);
  EXPECT_EQ(CDDemToCon::GetPointer()->GetRowCount(), 3);
  EXPECT_EQ(Shown(Form::kStagesId), "3");
  EXPECT_TRUE(form_->IsDataChanged());
}

// A move restricted through a stage that is then deleted loses its
// restriction: the Prohibited, Alternative, Ignored Moves screen asks for a
// look before the next build. Moves that go with the stage, and other
// restrictions, leave it as it was.
TEST_F(StreamsStagesPhasesTest, DeletingTheAlternativeStageOfAMoveMarksTheMovesScreen) {
  constexpr std::uint16_t kMovesScreen = 34;
  constexpr std::uint8_t kProhibited = CDProAltIgnore::kProhibited;
  enum class Deletion { At2, Last, None };
  // The cell at (from, to) holds the stage a move goes through, or kProhibited. A mark is due when
  // the move itself remains and the stage in its cell goes: 0 to 3 through 2 loses its restriction
  // with stage 2, while 0 to 3 through 1 keeps it.
  const struct {
    const char* what;
    int set;
    int from, to;
    std::uint8_t cell;
    Deletion deletion;
    bool marked;
  } cases[] = {
      {"0 to 3 through 2, stage 2 deleted", 0, 0, 3, 2, Deletion::At2, true},
      {"0 to 2 through 3, the last stage deleted", 0, 0, 2, 3, Deletion::Last, true},
      {"in the fourth set", 3, 1, 3, 2, Deletion::At2, true},
      {"0 to 3 through 1, stage 2 deleted", 0, 0, 3, 1, Deletion::At2, false},
      {"0 to 3 prohibited, stage 2 deleted", 0, 0, 3, kProhibited, Deletion::At2, false},
      {"the move from stage 2 goes with it", 0, 2, 3, 1, Deletion::At2, false},
      {"the move to stage 2 goes with it", 0, 0, 2, 1, Deletion::At2, false},
      {"a stage added", 0, 0, 3, 2, Deletion::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(1, 4, 2);
    CDProAltIgnore::GetSet(c.set)->SetAt(c.from, c.to, c.cell);
    Open();
    // Done after the restriction is planted, so that planting it cannot be what marks the screen.
    AllVisited();
    Click(Form::kStagesRadioId);
    switch (c.deletion) {
      case Deletion::At2: DeleteAt(2); break;
      case Deletion::Last:
        Ui().AnswerNext(kReduceStages, kAnswerYes);
        Spin(Form::kStagesSpinId)->StepDown();
        break;
      case Deletion::None: Spin(Form::kStagesSpinId)->StepUp(); break;
    }
    // Proves that the chosen route really changed the stages; otherwise the cases that expect no
    // mark would pass on a click that did nothing.
    ASSERT_EQ(S(), c.deletion == Deletion::None ? 5 : 3);
    EXPECT_EQ(!nav_->IsScreenVisited(kMovesScreen), c.marked);
  }
}

// The special conditioning names phases and stages by letter and number;
// the text is the engineer's and never rewritten. Each change that moves or
// removes a phase or stage it names asks for a visit of its screen, the
// reason naming the operands concerned; a change that moves none leaves it.
TEST_F(StreamsStagesPhasesTest, EachPhaseOrStageChangeMarksTheConditioningScreenWithTheOperandsItMoved) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  // Names each of the phases A to F and stages 0 to 3 once, so the expected list shows exactly
  // which positions the change touched.
  const QString text = QStringLiteral(
      "PHASEA + PHASEB + PHASEC + PHASED = SCRT0\r\nPHASEE + PHASEF = SCRT1\r\n"
      "STAGE0 + STAGE1 + STAGE2 + STAGE3 = SCRT2");
  enum class Step { SpinUp, SpinDown, AddAt, DeleteAt };
  // An expected list starts at the position of the change. Appending a real phase puts it at E,
  // before the dummies, so E and F move; appending a dummy phase puts it after F and moves none.
  // The operand of a deleted item is named too, as PHASED is when the last real phase goes.
  const struct {
    const char* what;
    int radio;
    Step step;
    int spinOrPosition;
    const char* named;  // null: the screen stays visited
  } cases[] = {
      {"a real phase appended moves the dummy phases", Form::kRealRadioId, Step::SpinUp, Form::kRealSpinId,
       "PHASEE, PHASEF"},
      {"a dummy phase appended", Form::kDummyRadioId, Step::SpinUp, Form::kDummySpinId, nullptr},
      {"the last real phase deleted", Form::kRealRadioId, Step::SpinDown, Form::kRealSpinId,
       "PHASED, PHASEE, PHASEF"},
      {"the last dummy phase deleted", Form::kDummyRadioId, Step::SpinDown, Form::kDummySpinId, "PHASEF"},
      {"a real phase added at B", Form::kRealRadioId, Step::AddAt, 1,
       "PHASEB, PHASEC, PHASED, PHASEE, PHASEF"},
      {"a dummy phase added at F", Form::kDummyRadioId, Step::AddAt, 5, "PHASEF"},
      {"phase C deleted", Form::kRealRadioId, Step::DeleteAt, 2, "PHASEC, PHASED, PHASEE, PHASEF"},
      {"dummy phase E deleted", Form::kDummyRadioId, Step::DeleteAt, 4, "PHASEE, PHASEF"},
      {"a stage appended", Form::kStagesRadioId, Step::SpinUp, Form::kStagesSpinId, nullptr},
      {"the last stage deleted", Form::kStagesRadioId, Step::SpinDown, Form::kStagesSpinId, "STAGE3"},
      {"a stage added at 1", Form::kStagesRadioId, Step::AddAt, 1, "STAGE1, STAGE2, STAGE3"},
      {"stage 0 deleted", Form::kStagesRadioId, Step::DeleteAt, 0, "STAGE0, STAGE1, STAGE2, STAGE3"},
      {"a stream appended", Form::kStreamsRadioId, Step::SpinUp, Form::kStreamsSpinId, nullptr},
      {"a stream added at 0", Form::kStreamsRadioId, Step::AddAt, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(1, 4, 4, 2);  // real phases A to D, dummies E and F, stages 0 to 3
    // The conditioning screen applies (it has been shown) and is not the current one.
    nav_->SetCurrentScreen(kConditioningScreen);
    // Leaving the conditioning screen again matters: it must not be the current screen when the
    // change is made.
    nav_->SetCurrentScreen(Form::kFormType);
    CDConditioning::GetInstance()->GetPage(1);
    ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, text));
    Open();
    AllVisited();
    Ui().ClearRecord();
    Click(c.radio);
    const int before = T() + S() + N();
    switch (c.step) {
      case Step::SpinUp: Spin(c.spinOrPosition)->StepUp(); break;
      case Step::SpinDown:
        // The spin control decides which question will be asked, and the Yes has to be queued for
        // that question or the step is not carried out.
        Ui().AnswerNext(c.spinOrPosition == Form::kRealSpinId    ? kReduceRealPhases
                        : c.spinOrPosition == Form::kDummySpinId ? kReduceDummyPhases
                                                                 : kReduceStages,
                        kAnswerYes);
        Spin(c.spinOrPosition)->StepDown();
        break;
      case Step::AddAt: AddAt(c.spinOrPosition); break;
      case Step::DeleteAt: DeleteAt(c.spinOrPosition); break;
    }
    // One of the three counts changes in a case, so their sum moves by 1 either way. This catches
    // an unanswered question or a refused position before the marks are read.
    ASSERT_EQ(std::abs(T() + S() + N() - before), 1) << "one item added or deleted";
    // The text has to stay as typed even when the letters in it now mean other phases; the mark is
    // what tells the engineer.
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
    if (!c.named) {
      EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
      continue;
    }
    EXPECT_FALSE(nav_->IsScreenVisited(kConditioningScreen));
    EXPECT_EQ(nav_->GetNotVisitedReason(kConditioningScreen),
              ConditioningStructureCheck::kMovedOperandsReason);
    EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QString::fromLatin1(c.named)});
  }
}

// The streams are named by number (the mode disabled in a stream, its part
// time, its fail flash): each stream change through the screen that moves or
// removes a stream the text names marks the conditioning screen with those
// operands; phases and stages stay where they were, and text naming no
// stream is left alone.
TEST_F(StreamsStagesPhasesTest, EachStreamChangeMarksTheConditioningScreenWithTheStreamOperandsItMoved) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  // Four operands name streams 0 to 3, one each, beside a phase and a stage that no stream change
  // may report.
  const QString named =
      QStringLiteral("DISFT0 + DISVA1 + 1PTSTRM2 + CNDFLF3 = SCRT0\r\nPHASEA + STAGE0 = SCRT1");
  // These operands end in digits as well, but UTCF1 and MTCF2 do not name streams, so deleting
  // stream 0 must not report them.
  const QString none = QStringLiteral("PHASEA + STAGE7 + UTCF1 + MTCF2 = SCRT1");
  enum class Step { SpinUp, SpinDown, AddAt, DeleteAt };
  // The expected lists follow the position of the change: adding at 1 moves streams 1 to 3 and
  // leaves DISFT0 out, while deleting stream 0 touches all four.
  const struct {
    const char* what;
    const QString& text;
    Step step;
    int position;
    const char* named;  // null: the screen stays visited
  } cases[] = {
      {"a stream appended", named, Step::SpinUp, 0, nullptr},
      {"the last stream deleted", named, Step::SpinDown, 0, "CNDFLF3"},
      {"a stream added at 1", named, Step::AddAt, 1, "DISVA1, 1PTSTRM2, CNDFLF3"},
      {"stream 0 deleted", named, Step::DeleteAt, 0, "DISFT0, DISVA1, 1PTSTRM2, CNDFLF3"},
      {"stream 0 deleted, no stream named", none, Step::DeleteAt, 0, nullptr},
      {"a stream added at 0, no stream named", none, Step::AddAt, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(4, 8, 4);
    nav_->SetCurrentScreen(kConditioningScreen);
    nav_->SetCurrentScreen(Form::kFormType);
    CDConditioning::GetInstance()->GetPage(1);
    ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, c.text));
    Open();
    AllVisited();
    Ui().ClearRecord();
    Click(Form::kStreamsRadioId);
    switch (c.step) {
      case Step::SpinUp: Spin(Form::kStreamsSpinId)->StepUp(); break;
      case Step::SpinDown:
        Ui().AnswerNext(kReduceStreams, kAnswerYes);
        Spin(Form::kStreamsSpinId)->StepDown();
        break;
      case Step::AddAt: AddAt(c.position); break;
      case Step::DeleteAt: DeleteAt(c.position); break;
    }
    ASSERT_EQ(std::abs(T() - 4), 1) << "one stream added or deleted";
    // The 8 stages and 4 phases must not change with a stream, so any operand reported below comes
    // from the streams.
    ASSERT_EQ(S() + N(), 12);
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), c.text);
    if (!c.named) {
      EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
      continue;
    }
    EXPECT_EQ(nav_->GetNotVisitedReason(kConditioningScreen),
              ConditioningStructureCheck::kMovedOperandsReason);
    EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QString::fromLatin1(c.named)});
  }
}

// A configuration of complexity Low does not offer the conditioning screen,
// and its text acts on the phases and streams all the same: a change that
// moves what it names marks the screen there too, and the mark stays when
// the navigator works out again which screens are offered.
TEST_F(StreamsStagesPhasesTest, AChangeMarksTheConditioningScreenWhereTheComplexityDoesNotOfferIt) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  // Phase C follows the deleted B and stream 1 follows the deleted stream 0, so each case moves
  // one operand of the text and leaves the other where it was.
  const struct {
    const char* what;
    int radio;
    const char* named;
  } cases[] = {
      {"phase B deleted", Form::kRealRadioId, "PHASEC"},
      {"stream 0 deleted", Form::kStreamsRadioId, "DISFT1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(2, 4, 4);
    site_->SetComplexity(0);
    // The offered screens are worked out from the site data, so this call is needed before the
    // complexity shows in the navigator.
    site_->UpdateScreenNav();
    // Entries are reached by their index in the navigator and not by the screen number, hence the
    // lookup.
    const std::uint16_t index = nav_->GetScreenIndex(kConditioningScreen);
    ASSERT_EQ(nav_->GetEntry(index).available, 0) << "Low does not offer it";
    CDConditioning::GetInstance()->GetPage(1);
    ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, QStringLiteral("PHASEC + DISFT1 = SCRT0")));
    Open();
    Click(c.radio);
    DeleteAt(c.radio == Form::kRealRadioId ? 1 : 0);
    // Runs once more after the deletion, because working out the offered screens could otherwise
    // drop the mark of one that is not offered.
    site_->UpdateScreenNav();
    EXPECT_EQ(nav_->GetEntry(index).available, 0);
    EXPECT_FALSE(nav_->IsScreenVisited(kConditioningScreen));
    EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QString::fromLatin1(c.named)});
  }
}

// The four-arm sample (phases A to F, stages 0 to 3) with conditioning that
// names every phase, and phase delay rows: deleting and inserting a phase
// and a stage through the screen marks the conditioning screen with the
// operands that moved or went, the report before a build gives them, the
// text stays as typed, and a delay row that lost its phase or a stage goes
// whole while the others follow their phases and stages.
TEST_F(StreamsStagesPhasesTest,
       OnTheSampleDeletingAndInsertingAPhaseAndAStageMarksTheConditioningWithItsOperands) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD")), 0);
  // Loading replaced the configuration, so the navigator kept from SetUp must not be used any
  // longer.
  nav_ = CDScreenNav::GetInstance();
  ASSERT_EQ(N(), 6);
  ASSERT_EQ(S(), 4);
  // The pages mix forms the check has to read: a letter at the end of a longer operand (MINSECB),
  // lower case (phased), and a comment after a semicolon, which names no operand.
  const QString pages[] = {
      QStringLiteral("; the engineer's own words stay as typed\r\n"
                     "IFT PHASEA . STAGE0 THN\r\n  MINSECB = 1SCRT0\r\nEND\r\n"
                     "PHASEC + phased = SCRT0"),
      QStringLiteral("EXTAE . FROMF = SCRT1 ; phase F\r\nSTAGE2 + STAGE3 = SCRT2"),
  };
  CDConditioning* conditioning = CDConditioning::GetInstance();
  for (int n = 1; n <= 2; ++n) {
    conditioning->GetPage(n);
    ASSERT_TRUE(conditioning->SetPage(n, pages[n - 1]));
  }
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  const auto setRow = [delays](std::uint8_t row, std::uint8_t phase, std::uint8_t from, std::uint8_t to,
                               std::uint8_t seconds) {
    delays->SetDelayPhase(row, phase);
    delays->SetFromStage(row, from);
    delays->SetToStage(row, to);
    delays->SetDelay(row, seconds);
  };
  setRow(0, 1, 1, 2, 3);  // phase B from 1 to 2, 3 s
  setRow(1, 3, 0, 3, 5);  // phase D from 0 to 3, 5 s
  setRow(2, 0, 1, 2, 4);  // phase A from 1 to 2, 4 s
  const auto row = [delays](std::uint8_t r) {
    return std::vector<int>{delays->GetDelayPhase(r), delays->GetFromStage(r), delays->GetToStage(r),
                            delays->GetDelay(r)};
  };
  // A delay row without a phase holds 255 for the phase and both stages, and a delay of 0.
  const std::vector<int> empty{255, 255, 255, 0};

  Open();
  // The steps build on each other. Row 1 starts as phase D (3) from 0 to 3: deleting B makes it
  // phase 2, inserting at B makes it 3 again, deleting stage 1 turns its end stage into 2, and
  // inserting stage 0 gives 1 to 3. Row 0 goes with phase B, and row 2 goes with stage 1, from
  // which it started.
  const struct {
    const char* what;
    int radio;
    bool add;
    int position;
    const char* named;
    std::vector<std::vector<int>> rows;  // rows 0 to 2 after the change
  } steps[] = {
      {"phase B deleted",
       Form::kRealRadioId,
       false,
       1,
       "MINSECB, PHASEC, PHASED, EXTAE, FROMF",
       {empty, {2, 0, 3, 5}, {0, 1, 2, 4}}},
      // Phase F is gone, and the insertion moves E into F: FROMF names it.
      {"a phase inserted at B",
       Form::kRealRadioId,
       true,
       1,
       "MINSECB, PHASEC, PHASED, EXTAE, FROMF",
       {empty, {3, 0, 3, 5}, {0, 1, 2, 4}}},
      {"stage 1 deleted", Form::kStagesRadioId, false, 1, "STAGE2, STAGE3", {empty, {3, 0, 2, 5}, empty}},
      // Stage 3 is gone, and the insertion moves 2 into 3: STAGE3 names it.
      {"a stage inserted at 0",
       Form::kStagesRadioId,
       true,
       0,
       "STAGE0, STAGE2, STAGE3",
       {empty, {3, 1, 3, 5}, empty}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Visiting all screens between the steps clears the mark before, so the operands checked are
    // those of this step alone.
    AllVisited();
    Ui().ClearRecord();
    Click(step.radio);
    if (step.add)
      AddAt(step.position);
    else
      DeleteAt(step.position);
    EXPECT_FALSE(nav_->IsScreenVisited(kConditioningScreen));
    EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen),
              QStringList{QString::fromLatin1(step.named)});
    // The report before a build has to carry the full reason text, and that text the operands, so
    // the engineer learns there what to look at.
    EXPECT_TRUE(nav_->GetNotVisitedReport().contains(nav_->GetNotVisitedReasonText(kConditioningScreen)));
    EXPECT_TRUE(nav_->GetNotVisitedReasonText(kConditioningScreen).contains(QString::fromLatin1(step.named)));
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(conditioning->GetPage(n), pages[n - 1]) << "page " << n;
    // Rows that lost their phase or stage keep their place as empty rows; the others do not move
    // up.
    for (std::uint8_t r = 0; r < 3; ++r) EXPECT_EQ(row(r), step.rows[r]) << "delay row " << int(r);
  }
  // One deletion and one insertion of each kind bring the counts back, although the phases and
  // stages are no longer the same ones.
  EXPECT_EQ(N(), 6);
  EXPECT_EQ(S(), 4);
}

// The text is never rewritten, so the visit a change asked for is still owed
// in a later session: a save keeps the mark, its reason and the operands it
// names, and the file loads with its checksum right. Once visited, the file
// saves as one never marked.
TEST_F(StreamsStagesPhasesTest, ASaveKeepsTheConditioningMarkWithItsOperands) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  const QString sample = QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString plain = folder.filePath(QStringLiteral("plain.QSD"));
  const QString marked = folder.filePath(QStringLiteral("marked.QSD"));
  const QString visited = folder.filePath(QStringLiteral("visited.QSD"));
  const QString text = QStringLiteral("PHASEC + phased = SCRT0 ; D\r\nSTAGE2 = SCRT1");

  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(sample), 0);
  CDConditioning::GetInstance()->GetPage(1);
  ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, text));
  nav_ = CDScreenNav::GetInstance();
  // The plain file is to be one without a mark, so the screen is set visited before that first
  // save.
  nav_->SetScreenVisited(kConditioningScreen);
  ASSERT_EQ(doc_.SaveAs(plain), 0);

  Open();
  Click(Form::kRealRadioId);
  // Position 1 is phase B; C and D come after it, so both operands of the text move. Stages are
  // untouched, and STAGE2 stays out of the list.
  DeleteAt(1);  // phase B
  form_.reset();
  ASSERT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QStringLiteral("PHASEC, PHASED")});
  // The wording is kept from this session, to compare it with what the loaded file gives.
  const QString reasonText = nav_->GetNotVisitedReasonText(kConditioningScreen);
  ASSERT_EQ(doc_.SaveAs(marked), 0);
  doc_.CloseSource();

  Ui().ClearRecord();
  ASSERT_EQ(doc_.Load(marked), 0) << "the checksum is right";
  // The document was closed and loaded, so the navigator is fetched anew; this one knows the mark
  // only from the file.
  nav_ = CDScreenNav::GetInstance();
  EXPECT_FALSE(nav_->IsScreenVisited(kConditioningScreen));
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioningScreen), ConditioningStructureCheck::kMovedOperandsReason);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QStringLiteral("PHASEC, PHASED")});
  EXPECT_EQ(nav_->GetNotVisitedReasonText(kConditioningScreen), reasonText);
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);

  // Visited, the reason goes from the file; a file that never had the mark
  // saves again byte for byte.
  nav_->SetScreenVisited(kConditioningScreen);
  ASSERT_EQ(doc_.SaveAs(visited), 0);
  doc_.CloseSource();
  // Looks at the bytes of the files themselves: the mark stands with its operands at the end of a
  // line, and the file saved after the visit has no trace of it.
  EXPECT_TRUE(ReadFile(marked).contains(",93600,PHASEC, PHASED\r\n"));
  EXPECT_FALSE(ReadFile(visited).contains(",93600"));
  const QByteArray plainBytes = ReadFile(plain);
  ASSERT_EQ(doc_.Load(plain), 0);
  const QString again = folder.filePath(QStringLiteral("again.QSD"));
  ASSERT_EQ(doc_.SaveAs(again), 0);
  // Loading and saving the unmarked file must give the same bytes, which shows that the stored
  // mark adds nothing to a file without one.
  EXPECT_TRUE(ReadFile(again) == plainBytes);
  doc_.CloseSource();
}

// On the sample, with text naming phase A, stages 0 and 1 and stream 0 (and,
// in a comment, later ones): one change after another that moves none of
// them, each of phases, stages and streams, appends, insertions and
// deletions after them, leaves the screen visited and gives builds no line,
// and the saved file holds no mark. The change that moves them marks exactly
// those operands, a save and a load keep exactly that, and once the screen
// has been visited and left the mark is gone, from the saved file too.
TEST_F(StreamsStagesPhasesTest, ChangesThatMoveNothingTheTextNamesLeaveNoMarkThroughSaveAndLoad) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("Kept.QSD"));
  // The stage, phase and stream in the comment after the semicolon must not count. If they did,
  // several of the steps below would mark the screen.
  const QString text = QStringLiteral(
      "IFT PHASEA . STAGE1 THN\r\n  MINSECA = 1SCRT0\r\nEND\r\n"
      "STAGE0 + DISFT0 + CNDFLF0 = SCRT1 ; STAGE3, PHASEF and DISFT1 are not named here");
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD")), 0);
  nav_ = CDScreenNav::GetInstance();
  CDConditioning::GetInstance()->GetPage(1);
  ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, text));
  nav_->SetCurrentScreen(kConditioningScreen);
  nav_->SetCurrentScreen(Form::kFormType);
  AllVisited();
  // The form is released first because the document it shows is closed here. An ASSERT that fails
  // in the lambda leaves the lambda and not the test. The new navigator has to replace the old one
  // before a mark is read.
  const auto reload = [&] {
    form_.reset();
    ASSERT_EQ(doc_.SaveAs(path), 0);
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(path), 0);
    nav_ = CDScreenNav::GetInstance();
  };

  enum class Step { SpinUp, SpinDown, AddAt, DeleteAt };
  // The steps add up and none touches phase A, stages 0 and 1 or stream 0: phases and streams
  // change from position 1 on, stages from position 2 on. Phases go from 6 up to 9 and back to 6,
  // stages from 4 to 6 and back to 4, and one more stream remains. The early additions make sure
  // there is something to delete later.
  const struct {
    const char* what;
    int radio;
    Step step;
    int spinOrPosition;
    int answer;  // the reduction's question, or 0
  } steps[] = {
      {"a real phase appended", Form::kRealRadioId, Step::SpinUp, Form::kRealSpinId, 0},
      {"a dummy phase appended", Form::kDummyRadioId, Step::SpinUp, Form::kDummySpinId, 0},
      {"a stage appended", Form::kStagesRadioId, Step::SpinUp, Form::kStagesSpinId, 0},
      {"a stream appended", Form::kStreamsRadioId, Step::SpinUp, Form::kStreamsSpinId, 0},
      {"a stream appended again", Form::kStreamsRadioId, Step::SpinUp, Form::kStreamsSpinId, 0},
      {"a real phase added at B", Form::kRealRadioId, Step::AddAt, 1, 0},
      {"phase C deleted", Form::kRealRadioId, Step::DeleteAt, 2, 0},
      {"a stage added at 2", Form::kStagesRadioId, Step::AddAt, 2, 0},
      {"stage 3 deleted", Form::kStagesRadioId, Step::DeleteAt, 3, 0},
      {"stream 1 deleted", Form::kStreamsRadioId, Step::DeleteAt, 1, 0},
      {"a stream added at 1", Form::kStreamsRadioId, Step::AddAt, 1, 0},
      {"the last stream deleted", Form::kStreamsRadioId, Step::SpinDown, Form::kStreamsSpinId,
       kReduceStreams},
      {"the last stage deleted", Form::kStagesRadioId, Step::SpinDown, Form::kStagesSpinId, kReduceStages},
      {"the last dummy phase deleted", Form::kDummyRadioId, Step::SpinDown, Form::kDummySpinId,
       kReduceDummyPhases},
      {"the last real phase deleted", Form::kRealRadioId, Step::SpinDown, Form::kRealSpinId,
       kReduceRealPhases},
  };
  // Opens a new form for each step, so the step starts from stored data. The last argument matters
  // for a reduction alone; the other steps ask no question and pass 0.
  const auto apply = [this](int radio, Step step, int spinOrPosition, int answer) {
    Open();
    Click(radio);
    const int before = T() + S() + N();
    switch (step) {
      case Step::SpinUp: Spin(spinOrPosition)->StepUp(); break;
      case Step::SpinDown:
        Ui().AnswerNext(answer, kAnswerYes);
        Spin(spinOrPosition)->StepDown();
        break;
      case Step::AddAt: AddAt(spinOrPosition); break;
      case Step::DeleteAt: DeleteAt(spinOrPosition); break;
    }
    // Without this check a step that did nothing would look like one that rightly left no mark.
    EXPECT_EQ(std::abs(T() + S() + N() - before), 1) << "one item added or deleted";
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    apply(step.radio, step.step, step.spinOrPosition, step.answer);
    // Checked after each step and not once at the end, so the trace names the step that wrongly
    // marked the screen. AllVisited is not called between them, so a mark would also persist.
    EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
    EXPECT_EQ(ConditioningStructureCheck::BuildErrorLine(), QString());
  }
  reload();
  EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
  // The shorter search text also matches the ",93600" of a stored mark.
  EXPECT_FALSE(ReadFile(path).contains(",9360"));
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);

  // Stage 0 deleted: the stages the text names move.
  apply(Form::kStagesRadioId, Step::DeleteAt, 0, 0);
  // The operands come in the order in which the text first names them, so STAGE1 stands before
  // STAGE0. Both count: stage 0 was deleted and stage 1 became stage 0.
  const QStringList named{QStringLiteral("STAGE1, STAGE0")};
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), named);
  const QString line = ConditioningStructureCheck::BuildErrorLine();
  EXPECT_TRUE(line.contains(named.front())) << line.toStdString();
  reload();
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioningScreen), ConditioningStructureCheck::kMovedOperandsReason);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), named);
  // The build line after loading has to equal the one before saving, so nothing of the mark is
  // lost or added by the file.
  EXPECT_EQ(ConditioningStructureCheck::BuildErrorLine(), line);
  reload();
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), named) << "a second save keeps it as it is";

  // Visited and left.
  nav_->SetCurrentScreen(kConditioningScreen);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), named) << "it stands while the screen is open";
  // Opening the screen is not enough to settle the mark; it is the change to another screen that
  // does.
  nav_->SetCurrentScreen(Form::kFormType);
  EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
  EXPECT_EQ(ConditioningStructureCheck::BuildErrorLine(), QString());
  reload();
  EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
  EXPECT_FALSE(ReadFile(path).contains(",9360"));
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
  form_.reset();
  doc_.CloseSource();
}

// A change the engineer does not go through with (a picker closed or
// cancelled, a reduction answered No, an Add At on a full list) changes no
// phase or stage and leaves the conditioning screen as it was.
TEST_F(StreamsStagesPhasesTest, AChangeNotMadeLeavesTheConditioningScreenVisited) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  enum class Step { SpinDownNo, AddAt, DeleteAt };
  // The number is the picker's answer for the "at" steps and the id of the spin control for the
  // reductions. The row with 32 stages stops at the warning, before any picker, so its 0 is not
  // used.
  const struct {
    const char* what;
    int radio;
    Step step;
    int choiceOrSpin;
    int stages;
  } cases[] = {
      {"the last real phase, answered No", Form::kRealRadioId, Step::SpinDownNo, Form::kRealSpinId, 4},
      {"the last stage, answered No", Form::kStagesRadioId, Step::SpinDownNo, Form::kStagesSpinId, 4},
      {"a phase to add, picker cancelled", Form::kRealRadioId, Step::AddAt, kCancel, 4},
      {"a phase to add, nothing chosen", Form::kRealRadioId, Step::AddAt, kNone, 4},
      {"a phase to delete, picker cancelled", Form::kRealRadioId, Step::DeleteAt, kCancel, 4},
      {"a dummy phase to delete, nothing chosen", Form::kDummyRadioId, Step::DeleteAt, kNone, 4},
      {"a stage to delete, picker cancelled", Form::kStagesRadioId, Step::DeleteAt, kCancel, 4},
      {"a stage to add, nothing chosen", Form::kStagesRadioId, Step::AddAt, kNone, 4},
      {"a stage to add at on 32 stages", Form::kStagesRadioId, Step::AddAt, 0, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(1, c.stages, 4, 2);
    nav_->SetCurrentScreen(kConditioningScreen);
    nav_->SetCurrentScreen(Form::kFormType);
    const QString text = QStringLiteral("PHASEA + PHASEF = SCRT0\r\nSTAGE0 + STAGE3 = SCRT1");
    CDConditioning::GetInstance()->GetPage(1);
    ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, text));
    Open();
    AllVisited();
    Ui().ClearRecord();
    Click(c.radio);
    const int before = T() + S() + N();
    switch (c.step) {
      case Step::SpinDownNo:
        // Only a real phase and a stage are lowered in this table, so two questions are enough
        // here.
        Ui().AnswerNext(c.choiceOrSpin == Form::kRealSpinId ? kReduceRealPhases : kReduceStages, kAnswerNo);
        Spin(c.choiceOrSpin)->StepDown();
        break;
      case Step::AddAt: AddAt(c.choiceOrSpin); break;
      case Step::DeleteAt: DeleteAt(c.choiceOrSpin); break;
    }
    // The sum has to be unchanged first; only then does a screen still visited show that a change
    // not made leaves no mark.
    ASSERT_EQ(T() + S() + N(), before) << "nothing added or deleted";
    EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
  }
}

// Phases are named by their letters across the whole junction: a phase
// deleted in another stream moves the letters of the phases after it, the
// ones the text names in this stream included; one after them moves none.
TEST_F(StreamsStagesPhasesTest, APhaseDeletedInAnotherStreamMarksTheConditioningByItsLetters) {
  constexpr std::uint16_t kConditioningScreen = ConditioningStructureCheck::kConditioningScreen;
  // The text names C and D, at 2 and 3. Deleting B at 1 shifts both although B runs in the other
  // stream; deleting E at 4 comes after them and shifts neither.
  const struct {
    const char* what;
    int position;
    const char* named;
  } cases[] = {
      {"phase B of stream 0, before the named phases of stream 1", 1, "PHASEC, PHASED"},
      {"phase E of stream 1, after the last named", 4, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    NewConfiguration();
    Build(2, 4, 5);
    // Stream 0: stages 0 and 1 running A and B; stream 1: stages 2 and 3 running C to E.
    ASSERT_EQ(CDStreams::GetStream(0)->SetStages({1, 1, 0, 0}), 0);
    ASSERT_EQ(CDStreams::GetStream(1)->SetStages({0, 0, 1, 1}), 0);
    // Each pair is a stage and a phase it runs. Stage 3 runs both D and E, so E belongs to stream
    // 1 as well.
    const std::uint8_t runs[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}};
    for (const auto& [stage, phase] : runs) CDStages::GetStage(stage)->SetPhase(phase, 1);
    // The stream of a phase follows from the stages that run it; these checks make sure that B
    // really lies in another stream than the phases the text names.
    ASSERT_EQ(CDStreams::GetPhaseStream(1), 0);
    ASSERT_EQ(CDStreams::GetPhaseStream(2), 1);
    ASSERT_EQ(CDStreams::GetPhaseStream(4), 1);
    nav_->SetCurrentScreen(kConditioningScreen);
    nav_->SetCurrentScreen(Form::kFormType);
    const QString text = QStringLiteral("PHASEC . PHASED = SCRT0");
    CDConditioning::GetInstance()->GetPage(1);
    ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, text));
    Open();
    AllVisited();
    Click(Form::kRealRadioId);
    DeleteAt(c.position);
    ASSERT_EQ(N(), 4);
    EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), text);
    if (!c.named) {
      EXPECT_TRUE(nav_->IsScreenVisited(kConditioningScreen));
      continue;
    }
    EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioningScreen), QStringList{QString::fromLatin1(c.named)});
  }
}

TEST_F(StreamsStagesPhasesTest, TheParallelStageFlagFollowsTheStreamCount) {
  Build(1, 2, 1);
  Open();
  // One stream has no parallel stages. The flag goes on with the second stream and off again with
  // its removal, in the site data and on the form alike, without the user setting it.
  EXPECT_FALSE(Button(Form::kParallelStagesId)->isChecked());
  Spin(Form::kStreamsSpinId)->StepUp();
  EXPECT_EQ(site_->GetParallelStagesReqd(), 1);
  EXPECT_TRUE(Button(Form::kParallelStagesId)->isChecked());
  Ui().AnswerNext(kReduceStreams, kAnswerYes);
  Spin(Form::kStreamsSpinId)->StepDown();
  EXPECT_EQ(T(), 1);
  EXPECT_EQ(site_->GetParallelStagesReqd(), 0);
  EXPECT_FALSE(Button(Form::kParallelStagesId)->isChecked());
}

TEST_F(StreamsStagesPhasesTest, ADummyPhaseDeletedAtAPositionLeavesTheAspectDrives) {
  Build(1, 2, 3, 3);
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  ASSERT_NE(io, nullptr);
  // The number of drives before the change is the measure: a dummy phase has none, so deleting one
  // must leave it equal.
  const std::size_t drives = io->m_aspectDrives.m_drives.size();
  const CDPhase* last = CDPhases::GetPhase(5);
  Open();
  Click(Form::kDummyRadioId);
  DeleteAt(4);
  EXPECT_EQ(offered_, (std::vector<int>{3, 4, 5}));
  ASSERT_EQ(N(), 5);
  // The dummies were at 3, 4 and 5. Deleting 4 moves the last one down from 5 to 4 as the same
  // object.
  EXPECT_EQ(CDPhases::GetPhase(4), last);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 2);
  // The count of real phases must stay at 3, or a drive of a real phase would be taken for the
  // deleted dummy's.
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 3);
  EXPECT_EQ(io->m_aspectDrives.m_drives.size(), drives);

  // A real phase takes its three drives with it.
  Click(Form::kRealRadioId);
  DeleteAt(0);
  EXPECT_EQ(R(), 2);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 2);
  EXPECT_EQ(io->m_aspectDrives.m_drives.size(), drives - 3);
  EXPECT_EQ(Shown(Form::kRealPhasesId), "2");
  EXPECT_EQ(Shown(Form::kTotalPhasesId), "4");
}

// ---------------------------------------------------------------- screens to visit again

TEST_F(StreamsStagesPhasesTest, APhaseChangeMarksTheScreensOfItsConditions) {
  enum class Junction { Pelko47514WithLrt, MurvWithLastRed, VimboKX513, Murv25 };
  enum class Change {
    AppendReal,
    AppendDummy,
    AddReal,
    AddDummy,
    DeleteLastReal,
    DeleteLastDummy,
    DeleteFirst,
    DeleteLast,
    Stream,
    Stage
  };
  // A row gives the exact set expected, so a screen too many fails as well as one too few. Screen
  // 14 appears when a real phase is added or appended, not for deletions. The two Murv junctions
  // both require last red but differ in firmware issue: screen 72 is marked at issue 28 and not at
  // 25.
  const struct {
    Junction junction;
    Change change;
    std::set<int> marked;
  } cases[] = {
      {Junction::Pelko47514WithLrt, Change::AppendReal, {14, 73, 76, 79, 80}},
      {Junction::Pelko47514WithLrt, Change::AppendDummy, {}},
      {Junction::Pelko47514WithLrt, Change::AddDummy, {73, 76, 79, 80}},
      {Junction::Pelko47514WithLrt, Change::DeleteLastReal, {73, 76, 79, 80}},
      {Junction::Pelko47514WithLrt, Change::DeleteLastDummy, {73, 76, 79, 80}},
      {Junction::Pelko47514WithLrt, Change::DeleteFirst, {73, 76, 79, 80}},
      {Junction::Pelko47514WithLrt, Change::Stage, {}},
      {Junction::VimboKX513, Change::AddReal, {14}},
      {Junction::VimboKX513, Change::AddDummy, {}},
      {Junction::MurvWithLastRed, Change::AppendReal, {72}},
      {Junction::MurvWithLastRed, Change::AddReal, {72}},
      {Junction::MurvWithLastRed, Change::AddDummy, {}},
      {Junction::MurvWithLastRed, Change::DeleteLastReal, {}},
      {Junction::MurvWithLastRed, Change::DeleteFirst, {72}},
      {Junction::MurvWithLastRed, Change::DeleteLast, {}},
      {Junction::MurvWithLastRed, Change::Stream, {}},
      {Junction::Murv25, Change::AppendReal, {}},
  };
  for (const auto& c : cases) {
    form_.reset();
    NewConfiguration();
    switch (c.junction) {
      // Hardware, firmware and site options are set before the structure is built and the form
      // opened, so the form sees the whole junction from the start.
      case Junction::Pelko47514WithLrt:
        general_->SetConHardware("Pelko");
        general_->SetConType("47514 ISS 1");
        site_->SetLRTModeRequired(1);
        break;
      case Junction::MurvWithLastRed:
        general_->SetConHardware("Murv");
        general_->SetConType("KX512 ISS 28");
        site_->SetLastRedReqd(1);
        break;
      case Junction::VimboKX513:
        general_->SetConHardware("Vimbo");
        general_->SetConType("KX513 ISS 1");
        break;
      case Junction::Murv25:
        general_->SetConHardware("Murv");
        general_->SetConType("KX512 ISS 25");
        site_->SetLastRedReqd(1);
        break;
    }
    Build(1, 2, 3, 2);
    Open();
    // Building the structure and opening the form lie before this call, so they cannot add to the
    // marks counted below.
    AllVisited();
    switch (c.change) {
      case Change::AppendReal: Spin(Form::kRealSpinId)->StepUp(); break;
      case Change::AppendDummy: Spin(Form::kDummySpinId)->StepUp(); break;
      case Change::AddReal:
        Click(Form::kRealRadioId);
        // Position 1 is before the real phases B and C, so existing phases move, unlike with an
        // append.
        AddAt(1);
        break;
      case Change::AddDummy:
        Click(Form::kDummyRadioId);
        // With 3 real phases, position 3 is the first dummy; the new one goes in front of it.
        AddAt(3);
        break;
      case Change::DeleteLastReal:
        Ui().AnswerNext(kReduceRealPhases, kAnswerYes);
        Spin(Form::kRealSpinId)->StepDown();
        break;
      case Change::DeleteLastDummy:
        Ui().AnswerNext(kReduceDummyPhases, kAnswerYes);
        Spin(Form::kDummySpinId)->StepDown();
        break;
      case Change::DeleteFirst:
        Click(Form::kRealRadioId);
        DeleteAt(0);
        break;
      case Change::DeleteLast:
        Click(Form::kDummyRadioId);
        // Position 4 is the last of the 5 phases, a dummy, so no letter after it can move.
        DeleteAt(4);
        break;
      case Change::Stream: Spin(Form::kStreamsSpinId)->StepUp(); break;
      case Change::Stage: Spin(Form::kStagesSpinId)->StepUp(); break;
    }
    // Each change has to have taken place; an empty set of marks would otherwise also fit a step
    // that was refused.
    EXPECT_TRUE(form_->IsDataChanged()) << int(c.junction) << " " << int(c.change);
    EXPECT_EQ(MarkedScreens(), c.marked) << int(c.junction) << " " << int(c.change);
  }
}

// ---------------------------------------------------------------- switched signs

TEST_F(StreamsStagesPhasesTest, ASwitchedSignCountIsStoredAndBuildsTheSignDrives) {
  general_->SetConHardware("Murv");
  general_->SetConType("KX512 ISS 25");
  Build(1, 2, 2);
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  // Counted after Build, so that the difference is due to the signs and not to the drives of the
  // two phases.
  const std::size_t drives = io->m_aspectDrives.m_drives.size();
  Open();
  Spin(Form::kSignsSpinId)->StepUp();
  EXPECT_EQ(site_->GetNoSwitchedSigns(), 1);
  EXPECT_GT(io->m_aspectDrives.m_drives.size(), drives);
  // Stepping the sign count makes signs the current object, and signs have no positions, so both
  // "at" buttons go off.
  EXPECT_TRUE(Button(Form::kSignsRadioId)->isChecked());
  EXPECT_FALSE(Button(Form::kAddAtId)->isEnabled());
  EXPECT_FALSE(Button(Form::kDeleteAtId)->isEnabled());
  EXPECT_TRUE(form_->IsDataChanged());
  Spin(Form::kSignsSpinId)->StepDown();
  EXPECT_EQ(site_->GetNoSwitchedSigns(), 0);
  // Lowering the count takes away exactly the drives that raising it built. Unlike the other
  // counts it asks no question, as the check for messages shows.
  EXPECT_EQ(io->m_aspectDrives.m_drives.size(), drives);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(StreamsStagesPhasesTest, TheSwitchedSignRangeFollowsTheFirmwareAndStopsAtItsEnds) {
  const struct {
    const char* hardware;
    const char* firmware;
    int maximum;
  } cases[] = {{"Pelko", "47514 ISS 8", 32}, {"Murv", "KX512 ISS 25", 8}, {"Vimbo", "KX513 ISS 12", 8}};
  for (const auto& c : cases) {
    general_->SetConHardware(c.hardware);
    general_->SetConType(c.firmware);
    // Starting at the maximum, one step up would exceed it: 33 with the first firmware, 9 with the
    // others. The stored number and the shown one both have to stay.
    site_->SetNoSwitchedSigns(static_cast<std::uint8_t>(c.maximum));
    Open();
    Spin(Form::kSignsSpinId)->StepUp();
    EXPECT_EQ(site_->GetNoSwitchedSigns(), c.maximum) << c.firmware;
    EXPECT_EQ(Shown(Form::kSignsId), QString::number(c.maximum));
    site_->SetNoSwitchedSigns(0);
    // The data was set behind the open form, so a new form is needed to start from 0.
    Open();
    Spin(Form::kSignsSpinId)->StepDown();
    EXPECT_EQ(Shown(Form::kSignsId), "0") << c.firmware;
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

// ---------------------------------------------------------------- validation

TEST_F(StreamsStagesPhasesTest, SavingChecksTheCountsAndWritesNothing) {
  // The limits are tried from both sides where they are sums or maxima: 30 real phases with 7
  // signs (37) are refused and with 6 (36) accepted; with option SE, 9 phases are refused and 8
  // accepted, or 7 and 6 on Rask. Two streams with a single real phase are refused too.
  const struct {
    int streams, stages, real, dummy, signs;
    const char* hardware;
    const char* options;
    std::vector<int> messages;
  } cases[] = {
      {1, 1, 1, 0, 0, "Murv", "KTD", {40294}},   {0, 0, 0, 0, 0, "Murv", "KTD", {40295}},
      {1, 2, 1, 0, 0, "Murv", "KTD", {}},        {2, 4, 1, 0, 0, "Murv", "KTD", {40293}},
      {2, 4, 3, 0, 1, "Murv", "KTD P", {40630}}, {2, 4, 5, 0, 0, "Murv", "KTD P", {40604}},
      {2, 4, 2, 0, 2, "Murv", "KTD P", {}},      {1, 2, 30, 0, 7, "Pelko", "KTD", {40423}},
      {1, 2, 30, 0, 6, "Pelko", "KTD", {}},      {1, 2, 9, 0, 0, "Murv", "KTD SE", {40605}},
      {1, 2, 8, 0, 0, "Murv", "KTD SE", {}},     {1, 2, 7, 0, 0, "Rask", "KTD SE", {40605}},
      {1, 2, 6, 0, 0, "Rask", "KTD SE", {}},
  };
  for (const auto& c : cases) {
    form_.reset();
    NewConfiguration();
    general_->SetConHardware(c.hardware);
    // Pelko needs its own firmware type; the other hardware in the table shares one.
    general_->SetConType(QString(c.hardware) == "Pelko" ? "47514 ISS 8" : "KX512 ISS 25");
    general_->SetConOptions(c.options);
    Build(c.streams, c.stages, c.real, c.dummy);
    site_->SetNoSwitchedSigns(static_cast<std::uint8_t>(c.signs));
    Open();
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.messages.empty()) << c.real << " " << c.options;
    // The expected text is built as the form builds it: the heading for a valid or a refused form,
    // then each message followed by a line break.
    QString expected = LoadText(c.messages.empty() ? 40404 : 40310);
    for (int id : c.messages) {
      const QString p = "P";
      // Three of the messages take arguments, the option letter, the limits of 2 streams and 4
      // phases, or the limit for the hardware; the rest are plain texts.
      expected += id == 40604   ? StringTable::Instance().Format(id, {p, 2, 4})
                  : id == 40630 ? StringTable::Instance().Format(id, {p})
                  : id == 40605 ? StringTable::Instance().Format(id, {QString(c.hardware) == "Rask" ? 6 : 8})
                                : LoadText(id);
      expected += "\r\n";
    }
    EXPECT_EQ(form_->m_strErrorText, expected) << c.real << " " << c.options;
    // The check alone runs here. Even a valid save does not count as a change, because counts are
    // stored at the moment they are edited.
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(StreamsStagesPhasesTest, TheMessageOfThePedestrianLimitReadsInFull) {
  // Written out as a literal, since the test above formats its expectation from the same string
  // table and would not notice altered wording or swapped arguments.
  EXPECT_EQ(StringTable::Instance().Format(40604, {QString("P"), 2, 4}),
            "This is a Pedestrian Type Controller P and Can only have 2 Streams, and/or 4 Real Phases.");
}

TEST_F(StreamsStagesPhasesTest, Screenshot) {
  const QString path = ScreenshotPath("StreamsStagesPhases.png");
  // The path is empty when no folder is named; the test is then skipped before it builds anything.
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(2, 6, 5, 1);
  site_->SetNoSwitchedSigns(2);
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(560, 480);
  area_->show();
  Open();
  form_->show();
  // Pending paint and layout events are handled first, so the grabbed picture shows the finished
  // form.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace

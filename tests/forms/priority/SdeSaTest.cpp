/*
 * Tests the form that holds up to sixteen assessors, each with a name, a type and associated
 * phases, and an extra intergreen for each phase. Its parts depend on each other: the number of
 * assessors opens their rows, the phases they name open the extra intergreens, and the choice of
 * card or internal equipment decides which phases are offered and under which usage the names are
 * assigned. Most tests call Open(), fill valid rows with UseAssessors(), make one change and save.
 * They then look at CDSdeSa, the input lines and the error text. The phase picker runs without a
 * user, steered by tick_ and reporting in offered_.
 */
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <functional>
#include <vector>

#include "datamodel/SdeSa.h"
#include "forms/dialogs/SelectPhases.h"
#include "forms/priority/PriorityTestSupport.h"
#include "forms/priority/SdeSa.h"
#include "forms/timing/RecordedSignalNames.h"

namespace {

using T = CVSdeSa;

class SdeSaTest : public PriorityFormTest<T> {
 public:
  void SetUp() override {
    PriorityFormTest<T>::SetUp();
    site_->SetSdeSaReqd(1);
    // Twenty phases are A to T, four more than the sixteen the card takes, so the two equipment
    // choices offer different lists.
    MakePhases(20);
    // Runs in place of the modal picker: it notes which phases are enabled, ticks those in tick_
    // and presses OK.
    T::SetPickerRunner([this](PickerDialog& picker) {
      picker.show();
      offered_.clear();
      for (int i = 0; i < picker.Count(); ++i)
        if (picker.Button(i)->isEnabled()) offered_.push_back(i);
      // Only adds ticks. Phases the field already names stay ticked, so a second run extends the
      // list instead of replacing it.
      for (int phase : tick_) picker.Button(phase)->setChecked(true);
      picker.OnOK();
      // OnOK() can refuse the selection, so the picker's own result is returned and not a fixed
      // acceptance.
      return picker.result();
    });
  }
  void TearDown() override {
    // The runner captures this fixture, so it must be gone before the fixture is.
    T::SetPickerRunner({});
    PriorityFormTest<T>::TearDown();
  }
  static CDSdeSa& Data() { return *CDSdeSa::GetInstance(); }
  QLineEdit& Count() { return Box(T::kCountId); }
  QLineEdit& Name(int a) { return Box(T::NameId(a)); }
  QLineEdit& Type(int a) { return Box(T::TypeId(a)); }
  QLineEdit& Phases(int a) { return Box(T::AssociatedPhasesId(a)); }
  QLineEdit& Extra(int p) { return Box(T::ExtraIntergreenId(p)); }
  QAbstractButton& Curtailed(int p) { return Button(T::CurtailedBoxId(p)); }
  // Assessors 0 to n - 1 in use, each with a name and an associated phase.
  void UseAssessors(int n) {
    // The count comes first, because it opens the rows that are filled next.
    Count().setText(QString::number(n));
    for (int a = 0; a < n; ++a) {
      Name(a).setText(QStringLiteral("S%1").arg(a));
      // Assessor 0 gets phase A, assessor 1 phase B and so on. This overwrites tick_, so a test
      // that wants other phases sets it after this call.
      tick_ = {a};
      form_->SelectAssociatedPhases(a);
    }
  }
  static QString Msg(int id, std::initializer_list<FormatArg> args) { return FormatText(LoadText(id), args); }
  // Counts instead of searching for one, so a name that sits on two lines is noticed as well.
  static int LinesNamed(const QString& name) {
    int count = 0;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (const CDInOut* line = Io().GetIOLine(n); line && line->GetName() == name) ++count;
    return count;
  }

  // Phase indexes from 0 that the next run of the picker ticks.
  std::vector<int> tick_;
  // Phase indexes that were enabled in the last run; it stays empty if the picker did not open
  // after a clear().
  std::vector<int> offered_;
};

TEST_F(SdeSaTest, TheNumberOfAssessorsEnablesTheirRowsAndStopsAtSixteen) {
  Open();
  EXPECT_EQ(form_->TemplateId(), 185);
  // All cases run on the same form, one after the other. An empty text and 17 are both turned into
  // 16 as soon as they are entered, without a save.
  const struct {
    const char* typed;
    const char* shown;
    int rows;
  } cases[] = {{"", "16", 16}, {"17", "16", 16}, {"3", "3", 3}, {"0", "0", 0}};
  for (const auto& c : cases) {
    Count().setText(c.typed);
    EXPECT_EQ(Count().text(), c.shown) << c.typed;
    for (int a = 0; a < T::kAssessors; ++a) {
      EXPECT_EQ(Name(a).isEnabled(), a < c.rows) << c.typed << " " << a;
      EXPECT_EQ(Type(a).isEnabled(), a < c.rows) << c.typed << " " << a;
      EXPECT_EQ(Phases(a).isEnabled(), a < c.rows) << c.typed << " " << a;
    }
  }
  // No assessor names a phase yet, so no extra intergreen may be open.
  for (int p = 0; p < T::kPhases; ++p) EXPECT_FALSE(Extra(p).isEnabled()) << p;
}

TEST_F(SdeSaTest, FewerAssessorsEmptyTheLastNameAndStoringFreesItsLine) {
  Open();
  UseAssessors(3);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The line bears the assessor's name with an a behind it: S2 is stored for the assessor, S2a on
  // the line.
  EXPECT_EQ(LinesNamed("S2a"), 1);
  EXPECT_EQ(Data().GetAssessorInputName(2), "S2");
  Open();
  // Rows 0 and 1 remain, and row 2 loses its name at once; its line is freed only by the save
  // below.
  Count().setText("2");
  EXPECT_EQ(Name(2).text(), "");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("S2a"), 0);
  EXPECT_EQ(Data().GetAssessorInputName(2), "");
  EXPECT_EQ(Data().GetNumberOfAssessors(), 2);
}

TEST_F(SdeSaTest, SpeedAssessmentMakesEveryTypeFourAndBackToSdeEveryFourBecomesOne) {
  Open();
  Type(1).setText("2");
  Type(2).setText("3");
  // Overwrites all sixteen types, including the 2 and 3 just typed and the rows not in use.
  Button(T::kSaId).click();
  for (int a = 0; a < T::kAssessors; ++a) EXPECT_EQ(Type(a).text(), "4") << a;
  // Typed again so that the way back meets both kinds: 2 and 3 have to stay, while the remaining
  // 4s become 1.
  Type(1).setText("2");
  Type(2).setText("3");
  Button(T::kSdeId).click();
  EXPECT_EQ(Type(0).text(), "1");
  EXPECT_EQ(Type(1).text(), "2");
  EXPECT_EQ(Type(2).text(), "3");
  EXPECT_EQ(Type(15).text(), "1");
}

// Each case starts from two valid assessors, so the lines expected are caused by its own edit
// alone. The whole text is compared, which fixes the order of the lines too.
TEST_F(SdeSaTest, EachCheckAddsItsLineInItsOrder) {
  struct Case {
    const char* what;
    std::function<void(SdeSaTest&)> type;
    QStringList lines;  // empty: valid
  };
  const Case cases[] = {
      {"two assessors in use", [](auto&) {}, {}},
      {"type 4 with SDE on an assessor not in use",
       [](auto& t) { t.Type(9).setText("4"); },
       {Msg(40417, {9})}},
      {"type 3 with SA",
       [](auto& t) {
         // The button comes before the typing, since choosing SA sets each type to 4 and would
         // wipe out the 3.
         t.Button(T::kSaId).click();
         t.Type(1).setText("3");
       },
       {Msg(40417, {1})}},
      {"an empty name in use", [](auto& t) { t.Name(1).clear(); }, {Msg(40420, {1})}},
      {"a reference to SCR16", [](auto& t) { t.Name(1).setText("*SCR16"); }, {Msg(40420, {1})}},
      {"a reference to SCR3", [](auto& t) { t.Name(1).setText("*SCR3"); }, {}},
      {"a comma in a name", [](auto& t) { t.Name(1).setText("A,B"); }, {Msg(40420, {1})}},
      {"no associated phase", [](auto& t) { t.Phases(0).clear(); }, {Msg(40533, {0})}},
      {"D1 twice",
       [](auto& t) {
         // Each of the two assessors reports the other, so one clash gives two lines, first for
         // assessor 0 and then for assessor 1.
         t.Name(0).setText("D1");
         t.Name(1).setText("D1");
       },
       {Msg(40553, {0, 1}), Msg(40553, {1, 0})}},
      {"an extra intergreen of 51 on A", [](auto& t) { t.Extra(0).setText("51"); }, {Msg(40419, {"A"})}},
      {"a blank extra intergreen on Q", [](auto& t) { t.Extra(16).clear(); }, {Msg(40419, {"Q"})}},
      {"50 on F2", [](auto& t) { t.Extra(31).setText("50"); }, {}},
  };
  for (const auto& c : cases) {
    // Sets the stored times back to zeros, so that a case does not begin with times an earlier one
    // saved. Phase labels go on after Z with A2, so index 31 is F2, as 26 is A2.
    Data().m_extraIntergreenTimes.assign(16, 0);
    Open();
    UseAssessors(2);
    c.type(*this);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.lines.isEmpty()) << c.what;
    if (c.lines.isEmpty()) continue;
    QString expected = LoadText(40310);
    for (const QString& line : c.lines) expected += line + "\r\n";
    EXPECT_EQ(Errors(), expected) << c.what;
  }
}

// What a file holds in a row nobody can change here (an assessor not in
// use, the extra intergreen of a phase no assessor in use names) is shown
// as the screen would store it: a type the chosen equipment takes, an extra
// intergreen within its range. Leaving the screen stores that, and no
// refusal names a box the engineer cannot mend; the rows open to the
// engineer are checked as ever.
TEST_F(SdeSaTest, ARowNobodyCanChangeShowsWhatTheScreenStoresAndIsNeverRefused) {
  const struct {
    const char* what;
    bool sa;
    int unusedType;
    int shownType;
  } cases[] = {{"SDE, type 0", false, 0, 1},
               {"SDE, type 4", false, 4, 1},
               {"SDE, type 2 kept", false, 2, 2},
               {"SA, type 1", true, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Data().m_extraIntergreenTimes.assign(16, 0);
    // The stored types must suit the equipment from the start: 4 for SA, 1 for SDE.
    Data().m_assessorTypes.assign(T::kAssessors, c.sa ? 4 : 1);
    Open();
    UseAssessors(2);  // phases A and B
    if (c.sa) Button(T::kSaId).click();
    // Gives a valid stored state with assessors 0 and 1 in use; the values that follow are then
    // the only odd ones.
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    // Written straight into the data after the save, because the form would not store such values,
    // and before Open(), which reads them.
    Data().m_assessorTypes[9] = std::uint8_t(c.unusedType);
    Data().m_extraIntergreenTimes[0] = 60;  // A: open to the engineer
    Data().m_extraIntergreenTimes[2] = 60;  // C: no assessor in use names it
    Data().m_extraIntergreenTimes[3] = 7;
    Open();
    EXPECT_FALSE(Type(9).isEnabled());
    EXPECT_EQ(Type(9).text(), QString::number(c.shownType));
    EXPECT_FALSE(Extra(2).isEnabled());
    EXPECT_EQ(Extra(2).text(), "0");
    // A closed box is not simply set to 0: 7 lies within 0 to 50 and is kept, while the 60 of
    // phase C is replaced.
    EXPECT_EQ(Extra(3).text(), "7");
    EXPECT_EQ(Extra(0).text(), "60");
    EXPECT_FALSE(form_->SaveFrmData());
    // Only A is listed. Its box is open, so the 60 is shown unchanged and left to the engineer to
    // correct.
    EXPECT_EQ(Errors(), Lines({Msg(40419, {"A"})}));
    Extra(0).setText("50");
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    EXPECT_EQ(Data().m_assessorTypes[9], c.shownType);
    EXPECT_EQ(Data().m_extraIntergreenTimes[2], 0);
    EXPECT_EQ(Data().m_extraIntergreenTimes[3], 7);
  }
}

TEST_F(SdeSaTest, ThePickerTakesFourPhasesAtMostAndOffersAToPWithTheCard) {
  // Chooses the card, which takes phases A to P only.
  Data().SetInternalSDE(0);
  Open();
  Count().setText("1");
  // One phase too many: the picker shows its message and the field stays empty.
  tick_ = {0, 1, 2, 3, 4};
  // Clears earlier messages, so that 40416 can only come from the call below.
  Ui().ClearRecord();
  form_->SelectAssociatedPhases(0);
  EXPECT_TRUE(Ui().WasShown(40416));
  EXPECT_EQ(Phases(0).text(), "");
  // Twenty phases exist, but only indexes 0 to 15 are enabled.
  EXPECT_EQ(offered_.size(), 16u);
  EXPECT_EQ(offered_.back(), 15);
  tick_ = {0, 15};
  form_->SelectAssociatedPhases(0);
  EXPECT_EQ(Phases(0).text(), "A,P");
  EXPECT_TRUE(Extra(15).isEnabled());
  EXPECT_FALSE(Extra(1).isEnabled());

  Button(T::kInternalId).click();
  // Only R is added here; A and P are still ticked from the field, which gives A,P,R. All twenty
  // phases are now offered.
  tick_ = {17};
  form_->SelectAssociatedPhases(0);
  EXPECT_EQ(offered_.size(), 20u);
  EXPECT_EQ(Phases(0).text(), "A,P,R");
}

TEST_F(SdeSaTest, SwitchingToTheCardDropsTheLaterPhasesAndTheirExtraIntergreens) {
  Data().SetInternalSDE(1);
  Open();
  UseAssessors(1);
  // UseAssessors() has already given the assessor phase A, so this makes it A,R.
  tick_ = {17};
  form_->SelectAssociatedPhases(0);
  EXPECT_EQ(Phases(0).text(), "A,R");
  Extra(17).setText("9");
  Curtailed(17).setChecked(true);
  Extra(0).setText("7");
  // R is index 17 and beyond the card's last phase, so it goes, together with its 9 and its
  // curtailed tick. A is within the range and keeps its 7.
  Button(T::kCardId).click();
  EXPECT_EQ(Phases(0).text(), "A");
  EXPECT_EQ(Extra(17).text(), "0");
  EXPECT_FALSE(Curtailed(17).isChecked());
  EXPECT_FALSE(Extra(17).isEnabled());
  EXPECT_EQ(Extra(0).text(), "7");
  {
    // The block limits the recording to this one save.
    RecordedSignalNames recorded;
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    ASSERT_EQ(recorded.Changes().size(), 1u);
    // The old name is empty because S0 was never stored before; the usage is that of the card, the
    // choice made last.
    EXPECT_EQ(recorded.Changes()[0], (SignalNameCall{"", "S0", T::kCardUsage, 0, 'I', false, false}));
  }
  EXPECT_EQ(Data().GetInternalSDE(), 0);
  // Bit 0 stands for phase A. R would have been bit 17.
  EXPECT_EQ(Data().m_associatedPhasesMasks[0], 1u);
  EXPECT_EQ(Data().m_extraIntergreenTimes[0], 7);
}

TEST_F(SdeSaTest, ControllersWithoutTheCardChooseInternalEquipment) {
  const struct {
    const char* hardware;
    const char* firmware;
    bool cardOffered;
    bool internalOffered;
  } cases[] = {
      {"Murv", "KX513 ISS 1", true, true},   {"Rask", "KX513 ISS 1", false, true},
      {"Kelmo", "KX513 ISS 1", false, true}, {"Kelmo ELV", "KX513 ISS 1", false, true},
      {"Pelko", "KX513 ISS 1", false, true}, {"Murv", "KX512 ISS 4", true, false},
  };
  for (const auto& c : cases) {
    general_->SetConHardware(c.hardware);
    general_->SetConType(c.firmware);
    // The card is stored before each case, so a form that opens with internal equipment has
    // changed the choice itself.
    Data().SetInternalSDE(0);
    Open();
    EXPECT_EQ(Button(T::kCardId).isEnabled(), c.cardOffered) << c.hardware << c.firmware;
    EXPECT_EQ(Button(T::kInternalId).isEnabled(), c.internalOffered) << c.hardware << c.firmware;
    EXPECT_EQ(Button(T::kInternalId).isChecked(), !c.cardOffered) << c.hardware << c.firmware;
  }
  general_->SetConHardware("Murv");
  general_->SetConType("KX512 ISS 4");
  // The reverse case: internal equipment is stored on firmware that does not offer it. The form
  // keeps that choice and refuses the save with 40574.
  Data().SetInternalSDE(1);
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({LoadText(40574)}));
}

TEST_F(SdeSaTest, AChangedChoiceIsStoredAndTheNamesUseTheLinesOfTheNewChoice) {
  Data().SetInternalSDE(0);
  Open();
  UseAssessors(1);
  // Stores S0 under the card first, so that the later change has an old name to replace.
  ASSERT_TRUE(form_->SaveFrmData());
  Open();
  Button(T::kInternalId).click();
  RecordedSignalNames recorded;
  Name(0).setText("S9");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Data().GetInternalSDE(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
  ASSERT_EQ(recorded.Changes().size(), 1u);
  // One call carries both the old and the new name, and it already has the internal usage although
  // S0 was stored under the card.
  EXPECT_EQ(recorded.Changes()[0], (SignalNameCall{"S0", "S9", T::kInternalUsage, 0, 'I', false, false}));
}

TEST_F(SdeSaTest, OpeningWithoutSpeedDataCreatesItAndEverySaveStoresTheChoice) {
  // Removes the speed data, so the object found after Open() must have been created by the form.
  CDSdeSa::DeleteInstance();
  Open();
  ASSERT_NE(CDSdeSa::GetPointer(), nullptr);
  Data().m_internalSDE = 1;  // changed behind the screen: the screen's choice is stored again
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Data().GetInternalSDE(), 0);
  // A second save on the same form must write the choice too, even though the form itself saw no
  // change.
  Data().m_internalSDE = 1;
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Data().GetInternalSDE(), 0);
}

TEST_F(SdeSaTest, ANameWithoutALineIsNotStoredTheOtherValuesAre) {
  Open();
  // Fills the lines before S0 exists anywhere, so the name has no line to take.
  FillEveryInput();
  UseAssessors(1);
  Extra(0).setText("12");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("S0"));
  EXPECT_EQ(Data().GetAssessorInputName(0), "");
  // The name is the only loss: the extra intergreen and the mask of phase A are stored although
  // the save reports failure.
  EXPECT_EQ(Data().m_extraIntergreenTimes[0], 12);
  EXPECT_EQ(Data().m_associatedPhasesMasks[0], 1u);
}

TEST_F(SdeSaTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  site_->SetSdeSaReqd(0);
  Open();
  UseAssessors(1);
  // Messages from opening and filling are dropped, so the warning checked below comes from the
  // save.
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41804));
  EXPECT_EQ(Data().GetNumberOfAssessors(), 0);
  EXPECT_EQ(LinesNamed("S0a"), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(SdeSaTest, AnUnchangedSaveChangesNothingAndUndoRestores) {
  Open();
  UseAssessors(2);
  ASSERT_TRUE(form_->SaveFrmData());
  // Saving had set the change flag, so an unchanged save is judged on a new form.
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Name(1).setText("X1");
  form_->Undo();
  EXPECT_EQ(Name(1).text(), "S1");
}

TEST_F(SdeSaTest, ThePickerOpensOnAClickOrTabIntoTheFieldNotWhenTheFocusComesBack) {
  Open();
  Count().setText("1");
  tick_ = {2};
  const struct {
    Qt::FocusReason reason;
    bool opens;
  } cases[] = {{Qt::MouseFocusReason, true},
               {Qt::TabFocusReason, true},
               {Qt::BacktabFocusReason, true},
               {Qt::ActiveWindowFocusReason, false},
               {Qt::OtherFocusReason, false}};
  for (const auto& c : cases) {
    // Both are emptied before each event, so a text of C or a filled offered_ can only come from
    // this event.
    Phases(0).clear();
    offered_.clear();
    // Sent by hand, because the reason for the focus change is what decides and real focus would
    // not allow it to be chosen freely.
    QFocusEvent focus(QEvent::FocusIn, c.reason);
    QApplication::sendEvent(&Phases(0), &focus);
    EXPECT_EQ(Phases(0).text(), c.opens ? "C" : "") << c.reason;
    EXPECT_EQ(!offered_.empty(), c.opens) << c.reason;
  }
  Count().setText("0");  // a greyed field opens nothing
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  offered_.clear();
  QApplication::sendEvent(&Phases(0), &focus);
  EXPECT_TRUE(offered_.empty());
}

TEST_F(SdeSaTest, Screenshot) {
  Open();
  // Three complete rows next to thirteen closed ones show both states in the picture.
  UseAssessors(3);
  SaveScreenshot("sde_sa", 1000, 700);
}

}  // namespace

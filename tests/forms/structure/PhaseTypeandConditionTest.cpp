/*
 * Drives the phase type and condition form through its controls and checks what reaches the
 * phases, the site and the message text. The usual path is to build phases, pick a controller
 * model, open the form, edit controls by id and call SaveFrmData, then compare the errors or the
 * stored data. Opening loads the stored values into the controls, so data has to be in place
 * before Open. Phases, stages, streams, lamp sequences and the allocation configuration are shared
 * static state, which is why table-driven tests delete and rebuild what an earlier case may have
 * stored.
 */
#include "forms/structure/PhaseTypeandCondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <set>

#include "datamodel/LampSequence.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/LslsAllocator.h"
#include "facilities/LslsConfig.h"
#include "forms/structure/PhasePagedFormTest.h"
#include "forms/timing/PrintCurrentScreen.h"

namespace {

using Form = CVPhaseTypeandCondition;

// Lamp sequence slots of the UK defaults from KX512 issue 6.
constexpr int kTraffic = 0;
// These slots serve both as the type number a phase stores and as the index in the form's type
// list, so one constant is used for setting a list and for checking GetTypeNo.
constexpr int kPedestrian = 1;
constexpr int kPelicanVehicle = 4;
constexpr int kPelicanPedestrian = 5;

class PhaseTypeandConditionTest : public PhasePagedFormTest<Form> {
 protected:
  // Each test starts on a plain Vimbo, which hides the drive count boxes. Tests about the counts
  // switch to an ELV model before they open the form.
  void SetUp() override {
    PhasePagedFormTest<Form>::SetUp();
    Model("Vimbo", "KX512 ISS 6");
    // A failed assertion leaves SetUp here, before GetSequence(0) is dereferenced.
    ASSERT_NE(CDLampSequence::New(), nullptr);
    CDLampSequence::GetSequence(0)->SetUKDefaults(false);
  }
  // The allocation configuration and the lamp sequences are static, so without these deletions
  // they would carry over into the next test.
  void TearDown() override {
    PhasePagedFormTest<Form>::TearDown();
    CDLslsConfig::DeleteInstance();
    CDLampSequence::DeleteAll();
  }
  // A refused name marks the test as failed but returns only from this helper; the calling test
  // body runs on.
  void Model(const char* hardware, const char* firmware) {
    ASSERT_TRUE(general_->SetConHardware(QString::fromLatin1(hardware)));
    ASSERT_TRUE(general_->SetConType(QString::fromLatin1(firmware)));
  }
  // Dereferences without a check, so MakePhases must already have created phase n.
  static CDPhase& Phase(int n) { return *CDPhases::GetPhase(n); }
  // The cast gives null when the control is of another class, and callers dereference the result
  // directly. The id must therefore belong to a list.
  QComboBox* List(int id) const { return qobject_cast<QComboBox*>(form_->Control(id)); }
  QCheckBox* Check(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  // The row is a position on the page shown, not a phase number: on the second page row 0 is phase
  // Q. The typed counts reach the phase only when the form is saved.
  void Counts(int row, int red, int amber, int green) {
    Type(Form::RedId(row), QString::number(red));
    Type(Form::AmberId(row), QString::number(amber));
    Type(Form::GreenId(row), QString::number(green));
  }
  // Stores drive counts and types in every phase so the form opens on known values.
  static void StoreCounts(int phase, int red, int amber, int green) {
    // Counts are narrowed to a byte, and 255 is what a new phase holds for not set, so real counts
    // have to stay below that.
    Phase(phase).SetRedDriveLines(static_cast<std::uint8_t>(red));
    Phase(phase).SetAmberDriveLines(static_cast<std::uint8_t>(amber));
    Phase(phase).SetGreenDriveLines(static_cast<std::uint8_t>(green));
  }
  // One stream whose only stage runs every phase.
  static void OneStreamRunningPhases(int phases, bool standAlone) {
    ASSERT_TRUE(StructureChanger::AppendStream());
    ASSERT_TRUE(StructureChanger::AppendStage());
    MakePhases(phases);
    for (int p = 0; p < phases; ++p) CDStages::GetStage(0)->SetPhase(static_cast<std::uint8_t>(p), 1);
    // One entry per stage: the single 1 puts stage 0 in the stream.
    CDStreams::GetStream(0)->SetStages({1});
    CDStreams::GetStream(0)->SetStandalonePedestrian(standAlone ? 1 : 0);
  }
};

TEST_F(PhaseTypeandConditionTest, EveryControlOfTheTemplateHasItsOwnId) {
  MakePhases(1);
  Open();
  std::set<int> ids;
  for (int row = 0; row < Form::kRows; ++row)
    ids.insert({Form::RowLabelId(row), Form::TitleId(row), Form::TypeId(row), Form::AppearanceId(row),
                Form::TerminationId(row), Form::AssociatedPhaseId(row), Form::RedId(row), Form::AmberId(row),
                Form::GreenId(row), Form::FailFlashId(row)});
  // 16 rows of 10 controls make 160 ids; two controls sharing an id would leave the set smaller.
  EXPECT_EQ(ids.size(), 160u);
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  // These literals pin the numbering itself, since ids that were all shifted could still be
  // distinct.
  EXPECT_EQ(Form::RowLabelId(15), 1861);
  EXPECT_EQ(Form::TitleId(2), 1601);
  EXPECT_EQ(Form::AssociatedPhaseId(15), 1567);
}

TEST_F(PhaseTypeandConditionTest, ShowsTheStoredValuesAndTheListsContents) {
  MakePhases(3);
  ASSERT_TRUE(Phase(1).SetTypeDesc(QStringLiteral("North crossing")));
  Phase(1).SetTypeNo(kPedestrian);
  Phase(1).SetTermination(2);
  Phase(1).SetAssociatedPhase(0, 1);
  Phase(2).SetAppearance(3);
  for (int phase = 0; phase < 3; ++phase) StoreCounts(phase, 1, 1, 1);
  Open();
  EXPECT_EQ(Box(Form::TitleId(1))->text(), "North crossing");
  EXPECT_TRUE(List(Form::TypeId(1))->currentText().startsWith("1 - "));
  EXPECT_EQ(List(Form::TypeId(1))->count(), 8);
  EXPECT_EQ(List(Form::TerminationId(1))->currentText(), LoadText(40548));
  // The phase number stored is 0, shown as the letter A; in the list it comes after the blank
  // entry.
  EXPECT_EQ(List(Form::AssociatedPhaseId(1))->currentText(), "A");
  EXPECT_EQ(List(Form::AssociatedPhaseId(1))->count(), 4) << "the blank entry and A to C";
  EXPECT_EQ(Box(Form::AppearanceId(2))->text(), "3");
  EXPECT_EQ(Box(Form::RowLabelId(2))->text(), "C");
  EXPECT_FALSE(form_->Control(Form::TitleId(3))->isEnabled());
  EXPECT_EQ(Box(Form::RowLabelId(3))->text(), "D") << "rows past the phase count keep their letters";
  // Storing controls nobody edited must leave the data equal to what it was, so the change flag
  // stays clear.
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseTypeandConditionTest, TheTypeChecksNameThePhase) {
  MakePhases(3);
  struct Case {
    int row;
    const char* appearance;
    int termination;
    int associated;  // list index, 0 blank
    QString error;   // empty: stored
  };
  // A blank appearance and a 4 are refused with just the phase letter. With appearance 3, a
  // termination of 1 or 2 and no associated phase, the message carries the termination number as
  // well.
  const Case cases[] = {
      {0, "", 0, 0, Line(40083, {QStringLiteral("A")})},
      {1, "4", 0, 0, Line(40083, {QStringLiteral("B")})},
      {2, "3", 1, 0, Line(40085, {1, QStringLiteral("C")})},
      {2, "3", 2, 0, Line(40085, {2, QStringLiteral("C")})},
      {2, "2", 0, 0, QString()},
      {2, "2", 1, 1, QString()},
  };
  // The phases live on from case to case, but Open goes back to the stored values. That is why the
  // blank typed for A in the first case no longer shows up in the error of the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Open();
    Type(Form::AppearanceId(c.row), QString::fromLatin1(c.appearance));
    List(Form::TerminationId(c.row))->setCurrentIndex(c.termination);
    List(Form::AssociatedPhaseId(c.row))->setCurrentIndex(c.associated);
    EXPECT_EQ(form_->SaveFrmData(), c.error.isEmpty());
    if (!c.error.isEmpty()) {
      // The whole text is compared, so a line about any phase other than the edited one would fail
      // the case.
      EXPECT_EQ(Errors(), LoadText(40310) + c.error);
      continue;
    }
    EXPECT_EQ(Phase(c.row).GetTermination(), c.termination);
    // Index 0 is the blank entry and is stored as 255. Other entries store one less than their
    // index, so index 1 stores 0, which is phase A.
    EXPECT_EQ(Phase(c.row).GetAssociatedPhase(), c.associated == 0 ? 255 : c.associated - 1);
  }
}

TEST_F(PhaseTypeandConditionTest, ATitleThePhaseCannotHoldIsRefusedNamingThePhase) {
  MakePhases(2);
  Open();
  Type(Form::TitleId(1), QStringLiteral("West **EOO"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(92390, {QStringLiteral("B")}));
  // The title was empty before the edit, so this proves the refused text was not stored.
  EXPECT_EQ(Phase(1).GetTypeDesc(), "");
}

// One controller set-up with the values entered for two phases. The first three numbers of a and b
// are typed as counts, while the fourth is an index in the fail flash list.
struct TotalCase {
  const char* hardware;
  bool failToFlash;
  int signs;
  // Red, amber, green and fail flash of phases A and B.
  int a[4];
  int b[4];
  QString error;  // empty: stored
};

TEST_F(PhaseTypeandConditionTest, DriveTotalsAgainstTheControllersCapacity) {
  // Kelmo: 29+1+1 is 31, and 2 signs make 33, over 32; with 28 reds the sum is exactly 32 and
  // passes. Vimbo ELV: 32 for A and 132 for B make 164; leaving out A's 30 flashing reds gives
  // 134, within 160, whereas index 2 on B takes off only one and 163 is refused. In the next case
  // the flashing reds themselves are too many, 20+13 being 33.
  const TotalCase cases[] = {
      {"Kelmo ELV",
       false,
       2,
       {29, 1, 1, 0},
       {0, 0, 0, 0},
       "Too many drive lines configured, 31 for phases plus 2 for switched signs configured. Limit is 32 "
       "drives."},
      {"Kelmo ELV", false, 2, {28, 1, 1, 0}, {0, 0, 0, 0}, QString()},
      // The reds that flash on a fail do not count against the five cards of a Vimbo ELV.
      {"Vimbo ELV", true, 0, {30, 1, 1, 1}, {130, 1, 1, 0}, QString()},
      {"Vimbo ELV", true, 0, {30, 1, 1, 0}, {130, 1, 1, 2}, FormatText(LoadText(40236), {163, 0, 160})},
      {"Vimbo ELV", true, 0, {20, 1, 1, 1}, {13, 1, 1, 1}, FormatText(LoadText(41964), {33})},
      {"Pelko ELV", true, 0, {1, 1, 1, 0}, {1, 1, 1, 0}, LoadText(42030)},
      {"Vimbo", true, 0, {1, 1, 1, 0}, {1, 1, 1, 0}, QString()},
  };
  for (const TotalCase& c : cases) {
    SCOPED_TRACE(std::string(c.hardware) + " " + c.error.toStdString());
    // Accepted cases store their counts, and the plain Vimbo case expects phases whose counts are
    // still not set, so every case gets new ones.
    CDPhases::DeleteAll();
    MakePhases(2);
    // The model decides whether the count boxes are shown, so it is set before the form opens.
    Model(c.hardware, "KX512 ISS 6");
    site_->SetFailToFlashReqd(c.failToFlash ? 1 : 0);
    site_->SetNoSwitchedSigns(static_cast<std::uint8_t>(c.signs));
    Open();
    Counts(0, c.a[0], c.a[1], c.a[2]);
    Counts(1, c.b[0], c.b[1], c.b[2]);
    List(Form::FailFlashId(0))->setCurrentIndex(c.a[3]);
    List(Form::FailFlashId(1))->setCurrentIndex(c.b[3]);
    const bool stored = form_->SaveFrmData();
    EXPECT_EQ(stored, c.error.isEmpty()) << Errors().toStdString();
    if (!c.error.isEmpty()) {
      // Looks only for the expected sentence, so the heading and other lines in the text do not
      // matter.
      EXPECT_TRUE(Errors().contains(c.error)) << Errors().toStdString();
    } else if (QString::fromLatin1(c.hardware).contains(QLatin1String("ELV"))) {
      EXPECT_EQ(Phase(0).GetRedDriveLines(), c.a[0]);
      EXPECT_EQ(Phase(1).GetGreenDriveLines(), c.b[2]);
    } else {
      // The boxes are hidden: the phases keep what they held.
      EXPECT_EQ(Phase(0).GetRedDriveLines(), CDPhase::kDriveCountNotSet);
      EXPECT_EQ(Phase(1).GetGreenDriveLines(), CDPhase::kDriveCountNotSet);
    }
  }
}

TEST_F(PhaseTypeandConditionTest, ABlankOrHugeCountNeverPassesTheTotals) {
  MakePhases(2);
  Model("Kelmo ELV", "KX512 ISS 6");
  Open();
  Type(Form::RedId(0), "");
  EXPECT_FALSE(form_->SaveFrmData());
  // The blank box is reported for its phase before any total comes into play, and the phase keeps
  // its not-set value.
  EXPECT_EQ(Errors(), LoadText(40310) + Line(92391, {QStringLiteral("A")}));
  EXPECT_EQ(Phase(0).GetRedDriveLines(), 255) << "nothing stored";
  // Two counts whose sum wraps a 32-bit total round to 0; the message shows the most it can.
  Counts(0, 2147483646, 1, 1);
  // Each phase adds up to 2147483646+1+1, which is 2 to the power 31. Both together make 2 to the
  // power 32, which is 0 in 32 bits and would pass a limit of 32 drives. The message stops at
  // 2147483647, the largest signed 32-bit value.
  Counts(1, 2147483646, 1, 1);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains("Too many drive lines configured, 2147483647 for phases plus 0"))
      << Errors().toStdString();
}

TEST_F(PhaseTypeandConditionTest, CountsStoredAsNotSetShowOneAndStoreOne) {
  MakePhases(2);
  ASSERT_EQ(Phase(0).GetRedDriveLines(), 255);
  Model("Vimbo ELV", "KX512 ISS 6");
  Open();
  // The 255 of a new phase is a marker and must not appear as a count. Since the box shows 1
  // instead, saving the untouched form turns the stored 255 into 1.
  EXPECT_EQ(Box(Form::RedId(0))->text(), "1");
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Phase(0).GetRedDriveLines(), 1);
  EXPECT_EQ(Phase(1).GetGreenDriveLines(), 1);
}

TEST_F(PhaseTypeandConditionTest, DummyRowsShowAndStoreNoDrivesAndKeepTheirFailFlash) {
  MakePhases(2);
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // Values the form does not show for a dummy: saving must replace the 3s with 0, yet leave the
  // fail flash of 2 alone.
  StoreCounts(2, 3, 3, 3);
  Phase(2).SetFailFlash(2);
  Model("Vimbo ELV", "KX512 ISS 6");
  site_->SetFailToFlashReqd(1);
  Phase(0).SetFailFlash(1);
  Open();
  EXPECT_EQ(Box(Form::RedId(2))->text(), "0");
  EXPECT_FALSE(Box(Form::RedId(2))->isEnabled());
  EXPECT_FALSE(List(Form::FailFlashId(2))->isEnabled());
  // Index -1 is Qt's value for no selection. A save that read this list would lose the stored 2,
  // so the dummy's fail flash has to be left out of storing.
  EXPECT_EQ(List(Form::FailFlashId(2))->currentIndex(), -1);
  EXPECT_TRUE(List(Form::TypeId(2))->isEnabled());
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Phase(2).GetRedDriveLines(), 0);
  EXPECT_EQ(Phase(2).GetFailFlash(), 2);
}

TEST_F(PhaseTypeandConditionTest, StandAloneStreamsMustPairTheirPhases) {
  struct Case {
    bool standAlone;
    std::vector<int> types;
    QString error;
  };
  const QString check = LoadText(40611);
  // In a stand-alone stream two traffic phases are refused, while a vehicle type paired with its
  // pedestrian type passes. In an ordinary stream a pelican vehicle type is refused, and the list
  // of phases to check then names B.
  const Case cases[] = {
      {true, {kTraffic, kTraffic}, Line(40607, {QString(), 0}) + check + "A\r\n"},
      {true, {kPelicanVehicle, kPelicanPedestrian}, QString()},
      {true, {kTraffic, kPedestrian}, QString()},
      {false, {kTraffic, kPelicanVehicle}, Line(40609, {0}) + check + "B\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.toStdString());
    // OneStreamRunningPhases appends and then works on stage 0 and stream 0. Leftovers from the
    // previous case would take those places.
    CDPhases::DeleteAll();
    CDStages::DeleteAll();
    CDStreams::DeleteAll();
    OneStreamRunningPhases(2, c.standAlone);
    Open();
    for (int row = 0; row < 2; ++row)
      List(Form::TypeId(row))->setCurrentIndex(c.types[static_cast<std::size_t>(row)]);
    Type(Form::AppearanceId(0), "1");
    EXPECT_EQ(form_->SaveFrmData(), c.error.isEmpty());
    if (!c.error.isEmpty()) {
      EXPECT_EQ(Errors(), LoadText(40310) + c.error);
    }
    // This check differs from the title and crossing checks, whose refusal leaves the phases
    // untouched: here SaveFrmData returns false although the edits have been stored.
    EXPECT_EQ(Phase(1).GetTypeNo(), c.types[1]) << "the values stay stored";
    EXPECT_EQ(Phase(0).GetAppearance(), 1);
  }
}

TEST_F(PhaseTypeandConditionTest, AStandaloneCrossingFixesTheDriveCountsOfAToD) {
  MakePhases(4);
  Model("Kelmo ELV", "KX512 ISS 6");
  // The P option, set before Open, is what puts the fixed counts in the rows and greys them out.
  ASSERT_TRUE(general_->SetConOptions(QStringLiteral("P")));
  Open();
  // A and C take 5+1+1, which is 7, and B and D take 2+2+5, which is 9. Together that is 32,
  // exactly the drive limit of this model.
  const int expected[4][3] = {{5, 1, 1}, {2, 2, 5}, {5, 1, 1}, {2, 2, 5}};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Box(Form::RedId(row))->text(), QString::number(expected[row][0]));
    EXPECT_EQ(Box(Form::AmberId(row))->text(), QString::number(expected[row][1]));
    EXPECT_EQ(Box(Form::GreenId(row))->text(), QString::number(expected[row][2]));
    EXPECT_FALSE(Box(Form::GreenId(row))->isEnabled());
  }
  EXPECT_FALSE(Check(Form::kManualAllocationId)->isEnabled());
  EXPECT_FALSE(Check(Form::kManualAllocationId)->isChecked());
  // The crossing check wants pedestrian types on B and D; further down, B as traffic gets the save
  // refused.
  List(Form::TypeId(1))->setCurrentIndex(kPedestrian);
  List(Form::TypeId(3))->setCurrentIndex(kPedestrian);
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Phase(3).GetGreenDriveLines(), 5);

  // Two real phases: only A and B are fixed.
  CDPhases::DeleteAll();
  MakePhases(2);
  Open();
  EXPECT_EQ(Box(Form::RedId(1))->text(), "2");
  List(Form::TypeId(1))->setCurrentIndex(kTraffic);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40673, {}));
}

TEST_F(PhaseTypeandConditionTest, TheCrossingCheckReadsPhasesAToDWhicheverPageIsShown) {
  MakePhases(18);
  Model("Kelmo ELV", "KX512 ISS 6");
  ASSERT_TRUE(general_->SetConOptions(QStringLiteral("P")));
  // A to D already use all 32 drives, so the other phases must hold 0. Left as not set they would
  // count as 1 each and break the total.
  for (int phase = 0; phase < 18; ++phase) StoreCounts(phase, 0, 0, 0);
  // Q and R fill rows 0 and 1 of the second page, so a check that read the visible rows would see
  // these types in place of those of A and B.
  for (int phase = 16; phase < 18; ++phase) Phase(phase).SetTypeNo(kPedestrian);
  Open();
  List(Form::TypeId(1))->setCurrentIndex(kPedestrian);
  List(Form::TypeId(3))->setCurrentIndex(kPedestrian);
  Radio(*form_, Form::kSecondPageId)->click();
  ASSERT_EQ(form_->Pages().Page(), 1);
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();

  List(Form::TypeId(0))->setCurrentIndex(kTraffic);  // Q: only A to D count
  Radio(*form_, Form::kFirstPageId)->click();
  // Changed on the first page but saved from the second, so the check must find the edit although
  // D's row is not in view.
  List(Form::TypeId(3))->setCurrentIndex(kTraffic);
  Radio(*form_, Form::kSecondPageId)->click();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40673, {}));
  EXPECT_EQ(Phase(3).GetTypeNo(), kPedestrian) << "nothing stored";
}

TEST_F(PhaseTypeandConditionTest, GoingBackToAutomaticAllocationAsksAndTakesEffectOnStoring) {
  MakePhases(2);
  Model("Vimbo ELV", "KX512 ISS 6");
  site_->SetAutomaticAllocation(0);
  ASSERT_NE(CDLslsConfig::GetInstance(), nullptr);
  // Must follow the change of mode, since the allocator is chosen from it; the assertion below
  // confirms that the manual one is in use.
  CDLslsConfig::SelectAllocator();
  ASSERT_TRUE(CDLslsConfig::GetPointer()->GetAllocator()->IsManual());
  Open();
  QCheckBox* box = Check(Form::kManualAllocationId);
  ASSERT_TRUE(box->isChecked());
  // The answer is queued before the click, because the click itself raises the question. A No has
  // to put the check mark back.
  Ui().AnswerNext(41953, kAnswerNo);
  box->click();
  EXPECT_TRUE(box->isChecked());
  Ui().AnswerNext(41953, kAnswerYes);
  box->click();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(site_->GetAutomaticAllocation(), 0) << "stored only with the form";
  EXPECT_TRUE(CDLslsConfig::GetPointer()->GetAllocator()->IsManual());
  // Storing does two things here: it writes the mode to the site and swaps the allocator in use.
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(site_->GetAutomaticAllocation(), 1);
  EXPECT_FALSE(CDLslsConfig::GetPointer()->GetAllocator()->IsManual());
  EXPECT_TRUE(form_->IsDataChanged());
  // The question has already been shown twice, so the record is emptied before testing that
  // checking the box does not raise it.
  Ui().ClearRecord();
  box->click();
  EXPECT_FALSE(Ui().WasShown(41953)) << "checking the box asks nothing";
}

TEST_F(PhaseTypeandConditionTest, OtherModelsHideTheCountsAndWriteNoAllocationMode) {
  MakePhases(2);
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // Phase A's counts not set, as a new phase holds them; B's and the dummy's set.
  StoreCounts(1, 7, 1, 2);
  StoreCounts(2, 3, 3, 3);
  site_->SetAutomaticAllocation(0);
  Open();
  EXPECT_TRUE(Check(Form::kManualAllocationId)->isHidden());
  EXPECT_TRUE(Box(Form::RedId(0))->isHidden());
  EXPECT_TRUE(form_->Control(Form::kDriveOutputsHeadingId)->isHidden());
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The box for this setting is hidden, so its state must not be written over the 0 set above.
  EXPECT_EQ(site_->GetAutomaticAllocation(), 0);
  // Counts nobody can see or change stay as the phases hold them.
  EXPECT_EQ(Phase(0).GetRedDriveLines(), CDPhase::kDriveCountNotSet);
  EXPECT_EQ(Phase(0).GetAmberDriveLines(), CDPhase::kDriveCountNotSet);
  EXPECT_EQ(Phase(0).GetGreenDriveLines(), CDPhase::kDriveCountNotSet);
  EXPECT_EQ(Phase(1).GetRedDriveLines(), 7);
  EXPECT_EQ(Phase(2).GetAmberDriveLines(), 3);
}

TEST_F(PhaseTypeandConditionTest, ImprovedGAAppearanceShowsFrom47514IssueOne) {
  MakePhases(1);
  site_->SetAutoGAAppearance(1);
  Model("Vimbo", "KX513 ISS 9");
  Open();
  EXPECT_TRUE(Check(Form::kImprovedGAId)->isHidden());
  EXPECT_FALSE(Check(Form::kImprovedGAId)->isChecked());
  // The form is opened again after the change of model. The site flag was never saved over while
  // the box was hidden, so its 1 now shows as a check mark.
  Model("Vimbo", "47514 ISS 1");
  Open();
  EXPECT_FALSE(Check(Form::kImprovedGAId)->isHidden());
  EXPECT_TRUE(Check(Form::kImprovedGAId)->isEnabled());
  EXPECT_TRUE(Check(Form::kImprovedGAId)->isChecked());
  Check(Form::kImprovedGAId)->click();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(site_->GetAutoGAAppearance(), 0);
}

TEST_F(PhaseTypeandConditionTest, APedestrianTypeChangeOnAMurvMarksTheLastRedScreen) {
  MakePhases(2);
  Model("Murv", "KX512 ISS 28");
  site_->SetLastRedReqd(1);
  // The screen starts as visited, so that losing the mark can be seen. Only a change between
  // vehicle and pedestrian kinds takes it away.
  nav_->SetScreenVisited(Form::kLastRedScreen);
  Open();
  List(Form::TypeId(0))->setCurrentIndex(kTraffic);  // no change of kind
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(nav_->IsScreenVisited(Form::kLastRedScreen));
  List(Form::TypeId(1))->setCurrentIndex(kPedestrian);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(nav_->IsScreenVisited(Form::kLastRedScreen));
}

TEST_F(PhaseTypeandConditionTest, APageChangeChecksNothingAndKeepsTheEdits) {
  MakePhases(17);
  Open();
  // A value that SaveFrmData refuses: changing pages must let it through and bring it back
  // unaltered, and the save at the end must still report it.
  Type(Form::AppearanceId(0), "9");
  Radio(*form_, Form::kSecondPageId)->click();
  EXPECT_EQ(form_->Pages().Page(), 1);
  EXPECT_EQ(Box(Form::RowLabelId(0))->text(), "Q");
  // 17 phases leave one for the second page, so row 0 is in use and row 1 is not.
  EXPECT_FALSE(form_->Control(Form::TitleId(1))->isEnabled());
  Radio(*form_, Form::kFirstPageId)->click();
  EXPECT_EQ(Box(Form::AppearanceId(0))->text(), "9");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40083, {QStringLiteral("A")}));
}

TEST_F(PhaseTypeandConditionTest, QuietInitialisationHoldsOnBothPages) {
  MakePhases(17);
  site_->SetQuietInitialisation(1);
  Open();
  EXPECT_FALSE(List(Form::TypeId(0))->isEnabled());
  EXPECT_TRUE(Box(Form::TitleId(0))->isEnabled());
  Radio(*form_, Form::kSecondPageId)->click();
  // Row 0 now stands for Q, a phase in use, so only quiet initialisation can keep its list greyed
  // out.
  EXPECT_FALSE(List(Form::TypeId(0))->isEnabled());
}

TEST_F(PhaseTypeandConditionTest, SixteenPhasesPrintOnePageAndSeventeenTwo) {
  struct Case {
    int phases;
    int sheets;
  };
  for (const Case& c : {Case{16, 1}, Case{17, 2}}) {
    SCOPED_TRACE(c.phases);
    CDPhases::DeleteAll();
    MakePhases(c.phases);
    Open();
    EXPECT_EQ(Radio(*form_, Form::kSecondPageId)->isEnabled(), c.phases > 16);
    // The result is the number of sheets still to come: 17 phases give 1 on the first call and 0
    // on the second, which also moves the form to the second page.
    EXPECT_EQ(PrintOnImage(), c.sheets - 1);
    if (c.sheets == 2) {
      EXPECT_EQ(PrintOnImage(), 0);
      EXPECT_TRUE(Radio(*form_, Form::kSecondPageId)->isChecked());
      EXPECT_FALSE(Radio(*form_, Form::kFirstPageId)->isChecked());
    }
    // PrintCurrentScreen is handed no form, so the test drops its own and names the screen through
    // the navigation state.
    form_.reset();
    nav_->SetCurrentScreen(Form::kFormType);
    QTemporaryDir folder;
    const QStringList sheets = PrintCurrentScreen(folder.filePath(QStringLiteral("types.pdf")), false);
    EXPECT_EQ(sheets.size(), c.sheets);
    // Both page buttons on every sheet, the second also when it is greyed out
    // for want of phases beyond P.
    for (const QString& sheet : sheets) {
      EXPECT_TRUE(sheet.contains(QLatin1String("Phases A to P"))) << sheet.toStdString();
      EXPECT_TRUE(sheet.contains(QLatin1String("Phases Q to F2"))) << sheet.toStdString();
    }
  }
}

TEST_F(PhaseTypeandConditionTest, Screenshot) {
  MakePhases(20);
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // The ELV model brings in the drive counts and this firmware the improved GA box, so the picture
  // covers controls that other models hide.
  Model("Vimbo ELV", "47514 ISS 2");
  site_->SetFailToFlashReqd(1);
  SaveScreenshot(QStringLiteral("PhaseTypeandCondition.png"));
}

}  // namespace

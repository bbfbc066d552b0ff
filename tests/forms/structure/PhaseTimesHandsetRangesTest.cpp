/*
 * Checks the form that edits the low and high limits of the phase times: text goes into its boxes,
 * SaveFrmData runs, and the stored limits and the collected error text are compared. The minimum
 * green limits belong to the single phases in CDPhases, while the other limits are held once in
 * the CDPhaseCom singleton. The tests create their phases before Open, because the form fills and
 * enables its boxes from them when it is shown. A save with a refused box stores nothing, so
 * several tests read the old value back after a failure.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <memory>

#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/structure/PhaseTimesHandsetRanges.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVPhaseTimesHandsetRanges;

class PhaseTimesHandsetRangesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    common_ = CDPhaseCom::GetInstance();
    Ui().ClearRecord();
  }
  void TearDown() override {
    // The form goes first, while the common items and the objects of the base fixture still exist.
    // Deleting the singleton then keeps the limits set by one test out of the next.
    form_.reset();
    CDPhaseCom::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    // A failed assertion here returns from this helper only; the calling test goes on with fewer
    // phases.
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Replaces the form of an earlier Open, so text typed but not saved is dropped and the boxes
  // show the stored values again. The null check is an EXPECT because an ASSERT needs a function
  // returning void.
  Form& Open() {
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // A text as the box holds it, past the tenths filter (which cuts "3.3" to "3."):
  // the checks must stand on their own.
  void Place(int id, const QString& text) {
    // While the blocker lives the box emits no signals, so a filter driven by its text changes
    // cannot run; the signals return when the function ends.
    const QSignalBlocker quiet(Edit(id));
    Edit(id)->setText(text);
  }
  QString Errors() const { return form_->m_strErrorText; }
  // The line break is part of the expected text, so a match must reach the end of the message.
  static QString Line(int id) { return LoadText(id) + QStringLiteral("\r\n"); }
  static QString PhaseLine(int id, const char* phase) {
    return FormatText(LoadText(id), {QString::fromLatin1(phase)}) + QStringLiteral("\r\n");
  }

  CDPhaseCom* common_ = nullptr;
  std::unique_ptr<Form> form_;
};

TEST_F(PhaseTimesHandsetRangesTest, ShowsTheStoredLimitsWithTimesInSecondsAndTenths) {
  MakePhases(3);
  CDPhases::GetPhase(1)->SetMinLimitMinGrn(4);
  CDPhases::GetPhase(1)->SetMaxLimitMinGrn(40);
  // Seconds and tenths are stored apart and joined with a dot for display: 10 and 4 give "10.4",
  // and a zero tenth is kept, as in "3.0". Limits in whole seconds show no dot.
  common_->SetMinLATInt(3);
  common_->SetMinLATDec(0);
  common_->SetMaxExtInt(10);
  common_->SetMaxExtDec(4);
  common_->SetMaxSIG(12);
  Open();
  EXPECT_EQ(Edit(Form::MinGreenLowId(1))->text(), "4");
  EXPECT_EQ(Edit(Form::MinGreenHighId(1))->text(), "40");
  EXPECT_EQ(Edit(Form::kLeavingLowId)->text(), "3.0");
  EXPECT_EQ(Edit(Form::kExtensionHighId)->text(), "10.4");
  EXPECT_EQ(Edit(Form::kStartingIgHighId)->text(), "12");
}

TEST_F(PhaseTimesHandsetRangesTest, DecimalLimitsStoreSecondsAndTenthsOrAreRefused) {
  MakePhases(1);
  struct Case {
    const char* typed;
    bool valid;
    int seconds, tenths;
  };
  // The accepted texts have an even tenth or none and end at 31.8; an odd tenth, a second decimal,
  // 32.0 and a blank are refused.
  const Case cases[] = {
      {"3", true, 3, 0},    {".4", true, 0, 4},    {"31.8", true, 31, 8}, {"0", true, 0, 0},
      {"3.3", false, 0, 0}, {"3.25", false, 0, 0}, {"32.0", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each round starts from the widest range, 0.0 to 31.8, so a low limit of 31.8 equals the high
    // one and passes, and nothing stored by the previous case affects the result.
    common_->SetMinLATInt(0);
    common_->SetMinLATDec(0);
    common_->SetMaxLATInt(31);
    common_->SetMaxLATDec(8);
    Open();
    Place(Form::kLeavingLowId, QString::fromLatin1(c.typed));
    ASSERT_EQ(form_->SaveFrmData(), c.valid) << Errors().toStdString();
    if (c.valid) {
      EXPECT_EQ(common_->GetMinLATInt(), c.seconds);
      EXPECT_EQ(common_->GetMinLATDec(), c.tenths);
    } else {
      EXPECT_TRUE(Errors().contains(Line(40015))) << Errors().toStdString();
    }
    // The high end of the range and the extension say the same with their own words.
    Open();
    // The form was opened again above, so a leaving text refused just before cannot make this save
    // fail too.
    Place(Form::kExtensionHighId, QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    if (!c.valid) {
      EXPECT_TRUE(Errors().contains(Line(40018)));
    }
  }
}

TEST_F(PhaseTimesHandsetRangesTest, ABlankHighLimitIsOutOfRangeOnlyAndABlankLowOneAlsoAboveTheHigh) {
  MakePhases(1);
  Open();
  Type(Form::kMaxGreenHighId, "");
  Type(Form::kPhaseDelayLowId, "");
  EXPECT_FALSE(form_->SaveFrmData());
  // The blank high limit gives its range message 40014 but not the low-above-high message 40079.
  // The blank low limit gives both of its own, 40019 and 40080.
  EXPECT_TRUE(Errors().contains(Line(40014)));
  EXPECT_FALSE(Errors().contains(Line(40079)));
  EXPECT_TRUE(Errors().contains(Line(40019)));
  EXPECT_TRUE(Errors().contains(Line(40080)));
  EXPECT_EQ(common_->GetMaxMax(), 255) << "nothing stored";
}

TEST_F(PhaseTimesHandsetRangesTest, EqualLimitsPassAndALowAboveTheHighIsRefused) {
  MakePhases(2);
  Open();
  Type(Form::kRedAmberLowId, "3");
  Type(Form::kRedAmberHighId, "3");
  Type(Form::MinGreenLowId(1), "9");
  Type(Form::MinGreenHighId(1), "9");
  Type(Form::kLeavingLowId, "4.2");
  Type(Form::kLeavingHighId, "4.2");
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinLimitMinGrn(), 9);

  // The form is still open with the equal limits in its boxes, so changing one end is enough: 10
  // is now above the high limit of 9.
  Type(Form::MinGreenLowId(1), "10");
  Type(Form::kStartingIgLowId, "20");
  Type(Form::kStartingIgHighId, "19");
  // The low end still reads 4.2, so both have 4 seconds and only the tenths, 2 against 0, put the
  // low limit above the high one.
  Type(Form::kLeavingHighId, "4.0");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains(PhaseLine(40012, "B")));
  EXPECT_TRUE(Errors().contains(Line(40077)));
  EXPECT_TRUE(Errors().contains(Line(40081)));
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinLimitMinGrn(), 9) << "nothing stored";
}

TEST_F(PhaseTimesHandsetRangesTest, MinimumGreenLimitsOutsideAByteNameThePhase) {
  MakePhases(3);
  Open();
  // 256 is one more than a byte holds, and a blank is refused as well. Index 2 is named as C and
  // index 0 as A, with separate messages for low and high.
  Type(Form::MinGreenLowId(2), "256");
  Type(Form::MinGreenHighId(0), "");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains(PhaseLine(40010, "C")));
  EXPECT_TRUE(Errors().contains(PhaseLine(40011, "A")));
}

TEST_F(PhaseTimesHandsetRangesTest, WithFivePhasesTheBoxesOfFToF2AreDisabledAndNotChecked) {
  MakePhases(5);
  Open();
  EXPECT_TRUE(Edit(Form::MinGreenLowId(4))->isEnabled());
  for (int phase = 5; phase < 32; ++phase) {
    EXPECT_FALSE(Edit(Form::MinGreenLowId(phase))->isEnabled()) << phase;
    EXPECT_FALSE(Edit(Form::MinGreenHighId(phase))->isEnabled()) << phase;
  }
  // Index 5 is the first one past the five phases, so even 999 in its box must not fail the save.
  Type(Form::MinGreenLowId(5), "999");
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
}

TEST_F(PhaseTimesHandsetRangesTest, InitialiseMinGreenLimitsChangesOnlyTheLowLimits) {
  MakePhases(2);
  CDPhases::GetPhase(0)->SetMinGreen(7);
  CDPhases::GetPhase(1)->SetMinGreen(5);
  Open();
  Type(Form::MinGreenHighId(0), "60");
  // The button copies the minimum greens, 7 and 5, into the low boxes; the unsaved 60 in a high
  // box must survive it.
  qobject_cast<QPushButton*>(form_->Control(Form::kInitialiseId))->click();
  EXPECT_EQ(Edit(Form::MinGreenLowId(0))->text(), "7");
  EXPECT_EQ(Edit(Form::MinGreenLowId(1))->text(), "5");
  EXPECT_EQ(Edit(Form::MinGreenHighId(0))->text(), "60");
  EXPECT_EQ(CDPhases::GetPhase(0)->GetMinLimitMinGrn(), 3) << "stored only by the save";
}

TEST_F(PhaseTimesHandsetRangesTest, ACommonLimitChangeRaisesTheDataChangedFlagAndAnUnchangedSaveDoesNot) {
  MakePhases(1);
  Open();
  // The first save runs before any edit, which shows that storing equal values does not count as a
  // change.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Type(Form::kPbtHighId, "20");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(common_->GetMaxPBT(), 20);
}

TEST_F(PhaseTimesHandsetRangesTest, UndoShowsTheStoredValuesAgain) {
  MakePhases(1);
  Open();
  Type(Form::kMaxGreenHighId, "99");
  Type(Form::MinGreenLowId(0), "8");
  form_->Undo();
  // 255 and 3 are the limits that new phases and common items start with here, since nothing was
  // saved before the undo.
  EXPECT_EQ(Edit(Form::kMaxGreenHighId)->text(), "255");
  EXPECT_EQ(Edit(Form::MinGreenLowId(0))->text(), "3");
}

TEST_F(PhaseTimesHandsetRangesTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("PhaseTimesHandsetRanges.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakePhases(20);
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(700, 500);
  area_->show();
  Open();
  form_->show();
  // Lets Qt handle the pending show and layout events before the form is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(form_->grab().save(path));
}

}  // namespace

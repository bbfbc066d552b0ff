/*
 * Checks the paged form of minimum greens, maximum greens, pedestrian clearances, extensions and
 * pre-timed marks, sixteen phases to a page. Values go from the boxes through the form's checks
 * into CDPhases, and one refused box keeps the whole save from storing. The tests cover that path
 * from both ends: texts typed into the boxes, and values put straight into the phases that the
 * form must then show and check. The shared fixture supplies the set-up, with Open for a form
 * alone and Edit for one in edit mode.
 */
#include "forms/structure/PhaseTimesMin.h"

#include <QCheckBox>
#include <set>

#include "forms/structure/PhasePagedFormTest.h"

namespace {

using Form = CVPhaseTimesMin;

class PhaseTimesMinTest : public PhasePagedFormTest<Form> {};

TEST_F(PhaseTimesMinTest, EveryControlOfTheTemplateHasItsOwnId) {
  MakePhases(1);
  Open();
  std::set<int> ids;
  for (int row = 0; row < Form::kRows; ++row) {
    ids.insert({Form::RowLabelId(row), Form::MinGreenId(row), Form::PedClearanceId(row),
                Form::ExtensionId(row), Form::PreTimedId(row)});
    for (int set = 0; set < Form::kSets; ++set) ids.insert(Form::MaxGreenId(row, set));
  }
  // Sixteen rows of five single controls and eight maximum sets make 208 ids; a duplicate would
  // vanish in the set and lower the count.
  EXPECT_EQ(ids.size(), 16u * 13u);
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  // The ids do not rise with the row: the last box of row 15 has 1483, below the 1813 of a box in
  // row 0.
  EXPECT_EQ(Form::MaxGreenId(15, 7), 1483);
  EXPECT_EQ(Form::MaxGreenId(0, 6), 1813);
}

TEST_F(PhaseTimesMinTest, ExtensionsStoreSecondsAndTenthsOrGiveTheirMessage) {
  MakePhases(2);
  struct Case {
    const char* typed;
    int message;  // 0: stored
    int seconds, tenths;
    const char* shown;
  };
  // A save fills in a missing leading zero, so ".4" becomes "0.4", but leaves "5" without a tenth.
  // Refused texts stay as typed for the user to correct.
  const Case cases[] = {
      {".4", 0, 0, 4, "0.4"},      {"5", 0, 5, 0, "5"},           {"31.8", 0, 31, 8, "31.8"},
      {"3.3", 40435, 0, 0, "3.3"}, {"3.10", 40435, 0, 0, "3.10"}, {"32", 40434, 0, 0, "32"},
      {"", 40437, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    Place(Form::ExtensionId(1), QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0) << Errors().toStdString();
    EXPECT_EQ(Box(Form::ExtensionId(1))->text(), QString::fromLatin1(c.shown));
    if (c.message != 0) {
      // Comparing the whole text shows that one bad box gives exactly one message after the
      // heading.
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, {QStringLiteral("B")}));
      continue;
    }
    EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeInt(), c.seconds);
    EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeDec(), c.tenths);
  }
}

// An extension stored by a file or an import that the box shows as it is
// stored is checked as a typed one: neither storing the screen nor leaving
// the page lets it through until the user changes it.
TEST_F(PhaseTimesMinTest, AStoredExtensionTheBoxShowsIsRefusedUntilItIsChanged) {
  MakePhases(17);
  // The phase takes 40 and 12 although the form would refuse them when typed, which is how such a
  // value can reach the box.
  CDPhases::GetPhase(1)->SetExtTimeInt(40);
  CDPhases::GetPhase(1)->SetExtTimeDec(12);
  CDPhases::GetPhase(2)->SetExtTimeInt(2);
  CDPhases::GetPhase(2)->SetExtTimeDec(5);
  // Messages follow the phase order: 40.12 breaks the range and the tenths rule for B, and 2.5
  // only the tenths rule for C.
  const QString refused = LoadText(40310) + Line(40434, {QStringLiteral("B")}) +
                          Line(40435, {QStringLiteral("B")}) + Line(40435, {QStringLiteral("C")});
  Form& form = Edit();
  EXPECT_EQ(Box(form, Form::ExtensionId(1))->text(), "40.12");
  EXPECT_EQ(Box(form, Form::ExtensionId(2))->text(), "2.5");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0) << "the page is not left";
  EXPECT_EQ(form.m_strErrorText, refused);
  // Saving checks the page again and must give the same text as the refused page change, not add
  // to it.
  EXPECT_FALSE(form.SaveFrmData());
  EXPECT_EQ(form.m_strErrorText, refused);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeInt(), 40) << "nothing stored";

  Box(form, Form::ExtensionId(1))->setText("31.8");
  Box(form, Form::ExtensionId(2))->setText("2.4");
  EXPECT_TRUE(form.SaveFrmData()) << form.m_strErrorText.toStdString();
  EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeInt(), 31);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeDec(), 8);
  EXPECT_EQ(CDPhases::GetPhase(2)->GetExtTimeInt(), 2);
  EXPECT_EQ(CDPhases::GetPhase(2)->GetExtTimeDec(), 4);
}

// Stored extensions at both ends of the range and between, on both pages,
// pass every check as they are shown: a page change each way and a store
// leave them as they were, with no message and nothing changed.
TEST_F(PhaseTimesMinTest, StoredExtensionsInTheRangePassPageChangesAndAStoreUnchanged) {
  MakePhases(32);
  const struct {
    int phase, seconds, tenths;
    const char* shown;
  } stored[] = {{0, 0, 0, "0.0"},    {1, 31, 8, "31.8"}, {2, 0, 2, "0.2"},    {3, 3, 0, "3.0"},
                {15, 31, 0, "31.0"}, {16, 0, 8, "0.8"},  {17, 31, 8, "31.8"}, {31, 0, 0, "0.0"}};
  for (const auto& s : stored) {
    CDPhases::GetPhase(s.phase)->SetExtTimeInt(static_cast<std::uint8_t>(s.seconds));
    CDPhases::GetPhase(s.phase)->SetExtTimeDec(static_cast<std::uint8_t>(s.tenths));
  }
  Form& form = Edit();
  for (const auto& s : stored) {
    if (s.phase < Form::kRows) {
      EXPECT_EQ(Box(form, Form::ExtensionId(s.phase))->text(), s.shown) << s.phase;
    }
  }
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 1) << form.m_strErrorText.toStdString();
  for (const auto& s : stored) {
    if (s.phase >= Form::kRows) {
      // The second page uses the same sixteen rows again, so phase 17 is read from row 1.
      EXPECT_EQ(Box(form, Form::ExtensionId(s.phase - Form::kRows))->text(), s.shown) << s.phase;
    }
  }
  Radio(form, Form::kFirstPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0) << form.m_strErrorText.toStdString();
  EXPECT_TRUE(form.SaveFrmData()) << form.m_strErrorText.toStdString();
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
  // The values went from numbers to text and back twice over, and the result must still count as
  // unchanged.
  EXPECT_FALSE(form.IsDataChanged());
  for (const auto& s : stored) {
    EXPECT_EQ(CDPhases::GetPhase(s.phase)->GetExtTimeInt(), s.seconds) << s.phase;
    EXPECT_EQ(CDPhases::GetPhase(s.phase)->GetExtTimeDec(), s.tenths) << s.phase;
  }
}

TEST_F(PhaseTimesMinTest, MinimumGreenIsCheckedAgainstThePhasesHandsetLimits) {
  MakePhases(2);
  // The limit is the one the handset ranges form edits. It starts at 3, so the typed 2 is one too
  // low, and the message names the phase and both limits, 3 and 255.
  ASSERT_EQ(CDPhases::GetPhase(1)->GetMinLimitMinGrn(), 3);
  Open();
  Type(Form::MinGreenId(1), "2");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40432, {QStringLiteral("B"), 3, 255}));
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 7) << "nothing stored";
}

TEST_F(PhaseTimesMinTest, AMaximumAboveAByteNamesThePhaseAndTheSet) {
  MakePhases(2);
  Open();
  Type(Form::MaxGreenId(1, 2), "256");
  // This value is valid, and is typed to show that the refused 256 in another row keeps it from
  // being stored as well.
  Type(Form::MaxGreenId(0, 0), "40");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains(QStringLiteral("Max. Time Out of Range for Phase B, Max. Set C.\r\n")));
  EXPECT_NE(CDPhases::GetPhase(0)->GetMaxGreen(0), 40) << "nothing stored";
  Type(Form::MaxGreenId(1, 2), "255");
  Type(Form::PedClearanceId(0), "9");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMaxGreen(2), 255);
  // The 40 was still in its box after the refused save, so the second save stores it without
  // typing it again.
  EXPECT_EQ(CDPhases::GetPhase(0)->GetMaxGreen(0), 40);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetBlackoutTime(), 9);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(PhaseTimesMinTest, AnUnchangedSaveSetsNoDataChangedFlag) {
  // Seventeen phases make the unchanged save cover values of both pages.
  MakePhases(17);
  Open();
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseTimesMinTest, PreTimedBoxesNeedKX512IssueSixAndKeepTheirValuesBelowIt) {
  MakePhases(3);
  CDPhases::GetPhase(1)->SetPreTimedMax(1);
  struct Case {
    const char* firmware;
    bool enabled;
  };
  // The issue number decides only for KX512, where 5 is too low and 6 enough; KX513 is enabled at
  // issue 1.
  for (const Case& c : {Case{"KX512 ISS 5", false}, Case{"KX512 ISS 6", true}, Case{"KX513 ISS 1", true},
                        Case{"47514 ISS 1", true}}) {
    SCOPED_TRACE(c.firmware);
    general_->SetConType(QString::fromLatin1(c.firmware));
    Open();
    auto* box = qobject_cast<QCheckBox*>(form_->Control(Form::PreTimedId(1)));
    EXPECT_EQ(box->isEnabled(), c.enabled);
    EXPECT_TRUE(box->isChecked());
    // Index 3 is past the three phases, so its box stays disabled whatever the firmware.
    EXPECT_FALSE(form_->Control(Form::PreTimedId(3))->isEnabled()) << "no phase D";
    EXPECT_TRUE(form_->SaveFrmData());
    // Saving with the box disabled must keep the stored mark, not clear it.
    EXPECT_EQ(CDPhases::GetPhase(1)->GetPreTimedMax(), 1);
  }
}

}  // namespace

namespace {

TEST_F(PhaseTimesMinTest, Screenshot) {
  MakePhases(20);
  SaveScreenshot(QStringLiteral("PhaseTimesMin.png"));
}

}  // namespace

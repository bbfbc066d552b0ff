/*
 * Checks the paged form of starting and leaving periods, which shows sixteen phases to a page with
 * one starting period and eight leaving periods in a row. Box text is checked both on a save and
 * on a page change; when it passes, a save puts it into CDPhases, leaving periods as separate
 * seconds and tenths. Tests that only need the form use Open and the fixture's own form_. Those
 * that need the Errors window use Edit, where the form belongs to the edit mode and form_ stays
 * empty.
 */
#include "forms/structure/PhaseTimesLeaving.h"

#include <QTemporaryDir>
#include <set>

#include "forms/structure/PhasePagedFormTest.h"
#include "forms/structure/PhaseTimesMin.h"
#include "forms/timing/PrintCurrentScreen.h"

namespace {

using Form = CVPhaseTimesLeaving;

class PhaseTimesLeavingTest : public PhasePagedFormTest<Form> {
 protected:
  static QString Phase(int n) { return CVBaseFrm::GetPhaseLetter(n); }
};

TEST_F(PhaseTimesLeavingTest, EveryControlOfTheTemplateHasItsOwnId) {
  MakePhases(1);
  Open();
  // A set drops duplicates, so its size reaches 160, sixteen rows of a label, a starting box and
  // eight leaving boxes, only if no two ids are equal.
  std::set<int> ids;
  for (int row = 0; row < Form::kRows; ++row) {
    ids.insert({Form::RowLabelId(row), Form::StartingId(row)});
    for (int set = 0; set < Form::kSets; ++set) ids.insert(Form::LeavingId(row, set));
  }
  EXPECT_EQ(ids.size(), 16u * 10u);
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  // The ids are no unbroken run: the last set of row 0 has 1613 and the first set of row 1 has
  // 1615. Fixed values are checked because a formula that is wrong but free of duplicates would
  // pass the test above.
  EXPECT_EQ(Form::LeavingId(1, 0), 1615);
  EXPECT_EQ(Form::LeavingId(0, 7), 1613);
  EXPECT_EQ(Form::StartingId(1), 1499);
}

TEST_F(PhaseTimesLeavingTest, LeavingPeriodsStoreSecondsAndTenthsOrGiveTheirMessages) {
  MakePhases(3);
  struct Case {
    const char* typed;
    std::vector<int> messages;  // none: stored
    int seconds, tenths;
  };
  // Range and tenths are checked separately, so 33.5 gives both messages, 3.5 only the one for the
  // tenths and a blank only its own.
  const Case cases[] = {
      {".6", {}, 0, 6},
      {"4", {}, 4, 0},
      {"31.8", {}, 31, 8},
      {"3.5", {40440}, 0, 0},
      {"33.5", {40439, 40440}, 0, 0},
      {"", {40441}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    Place(Form::LeavingId(2, 3), QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.messages.empty()) << Errors().toStdString();
    // The expected text is built whole, the heading first and then the messages in order, so an
    // additional message fails too. Row 2 and set 3 are named as C and D.
    QString expected = LoadText(40310);
    for (int message : c.messages) expected += Line(message, {QStringLiteral("C"), QChar('D')});
    if (!c.messages.empty()) {
      EXPECT_EQ(Errors(), expected);
      continue;
    }
    EXPECT_EQ(CDPhases::GetPhase(2)->GetLatTim(3), c.seconds);
    EXPECT_EQ(CDPhases::GetPhase(2)->GetLatTimDec(3), c.tenths);
  }
  Open();
  // This one is typed through the filter, and after the save the box shows the stored value with
  // its leading zero.
  Type(Form::LeavingId(0, 0), ".6");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Box(Form::LeavingId(0, 0))->text(), "0.6");
}

// A leaving period stored by a file or an import that the box shows as it is
// stored is checked as a typed one, on storing and on leaving the page.
TEST_F(PhaseTimesLeavingTest, AStoredLeavingPeriodTheBoxShowsIsRefusedUntilItIsChanged) {
  // Seventeen phases are the fewest that give a second page to change to.
  MakePhases(17);
  // The setters return 0 for success and accept 40 seconds and 12 tenths, so the range is kept by
  // the form's checks and not by the data model.
  ASSERT_EQ(CDPhases::GetPhase(1)->SetLatTim(0, 40), 0);
  ASSERT_EQ(CDPhases::GetPhase(1)->SetLatTimDec(0, 12), 0);
  ASSERT_EQ(CDPhases::GetPhase(2)->SetLatTim(3, 33), 0);
  ASSERT_EQ(CDPhases::GetPhase(2)->SetLatTimDec(3, 0), 0);
  // 40.12 breaks both rules and gives two messages for phase B, set A; 33.0 has a valid tenth and
  // gives only the range message for phase C, set D.
  const QString refused = LoadText(40310) + Line(40439, {QStringLiteral("B"), QChar('A')}) +
                          Line(40440, {QStringLiteral("B"), QChar('A')}) +
                          Line(40439, {QStringLiteral("C"), QChar('D')});
  Form& form = Edit();
  EXPECT_EQ(Box(form, Form::LeavingId(1, 0))->text(), "40.12");
  EXPECT_EQ(Box(form, Form::LeavingId(2, 3))->text(), "33.0");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0) << "the page is not left";
  EXPECT_EQ(form.m_strErrorText, refused);
  // The text is the same as after the page change, not twice as long, so each check starts its
  // messages anew.
  EXPECT_FALSE(form.SaveFrmData());
  EXPECT_EQ(form.m_strErrorText, refused);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetLatTim(0), 40) << "nothing stored";

  Box(form, Form::LeavingId(1, 0))->setText("31.8");
  Box(form, Form::LeavingId(2, 3))->setText("3");
  EXPECT_TRUE(form.SaveFrmData()) << form.m_strErrorText.toStdString();
  EXPECT_EQ(CDPhases::GetPhase(1)->GetLatTim(0), 31);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetLatTimDec(0), 8);
  EXPECT_EQ(CDPhases::GetPhase(2)->GetLatTim(3), 3);
  EXPECT_EQ(CDPhases::GetPhase(2)->GetLatTimDec(3), 0);
}

// Stored leaving periods at both ends of the range and between, in the
// first and last sets of both pages, pass every check as they are shown: a
// page change each way and a store leave them as they were.
TEST_F(PhaseTimesLeavingTest, StoredLeavingPeriodsInTheRangePassPageChangesAndAStoreUnchanged) {
  MakePhases(32);
  const struct {
    int phase, set, seconds, tenths;
    const char* shown;
  } stored[] = {{0, 0, 0, 0, "0.0"},    {0, 7, 31, 8, "31.8"}, {1, 3, 0, 2, "0.2"},  {15, 7, 3, 0, "3.0"},
                {16, 0, 31, 8, "31.8"}, {17, 7, 0, 0, "0.0"},  {31, 0, 0, 8, "0.8"}, {31, 7, 31, 0, "31.0"}};
  for (const auto& s : stored) {
    ASSERT_EQ(CDPhases::GetPhase(s.phase)->SetLatTim(static_cast<std::uint8_t>(s.set),
                                                     static_cast<std::uint8_t>(s.seconds)),
              0);
    ASSERT_EQ(CDPhases::GetPhase(s.phase)->SetLatTimDec(static_cast<std::uint8_t>(s.set),
                                                        static_cast<std::uint8_t>(s.tenths)),
              0);
  }
  Form& form = Edit();
  // Finds the page and row of a phase by division: with sixteen rows, phase 17 is on page 1 in row
  // 1. Entries of the other page are passed over.
  const auto shownOnPage = [&form, &stored](int page) {
    for (const auto& s : stored) {
      if (s.phase / Form::kRows == page) {
        EXPECT_EQ(Box(form, Form::LeavingId(s.phase % Form::kRows, s.set))->text(), s.shown)
            << s.phase << " " << s.set;
      }
    }
  };
  shownOnPage(0);
  // A page change checks the page being left, so going there and back puts the stored values of
  // both pages through the checks.
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 1) << form.m_strErrorText.toStdString();
  shownOnPage(1);
  Radio(form, Form::kFirstPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0) << form.m_strErrorText.toStdString();
  EXPECT_TRUE(form.SaveFrmData()) << form.m_strErrorText.toStdString();
  // 40404 is the text that stays after a check without errors, in place of the heading and
  // messages.
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
  EXPECT_FALSE(form.IsDataChanged());
  for (const auto& s : stored) {
    EXPECT_EQ(CDPhases::GetPhase(s.phase)->GetLatTim(static_cast<std::uint8_t>(s.set)), s.seconds)
        << s.phase << " " << s.set;
    EXPECT_EQ(CDPhases::GetPhase(s.phase)->GetLatTimDec(static_cast<std::uint8_t>(s.set)), s.tenths)
        << s.phase << " " << s.set;
  }
}

TEST_F(PhaseTimesLeavingTest, StartingPeriodsMustFitAByte) {
  MakePhases(2);
  Open();
  Type(Form::StartingId(1), "256");
  EXPECT_FALSE(form_->SaveFrmData());
  // 256 does not fit a byte and is refused for phase B, while 255 is the highest value that
  // passes.
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40438, {QStringLiteral("B")}));
  Type(Form::StartingId(1), "255");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(CDPhases::GetPhase(1)->GetRATime(), 255);
  Type(Form::StartingId(0), "");
  EXPECT_FALSE(form_->SaveFrmData()) << "a blank box is out of range";
}

TEST_F(PhaseTimesLeavingTest, UndoAfterEditsOnBothPagesRestoresBoth) {
  MakePhases(18);
  Open();
  Type(Form::StartingId(0), "9");
  Radio(*form_, Form::kSecondPageId)->click();
  ASSERT_EQ(form_->Pages().Page(), 1);
  // With eighteen phases, row 1 of the second page is phase index 17, the last one; the 9 on the
  // first page is unsaved at this point.
  Type(Form::StartingId(1), "8");
  form_->Undo();
  EXPECT_EQ(form_->Pages().Page(), 1) << "the page shown stays";
  EXPECT_EQ(Box(Form::StartingId(1))->text(), "2");
  // The first page is not on show, so its value is read from the form's own array, which must be
  // back at 2 as well.
  EXPECT_EQ(form_->m_pStartingTimes[0], 2);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseTimesLeavingTest, RowsPastThePhaseCountAreDisabledAndTheirIndexesPassEveryCheck) {
  MakePhases(18);
  Open();
  Radio(*form_, Form::kSecondPageId)->click();
  // The second page starts at index 16, named Q, and its last row is index 31, named F2. Only rows
  // 0 and 1 have phases here, so the boxes below them are disabled.
  EXPECT_EQ(Box(Form::RowLabelId(0))->text(), "Q");
  EXPECT_EQ(Box(Form::RowLabelId(15))->text(), "F2");
  EXPECT_TRUE(Box(Form::LeavingId(1, 7))->isEnabled());
  EXPECT_FALSE(Box(Form::StartingId(2))->isEnabled());
  EXPECT_FALSE(Box(Form::LeavingId(15, 0))->isEnabled());
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
}

TEST_F(PhaseTimesLeavingTest, AnInvalidValueKeepsTheFirstPageAndShowsTheErrorsWindow) {
  MakePhases(17);
  Form& form = Edit();
  Box(form, Form::StartingId(4))->setText("300");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0);
  // The click has already checked the second button, so the form must set the buttons back to
  // match the page it kept.
  EXPECT_TRUE(Radio(form, Form::kFirstPageId)->isChecked());
  EXPECT_FALSE(Radio(form, Form::kSecondPageId)->isChecked());
  EXPECT_EQ(form.m_strErrorText, LoadText(40310) + Line(40438, {QStringLiteral("E")}));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());

  Box(form, Form::StartingId(4))->setText("30");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 1);
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
  EXPECT_EQ(Box(form, Form::RowLabelId(0))->text(), "Q");
}

TEST_F(PhaseTimesLeavingTest, TheMinimumsScreenAlsoChecksThePageItLeaves) {
  MakePhases(17);
  StartEditOn(CVPhaseTimesMin::kFormType);
  // The form belongs to the edit mode and must not be put into form_, which would delete it a
  // second time.
  auto* form = dynamic_cast<CVPhaseTimesMin*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  qobject_cast<QLineEdit*>(form->Control(CVPhaseTimesMin::MaxGreenId(3, 0)))->setText("999");
  qobject_cast<QRadioButton*>(form->Control(CVPhaseTimesMin::kSecondPageId))->click();
  EXPECT_EQ(form->Pages().Page(), 0);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form->Control(CVPhaseTimesMin::kFirstPageId))->isChecked());
  EXPECT_EQ(form->m_strErrorText, LoadText(40310) + Line(40436, {QStringLiteral("D"), QChar('A')}));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
}

TEST_F(PhaseTimesLeavingTest, SixteenPhasesPrintOnePageAndSeventeenTwo) {
  struct Case {
    int phases;
    int sheets;
  };
  for (const Case& c : {Case{16, 1}, Case{17, 2}}) {
    SCOPED_TRACE(c.phases);
    // Without this the second round would add its seventeen phases to the sixteen of the first.
    CDPhases::DeleteAll();
    MakePhases(c.phases);
    Open();
    EXPECT_EQ(Radio(*form_, Form::kSecondPageId)->isEnabled(), c.phases > 16);
    // PrintForm returns non-zero while another page follows: sixteen phases give 0 at once,
    // seventeen give 1 and then 0.
    EXPECT_EQ(PrintOnImage(), c.sheets - 1);
    if (c.sheets == 2) {
      EXPECT_EQ(PrintOnImage(), 0);
      EXPECT_TRUE(Radio(*form_, Form::kSecondPageId)->isChecked()) << "the second page shows its button";
      EXPECT_EQ(Box(Form::RowLabelId(0))->text(), "Q");
    }
    // No form is left when the next round deletes the phases. The sheets are then counted again
    // through a whole print job to a PDF.
    form_.reset();
    nav_->SetCurrentScreen(Form::kFormType);
    QTemporaryDir folder;
    EXPECT_EQ(PrintCurrentScreen(folder.filePath(QStringLiteral("leaving.pdf")), false).size(), c.sheets);
  }
}

TEST_F(PhaseTimesLeavingTest, Screenshot) {
  // Twenty phases are enough to enable the second page and to leave disabled rows on it.
  MakePhases(20);
  SaveScreenshot(QStringLiteral("PhaseTimesLeaving.png"));
}

}  // namespace

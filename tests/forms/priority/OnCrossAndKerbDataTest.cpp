/*
 * Checks the screen for the on-crossing and kerbside detector names of each phase, sixteen phases
 * to a page and four names of each kind to a phase. A saved name goes to two places: the phase
 * data keeps the text, and CDInputsOutputs gives, renames or frees the input line that carries it.
 * The tests look at both, because the two texts can differ and a line can be refused while the
 * rest is stored. Phases are made before Open, which decides from them which rows and pages can be
 * used.
 */
#include "forms/priority/OnCrossAndKerbData.h"

#include <set>

#include "forms/priority/CrossingTestSupport.h"
#include "forms/timing/RecordedSignalNames.h"

namespace {

using Form = CVOnCrossAndKerbData;

class OnCrossAndKerbDataTest : public CrossingPagedFormTest<Form> {
 protected:
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  // Looks a line up by its name. A null result is how the tests see that a name has no line or
  // that its line was freed.
  static const CDInOut* LineNamed(const QString& name) { return Io().FindIOLine(name); }
  // The names that got no line share one message, separated by blanks, in the order in which the
  // save met them.
  static QString NoLine(const QString& names) {
    return LoadText(40310) + FormatText(LoadText(40028), {names}) + "\r\n";
  }
};

// A set drops duplicates, so the count shows that no id is used twice: 2 page buttons and 16 rows
// of 9 controls (one label, four names of each kind) make 146.
TEST_F(OnCrossAndKerbDataTest, EveryControlOfTheTemplateHasItsOwnId) {
  MakePhases(1);
  Open();
  std::set<int> ids{Form::kFirstPageId, Form::kSecondPageId};
  for (int row = 0; row < Form::kRows; ++row) {
    ids.insert(Form::RowLabelId(row));
    for (int p = 0; p < Form::kPositions; ++p)
      ids.insert({Form::OnCrossId(row, p), Form::KerbsideId(row, p)});
  }
  EXPECT_EQ(ids.size(), 2u + 16u * 9u);
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  EXPECT_EQ(Form::KerbsideId(15, 3), 2689);
}

// The names go into row 2, entry 3, which the messages call phase C and entry 4, since entries are
// counted from 1 there. A leading blank, a comma and a control character are refused for being in
// the name at all, while *SCR3 passes and *SCR16 does not.
TEST_F(OnCrossAndKerbDataTest, NamesAreStoredInCapitalsAndBadNamesAreRefusedWithPhaseAndEntry) {
  MakePhases(3);
  const struct {
    bool kerbside;
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {false, "oc1", "OC1"},     {true, "kb1", "KB1"},     {false, " OC1", nullptr},
      {true, " KB1", nullptr},   {false, "O,C", nullptr},  {true, "**EOO", nullptr},
      {false, "*scr3", "*SCR3"}, {true, "K\x7f", nullptr}, {false, "*SCR16", nullptr},
  };
  for (const auto& c : cases) {
    // Adds the typed text to each failure message, as the checks in the loop would not show which
    // case failed.
    SCOPED_TRACE(c.typed);
    Open();
    Type(c.kerbside ? Form::KerbsideId(2, 3) : Form::OnCrossId(2, 3), QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << Errors().toStdString();
    const QString stored = c.kerbside ? PhaseData(2).GetKerbsideInput(3) : PhaseData(2).GetOnCrossInput(3);
    if (c.stored) {
      EXPECT_EQ(stored, c.stored);
      continue;
    }
    EXPECT_EQ(Errors(), LoadText(40310) + Line(c.kerbside ? 40577 : 40576, {QStringLiteral("C"), 4}));
  }
}

// Follows one entry through its life. After the change to OCB no line is called OCA any more, and
// blanking the entry frees the line and empties the phase's name. The last save has nothing left
// to do and must not mark the data as changed.
TEST_F(OnCrossAndKerbDataTest, AnOnCrossingNameTakesALineIsRenamedAndFreed) {
  MakePhases(2);
  Open();
  Type(Form::OnCrossId(0, 1), "OCA");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  ASSERT_NE(LineNamed("OCA"), nullptr);
  EXPECT_TRUE(LineNamed("OCA")->IsType('I'));
  EXPECT_TRUE(LineNamed("OCA")->IsUsedAs(Form::kOnCrossingUsage));
  Open();
  Type(Form::OnCrossId(0, 1), "OCB");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LineNamed("OCA"), nullptr);
  EXPECT_NE(LineNamed("OCB"), nullptr);
  Open();
  Type(Form::OnCrossId(0, 1), "");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LineNamed("OCB"), nullptr);
  EXPECT_EQ(PhaseData(0).GetOnCrossInput(1), "");
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(OnCrossAndKerbDataTest, OnCrossingNamesLoseTheirHashOnTheLinesKerbsideNamesGoAsTyped) {
  MakePhases(2);
  // The recorder is made before the save, so it sees the calls that the save makes for signal
  // names.
  RecordedSignalNames recorded;
  Open();
  Type(Form::OnCrossId(1, 0), "#ABC");
  Type(Form::OnCrossId(1, 2), "X");
  Type(Form::KerbsideId(1, 1), "#KB");
  Type(Form::KerbsideId(0, 3), "K");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The calls come phase by phase, on-crossing before kerbside within a phase. The name X is
  // missing although the phase keeps it: a single character takes no line for an on-crossing
  // input, whereas the kerbside name K does.
  const std::vector<SignalNameCall> expected = {
      {"", "K", 11, 0, 'I', false, false},
      {"", "ABC", 12, 1, 'I', false, false},
      {"", "#KB", 11, 1, 'I', false, false},
  };
  EXPECT_EQ(recorded.Changes(), expected);
  EXPECT_EQ(PhaseData(1).GetOnCrossInput(0), "#ABC");
  EXPECT_EQ(PhaseData(1).GetOnCrossInput(2), "X");
  EXPECT_EQ(PhaseData(1).GetKerbsideInput(1), "#KB");
}

TEST_F(OnCrossAndKerbDataTest, ANameWithoutAFreeLineIsListedAndThePhaseKeepsItsOldName) {
  MakePhases(2);
  Open();
  Type(Form::OnCrossId(0, 0), "OLD");
  ASSERT_TRUE(form_->SaveFrmData());
  // OLD must have its line before the free inputs are used up, because the rename below depends on
  // owning one already.
  NameEveryFreeInput(Io());
  Open();
  Type(Form::OnCrossId(1, 0), "NEW1");
  Type(Form::KerbsideId(1, 2), "NEW2");
  Type(Form::OnCrossId(0, 0), "OLDER");  // a rename needs no free line
  // The save returns false for the two names without a line but does not undo the rest: OLDER is
  // stored, and its line is renamed.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW1 NEW2"));
  EXPECT_EQ(PhaseData(1).GetOnCrossInput(0), "");
  EXPECT_EQ(PhaseData(1).GetKerbsideInput(2), "");
  EXPECT_EQ(PhaseData(0).GetOnCrossInput(0), "OLDER");
  EXPECT_NE(LineNamed("OLDER"), nullptr);
}

TEST_F(OnCrossAndKerbDataTest, TwentyPhasesShowQToTOnTheSecondPage) {
  MakePhases(16);
  Open();
  EXPECT_FALSE(Radio(*form_, Form::kSecondPageId)->isEnabled());
  // These four come on top of the sixteen, which makes twenty and opens the second page. Phase 17
  // is then row 17 - 16 = 1 of that page, where KR is expected.
  MakePhases(4);
  PhaseData(17).SetKerbsideInput(2, "KR");
  Open();
  Radio(*form_, Form::kSecondPageId)->click();
  EXPECT_EQ(form_->Pages().Page(), 1);
  for (int row = 0; row < Form::kRows; ++row) {
    EXPECT_EQ(Box(Form::RowLabelId(row))->text(), Phase(16 + row));
    EXPECT_EQ(Box(Form::OnCrossId(row, 0))->isEnabled(), row < 4) << row;
    EXPECT_EQ(Box(Form::KerbsideId(row, 3))->isEnabled(), row < 4) << row;
  }
  EXPECT_EQ(Box(Form::KerbsideId(1, 2))->text(), "KR");
}

// Changing the page checks the entries first. Row 5, entry 1 is reported as phase F, entry 2, and
// the tick returns to the first page because the click had already moved it.
TEST_F(OnCrossAndKerbDataTest, AnInvalidNameKeepsThePageAndShowsTheErrorsWindow) {
  MakePhases(17);
  Form& form = Edit();
  Box(form, Form::KerbsideId(5, 1))->setText(" K");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0);
  EXPECT_TRUE(Radio(form, Form::kFirstPageId)->isChecked());
  EXPECT_EQ(form.m_strErrorText, LoadText(40310) + Line(40577, {QStringLiteral("F"), 2}));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
}

// PreparePrintPage answers 2 for a page to print, 1 for a page left out and 0 past the last page.
// PrintOnImage gives 1 while a page follows and 0 after the second one.
TEST_F(OnCrossAndKerbDataTest, PrintingLeavesOutTheScreenOnlyWhenAskedAndNoPhaseHasANameAndPrintsTwoPages) {
  MakePhases(17);
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(2, true), 0);
  EXPECT_EQ(PrintOnImage(), 1);
  EXPECT_EQ(PrintOnImage(), 0);
  EXPECT_EQ(form_->Pages().Page(), 1);
  // The name belongs to the second page, yet it makes the first page required too: the choice is
  // made for the screen as a whole.
  PhaseData(16).SetOnCrossInput(0, "OC");
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

// The save returns true, as the missing facility is a warning and not an error in the entry.
// Neither the phase nor the lines may take up OC9.
TEST_F(OnCrossAndKerbDataTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  MakePhases(1);
  site_->SetPuffinToucanReqd(0);
  Open();
  Type(Form::OnCrossId(0, 0), "OC9");
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41808));
  EXPECT_EQ(PhaseData(0).GetOnCrossInput(0), "");
  EXPECT_EQ(LineNamed("OC9"), nullptr);
}

TEST_F(OnCrossAndKerbDataTest, Screenshot) {
  MakePhases(5);
  PhaseData(0).SetOnCrossInput(0, "OCA1");
  PhaseData(0).SetKerbsideInput(0, "KBA1");
  PhaseData(2).SetKerbsideInput(1, "#KBC2");
  SaveScreenshot("crossing_detectors.png");
}

}  // namespace

/*
 * Presses the buttons and boxes of the Inputs and Outputs screen that add, delete, move, pair or
 * free lines and reorder cards, and checks the lines, the messages and the changed flag
 * afterwards. Some buttons open a dialog that holds up the press until it closes, so its answer is
 * queued before the button is pressed. A row is chosen first, since the buttons act on the chosen
 * line. The source of a pending move is kept in the form's class and not in one form, so it
 * survives closing the screen, and the fixture's TearDown clears it.
 */
#include "datamodel/SiteData.h"
#include "forms/io/InOutFormTestSupport.h"
#include "forms/io/InOutPopupDlg.h"
#include "forms/io/ManualIOMapOptimisation.h"

// The buttons and boxes of the Inputs and Outputs screen that change the
// line layout or the cards.
namespace {

class InOutLineOpsTest : public InOutFormTest {
 protected:
  // Answers the "New IO Line" dialog that the next Add opens.
  static void WhenNameAsked(const QString& name) {
    // A zero timer waits for an event loop, and the dialog's own loop is the one that runs it.
    // This must be called before the press: afterwards it would be too late, as the press does not
    // return while the dialog is open.
    QTimer::singleShot(0, [name] {
      // The form creates the dialog itself and hands out no pointer, so it is looked up among the
      // open windows.
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CVInOutPopupDlg*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        ControlId::Find<QLineEdit>(dialog, CVInOutPopupDlg::kNameId)->setText(name);
        dialog->OnOK();
        return;
      }
      ADD_FAILURE() << "the New IO Line dialog is not shown";
    });
  }
  // Runs the steps on the manual map optimisation dialog once it shows; false when it never did.
  static void WhenOptimisationShows(std::function<void(CVManualIOMapOptimisation&)> steps, bool* shown) {
    *shown = false;
    // The steps are copied because this function has returned by the time they run. The flag is
    // held by address, so the caller's variable must still exist when the timer fires.
    QTimer::singleShot(0, [steps, shown] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CVManualIOMapOptimisation*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        *shown = true;
        steps(*dialog);
        // A dialog left open by the steps would keep the button press from ever returning.
        if (dialog->isVisible()) dialog->OnCancel();
        return;
      }
    });
  }
  // Takes a row of the port shown, not a line number.
  void Choose(int r) { Radio(Form::RadioId(r)).click(); }
  void Press(int id) { qobject_cast<QPushButton*>(Control(id))->click(); }
  bool Enabled(int id) const { return Control(id)->isEnabled(); }
  QString MoveMessage() const { return qobject_cast<QLabel*>(Control(Form::kMoveMessageId))->text(); }
};

TEST_F(InOutLineOpsTest, AddRefusesNamedLinesEmptyNamesAndNamesThatCannotBeStored) {
  Use96("Rask");
  Name(1, "D1");
  // 40152 answers a line that already has a name, an empty name and a name in use elsewhere. 40151
  // answers a name that cannot be stored: *SCR16 is refused here, while the next test adds *SCR3.
  const struct {
    int row;
    const char* name;
    int message;
  } cases[] = {{1, "NEW", 40152},    {2, "", 40152},    {2, "D1", 40152},
               {2, "*SCR16", 40151}, {2, "A,B", 40151}, {2, "A**EOO", 40151}};
  for (const auto& c : cases) {
    Open();
    Choose(c.row);
    // Several cases expect the same number, so a message left from the previous pass would let
    // this one succeed wrongly.
    Ui().ClearRecord();
    WhenNameAsked(QString::fromLatin1(c.name));
    Press(Form::kAddId);
    EXPECT_TRUE(Ui().WasShown(c.message)) << c.name;
    EXPECT_EQ(Line(2).GetName(), "") << c.name;
    EXPECT_FALSE(form_->IsDataChanged()) << c.name;
  }
  EXPECT_EQ(Line(1).GetName(), "D1");
}

TEST_F(InOutLineOpsTest, AGoodNameIsAddedRequiredAndABackplaneLineShowsBP) {
  Use248();
  general_->SetConType(QStringLiteral("KX512 ISS 6"));
  Open();
  for (const auto& [port, row, name, backplane] :
       {std::tuple{4, 2, "BP2", true}, std::tuple{1, 5, "*SCR3", false}}) {
    form_->SelectPort(port, true);
    Choose(row);
    ASSERT_TRUE(Enabled(Form::kAddId));
    WhenNameAsked(QString::fromLatin1(name));
    Press(Form::kAddId);
    const int n = port * 8 + row;
    EXPECT_EQ(Line(n).GetName(), QString::fromLatin1(name));
    // Adding the line marks it as required by itself, without a press on the Req'd box.
    EXPECT_EQ(Line(n).GetRequired(), 1);
    EXPECT_TRUE(Box(Form::RequiredId(row)).isChecked());
    EXPECT_EQ(Box(Form::BackplaneId(row)).isChecked(), backplane);
    EXPECT_EQ(Edit(Form::NameId(row)).text(), QString::fromLatin1(name));
    EXPECT_TRUE(form_->IsDataChanged());
  }
}

TEST_F(InOutLineOpsTest, ALineInUseCannotBeDeleted) {
  Use96("Rask");
  Name(2, "PH").SetUsage(1, 0);
  Name(3, "UTC").SetUsage(2, 4);
  Name(4, "FREE");
  Open();
  for (int row : {2, 3}) {
    Choose(row);
    Ui().ClearRecord();
    Press(Form::kDeleteId);
    EXPECT_TRUE(Ui().WasShown(92540)) << row;
    EXPECT_FALSE(Line(row).GetName().isEmpty()) << row;
  }
  // Checked before the delete that is allowed, because that one sets the flag.
  EXPECT_FALSE(form_->IsDataChanged());
  Choose(4);
  Press(Form::kDeleteId);
  EXPECT_EQ(Line(4).GetName(), "");
  EXPECT_EQ(Edit(Form::NameId(4)).text(), "");
  EXPECT_TRUE(form_->IsDataChanged());
  // The chosen line is gone, so no row stays selected for a further press.
  EXPECT_EQ(form_->SelectedLine(), Form::kNone);
}

TEST_F(InOutLineOpsTest, AMoveHoldsTheOtherButtonsUntilItsSecondPress) {
  Use96("Rask");
  Name(21, "D5");
  Name(40, "USED").SetUsage(1, 0);
  Open();
  form_->SelectPort(2, true);
  Choose(5);
  Press(Form::kMoveId);
  EXPECT_EQ(
      MoveMessage(),
      "Moving IO line Port 2, bit 5.\n\nPlease select line to move to and then click on Move button again");
  EXPECT_FALSE(Control(Form::kMoveMessageId)->isHidden());
  EXPECT_EQ(Form::MoveSource(), 21);
  // Row 5 is the source and row 6 has no name. Neither lets another operation start while the move
  // is pending.
  for (int row : {5, 6}) {
    Choose(row);
    EXPECT_FALSE(Enabled(Form::kAddId));
    EXPECT_FALSE(Enabled(Form::kDeleteId));
    EXPECT_FALSE(Enabled(Form::kClearUsedById));
    EXPECT_TRUE(Enabled(Form::kMoveId));
  }
  // The second press on the source itself moves nothing and ends the move.
  Choose(5);
  Press(Form::kMoveId);
  EXPECT_EQ(Form::MoveSource(), Form::kNone);
  EXPECT_EQ(Line(21).GetName(), "D5");
  // Row 6 was barred from Add just before, so this shows that the end of the move releases the
  // buttons.
  Choose(6);
  EXPECT_TRUE(Enabled(Form::kAddId));

  // A move to a used line is refused; one to a free line of another port moves.
  Choose(5);
  Press(Form::kMoveId);
  // Changing the port does not end the move, and the target may be on another port than the
  // source.
  form_->SelectPort(5, true);
  Choose(0);
  Ui().ClearRecord();
  Press(Form::kMoveId);
  EXPECT_TRUE(Ui().WasShown(92543));
  EXPECT_EQ(Line(21).GetName(), "D5");
  EXPECT_FALSE(form_->IsDataChanged());
  // A refusal ends the move as well, so the next one has to begin again at its source.
  EXPECT_EQ(Form::MoveSource(), Form::kNone);
  form_->SelectPort(2, true);
  Choose(5);
  Press(Form::kMoveId);
  Choose(7);
  Press(Form::kMoveId);
  EXPECT_EQ(Line(23).GetName(), "D5");
  EXPECT_EQ(Line(21).GetName(), "");
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(InOutLineOpsTest, OnCardsTheMoveMessageNamesTheLineAndAPendingMoveSurvivesTheScreen) {
  Use248();
  Name(9, "D9");
  Open();
  form_->SelectPort(1, true);
  Choose(1);
  Press(Form::kMoveId);
  // With cards the line is named by its number alone, 1 * 8 + 1 = 9, instead of by port and bit.
  EXPECT_EQ(MoveMessage(),
            "Moving IO line (Det No.) 9.\nPlease select line to move to and then click on Move button again");
  form_.reset();
  Open();
  EXPECT_EQ(Form::MoveSource(), 9);
  // Row 0 has no name and would normally allow Add. It is the move begun on the earlier form that
  // holds it back.
  Choose(0);
  EXPECT_FALSE(Enabled(Form::kAddId));
  EXPECT_TRUE(Enabled(Form::kMoveId));
}

TEST_F(InOutLineOpsTest, UDNeedsAValidPortAndThenPairsTheLineWithTheNext) {
  Use96("Rask");
  Name(2, "DET");
  Name(5, "OTHER");
  Open();
  Edit(Form::DfmId(5)).setText("Y");  // no group: invalid
  // The error is on row 5 and the press on row 2: the whole port must be valid before a pair is
  // made. The refused press also has to take back the tick that the click has set.
  Box(Form::UDSetId(2)).click();
  EXPECT_TRUE(Ui().WasShown(92544));
  EXPECT_FALSE(Box(Form::UDSetId(2)).isChecked());
  EXPECT_EQ(Line(3).GetName(), "");

  Edit(Form::DfmId(5)).setText("N");
  Box(Form::UDSetId(2)).click();
  EXPECT_EQ(Line(2).GetUDSet(), 1);
  EXPECT_EQ(Line(3).GetName(), "DETu");
  EXPECT_EQ(Edit(Form::NameId(3)).text(), "DETu");
  EXPECT_TRUE(Box(Form::UDSetId(2)).isChecked());

  // Refused: an output line takes no partner.
  form_->SelectPort(11, true);
  Name(90, "OUT");
  // The line was named behind the form's back while its port was on show, so the page must be read
  // again before the row can be used.
  form_->RefreshPage();
  Ui().ClearRecord();
  Box(Form::UDSetId(2)).click();
  EXPECT_TRUE(Ui().WasShown(92545));
  EXPECT_FALSE(Box(Form::UDSetId(2)).isChecked());
}

TEST_F(InOutLineOpsTest, MiscIsStoredAtOnce) {
  Use96("Rask");
  Name(6, "M");
  Open();
  Box(Form::MiscId(6)).click();
  // SaveFrmData is not called here: the press itself changes the line.
  EXPECT_EQ(Line(6).GetMisc(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(InOutLineOpsTest, BackplaneMovesRefuseUtcInputsAndMissingLines) {
  Use248();
  Name(9, "UTC").SetUsage(2, 0);
  Name(10, "DET");
  Open();
  form_->SelectPort(1, true);
  Choose(1);
  EXPECT_TRUE(Enabled(Form::kBackplaneMoveId));  // a named input: whether it may move is asked on the press
  Press(Form::kBackplaneMoveId);
  EXPECT_TRUE(Ui().WasShown(92546));
  EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Warning);
  EXPECT_EQ(Line(9).GetName(), "UTC");
  EXPECT_EQ(Line(9).GetBackplane(), 0);

  // To the backplane and back.
  Choose(2);
  Press(Form::kBackplaneMoveId);
  EXPECT_EQ(Line(10).GetName(), "");
  const std::uint8_t onBackplane = CDInputsOutputs::GetPointer()->FindIOLineIndex(QStringLiteral("DET"));
  EXPECT_EQ(onBackplane, 32);
  EXPECT_EQ(Line(32).GetBackplane(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(InOutLineOpsTest, ABackplaneMoveWithNoFreeLineOfTheKindSaysSo) {
  general_->SetConHardware(QStringLiteral("Vimbo"));
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  // Use248 always fits a backplane, so the cards are put together by hand without one.
  io.m_cards.RemoveAll();
  for (std::uint32_t type : {k24_4, k24_16}) {
    CCardInfo card;
    card.m_type = type;
    io.m_cards.Add(card);
  }
  // The port table has to be built again after the cards change, or the ports would not match
  // them.
  io.BuildPortTable(0);
  Name(10, "DET");
  Open();
  form_->SelectPort(1, true);
  Choose(2);
  Press(Form::kBackplaneMoveId);
  EXPECT_TRUE(Ui().WasShown(92547));
  EXPECT_EQ(Line(10).GetName(), "DET");
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(InOutLineOpsTest, ManualAllocationMarksTheCardAndShowsTheNote) {
  CDInputsOutputs& io = Use248();
  Open();
  form_->SelectPort(8, true);  // the 24/16, card 3
  Box(Form::kManualAllocId).click();
  // Cards are counted from 0 and the unused one counts too: 24/4, backplane, unused, 24/16.
  EXPECT_EQ(io.m_cards.GetAt(3).GetManualAlloc(), 1u);
  EXPECT_EQ(MoveMessage(), "S.I. = See Special Instructions");
  EXPECT_FALSE(Control(Form::kMoveMessageId)->isHidden());
  EXPECT_TRUE(form_->IsDataChanged());
  // Port 0 is on another card, which is not marked, so the note and the tick must follow the card
  // shown.
  form_->SelectPort(0, true);
  EXPECT_TRUE(Control(Form::kMoveMessageId)->isHidden());
  EXPECT_FALSE(Box(Form::kManualAllocId).isChecked());
}

TEST_F(InOutLineOpsTest, ManualMapOptimisationOkShowsPortZeroAndCancelChangesNothing) {
  CDInputsOutputs& io = Use248();
  Name(9, "D9");
  Open();
  form_->SelectPort(8, true);
  // The addresses are compared, not the names, so that a swap of two unnamed lines would be
  // noticed too.
  std::vector<CDInOut*> before;
  for (const auto& line : io.m_lines) before.push_back(line.get());
  bool shown = false;
  WhenOptimisationShows(
      [](CVManualIOMapOptimisation& dialog) {
        // Moving the 24/4 down one place would put the backplane first. Cancel must undo that in
        // the cards and in the lines.
        dialog.SelectRow(0);
        dialog.OnMoveDown();
        dialog.OnCancel();
      },
      &shown);
  Press(Form::kMapOptimisationId);
  EXPECT_TRUE(shown);
  std::vector<CDInOut*> after;
  for (const auto& line : io.m_lines) after.push_back(line.get());
  EXPECT_EQ(after, before);
  EXPECT_EQ(io.m_cards.GetAt(0).GetType(), k24_4);
  EXPECT_EQ(form_->ShownPortNumber(), 8);
  EXPECT_FALSE(form_->IsDataChanged());

  WhenOptimisationShows(
      [](CVManualIOMapOptimisation& dialog) {
        dialog.SelectRow(0);
        dialog.OnMoveDown();
        dialog.OnOK();
      },
      &shown);
  Press(Form::kMapOptimisationId);
  EXPECT_TRUE(shown);
  // The same steps ended with OK do take effect: the backplane is now card 0, and the form goes
  // from port 8 to port 0.
  EXPECT_EQ(io.m_cards.GetAt(0).GetType(), kBackplane);
  EXPECT_EQ(form_->CurrentPort(), 0);
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Edit(Form::NameId(1)).text(), "");  // port 0 is the backplane's now
}

TEST_F(InOutLineOpsTest, ManualMapOptimisationOfAnInvalidPortShowsTheErrorsInstead) {
  Use248();
  Name(2, "D").SetDFMGroup(9);
  // Y with group 9 is invalid as stored, so the port fails without anything being typed.
  Line(2).SetDFM('Y');
  StartEditOn(Form::kFormType);
  auto* form = dynamic_cast<Form*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  bool shown = false;
  // Should the dialog open after all, it is cancelled, so the test fails on the flag instead of
  // hanging.
  WhenOptimisationShows([](CVManualIOMapOptimisation& dialog) { dialog.OnCancel(); }, &shown);
  qobject_cast<QPushButton*>(form->Control(Form::kMapOptimisationId))->click();
  // No dialog runs the queued timer here, so it is run now, while the flag it points to still
  // exists.
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_EQ(Line(2).GetDFMGroup(), 9);
}

TEST_F(InOutLineOpsTest, QuietInitialisationKeepsManualMapOptimisationDisabled) {
  Use248();
  site_->SetQuietInitialisation(1);
  Name(9, "D9");
  Open();
  EXPECT_FALSE(Enabled(Form::kMapOptimisationId));
  form_->SelectPort(1, true);
  // Choosing a row sets the buttons again, and that must not enable this one.
  Choose(1);
  EXPECT_FALSE(Enabled(Form::kMapOptimisationId));
  site_->SetQuietInitialisation(0);
  // Row 1 is already chosen. Clicking it once more is enough for the form to take up the new
  // setting without being opened again.
  Choose(1);
  EXPECT_TRUE(Enabled(Form::kMapOptimisationId));
}

TEST_F(InOutLineOpsTest, ClearUsedByEmptiesTheUsersAndKeepsTheRowChosen) {
  Use96("Rask");
  Name(4, "PH").SetUsage(1, 2);
  Open();
  Choose(4);
  Press(Form::kClearUsedById);
  EXPECT_FALSE(Line(4).IsUsed());
  EXPECT_EQ(Line(4).GetName(), "PH");
  EXPECT_FALSE(Box(Form::UsedById(4, Form::kPhs)).isChecked());
  // Unlike a delete, this keeps the line and its name, so the row stays chosen for the next press.
  EXPECT_EQ(form_->SelectedLine(), 4);
  EXPECT_TRUE(Radio(Form::RadioId(4)).isChecked());
  EXPECT_TRUE(form_->IsDataChanged());
}

}  // namespace

/*
 * Drives the Inputs and Outputs form through its own controls and checks what it shows, accepts,
 * stores and prints. A test first picks the hardware with Use96 or Use248, which creates the
 * shared set of lines, then names or sets up lines, and then calls Open. After that it types or
 * clicks, and reads the result from the controls or straight from the lines. The lines live in the
 * CDInputsOutputs singleton and outlast the form, so a test can drop the form, open another and
 * find what was stored. A row r of port p stands for line p * 8 + r.
 */
#include "forms/io/InOutFormTestSupport.h"

// The Inputs and Outputs screen: ports and views, the lines shown, their
// validation and storing, and printing one page per port.
namespace {

TEST_F(InOutFormTest, TheScreenFactoryMakesThisFormForFormType51) {
  Use96("Rask");
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(51));
  EXPECT_NE(dynamic_cast<Form*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 192);
}

TEST_F(InOutFormTest, On96LineHardwareTwelvePortsAreListedWithoutViewsOrCards) {
  Use96("Rask");
  Open();
  QStringList twelve;
  for (int port = 0; port < 12; ++port) twelve.append(QString::number(port));
  EXPECT_EQ(PortTexts(), twelve);
  // This hardware has no cards to sort into inputs and outputs, so both view radios are disabled
  // and the view of all ports stays in force.
  EXPECT_FALSE(Control(Form::kInputsViewId)->isEnabled());
  EXPECT_FALSE(Control(Form::kOutputsViewId)->isEnabled());
  EXPECT_TRUE(Radio(Form::kAllPortsViewId).isChecked());
  for (int id : {Form::kCardTextId, Form::kCardGroupId, Form::kManualAllocId, Form::kManualAllocLabelId,
                 Form::kBackplaneMoveId, Form::kMapOptimisationId})
    EXPECT_TRUE(Control(id)->isHidden()) << id;
  EXPECT_EQ(form_->CurrentPort(), 0);
  EXPECT_EQ(Edit(Form::DetNoId(3)).text(), "3");
  EXPECT_EQ(Edit(Form::BitNoId(3)).text(), "3");
  EXPECT_TRUE(Control(Form::kPort11NoteId)->isHidden());
}

TEST_F(InOutFormTest, TheMurvsPort11HasFourRowsAndEnableSignalRequiredHandlesThemOnly) {
  Use96("Murv");
  general_->SetConType(QStringLiteral("KX512 ISS 6"));
  Name(88, "OUT0");
  Name(91, "OUT3");
  Open();
  ASSERT_EQ(form_->SelectPort(11, true), 1);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(Control(Form::RadioId(r))->isHidden(), r >= 4) << r;
    EXPECT_EQ(Edit(Form::DetNoId(r)).text(), r < 4 ? QString::number(88 + r) : QString()) << r;
  }
  // The Murv's notes are the template's.
  EXPECT_FALSE(Control(Form::kPort11NoteId)->isHidden());
  EXPECT_TRUE(qobject_cast<QLabel*>(Control(Form::kPort11NoteId))->text().startsWith("Dursa - each output"));

  Box(Form::kEnableRequiredId).click();
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(Control(Form::RequiredId(r))->isHidden(), r >= 4) << r;
    // Visible and enabled are separate rules: the four rows of the port show the box, but it can
    // be changed just on rows 0 and 3, whose lines have names.
    EXPECT_EQ(Control(Form::RequiredId(r))->isEnabled(), r == 0 || r == 3) << r;
  }
}

TEST_F(InOutFormTest, RaskAndKelmoShowTheirOwnPort11Notes) {
  for (const char* model : {"Rask", "Kelmo"}) {
    Use96(model);
    Open();
    form_->SelectPort(11, true);
    EXPECT_TRUE(
        qobject_cast<QLabel*>(Control(Form::kPort11NoteId))->text().startsWith("Tarvo/Kelmo -  Port 11"))
        << model;
    EXPECT_TRUE(qobject_cast<QLabel*>(Control(Form::kPort11TerminalsId))->text().startsWith("Bits 0 and 4"));
    // The note belongs to port 11, so showing a neighbouring port must take it away again.
    form_->SelectPort(10, true);
    EXPECT_TRUE(Control(Form::kPort11NoteId)->isHidden()) << model;
    // The form goes before the lines it works on. Without DeleteInstance the second model would
    // get the set of lines made for the first.
    form_.reset();
    CDInputsOutputs::DeleteInstance();
  }
}

TEST_F(InOutFormTest, TypedPortNumbersShowTheirPortAndAnUnknownOneGoesBackAfterASecond) {
  Use248();
  Open();
  QLineEdit& edit = *Ports().lineEdit();
  Type("1");
  EXPECT_EQ(form_->CurrentPort(), 1);
  // The text stays unselected with the cursor behind it, so that the next digit is appended. With
  // the 1 selected, typing 2 would give port 2 instead of 12.
  EXPECT_EQ(edit.text(), "1");
  EXPECT_EQ(edit.cursorPosition(), 1);
  EXPECT_FALSE(edit.hasSelectedText());
  Type("2");
  EXPECT_EQ(form_->CurrentPort(), 12);
  EXPECT_EQ(form_->ShownPortNumber(), 12);

  // setText places the first 9 without a key press, so the key that follows makes 99 in one step.
  // The ports end at 30, so the port shown stays 12 while the text still reads 99.
  edit.setText("9");
  Type("9");
  EXPECT_EQ(form_->CurrentPort(), 12);
  EXPECT_EQ(edit.text(), "99");
  // The extra 200 ms let the form's timer fire first. The text then returns to the port in force
  // and is selected, ready to be typed over.
  Wait(Form::kPortTextTimeout + 200);
  EXPECT_EQ(edit.text(), "12");
  EXPECT_EQ(edit.selectedText(), "12");
}

TEST_F(InOutFormTest, APortOnNoCardKeepsItsRadiosDisabledAndIsLeftWithoutValidation) {
  Use248();
  Open();
  ASSERT_EQ(form_->SelectPort(20, true), 1);
  for (int r = 0; r < 8; ++r) EXPECT_FALSE(Control(Form::RadioId(r))->isEnabled()) << r;
  // Q is refused as a DFM value on a named line of a fitted port, so leaving this port shows that
  // validation is skipped here.
  Edit(Form::DfmId(0)).setText("Q");
  EXPECT_EQ(form_->SelectPort(0, true), 1);
  EXPECT_EQ(form_->CurrentPort(), 0);
  EXPECT_EQ(Line(160).GetDFM(), 'N');
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(Control(Form::RadioId(r))->isEnabled()) << r;
}

TEST_F(InOutFormTest, APortWithFourFittedLinesBlocksRowsFourToSeven) {
  Use248();
  Open();
  form_->SelectPort(3, true);  // the output port of the 24/4 card
  EXPECT_TRUE(form_->AreRowsBlocked());
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Control(Form::RadioId(r))->isEnabled(), r < 4) << r;
  // Going on to a port with eight lines proves that the block is lifted again and does not stick
  // to the rows.
  form_->SelectPort(2, true);
  EXPECT_FALSE(form_->AreRowsBlocked());
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(Control(Form::RadioId(r))->isEnabled()) << r;
}

TEST_F(InOutFormTest, TheInputsViewListsTheInputPortsOfTheCardsInUse) {
  Use248();
  Open();
  Radio(Form::kInputsViewId).click();
  EXPECT_EQ(form_->View(), Form::kInputsView);
  // Ports 3, 10 and 11 are outputs, port 6 is on an unused card and ports 12 to 30 are on no card,
  // so they are left out.
  EXPECT_EQ(PortTexts(), QStringList({"0", "1", "2", "4", "5", "7", "8", "9"}));
  // In this view n counts the entries of the list and is not a port number: entry 3 is port 4 and
  // entry 5 is port 7. Port 3 is an output and is not listed at all.
  for (int n : {0, 3, 5}) {
    form_->SelectPort(n, true);
    const int first = CCardIOConfig::GetNthPortFirstLine(n, 'I');
    for (int r = 0; r < 8; ++r) EXPECT_EQ(form_->RowLine(r), first + r) << n << " " << r;
    EXPECT_EQ(Edit(Form::DetNoId(7)).text(), QString::number(first + 7));
  }
  Radio(Form::kOutputsViewId).click();
  EXPECT_EQ(PortTexts(), QStringList({"3", "10", "11"}));
  // The view opens on its first entry, port 3, whose first line is 3 * 8 = 24.
  EXPECT_EQ(form_->RowLine(0), 24);
}

TEST_F(InOutFormTest, AViewChangeFromAnInvalidPortKeepsThePortAndTheViewInForce) {
  Use248();
  Name(17, "D1");
  Open();
  form_->SelectPort(2, true);
  // Y without a group makes the port invalid.
  Edit(Form::DfmId(1)).setText("Y");
  Radio(Form::kInputsViewId).click();
  EXPECT_EQ(form_->View(), Form::kAllPortsView);
  // The click has already moved the mark to the inputs radio, so the form must set the radios back
  // as well as keep its view.
  EXPECT_TRUE(Radio(Form::kAllPortsViewId).isChecked());
  EXPECT_FALSE(Radio(Form::kInputsViewId).isChecked());
  EXPECT_EQ(form_->ShownPortNumber(), 2);
  EXPECT_TRUE(form_->m_strErrorText.contains("You must specify a DFM Group for bit 1."));
}

TEST_F(InOutFormTest, AChangeOfViewStoresTheShownPortIntoItsOwnLines) {
  Use248();
  Name(41, "D1");  // port 5, the backplane's second input port
  Open();
  form_->SelectPort(5, true);
  Edit(Form::DfmId(1)).setText("A");
  Edit(Form::DfmGroupId(1)).setText("3");
  Radio(Form::kInputsViewId).click();
  EXPECT_EQ(Line(41).GetDFM(), 'A');
  EXPECT_EQ(Line(41).GetDFMGroup(), 3);
  // Entry 5 of the inputs view is another port: its line 1 is untouched.
  EXPECT_EQ(Line(CCardIOConfig::GetNthPortFirstLine(5, 'I') + 1).GetDFMGroup(), 255);
}

TEST_F(InOutFormTest, TerminalsShowByCardTypeAndView) {
  CDInputsOutputs& io = Use248();
  Name(33, "BP1").SetTermNo(QStringLiteral("5+6"));
  Line(33).SetTermBlock(QStringLiteral("TB7"));
  Line(9).SetTermBlock(QStringLiteral("X"));
  (void)io;
  Open();
  form_->SelectPort(1, true);  // 24/4 inputs: the line's number among the card's inputs
  EXPECT_EQ(Edit(Form::TermNoId(1)).text(), "I-9");
  EXPECT_EQ(Edit(Form::TermBlockId(1)).text(), "X");
  EXPECT_EQ(qobject_cast<QLabel*>(Control(Form::kTermNoHeadingId))->text(), "Line\nNo");
  form_->SelectPort(3, true);  // its output port
  EXPECT_EQ(Edit(Form::TermNoId(2)).text(), "O-2");

  form_->SelectPort(4, true);  // the Intelligent Backplane
  EXPECT_EQ(qobject_cast<QLabel*>(Control(Form::kTermNoHeadingId))->text(), "Terminal\nNo");
  EXPECT_FALSE(Control(Form::kTermBlockHeadingId)->isHidden());
  // On the backplane the terminal text is the one stored with the line, not a number worked out
  // from its position.
  EXPECT_EQ(Edit(Form::TermNoId(1)).text(), "5+6");
  EXPECT_EQ(Edit(Form::TermBlockId(1)).text(), "TB7");
  EXPECT_TRUE(
      qobject_cast<QLabel*>(Control(Form::kCardTextId))->text().startsWith("Intelligent Backplane 16/0"));
}

// Row 3 of port 0 on a Rask: typed DFM, group and extension time against the
// messages of the form's error text.
TEST_F(InOutFormTest, RowThreeIsValidatedAsTheTableSays) {
  Use96("Rask");
  // The extension time can be edited from issue 5 of this firmware on.
  general_->SetConType(QStringLiteral("KX512 ISS 6"));
  Name(3, "DET3");
  const QString dfmMissing = "You must specify a DFM Group for bit 3.";
  const QString notNeeded = "DFM required is NO, so No need for DFM Group for bit 3.";
  const QString dfmInvalid = "The DFM value for bit 3 is invalid.";
  const QString groupInvalid = "The DFM Group value for bit 3 is invalid.";
  const QString outOfRange = "Extension Time Out of Range for Input Bit 3.";
  const QString resolution = "Extension Time resolution error for Input Bit 3.";
  const QString unreadable = "Extension Time not recognised for Input Bit 3.";
  // The complete set of messages, so that a case also fails when a message it does not list turns
  // up.
  const QStringList all = {dfmMissing, notNeeded,  dfmInvalid, groupInvalid,
                           outOfRange, resolution, unreadable};
  // An empty DFM counts as no, so a group beside it is not needed. Group 0 passes and 8 does not.
  // Times up to 31.8 pass: 32 and 31.9 are out of range, and 31.9 gets no resolution message
  // although its tenth is odd. 1.3 falls between the steps, while 1.25 has too many decimals to be
  // read. Small letters and a missing leading zero are accepted.
  const struct {
    const char *dfm, *group, *ext;
    QStringList messages;
  } cases[] = {
      {"y", "", "0.0", {dfmMissing}},
      {"", "4", "0.0", {notNeeded}},
      {"Q", "2", "0.0", {dfmInvalid}},
      {"Y", "8", "0.0", {groupInvalid}},
      {"N", "", "32", {outOfRange}},
      {"N", "", "1.3", {resolution}},
      {"N", "", "1.25", {unreadable}},
      {"N", "", "31.9", {outOfRange}},
      {"N", "", "abc", {unreadable}},
      {"a", "0", "31.8", {}},
      {"N", "", ".4", {}},
  };
  for (const auto& c : cases) {
    // Open creates the new form before form_ lets go of the old one, so this reset keeps two forms
    // from existing at once.
    form_.reset();
    Open();
    // A valid case is stored in the line and is there when the next form opens, so the three boxes
    // are filled in again for each case.
    Edit(Form::DfmId(3)).setText(QString::fromLatin1(c.dfm));
    Edit(Form::DfmGroupId(3)).setText(QString::fromLatin1(c.group));
    Edit(Form::ExtTimeId(3)).setText(QString::fromLatin1(c.ext));
    EXPECT_EQ(form_->SaveFrmData(), c.messages.isEmpty()) << c.dfm << "/" << c.group << "/" << c.ext;
    for (const QString& message : all)
      EXPECT_EQ(form_->m_strErrorText.contains(message), c.messages.contains(message))
          << c.dfm << "/" << c.group << "/" << c.ext << ": " << message.toStdString();
    if (!c.messages.isEmpty()) {
      // The port cannot be left while it is invalid.
      EXPECT_EQ(form_->SelectPort(1, true), 0);
      EXPECT_EQ(form_->CurrentPort(), 0);
    }
  }
}

TEST_F(InOutFormTest, AnInvalidPortTypedAwayFromStaysAndShowsTheErrorsWindow) {
  Use96("Rask");
  Name(3, "DET3");
  // The form is opened through the edit mode here, so form_ stays empty and the helpers that go
  // through it, such as Edit and Type, cannot be used.
  StartEditOn(Form::kFormType);
  auto* form = dynamic_cast<Form*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  qobject_cast<QLineEdit*>(form->Control(Form::DfmId(3)))->setText("Y");
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("5"));
  QApplication::sendEvent(form->PortList()->lineEdit(), &press);
  // The key asks for port 5. The refusal leaves port 0 in force and puts its number back in the
  // list at once, without waiting for the timeout.
  EXPECT_EQ(form->CurrentPort(), 0);
  EXPECT_EQ(form->PortList()->currentText(), "0");
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_FALSE(editMode_->ValidateForm());
}

TEST_F(InOutFormTest, StoredValuesAndTheDataChangedFlag) {
  Use96("Rask");
  general_->SetConType(QStringLiteral("KX512 ISS 6"));
  Name(3, "DET3");
  // An empty group is stored as 255 and an empty DFM as N, which is what the line held before, so
  // that case is no change. The time is split at the point: .4 becomes 0 and 4, while 4 becomes 4
  // and 0.
  const struct {
    const char *dfm, *group, *ext;
    char storedDfm;
    int storedGroup, whole, tenths;
    bool changed;
  } cases[] = {
      {"N", "", "0.0", 'N', 255, 0, 0, false},  // as loaded
      {"N", "", ".4", 'N', 255, 0, 4, true},    {"N", "", "4", 'N', 255, 4, 0, true},
      {"y", "2", "0.0", 'Y', 2, 0, 0, true},    {"", "", "0.0", 'N', 255, 0, 0, false},
      {"N", "", "31.8", 'N', 255, 31, 8, true},
  };
  for (const auto& c : cases) {
    CDInOut& line = Line(3);
    // Back to the same starting values for each case, because the previous one was stored and the
    // changed flag is judged against what the line holds.
    line.SetDFM('N');
    line.SetDFMGroup(255);
    line.SetExtTimeInc(0);
    line.SetExtTimeDec(0);
    form_.reset();
    Open();
    Edit(Form::DfmId(3)).setText(QString::fromLatin1(c.dfm));
    Edit(Form::DfmGroupId(3)).setText(QString::fromLatin1(c.group));
    Edit(Form::ExtTimeId(3)).setText(QString::fromLatin1(c.ext));
    ASSERT_TRUE(form_->SaveFrmData()) << c.ext;
    EXPECT_EQ(line.GetDFM(), c.storedDfm) << c.dfm;
    EXPECT_EQ(line.GetDFMGroup(), c.storedGroup) << c.group;
    EXPECT_EQ(line.GetExtTimeInc(), c.whole) << c.ext;
    EXPECT_EQ(line.GetExtTimeDec(), c.tenths) << c.ext;
    EXPECT_EQ(form_->IsDataChanged(), c.changed) << c.dfm << "/" << c.group << "/" << c.ext;
  }
  // Inv, Misc and Req'd each count as a change.
  for (int id : {Form::InvId(3), Form::MiscId(3), Form::RequiredId(3)}) {
    form_.reset();
    Open();
    // setChecked also works on a disabled box, which Req'd is here, as Enable signal required has
    // not been pressed. The change reaches the line through SaveFrmData.
    Box(id).setChecked(!Box(id).isChecked());
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_TRUE(form_->IsDataChanged()) << id;
  }
  // The DFM letter alone does not.
  Line(3).SetDFM('Y');
  // Y needs a group, and the same group stays valid for A, so the letter is the one thing that
  // differs when the form is saved.
  Line(3).SetDFMGroup(1);
  form_.reset();
  Open();
  Edit(Form::DfmId(3)).setText("A");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Line(3).GetDFM(), 'A');
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(InOutFormTest, TheNameBoxesTakeNeitherFocusNorTypingAndLookReadOnly) {
  Use96("Rask");
  Name(3, "DET3");
  Open();
  for (int r = 0; r < Form::kRows; ++r) {
    QLineEdit& name = Edit(Form::NameId(r));
    EXPECT_TRUE(name.isReadOnly()) << r;
    EXPECT_EQ(name.focusPolicy(), Qt::NoFocus) << r;
    // With the base colour equal to the window colour the box looks like plain text on the form.
    EXPECT_EQ(name.palette().color(QPalette::Base), name.palette().color(QPalette::Window)) << r;
  }
  QLineEdit& name = Edit(Form::NameId(3));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
  // sendEvent hands the key straight to the box whatever has the focus, so it is the read-only
  // state that must stop it, not the focus policy.
  QApplication::sendEvent(&name, &press);
  EXPECT_EQ(name.text(), "DET3");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Line(3).GetName(), "DET3");
}

TEST_F(InOutFormTest, ExtensionTimeAndRequiredAreEnabledByFirmwareAndOnlyOnNamedLines) {
  Use96("Rask");
  Name(1, "D1");
  // The extension time depends on the firmware alone and opens at KX512 issue 5. Req'd needs issue
  // 6 or KX513 and also the Enable signal required box, as the two issue 6 rows show.
  const struct {
    const char* firmware;
    bool enableRequired;
    bool extTime, required;
  } cases[] = {{"KX512 ISS 4", true, false, false},
               {"KX512 ISS 5", true, true, false},
               {"KX512 ISS 6", false, true, false},
               {"KX512 ISS 6", true, true, true},
               {"KX513 ISS 1", true, true, true}};
  for (const auto& c : cases) {
    general_->SetConType(QString::fromLatin1(c.firmware));
    form_.reset();
    Open();
    // A click toggles the box, which works as switching it on because the form is new and starts
    // with it off.
    if (c.enableRequired) Box(Form::kEnableRequiredId).click();
    form_->RefreshPage();
    EXPECT_EQ(Edit(Form::ExtTimeId(1)).isEnabled(), c.extTime) << c.firmware;
    EXPECT_EQ(Box(Form::RequiredId(1)).isEnabled(), c.required) << c.firmware << c.enableRequired;
    // An unnamed line has nothing to edit.
    for (int id : {Form::ExtTimeId(2), Form::RequiredId(2), Form::InvId(2), Form::UDSetId(2), Form::MiscId(2),
                   Form::DfmId(2), Form::DfmGroupId(2)})
      EXPECT_FALSE(Control(id)->isEnabled()) << id;
    // On a named line these five can be edited under each firmware in the table.
    for (int id : {Form::InvId(1), Form::UDSetId(1), Form::MiscId(1), Form::DfmId(1), Form::DfmGroupId(1)})
      EXPECT_TRUE(Control(id)->isEnabled()) << id;
  }
  // U/D pairs a line with the one below it, and row 7 has none below it on its port. An id of 0
  // means that the row has no such box.
  EXPECT_EQ(Form::UDSetId(7), 0);
  EXPECT_NE(Control(Form::InvId(7)), nullptr);
  EXPECT_NE(Control(Form::MiscId(7)), nullptr);
}

TEST_F(InOutFormTest, UsageColumnsShowWhatUsesEachLine) {
  Use96("Rask");
  // Kinds 7 and 8 share one column, and so do 14 and 18.
  const struct {
    int kind, column;
  } cases[] = {{1, Form::kPhs}, {2, Form::kUtc},  {3, Form::kSde}, {4, Form::kPri},
               {5, Form::kHc},  {6, Form::kCc},   {7, Form::kIg},  {8, Form::kIg},
               {9, Form::kUd},  {14, Form::kLrt}, {18, Form::kLrt}};
  for (const auto& c : cases) {
    CDInOut& line = Name(2, "SIG");
    // The line outlives the form, so the kind set in the previous pass would otherwise still tick
    // its column.
    line.ClearAllUsage();
    line.SetUsage(c.kind, 0);
    form_.reset();
    Open();
    for (int column = 0; column < Form::kUsageColumns; ++column)
      EXPECT_EQ(Box(Form::UsedById(2, column)).isChecked(), column == c.column) << c.kind << " " << column;
  }
}

TEST_F(InOutFormTest, UndoOnlyExplainsItself) {
  Use96("Rask");
  Open();
  Edit(Form::DfmId(0)).setText("Q");
  form_->Undo();
  EXPECT_TRUE(Ui().WasShown(92549));
  EXPECT_EQ(Edit(Form::DfmId(0)).text(), "Q");
}

TEST_F(InOutFormTest, SkippingEmptyPagesPrintsOnlyTheUsedPorts) {
  Use96("Rask");
  Name(20, "A");
  Name(93, "B");
  EXPECT_EQ(PrintedPorts(true), (std::vector<int>{2, 11}));
  EXPECT_EQ(PrintedPorts(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(InOutFormTest, AStoredInvalidLineIsPrintedPortByPortAndNothingIsStored) {
  Use248();
  Name(2, "D").SetDFMGroup(9);
  Line(2).SetDFM('Y');
  Name(100, "E");
  const std::vector<int> printed = PrintedPorts(true);
  EXPECT_EQ(printed, (std::vector<int>{0, 12}));
  EXPECT_EQ(Line(2).GetDFMGroup(), 9);
  // Ports 0 to 30 make 31 pages when empty ones are kept.
  EXPECT_EQ(PrintedPorts(false).size(), 31u);
}

TEST_F(InOutFormTest, ScreenshotOfA248LinePort) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  // Runs on request. The folder must already exist, since saving does not create it and the test
  // would then fail.
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Use248();
  Name(32, "BP1").SetUsage(1, 0);
  Name(33, "PB2").SetTermNo(QStringLiteral("3+4"));
  Line(33).SetDFM('Y');
  Line(33).SetDFMGroup(2);
  area_->resize(820, 560);
  area_->show();
  Open();
  form_->SelectPort(4, true);
  form_->OnRowChosen(1);
  // Lets the pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + "/inout_248.png"));
}

}  // namespace

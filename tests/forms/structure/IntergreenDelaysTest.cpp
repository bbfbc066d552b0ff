#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <set>
#include <vector>

#include "datamodel/OppConPhases.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "forms/dialogs/PickerDialog.h"
#include "forms/io/SignalNames.h"
#include "forms/structure/IntergreenDelays.h"
#include "forms/structure/PhasePagedFormTest.h"

namespace {

using Form = CVIntergreenDelays;

// One change of a detector name passed towards the I/O lines.
struct NameChange {
  QString oldName, newName;
  int kind, index;
  char letter;
  // Compares all five fields, which lets the tests compare whole vectors of changes, order
  // included.
  bool operator==(const NameChange&) const = default;
};
// GoogleTest finds this function by its argument type; without it a failed comparison would show
// raw bytes. A change reads like OLD1>NEW1 8 1 I.
void PrintTo(const NameChange& c, std::ostream* os) {
  *os << c.oldName.toStdString() << ">" << c.newName.toStdString() << " " << c.kind << " " << c.index << " "
      << c.letter;
}

class IntergreenDelaysTest : public PhasePagedFormTest<Form> {
 protected:
  void SetUp() override {
    PhasePagedFormTest::SetUp();
    MakePhases(4);
    // The pointer stays valid until TearDown deletes the instance, so a test may fill the stored
    // delays through it before calling Open.
    data_ = CDExtendAllRed::GetInstance();
    // A recording stand-in for the I/O lines: names in `refused_` get no line.
    SetSignalNameChangerForTests([this](const QString& oldName, const QString& newName, int kind, int index,
                                        char letter, bool, bool) -> std::uint8_t {
      // The change is noted before it is answered, so refused names appear in changes_ as well.
      // 255 tells the form that the name got no line.
      changes_.push_back({oldName, newName, kind, index, letter});
      return refused_.contains(newName) ? 255 : 0;
    });
    Form::SetPickerRunner([this](PickerDialog& picker) {
      picker.show();
      // offered_ is emptied on each run but preTicked_ keeps growing, so a test that opens the
      // picker twice has to look at preTicked_ after the first time.
      offered_.clear();
      for (int i = 0; i < picker.Count(); ++i) {
        if (picker.Button(i)->isEnabled()) offered_.push_back(i);
        if (picker.Button(i)->isChecked()) preTicked_.push_back(i);
      }
      if (!pickerAnswer_) {
        picker.reject();
        return picker.result();
      }
      // Each button is set either way, so that a phase the form had ticked is cleared again unless
      // tick_ names it.
      for (int i = 0; i < picker.Count(); ++i) picker.Button(i)->setChecked(tick_.count(i) != 0);
      picker.OnOK();
      return picker.result();
    });
  }
  void TearDown() override {
    PhasePagedFormTest::TearDown();
    SetSignalNameChangerForTests({});
    Form::SetPickerRunner({});
    CDExtendAllRed::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
    CDOppConPhases::DeleteInstance();
  }
  // The row is counted on the page shown, from 0, not over all delays.
  QComboBox* Losing(int row) const {
    return qobject_cast<QComboBox*>(form_->Control(Form::LosingPhaseId(row)));
  }
  QComboBox* Pages() const { return qobject_cast<QComboBox*>(form_->Control(Form::kPageListId)); }
  QAbstractButton* ModeBox(int mode) const {
    return qobject_cast<QAbstractButton*>(form_->Control(Form::ModeBoxId(mode)));
  }
  // Chooses a losing phase as the engineer does (entry 0 is the blank).
  void ChooseLosing(int row, int entry) {
    // Qt does not emit activated for an index set in code, so the signal is sent by hand to set
    // off the form's reaction. TypeRow leaves it out, and so the gaining phases are not filled in
    // behind a test's back.
    Losing(row)->setCurrentIndex(entry);
    emit Losing(row)->activated(entry);
  }
  // Types a row of the page shown; the losing phase is a list entry.
  void TypeRow(int row, int losingEntry, const QString& gaining, const QString& name, const QString& period,
               const QString& description = {}) {
    Losing(row)->setCurrentIndex(losingEntry);
    Type(Form::GainingPhasesId(row), gaining);
    Type(Form::DetectorNameId(row), name);
    Type(Form::MaxPeriodId(row), period);
    Type(Form::DescriptionId(row), description);
  }
  // Builds the error block of one delay: a heading with its number, one line for each message and
  // a blank line to close. Tests compare the complete text, so the messages must be listed in the
  // order in which the form reports them.
  static QString Issues(int delay, const std::vector<int>& messages) {
    QString text = FormatText(LoadText(42297), {delay});
    for (int message : messages) text += LoadText(message) + "\r\n";
    return text + "\r\n";
  }

  CDExtendAllRed* data_ = nullptr;
  std::vector<NameChange> changes_;
  QStringList refused_;
  // Positions of the buttons that were enabled in the latest run, 0 being A. Empty after a clear
  // means that no picker was opened.
  std::vector<int> offered_;
  std::vector<int> preTicked_;
  // Positions of the buttons to be ticked before OK; not used when pickerAnswer_ is false.
  std::set<int> tick_;
  bool pickerAnswer_ = true;
};

TEST_F(IntergreenDelaysTest, EveryControlOfTheTemplateHasItsOwnId) {
  // insert tells in second whether the id was new, so two controls that share an id fail at once
  // with their row named.
  std::set<int> ids{Form::kPageListId};
  for (int row = 0; row < Form::kRows; ++row)
    for (int id : {Form::NumberId(row), Form::DetectorNameId(row), Form::LosingPhaseId(row),
                   Form::GainingPhasesId(row), Form::MaxPeriodId(row), Form::DescriptionId(row)})
      EXPECT_TRUE(ids.insert(id).second) << "row " << row << " id " << id;
  for (int mode = 0; mode < Form::kModes; ++mode)
    EXPECT_TRUE(ids.insert(Form::ModeBoxId(mode)).second) << mode;
  // These two ids run against the order of the modes, so a box has to be found through ModeBoxId
  // and not by adding the mode to a first id.
  EXPECT_EQ(Form::ModeBoxId(10), 3158);
  EXPECT_EQ(Form::ModeBoxId(11), 3157);
  Open();
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  EXPECT_EQ(Losing(0)->count(), 5) << "the blank entry and A to D";
}

TEST_F(IntergreenDelaysTest, StoredDelaysShowOnTheirPage) {
  // Delay 17 is row 1 of page 1, since 17 = 1 * 16 + 1. The losing phase is an index, so 2 is C,
  // while the gaining phases are a bit mask with bit 0 for A, so 0b1001 shows as A,D.
  data_->m_igFromPhases[17] = 2;
  data_->m_igToPhases[17] = 0b1001;
  data_->m_igInputNames[17] = "DET17";
  data_->m_igMaxTimes[17] = 9;
  data_->m_igDescriptions[17] = "North arm";
  Open();
  Pages()->setCurrentIndex(1);
  EXPECT_EQ(form_->Page(), 1);
  EXPECT_EQ(qobject_cast<QLabel*>(form_->Control(Form::NumberId(0)))->text(), "16");
  EXPECT_EQ(Losing(1)->currentText(), "C");
  EXPECT_EQ(Box(Form::GainingPhasesId(1))->text(), "A,D");
  EXPECT_EQ(Box(Form::DetectorNameId(1))->text(), "DET17");
  EXPECT_EQ(Box(Form::MaxPeriodId(1))->text(), "9");
  EXPECT_EQ(Box(Form::DescriptionId(1))->text(), "North arm");
  // Delay 16 was never set, so its list stands at the blank entry.
  EXPECT_EQ(Losing(0)->currentIndex(), 0);
}

// A losing or gaining phase past the junction's last (a file written
// elsewhere holds it; the list cannot show it) is refused when the screen is
// left, and the stored row is kept as it was.
TEST_F(IntergreenDelaysTest, APhasePastTheJunctionIsRefusedAndTheStoredRowKept) {
  constexpr int kLosingNotAPhase = 93303;   // "Losing Phase is not one of this junction's phases."
  constexpr int kGainingNotAPhase = 93304;  // "Gaining Phases include a phase that is not one of ..."
  const struct {
    // The values go from 4, right after D, up to the largest signed number. 254 is the last before
    // 255, which is stored for a row without a losing phase and is therefore no error.
    std::uint32_t losing;
    // 0b10010 is B with bit 4, and 0x80000002 is B with bit 31. The valid B beside it shows that
    // one bit past the junction is enough for a refusal.
    std::uint32_t gaining;
    int message;
  } cases[] = {
      {4u, 0b10, kLosingNotAPhase},  // the phase after D
      {7u, 0b10, kLosingNotAPhase},          {254u, 0b10, kLosingNotAPhase},
      {0x7fffffffu, 0b10, kLosingNotAPhase}, {0u, 0b10010, kGainingNotAPhase},  // B and the phase after D
      {0u, 0x80000002u, kGainingNotAPhase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.losing);
    SCOPED_TRACE(c.gaining);
    data_->m_igFromPhases[0] = c.losing;
    data_->m_igToPhases[0] = c.gaining;
    // The name and the period are valid, so the phase under test is the only thing left to report.
    data_->m_igInputNames[0] = "D0";
    data_->m_igMaxTimes[0] = 3;
    Open();
    EXPECT_FALSE(form_->SaveFrmData());
    EXPECT_EQ(Errors(), LoadText(40648) + Issues(0, {c.message}));
    // The list cannot show such a phase, and the form must not write its blank entry over the
    // stored value.
    EXPECT_EQ(data_->m_igFromPhases[0], c.losing);
    EXPECT_EQ(data_->m_igToPhases[0], c.gaining);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(IntergreenDelaysTest, ARowIsStartedByAnyValueButAPeriodOf0) {
  Open();
  // Three rows that count as unused: a period of 0, a blank period, and a description of blanks
  // beside a period of 0. The save passes and stores no delay for them.
  TypeRow(0, 0, "", "", "0");
  TypeRow(1, 0, "", "", "");
  TypeRow(2, 0, "", "", "0", "   ");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Errors(), LoadText(40404));

  TypeRow(3, 0, "", "", "5");
  EXPECT_FALSE(form_->SaveFrmData());
  // The period of 5 starts the row, so its three missing parts are reported: losing phase, gaining
  // phases and detector name, in that order.
  EXPECT_EQ(Errors(), LoadText(40648) + Issues(3, {42293, 42294, 42295}));
}

// Each case types row 0 of the first page: losing phase A, gaining B, name D1, period 5, unless it says
// otherwise.
TEST_F(IntergreenDelaysTest, AStartedRowIsCheckedWhole) {
  const struct {
    const char* name;
    int losing;
    const char *gaining, *detector, *period, *description;
    // Expected in the order of the form's checks: the last case shows the description first and
    // the period last. An empty list means that the row is valid and the save succeeds.
    std::vector<int> messages;
  } cases[] = {
      {"a complete row", 1, "B", "D1", "5", "North arm", {}},
      {"a period of 255", 1, "B", "D1", "255", "", {}},
      {"a period of 256", 1, "B", "D1", "256", "", {42292}},
      {"a blank period", 1, "B", "D1", "", "", {42292}},
      {"a period too long to read", 1, "B", "D1", "99999999999", "", {42292}},
      {"a comma in the description", 1, "B", "D1", "5", "North, arm", {42291}},
      {"the losing phase among the gaining", 1, "B,A", "D1", "5", "", {42300}},
      {"the losing phase in lower case", 1, "a,b", "D1", "5", "", {42300}},
      {"gaining phases that name no phase", 1, "?", "D1", "5", "", {42294}},
      {"no losing phase", 0, "B", "D1", "5", "", {42293}},
      {"the LRT mnemonic of unit 15", 1, "B", "*LRT15IGD", "5", "", {}},
      {"the LRT mnemonic of unit 0", 1, "B", "*LRT0IGD", "5", "", {}},
      {"the LRT mnemonic of unit 16", 1, "B", "*LRT16IGD", "5", "", {42474}},
      {"an LRT mnemonic without a number", 1, "B", "*LRTxIGD", "5", "", {42474}},
      {"an LRT mnemonic with more after it", 1, "B", "*LRT3IGDX", "5", "", {42474}},
      {"a conditioning reference", 1, "B", "*SCR3", "5", "", {}},
      {"an unknown reference", 1, "B", "*XYZ", "5", "", {42298}},
      {"a comma in the detector name", 1, "B", "D,1", "5", "", {42298}},
      {"a detector name that ends the object", 1, "B", "**EOO", "5", "", {42298}},
      {"a blank before the detector name", 1, "B", " D1", "5", "", {42298}},
      {"everything wrong", 0, "", "", "300", "a,b", {42291, 42293, 42294, 42295, 42292}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // TypeRow writes all five boxes of row 0, so nothing stored by an earlier valid case reaches
    // this one.
    TypeRow(0, c.losing, c.gaining, c.detector, c.period, c.description);
    EXPECT_EQ(form_->SaveFrmData(), c.messages.empty());
    EXPECT_EQ(Errors(), c.messages.empty() ? LoadText(40404) : LoadText(40648) + Issues(0, c.messages));
  }
}

TEST_F(IntergreenDelaysTest, AValidPageIsStoredWithTheModeBoxes) {
  // The VA box is enabled only when VA is required, and click does nothing on a disabled button.
  site_->SetVAReqd(1);
  Open();
  // Entry 3 is C, because entry 0 is the blank, and is stored as index 2. The text a,B is stored
  // as the mask 0b11, so its lower case is lost and the box reads A,B when opened again.
  TypeRow(2, 3, "a,B", "DET2", "12", "East");
  ModeBox(6)->click();  // VA
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(data_->m_igFromPhases[2], 2u);
  EXPECT_EQ(data_->m_igToPhases[2], 0b11u);
  EXPECT_EQ(data_->m_igInputNames[2], "DET2");
  EXPECT_EQ(data_->m_igMaxTimes[2], 12u);
  EXPECT_EQ(data_->m_igDescriptions[2], "East");
  EXPECT_EQ(data_->m_igAutoMax[6], 1);
  EXPECT_EQ(changes_, std::vector<NameChange>({{"", "DET2", 8, 2, 'I'}}));

  Open();
  EXPECT_EQ(Box(Form::GainingPhasesId(2))->text(), "A,B");
  // Saving a page just as it was loaded must not count as a change.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(IntergreenDelaysTest, ADisabledModeBoxKeepsItsStoredState) {
  // The stored 1 belongs to a mode that is switched off. Its box is shown ticked but disabled, and
  // the save has to keep the 1 and not turn it into 0.
  data_->m_igAutoMax[2] = 1;  // UTC
  site_->SetUTCReqd(0);
  Open();
  EXPECT_FALSE(ModeBox(2)->isEnabled());
  EXPECT_TRUE(ModeBox(2)->isChecked());
  EXPECT_TRUE(ModeBox(7)->isEnabled()) << "fixed time is always there";
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(data_->m_igAutoMax[2], 1);
  site_->SetUTCReqd(1);
  Open();
  EXPECT_TRUE(ModeBox(2)->isEnabled());
}

TEST_F(IntergreenDelaysTest, AnInvalidPageKeepsThePageListOnIt) {
  Open();
  // The losing phase alone starts the row, so the page now fails its check and may not be left.
  TypeRow(4, 1, "", "", "");
  Pages()->setCurrentIndex(2);
  EXPECT_EQ(form_->Page(), 0);
  EXPECT_EQ(Pages()->currentIndex(), 0);
  EXPECT_EQ(Errors(), LoadText(40648) + Issues(4, {42294, 42295, 42292}));

  TypeRow(4, 1, "C", "D4", "7");
  Pages()->setCurrentIndex(2);
  EXPECT_EQ(form_->Page(), 2);
  // 36 is row 4 of page 2: 2 * 16 + 4.
  EXPECT_EQ(qobject_cast<QLabel*>(form_->Control(Form::NumberId(4)))->text(), "36");
  EXPECT_EQ(data_->m_igFromPhases[4], 255u) << "a page change stores nothing";
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(data_->m_igFromPhases[4], 0u) << "the page left was taken into the working copy";
}

TEST_F(IntergreenDelaysTest, AnInvalidPageChangeInAnEditShowsTheErrorsWindow) {
  Form& form = Edit();
  Box(form, Form::MaxPeriodId(3))->setText("9");
  // The period of 9 starts row 3, so the page change is refused. In an edit the errors must also
  // come up in their own window, besides being kept in the form's text.
  qobject_cast<QComboBox*>(form.Control(Form::kPageListId))->setCurrentIndex(1);
  EXPECT_EQ(form.Page(), 0);
  EXPECT_EQ(form.m_strErrorText, LoadText(40648) + Issues(3, {42293, 42294, 42295}));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
}

TEST_F(IntergreenDelaysTest, ChoosingALosingPhaseFillsEmptyGainingPhasesWithItsConflicts) {
  CDOppConPhases* matrix = CDOppConPhases::GetInstance();
  // Values 2 and 3 count as a conflict and 1 does not, so the row of A yields B and D and leaves
  // out C.
  matrix->SetAt(0, 1, 2);
  matrix->SetAt(0, 3, 3);
  matrix->SetAt(0, 2, 1);  // opposing only
  matrix->SetAt(2, 0, 2);  // C conflicts with A, but the matrix is read from A's row
  Open();
  ChooseLosing(0, 1);
  EXPECT_EQ(Box(Form::GainingPhasesId(0))->text(), "B,D");
  ChooseLosing(1, 2);  // B conflicts with nothing
  EXPECT_EQ(Box(Form::GainingPhasesId(1))->text(), "");
  Type(Form::GainingPhasesId(2), "C");
  ChooseLosing(2, 1);
  EXPECT_EQ(Box(Form::GainingPhasesId(2))->text(), "C") << "a box with phases is left alone";
  // The blank entry is no phase, so there is no matrix row to read and the box stays empty.
  ChooseLosing(3, 0);
  EXPECT_EQ(Box(Form::GainingPhasesId(3))->text(), "");
}

TEST_F(IntergreenDelaysTest, FocusingTheGainingPhasesOpensThePhasePicker) {
  Open();
  QLineEdit* gaining = Box(Form::GainingPhasesId(5));
  gaining->setText("B,D");
  tick_ = {0, 2};
  QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
  // The event is sent straight to the box, so the test does not depend on the window system giving
  // it the focus. B,D must arrive in the picker as ticks 1 and 3, and the ticks 0 and 2 come back
  // as A,C.
  QApplication::sendEvent(gaining, &byTab);
  EXPECT_EQ(preTicked_, std::vector<int>({1, 3}));
  EXPECT_EQ(offered_, std::vector<int>({0, 1, 2, 3})) << "the existing phases only";
  EXPECT_EQ(gaining->text(), "A,C");

  pickerAnswer_ = false;
  QFocusEvent byClick(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(gaining, &byClick);
  EXPECT_EQ(gaining->text(), "A,C") << "Cancel keeps the text";

  offered_.clear();
  // Qt gives this reason when a window becomes active again, as it does after a dialog closes.
  // Reacting to it would open the picker again each time it was closed.
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(gaining, &back);
  EXPECT_TRUE(offered_.empty()) << "focus coming back as the picker closes opens nothing";
}

TEST_F(IntergreenDelaysTest, ADetectorNameWithoutAnIOLineKeepsThePage) {
  data_->m_igFromPhases[1] = 0;
  data_->m_igToPhases[1] = 0b10;
  data_->m_igInputNames[1] = "OLD1";
  data_->m_igMaxTimes[1] = 4;
  Open();
  TypeRow(0, 1, "B", "DET0", "5");
  Type(Form::DetectorNameId(1), "NEW1");
  refused_ = {"DET0"};
  Pages()->setCurrentIndex(1);
  EXPECT_EQ(form_->Page(), 0);
  EXPECT_EQ(Errors(), LoadText(40648) + FormatText(LoadText(40028), {QStringLiteral("DET0")}) + "\r\n");
  // The refusal of DET0 does not stop the change of row 1: its line now carries NEW1, although the
  // page was refused and nothing has been stored.
  EXPECT_EQ(changes_, std::vector<NameChange>({{"", "DET0", 8, 0, 'I'}, {"OLD1", "NEW1", 8, 1, 'I'}}));

  // Corrected: only the row whose line does not carry its name yet is changed.
  changes_.clear();
  refused_.clear();
  Type(Form::DetectorNameId(0), "DET00");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The old name is still empty because DET0 never got a line, and NEW1 is not sent again because
  // its line already carries it.
  EXPECT_EQ(changes_, std::vector<NameChange>({{"", "DET00", 8, 0, 'I'}}));
  EXPECT_EQ(data_->m_igInputNames[1], "NEW1");

  // Typed back to the stored name after the rename: the line is renamed back.
  changes_.clear();
  Type(Form::DetectorNameId(1), "OLD1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(changes_, std::vector<NameChange>({{"NEW1", "OLD1", 8, 1, 'I'}}));
}

TEST_F(IntergreenDelaysTest, ReferencesCarryNoLineAndAClearedDelayFreesItsLine) {
  data_->m_igFromPhases[0] = 0;
  data_->m_igToPhases[0] = 0b10;
  data_->m_igInputNames[0] = "D0";
  Open();
  Type(Form::DetectorNameId(0), "*LRT3IGD");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // A reference needs no line of its own, so the line of D0 is given up by a change to an empty
  // name.
  EXPECT_EQ(changes_, std::vector<NameChange>({{"D0", "", 8, 0, 'I'}}));
  changes_.clear();
  TypeRow(0, 0, "", "", "0");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(changes_.empty()) << "the reference carried no line";
  // 255 marks the delay as unused again once its row has been cleared.
  EXPECT_EQ(data_->m_igFromPhases[0], 255u);
}

TEST_F(IntergreenDelaysTest, ARequiredDataPrintShowsThePagesInUseWithoutStoring) {
  // Delay 40 is row 8 of page 2, as 40 = 2 * 16 + 8. It makes that page the only one in use in the
  // stored data.
  data_->m_igFromPhases[40] = 1;
  data_->m_igToPhases[40] = 1;
  data_->m_igInputNames[40] = "D40";
  Open();
  // The row is typed on page 0 but not stored, and it must neither bring page 0 into the print nor
  // stop the print with an error.
  TypeRow(0, 1, "", "", "");  // would not pass a check
  std::vector<int> printed;
  int part = 0;
  for (bool more = true; more;) {
    // An answer of 0 ends the loop, 2 means that the page is ready to print, and anything else
    // skips it. part has already moved on by then, so the page just prepared is part - 1.
    const int prepared = form_->PreparePrintPage(part++, true);
    if (prepared == 0) break;
    if (prepared != 2) continue;
    printed.push_back(part - 1);
    more = PrintOnImage() != 0;
  }
  EXPECT_EQ(printed, std::vector<int>({2}));
  EXPECT_EQ(Box(Form::DetectorNameId(8))->text(), "D40");
  EXPECT_TRUE(changes_.empty());
  EXPECT_FALSE(form_->IsDataChanged());
  // Without the restriction to required data, page 3 is prepared although it holds no delay.
  EXPECT_EQ(form_->PreparePrintPage(3, false), 2);
  EXPECT_EQ(PrintOnImage(), 0) << "page 3 is the last";
}

TEST_F(IntergreenDelaysTest, Screenshot) {
  // UTC is required so that its mode box shows as enabled. The mask 0b110 is B and C, in line with
  // the description.
  site_->SetUTCReqd(1);
  data_->m_igFromPhases[0] = 0;
  data_->m_igToPhases[0] = 0b110;
  data_->m_igInputNames[0] = "IGD0";
  data_->m_igMaxTimes[0] = 6;
  data_->m_igDescriptions[0] = "A to B and C on the loop";
  SaveScreenshot(QStringLiteral("IntergreenDelays.png"));
}

}  // namespace

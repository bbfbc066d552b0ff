/*
 * Tests the screen that edits the eight lamp sequence slots one at a time. The form holds a
 * working copy of each slot, and the id box chooses which copy the controls show; leaving a slot
 * checks its edits and moves them into its copy, and Copy From overwrites the shown copy with
 * another. SaveFrmData checks all eight copies and writes to the stored sequences only if none
 * fails. Sequences, phases and site settings live outside the form, so tests set them before Open
 * and the fixture deletes the collections afterwards.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/structure/LampSequence.h"
#include "forms/structure/StageGridTest.h"

namespace {

using LS = CDLampSequence;
using Form = CVLampSequence;

// Step numbers in these names count from 1, but the stored data counts from 0: kNormTROWTime1 is
// the box behind GetNormTROWAction(0).
constexpr int kNormTROWColour1 = 1491;
constexpr int kNormTROWTime1 = 1411;
constexpr int kPowUpTROWTime2 = 1406;

class LampSequenceTest : public StageGridTest {
 public:
  void SetUp() override {
    StageGridTest::SetUp();
    ASSERT_NE(LS::New(), nullptr);  // all eight slots
    CDOppConPhases::GetInstance()->SetAmberConflict(1);
    general_->SetConType(QStringLiteral("KX513 ISS 3"));
    site_->SetExportConfigQuiet(1);  // Non-UK: the sequences may be edited
    for (int n = 0; n < LS::kSlots; ++n) Seq(n)->SetSequenceTitle(QStringLiteral("Seq %1").arg(n));
  }
  void TearDown() override {
    // The form goes first, while the data it works on still exists. The collections are reached
    // through static calls and outlast the fixture, so without the deletes the next test would
    // start with this one's data.
    form_.reset();
    LS::DeleteAll();
    CDOppConPhases::DeleteInstance();
    CDPhases::DeleteAll();
    StageGridTest::TearDown();
  }
  static LS* Seq(int slot) { return LS::GetSequence(slot); }
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(form_->Control(id)); }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // Types into the id box as the user does: the form reacts to each change.
  void TypeSlotId(const QString& text) { Edit(Form::kSlotId)->setText(text); }
  // Answers the next Copy From dialog with a source number, or cancels it (below 0).
  static void WhenCopyFromShows(int source) {
    // OnCopyFrom shows a dialog and waits for it, so the answer has to be queued before that call.
    // The zero timer fires once events are processed, which is when the dialog's own loop is
    // running.
    QTimer::singleShot(0, [source] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CVCopyFrom*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        if (source < 0) {
          dialog->reject();
          return;
        }
        ControlId::Find<QLineEdit>(dialog, CVCopyFrom::kNumberId)->setText(QString::number(source));
        dialog->OnOK();
        return;
      }
      ADD_FAILURE() << "the Copy From dialog is not shown";
    });
  }

  std::unique_ptr<Form> form_;
};

TEST_F(LampSequenceTest, EveryListIndexRoundTripsThroughItsStoredByte) {
  const struct {
    std::span<const LampListEntry> table;
    std::size_t size;
  } tables[] = {{Form::ColourTable(), 15}, {Form::MonitoringTable(), 22}};
  for (const auto& t : tables) {
    ASSERT_EQ(t.table.size(), t.size);
    for (std::size_t i = 0; i < t.table.size(); ++i)
      EXPECT_EQ(Form::IndexOf(t.table, t.table[i].value), static_cast<int>(i)) << i;
  }
  // The bytes are not in rising order along the list: entry 13 is 0x66 and entry 14 is 0x33. An
  // index therefore has to be looked up in the table and cannot be computed from the byte.
  EXPECT_EQ(Form::ColourTable()[13].value, 0x66);
  EXPECT_EQ(Form::IndexOf(Form::ColourTable(), 0x33), 14);
  EXPECT_EQ(Form::MonitoringTable()[17].value, 34);
  EXPECT_EQ(Form::IndexOf(Form::MonitoringTable(), 29), 2);
  EXPECT_EQ(Form::IndexOf(Form::ColourTable(), 0x08), Form::kNoEntry);
  EXPECT_EQ(Form::IndexOf(Form::MonitoringTable(), 0), Form::kNoEntry);

  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(Form::kFormType));
  ASSERT_NE(dynamic_cast<Form*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 157);
  made.reset();
  Open();
  EXPECT_EQ(Combo(1497)->itemText(14), "FA+FG: Flashing Amber/Flashing Green");
  EXPECT_EQ(Combo(Form::kMonitoringId)->itemText(17), "WigWag (Was Special 5)");
}

TEST_F(LampSequenceTest, AStoredSequenceShowsInItsControls) {
  Seq(0)->SetPelVehicle();
  Seq(0)->SetFlexible(1);
  Seq(0)->SetSTDBYColour(0x22);
  Seq(0)->SetNormTROWColour(0, 0x60);
  Seq(0)->SetNormTROWAction(0, QStringLiteral("PIT1"));
  Seq(0)->SetLampStatesToBeMonitored(29);
  Seq(0)->SetAmberIsWait(1);
  Open();
  EXPECT_EQ(Edit(Form::kSlotId)->text(), "0");
  EXPECT_EQ(Edit(Form::kTitleId)->text(), "Seq 0");
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form_->Control(Form::kPelVehicleId))->isChecked());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(form_->Control(Form::kFlexibleId))->isChecked());
  // Boxes show table positions, not stored bytes: 0x22 is entry 7, 0x60 is entry 4 and monitoring
  // value 29 is entry 2.
  EXPECT_EQ(Combo(Form::kPartTimeColourId)->currentIndex(), 7);
  EXPECT_EQ(Combo(kNormTROWColour1)->currentIndex(), 4);
  EXPECT_EQ(Edit(kNormTROWTime1)->text(), "PIT1");
  EXPECT_EQ(Combo(Form::kMonitoringId)->currentIndex(), 2);
  EXPECT_EQ(Combo(Form::kAmberId)->currentText(), "Amber as Wait Indicator - NOT conflict monitored");
  // Each position has to turn back into the byte it came from, or this save without edits would
  // count as a change.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LampSequenceTest, AColourByteInNoEntryShowsNoneAndAnUnchangedSaveKeepsIt) {
  Seq(0)->SetNormTNROWColour(1, 0x08);
  Seq(0)->SetLampStatesToBeMonitored(99);
  Open();
  EXPECT_EQ(Combo(1495)->currentIndex(), -1);
  EXPECT_EQ(Combo(Form::kMonitoringId)->currentIndex(), -1);
  // An empty selection has no byte of its own, so saving has to leave 0x08 and 99 as they are.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Seq(0)->GetNormTNROWColour(1), 0x08);
  EXPECT_EQ(Seq(0)->GetLampStatesToBeMonitored(), 99);
  // Picking an entry stores its byte.
  Combo(1495)->setCurrentIndex(2);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Seq(0)->GetNormTNROWColour(1), 0x20);
}

TEST_F(LampSequenceTest, TimesAreANumberUpTo255OrANamedTimeInAnyCase) {
  // Blank and 0 to 255 pass, as do the named times whatever their case. PIT3 fails because it is
  // neither a number nor a known name.
  const struct {
    const char* typed;
    bool valid;
  } cases[] = {{"", true},     {"0", true},     {"255", true}, {"256", false}, {"pit1", true},
               {"PIT1", true}, {"PIT3", false}, {"-1", false}, {"1.5", false}};
  Open();
  for (const auto& c : cases) {
    Edit(kNormTROWTime1)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.typed;
    // A valid time is stored as typed: pit1 is not turned into capitals.
    EXPECT_EQ(Seq(0)->GetNormTROWAction(0),
              c.valid ? QString::fromUtf8(c.typed) : Seq(0)->GetNormTROWAction(0));
    if (!c.valid) {
      EXPECT_TRUE(
          form_->m_strErrorText.contains("Lamp Sequence 0: Invalid time specified for Normal to ROW step 1."))
          << c.typed;
    }
  }
}

TEST_F(LampSequenceTest, SavingChecksAllEightSequencesListsEveryFailureAndStoresNothing) {
  // These errors go straight into the stored data, in slots that are never shown, so only a check
  // of all the slots can find them. Index 1 is reported as step 2 and index 2 as step 3.
  Seq(4)->SetPowUpTROWAction(1, QStringLiteral("999"));
  Seq(6)->SetInToPTFNROWAction(2, QStringLiteral("PIT3"));
  const std::uint8_t before = Seq(0)->GetAROWColour();
  Open();
  // 0x20 is entry 2, so entry 1 is picked in that case; otherwise the edit might equal the stored
  // colour and prove nothing.
  Combo(Form::kRowColourId)->setCurrentIndex(before == 0x20 ? 1 : 2);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText,
            "The following data entry errors exist on this form:\r\n\r\n"
            "Lamp Sequence 4: Invalid time specified for Power Up to ROW step 2.\r\n"
            "Lamp Sequence 6: Invalid time specified for Part Time from Not ROW step 3.\r\n");
  EXPECT_EQ(Seq(0)->GetAROWColour(), before);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LampSequenceTest, ATitleThatWouldBreakTheFileIsRefusedAndNothingStored) {
  Seq(0)->SetAROWColour(0x10);
  for (const QString& title : {QStringLiteral("a**EOO"), QStringLiteral("x\ny")}) {
    Open();
    Edit(Form::kTitleId)->setText(title);
    // This colour edit is valid by itself, yet the bad title has to hold it back.
    Combo(Form::kRowColourId)->setCurrentIndex(1);
    EXPECT_FALSE(form_->SaveFrmData());
    EXPECT_TRUE(form_->m_strErrorText.contains("Lamp Sequence 0: the title cannot hold"))
        << form_->m_strErrorText.toStdString();
    EXPECT_EQ(Seq(0)->GetSequenceTitle(), "Seq 0");
    EXPECT_EQ(Seq(0)->GetAROWColour(), 0x10);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(LampSequenceTest, AnotherIdWhileTheShownSequenceHasAnInvalidTimeKeepsItAndShowsTheErrors) {
  nav_->SetCurrentScreen(Form::kFormType);
  StartEditOn(Form::kFormType);
  // The form belongs to the edit mode here and form_ stays empty, so Edit and Combo, which go
  // through form_, cannot be used.
  auto* form = dynamic_cast<Form*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  auto* timeBox = qobject_cast<QLineEdit*>(form->Control(kPowUpTROWTime2));
  auto* slotBox = qobject_cast<QLineEdit*>(form->Control(Form::kSlotId));
  timeBox->setText(QStringLiteral("300"));
  // Setting the id triggers the switch at once. The shown slot is checked first, and 300 is above
  // 255, so the form stays on slot 0 and puts its id back in the box.
  slotBox->setText(QStringLiteral("4"));
  EXPECT_EQ(form->CurrentSlot(), 0);
  EXPECT_EQ(slotBox->text(), "0");
  EXPECT_TRUE(
      form->m_strErrorText.contains("Lamp Sequence 0: Invalid time specified for Power Up to ROW step 2."));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_EQ(timeBox->text(), "300");  // the edit stays for the user to mend

  timeBox->setText(QStringLiteral("30"));
  // The same request now passes: the 30 moves into working copy 0 before slot 4 is shown, without
  // any call to SaveFrmData.
  slotBox->setText(QStringLiteral("4"));
  EXPECT_EQ(form->CurrentSlot(), 4);
  EXPECT_EQ(qobject_cast<QLineEdit*>(form->Control(Form::kTitleId))->text(), "Seq 4");
  EXPECT_EQ(form->WorkingCopy(0).times[7], "30");  // power up to ROW step 2
  EXPECT_EQ(form->m_strErrorText, "No Validation Errors currently reported for this form.");
}

TEST_F(LampSequenceTest, AnIdOutsideZeroToSevenOrABlankOneShowsTheCurrentIdAgain) {
  Open();
  // Starting from 3 tells a return to the current slot apart from a fall back to 0.
  TypeSlotId(QStringLiteral("3"));
  ASSERT_EQ(form_->CurrentSlot(), 3);
  for (const char* typed : {"8", "12", ""}) {
    TypeSlotId(QString::fromUtf8(typed));
    EXPECT_EQ(form_->CurrentSlot(), 3) << typed;
    EXPECT_EQ(Edit(Form::kSlotId)->text(), "3") << typed;
    EXPECT_EQ(Edit(Form::kTitleId)->text(), "Seq 3") << typed;
  }
}

TEST_F(LampSequenceTest, CopyFromShowsTheSourcesWorkingCopyAsTheCurrentSequence) {
  Seq(2)->SetNormTROWAction(0, QStringLiteral("7"));
  Open();
  Edit(kNormTROWTime1)->setText(QStringLiteral("12"));  // not stored yet

  WhenCopyFromShows(-1);
  form_->OnCopyFrom();
  EXPECT_EQ(Edit(kNormTROWTime1)->text(), "12");  // Cancel changes nothing

  WhenCopyFromShows(0);  // the shown sequence itself: back to its last stored state
  form_->OnCopyFrom();
  // 12 was only in the box and not yet in the working copy, so copying slot 0 onto itself brings
  // back the empty time.
  EXPECT_EQ(Edit(kNormTROWTime1)->text(), "");
  EXPECT_EQ(Edit(Form::kSlotId)->text(), "0");

  WhenCopyFromShows(2);
  form_->OnCopyFrom();
  EXPECT_EQ(form_->CurrentSlot(), 0);
  EXPECT_EQ(Edit(Form::kSlotId)->text(), "0");
  EXPECT_EQ(Edit(kNormTROWTime1)->text(), "7");
  // The title is copied along with the times, while the id stays 0 because the target slot is
  // unchanged.
  EXPECT_EQ(Edit(Form::kTitleId)->text(), "Seq 2");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Seq(0)->GetNormTROWAction(0), "7");
  EXPECT_EQ(Seq(2)->GetNormTROWAction(0), "7");
}

TEST_F(LampSequenceTest, AmberControlEntriesFollowTheFirmware) {
  general_->SetConType(QStringLiteral("KX512 ISS 25"));
  // With this firmware the list has just two entries, so the stored 2 cannot serve as an index.
  // The box has to find the entry by value and turn it back into 2 on saving.
  Seq(0)->SetAmberIsWait(2);
  Open();
  EXPECT_EQ(Combo(Form::kAmberId)->count(), 2);
  EXPECT_EQ(Combo(Form::kAmberId)->currentText(), "Amber controlled by lamp seq - NOT conflict monitored");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Seq(0)->GetAmberIsWait(), 2);
  EXPECT_TRUE(Ui().Messages().empty());

  general_->SetConType(QStringLiteral("KX513 ISS 3"));
  CDOppConPhases::GetInstance()->SetAmberConflict(0);
  Open();
  QComboBox* amber = Combo(Form::kAmberId);
  ASSERT_EQ(amber->count(), 3);
  EXPECT_EQ(amber->itemText(0), "Amber controlled by lamp seq - IS conflict monitored");
  EXPECT_EQ(amber->itemText(1), "Amber as Wait Indicator - NOT conflict monitored");
  EXPECT_EQ(amber->itemText(2), "Amber controlled by lamp seq - NOT conflict monitored");
  EXPECT_EQ(amber->currentIndex(), 2);
  EXPECT_EQ(qobject_cast<QLabel*>(form_->Control(Form::kAmberLabelId))->text(),
            "Amber Control (Currently Disabled)");
  amber->setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Seq(0)->GetAmberIsWait(), 1);
}

TEST_F(LampSequenceTest, SavingLeavesTheShownSequencesOwnAmberEntryInTheBox) {
  Open();
  TypeSlotId("3");
  Combo(Form::kAmberId)->setCurrentIndex(1);
  TypeSlotId("0");
  // Two saves are needed: if the first left slot 3's entry in the box, the second would store it
  // in slot 0.
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Seq(3)->GetAmberIsWait(), 1);
    EXPECT_EQ(Seq(0)->GetAmberIsWait(), 0) << "save " << save;
    EXPECT_EQ(Combo(Form::kAmberId)->currentIndex(), 0);
  }
}

TEST_F(LampSequenceTest, EachChangedFieldIsStoredInANonUkConfiguration) {
  // Each row makes one edit and tests the field it should reach. Expected bytes come from the list
  // tables: colour entry 13 is 0x66, entry 8 is 0x11 and monitoring entry 17 is 34.
  const struct {
    const char* what;
    std::function<void(LampSequenceTest&)> change;
    std::function<bool()> stored;
  } cases[] = {
      {"flexible",
       [](LampSequenceTest& t) {
         qobject_cast<QCheckBox*>(t.form_->Control(Form::kFlexibleId))->setChecked(true);
       },
       [] { return Seq(0)->IsFlexible() == 1; }},
      {"title", [](LampSequenceTest& t) { t.Edit(Form::kTitleId)->setText("Main road"); },
       [] { return Seq(0)->GetSequenceTitle() == "Main road"; }},
      {"type",
       [](LampSequenceTest& t) {
         qobject_cast<QRadioButton*>(t.form_->Control(Form::kGreenArrowId))->setChecked(true);
       },
       [] { return Seq(0)->IsGreenArrow() && !Seq(0)->IsTraffic(); }},
      {"steady", [](LampSequenceTest& t) { t.Combo(Form::kNotRowColourId)->setCurrentIndex(13); },
       [] { return Seq(0)->GetANROWColour() == 0x66; }},
      {"step colour", [](LampSequenceTest& t) { t.Combo(1472)->setCurrentIndex(8); },
       [] { return Seq(0)->GetInToPTFNROWColour(2) == 0x11; }},
      {"time", [](LampSequenceTest& t) { t.Edit(1399)->setText("PIT2"); },
       [] { return Seq(0)->GetLmpOnTROWAction(0) == "PIT2"; }},
      {"monitoring", [](LampSequenceTest& t) { t.Combo(Form::kMonitoringId)->setCurrentIndex(17); },
       [] { return Seq(0)->GetLampStatesToBeMonitored() == 34; }},
  };
  for (const auto& c : cases) {
    // New sequences for each row keep one row's edit out of the next, and the traffic type gives
    // the type row a known start.
    LS::DeleteAll();
    ASSERT_NE(LS::New(), nullptr);
    Seq(0)->SetTraffic();
    Open();
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_FALSE(form_->IsDataChanged()) << c.what;
    c.change(*this);
    ASSERT_TRUE(form_->SaveFrmData()) << c.what;
    EXPECT_TRUE(form_->IsDataChanged()) << c.what;
    EXPECT_TRUE(c.stored()) << c.what;
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(LampSequenceTest, AUkConfigurationIsReadOnlyAndWarnsOnceWhenAChangeIsSaved) {
  site_->SetExportConfigQuiet(0);  // UK: the first six slots take the built-in sequences
  const std::uint8_t before = Seq(1)->GetAROWColour();
  nav_->SetCurrentScreen(Form::kFormType);
  Open();
  EXPECT_FALSE(form_->IsWritable());
  EXPECT_EQ(qobject_cast<QGroupBox*>(form_->Control(CVBaseFrm::kFrameGroupBoxId))->title(),
            "Lamp Sequence(s) (Read Only)");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().Messages().empty());

  TypeSlotId("1");
  // 0x40 is entry 1, so entry 2 is chosen in that case to make sure of a real change. The second
  // combo edit checks that two changes still give one warning.
  Combo(Form::kRowColourId)->setCurrentIndex(before == 0x40 ? 2 : 1);
  Combo(1500)->setCurrentIndex(5);
  // Saving returns true although nothing is stored: a read-only form is no validation error.
  EXPECT_TRUE(form_->SaveFrmData());
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 40064);
  EXPECT_EQ(Ui().Messages()[0].caption, "WARNING!");
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Information);
  EXPECT_EQ(Seq(1)->GetAROWColour(), before);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LampSequenceTest, LastRedOnAMurvRevisitsItsScreenOnlyWhenPedestrianKindChanges) {
  general_->SetConHardware(QStringLiteral("Murv"));
  general_->SetConType(QStringLiteral("KX512 ISS 28"));
  site_->SetLastRedReqd(1);
  ASSERT_TRUE(CDSiteData::IsLastRedReqdMurv());
  // Both rows end as Pel pedestrian. Starting from traffic crosses into the pedestrian kinds and
  // clears the visited mark, whereas starting from pedestrian stays among them and keeps it.
  const struct {
    std::function<void()> storedType;
    bool revisit;
  } cases[] = {{[] { Seq(0)->SetTraffic(); }, true}, {[] { Seq(0)->SetPedestrian(); }, false}};
  for (const auto& c : cases) {
    c.storedType();
    nav_->SetScreenVisited(72);
    Open();
    qobject_cast<QRadioButton*>(form_->Control(Form::kPelPedestrianId))->setChecked(true);
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_TRUE(Seq(0)->IsPelPedestrian());
    EXPECT_EQ(nav_->IsScreenVisited(72), !c.revisit);
  }
}

TEST_F(LampSequenceTest, PrintingSkipsSlotsNoPhaseUses) {
  Build(1, 1, 2);
  CDPhases::GetPhase(0)->SetTypeNo(0);
  CDPhases::GetPhase(1)->SetTypeNo(5);
  Open();
  // Pages 0 to 7 stand for the slots and higher ones give 0; 2 means print and 1 means skip. Slot
  // 5 is in use, so it prints with requiredOnly when writable, but is skipped in a UK
  // configuration, where requiredOnly passes over used slots too.
  const struct {
    int page;
    bool requiredOnly;
    int writable, uk;
  } cases[] = {{0, false, 2, 2}, {0, true, 2, 1},  {1, false, 1, 1}, {5, true, 2, 1},
               {7, false, 1, 1}, {8, false, 0, 0}, {9, true, 0, 0}};
  for (bool uk : {false, true}) {
    site_->SetExportConfigQuiet(uk ? 0 : 1);
    Open();
    for (const auto& c : cases)
      EXPECT_EQ(form_->PreparePrintPage(c.page, c.requiredOnly), uk ? c.uk : c.writable)
          << c.page << " uk " << uk << " required " << c.requiredOnly;
  }
  // A page prints the slot it prepared.
  ASSERT_EQ(form_->PreparePrintPage(5, false), 2);
  form_->show();  // printing draws the visible controls
  QImage page(1000, 1400, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1000, 800), true, false), 1);
  painter.end();
  EXPECT_EQ(Edit(Form::kSlotId)->text(), "5");
  // Every second pixel in both directions is enough to show that something other than white was
  // drawn.
  int ink = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(ink, 0);
  SavePrintedPage(*form_, "lamp_sequence_print");
}

TEST_F(LampSequenceTest, QuietInitialisationLeavesOnlyTitleMonitoringAndIdEnabled) {
  site_->SetQuietInitialisation(1);
  Open();
  // IsQuietInitControl and the enabled state have to agree: an id is either free of the rule and
  // enabled, or under it and disabled.
  for (int id : std::initializer_list<int>{Form::kTitleId, Form::kMonitoringId, Form::kSlotId}) {
    EXPECT_TRUE(form_->Control(id)->isEnabled()) << id;
    EXPECT_FALSE(form_->IsQuietInitControl(id)) << id;
  }
  for (int id : std::initializer_list<int>{Form::kFlexibleId, Form::kTrafficId, Form::kPelPedestrianId,
                                           Form::kCopyFromId, Form::kAmberId, Form::kRowColourId,
                                           kNormTROWColour1, kNormTROWTime1, 1390, 1470}) {
    EXPECT_FALSE(form_->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(form_->IsQuietInitControl(id)) << id;
  }
}

TEST_F(LampSequenceTest, ASlotMissingFromTheCollectionKeepsItsDefaultsAndIsNeverWritten) {
  (*LS::GetPointer())[5].reset();
  Open();
  // Slot 5 was removed from the collection above, yet the form still has a working copy for it,
  // filled with defaults and its number as title.
  const Form::Slot& missing = form_->WorkingCopy(5);
  EXPECT_EQ(missing.title, "5");
  EXPECT_EQ(missing.colours[0], 3);  // "ROW" green
  EXPECT_EQ(missing.colours[1], 1);  // "Not At ROW" red
  EXPECT_EQ(missing.colours[2], 0);
  TypeSlotId("5");
  EXPECT_EQ(Edit(Form::kTitleId)->text(), "5");
  Edit(Form::kTitleId)->setText("Changed");
  // The new title stays in the working copy: saving succeeds, but makes no sequence for slot 5 and
  // sets no flag.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Seq(5), nullptr);
}

TEST_F(LampSequenceTest, Screenshot) {
  Seq(2)->SetUKPedestrian();
  Seq(2)->SetSequenceTitle("Far side pedestrian");
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(1000, 620);
  Open();
  TypeSlotId("2");
  SaveScreenshot(*form_, "lamp_sequence");
}

}  // namespace

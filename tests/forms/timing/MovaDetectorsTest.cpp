/*
 * Checks the screen that names up to 64 detectors in one combined set or in five separate sets.
 * The form works on its own copies of the sets, checks and assigns the shown names when the set is
 * switched or the screen is saved, and writes the sets only on a successful save. Names are also
 * tied to input lines, which can be renamed even when the save is then refused, so several tests
 * compare the stored name, the form's copy and the line. The controller type and the MOVA and UTC
 * settings decide which mode opens, so they are set before Open().
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "datamodel/JyxDoc.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UtcMovaDetectors.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/MovaDetectors.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "forms/timing/RecordedSignalNames.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kNeitherMova = 41809;
constexpr int kNameInvalid = 40654;
constexpr int kAskCombined = 42309;
// The kind expected in the recorded signal name calls for a detector.
constexpr int kDetectorKind = 12;

using Form = CVMovaDetectors;

class MovaDetectorsTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // This type allows separate sets; tests that need another controller override it before they
    // open the form.
    general_->SetConHardware(QStringLiteral("Murv"));
    general_->SetConType(QStringLiteral("47514 ISS 1"));
    site_->SetSerialMovaReqd(1);
    area_->resize(1000, 600);
    // Drops whatever was shown during set-up, so WasShown() reports only what the test itself
    // causes.
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    // An answer that was queued but never asked for fails the test, which catches a question that
    // has gone missing.
    Ui().CheckAllAnswersUsed();
    doc_.CloseSource();
    // The sets are reached through static functions and would otherwise carry over into the next
    // test.
    CDUtcMovaDetectors::DeleteAll();
    ConfigurationTest::TearDown();
  }
  // Five sets in the data, set n naming detector 1 "S<n>".
  static void MakeFiveSets() {
    // Sharing is switched off first so that sets 0 to 4 can be used separately.
    CDUtcMovaDetectors::SetShared(0);
    for (int set = 0; set < 5; ++set) {
      // Names are set as a whole list, so the list is read, changed at index 0 for detector 1 and
      // written back.
      QStringList names = CDUtcMovaDetectors::GetSet(set)->GetDetectorNames();
      names[0] = QStringLiteral("S%1").arg(set);
      ASSERT_TRUE(CDUtcMovaDetectors::GetSet(set)->SetDetectorNames(names));
    }
  }
  static int SetCount() {
    // There may be no list at all, which counts as no sets.
    const auto* list = CDUtcMovaDetectors::GetPointer();
    return list ? static_cast<int>(list->size()) : 0;
  }
  static QString StoredName(int set, int detector) {
    // Detectors are numbered from 1 on the screen and in these tests, but from 0 in the data.
    return CDUtcMovaDetectors::GetSet(set)->GetDetectorName(detector - 1);
  }
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int detector) const {
    return qobject_cast<QLineEdit*>(form_->Control(Form::DetectorId(detector)));
  }
  void Type(int detector, const QString& text) const { Edit(detector)->setText(text); }
  QRadioButton* SetButton(int set) const {
    return qobject_cast<QRadioButton*>(form_->Control(Form::kFirstSetButtonId + set));
  }
  QCheckBox* Combined() const { return qobject_cast<QCheckBox*>(form_->Control(Form::kCombinedId)); }
  // isHidden() reflects the note's own state, whereas isVisible() would be false for any control
  // whose window isn't shown.
  bool NoteShown() const { return !form_->Control(Form::kMova40NoteId)->isHidden(); }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }
  static QString NameLine(int detector) {
    return FormatText(LoadText(kNameInvalid), {detector}) + QStringLiteral("\r\n");
  }
  static QString NoLineText(const QString& names) {
    return LoadText(40310) + FormatText(LoadText(40028), {names}) + QStringLiteral("\r\n");
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- modes

TEST_F(MovaDetectorsTest, InMovaModeWithSeparateSetsTheFiveSetButtonsServeAndTheNoteIsHidden) {
  site_->SetMOVAMode(1);
  MakeFiveSets();
  Open();
  EXPECT_FALSE(form_->IsSingleSet());
  EXPECT_TRUE(Combined()->isEnabled());
  EXPECT_FALSE(Combined()->isChecked());
  for (int set = 0; set < 5; ++set) EXPECT_TRUE(SetButton(set)->isEnabled()) << set;
  EXPECT_TRUE(SetButton(0)->isChecked());
  EXPECT_FALSE(NoteShown());
  EXPECT_EQ(Edit(1)->text(), "S0");
  // Switching sets refills the same 64 boxes, so detector 1 now shows the name from set 3.
  SetButton(3)->click();
  EXPECT_EQ(form_->CurrentSet(), 3);
  EXPECT_TRUE(SetButton(3)->isChecked());
  EXPECT_EQ(Edit(1)->text(), "S3");
}

TEST_F(MovaDetectorsTest, SerialUtcWithoutMovaShowsUtcAloneAndKeepsOnlySetZeroOnceStored) {
  general_->SetConHardware(QStringLiteral("Pelko"));  // serves serial UTC without serial MOVA
  // With serial MOVA off and serial UTC on, only set 0 has a use; its button is checked but
  // locked, and Combined is clear and locked.
  site_->SetSerialMovaReqd(0);
  site_->SetSerialUTCReqd(1);
  MakeFiveSets();
  Open();
  EXPECT_TRUE(form_->IsSingleSet());
  EXPECT_FALSE(Combined()->isChecked());
  EXPECT_FALSE(Combined()->isEnabled());
  EXPECT_TRUE(SetButton(0)->isChecked());
  EXPECT_FALSE(SetButton(0)->isEnabled());
  EXPECT_TRUE(NoteShown());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Sets 1 to 4 go at the save and not at opening, and set 0 keeps its names.
  EXPECT_EQ(SetCount(), 1);
  EXPECT_EQ(StoredName(0, 1), "S0");
  EXPECT_TRUE(form_->IsDataChanged()) << "dropping sets is a change";
}

TEST_F(MovaDetectorsTest, BelowTheSeparateSetsFirmwareOneSetIsShownAndOnlyStoringReducesTheData) {
  // The same MOVA mode and data as for separate sets; the controller type alone forces Combined on
  // here.
  general_->SetConType(QStringLiteral("KX512 ISS 28"));
  site_->SetMOVAMode(1);
  MakeFiveSets();
  Open();
  EXPECT_TRUE(form_->IsSingleSet());
  EXPECT_TRUE(Combined()->isChecked());
  EXPECT_FALSE(Combined()->isEnabled());
  for (int set = 0; set < 5; ++set) {
    EXPECT_FALSE(SetButton(set)->isEnabled()) << set;
    // No set button is checked while Combined is on, unlike the UTC-only mode, where button 0 is.
    EXPECT_FALSE(SetButton(set)->isChecked()) << set;
  }
  EXPECT_EQ(SetCount(), 5) << "showing the screen deletes nothing";

  nav_->SetCurrentScreen(Form::kFormType);
  QTemporaryDir folder;
  EXPECT_EQ(PrintCurrentScreen(folder.filePath(QStringLiteral("d.pdf")), false).size(), 1);
  EXPECT_EQ(SetCount(), 5) << "nor does printing it";

  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(SetCount(), 1);
  // The save also turns the shared flag on, so the data agrees with the single set that is left.
  EXPECT_EQ(CDUtcMovaDetectors::GetShared(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- the Combined box

TEST_F(MovaDetectorsTest, AnsweringNoToCombinedLeavesTheBoxClearAndYesEmptiesTheMovaSets) {
  site_->SetMOVAMode(1);
  MakeFiveSets();
  Open();
  // Ticking the box asks first, because it empties the MOVA sets; "no" has to put the tick back
  // and leave all copies as they were.
  Ui().AnswerNext(kAskCombined, kAnswerNo);
  Combined()->click();
  EXPECT_FALSE(Combined()->isChecked());
  EXPECT_FALSE(form_->IsSingleSet());
  EXPECT_EQ(form_->SetCopy(2).value(0), "S2");
  EXPECT_TRUE(SetButton(2)->isEnabled());

  SetButton(2)->click();
  // Typed into set 2 and never saved. Confirming Combined must throw it away without checking or
  // storing it, which the missing input line at the end of the test shows.
  Type(1, QStringLiteral("UNKEPT"));
  Ui().AnswerNext(kAskCombined, kAnswerYes);
  Combined()->click();
  EXPECT_TRUE(Combined()->isChecked());
  EXPECT_TRUE(form_->IsSingleSet());
  EXPECT_EQ(form_->CurrentSet(), 0);
  EXPECT_EQ(Edit(1)->text(), "S0");
  for (int set = 1; set < 5; ++set) {
    // Only the form's copies are emptied at this point; set 0 isn't touched and is now the one
    // shown.
    EXPECT_EQ(form_->SetCopy(set), QStringList(64, QString())) << set;
    EXPECT_FALSE(SetButton(set)->isEnabled()) << set;
    EXPECT_FALSE(SetButton(set)->isChecked()) << set;
  }
  EXPECT_EQ(SetCount(), 5) << "nothing is written before the screen is stored";
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(SetCount(), 1);
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("UNKEPT")), nullptr);
}

TEST_F(MovaDetectorsTest, ClearingCombinedOffersTheFiveSetsAndStoringCreatesThem) {
  site_->SetMOVAMode(1);
  Open();
  // With no sets in the data the screen starts out combined.
  ASSERT_TRUE(Combined()->isChecked());
  Combined()->click();
  EXPECT_TRUE(SetButton(0)->isChecked());
  EXPECT_TRUE(SetButton(4)->isEnabled());
  SetButton(4)->click();
  // The last box of the last set, so both ends of the numbering are covered: set 4, detector 64.
  Type(64, QStringLiteral("K3D64"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // All five sets are created by the save, not only the one that was named.
  ASSERT_EQ(SetCount(), 5);
  EXPECT_EQ(CDUtcMovaDetectors::GetShared(), 0);
  EXPECT_EQ(StoredName(4, 64), "K3D64");
}

// ---------------------------------------------------------------- facility

TEST_F(MovaDetectorsTest, WithoutSerialMovaTheScreenWarnsAndStoresNothing) {
  site_->SetSerialMovaReqd(0);
  RecordedSignalNames io;
  Open();
  // This name is invalid, yet the save returns true: the missing facility is tested before the
  // names, so no name error appears.
  Type(1, QStringLiteral("#AB"));
  Type(2, QStringLiteral("D2"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kNeitherMova));
  EXPECT_EQ(StoredName(0, 2), QString());
  // No line may be asked for either, or a warning would still leave a trace in the inputs.
  EXPECT_TRUE(io.calls.empty());
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- names

TEST_F(MovaDetectorsTest, NamesArePrintableTextWithoutAHashPrefixOrListBreakingCharacters) {
  struct Case {
    const char* typed;
    bool passes;
  };
  // A lone "#" is a valid name, while "#" followed by more is not. A leading space, a leading "*",
  // a comma, "**EOO" and a control character are refused as well.
  const Case cases[] = {
      {"DET1", true},   {"#", true},    {"X", true},       {"#AB", false},   {" D", false},
      {"*SCR1", false}, {"A,B", false}, {"D**EOO", false}, {"D\x01", false},
  };
  RecordedSignalNames io;
  for (const Case& c : cases) {
    Open();
    Type(1, QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.passes) << c.typed;
    EXPECT_EQ(StoredName(0, 1), c.passes ? QString::fromLatin1(c.typed) : QString()) << c.typed;
    if (!c.passes) {
      EXPECT_EQ(Errors(), LoadText(40310) + NameLine(1)) << c.typed;
    }
    // Empties the set again, so that a refused name finds an empty stored name and not the one
    // from an earlier case.
    CDUtcMovaDetectors::GetSet(0)->SetDetectorNames(QStringList(64, QString()));
  }
  // Pins the exact text, with its double space and the space before the line end.
  EXPECT_EQ(NameLine(1), "The  name entered for MOVA detector 1 contains invalid characters \r\n");
}

TEST_F(MovaDetectorsTest, EveryDetectorHasItsBoxAndStoresItsOwnName) {
  RecordedSignalNames io;
  Open();
  EXPECT_EQ(Form::DetectorId(21), 2601);
  // The ids skip 2602 between detectors 21 and 22, so a box must be looked up through DetectorId()
  // and not by adding to the first id.
  EXPECT_EQ(Form::DetectorId(22), 2603);
  EXPECT_EQ(form_->Control(2602), nullptr);
  std::set<int> ids;
  for (int n = 1; n <= 64; ++n) {
    ids.insert(Form::DetectorId(n));
    Type(n, QStringLiteral("D%1").arg(n));
  }
  // The set drops duplicates, so 64 entries prove that no two detectors share a box.
  EXPECT_EQ(ids.size(), 64u);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  for (int n = 1; n <= 64; ++n) EXPECT_EQ(StoredName(0, n), QStringLiteral("D%1").arg(n));
  // One call per named detector, in detector order, which puts detector 64 at index 63.
  ASSERT_EQ(io.calls.size(), 64u);
  EXPECT_EQ(io.calls[63], (SignalNameCall{"", "D64", kDetectorKind, 0, 'I', false, false}));
}

TEST_F(MovaDetectorsTest, AOneCharacterNameGetsALineAndAHashPrefixedLoneCharacterLeavesTheHash) {
  Open();
  Type(1, QStringLiteral("X"));
  Type(2, QStringLiteral("#"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  ASSERT_NE(Io().FindIOLine(QStringLiteral("X")), nullptr);
  EXPECT_TRUE(Io().FindIOLine(QStringLiteral("X"))->IsType('I'));
  // Taking the prefix off a lone "#" would leave no name, so the line is called "#".
  EXPECT_NE(Io().FindIOLine(QStringLiteral("#")), nullptr);
}

TEST_F(MovaDetectorsTest, EmptyingANameKeepsItsFormerLine) {
  Open();
  Type(5, QStringLiteral("LOOP5"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Reopening makes LOOP5 the stored name, so emptying the box is a change to a name that already
  // has a line.
  Open();
  Type(5, QString());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(StoredName(0, 5), QString());
  EXPECT_NE(Io().FindIOLine(QStringLiteral("LOOP5")), nullptr);
}

TEST_F(MovaDetectorsTest, ANameWithNoFreeLineKeepsTheSetAndTheOtherChangesStay) {
  site_->SetMOVAMode(1);
  MakeFiveSets();
  Open();
  Type(1, QStringLiteral("A"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Runs after "A" has its line, so a rename is still possible but a second new name can't be
  // given one.
  NameEveryFreeInput(Io());
  Type(1, QStringLiteral("ANEW"));  // a rename needs no new line
  Type(2, QStringLiteral("NOLINE"));
  // Switching sets first has to assign the names of set 0. That fails for NOLINE, so the form
  // stays on set 0 and button 1 doesn't remain checked.
  SetButton(1)->click();
  EXPECT_EQ(form_->CurrentSet(), 0);
  EXPECT_TRUE(SetButton(0)->isChecked());
  EXPECT_FALSE(SetButton(1)->isChecked());
  EXPECT_EQ(Errors(), NoLineText(QStringLiteral("NOLINE")));
  // The rename made before the failure isn't taken back: the line is now ANEW while the set's copy
  // and the data still hold "A".
  EXPECT_NE(Io().FindIOLine(QStringLiteral("ANEW")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("A")), nullptr);
  EXPECT_EQ(form_->SetCopy(0).value(0), "A") << "the set's copy keeps its names";
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(StoredName(0, 1), "A");
}

TEST_F(MovaDetectorsTest, ANameTypedBackAfterARefusedChangeRenamesItsLineBack) {
  Open();
  Type(1, QStringLiteral("A"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // With no input left free, finding "A" again at the end can only come from renaming line "B"
  // back, not from a new line.
  NameEveryFreeInput(Io());
  Type(1, QStringLiteral("B"));
  Type(2, QStringLiteral("NOLINE"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_NE(Io().FindIOLine(QStringLiteral("B")), nullptr);
  Type(1, QStringLiteral("A"));
  // Without this the save would fail again for lack of a line.
  Type(2, QString());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_NE(Io().FindIOLine(QStringLiteral("A")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("B")), nullptr);
  EXPECT_EQ(StoredName(0, 1), "A");
}

TEST_F(MovaDetectorsTest, UndoShowsTheDataAgainAndTheNextSetChangeRenamesTheLinesBack) {
  Open();
  Type(1, QStringLiteral("A"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  NameEveryFreeInput(Io());
  Type(1, QStringLiteral("B"));
  Type(2, QStringLiteral("NOLINE"));
  EXPECT_FALSE(form_->SaveFrmData());
  // Undo() resets the boxes only; the line is still called "B" until the save below succeeds and
  // renames it.
  form_->Undo();
  EXPECT_EQ(Edit(1)->text(), "A");
  EXPECT_EQ(Edit(2)->text(), QString());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_NE(Io().FindIOLine(QStringLiteral("A")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("B")), nullptr);
}

TEST_F(MovaDetectorsTest, AHashPrefixIsLeftOffTheLineName) {
  RecordedSignalNames io;
  Open();
  Type(3, QStringLiteral("#"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The other 63 boxes are empty and ask for no line.
  ASSERT_EQ(io.calls.size(), 1u);
  EXPECT_EQ(io.calls[0].newName, "#");
  // Tested directly, because a name such as "#DET" is refused when typed and never gets as far as
  // a line.
  EXPECT_EQ(Form::StripHashPrefix(QStringLiteral("#DET")), "DET");
  EXPECT_EQ(Form::StripHashPrefix(QStringLiteral("#")), "#");
}

// ---------------------------------------------------------------- printing

TEST_F(MovaDetectorsTest, PrintingSkipsUnnamedSetsAndChangesNoDataAndNoLine) {
  site_->SetMOVAMode(1);
  MakeFiveSets();
  QStringList names = CDUtcMovaDetectors::GetSet(2)->GetDetectorNames();
  // "S2" was the only name in set 2, so the set now counts as unnamed.
  names[0].clear();
  ASSERT_TRUE(CDUtcMovaDetectors::GetSet(2)->SetDetectorNames(names));
  RecordedSignalNames io;
  Open();
  // 2 means print, 1 means skip because there is nothing required to show, and 0 means there is no
  // such set.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
  EXPECT_EQ(form_->PreparePrintPage(2, true), 1) << "a set without names";
  EXPECT_EQ(form_->PreparePrintPage(2, false), 2);
  EXPECT_EQ(form_->PreparePrintPage(4, true), 2);
  EXPECT_EQ(form_->PreparePrintPage(5, false), 0);

  form_.reset();
  nav_->SetCurrentScreen(Form::kFormType);
  QTemporaryDir folder;
  const QStringList sheets = PrintCurrentScreen(folder.filePath(QStringLiteral("d.pdf")), true);
  // Five sets less the unnamed one give four sheets, so set 4 is on the sheet with index 3.
  ASSERT_EQ(sheets.size(), 4);
  EXPECT_TRUE(sheets[3].contains(QStringLiteral("S4")));
  EXPECT_TRUE(io.calls.empty());
  EXPECT_EQ(SetCount(), 5);
  EXPECT_EQ(StoredName(3, 1), "S3");
}

TEST_F(MovaDetectorsTest, WithCombinedOnlySetZeroPrints) {
  Open();
  ASSERT_TRUE(form_->IsSingleSet());
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  // Without the required-only limit even a set with no names prints.
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  // Combined mode ends the pages after set 0, so page 1 doesn't exist, rather than being skipped.
  EXPECT_EQ(form_->PreparePrintPage(1, false), 0);
}

// A picture of the screen in MOVA mode showing set "MOVA 1", when JV_SCREENSHOT_DIR names a folder.
TEST_F(MovaDetectorsTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("MovaDetectors.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  site_->SetMOVAMode(1);
  MakeFiveSets();
  QStringList names = CDUtcMovaDetectors::GetSet(2)->GetDetectorNames();
  // Fills detectors 1 to 22 and leaves the rest blank, so the picture shows both kinds of box.
  for (int n = 0; n < 22; ++n) names[n] = QStringLiteral("M1D%1").arg(n + 1);
  ASSERT_TRUE(CDUtcMovaDetectors::GetSet(2)->SetDetectorNames(names));
  nav_->SetCurrentScreen(Form::kFormType);
  area_->show();
  Open().show();
  SetButton(2)->click();
  // Handles the events from the click and the showing before the area is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace

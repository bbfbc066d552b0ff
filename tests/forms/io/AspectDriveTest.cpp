/*
 * Loads aspect drives into the shared inputs and outputs object, opens the form on them and reads
 * back what its controls show. The form has three pages of 36 rows; a row's label follows from its
 * position, while its use, terminal block and number come from the drive at that place in the
 * list. Drives and controller settings are therefore set before Open(), which leaves page 0 drawn,
 * and DrawPage() moves to another page or picks up a changed setting.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AspectDrive.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/AspectDrive.h"
#include "support/TestFiles.h"

namespace {

using T = CVAspectDrive;

class AspectDriveTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // Must follow the base SetUp(). The tests start from a hardware type that shows no note; the
    // one about notes switches it.
    general_->SetConHardware(QStringLiteral("Vimbo"));
  }
  void TearDown() override {
    // The form goes first, while the document and the configuration it was opened on still exist.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Four phases' drives, then two signs' drives, wired to block "TB" in turn.
  static void MakeDrives(int phaseDrives, int signDrives) {
    // This list belongs to a singleton, so drives left by earlier code are dropped before new ones
    // are added.
    auto& drives = CDInputsOutputs::GetInstance()->m_aspectDrives.m_drives;
    drives.clear();
    for (int n = 0; n < phaseDrives + signDrives; ++n) {
      auto drive = std::make_unique<CDAspectDrive>();
      // The sign's name carries its index in the whole list, not among the signs: after 12 phase
      // drives the last of 6 sign drives is "S17", with terminal number 18.
      ASSERT_TRUE(drive->SetUse(n < phaseDrives ? QStringLiteral("Phase") : QStringLiteral("S%1").arg(n)));
      ASSERT_TRUE(drive->SetTermBlock(QStringLiteral("TB")));
      drive->SetTermNo(std::uint8_t(n + 1));
      drives.push_back(std::move(drive));
    }
  }
  // Goes through the factory, so the test also proves that kFormType is registered and yields this
  // class. Any form opened earlier is destroyed.
  T& Open() {
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->LoadFrmData();
    return *form_;
  }
  QString TextOf(int id) const { return CVBaseFrm::ControlText(form_->Control(id)); }
  QString Label(int row) const { return TextOf(T::LabelId(row)); }
  QString Use(int row) const { return TextOf(T::kFirstUseId + row); }
  QString Block(int row) const { return TextOf(T::kFirstTermBlockId + row); }
  QString Number(int row) const { return TextOf(T::kFirstTermNoId + row); }
  // Asks whether the control would be visible if the form were, so it works although most tests
  // never show the form.
  bool Shown(int id) const { return form_->Control(id)->isVisibleTo(form_.get()); }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
};

TEST_F(AspectDriveTest, PhaseAndSignDrivesFillTheFirstRowsAndTheRestIsBlank) {
  MakeDrives(12, 6);
  Open();
  EXPECT_EQ(Label(0), "A - Red");
  // Three rows make a phase, in the order red, amber, green: row 11 is 3 * 3 + 2, the third colour
  // of the fourth phase.
  EXPECT_EQ(Label(11), "D - Green");
  EXPECT_EQ(Use(0), "Phase");
  EXPECT_EQ(Number(0), "1");
  EXPECT_EQ(Label(12), "E - Red");
  EXPECT_EQ(Label(17), "F - Green");
  EXPECT_EQ(Use(17), "S17");
  EXPECT_EQ(Block(17), "TB");
  EXPECT_EQ(Number(17), "18");
  for (int row = 18; row < 36; ++row) {
    // A row without a drive has a single blank as use and block, but an empty number.
    EXPECT_EQ(Use(row), " ") << row;
    EXPECT_EQ(Block(row), " ") << row;
    EXPECT_EQ(Number(row), "") << row;
  }
  // The 18 drives all fit on page 0. With the flag true the empty pages give 1 and then 0; with it
  // false every page gives 2, drives or not.
  const int skipping[] = {2, 1, 0};
  for (int page = 0; page < 3; ++page) EXPECT_EQ(form_->PreparePrintPage(page, true), skipping[page]) << page;
  for (int page = 0; page < 3; ++page) EXPECT_EQ(form_->PreparePrintPage(page, false), 2) << page;
}

// The I/O object made for four real phases and two switched signs: the
// signs' drives follow the phases' under the labels of phases E and F.
TEST_F(AspectDriveTest, RealPhasesAndSwitchedSignsGiveTheirDrivesInTurn) {
  for (int p = 0; p < 4; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  site_->SetNoSwitchedSigns(2);
  // Four phases and two signs with three drives each: 12 + 6 = 18.
  ASSERT_EQ(CDInputsOutputs::GetInstance()->m_aspectDrives.m_drives.size(), 18u);
  Open();
  EXPECT_EQ(Label(11), "D - Green");
  EXPECT_EQ(Label(12), "E - Red");
  EXPECT_EQ(Label(17), "F - Green");
  // A drive whose terminal was never set shows "0", unlike the rows below, which have no drive and
  // show nothing.
  EXPECT_EQ(Number(17), "0");
  for (int row = 18; row < 36; ++row) {
    EXPECT_EQ(Use(row), " ") << row;
    EXPECT_EQ(Number(row), "") << row;
  }
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 1);
}

TEST_F(AspectDriveTest, EachPageNamesItsCardsAndPhases) {
  // 96 drives are 32 phases: 36 rows on each of pages 0 and 1, and 24 on page 2, whose third group
  // is left without drives.
  MakeDrives(96, 0);
  Open();
  struct Case {
    int page;
    const char* titles[3];
    const char* labels[3];  // rows 0, 12 and 24
    bool thirdGroup;
  };
  const Case cases[] = {
      {0,
       {"Phase Driver Card 1", "Phase Driver Card 1", "Phase Driver Card 2"},
       {"A - Red", "E - Red", "I - Red"},
       true},
      {1,
       {"Phase Driver Card 2", "Phase Driver Card 3", "Phase Driver Card 3"},
       {"M - Red", "Q - Red", "U - Red"},
       true},
      {2,
       {"Phase Driver Card 4", "Phase Driver Card 4", "Phase Driver Card 4"},
       {"Y - Red", "C2 - Red", " "},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    form_->DrawPage(c.page);
    EXPECT_EQ(TextOf(T::kFirstGroupId), c.titles[0]);
    EXPECT_EQ(TextOf(T::kSecondGroupId), c.titles[1]);
    // Each card covers two groups of 12 rows, so card 2 spans the end of page 0 and the start of
    // page 1. On page 2 the third title is still set although its group is hidden.
    EXPECT_EQ(TextOf(T::kThirdGroupId), c.titles[2]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Label(12 * k), c.labels[k]);
    EXPECT_EQ(Shown(T::kThirdGroupId), c.thirdGroup);
    EXPECT_EQ(Shown(2376), c.thirdGroup);
  }
  form_->DrawPage(2);
  // Past Z the letters start again with a 2: row 7 of page 2 is drive 72 + 7 = 79, and 79 / 3 is
  // 26 remainder 1, hence A2 and amber.
  EXPECT_EQ(Label(3), "Z - Red");
  EXPECT_EQ(Label(7), "A2 - Amber");
  EXPECT_EQ(Label(11), "B2 - Green");
  EXPECT_EQ(Label(23), "F2 - Green");
}

TEST_F(AspectDriveTest, AMurvWithOptionPShowsTheUnmonitoredReds) {
  general_->SetConHardware(QStringLiteral("Murv"));
  general_->SetConType(QStringLiteral("KX513 ISS 1"));
  general_->SetKitTypeOptions(3);  // "P"
  // Three phases fill rows 0 to 8, so the extra reds from row 12 on do not replace any drive.
  MakeDrives(9, 0);
  Open();
  const char* labels[] = {"A - Red 1", "A - Red 2", "C - Red 1", "C - Red 2"};
  for (int k = 0; k < 4; ++k) {
    // The extra reds stand three rows apart, at 12, 15, 18 and 21, with terminals 1, 4, 7 and 10;
    // the row after each has no label.
    const int row = 12 + 3 * k;
    EXPECT_EQ(Label(row), labels[k]);
    EXPECT_EQ(Use(row), "Monitored");
    EXPECT_EQ(Block(row), "1TBB");
    EXPECT_EQ(Number(row), QString::number(1 + 3 * k));
    EXPECT_EQ(Label(row + 1), "");
  }
  EXPECT_TRUE(Shown(T::kNoteId));
  EXPECT_TRUE(TextOf(T::kNoteId).contains("UNMONITORED"));
  form_->DrawPage(1);
  EXPECT_EQ(Use(12), " ") << "page 0 only";

  general_->SetConHardware(QStringLiteral("Rask"));
  form_->RefreshPage();
  form_->DrawPage(0);
  // Row 12 must get its ordinary label back, so nothing of the extra reds may survive the redraw.
  // The note stays, with another text.
  EXPECT_EQ(Label(12), "E - Red");
  EXPECT_EQ(TextOf(T::kNoteId), LoadText(40661));
  EXPECT_TRUE(Shown(T::kNoteId));

  general_->SetConHardware(QStringLiteral("Vimbo"));
  form_->DrawPage(0);
  EXPECT_FALSE(Shown(T::kNoteId));
}

TEST_F(AspectDriveTest, SavingChecksNothing) {
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  // The text is present even though saving succeeded, so the return value is what tells success
  // from failure.
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_FALSE(form_->m_bDataChanged);
}

TEST_F(AspectDriveTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("aspect-drives.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakeDrives(12, 6);
  area_->resize(1200, 500);
  area_->show();
  Open();
  form_->show();
  // Lets the pending show, layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace

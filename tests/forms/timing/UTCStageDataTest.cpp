/*
 * Runs the UTC stage screen through its own controls and checks what reaches the CDUTCSignals
 * singleton. A test sets up stages and named bits first, then calls Open, because the form fills
 * its controls from the stored data when shown; it then types or ticks, calls SaveFrmData, and
 * compares the stored values, the error text or the changed flag. The singleton is shared by the
 * forms a test opens one after another, so loops that reopen the screen clear what they stored.
 * The helpers address a control by column and stage, so that the same loops serve the three text
 * columns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>
#include <set>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/UTCSignals.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/UTCStageData.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// Id of the message expected when the screen is saved while UTC is not required.
constexpr int kUtcNotEnabled = 41798;

using Form = CVUTCStageData;

enum class Column { F, G, SD };

class UTCStageDataTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    // The document is closed before the base class sets up its configuration, and closed again in
    // TearDown after the form has gone.
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    // With 0 here a save only warns and stores nothing, so the other tests depend on this 1.
    site_->SetUTCReqd(1);
    area_->resize(900, 800);
    // Drops what was recorded up to here, so that WasShown answers for the test's own actions.
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
  // calling test carries on.
  static void MakeStages(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  Form& Open() {
    // The old form is destroyed before the factory runs. With the second reset alone, the new form
    // would be built while the old one still existed.
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  static int Id(Column column, int stage) {
    switch (column) {
      case Column::F: return Form::FBitId(stage);
      case Column::G: return Form::GBitId(stage);
      // SD leaves the switch and is served by the return below, so every path returns a value.
      case Column::SD: break;
    }
    return Form::SDBitId(stage);
  }
  QLineEdit* Edit(Column column, int stage) const {
    return qobject_cast<QLineEdit*>(form_->Control(Id(column, stage)));
  }
  // setText enters the text as a program does, not as keystrokes: Qt emits textChanged but not
  // textEdited.
  void Type(Column column, int stage, const QString& text) const { Edit(column, stage)->setText(text); }
  QCheckBox* Box(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  static CDUTCSignals& Signals() { return *CDUTCSignals::GetInstance(); }
  static QString Stored(Column column, int stage) {
    switch (column) {
      case Column::F: return Signals().GetFBitName(stage);
      case Column::G: return Signals().GetGBit(stage);
      case Column::SD: break;
    }
    return Signals().GetSDBit(stage);
  }
  QString Errors() const { return form_->m_strErrorText; }
  // Builds one expected error line: the message text with the stage number filled in, ended by CR
  // LF as in the form's error text.
  static QString Line(int id, int stage) {
    return FormatText(LoadText(id), {stage}) + QStringLiteral("\r\n");
  }

  CJyxDoc doc_;
  // Declared after doc_, so it is destroyed before it if TearDown has not already released it.
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- stages in use

TEST_F(UTCStageDataTest, RowsPastTheStageCountAreDisabledBlankAndStoredAsBlanks) {
  // Five stages are numbered 0 to 4, so row 4 is the last in use and row 5 the first out of use.
  MakeStages(5);
  for (int stage : {0, 4, 5, 31}) {
    // The remainder keeps the number within 0 to 15, as *SCR16 is refused: stage 31 gets *SCR15.
    ASSERT_TRUE(Signals().SetFBitName(stage, QStringLiteral("*SCR%1").arg(stage % 16)));
    ASSERT_TRUE(Signals().SetGBitName(stage, QStringLiteral("*RGH1")));
    ASSERT_TRUE(Signals().SetSDBitName(stage, QStringLiteral("*SCRT2")));
  }
  Open();
  for (int stage = 0; stage < 32; ++stage)
    for (Column column : {Column::F, Column::G, Column::SD}) {
      EXPECT_EQ(Edit(column, stage)->isEnabled(), stage < 5) << stage;
      if (stage >= 5) {
        EXPECT_EQ(Edit(column, stage)->text(), QString()) << stage;
      }
    }
  EXPECT_EQ(Edit(Column::F, 4)->text(), "*SCR4");
  EXPECT_EQ(Edit(Column::SD, 0)->text(), "*SCRT2");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Nothing was typed, so the change comes from blanking the names held for stages 5 and 31.
  EXPECT_TRUE(form_->IsDataChanged());
  for (Column column : {Column::F, Column::G, Column::SD}) {
    EXPECT_EQ(Stored(column, 5), QString());
    EXPECT_EQ(Stored(column, 31), QString());
    EXPECT_NE(Stored(column, 4), QString());
  }
}

TEST_F(UTCStageDataTest, AnUnchangedScreenChangesNothing) {
  MakeStages(3);
  // A bit name and a mode flag are set to values other than the defaults, so the test also shows
  // that loading and saving them back leaves them equal.
  ASSERT_TRUE(Signals().SetFBitName(1, QStringLiteral("#*SCR2")));
  Signals().m_detFltDF = 1;
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- the bit texts

TEST_F(UTCStageDataTest, EachBitTextIsAFlagOrANameOfItsKindOfBit) {
  struct Case {
    Column column;
    const char* typed;
    const char* stored;  // null: refused with `message`
    int message;
  };
  // Each column has two refusals. In these cases a refused text starting with an asterisk, a space
  // or a tab gives the first (40460 to 40462), and any other gives the second (40463 to 40465).
  // Names are stored in capitals, so "go" becomes "GO", but a leading space is not trimmed, so "
  // GO" is refused.
  const Case cases[] = {
      {Column::F, "#*SCR2", "#*SCR2", 0},
      {Column::F, "*ROUGH15", "*ROUGH15", 0},
      {Column::F, "*SCR16", nullptr, 40460},
      {Column::F, "*1SCRT3", nullptr, 40460},
      {Column::F, "GO", "GO", 0},
      {Column::F, "go", "GO", 0},
      {Column::F, "CONF", nullptr, 40463},
      {Column::F, " GO", nullptr, 40460},
      {Column::F, "A,B", nullptr, 40463},
      {Column::F, "*X", nullptr, 40460},
      {Column::G, "*SCR1", "*SCR1", 0},
      {Column::G, "*", nullptr, 40461},
      {Column::G, "GO", nullptr, 40464},
      {Column::G, "conf", "CONF", 0},
      {Column::G, "#*SCR2", nullptr, 40464},
      {Column::G, "*1SCRT3", nullptr, 40461},
      {Column::SD, "*", nullptr, 40462},
      {Column::SD, "GO", nullptr, 40465},
      {Column::SD, "CONF", "CONF", 0},
      {Column::SD, "*RGH0", "*RGH0", 0},
      {Column::SD, "\tX", nullptr, 40462},
  };
  MakeStages(3);
  // GO exists only as a control bit and CONF only as a reply bit. F therefore accepts GO and
  // refuses CONF, while G and SD do the reverse.
  ASSERT_TRUE(Signals().SetControlBitName(0, 2, QStringLiteral("GO")));
  ASSERT_TRUE(Signals().SetReplyBitName(5, 7, QStringLiteral("CONF")));
  for (const Case& c : cases) {
    Open();
    const QString typed = QString::fromLatin1(c.typed);
    Type(c.column, 2, typed);
    // A valid text in an earlier row. When row 2 is refused, this one must stay unstored too,
    // which shows that all texts are checked before the first is written.
    Type(Column::F, 0, QStringLiteral("*SCR1"));
    const bool saved = form_->SaveFrmData();
    EXPECT_EQ(saved, c.stored != nullptr) << c.typed;
    if (c.stored) {
      EXPECT_EQ(Stored(c.column, 2), QString::fromLatin1(c.stored)) << c.typed;
    } else {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, 2)) << c.typed;
      EXPECT_EQ(Stored(c.column, 2), QString()) << c.typed;
      EXPECT_EQ(Stored(Column::F, 0), QString()) << c.typed << ": nothing is stored";
    }
    // The signals outlive the form, so both rows are blanked; otherwise the next Open would load
    // this case's texts.
    for (int stage : {0, 2}) {
      Signals().SetFBitName(stage, QString());
      Signals().SetGBitName(stage, QString());
      Signals().SetSDBitName(stage, QString());
    }
  }
}

// Three faults in two rows must all be reported by one save, in row order and, within a row, F
// before SD.
TEST_F(UTCStageDataTest, EveryTextIsCheckedAndTheFirstRowIsStageZero) {
  MakeStages(32);
  Open();
  Type(Column::F, 0, QStringLiteral("*SCR16"));
  Type(Column::SD, 0, QStringLiteral("NONE"));
  Type(Column::G, 31, QStringLiteral("*"));
  EXPECT_FALSE(form_->SaveFrmData());
  // The first line is spelled out rather than built with Line, which pins the wording and shows
  // that the top row is called stage 0.
  EXPECT_EQ(Errors(), LoadText(40310) +
                          QStringLiteral("UTC - Stage 0 F bit definition contains invalid characters.\r\n") +
                          Line(40465, 0) + Line(40461, 31));
}

TEST_F(UTCStageDataTest, WithUtcNotRequiredTheScreenWarnsAndStoresNothing) {
  MakeStages(2);
  site_->SetUTCReqd(0);
  Open();
  // This text is refused when UTC is required. Here the save still returns true, so the checks are
  // skipped along with the storing.
  Type(Column::F, 0, QStringLiteral("*SCR16"));
  Type(Column::G, 1, QStringLiteral("*SCR1"));
  Box(1350)->setChecked(true);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kUtcNotEnabled));
  EXPECT_EQ(Stored(Column::G, 1), QString());
  EXPECT_EQ(Signals().m_manOpG1, 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- mode data

TEST_F(UTCStageDataTest, EachBoundModeBoxStoresItsOwnFlagAndTheFixedBoxesStayClear) {
  struct Bound {
    int id;
    // A pointer to member lets the loops read whichever flag belongs to a box, as Signals().*flag.
    std::uint8_t CDUTCSignals::*flag;
  };
  const Bound bound[] = {
      {1350, &CDUTCSignals::m_manOpG1},           {1351, &CDUTCSignals::m_manOpRR},
      {1353, &CDUTCSignals::m_manSelG1},          {1354, &CDUTCSignals::m_manSelRR},
      {1356, &CDUTCSignals::m_noLampG1},          {1361, &CDUTCSignals::m_detFltDF},
      {1362, &CDUTCSignals::m_notNormalG1},       {1363, &CDUTCSignals::m_notNormalRR},
      {1365, &CDUTCSignals::m_remoteReconnectG1}, {1366, &CDUTCSignals::m_remoteReconnectRR},
  };
  // These eight and the ten bound ids together cover 1350 to 1367 without a gap.
  const int fixedIds[] = {1352, 1355, 1357, 1358, 1359, 1360, 1364, 1367};
  for (const Bound& b : bound) {
    Open();
    for (int id : fixedIds) {
      EXPECT_FALSE(Box(id)->isEnabled()) << id;
      EXPECT_FALSE(Box(id)->isChecked()) << id;
    }
    Box(b.id)->setChecked(true);
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    // Looks at all ten flags after ticking one box, so a box wired to another's flag shows up as
    // well as one that stores nothing.
    for (const Bound& other : bound)
      EXPECT_EQ(Signals().*other.flag, other.id == b.id ? 1 : 0) << b.id << " " << other.id;
    // Reopening tests the way back from flag to box. Clearing the box then returns the flag to 0,
    // which the next round needs, since it expects only its own flag to be set.
    Open();
    EXPECT_TRUE(Box(b.id)->isChecked()) << b.id;
    Box(b.id)->setChecked(false);
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Signals().*b.flag, 0) << b.id;
  }
}

// ---------------------------------------------------------------- control ids

TEST_F(UTCStageDataTest, EveryBoxHasAnIdOfItsOwnAndStoresItsOwnStage) {
  MakeStages(32);
  for (int stage = 0; stage < 32; ++stage) {
    // Eight bits to a word: stage 13 uses word 1, bit 5. The G names fill reply words 0 to 3 and
    // the D names words 4 to 7, so that no two share a bit.
    ASSERT_TRUE(Signals().SetControlBitName(stage / 8, stage % 8, QStringLiteral("F%1").arg(stage)));
    ASSERT_TRUE(Signals().SetReplyBitName(stage / 8, stage % 8, QStringLiteral("G%1").arg(stage)));
    ASSERT_TRUE(Signals().SetReplyBitName(4 + stage / 8, stage % 8, QStringLiteral("D%1").arg(stage)));
  }
  Open();
  // A set drops duplicates, so two controls sharing an id would make the final size smaller than
  // 114.
  std::set<int> ids;
  for (int stage = 0; stage < 32; ++stage) {
    for (Column column : {Column::F, Column::G, Column::SD}) ids.insert(Id(column, stage));
    Type(Column::F, stage, QStringLiteral("F%1").arg(stage));
    Type(Column::G, stage, QStringLiteral("G%1").arg(stage));
    Type(Column::SD, stage, QStringLiteral("D%1").arg(stage));
  }
  for (const auto& row : Form::kModeBoxes)
    for (const Form::ModeBox& mode : row) ids.insert(mode.id);
  EXPECT_EQ(ids.size(), 96u + 18u);
  EXPECT_EQ(Form::FBitId(30), 2372);
  EXPECT_EQ(Form::SDBitId(31), 1663);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Each stage has a different name in each column, so a text saved to the wrong row or column
  // cannot match.
  for (int stage = 0; stage < 32; ++stage) {
    EXPECT_EQ(Stored(Column::F, stage), QStringLiteral("F%1").arg(stage));
    EXPECT_EQ(Stored(Column::G, stage), QStringLiteral("G%1").arg(stage));
    EXPECT_EQ(Stored(Column::SD, stage), QStringLiteral("D%1").arg(stage));
  }
}

// A picture of the screen with six stages, when JV_SCREENSHOT_DIR names a folder.
TEST_F(UTCStageDataTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("UTCStageData.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakeStages(6);
  for (int stage = 0; stage < 4; ++stage) {
    Signals().SetFBitName(stage, QStringLiteral("F%1").arg(stage));
    Signals().SetGBitName(stage, QStringLiteral("G%1").arg(stage));
  }
  Signals().SetSDBitName(5, QStringLiteral("*SCR3"));
  Signals().m_manOpG1 = 1;
  Signals().m_detFltDF = 1;
  // The signals are filled before this point because Open loads them into the controls.
  nav_->SetCurrentScreen(Form::kFormType);
  area_->show();
  Open().show();
  // Lets Qt handle the pending show, layout and paint events before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace

/*
 * Tests the MOVA stage data screen: the force and confirm bit of each stage, three timers and a
 * set of check boxes. A test creates stages, opens the form, types or ticks, saves, and then
 * compares the error text and the MOVA data singleton with what it expects. Much of it rests on
 * one rule, that a save either stores the whole screen or writes nothing. One test goes beyond the
 * screen and holds the controller merge and the translation to the same range for the deactivate
 * timer.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>
#include <set>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/MOVAData.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/MOVAStageData.h"
#include "foundation/TextFormat.h"
#include "link/CRMergeChanges.h"
#include "prom/ItemDifference.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"
#include "translation/Translate.h"
#include "translation/UtcMova.h"

namespace {

constexpr int kMovaModeNotEnabled = 42303;
constexpr int kForceInvalid = 42304;
constexpr int kConfirmInvalid = 42305;
constexpr int kDeactivateInvalid = 93860;
// The deactivate timer's message, with the range the controller can hold.
const QString kDeactivateText = QStringLiteral(
    "MOVA Deactivate Timer invalid. Range is 0.2 - 31.6 (in increments of 0.2; the tenths must be 0, 2, 4 or "
    "6).");
constexpr int kControlTimerInvalid = 42307;
constexpr int kReleaseTimerInvalid = 42308;

using Form = CVMOVAStageData;

// Starts with MOVA mode on and with no stages made by the fixture, which is enough for the timer
// and check box tests. Tests of the stage rows call MakeStages before Open, because the number of
// stages decides which rows are enabled.
class MOVAStageDataTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Pelko"));
    site_->SetMOVAMode(1);
    area_->resize(900, 800);
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  static void MakeStages(int count) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  void Type(int id, const QString& text) const { Edit(id)->setText(text); }
  QCheckBox* Box(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  static CDMOVAData& Mova() { return *CDMOVAData::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }
  static QString Line(int id, int stage) {
    return FormatText(LoadText(id), {stage}) + QStringLiteral("\r\n");
  }
  static QString Line(int id) {
    // The deactivate timer's wording comes from the constant above rather than from LoadText, so
    // its range and step are compared letter by letter.
    return (id == kDeactivateInvalid ? kDeactivateText : LoadText(id)) + QStringLiteral("\r\n");
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- bit texts

TEST_F(MOVAStageDataTest, ForceAndConfirmTextsAreKernelBitsOrFlagsThatTheListCanHold) {
  // A force text names a kernel from 0 to 3 and a bit from 1 to 32, so MOVA4F1, MOVA0F0 and
  // MOVA0F33 fail. Confirm texts use CON in place of F, and each edit refuses the other's form.
  // SCR flags are taken at 15 and refused at 16, SCRT flags at 255 and 256. A lone * is good only
  // as a confirm text. Letters are stored in upper case, blanks around the text are kept, and a
  // comma is refused.
  struct Case {
    bool force;
    const char* typed;
    const char* stored;  // null: refused
  };
  const Case cases[] = {
      {true, "MOVA4F1", nullptr},
      {true, "MOVA0F0", nullptr},
      {true, "MOVA0F33", nullptr},
      {true, "MOVA3F32", "MOVA3F32"},
      {true, "mova2f7", "MOVA2F7"},
      {true, "MOVA1F5X", "MOVA1F5X"},
      {true, "*SCR15", "*SCR15"},
      {true, "*2SCRT255", "*2SCRT255"},
      {true, "*SCR16", nullptr},
      {true, "*1SCRT256", nullptr},
      {true, "*", nullptr},
      {true, "MOVA3CON32", nullptr},
      {true, " MOVA1F2 ", " MOVA1F2 "},
      {true, "MOVA1F5,", nullptr},
      {true, "MOVA1F5**EOO", nullptr},
      {true, "MOVA1F5\x01", nullptr},
      {true, "MOVA-1F2", nullptr},
      {true, "MOVAF2", nullptr},
      {false, "MOVA3CON32", "MOVA3CON32"},
      {false, "MOVA3F32", nullptr},
      {false, "*", "*"},
      {false, "X", "X"},
      {false, ",", nullptr},
      {false, "MOVA0CON0", nullptr},
      {false, "*SCR3", "*SCR3"},
      {false, "MOVA1CON5,", nullptr},
  };
  // Six stages make stage 5, the one under test, the last enabled row.
  MakeStages(6);
  for (const Case& c : cases) {
    Open();
    const int id = c.force ? Form::ForceBitId(5) : Form::ConfirmBitId(5);
    Type(id, QString::fromLatin1(c.typed));
    // Stage 0 gets a valid text in every round. When stage 5 is refused, an empty stage 0 proves
    // that the good row was not written either.
    Type(Form::ForceBitId(0), QStringLiteral("MOVA0F1"));
    EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << c.typed;
    const QString stored = c.force ? Mova().GetFBit(5) : Mova().GetGBit(5);
    if (c.stored) {
      EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.typed;
    } else {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.force ? kForceInvalid : kConfirmInvalid, 5)) << c.typed;
      EXPECT_EQ(stored, QString()) << c.typed;
      EXPECT_EQ(Mova().GetFBit(0), QString()) << c.typed << ": nothing is written";
    }
    // The MOVA data outlives the form, so an accepted text would otherwise be loaded into the next
    // case's form.
    Mova().SetFBit(0, QString());
    Mova().SetFBit(5, QString());
    Mova().SetGBit(5, QString());
  }
  // Line puts the stage number in place of the %d, so the placeholder has to stay in the message.
  EXPECT_EQ(LoadText(kForceInvalid), "Invalid Force Bit defined for stage %d");
}

// ---------------------------------------------------------------- timers

TEST_F(MOVAStageDataTest, TheTimersAreCheckedAtBothEndsAndTheDeactivateTimerIsNormalised) {
  // The control timer takes 1 to 255 and the release timer 0 to 255, so 0 separates the two. The
  // deactivate timer is kept as text with one decimal: .4 is stored as 0.4 and 3 as 3.0.
  struct Case {
    int id;
    const char* typed;
    const char* stored;  // null: refused with `message`
    int message;
  };
  const Case cases[] = {
      {Form::kDeactivateTimerId, ".4", "0.4", 0},
      {Form::kDeactivateTimerId, "3", "3.0", 0},
      // Item 242 holds the tenths in three bits: 31.6 is the most, and no x.8.
      {Form::kDeactivateTimerId, "0.2", "0.2", 0},
      {Form::kDeactivateTimerId, "31.6", "31.6", 0},
      {Form::kDeactivateTimerId, "2.6", "2.6", 0},
      {Form::kDeactivateTimerId, "31.8", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "2.8", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "0.3", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "0.0", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "31.9", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "2.25", nullptr, kDeactivateInvalid},
      {Form::kDeactivateTimerId, "", nullptr, kDeactivateInvalid},
      {Form::kControlTimerId, "1", "1", 0},
      {Form::kControlTimerId, "255", "255", 0},
      {Form::kControlTimerId, "0", nullptr, kControlTimerInvalid},
      {Form::kControlTimerId, "256", nullptr, kControlTimerInvalid},
      {Form::kControlTimerId, "", nullptr, kControlTimerInvalid},
      {Form::kReleaseTimerId, "0", "0", 0},
      {Form::kReleaseTimerId, "255", "255", 0},
      {Form::kReleaseTimerId, "", nullptr, kReleaseTimerInvalid},
      {Form::kReleaseTimerId, "256", nullptr, kReleaseTimerInvalid},
  };
  // Brings the two numeric timers and the textual one to a common form, so that one comparison
  // serves all cases.
  const auto stored = [](int id) -> QString {
    if (id == Form::kControlTimerId) return QString::number(Mova().m_movaCtrlTimer);
    if (id == Form::kReleaseTimerId) return QString::number(Mova().m_movaRelTimer);
    return Mova().GetMovaDeactTimer();
  };
  for (const Case& c : cases) {
    // None of the accepted cases types its timer's starting value, so a save that stored nothing
    // could not pass. The starting values are also valid, which leaves the typed timer as the only
    // possible error line.
    Mova().m_movaCtrlTimer = 24;
    Mova().m_movaRelTimer = 1;
    Mova().m_movaDeactTimer = QStringLiteral("2.0");
    const QString before = stored(c.id);
    Open();
    Type(c.id, QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << c.typed;
    EXPECT_EQ(stored(c.id), c.stored ? QString::fromLatin1(c.stored) : before) << c.typed;
    if (!c.stored) {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message)) << c.typed;
    }
  }
}

// The deactivate timer's range is the MOVA data's: whatever the screen
// takes, a merge of item 242 from the controller takes and stores alike,
// and the translation sends as seconds x 8 + tenths; whatever it refuses the
// merge fails (result 6, nothing changed) and the translation gives an
// error line for, sending nothing of it. Every time from 0.0 to 32.0.
TEST_F(MOVAStageDataTest, TheScreenTheMergeAndTheTranslationTakeTheSameDeactivateTimers) {
  general_->SetConType(QStringLiteral("47514 ISS 8"));
  CDInputsOutputs::GetInstance();
  CRMergeChanges merge;
  merge.BuildHandlerTable();
  int taken = 0;
  // Counts in whole tenths to keep floating-point rounding out of it: 26 becomes the text 2.6
  // through 26 / 10 and 26 % 10.
  for (int tenthsOfSeconds = 0; tenthsOfSeconds <= 320; ++tenthsOfSeconds) {
    const QString text = QStringLiteral("%1.%2").arg(tenthsOfSeconds / 10).arg(tenthsOfSeconds % 10);
    SCOPED_TRACE(text.toStdString());
    Mova().m_movaDeactTimer = QStringLiteral("2.0");
    Open();
    Type(Form::kDeactivateTimerId, text);
    const bool screenTakes = form_->SaveFrmData();
    EXPECT_EQ(Mova().GetMovaDeactTimer(), screenTakes ? text : QStringLiteral("2.0"));
    if (!screenTakes) EXPECT_EQ(Errors(), LoadText(40310) + Line(kDeactivateInvalid));
    taken += screenTakes ? 1 : 0;

    // Puts the starting value back, so that the merge cannot pass on what the screen has just
    // stored.
    Mova().m_movaDeactTimer = QStringLiteral("2.0");
    CIItemDifference row;
    row.m_item = QStringLiteral("242");
    row.m_mnemonic = QStringLiteral("MDT");
    row.m_controllerValue = text;
    // With this code the merge takes the controller's value into the stored data, which is the
    // direction tested here.
    row.m_updateCode = CIItemDifference::UpdateCode::kUpdateJyx;
    EXPECT_EQ(merge.HandleRow(row), screenTakes ? CRMergeChanges::kMerged : CRMergeChanges::kFailed);
    EXPECT_EQ(Mova().GetMovaDeactTimer(), screenTakes ? text : QStringLiteral("2.0"));

    // The field is written directly, so that values the screen refuses reach the translation too.
    Mova().m_movaDeactTimer = text;
    // Drops the error lines of earlier times, so that the text read below belongs to this one
    // alone.
    CTTranslate::ClearReportTexts();
    const ByteArray sent = CTUtcMova::GetInstance()->GetandSetMovaReporting(242, 2);
    const QString errors = CTTranslate::GetErrorText();
    if (screenTakes) {
      // The low three bits hold the tenths and the rest hold the seconds: 2.6 gives 2 * 8 + 6 =
      // 22, and 31.6 gives 254, which still fits a byte. A time of 2.8 would give 24, the same
      // byte as 3.0, which is why tenths of 8 are refused.
      EXPECT_EQ(sent,
                (ByteArray{static_cast<std::uint8_t>(tenthsOfSeconds / 10 * 8 + tenthsOfSeconds % 10)}));
      EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    } else {
      // For a refused time the result is still one byte long, with the value zero.
      EXPECT_EQ(sent, (ByteArray{0}));
      EXPECT_TRUE(
          errors.contains(text + QStringLiteral(" cannot be sent to the controller: it must be from 0.2 "
                                                "to 31.6 in steps of 0.2, its tenths 0, 2, 4 or 6.")))
          << errors.toStdString();
    }
  }
  // 0.2 to 31.6: four tenths a second, less 0.0.
  EXPECT_EQ(taken, 32 * 4 - 1);
  // Removes the translation singleton created in the loop, so that no later test starts with it.
  CTUtcMova::DeleteInstance();
}

// The edits are filled in a mixed order on purpose, so the expected order can only come from the
// form: stage by stage with force before confirm, then the control, deactivate and release timers.
TEST_F(MOVAStageDataTest, FailuresAreListedRowByRowForceFirstThenTheTimersAndNothingIsWritten) {
  MakeStages(32);
  Open();
  Type(Form::ConfirmBitId(3), QStringLiteral("MOVA1F1"));
  Type(Form::ForceBitId(3), QStringLiteral("MOVA1CON1"));
  Type(Form::ForceBitId(31), QStringLiteral("*X"));
  // This text and the tick in box 1350 are valid. They are there to show that the failures
  // elsewhere keep good values from being written.
  Type(Form::ForceBitId(0), QStringLiteral("MOVA0F1"));
  Type(Form::kReleaseTimerId, QString());
  Type(Form::kDeactivateTimerId, QStringLiteral("40"));
  Type(Form::kControlTimerId, QStringLiteral("0"));
  Box(1350)->setChecked(true);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(kForceInvalid, 3) + Line(kConfirmInvalid, 3) +
                          Line(kForceInvalid, 31) + Line(kControlTimerInvalid) + Line(kDeactivateInvalid) +
                          Line(kReleaseTimerInvalid));
  EXPECT_EQ(Mova().GetFBit(0), QString());
  EXPECT_EQ(Mova().m_manOpG1, 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- stages and flags

TEST_F(MOVAStageDataTest, RowsPastTheStageCountAreDisabledBlankAndStoredEmpty) {
  MakeStages(12);
  // With twelve stages the rows 0 to 11 are in use, so 11 and 12 lie on either side of the limit.
  // The setters accept texts for stages that do not exist, and this is how the leftovers get in.
  for (int stage : {0, 11, 12, 31}) {
    ASSERT_TRUE(Mova().SetFBit(stage, QStringLiteral("MOVA0F%1").arg(stage + 1)));
    ASSERT_TRUE(Mova().SetGBit(stage, QStringLiteral("MOVA0CON%1").arg(stage + 1)));
  }
  Open();
  for (int stage = 0; stage < 32; ++stage) {
    EXPECT_EQ(Edit(Form::ForceBitId(stage))->isEnabled(), stage < 12) << stage;
    EXPECT_EQ(Edit(Form::ConfirmBitId(stage))->isEnabled(), stage < 12) << stage;
    if (stage >= 12) {
      EXPECT_EQ(Edit(Form::ForceBitId(stage))->text(), QString()) << stage;
    }
  }
  EXPECT_EQ(Edit(Form::ConfirmBitId(11))->text(), "MOVA0CON12");
  // The rows past the count are blank on the screen, and saving writes them as empty. That clears
  // the leftovers of stages 12 and 31, and it counts as a change although nothing was typed.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Mova().GetFBit(12), QString());
  EXPECT_EQ(Mova().GetGBit(31), QString());
  EXPECT_EQ(Mova().GetFBit(11), "MOVA0F12");
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(MOVAStageDataTest, WithMovaModeOffTheScreenWarnsAndTestsNothing) {
  MakeStages(2);
  site_->SetMOVAMode(0);
  Open();
  // BAD would be refused with MOVA mode on. The text for stage 1 is valid, so its absence
  // afterwards shows that storing was skipped along with the check.
  Type(Form::ForceBitId(0), QStringLiteral("BAD"));
  Type(Form::ForceBitId(1), QStringLiteral("MOVA0F1"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kMovaModeNotEnabled));
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_EQ(Mova().GetFBit(1), QString());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(MOVAStageDataTest, EachCheckBoxStoresItsOwnFlag) {
  struct Bound {
    int id;
    // A pointer to a data member lets the table tie each check box id to the flag it must set.
    std::uint8_t CDMOVAData::*flag;
  };
  const Bound bound[] = {
      {1350, &CDMOVAData::m_manOpG1},           {1351, &CDMOVAData::m_manOpRR},
      {1353, &CDMOVAData::m_manSelG1},          {1354, &CDMOVAData::m_manSelRR},
      {1356, &CDMOVAData::m_noLampG1},          {1357, &CDMOVAData::m_noLampRR},
      {1362, &CDMOVAData::m_notNormalG1},       {1363, &CDMOVAData::m_notNormalRR},
      {1365, &CDMOVAData::m_remoteReconnectG1}, {1366, &CDMOVAData::m_remoteReconnectRR},
      {1352, &CDMOVAData::m_movaCompatMode},
  };
  for (const Bound& b : bound) {
    Open();
    Box(b.id)->setChecked(true);
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    // All flags are compared after ticking a single box, so two boxes with swapped flags would be
    // caught. This relies on each round ending with its own box cleared.
    for (const Bound& other : bound)
      EXPECT_EQ(Mova().*other.flag, other.id == b.id ? 1 : 0) << b.id << " " << other.id;
    // A new form can show the tick only by reading the stored flag, which tests loading as well as
    // saving.
    Open();
    EXPECT_TRUE(Box(b.id)->isChecked());
    Box(b.id)->setChecked(false);
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Mova().*b.flag, 0) << b.id;
  }
}

TEST_F(MOVAStageDataTest, TheStoredValuesShowAndAnUnchangedScreenChangesNothing) {
  MakeStages(20);
  ASSERT_TRUE(Mova().SetFBit(19, QStringLiteral("MOVA2F3")));
  ASSERT_TRUE(Mova().SetGBit(16, QStringLiteral("MOVA2CON3")));
  Mova().m_movaCtrlTimer = 30;
  Mova().m_movaDeactTimer = QStringLiteral("1.4");
  Open();
  EXPECT_EQ(Edit(Form::ForceBitId(19))->text(), "MOVA2F3");
  // Written as plain ids to test the numbering itself. Stage 19's force box is 3197 and stage 31's
  // is 3221, which is 24 more for twelve stages, or two ids a stage.
  EXPECT_EQ(Edit(3197)->text(), "MOVA2F3") << "stage 19's force box";
  EXPECT_EQ(Edit(3192)->text(), "MOVA2CON3") << "stage 16's confirm box";
  EXPECT_EQ(Edit(Form::kControlTimerId)->text(), "30");
  EXPECT_EQ(Edit(Form::kDeactivateTimerId)->text(), "1.4");
  // The test does not set the release timer; 1 is the value it starts with.
  EXPECT_EQ(Edit(Form::kReleaseTimerId)->text(), "1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(MOVAStageDataTest, EveryBoxHasAnIdOfItsOwn) {
  Open();
  // A set drops duplicates, so its size matches the total only if all ids differ: 4 single
  // controls, 32 * 2 = 64 stage edits and 10 mode boxes.
  std::set<int> ids{Form::kReportAsUtcId, Form::kControlTimerId, Form::kDeactivateTimerId,
                    Form::kReleaseTimerId};
  for (int stage = 0; stage < 32; ++stage) {
    ids.insert(Form::ForceBitId(stage));
    ids.insert(Form::ConfirmBitId(stage));
    EXPECT_NE(form_->Control(Form::ForceBitId(stage)), nullptr);
  }
  for (const auto& row : Form::kModeBoxes)
    for (const Form::ModeBox& mode : row) ids.insert(mode.id);
  EXPECT_EQ(ids.size(), 4u + 64u + 10u);
  EXPECT_EQ(Form::ForceBitId(31), 3221);
  EXPECT_EQ(Form::ConfirmBitId(31), 3222);
  EXPECT_EQ(Form::ConfirmBitId(15), 3190);
}

// A picture of the screen with eight stages, when JV_SCREENSHOT_DIR names a folder.
TEST_F(MOVAStageDataTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("MOVAStageData.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Eight stages with texts for only some of them put filled, blank and disabled rows into one
  // picture.
  MakeStages(8);
  for (int stage = 0; stage < 4; ++stage) {
    Mova().SetFBit(stage, QStringLiteral("MOVA0F%1").arg(stage + 1));
    Mova().SetGBit(stage, QStringLiteral("MOVA0CON%1").arg(stage + 1));
  }
  Mova().SetFBit(6, QStringLiteral("*SCR3"));
  Mova().m_manOpG1 = 1;
  nav_->SetCurrentScreen(Form::kFormType);
  area_->show();
  Open().show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace

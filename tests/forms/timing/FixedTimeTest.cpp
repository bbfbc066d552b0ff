/*
 * Exercises a form with a next stage and a time for each stage, and a demand and an extend check
 * box for each phase. A test builds streams, stages and phases, usually seeds the store with a
 * closed cycle of stages, opens the form, sets controls by id and saves. Two site settings and the
 * firmware string decide which of the two sections is live, and they must be set before Open(). A
 * refused save collects its reasons in one error text and leaves the store as it was.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <climits>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FixedTime.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/timing/FixedTime.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

const QString kOldFirmware = QStringLiteral("KX513 ISS 12");
const QString kNewFirmware = QStringLiteral("47514 ISS 1");

class FixedTimeTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // Older firmware is the default because it accepts blank next stages; tests of the newer rules
    // switch it themselves before opening.
    general_->SetConType(kOldFirmware);
  }
  void TearDown() override {
    // The form is destroyed before the document is closed and the base fixture is torn down.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // streams[s] is the stream of stage s, -1 for none.
  static void Build(int phases, const std::vector<int>& streams) {
    // There is at least one stream even when no stage belongs to one. For {0, 0, 0, 1, -1, -1} the
    // highest stream is 1, which gives two streams.
    int streamCount = 1;
    for (int stream : streams) streamCount = std::max(streamCount, stream + 1);
    for (int t = 0; t < streamCount; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (std::size_t s = 0; s < streams.size(); ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    // Membership can be set only now that both the streams and the stages exist.
    for (std::size_t s = 0; s < streams.size(); ++s)
      if (streams[s] >= 0) CDStreams::GetStream(streams[s])->SetStage(static_cast<std::uint8_t>(s), 1);
  }
  // Every stage in stream 0, each moving to the next one with a time of 10.
  static void BuildCycle(int phases, int stages) {
    // The round brackets matter: they make a list of that many zeros, one per stage, which puts
    // all stages in stream 0.
    Build(phases, std::vector<int>(static_cast<std::size_t>(stages), 0));
    StoreCycle(stages);
  }
  static void StoreCycle(int stages) {
    for (int s = 0; s < stages; ++s) {
      // The remainder closes the cycle: with 4 stages, stage 3 moves back to 0. No stage is blank
      // or its own successor, so the stored cycle passes every check, provided there are at least
      // two stages.
      Stored().SetNextStage(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>((s + 1) % stages));
      Stored().SetTime(static_cast<std::uint8_t>(s), 10);
    }
  }
  CVFixedTime& Open() {
    // Deletes any earlier form with its unsaved entries before a new one loads the store.
    form_.reset();
    form_.reset(dynamic_cast<CVFixedTime*>(ScreenFactory::Create(CVFixedTime::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The cast gives null when the id belongs to another kind of control, so an id must be used with
  // the matching helper.
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  QCheckBox* Check(int id) { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  void SetNext(int stage, const QString& text) { Edit(CVFixedTime::NextStageId(stage))->setText(text); }
  void SetTime(int stage, const QString& text) { Edit(CVFixedTime::TimeId(stage))->setText(text); }
  static CDFixedTime& Stored() { return *CDFixedTime::GetInstance(); }
  QString Lines(const QStringList& lines) const {
    // The error text opens with this standard heading, and each further line brings its own line
    // end. An empty list therefore stands for a refusal with the heading alone.
    QString text = LoadText(40310);
    for (const QString& line : lines) text += line;
    return text;
  }

  CJyxDoc doc_;
  std::unique_ptr<CVFixedTime> form_;
};

TEST_F(FixedTimeTest, TheEditsOfEachStageAreItsOwn) {
  // The ids are not one continuous run. Up to stage 4 the next stage is 2046 + 2 * stage, and from
  // stage 5 it is 2088 + 2 * (stage - 5), so stage 31 gives 2140. The time id is one lower in both
  // ranges.
  const struct {
    int stage;
    int nextId;
    int timeId;
  } cases[] = {{0, 2046, 2045}, {1, 2048, 2047}, {4, 2054, 2053},
               {5, 2088, 2087}, {6, 2090, 2089}, {31, 2140, 2139}};
  BuildCycle(2, 32);
  for (const auto& c : cases) {
    EXPECT_EQ(CVFixedTime::NextStageId(c.stage), c.nextId);
    EXPECT_EQ(CVFixedTime::TimeId(c.stage), c.timeId);
    Open();
    // Two stages on differs from the stored cycle and is still valid, as all 32 share a stream;
    // stage 31 wraps to 1.
    Edit(c.nextId)->setText(QString::number((c.stage + 2) % 32));
    Edit(c.timeId)->setText(QStringLiteral("77"));
    ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
    // All stages are compared, so an edit wired to the wrong stage shows up as a change elsewhere.
    for (int s = 0; s < 32; ++s) {
      EXPECT_EQ(Stored().m_nextStage[s], s == c.stage ? (s + 2) % 32 : (s + 1) % 32) << s;
      EXPECT_EQ(Stored().m_time[s], s == c.stage ? 77 : 10) << s;
    }
    // Puts the cycle back, so the next case again differs from it in one stage only.
    StoreCycle(32);
  }
  EXPECT_EQ(CVFixedTime::DemandId(0), 2141);
  // The phase boxes also lie in two ranges, 2141 to 2172 for phases 0 to 15 and 2279 to 2310 for
  // phases 16 to 31, each with room for 16 demand and 16 extend boxes.
  EXPECT_EQ(CVFixedTime::DemandId(16), 2279);
  EXPECT_EQ(CVFixedTime::ExtendId(15), 2172);
  EXPECT_EQ(CVFixedTime::ExtendId(31), 2310);
}

TEST_F(FixedTimeTest, StoredValuesShowWithNoNextStageBlank) {
  BuildCycle(3, 4);
  Stored().SetNextStage(2, 255);
  Stored().SetTime(3, 0);
  // With older firmware this makes the phases live and the stage moves dead, yet the stage values
  // below must still be shown.
  site_->SetFTToCurMaxReqd(1);
  Stored().SetFTmaxDemandPhase(1, 1);
  Stored().SetFTmaxExtendPhase(2, 1);
  Open();
  EXPECT_EQ(Edit(CVFixedTime::NextStageId(0))->text(), "1");
  EXPECT_EQ(Edit(CVFixedTime::NextStageId(2))->text(), "");
  // A time of 0 is a value and is shown, whereas a next stage of 255 is shown as blank.
  EXPECT_EQ(Edit(CVFixedTime::TimeId(3))->text(), "0");
  EXPECT_FALSE(Check(CVFixedTime::DemandId(0))->isChecked());
  EXPECT_TRUE(Check(CVFixedTime::DemandId(1))->isChecked());
  EXPECT_TRUE(Check(CVFixedTime::ExtendId(2))->isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(FixedTimeTest, NextStagesAreCheckedAgainstTheStagesAndTheirStreams) {
  // Stages 0 to 2 in stream 0, stage 3 in stream 1, stages 4 and 5 in no stream.
  const struct {
    int stage;
    const char* next;
    QStringList lines;  // none: accepted and stored
    // Read only for accepted cases; a refused one must leave 255 in the store.
    int stored;
  } cases[] = {
      {0, "2", {}, 2},
      {3, "6", {"The Next Stage entered for Stage 3 is invalid\r\n"}, 0},  // 6 is the stage count
      {3, "-1", {"The Next Stage entered for Stage 3 is invalid\r\n"}, 0},
      {1, "1", {"The Next Stage entered for Stage 1 cannot be the Current Stage.\r\n"}, 0},
      {0,
       "3",
       {"The Next Stage entered for Stage 0 is not valid as it is not in the same stream as the Current "
        "Stage.\r\n"},
       0},
      {4, "5", {}, 5},  // two stages in no stream are in the same stream
      {2,
       "4",
       {"The Next Stage entered for Stage 2 is not valid as it is not in the same stream as the Current "
        "Stage.\r\n"},
       0},
  };
  Build(2, {0, 0, 0, 1, -1, -1});
  for (int s = 0; s < 6; ++s) Stored().SetTime(static_cast<std::uint8_t>(s), 5);
  for (const auto& c : cases) {
    // Older firmware accepts blanks, so with every other stage blank only the entry under test can
    // add a line. Starting at 255 also shows whether a refused entry was written.
    for (int s = 0; s < 6; ++s) Stored().SetNextStage(static_cast<std::uint8_t>(s), 255);
    Open();
    SetNext(c.stage, QString::fromLatin1(c.next));
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.lines.isEmpty()) << c.stage << " -> " << c.next;
    if (valid) {
      EXPECT_EQ(Stored().m_nextStage[c.stage], c.stored);
      continue;
    }
    EXPECT_EQ(form_->m_strErrorText, Lines(c.lines));
    EXPECT_EQ(Stored().m_nextStage[c.stage], 255);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(FixedTimeTest, ABlankNextStageIsNoStageWithOlderFirmwareAndRefusedFrom47514Issue1) {
  BuildCycle(2, 7);
  for (const QString& firmware : {kOldFirmware, kNewFirmware}) {
    general_->SetConType(firmware);
    // The run with older firmware stores 255 for stages 2 and 5, so the cycle has to be restored
    // for the second run.
    StoreCycle(7);
    Open();
    SetNext(2, QString());
    SetNext(5, QString());
    SetNext(6, QStringLiteral("6"));  // its own stage: a line of its own, before the blanks
    SetNext(1, QStringLiteral("1"));
    const bool valid = form_->SaveFrmData();
    EXPECT_FALSE(valid);
    // Lines follow the stage number and not the order of entry: 6 was typed before 1 but is
    // reported after it. Blank stages are gathered into a single line at the end.
    QStringList lines = {"The Next Stage entered for Stage 1 cannot be the Current Stage.\r\n",
                         "The Next Stage entered for Stage 6 cannot be the Current Stage.\r\n"};
    if (firmware == kNewFirmware)
      lines << "The Next Stage for Stage(s) 2, 5 cannot be blank for configurations using 47514 or above "
               "firmware.\r\n";
    EXPECT_EQ(form_->m_strErrorText, Lines(lines)) << firmware.toStdString();
    // Both faulty entries return to their cycle values on the same open form, so only the blanks
    // at 2 and 5 remain to decide the second save.
    SetNext(6, QStringLiteral("0"));
    SetNext(1, QStringLiteral("2"));
    EXPECT_EQ(form_->SaveFrmData(), firmware == kOldFirmware) << firmware.toStdString();
    // Older firmware stores the blank as 255; the newer refuses, and the cycle's value of 3 stays,
    // as 6 does for stage 5.
    EXPECT_EQ(Stored().m_nextStage[2], firmware == kOldFirmware ? 255 : 3);
    EXPECT_EQ(Stored().m_nextStage[5], firmware == kOldFirmware ? 255 : 6);
  }
}

TEST_F(FixedTimeTest, TimesFrom0To255AreAcceptedAndOthersGiveALineAndAnEmptyLine) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"0", true}, {"255", true}, {"256", false},
               {"", false}, {"-3", false}, {"99999999999", false}};
  BuildCycle(2, 3);
  for (const auto& c : cases) {
    // An accepted 0 or 255 stays in the store, so each case starts again from 10.
    Stored().SetTime(1, 10);
    Open();
    SetTime(1, QString::fromLatin1(c.text));
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(Stored().m_time[1], QString::fromLatin1(c.text).toInt());
      continue;
    }
    EXPECT_EQ(Stored().m_time[1], 10);
    // This number does not fit a 32-bit int, so it counts as text that is not a number. The empty
    // text does get the line for an invalid time.
    if (QByteArray(c.text) == "99999999999") {
      EXPECT_EQ(form_->m_strErrorText, Lines({})) << "not a number: no line of its own";
      continue;
    }
    // The set number is the stage index, and the line is followed by an empty one.
    EXPECT_EQ(form_->m_strErrorText, Lines({"The time value in set 1 is invalid\r\n\r\n"})) << c.text;
  }
}

TEST_F(FixedTimeTest, TextThatIsNotANumberMakesTheFormInvalidWithNoLineOfItsOwn) {
  BuildCycle(2, 3);
  Open();
  SetNext(0, QStringLiteral("1x"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText, LoadText(40310));
  EXPECT_FALSE(form_->m_strErrorText.contains(LoadText(40118)));
  // The cycle gave stage 0 the next stage 1; the leading digit of "1x" must not be mistaken for a
  // valid entry by the form.
  EXPECT_EQ(Stored().m_nextStage[0], 1);
}

TEST_F(FixedTimeTest, WhichSectionsAreLiveFollowsTheSiteAndTheFirmware) {
  // The table follows three rules. Stage moves are live when linked is 0 and either toCurrentMax
  // is 0 or the firmware is the newer one. The phases are live exactly when toCurrentMax is 1. The
  // note appears with the newer firmware whatever the other two are.
  const struct {
    const char* firmware;
    int linked;
    int toCurrentMax;
    bool stagesLive;
    bool phasesLive;
    bool note;
  } cases[] = {
      {"KX513 ISS 12", 0, 0, true, false, false},  {"KX513 ISS 12", 0, 1, false, true, false},
      {"KX513 ISS 12", 1, 0, false, false, false}, {"47514 ISS 1", 0, 1, true, true, true},
      {"47514 ISS 1", 1, 1, false, true, true},    {"47514 ISS 1", 0, 0, true, false, true},
  };
  BuildCycle(3, 4);
  for (const auto& c : cases) {
    general_->SetConType(QString::fromLatin1(c.firmware));
    site_->SetLinkedFTReqd(static_cast<std::uint8_t>(c.linked));
    site_->SetFTToCurMaxReqd(static_cast<std::uint8_t>(c.toCurrentMax));
    Open();
    const std::string what =
        std::string(c.firmware) + " " + std::to_string(c.linked) + std::to_string(c.toCurrentMax);
    EXPECT_EQ(form_->IsStageMovesLive(), c.stagesLive) << what;
    EXPECT_EQ(form_->IsPhasesLive(), c.phasesLive) << what;
    EXPECT_EQ(Edit(CVFixedTime::NextStageId(3))->isEnabled(), c.stagesLive) << what;
    EXPECT_EQ(Edit(CVFixedTime::TimeId(0))->isEnabled(), c.stagesLive) << what;
    EXPECT_EQ(form_->Control(CVFixedTime::SectionLabelId(43))->isEnabled(), c.stagesLive) << what;
    EXPECT_EQ(Check(CVFixedTime::DemandId(2))->isEnabled(), c.phasesLive) << what;
    EXPECT_EQ(Check(CVFixedTime::ExtendId(0))->isEnabled(), c.phasesLive) << what;
    // The form is never shown in this test, so isVisible() would be false for every control;
    // isHidden() tells whether the note itself was hidden.
    EXPECT_EQ(!form_->Control(CVFixedTime::kNoteId)->isHidden(), c.note) << what;
    // Past the counts nothing is enabled.
    EXPECT_FALSE(Edit(CVFixedTime::NextStageId(4))->isEnabled()) << what;
    EXPECT_FALSE(Check(CVFixedTime::DemandId(3))->isEnabled()) << what;
  }
}

TEST_F(FixedTimeTest, ADeadStageSectionIsNeitherCheckedNorStoredWhileThePhasesAre) {
  BuildCycle(3, 4);
  site_->SetFTToCurMaxReqd(1);  // older firmware: the stage moves section is dead
  Open();
  SetNext(0, QStringLiteral("0"));  // would be refused
  SetTime(1, QString());            // would be refused
  Check(CVFixedTime::DemandId(0))->setChecked(true);
  Check(CVFixedTime::ExtendId(2))->setChecked(true);
  // Success here proves that the two bad stage entries were not checked, and the phase boxes show
  // that the rest of the form was still saved.
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored().m_nextStage[0], 1);
  EXPECT_EQ(Stored().m_time[1], 10);
  EXPECT_EQ(ByteArray(Stored().m_ftMaxDemPhase.begin(), Stored().m_ftMaxDemPhase.begin() + 3),
            ByteArray({1, 0, 0}));
  EXPECT_EQ(ByteArray(Stored().m_ftMaxExtPhase.begin(), Stored().m_ftMaxExtPhase.begin() + 3),
            ByteArray({0, 0, 1}));
}

TEST_F(FixedTimeTest, EntriesOfADeadSectionAndPastTheCountsKeepTheirStoredValues) {
  BuildCycle(3, 4);
  // Stage 10 and phase 20 lie past the 4 stages and 3 phases, so these values have no live control
  // and must survive the saves.
  Stored().SetNextStage(10, 7);
  Stored().SetTime(10, 99);
  Stored().SetFTmaxDemandPhase(1, 1);  // phases section dead: kept
  Stored().SetFTmaxExtendPhase(20, 1);
  Open();
  // Code can still change a disabled box, so the save has to skip the dead section itself and not
  // rely on the box being untouched.
  Check(CVFixedTime::DemandId(1))->setChecked(false);
  SetNext(0, QStringLiteral("2"));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Stored().m_nextStage[0], 2);
  EXPECT_EQ(Stored().m_nextStage[10], 7);
  EXPECT_EQ(Stored().m_time[10], 99);
  EXPECT_EQ(Stored().m_ftMaxDemPhase[1], 1);
  EXPECT_EQ(Stored().m_ftMaxExtPhase[20], 1);

  site_->SetFTToCurMaxReqd(1);
  // Newer firmware together with the setting above makes both sections live, so the phases are now
  // written as far as the phase count.
  general_->SetConType(kNewFirmware);
  Open();
  Check(CVFixedTime::DemandId(2))->setChecked(true);
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Stored().m_ftMaxDemPhase[2], 1);
  EXPECT_EQ(Stored().m_ftMaxExtPhase[20], 1);  // past the phase count
}

TEST_F(FixedTimeTest, OnlyTheNextStageEditsFollowQuietInitialisation) {
  BuildCycle(2, 3);
  site_->SetQuietInitialisation(1);
  Open();
  for (int s = 0; s < 3; ++s) {
    EXPECT_FALSE(Edit(CVFixedTime::NextStageId(s))->isEnabled()) << s;
    EXPECT_TRUE(Edit(CVFixedTime::TimeId(s))->isEnabled()) << s;
    EXPECT_TRUE(form_->IsQuietInitControl(CVFixedTime::NextStageId(s)));
  }
  // Only the stages that exist are registered: 3 ids, and none for the unused edits.
  EXPECT_EQ(form_->m_quietInitIds.size(), 3);
}

TEST_F(FixedTimeTest, NoFacilityIsCheckedAndUndoShowsWhatWasLoaded) {
  BuildCycle(2, 3);
  // This makes the stage moves dead in spite of the newer firmware, while the phases stay live.
  site_->SetLinkedFTReqd(1);
  general_->SetConType(kNewFirmware);
  site_->SetFTToCurMaxReqd(1);
  Open();
  SetTime(0, QStringLiteral("30"));
  form_->Undo();
  // The text was set from code on a disabled edit; Undo must bring back the stored 10 there too.
  EXPECT_EQ(Edit(CVFixedTime::TimeId(0))->text(), "10");
  EXPECT_EQ(Stored().m_time[0], 10);
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  // With linked fixed time switched on, the save still succeeds without any message.
  EXPECT_TRUE(Ui().Messages().empty());
}

// Saves a picture and a printout when JV_SCREENSHOT_DIR names a folder (looked at by hand).
TEST_F(FixedTimeTest, ScreenshotOfSixStagesAndEightPhases) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  general_->SetConType(kNewFirmware);
  // With the newer firmware this setting makes both sections live, so the picture shows them
  // enabled.
  site_->SetFTToCurMaxReqd(1);
  BuildCycle(8, 6);
  Stored().SetFTmaxDemandPhase(1, 1);
  nav_->SetCurrentScreen(CVFixedTime::kFormType);
  area_->resize(820, 760);
  area_->show();
  Open();
  form_->show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/FixedTime.png")));
  // The printout is made after the form on show is gone, so it does not depend on that form's
  // state.
  form_.reset();
  const QStringList sheets = PrintCurrentScreen(folder + QStringLiteral("/FixedTime.pdf"), true);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.first().contains(QStringLiteral("Next Stage"))) << sheets.first().toStdString();
}

}  // namespace

/*
 * Drives the form that puts stages into streams through its own grid, edits and check boxes, then
 * reads the result back from the data model. A test builds the configuration and sets firmware,
 * options and site data first, then opens the form, clicks or types, and saves or undoes. The
 * control helpers reach through the fixture's current form, so Open has to come before them. A
 * refused save is judged by its full error text and by the stored values staying as they were; an
 * accepted one by the values it wrote.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "datamodel/ScreenNav.h"
#include "forms/structure/StageGridTest.h"
#include "forms/structure/StagesInStreams.h"

namespace {

using Form = CVStagesInStreams;

// Two streams of four stages and three phases unless a test says otherwise:
// stages 0 and 1 in stream 0, 2 and 3 in stream 1, phase B in stages 0 and 3,
// phase C in stage 2, start-up stages 0 and 2, switch-off stages 1 and 3.
class StagesInStreamsTest : public StageGridTest {
 protected:
  // The form goes before the base class closes the document whose data it shows.
  void TearDown() override {
    form_.reset();
    StageGridTest::TearDown();
  }
  // Streams and stages have to exist before the lists are set, since each list has one entry per
  // stage: {1, 1, 0, 0} puts stages 0 and 1 in stream 0. Phase indexes count from A as 0, so
  // SetPhase(1, 1) makes a stage run B.
  void BuildTwoStreams() {
    Build(2, 4, 3);
    Stream(0).SetStages({1, 1, 0, 0});
    Stream(1).SetStages({0, 0, 1, 1});
    CDStages::GetStage(0)->SetPhase(1, 1);
    CDStages::GetStage(3)->SetPhase(1, 1);
    CDStages::GetStage(2)->SetPhase(2, 1);
    Stream(0).SetStartUpStage(0);
    Stream(1).SetStartUpStage(2);
    Stream(0).SetPartTimeOffStage(1);
    Stream(1).SetPartTimeOffStage(3);
  }
  static CDStream& Stream(int s) { return *CDStreams::GetStream(s); }
  // The old form is destroyed before the next is made, so a second call shows the data as stored
  // by then. A reference or control pointer taken from the earlier form is dead after it.
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  CVGridContainer& TheGrid() { return *form_->m_pGrid; }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // The ids of the boxes run on from the first, one per stream, so box 1 is kFirstStandaloneId +
  // 1.
  QCheckBox* Box(int stream) {
    return qobject_cast<QCheckBox*>(form_->Control(Form::kFirstStandaloneId + stream));
  }
  void SetText(int id, const QString& text) { Edit(id)->setText(text); }
  QString Errors() const { return form_->m_strErrorText; }
  // Text 40310 heads the error lines of a refused save; an accepted save leaves text 40404
  // instead.
  static QString Expected(const QString& line) { return LoadText(40310) + line; }

  std::unique_ptr<Form> form_;
};

TEST_F(StagesInStreamsTest, TheGridHasAColumnPerStageAndARowPerStream) {
  BuildTwoStreams();
  Open();
  EXPECT_EQ(form_->TemplateId(), 176);
  EXPECT_EQ(TheGrid().DataColumns(), 4);
  EXPECT_EQ(TheGrid().DataRows(), 2);
  EXPECT_EQ(TheGrid().ColumnLabel(3), "3");
  EXPECT_EQ(TheGrid().RowLabel(0), "0");
  EXPECT_EQ(TheGrid().m_strColTitle, "Stages");
  EXPECT_EQ(TheGrid().m_strRowTitle, "In Stream");
  // Labels are asked for by an index from 0, but the data cells start at column 1 and row 1: cell
  // (2, 1) is stage 1 in stream 0 and cell (3, 2) is stage 2 in stream 1.
  EXPECT_TRUE(CellText(TheGrid(), 2, 1) == CVCell::kSet && CellText(TheGrid(), 3, 2) == CVCell::kSet);
  EXPECT_TRUE(CellText(TheGrid(), 3, 1).isEmpty());
  EXPECT_EQ(Edit(Form::kFirstStartUpId + 1)->text(), "2");
  EXPECT_TRUE(Edit(Form::kFirstStartUpId + 1)->isEnabled());
  EXPECT_FALSE(Edit(Form::kFirstStartUpId + 2)->isEnabled());  // no stream 2
  EXPECT_FALSE(Edit(Form::kReversionIds[2])->isEnabled());
  // The note quotes the stand-alone rule as the screen has always given it.
  auto* note = qobject_cast<QLabel*>(form_->Control(Form::kNoteId));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(),
            QStringLiteral("Note: For a Stand-Alone Stream, the reversion must be to All Red stage or "
                           "Traffic stage/phase to meet the relevant standard or specification."));

  // The screen number 24 has to lead to this form, as the factory is how a screen is made from its
  // number.
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(24));
  EXPECT_NE(dynamic_cast<Form*>(made.get()), nullptr);
}

TEST_F(StagesInStreamsTest, OneStreamWithoutStagesShowsThemAllInStreamZeroAndSavesThem) {
  Build(1, 3, 2);
  Stream(0).SetStartUpStage(0);
  Open();
  // Build puts no stage into the stream, so the ticks come from the form and not from the data.
  // The save then turns what was shown into stored data, which is also why the warning about a
  // stage in no stream (40631) stays away.
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(CellText(TheGrid(), j, 1), CVCell::kSet) << j;
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(0).GetStages(), ByteArray({1, 1, 1}));
  EXPECT_FALSE(Ui().WasShown(40631));
}

TEST_F(StagesInStreamsTest, AStageInTwoStreamsIsReportedOnceAndNothingIsWritten) {
  BuildTwoStreams();
  Open();
  Click(TheGrid(), 3, 1);  // stage 2 into stream 0 as well
  // This edit is valid by itself, as stage 1 belongs to stream 0. It is here to show that one
  // error holds back the whole save: the stored start-up stage stays 0.
  SetText(Form::kFirstStartUpId, "1");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Expected("Stage 2 is in more than one Stream\r\n"));
  EXPECT_EQ(Stream(0).GetStages(), ByteArray({1, 1, 0, 0}));
  EXPECT_EQ(Stream(0).GetStartUpStage(), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StagesInStreamsTest, AValidSaveWithAStageInNoStreamWritesEverythingThenWarnsOnce) {
  BuildTwoStreams();
  Open();
  // The cell was set, so the click clears it and leaves stage 3 without a stream.
  Click(TheGrid(), 4, 2);  // stage 3 out of stream 1
  SetText(Form::kReversionIds[0], "1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // A stage in no stream is a warning and not an error: the save returns true, the error text is
  // that of a valid form, and the list {0, 0, 1, 0} is stored.
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_EQ(Stream(1).GetStages(), ByteArray({0, 0, 1, 0}));
  EXPECT_EQ(Stream(0).GetStageArtRev(), 1);
  EXPECT_EQ(Ui().CountShown(40631), 1);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(StagesInStreamsTest, ReversionTextsAreCheckedAgainstTheStreamAndStoredAsTheStoreReadsThem) {
  // The messages show how a text is read: one that begins with a digit counts as a stage, even
  // "1A", and one that begins with a letter as a phase, as "Z2" and "A7". Lower case is accepted,
  // so "c" stores phase 2, whose stage 2 is in stream 1.
  const struct {
    const char* text;   // for stream 1
    const char* error;  // empty: valid
    int stageEntry;     // the stored reversion stage, 255 none
    int phaseEntry;     // the stored reversion phase, 255 none
  } cases[] = {
      // B's first stage is stage 0, in stream 0, though stage 3 of stream 1 runs B too.
      {"b", "The Reversion Phase you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"1", "The Reversion Stage you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"1A", "The Reversion Stage you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"Z2", "The Reversion Phase you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"A7", "The Reversion Phase you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"9", "The Reversion Stage you have entered for Stream 1 is not in that Stream\r\n", 255, 255},
      {"c", "", 255, 2},
      {"3", "", 3, 255},
      {"", "", 255, 255},
  };
  BuildTwoStreams();
  for (const auto& c : cases) {
    // Clearing the stage and phase entries of stream 1 keeps one case from passing on the value of
    // another. A refused case therefore expects 255 in both.
    for (int entry : {0, 1, 2, 3}) Stream(1).SetStageArtRev(static_cast<std::uint8_t>(entry), 0);
    for (int entry : {0, 1, 2}) Stream(1).SetPhaseArtRev(static_cast<std::uint8_t>(entry), 0);
    Open();
    SetText(Form::kReversionIds[1], c.text);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, QString(c.error).isEmpty()) << c.text;
    if (!valid) {
      EXPECT_EQ(Errors(), Expected(c.error)) << c.text;
    }
    EXPECT_EQ(Stream(1).GetStageArtRev(), c.stageEntry) << c.text;
    EXPECT_EQ(Stream(1).GetPhaseArtRev(), c.phaseEntry) << c.text;
  }
}

TEST_F(StagesInStreamsTest, AStoredReversionIsReplacedByTheOtherKind) {
  BuildTwoStreams();
  Stream(1).SetArtRevFromText("3");
  Open();
  EXPECT_EQ(Edit(Form::kReversionIds[1])->text(), "3");
  SetText(Form::kReversionIds[1], "c");
  ASSERT_TRUE(form_->SaveFrmData());
  // Stage and phase reversion exclude each other: storing phase C has to clear stage 3, or the
  // stream would hold two reversions.
  EXPECT_EQ(Stream(1).GetStageArtRev(), 255);
  EXPECT_EQ(Stream(1).GetPhaseArtRev(), 2);
  Open();
  // The letter typed as "c" comes back in upper case, and saving that shown text again must not
  // count as a change.
  EXPECT_EQ(Edit(Form::kReversionIds[1])->text(), "C");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(StagesInStreamsTest, AStartUpStageMustBeAStageOfItsStream) {
  // Stream 1 holds stages 2 and 3. Stage 4 does not exist, stage 1 is in stream 0, and 99999999999
  // does not fit a 32-bit int.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"", false}, {"4", false}, {"1", false}, {"99999999999", false}, {"3", true}, {"2", true}};
  BuildTwoStreams();
  for (const auto& c : cases) {
    Open();
    SetText(Form::kFirstStartUpId + 1, c.text);
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.text;
    // For the eleven-digit text the refusal alone is checked, not the wording of the message.
    if (!c.valid && QString(c.text).size() < 3) {
      EXPECT_EQ(Errors(),
                Expected("The Startup Stage you have entered for Stream 1 is not in that Stream\r\n"))
          << c.text;
    }
    if (c.valid) {
      EXPECT_EQ(Stream(1).GetStartUpStage(), QString(c.text).toInt());
    }
  }
}

TEST_F(StagesInStreamsTest, SwitchOffStagesFollowPartTimeOrTheNewestFirmware) {
  const struct {
    const char* conType;
    int partTime;
    bool enabled;
  } cases[] = {
      {"KX513 ISS 1", 0, false},
      {"KX513 ISS 1", 1, true},
      {"47514 ISS 1", 0, true},
  };
  BuildTwoStreams();
  for (const auto& c : cases) {
    general_->SetConType(c.conType);
    site_->SetPTReqd(static_cast<std::uint8_t>(c.partTime));
    // With 255, no stage, stored for stream 0, its edit has nothing to show; stream 1 gets a valid
    // stage 2, so a refusal can only concern stream 0.
    Stream(0).SetPartTimeOffStage(255);
    Open();
    EXPECT_EQ(Edit(Form::kFirstSwitchOffId)->isEnabled(), c.enabled) << c.conType;
    SetText(Form::kFirstSwitchOffId, "");
    SetText(Form::kFirstSwitchOffId + 1, "2");
    if (!c.enabled) {
      ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();  // blank and not checked
      // A disabled edit is neither checked nor written: it holds "2", yet the stored stage 3
      // stays.
      EXPECT_EQ(Stream(1).GetPartTimeOffStage(), 3) << "not written";
      continue;
    }
    EXPECT_FALSE(form_->SaveFrmData());
    EXPECT_EQ(Errors(),
              Expected("The Switch Off Stage you have entered for Stream 0 is not in that Stream\r\n"));
    SetText(Form::kFirstSwitchOffId, "1");
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    EXPECT_EQ(Stream(0).GetPartTimeOffStage(), 1);
    EXPECT_EQ(Stream(1).GetPartTimeOffStage(), 2);
    // Stage 3 is put back so that a following case can again tell a written 2 from the value
    // before it.
    Stream(1).SetPartTimeOffStage(3);
  }
}

TEST_F(StagesInStreamsTest, OldFirmwareDisablesTheStandaloneBoxesButAPedestrianKitStillChecksThem) {
  BuildTwoStreams();
  general_->SetConType("KX512 ISS 5");
  general_->SetConOptions("P");
  Stream(0).SetStandalonePedestrian(1);
  Open();
  EXPECT_FALSE(Box(0)->isEnabled());
  EXPECT_FALSE(Box(1)->isEnabled());
  EXPECT_TRUE(Box(0)->isChecked());
  // Stream 0 is stand-alone and stream 1 is not, so the rule for controller type P fails although
  // neither box can be changed at this firmware.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(),
            Expected("This is a Pedestrian Type Controller P and Can only have max 2 Streams, and any/all "
                     "streams must be STANDALONE.\r\n"));

  general_->SetConType("KX512 ISS 6");
  Open();
  EXPECT_TRUE(Box(1)->isEnabled());
  // From issue 6 the box is open to the user; ticking it makes both streams stand-alone and the
  // same options pass.
  Box(1)->setChecked(true);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(1).GetStandalonePedestrian(), 1);
}

TEST_F(StagesInStreamsTest, StandaloneChangesAskForTheReserveStateAgainWhileItsDefaultsAreUsed) {
  const struct {
    const char* conType;
    int useDefaults;
    bool asked;
  } cases[] = {{"47514 ISS 1", 1, true}, {"47514 ISS 1", 0, false}, {"KX513 ISS 1", 1, false}};
  BuildTwoStreams();
  for (const auto& c : cases) {
    general_->SetConType(c.conType);
    CDStream::SetUseDefaults(static_cast<std::uint8_t>(c.useDefaults));
    // The screen is visited beforehand, so finding it unvisited afterwards can only come from this
    // form.
    nav_->SetScreenVisited(Form::kReserveStateScreen);
    Open();
    // The boxes are toggled and not set to a fixed state, because an earlier case has stored its
    // own ticks; this way each case really changes them.
    Box(0)->setChecked(!Box(0)->isChecked());
    Box(1)->setChecked(!Box(1)->isChecked());
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    EXPECT_EQ(!nav_->IsScreenVisited(Form::kReserveStateScreen), c.asked) << c.conType << c.useDefaults;
  }
}

TEST_F(StagesInStreamsTest, QuietInitialisationDisablesAllButTheReversionEdits) {
  BuildTwoStreams();
  general_->SetConType("47514 ISS 1");
  site_->SetQuietInitialisation(1);
  Open();
  for (int s : {0, 1}) {
    EXPECT_TRUE(Edit(Form::kReversionIds[static_cast<std::size_t>(s)])->isEnabled());
    EXPECT_FALSE(Edit(Form::kFirstStartUpId + s)->isEnabled());
    EXPECT_FALSE(Edit(Form::kFirstSwitchOffId + s)->isEnabled());
    EXPECT_FALSE(Box(s)->isEnabled());
  }
  EXPECT_FALSE(TheGrid().isEnabled());
  site_->SetQuietInitialisation(0);
  // The form is still open, so it has to work out afresh which controls are enabled. Lifting the
  // setting must not enable controls of a stream that does not exist.
  form_->ApplyQuietInitialisation();
  EXPECT_TRUE(Box(0)->isEnabled());
  EXPECT_FALSE(Box(2)->isEnabled());  // no stream 2
}

TEST_F(StagesInStreamsTest, UndoDropsTheEditsOfTheControlsAndTheGrid) {
  BuildTwoStreams();
  Open();
  SetText(Form::kFirstStartUpId, "1");
  Click(TheGrid(), 1, 1);
  // Neither edit was saved, so Undo has to bring back the stored start-up stage 0 and the tick of
  // stage 0 in stream 0, which the click had cleared.
  form_->Undo();
  EXPECT_EQ(Edit(Form::kFirstStartUpId)->text(), "0");
  EXPECT_EQ(CellText(TheGrid(), 1, 1), CVCell::kSet);
}

TEST_F(StagesInStreamsTest, PrintingDrawsTheControlsAndTheGrid) {
  BuildTwoStreams();
  Open();
  QImage page(1000, 1600, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1000, 800), true, false), 0);
  painter.end();
  // Looking at every second pixel in both directions is enough to tell a drawn page from a blank
  // one.
  int ink = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(ink, 0);
  SavePrintedPage(*form_, "stages-in-streams-print");
}

TEST_F(StagesInStreamsTest, Screenshot) {
  BuildTwoStreams();
  general_->SetConType("47514 ISS 1");
  // Phase B runs in stage 0, a stage of stream 0, so the picture shows a valid phase reversion.
  Stream(0).SetArtRevFromText("b");
  nav_->SetCurrentScreen(24);
  area_->resize(820, 560);
  Open();
  SaveScreenshot(*form_, "stages-in-streams");
}

}  // namespace

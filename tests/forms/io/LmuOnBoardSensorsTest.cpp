/*
 * Checks the form that shows the 32 outputs of one lamp switch card, each with the sensor that
 * watches it and that sensor's type. The allocator hands out outputs and sensors as phases are
 * added, and the form edits them: a chosen sensor goes to the allocation at once, while a type
 * waits in the form until SaveFrmData takes it to CDLmu. The helpers act as a user would, by
 * dropping a list down, picking an entry and then calling the handler. Only one card is shown at a
 * time, so a row can be found only on the current card.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "forms/io/ElvFormTest.h"
#include "forms/io/LmuOnBoardSensors.h"
#include "support/TestFiles.h"

// The "Integral LMU Onboard Sensors" screen of the ELV controllers.
namespace {

using T = CVLmuOnBoardSensors;

class LmuOnBoardSensorsTest : public ElvFormTest {
 protected:
  void TearDown() override {
    form_.reset();
    ElvFormTest::TearDown();
  }
  // Built on first use, so phases, model and site options set before that are what it loads. After
  // form_.reset() the next call loads everything again.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  QString Text(int id) { return T::ControlText(Form().Control(id)); }
  QString PhaseOf(int row) { return Text(T::PhaseIds()[static_cast<std::size_t>(row - 1)]); }
  QString AspectOf(int row) { return Text(T::AspectIds()[static_cast<std::size_t>(row - 1)]); }
  QComboBox& Sensor(int row) { return *Form().SensorList(row - 1); }
  QComboBox& Type(int row) { return *Form().TypeList(row - 1); }
  // The row (1 first) showing an output of phase and colour ("B/Red"); 0 when none.
  int RowOf(const QString& description) {
    // Looks only at the card now shown, and rows count from 1 so that 0 can mean not found. The
    // tests that could miss an output check for a row above 0 first.
    for (int r = 1; r <= T::kRows; ++r)
      if (PhaseOf(r) + u'/' + AspectOf(r) == description) return r;
    return 0;
  }
  // Runs the drop-down handler first, because that is what fills the list with the sensors free at
  // this moment.
  QStringList SensorEntries(int row) {
    Form().OnDropDownSensor(row - 1);
    QStringList entries;
    for (int i = 0; i < Sensor(row).count(); ++i) entries << Sensor(row).itemText(i);
    return entries;
  }
  // Finds the entry by its number and not by its text, since a sensor kept for regulatory signs
  // reads "41*". Sensor 0 is the "N/A" entry. A failed ASSERT ends only this helper.
  void ChooseSensor(int row, int sensor) {
    Form().OnDropDownSensor(row - 1);
    const int index = Sensor(row).findData(sensor);
    ASSERT_GE(index, 0) << "sensor " << sensor << " not offered in row " << row;
    Sensor(row).setCurrentIndex(index);
    Form().OnSensorChosen(row - 1);
  }
  void ChooseType(int row, const QString& text) {
    Form().OnDropDownType(row - 1);
    const int index = Type(row).findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    Type(row).setCurrentIndex(index);
    Form().OnTypeChosen(row - 1);
  }
  // Typing a number into the card box makes the form store the shown card and load the other one.
  void ChangeCard(int card) {
    qobject_cast<QLineEdit*>(Form().Control(T::kCardBoxId))->setText(QString::number(card));
  }
  // Prints as the print driver does; the cards printed, in order.
  QList<int> Print(bool requiredDataOnly) {
    // The image only gives the painter something to draw on. It is declared first, so it outlives
    // the painter, as Qt requires.
    QImage sheet(800, 600, QImage::Format_RGB32);
    QPainter painter(&sheet);
    QList<int> cards;
    // A page is printed as long as PreparePrintPage returns 2, and the run also ends when
    // PrintForm returns 0. Pages count from 0 and cards from 1.
    for (int page = 0; Form().PreparePrintPage(page, requiredDataOnly) == 2; ++page) {
      cards << page + 1;
      const bool more = Form().PrintForm(&painter, QRect(0, 0, 800, 400), true, true) != 0;
      // The card selector is not printed.
      EXPECT_FALSE(Form().Control(T::kCardBoxId)->isVisibleTo(&Form()));
      EXPECT_FALSE(Form().Control(T::kResetId)->isVisibleTo(&Form()));
      if (!more) break;
    }
    return cards;
  }

  std::unique_ptr<T> form_;
};

TEST_F(LmuOnBoardSensorsTest, TheScreenFactoryMakesTheFormForFormType70) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(70));
  EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 250);
  EXPECT_EQ(made->GetScreenId(), 70);
  // The sensor ids run evenly from 2711 to 2742, but the others do not: the type ids jump from
  // 3421 to 3429 between rows 9 and 10, and the aspect ids step back from 1309 to 1307 between
  // rows 15 and 16. The cases lie on such breaks.
  const struct {
    int row, phase, aspect, sensor, type;
  } cases[] = {{1, 1278, 1280, 2711, 3413},  {9, 1334, 1295, 2719, 3421},  {10, 1336, 1297, 2720, 3429},
               {11, 1338, 1299, 2721, 3431}, {15, 1298, 1309, 2725, 3435}, {16, 1300, 1307, 2726, 3436},
               {17, 1302, 1471, 2727, 3437}, {32, 1467, 1486, 2742, 3452}};
  for (const auto& c : cases) {
    const std::size_t i = static_cast<std::size_t>(c.row - 1);
    EXPECT_EQ(T::PhaseIds()[i], c.phase) << c.row;
    EXPECT_EQ(T::AspectIds()[i], c.aspect) << c.row;
    EXPECT_EQ(T::SensorIds()[i], c.sensor) << c.row;
    EXPECT_EQ(T::TypeIds()[i], c.type) << c.row;
  }
}

TEST_F(LmuOnBoardSensorsTest, RowsRunDownTheCardOrUpItWhenReversed) {
  AddPhases(11);  // 33 outputs: card 1 full, one on card 2
  const CDLslsCard card = *Lsls().GetCard(0);
  ASSERT_EQ(Lsls().GetNumCardsUsed(), 2);
  EXPECT_EQ(Text(T::kCardsFittedId), "2");
  // On a card that is not reversed, row r shows output 32 - r: row 1 has output 31 and row 32 has
  // output 0. Reversed, it is output r - 1.
  EXPECT_EQ(PhaseOf(1) + u'/' + AspectOf(1), Describe(card.GetOutput(31)));
  EXPECT_EQ(PhaseOf(32) + u'/' + AspectOf(32), Describe(card.GetOutput(0)));
  EXPECT_EQ(Text(T::kPageGroupId), "Sensor Configuration For LSLS 1 (Cabinet 1)");

  Lsls().SetCardReversed(0, 1);
  form_.reset();
  // The card is read again after the reversal, and the form was dropped before so that it loads
  // the new order.
  const CDLslsCard reversed = *Lsls().GetCard(0);
  EXPECT_EQ(PhaseOf(1) + u'/' + AspectOf(1), Describe(reversed.GetOutput(0)));
  EXPECT_EQ(PhaseOf(32) + u'/' + AspectOf(32), Describe(reversed.GetOutput(31)));
  EXPECT_EQ(Text(T::kPageGroupId), "Sensor Configuration For LSLS 1 (Cabinet 1) (Reversed)");
}

TEST_F(LmuOnBoardSensorsTest, TheCardTitleNamesTheCabinetOrTheRack) {
  AddPhases(1);
  // Kit type 0 names cabinets and starts with card 3 reversed. Kit type 1 names the rack, and the
  // same card 3 is then not reversed.
  const struct {
    int kit;
    int card;
    const char* title;
  } cases[] = {{0, 4, "Sensor Configuration For LSLS 4 (Cabinet 2)"},
               {0, 3, "Sensor Configuration For LSLS 3 (Cabinet 1) (Reversed)"},
               {1, 4, "Sensor Configuration For LSLS 4 (Rack)"},
               {1, 3, "Sensor Configuration For LSLS 3 (Rack)"}};
  for (const auto& c : cases) {
    general_->SetKitType(c.kit);
    form_.reset();
    ChangeCard(c.card);
    EXPECT_EQ(Form().CurrentCard(), c.card);
    EXPECT_EQ(Text(T::kPageGroupId), c.title);
  }
}

TEST_F(LmuOnBoardSensorsTest, TheHpuShowsTheCardsConnectionPlusOne) {
  AddPhases(1);
  EXPECT_EQ(Text(T::kHpuId), "1");
  ChangeCard(5);
  EXPECT_EQ(Text(T::kHpuId), "2");
}

TEST_F(LmuOnBoardSensorsTest, TheSensorsKeptForRegulatorySignsCarryAStar) {
  // Two cards in use keep four sensors each, so the top eight carry the star: 41 to 48 out of 48,
  // and 89 to 96 out of 96. The sensor just below has none.
  const struct {
    const char* model;
    int firstStarred;
    int last;
  } cases[] = {{"Vimbo ELV", 41, 48}, {"Pelko ELV", 89, 96}};
  AddPhases(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    general_->SetConHardware(QString::fromLatin1(c.model));
    form_.reset();
    ASSERT_EQ(Form().CardsInUse(), 2);
    const QStringList entries = SensorEntries(1);
    EXPECT_TRUE(entries.contains(QString::number(c.firstStarred - 1)));
    EXPECT_TRUE(entries.contains(QStringLiteral("%1*").arg(c.firstStarred)));
    EXPECT_TRUE(entries.contains(QStringLiteral("%1*").arg(c.last)));
    EXPECT_EQ(entries.last(), QStringLiteral("%1*").arg(c.last));
    EXPECT_EQ(entries.first(), "N/A");
  }
}

TEST_F(LmuOnBoardSensorsTest, ASensorWatchingAnotherPhaseIsNotOffered) {
  AddPhases(1);
  AddPhase(1, 0, 0);  // B has only its red output
  const int aRed = RowOf("A/Red");
  const int bRed = RowOf("B/Red");
  ASSERT_GT(aRed, 0);
  ASSERT_GT(bRed, 0);
  const int bSensor = Sensor(bRed).currentData().toInt();
  ASSERT_GT(bSensor, 0);
  // The sensor watching B must not be offered to A, but B's own row still has to list it.
  EXPECT_FALSE(SensorEntries(aRed).contains(QString::number(bSensor)));
  EXPECT_TRUE(SensorEntries(bRed).contains(QString::number(bSensor)));
  // Moving B to sensor 20 frees its old sensor, which A can then have.
  ChooseSensor(bRed, 20);
  EXPECT_TRUE(SensorEntries(aRed).contains(QString::number(bSensor)));
}

// Hardware fail flash keeps card 1 for the fail-flash outputs: with no phase
// flashing every output is on card 2, which is fitted and counted, so its
// sensors are known to the lists and the top sensors of both cards are kept
// for the regulatory signs.
TEST_F(LmuOnBoardSensorsTest, WithCard1KeptForFailFlashTheSensorsOfCard2AreKnown) {
  site_->SetFailToFlashReqd(1);
  AddPhases(6);  // 18 outputs, none of them flashing
  EXPECT_EQ(Text(T::kCardsFittedId), "2");
  // The outputs are all on card 2, and RowOf sees only the card shown, so the card has to be
  // changed before the search.
  ChangeCard(2);
  const int aRed = RowOf("A/Red");
  const int bRed = RowOf("B/Red");
  ASSERT_GT(aRed, 0);
  ASSERT_GT(bRed, 0);
  const int bSensor = Sensor(bRed).currentData().toInt();
  ASSERT_GT(bSensor, 0);
  const QStringList entries = SensorEntries(aRed);
  EXPECT_FALSE(entries.contains(QString::number(bSensor))) << "phase B's sensor watches phase B";
  // Two counted cards keep 2 x 4 = 8 of the 48 sensors, so 40 is plain and 41 is the first with a
  // star.
  EXPECT_TRUE(entries.contains(QStringLiteral("40")));
  EXPECT_TRUE(entries.contains(QStringLiteral("41*")));
}

TEST_F(LmuOnBoardSensorsTest, AFreshSensorTakesTheTypeItsOutputNeeds) {
  AddPhase(1, 1, 1, kWaitSequence);
  AddPhase(1, 1, 1);
  SetSwitchedSigns(1);
  // The type follows the output the sensor is put on: amber of the wait sequence gives "Wait", its
  // red gives "R,G", an output of the ordinary phase B gives "As Seq." and a switched sign gives
  // "Switched Tube".
  const struct {
    const char* output;
    int sensor;
    const char* type;
    std::uint8_t code;
  } cases[] = {{"A/Amber", 20, "Wait", 6},
               {"A/Red", 21, "R,G", 4},
               {"B/Green", 22, "As Seq.", 254},
               {"C/S1/Amber", 23, "Switched Tube", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const int row = RowOf(QString::fromLatin1(c.output));
    ASSERT_GT(row, 0);
    ChooseSensor(row, c.sensor);
    EXPECT_EQ(Type(row).currentText(), c.type);
    EXPECT_TRUE(Type(row).isEnabled());
    // SensorType reads the form's own pending types by sensor number, so the code is there before
    // anything is saved.
    EXPECT_EQ(Form().SensorType(c.sensor), c.code);
  }
  EXPECT_TRUE(Form().IsDataChanged());
  // The allocation has the new sensor at once; the type waits for the store.
  CDLslsAllocator::OutputList watched;
  EXPECT_EQ(Lsls().GetSensorOutputs(20, watched, false), 1);
  EXPECT_EQ(lmu_->GetSensorType(19), 254);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetSensorType(19), 6);
  EXPECT_EQ(lmu_->GetSensorType(22), 9);
}

TEST_F(LmuOnBoardSensorsTest, ATypeChosenOnOneRowShowsOnEveryRowOfItsSensor) {
  AddPhases(1);  // red, amber and green of A on one sensor
  const int red = RowOf("A/Red");
  const int green = RowOf("A/Green");
  const int sensor = Sensor(red).currentData().toInt();
  ASSERT_EQ(Sensor(green).currentData().toInt(), sensor);
  // The type belongs to the sensor and not to the row, so a choice on red must show on green too.
  // CDLmu keeps its 254 until the save puts in 18.
  ChooseType(red, "R,G,A,FA");
  EXPECT_EQ(Type(green).currentText(), "R,G,A,FA");
  EXPECT_EQ(lmu_->GetSensorType(sensor - 1), 254);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetSensorType(sensor - 1), 18);
  EXPECT_EQ(Form().m_strErrorText, LoadText(40404));
}

TEST_F(LmuOnBoardSensorsTest, RowsWithoutPhaseOrWithoutSensorShowNotApplicable) {
  AddPhases(1);
  const int red = RowOf("A/Red");
  ChooseSensor(red, 0);
  EXPECT_EQ(Sensor(red).currentText(), "N/A");
  EXPECT_EQ(Type(red).currentText(), "N/A");
  EXPECT_FALSE(Type(red).isEnabled());
  EXPECT_TRUE(Sensor(red).isEnabled());
  Form().OnTypeChosen(red - 1);  // nothing to do without a sensor
  // One phase fills three of the 32 rows, so the far end of the card from A's red is a row without
  // a phase.
  const int empty = red == 32 ? 1 : 32;
  EXPECT_EQ(PhaseOf(empty), "N/A");
  EXPECT_FALSE(Sensor(empty).isEnabled());
  EXPECT_FALSE(Type(empty).isEnabled());
  EXPECT_EQ(Type(empty).currentText(), "N/A");
  // An empty row has nothing selected in its sensor list, unlike the row above that was set to the
  // "N/A" entry.
  EXPECT_EQ(Sensor(empty).currentIndex(), -1);
}

TEST_F(LmuOnBoardSensorsTest, ChangingTheCardStoresTheShownCardsSensors) {
  AddPhases(11);
  const int row = 1;
  Form().OnDropDownSensor(row - 1);
  Sensor(row).setCurrentIndex(Sensor(row).findData(30));  // chosen without the handler
  const CDLslsCard card = *Lsls().GetCard(0);
  ChangeCard(2);
  // Row 1 is output 31. OnSensorChosen was not called, so only the card change can have stored the
  // 30. It shows through the card object fetched before the change.
  EXPECT_EQ(card.GetOutput(31)->GetSensor(), 30);
  EXPECT_EQ(Form().CurrentCard(), 2);
}

TEST_F(LmuOnBoardSensorsTest, ResetToDefaultsAsksAndReRunsTheAutomaticAllocation) {
  AddPhases(2);
  const int row = RowOf("A/Red");
  ChooseSensor(row, 30);
  EXPECT_TRUE(Form().Control(T::kResetId)->isEnabled());
  // Answering No must leave the sensor chosen by hand. After Yes the allocation runs again and
  // gives A's red sensor 1.
  Ui().AnswerNext(42254, kAnswerNo);
  Form().OnResetToDefaults();
  EXPECT_EQ(Sensor(row).currentData().toInt(), 30);
  Ui().AnswerNext(42254, kAnswerYes);
  Form().OnResetToDefaults();
  // The row is looked up again, as a new allocation may place the output elsewhere.
  EXPECT_EQ(Sensor(RowOf("A/Red")).currentData().toInt(), 1);

  // Without automatic allocation there is nothing to go back to, so the button is closed.
  site_->SetAutomaticAllocation(0);
  form_.reset();
  EXPECT_FALSE(Form().Control(T::kResetId)->isEnabled());
}

TEST_F(LmuOnBoardSensorsTest, QuietInitialisationClosesTheSensorListsOfRowsWithAPhase) {
  AddPhases(1);
  site_->SetQuietInitialisation(1);
  const int row = RowOf("A/Red");
  // The sensor allocation is frozen, but the type of a sensor can still be changed.
  EXPECT_FALSE(Sensor(row).isEnabled());
  EXPECT_TRUE(Type(row).isEnabled());
}

TEST_F(LmuOnBoardSensorsTest, PrintingPrintsACardAPage) {
  AddPhases(11);
  // 33 outputs need two cards, so the required data fills two pages. Printing everything gives all
  // six cards, and on the Kelmo ELV just one.
  EXPECT_EQ(Print(true), QList<int>({1, 2}));
  form_.reset();
  EXPECT_EQ(Print(false), QList<int>({1, 2, 3, 4, 5, 6}));
  general_->SetConHardware(QStringLiteral("Kelmo ELV"));
  form_.reset();
  EXPECT_EQ(Print(false), QList<int>({1}));
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LmuOnBoardSensorsTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("lmu-onboard-sensors.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // A wait phase, ordinary phases and a switched sign give the picture different sensor types.
  AddPhase(1, 1, 1, kWaitSequence);
  AddPhases(3);
  SetSwitchedSigns(1);
  nav_->SetCurrentScreen(70);
  area_->resize(980, 600);
  area_->show();
  Form().show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace

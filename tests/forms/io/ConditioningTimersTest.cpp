/*
 * Exercises the conditioning timers form against the CDConditioningTimers store: the page list,
 * the row checks, saving, printing and paging by wheel. The form is built late, by the first
 * helper that needs a control, so a test sets the controller and the stored values before it
 * touches the form. Typed rows sit in the 32 rows of controls of the page on show, move into the
 * form's own copies when the page changes, and reach the store with SaveFrmData. Form and store
 * are both dropped after each test, so no timer carries over into the next.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

#include "facilities/ConditioningTimers.h"
#include "forms/FormTestSupport.h"
#include "forms/TextRecorder.h"
#include "forms/framework/TextForm.h"
#include "forms/io/ConditioningTimers.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using T = CVConditioningTimers;

class ConditioningTimersTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    data_ = CDConditioningTimers::GetInstance();
  }
  void TearDown() override {
    // The form goes first, while the data it was loaded from still exists; the data instance
    // follows, and the base fixture ends last.
    form_.reset();
    CDConditioningTimers::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  void UseController(const char* hardware, const char* firmware) {
    general_->SetConHardware(QString::fromLatin1(hardware));
    general_->SetConType(QString::fromLatin1(firmware));
  }
  // Creates and loads the form on the first call and returns the same one afterwards. The
  // controller and stored timers must be set before that call to be seen by the load; a test that
  // needs a fresh load resets form_ first.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  QComboBox& List() { return *qobject_cast<QComboBox*>(Form().Control(T::kPageListId)); }
  // The ids of a column run on without gaps, so the row is added to the id of the column's first
  // box. The row counts within the page on show, from 0 to 31: timer 40 is row 8 of page 1.
  QLineEdit& Box(int firstId, int row) { return *qobject_cast<QLineEdit*>(Form().Control(firstId + row)); }
  QCheckBox& Steps(int row) { return *qobject_cast<QCheckBox*>(Form().Control(T::kFirstStepsId + row)); }
  QString Number(int row) { return qobject_cast<QLabel*>(Form().Control(T::kFirstNumberId + row))->text(); }
  // Overwrites all five controls of a row on the page on show, so leaving out the last two
  // arguments unticks the steps box and blanks the description.
  void Type(int row, const QString& time, const QString& minimum, const QString& maximum, bool steps = false,
            const QString& description = {}) {
    Box(T::kFirstTimeId, row).setText(time);
    Box(T::kFirstMinimumId, row).setText(minimum);
    Box(T::kFirstMaximumId, row).setText(maximum);
    Steps(row).setChecked(steps);
    Box(T::kFirstDescriptionId, row).setText(description);
  }
  // What a print of the form gives: the number in row 0 of each sheet.
  QStringList PrintedPages(bool usedPagesOnly) {
    QStringList firstNumbers;
    TextRecorder recorder;
    // Plays the part of the print loop. The bound of 20 lies above the 15 pages of the longest
    // list, so a form that fails to report its end cannot loop forever.
    for (int page = 0; page < 20; ++page) {
      const int prepared = Form().PreparePrintPage(page, usedPagesOnly);
      // An answer of 0 means that no page from here on is to be printed, 1 that this one is
      // skipped while later ones may follow, and 2 that it is ready to draw.
      if (prepared == 0) break;
      if (prepared != 2) continue;
      QPainter painter(&recorder);
      const int more = Form().PrintForm(&painter, QRect(0, 0, 760, 1000), true, true);
      painter.end();
      // Read from the label itself, so it tells which timers the controls held for this sheet:
      // "32" stands for page 1.
      firstNumbers << Number(0);
      if (more == 0) break;
    }
    return firstNumbers;
  }

  // Empty until Form() is first called, and again after a test resets it.
  std::unique_ptr<T> form_;
  CDConditioningTimers* data_ = nullptr;
};

QString Message(int id, int timer) { return StringTable::Instance().Format(id, {timer}); }

TEST_F(ConditioningTimersTest, TheScreenFactoryMakesThisFormForFormType55) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(55));
  EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 198);
}

// A page holds 32 timers, so 3 pages end at timer 95 and 15 pages at 15 * 32 - 1 = 479. The cases
// sit on both sides of the issue where the count grows: 12 for KX513 on a Vimbo, 5 for 47514 on a
// Pelko.
TEST_F(ConditioningTimersTest, ThePageListFollowsTheTimerCountOfTheController) {
  const struct {
    const char* hardware;
    const char* firmware;
    int pages;
  } cases[] = {
      {"Kelmo", "47514 ISS 9", 3}, {"Vimbo", "KX513 ISS 11", 3}, {"Vimbo", "KX513 ISS 12", 15},
      {"Pelko", "47514 ISS 4", 3}, {"Pelko", "47514 ISS 5", 15}, {"Vimbo ELV", "KX513 ISS 14", 15},
  };
  for (const auto& c : cases) {
    // Without this the form of the previous case would stay, with the page list made for the
    // previous controller.
    form_.reset();
    UseController(c.hardware, c.firmware);
    ASSERT_EQ(List().count(), c.pages) << c.hardware << " " << c.firmware;
    EXPECT_EQ(List().itemText(0), "0-31");
    EXPECT_EQ(List().itemText(c.pages - 1), c.pages == 3 ? "64-95" : "448-479");
    EXPECT_EQ(Form().m_nLastPage, c.pages - 1);
  }
}

TEST_F(ConditioningTimersTest, ChoosingAPageShowsItsTimers) {
  UseController("Vimbo", "KX513 ISS 12");
  // Timer 32 is the first row of page 1 and timer 479 the last row of page 14, so the two catch a
  // page offset that is wrong by one at either end.
  data_->SetCndtimersValue(32, "4.2");
  data_->SetCndtimersMinValue(32, "1");
  data_->SetCndtimersMaxValue(32, "9");
  data_->SetCndtimersDescription(32, "Walk extension");
  data_->GetCndtimers200msSteps()[32] = 1;
  data_->SetCndtimersValue(479, "7");
  EXPECT_EQ(Number(0), "0");
  EXPECT_EQ(Number(31), "31");
  // Changing the index makes the combo box emit its signal, and the form answers by filling the
  // rows before the call returns.
  List().setCurrentIndex(1);
  EXPECT_EQ(Form().m_nShownPage, 1);
  EXPECT_EQ(Number(0), "32");
  EXPECT_EQ(Box(T::kFirstTimeId, 0).text(), "4.2");
  EXPECT_EQ(Box(T::kFirstMinimumId, 0).text(), "1");
  EXPECT_EQ(Box(T::kFirstMaximumId, 0).text(), "9");
  EXPECT_EQ(Box(T::kFirstDescriptionId, 0).text(), "Walk extension");
  EXPECT_TRUE(Steps(0).isChecked());
  EXPECT_FALSE(Steps(1).isChecked());
  List().setCurrentIndex(14);
  EXPECT_EQ(Number(31), "479");
  EXPECT_EQ(Box(T::kFirstTimeId, 31).text(), "7");
}

// CheckRow is static and takes plain texts, so no form is built. The timer number matters just for
// the wording of the messages.
TEST_F(ConditioningTimersTest, EachRowGivesEveryMessageItsChecksFind) {
  const int t = 40;
  const struct {
    const char* time;
    const char* minimum;
    const char* maximum;
    bool steps;
    const char* description;
    // The ids in the order they must come. With steps ticked, 2.4 passes, 2.5 gives 40527 as no
    // multiple of 0.2, and the top is 31.8; without steps, 2.5 gives 40525 and the top is 255. A
    // time of 7 between 10 and 5 gives 40524 for the crossed limits and 40526 for the time outside
    // them. Blank fields pass. A number too long for an integer still counts as a number out of
    // range, not as unrecognised text.
    QList<int> messages;
  } cases[] = {
      {"2.4", "0", "31.8", true, "", {}},
      {"2.5", "0", "31.8", true, "", {40527}},
      {"32.0", "0", "31.8", true, "", {40519, 40526}},
      {"2.5", "0", "255", false, "", {40525}},
      {"256", "0", "255", false, "", {40478, 40526}},
      {"-1", "0", "31.8", true, "", {40519, 40526}},
      {"-1", "0", "255", false, "", {40478, 40526}},
      {"7", "10", "5", false, "", {40524, 40526}},
      {"20", "0", "10", false, "", {40526}},
      {"", "", "", false, "", {}},
      {"", "", "", true, "", {}},
      {"12", "0", "20", false, "", {}},
      {" 5 ", "0", "10", false, "", {}},
      {".4", "0", "1", true, "", {}},
      // zeros after the tenths are taken, in either kind of timer
      {"10.00", "0", "255", false, "", {}},
      {"2.0", "0", "10.0", false, "", {}},
      {"2.40", "0", "31.80", true, "", {}},
      {"0", "0", "31.9", true, "", {40527, 40521}},
      {"0", "-0.2", "31.8", true, "", {40523}},
      {"0", "300", "400", false, "", {40520, 40522, 40526}},
      // not recognised: no range message for the row
      {"x", "0", "10", false, "", {40528}},
      {"1.04", "0", "10", true, "", {40528}},
      {"2.08", "0", "31.8", true, "", {40528}},
      {"5x", "0", "10", false, "", {40528}},
      {"2.4abc", "0", "10", true, "", {40528}},
      {"2,4", "0", "10", false, "", {40528}},
      {"x", "y", "z", false, "", {40528, 40528, 40528}},
      {"5\t", "0", "10", false, "", {40528}},
      {"5", "0", "1**EOO", false, "", {40528}},
      {"99999999999999999999", "0", "10", false, "", {40478, 40526}},
      // descriptions
      {"5", "0", "10", false, "a,b", {40069}},
      {"5", "0", "10", false, "a;b", {}},
      {"5", "0", "10", false, "a\tb", {40069}},
      {"5", "0", "10", false, "**EOO", {40069}},
      {"x", "0", "10", false, "a,b", {40528, 40069}},
  };
  for (const auto& c : cases) {
    QStringList expected;
    for (int id : c.messages) expected << Message(id, t);
    // Whole lists are compared, so a message too many, a missing one or a different order fails
    // the case. Three bad fields must give three messages.
    EXPECT_EQ(T::CheckRow(t, c.time, c.minimum, c.maximum, c.steps, c.description), expected)
        << c.time << " " << c.minimum << " " << c.maximum << " " << c.description;
  }
}

TEST_F(ConditioningTimersTest, APageWithAnErrorCannotBeLeftAndOpensTheErrorsWindow) {
  std::uint32_t basicScreensOnly = 1;
  nav_->UpdateAvailability(basicScreensOnly, 0);
  CVNameReason::SetShiftStateSource([] { return false; });
  StartEditOn(55);
  // This form belongs to the edit mode, so its controls are fetched through this pointer; List()
  // and Box() would build a second form.
  auto* form = dynamic_cast<T*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  auto* list = qobject_cast<QComboBox*>(form->Control(T::kPageListId));
  qobject_cast<QLineEdit*>(form->Control(T::kFirstTimeId + 3))->setText("x");
  list->setCurrentIndex(2);
  // The form has put the list back to the page it still shows, so list and rows agree after the
  // refusal.
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(form->m_nShownPage, 0);
  EXPECT_FALSE(form->m_bValid);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  EXPECT_TRUE(g_pErrorsWindow->Text().contains("Time not recognised for Conditioning Timer 3."));
  EXPECT_EQ(data_->GetCndtimersValue(3), "");

  editMode_->GotoScreen(1);  // the screen cannot be left either
  EXPECT_EQ(editMode_->GetForm(), form);

  qobject_cast<QLineEdit*>(form->Control(T::kFirstTimeId + 3))->setText("3");
  // The same change of page now passes. It moves the rows into m_values and leaves the store alone
  // until the form is saved.
  list->setCurrentIndex(2);
  EXPECT_EQ(form->m_nShownPage, 2);
  EXPECT_EQ(data_->GetCndtimersValue(3), "");  // kept by the form only
  EXPECT_EQ(form->m_values[3], "3");
}

TEST_F(ConditioningTimersTest, ValidatingStoresTheRowsAsTypedAndOnlyWhatChanged) {
  data_->SetCndtimersValue(40, "9");
  data_->SetCndtimersMaxValue(40, "10");
  // A save without edits succeeds and must not mark the configuration as changed; 40404 is the
  // text the form gives when it finds no errors.
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(Form().m_strErrorText, LoadText(40404));

  // The leading blank passes the check and must survive into the store, as the expectation of " 5"
  // below shows.
  Type(0, " 5", "0", "10", true, "Walk");
  // Leaving page 0 puts row 0 into the form's copies, so the one save further down stores edits
  // from both pages.
  List().setCurrentIndex(1);
  Type(8, "9", "", "10", false, "Kept as typed");  // timer 40: only its description changes
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  EXPECT_EQ(data_->GetCndtimersValue(0), " 5");
  EXPECT_EQ(data_->GetCndtimersMinValue(0), "0");
  EXPECT_EQ(data_->GetCndtimersMaxValue(0), "10");
  EXPECT_EQ(data_->GetCndtimersDescription(0), "Walk");
  EXPECT_EQ(data_->GetCndtimers200msSteps()[0], 1);
  EXPECT_EQ(data_->GetCndtimersValue(40), "9");
  EXPECT_EQ(data_->GetCndtimersDescription(40), "Kept as typed");

  // An invalid page stores nothing at all.
  form_.reset();
  // Timer 1 is valid by itself. It must stay out of the store because timer 2, on the same page,
  // exceeds 255.
  Type(1, "7", "", "", false, "");
  Type(2, "256", "", "", false, "");
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(data_->GetCndtimersValue(1), "");
  EXPECT_TRUE(Form().m_strErrorText.startsWith(LoadText(40310)));
  EXPECT_TRUE(Form().m_strErrorText.contains(Message(40478, 2)));
}

TEST_F(ConditioningTimersTest, PrintingShowsEachPageFromTheFormsCopiesWithoutChecks) {
  data_->SetCndtimersValue(0, "x");  // stored by an older version: printing does not stop at it
  // Timer 70 is row 6 of page 2 (64 + 6). A print of used pages therefore gives pages 0 and 2 and
  // leaves out page 1, whose timers are blank.
  data_->SetCndtimersValue(70, "3");
  EXPECT_EQ(PrintedPages(false), QStringList({"0", "32", "64"}));
  EXPECT_EQ(Form().m_strErrorText, LoadText(40404));
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(PrintedPages(true), QStringList({"0", "64"}));

  // The old form keeps copies of the earlier values, so a new one has to load the changed store.
  form_.reset();
  data_->SetCndtimersValue(0, "");
  data_->SetCndtimersValue(70, "");
  data_->SetCndtimersValue(40, "1");
  const struct {
    int page;
    bool usedOnly;
    int result;
  } cases[] = {{0, true, 1}, {1, true, 2}, {2, true, 0}, {0, false, 2}, {2, false, 2}};
  for (const auto& c : cases) EXPECT_EQ(Form().PreparePrintPage(c.page, c.usedOnly), c.result) << c.page;
}

TEST_F(ConditioningTimersTest, TheWheelStepsThroughThePages) {
  Form().show();
  // An angle delta of -120 is one notch of an ordinary wheel towards the user, which must move the
  // form on by one page.
  QWheelEvent down(QPointF(5, 5), Form().mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Form(), &down);
  EXPECT_EQ(List().currentIndex(), 1);
  EXPECT_EQ(Form().m_nShownPage, 1);
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(ConditioningTimersTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("conditioning-timers.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  area_->resize(1000, 640);
  area_->show();
  nav_->SetCurrentScreen(55);
  // The values go in before Form() is called, since the load copies them into the form.
  data_->SetCndtimersValue(0, "4.2");
  data_->SetCndtimersMinValue(0, "1");
  data_->SetCndtimersMaxValue(0, "9.8");
  data_->GetCndtimers200msSteps()[0] = 1;
  data_->SetCndtimersDescription(0, "Ped walk extension");
  data_->SetCndtimersValue(17, "120");
  data_->SetCndtimersMaxValue(17, "255");
  data_->SetCndtimersDescription(17, "Bus priority hold");
  Form().show();
  // Lets the pending show and layout events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace

/*
 * Checks the screen that holds one HIGH limit and a grid of values from phase to phase: what it
 * shows, refuses, stores, copies and prints. A test builds the phases, fills the stored ranges,
 * opens the form, types and saves, and then reads the stored ranges again. Text and Type take the
 * from phase and the to phase counted from 0, whereas FindCell takes the column first and then the
 * row, each one higher because of the titles.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QRegularExpression>
#include <tuple>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "forms/structure/HandsetRangeLimits.h"
#include "forms/structure/PhaseMatrixTest.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;
// Numbers by which a test scripts the answer to a question or asks whether a message came up.
constexpr int kOverwriteQuestion = 42262;
constexpr int kParseUIntMessage = 92002;

// Two matrices are in play: Ranges is what the form edits, and Times is the source that
// OnCopyIntergreens copies from.
class HandsetRangeLimitsTest : public PhaseMatrixTest<CVHandsetRangeLimits> {
 protected:
  // Made before the phases, so that each new phase brings "no intergreen" cells.
  void SetUp() override {
    PhaseMatrixTest::SetUp();
    CDInterGreens::GetInstance();
    CDInterGreenRanges::GetInstance();
  }
  CDInterGreenRanges& Ranges() { return *CDInterGreenRanges::GetInstance(); }
  CDInterGreens& Times() { return *CDInterGreens::GetInstance(); }
  QLineEdit& High() { return *qobject_cast<QLineEdit*>(form_->Control(CVHandsetRangeLimits::kHighLimitId)); }
};

TEST_F(HandsetRangeLimitsTest, ScreenThirtyShowsTheHighLimitAndAGridOfPairs) {
  Build(3, 0);
  Ranges().SetMaxLimit(120);
  Ranges().SetAt(0, 1, 30);
  Ranges().SetAt(1, 0, 0);
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(30));
  ASSERT_NE(dynamic_cast<CVHandsetRangeLimits*>(made.get()), nullptr);
  // The form from the factory only proves that screen 30 leads to this class; it is destroyed
  // before Open makes the form under test.
  made.reset();
  Open();
  EXPECT_EQ(form_->TemplateId(), 168);
  EXPECT_EQ(High().text(), "120");
  EXPECT_EQ(Text(0, 1), "30");
  // Column 1, row 2 is the cell from B to A, which was set to 0 above.
  EXPECT_EQ(Grid().FindCell(1, 2), nullptr);  // 0 shows blank
  EXPECT_EQ(Grid().m_nDefaultType, Grid::kNumeric);
  // The maximum is the first number too large: 256 is refused and 255 is taken when typed into a
  // cell.
  EXPECT_EQ(Grid().m_nMaxValue, 256);
  EXPECT_TRUE(Grid().m_bDiagonalBlocked);
  EXPECT_EQ(Grid().m_strColTitle, "To Phase");
  EXPECT_TRUE(form_->m_quietInitIds.isEmpty());
}

TEST_F(HandsetRangeLimitsTest, TheHighLimitIsCheckedAndStoredWithoutCountingAsAChange) {
  const struct {
    const char* typed;
    bool valid;
    // What the data object holds after the save. A refused save leaves the 150 set beforehand, and
    // it also keeps the valid 7 typed into the grid from being stored.
    int stored;
    const char* errorLine;
  } cases[] = {
      {"199", true, 199, nullptr},
      {"0", true, 0, nullptr},
      {"200", false, 150, "HIGH limit out of range (valid limit is 0-199)\r\n"},
      {"x12", false, 150,
       "One or more fields requiring a positive integer value,\r\ncontain an invalid value."},
      {"-1", false, 150,
       "One or more fields requiring a positive integer value,\r\ncontain an invalid value."},
  };
  Build(2, 0);
  for (const auto& c : cases) {
    // The stored values are reset on each turn because a valid case overwrites them, and the
    // message record is cleared so that WasShown speaks for this turn alone.
    Ranges().SetMaxLimit(150);
    Ranges().SetAt(0, 1, 0);
    Open();
    Ui().ClearRecord();
    High().setText(c.typed);
    Type(0, 1, "7");
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.typed;
    EXPECT_EQ(Ranges().GetMaxLimit(), c.stored) << c.typed;
    EXPECT_EQ(Ranges().GetAt(0, 1), c.valid ? 7 : 0) << c.typed;
    if (c.errorLine) {
      EXPECT_TRUE(form_->m_strErrorText.startsWith(LoadText(40310))) << c.typed;
      EXPECT_TRUE(form_->m_strErrorText.contains(c.errorLine)) << form_->m_strErrorText.toStdString();
    }
    // The parse message belongs to text with anything but digits in it. 200 can be read and is
    // merely out of range, so it gets the error line without that message.
    EXPECT_EQ(Ui().WasShown(kParseUIntMessage), QString(c.typed).contains(QRegularExpression("[^0-9]")));
  }
  // Only the HIGH limit changed: stored, but the form reports no change.
  Ranges().SetMaxLimit(150);
  Open();
  High().setText("60");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Ranges().GetMaxLimit(), 60);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(HandsetRangeLimitsTest, ACellTakesZeroTo255) {
  Build(2, 0);
  Open();
  Type(1, 0, "256");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShownText("You must enter a number between 0 and 255."));
  EXPECT_EQ(Ranges().GetAt(1, 0), 0);
  // After the refusal the cell is still the current one with its editor open, so the correction
  // goes into that editor.
  Grid().m_pCurrentCell->Editor()->setText("255");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Ranges().GetAt(1, 0), 255);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(HandsetRangeLimitsTest, CopyingTheIntergreensFillsTheGridOnceTheEngineerAgrees) {
  Build(3, 0);
  Times().SetAt(0, 1, 0);  // an intergreen of 0: "0", stored as 0, blank next time
  Times().SetAt(1, 0, 9);
  Times().SetAt(2, 2, 4);    // onto the blocked diagonal: shown and stored
  Ranges().SetAt(0, 2, 50);  // no intergreen from A to C: blanked
  Open();

  Ui().AnswerNext(kOverwriteQuestion, kAnswerCancel);
  // Cancel must leave the grid untouched: the 50 stays and B to A stays blank, although an
  // intergreen of 9 is waiting to be copied.
  form_->OnCopyIntergreens();
  EXPECT_EQ(Text(0, 2), "50");
  EXPECT_EQ(Text(1, 0), "");

  Ui().AnswerNext(kOverwriteQuestion, kAnswerOk);
  form_->OnCopyIntergreens();
  EXPECT_EQ(Text(0, 1), "0");
  EXPECT_EQ(Text(1, 0), "9");
  EXPECT_EQ(Text(2, 2), "4");
  EXPECT_EQ(Grid().FindCell(3, 1), nullptr);
  ASSERT_TRUE(form_->SaveFrmData());
  // Row 0 is all zeros for two reasons: the copied 0 is stored as 0, and the blanked 50 is stored
  // as 0 too.
  EXPECT_EQ(Row(Ranges(), 0), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(Row(Ranges(), 1), std::vector<int>({9, 0, 0}));
  EXPECT_EQ(Row(Ranges(), 2), std::vector<int>({0, 0, 4}));
  Open();
  // Column 2, row 1 is A to B. Once stored, the copied 0 cannot be told from an empty cell, so it
  // comes back blank.
  EXPECT_EQ(Grid().FindCell(2, 1), nullptr);
  Click(2, 2);
  EXPECT_EQ(Grid().m_pCurrentCell, nullptr);  // the diagonal cannot be selected
}

TEST_F(HandsetRangeLimitsTest, UndoBringsBackTheStoredLimits) {
  Build(2, 0);
  Ranges().SetMaxLimit(90);
  Ranges().SetAt(1, 0, 12);
  Open();
  // The box and the grid are both changed, because Undo has to restore the two of them.
  High().setText("10");
  Type(1, 0, "3");
  form_->Undo();
  EXPECT_EQ(High().text(), "90");
  EXPECT_EQ(Text(1, 0), "12");
}

TEST_F(HandsetRangeLimitsTest, ThePrintJobPrintsTheGridWithItsLimits) {
  Build(3, 0);
  Ranges().SetMaxLimit(177);
  Ranges().SetAt(0, 1, 33);
  const QStringList sheets = PrintScreen(30, "handsetlimits");
  ASSERT_EQ(sheets.size(), 1);
  const QString sheet = Squeezed(sheets[0]);
  // 177 and 33 come from the stored ranges, so finding them shows that the sheet carries the data
  // and not just the fixed labels.
  for (const char* text : {"To Phase", "HIGH", "177", "33", "Copy Intergreen Values"})
    EXPECT_TRUE(sheet.contains(text)) << text << " in " << sheet.toStdString();
}

TEST_F(HandsetRangeLimitsTest, Screenshot) {
  Build(6, 1);
  Ranges().SetMaxLimit(150);
  // Each pair is set in both directions with different values, such as 15 from A to C and 16 back,
  // so that swapped rows and columns would show in the picture.
  for (auto [from, to, value] : {std::tuple{0, 2, 15}, {2, 0, 16}, {1, 3, 8}, {3, 1, 9}})
    Ranges().SetAt(from, to, static_cast<std::uint8_t>(value));
  Screenshot(30, "handsetlimits");
}

}  // namespace
